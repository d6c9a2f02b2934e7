// Modify Entity: the edit points of the one selected entity, moved one at a time by
// dragging markers placed on the job's temporary layer.

#include "document/kestrovadoc.h"
#include "entities/entityrange.h"
#include "entities/entmarker.h"
#include "entities/layer.h"
#include "view/bands/lineband.h"
#include "view/commandtable.h"
#include "view/kestrovaview.h"

#include <algorithm>
#include <vector>

namespace {
// The markers of the edit points carry this id; their names are the point indices.
constexpr int EDIT_POINT_MARKER_ID = 0;

// The temporary layer also holds what other commands put there (an imported point list):
// the command takes away only the markers it placed itself, also when it ends early.
class EditPointMarkers {
public:
    EditPointMarkers(CLayer& layer, const std::vector<CPoint2D>& points) : m_layer(layer)
    {
        for (std::size_t i = 0; i < points.size(); ++i) {
            auto marker = std::make_unique<CEntMarker>(points[i], EDIT_POINT_MARKER_ID);
            marker->SetName(QString::number(i));
            m_markers.push_back(marker.get());
            m_layer.AddEntity(std::move(marker));
        }
    }
    ~EditPointMarkers()
    {
        for (const CEntity* marker : m_markers)
            m_layer.RemoveEntity(marker);
    }
    EditPointMarkers(const EditPointMarkers&) = delete;
    EditPointMarkers& operator=(const EditPointMarkers&) = delete;

    // The index of the edit point the marker stands for; -1 for any entity not placed here.
    int IndexOf(const CEntity* entity) const
    {
        const auto found = std::find(m_markers.begin(), m_markers.end(), entity);
        return found == m_markers.end() ? -1 : (*found)->GetName().toInt();
    }

private:
    CLayer& m_layer;
    std::vector<CEntity*> m_markers;
};

// The view's current layer, switched for as long as the object lives.
class CurrentLayerSwitch {
public:
    CurrentLayerSwitch(CKestrovaView& view, int index) : m_view(view), m_previous(view.GetCurrentLayerIndex())
    {
        view.SetCurrentLayerIndex(index);
    }
    ~CurrentLayerSwitch() { m_view.SetCurrentLayerIndex(m_previous); }
    CurrentLayerSwitch(const CurrentLayerSwitch&) = delete;
    CurrentLayerSwitch& operator=(const CurrentLayerSwitch&) = delete;

private:
    CKestrovaView& m_view;
    int m_previous;
};

// Whether the entity, with its edit point at the index moved, stays within the range of
// coordinates: tried on a copy, or the point alone for an entity that has none.
bool EditStaysInRange(const CEntity& entity, const std::vector<CPoint2D>& points, int index)
{
    const std::unique_ptr<CEntity> trial = entity.Clone();
    if (!trial)
        return IsInCoordinateRange(points[std::size_t(index)]);
    trial->SetEditPoints(points, index);
    return IsEntityInCoordinateRange(*trial);
}
} // namespace

void CKestrovaView::OnModifyEntity()
{
    EntityPtrArray selected;
    if (GetSelection(&selected) != 1)
        return;
    CEntity& entity = *selected.front();
    // An entity on a locked layer keeps its shape: refused before anything is placed.
    if (RefuseLockedEntity(entity))
        return;
    std::vector<CPoint2D> points;
    if (entity.GetEditPoints(points) == 0)
        return;
    const int tempLayer = m_doc.FindLayer(TEMP_LAYER_NAME);
    if (tempLayer < 0)
        return;

    const CommandScope scope(CMD_MODIFY_ENTITY);
    {
        const EditPointMarkers markers(*m_doc.GetLayer(tempLayer), points);
        InvalidateAll();
        // Picking searches the current layer, so the markers' layer becomes current.
        const CurrentLayerSwitch pickMarkers(*this, tempLayer);
        for (;;) {
            CPoint2D pick;
            CEntity* marker = PickEntity(&pick, KIND_MARKER);
            if (marker == nullptr)
                break;
            const int index = markers.IndexOf(marker);
            if (index < 0 || index >= int(points.size()))
                continue;
            CLineBand band(marker->GetRefPoint(), *this, CLineBand::SEGMENT);
            band.Restart(CRubberBand::STARTED, marker->GetRefPoint());
            // The right button ends the command, as Esc does, without moving the point.
            CPoint2D position = marker->GetRefPoint();
            if (!AskForPoint(position, &band))
                break;
            std::vector<CPoint2D> moved = points;
            moved[std::size_t(index)] = position;
            if (!EditStaysInRange(entity, moved, index)) {
                ShowBeyondRange();
                continue;
            }
            marker->SetRefPoint(position);
            marker->RecalcExtents();
            points[std::size_t(index)] = position;
            entity.SetEditPoints(points, index);
            InvalidateAll();
        }
    }
    m_doc.SetModifiedFlag();
    DeselectAll();
}

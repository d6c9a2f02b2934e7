// The reference points of CKestrovaDoc: the corners of the reference rectangle picked on
// the picture, each shown by a marker on the picture layer.

#include "document/kestrovadoc.h"

#include "document/docview.h"
#include "entities/entmarker.h"
#include "foundation/tolerance.h"
#include "platform/messages.h"
#include "resources/commandids.h"
#include "resources/stringids.h"

#include <algorithm>
#include <iterator>

namespace {
// The marker of the corner when its id is that corner's.
const CEntMarker* AsCornerMarker(const CEntity& entity, int markerId)
{
    if (entity.GetKind() != KIND_MARKER)
        return nullptr;
    const auto& marker = static_cast<const CEntMarker&>(entity);
    return marker.GetMarkerId() == markerId ? &marker : nullptr;
}

// The undo step of a change of the corner: that of its Select Point command (the four
// commands' ids follow one another).
int CornerCommand(int corner) { return ID_REFERENCES_SELECT_POINT_1 + corner; }
} // namespace

int CKestrovaDoc::CanPickReferencePoint(int corner)
{
    if (m_refRect.IsDefined())
        return 0;
    int pictureIndex = 0;
    if (GetPictureLayer()->FindPicture(pictureIndex) == 0) {
        ShowMessage(IDS_ADD_PICTURE_FIRST);
        return 0;
    }
    if (!m_refRect.IsPointSet(corner))
        return 1;
    if (ShowMessage(IDS_REFERENCE_ALREADY_DEFINED, {}, MessageButtons::YesNo, MessageIcon::Question) != IDYES)
        return 0;
    {
        const CUndoStep step(m_undoManager, CornerCommand(corner));
        m_refRect.ClearPoint(corner);
        SyncReferenceMarkers();
    }
    if (CDocView* view = GetFirstView())
        view->InvalidateAll();
    return 1;
}

int CKestrovaDoc::SetReferencePoint(int corner, const CPoint2D& point)
{
    const CUndoStep step(m_undoManager, CornerCommand(corner));
    // A corner that keeps its point must not get a second marker.
    if (!m_refRect.SetPoint(corner, point))
        return 0;
    GetPictureLayer()->AddEntity(std::make_unique<CEntMarker>(point, ReferenceIndexToMarkerId(corner)));
    return 1;
}

int CKestrovaDoc::CheckReferencePointOrder(bool ask) const
{
    const CPoint2D topLeft = m_refRect.GetPoint(0);
    const CPoint2D bottomLeft = m_refRect.GetPoint(1);
    const CPoint2D bottomRight = m_refRect.GetPoint(2);
    const CPoint2D topRight = m_refRect.GetPoint(3);
    const bool errors[] = {
        IsGreater(topLeft.x, topRight.x),       IsGreater(bottomLeft.x, bottomRight.x),
        IsGreater(bottomRight.y, topRight.y),   IsGreater(bottomRight.y, topLeft.y),
        IsGreater(bottomLeft.y, topRight.y),    IsGreater(bottomLeft.y, topLeft.y),
    };
    const bool anyError = std::find(std::begin(errors), std::end(errors), true) != std::end(errors);
    if (ask && anyError &&
        ShowMessage(IDS_REFERENCE_ORDER_INCORRECT, {}, MessageButtons::YesNo, MessageIcon::Question) == IDYES)
        return 0;
    return 1;
}

void CKestrovaDoc::SyncReferenceMarkers()
{
    CLayer& layer = *GetPictureLayer();
    for (int corner = 0; corner < CRefRect::CORNER_COUNT; ++corner) {
        const int markerId = ReferenceIndexToMarkerId(corner);
        // Rectification replaces the markers by the rectified picture, on which the
        // corners picked on the original no longer lie.
        const bool set = m_refRect.IsPointSet(corner) && !m_refRect.IsDefined();
        bool kept = false;
        EntityPtrArray stale;
        for (const auto& entity : layer.GetEntities()) {
            const CEntMarker* marker = AsCornerMarker(*entity, markerId);
            if (marker == nullptr)
                continue;
            if (set && !kept && marker->GetRefPoint().IsEqual(m_refRect.GetPoint(corner)))
                kept = true;
            else
                stale.push_back(entity.get());
        }
        for (const CEntity* entity : stale)
            layer.RemoveEntity(entity);
        if (set && !kept)
            layer.AddEntity(std::make_unique<CEntMarker>(m_refRect.GetPoint(corner), markerId));
    }
}

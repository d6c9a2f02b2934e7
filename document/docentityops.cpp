// The operations of CKestrovaDoc that act on the entities of every layer.

#include "document/kestrovadoc.h"

#include "entities/entityrange.h"
#include "entities/snapcollector.h"
#include "foundation/tolerance.h"

#include <vector>

void CKestrovaDoc::SelectAll(std::uint16_t tag, bool on)
{
    // Each layer gets the same tag and on state, with -1 as its kind argument.
    constexpr int EVERY_KIND = -1;
    for (const auto& layer : m_layers)
        layer->SelectAll(tag, on, EVERY_KIND);
}

int CKestrovaDoc::GetSelectedEntities(std::uint16_t tag, EntityPtrArray* selected) const
{
    int count = 0;
    // Every layer appends to the one array, and the total is the sum of what each layer's
    // CollectSelected returns.
    for (const auto& layer : m_layers)
        count += layer->CollectSelected(tag, selected);
    return count;
}

int CKestrovaDoc::SelectInWindow(std::uint16_t tag, const CPoint2D& corner, const CPoint2D& otherCorner)
{
    // Two equal corners make a window with no area, so no layer is asked and the count is 0.
    if (corner.IsEqual(otherCorner))
        return 0;
    int count = 0;
    for (const auto& layer : m_layers)
        count += layer->ToggleSelectInWindow(tag, corner, otherCorner);
    return count;
}

void CKestrovaDoc::MoveSelected(std::uint16_t tag, double dx, double dy)
{
    // A move of zero in both directions returns early and leaves the modified flag unset.
    if (IsZero(dx) && IsZero(dy))
        return;
    for (const auto& layer : m_layers)
        layer->MoveSelected(tag, dx, dy);
    SetModifiedFlag();
}

int CKestrovaDoc::DeleteSelected(std::uint16_t tag)
{
    for (const auto& layer : m_layers)
        layer->DeleteSelected(tag);
    SetModifiedFlag();
    // The flag is set and 1 is returned whether or not any layer held a selection.
    return 1;
}

std::vector<CLayerPieces> CKestrovaDoc::ExplodeSelectedPieces(std::uint16_t tag) const
{
    std::vector<CLayerPieces> pieces;
    // One entry is pushed for each layer, in layer order, so pieces[i] belongs to m_layers[i], as
    // CheckRoomFor and ReplaceByPieces expect.
    for (const auto& layer : m_layers)
        pieces.push_back(layer->ExplodeSelectedPieces(tag));
    return pieces;
}

bool CKestrovaDoc::CheckRoomFor(const std::vector<CLayerPieces>& pieces) const
{
    // The vector must not be longer than m_layers. The first layer that lacks room for its growth
    // ends the check with false.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!m_layers[i]->CheckRoomFor(pieces[i].GetGrowth()))
            return false;
    }
    return true;
}

void CKestrovaDoc::ReplaceByPieces(std::vector<CLayerPieces> pieces)
{
    for (std::size_t i = 0; i < pieces.size(); ++i)
        m_layers[i]->ReplaceByPieces(std::move(pieces[i]));
    SetModifiedFlag();
}

void CKestrovaDoc::ScaleSelected(std::uint16_t tag, const CPoint2D& base, double factor)
{
    for (const auto& layer : m_layers)
        layer->ScaleSelected(tag, base, factor);
    SetModifiedFlag();
}

void CKestrovaDoc::RotateSelected(std::uint16_t tag, double angle, const CPoint2D& centre)
{
    for (const auto& layer : m_layers)
        layer->RotateSelected(tag, angle, centre);
    SetModifiedFlag();
}

void CKestrovaDoc::MirrorSelected(std::uint16_t tag, double axisAngle)
{
    for (const auto& layer : m_layers)
        layer->MirrorSelected(tag, axisAngle);
    SetModifiedFlag();
}

bool CKestrovaDoc::BreakSelected(std::uint16_t tag, const CPoint2D& first, const CPoint2D& second)
{
    std::vector<CLayerPieces> pieces;
    for (const auto& layer : m_layers)
        pieces.push_back(layer->BreakSelectedPieces(tag, first, second));
    // Room is checked for every layer before any layer is changed, so a false result leaves the
    // drawing as it was.
    if (!CheckRoomFor(pieces))
        return false;
    ReplaceByPieces(std::move(pieces));
    return true;
}

void CKestrovaDoc::DrawLayers(CDeviceContext& dc) const
{
    for (const auto& layer : m_layers)
        layer->Draw(dc);
}

int CKestrovaDoc::GetEntityCount() const
{
    int count = 0;
    for (const auto& layer : m_layers)
        count += layer->GetCount();
    return count;
}

// The box is only grown, so whatever it held on entry stays inside it.
void CKestrovaDoc::UnionEntityExtents(CBox2D& box, const EntityPtrArray& entities)
{
    for (const CEntity* entity : entities)
        box.Union(entity->GetExtents());
}

int CKestrovaDoc::FindIntersectionSnap(int currentLayer, CSnapCollector& collector) const
{
    const CPoint2D cursor = collector.GetCursorPoint();
    // Only the current layer is searched for the entity under the cursor. Every other usable layer
    // only supplies entities to intersect it with.
    const CEntity* picked = GetLayer(currentLayer)->FindNearestEntity(cursor, 0, false);
    if (picked == nullptr)
        return 0;
    std::vector<CPoint2D> points;
    for (const auto& layer : m_layers) {
        // A locked or unpickable layer is skipped, even when it is the current layer.
        if (!layer->IsPickable() || layer->IsLocked())
            continue;
        for (const auto& entity : layer->GetEntities()) {
            // The picked entity is never intersected with itself.
            if (entity.get() != picked)
                IntersectEntities(*picked, *entity, points);
        }
    }
    if (points.empty())
        return 0;
    // Among equally near points the last one wins.
    CPoint2D best = points.front();
    double bestDistance = DistanceSquared(best, cursor);
    // For squared distances 4, 1 and 1, the point at 1 found last is offered, because equality
    // also replaces.
    for (const CPoint2D& point : points) {
        const double distance = DistanceSquared(point, cursor);
        if (IsLessOrEqual(distance, bestDistance)) {
            best = point;
            bestDistance = distance;
        }
    }
    collector.Offer(best, SNAP_INTERSECTION);
    // The result is 1 when a point was offered and 0 when there was nothing to intersect.
    return 1;
}

bool CKestrovaDoc::IsWithinCoordinateRange() const { return AreLayersInCoordinateRange(m_layers); }

#include "entities/entityrange.h"

#include "geometry/contour2d.h"

#include <algorithm>
#include <array>

namespace {
// Where the entity reaches: its outline's box where it has one, else its own box (which
// is widened to at least 2 mm for picking, and would put a line on the range's edge
// beyond it).
CBox2D ReachOf(const CEntity& entity)
{
    const std::unique_ptr<CContour2D> contour = CreateContour(entity);
    return contour ? contour->GetExtents() : entity.GetExtents();
}
} // namespace

bool IsEntityInCoordinateRange(const CEntity& entity)
{
    if (!IsInCoordinateRange(ReachOf(entity)))
        return false;
    std::vector<CPoint2D> points;
    entity.GetEditPoints(points);
    return std::all_of(points.begin(), points.end(), [](const CPoint2D& p) { return IsInCoordinateRange(p); });
}

bool AreLayersInCoordinateRange(const LayerList& layers)
{
    return std::all_of(layers.begin(), layers.end(), [](const auto& layer) {
        const EntityList& entities = layer->GetEntities();
        return std::all_of(entities.begin(), entities.end(),
                           [](const auto& entity) { return IsEntityInCoordinateRange(*entity); });
    });
}

bool StayInCoordinateRange(const EntityPtrArray& entities,
                           const std::function<CPoint2D(const CPoint2D&)>& map)
{
    return std::all_of(entities.begin(), entities.end(), [&map](const CEntity* entity) {
        const CBox2D box = ReachOf(*entity);
        const std::array<CPoint2D, 4> corners = {CPoint2D(box.xmin, box.ymin), CPoint2D(box.xmax, box.ymin),
                                                 CPoint2D(box.xmin, box.ymax), CPoint2D(box.xmax, box.ymax)};
        return std::all_of(corners.begin(), corners.end(),
                           [&map](const CPoint2D& corner) { return IsInCoordinateRange(map(corner)); });
    });
}

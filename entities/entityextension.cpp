/*
 * Extends an entity to a boundary. ExtendEntity rejects markers, pictures and locked targets, then
 * builds contours of both entities. ExtendToBoundary reshapes the target's contour and collects
 * added pieces, and ApplyExtension writes the result back according to the target's class. A line
 * takes the first curve's ends, an arc gains separate line entities, a pline takes a copy of the
 * contour and a spline moves its first and last edit points.
 */
#include "entities/entityextension.h"

#include "entities/entline.h"
#include "entities/entpline.h"
#include "entities/entspline.h"
#include "geometry/contour2d.h"
#include "geometry/extendtoboundary.h"

void ApplyExtension(CEntity* target, const CContour2D* contour, const CurveArray& pieces, EntityList& newEntities)
{
    if (target == nullptr || contour == nullptr)
        return;
    if (auto* line = dynamic_cast<CEntLine*>(target)) {
        if (const CCurve2D* first = contour->GetFirst())
            line->SetPoints(first->GetStartPoint(), first->GetEndPoint());
    } else if (target->GetKind() == KIND_ARC) {
        // The arc itself is not changed. Only the line pieces become new line entities carrying
        // the arc's layer and properties.
        for (const auto& piece : pieces) {
            if (piece->GetKind() != CURVE_LINE)
                continue;
            auto extension = std::make_unique<CEntLine>(piece->GetStartPoint(), piece->GetEndPoint());
            extension->CopyProperties(*target);
            extension->RecalcExtents();
            newEntities.push_back(std::move(extension));
        }
    } else if (auto* pline = dynamic_cast<CEntPline*>(target)) {
        // A clone is needed because the contour belongs to ExtendEntity and is destroyed when it
        // returns.
        if (std::unique_ptr<CContour2D> copy = contour->Clone())
            pline->SetContour(std::move(copy));
    } else if (target->GetKind() == KIND_SPLINE && contour->GetCount() > 0) {
        std::vector<CPoint2D> points;
        if (target->GetEditPoints(points) > 0) {
            // Only the end points change; the inner points of the spline stay as they were.
            points.front() = contour->GetFirst()->GetStartPoint();
            points.back() = contour->GetLast()->GetEndPoint();
            target->SetEditPoints(points, -1);
        }
    }
    // Runs for every target kind, even when no branch changed it.
    target->RecalcExtents();
}

bool ExtendEntity(const CEntity& boundary, CEntity& target, const CPoint2D& pick, EntityList& newEntities,
                  bool tangent)
{
    const auto neverExtended = [](const CEntity& entity) {
        return entity.GetKind() == KIND_MARKER || entity.GetKind() == KIND_PICTURE;
    };
    // A locked target gives false and appends nothing.
    if (neverExtended(boundary) || neverExtended(target) || !target.IsEditable())
        return false;
    const std::unique_ptr<CContour2D> boundaryContour = CreateContour(boundary);
    const std::unique_ptr<CContour2D> targetContour = CreateContour(target);
    if (!boundaryContour || !targetContour)
        return false;
    CurveArray pieces;
    if (!ExtendToBoundary(targetContour.get(), boundaryContour.get(), pick, pieces, tangent))
        return false;
    ApplyExtension(&target, targetContour.get(), pieces, newEntities);
    return true;
}

#include "entities/entityextension.h"

#include "entities/entline.h"
#include "entities/entpline.h"
#include "entities/entspline.h"
#include "geometry/contour2d.h"

void ApplyExtension(CEntity* target, const CContour2D* contour, const CurveArray& pieces, EntityList& newEntities)
{
    if (target == nullptr || contour == nullptr)
        return;
    if (auto* line = dynamic_cast<CEntLine*>(target)) {
        if (const CCurve2D* first = contour->GetFirst())
            line->SetPoints(first->GetStartPoint(), first->GetEndPoint());
    } else if (target->GetKind() == KIND_ARC) {
        for (const auto& piece : pieces) {
            if (piece->GetKind() != CURVE_LINE)
                continue;
            auto extension = std::make_unique<CEntLine>(piece->GetStartPoint(), piece->GetEndPoint());
            extension->CopyProperties(*target);
            extension->RecalcExtents();
            newEntities.push_back(std::move(extension));
        }
    } else if (auto* pline = dynamic_cast<CEntPline*>(target)) {
        if (std::unique_ptr<CContour2D> copy = contour->Clone())
            pline->SetContour(std::move(copy));
    } else if (target->GetKind() == KIND_SPLINE && contour->GetCount() > 0) {
        std::vector<CPoint2D> points;
        if (target->GetEditPoints(points) > 0) {
            points.front() = contour->GetFirst()->GetStartPoint();
            points.back() = contour->GetLast()->GetEndPoint();
            target->SetEditPoints(points, -1);
        }
    }
    target->RecalcExtents();
}

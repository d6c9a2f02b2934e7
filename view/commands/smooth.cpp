// The Modify commands that smooth outlines: Smooth curve and Smooth Edge Section.

#include "document/kestrovadoc.h"
#include "entities/entpline.h"
#include "entities/layer.h"
#include "geometry/contour2d.h"
#include "view/bands/arc3pointband.h"
#include "view/bands/lineband.h"
#include "view/commandtable.h"
#include "view/kestrovaview.h"

void CKestrovaView::OnModifySmoothCurve()
{
    // Only a selection of exactly one entity counts; with none or several, nothing is smoothed,
    // but the selection is still cleared below.
    CEntity* selected = GetSelectedCount() == 1 ? GetFirstSelected() : nullptr;
    // A polyline of a locked layer is told, and stays selected as it was.
    if (selected != nullptr && RefuseLockedEntity(*selected))
        return;
    // The scope opens only after the lock check, so a refused polyline starts no command.
    const CommandScope scope(CMD_SMOOTH_CURVE);
    if (selected != nullptr && selected->GetKind() == KIND_PLINE)
        static_cast<CEntPline*>(selected)->Smooth(m_doc.GetCurveTolerance());
    // The selection is cleared even when the single entity was not a polyline.
    DeselectAll();
}

// Fails when any pick is cancelled, or when a point repeats the one before it; the bands
// rubber-band from the first point.
bool CKestrovaView::PickThreePoints(CPoint2D& first, CPoint2D& second, CPoint2D& third)
{
    if (!AskForPoint(first, nullptr))
        return false;
    CLineBand lineBand(first, *this, CLineBand::SEGMENT);
    lineBand.Restart(CRubberBand::STARTED, first);
    second = first;
    if (!AskForPoint(second, &lineBand) || second.IsEqual(first))
        return false;
    CArc3PointBand arcBand(false, first, second, *this);
    arcBand.Restart(CRubberBand::STARTED, first);
    third = second;
    return AskForPoint(third, &arcBand) && !third.IsEqual(second);
}

void CKestrovaView::OnSmoothEdgeSection()
{
    const CommandScope scope(CMD_SMOOTH_EDGE_SECTION);
    CPoint2D start;
    CPoint2D inside;
    CPoint2D end;
    const bool picked = PickThreePoints(start, inside, end);
    // Without three points, a nearby polyline or its contour, the command only redraws.
    const CEntity* edge = picked ? m_doc.GetVectorLayer()->FindNearestEntity(start, KIND_PLINE, true) : nullptr;
    const CContour2D* chain = edge ? static_cast<const CEntPline*>(edge)->GetContour() : nullptr;
    if (chain == nullptr) {
        InvalidateAll();
        return;
    }
    double parameter = 0.0;
    // The point of the chain nearest the middle pick picks out which broken piece is the section
    // to smooth.
    const CPoint2D onSection = chain->GetNearestPoint(inside, parameter);
    ContourArray pieces;
    chain->Break(start, end, pieces, true);
    const double tolerance = m_doc.GetCurveTolerance();
    for (auto& piece : pieces) {
        if (!piece->IsPointOn(onSection))
            continue;
        piece->Smooth(tolerance);
        // The simplify tolerance is twice the curve tolerance, so 0.5 gives 1.0.
        piece->Simplify(2.0 * tolerance);
        AddEntity(CreateEntityFromContour(std::move(piece)));
        break;
    }
    InvalidateAll();
}

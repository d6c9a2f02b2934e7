/*
 * Gathers a chain of clicked points with a band that keeps each given segment on the image, then
 * fits a circle or an arc to them or makes a freehand contour entity.
 */
#include "view/kestrovaview.h"

#include "entities/entarc.h"
#include "entities/entpline.h"
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "geometry/fit2d.h"
#include "geometry/fitstats.h"
#include "platform/messages.h"
#include "resources/stringids.h"
#include "view/bands/pointchainband.h"
#include "view/commandtable.h"
#include "view/input/pointinput.h"

#include <vector>

bool CKestrovaView::ContinuePointChain(CPointChainBand& band, std::vector<CPoint2D>& points)
{
    for (;;) {
        // Each request starts from the last point; a point equal to it is not added, so repeated
        // clicks give no zero-length segment.
        CPoint2D point = points.back();
        int status = POINT_WAITING;
        if (!GetPoint(point, &band, status))
            return false;
        if (!point.IsEqual(points.back())) {
            band.AddPoint(point);
            points.push_back(point);
        }
        // A finish ends the chain after the point it came with, if new, has been added.
        if (status == POINT_FINISH)
            return true;
    }
}

bool CKestrovaView::CollectPointChain(std::vector<CPoint2D>& points)
{
    points.clear();
    CPoint2D first;
    if (!AskForPoint(first, nullptr))
        return false;
    points.push_back(first);
    CPointChainBand band(first, *this);
    band.AddPoint(first);
    // The chain is kept whether it ended by finish or by cancel; only a cancelled first point
    // returns false.
    ContinuePointChain(band, points);
    return true;
}

void CKestrovaView::OnInsertArcNPoints()
{
    const CommandScope scope(CMD_ARC_NPOINTS);
    DrawArcOrCircleNPoints(false);
}

void CKestrovaView::OnInsertCircleNPoints()
{
    const CommandScope scope(CMD_CIRCLE_NPOINTS);
    DrawArcOrCircleNPoints(true);
}

void CKestrovaView::DrawArcOrCircleNPoints(bool fullCircle)
{
    CPoint2D first;
    if (!AskForPoint(first, nullptr))
        return;
    std::vector<CPoint2D> points{first};
    CPointChainBand band(first, *this);
    band.AddPoint(first);
    for (;;) {
        const bool finished = ContinuePointChain(band, points);
        // Fewer than three points give no arc or circle, whether the chain was finished or
        // abandoned.
        if (points.size() < 3)
            break;
        CArc2D circle(CPoint2D(0.0, 0.0), 10.0);
        // No circle fits points on one line: after the right button the user may add
        // points off it, while Esc gives up.
        if (!FitCircleToPoints(circle, points)) {
            if (!finished)
                break;
            ShowMessage(IDS_POINTS_ON_ONE_LINE);
            InvalidateAll();
            continue;
        }
        if (fullCircle) {
            AddEntity(std::make_unique<CEntArc>(circle));
        } else {
            // The arc is fitted on its own; the circle fit above only proves the points are not
            // all on one line.
            CArc2D arc;
            CFitStats stats;
            // An arc that does not fit adds nothing, and the command still ends.
            if (FitArcToPoints(arc, points, stats))
                AddEntity(std::make_unique<CEntArc>(arc));
        }
        break;
    }
    InvalidateAll();
}

void CKestrovaView::OnInsertFreeHand()
{
    const CommandScope scope(CMD_FREE_HAND);
    std::vector<CPoint2D> points;
    if (!CollectPointChain(points))
        return;
    // A single point makes no line, and a contour without points adds nothing.
    if (points.size() > 1) {
        auto contour = std::make_unique<CContour2D>(points, false);
        if (contour->GetCount() > 0)
            AddEntity(CreateEntityFromContour(std::move(contour)));
    }
    InvalidateAll();
}

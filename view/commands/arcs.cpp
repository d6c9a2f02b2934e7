/*
 * Commands that ask for points with rubber-band previews and add one arc entity; a circle is an
 * arc of 360 degrees through its points or about its centre.
 */
#include "view/kestrovaview.h"

#include "entities/entarc.h"
#include "foundation/tolerance.h"
#include "geometry/arc2d.h"
#include "platform/messages.h"
#include "resources/stringids.h"
#include "view/bands/arc3pointband.h"
#include "view/bands/circleband.h"
#include "view/bands/lineband.h"
#include "view/commandtable.h"
#include "view/input/pointinput.h"

void CKestrovaView::OnInsertArc3Points()
{
    const CommandScope scope(CMD_ARC_3POINTS);
    DrawArcOrCircle3Points(false);
}

void CKestrovaView::OnInsertCircle3Points()
{
    const CommandScope scope(CMD_CIRCLE_3POINTS);
    DrawArcOrCircle3Points(true);
}

void CKestrovaView::DrawArcOrCircle3Points(bool fullCircle)
{
    DeselectAll();
    CPoint2D first;
    if (!AskForPoint(first, nullptr)) {
        // Each way out repaints the whole view, clearing whatever a band left on the image.
        InvalidateAll();
        return;
    }
    CLineBand line(first, *this, CLineBand::SEGMENT);
    // The line band is started at once so that it follows the cursor from the first point.
    line.Restart(CRubberBand::STARTED, first);
    CPoint2D second = first;
    // A second point equal to the first leaves no arc, so it ends the command.
    if (!AskForPoint(second, &line) || second.IsEqual(first)) {
        InvalidateAll();
        return;
    }
    CArc3PointBand band(fullCircle, first, second, *this);
    band.Restart(CRubberBand::STARTED, first);
    CPoint2D third = second;
    // Asks again until the third point lies off the line of the first two; a cancel or a repeated
    // point ends the command.
    for (;;) {
        if (!AskForPoint(third, &band) || third.IsEqual(first) || third.IsEqual(second)) {
            InvalidateAll();
            return;
        }
        // Through three points on one line the arc would be a stand-in of no extent.
        if (AreNotCollinear(first, second, third))
            break;
        ShowMessage(IDS_POINTS_ON_ONE_LINE);
        InvalidateAll();
    }
    CArc2D arc(first, second, third);
    if (fullCircle) {
        // A full circle keeps the circle through the three points but starts at 0 and spans 360
        // degrees.
        arc.SetStartAngle(0.0);
        arc.SetIncludedAngle(360.0);
    }
    AddEntity(std::make_unique<CEntArc>(arc));
    InvalidateAll();
}

void CKestrovaView::OnInsertCircleCenterRadius()
{
    const CommandScope scope(CMD_CIRCLE_CENTER_RADIUS);
    CPoint2D centre;
    if (!AskForPoint(centre, nullptr))
        return;
    CCircleBand band(centre, *this);
    band.Restart(CRubberBand::STARTED, centre);
    for (;;) {
        double radius = 0.0;
        CPoint2D first = centre;
        CPoint2D second = centre;
        int status = POINT_WAITING;
        // A false return ends the command with no circle.
        if (!GetDistanceInput(radius, first, second, &centre, &band, status))
            break;
        // A click on the centre, or a typed 0, gives no circle.
        if (!IsLessOrEqual(radius, 0.0)) {
            AddEntity(std::make_unique<CEntArc>(CArc2D(centre, radius)));
            break;
        }
        // A radius that is not positive is refused and asked for again.
        ShowMessage(IDS_RADIUS_NOT_POSITIVE);
        InvalidateAll();
    }
    InvalidateAll();
}

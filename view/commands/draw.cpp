/*
 * Registers the Insert drawing commands and carries out markers, lines, rectangles and lines
 * fitted through several points. Each command opens a command scope and asks for a first point. It
 * then anchors a rubber band there, so that the next request shows the shape following the cursor.
 * A finished entity goes in through AddEntity and the view is repainted; when the user stops
 * early, repainting alone clears the band. MakeRectangleContour is also used by Make Enclosing
 * Rectangle to build its box.
 */
#include "view/kestrovaview.h"

#include "document/kestrovadoc.h"
#include "entities/entline.h"
#include "entities/entmarker.h"
#include "entities/entpline.h"
#include "foundation/tolerance.h"
#include "geometry/contour2d.h"
#include "geometry/fit2d.h"
#include "geometry/line2d.h"
#include "platform/messages.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "view/bands/lineband.h"
#include "view/bands/linefitband.h"
#include "view/bands/rectangleband.h"
#include "view/commandtable.h"
#include "view/input/pointinput.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Binds each Insert menu id to its handler; the lambdas capture this, so every command acts on
// this view.
void CKestrovaView::RegisterDrawingCommands()
{
    OnCommand(ID_INSERT_MARKER, [this] { OnInsertMarker(); });
    OnCommand(ID_INSERT_LINE, [this] { OnInsertLine(); });
    OnCommand(ID_INSERT_RECTANGLE, [this] { OnInsertRectangle(); });
    OnCommand(ID_INSERT_LINE_NPOINTS, [this] { OnInsertLineNPoints(); });
    OnCommand(ID_INSERT_ARC_3POINTS, [this] { OnInsertArc3Points(); });
    OnCommand(ID_INSERT_CIRCLE_3POINTS, [this] { OnInsertCircle3Points(); });
    OnCommand(ID_INSERT_CIRCLE_CENTER_RADIUS, [this] { OnInsertCircleCenterRadius(); });
    OnCommand(ID_INSERT_ARC_NPOINTS, [this] { OnInsertArcNPoints(); });
    OnCommand(ID_INSERT_CIRCLE_NPOINTS, [this] { OnInsertCircleNPoints(); });
    OnCommand(ID_INSERT_FREE_HAND, [this] { OnInsertFreeHand(); });
}

// Succeeds only when a point is given with a status other than POINT_FINISH, so a point given as a
// finish (with the right button, as OnInsertMarker notes) counts as no point.
bool CKestrovaView::AskForPoint(CPoint2D& point, CRubberBand* band)
{
    int status = POINT_WAITING;
    return GetPoint(point, band, status) && status != POINT_FINISH;
}

void CKestrovaView::AddLineEntity(const CPoint2D& start, const CPoint2D& end)
{
    AddEntity(std::make_unique<CEntLine>(start, end));
    InvalidateAll();
}

// Takes the smaller and larger of each coordinate, so either diagonal order gives the same four
// sides: a=(5,1) and b=(2,4) yield (2,1), (5,1), (5,4), (2,4) and back to (2,1), starting at the
// lowest x and y and closing on its start.
std::unique_ptr<CContour2D> CKestrovaView::MakeRectangleContour(const CPoint2D& a, const CPoint2D& b)
{
    const double xmin = std::min(a.x, b.x);
    const double xmax = std::max(a.x, b.x);
    const double ymin = std::min(a.y, b.y);
    const double ymax = std::max(a.y, b.y);
    auto contour = std::make_unique<CContour2D>(std::make_unique<CLine2D>(CPoint2D(xmin, ymin), CPoint2D(xmax, ymin)));
    contour->AddLine(CPoint2D(xmax, ymin), CPoint2D(xmax, ymax));
    contour->AddLine(CPoint2D(xmax, ymax), CPoint2D(xmin, ymax));
    contour->AddLine(CPoint2D(xmin, ymax), CPoint2D(xmin, ymin));
    contour->RecalcExtents();
    return contour;
}

void CKestrovaView::OnInsertMarker()
{
    DeselectAll();
    const CommandScope scope(CMD_MARKER);
    // A point given with the right button places the marker too.
    CPoint2D point;
    int status = POINT_WAITING;
    if (!GetPoint(point, nullptr, status))
        return;
    AddEntity(std::make_unique<CEntMarker>(point, 0));
    InvalidateAll();
}

void CKestrovaView::OnInsertLine()
{
    const CommandScope scope(CMD_LINE);
    CPoint2D first;
    if (!AskForPoint(first, nullptr))
        return;
    CLineBand band(first, *this, CLineBand::THROUGH);
    band.Restart(CRubberBand::STARTED, first);
    CPoint2D second = first;
    // A second point on the first one would make a line of no length; in both cases repainting
    // clears the band.
    if (!AskForPoint(second, &band) || second.IsEqual(first)) {
        InvalidateAll();
        return;
    }
    AddLineEntity(first, second);
}

void CKestrovaView::OnInsertRectangle()
{
    const CommandScope scope(CMD_RECTANGLE);
    CPoint2D first;
    if (!AskForPoint(first, nullptr))
        return;
    CRectangleBand band(first, *this);
    band.Restart(CRubberBand::STARTED, first);
    CPoint2D second = first;
    // Asks again, keeping the band, until both sides have length or the user stops.
    for (;;) {
        if (!AskForPoint(second, &band) || second.IsEqual(first)) {
            InvalidateAll();
            return;
        }
        // A side shorter than the contour keeps would leave an open outline.
        if (!IsZeroLoose(second.x - first.x) && !IsZeroLoose(second.y - first.y))
            break;
        ShowMessage(IDS_RECTANGLE_WITHOUT_AREA);
        InvalidateAll();
    }
    AddEntity(std::make_unique<CEntPline>(MakeRectangleContour(first, second)));
    InvalidateAll();
}

void CKestrovaView::OnInsertLineNPoints()
{
    const CommandScope scope(CMD_LINE_NPOINTS);
    CPoint2D first;
    if (!AskForPoint(first, nullptr))
        return;
    std::vector<CPoint2D> points{first};
    CLineFitBand band(first, *this, CLineFitBand::LEAST_SQUARES);
    band.AddPoint(0, first);
    // The band's last point follows the cursor; before the first request it starts at the
    // origin.
    CPoint2D previous;
    for (;;) {
        // The band gets one more point than those kept, at the slot after them; a click that
        // repeats the last point is not kept, so the same slot is set again.
        band.AddPoint(int(points.size()), previous);
        CPoint2D point = previous;
        int status = POINT_WAITING;
        if (!GetPoint(point, &band, status))
            break; // Esc keeps the points given so far
        if (!point.IsEqual(points.back()))
            points.push_back(point);
        previous = point;
        // A finishing click still adds its point before the loop ends.
        if (status == POINT_FINISH)
            break;
    }
    CLine2D fitted;
    // Points that fit a line of no length (clicks back and forth on one spot) give none.
    if (FitLineToPoints(fitted, points) && !fitted.GetStartPoint().IsEqual(fitted.GetEndPoint()))
        AddLineEntity(fitted.GetStartPoint(), fitted.GetEndPoint());
    else
        InvalidateAll();
}

// The Insert commands that draw shapes from a few points: Ellipse, Polygon, Spline and
// Trace.

#include "document/kestrovadoc.h"
#include "entities/entellipse.h"
#include "entities/entpolygon.h"
#include "entities/entspline.h"
#include "entities/layer.h"
#include "foundation/numbertext.h"
#include "geometry/contour2d.h"
#include "platform/messages.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "view/bands/lineband.h"
#include "view/bands/pointchainband.h"
#include "view/bands/traceband.h"
#include "view/commandtable.h"
#include "view/input/inputbarprompt.h"
#include "view/kestrovaview.h"
#include "view/input/pointinput.h"

namespace {
// The side count a new polygon starts with in the Input Bar.
const QString DEFAULT_POLYGON_SIDES = QStringLiteral("4");
// A trace adds a point once the edge point under the cursor is this far from the last one.
constexpr double TRACE_MINIMUM_STEP = 1.0;
// A trace needs this many points to become a spline.
constexpr std::size_t MIN_TRACE_POINTS = 6;
// A spline through clicked points needs this many.
constexpr std::size_t MIN_SPLINE_POINTS = 4;

} // namespace

void CKestrovaView::RegisterShapeCommands()
{
    OnCommand(ID_INSERT_ELLIPSE, [this] { OnInsertEllipse(); });
    OnCommand(ID_INSERT_POLYGON, [this] { OnInsertPolygon(); });
    OnCommand(ID_INSERT_SPLINE, [this] { OnInsertSpline(); });
    OnCommand(ID_INSERT_TRACE, [this] { OnInsertTrace(); });
    OnUpdate(ID_INSERT_TRACE, [this](CCmdUI& ui) { OnUpdateInsertTrace(ui); });
}

void CKestrovaView::OnInsertEllipse()
{
    const CommandScope scope(CMD_ELLIPSE);
    CPoint2D first;
    if (!AskForPoint(first, nullptr))
        return;
    CLineBand axisBand(first, *this, CLineBand::SEGMENT);
    axisBand.Restart(CRubberBand::STARTED, first);
    CPoint2D second = first;
    if (!AskForPoint(second, &axisBand) || second.IsEqual(first)) {
        InvalidateAll();
        return;
    }

    CInputBarPrompt prompt(GetInputBar());
    prompt.SetFieldInt(FIELD_R, FormatDouble(0.0), IDS_PROMPT_ELLIPSE_MINOR_AXIS);
    const CPoint2D middle((first.x + second.x) * 0.5, (first.y + second.y) * 0.5);
    CLineBand minorBand(middle, *this, CLineBand::MIRRORED);
    double semiAxis = 0.0;
    CPoint2D from;
    CPoint2D to;
    // A click on the middle, or a typed zero, would make a flat ellipse: ask again.
    int status = POINT_WAITING;
    bool given = false;
    do
        given = GetDistanceInput(semiAxis, from, to, &middle, &minorBand, status);
    while (given && !(semiAxis > 0.0));
    if (given)
        AddEntity(std::make_unique<CEntEllipse>(first, second, 2.0 * semiAxis));
    InvalidateAll();
}

void CKestrovaView::OnInsertPolygon()
{
    const CommandScope scope(CMD_POLYGON);
    CPoint2D first;
    if (!AskForPoint(first, nullptr))
        return;
    CLineBand band(first, *this, CLineBand::SEGMENT);
    band.Restart(CRubberBand::STARTED, first);
    CInputBarPrompt prompt(GetInputBar());
    prompt.SetFieldInt(FIELD_R, DEFAULT_POLYGON_SIDES, IDS_PROMPT_POLYGON_SIDES);
    CPoint2D second = first;
    // Sides typed as anything but a whole number in range are refused with the message
    // that says so, and stay in their field to be put right while the second point is
    // asked for again.
    while (AskForPoint(second, &band) && !second.IsEqual(first)) {
        int sides = 0;
        if (!prompt.ReadInteger(FIELD_R, sides))
            continue;
        if (sides < MIN_POLYGON_SIDES) {
            ShowMessage(IDS_POLYGON_TOO_FEW_SIDES);
            continue;
        }
        if (sides > MAX_POLYGON_SIDES) {
            ShowMessage(IDS_POLYGON_TOO_MANY_SIDES, {QString::number(MAX_POLYGON_SIDES)});
            continue;
        }
        AddEntity(std::make_unique<CEntPolygon>(CLine2D(first, second), sides));
        break;
    }
    InvalidateAll();
}

void CKestrovaView::OnInsertSpline()
{
    const CommandScope scope(CMD_SPLINE);
    std::vector<CPoint2D> points;
    if (CollectPointChain(points) && points.size() >= MIN_SPLINE_POINTS) {
        auto spline = std::make_unique<CEntSpline>(CEntSpline::MODE_INTERPOLATING);
        for (const CPoint2D& point : points)
            spline->AddPoint(point);
        spline->FinishPoints();
        AddEntity(std::move(spline));
    }
    InvalidateAll();
}

void CKestrovaView::OnInsertTrace()
{
    const CLayer& edges = *m_doc.GetVectorLayer();
    const CommandScope scope(CMD_TRACE);
    CPoint2D start;
    if (!AskForPoint(start, nullptr))
        return;
    const CEntity* edge = edges.FindNearestEntity(start, KIND_PLINE, true);
    if (edge == nullptr)
        return;
    double distance = 0.0;
    CTraceBand band(edge->NearestPoint(start, distance), *this, TRACE_MINIMUM_STEP, edges);
    CPoint2D end = start;
    if (!AskForPoint(end, &band)) {
        InvalidateAll();
        return;
    }
    band.TraceTo(end);
    const std::vector<CPoint2D>& traced = band.GetTracedPoints();
    if (traced.size() >= MIN_TRACE_POINTS) {
        auto spline = std::make_unique<CEntSpline>(CEntSpline::MODE_APPROXIMATING);
        for (const CPoint2D& point : traced)
            spline->AddPoint(point);
        spline->FinishPoints();
        AddEntity(std::move(spline));
    }
    InvalidateAll();
}

void CKestrovaView::OnUpdateInsertTrace(CCmdUI& ui) const { ui.Enable(m_doc.GetVectorLayer()->GetCount() > 0); }

/*
 * Exercises the arc entity against hand-traced geometry: construction and kind, extents, drawing
 * through a recording device, properties text, mirror, rotate and scale, edit points, attributes,
 * snapping, breaking, and ApplyExtension for a line and for an arc. Each test builds its own
 * entities, so none depends on another; the only shared value is QUARTER. Comparisons on
 * transformed points allow 1e-9 for rounding in the trigonometry.
 */
#include "entities/entarc.h"

#include "entities/entityextension.h"
#include "entities/entline.h"
#include "entities/layer.h"
#include "entitytest.h"
#include "geometry/arc2d.h"
#include "geometry/line2d.h"

#include <cmath>
#include <numbers>

namespace {

using ArcEntityTest = EntityTest;

// Quarter arc of radius 10 about the origin from 0 to 90 degrees, so it starts at (10, 0) and ends
// at (0, 10).
const CArc2D QUARTER(CPoint2D(0, 0), 10.0, 0.0, 90.0);

TEST_F(ArcEntityTest, DefaultArcIsTheDegenerateArcAtTheOrigin)
{
    const CEntArc arc;
    EXPECT_EQ(arc.GetKind(), KIND_ARC);
    EXPECT_EQ(arc.GetKindName(), QStringLiteral("Arc"));
    ExpectNear(arc.GetRefPoint(), CPoint2D(0, 0));
    EXPECT_EQ(arc.GetArc().GetIncludedAngle(), 0.0);
}

TEST_F(ArcEntityTest, ExtentsFollowTheArc)
{
    // Half circle of radius 5 above the x axis: the box spans both ends in x but only the top of
    // the circle in y, and the reference point is the start point (5, 0).
    const CEntArc half(CArc2D(CPoint2D(0, 0), 5.0, 0.0, 180.0));
    CBox2D box = half.GetExtents();
    EXPECT_DOUBLE_EQ(box.xmin, -5.0);
    EXPECT_DOUBLE_EQ(box.xmax, 5.0);
    EXPECT_DOUBLE_EQ(box.ymin, 0.0);
    EXPECT_DOUBLE_EQ(box.ymax, 5.0);
    ExpectNear(half.GetRefPoint(), CPoint2D(5, 0));

    // Given only a centre and radius, the arc is a full circle, so the box is the centre plus or
    // minus 2: (1, 1) gives xmin -1 and ymax 3.
    box = CEntArc(CArc2D(CPoint2D(1, 1), 2.0)).GetExtents();
    EXPECT_DOUBLE_EQ(box.xmin, -1.0);
    EXPECT_DOUBLE_EQ(box.ymax, 3.0);
}

TEST_F(ArcEntityTest, FullCircleIsDrawnAs159ChordsWithTheEntityPen)
{
    CEntArc circle(CArc2D(CPoint2D(1, 2), 3.0));
    // Selecting the circle makes every segment it draws use the blue selection pen.
    circle.Select(true, 1);
    RecordingDC dc;
    circle.Draw(dc);
    ASSERT_EQ(dc.Count(DrawCall::MoveTo), 1);
    EXPECT_EQ(dc.Count(DrawCall::LineTo), 159);
    // The first call moves to the start point at angle 0, (1 + 3, 2) = (4, 2), at 100 logical
    // units per millimetre.
    EXPECT_EQ(dc.calls[0].a, QPoint(400, 200));
    for (const DrawCall& call : dc.calls)
        EXPECT_EQ(call.pen.color, RGB(0, 0, 255));
}

TEST_F(ArcEntityTest, PropertiesTextOfArcAndCircle)
{
    CLayer layer;
    CEntArc arc(QUARTER);
    arc.SetLayer(&layer);
    // The quarter's length is 10 × π / 2 ≈ 15.708, and because a layer is set the text ends with
    // the layer line.
    EXPECT_EQ(arc.PropertiesText(), QStringLiteral(" Arc Properties\n"
                                                   " Type:  Arc. \n"
                                                   " Centre: (0, 0)\n"
                                                   " Radius: 10\n"
                                                   " Start Pt: (10, 0)\n"
                                                   " End Pt: (0, 10)\n"
                                                   " Start Angle: 0\n"
                                                   " Included Angle: 90\n"
                                                   " Length: 15.708\n"
                                                   " Layer: Part\n"));
    // A full circle lists only centre and radius, and with no layer set no layer line follows.
    const CEntArc circle(CArc2D(CPoint2D(1, 2), 3.0));
    EXPECT_EQ(circle.PropertiesText(), QStringLiteral(" Arc Properties\n"
                                                      " Type:  Circle. \n"
                                                      " Centre: (1, 2)\n"
                                                      " Radius: 3\n"));
}

TEST_F(ArcEntityTest, MirrorReversesTheArcInPlace)
{
    CEntArc arc(QUARTER);
    // The arc is reflected in the horizontal line through its own middle (5, 5): the centre goes
    // from (0, 0) to (0, 10), the turn becomes clockwise (-90) and the start goes from (10, 0) to
    // (10, 10), with the reference point following it.
    arc.Mirror(0.0);
    const CArc2D& mirrored = arc.GetArc();
    ExpectNear(mirrored.GetCentre(), CPoint2D(0, 10), 1e-9);
    EXPECT_NEAR(mirrored.GetIncludedAngle(), -90.0, 1e-9);
    ExpectNear(mirrored.GetStartPoint(), CPoint2D(10, 10), 1e-9);
    ExpectNear(arc.GetRefPoint(), CPoint2D(10, 10), 1e-9);
    ExpectNear(arc.GetCenter(), CPoint2D(5, 5), 1e-9);
}

TEST_F(ArcEntityTest, MirrorAndRotateOfAFullCircle)
{
    CEntArc circle(CArc2D(CPoint2D(5, 0), 2.0, 30.0, 360.0));
    // A full circle is symmetric about any line through its centre, so mirroring leaves centre,
    // start angle and included angle unchanged.
    circle.Mirror(90.0);
    ExpectNear(circle.GetArc().GetCentre(), CPoint2D(5, 0));
    EXPECT_EQ(circle.GetArc().GetStartAngle(), 30.0);
    EXPECT_EQ(circle.GetArc().GetIncludedAngle(), 360.0);

    // Rotating a full circle moves only its centre, (5, 0) to (0, 5); the start angle stays 30.
    circle.Rotate(90.0, CPoint2D(0, 0));
    ExpectNear(circle.GetArc().GetCentre(), CPoint2D(0, 5), 1e-9);
    EXPECT_EQ(circle.GetArc().GetStartAngle(), 30.0);

    CEntArc arc(CArc2D(CPoint2D(5, 0), 2.0, 30.0, 90.0));
    // A partial arc turns its start angle too, 30 + 90 = 120, and its reference point stays on the
    // start.
    arc.Rotate(90.0, CPoint2D(0, 0));
    EXPECT_DOUBLE_EQ(arc.GetArc().GetStartAngle(), 120.0);
    ExpectNear(arc.GetRefPoint(), arc.GetArc().GetStartPoint());
}

TEST_F(ArcEntityTest, ScaleAboutAPoint)
{
    CEntArc arc(CArc2D(CPoint2D(2, 2), 1.0, 0.0, 90.0));
    // Scaling by 2 about (1, 1) takes the centre (2, 2) to (3, 3) and the radius 1 to 2, so the
    // start at angle 0 lands at (5, 3).
    arc.Scale(CPoint2D(1, 1), 2.0);
    ExpectNear(arc.GetArc().GetCentre(), CPoint2D(3, 3));
    EXPECT_DOUBLE_EQ(arc.GetArc().GetRadius(), 2.0);
    ExpectNear(arc.GetRefPoint(), CPoint2D(5, 3));
}

TEST_F(ArcEntityTest, EditPointsOfCircleAndArc)
{
    CEntArc circle(CArc2D(CPoint2D(0, 0), 3.0));
    std::vector<CPoint2D> points;
    // A circle offers one edit point, on the circle at its start angle; moving it sets the radius
    // to its distance from the centre, 7 for (0, 7), and it stays a full circle.
    ASSERT_EQ(circle.GetEditPoints(points), 1);
    ExpectNear(points[0], CPoint2D(3, 0));
    circle.SetEditPoints({CPoint2D(0, 7)}, 0);
    EXPECT_DOUBLE_EQ(circle.GetArc().GetRadius(), 7.0);
    EXPECT_TRUE(circle.GetArc().IsFullCircle());
    EXPECT_DOUBLE_EQ(circle.GetExtents().xmax, 7.0);

    CEntArc arc(QUARTER);
    ASSERT_EQ(arc.GetEditPoints(points), 3);
    // The ends stay fixed while the point between them moves, so the start (10, 0) is kept.
    points[1] = CPoint2D(-10, 0); // through the far side: the arc turns clockwise
    arc.SetEditPoints(points, 1);
    EXPECT_NEAR(arc.GetArc().GetIncludedAngle(), -270.0, 1e-9);
    ExpectNear(arc.GetRefPoint(), CPoint2D(10, 0), 1e-9);
}

TEST_F(ArcEntityTest, Attributes)
{
    // Radius 2 turning -90 degrees from 300: the length is 2 × π / 2 = π and the end angle is 300
    // − 90 = 210.
    const CEntArc arc(CArc2D(CPoint2D(0, 0), 2.0, 300.0, -90.0));
    const std::pair<const char*, double> expected[] = {
        {"Length", std::numbers::pi}, {"Radius", 2.0},       {"Included Angle", -90.0},
        {"Start Angle", 300.0},       {"End Angle", 210.0},
    };
    for (const auto& [name, value] : expected) {
        double actual = 0.0;
        EXPECT_TRUE(arc.GetAttribute(QString::fromLatin1(name), actual)) << name;
        EXPECT_NEAR(actual, value, 1e-12) << name;
    }
    double value = 0.0;
    // "Inclined Angle" is not among the arc's attributes, so the lookup fails.
    EXPECT_FALSE(arc.GetAttribute(QStringLiteral("Inclined Angle"), value));
}

TEST_F(ArcEntityTest, SnapCentreAndEnds)
{
    const CEntArc arc(QUARTER);
    // The pick (1, 9) is nearer the end (0, 10) than the start (10, 0), so the endpoint snap
    // offers that end; the intersection snap offers nothing.
    FakeSnapCollector collector(CPoint2D(1, 9));
    EXPECT_TRUE(arc.Snap(collector, SNAP_CENTRE));
    EXPECT_TRUE(arc.Snap(collector, SNAP_ENDPOINT));
    EXPECT_FALSE(arc.Snap(collector, SNAP_INTERSECTION));
    ASSERT_EQ(collector.offers.size(), 2u);
    ExpectNear(collector.offers[0].point, CPoint2D(0, 0));
    EXPECT_EQ(collector.offers[0].kind, SNAP_CENTRE);
    ExpectNear(collector.offers[1].point, CPoint2D(0, 10), 1e-9);
}

TEST_F(ArcEntityTest, BreakingACircleLeavesTheComplementaryArc)
{
    const CEntArc circle(CArc2D(CPoint2D(0, 0), 10.0));
    EntityList pieces;
    // Both picks lie off the circle and are taken by their angle from the centre; one 270 degree
    // piece is left, in whichever direction, and the const source stays a full circle.
    circle.Break(CPoint2D(0, 12), CPoint2D(-11, 0), pieces); // cuts at 90 and 180 degrees
    ASSERT_EQ(pieces.size(), 1u);
    auto* arc = dynamic_cast<CEntArc*>(pieces[0].get());
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(std::fabs(arc->GetArc().GetIncludedAngle()), 270.0, 1e-6);
    EXPECT_TRUE(circle.GetArc().IsFullCircle());
}

TEST_F(ArcEntityTest, ExtensionOfALineMovesItsEnds)
{
    CEntLine line(CPoint2D(0, 0), CPoint2D(5, 0));
    CContour2D extended(std::make_unique<CLine2D>(CPoint2D(0, 0), CPoint2D(8, 0)));
    EntityList created;
    // With no extra pieces, the line takes the ends of the contour's single line, so its end moves
    // to (8, 0), the extents follow, and nothing is created.
    ApplyExtension(&line, &extended, {}, created);
    ExpectNear(line.GetLine().GetEndPoint(), CPoint2D(8, 0));
    EXPECT_DOUBLE_EQ(line.GetExtents().xmax, 8.0);
    EXPECT_TRUE(created.empty());
}

TEST_F(ArcEntityTest, ExtensionOfAnArcAddsItsLinePieces)
{
    CLayer layer;
    CEntArc arc(QUARTER);
    arc.SetLayer(&layer);
    arc.GetProp().SetColor(int(RGB(4, 5, 6)));
    // The contour is the arc's own, so the arc keeps its 90 degrees; of the two extra pieces only
    // the line becomes a new entity, taking the arc's layer and colour.
    const std::unique_ptr<CContour2D> contour = CreateContour(arc);
    CurveArray pieces;
    pieces.push_back(std::make_unique<CLine2D>(CPoint2D(0, 10), CPoint2D(-3, 10)));
    pieces.push_back(std::make_unique<CArc2D>(CPoint2D(0, 0), 1.0));
    EntityList created;
    ApplyExtension(&arc, contour.get(), pieces, created);

    ASSERT_EQ(created.size(), 1u);
    auto* line = dynamic_cast<CEntLine*>(created[0].get());
    ASSERT_NE(line, nullptr);
    ExpectNear(line->GetLine().GetEndPoint(), CPoint2D(-3, 10));
    EXPECT_EQ(line->GetLayer(), &layer);
    EXPECT_EQ(line->GetProp().GetColor(), int(RGB(4, 5, 6)));
    EXPECT_DOUBLE_EQ(line->GetExtents().xmin, -3.0);
    EXPECT_EQ(arc.GetArc().GetIncludedAngle(), 90.0);

    // A null entity or a null contour adds nothing to the list.
    ApplyExtension(nullptr, contour.get(), pieces, created);
    ApplyExtension(&arc, nullptr, pieces, created);
    EXPECT_EQ(created.size(), 1u);
}

} // namespace

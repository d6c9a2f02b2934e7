/*
 * Checks MakeEllipseContour, which builds a closed, chained run of arcs approximating an ellipse
 * from an arc count and the ellipse's two axis lengths.
 */
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "geometry/shapecontours.h"

#include "contourtest.h"
#include "geometry/geometrytest.h"

#include <numbers>

namespace {

TEST(ShapeContours, EllipseOfEightArcs)
{
    // The axes 20 and 10 are full widths, so the semi-axes are 10 and 5. The ellipse is therefore
    // x²/100 + y²/25 = 1, with area π · 50.
    const auto ellipse = MakeEllipseContour(8, 20.0, 10.0);
    ASSERT_EQ(ellipse->GetCount(), 8);
    EXPECT_TRUE(ellipse->IsClosed());
    ExpectChained(*ellipse, 1e-9);
    for (const CPoint2D& p : {CPoint2D(10, 0), CPoint2D(0, 5), CPoint2D(-10, 0), CPoint2D(0, -5)}) {
        double parameter = 0.0;
        EXPECT_LT(Distance(p, ellipse->GetNearestPoint(p, parameter)), 1e-9) << p.x << ", " << p.y;
    }
    // The arcs meet on the ellipse.
    for (int i = 0; i < ellipse->GetCount(); ++i) {
        const CPoint2D p = ellipse->GetAt(i)->GetStartPoint();
        EXPECT_NEAR(p.x * p.x / 100.0 + p.y * p.y / 25.0, 1.0, 1e-9) << i;
    }
    // Eight arcs come within 2 % of the ellipse's area and run counter-clockwise.
    EXPECT_NEAR(ellipse->GetArea(), std::numbers::pi * 50.0, 0.02 * std::numbers::pi * 50.0);
    const CBox2D box = ellipse->GetExtents();
    EXPECT_NEAR(box.GetWidth(), 20.0, 1e-6);
    EXPECT_NEAR(box.GetHeight(), 10.0, 1e-6);
}

TEST(ShapeContours, EqualAxesGiveFourQuarterArcs)
{
    // Equal axes give a circle, drawn as just four quarter arcs of radius 10 starting at 45
    // degrees.
    const auto circle = MakeEllipseContour(8, 20.0, 20.0);
    ASSERT_EQ(circle->GetCount(), 4);
    const double starts[] = {45.0, 135.0, 225.0, 315.0};
    for (int i = 0; i < 4; ++i) {
        const auto& arc = dynamic_cast<const CArc2D&>(*circle->GetAt(i));
        EXPECT_EQ(arc.GetRadius(), 10.0);
        EXPECT_EQ(arc.GetStartAngle(), starts[i]);
        EXPECT_EQ(arc.GetIncludedAngle(), 90.0);
    }
    EXPECT_NEAR(circle->GetArea(), std::numbers::pi * 100.0, 1e-9);
}

TEST(ShapeContours, OddAndSmallCountsAndEmptyAxes)
{
    // A count of 5 is raised to 6 arcs and a count of 1 to 4, while a zero axis gives an empty
    // contour.
    EXPECT_EQ(MakeEllipseContour(5, 20.0, 10.0)->GetCount(), 6);
    EXPECT_EQ(MakeEllipseContour(1, 20.0, 10.0)->GetCount(), 4);
    EXPECT_TRUE(MakeEllipseContour(5, 20.0, 10.0)->IsClosed());
    EXPECT_EQ(MakeEllipseContour(8, 0.0, 10.0)->GetCount(), 0);
}

} // namespace

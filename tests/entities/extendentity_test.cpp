/*
 * Tests that ExtendEntity moves the end of a target entity nearer the pick point onto a boundary
 * entity, using the fixture's vertical boundary line for every case. Each test calls
 * ExtendEntity(boundary, target, pick, created, true) and checks four things: the returned flag,
 * the moved or unmoved ends, the recalculated extents, and whether new entities were appended to
 * `created`. Lines and polylines are lengthened in place. An arc keeps its sweep and gains a new
 * line along its end tangent, placed on the arc's layer. Locked targets, and markers in either
 * role, are refused.
 */
#include "entities/entarc.h"
#include "entities/entityextension.h"
#include "entities/entline.h"
#include "entities/entmarker.h"
#include "entities/entpline.h"
#include "entities/layer.h"
#include "entitytest.h"
#include "geometry/arc2d.h"
#include "geometry/line2d.h"

namespace {

// Growing an entity up to a boundary: the vertical line x = 50 from y = -50 to 50.
class ExtendEntityTest : public EntityTest {
protected:
    // The boundary's extents are computed once here, so every test starts with them current.
    ExtendEntityTest() { boundary.RecalcExtents(); }

    CEntLine boundary{CPoint2D(50, -50), CPoint2D(50, 50)};
    // Receives any entities ExtendEntity makes; only the arc case expects one.
    EntityList created;
};

TEST_F(ExtendEntityTest, LineEndNearerThePickMovesOntoTheBoundary)
{
    CEntLine line(CPoint2D(0, 0), CPoint2D(30, 0));
    // The pick (25, 0) is 5 from the end (30, 0) and 25 from the start, so the end moves;
    // continuing along +x from (30, 0) meets x = 50 at (50, 0).
    ASSERT_TRUE(ExtendEntity(boundary, line, CPoint2D(25, 0), created, true));
    ExpectNear(line.GetLine().GetStartPoint(), CPoint2D(0, 0));
    ExpectNear(line.GetLine().GetEndPoint(), CPoint2D(50, 0));
    // The extents must follow the moved end, not keep the old xmax of 30.
    EXPECT_DOUBLE_EQ(line.GetExtents().xmax, 50.0);
    EXPECT_TRUE(created.empty());
}

TEST_F(ExtendEntityTest, NothingAheadOfTheNearerEndChangesNothing)
{
    // The start is nearer the pick, and the boundary lies behind it.
    CEntLine line(CPoint2D(0, 0), CPoint2D(30, 0));
    // The pick (5, 0) is nearer the start, so the start would have to move along -x, away from x =
    // 50.
    EXPECT_FALSE(ExtendEntity(boundary, line, CPoint2D(5, 0), created, true));
    ExpectNear(line.GetLine().GetStartPoint(), CPoint2D(0, 0));
    ExpectNear(line.GetLine().GetEndPoint(), CPoint2D(30, 0));
    // A line that runs past the boundary's end never meets it.
    CEntLine above(CPoint2D(0, 60), CPoint2D(30, 60));
    // Continuing along y = 60 would reach x = 50 at (50, 60), outside the boundary's y range of
    // -50 to 50.
    EXPECT_FALSE(ExtendEntity(boundary, above, CPoint2D(25, 60), created, true));
    ExpectNear(above.GetLine().GetEndPoint(), CPoint2D(30, 60));
    EXPECT_TRUE(created.empty());
}

TEST_F(ExtendEntityTest, PolylineGrowsItsNearerEndSegment)
{
    auto chain = std::make_unique<CContour2D>(std::make_unique<CLine2D>(CPoint2D(0, 0), CPoint2D(10, 0)));
    chain->AddLine(CPoint2D(10, 0), CPoint2D(30, 0));
    CEntPline pline(std::move(chain));
    // The pick (28, 0) is nearest the end of the second segment, (30, 0).
    ASSERT_TRUE(ExtendEntity(boundary, pline, CPoint2D(28, 0), created, true));
    // The count stays 2, so the last segment is lengthened rather than a new segment being added.
    ASSERT_EQ(pline.GetContour()->GetCount(), 2);
    ExpectNear(pline.GetContour()->GetLast()->GetEndPoint(), CPoint2D(50, 0));
    EXPECT_DOUBLE_EQ(pline.GetExtents().xmax, 50.0);
}

TEST_F(ExtendEntityTest, ArcIsContinuedByANewLineAlongItsTangent)
{
    CLayer layer;
    // The layer is unlocked so the extension is allowed; the new line must come out on this same
    // layer.
    layer.SetLocked(false);
    // A quarter about (40, 0) from (20, 0) round to (40, -20), where it heads along +x:
    // its circle would meet the boundary further round, its tangent does at (50, -20).
    CEntArc arc(CArc2D(CPoint2D(40, 0), 20.0, 180.0, 90.0));
    arc.SetLayer(&layer);
    const CArc2D before = arc.GetArc();
    // The pick (41, -20) lies next to the arc's end at angle 270, (40, -20).
    ASSERT_TRUE(ExtendEntity(boundary, arc, CPoint2D(41, -20), created, true));
    ASSERT_EQ(created.size(), 1u);
    const auto& line = dynamic_cast<const CEntLine&>(*created[0]);
    ExpectNear(line.GetLine().GetStartPoint(), CPoint2D(40, -20));
    ExpectNear(line.GetLine().GetEndPoint(), CPoint2D(50, -20));
    EXPECT_EQ(line.GetLayer(), &layer);
    // The arc itself is not lengthened; its included angle is unchanged.
    EXPECT_EQ(arc.GetArc().GetIncludedAngle(), before.GetIncludedAngle());
}

TEST_F(ExtendEntityTest, LockedTargetIsRefused)
{
    CLayer layer;
    // A locked layer blocks the change, although the same line and pick succeed on an unlocked
    // layer.
    layer.SetLocked(true);
    CEntLine line(CPoint2D(0, 0), CPoint2D(30, 0));
    line.SetLayer(&layer);
    EXPECT_FALSE(ExtendEntity(boundary, line, CPoint2D(25, 0), created, true));
    ExpectNear(line.GetLine().GetEndPoint(), CPoint2D(30, 0));
}

TEST_F(ExtendEntityTest, MarkersNeitherGrowNorBound)
{
    CEntMarker marker(CPoint2D(50, 0), 0);
    CEntLine line(CPoint2D(0, 0), CPoint2D(30, 0));
    // A marker as the boundary gives nothing to meet.
    EXPECT_FALSE(ExtendEntity(marker, line, CPoint2D(25, 0), created, true));
    // A marker as the target has no end to grow.
    EXPECT_FALSE(ExtendEntity(boundary, marker, CPoint2D(50, 0), created, true));
    ExpectNear(line.GetLine().GetEndPoint(), CPoint2D(30, 0));
    EXPECT_TRUE(created.empty());
}

} // namespace

/*
 * Tests for the regular polygon entity. Each case builds a polygon from one side line and a side
 * count, and the entity keeps a closed chain of lines generated from them. The tests check that
 * chain, the archived record, and the effect of mirror, rotate, scale and edit points on the side.
 * They also cover explode, counts under three, snaps, nearest point and the properties text.
 * Corner lists are compared as point sets, so the order in which the chain lists its corners does
 * not matter.
 */
#include "entities/entpolygon.h"

#include "chaintest.h"
#include "entities/entitylist.h"
#include "geometry/line2d.h"

#include <cmath>

namespace {

class Polygon : public ChainEntityTest {};

// Returns the polygon's distinct corners. Because the chain is closed, its vertex list ends on the
// first point again, so dropping the last entry leaves one point per side: four for a square.
std::vector<CPoint2D> Corners(const CEntPolygon& polygon)
{
    std::vector<CPoint2D> corners = ChainVertices(*polygon.GetChain());
    corners.pop_back(); // the closing point repeats the first
    return corners;
}

// A side given right-to-left, from (1,0) to (0,0), is stored turned round as (0,0) to (1,0). The
// reference point follows the new start, and the square is built above it, spanning y 0 to 1 and x
// up to 1.
TEST_F(Polygon, SideRunningLeftIsTurnedRoundAndTheSquareStandsOnIt)
{
    const CEntPolygon square(CLine2D(CPoint2D(1, 0), CPoint2D(0, 0)), 4);
    ExpectNear(square.GetSide().GetStartPoint(), CPoint2D(0, 0));
    ExpectNear(square.GetSide().GetEndPoint(), CPoint2D(1, 0));
    ExpectNear(square.GetRefPoint(), CPoint2D(0, 0));
    const CBox2D box = square.GetExtents();
    EXPECT_NEAR(box.ymin, 0.0, 1e-12);
    EXPECT_NEAR(box.ymax, 1.0, 1e-12);
    EXPECT_NEAR(box.xmax, 1.0, 1e-12);
}

// A side of length 10 gives four line segments. The last end must equal the first start exactly
// (EXPECT_EQ, not a tolerance), and the perimeter is 4 × 10 = 40.
TEST_F(Polygon, SquareChainIsFourLinesClosedExactly)
{
    const CEntPolygon square(CLine2D(CPoint2D(0, 0), CPoint2D(10, 0)), 4);
    const CContour2D* chain = square.GetChain();
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(chain->GetAt(i)->GetKind(), CURVE_LINE);
    EXPECT_TRUE(chain->IsClosed());
    EXPECT_EQ(chain->GetLast()->GetEndPoint().x, chain->GetFirst()->GetStartPoint().x);
    EXPECT_EQ(chain->GetLast()->GetEndPoint().y, chain->GetFirst()->GetStartPoint().y);
    ExpectSamePointSet(Corners(square), {{0, 0}, {10, 0}, {10, 10}, {0, 10}});

    double length = 0.0;
    // The attribute is looked up by its loaded display name; GetAttribute reports whether the name
    // was found and writes the value into length.
    ASSERT_TRUE(square.GetAttribute(LoadString(IDS_LENGTH), length));
    EXPECT_NEAR(length, 40.0, 1e-9);
    // Exact equality: the extents are the corners' box with no padding or minimum size added.
    EXPECT_EQ(square.GetExtents().GetWidth(), 10.0) << "no minimum size";
}

// Only the count and side are stored; the step angle is derived on loading as 360 / 6 = 60. The
// chain is rebuilt with six lines of length 5, giving a perimeter of 30. Storing again must
// reproduce the record byte for byte.
TEST_F(Polygon, RecordHoldsTheCountAndTheSideAndLoadingSetsTheStepAngle)
{
    const QByteArray record = HexBytes("0600 FFFEFF00"
                                       "0000000000002440 0000000000002440"
                                       "0000000000000000 0000000000000000"
                                       "0000000000000000 0000000000000000")
                              + HexBytes(DEFAULT_PROP_HEX)
                              + HexBytes("0600"                                 // six sides
                                         "0000000000000000 0000000000000000"    // side start
                                         "0000000000001440 0000000000000000");  // side end (5, 0)
    std::unique_ptr<CEntity> loaded = CreateEntity(KIND_POLYGON);
    CArchive archive = CArchive::ForLoading(record);
    loaded->Serialize(archive);
    const auto& hexagon = static_cast<const CEntPolygon&>(*loaded);
    EXPECT_EQ(hexagon.GetSideCount(), 6);
    EXPECT_EQ(hexagon.GetStepAngle(), 60.0);
    // StoredBytes needs a non-const entity, so the const reference is cast back.
    EXPECT_EQ(StoredBytes(const_cast<CEntPolygon&>(hexagon)), record);
    EXPECT_EQ(hexagon.GetChain()->GetCount(), 6);
    EXPECT_NEAR(hexagon.GetLength(), 30.0, 1e-9);
}

// The mirror image about the horizontal or vertical line through the box centre, for
// sides at several angles and odd and even counts: the same corners as the mirrored
// ones, still counter-clockwise, in the same place.
TEST_F(Polygon, MirrorGivesTheTrueMirrorImageWhateverTheSideAngle)
{
    // axis 0.0 mirrors about the horizontal line through the box centre (y flips); 90.0 mirrors
    // about the vertical line (x flips).
    struct Case {
        const char* name;
        CLine2D side;
        int count;
        double axis;
    };
    const Case cases[] = {
        {"triangle, horizontal axis", CLine2D(CPoint2D(0, 0), CPoint2D(10, 0)), 3, 0.0},
        {"triangle, vertical axis", CLine2D(CPoint2D(0, 0), CPoint2D(10, 0)), 3, 90.0},
        {"pentagon on a tilted side", CLine2D(CPoint2D(2, 1), CPoint2D(10, 7)), 5, 0.0},
        {"pentagon on a tilted side, vertical axis", CLine2D(CPoint2D(2, 1), CPoint2D(10, 7)), 5, 90.0},
        {"square at 30 degrees", CLine2D(CPoint2D(0, 0), CPoint2D(8.660254037844386, 5)), 4, 0.0},
        {"hexagon on a steep side", CLine2D(CPoint2D(0, 0), CPoint2D(1, 9)), 6, 90.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEntPolygon polygon(c.side, c.count);
        // The centre is taken before mirroring; mirroring about lines through it must leave it
        // unchanged.
        const CPoint2D centre = polygon.GetCenter();
        std::vector<CPoint2D> expected = Corners(polygon);
        auto mirrored = [&](const CPoint2D& p) {
            // Example: the triangle on (0,0)-(10,0) spans y 0 to about 8.66, so centre.y ≈ 4.33
            // and (0,0) maps to (0, 8.66).
            return c.axis == 0.0 ? CPoint2D(p.x, 2 * centre.y - p.y) : CPoint2D(2 * centre.x - p.x, p.y);
        };
        // The side's ends are mirrored and compared as a set. A mirror reverses orientation, so
        // the entity may swap the ends to keep the outline counter-clockwise.
        const std::vector<CPoint2D> side{mirrored(polygon.GetSide().GetStartPoint()),
                                         mirrored(polygon.GetSide().GetEndPoint())};

        for (CPoint2D& p : expected)
            p = mirrored(p);

        polygon.Mirror(c.axis);
        ExpectSamePointSet(Corners(polygon), expected);
        // The first side is the mirror image of the first side.
        ExpectSamePointSet({polygon.GetSide().GetStartPoint(), polygon.GetSide().GetEndPoint()}, side);
        ExpectNear(polygon.GetCenter(), centre, 1e-9);
        // A positive signed area means the mirrored outline still runs counter-clockwise.
        EXPECT_GT(polygon.GetChain()->ComputeArea(), 0.0) << "counter-clockwise";
        ExpectNear(polygon.GetRefPoint(), polygon.GetSide().GetStartPoint());
    }
}

// A 90° turn about the origin takes the side (0,0)-(10,0) to (0,0)-(0,10), and the square stays on
// its left. Scaling by 0.5 about the origin halves every corner.
TEST_F(Polygon, RotateScaleAndEditPointsWorkOnTheSide)
{
    CEntPolygon square(CLine2D(CPoint2D(0, 0), CPoint2D(10, 0)), 4);
    square.Rotate(90.0, CPoint2D(0, 0));
    ExpectSamePointSet(Corners(square), {{0, 0}, {0, 10}, {-10, 10}, {-10, 0}}, 1e-9);
    square.Scale(CPoint2D(0, 0), 0.5);
    ExpectSamePointSet(Corners(square), {{0, 0}, {0, 5}, {-5, 5}, {-5, 0}}, 1e-9);

    std::vector<CPoint2D> points;
    // The two edit points are the side's ends; the second argument of SetEditPoints is the index
    // of the point that moved.
    ASSERT_EQ(square.GetEditPoints(points), 2);
    points = {CPoint2D(3, 3), CPoint2D(1, 3)};
    square.SetEditPoints(points, 1);
    // Unlike the constructor (see the first test), setting edit points keeps a leftward side as
    // given. The square then lies on its left, below it, down to y = 1.
    ExpectNear(square.GetSide().GetStartPoint(), CPoint2D(3, 3)); // not reordered
    ExpectSamePointSet(Corners(square), {{3, 3}, {1, 3}, {1, 1}, {3, 1}}, 1e-9);
    ExpectNear(square.GetRefPoint(), CPoint2D(3, 3));
}

TEST_F(Polygon, ExplodeOfAPentagonGivesFiveLinesWithTheProperties)
{
    // OnLayer places the entity on the fixture's layer so that ExpectInherited can check that each
    // exploded piece carries the pentagon's layer and properties.
    auto pentagon = OnLayer(std::make_unique<CEntPolygon>(CLine2D(CPoint2D(0, 0), CPoint2D(10, 0)), 5));
    EntityList pieces;
    EXPECT_EQ(pentagon->Explode(pieces), 5);
    ExpectInherited(pieces);
    for (const auto& piece : pieces)
        EXPECT_EQ(piece->GetKind(), KIND_LINE);
}

TEST_F(Polygon, FewerThanThreeSidesGiveTheSideAlone)
{
    // Counts 0, 1 and 2 leave the chain as the single side. The step angle is 360 / count, giving
    // 360 and 180, with 0 for a count of 0 so nothing is divided by zero.
    for (const int count : {0, 1, 2}) {
        SCOPED_TRACE(count);
        const CEntPolygon polygon(CLine2D(CPoint2D(0, 0), CPoint2D(4, 0)), count);
        ASSERT_NE(polygon.GetChain(), nullptr);
        EXPECT_EQ(polygon.GetChain()->GetCount(), 1);
        EXPECT_EQ(polygon.GetStepAngle(), count == 0 ? 0.0 : 360.0 / count);
    }
}

TEST_F(Polygon, SnapsOfferTheChainsPoints)
{
    const CEntPolygon square(CLine2D(CPoint2D(0, 0), CPoint2D(10, 0)), 4);
    // The cursor at (9,1) is nearest the bottom side (0,0)-(10,0). Its nearest end is (10,0), its
    // midpoint is (5,0), and the foot of the perpendicular is (9,0). Offers arrive in call order,
    // and a centre snap is refused.
    FakeSnapCollector snap(CPoint2D(9, 1));
    EXPECT_TRUE(square.Snap(snap, SNAP_ENDPOINT));
    EXPECT_TRUE(square.Snap(snap, SNAP_MIDPOINT));
    EXPECT_TRUE(square.Snap(snap, SNAP_PERPENDICULAR));
    EXPECT_FALSE(square.Snap(snap, SNAP_CENTRE));
    ASSERT_EQ(snap.offers.size(), 3u);
    ExpectNear(snap.offers[0].point, CPoint2D(10, 0), 1e-9);
    ExpectNear(snap.offers[1].point, CPoint2D(5, 0), 1e-9);
    ExpectNear(snap.offers[2].point, CPoint2D(9, 0), 1e-9);

    double distance = 0.0;
    // (5,-3) lies 3 below the bottom side, so the nearest point is (5,0) at distance 3.
    ExpectNear(square.NearestPoint(CPoint2D(5, -3), distance), CPoint2D(5, 0), 1e-9);
    EXPECT_NEAR(distance, 3.0, 1e-9);
}

TEST_F(Polygon, PropertiesNameTheSide)
{
    const CEntPolygon square(CLine2D(CPoint2D(0, 0), CPoint2D(10, 0)), 4);
    // The whole text is compared, including leading spaces and the lack of a final newline.
    EXPECT_EQ(square.PropertiesText().toStdString(),
              std::string(" Polygon Properties\n Type:  Polygon. \n StartPt: (0, 0)\n"
                          " Length of a Side: 10\n NoOfSides: 4"));
}

} // namespace

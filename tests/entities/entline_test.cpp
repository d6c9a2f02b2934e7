/*
 * Exercises the line entity, a segment from a start to an end point. It covers construction,
 * property text, shape changes, nearest point, snapping, edit points, attributes, break, DXF
 * output, cloning and the stored record. Each case builds a CEntLine on the EntityTest fixture,
 * applies one operation and checks the result with ExpectLine. ExpectLine also demands that the
 * reference point sits on the start, so every transform is checked for keeping that link. The
 * record case stores a line with StoredBytes and reads it back through a loading CArchive.
 */
#include "entities/entline.h"

#include "entities/layer.h"
#include "entitytest.h"
#include "geometry/line2d.h"

#include <cmath>

namespace {

using LineEntityTest = EntityTest;

// Both ends must match within 1e-9, and the reference point must equal the start.
void ExpectLine(const CEntLine& line, const CPoint2D& start, const CPoint2D& end)
{
    ExpectNear(line.GetLine().GetStartPoint(), start, 1e-9);
    ExpectNear(line.GetLine().GetEndPoint(), end, 1e-9);
    ExpectNear(line.GetRefPoint(), start, 1e-9);
}

TEST_F(LineEntityTest, ConstructionSetsKindReferencePointAndExtents)
{
    const CEntLine empty;
    EXPECT_EQ(empty.GetKind(), KIND_LINE);
    EXPECT_EQ(empty.GetKindName(), QStringLiteral("Line"));
    // A line made without points has an inverted box, with xmax exactly one below xmin; here that
    // means the extents were never computed.
    EXPECT_EQ(empty.GetExtents().xmax, empty.GetExtents().xmin - 1.0) << "not computed";

    const CEntLine line(CPoint2D(4, 5), CPoint2D(1, 9));
    ExpectLine(line, CPoint2D(4, 5), CPoint2D(1, 9));
    const CBox2D box = line.GetExtents();
    // From (4, 5) to (1, 9) the box is still ordered: xmin is the smaller x, 1, and ymax the
    // larger y, 9.
    EXPECT_DOUBLE_EQ(box.xmin, 1.0);
    EXPECT_DOUBLE_EQ(box.ymax, 9.0);
}

TEST_F(LineEntityTest, PropertiesText)
{
    CLayer layer;
    CEntLine line(CPoint2D(0, 0), CPoint2D(3, 4));
    line.SetLayer(&layer);
    // Dx 3, Dy 4 and length 5 form a 3-4-5 triangle. The angle is atan2(4, 3), 53.13 degrees to
    // two places. A default CLayer shows as Part.
    EXPECT_EQ(line.PropertiesText(), QStringLiteral(" Line Properties\n"
                                                    " Type:  Line. \n"
                                                    " Start Pt: (0, 0)\n"
                                                    " End Pt: (3, 4)\n"
                                                    " Dx: 3\n"
                                                    " Dy: 4\n"
                                                    " Length: 5\n"
                                                    " CCW Angle: 53.13\n"
                                                    " Layer: Part"));
}

TEST_F(LineEntityTest, MirrorKeepsTheBoxCentre)
{
    CEntLine line(CPoint2D(0, 0), CPoint2D(10, 10));
    // The axis runs through the box centre (5, 5). At 0 degrees y becomes 10 - y, giving (0,
    // 10)-(10, 0); at 90 degrees x becomes 10 - x, giving (10, 10)-(0, 0).
    line.Mirror(0.0);
    ExpectLine(line, CPoint2D(0, 10), CPoint2D(10, 0));
    line.Mirror(90.0);
    ExpectLine(line, CPoint2D(10, 10), CPoint2D(0, 0));
    ExpectNear(line.GetCenter(), CPoint2D(5, 5));
}

TEST_F(LineEntityTest, RotateScaleAndMoveKeepTheReferencePointOnTheStart)
{
    CEntLine line(CPoint2D(1, 0), CPoint2D(2, 0));
    line.Rotate(90.0, CPoint2D(0, 0));
    ExpectLine(line, CPoint2D(0, 1), CPoint2D(0, 2));

    // Scaling by 3 about the start keeps the start and stretches the end from 1 to 3 units away,
    // so (0, 2) becomes (0, 4).
    line.Scale(CPoint2D(0, 1), 3.0);
    ExpectLine(line, CPoint2D(0, 1), CPoint2D(0, 4));

    line.Move(2.0, -1.0);
    ExpectLine(line, CPoint2D(2, 0), CPoint2D(2, 3));
    // The line is vertical at x = 2, yet the box spans x 1 to 3: a zero width is widened to 2
    // about the line.
    const CBox2D box = line.GetExtents();
    EXPECT_DOUBLE_EQ(box.xmin, 1.0);
    EXPECT_DOUBLE_EQ(box.xmax, 3.0);
    EXPECT_DOUBLE_EQ(box.ymax, 3.0);
}

TEST_F(LineEntityTest, NearestPointIsClampedToTheSegment)
{
    const CEntLine line(CPoint2D(0, 0), CPoint2D(10, 0));
    double distance = 0.0;
    // (15, 3) projects past the end, so the foot is clamped to (10, 0) at distance sqrt(25 + 9).
    // (4, -2) projects inside, to (4, 0) at distance 2.
    ExpectNear(line.NearestPoint(CPoint2D(15, 3), distance), CPoint2D(10, 0));
    EXPECT_DOUBLE_EQ(distance, std::sqrt(34.0));
    ExpectNear(line.NearestPoint(CPoint2D(4, -2), distance), CPoint2D(4, 0));
    EXPECT_DOUBLE_EQ(distance, 2.0);
}

TEST_F(LineEntityTest, SnapOffersTheLinesPoints)
{
    const CEntLine line(CPoint2D(0, 0), CPoint2D(10, 0));
    // With the cursor at (7, 2), the end offered is the nearer one, (10, 0); the midpoint is (5,
    // 0) and the perpendicular foot (7, 0). Centre and point snaps add nothing, hence three
    // offers.
    FakeSnapCollector collector(CPoint2D(7, 2));
    EXPECT_TRUE(line.Snap(collector, SNAP_ENDPOINT));
    EXPECT_TRUE(line.Snap(collector, SNAP_MIDPOINT));
    EXPECT_TRUE(line.Snap(collector, SNAP_PERPENDICULAR));
    EXPECT_FALSE(line.Snap(collector, SNAP_CENTRE));
    EXPECT_FALSE(line.Snap(collector, SNAP_POINT));
    ASSERT_EQ(collector.offers.size(), 3u);
    ExpectNear(collector.offers[0].point, CPoint2D(10, 0));
    EXPECT_EQ(collector.offers[0].kind, SNAP_ENDPOINT);
    ExpectNear(collector.offers[1].point, CPoint2D(5, 0));
    ExpectNear(collector.offers[2].point, CPoint2D(7, 0));
}

TEST_F(LineEntityTest, EditPoints)
{
    CEntLine line(CPoint2D(0, 0), CPoint2D(10, 0));
    std::vector<CPoint2D> points{CPoint2D(99, 99)};
    // Whatever the vector held before, the count is 2 and index 1 holds the end.
    ASSERT_EQ(line.GetEditPoints(points), 2);
    ExpectNear(points[1], CPoint2D(10, 0));

    points[0] = CPoint2D(2, 2);
    line.SetEditPoints(points, 0);
    ExpectLine(line, CPoint2D(2, 2), CPoint2D(10, 0));
    EXPECT_DOUBLE_EQ(line.GetExtents().ymax, 2.0);

    // An empty list with index -1 changes nothing.
    line.SetEditPoints({}, -1);
    ExpectLine(line, CPoint2D(2, 2), CPoint2D(10, 0));
}

TEST_F(LineEntityTest, Attributes)
{
    const CEntLine line(CPoint2D(1, 1), CPoint2D(1, -2));
    double value = -5.0;
    // From (1, 1) to (1, -2) the length is 3. The direction points straight down and is reported
    // as 270 degrees, not -90.
    EXPECT_TRUE(line.GetAttribute(QStringLiteral("Length"), value));
    EXPECT_DOUBLE_EQ(value, 3.0);
    EXPECT_TRUE(line.GetAttribute(QStringLiteral("Inclined Angle"), value));
    EXPECT_DOUBLE_EQ(value, 270.0);
    value = -5.0;
    EXPECT_FALSE(line.GetAttribute(QStringLiteral("Radius"), value));
    EXPECT_FALSE(line.GetAttribute(QStringLiteral("length"), value)) << "names compare exactly";
    EXPECT_EQ(value, -5.0);
}

TEST_F(LineEntityTest, BreakLeavesTheOuterPiecesWithTheSameProperties)
{
    CLayer layer(QStringLiteral("L"), QString(), 0, 0, 0, 0, false);
    CEntLine line(CPoint2D(0, 0), CPoint2D(10, 0));
    line.SetLayer(&layer);
    line.GetProp().Set(RGB(1, 2, 3), 1, PS_DOT);

    EntityList pieces;
    // The break points lie off the line and in reverse order. They project to x = 6 and x = 3, the
    // stretch between them goes, and the pieces come back in order along the line. The broken line
    // itself stays whole.
    line.Break(CPoint2D(6, 1), CPoint2D(3, -1), pieces);
    ASSERT_EQ(pieces.size(), 2u);
    for (const auto& piece : pieces) {
        ASSERT_NE(dynamic_cast<CEntLine*>(piece.get()), nullptr);
        EXPECT_EQ(piece->GetLayer(), &layer);
        EXPECT_EQ(piece->GetProp().GetColor(), int(RGB(1, 2, 3)));
    }
    ExpectLine(static_cast<CEntLine&>(*pieces[0]), CPoint2D(0, 0), CPoint2D(3, 0));
    ExpectLine(static_cast<CEntLine&>(*pieces[1]), CPoint2D(6, 0), CPoint2D(10, 0));
    ExpectLine(line, CPoint2D(0, 0), CPoint2D(10, 0));
}

TEST_F(LineEntityTest, DxfOutputAndContourCarryTheSegment)
{
    const CEntLine line(CPoint2D(0, 0), CPoint2D(10, 0));
    FakeDxfWriter writer;
    EXPECT_TRUE(line.WriteDxf(writer, 4));
    ASSERT_EQ(writer.contours.size(), 1u);
    EXPECT_EQ(writer.layers[0], 4);
    ASSERT_EQ(writer.contours[0]->GetCount(), 1);
    ExpectNear(writer.contours[0]->GetAt(0)->GetEndPoint(), CPoint2D(10, 0));

    const std::unique_ptr<CContour2D> contour = CreateContour(line);
    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(contour->GetCount(), 1);
    EXPECT_EQ(contour->GetAt(0)->GetKind(), CURVE_LINE);
    EXPECT_DOUBLE_EQ(contour->GetLength(), 10.0);
}

TEST_F(LineEntityTest, CloneIsIndependentAndKeepsLayerAndSelection)
{
    CLayer layer;
    CEntLine line(CPoint2D(0, 0), CPoint2D(10, 0));
    line.SetLayer(&layer);
    line.SetName(QStringLiteral("edge"));
    line.Select(true, 9);

    const std::unique_ptr<CEntity> copy = line.Clone();
    auto* clone = dynamic_cast<CEntLine*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetLayer(), &layer);
    EXPECT_EQ(clone->GetName(), QStringLiteral("edge"));
    EXPECT_EQ(clone->GetSelectionStamp(), line.GetSelectionStamp());
    // Changes to the clone's points, name and attribute 0 must not reach the original, so none of
    // them is shared.
    clone->Move(0, 5);
    clone->SetName(QStringLiteral("copy"));
    clone->GetProp().SetAttributeValue(0, QStringLiteral("7"));
    ExpectLine(line, CPoint2D(0, 0), CPoint2D(10, 0));
    EXPECT_EQ(line.GetName(), QStringLiteral("edge"));
    EXPECT_TRUE(line.GetProp().GetAttributeValue(0).isEmpty());
}

TEST_F(LineEntityTest, RecordRoundTripsAndRefusesAnotherKind)
{
    CEntLine line(CPoint2D(1, 2), CPoint2D(3, 4));
    line.SetName(QStringLiteral("a"));
    const QByteArray bytes = StoredBytes(line);

    CEntLine loaded;
    CArchive in = CArchive::ForLoading(bytes);
    // Remaining() of 0 shows the record is read to its last byte. The extents are rebuilt on
    // loading, with xmax 3.
    loaded.Serialize(in);
    EXPECT_EQ(in.Remaining(), 0);
    ExpectLine(loaded, CPoint2D(1, 2), CPoint2D(3, 4));
    EXPECT_EQ(loaded.GetName(), QStringLiteral("a"));
    EXPECT_EQ(loaded.GetExtents().xmax, 3.0);
    // A record without a name read over a named entity leaves it without one.
    CEntLine unnamed(CPoint2D(1, 2), CPoint2D(3, 4));
    CArchive again = CArchive::ForLoading(StoredBytes(unnamed));
    loaded.Serialize(again);
    EXPECT_TRUE(loaded.GetName().isEmpty());

    QByteArray arcKind = bytes;
    // The first byte now names KIND_ARC, and reading that record into a line throws.
    arcKind[0] = char(KIND_ARC);
    CArchive wrong = CArchive::ForLoading(arcKind);
    CEntLine other;
    EXPECT_THROW(other.Serialize(wrong), CArchiveException);
}

} // namespace

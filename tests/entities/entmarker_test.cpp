/*
 * Exercises the marker entity, a single point carrying an id. It covers the fixed extents,
 * drawing, the mapping from reference corners to ids, property text, snapping, the lack of
 * response to shape changes, and the record. Drawing goes to a RecordingDC so each call can be
 * checked. The record is read back through the entity list to show the kind is restored.
 */
#include "entities/entmarker.h"

#include "entities/entitylist.h"
#include "entities/layer.h"
#include "entitytest.h"

namespace {

using MarkerTest = EntityTest;

TEST_F(MarkerTest, ExtentsAreTheTwoMillimetreBoxAboutThePoint)
{
    CEntMarker marker(CPoint2D(10, 10), 0);
    EXPECT_EQ(marker.GetKind(), KIND_MARKER);
    // The box reaches 1 mm each side of the point, so (10, 10) gives 9 to 11. After the move to
    // (15, 8) the box follows, giving 14 to 16 by 7 to 9.
    ExpectBox(marker.GetExtents(), 9, 9, 11, 11);

    marker.Move(5, -2);
    ExpectNear(marker.GetRefPoint(), CPoint2D(15, 8));
    ExpectBox(marker.GetExtents(), 14, 7, 16, 9);

    const std::unique_ptr<CEntity> copy = marker.Clone();
    ExpectBox(copy->GetExtents(), 14, 7, 16, 9);
}

TEST_F(MarkerTest, DrawsARedSquareOfFourPixelsAndTheCornerLabel)
{
    // Ids 5 to 8 put the labels 1 to 4 at four corners about the point, 3 mm out on one side and 1
    // mm on the other. Ids 0 and 9 draw no label.
    const struct {
        int markerId;
        const char* label; // null: none
        QPoint anchor;     // logical units, h = 1 mm
    } cases[] = {
        {5, "1", QPoint(700, 2100)}, {6, "2", QPoint(700, 1700)}, {7, "3", QPoint(1100, 1700)},
        {8, "4", QPoint(1100, 2100)}, {0, nullptr, {}},           {9, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markerId);
        CEntMarker marker(CPoint2D(10, 20), c.markerId);
        marker.GetProp().SetColor(int(RGB(0, 128, 0)));
        RecordingDC dc;
        // 25 logical units a pixel: four pixels are 100 logical units, one millimetre.
        dc.SetWindowExt(25, 25);
        marker.Draw(dc);

        ASSERT_GE(dc.calls.size(), 1u);
        const DrawCall& square = dc.calls[0];
        EXPECT_EQ(square.kind, DrawCall::Rectangle);
        // The point (10, 20) sits at (1000, 2000). The square reaches 100 units, four pixels at
        // this scale, to each side; it is filled red and outlined in the entity colour.
        EXPECT_EQ(square.a, QPoint(900, 1900));
        EXPECT_EQ(square.b, QPoint(1100, 2100));
        EXPECT_FALSE(square.brush.hollow);
        EXPECT_EQ(square.brush.color, RGB(255, 0, 0));
        EXPECT_EQ(square.pen.color, RGB(0, 128, 0));
        if (c.label == nullptr) {
            EXPECT_EQ(dc.Count(DrawCall::TextOut), 0);
        } else {
            ASSERT_EQ(dc.calls.size(), 2u);
            EXPECT_EQ(dc.calls[1].text, QString::fromLatin1(c.label));
            EXPECT_EQ(dc.calls[1].a, c.anchor);
        }
        EXPECT_EQ(dc.GetPen().color, RGB(0, 0, 0)) << "the previous pen is back";
    }
}

TEST_F(MarkerTest, ReferenceCornersHaveTheIdsFiveToEight)
{
    // Reference indices 0 to 3 give ids 5 to 8; 4 and -1 fall outside and give -1.
    const std::pair<int, int> cases[] = {{0, 5}, {1, 6}, {2, 7}, {3, 8}, {4, -1}, {-1, -1}};
    for (const auto& [index, id] : cases)
        EXPECT_EQ(ReferenceIndexToMarkerId(index), id) << index;
}

TEST_F(MarkerTest, PropertiesText)
{
    CEntMarker marker(CPoint2D(1.5, -2), 0);
    // Without a layer, the Layer line is left out.
    EXPECT_EQ(marker.PropertiesText(), QStringLiteral(" Marker. \n Pt: (1.5, -2)"));
    CLayer layer;
    marker.SetLayer(&layer);
    EXPECT_EQ(marker.PropertiesText(), QStringLiteral(" Marker. \n Pt: (1.5, -2)\n Layer: Part"));
}

TEST_F(MarkerTest, OffersItsPointToThePointSnapOnly)
{
    const CEntMarker marker(CPoint2D(3, 4), 0);
    FakeSnapCollector collector(CPoint2D(5, 5));
    for (int kind : {SNAP_ENDPOINT, SNAP_MIDPOINT, SNAP_CENTRE, SNAP_PERPENDICULAR})
        EXPECT_FALSE(marker.Snap(collector, kind)) << kind;
    // Only the point snap answers, offering the marker's own point rather than a point near the
    // cursor. The nearest point is that point too, at distance 5 from (6, 8).
    EXPECT_TRUE(marker.Snap(collector, SNAP_POINT));
    ASSERT_EQ(collector.offers.size(), 1u);
    ExpectNear(collector.offers[0].point, CPoint2D(3, 4));

    double distance = 0.0;
    ExpectNear(marker.NearestPoint(CPoint2D(6, 8), distance), CPoint2D(3, 4));
    EXPECT_DOUBLE_EQ(distance, 5.0);
}

TEST_F(MarkerTest, ShapeChangesDoNothing)
{
    CEntMarker marker(CPoint2D(3, 4), 7);
    marker.Rotate(90, CPoint2D(0, 0));
    marker.Mirror(0);
    marker.Scale(CPoint2D(0, 0), 2);
    ExpectNear(marker.GetRefPoint(), CPoint2D(3, 4));
    EntityList pieces;
    EXPECT_FALSE(marker.Break(CPoint2D(3, 4), CPoint2D(3, 4), pieces));
    EXPECT_TRUE(pieces.empty());
    std::vector<CPoint2D> points;
    EXPECT_EQ(marker.GetEditPoints(points), 0);
    EXPECT_EQ(CreateContour(marker), nullptr);
}

TEST_F(MarkerTest, RecordEndsWithValueAndIdAndReadsBackThroughTheList)
{
    CEntMarker marker(CPoint2D(10, 20), 6);
    EXPECT_TRUE(StoredBytes(marker).endsWith(HexBytes("0100 0600")));

    CArchive out = CArchive::ForStoring();
    CEntity* stored[] = {&marker};
    // StoreEntityList writes the list so that SerializeEntityList can make a CEntMarker again. Its
    // id, point and rebuilt box survive, and nothing is left unread.
    StoreEntityList(out, stored);
    CArchive in = CArchive::ForLoading(out.Data());
    EntityList loaded;
    SerializeEntityList(in, loaded);
    ASSERT_EQ(loaded.size(), 1u);
    const auto* read = dynamic_cast<const CEntMarker*>(loaded[0].get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetMarkerId(), 6);
    ExpectNear(read->GetRefPoint(), CPoint2D(10, 20));
    ExpectBox(read->GetExtents(), 9, 19, 11, 21);
    EXPECT_EQ(in.Remaining(), 0);
}

} // namespace

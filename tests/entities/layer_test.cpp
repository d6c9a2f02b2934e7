/*
 * Tests CLayer: construction defaults, the "::"-separated description string and its parsing, and
 * archive storage against a fixed byte record. Other tests check how the visible, pickable and
 * locked flags gate drawing, nearest-entity search, selection, edits, snapping and contour
 * collection. The LayerTest fixture owns one unlocked user layer. Its Add helpers hand ownership
 * to that layer and keep a raw pointer for the assertions, which stays valid while the entity
 * remains in the layer. Two small entity types supply an explode result and an open or closed
 * triangle contour.
 */
#include "entities/layer.h"

#include "entities/entarc.h"
#include "entities/entline.h"
#include "entities/entmarker.h"
#include "entitytest.h"
#include "geometry/line2d.h"

#include <vector>

namespace {

// An entity that explodes into three short lines.
class ExplodingEntity : public BoxEntity {
public:
    // Reports the polyline kind with a 3 by 1 box, so kind filters treat it as a polyline.
    ExplodingEntity() : BoxEntity(KIND_PLINE, CBox2D(0, 0, 3, 1)) {}
    // Appends the unit lines (0,0)-(1,0), (1,0)-(2,0) and (2,0)-(3,0), each copying this entity's
    // properties, and returns how many it added.
    int Explode(EntityList& pieces) const override
    {
        for (int i = 0; i < 3; ++i) {
            auto piece = std::make_unique<CEntLine>(CPoint2D(i, 0), CPoint2D(i + 1, 0));
            piece->CopyProperties(*this);
            pieces.push_back(std::move(piece));
        }
        return 3;
    }
};

// A polyline stand-in whose contour is an open or a closed triangle.
class TrianglePline : public BoxEntity {
public:
    // The flag only decides whether the triangle's contour is closed; the kind and the box stay
    // fixed.
    explicit TrianglePline(bool closed) : BoxEntity(KIND_PLINE, CBox2D(0, 0, 1, 1)), m_closed(closed) {}

protected:
    // Three points give two segments when open; the closed/open flag is passed to the contour as
    // given.
    std::unique_ptr<CContour2D> MakeContour() const override
    {
        const std::vector<CPoint2D> points{CPoint2D(0, 0), CPoint2D(1, 0), CPoint2D(0, 1)};
        return std::make_unique<CContour2D>(points, m_closed);
    }

private:
    bool m_closed;
};

class LayerTest : public EntityTest {
protected:
    // A plain user layer: visible, pickable, not locked.
    CLayer layer{QStringLiteral("Cut"), QStringLiteral("Outline"), 0, int(RGB(0, 0, 255)), 1, PS_SOLID, false};

    // Ownership moves into the layer, so the raw pointer is taken before the move empties the
    // unique_ptr.
    template <class T>
    T* Add(std::unique_ptr<T> entity)
    {
        T* raw = entity.get();
        layer.AddEntity(std::move(entity));
        return raw;
    }
    CEntLine* AddLine(CPoint2D a, CPoint2D b) { return Add(std::make_unique<CEntLine>(a, b)); }
};

TEST_F(LayerTest, Constructors)
{
    // A default-constructed layer is the internal, locked part layer with all pen properties zero.
    const CLayer part;
    EXPECT_EQ(part.GetName(), QStringLiteral("Part"));
    EXPECT_EQ(part.GetRemarks(), QStringLiteral("Default Part Layer"));
    EXPECT_TRUE(part.IsVisible());
    EXPECT_TRUE(part.IsPickable());
    EXPECT_TRUE(part.IsLocked());
    EXPECT_TRUE(part.IsInternal());
    EXPECT_EQ(part.GetTransparency(), 0);
    EXPECT_EQ(part.GetProp().GetColor(), 0);
    EXPECT_EQ(part.GetProp().GetWidth(), 0);
    EXPECT_EQ(part.GetProp().GetStyle(), 0);

    // Argument order is name, remarks, transparency, colour, width, style, internal; a layer built
    // this way starts unlocked even when internal.
    const CLayer picture(QStringLiteral("__Picture"), QStringLiteral("Picture"), 50, 7, 2, 3, true);
    EXPECT_FALSE(picture.IsLocked());
    EXPECT_TRUE(picture.IsInternal());
    EXPECT_EQ(picture.GetTransparency(), 50);
    EXPECT_EQ(picture.GetProp().GetStyle(), 3);
}

TEST_F(LayerTest, DescriptionStrings)
{
    const CLayer part;
    // Fields in order: name, transparency, visible, pickable, locked, internal, remarks, colour,
    // width, style, each followed by "::".
    EXPECT_EQ(part.GetDescription(), QStringLiteral("Part::0::1::1::1::1::Default Part Layer::0::0::0::"));

    CLayer user(QStringLiteral("Pen"), QStringLiteral("Marks"), 25, int(RGB(255, 0, 0)), 2, PS_DOT, false);
    user.SetVisible(false);
    // Constructing from a description parses it back, including the hidden flag set after
    // construction.
    const CLayer back(user.GetDescription());
    EXPECT_EQ(back.GetName(), QStringLiteral("Pen"));
    EXPECT_EQ(back.GetRemarks(), QStringLiteral("Marks"));
    EXPECT_EQ(back.GetTransparency(), 25);
    EXPECT_FALSE(back.IsVisible());
    EXPECT_TRUE(back.IsPickable());
    EXPECT_FALSE(back.IsLocked());
    EXPECT_FALSE(back.IsInternal());
    // RGB(255, 0, 0) puts red in the low byte, so the colour reads back as 255.
    EXPECT_EQ(back.GetProp().GetColor(), 255);
    EXPECT_EQ(back.GetProp().GetWidth(), 2);
    EXPECT_EQ(back.GetProp().GetStyle(), PS_DOT);
    // Writing a parsed description again must reproduce it exactly.
    EXPECT_EQ(CLayer(part.GetDescription()).GetDescription(), part.GetDescription());
}

TEST_F(LayerTest, ShortDescriptionsLeaveTheRestAtPlainValues)
{
    // Seven fields cover the name through the remarks; the missing colour, width and style come
    // back as -1.
    const CLayer seven(QStringLiteral("Pen::10::1::0::1::0::Marks::"));
    EXPECT_EQ(seven.GetRemarks(), QStringLiteral("Marks"));
    EXPECT_FALSE(seven.IsPickable());
    EXPECT_TRUE(seven.IsLocked());
    EXPECT_EQ(seven.GetProp().GetColor(), -1);
    EXPECT_EQ(seven.GetProp().GetWidth(), -1);
    EXPECT_EQ(seven.GetProp().GetStyle(), -1);

    // "5x" still gives transparency 5, and "0" clears visibility; with no further fields the layer
    // reads pickable, unlocked and not internal.
    const CLayer three(QStringLiteral("Cut::5x::0"));
    EXPECT_EQ(three.GetName(), QStringLiteral("Cut"));
    EXPECT_EQ(three.GetTransparency(), 5);
    EXPECT_FALSE(three.IsVisible());
    EXPECT_TRUE(three.IsPickable());
    EXPECT_FALSE(three.IsLocked());
    EXPECT_FALSE(three.IsInternal());
    EXPECT_TRUE(three.GetRemarks().isEmpty());
}

TEST_F(LayerTest, GoldenRecordOfALayerWithALineAndAnArc)
{
    CLayer part(QStringLiteral("Part"), QStringLiteral("Part Outer Profile"), 100, 255, 0, 0, false);
    part.AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(10, 0)));
    part.AddEntity(std::make_unique<CEntArc>(CArc2D(CPoint2D(0, 0), 5.0, 0.0, 180.0)));

    // The layer's header bytes followed by the two entity entries; writing and reading must both
    // match this byte for byte.
    const QByteArray expected =
        HexBytes("FFFF 0100 0600 434C61796572"                 // new class CLayer, schema 1
                 "FF FEFF 04 5000 6100 7200 7400"              // "Part"
                 "FF FEFF 12 5000 6100 7200 7400 2000 4F00 7500 7400 6500 7200" // "Part Outer "
                 "2000 5000 7200 6F00 6600 6900 6C00 6500"     // "Profile"
                 "01000000 01000000 00000000 00000000"         // visible, pickable, locked, internal
                 "64000000 00000000"                           // transparency 100, spare
                 "FF000000 00000000 00000000 02000000 FFFEFF00 FFFEFF00" // red, width 0, style 0
                 "0200")                                       // two entities
        + LineAndArcListEntries();
    CArchive out = CArchive::ForStoring();
    out.WriteObject(&part);
    EXPECT_EQ(out.Data(), expected);

    // Loading must consume every byte, so Remaining reaches 0.
    CArchive in = CArchive::ForLoading(expected);
    const std::unique_ptr<CLayer> loaded = in.ReadObjectAs<CLayer>();
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(loaded->GetRemarks(), QStringLiteral("Part Outer Profile"));
    EXPECT_EQ(loaded->GetTransparency(), 100);
    EXPECT_FALSE(loaded->IsLocked());
    ASSERT_EQ(loaded->GetCount(), 2);
    EXPECT_NE(dynamic_cast<CEntLine*>(loaded->GetEntity(0)), nullptr);
    EXPECT_NE(dynamic_cast<CEntArc*>(loaded->GetEntity(1)), nullptr);
    // Each loaded entity must point back to the layer that now owns it.
    for (const auto& entity : loaded->GetEntities())
        EXPECT_EQ(entity->GetLayer(), loaded.get());
}

TEST_F(LayerTest, DamagedEntityListLeavesTheLayerAsItWas)
{
    CArchive out = CArchive::ForStoring();
    CLayer other(QStringLiteral("New"), QString(), 0, 0, 0, 0, false);
    other.AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(1, 0)));
    // Serialize is used on both the writing and the reading side, so the two formats pair up.
    other.Serialize(out);
    QByteArray bytes = out.Data();
    // Dropping the last byte cuts the entity list short, so loading must fail partway through.
    bytes.chop(1);

    AddLine(CPoint2D(0, 0), CPoint2D(5, 0));
    CArchive in = CArchive::ForLoading(bytes);
    // The failed load must leave the fixture's name "Cut" and its single line untouched.
    EXPECT_THROW(layer.Serialize(in), CArchiveException);
    EXPECT_EQ(layer.GetName(), QStringLiteral("Cut"));
    EXPECT_EQ(layer.GetCount(), 1);
}

TEST_F(LayerTest, VisibleFlagGatesDrawingAndSearching)
{
    AddLine(CPoint2D(0, 0), CPoint2D(10, 0));
    RecordingDC dc;
    layer.Draw(dc);
    EXPECT_EQ(dc.Count(DrawCall::LineTo), 1);
    // The line draws with the layer's pen: blue, and width 1 arrives as 100.
    EXPECT_EQ(dc.calls.back().pen.color, RGB(0, 0, 255)) << "the layer's colour";
    EXPECT_EQ(dc.calls.back().pen.width, 100) << "the layer's width";

    layer.SetVisible(false);
    dc.calls.clear();
    layer.Draw(dc);
    EXPECT_TRUE(dc.calls.empty());
    EXPECT_EQ(layer.FindNearestEntity(CPoint2D(5, 1), 0, false), nullptr);
    // A hidden layer is searched only when the last argument asks for hidden layers too.
    EXPECT_NE(layer.FindNearestEntity(CPoint2D(5, 1), 0, true), nullptr);
    EXPECT_FALSE(layer.ToggleSelectAt(1, CPoint2D(5, 1)));
    FakeSnapCollector collector(CPoint2D(5, 1));
    EXPECT_FALSE(layer.SnapEndpoint(collector));
}

TEST_F(LayerTest, FindNearestEntityTiesAndReach)
{
    CEntLine* first = AddLine(CPoint2D(0, 2), CPoint2D(10, 2));
    CEntLine* second = AddLine(CPoint2D(0, -2), CPoint2D(10, -2));
    AddLine(CPoint2D(0, 5), CPoint2D(10, 5));
    // The pick (5, 0) is 2 from both the first and second lines; the one added first wins the tie.
    EXPECT_EQ(layer.FindNearestEntity(CPoint2D(5, 0), 0, false), first);
    // At (5, -0.5) the second line is 1.5 away against 2.5 for the first.
    EXPECT_EQ(layer.FindNearestEntity(CPoint2D(5, -0.5), 0, false), second);
    // A kind of 0 accepts any entity; asking for arcs finds none among lines.
    EXPECT_EQ(layer.FindNearestEntity(CPoint2D(5, 0), KIND_ARC, false), nullptr);
    // The nearest point, (10, 2), is about 20.1 away, beyond the search reach.
    EXPECT_EQ(layer.FindNearestEntity(CPoint2D(30, 0), 0, false), nullptr);
    EXPECT_EQ(layer.FindNearestEntity(CPoint2D(20, 2), 0, false), first) << "exactly 10 away";
}

TEST_F(LayerTest, MarkersCountOneMillimetreNearerUnlessTakenFirst)
{
    // The line's nearest point is 9.8 from the pick point; the marker is 10.5 away.
    CEntLine* line = AddLine(CPoint2D(-9.8, -5), CPoint2D(-9.8, 5));
    PointMarker* marker = Add(std::make_unique<PointMarker>(CPoint2D(10.5, 0)));
    // 10.5 less 1 is 9.5, under the line's 9.8, so the marker wins while it comes after the line.
    EXPECT_EQ(layer.FindNearestEntity(CPoint2D(0, 0), 0, false), marker);

    CLayer swapped(QStringLiteral("S"), QString(), 0, 0, 0, 0, false);
    swapped.AddEntity(layer.RemoveEntity(marker));
    swapped.AddEntity(layer.RemoveEntity(line));
    // Here the marker was added before the line, and the line wins.
    EXPECT_EQ(swapped.FindNearestEntity(CPoint2D(0, 0), 0, false), line);
}

TEST_F(LayerTest, PickableFlagGatesSelection)
{
    CEntLine* line = AddLine(CPoint2D(0, 0), CPoint2D(10, 0));
    AddLine(CPoint2D(0, 50), CPoint2D(10, 50));
    Add(std::make_unique<CEntArc>(CArc2D(CPoint2D(0, 100), 1.0)));

    EXPECT_TRUE(layer.ToggleSelectAt(7, CPoint2D(5, 1)));
    EXPECT_TRUE(line->IsSelected());
    EXPECT_EQ(line->GetSelectionTag(), 7);
    EXPECT_EQ(layer.CollectSelected(7), 1);

    // Selecting by kind counts both lines, including the one already selected.
    EXPECT_EQ(layer.SelectAll(7, true, KIND_LINE), 2);
    EXPECT_EQ(layer.SelectAll(7, true, -1), 3);
    // Deselecting everything returns 0 and leaves nothing collected under tag 7.
    EXPECT_EQ(layer.SelectByKind(7, false, -1), 0);
    EXPECT_EQ(layer.CollectSelected(7), 0);

    // With picking off, pick, select-all and window selection find nothing.
    layer.SetPickable(false);
    EXPECT_FALSE(layer.ToggleSelectAt(7, CPoint2D(5, 1)));
    EXPECT_EQ(layer.SelectAll(7, true, -1), 0);
    EXPECT_EQ(layer.ToggleSelectInWindow(7, CPoint2D(-5, -5), CPoint2D(20, 200)), 0);
    EXPECT_EQ(layer.SelectByKind(7, true, KIND_ARC), 1) << "not gated";
}

TEST_F(LayerTest, WindowTogglesEntitiesWhollyInside)
{
    CEntLine* inside = AddLine(CPoint2D(0, 0), CPoint2D(10, 0));
    CEntLine* across = AddLine(CPoint2D(0, 5), CPoint2D(30, 5));
    inside->Select(true, 1);
    // Corners may come in any order. The window (0,-1)-(20,10) holds only the inside line, which
    // toggles off; the across line, reaching x = 30, is untouched.
    EXPECT_EQ(layer.ToggleSelectInWindow(1, CPoint2D(20, 10), CPoint2D(0, -1)), 1);
    EXPECT_FALSE(inside->IsSelected());
    EXPECT_FALSE(across->IsSelected());
    // The wider window holds both lines, so both toggle and the count is 2.
    EXPECT_EQ(layer.ToggleSelectInWindow(1, CPoint2D(0, -1), CPoint2D(30, 6)), 2);
    EXPECT_TRUE(inside->IsSelected());
}

TEST_F(LayerTest, LockedLayerRefusesChangesButAllowsSelection)
{
    CEntLine* line = AddLine(CPoint2D(0, 0), CPoint2D(10, 0));
    Add(std::make_unique<ExplodingEntity>());
    layer.SetLocked(true);
    // Selection still works on a locked layer and counts both entities.
    EXPECT_EQ(layer.SelectAll(1, true, -1), 2);

    layer.MoveSelected(1, 5, 5);
    layer.RotateSelected(1, 90, CPoint2D(0, 0));
    layer.ScaleSelected(1, CPoint2D(0, 0), 2);
    layer.MirrorSelected(1, 0);
    EXPECT_EQ(layer.ExplodeSelected(1), 0);
    layer.BreakSelected(1, CPoint2D(2, 0), CPoint2D(4, 0));
    EXPECT_EQ(layer.DeleteSelected(1), 0);

    ASSERT_EQ(layer.GetCount(), 2);
    EXPECT_EQ(layer.GetEntity(0), line);
    ExpectNear(line->GetLine().GetStartPoint(), CPoint2D(0, 0));
    ExpectNear(line->GetLine().GetEndPoint(), CPoint2D(10, 0));

    // DoDeleteSelected removes both entities despite the lock.
    EXPECT_EQ(layer.DoDeleteSelected(1), 2) << "the ungated deletion";
    EXPECT_EQ(layer.GetCount(), 0);
}

TEST_F(LayerTest, ChangesApplyToTheSelectionOnly)
{
    CEntLine* moved = AddLine(CPoint2D(0, 0), CPoint2D(10, 0));
    CEntLine* kept = AddLine(CPoint2D(0, 5), CPoint2D(10, 5));
    moved->Select(true, 1);
    // Moving by (1, 2) takes (0,0)-(10,0) to (1,2)-(11,2).
    layer.MoveSelected(1, 1, 2);
    ExpectNear(moved->GetLine().GetStartPoint(), CPoint2D(1, 2));
    // Scaling by 2 about (1, 2) doubles the end's offset of (10, 0), giving (21, 2).
    layer.ScaleSelected(1, CPoint2D(1, 2), 2);
    ExpectNear(moved->GetLine().GetEndPoint(), CPoint2D(21, 2));
    // A 90-degree turn about (1, 2) takes the offset (20, 0) to (0, 20), giving (1, 22).
    layer.RotateSelected(1, 90, CPoint2D(1, 2));
    ExpectNear(moved->GetLine().GetEndPoint(), CPoint2D(1, 22), 1e-9);
    layer.MirrorSelected(1, 90);
    ExpectNear(kept->GetLine().GetEndPoint(), CPoint2D(10, 5));

    CEntLine* last = AddLine(CPoint2D(0, 9), CPoint2D(1, 9));
    last->Select(true, 1);
    // Both selected lines go; only the unselected one is left.
    EXPECT_EQ(layer.DeleteSelected(1), 2);
    ASSERT_EQ(layer.GetCount(), 1);
    EXPECT_EQ(layer.GetEntity(0), kept);
}

TEST_F(LayerTest, ExplodeKeepsTheOthersFirstThenThePieces)
{
    ExplodingEntity* pline = Add(std::make_unique<ExplodingEntity>());
    CEntLine* line = AddLine(CPoint2D(0, 5), CPoint2D(10, 5));
    CEntLine* selectedLine = AddLine(CPoint2D(0, 9), CPoint2D(10, 9));
    pline->Select(true, 1);
    selectedLine->Select(true, 1);

    // Only the exploding entity yields pieces, so the result is 1. Three entities less one plus
    // three pieces gives five.
    EXPECT_EQ(layer.ExplodeSelected(1), 1);
    ASSERT_EQ(layer.GetCount(), 5);
    EXPECT_EQ(layer.GetEntity(0), line);
    EXPECT_EQ(layer.GetEntity(1), selectedLine);
    EXPECT_TRUE(selectedLine->IsSelected()) << "what does not explode stays selected";
    // The pieces come last, belong to this layer and start unselected.
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(layer.GetEntity(i)->GetLayer(), &layer);
        EXPECT_FALSE(layer.GetEntity(i)->IsSelected());
    }
}

TEST_F(LayerTest, BreakReplacesTheSelectionByItsPieces)
{
    CEntLine* broken = AddLine(CPoint2D(0, 0), CPoint2D(10, 0));
    CEntLine* other = AddLine(CPoint2D(0, 5), CPoint2D(10, 5));
    broken->Select(true, 1);
    // Breaking out (3,0)-(6,0) leaves two pieces, 0 to 3 and 6 to 10, appended after the untouched
    // line.
    layer.BreakSelected(1, CPoint2D(3, 0), CPoint2D(6, 0));
    ASSERT_EQ(layer.GetCount(), 3);
    EXPECT_EQ(layer.GetEntity(0), other);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(layer.GetEntity(i)->GetLayer(), &layer);
        EXPECT_FALSE(layer.GetEntity(i)->IsSelected());
    }
    ExpectNear(static_cast<CEntLine*>(layer.GetEntity(2))->GetLine().GetStartPoint(), CPoint2D(6, 0));

    layer.SetPickable(false);
    layer.SelectByKind(1, true, -1);
    layer.BreakSelected(1, CPoint2D(3, 5), CPoint2D(6, 5));
    // With picking off, the break changes nothing, even though SelectByKind selected everything.
    EXPECT_EQ(layer.GetCount(), 3);
}

TEST_F(LayerTest, ClosedPolylineTestAndContourCollection)
{
    TrianglePline* open = Add(std::make_unique<TrianglePline>(false));
    TrianglePline* closed = Add(std::make_unique<TrianglePline>(true));
    CEntLine* line = AddLine(CPoint2D(0, 0), CPoint2D(10, 0));
    PointMarker* marker = Add(std::make_unique<PointMarker>(CPoint2D(3, 3)));
    EXPECT_FALSE(layer.HasSelectedClosedPline(1));

    open->Select(true, 1);
    closed->Select(true, 1);
    EXPECT_TRUE(layer.HasSelectedClosedPline(1));
    closed->Select(false, 1);
    EXPECT_FALSE(layer.HasSelectedClosedPline(1)) << "the last selected polyline decides";

    line->Select(true, 1);
    marker->Select(true, 1);
    ContourList contours;
    // The open triangle gives a two-segment contour and the line gives one; the marker adds none.
    layer.CollectSelectedContours(1, contours);
    ASSERT_EQ(contours.size(), 2u);
    EXPECT_EQ(contours[0]->GetCount(), 2);
    EXPECT_EQ(contours[1]->GetCount(), 1);

    layer.SetPickable(false);
    closed->Select(true, 1);
    // With picking off, the selected closed triangle no longer counts.
    EXPECT_FALSE(layer.HasSelectedClosedPline(1));
    layer.CollectSelectedContours(1, contours);
    // The list keeps its earlier two contours and gains none.
    EXPECT_EQ(contours.size(), 2u);
}

TEST_F(LayerTest, SnapSearches)
{
    AddLine(CPoint2D(0, 0), CPoint2D(10, 0));
    Add(std::make_unique<CEntArc>(CArc2D(CPoint2D(5, 6), 3.0)));
    FakeSnapCollector collector(CPoint2D(6, 0.5));

    // Each successful snap appends one offer; the centre offer is the arc's (5, 6).
    EXPECT_TRUE(layer.SnapCenter(collector)); // the arc, although the line is nearer
    // From (6, 0.5), the endpoint (10, 0) is about 4.03 away against 6.02 for (0, 0); the full
    // circle has no endpoints.
    EXPECT_TRUE(layer.SnapEndpoint(collector));
    EXPECT_TRUE(layer.SnapMidpoint(collector));
    // The perpendicular foot of (6, 0.5) on the line is (6, 0).
    EXPECT_TRUE(layer.SnapPerpendicular(collector));
    EXPECT_FALSE(layer.SnapPoint(collector)) << "no marker nearest";
    ASSERT_EQ(collector.offers.size(), 4u);
    ExpectNear(collector.offers[0].point, CPoint2D(5, 6));
    ExpectNear(collector.offers[1].point, CPoint2D(10, 0));
    ExpectNear(collector.offers[2].point, CPoint2D(5, 0));
    ExpectNear(collector.offers[3].point, CPoint2D(6, 0));

    Add(std::make_unique<PointMarker>(CPoint2D(6, 1)));
    EXPECT_TRUE(layer.SnapPoint(collector));
    ExpectNear(collector.offers.back().point, CPoint2D(6, 1));
}

TEST_F(LayerTest, ExtentsPicturesDxfAndRemoval)
{
    CBox2D box(1, 1, 2, 2);
    // An empty layer reports 0 entities and resets the box, so the old xmax of 2 is gone.
    EXPECT_EQ(layer.GetExtents(box), 0);
    EXPECT_EQ(box.xmax, 0.0);

    CEntLine* line = AddLine(CPoint2D(0, 0), CPoint2D(10, 0));
    Add(std::make_unique<BoxEntity>(KIND_PICTURE, CBox2D(-5, 2, 0, 20)));
    AddLine(CPoint2D(3, 3), CPoint2D(4, 4));
    Add(std::make_unique<BoxEntity>(KIND_PICTURE, CBox2D(0, 0, 1, 1)));
    // All four entities count, and the box spans both pictures as well as the lines.
    EXPECT_EQ(layer.GetExtents(box), 4);
    EXPECT_DOUBLE_EQ(box.xmin, -5.0);
    EXPECT_DOUBLE_EQ(box.xmax, 10.0);
    EXPECT_DOUBLE_EQ(box.ymin, -1.0);
    EXPECT_DOUBLE_EQ(box.ymax, 20.0);

    int index = -1;
    // Two pictures are found, and the index ends at the last one, position 3.
    EXPECT_EQ(layer.FindPicture(index), 2);
    EXPECT_EQ(index, 3);

    FakeDxfWriter writer;
    // Only the two lines produce contours, each written under layer number 2.
    EXPECT_TRUE(layer.WriteDxf(writer, 2));
    EXPECT_EQ(writer.contours.size(), 2u) << "pictures write nothing";
    EXPECT_EQ(writer.layers, (std::vector<int>{2, 2}));

    std::unique_ptr<CEntity> removed = layer.RemoveEntity(line);
    EXPECT_EQ(removed.get(), line);
    EXPECT_EQ(layer.GetCount(), 3);
    // A second removal of the same pointer finds nothing and returns null.
    EXPECT_EQ(layer.RemoveEntity(line), nullptr);
}

TEST(LayerNames, InternalAndEmptyNamesAreLeftOut)
{
    LayerList layers;
    layers.push_back(std::make_unique<CLayer>(QStringLiteral("__Picture"), QString(), 0, 0, 0, 0, true));
    layers.push_back(std::make_unique<CLayer>(QStringLiteral(" Part "), QString(), 0, 0, 0, 0, false));
    layers.push_back(std::make_unique<CLayer>(QStringLiteral("  "), QString(), 0, 0, 0, 0, false));
    layers.push_back(std::make_unique<CLayer>(QStringLiteral("Pen"), QString(), 0, 0, 0, 0, false));
    QStringList names{QStringLiteral("first")};
    // Internal and blank names are skipped and the kept names are trimmed; they follow "first",
    // and the result equals the list's new length of three.
    EXPECT_EQ(CollectLayerNames(layers, names), 3);
    EXPECT_EQ(names, QStringList({"first", "Part", "Pen"}));
}

} // namespace

// The layer's NC output: one move per segment of every entity with an outline, measured
// from the entity's own lower-left corner and numbered by the entity's place in the
// layer; a marker has no outline and gives nothing but keeps its number.
TEST_F(LayerTest, GenerateNcNumbersEachEntityByItsIndexFromItsOwnCorner)
{
    CEntLine* line = AddLine(CPoint2D(10, 20), CPoint2D(30, 20));
    // Attribute 0 of the first line must reach its move as the number 2.5 in Options[0].
    line->GetProp().SetAttributeValue(0, QStringLiteral("2.5"));
    Add(std::make_unique<CEntMarker>(CPoint2D(5, 5), 1));
    AddLine(CPoint2D(40, 40), CPoint2D(40, 50));

    NcMoveArray moves;
    layer.GenerateNc(moves);
    ASSERT_EQ(moves.size(), 2u);
    // Entity numbers are the index plus one: the lines at indices 0 and 2 become 1 and 3, and the
    // marker's number 2 goes unused.
    EXPECT_EQ(moves[0]->EntityNo, 1);
    // The move starts at (0, 1), so the corner it is measured from is (10, 19), one unit below the
    // line.
    ExpectNear(moves[0]->GetStartPoint(), CPoint2D(0, 1));
    ExpectNear(moves[0]->GetEndPoint(), CPoint2D(20, 1));
    EXPECT_EQ(moves[0]->Options[0], 2.5);
    EXPECT_EQ(moves[1]->EntityNo, 3);
    // Likewise (40, 40) becomes (1, 0), measured from the corner (39, 40), one unit left of the
    // vertical line.
    ExpectNear(moves[1]->GetStartPoint(), CPoint2D(1, 0));
    ExpectNear(moves[1]->GetEndPoint(), CPoint2D(1, 10));
}

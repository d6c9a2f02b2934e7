/*
 * Tests the base entity behaviour common to all kinds: default state, kind names, the global
 * selection stamp counter, selecting and toggling, how the drawing pen comes from entity, layer
 * and selection, hit testing, nearest corner, minimum extents, bounding rectangles, whole-entity
 * rotate and mirror, filter matching, property copying, locked layers, the base defaults and
 * entity intersection. BoxEntity, made from a kind and a box, is used where only extents matter.
 * g_selectionSequence is global state, and one test sets it directly.
 */
#include "entities/entity.h"

#include "entities/entarc.h"
#include "entities/entline.h"
#include "entities/entmarker.h"
#include "entities/filtercondition.h"
#include "entities/layer.h"
#include "entitytest.h"

#include <vector>

namespace {

using EntityBaseTest = EntityTest;

TEST_F(EntityBaseTest, DefaultEntityHasNoExtentsNoLayerAndNoSelection)
{
    const CEntity entity;
    EXPECT_EQ(entity.GetKind(), 0);
    EXPECT_TRUE(entity.GetKindName().isEmpty());
    const CBox2D box = entity.GetExtents();
    // An empty entity reports an inverted box whose maximum lies one unit below its minimum in
    // each direction.
    EXPECT_EQ(box.xmax, box.xmin - 1.0);
    EXPECT_EQ(box.ymax, box.ymin - 1.0);
    EXPECT_EQ(entity.GetLayer(), nullptr);
    EXPECT_FALSE(entity.IsLayerVisible());
    EXPECT_FALSE(entity.IsSelected());
    // Each property starts at -1, which the pen tests below show is left for the layer to supply.
    EXPECT_EQ(entity.GetProp().GetColor(), -1);
    EXPECT_EQ(entity.GetProp().GetWidth(), -1);
    EXPECT_EQ(entity.GetProp().GetStyle(), -1);
}

TEST_F(EntityBaseTest, KindNames)
{
    // Kinds 0, 8, 13 and 0xFFFF have no name, so KindName gives an empty string for them.
    const std::pair<int, const char*> names[] = {
        {0, ""},         {1, "Marker"},  {2, "Line"},  {3, "Arc"},     {4, "Ellipse"}, {5, "Text"},  {6, "Polygon"},
        {7, "Picture"},  {8, ""},        {9, "Pline"}, {10, "Spline"}, {11, "Symbol"}, {12, "Group"}, {13, ""},
        {0xFFFF, ""},
    };
    for (const auto& [kind, name] : names)
        EXPECT_EQ(KindName(std::uint16_t(kind)), QString::fromLatin1(name)) << kind;
}

TEST_F(EntityBaseTest, SelectionStampsWrapAfter32000AndAreNeverZero)
{
    // The sequence is set just below its limit: each selection takes the current value as its
    // stamp and then advances it, so the three entities get 31999, 32000 and, after the wrap, 1,
    // leaving the sequence at 2.
    g_selectionSequence = 31999;
    CEntity a, b, c;
    a.Select(true, 7);
    b.Select(true, 7);
    c.Select(true, 7);
    EXPECT_EQ(a.GetSelectionStamp(), 31999);
    EXPECT_EQ(b.GetSelectionStamp(), 32000);
    EXPECT_EQ(c.GetSelectionStamp(), 1);
    EXPECT_EQ(g_selectionSequence, 2);

    // 64001 stamps carry the counter past the wrap twice, checking that 0 is skipped each time.
    for (int i = 0; i < 64001; ++i) {
        a.StampSelection(1);
        ASSERT_NE(a.GetSelectionStamp(), 0) << i;
    }
}

TEST_F(EntityBaseTest, SelectAndToggle)
{
    CEntity entity;
    // Select returns the new state and keeps the tag only while selected; deselecting resets the
    // tag to 0.
    EXPECT_TRUE(entity.Select(true, 42));
    EXPECT_TRUE(entity.IsSelected());
    EXPECT_EQ(entity.GetSelectionTag(), 42);
    EXPECT_FALSE(entity.Select(false, 42));
    EXPECT_FALSE(entity.IsSelected());
    EXPECT_EQ(entity.GetSelectionTag(), 0);

    // ToggleSelect flips the state, returns the new one and takes the given tag when it selects.
    EXPECT_TRUE(entity.ToggleSelect(3));
    EXPECT_EQ(entity.GetSelectionTag(), 3);
    EXPECT_FALSE(entity.ToggleSelect(3));
    EXPECT_FALSE(entity.IsSelected());
}

// The pen of the one line drawn.
LogicalPen DrawnPen(const CEntity& entity, bool highlighted, double drawScale = DRAW_SCALE_SCREEN)
{
    RecordingDC dc;
    dc.SetDrawScale(drawScale);
    if (highlighted)
        entity.DrawHighlighted(dc);
    else
        entity.Draw(dc);
    // Exactly one segment is expected, so the last call's pen is the one the entity used; with no
    // calls a default pen is returned and the count check reports the failure.
    EXPECT_EQ(dc.Count(DrawCall::LineTo), 1);
    return dc.calls.empty() ? LogicalPen{} : dc.calls.back().pen;
}

TEST_F(EntityBaseTest, PenColourResolution)
{
    const COLORREF own = RGB(1, 2, 3);
    const COLORREF layerColor = RGB(0, 128, 0);
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF blue = RGB(0, 0, 255);
    const COLORREF yellow = RGB(255, 255, 0);
    struct Case {
        const char* name;
        int own;
        bool onLayer;
        bool selected;
        bool highlighted;
        COLORREF drawn;
        COLORREF afterwards; // the highlight lasts only while drawing
    };
    // From lowest to highest priority: the layer colour when the entity's own is -1, red when
    // there is neither, the entity's own colour, blue when selected, and yellow while highlighted.
    // The last column shows the highlight does not last: after drawing, GetDrawColor reports the
    // colour without it.
    const Case cases[] = {
        {"own colour", int(own), true, false, false, own, own},
        {"layer colour", -1, true, false, false, layerColor, layerColor},
        {"no layer is red", -1, false, false, false, red, red},
        {"selected is blue over own colour", int(own), true, true, false, blue, blue},
        {"highlighted is yellow", -1, true, false, true, yellow, layerColor},
        {"highlighted wins over selected", int(own), false, true, true, yellow, blue},
    };
    CLayer layer(QStringLiteral("L"), QString(), 0, int(layerColor), 0, 0, false);
    for (const Case& c : cases) {
        CEntLine line(CPoint2D(0, 0), CPoint2D(10, 0));
        line.GetProp().SetColor(c.own);
        line.SetLayer(c.onLayer ? &layer : nullptr);
        line.Select(c.selected, 1);
        EXPECT_EQ(DrawnPen(line, c.highlighted).color, c.drawn) << c.name;
        EXPECT_EQ(line.GetDrawColor(), c.afterwards) << c.name;
    }
}

TEST_F(EntityBaseTest, PenWidthAndStyleResolution)
{
    CLayer layer(QStringLiteral("L"), QString(), 0, 0, 3, PS_DASH, false);
    CEntLine line(CPoint2D(0, 0), CPoint2D(10, 0));

    line.SetLayer(&layer);
    LogicalPen pen = DrawnPen(line, false);
    EXPECT_EQ(pen.width, 300); // 3 mm at 100 logical units per millimetre
    EXPECT_EQ(pen.style, PS_DASH);
    EXPECT_EQ(DrawnPen(line, false, DRAW_SCALE_PRINT).width, 300); // a printer takes the screen's unit

    // The entity's own width 1 and style override the layer's, giving 100 units and dots.
    line.GetProp().Set(-1, 1, PS_DOT);
    pen = DrawnPen(line, false);
    EXPECT_EQ(pen.width, 100);
    EXPECT_EQ(pen.style, PS_DOT);

    // With nothing set on the entity and no layer, the pen falls back to width 0 and a solid
    // style.
    line.GetProp().Set(-1, -1, -1);
    line.SetLayer(nullptr);
    pen = DrawnPen(line, false);
    EXPECT_EQ(pen.width, 0);
    EXPECT_EQ(pen.style, PS_SOLID);
}

TEST_F(EntityBaseTest, DrawingRestoresThePreviousPen)
{
    RecordingDC dc;
    const LogicalPen mine{PS_DOT, 7, RGB(9, 9, 9)};
    // The entity selects its own pen to draw and then puts the caller's pen back.
    dc.SelectPen(mine);
    CEntLine(CPoint2D(0, 0), CPoint2D(1, 1)).Draw(dc);
    EXPECT_EQ(dc.GetPen().color, mine.color);
    EXPECT_EQ(dc.GetPen().width, mine.width);
}

TEST_F(EntityBaseTest, HitTestIncludesTheBorder)
{
    const BoxEntity entity(KIND_TEXT, CBox2D(0, 0, 10, 5));
    // The box edges count as inside, and the tolerance widens the box on every side: (12, -2) is
    // exactly 2 beyond the corner (10, 0) on both axes, while 12.01 is not.
    EXPECT_TRUE(entity.HitTest(CPoint2D(10, 5), 0.0));
    EXPECT_TRUE(entity.HitTest(CPoint2D(0, 2), 0.0));
    EXPECT_FALSE(entity.HitTest(CPoint2D(10.001, 5), 0.0));
    EXPECT_TRUE(entity.HitTest(CPoint2D(12, -2), 2.0));
    EXPECT_FALSE(entity.HitTest(CPoint2D(12.01, -2), 2.0));
}

TEST_F(EntityBaseTest, BaseNearestPointIsTheNearestCornerFirstOnATie)
{
    const BoxEntity entity(KIND_TEXT, CBox2D(0, 0, 4, 2));
    double distance = 0.0;
    // The base takes the nearest of the four corners, keeping the first on a tie: the box middle
    // (2, 1) is √5 from each and gets (0, 0), while (5, 3) is nearest (4, 2) at √2.
    ExpectNear(entity.NearestPoint(CPoint2D(2, 1), distance), CPoint2D(0, 0)); // all four tie
    EXPECT_DOUBLE_EQ(distance, std::sqrt(5.0));
    ExpectNear(entity.NearestPoint(CPoint2D(5, 3), distance), CPoint2D(4, 2));
    EXPECT_DOUBLE_EQ(distance, std::sqrt(2.0));
    ExpectNear(entity.NearestPoint(CPoint2D(-1, 3), distance), CPoint2D(0, 2));
}

TEST_F(EntityBaseTest, SmallExtentsGrowToTwoMillimetresAboutTheirMiddle)
{
    const CEntLine horizontal(CPoint2D(0, 0), CPoint2D(10, 0));
    // A dimension under 2 is widened to 2 about its middle: the flat line spans y from -1 to 1,
    // and the single point (3, 4) grows to 2..4 by 3..5.
    const CBox2D box = horizontal.GetExtents();
    EXPECT_DOUBLE_EQ(box.xmin, 0.0);
    EXPECT_DOUBLE_EQ(box.xmax, 10.0);
    EXPECT_DOUBLE_EQ(box.ymin, -1.0);
    EXPECT_DOUBLE_EQ(box.ymax, 1.0);

    const CBox2D dot = CEntLine(CPoint2D(3, 4), CPoint2D(3, 4)).GetExtents();
    EXPECT_DOUBLE_EQ(dot.xmin, 2.0);
    EXPECT_DOUBLE_EQ(dot.xmax, 4.0);
    EXPECT_DOUBLE_EQ(dot.ymin, 3.0);
    EXPECT_DOUBLE_EQ(dot.ymax, 5.0);
}

TEST_F(EntityBaseTest, BoundingRectRoundsEveryEdgeUp)
{
    // Each edge rounds toward +infinity: left -1.5 to -1, bottom 2.2 to 3, right 3.1 to 4, and top
    // 4.0 stays 4; top holds the larger y.
    const IntRect r = BoxEntity(KIND_TEXT, CBox2D(-1.5, 2.2, 3.1, 4.0)).GetBoundingRect();
    EXPECT_EQ(r.left, -1);
    EXPECT_EQ(r.top, 4);
    EXPECT_EQ(r.right, 4);
    EXPECT_EQ(r.bottom, 3);
}

TEST_F(EntityBaseTest, RotateAndMirrorPositionMoveTheWholeEntity)
{
    BoxEntity entity(KIND_TEXT, CBox2D(9, -1, 11, 1));
    // The box centre (10, 0) turns to (0, 10), and the box keeps its size.
    entity.RotatePosition(CPoint2D(0, 0), 450.0); // a quarter turn and a full one
    ExpectNear(entity.GetCenter(), CPoint2D(0, 10), 1e-9);
    EXPECT_DOUBLE_EQ(entity.GetExtents().GetWidth(), 2.0);

    // With true the entity is mirrored in the x axis through the given point, sending (0, 10) to
    // (0, -10).
    entity.MirrorPosition(CPoint2D(0, 0), true);
    ExpectNear(entity.GetCenter(), CPoint2D(0, -10), 1e-9);
    entity.MirrorPosition(CPoint2D(0, 0), false); // on the y axis, which mirrors it onto itself
    ExpectNear(entity.GetCenter(), CPoint2D(0, -10), 1e-9);
}

TEST_F(EntityBaseTest, MatchFilter)
{
    const CEntLine line(CPoint2D(0, 0), CPoint2D(5, 0)); // 5 mm long, inclined 0 degrees
    auto match = [&](std::vector<CFilterCondition> conditions) { return line.MatchFilter(conditions); };
    const QString length = QStringLiteral("Length");
    const QString angle = QStringLiteral("Inclined Angle");

    // Length 5 against each test: > 10 fails and < 10 holds, and = also holds for 5.000001, so
    // equality allows a small difference.
    EXPECT_FALSE(match({{length, ">", "", 10.0}}));
    EXPECT_TRUE(match({{length, "<", "", 10.0}}));
    EXPECT_TRUE(match({{length, "=", "", 5.000001}}));
    EXPECT_FALSE(match({{length, ">=", "", 1.0}})) << "unknown comparisons never hold";
    // An empty list of conditions always matches.
    EXPECT_TRUE(match({}));
    // Left to right: (5 > 10) OR (5 < 6), then AND (0 > 10).
    EXPECT_TRUE(match({{length, ">", "OR", 10.0}, {length, "<", "", 6.0}}));
    // Each condition's joiner links it to the next, without precedence: (false OR true) AND (0 >
    // 10) is false.
    EXPECT_FALSE(match({{length, ">", "OR", 10.0}, {length, "<", "AND", 6.0}, {angle, ">", "", 10.0}}));
    EXPECT_TRUE(match({{length, "<", "AND", 6.0}, {angle, "=", "", 0.0}}));
    // A missing attribute fails the test even under OR.
    EXPECT_FALSE(match({{length, "<", "OR", 6.0}, {QStringLiteral("Radius"), ">", "", 0.0}}));

    const BoxEntity marker(KIND_MARKER, CBox2D(0, 0, 2, 2));
    // A marker has no Length attribute, so any test of it fails, while an empty list still
    // matches.
    EXPECT_FALSE(marker.MatchFilter(std::vector<CFilterCondition>{{length, ">", "", -1.0}}));
    EXPECT_TRUE(marker.MatchFilter({}));
}

TEST_F(EntityBaseTest, CopyPropertiesTakesLayerAndAllProperties)
{
    CLayer layer;
    CEntLine source(CPoint2D(0, 0), CPoint2D(1, 0));
    source.SetLayer(&layer);
    source.GetProp().Set(RGB(1, 1, 1), 2, PS_DOT);
    source.GetProp().SetAttributeValue(1, QStringLiteral("fast"));
    source.Select(true, 5);

    CEntArc piece(CArc2D(CPoint2D(0, 0), 1.0));
    // Layer, colour, width, style and attribute values are copied, but the selection is not.
    piece.CopyProperties(source);
    EXPECT_EQ(piece.GetLayer(), &layer);
    EXPECT_EQ(piece.GetProp().GetColor(), int(RGB(1, 1, 1)));
    EXPECT_EQ(piece.GetProp().GetWidth(), 2);
    EXPECT_EQ(piece.GetProp().GetStyle(), PS_DOT);
    EXPECT_EQ(piece.GetProp().GetAttributeValue(1), QStringLiteral("fast"));
    EXPECT_FALSE(piece.IsSelected());
}

TEST_F(EntityBaseTest, NameIsTrimmed)
{
    CEntity entity;
    // Leading and trailing whitespace, tabs included, is removed and inner spaces stay.
    entity.SetName(QStringLiteral("  outline 1 \t"));
    EXPECT_EQ(entity.GetName(), QStringLiteral("outline 1"));
}

TEST_F(EntityBaseTest, BreakAndTrimChangeNothingOnALockedLayer)
{
    CLayer layer(QStringLiteral("L"), QString(), 0, 0, 0, 0, false);
    CEntLine line(CPoint2D(0, 0), CPoint2D(10, 0));
    line.SetLayer(&layer);
    const CEntLine boundary(CPoint2D(5, -5), CPoint2D(5, 5));

    EntityList pieces;
    // On an unlocked layer, breaking between x 3 and 6 leaves two pieces; once the layer is locked
    // neither Break nor Trim adds anything.
    line.Break(CPoint2D(3, 0), CPoint2D(6, 0), pieces);
    EXPECT_EQ(pieces.size(), 2u);

    layer.SetLocked(true);
    pieces.clear();
    line.Break(CPoint2D(3, 0), CPoint2D(6, 0), pieces);
    line.Trim(boundary, CPoint2D(8, 0), pieces);
    EXPECT_TRUE(pieces.empty());
}

TEST_F(EntityBaseTest, UnsupportedOperationsAnswerNothing)
{
    BoxEntity entity(KIND_TEXT, CBox2D(0, 0, 2, 2));
    FakeSnapCollector collector(CPoint2D(1, 1));
    FakeDxfWriter writer;
    EntityList pieces;
    std::vector<CPoint2D> points{CPoint2D(5, 5)};
    double value = 3.0;

    // The base answers every query with false, zero or null, leaves the out value at 3, and its
    // Rotate, Mirror and Scale leave the box as it was.
    EXPECT_FALSE(entity.Snap(collector, SNAP_ENDPOINT));
    EXPECT_FALSE(entity.WriteDxf(writer, 0));
    EXPECT_EQ(entity.Explode(pieces), 0);
    EXPECT_EQ(entity.GetEditPoints(points), 0);
    EXPECT_FALSE(entity.GetAttribute(QStringLiteral("Length"), value));
    EXPECT_EQ(value, 3.0);
    EXPECT_EQ(CreateContour(entity), nullptr);
    EXPECT_EQ(entity.Clone(), nullptr);
    EXPECT_FALSE(entity.IsText());
    EXPECT_FALSE(entity.ReservedQuery());
    NcMoveArray moves;
    entity.GenerateNc(moves, 0);
    EXPECT_TRUE(moves.empty());
    entity.Rotate(90.0, CPoint2D(0, 0));
    entity.Mirror(0.0);
    entity.Scale(CPoint2D(0, 0), 2.0);
    EXPECT_DOUBLE_EQ(entity.GetExtents().xmax, 2.0);
    EXPECT_TRUE(collector.offers.empty());
    EXPECT_TRUE(writer.contours.empty());
    EXPECT_TRUE(pieces.empty());

    RecordingDC dc;
    // The base Draw issues no drawing calls.
    entity.Draw(dc);
    EXPECT_TRUE(dc.calls.empty());
}

TEST_F(EntityBaseTest, IntersectEntitiesAppendsTheCrossingsOfTwoOutlines)
{
    const CEntLine across(CPoint2D(0, 0), CPoint2D(10, 0));
    const CEntLine up(CPoint2D(4, -5), CPoint2D(4, 5));
    std::vector<CPoint2D> points{CPoint2D(-1, -1)};
    // The result counts only the points appended: the existing (-1, -1) stays first and the
    // crossing (4, 0) follows it.
    EXPECT_EQ(IntersectEntities(across, up, points), 1);
    ASSERT_EQ(points.size(), 2u);
    ExpectNear(points[1], CPoint2D(4, 0));

    const CEntLine apart(CPoint2D(20, -5), CPoint2D(20, 5));
    const CEntMarker marker(CPoint2D(4, 0), 1);
    const BoxEntity text(KIND_TEXT, CBox2D(0, -1, 10, 1));
    // A line that misses, a marker and a text box each give no points, in either order, so the
    // list is left unchanged.
    for (const CEntity* other : std::initializer_list<const CEntity*>{&apart, &marker, &text}) {
        EXPECT_EQ(IntersectEntities(across, *other, points), 0) << other->GetKindName().toStdString();
        EXPECT_EQ(IntersectEntities(*other, across, points), 0) << other->GetKindName().toStdString();
    }
    EXPECT_EQ(points.size(), 2u);
}

TEST_F(EntityBaseTest, PropertiesTextEndsWithTheLayerLine)
{
    CLayer layer;
    BoxEntity entity(KIND_TEXT, CBox2D(0, 0, 2, 2));
    // Without a layer the base text is empty; with one it is just the layer line.
    EXPECT_TRUE(entity.PropertiesText().isEmpty());
    entity.SetLayer(&layer);
    EXPECT_EQ(entity.PropertiesText(), QStringLiteral(" Layer: Part\n"));
}

} // namespace

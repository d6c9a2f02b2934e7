#include "drawcommandtest.h"

#include "document/kestrovadoc.h"
#include "entities/entarc.h"
#include "entities/entitylist.h"
#include "entities/entline.h"
#include "entities/entpline.h"
#include "entities/entspline.h"
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "support/modaldriver.h"

#include <QComboBox>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

namespace {

using script::Act;
using script::Key;
using script::LeftDown;

// A job whose current layer "Part" is filled up to a given count, with lines far away from
// where the commands pick.
class LayerFullTest : public DrawCommandTest {
public:
    using DrawCommandTest::Doc;
    using DrawCommandTest::Run;
    using DrawCommandTest::View;
    CLayer& Part() { return *View().GetCurrentLayer(); }
    std::uint16_t Tag() { return std::uint16_t(View().GetViewTag()); }

    // Fills the layer with lines until it holds count entities.
    static void FillTo(CLayer& layer, int count)
    {
        while (layer.GetCount() < count)
            layer.AddEntity(std::make_unique<CEntLine>(CPoint2D(0, -1000), CPoint2D(1, -1001)));
    }
    // Adds the entity to the layer "Part", selected when asked; answers it.
    CEntity& Add(std::unique_ptr<CEntity> entity, bool selected)
    {
        if (selected)
            entity->Select(true, Tag());
        entity->RecalcExtents();
        Part().AddEntity(std::move(entity));
        return *Part().GetEntity(Part().GetCount() - 1);
    }
};

struct LayerFullCase {
    const char* name;
    // Builds what the door works on, on a layer filled up to the brim (or just under it).
    std::function<void(LayerFullTest&)> prepare;
    int command;
    std::vector<InputEvent> events;
    // A door that is no command of the view runs here instead.
    std::function<void(LayerFullTest&)> door;
};

void PrintTo(const LayerFullCase& c, std::ostream* os) { *os << c.name; }

std::unique_ptr<CEntity> LineOfCase(double x1, double y1, double x2, double y2)
{
    return std::make_unique<CEntLine>(CPoint2D(x1, y1), CPoint2D(x2, y2));
}

const LayerFullCase LAYER_FULL_CASES[] = {
    // A selected square explodes into four sides: three more than the layer can hold.
    {"Explode",
     [](LayerFullTest& t) {
         LayerFullTest::FillTo(t.Part(), MAX_ENTITY_LIST_COUNT - 1);
         t.Add(std::make_unique<CEntPline>(CKestrovaView::MakeRectangleContour(CPoint2D(0, 0), CPoint2D(10, 10))),
               true);
     },
     ID_MODIFY_EXPLODE, {}, nullptr},
    // A line broken in its middle leaves two pieces.
    {"Break",
     [](LayerFullTest& t) {
         LayerFullTest::FillTo(t.Part(), MAX_ENTITY_LIST_COUNT - 1);
         t.Add(LineOfCase(0, 0, 10, 0), true);
     },
     ID_MODIFY_BREAK, {LeftDown(3, 0), LeftDown(6, 0)}, nullptr},
    // A circle as boundary cuts the middle out of the line: two pieces for one.
    {"Trim",
     [](LayerFullTest& t) {
         LayerFullTest::FillTo(t.Part(), MAX_ENTITY_LIST_COUNT - 2);
         t.Add(std::make_unique<CEntArc>(CArc2D(CPoint2D(50, 0), 20)), true);
         t.Add(LineOfCase(0, 0, 100, 0), false);
     },
     ID_MODIFY_TRIM, {LeftDown(50, 0.5)}, nullptr},
    // An arc grows by a line along its tangent up to the boundary across its circle.
    {"Extend",
     [](LayerFullTest& t) {
         LayerFullTest::FillTo(t.Part(), MAX_ENTITY_LIST_COUNT - 2);
         t.Add(LineOfCase(-10, -100, -10, 100), true);
         t.Add(std::make_unique<CEntArc>(CArc2D(CPoint2D(0, 0), 20, 0, 90)), false);
     },
     ID_MODIFY_EXTEND, {LeftDown(1, 20)}, nullptr},
    // The fillet arc is one entity more. The fillet is made first, on working copies: only
    // one that can be made is refused.
    {"Fillet",
     [](LayerFullTest& t) {
         CKestrovaView::SetCornerDistance(CKestrovaView::DEFAULT_CORNER_DISTANCE);
         LayerFullTest::FillTo(t.Part(), MAX_ENTITY_LIST_COUNT - 2);
         t.Add(LineOfCase(0, 0, 100, 0), false);
         t.Add(LineOfCase(100, 0, 100, 100), false);
     },
     ID_MODIFY_FILLET, {LeftDown(90, 0), LeftDown(100, 10)}, nullptr},
    // Every drawing command adds through the view, which takes nothing onto a full layer.
    {"Line", [](LayerFullTest& t) { LayerFullTest::FillTo(t.Part(), MAX_ENTITY_LIST_COUNT); }, ID_INSERT_LINE,
     {LeftDown(0, 0), LeftDown(30, 40)}, nullptr},
    {"EnclosingRectangle",
     [](LayerFullTest& t) {
         LayerFullTest::FillTo(t.Part(), MAX_ENTITY_LIST_COUNT - 1);
         t.Add(LineOfCase(0, 0, 10, 10), true);
     },
     ID_INSERT_MAKE_ENCLOSING_RECTANGLE, {}, nullptr},
    // Properties moves two selected lines of "Mark" to the full "Part": OK is refused and
    // the dialog stays open until Cancel.
    {"PropertiesMovingToAFullLayer",
     [](LayerFullTest& t) {
         LayerFullTest::FillTo(t.Part(), MAX_ENTITY_LIST_COUNT - 1);
         t.Doc().AddLayer(std::make_unique<CLayer>(QStringLiteral("Mark"), QString(), 0, 0, 1, 0, false));
         CLayer& mark = *t.Doc().GetLayer(t.Doc().FindLayer(QStringLiteral("Mark")));
         for (double y : {0.0, 10.0}) {
             mark.AddEntity(LineOfCase(0, y, 10, y));
             mark.GetEntity(mark.GetCount() - 1)->Select(true, t.Tag());
         }
     },
     ID_MODIFY_PROPERTIES, {},
     [](LayerFullTest& t) {
         WhenModalShows(QStringLiteral("466"), [](QDialog& dialog) {
             auto& layers = Child<QComboBox>(dialog, QStringLiteral("464"));
             layers.setCurrentIndex(layers.findText(QStringLiteral("Part")));
             Click(dialog, QStringLiteral("1"));
             EXPECT_TRUE(dialog.isVisible());
             Click(dialog, QStringLiteral("2"));
         });
         t.Run(ID_MODIFY_PROPERTIES, {});
     }},
    // A new edge detection one outline longer than the layer can hold keeps the old ones.
    {"EdgeDetection", [](LayerFullTest& t) { LayerFullTest::FillTo(*t.Doc().GetVectorLayer(), MAX_ENTITY_LIST_COUNT); },
     0, {},
     [](LayerFullTest& t) {
         ContourList outlines;
         for (int i = 0; i <= MAX_ENTITY_LIST_COUNT; ++i)
             outlines.push_back(std::make_unique<CContour2D>(std::vector<CPoint2D>{{0, 2.0 * i}, {5, 2.0 * i}}, false));
         EXPECT_EQ(t.Doc().ReplaceEdgeOutlines(outlines), 0);
     }},
};

class LayerFullTable : public LayerFullTest, public ::testing::WithParamInterface<LayerFullCase> {};

// No door takes a layer beyond what a job file can store: each refuses with the message
// the others give, the job stays byte for byte as it was, with no undo step and not marked
// changed, even where the door learns it only after the user's points, and it can still
// be saved.
TEST_P(LayerFullTable, RefusesBeforeAnythingChanges)
{
    const LayerFullCase& c = GetParam();
    c.prepare(*this);
    Doc().GetUndoManager().Clear();
    Doc().SetModifiedFlag(false);
    const QByteArray before = JobBytes();

    if (c.door)
        c.door(*this);
    else
        Run(c.command, c.events);

    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_LAYER_FULL});
    EXPECT_EQ(JobBytes(), before);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
    EXPECT_FALSE(Doc().IsModified());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_TRUE(Doc().OnSaveDocument(folder.filePath(QStringLiteral("full.prj"))));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_LAYER_FULL});
}

INSTANTIATE_TEST_SUITE_P(Doors, LayerFullTable, ::testing::ValuesIn(LAYER_FULL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The commands that replace entities, at the brim of the layer they add to: each changes
// the drawing whole when the layer can take the net growth, and otherwise changes nothing.
struct BrimCase {
    const char* name;
    // Builds the drawing; the layer that grows then holds count entities.
    std::function<void(LayerFullTest&, int count)> prepare;
    // How many more entities that layer holds once the command is done.
    int growth;
    int command;
    std::vector<InputEvent> events;
    // What ends a command that goes on after its change (Trim and Extend ask for more);
    // a refused command ends by itself.
    std::vector<InputEvent> ending;
    // A door that is no command of the view runs here instead.
    std::function<void(LayerFullTest&)> door;
    // What the change left.
    std::function<void(LayerFullTest&)> check;
    // The layer that grows; the current layer "Part" when none is given.
    std::function<CLayer&(LayerFullTest&)> grows = nullptr;
};

void PrintTo(const BrimCase& c, std::ostream* os) { *os << c.name; }

// Ends Trim and Extend, which ask for the next entity after a change.
const InputEvent END_OF_PICKS = Key(Qt::Key_Escape);

// Whether the entity is a line from one point to the other, either way round.
bool IsLineBetween(const CEntity& entity, const CPoint2D& one, const CPoint2D& other)
{
    if (entity.GetKind() != KIND_LINE)
        return false;
    const CLine2D& line = static_cast<const CEntLine&>(entity).GetLine();
    const CPoint2D& start = line.GetStartPoint();
    const CPoint2D& end = line.GetEndPoint();
    return (start.IsEqual(one) && end.IsEqual(other)) || (start.IsEqual(other) && end.IsEqual(one));
}

int CountOfKind(const CLayer& layer, int kind)
{
    return int(std::count_if(layer.GetEntities().begin(), layer.GetEntities().end(),
                             [kind](const auto& entity) { return entity->GetKind() == kind; }));
}

void ExpectLinesAtTheEnd(const CLayer& layer, std::vector<std::pair<CPoint2D, CPoint2D>> lines)
{
    ASSERT_GE(layer.GetCount(), int(lines.size()));
    const int first = layer.GetCount() - int(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(IsLineBetween(*layer.GetEntity(first + int(i)), lines[i].first, lines[i].second))
            << "line " << i;
    }
}

// The right corner (0, 0)-(100, 0)-(100, 100) as two lines, and the layer filled.
void FilledRightCorner(LayerFullTest& t, int count)
{
    CKestrovaView::SetCornerDistance(CKestrovaView::DEFAULT_CORNER_DISTANCE);
    t.Add(LineOfCase(0, 0, 100, 0), false);
    t.Add(LineOfCase(100, 0, 100, 100), false);
    LayerFullTest::FillTo(t.Part(), count);
}

std::unique_ptr<CEntity> SplineAlongTheXAxis()
{
    auto spline = std::make_unique<CEntSpline>(CEntSpline::MODE_INTERPOLATING);
    for (const double x : {0.0, 30.0, 60.0, 100.0})
        spline->AddPoint(CPoint2D(x, 0));
    spline->FinishPoints();
    spline->RecalcExtents();
    return spline;
}

CLayer& AddMarkLayer(LayerFullTest& t)
{
    t.Doc().AddLayer(std::make_unique<CLayer>(QStringLiteral("Mark"), QString(), 0, 0, 1, 0, false));
    return *t.Doc().GetLayer(t.Doc().FindLayer(QStringLiteral("Mark")));
}

void ExpectRoundedRightCorner(LayerFullTest& t)
{
    EXPECT_EQ(CountOfKind(t.Part(), KIND_ARC), 1);
    EXPECT_TRUE(IsLineBetween(*t.Part().GetEntity(0), CPoint2D(0, 0), CPoint2D(50, 0)));
}

const BrimCase BRIM_CASES[] = {
    // A circle as boundary cuts the middle out of a 100 mm line: two pieces for one.
    {"TrimIntoTwoPieces",
     [](LayerFullTest& t, int count) {
         t.Add(std::make_unique<CEntArc>(CArc2D(CPoint2D(50, 0), 20)), true);
         t.Add(LineOfCase(0, 0, 100, 0), false);
         LayerFullTest::FillTo(t.Part(), count);
     },
     1, ID_MODIFY_TRIM, {LeftDown(50, 0.5)}, {END_OF_PICKS}, nullptr,
     [](LayerFullTest& t) { ExpectLinesAtTheEnd(t.Part(), {{{0, 0}, {30, 0}}, {{70, 0}, {100, 0}}}); }},
    // Cutting off the end beyond the circle leaves one piece for one.
    {"TrimOneEnd",
     [](LayerFullTest& t, int count) {
         t.Add(std::make_unique<CEntArc>(CArc2D(CPoint2D(50, 0), 20)), true);
         t.Add(LineOfCase(0, 0, 100, 0), false);
         LayerFullTest::FillTo(t.Part(), count);
     },
     0, ID_MODIFY_TRIM, {LeftDown(90, 0.5)}, {END_OF_PICKS}, nullptr,
     [](LayerFullTest& t) { ExpectLinesAtTheEnd(t.Part(), {{{0, 0}, {70, 0}}}); }},
    // The selected line loses its middle.
    {"Break",
     [](LayerFullTest& t, int count) {
         t.Add(LineOfCase(0, 0, 10, 0), true);
         LayerFullTest::FillTo(t.Part(), count);
     },
     1, ID_MODIFY_BREAK, {LeftDown(3, 0), LeftDown(6, 0)}, {}, nullptr,
     [](LayerFullTest& t) { ExpectLinesAtTheEnd(t.Part(), {{{0, 0}, {3, 0}}, {{6, 0}, {10, 0}}}); }},
    // An arc grows by a line along its tangent up to the boundary across its circle.
    {"ExtendAnArc",
     [](LayerFullTest& t, int count) {
         t.Add(LineOfCase(-10, -100, -10, 100), true);
         t.Add(std::make_unique<CEntArc>(CArc2D(CPoint2D(0, 0), 20, 0, 90)), false);
         LayerFullTest::FillTo(t.Part(), count);
     },
     1, ID_MODIFY_EXTEND, {LeftDown(1, 20)}, {END_OF_PICKS}, nullptr,
     [](LayerFullTest& t) { EXPECT_EQ(t.Part().GetEntities().back()->GetKind(), KIND_LINE); }},
    // A line grows in place.
    {"ExtendALine",
     [](LayerFullTest& t, int count) {
         t.Add(LineOfCase(50, -50, 50, 50), true);
         t.Add(LineOfCase(0, 0, 30, 0), false);
         LayerFullTest::FillTo(t.Part(), count);
     },
     0, ID_MODIFY_EXTEND, {LeftDown(25, 0)}, {END_OF_PICKS}, nullptr,
     [](LayerFullTest& t) { EXPECT_TRUE(IsLineBetween(*t.Part().GetEntity(1), CPoint2D(0, 0), CPoint2D(50, 0))); }},
    // The fillet arc is one entity more.
    {"Fillet", FilledRightCorner, 1, ID_MODIFY_FILLET, {LeftDown(90, 0), LeftDown(100, 10)}, {}, nullptr,
     ExpectRoundedRightCorner},
    {"Chamfer", FilledRightCorner, 1, ID_MODIFY_CHAMFER, {LeftDown(90, 0), LeftDown(100, 10)}, {}, nullptr,
     [](LayerFullTest& t) {
         EXPECT_TRUE(IsLineBetween(*t.Part().GetEntities().back(), CPoint2D(50, 0), CPoint2D(100, 50)));
     }},
    {"FilletThroughPoint", FilledRightCorner, 1, ID_FILLET_THROUGH_POINT,
     {LeftDown(90, 0), LeftDown(100, 10), LeftDown(70 + 30 / std::sqrt(2.0), 30 - 30 / std::sqrt(2.0))}, {}, nullptr,
     [](LayerFullTest& t) { EXPECT_EQ(t.Part().GetEntities().back()->GetKind(), KIND_ARC); }},
    // A picked spline gives way to a polyline on the same layer: only the arc is more.
    {"FilletOfASpline",
     [](LayerFullTest& t, int count) {
         CKestrovaView::SetCornerDistance(CKestrovaView::DEFAULT_CORNER_DISTANCE);
         t.Add(SplineAlongTheXAxis(), false);
         t.Add(LineOfCase(100, 0, 100, 100), false);
         LayerFullTest::FillTo(t.Part(), count);
     },
     1, ID_MODIFY_FILLET, {LeftDown(90, 0), LeftDown(100, 10)}, {}, nullptr,
     [](LayerFullTest& t) {
         EXPECT_EQ(CountOfKind(t.Part(), KIND_SPLINE), 0);
         EXPECT_EQ(CountOfKind(t.Part(), KIND_PLINE), 1);
         EXPECT_EQ(CountOfKind(t.Part(), KIND_ARC), 1);
     }},
    // The spline is picked on "Mark", then "Part" is made current for the second pick: the
    // arc and the spline's polyline both go to "Part", two more there, while "Mark" only
    // loses the spline.
    {"FilletOfASplineOnAnotherLayer",
     [](LayerFullTest& t, int count) {
         CKestrovaView::SetCornerDistance(CKestrovaView::DEFAULT_CORNER_DISTANCE);
         CLayer& mark = AddMarkLayer(t);
         mark.AddEntity(SplineAlongTheXAxis());
         t.Add(LineOfCase(100, 0, 100, 100), false);
         LayerFullTest::FillTo(t.Part(), count);
         t.View().SetCurrentLayerIndex(t.Doc().FindLayer(QStringLiteral("Mark")));
     },
     2, ID_MODIFY_FILLET,
     {LeftDown(90, 0), Act([] { GetActiveView()->SelectCurrentLayer(QStringLiteral("Part")); }), LeftDown(100, 10)},
     {}, nullptr, nullptr, [](LayerFullTest& t) -> CLayer& { return *t.Doc().GetLayer(t.Doc().GetPartLayerIndex()); }},
    // Four selected sides with gaps become one closed outline: three fewer.
    {"AutoCorner",
     [](LayerFullTest& t, int count) {
         t.Add(LineOfCase(0, 0, 90, 0), true);
         t.Add(LineOfCase(100, 10, 100, 90), true);
         t.Add(LineOfCase(90, 100, 10, 100), true);
         t.Add(LineOfCase(0, 90, 0, 10), true);
         LayerFullTest::FillTo(t.Part(), count);
     },
     -3, ID_MODIFY_AUTO_CORNER, {}, {}, nullptr,
     [](LayerFullTest& t) { EXPECT_EQ(t.Part().GetEntities().back()->GetKind(), KIND_PLINE); }},
    // An open polyline of two segments explodes into two lines.
    {"Explode",
     [](LayerFullTest& t, int count) {
         auto chain = std::make_unique<CContour2D>(std::vector<CPoint2D>{{0, 0}, {10, 0}, {10, 10}}, false);
         t.Add(std::make_unique<CEntPline>(std::move(chain)), true);
         LayerFullTest::FillTo(t.Part(), count);
     },
     1, ID_MODIFY_EXPLODE, {}, {}, nullptr,
     [](LayerFullTest& t) { ExpectLinesAtTheEnd(t.Part(), {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}}); }},
    // The selected wavy polyline is smoothed in place.
    {"SmoothCurve",
     [](LayerFullTest& t, int count) {
         auto chain = std::make_unique<CContour2D>(
             std::vector<CPoint2D>{{0, 0}, {10, 0.01}, {20, 0}, {30, 0.01}, {40, 0}}, false);
         t.Add(std::make_unique<CEntPline>(std::move(chain)), true);
         LayerFullTest::FillTo(t.Part(), count);
     },
     0, ID_MODIFY_SMOOTH_CURVE, {}, {}, nullptr,
     [](LayerFullTest& t) {
         // The zigzag becomes its own straight line.
         EXPECT_EQ(static_cast<const CEntPline&>(*t.Part().GetEntity(0)).GetContour()->GetCount(), 1);
     }},
    // A smoothed section of an edge of the vector layer is added to the current layer.
    {"SmoothEdgeSection",
     [](LayerFullTest& t, int count) {
         std::vector<CPoint2D> zigzag;
         for (int i = 0; i <= 10; ++i)
             zigzag.emplace_back(10.0 * i, i % 2 == 0 ? 0.0 : 0.01);
         auto edge = std::make_unique<CEntPline>(std::make_unique<CContour2D>(std::move(zigzag), false));
         edge->RecalcExtents();
         t.Doc().GetVectorLayer()->AddEntity(std::move(edge));
         LayerFullTest::FillTo(t.Part(), count);
     },
     1, ID_SMOOTH_EDGE_SECTION, {LeftDown(20, 0), LeftDown(50, 0), LeftDown(80, 0)}, {}, nullptr,
     [](LayerFullTest& t) {
         // The section, smoothed to a straight line.
         const CEntity& section = *t.Part().GetEntities().back();
         ASSERT_EQ(section.GetKind(), KIND_LINE);
         EXPECT_NEAR(static_cast<const CEntLine&>(section).GetLine().GetLength(), 60, 0.01);
     }},
    // A new edge detection one outline longer than the last replaces it, as one undo step.
    {"EdgeDetection", [](LayerFullTest& t, int count) { LayerFullTest::FillTo(*t.Doc().GetVectorLayer(), count); },
     1, 0, {}, {},
     [](LayerFullTest& t) {
         ContourList outlines;
         const int count = t.Doc().GetVectorLayer()->GetCount() + 1;
         for (int i = 0; i < count; ++i)
             outlines.push_back(std::make_unique<CContour2D>(
                 std::vector<CPoint2D>{{0, 3.0 * i}, {5, 3.0 * i}, {5, 3.0 * i + 1}}, false));
         t.Doc().ReplaceEdgeOutlines(outlines);
     },
     // Only the new outlines, none of the old lines.
     [](LayerFullTest& t) { EXPECT_EQ(CountOfKind(*t.Doc().GetVectorLayer(), KIND_LINE), 0); },
     [](LayerFullTest& t) -> CLayer& { return *t.Doc().GetVectorLayer(); }},
    // Properties moves a selected line of "Mark" to "Part"; a refused OK keeps the dialog
    // open until Cancel.
    {"PropertiesMovingALine",
     [](LayerFullTest& t, int count) {
         CLayer& mark = AddMarkLayer(t);
         mark.AddEntity(LineOfCase(0, 0, 10, 0));
         mark.GetEntity(0)->Select(true, t.Tag());
         LayerFullTest::FillTo(t.Part(), count);
     },
     1, 0, {}, {},
     [](LayerFullTest& t) {
         WhenModalShows(QStringLiteral("466"), [](QDialog& dialog) {
             auto& layers = Child<QComboBox>(dialog, QStringLiteral("464"));
             layers.setCurrentIndex(layers.findText(QStringLiteral("Part")));
             Click(dialog, QStringLiteral("1"));
             if (dialog.isVisible())
                 Click(dialog, QStringLiteral("2"));
         });
         t.Run(ID_MODIFY_PROPERTIES, {});
     },
     [](LayerFullTest& t) { ExpectLinesAtTheEnd(t.Part(), {{{0, 0}, {10, 0}}}); }},
};

class LayerBrimTable : public LayerFullTest, public ::testing::WithParamInterface<std::tuple<BrimCase, int>> {};

// With the layer one short of full and full: the command fits whole, all its pieces
// there, as one undo step; or it is refused with one message, the job byte for byte as it
// was, no undo step and not marked changed.
TEST_P(LayerBrimTable, ReplacesWholeOrChangesNothing)
{
    const auto& [c, count] = GetParam();
    c.prepare(*this, count);
    CLayer& grows = c.grows ? c.grows(*this) : Part();
    ASSERT_EQ(grows.GetCount(), count);
    Doc().GetUndoManager().Clear();
    Doc().SetModifiedFlag(false);
    const QByteArray before = JobBytes();
    const bool fits = count + c.growth <= MAX_ENTITY_LIST_COUNT;

    if (c.door) {
        c.door(*this);
    } else {
        std::vector<InputEvent> events = c.events;
        if (fits)
            events.insert(events.end(), c.ending.begin(), c.ending.end());
        Run(c.command, events);
    }

    CUndoManager& undo = Doc().GetUndoManager();
    if (!fits) {
        EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_LAYER_FULL});
        EXPECT_EQ(JobBytes(), before);
        EXPECT_FALSE(undo.CanUndo());
        EXPECT_FALSE(Doc().IsModified());
        return;
    }
    EXPECT_TRUE(m_messages.Ids().empty());
    EXPECT_EQ(grows.GetCount(), count + c.growth);
    if (c.check)
        c.check(*this);
    EXPECT_TRUE(Doc().IsModified());
    ASSERT_TRUE(undo.Undo());
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_EQ(JobBytes(), before);
}

INSTANTIATE_TEST_SUITE_P(Replacements, LayerBrimTable,
                         ::testing::Combine(::testing::ValuesIn(BRIM_CASES),
                                            ::testing::Values(MAX_ENTITY_LIST_COUNT - 1, MAX_ENTITY_LIST_COUNT)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_"
                                    + std::to_string(std::get<1>(info.param));
                         });

} // namespace

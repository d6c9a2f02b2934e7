#include "drawcommandtest.h"

#include "document/kestrovadoc.h"
#include "entities/entarc.h"
#include "entities/entitylist.h"
#include "entities/entline.h"
#include "entities/entpline.h"
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "support/modaldriver.h"

#include <QComboBox>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

namespace {

using script::LeftDown;

// A job whose current layer "Part" is filled up to a given count, with lines far away from
// where the commands pick.
class LayerFullTest : public DrawCommandTest {
public:
    using DrawCommandTest::Doc;
    using DrawCommandTest::Run;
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
    // A door that asks for input first has taken its undo step by then, as a cancelled
    // command has; one that can tell at once refuses before it begins.
    bool undoStepLeft;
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
     ID_MODIFY_EXPLODE, {}, nullptr, false},
    // A line broken in its middle leaves two pieces.
    {"Break",
     [](LayerFullTest& t) {
         LayerFullTest::FillTo(t.Part(), MAX_ENTITY_LIST_COUNT - 1);
         t.Add(LineOfCase(0, 0, 10, 0), true);
     },
     ID_MODIFY_BREAK, {LeftDown(3, 0), LeftDown(6, 0)}, nullptr, true},
    // A circle as boundary cuts the middle out of the line: two pieces for one.
    {"Trim",
     [](LayerFullTest& t) {
         LayerFullTest::FillTo(t.Part(), MAX_ENTITY_LIST_COUNT - 2);
         t.Add(std::make_unique<CEntArc>(CArc2D(CPoint2D(50, 0), 20)), true);
         t.Add(LineOfCase(0, 0, 100, 0), false);
     },
     ID_MODIFY_TRIM, {LeftDown(50, 0.5)}, nullptr, true},
    // An arc grows by a line along its tangent up to the boundary across its circle.
    {"Extend",
     [](LayerFullTest& t) {
         LayerFullTest::FillTo(t.Part(), MAX_ENTITY_LIST_COUNT - 2);
         t.Add(LineOfCase(-10, -100, -10, 100), true);
         t.Add(std::make_unique<CEntArc>(CArc2D(CPoint2D(0, 0), 20, 0, 90)), false);
     },
     ID_MODIFY_EXTEND, {LeftDown(1, 20)}, nullptr, true},
    // The fillet arc is one entity more.
    {"Fillet",
     [](LayerFullTest& t) {
         LayerFullTest::FillTo(t.Part(), MAX_ENTITY_LIST_COUNT - 2);
         t.Add(LineOfCase(0, 0, 200, 0), false);
         t.Add(LineOfCase(0, 0, 0, 200), false);
     },
     ID_MODIFY_FILLET, {LeftDown(100, 0), LeftDown(0, 100)}, nullptr, true},
    // Every drawing command adds through the view, which takes nothing onto a full layer.
    {"Line", [](LayerFullTest& t) { LayerFullTest::FillTo(t.Part(), MAX_ENTITY_LIST_COUNT); }, ID_INSERT_LINE,
     {LeftDown(0, 0), LeftDown(30, 40)}, nullptr, true},
    {"EnclosingRectangle",
     [](LayerFullTest& t) {
         LayerFullTest::FillTo(t.Part(), MAX_ENTITY_LIST_COUNT - 1);
         t.Add(LineOfCase(0, 0, 10, 10), true);
     },
     ID_INSERT_MAKE_ENCLOSING_RECTANGLE, {}, nullptr, true},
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
     },
     true},
    // A new edge detection one outline longer than the layer can hold keeps the old ones.
    {"EdgeDetection", [](LayerFullTest& t) { LayerFullTest::FillTo(*t.Doc().GetVectorLayer(), MAX_ENTITY_LIST_COUNT); },
     0, {},
     [](LayerFullTest& t) {
         ContourList outlines;
         for (int i = 0; i <= MAX_ENTITY_LIST_COUNT; ++i)
             outlines.push_back(std::make_unique<CContour2D>(std::vector<CPoint2D>{{0, 2.0 * i}, {5, 2.0 * i}}, false));
         EXPECT_EQ(t.Doc().ReplaceEdgeOutlines(outlines), 0);
     },
     false},
};

class LayerFullTable : public LayerFullTest, public ::testing::WithParamInterface<LayerFullCase> {};

// No door takes a layer beyond what a job file can store: each refuses with the message
// the others give, the job stays byte for byte as it was, and it can still be saved.
TEST_P(LayerFullTable, RefusesBeforeAnythingChanges)
{
    const LayerFullCase& c = GetParam();
    c.prepare(*this);
    Doc().GetUndoManager().Clear();
    const QByteArray before = JobBytes();

    if (c.door)
        c.door(*this);
    else
        Run(c.command, c.events);

    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_LAYER_FULL});
    EXPECT_EQ(JobBytes(), before);
    EXPECT_EQ(Doc().GetUndoManager().CanUndo(), c.undoStepLeft);
    if (c.undoStepLeft) {
        ASSERT_TRUE(Doc().GetUndoManager().Undo());
        EXPECT_EQ(JobBytes(), before);
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_TRUE(Doc().OnSaveDocument(folder.filePath(QStringLiteral("full.prj"))));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_LAYER_FULL});
}

INSTANTIATE_TEST_SUITE_P(Doors, LayerFullTable, ::testing::ValuesIn(LAYER_FULL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

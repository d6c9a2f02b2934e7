/*
 * Runs the Array, Shift Group and Text placement commands on a job holding an L of two lines, with
 * dialogs answered through WhenModalShows and clicks fed through m_input before each Run. Each
 * test then checks the layer's entities by their reference points, the selection and any messages.
 * It also checks that the command left exactly one undo step, or none.
 */
#include "selectiontest.h"

#include "entities/enttext.h"
#include "resources/stringids.h"
#include "support/modaldriver.h"
#include "view/snaps/snapsettings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWindow>

#include <algorithm>

namespace {

using script::Key;
using script::LeftDown;

// An L of two lines on the current layer. A line's box is at least 2 wide and high, so
// the L's box is (-1, -1)-(100, 50).
class PlacementTest : public SelectionTest {
protected:
    PlacementTest()
    {
        AddLine({0, 0}, {100, 0});
        AddLine({0, 0}, {0, 50});
    }
    CLayer& Layer() { return *View().GetCurrentLayer(); }
    // Matches any entity whose reference point equals (x, y), so it finds placed texts as well as
    // lines.
    bool HasLineFrom(double x, double y)
    {
        const EntityList& entities = Layer().GetEntities();
        return std::any_of(entities.begin(), entities.end(),
                           [&](const auto& entity) { return entity->GetRefPoint().IsEqual(CPoint2D(x, y)); });
    }
    // Undo once gives back the job as it was, and nothing is left to undo.
    void ExpectOneUndoStepBackTo(const QByteArray& before)
    {
        ASSERT_TRUE(Doc().GetUndoManager().Undo());
        EXPECT_EQ(JobBytes(), before);
        EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
    }
};

// One row of the array table: the counts and spacings are typed as text, entities is the layer's
// count afterwards, and messages holds the ids the command must show.
struct ArrayCase {
    const char* name;
    const char* columns;
    const char* rows;
    const char* horizontal; // empty keeps the spacing the dialog starts with
    const char* vertical;
    bool cancel;
    int entities;
    std::vector<CPoint2D> corners; // where copies of the L's corner lie
    std::vector<int> messages;
};

class ArrayTable : public PlacementTest, public ::testing::WithParamInterface<ArrayCase> {};

TEST_P(ArrayTable, CopiesTheSelectionIntoColumnsAndRows)
{
    const ArrayCase& c = GetParam();
    View().OnEditSelectAll();
    const JobState before = JobNow();
    WhenModalShows(QStringLiteral("470"), [&c](QDialog& dialog) {
        // The dialog starts with the spacings of the L's box: 100 - (-1) = 101 across and 50 -
        // (-1) = 51 up.
        EXPECT_EQ(Child<QLineEdit>(dialog, QStringLiteral("446")).text().toDouble(), 101.0);
        EXPECT_EQ(Child<QLineEdit>(dialog, QStringLiteral("448")).text().toDouble(), 51.0);
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("444")), QString::fromLatin1(c.columns));
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("468")), QString::fromLatin1(c.rows));
        if (*c.horizontal)
            TypeInto(Child<QLineEdit>(dialog, QStringLiteral("446")), QString::fromLatin1(c.horizontal));
        if (*c.vertical)
            TypeInto(Child<QLineEdit>(dialog, QStringLiteral("448")), QString::fromLatin1(c.vertical));
        ::Click(dialog, c.cancel ? QStringLiteral("2") : QStringLiteral("1"));
    });
    // Run returns true even when the dialog is cancelled or the command refuses, so the outcome is
    // read from the layer.
    EXPECT_TRUE(Run(ID_MODIFY_ARRAY));
    EXPECT_EQ(Layer().GetCount(), c.entities);
    for (const CPoint2D& corner : c.corners)
        EXPECT_TRUE(HasLineFrom(corner.x, corner.y)) << corner.x << ", " << corner.y;
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(m_messages.Ids(), c.messages);
    ExpectAStepOnlyForAChange(before);
}

// Worked counts: 3 columns by 2 rows make 6 copies of 2 lines, 12 entities, at x = 0, 101, 202 and
// y = 0, 51. With 306 columns 32767 apart, the last column lies at 305 x 32767 = 9993935, and 306
// x 2 = 612 entities.
const ArrayCase ARRAY_CASES[] = {
    {"ThreeColumnsTwoRows", "3", "2", "", "", false, 12,
     {{0, 0}, {101, 0}, {202, 0}, {0, 51}, {101, 51}, {202, 51}}, {}},
    {"OneByOneCopiesNothing", "1", "1", "", "", false, 2, {{0, 0}}, {}},
    {"CancelCopiesNothing", "3", "2", "", "", true, 2, {{0, 0}}, {}},
    {"TypedSpacings", "2", "2", "30", "40", false, 8, {{30, 0}, {0, 40}, {30, 40}}, {}},
    // The last column would lie 399 x 32767 mm away, beyond the range of coordinates:
    // refused before the first copy; the copies up to the range's edge are made.
    {"CopiesBeyondTheRangeAreRefused", "400", "1", "32767", "", false, 2, {{0, 0}}, {IDS_RESULT_BEYOND_RANGE}},
    {"CopiesUpToTheEdgeOfTheRange", "306", "1", "32767", "", false, 612, {{0, 0}, {9993935, 0}}, {}},
};

// Each instantiation is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(ArrayCommand, ArrayTable, ::testing::ValuesIn(ARRAY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlacementTest, ArrayNeedsASelection)
{
    EXPECT_FALSE(IsEnabled(ID_MODIFY_ARRAY));
    View().OnEditSelectAll();
    EXPECT_TRUE(IsEnabled(ID_MODIFY_ARRAY));
}

// The extra line reaches left of the L, so the job's lower-left corner is (xmin, ymin). The
// command moves that corner to the clicked (10, 20), and the L's corner at the origin follows to
// (10 - xmin, 20 - ymin).
TEST_F(PlacementTest, ShiftGroupPutsTheLowerLeftCornerOfTheJobOnThePoint)
{
    AddLine({-20, 30}, {10, 80});
    EXPECT_TRUE(IsEnabled(ID_MODIFY_SHIFT_GROUP));
    Doc().RecalcExtents();
    const CBox2D extents = Doc().GetExtents();
    const QByteArray before = JobBytes();
    m_input.Add({LeftDown(10, 20)});
    EXPECT_TRUE(Run(ID_MODIFY_SHIFT_GROUP));
    Doc().RecalcExtents();
    EXPECT_NEAR(Doc().GetExtents().xmin, 10, 1e-9);
    EXPECT_NEAR(Doc().GetExtents().ymin, 20, 1e-9);
    EXPECT_TRUE(HasLineFrom(10 - extents.xmin, 20 - extents.ymin));
    EXPECT_EQ(Selected(), 0);
    ExpectOneUndoStepBackTo(before);
}

TEST_F(PlacementTest, ShiftGroupThatWouldCarryAnEntityBeyondTheRangeIsRefused)
{
    // With the L's box starting at x = -1, the shift to x = 10 adds 11 to every x, which would
    // carry this line past the range; the job must stay byte for byte as it was.
    AddLine({9999990, 0}, {10000000, 0});
    const QByteArray before = JobBytes();
    m_input.Add({LeftDown(10, 20)});
    EXPECT_TRUE(Run(ID_MODIFY_SHIFT_GROUP));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_RESULT_BEYOND_RANGE});
    EXPECT_EQ(JobBytes(), before);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
    EXPECT_EQ(Selected(), 0);
}

TEST_F(PlacementTest, ShiftGroupNeedsAnEntity)
{
    // Selects and deletes every entity of the current layer, leaving nothing to shift.
    View().GetCurrentLayer()->SelectAll(View().GetViewTag(), true, -1);
    Doc().DeleteSelected(View().GetViewTag());
    EXPECT_FALSE(IsEnabled(ID_MODIFY_SHIFT_GROUP));
}

// The label dialog: the text typed and Add, then Close when it shows again.
void AddTextThenClose(const QString& text)
{
    // The handler for the dialog's second showing is registered inside the first, before Add is
    // clicked, so it is already waiting when the dialog comes back.
    WhenModalShows(QStringLiteral("130"), [text](QDialog& dialog) {
        WhenModalShows(QStringLiteral("130"), [](QDialog& again) { ::Click(again, QStringLiteral("2")); });
        TypeInto(*Child<QComboBox>(dialog, QStringLiteral("391")).lineEdit(), text);
        ::Click(dialog, QStringLiteral("1"));
    });
}

TEST_F(PlacementTest, TextIsPlacedTrimmedWhereClickedOffTheGrid)
{
    EXPECT_TRUE(IsEnabled(ID_INSERT_TEXT));
    // Grid snap is on, yet the text must land on the unsnapped click, and the snap must stay on
    // afterwards.
    View().GetSnapSettings().Set(SNAP_GRID, true, false);
    const QByteArray before = JobBytes();
    AddTextThenClose(QStringLiteral("  Heel "));
    m_input.Add({LeftDown(203.3, 157.7)});
    EXPECT_TRUE(Run(ID_INSERT_TEXT));
    ASSERT_EQ(Layer().GetCount(), 3);
    // Index 2 is the first entity after the fixture's two lines.
    auto* text = dynamic_cast<CEntText*>(Layer().GetEntity(2));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), QStringLiteral("Heel"));
    ExpectPoint(text->GetRefPoint(), 203.3, 157.7);
    EXPECT_EQ(text->GetPointSize(), CEntText::DEFAULT_POINT_SIZE);
    EXPECT_TRUE(View().GetSnapSettings().IsFlagOn(SNAP_GRID));
    ExpectOneUndoStepBackTo(before);
}

TEST_F(PlacementTest, TextWithCtrlHeldPlacesTheSameTextAgain)
{
    AddTextThenClose(QStringLiteral("Sole"));
    QWindow* window = m_window.windowHandle();
    // Ctrl is held across the first click so the command places the text again; it is released
    // before the second click, giving 2 lines plus 2 texts.
    m_input.Add({script::Act([window] { QTest::keyPress(window, Qt::Key_Control, Qt::ControlModifier); }),
                 LeftDown(100, 100),
                 script::Act([window] { QTest::keyRelease(window, Qt::Key_Control, Qt::NoModifier); }),
                 LeftDown(200, 200)});
    EXPECT_TRUE(Run(ID_INSERT_TEXT));
    ASSERT_EQ(Layer().GetCount(), 4);
    EXPECT_TRUE(HasLineFrom(100, 100));
    EXPECT_TRUE(HasLineFrom(200, 200));
}

TEST_F(PlacementTest, TextIsDisabledWhileSomethingIsSelected)
{
    View().OnEditSelectAll();
    EXPECT_FALSE(IsEnabled(ID_INSERT_TEXT));
}

} // namespace

/*
 * Tests how clicks, Ctrl-clicks, Window Pick, Select All, Deselect All, drag-moves and the context
 * menu change the selection in a view whose current layer holds two lines. The fixture's helpers
 * drive input in three ways: Click, a queue of scripted events in m_input that a command started
 * by Run consumes, and raw QTest mouse and key events sent straight to the viewport. Each test
 * then checks the entities' selected flags, the job's bytes, the undo list, the modified flag, the
 * recorded messages and the rendered image. Helpers that add a layer make it current first, so the
 * new line lands on that layer.
 */
#include "selectiontest.h"

#include "document/kestrovadoc.h"
#include "foundation/apppaths.h"
#include "resources/stringids.h"
#include "view/commandtable.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QShortcut>
#include <QDir>
#include <QTimer>

#include <map>

namespace {

using script::Key;
using script::LeftDown;
using script::LeftUp;
using script::Move;

// Two lines on the current layer, far apart; clicks near them pick them.
class ClickSelectionTest : public SelectionTest {
protected:
    ClickSelectionTest()
    {
        // Waits for the window to be exposed before any mouse events reach it; a failed wait is
        // only recorded, and the lines are still added.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        // The lower line runs along y=100 and the upper along y=400, both from x=100 to x=300, so
        // the two are 300 units apart.
        m_lower = AddLine({100, 100}, {300, 100});
        m_upper = AddLine({100, 400}, {300, 400});
    }
    // A layer of its own with a line at (600, 100)-(800, 100), made current.
    CEntity* AddLayerWithLine(bool visible, bool pickable)
    {
        auto layer = std::make_unique<CLayer>(QStringLiteral("Extra"), QString(), 0, 0, 0, 0, false);
        layer->SetVisible(visible);
        layer->SetPickable(pickable);
        // The value AddLayer returns, less one, is used as the new layer's index, so the line
        // added next goes onto "Extra".
        View().SetCurrentLayerIndex(Doc().AddLayer(std::move(layer)) - 1);
        return AddLine({600, 100}, {800, 100});
    }
    // No band's figure is left on the screen: the view drawn afresh looks the same.
    void ExpectNoFigureShown()
    {
        // A rubber band left over from a command would appear in the first image but not in the
        // freshly redrawn one, so the two images must match.
        const QImage shown = View().GetImage();
        View().InvalidateAll();
        EXPECT_EQ(shown, View().GetImage());
    }

    // ON_LOWER and ON_UPPER each lie 1 unit off a line's middle, while EMPTY at (500, 250) is 150
    // units from both lines, too far to pick either.
    const CPoint2D ON_LOWER{200, 101};
    const CPoint2D ON_UPPER{200, 399};
    const CPoint2D EMPTY{500, 250};
    CEntity* m_lower;
    CEntity* m_upper;
};

TEST_F(ClickSelectionTest, ClickSelectsTheNearestEntityAloneAndEmptySpaceClears)
{
    Click(ON_LOWER);
    EXPECT_TRUE(m_lower->IsSelected());
    EXPECT_EQ(Selected(), 1);
    Click(ON_UPPER);
    EXPECT_FALSE(m_lower->IsSelected());
    EXPECT_TRUE(m_upper->IsSelected());
    Click(EMPTY);
    EXPECT_EQ(Selected(), 0);
}

TEST_F(ClickSelectionTest, CtrlClickAddsTogglesAndKeepsTheSelectionOnEmptySpace)
{
    Click(ON_LOWER);
    Click(ON_UPPER, Qt::ControlModifier);
    EXPECT_EQ(Selected(), 2);
    Click(ON_LOWER, Qt::ControlModifier);
    EXPECT_FALSE(m_lower->IsSelected());
    EXPECT_TRUE(m_upper->IsSelected());
    Click(EMPTY, Qt::ControlModifier);
    EXPECT_EQ(Selected(), 1);
}

TEST_F(ClickSelectionTest, ClicksSelectNothingWhileACommandRuns)
{
    // The scope keeps the line command running until the test ends, so the click counts as command
    // input and not as a pick.
    const CommandScope scope(CMD_LINE);
    Click(ON_LOWER);
    EXPECT_EQ(Selected(), 0);
}

TEST_F(ClickSelectionTest, HiddenLayersGiveNothingToClicks)
{
    // The layer is pickable but hidden, so hiding alone must be enough to keep its line out of
    // reach.
    CEntity* line = AddLayerWithLine(false, true);
    Click({700, 101});
    EXPECT_FALSE(line->IsSelected());
}

TEST_F(ClickSelectionTest, UnpickableLayersGiveNothingToClicksWindowsOrSelectAll)
{
    CEntity* line = AddLayerWithLine(true, false);
    Click({700, 101});
    EXPECT_FALSE(line->IsSelected());
    // This window from (550, 50) to (850, 150) wholly encloses the Extra line, which runs from
    // x=600 to x=800 at y=100; Select All afterwards still counts only the two original lines.
    m_input.Add({LeftDown(550, 50), LeftUp(850, 150)});
    EXPECT_TRUE(Run(ID_EDIT_WINDOW_PICK));
    EXPECT_FALSE(line->IsSelected());
    EXPECT_TRUE(Run(ID_EDIT_SELECT_ALL));
    EXPECT_FALSE(line->IsSelected());
    EXPECT_EQ(Selected(), 2);
}

// A selection never holds what the user cannot see or pick, so Delete cannot remove it.
TEST_F(ClickSelectionTest, SelectAllLeavesOutHiddenLayersAndHidingALayerDeselectsIt)
{
    CEntity* line = AddLayerWithLine(false, true);
    EXPECT_TRUE(Run(ID_EDIT_SELECT_ALL));
    EXPECT_FALSE(line->IsSelected());
    EXPECT_EQ(Selected(), 2);

    // The line's layer is the "Extra" layer that AddLayerWithLine made.
    CLayer& extra = *line->GetLayer();
    extra.SetVisible(true);
    EXPECT_TRUE(Run(ID_EDIT_SELECT_ALL));
    EXPECT_EQ(Selected(), 3);
    // Hiding the layer drops its line from the selection, so Delete removes only the two visible
    // lines and "Extra" keeps its single entity.
    extra.SetVisible(false);
    EXPECT_FALSE(line->IsSelected());
    EXPECT_TRUE(Run(ID_EDIT_DELETE));
    EXPECT_EQ(extra.GetCount(), 1);
}

TEST_F(ClickSelectionTest, ALayerThatBecomesUnpickableLosesItsSelection)
{
    CEntity* line = AddLayerWithLine(true, true);
    EXPECT_TRUE(Run(ID_EDIT_SELECT_ALL));
    EXPECT_TRUE(line->IsSelected());
    line->GetLayer()->SetPickable(false);
    EXPECT_FALSE(line->IsSelected());
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(Run(ID_EDIT_DESELECT_ALL));
    EXPECT_EQ(Selected(), 0);
}

TEST_F(ClickSelectionTest, SelectAllAndDeselectAll)
{
    // With nothing selected, Deselect All has nothing to act on and is disabled.
    EXPECT_TRUE(IsEnabled(ID_EDIT_SELECT_ALL));
    EXPECT_FALSE(IsEnabled(ID_EDIT_DESELECT_ALL));
    EXPECT_TRUE(Run(ID_EDIT_SELECT_ALL));
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(IsEnabled(ID_EDIT_DESELECT_ALL));
    EXPECT_TRUE(Run(ID_EDIT_DESELECT_ALL));
    EXPECT_EQ(Selected(), 0);
    // Selecting changes no drawing: no undo step.
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
}

struct WindowCase {
    const char* name;
    CPoint2D press;
    CPoint2D release;
    bool lowerSelected;
    bool upperSelected;
};

class WindowPickTable : public ClickSelectionTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowPickTable, SelectsWhatLiesWhollyInside)
{
    const WindowCase& c = GetParam();
    // The press, drag and release are queued, and Window Pick takes them as its two corners.
    m_input.Add({Move(c.press.x, c.press.y), LeftDown(c.press.x, c.press.y), Move(c.release.x, c.release.y),
                 LeftUp(c.release.x, c.release.y)});
    EXPECT_TRUE(Run(ID_EDIT_WINDOW_PICK));
    EXPECT_EQ(m_lower->IsSelected(), c.lowerSelected);
    EXPECT_EQ(m_upper->IsSelected(), c.upperSelected);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
}

// Worked case: LeftToRight spans x 50..350 and y 50..150, which covers the lower line (100..300 at
// y=100) but not the upper one at y=400. CuttingThrough starts at x=150, which leaves both lines'
// left ends at x=100 outside. Equal corners enclose no area at all.
const WindowCase WINDOW_CASES[] = {
    {"LeftToRight", {50, 50}, {350, 150}, true, false},
    {"RightToLeft", {350, 150}, {50, 50}, true, false},
    {"UpwardsOverBoth", {50, 50}, {350, 450}, true, true},
    {"DownwardsOverBoth", {350, 450}, {50, 50}, true, true},
    {"CuttingThroughALineSelectsNothing", {150, 50}, {350, 450}, false, false},
    {"EqualCornersSelectNothing", {200, 100}, {200, 100}, false, false},
};

INSTANTIATE_TEST_SUITE_P(WindowPick, WindowPickTable, ::testing::ValuesIn(WINDOW_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClickSelectionTest, WindowPickTogglesAndEscChangesNothing)
{
    // The lower line starts out selected; a window over both lines toggles each one, turning the
    // lower off and the upper on. The second run is cancelled by Esc after the press and leaves
    // that selection as it is.
    m_lower->Select(true, View().GetViewTag());
    m_input.Add({LeftDown(50, 50), LeftUp(350, 450)});
    EXPECT_TRUE(Run(ID_EDIT_WINDOW_PICK));
    EXPECT_FALSE(m_lower->IsSelected());
    EXPECT_TRUE(m_upper->IsSelected());
    m_input.Add({LeftDown(50, 50), Key(Qt::Key_Escape)});
    EXPECT_TRUE(Run(ID_EDIT_WINDOW_PICK));
    EXPECT_TRUE(m_upper->IsSelected());
}

// However Window Pick ends, its rectangle does not stay on the screen.
TEST_F(ClickSelectionTest, WindowPickWipesItsRectangle)
{
    // The three endings are Esc, a right press, and a release that completes a window over empty
    // space.
    const std::vector<std::vector<InputEvent>> endings{
        {LeftDown(50, 50), Move(120, 220), Key(Qt::Key_Escape)},
        {LeftDown(50, 50), Move(120, 220), script::RightDown(120, 220)},
        {LeftDown(500, 500), Move(600, 600), LeftUp(600, 600)},
    };
    for (const auto& events : endings) {
        // The events are queued one at a time, in order.
        for (const InputEvent& event : events)
            m_input.Add({event});
        EXPECT_TRUE(Run(ID_EDIT_WINDOW_PICK));
        ExpectNoFigureShown();
    }
}

TEST_F(ClickSelectionTest, WindowPickRunsWhileAnotherCommandWaitsForAPoint)
{
    // The Act runs Window Pick while Inquire Distance is waiting for its first point. The window
    // selects the lower line, and Esc then ends Inquire. A Remaining count of zero shows that
    // every queued event was consumed.
    m_input.Add({script::Act([this] { EXPECT_TRUE(Run(ID_EDIT_WINDOW_PICK)); }), LeftDown(50, 50), LeftUp(350, 150),
                 Key(Qt::Key_Escape)});
    EXPECT_TRUE(Run(ID_TOOLS_INQUIRE_DISTANCE));
    EXPECT_TRUE(m_lower->IsSelected());
    EXPECT_FALSE(m_upper->IsSelected());
    EXPECT_EQ(m_input.Remaining(), 0u);
}

TEST_F(ClickSelectionTest, DragMoveOfOneEntityIsOneUndoStep)
{
    const QByteArray before = JobBytes();
    // The move is 60 pixels right and 40 up. The expected reference point is (100, 100) shifted by
    // the same offset converted to model units through ClientToModel.
    const QPoint press = Pixel(ON_LOWER);
    const QPoint release = press + QPoint(60, -40);
    QTest::mousePress(View().viewport(), Qt::LeftButton, Qt::NoModifier, press);
    QTest::mouseMove(View().viewport(), press + QPoint(30, -20));
    QTest::mouseRelease(View().viewport(), Qt::LeftButton, Qt::NoModifier, release);
    const CPoint2D from = View().ClientToModel(press);
    const CPoint2D to = View().ClientToModel(release);
    ExpectPoint(m_lower->GetRefPoint(), 100 + to.x - from.x, 100 + to.y - from.y);
    EXPECT_EQ(Selected(), 0);
    EXPECT_TRUE(Doc().IsModified());
    ExpectPoint(m_upper->GetRefPoint(), 100, 400);

    // A single Undo restores the job byte for byte and leaves nothing more to undo, which shows
    // the whole drag was one step.
    ASSERT_TRUE(Doc().GetUndoManager().Undo());
    EXPECT_EQ(JobBytes(), before);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
}

// Esc during a drag-move leaves the entity where it was: the drawing as it was, no undo
// step, and the window's Esc shortcut (Deselect All) does not see the key.
TEST_F(ClickSelectionTest, EscDuringADragMoveLeavesTheEntityWhereItWas)
{
    // The window must be active for its Esc shortcut to fire, which the final key click relies on.
    QApplication::setActiveWindow(&m_window);
    int shortcutRuns = 0;
    QShortcut esc(QKeySequence(Qt::Key_Escape), &m_window);
    QObject::connect(&esc, &QShortcut::activated, [&] { ++shortcutRuns; });
    const QByteArray before = JobBytes();
    const bool modified = Doc().IsModified();
    QWidget* area = View().viewport();
    const QPoint press = Pixel(ON_LOWER);
    const QPoint release = press + QPoint(60, -40);
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, press);
    QTest::mouseMove(area, press + QPoint(30, -20));
    // While the drag is under way the view holds the input, and that is what keeps Esc away from
    // the shortcut.
    ASSERT_TRUE(IsInputHeld());
    QTest::keyClick(area, Qt::Key_Escape);
    EXPECT_FALSE(IsInputHeld());
    QTest::mouseMove(area, release);
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, release);

    EXPECT_EQ(JobBytes(), before);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
    EXPECT_EQ(Doc().IsModified(), modified);
    EXPECT_TRUE(m_lower->IsSelected());
    EXPECT_EQ(shortcutRuns, 0);
    // The band's figure is gone from the screen.
    ExpectNoFigureShown();
    // Without a drag the window has the key.
    QTest::keyClick(area, Qt::Key_Escape);
    EXPECT_EQ(shortcutRuns, 1);
}

// Dragging an entity of a locked layer is refused as the drag begins, with the message
// that names the layer: the figure never moves, the entity stays selected where it was,
// and the drawing, the undo list and the changed mark are as they were.
TEST_F(ClickSelectionTest, DraggingAnEntityOfALockedLayerSaysWhyAndMovesNothing)
{
    // The lines sit on the current layer, "Part", so locking it locks both of them.
    View().GetCurrentLayer()->SetLocked(true);
    const QByteArray before = JobBytes();
    const bool modified = Doc().IsModified();
    QWidget* area = View().viewport();
    const QPoint press = Pixel(ON_LOWER);
    const QPoint release = press + QPoint(60, -40);
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, press);
    ASSERT_TRUE(m_lower->IsSelected());
    // The press alone only selects; the refusal waits until the pointer actually moves.
    EXPECT_TRUE(m_messages.Ids().empty()) << "a click only selects";
    QTest::mouseMove(area, press + QPoint(30, -20));
    ASSERT_EQ(m_messages.Ids(), std::vector<int>{IDS_LAYER_LOCKED});
    EXPECT_TRUE(m_messages.Messages().front().text.contains(QStringLiteral("\"Part\"")));
    EXPECT_FALSE(IsInputHeld());
    // No figure of the entity was drawn.
    ExpectNoFigureShown();
    QTest::mouseMove(area, release);
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, release);

    EXPECT_EQ(m_messages.Ids().size(), 1u);
    EXPECT_TRUE(m_lower->IsSelected());
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(JobBytes(), before);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
    EXPECT_EQ(Doc().IsModified(), modified);
}

// A release away from the press without any move between is refused alike.
TEST_F(ClickSelectionTest, ReleasingAnEntityOfALockedLayerElsewhereSaysWhyAndMovesNothing)
{
    View().GetCurrentLayer()->SetLocked(true);
    const QByteArray before = JobBytes();
    const QPoint press = Pixel(ON_LOWER);
    QTest::mousePress(View().viewport(), Qt::LeftButton, Qt::NoModifier, press);
    // The release lies 60 pixels away from the press, and no move event comes between them.
    QTest::mouseRelease(View().viewport(), Qt::LeftButton, Qt::NoModifier, press + QPoint(60, -40));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_LAYER_LOCKED});
    EXPECT_TRUE(m_lower->IsSelected());
    EXPECT_EQ(JobBytes(), before);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
}

TEST_F(ClickSelectionTest, ReleaseWhereThePressWasMovesNothingAndKeepsTheSelection)
{
    const QByteArray before = JobBytes();
    const QPoint press = Pixel(ON_LOWER);
    QTest::mousePress(View().viewport(), Qt::LeftButton, Qt::NoModifier, press);
    QTest::mouseRelease(View().viewport(), Qt::LeftButton, Qt::NoModifier, press);
    EXPECT_TRUE(m_lower->IsSelected());
    EXPECT_EQ(JobBytes(), before);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
}

TEST_F(ClickSelectionTest, DraggingWithTwoSelectedMovesNothing)
{
    Click(ON_UPPER);
    const QByteArray before = JobBytes();
    const QPoint press = Pixel(ON_LOWER);
    // The Ctrl press adds the lower line to the upper one, so two entities are selected, and with
    // two selected the drag moves nothing.
    QTest::mousePress(View().viewport(), Qt::LeftButton, Qt::ControlModifier, press);
    QTest::mouseRelease(View().viewport(), Qt::LeftButton, Qt::ControlModifier, press + QPoint(50, 0));
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(JobBytes(), before);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
}

// The context menu's commands that need a selection.
const int SELECTION_ITEMS[] = {ID_EDIT_CUT,    ID_EDIT_COPY,      ID_EDIT_DELETE,        ID_MODIFY_MOVE,
                               ID_MODIFY_ROTATE, ID_MODIFY_EXPLODE, ID_MODIFY_AUTO_CORNER, ID_MODIFY_ARRAY,
                               ID_MODIFY_PROPERTIES};

TEST_F(ClickSelectionTest, ContextMenuStatesFollowTheSelectionAndTheClipboardFile)
{
    // Without the clipboard file on disk, Paste is disabled.
    QFile::remove(g_appPaths.GetClipboardFile());
    const auto states = [this] {
        std::map<int, bool> enabled;
        for (const CCmdUI& ui : View().GetContextMenuStates())
            enabled[ui.GetId()] = ui.IsEnabled();
        return enabled;
    };
    std::map<int, bool> none = states();
    // The menu lists the nine selection items plus Modify Entity, Paste and Filter, twelve entries
    // in all.
    EXPECT_EQ(none.size(), std::size(SELECTION_ITEMS) + 3);
    for (int id : SELECTION_ITEMS)
        EXPECT_FALSE(none[id]) << id;
    EXPECT_FALSE(none[ID_MODIFY_ENTITY]);
    EXPECT_FALSE(none[ID_EDIT_PASTE]);
    EXPECT_TRUE(none[ID_MODIFY_FILTER]);

    Click(ON_LOWER);
    std::map<int, bool> one = states();
    for (int id : SELECTION_ITEMS)
        EXPECT_TRUE(one[id]) << id;
    // Modify Entity is enabled only while exactly one entity is selected, as the two-selection
    // check below confirms.
    EXPECT_TRUE(one[ID_MODIFY_ENTITY]);

    Click(ON_UPPER, Qt::ControlModifier);
    std::map<int, bool> two = states();
    EXPECT_TRUE(two[ID_EDIT_CUT]);
    EXPECT_FALSE(two[ID_MODIFY_ENTITY]);

    // Writing any file at the clipboard path, here two zero bytes, is enough to enable Paste.
    m_installation.WriteFile(QStringLiteral("Temp/clp.prj"), QByteArray(2, '\0'));
    ASSERT_EQ(g_appPaths.GetClipboardFile(), m_installation.Path(QStringLiteral("Temp/clp.prj")));
    EXPECT_TRUE(states()[ID_EDIT_PASTE]);
}

TEST_F(ClickSelectionTest, ContextMenuSendsTheChosenCommandToTheView)
{
    // The program makes its Temp folder at start; Cut needs it for the clipboard file.
    QDir().mkpath(m_installation.Path(QStringLiteral("Temp")));
    Click(ON_LOWER);
    // This is queued to run after the event below opens the popup. Pressing Down and then Return
    // chooses its first item.
    QTimer::singleShot(0, [] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        // Cut is the first item.
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, Pixel(EMPTY), View().viewport()->mapToGlobal(Pixel(EMPTY)));
    QApplication::sendEvent(View().viewport(), &event);
    // After Cut only the upper line is left on the layer.
    EXPECT_EQ(View().GetCurrentLayer()->GetCount(), 1);
    EXPECT_EQ(View().GetCurrentLayer()->GetEntity(0), m_upper);
}

} // namespace

namespace {
// Pixels of the shown image in the pure blue that selected entities are drawn in.
int SelectionBluePixels(const QImage& image)
{
    // Only exact pure blue pixels (0, 0, 255) are counted; blended or near-blue pixels are not.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == qRgb(0, 0, 255) ? 1 : 0;
    return count;
}

TEST_F(ClickSelectionTest, DeselectingShowsTheEntitiesUnselectedAtOnce)
{
    // Select All draws the lines in blue. DeselectAll must remove every blue pixel in the very
    // next image, without waiting for a later repaint.
    View().OnEditSelectAll();
    ASSERT_GT(SelectionBluePixels(View().GetImage()), 0);
    View().DeselectAll();
    EXPECT_EQ(SelectionBluePixels(View().GetImage()), 0);
}
} // namespace

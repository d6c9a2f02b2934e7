#include "viewtest.h"

#include "entities/entline.h"
#include "view/commandtable.h"

namespace {

// The command table as the program's commands need it: index, cursor, transparent, kind
// (3 edits the drawing, 4 only changes the view).
const CommandRow EXPECTED[COMMAND_COUNT] = {
    {0, 0, 1, 4},    {1, 324, 1, 4},  {2, 326, 1, 4},  {3, 337, 1, 4},  {4, 340, 1, 4},  {5, 344, 0, 3},
    {6, 341, 0, 3},  {7, 338, 0, 3},  {8, 343, 0, 3},  {9, 416, 0, 3},  {10, 350, 0, 3}, {11, 345, 0, 3},
    {12, 348, 0, 3}, {13, 347, 0, 3}, {14, 322, 0, 3}, {15, 0, 0, 3},   {16, 355, 0, 3}, {17, 342, 0, 3},
    {18, 369, 0, 3}, {19, 0, 0, 3},   {20, 0, 0, 3},   {21, 336, 0, 3}, {22, 0, 0, 3},   {23, 0, 0, 3},
    {24, 369, 0, 3}, {25, 0, 0, 3},   {26, 322, 0, 3}, {27, 339, 0, 3}, {28, 334, 1, 4}, {29, 328, 1, 4},
    {30, 332, 1, 4}, {31, 330, 1, 4}, {32, 333, 1, 4}, {33, 335, 1, 4}, {34, 346, 1, 4}, {35, 354, 1, 4},
    {36, 0, 0, 4},   {37, 0, 0, 3},   {38, 358, 0, 4}, {39, 360, 0, 4}, {40, 362, 0, 4}, {41, 364, 0, 4},
    {42, 0, 0, 3},   {43, 337, 0, 3}, {44, 337, 0, 3}, {45, 0, 0, 3},   {46, 0, 0, 3},   {47, 337, 0, 3},
    {48, 339, 0, 3}, {49, 337, 0, 3}, {50, 413, 0, 3}, {51, 414, 0, 3}, {52, 415, 0, 3}, {53, 0, 0, 3},
    {54, 337, 0, 3}, {55, 369, 0, 3}, {56, 417, 0, 3}, {57, 322, 0, 3}, {58, 322, 0, 3}, {59, 322, 0, 3},
    {60, 322, 0, 3}, {61, 322, 0, 3}, {62, 322, 0, 3},
};

class CommandTableTest : public ViewTest {
protected:
    CommandTableTest() { g_currentCommand = g_previousCommand = CMD_NONE; }
    ~CommandTableTest() override { g_currentCommand = g_previousCommand = CMD_NONE; }
};

TEST_F(CommandTableTest, RowsGiveCursorTransparencyAndKind)
{
    for (const CommandRow& row : EXPECTED) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(g_commandTable[row.index].index, row.index);
        EXPECT_EQ(GetCommandCursor(row.index), row.cursor);
        EXPECT_EQ(IsTransparentCommand(row.index), row.transparent == 1);
        EXPECT_EQ(GetCommandKind(row.index), row.kind);
    }
    EXPECT_EQ(g_commandTable[COMMAND_COUNT].index, -1);
    // Outside the table: the terminating row.
    EXPECT_EQ(GetCommandCursor(COMMAND_COUNT), 0);
    EXPECT_TRUE(IsTransparentCommand(-5));
    EXPECT_EQ(GetCommandKind(99), COMMAND_VIEW_ONLY);
}

// While a command runs, its job shows no step and no mark yet; one that ends without
// having changed the job leaves neither.
TEST_F(CommandTableTest, EveryRowEntersAndLeavesWithoutATraceOfItsOwn)
{
    for (const CommandRow& row : EXPECTED) {
        SCOPED_TRACE(row.index);
        Doc().GetUndoManager().Clear();
        Doc().SetModifiedFlag(false);
        {
            const CommandScope scope(row.index);
            EXPECT_EQ(g_currentCommand, row.index);
            EXPECT_EQ(g_previousCommand, CMD_NONE);
            EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
            EXPECT_FALSE(Doc().IsModified());
        }
        EXPECT_EQ(g_currentCommand, CMD_NONE);
        // A transparent command leaves nothing behind; another is remembered.
        EXPECT_EQ(g_previousCommand, row.transparent ? CMD_NONE : row.index);
        EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
        EXPECT_FALSE(Doc().IsModified());
    }
}

// Whatever a row changes becomes one step of its job, when it edits; a view-only row
// takes no snapshot at all.
TEST_F(CommandTableTest, EveryEditingRowThatChangesTheJobLeavesOneStep)
{
    for (const CommandRow& row : EXPECTED) {
        SCOPED_TRACE(row.index);
        Doc().GetUndoManager().Clear();
        Doc().SetModifiedFlag(false);
        {
            const CommandScope scope(row.index);
            View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, row.index), CPoint2D(10, row.index)));
        }
        EXPECT_EQ(Doc().GetUndoManager().CanUndo(), row.kind == COMMAND_EDITS);
        EXPECT_TRUE(Doc().IsModified());
    }
}

TEST_F(CommandTableTest, EnteringNoCommandOnlyClearsThePreviousOne)
{
    { const CommandScope line(CMD_LINE); }
    ASSERT_EQ(g_previousCommand, CMD_LINE);
    { const CommandScope none(CMD_NONE); }
    EXPECT_EQ(g_currentCommand, CMD_NONE);
    EXPECT_EQ(g_previousCommand, CMD_NONE);
    // As every new view does.
    { const CommandScope line(CMD_LINE); }
    CKestrovaView another(Doc());
    EXPECT_EQ(g_previousCommand, CMD_NONE);
}

TEST_F(CommandTableTest, ZoomInsideALineResumesTheLineWithoutAnUndoStep)
{
    const CommandScope line(CMD_LINE);
    Doc().GetUndoManager().Clear();
    {
        const CommandScope zoom(CMD_ZOOM_WINDOW);
        EXPECT_EQ(g_currentCommand, CMD_ZOOM_WINDOW);
        EXPECT_EQ(g_previousCommand, CMD_LINE);
    }
    EXPECT_EQ(g_currentCommand, CMD_LINE);
    EXPECT_EQ(g_previousCommand, CMD_NONE);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
}

TEST_F(CommandTableTest, NestedTransparentCommandsRestoreEveryLevel)
{
    {
        const CommandScope line(CMD_LINE);
        {
            const CommandScope zoom(CMD_ZOOM_WINDOW);
            {
                const CommandScope pan(CMD_PAN);
                EXPECT_EQ(g_previousCommand, CMD_ZOOM_WINDOW);
            }
            EXPECT_EQ(g_currentCommand, CMD_ZOOM_WINDOW);
            EXPECT_EQ(g_previousCommand, CMD_LINE);
        }
        // The line goes on, not "no command".
        EXPECT_EQ(g_currentCommand, CMD_LINE);
        EXPECT_EQ(g_previousCommand, CMD_NONE);
    }
    EXPECT_EQ(g_currentCommand, CMD_NONE);
    EXPECT_EQ(g_previousCommand, CMD_LINE);
}

TEST_F(CommandTableTest, EditingCommandTakesItsSnapshotBeforeItChangesAnything)
{
    {
        const CommandScope line(CMD_LINE);
        View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(10, 10)));
    }
    ASSERT_EQ(Doc().GetEntityCount(), 1);
    ASSERT_TRUE(Doc().GetUndoManager().Undo());
    EXPECT_EQ(Doc().GetEntityCount(), 0);
}

// A command that ends with the job as it began leaves the modified mark as it found it,
// whatever it marked meanwhile, and no step.
TEST_F(CommandTableTest, AnEditingCommandThatChangedNothingLeavesNoStep)
{
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified);
        Doc().GetUndoManager().Clear();
        Doc().SetModifiedFlag(modified);
        {
            const CommandScope line(CMD_LINE);
            Doc().SetModifiedFlag(!modified);
            const CommandScope zoom(CMD_ZOOM_WINDOW);
        }
        EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
        EXPECT_EQ(Doc().IsModified(), modified);
    }
}

// A change keeps its step, and a command that changed nothing takes no earlier step away.
TEST_F(CommandTableTest, AnEditingCommandThatChangedSomethingKeepsItsStep)
{
    Doc().GetUndoManager().Clear();
    {
        const CommandScope line(CMD_LINE);
        View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(10, 10)));
    }
    {
        const CommandScope line(CMD_LINE);
        Doc().SetModifiedFlag(false);
        View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 10), CPoint2D(10, 0)));
        Doc().SetModifiedFlag(false);
    }
    EXPECT_TRUE(Doc().IsModified());
    { const CommandScope line(CMD_LINE); }
    ASSERT_TRUE(Doc().GetUndoManager().Undo());
    EXPECT_EQ(Doc().GetEntityCount(), 1);
    ASSERT_TRUE(Doc().GetUndoManager().Undo());
    EXPECT_EQ(Doc().GetEntityCount(), 0);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
}

// A command run from inside another command of the same job is part of it: one step.
TEST_F(CommandTableTest, ACommandInsideAnotherIsPartOfItsStep)
{
    Doc().GetUndoManager().Clear();
    {
        const CommandScope paste(CMD_PASTE);
        View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(10, 10)));
        {
            const CommandScope move(CMD_MOVE);
            View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 10), CPoint2D(10, 0)));
        }
    }
    ASSERT_TRUE(Doc().GetUndoManager().Undo());
    EXPECT_EQ(Doc().GetEntityCount(), 0);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
}

// The step belongs to the job the command began in, whichever job is active when it ends,
// and a job that goes while its command runs takes the step along.
TEST_F(CommandTableTest, TheStepStaysWithTheJobTheCommandBeganIn)
{
    auto other = std::make_unique<CKestrovaDoc>();
    auto* otherView = new CKestrovaView(*other);
    QMdiSubWindow* otherFrame = m_area->addSubWindow(otherView);
    otherFrame->show();
    QMdiSubWindow* frame = m_area->subWindowList().constFirst();
    Doc().GetUndoManager().Clear();
    Doc().SetModifiedFlag(false);
    {
        const CommandScope fillet(CMD_FILLET);
        m_area->setActiveSubWindow(otherFrame);
        ASSERT_EQ(GetActiveDoc(), other.get());
    }
    EXPECT_FALSE(Doc().IsModified());
    {
        m_area->setActiveSubWindow(frame);
        const CommandScope line(CMD_LINE);
        View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(10, 10)));
        m_area->setActiveSubWindow(otherFrame);
    }
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Doc().GetUndoManager().CanUndo());
    EXPECT_FALSE(other->IsModified());
    EXPECT_FALSE(other->GetUndoManager().CanUndo());

    {
        const CommandScope line(CMD_LINE);
        otherView->AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(10, 10)));
        delete otherFrame; // the view goes before the document
        other.reset();
    }
    EXPECT_EQ(GetActiveDoc(), &Doc());
    EXPECT_EQ(g_currentCommand, CMD_NONE);
}

TEST_F(CommandTableTest, WithoutAnActiveJobNothingIsMarked)
{
    SetMainWindow(nullptr);
    EXPECT_EQ(GetActiveDoc(), nullptr);
    {
        const CommandScope line(CMD_LINE);
        EXPECT_EQ(g_currentCommand, CMD_LINE);
    }
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
}

TEST_F(CommandTableTest, ActiveViewIsTheCurrentJobWindowsView)
{
    EXPECT_EQ(GetActiveView(), &View());
    EXPECT_EQ(GetActiveDoc(), &Doc());
    EXPECT_EQ(GetMainWindow(), &m_window);
}

} // namespace

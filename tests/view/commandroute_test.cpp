/*
 * Tests how a command route picks the target that runs or updates a command. Targets are tried in
 * the order given, and a null entry does not stop the search. The first target with an update
 * handler decides whether the command is enabled; a command with no handler is disabled. While a
 * CommandScope is open, only commands registered as Transparent run. The later tests apply these
 * rules to the view's own commands: Undo, Redo and Print Direct against zooming, panning and
 * measuring.
 */
#include "viewtest.h"

#include "entities/entline.h"
#include "resources/commandids.h"
#include "view/commandtable.h"

namespace {

// A target whose commands count how often they ran.
class CountingTarget : public CCommandTarget {
public:
    // The counter is held by reference and belongs to the test, so it must outlive the target;
    // several targets may share one counter.
    explicit CountingTarget(int& count) : m_count(count) {}
    // Nesting defaults to Refused, so a command added here is blocked while a CommandScope is open
    // unless Transparent is passed.
    void Handle(int id, Nesting nesting = Nesting::Refused)
    {
        // Adding the id instead of one lets the sum tell which commands ran: in the nesting test
        // only id 2 runs inside the scope, so count is 2; had id 1 run as well it would be 3.
        OnCommand(id, [this, id] { m_count += id; }, nesting);
    }
    void Update(int id, UpdateHandler update) { OnUpdate(id, std::move(update)); }

private:
    int& m_count;
};

// Command 1 is handled by both a and b, but a comes first, so first becomes 1 and b's handler
// never runs; command 2 exists only on b, so second becomes 2.
TEST(CommandRoute, FirstTargetThatHandlesTheCommandTakesIt)
{
    int first = 0;
    int second = 0;
    CountingTarget a(first);
    CountingTarget b(second);
    a.Handle(1);
    b.Handle(1);
    b.Handle(2);
    const CCommandRoute route({nullptr, &a, &b});
    EXPECT_TRUE(route.Execute(1));
    EXPECT_TRUE(route.Execute(2));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST(CommandRoute, CommandWithoutHandlerIsDisabled)
{
    int count = 0;
    CountingTarget a(count);
    a.Handle(1);
    const CCommandRoute route({&a});
    EXPECT_TRUE(route.Update(1).IsEnabled());
    EXPECT_FALSE(route.Update(3).IsEnabled());
    EXPECT_FALSE(route.Execute(3));
}

// a's update handler disables command 1 before b is reached, so b's enabling handler is never
// consulted, Execute refuses and count stays 0.
TEST(CommandRoute, FirstUpdateHandlerDecides)
{
    int count = 0;
    CountingTarget a(count);
    CountingTarget b(count);
    a.Update(1, [](CCmdUI& ui) { ui.Enable(false); });
    b.Handle(1);
    b.Update(1, [](CCmdUI& ui) { ui.Enable(true); });
    const CCommandRoute route({&a, &b});
    EXPECT_FALSE(route.Update(1).IsEnabled());
    EXPECT_FALSE(route.Execute(1));
    EXPECT_EQ(count, 0);
    // An update handler that only sets the check mark leaves the handler to enable.
    CountingTarget c(count);
    c.Handle(2);
    c.Update(2, [](CCmdUI& ui) { ui.SetCheck(true); });
    const CCmdUI checked = CCommandRoute({&c}).Update(2);
    EXPECT_TRUE(checked.IsEnabled());
    EXPECT_EQ(checked.GetCheck(), true);
}

// The scope stands for a line command waiting for input; Refused command 1 is disabled and
// refused, while Transparent command 2 runs and adds 2 to count.
TEST(CommandRoute, WhileACommandWaitsOnlyTransparentCommandsRun)
{
    int count = 0;
    CountingTarget a(count);
    a.Handle(1);
    a.Handle(2, CCommandTarget::Nesting::Transparent);
    const CCommandRoute route({&a});
    {
        const CommandScope line(CMD_LINE);
        EXPECT_FALSE(route.Update(1).IsEnabled());
        EXPECT_FALSE(route.Execute(1));
        EXPECT_TRUE(route.Execute(2));
    }
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(route.Execute(1));
    // Reset so later tests start with no previous command.
    g_previousCommand = CMD_NONE;
}

// Target comes first in the route but only has an update handler for 5, so execution goes on to
// closing, whose handler destroys target; Execute must still return true after the earlier target
// is gone.
TEST(CommandRoute, HandlerMayDestroyItsTarget)
{
    int count = 0;
    auto target = std::make_unique<CountingTarget>(count);
    target->Update(5, [](CCmdUI& ui) { ui.Enable(); });
    struct Closing : CCommandTarget {
        explicit Closing(std::unique_ptr<CountingTarget>& owner)
        {
            OnCommand(5, [&owner] { owner.reset(); });
        }
    } closing(target);
    EXPECT_TRUE(CCommandRoute({target.get(), &closing}).Execute(5));
    EXPECT_EQ(target, nullptr);
}

using ViewCommandTest = ViewTest;

// The first scope adds one line as the only undo step; the second scope keeps a line command
// waiting while Undo, Redo and the other commands are tried.
TEST_F(ViewCommandTest, UndoAndRedoAreRefusedWhileACommandWaitsForInput)
{
    {
        const CommandScope line(CMD_LINE);
        View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(10, 10)));
    }
    const CCommandRoute route({&View()});
    {
        // Another line waits for its first point: undoing now would pull the job from
        // under it, while zooming is fine.
        const CommandScope waiting(CMD_LINE);
        EXPECT_FALSE(route.Update(ID_EDIT_UNDO).IsEnabled());
        EXPECT_FALSE(route.Execute(ID_EDIT_UNDO));
        EXPECT_EQ(Doc().GetEntityCount(), 1);
        EXPECT_FALSE(route.Execute(ID_FILE_PRINT_DIRECT));
        EXPECT_TRUE(route.Execute(ID_VIEW_ZOOM_IN));
        EXPECT_TRUE(route.Execute(ID_GRID_ON_OFF));
    }
    // The waiting line drew nothing and left no step: Undo returns to before the first.
    EXPECT_TRUE(route.Execute(ID_EDIT_UNDO));
    EXPECT_EQ(Doc().GetEntityCount(), 0);
    EXPECT_FALSE(route.Update(ID_EDIT_UNDO).IsEnabled());
    EXPECT_TRUE(route.Update(ID_EDIT_REDO).IsEnabled());
    EXPECT_TRUE(route.Execute(ID_EDIT_REDO));
    EXPECT_EQ(Doc().GetEntityCount(), 1);
    g_previousCommand = CMD_NONE;
}

// Zoom Extents has no handler in the view and so is disabled, while each listed id has a handler
// and is enabled.
TEST_F(ViewCommandTest, CommandsWithoutHandlerAreDisabled)
{
    const CCommandRoute route({&View()});
    EXPECT_FALSE(route.Update(ID_VIEW_ZOOM_EXTENTS).IsEnabled());
    for (int id : {ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_ALL, ID_GRID_ON_OFF, ID_GRID_SIZE, ID_FILE_PRINT,
                   ID_FILE_PRINT_PREVIEW, ID_VIEW_ZOOM_WINDOW, ID_VIEW_PAN, ID_VIEW_ZOOM_AT_CURSOR,
                   ID_TOOLS_INQUIRE_DISTANCE})
        EXPECT_TRUE(route.Update(id).IsEnabled()) << id;
}

// The scope keeps a line command waiting for the whole test, and each listed command must still be
// offered.
TEST_F(ViewCommandTest, ZoomPanAndMeasuringRunWhileACommandWaits)
{
    const CommandScope line(CMD_LINE);
    const CCommandRoute route({&View()});
    for (int id : {ID_VIEW_ZOOM_WINDOW, ID_VIEW_PAN, ID_VIEW_ZOOM_AT_CURSOR, ID_TOOLS_INQUIRE_DISTANCE})
        EXPECT_TRUE(route.Update(id).IsEnabled()) << id;
}

} // namespace

#include "apptest.h"

#include "entities/entline.h"
#include "entities/entpline.h"
#include "entities/layer.h"
#include "geometry/contour2d.h"
#include "geometry/line2d.h"
#include "platform/archive.h"
#include "platform/messages.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "support/scriptedinput.h"
#include "view/commandtable.h"
#include "view/input/pointinput.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QUrl>

#include <map>
#include <optional>
#include <string>
#include <vector>

// Every command that waits for input, interrupted at each of its prompts by whatever a
// user can send meanwhile: Undo, Redo, Delete, Cut, Paste, Select All, a layer edit, a
// second command and a dropped job file must all be refused and leave the command's result
// as it is without them; closing the job window or quitting cancels the command and closes
// once it has returned. The drag-move of a selected entity is interrupted the same way.
// Under the sanitizers a command that kept a freed entity fails here.

namespace {
using script::Act;
using script::Key;
using script::LeftDown;
using script::LeftUp;
using script::Move;
using script::RightUp;

// The drawing every run starts from, on "Part": a right corner at (100, 0) of the line A
// (0, 0)-(100, 0) and the line B (100, 0)-(100, 100); the line C (50, -50)-(50, 50)
// across A; the line D (20, 10)-(20, 50) short of A; a closed square of 20 at (200, 0);
// and an edge polyline that zigzags along y = 300 on the vector layer.
enum class SweepSelection { None, LineA, Square };

struct SweepRow {
    const char* name;
    int command;
    SweepSelection selection;
    std::vector<InputEvent> events;
};

InputEvent SweepEsc() { return Key(Qt::Key_Escape); }

const std::vector<SweepRow>& SweepRows()
{
    static const std::vector<SweepRow> rows{
        {"Marker", ID_INSERT_MARKER, SweepSelection::None, {LeftDown(10, 20)}},
        {"Line", ID_INSERT_LINE, SweepSelection::None, {LeftDown(0, 50), LeftDown(30, 80)}},
        {"Rectangle", ID_INSERT_RECTANGLE, SweepSelection::None, {LeftDown(10, 20), LeftDown(0, 0)}},
        {"LineNPoints", ID_INSERT_LINE_NPOINTS, SweepSelection::None, {LeftDown(0, 0), LeftDown(30, 40), SweepEsc()}},
        {"Arc3Points", ID_INSERT_ARC_3POINTS, SweepSelection::None, {LeftDown(10, 0), LeftDown(0, 10), LeftDown(-10, 0)}},
        {"Circle3Points", ID_INSERT_CIRCLE_3POINTS, SweepSelection::None,
         {LeftDown(10, 0), LeftDown(0, 10), LeftDown(-10, 0)}},
        {"CircleCenterRadius", ID_INSERT_CIRCLE_CENTER_RADIUS, SweepSelection::None, {LeftDown(5, 5), LeftDown(8, 9)}},
        {"ArcNPoints", ID_INSERT_ARC_NPOINTS, SweepSelection::None,
         {LeftDown(10, 0), LeftDown(7.0710678, 7.0710678), LeftDown(0, 10), SweepEsc()}},
        {"CircleNPoints", ID_INSERT_CIRCLE_NPOINTS, SweepSelection::None,
         {LeftDown(10, 0), LeftDown(0, 10), LeftDown(-10, 0), RightUp(0, -10)}},
        {"FreeHand", ID_INSERT_FREE_HAND, SweepSelection::None, {LeftDown(0, 0), LeftDown(5, 5), RightUp(10, 0)}},
        {"Ellipse", ID_INSERT_ELLIPSE, SweepSelection::None, {LeftDown(0, 0), LeftDown(40, 0), LeftDown(20, 15)}},
        {"Polygon", ID_INSERT_POLYGON, SweepSelection::None, {LeftDown(0, 0), LeftDown(10, 0)}},
        {"Spline", ID_INSERT_SPLINE, SweepSelection::None,
         {LeftDown(0, 0), LeftDown(10, 5), LeftDown(20, 0), RightUp(30, 5)}},
        {"Trace", ID_INSERT_TRACE, SweepSelection::None,
         {LeftDown(1, 302), Move(10, 303), Move(20, 297), LeftDown(36, 304)}},
        {"Move", ID_MODIFY_MOVE, SweepSelection::LineA, {LeftDown(1, 1), LeftUp(6, 4)}},
        {"Rotate", ID_MODIFY_ROTATE, SweepSelection::LineA, {LeftDown(0, 0), LeftDown(0, 7)}},
        {"Scale", ID_MODIFY_SCALE, SweepSelection::LineA, {LeftDown(0, 0), LeftDown(3, 4)}},
        {"Break", ID_MODIFY_BREAK, SweepSelection::LineA, {LeftDown(30, 0), LeftDown(60, 0)}},
        {"Trim", ID_MODIFY_TRIM, SweepSelection::LineA, {LeftDown(50, 40), SweepEsc()}},
        {"Extend", ID_MODIFY_EXTEND, SweepSelection::LineA, {LeftDown(20, 15), SweepEsc()}},
        {"Fillet", ID_MODIFY_FILLET, SweepSelection::None, {LeftDown(90, 0), LeftDown(100, 10)}},
        {"Chamfer", ID_MODIFY_CHAMFER, SweepSelection::None, {LeftDown(90, 0), LeftDown(100, 10)}},
        {"FilletThroughPoint", ID_FILLET_THROUGH_POINT, SweepSelection::None,
         {LeftDown(90, 0), LeftDown(100, 10), LeftDown(91, 9)}},
        {"SmoothEdgeSection", ID_SMOOTH_EDGE_SECTION, SweepSelection::None,
         {LeftDown(20, 300), LeftDown(50, 300), LeftDown(80, 300)}},
        {"ModifyEntity", ID_MODIFY_ENTITY, SweepSelection::LineA, {LeftDown(100, 0.5), LeftDown(110, 5), SweepEsc()}},
        {"EnclosingRectangle", ID_INSERT_MAKE_ENCLOSING_RECTANGLE, SweepSelection::LineA, {LeftDown(10, 0)}},
        {"CutStartPoint", ID_INSERT_CUT_START_POINT, SweepSelection::Square, {LeftDown(220, 5)}},
        {"Paste", ID_EDIT_PASTE, SweepSelection::None, {LeftDown(400, 100)}},
        {"ShiftGroup", ID_MODIFY_SHIFT_GROUP, SweepSelection::None, {LeftDown(-50, -50)}},
        {"WindowPick", ID_EDIT_WINDOW_PICK, SweepSelection::None, {LeftDown(-10, -10), LeftUp(110, 10)}},
        {"ZoomWindow", ID_VIEW_ZOOM_WINDOW, SweepSelection::None, {LeftDown(0, 0), LeftUp(50, 50)}},
        {"Pan", ID_VIEW_PAN, SweepSelection::None, {LeftDown(0, 0), LeftUp(50, 50)}},
        {"InquireDistance", ID_TOOLS_INQUIRE_DISTANCE, SweepSelection::None, {LeftDown(0, 0), LeftDown(3, 4)}},
    };
    return rows;
}

// What interrupts the command.
enum class Interruption { Everything, CloseJob, Quit };

struct SweepCase {
    const SweepRow* row;
    Interruption interruption;
    // The prompt: the interruption comes before this click of the row's events.
    std::size_t prompt;
};

bool IsPrompt(const InputEvent& event)
{
    return event.kind == InputEvent::LeftDown || event.kind == InputEvent::RightUp;
}

std::vector<SweepCase> SweepCases()
{
    std::vector<SweepCase> cases;
    for (const SweepRow& row : SweepRows()) {
        std::size_t prompts = 0;
        for (const InputEvent& event : row.events)
            prompts += IsPrompt(event) ? 1 : 0;
        for (Interruption interruption : {Interruption::Everything, Interruption::CloseJob, Interruption::Quit}) {
            for (std::size_t prompt = 0; prompt < prompts; ++prompt)
                cases.push_back({&row, interruption, prompt});
        }
    }
    return cases;
}

std::string SweepCaseName(const ::testing::TestParamInfo<SweepCase>& info)
{
    static const char* const INTERRUPTIONS[] = {"Everything", "CloseJob", "Quit"};
    return std::string(info.param.row->name) + "_" + INTERRUPTIONS[int(info.param.interruption)] + "AtPrompt" +
           std::to_string(info.param.prompt + 1);
}

// The commands that change the drawing or its layers, or start another command.
constexpr int REFUSED_COMMANDS[] = {ID_EDIT_UNDO,     ID_EDIT_REDO,       ID_EDIT_DELETE,
                                    ID_EDIT_CUT,      ID_EDIT_PASTE,      ID_EDIT_SELECT_ALL,
                                    ID_EDIT_COPY,     ID_SETTINGS_EDIT_LAYERS, ID_INSERT_LINE,
                                    ID_MODIFY_FILLET, ID_FILE_NEW,        ID_FILE_OPEN};

class CommandSweepTest : public AppTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        // A job file to drop on the main window.
        ASSERT_TRUE(CKestrovaDoc().OnSaveDocument(m_dropPath));
    }

    CKestrovaView& View() { return *Active()->GetView(); }
    CKestrovaDoc& Doc() { return Active()->GetDocument(); }

    void Draw(SweepSelection selection)
    {
        CKestrovaDoc& doc = Doc();
        CLayer& part = *View().GetCurrentLayer();
        const auto line = [&part](double x1, double y1, double x2, double y2) -> CEntity& {
            part.AddEntity(std::make_unique<CEntLine>(CPoint2D(x1, y1), CPoint2D(x2, y2)));
            return *part.GetEntities().back();
        };
        CEntity& a = line(0, 0, 100, 0);
        line(100, 0, 100, 100);
        line(50, -50, 50, 50);
        line(20, 10, 20, 50);
        const std::vector<CPoint2D> square{{200, 0}, {220, 0}, {220, 20}, {200, 20}};
        part.AddEntity(CreateEntityFromContour(std::make_unique<CContour2D>(std::span<const CPoint2D>(square), true)));
        CEntity& closed = *part.GetEntities().back();
        std::vector<CPoint2D> edge;
        for (int x = 0; x <= 100; x += 10)
            edge.emplace_back(x, 300 + (x % 20 == 0 ? 0.0 : 0.01));
        doc.GetVectorLayer()->AddEntity(
            CreateEntityFromContour(std::make_unique<CContour2D>(std::span<const CPoint2D>(edge), false)));
        for (const auto& entity : part.GetEntities())
            entity->RecalcExtents();
        doc.RecalcExtents();

        // The clipboard holds line A, for Paste.
        a.Select(true, View().GetViewTag());
        ASSERT_TRUE(View().CopySelectionToClipboardFile());
        View().DeselectAll();
        if (selection == SweepSelection::LineA)
            a.Select(true, View().GetViewTag());
        else if (selection == SweepSelection::Square)
            closed.Select(true, View().GetViewTag());
        doc.GetUndoManager().Clear();
    }

    QByteArray JobBytes()
    {
        CArchive archive = CArchive::ForStoring();
        Doc().Serialize(archive);
        return archive.Data();
    }

    // Sends a dropped job file to the main window.
    // Everything a user may try while a command waits or a drag is held: each is refused.
    void TryEverything()
    {
        const qsizetype jobs = Frame().GetChildFrames().size();
        for (int id : REFUSED_COMMANDS)
            EXPECT_FALSE(Run(id)) << "command " << id << " ran";
        DropFile(m_dropPath);
        EXPECT_EQ(Frame().GetChildFrames().size(), jobs) << "the dropped job was opened";
    }

    // Runs the row's command with the action before the given prompt (none: no action).
    void RunRow(const SweepRow& row, std::optional<std::size_t> prompt, std::function<void()> action)
    {
        CScriptedInput input(View());
        std::size_t seen = 0;
        for (const InputEvent& event : row.events) {
            if (IsPrompt(event) && prompt == seen++)
                input.Add({Act(action)});
            input.Add({event});
        }
        EXPECT_TRUE(Run(row.command));
        EXPECT_EQ(g_currentCommand, CMD_NONE);
    }

    // The drawing after the row's command ran undisturbed, and its undo steps undone.
    struct Outcome {
        QByteArray after;
        QByteArray before;
    };
    Outcome Undisturbed(const SweepRow& row)
    {
        Draw(row.selection);
        Outcome outcome;
        outcome.before = JobBytes();
        RunRow(row, std::nullopt, {});
        outcome.after = JobBytes();
        return outcome;
    }

    // At most one undo step, and it gives the drawing back byte for byte.
    void ExpectOneUndoStepBackTo(const QByteArray& before)
    {
        CUndoManager& undo = Doc().GetUndoManager();
        if (undo.CanUndo()) {
            ASSERT_TRUE(undo.Undo());
        }
        EXPECT_FALSE(undo.CanUndo()) << "more than one undo step";
        EXPECT_EQ(JobBytes(), before);
    }

    QString m_dropPath = m_installation.Path(QStringLiteral("dropped.prj"));
};

class CommandSweep : public CommandSweepTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(CommandSweep, NothingChangesTheDrawingUnderAWaitingCommand)
{
    const SweepCase& sweep = GetParam();
    const SweepRow& row = *sweep.row;
    if (sweep.interruption == Interruption::Everything) {
        const Outcome undisturbed = Undisturbed(row);
        // A new job window with the same drawing (and the same job date: a second may
        // have passed), for the interrupted run.
        const CJobInfo jobInfo = Doc().GetJobInfo();
        ASSERT_TRUE(Run(ID_FILE_NEW));
        Doc().GetJobInfo() = jobInfo;
        Draw(row.selection);
        ASSERT_EQ(JobBytes(), undisturbed.before);
        RunRow(row, sweep.prompt, [this] { TryEverything(); });
        EXPECT_EQ(JobBytes(), undisturbed.after) << "the interruption changed what the command did";
        ExpectOneUndoStepBackTo(undisturbed.before);
        return;
    }

    // Closing cancels the command; the window (or the program) closes once it returned.
    Draw(row.selection);
    MessageRecorder no({IDNO, IDNO, IDNO});
    QPointer<CChildFrame> job = Active();
    const bool quit = sweep.interruption == Interruption::Quit;
    RunRow(row, sweep.prompt, [this, job, quit] {
        if (quit)
            Frame().close();
        else
            job->close();
    });
    EXPECT_FALSE(job.isNull());
    QCoreApplication::processEvents();
    ProcessDeletions();
    EXPECT_TRUE(job.isNull());
    if (quit) {
        EXPECT_FALSE(Frame().isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandSweep, ::testing::ValuesIn(SweepCases()), SweepCaseName);

// The context menu of another job window offers nothing that the route would refuse.
TEST_F(CommandSweepTest, TheContextMenuOfAnotherJobFollowsTheWaitingCommand)
{
    Draw(SweepSelection::LineA);
    CKestrovaView& other = View();
    const auto enabled = [&other] {
        std::map<int, bool> states;
        for (const CCmdUI& ui : other.GetContextMenuStates())
            states[ui.GetId()] = ui.IsEnabled();
        return states;
    };
    ASSERT_TRUE(enabled()[ID_EDIT_DELETE]);
    ASSERT_TRUE(Run(ID_FILE_NEW));
    RunRow(SweepRows().front(), 0, [&enabled] {
        for (const auto& [id, on] : enabled())
            EXPECT_FALSE(on) << "command " << id << " is offered";
    });
    EXPECT_TRUE(enabled()[ID_EDIT_DELETE]);
}

// The drag-move of a selected entity: press, the interruption, move, release.
class DragSweepTest : public CommandSweepTest {
protected:
    QPoint Pixel(const CPoint2D& point) { return View().GetMapping().ModelToDevice(point); }

    // Drags line A by (20, 30) with the action between the press and the move.
    void DragLineA(const std::function<void()>& action)
    {
        QWidget* area = View().viewport();
        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, Pixel({30, 0}));
        action();
        QTest::mouseMove(area, Pixel({60, 15}));
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, Pixel({70, 30}));
    }
};

TEST_F(DragSweepTest, NothingChangesTheDrawingWhileADragIsHeld)
{
    Draw(SweepSelection::None);
    const QByteArray before = JobBytes();
    DragLineA([] {});
    const QByteArray undisturbed = JobBytes();
    ASSERT_NE(undisturbed, before) << "the drag moved nothing";

    const CJobInfo jobInfo = Doc().GetJobInfo();
    ASSERT_TRUE(Run(ID_FILE_NEW));
    Doc().GetJobInfo() = jobInfo;
    Draw(SweepSelection::None);
    DragLineA([this] {
        EXPECT_TRUE(IsInputHeld());
        TryEverything();
        // The keys of the shortcuts reach the view while the button is held.
        QTest::keyClick(View().viewport(), Qt::Key_Delete);
        QTest::keyClick(View().viewport(), Qt::Key_Z, Qt::ControlModifier);
    });
    EXPECT_FALSE(IsInputHeld());
    EXPECT_EQ(JobBytes(), undisturbed);
    ExpectOneUndoStepBackTo(before);
}

TEST_F(DragSweepTest, ClosingTheJobWindowDuringADragReleasesIt)
{
    Draw(SweepSelection::None);
    MessageRecorder no({IDNO});
    QPointer<CChildFrame> job = Active();
    QWidget* area = View().viewport();
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, Pixel({30, 0}));
    ASSERT_TRUE(IsInputHeld());
    job->close();
    ProcessDeletions();
    EXPECT_TRUE(job.isNull());
    EXPECT_FALSE(IsInputHeld());
}
} // namespace

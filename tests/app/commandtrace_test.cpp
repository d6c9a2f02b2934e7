#include "apptest.h"

#include "document/snapshotfolder.h"
#include "entities/entitylist.h"
#include "entities/entline.h"
#include "entities/entpicture.h"
#include "entities/layer.h"
#include "platform/archive.h"
#include "platform/messages.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "support/modaldriver.h"
#include "support/scriptedinput.h"
#include "view/commandtable.h"
#include "view/input/inputbar.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

// A command that changes nothing leaves no trace: the job's bytes, what can be undone and
// redone (the very snapshot files), the modified mark and so the question on closing stay
// as they were, whatever state the job was in and whichever job is active when the
// command ends. A command that changes something leaves exactly one step, which Undo
// takes back and Redo brings back, ends what could be redone and marks its job. So do the
// job's changes besides the drawing commands: imports, the layer box, the job's
// properties, the reference points and edge detection.

namespace {
using script::Act;
using script::Key;
using script::LeftDown;

// The states a command finds its job in. The undo steps are a command's each, drawing a
// line on the edge layer.
enum class JobStart { Saved, Changed, AfterAnUndo, FullList, TwoJobs };

struct StartRow {
    const char* name;
    JobStart start;
    // The steps to undo and to redo the command finds.
    int undoSteps;
    int redoSteps;
    // Whether the job is marked modified, so that closing asks to save it.
    bool modified;
};

// With two jobs the command begins in the first, saved, and the second, new, becomes the
// active one before the command ends.
const StartRow STARTS[] = {
    {"Saved", JobStart::Saved, 1, 0, false},
    {"Changed", JobStart::Changed, 2, 0, true},
    {"AfterAnUndo", JobStart::AfterAnUndo, 1, 1, true},
    {"FullList", JobStart::FullList, CUndoManager::MAX_ENTRIES, 0, true},
    {"TwoJobs", JobStart::TwoJobs, 1, 0, false},
};

class CommandTraceTest;

// One command as a user runs it to its end. meanwhile runs just before the user's last
// action (the last event, or the dialog's last click).
struct TraceRow {
    const char* name;
    // Builds what the command works on, before the job gets its undo steps.
    std::function<void(CommandTraceTest&)> prepare;
    // Whether the command works on a selection of everything.
    bool selectAll;
    std::function<void(CommandTraceTest&, const std::function<void()>& meanwhile)> run;
    std::vector<int> messages;
    // Whether the command changes the job.
    bool changes;
};

class CommandTraceTest : public AppTest {
public:
    using AppTest::m_installation;
    using AppTest::Run;

    void SetUp() override
    {
        ASSERT_TRUE(Start());
        m_job = Active();
    }

    CKestrovaView& View() { return *m_job->GetView(); }
    CKestrovaDoc& Doc() { return m_job->GetDocument(); }
    CLayer& Part() { return *Doc().GetLayer(Doc().GetPartLayerIndex()); }
    void AddLine(CLayer& layer, double x1, double y1, double x2, double y2)
    {
        layer.AddEntity(std::make_unique<CEntLine>(CPoint2D(x1, y1), CPoint2D(x2, y2)));
    }

    // Runs the command on the scripted events, with meanwhile before the last one.
    void RunScript(int command, const std::vector<InputEvent>& events, const std::function<void()>& meanwhile)
    {
        CScriptedInput input(View());
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (i + 1 == events.size())
                input.Add({Act(meanwhile)});
            input.Add({events[i]});
        }
        EXPECT_TRUE(Run(command));
        EXPECT_EQ(input.Endings(), 0) << "the command asked for more than the script gives";
        EXPECT_EQ(g_currentCommand, CMD_NONE);
    }
    // Types into the Input Bar's R field, as the user does before a click.
    InputEvent TypeR(const char* text)
    {
        return Act([this, text] { View().GetInputBar()->SetFieldText(FIELD_R, QString::fromLatin1(text)); });
    }

    // Brings the job into the state, through commands as a user would.
    void StartFrom(JobStart start)
    {
        const int changes = start == JobStart::FullList ? CUndoManager::MAX_ENTRIES + 1
                            : start == JobStart::Changed || start == JobStart::AfterAnUndo ? 2
                                                                                             : 1;
        for (int i = 0; i < changes; ++i) {
            const CommandScope line(CMD_LINE);
            AddLine(*Doc().GetVectorLayer(), i, 500, i, 510);
        }
        if (start == JobStart::AfterAnUndo) {
            ASSERT_TRUE(Run(ID_EDIT_UNDO));
        }
        if (start == JobStart::Saved || start == JobStart::TwoJobs) {
            ASSERT_TRUE(Doc().OnSaveDocument(m_installation.Path(QStringLiteral("job.prj"))));
        }
        if (start == JobStart::TwoJobs) {
            ASSERT_TRUE(Run(ID_FILE_NEW));
            m_other = Active();
            Frame().GetMdiArea()->setActiveSubWindow(m_job);
            ASSERT_EQ(Active(), m_job);
        }
    }
    // What runs while the command waits for the user's last action.
    std::function<void()> Meanwhile()
    {
        CChildFrame* other = m_other;
        return [this, other] {
            if (other != nullptr)
                Frame().GetMdiArea()->setActiveSubWindow(other);
        };
    }

    QByteArray JobBytes()
    {
        CArchive archive = CArchive::ForStoring();
        Doc().Serialize(archive);
        return archive.Data();
    }
    static QStringList SnapshotFiles()
    {
        return QDir(UndoSnapshotFolder()).entryList({QStringLiteral("ZN_*.tmp")}, QDir::Files);
    }
    bool UndoEnabled() { return Frame().UpdateCommand(ID_EDIT_UNDO).IsEnabled(); }
    // Closes the program as the user does; answers whether it asked to save a job (the
    // question is cancelled, which keeps the program and its jobs).
    bool CloseAsksToSave()
    {
        MessageRecorder cancel({IDCANCEL, IDCANCEL});
        Frame().close();
        QCoreApplication::processEvents();
        return cancel.Ids() == std::vector<int>{IDP_ASK_TO_SAVE};
    }
    // Runs the command, whose file dialog is answered with the file once meanwhile ran:
    // choosing the file is the user's last action.
    void RunChoosing(int command, const QString& file, const std::function<void()>& meanwhile)
    {
        struct Chooser : IFileChooser {
            QString ChooseFileToOpen(const FileDialogRequest&) override
            {
                meanwhile();
                return file;
            }
            QString ChooseFileToSave(const FileDialogRequest&) override { return {}; }
            QString file;
            std::function<void()> meanwhile;
        } chooser;
        chooser.file = file;
        chooser.meanwhile = meanwhile;
        IFileChooser* previous = SetFileChooser(&chooser);
        EXPECT_TRUE(Run(command));
        SetFileChooser(previous);
    }
    // Answers the General Information dialog, once meanwhile ran, with OK after typing the
    // customer (nothing typed for an empty one).
    static void AnswerGeneralInformation(const QString& customer, const std::function<void()>& meanwhile)
    {
        WhenModalShows(QStringLiteral("259"), [customer, meanwhile](QDialog& dialog) {
            meanwhile();
            if (!customer.isEmpty())
                TypeInto(Child<QLineEdit>(dialog, QStringLiteral("161")), customer);
            Click(dialog, QStringLiteral("1"));
        });
    }
    // Undoes everything there is; answers how many steps it took.
    int UndoAll()
    {
        int steps = 0;
        while (Doc().GetUndoManager().Undo())
            ++steps;
        return steps;
    }

    CChildFrame* m_job = nullptr;
    CChildFrame* m_other = nullptr;
};

void PrintTo(const StartRow& row, std::ostream* out) { *out << row.name; }
void PrintTo(const TraceRow& row, std::ostream* out) { *out << row.name; }

// Two lines of "Part" that meet in a right corner at (100, 0).
void RightCorner(CommandTraceTest& t)
{
    t.AddLine(t.Part(), 0, 0, 100, 0);
    t.AddLine(t.Part(), 100, 0, 100, 100);
}

// A picture of a dark block on a light ground, loaded into the job: a picture to pick the
// reference points on and, taken as the rectified one at a pixel a millimetre, to trace.
void LoadBlockPicture(CommandTraceTest& t)
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(230, 230, 230));
    for (int y = 20; y < 60; ++y) {
        for (int x = 30; x < 90; ++x)
            image.setPixelColor(x, y, QColor(20, 20, 20));
    }
    const QString path = t.m_installation.Path(QStringLiteral("block.bmp"));
    ASSERT_TRUE(image.save(path));
    std::unique_ptr<CEntPicture> picture = CEntPicture::FromFile(path);
    ASSERT_TRUE(picture);
    t.Doc().GetPictureLayer()->AddEntity(std::move(picture));
    t.Doc().SetPicturePath(path);
    t.Doc().SetRectifiedPicturePath(path);
    t.Doc().SetScaleX(1.0);
    t.Doc().SetScaleY(1.0);
}

// A user layer "Cut" that is hidden.
void AddHiddenLayer(CommandTraceTest& t)
{
    auto layer = std::make_unique<CLayer>(QStringLiteral("Cut"), QString(), 0, 0, 0, 0, false);
    layer->SetVisible(false);
    t.Doc().AddLayer(std::move(layer));
    t.View().OnActivateView(true);
}

// A file the imports are given: a DXF drawing of two lines, a point list of three points,
// and a file that is neither.
QString DxfFile(CommandTraceTest& t)
{
    CKestrovaDoc drawing;
    t.AddLine(*drawing.GetLayer(drawing.GetPartLayerIndex()), 0, 0, 50, 0);
    t.AddLine(*drawing.GetLayer(drawing.GetPartLayerIndex()), 50, 0, 50, 30);
    const QString path = t.m_installation.Path(QStringLiteral("drawing.dxf"));
    EXPECT_TRUE(drawing.ExportDxf(path));
    return path;
}
QString PointListFile(CommandTraceTest& t)
{
    return t.m_installation.WriteFile(QStringLiteral("points.txt"), "PT X0 Y0\nPT X40 Y10\nPT X80 Y0\n");
}
QString NoDrawingFile(CommandTraceTest& t)
{
    return t.m_installation.WriteFile(QStringLiteral("notes.dxf"), "no drawing\n");
}

TraceRow Import(const char* name, int command, QString (*file)(CommandTraceTest&), std::vector<int> messages,
                bool changes)
{
    return {name, nullptr, false,
            [command, file](CommandTraceTest& t, const std::function<void()>& meanwhile) {
                t.RunChoosing(command, file(t), meanwhile);
            },
            std::move(messages), changes};
}

TraceRow PropertiesClosedWithOk(const char* name, const char* customer, bool changes)
{
    return {name, nullptr, false,
            [customer](CommandTraceTest& t, const std::function<void()>& meanwhile) {
                CommandTraceTest::AnswerGeneralInformation(QString::fromLatin1(customer), meanwhile);
                EXPECT_TRUE(t.Run(ID_FILE_PROPERTIES));
            },
            {}, changes};
}

TraceRow PolygonRefused(const char* name, const char* sides, int message)
{
    return {name, nullptr, false,
            [sides](CommandTraceTest& t, const std::function<void()>& meanwhile) {
                // The refused count waits to be put right; Esc then ends the command.
                t.RunScript(ID_INSERT_POLYGON, {LeftDown(0, 0), t.TypeR(sides), LeftDown(10, 0), Key(Qt::Key_Escape)},
                            meanwhile);
            },
            {message}, false};
}

const std::vector<TraceRow>& TraceRows()
{
    static const std::vector<TraceRow> rows{
        {"LineEscBeforeAnyPoint", nullptr, false,
         [](CommandTraceTest& t, const std::function<void()>& meanwhile) {
             t.RunScript(ID_INSERT_LINE, {Key(Qt::Key_Escape)}, meanwhile);
         },
         {}, false},
        {"PropertiesCancelled", RightCorner, true,
         [](CommandTraceTest& t, const std::function<void()>& meanwhile) {
             WhenModalShows(QStringLiteral("466"), [meanwhile](QDialog& dialog) {
                 meanwhile();
                 Click(dialog, QStringLiteral("2"));
             });
             EXPECT_TRUE(t.Run(ID_MODIFY_PROPERTIES));
         },
         {}, false},
        PolygonRefused("PolygonOfThreeSides", "3", IDS_POLYGON_TOO_FEW_SIDES),
        PolygonRefused("PolygonOf1001Sides", "1001", IDS_POLYGON_TOO_MANY_SIDES),
        PolygonRefused("PolygonOfNoNumber", "abc", IDP_PARSE_INT),
        PolygonRefused("PolygonOfAnEmptiedField", "", IDP_PARSE_INT),
        {"ScaleByZero", RightCorner, true,
         [](CommandTraceTest& t, const std::function<void()>& meanwhile) {
             t.RunScript(ID_MODIFY_SCALE,
                         {LeftDown(0, 0), script::Submit(t.View(), {QString(), QString(), QString(), QString(),
                                                                     QStringLiteral("0"), QString()})},
                         meanwhile);
         },
         {IDS_SCALE_FACTOR_TOO_SMALL}, false},
        {"FilletEsc", RightCorner, false,
         [](CommandTraceTest& t, const std::function<void()>& meanwhile) {
             t.RunScript(ID_MODIFY_FILLET, {LeftDown(90, 0), Key(Qt::Key_Escape)}, meanwhile);
         },
         {}, false},
        // The layer "Part" holds as many entities as a job file stores in a layer.
        {"LineOnAFullLayer",
         [](CommandTraceTest& t) {
             while (t.Part().GetCount() < MAX_ENTITY_LIST_COUNT)
                 t.AddLine(t.Part(), 0, -1000, 1, -1001);
         },
         false,
         [](CommandTraceTest& t, const std::function<void()>& meanwhile) {
             t.RunScript(ID_INSERT_LINE, {LeftDown(0, 0), LeftDown(30, 40)}, meanwhile);
         },
         {IDS_LAYER_FULL}, false},
        {"LineDrawn", nullptr, false,
         [](CommandTraceTest& t, const std::function<void()>& meanwhile) {
             t.RunScript(ID_INSERT_LINE, {LeftDown(0, 50), LeftDown(30, 80)}, meanwhile);
         },
         {}, true},
        Import("ImportDxf", ID_FILE_IMPORT_DXF, DxfFile, {}, true),
        Import("ImportDxfRefused", ID_FILE_IMPORT_DXF, NoDrawingFile, {IDS_CANNOT_OPEN_INPUT_FILE}, false),
        Import("ImportPointList", ID_FILE_IMPORT_POINT_LIST, PointListFile, {}, true),
        PropertiesClosedWithOk("PropertiesChanged", "Tamberu", true),
        PropertiesClosedWithOk("PropertiesUnchanged", "", false),
        // The General Information dialog of Load a Picture, and no picture chosen.
        {"LoadPictureWithoutAPicture", nullptr, false,
         [](CommandTraceTest& t, const std::function<void()>& meanwhile) {
             CommandTraceTest::AnswerGeneralInformation(QStringLiteral("Tamberu"), meanwhile);
             EXPECT_TRUE(t.Run(ID_TOOLS_LOAD_PICTURE));
         },
         {}, true},
        // Choosing the layer is the user's last action: the other job becomes active after it.
        {"HiddenLayerMadeCurrent", AddHiddenLayer, false,
         [](CommandTraceTest& t, const std::function<void()>& meanwhile) {
             QComboBox& layers = *t.View().GetInputBar()->GetLayerList();
             const int cut = layers.findText(QStringLiteral("Cut"));
             ASSERT_GE(cut, 0);
             layers.setCurrentIndex(cut);
             emit layers.activated(cut);
             EXPECT_TRUE(t.Doc().GetLayer(t.Doc().FindLayer(QStringLiteral("Cut")))->IsVisible());
             meanwhile();
         },
         {}, true},
        {"ReferencePointPicked", LoadBlockPicture, false,
         [](CommandTraceTest& t, const std::function<void()>& meanwhile) {
             t.RunScript(ID_REFERENCES_SELECT_POINT_1, {LeftDown(10, 70)}, meanwhile);
             EXPECT_TRUE(t.Doc().GetRefRect().IsPointSet(0));
         },
         {}, true},
        // Edge detection runs at once: the other job becomes active after it.
        {"EdgeDetection", LoadBlockPicture, false,
         [](CommandTraceTest& t, const std::function<void()>& meanwhile) {
             EXPECT_TRUE(t.Run(ID_TOOLS_EDGE_DETECTION));
             EXPECT_EQ(t.Doc().GetVectorLayer()->GetCount(), 1);
             meanwhile();
         },
         {}, true},
    };
    return rows;
}

class CommandTrace : public CommandTraceTest, public ::testing::WithParamInterface<std::tuple<StartRow, TraceRow>> {};

TEST_P(CommandTrace, OnlyAChangeLeavesATrace)
{
    const auto& [start, row] = GetParam();
    if (row.prepare)
        row.prepare(*this);
    StartFrom(start.start);
    if (row.selectAll)
        Doc().SelectAll(View().GetViewTag(), true);
    CUndoManager& undo = Doc().GetUndoManager();
    ASSERT_EQ(undo.CanUndo(), start.undoSteps > 0);
    ASSERT_EQ(undo.CanRedo(), start.redoSteps > 0);
    ASSERT_EQ(Doc().IsModified(), start.modified);
    const QByteArray bytes = JobBytes();
    const QStringList files = SnapshotFiles();
    MessageRecorder messages;

    row.run(*this, Meanwhile());

    EXPECT_EQ(messages.Ids(), row.messages);
    if (m_other != nullptr) {
        EXPECT_EQ(Active(), m_other);
        EXPECT_FALSE(m_other->GetDocument().IsModified());
        EXPECT_FALSE(m_other->GetDocument().GetUndoManager().CanUndo());
    }
    if (!row.changes) {
        EXPECT_EQ(JobBytes(), bytes);
        EXPECT_EQ(SnapshotFiles(), files) << "a step was added or dropped";
        EXPECT_EQ(undo.CanUndo(), start.undoSteps > 0);
        EXPECT_EQ(undo.CanRedo(), start.redoSteps > 0);
        EXPECT_EQ(Doc().IsModified(), start.modified);
        EXPECT_EQ(CloseAsksToSave(), start.modified);
        return;
    }
    const QByteArray changed = JobBytes();
    EXPECT_NE(changed, bytes);
    EXPECT_TRUE(undo.CanUndo());
    EXPECT_FALSE(undo.CanRedo()) << "what was undone can no longer be redone";
    EXPECT_TRUE(Doc().IsModified());
    ASSERT_TRUE(CloseAsksToSave());
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(JobBytes(), bytes);
    ASSERT_TRUE(undo.Redo());
    EXPECT_EQ(JobBytes(), changed) << "Redo does not bring the change back";
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(1 + UndoAll(), std::min(start.undoSteps + 1, int(CUndoManager::MAX_ENTRIES)));
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandTrace,
                         ::testing::Combine(::testing::ValuesIn(STARTS), ::testing::ValuesIn(TraceRows())),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param).name) + "_" + std::get<0>(info.param).name;
                         });

// The picture layer, made unlocked, pickable and current, takes a fillet like any other
// layer; undo snapshots leave that layer's entities out, and the fillet is a change all the
// same: Undo is offered, the job is marked, and closing asks to save it.
TEST_F(CommandTraceTest, AFilletOnThePictureLayerIsAChange)
{
    CLayer& picture = *Doc().GetPictureLayer();
    picture.SetLocked(false);
    picture.SetPickable(true);
    View().SetCurrentLayerIndex(Doc().FindLayer(QStringLiteral("__Picture")));
    AddLine(picture, 0, 0, 100, 0);
    AddLine(picture, 100, 0, 100, 100);
    ASSERT_TRUE(Doc().OnSaveDocument(m_installation.Path(QStringLiteral("picture.prj"))));
    const QByteArray bytes = JobBytes();
    CKestrovaView::SetCornerDistance(CKestrovaView::DEFAULT_CORNER_DISTANCE);

    RunScript(ID_MODIFY_FILLET, {LeftDown(90, 0), LeftDown(100, 10)}, [] {});

    EXPECT_EQ(picture.GetCount(), 3) << "no fillet";
    EXPECT_NE(JobBytes(), bytes);
    EXPECT_TRUE(UndoEnabled());
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(CloseAsksToSave());
}

} // namespace

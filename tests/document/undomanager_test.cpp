#include "entities/entitylist.h"
#include "entities/entline.h"
#include "entities/entmarker.h"
#include "entities/entpicture.h"
#include "jobtest.h"
#include "resources/stringids.h"
#include "support/picturefiles.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <tuple>

namespace {

// An editing command as the command scope runs it: the snapshot first, then the change,
// here one more line on the part layer, so that the line count tells the state.
class Undo : public JobTest {
protected:
    void Command(CKestrovaDoc& doc, int index = 1)
    {
        ASSERT_TRUE(doc.GetUndoManager().TakeSnapshot(index));
        const int n = PartLayer(doc).GetCount();
        AddLine(PartLayer(doc), n, 0, n, 10);
    }
    int State(CKestrovaDoc& doc) { return PartLayer(doc).GetCount(); }

    // A folder of the name in the temporary folder, open to this user only, holding a
    // snapshot as a run leaves it.
    void MakeSnapshotFolder(const QString& name)
    {
        const QDir temp(UserSnapshotFolders());
        EXPECT_TRUE(temp.mkdir(name));
        QFile::setPermissions(temp.filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile file(temp.filePath(name + QStringLiteral("/ZN_1.tmp")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(13, 'x'));
    }

    CKestrovaDoc m_doc;
    CUndoManager& m_undo = m_doc.GetUndoManager();
};

TEST_F(Undo, KeepsTheNewestSixteenSteps)
{
    for (int i = 0; i < 20; ++i)
        Command(m_doc);
    EXPECT_EQ(SnapshotFiles().size(), 16);
    for (int step = 1; step <= 16; ++step) {
        ASSERT_TRUE(m_undo.CanUndo()) << step;
        ASSERT_TRUE(m_undo.Undo()) << step;
        EXPECT_EQ(State(m_doc), 20 - step);
    }
    EXPECT_FALSE(m_undo.CanUndo());
    EXPECT_FALSE(m_undo.Undo());
    EXPECT_EQ(State(m_doc), 4);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(SnapshotFiles().size(), 17); // with the present state
}

// A snapshot is read back a piece at a time: one many pieces long restores the job it
// was taken of.
TEST_F(Undo, SnapshotLongerThanManyReadPiecesRestoresTheJob)
{
    for (int i = 0; i < 25000; ++i)
        AddLine(PartLayer(m_doc), i, 0.25 * i, i + 2, 9);
    PartLayer(m_doc).GetEntity(4321)->SetName(QStringLiteral("the one"));
    const QByteArray before = JobArchive(m_doc);
    ASSERT_GT(before.size(), 5 * CArchive::READ_PIECE);
    Command(m_doc);
    ASSERT_TRUE(m_undo.Undo());
    EXPECT_EQ(JobArchive(m_doc), before);
}

// What a change that changed nothing must leave as it found it: the files of the list (no
// step added, none pushed out, nothing that could be redone dropped), what can be undone
// and redone, and the modified mark.
struct ListState {
    QStringList files;
    bool canUndo = false;
    bool canRedo = false;
    bool modified = false;
    bool operator==(const ListState&) const = default;
};

void PrintTo(const ListState& state, std::ostream* out)
{
    *out << state.files.size() << " files, undo " << state.canUndo << ", redo " << state.canRedo << ", modified "
         << state.modified;
}

// The lists a change can find: after a save, after changes, after an Undo, full.
struct ListStart {
    const char* name;
    int commands;
    int undos;
    bool saved;
};

const ListStart LIST_STARTS[] = {
    {"Saved", 1, 0, true},
    {"Changed", 2, 0, false},
    {"AfterAnUndo", 2, 1, false},
    {"Full", CUndoManager::MAX_ENTRIES + 1, 0, false},
};

// One change of the document inside a step, and whether it must count as one.
struct StepChange {
    const char* name;
    std::function<void(CKestrovaDoc&)> change;
    bool changes;
};

QByteArray SnapshotArchive(CKestrovaDoc& doc)
{
    CArchive archive = CArchive::ForStoring();
    doc.SerializeSnapshot(archive);
    return archive.Data();
}

CEntity& FirstPartEntity(CKestrovaDoc& doc) { return *PartLayer(doc).GetEntity(0); }

const StepChange STEP_CHANGES[] = {
    {"Nothing", [](CKestrovaDoc&) {}, false},
    // What a command marks on its own counts for nothing by itself.
    {"OnlyTheModifiedMark", [](CKestrovaDoc& doc) { doc.SetModifiedFlag(); }, false},
    {"OnlyTheModifiedMarkTakenAway", [](CKestrovaDoc& doc) { doc.SetModifiedFlag(false); }, false},
    {"ALineAddedAndTakenAway",
     [](CKestrovaDoc& doc) {
         CEntity* line = AddLine(PartLayer(doc), 1, 2, 3, 4);
         doc.SetModifiedFlag();
         PartLayer(doc).RemoveEntity(line);
     },
     false},
    {"ASelection", [](CKestrovaDoc& doc) { FirstPartEntity(doc).Select(true, 1); }, false},
    {"ALine", [](CKestrovaDoc& doc) { AddLine(PartLayer(doc), 1, 2, 3, 4); }, true},
    // The same length of job, one coordinate different.
    {"ACoordinate",
     [](CKestrovaDoc& doc) {
         static_cast<CEntLine&>(FirstPartEntity(doc)).SetPoints(CPoint2D(0, 0), CPoint2D(0, 11));
     },
     true},
    {"AnEntityName", [](CKestrovaDoc& doc) { FirstPartEntity(doc).SetName(QStringLiteral("a")); }, true},
    {"TheJobRecord", [](CKestrovaDoc& doc) { doc.GetJobInfo().SetCustomerName(QStringLiteral("Tamberu")); }, true},
    {"ThePixelSize", [](CKestrovaDoc& doc) { doc.SetPixelSize(0.5); }, true},
    // The snapshot leaves the picture layer's entities out; the step sees them all the same.
    {"ALineOnThePictureLayer", [](CKestrovaDoc& doc) { AddLine(*doc.GetPictureLayer(), 1, 2, 3, 4); }, true},
    {"ALineOnThePictureLayerMoved",
     [](CKestrovaDoc& doc) {
         static_cast<CEntLine&>(*doc.GetPictureLayer()->GetEntity(1)).SetPoints(CPoint2D(5, 5), CPoint2D(6, 6));
     },
     true},
    {"ThePictureLayerUnlocked", [](CKestrovaDoc& doc) { doc.GetPictureLayer()->SetLocked(false); }, true},
};

void PrintTo(const ListStart& start, std::ostream* out) { *out << start.name; }
void PrintTo(const StepChange& change, std::ostream* out) { *out << change.name; }

class UndoStepTable : public Undo, public ::testing::WithParamInterface<std::tuple<ListStart, StepChange>> {
protected:
    ListState StateOfList()
    {
        return {SnapshotFiles(), m_undo.CanUndo(), m_undo.CanRedo(), m_doc.IsModified()};
    }
};

// A change becomes a step only when the document changed: then exactly as TakeSnapshot
// makes one (what could be redone goes, a full list loses its oldest step, the job is
// marked) and Undo gives the document back byte for byte; otherwise the list, its files
// and the modified mark are exactly what they were.
TEST_P(UndoStepTable, AChangeIsAStepOnlyWhenTheDocumentChanged)
{
    const auto& [start, change] = GetParam();
    m_doc.GetPictureLayer()->AddEntity(std::make_unique<CEntPicture>());
    AddLine(*m_doc.GetPictureLayer(), 1, 1, 2, 2);
    for (int i = 0; i < start.commands; ++i)
        Command(m_doc);
    for (int i = 0; i < start.undos; ++i) {
        ASSERT_TRUE(m_undo.Undo());
    }
    if (start.saved) {
        ASSERT_TRUE(m_doc.OnSaveDocument(FilePath(QStringLiteral("saved.prj"))));
    }
    const ListState before = StateOfList();
    const QByteArray snapshot = SnapshotArchive(m_doc);
    const int steps = std::min(start.commands, int(CUndoManager::MAX_ENTRIES)) - start.undos;

    {
        const CUndoStep step(m_undo, 5);
        change.change(m_doc);
    }

    if (!change.changes) {
        EXPECT_EQ(StateOfList(), before);
        EXPECT_TRUE(m_messages.Ids().empty());
        return;
    }
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_FALSE(m_undo.CanRedo());
    const QStringList files = SnapshotFiles();
    // The redo part and the present state went; a full list lost its oldest step.
    EXPECT_EQ(files.size(), std::min(steps + 1, int(CUndoManager::MAX_ENTRIES)));
    ASSERT_TRUE(m_undo.Undo());
    // All but the picture layer's entities, which Undo keeps as they are now.
    EXPECT_EQ(SnapshotArchive(m_doc), snapshot);
    int undone = 1;
    while (m_undo.Undo())
        ++undone;
    EXPECT_EQ(undone, std::min(steps + 1, int(CUndoManager::MAX_ENTRIES)));
}

INSTANTIATE_TEST_SUITE_P(Steps, UndoStepTable,
                         ::testing::Combine(::testing::ValuesIn(LIST_STARTS), ::testing::ValuesIn(STEP_CHANGES)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A step's file holds all of the document while the step is open; the step it becomes
// holds the snapshot alone, as every other step does.
TEST_F(Undo, AStepThatBecameRealHoldsTheSnapshotAlone)
{
    AddLine(*m_doc.GetPictureLayer(), 1, 1, 2, 2);
    const CUndoSnapshot plain = m_undo.WriteSnapshot(5);
    const QByteArray snapshot = FileBytes(plain.path);
    QFile::remove(plain.path);
    {
        const CUndoStep step(m_undo, 5);
        const QStringList open = SnapshotFiles();
        ASSERT_EQ(open.size(), 1);
        EXPECT_GT(QFileInfo(SnapshotPath(open.constFirst())).size(), snapshot.size());
        AddLine(PartLayer(m_doc), 0, 0, 5, 5);
    }
    const QStringList steps = SnapshotFiles();
    ASSERT_EQ(steps.size(), 1);
    EXPECT_EQ(FileBytes(SnapshotPath(steps.constFirst())), snapshot);
}

// A job whose picture layer holds a photograph, as Load a Picture leaves it, and what a
// change does to that photograph.
struct PictureChange {
    const char* name;
    // Given the job and the file of another photograph that differs from the job's in its
    // pixels alone: the same size, file length and title.
    std::function<void(CKestrovaDoc&, const QString& other)> change;
    bool changes;
};

CEntPicture& PictureOf(CKestrovaDoc& doc) { return static_cast<CEntPicture&>(*doc.GetPictureLayer()->GetEntity(0)); }

// The photograph of the file where the job's photograph was.
void ReplacePicture(CKestrovaDoc& doc, const QString& path)
{
    CLayer& layer = *doc.GetPictureLayer();
    layer.RemoveEntity(layer.GetEntity(0));
    layer.AddEntity(CEntPicture::FromFile(path));
}

const PictureChange PICTURE_CHANGES[] = {
    {"Nothing", [](CKestrovaDoc&, const QString&) {}, false},
    {"ALine", [](CKestrovaDoc& doc, const QString&) { AddLine(PartLayer(doc), 1, 2, 3, 4); }, true},
    // The same bytes in a buffer of their own are the same photograph.
    {"ThePhotographReadAgain",
     [](CKestrovaDoc& doc, const QString&) { ReplacePicture(doc, doc.GetPicturePath()); }, false},
    {"AnotherPhotograph", [](CKestrovaDoc& doc, const QString& other) { ReplacePicture(doc, other); }, true},
    {"ThePhotographScaled", [](CKestrovaDoc& doc, const QString&) { PictureOf(doc).Scale(CPoint2D(), 2.0); }, true},
};

void PrintTo(const PictureChange& change, std::ostream* out) { *out << change.name; }

// A photograph of noise as a BMP file, whose length depends on the size alone; the seed
// tells one from another.
QString WritePhotograph(const QString& path, unsigned seed)
{
    QImage image(256, 256, QImage::Format_RGB32);
    std::mt19937 random(seed);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, QRgb(random()));
    }
    WriteBytes(path, EncodePicture(image, "BMP"));
    return path;
}

class UndoPhotographTable : public Undo, public ::testing::WithParamInterface<PictureChange> {
protected:
    void SetUp() override
    {
        Undo::SetUp();
        const QString photograph = WritePhotograph(FilePath(QStringLiteral("photo.bmp")), 1);
        m_doc.SetPicturePath(photograph);
        m_doc.GetPictureLayer()->AddEntity(CEntPicture::FromFile(photograph));
        Command(m_doc);
    }
};

// The photograph's bytes stay out of a step's file: a change that leaves the photograph
// alone neither writes nor reads them. A change of the photograph is still one, and Undo
// keeps the picture layer as it is then.
TEST_P(UndoPhotographTable, AStepKeepsThePhotographOutOfItsFile)
{
    const PictureChange& change = GetParam();
    ASSERT_TRUE(QDir(FilePath(QString())).mkdir(QStringLiteral("other")));
    const QString other = WritePhotograph(FilePath(QStringLiteral("other/photo.bmp")), 2);
    const QByteArray photograph = PictureOf(m_doc).GetPicture().GetData();
    ASSERT_GT(photograph.size(), 50000);
    const QByteArray snapshot = SnapshotArchive(m_doc);
    const QStringList files = SnapshotFiles();
    m_doc.SetModifiedFlag(false);
    {
        const CUndoStep step(m_undo, 5);
        const QStringList open = SnapshotFiles();
        ASSERT_EQ(open.size(), 2);
        for (const QString& name : open) {
            if (!files.contains(name)) {
                EXPECT_LT(QFileInfo(SnapshotPath(name)).size(), photograph.size() / 4);
            }
        }
        change.change(m_doc, other);
    }
    EXPECT_EQ(m_doc.IsModified(), change.changes);
    if (!change.changes) {
        EXPECT_EQ(SnapshotFiles(), files);
        return;
    }
    EXPECT_EQ(SnapshotFiles().size(), 2);
    const QByteArray pictureLayer = PictureOf(m_doc).GetPicture().GetData();
    ASSERT_TRUE(m_undo.Undo());
    EXPECT_EQ(SnapshotArchive(m_doc), snapshot);
    EXPECT_EQ(PictureOf(m_doc).GetPicture().GetData(), pictureLayer);
    ASSERT_TRUE(m_undo.Redo());
    EXPECT_EQ(PictureOf(m_doc).GetPicture().GetData(), pictureLayer);
}

INSTANTIATE_TEST_SUITE_P(Steps, UndoPhotographTable, ::testing::ValuesIn(PICTURE_CHANGES),
                         [](const auto& info) { return std::string(info.param.name); });

// A change inside another change of the same document is part of it: one step for both,
// decided when the outer one closes.
TEST_F(Undo, AStepInsideAnotherIsPartOfIt)
{
    Command(m_doc);
    m_doc.SetModifiedFlag(false);
    const QStringList files = SnapshotFiles();
    {
        const CUndoStep outer(m_undo, 5);
        {
            const CUndoStep inner(m_undo, 6);
            AddLine(PartLayer(m_doc), 0, 0, 5, 5);
        }
        EXPECT_EQ(SnapshotFiles().size(), 2) << "the inner step wrote nothing and kept nothing";
        EXPECT_FALSE(m_doc.IsModified());
        AddLine(PartLayer(m_doc), 0, 0, 6, 6);
    }
    EXPECT_TRUE(m_doc.IsModified());
    ASSERT_TRUE(m_undo.Undo());
    EXPECT_EQ(State(m_doc), 1);
    ASSERT_TRUE(m_undo.Undo());
    EXPECT_FALSE(m_undo.CanUndo());

    // Taken back inside, nothing is left.
    ASSERT_TRUE(m_undo.Redo());
    const ListState before{SnapshotFiles(), m_undo.CanUndo(), m_undo.CanRedo(), m_doc.IsModified()};
    {
        const CUndoStep outer(m_undo, 5);
        CEntity* line = nullptr;
        {
            const CUndoStep inner(m_undo, 6);
            line = AddLine(PartLayer(m_doc), 0, 0, 5, 5);
        }
        PartLayer(m_doc).RemoveEntity(line);
    }
    EXPECT_EQ((ListState{SnapshotFiles(), m_undo.CanUndo(), m_undo.CanRedo(), m_doc.IsModified()}), before);
    EXPECT_NE(SnapshotFiles(), files);
}

// A document that goes while a change of it is open takes the change and its file along;
// the step, closed afterwards, touches nothing (the sanitizers watch that).
TEST_F(Undo, ADocumentThatGoesWhileAStepIsOpenLeavesNothing)
{
    auto doc = std::make_unique<CKestrovaDoc>();
    std::optional<CUndoStep> step;
    step.emplace(doc->GetUndoManager(), 5);
    ASSERT_EQ(SnapshotFiles().size(), 1);
    AddLine(PartLayer(*doc), 0, 0, 5, 5);
    doc.reset();
    EXPECT_TRUE(SnapshotFiles().isEmpty());
    step.reset();
    EXPECT_TRUE(SnapshotFiles().isEmpty());
}

// Without a snapshot nothing tells whether the document changed: the change counts as one
// (the job is marked, what could be redone goes), though without a step to undo.
TEST_F(Undo, AStepWithoutASnapshotCountsAsAChange)
{
    Command(m_doc);
    Command(m_doc);
    ASSERT_TRUE(m_undo.Undo());
    m_doc.SetModifiedFlag(false);
    QFile blocker(m_temp.filePath(QStringLiteral("a file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray writable = qgetenv("TMPDIR");
    qputenv("TMPDIR", blocker.fileName().toLocal8Bit());
    { const CUndoStep step(m_undo, 5); }
    qputenv("TMPDIR", writable);
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_UNDO_FOLDER_UNWRITABLE});
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_FALSE(m_undo.CanRedo());
    ASSERT_TRUE(m_undo.Undo());
    EXPECT_FALSE(m_undo.CanUndo());
}

TEST_F(Undo, SeventeenthSnapshotPushesOutTheOldest)
{
    for (int i = 0; i < 17; ++i)
        Command(m_doc);
    while (m_undo.Undo()) {
    }
    EXPECT_EQ(State(m_doc), 1); // the state before the first command is gone
}

TEST_F(Undo, RedoWalksBackToThePresentState)
{
    for (int i = 0; i < 3; ++i)
        Command(m_doc);
    EXPECT_FALSE(m_undo.CanRedo());
    m_undo.Undo();
    m_undo.Undo();
    EXPECT_EQ(State(m_doc), 1);
    ASSERT_TRUE(m_undo.Redo());
    EXPECT_EQ(State(m_doc), 2);
    ASSERT_TRUE(m_undo.Redo());
    EXPECT_EQ(State(m_doc), 3);
    EXPECT_FALSE(m_undo.CanRedo());
    EXPECT_FALSE(m_undo.Redo());
    // The present state is not needed once it has been restored.
    EXPECT_EQ(SnapshotFiles().size(), 3);
    ASSERT_TRUE(m_undo.Undo());
    EXPECT_EQ(State(m_doc), 2);
}

TEST_F(Undo, RedoAfterUndoingEverythingRestoresTheStepAfterTheOldest)
{
    for (int i = 0; i < 3; ++i)
        Command(m_doc);
    while (m_undo.Undo()) {
    }
    EXPECT_EQ(State(m_doc), 0);
    EXPECT_FALSE(m_undo.Undo());
    ASSERT_TRUE(m_undo.Redo());
    EXPECT_EQ(State(m_doc), 1);
    EXPECT_TRUE(m_undo.CanUndo());
}

TEST_F(Undo, NewCommandDropsWhatCouldBeRedone)
{
    for (int i = 0; i < 3; ++i)
        Command(m_doc);
    m_undo.Undo();
    m_undo.Undo();
    EXPECT_EQ(SnapshotFiles().size(), 4);
    AddLine(*m_doc.GetTempLayer(), 0, 0, 1, 1); // what the new command changes
    Command(m_doc);
    EXPECT_FALSE(m_undo.CanRedo());
    EXPECT_EQ(SnapshotFiles().size(), 2);
    ASSERT_TRUE(m_undo.Undo());
    EXPECT_EQ(State(m_doc), 1);
    EXPECT_EQ(m_doc.GetTempLayer()->GetCount(), 1);
    ASSERT_TRUE(m_undo.Undo());
    EXPECT_EQ(State(m_doc), 0);
    EXPECT_EQ(m_doc.GetTempLayer()->GetCount(), 0);
}

TEST_F(Undo, EachDocumentHasItsOwnList)
{
    CKestrovaDoc other;
    AddLine(*other.GetVectorLayer(), 0, 0, 5, 5);
    Command(m_doc);
    Command(other);
    Command(other);
    EXPECT_TRUE(m_undo.Undo());
    EXPECT_FALSE(m_undo.CanUndo());
    EXPECT_EQ(State(m_doc), 0);
    EXPECT_EQ(State(other), 2);
    EXPECT_EQ(other.GetVectorLayer()->GetCount(), 1);
    EXPECT_TRUE(other.GetUndoManager().Undo());
    EXPECT_EQ(State(other), 1);
    EXPECT_EQ(other.GetVectorLayer()->GetCount(), 1);
}

// Snapshots are kept in a folder of the process, never loose in the temporary folder. Its
// name cannot be guessed: whatever others put at the names they can guess (the process id)
// does not keep Undo from working.
TEST_F(Undo, SnapshotsLieInAFolderOfTheProcess)
{
    const QDir temp(UserSnapshotFolders());
    const QString pidName = QStringLiteral("kestrova-undo-%1").arg(QCoreApplication::applicationPid());
    QFile squatter(temp.filePath(pidName));
    ASSERT_TRUE(squatter.open(QIODevice::WriteOnly));
    squatter.close();
    Command(m_doc);
    const QString folder = UndoSnapshotFolder();
    EXPECT_EQ(QFileInfo(folder).absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
    EXPECT_EQ(QFileInfo(temp.path()).absolutePath(), QFileInfo(m_temp.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(QStringLiteral("kestrova-undo-")));
    EXPECT_NE(QFileInfo(folder).fileName(), pidName);
    EXPECT_EQ(UndoSnapshotFolder(), folder) << "one folder for the whole run";
    EXPECT_EQ(SnapshotFiles().size(), 1);
    EXPECT_TRUE(m_undo.Undo());
    EXPECT_TRUE(QDir(m_temp.path()).entryList({QStringLiteral("ZN_*")}, QDir::Files).isEmpty());
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::WriteGroup | QFile::WriteOther | QFile::ReadOther), 0);
}

// What runs that are over left behind goes; the folders of running processes (they hold
// the lock of their folder, or are named after a running process by an earlier version),
// and anything that is not such a folder of this user, stay.
TEST_F(Undo, LeftoversOfDeadProcessesAreRemoved)
{
    const QDir temp(UserSnapshotFolders());
    const QString dead = QStringLiteral("kestrova-undo-999999999");
    const QString running = QStringLiteral("kestrova-undo-%1").arg(getppid());
    const QString notAProcess = QStringLiteral("kestrova-undo-notes");
    const QString over = QStringLiteral("kestrova-undo-a1B2c3");
    const QString locked = QStringLiteral("kestrova-undo-Zz9Yy8");
    const QString othersOwn = QStringLiteral("kestrova-undo-Qq7Rr6");
    MakeSnapshotFolder(dead);
    MakeSnapshotFolder(running);
    MakeSnapshotFolder(notAProcess);
    MakeSnapshotFolder(over);
    MakeSnapshotFolder(locked);
    MakeSnapshotFolder(othersOwn);
    const int lock = open(QFile::encodeName(temp.filePath(locked)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    // Another user's folder can be made only by the superuser.
    const bool ofAnotherUser = chown(QFile::encodeName(temp.filePath(othersOwn)).constData(), 65534, 65534) == 0;
    MakeSnapshotFolder(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QFile::link(temp.filePath(QStringLiteral("elsewhere")), temp.filePath(QStringLiteral("kestrova-undo-999999998"))));
    Command(m_doc); // this process's own folder

    EXPECT_EQ(RemoveLeftoverSnapshotFolders(), ofAnotherUser ? 2 : 3);
    close(lock);
    EXPECT_FALSE(temp.exists(dead));
    EXPECT_FALSE(temp.exists(over));
    EXPECT_TRUE(temp.exists(locked + QStringLiteral("/ZN_1.tmp")));
    EXPECT_EQ(temp.exists(othersOwn), ofAnotherUser);
    EXPECT_TRUE(temp.exists(running));
    EXPECT_TRUE(temp.exists(notAProcess));
    EXPECT_TRUE(temp.exists(QStringLiteral("elsewhere/ZN_1.tmp")));
    EXPECT_EQ(SnapshotFiles().size(), 1);
    ASSERT_TRUE(m_undo.Undo());
}

// A leftover folder is emptied through the descriptor it was checked by. Where the
// temporary folder lets others rename what it holds, whatever is put at the folder's name
// after the check (a link to another folder, or another folder) is left alone, where the
// removal by its path emptied the other folder; what the checked folder held goes.
TEST_F(Undo, ALeftoverFolderIsEmptiedThroughWhatWasChecked)
{
    QDir temp(UserSnapshotFolders());
    struct Swap {
        const char* name;
        QString folder;
        std::function<void(const QString& path, const QString& other)> putAtName;
    };
    const std::vector<Swap> swaps = {
        {"a link to another folder", QStringLiteral("kestrova-undo-a1B2c3"),
         [](const QString& path, const QString& other) { ASSERT_TRUE(QFile::link(other, path)); }},
        {"another folder", QStringLiteral("kestrova-undo-d4E5f6"),
         [](const QString& path, const QString& other) { ASSERT_TRUE(QDir().rename(other, path)); }},
    };
    for (const Swap& swap : swaps) {
        SCOPED_TRACE(swap.name);
        const QString other = swap.folder + QStringLiteral("-other");
        const QString moved = swap.folder + QStringLiteral("-moved");
        MakeSnapshotFolder(swap.folder);
        MakeSnapshotFolder(other);
        SetLeftoverFolderCheckedHook([&](const QString& path) {
            ASSERT_EQ(path, temp.filePath(swap.folder));
            ASSERT_TRUE(temp.rename(swap.folder, moved));
            swap.putAtName(path, temp.filePath(other));
        });
        EXPECT_EQ(RemoveLeftoverSnapshotFolders(), 0);
        SetLeftoverFolderCheckedHook({});
        EXPECT_TRUE(temp.exists(swap.folder + QStringLiteral("/ZN_1.tmp")));
        EXPECT_TRUE(temp.exists(moved));
        EXPECT_TRUE(QDir(temp.filePath(moved)).isEmpty());
    }
}

TEST_F(Undo, ASnapshotThatCannotBeWrittenIsToldOnceUntilOneCanBeWrittenAgain)
{
    QFile blocker(m_temp.filePath(QStringLiteral("a file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray writable = qgetenv("TMPDIR");
    qputenv("TMPDIR", blocker.fileName().toLocal8Bit());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(m_undo.TakeSnapshot(1));
    ASSERT_EQ(m_messages.Ids(), std::vector<int>{IDS_UNDO_FOLDER_UNWRITABLE});
    EXPECT_TRUE(m_messages.Messages()[0].text.contains(blocker.fileName()));
    EXPECT_FALSE(m_undo.CanUndo());

    qputenv("TMPDIR", writable);
    Command(m_doc);
    EXPECT_TRUE(m_undo.CanUndo());
    qputenv("TMPDIR", blocker.fileName().toLocal8Bit());
    EXPECT_FALSE(m_undo.TakeSnapshot(1));
    EXPECT_EQ(m_messages.Ids(), (std::vector<int>{IDS_UNDO_FOLDER_UNWRITABLE, IDS_UNDO_FOLDER_UNWRITABLE}));
    qputenv("TMPDIR", writable);
}

// A layer too large for a job file cannot be kept in a snapshot either.
TEST_F(Undo, ALayerTooLargeToStoreIsToldOnce)
{
    CLayer& part = PartLayer(m_doc);
    for (int i = 0; i <= MAX_ENTITY_LIST_COUNT; ++i)
        part.AddEntity(std::make_unique<CEntMarker>(CPoint2D(i, 0), 0));
    EXPECT_FALSE(m_undo.TakeSnapshot(1));
    EXPECT_FALSE(m_undo.TakeSnapshot(1));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_UNDO_LAYER_TOO_LARGE});
    EXPECT_TRUE(SnapshotFiles().isEmpty());
    part.RemoveEntity(part.GetEntity(0));
    EXPECT_TRUE(m_undo.TakeSnapshot(1));
}

TEST_F(Undo, ClosingTheDocumentDeletesEverySnapshotFile)
{
    {
        CKestrovaDoc doc;
        for (int i = 0; i < 3; ++i)
            Command(doc);
        doc.GetUndoManager().Undo(); // writes the present state too
        EXPECT_EQ(SnapshotFiles().size(), 4);
    }
    EXPECT_TRUE(SnapshotFiles().isEmpty());
}

TEST_F(Undo, SnapshotLeavesThePictureLayerOutAndRestoringKeepsThePresentOne)
{
    m_doc.GetJobInfo().SetCustomerName(QStringLiteral("Tamberu"));
    m_doc.SetPixelSize(0.2);
    AddLine(PartLayer(m_doc), 0, 0, 1, 1);
    AddLine(PartLayer(m_doc), 0, 0, 2, 1);
    m_doc.GetPictureLayer()->AddEntity(std::make_unique<CEntPicture>());
    AddLine(*m_doc.GetPictureLayer(), 1, 1, 2, 2);
    const CUndoSnapshot snapshot = m_undo.WriteSnapshot(3);
    EXPECT_EQ(snapshot.commandIndex, 3);
    EXPECT_EQ(m_doc.GetPictureLayer()->GetCount(), 2);

    // The file is the job archive with an empty picture layer.
    CKestrovaDoc stored;
    CArchive archive = CArchive::ForLoading(FileBytes(snapshot.path));
    stored.Serialize(archive);
    EXPECT_EQ(stored.GetPictureLayer()->GetCount(), 0);
    EXPECT_EQ(State(stored), 2);
    EXPECT_EQ(stored.GetJobInfo().GetCustomerName(), QStringLiteral("Tamberu"));

    // Restoring brings everything back but the picture layer, which stays as it is now.
    m_doc.GetPictureLayer()->RemoveEntity(m_doc.GetPictureLayer()->GetEntity(1));
    AddLine(PartLayer(m_doc), 9, 9, 8, 8);
    m_doc.SetPixelSize(3.0);
    CEntity* picture = m_doc.GetPictureLayer()->GetEntity(0);
    ASSERT_TRUE(m_undo.RestoreSnapshot(snapshot));
    EXPECT_EQ(State(m_doc), 2);
    EXPECT_EQ(m_doc.GetPixelSize(), 0.2);
    ASSERT_EQ(m_doc.GetPictureLayer()->GetCount(), 1);
    EXPECT_EQ(m_doc.GetPictureLayer()->GetEntity(0), picture);
    EXPECT_EQ(picture->GetLayer(), m_doc.GetPictureLayer());
    QFile::remove(snapshot.path);
}

TEST_F(Undo, DamagedSnapshotLeavesTheDocumentAndTheListAsTheyWere)
{
    m_doc.GetPictureLayer()->AddEntity(std::make_unique<CEntPicture>());
    Command(m_doc);
    Command(m_doc);
    const QStringList files = SnapshotFiles();
    for (const QString& name : files) {
        QFile file(SnapshotPath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.resize(file.size() / 2);
    }
    const QByteArray before = JobArchive(m_doc);

    EXPECT_FALSE(m_undo.Undo());
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDP_FAILED_INVALID_FORMAT});
    EXPECT_EQ(JobArchive(m_doc), before);
    EXPECT_EQ(m_doc.GetPictureLayer()->GetCount(), 1);
    EXPECT_TRUE(m_undo.CanUndo());
    EXPECT_FALSE(m_undo.CanRedo());
    EXPECT_EQ(SnapshotFiles(), files); // no present state is left behind
}

TEST_F(Undo, ReferenceMarkersFollowTheRestoredCorners)
{
    m_doc.GetPictureLayer()->AddEntity(std::make_unique<CEntPicture>());
    m_doc.SetReferencePoint(2, CPoint2D(5, 5));
    m_doc.SetReferencePoint(3, CPoint2D(50, 5));

    // Then, in one step: corner 2 is picked again elsewhere, corner 0 is picked anew.
    {
        const CUndoStep step(m_undo, 1);
        MessageRecorder yes({IDYES});
        ASSERT_EQ(m_doc.CanPickReferencePoint(2), 1);
        m_doc.SetReferencePoint(2, CPoint2D(7, 7));
        m_doc.SetReferencePoint(0, CPoint2D(1, 60));
    }
    ASSERT_TRUE(m_undo.Undo());

    std::vector<std::pair<int, CPoint2D>> markers;
    for (const auto& entity : m_doc.GetPictureLayer()->GetEntities()) {
        if (entity->GetKind() == KIND_MARKER)
            markers.emplace_back(static_cast<const CEntMarker&>(*entity).GetMarkerId(), entity->GetRefPoint());
    }
    std::sort(markers.begin(), markers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0].first, 7);
    EXPECT_TRUE(markers[0].second.IsEqual(CPoint2D(5, 5)));
    EXPECT_EQ(markers[1].first, 8);
    EXPECT_TRUE(markers[1].second.IsEqual(CPoint2D(50, 5)));
    EXPECT_FALSE(m_doc.GetRefRect().IsPointSet(0));
    int pictureIndex = -1;
    EXPECT_EQ(m_doc.GetPictureLayer()->FindPicture(pictureIndex), 1);

    // Redo brings the later corners and their markers back.
    ASSERT_TRUE(m_undo.Redo());
    EXPECT_TRUE(m_doc.GetRefRect().IsPointSet(0));
    EXPECT_EQ(m_doc.GetPictureLayer()->GetCount(), 4);
}

} // namespace

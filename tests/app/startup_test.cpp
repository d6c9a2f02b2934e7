#include "apptest.h"

#include "document/refrectlibrary.h"
#include "document/snapshotfolder.h"
#include "entities/entline.h"
#include "platform/filelimits.h"
#include "platform/profile.h"
#include "platform/resources.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "support/otheruser.h"
#include "support/packdamage.h"
#include "support/processortime.h"
#include "support/testdata.h"
#include "support/unusablefiles.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class StartupTest : public AppTest {
protected:
    // Starts the program with the language pack of those bytes, which it refuses with the
    // message naming the pack and the reason (what follows the pack's name), and starts
    // with its built-in texts and pictures.
    void ExpectPackRefusedAtStart(const QByteArray& bytes, const QString& reason)
    {
        ASSERT_FALSE(bytes.isEmpty()) << "the resource compiler wrote no pack";
        m_installation.SetMachineValue(QStringLiteral("Language"), QStringLiteral("French.rcc"));
        const QString pack = m_installation.WriteFile(QStringLiteral("French.rcc"), bytes);
        const std::size_t before = m_messages.Messages().size();
        ASSERT_TRUE(Start());
        ASSERT_EQ(m_messages.Messages().size(), before + 1);
        const MessageRequest& shown = m_messages.Messages().back();
        EXPECT_EQ(shown.stringId, IDS_LANGUAGE_PACK_MISSING);
        EXPECT_EQ(shown.text.toStdString(),
                  QStringLiteral("Cannot find Language Pack. Please download and install the appropriate language "
                                 "pack from the downloadcenter.\n\"%1\" %2")
                      .arg(pack, reason)
                      .toStdString());
        EXPECT_EQ(LoadString(IDS_IDLE_MESSAGE), QStringLiteral("Ready"));
        EXPECT_EQ(ResourceFilePath(QStringLiteral("bitmaps/131.png")), QStringLiteral(":/res/bitmaps/131.png"));
        Stop();
    }
};

TEST_F(StartupTest, StartsMaximisedWithANewJobInItsWindow)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(m_messages.Ids().empty());
    ASSERT_EQ(Frame().GetChildFrames().size(), 1);
    CChildFrame* job = Active();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->GetTitle(), QStringLiteral("Kestrova1"));
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("QUOR Kestrova - [Kestrova1]"));
    EXPECT_TRUE(job->isMaximized());
    const CKestrovaDoc& doc = job->GetDocument();
    ASSERT_EQ(doc.GetLayerCount(), 4);
    const QStringList names{QStringLiteral("__Picture"), QStringLiteral("__Vector"), QStringLiteral("__TempLayer"),
                            QStringLiteral("Part")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(doc.GetLayer(i)->GetName(), names[i]);
    EXPECT_EQ(Frame().GetShownMenu(), IDR_KESTROTYPE);

    EXPECT_TRUE(Frame().isVisible());
    EXPECT_TRUE(Frame().windowState() & Qt::WindowMaximized);
    EXPECT_EQ(Frame().normalGeometry(), QRect(0, 0, 1024, 768));
    EXPECT_EQ(Frame().statusBar()->findChild<QLabel*>(QStringLiteral("MessagePane"))->text(), QStringLiteral("Ready"));
}

TEST_F(StartupTest, SnapsAndReferenceBarsStartHidden)
{
    ASSERT_TRUE(Start());
    for (int bar : {AFX_IDW_TOOLBAR, IDW_EDITING_BAR, IDW_INSERT_ENTITY_BAR, IDW_VIEW_HELPER_BAR, IDW_INPUT_BAR,
                    AFX_IDW_STATUS_BAR})
        EXPECT_FALSE(Frame().GetControlBar(bar)->isHidden()) << bar;
    for (int bar : {IDW_SNAPS_BAR, IDW_REFERENCE_BAR})
        EXPECT_TRUE(Frame().GetControlBar(bar)->isHidden()) << bar;
    auto* main = static_cast<QToolBar*>(Frame().GetControlBar(AFX_IDW_TOOLBAR));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Main"));
    EXPECT_EQ(main->iconSize(), QSize(32, 32));
    EXPECT_EQ(Frame().toolBarArea(main), Qt::TopToolBarArea);
    EXPECT_EQ(Frame().toolBarArea(static_cast<QToolBar*>(Frame().GetControlBar(IDW_EDITING_BAR))),
              Qt::LeftToolBarArea);
    EXPECT_EQ(Frame().toolBarArea(static_cast<QToolBar*>(Frame().GetControlBar(IDW_INSERT_ENTITY_BAR))),
              Qt::RightToolBarArea);
    // Every button has its picture.
    for (QAction* button : main->actions())
        EXPECT_TRUE(button->isSeparator() || !button->icon().isNull()) << button->objectName().toStdString();
}

TEST_F(StartupTest, MissingInstallationFileEndsStartUp)
{
    QFile::remove(m_installation.Path(QStringLiteral("Tips.txt")));
    EXPECT_FALSE(Start());
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_FILE_MISSING});
}

TEST_F(StartupTest, TheReferenceLibraryIsLoadedAndAMissingOneEndsStartUp)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(g_refRectLibrary.GetCount(), 1);
    EXPECT_EQ(g_refRectLibrary.GetAt(0).name, QStringLiteral("A4"));
    Stop();
    EXPECT_EQ(g_refRectLibrary.GetCount(), 0); // emptied at shut-down

    QFile::remove(m_installation.Path(QStringLiteral("Data/ReferenceDb.dat")));
    EXPECT_FALSE(Start());
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_CANNOT_READ_INPUT_FILE});
}

// The message names the library and says why it cannot be read; the program ends with 1.
TEST_F(StartupTest, AnUnreadableReferenceLibraryIsNamedWithTheReason)
{
    const QString library = m_installation.Path(QStringLiteral("Data/ReferenceDb.dat"));
    const QByteArray text = FileBytes(library);
    struct Case {
        const char* name;
        std::function<void()> make;
        QString reason;
        bool byPermissions = false; // the superuser reads it all the same
    };
    const std::vector<Case> cases = {
        {"missing", [&] { QFile::remove(library); }, QStringLiteral("does not exist.")},
        {"not readable",
         [&] {
             m_installation.WriteFile(QStringLiteral("Data/ReferenceDb.dat"), text);
             QFile::setPermissions(library, {});
         },
         QStringLiteral("cannot be read: reading it is not permitted, or it failed."), true},
        {"pipe", [&] { MakeUnusableFile(UnusableFile::pipe, library, 0); },
         QStringLiteral("is not a regular file: folders, pipes and devices cannot be read.")},
        {"oversize", [&] { MakeUnusableFile(UnusableFile::oversize, library, MAX_REFERENCE_LIBRARY_FILE_SIZE); },
         QStringLiteral("is too large: a file of this kind may hold at most 4 MiB.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.byPermissions && geteuid() == 0)
            continue;
        c.make();
        const std::size_t before = m_messages.Messages().size();
        const HangGuard guard(library);
        EXPECT_FALSE(Start());
        EXPECT_EQ(m_app->GetStartupExitCode(), 1);
        ASSERT_EQ(m_messages.Messages().size(), before + 1);
        const MessageRequest& shown = m_messages.Messages().back();
        EXPECT_EQ(shown.stringId, IDS_CANNOT_READ_INPUT_FILE);
        EXPECT_EQ(shown.text, QStringLiteral("Cannot read input file\n\"%1\" %2").arg(library, c.reason));
        Stop();
    }
}

TEST_F(StartupTest, MissingLanguagePackIsReportedAndTheBuiltInTextsStay)
{
    m_installation.SetMachineValue(QStringLiteral("Language"), QStringLiteral("Deutsch.rcc"));
    ASSERT_TRUE(Start());
    ASSERT_EQ(m_messages.Ids(), std::vector<int>{IDS_LANGUAGE_PACK_MISSING});
    EXPECT_TRUE(m_messages.Messages().back().text.endsWith(
        QStringLiteral("\n\"%1\" does not exist.").arg(m_installation.Path(QStringLiteral("Deutsch.rcc")))));
    EXPECT_EQ(LoadString(IDS_IDLE_MESSAGE), QStringLiteral("Ready"));
}

// Name, to this test program run again, the language pack its start takes and the reason
// its refusal must give (with %1 for the pack's path).
constexpr char PACK_UNDER_TEST[] = "KESTROVA_PACK_UNDER_TEST";
constexpr char PACK_REASON[] = "KESTROVA_PACK_REASON";
// How long the starts with damaged packs, side by side, may take together.
constexpr int DAMAGED_PACK_STARTS_TIMEOUT_MS = 120000;

// What the message says of a pack with the fault, after the file's name.
QString PackReason(ResourcePackFault fault)
{
    switch (fault) {
    case ResourcePackFault::notAResourceFile:
        return QStringLiteral("is no language pack: it does not begin as a Qt binary resource file does.");
    case ResourcePackFault::unknownVersion:
        return QStringLiteral("is a Qt binary resource file of a format version this program cannot read.");
    case ResourcePackFault::unknownFeature:
        return QStringLiteral(
            "uses a compression or a feature of Qt binary resource files that this program cannot read.");
    case ResourcePackFault::outOfBounds:
        return QStringLiteral("is damaged: its index points beyond the end of the file, as when a copy was cut short.");
    case ResourcePackFault::notATree:
        return QStringLiteral(
            "is damaged: its index of folders and files loops, lists a file twice or is out of order.");
    case ResourcePackFault::badName:
        return QStringLiteral("is damaged: a name in its index cannot be read.");
    case ResourcePackFault::unpacksTooLarge:
        return QStringLiteral("is too large: its files would unpack to more than 16 MiB.");
    case ResourcePackFault::badCompressedData:
        return QStringLiteral("is damaged: a compressed file in it does not unpack whole.");
    // The damages of tables and pictures give their reasons themselves.
    case ResourcePackFault::tableTooLarge:
    case ResourcePackFault::tableNotJson:
    case ResourcePackFault::tableNotAnObject:
    case ResourcePackFault::tableTooManyEntries:
    case ResourcePackFault::tableTextTooLong:
    case ResourcePackFault::pictureTooLarge:
    case ResourcePackFault::picturesTooLarge:
    case ResourcePackFault::pictureNoSize:
    case ResourcePackFault::none:
        break;
    }
    return QString();
}

// A damaged language pack is refused at start-up with the message naming the pack and
// saying what is wrong with it, and the program starts with its built-in texts. Each start
// runs in a process of its own, as such packs crashed the program, held its start for ever
// or had it take gigabytes: a damage of each kind, and the child count of 0xffffffff that
// held the start.
TEST_F(StartupTest, ADamagedLanguagePackIsNamedWithItsReasonAndTheBuiltInTextsStay)
{
    struct PackStart {
        std::string name;
        QString output;
        std::unique_ptr<QProcess> process;
    };
    std::vector<PackStart> starts;
    std::set<ResourcePackFault> faults;
    for (const PackDamage& damage : PackDamages()) {
        if (!faults.insert(damage.fault).second && std::string(damage.name) != "a root child count of 0xffffffff")
            continue;
        const QString pack =
            m_installation.WriteFile(QStringLiteral("packs/%1.rcc").arg(starts.size()), DamagedPack(damage));
        ASSERT_GT(QFileInfo(pack).size(), 0) << "the resource compiler wrote no pack";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"GTEST_FILTER", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QString::fromLatin1(PACK_UNDER_TEST), pack);
        environment.insert(QString::fromLatin1(PACK_REASON), QStringLiteral("\"%1\" ") + PackReason(damage.fault));
        PackStart start{damage.name, pack + QStringLiteral(".out"), std::make_unique<QProcess>()};
        start.process->setProcessEnvironment(environment);
        start.process->setProcessChannelMode(QProcess::MergedChannels);
        start.process->setStandardOutputFile(start.output);
        start.process->start(QCoreApplication::applicationFilePath(),
                             {QStringLiteral("--gtest_filter=StartupTest.StartsWithTheLanguagePackItIsGiven")});
        starts.push_back(std::move(start));
    }
    ASSERT_EQ(starts.size(), faults.size() + 1) << "the damage that held the start is no longer in the table";
    const QDeadlineTimer deadline(DAMAGED_PACK_STARTS_TIMEOUT_MS);
    for (PackStart& start : starts) {
        SCOPED_TRACE(start.name);
        const bool ended = start.process->waitForFinished(int(deadline.remainingTime()));
        if (!ended) {
            start.process->kill();
            start.process->waitForFinished();
        }
        const std::string output = FileBytes(start.output).toStdString();
        EXPECT_TRUE(ended) << "the start never ended";
        EXPECT_EQ(start.process->exitStatus(), QProcess::NormalExit) << "the start crashed:\n" << output;
        EXPECT_EQ(start.process->exitCode(), 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
    }
}

// Run by the test above in a process of its own: the program starts with the language
// pack named and refuses it with the reason named.
TEST_F(StartupTest, StartsWithTheLanguagePackItIsGiven)
{
    const QString given = qEnvironmentVariable(PACK_UNDER_TEST);
    if (given.isEmpty())
        GTEST_SKIP() << "run by ADamagedLanguagePackIsNamedWithItsReasonAndTheBuiltInTextsStay";
    const QString pack = m_installation.WriteFile(QStringLiteral("French.rcc"), FileBytes(given));
    m_installation.SetMachineValue(QStringLiteral("Language"), QStringLiteral("French.rcc"));
    ASSERT_TRUE(Start());
    ASSERT_EQ(m_messages.Ids(), std::vector<int>{IDS_LANGUAGE_PACK_MISSING});
    EXPECT_EQ(m_messages.Messages().back().text.toStdString(),
              (QStringLiteral("Cannot find Language Pack. Please download and install the appropriate language pack "
                              "from the downloadcenter.\n")
               + qEnvironmentVariable(PACK_REASON).arg(pack))
                  .toStdString());
    EXPECT_EQ(LoadString(IDS_IDLE_MESSAGE), QStringLiteral("Ready"));
    EXPECT_EQ(Frame().statusBar()->findChild<QLabel*>(QStringLiteral("MessagePane"))->text(), QStringLiteral("Ready"));
}

// A language pack whose table is no JSON object within the limits of a table is refused at
// start-up with the message naming the pack, the table and what is wrong with it, and the
// program starts with its built-in texts. Such a table was taken: a comma after its last
// text dropped its texts without a word, and millions of texts or megabytes of whitespace
// cost seconds and hundreds of megabytes at every start.
TEST_F(StartupTest, ALanguagePackWithADamagedTableIsNamedWithTheTableAndTheReason)
{
    for (const PackTableDamage& damage : PackTableDamages()) {
        SCOPED_TRACE(damage.name);
        ExpectPackRefusedAtStart(PackWithStrings(damage.strings), damage.reason);
    }
}

// A language pack whose pictures cost more decoded than a pack's may is refused at start-up
// with the message naming the pack, the picture and what is wrong with it, and the
// program starts with its built-in pictures and texts. A pack of a few kilobytes holding
// 13 toolbar strips of 5790 x 5790 pixels was taken: every start took 25 seconds and
// 1.9 GB.
TEST_F(StartupTest, ALanguagePackWithPicturesTooLargeIsNamedWithThePictureAndTheReason)
{
    for (const PackPictureDamage& damage : PackPictureDamages()) {
        SCOPED_TRACE(damage.name);
        ExpectPackRefusedAtStart(PackWithPictures(damage.pictures), damage.reason);
    }
}

// Another user's undo snapshot folders in the shared temporary folder cost a start
// nothing: the clean-up of what crashed runs left looks at the user's own folders only,
// and removes them. 200,000 empty folders of another user took every start 8 seconds
// instead of 1.5, one look at each.
TEST_F(StartupTest, AnotherUsersSnapshotFoldersAreNotLookedAt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser makes folders of another user";
    const QTemporaryDir temporary;
    ASSERT_EQ(::chmod(QFile::encodeName(temporary.path()).constData(), 01777), 0);
    const QByteArray previousTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    const TestUser other = NobodyUser();
    constexpr int FOREIGN_FOLDERS = 2000;
    for (int i = 0; i < FOREIGN_FOLDERS; ++i) {
        const QByteArray folder =
            QFile::encodeName(temporary.filePath(QStringLiteral("kestrova-undo-x%1").arg(i, 5, 10, QLatin1Char('0'))));
        ASSERT_EQ(::mkdir(folder.constData(), S_IRWXU), 0);
        ASSERT_EQ(::chown(folder.constData(), other.uid, other.gid), 0);
    }
    const QString leftover = UserSnapshotFolders() + QStringLiteral("/kestrova-undo-a1B2c3");
    ASSERT_EQ(::mkdir(QFile::encodeName(leftover).constData(), S_IRWXU), 0);
    int looked = 0;
    SetSnapshotFolderLookHook([&looked](const QString&) { ++looked; });
    const bool started = Start();
    SetSnapshotFolderLookHook({});
    Stop();
    if (previousTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previousTemp);
    ASSERT_TRUE(started);
    EXPECT_EQ(looked, 1);
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_EQ(QDir(temporary.path()).entryList({QStringLiteral("kestrova-undo-*")}, QDir::Dirs).size(), FOREIGN_FOLDERS);
}

TEST_F(StartupTest, FileOnTheCommandLineIsOpened)
{
    const QString path = m_installation.Path(QStringLiteral("outline.prj"));
    {
        CKestrovaDoc doc;
        doc.GetLayer(doc.GetPartLayerIndex())->AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(5, 5)));
        ASSERT_TRUE(doc.OnSaveDocument(path));
    }
    ASSERT_TRUE(Start({QStringLiteral("kestrova"), QStringLiteral("-style=fusion"), path}));
    ASSERT_EQ(Frame().GetChildFrames().size(), 1);
    EXPECT_EQ(Active()->GetTitle(), QStringLiteral("outline.prj"));
    EXPECT_EQ(Active()->GetDocument().GetEntityCount(), 1);
    EXPECT_EQ(m_app->GetRecentFileList().GetFile(0), path);
}

TEST_F(StartupTest, UnreadableFileOnTheCommandLineEndsStartUp)
{
    EXPECT_FALSE(Start({QStringLiteral("kestrova"), m_installation.Path(QStringLiteral("missing.prj"))}));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDP_FAILED_INVALID_PATH});
}

TEST_F(StartupTest, NewJobsReceiveThePredefinedLayers)
{
    const CLayer layer(QStringLiteral("Holes"), QStringLiteral("Drilled"), 0, 255, 0, 0, false);
    WriteProfileInt(QStringLiteral("UserLayers"), QStringLiteral("NoOfLayers"), 1);
    WriteProfileString(QStringLiteral("UserLayers"), QStringLiteral("L0"), layer.GetDescription());
    ASSERT_TRUE(Start());
    const CKestrovaDoc& doc = Active()->GetDocument();
    ASSERT_EQ(doc.GetLayerCount(), 5);
    EXPECT_EQ(doc.GetLayer(4)->GetName(), QStringLiteral("Holes"));
}

TEST_F(StartupTest, PlacementComesFromTheProfileWithItsCorrections)
{
    const QString sizes = QStringLiteral("WindowSizes");
    WriteProfileInt(sizes, QStringLiteral("X"), 1500);
    WriteProfileInt(sizes, QStringLiteral("Y"), 40);
    WriteProfileInt(sizes, QStringLiteral("CX"), 150);
    WriteProfileInt(sizes, QStringLiteral("CY"), 500);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame().normalGeometry(), QRect(0, 40, 1024, 500));
}

// Values no screen can show are pulled back onto the screens.
TEST_F(StartupTest, PlacementBeyondTheScreensIsPulledOntoThem)
{
    const QString sizes = QStringLiteral("WindowSizes");
    WriteProfileInt(sizes, QStringLiteral("X"), -2147483647);
    WriteProfileInt(sizes, QStringLiteral("Y"), -5000);
    WriteProfileInt(sizes, QStringLiteral("CX"), 2147483647);
    WriteProfileInt(sizes, QStringLiteral("CY"), 2147483647);
    ASSERT_TRUE(Start());
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QRect normal = Frame().normalGeometry();
    EXPECT_EQ(normal.topLeft(), desktop.topLeft());
    EXPECT_LE(normal.width(), std::max(desktop.width(), 1024));
    EXPECT_LE(normal.height(), std::max(desktop.height(), 768));
}

// A stored count beyond the stored layers, or beyond what a job holds, does not keep the
// program from starting.
TEST_F(StartupTest, PredefinedLayerCountBeyondTheStoredLayersIsIgnored)
{
    const CLayer layer(QStringLiteral("Holes"), QString(), 0, 0, 0, 0, false);
    WriteProfileString(QStringLiteral("UserLayers"), QStringLiteral("L0"), layer.GetDescription());
    WriteProfileInt(QStringLiteral("UserLayers"), QStringLiteral("NoOfLayers"), 2147483647);
    const auto started = ProcessorTimeUsed();
    ASSERT_TRUE(Start());
    EXPECT_LT(ProcessorTimeUsed() - started, std::chrono::seconds(20));
    const CKestrovaDoc& doc = Active()->GetDocument();
    ASSERT_EQ(doc.GetLayerCount(), 5);
    EXPECT_EQ(doc.GetLayer(4)->GetName(), QStringLiteral("Holes"));
}

TEST_F(StartupTest, ClosingStoresThePlacementAndTheToolbarLayout)
{
    ASSERT_TRUE(Start());
    Frame().showNormal();
    Frame().setGeometry(30, 50, 900, 700);
    EXPECT_TRUE(Run(ID_VIEW_ENTITY_BAR));
    EXPECT_TRUE(Frame().GetControlBar(IDW_INSERT_ENTITY_BAR)->isHidden());
    EXPECT_EQ(Frame().UpdateCommand(ID_VIEW_ENTITY_BAR).GetCheck(), false);
    EXPECT_TRUE(Run(ID_APP_EXIT));
    EXPECT_FALSE(Frame().isVisible());
    const QString sizes = QStringLiteral("WindowSizes");
    EXPECT_EQ(GetProfileInt(sizes, QStringLiteral("X"), -1), 30);
    EXPECT_EQ(GetProfileInt(sizes, QStringLiteral("CX"), -1), 900);
    EXPECT_EQ(GetProfileInt(sizes, QStringLiteral("CY"), -1), 700);
    Stop();

    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().GetControlBar(IDW_INSERT_ENTITY_BAR)->isHidden());
    EXPECT_TRUE(Frame().GetControlBar(IDW_SNAPS_BAR)->isHidden());
    EXPECT_FALSE(Frame().GetControlBar(IDW_EDITING_BAR)->isHidden());
    EXPECT_EQ(Frame().normalGeometry(), QRect(30, 50, 900, 700));
}

} // namespace

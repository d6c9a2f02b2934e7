#include "apptest.h"

#include "document/refrectlibrary.h"
#include "entities/entline.h"
#include "platform/filelimits.h"
#include "platform/profile.h"
#include "platform/resources.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "support/testdata.h"
#include "support/unusablefiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <functional>

#include <unistd.h>

namespace {

using StartupTest = AppTest;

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
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_LANGUAGE_PACK_MISSING});
    EXPECT_EQ(LoadString(IDS_IDLE_MESSAGE), QStringLiteral("Ready"));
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
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(Start());
    EXPECT_LT(timer.elapsed(), 20000);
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

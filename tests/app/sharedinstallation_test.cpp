// One installation serves several users: the files one of them saves there (the standard
// references, a symbol) stay readable by the others, who can still start the program and
// insert the symbol.

#include "apptest.h"
#include "document/refrectlibrary.h"
#include "entities/entline.h"
#include "entities/entsymbol.h"
#include "entities/layer.h"
#include "platform/profile.h"
#include "resources/commandids.h"
#include "support/modaldriver.h"
#include "support/otheruser.h"
#include "support/scriptedinput.h"
#include "support/testdata.h"
#include "view/dialogs/insertsymbolsdlg.h"

#include <QDirIterator>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names, to the test program run as the second user, the installation the first one used.
constexpr char SHARED_INSTALLATION[] = "KESTROVA_SHARED_INSTALLATION";

class SharedInstallation : public AppTest {
protected:
    CKestrovaView& View() { return *Active()->GetView(); }
    QString LibraryFile() const { return m_installation.Path(QStringLiteral("Data/ReferenceDb.dat")); }
    QString SymbolFile() const { return m_installation.Path(QStringLiteral("Symbol/Doors/Door.sym")); }

    // Opens the installation to every user as an administrator installs it: folders that
    // everyone may enter and read, files that everyone may read.
    void InstallForEveryone() const
    {
        QDir().mkpath(QFileInfo(SymbolFile()).absolutePath());
        chmod(QFile::encodeName(m_installation.Root()).constData(), 0755);
        QDirIterator entries(m_installation.Root(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString entry = entries.next();
            chmod(QFile::encodeName(entry).constData(), QFileInfo(entry).isDir() ? 0755 : 0644);
        }
    }

    // Runs this test program as the second user with the second user's test only; its
    // output, or none when it could not be started.
    std::optional<QByteArray> RunAsSecondUser() const
    {
        QProcessEnvironment environment;
        environment.insert(QString::fromLatin1(SHARED_INSTALLATION), m_installation.Root());
        return RunTestAs(NobodyUser(), QStringLiteral("SharedInstallation.TheSecondUserStartsAndInsertsTheSymbol"),
                         environment);
    }
};

// The first user saves the standard references and a symbol; what the save writes stays
// readable by every other user, who then starts the program and inserts the symbol (run
// as another user when the tests run as the superuser).
TEST_F(SharedInstallation, WhatOneUserSavesServesEveryOther)
{
    const ScopedUmask mask(022);
    InstallForEveryone();
    ASSERT_TRUE(Start());
    View().AddEntity(std::make_unique<CEntLine>(CPoint2D(50, 50), CPoint2D(150, 50)));
    View().AddEntity(std::make_unique<CEntLine>(CPoint2D(50, 50), CPoint2D(50, 120)));
    View().OnEditSelectAll();
    m_chooser.answers = {SymbolFile()};
    {
        CScriptedInput input(View(), {script::LeftDown(50, 50)});
        EXPECT_TRUE(Run(ID_INSERT_SAVE_AS_SYMBOL));
    }
    WhenModalShows(QStringLiteral("254"), [](QDialog& dialog) {
        ::Click(dialog, QStringLiteral("1")); // OK rewrites the library
    });
    EXPECT_TRUE(Run(ID_SETTINGS_SAVE_STANDARD_REFERENCES));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{});
    Stop();
    ASSERT_TRUE(QFile::exists(SymbolFile()));
    EXPECT_NE(FileBytes(LibraryFile()), QByteArray()) << "the library was written";
    EXPECT_EQ(Octal(PermissionsAt(LibraryFile())), "0644") << "the replaced file's mode";
    EXPECT_EQ(Octal(PermissionsAt(SymbolFile())), "0644") << "a new file's mode under the umask 022";

    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can run the program as another user";
    if (!ReachableByEveryone(m_installation.Root()))
        GTEST_SKIP() << "another user cannot reach the temporary folder " << m_installation.Root().toStdString();
    const std::optional<QByteArray> output = RunAsSecondUser();
    if (!output)
        GTEST_SKIP() << "another user cannot run this test program here";
    EXPECT_TRUE(output->contains("[  PASSED  ] 1 test.")) << output->toStdString();
}

// Run by the test above as another user, in the installation it names.
TEST_F(SharedInstallation, TheSecondUserStartsAndInsertsTheSymbol)
{
    const QString shared = qEnvironmentVariable(SHARED_INSTALLATION);
    if (shared.isEmpty())
        GTEST_SKIP() << "runs as the second user of WhatOneUserSavesServesEveryOther";
    ASSERT_NE(geteuid(), 0u);
    // The second user's own profile, and the machine settings of the shared installation.
    RedirectProfile(m_installation.ProfileFile(), QDir(shared).filePath(QStringLiteral("profile/machine.ini")));
    const bool started = Start();
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{});
    ASSERT_TRUE(started);
    EXPECT_EQ(g_refRectLibrary.GetCount(), 1);
    CInsertSymbolsDlg::SetSavedIndices(0, 0);
    WhenModalShows(QStringLiteral("426"), [](QDialog& dialog) {
        // Shown again after the placement: closed.
        WhenModalShows(QStringLiteral("426"), [](QDialog& again) { ::Click(again, QStringLiteral("2")); });
        ::Click(dialog, QStringLiteral("1"));
    });
    {
        CScriptedInput input(View(), {script::LeftDown(400, 300)});
        EXPECT_TRUE(Run(ID_INSERT_SYMBOLS));
    }
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{});
    const CLayer& layer = *View().GetCurrentLayer();
    ASSERT_EQ(layer.GetCount(), 1);
    const auto* symbol = dynamic_cast<const CEntSymbol*>(layer.GetEntity(0));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->GetContours().size(), 2u);
}

} // namespace

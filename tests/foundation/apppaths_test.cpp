/*
 * Tests the application paths and the helpers that list folders and files. Each CAppPaths test
 * sets up a TempInstallation and compares the returned paths with the expected ones under that
 * root; g_appPaths reads the InstallDir value when a path is asked for. CheckInstallation is
 * tested for creating Temp and Data, for reporting each missing required file through the recorded
 * messages, and for its return value. The folder tests switch the current directory to a temporary
 * one so that relative names resolve there. CCurrentDirSaver is tested for restoring the directory
 * when it is destroyed.
 */
#include "foundation/apppaths.h"

#include "platform/resources.h"
#include "resources/stringids.h"
#include "support/fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(CAppPaths, EveryPathLiesUnderTheInstallationFolder)
{
    TempInstallation install;
    const QString root = install.Root();
    const struct {
        const char* name;
        // Each getter is wrapped in a lambda so it is called inside the loop, after the
        // installation exists.
        std::function<QString()> path;
        QString expected;
    } cases[] = {
        {"install", [] { return g_appPaths.GetInstallDir(); }, root},
        {"temp", [] { return g_appPaths.GetTempFolder(); }, root + "/Temp"},
        {"data", [] { return g_appPaths.GetDataFolder(); }, root + "/Data"},
        {"symbol", [] { return g_appPaths.GetSymbolFolder(); }, root + "/Symbol"},
        {"calibration", [] { return g_appPaths.GetCalibrationFolder(); }, root + "/Data"},
        {"tips", [] { return g_appPaths.GetTipsFile(); }, root + "/Tips.txt"},
        {"help", [] { return g_appPaths.GetHelpFile(); }, root + "/Kestrova.html"},
        {"tutorial", [] { return g_appPaths.GetTutorialFile(); }, root + "/KestrovaTutorial"},
        {"nc program", [] { return g_appPaths.GetNcProgramFile(); }, root + "/vesko"},
        {"reference db", [] { return g_appPaths.GetReferenceDbFile(); }, root + "/Data/ReferenceDb.dat"},
        {"phrases", [] { return g_appPaths.GetPhrasesFile(); }, root + "/Data/phrases.txt"},
        {"clipboard", [] { return g_appPaths.GetClipboardFile(); }, root + "/Temp/clp.prj"},
    };
    // The calibration folder shares the Data folder, and the tips, help and tutorial entries lie
    // directly in the root.
    for (const auto& c : cases)
        EXPECT_EQ(c.path(), c.expected) << c.name;
}

TEST(CAppPaths, InstallFolderLosesItsTrailingSlash)
{
    TempInstallation install;
    const QString root = install.Root();
    // A trailing slash or backslash and the surrounding blanks are all dropped, so paths built on
    // the root show no doubled separator.
    for (const QString& written : {root + "/", root + "\\", "  " + root + "/  "}) {
        install.SetMachineValue(QStringLiteral("InstallDir"), written);
        EXPECT_EQ(g_appPaths.GetInstallDir(), root) << written.toStdString();
        EXPECT_EQ(g_appPaths.GetTempFolder(), root + "/Temp") << written.toStdString();
        EXPECT_EQ(g_appPaths.GetClipboardFile(), root + "/Temp/clp.prj") << written.toStdString();
    }
}

TEST(CAppPaths, WithoutInstallDirTheProgramFolderIsUsed)
{
    TempInstallation install;
    // An empty value falls back to the folder of the running program.
    install.SetMachineValue(QStringLiteral("InstallDir"), QString());
    EXPECT_EQ(g_appPaths.GetInstallDir(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(g_appPaths.GetSymbolFolder(), QCoreApplication::applicationDirPath() + "/Symbol");
}

TEST(CAppPaths, LanguagePackOnlyWhenConfigured)
{
    TempInstallation install;
    // With no Language value the result is an empty string; once the value is set, it is the named
    // file under the root.
    EXPECT_EQ(g_appPaths.GetLanguageFolder(), QString());
    install.SetMachineValue(QStringLiteral("Language"), QStringLiteral("Deutsch.rcc"));
    EXPECT_EQ(g_appPaths.GetLanguageFolder(), install.Root() + "/Deutsch.rcc");
}

// An installation holding the required files, with Temp and Data still to be made.
class CheckInstallationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each required file gets one byte of content, while Temp and Data are left for
        // CheckInstallation to create.
        for (const char* name : REQUIRED_FILES)
            m_install.WriteFile(QLatin1String(name), "x");
    }

    QString MissingText(const QString& name) const
    {
        // The expected message is the file's full path, a space, and then the loaded missing-file
        // text.
        return m_install.Path(name) + " " + LoadString(IDS_FILE_MISSING);
    }

    TempInstallation m_install;
    MessageRecorder m_messages;
};

TEST_F(CheckInstallationTest, CompleteInstallationCreatesItsFoldersSilently)
{
    EXPECT_TRUE(g_appPaths.CheckInstallation());
    EXPECT_TRUE(m_messages.Messages().empty());
    EXPECT_TRUE(QFileInfo(m_install.Path("Temp")).isDir());
    EXPECT_TRUE(QFileInfo(m_install.Path("Data")).isDir());

    // A second start finds the folders there.
    EXPECT_TRUE(g_appPaths.CheckInstallation());
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(CheckInstallationTest, EveryMissingFileIsReportedInTableOrder)
{
    QFile::remove(m_install.Path("Kestrova.html"));
    QFile::remove(m_install.Path("Tips.txt"));

    // Expects one message per removed file, Kestrova.html before Tips.txt, each with only an OK
    // button.
    EXPECT_FALSE(g_appPaths.CheckInstallation());
    ASSERT_EQ(m_messages.Messages().size(), 2u);
    EXPECT_EQ(m_messages.Messages()[0].stringId, IDS_FILE_MISSING);
    EXPECT_EQ(m_messages.Messages()[0].text, MissingText("Kestrova.html"));
    EXPECT_EQ(m_messages.Messages()[1].text, MissingText("Tips.txt"));
    EXPECT_EQ(m_messages.Messages()[0].buttons, MessageButtons::Ok);
}

TEST_F(CheckInstallationTest, FolderThatCannotBeMadeIsReportedAndTolerated)
{
    // A file where the Temp folder belongs.
    m_install.WriteFile("Temp", "not a folder");

    // A file blocking Temp is reported, yet the check still succeeds and Data is still created.
    EXPECT_TRUE(g_appPaths.CheckInstallation());
    ASSERT_EQ(m_messages.Ids(), std::vector<int>{IDS_TEMP_FOLDER_REQUIRED});
    // The expected text keeps its doubled and tripled blanks exactly.
    EXPECT_EQ(m_messages.Messages()[0].text,
              "Directory  \"" + m_install.Path("Temp") +
                  "\"   with write permissions for creating temporary files is required.");
    EXPECT_TRUE(QFileInfo(m_install.Path("Data")).isDir());
}

TEST_F(CheckInstallationTest, MissingInstallationFolderReportsEverything)
{
    m_install.SetMachineValue(QStringLiteral("InstallDir"), m_install.Path("gone"));
    EXPECT_FALSE(g_appPaths.CheckInstallation());
    // Both folders fail with the same temp-folder message, and three missing-file messages follow;
    // the third message overall names "gone/kestrova".
    EXPECT_EQ(m_messages.Ids(), (std::vector<int>{IDS_TEMP_FOLDER_REQUIRED, IDS_TEMP_FOLDER_REQUIRED, IDS_FILE_MISSING,
                                                 IDS_FILE_MISSING, IDS_FILE_MISSING}));
    EXPECT_EQ(m_messages.Messages()[2].text, MissingText("gone/kestrova"));
}

// Runs the test with a temporary folder as the current directory.
class FolderTest : public ::testing::Test {
protected:
    // mkpath creates intermediate folders too, and the full path is returned.
    QString Make(const QString& relative) const
    {
        QDir(m_dir.path()).mkpath(relative);
        return m_dir.filePath(relative);
    }
    // Returns the written file's name so tests can use it directly.
    QString Touch(const QString& relative, const QByteArray& content = "x") const
    {
        QFile file(m_dir.filePath(relative));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    QTemporaryDir m_dir;
    // m_current is declared after m_dir, so the folder exists before it becomes current. On
    // teardown the old directory is restored before the folder is removed.
    CCurrentDirSaver m_current{m_dir.path()};
};

TEST_F(FolderTest, PathNameParts)
{
    Touch("job.v2.prj", "12345");
    // The relative name resolves against the current directory, which is the temporary folder. The
    // title drops only the last extension, so "job.v2.prj" gives "job.v2", and the size is the
    // five bytes written.
    const CPathName job("job.v2.prj");
    EXPECT_EQ(job.GetPath(), m_dir.path() + "/job.v2.prj");
    EXPECT_EQ(job.GetFileName(), "job.v2.prj");
    EXPECT_EQ(job.GetTitle(), "job.v2");
    EXPECT_EQ(job.GetFolder(), m_dir.path());
    EXPECT_EQ(job.GetSize(), 5);
    EXPECT_TRUE(job.Exists());

    // ".." is collapsed even though sub does not exist, and a missing file reports size -1.
    const CPathName plain("sub/../README");
    EXPECT_EQ(plain.GetPath(), m_dir.path() + "/README");
    EXPECT_EQ(plain.GetTitle(), "README");
    EXPECT_EQ(plain.GetSize(), -1);
    EXPECT_FALSE(plain.Exists());

    // The folder of a file in the root is "/" itself, not an empty string.
    EXPECT_EQ(CPathName("/vmlinuz").GetFolder(), "/");
}

TEST_F(FolderTest, FoldersExistToo)
{
    Make("Symbol");
    EXPECT_TRUE(CPathName("Symbol").Exists());
    // Exists and FileExists are true for a folder as well as for a file.
    EXPECT_TRUE(FileExists(m_dir.filePath("Symbol")));
    EXPECT_FALSE(FileExists(m_dir.filePath("Nothing")));
}

TEST_F(FolderTest, SubFoldersByNameIgnoringCase)
{
    Make("Symbol/doors");
    Make("Symbol/Arrows");
    Make("Symbol/buttons");
    Make("Symbol/.cache");
    Touch("Symbol/files.sym");

    QStringList folders{"left over"};
    // The list is cleared first, so "left over" is gone. The hidden .cache folder and the plain
    // file are skipped, the three names sort ignoring case, and a trailing slash on the folder
    // does no harm.
    EXPECT_EQ(ListSubFolders(m_dir.filePath("Symbol/"), folders), 3);
    const QString symbol = m_dir.filePath("Symbol");
    EXPECT_EQ(folders, (QStringList{symbol + "/Arrows", symbol + "/buttons", symbol + "/doors"}));

    // A missing folder or an empty path gives zero and an empty list.
    EXPECT_EQ(ListSubFolders(m_dir.filePath("Missing"), folders), 0);
    EXPECT_TRUE(folders.isEmpty());
    EXPECT_EQ(ListSubFolders(QString(), folders), 0);
}

TEST_F(FolderTest, FilesMatchingAPatternAreAppended)
{
    Make("Symbol/doors/inner.sym");
    Touch("Symbol/doors/b.sym");
    Touch("Symbol/doors/A.sym");
    Touch("Symbol/doors/notes.txt");

    QStringList files{"kept"};
    // Unlike ListSubFolders, this appends bare names to what the list already holds and returns
    // its new size, so "kept" stays and the count is 3. The blanks around the pattern are trimmed,
    // and the folder named inner.sym is not counted.
    EXPECT_EQ(ListFiles(m_dir.filePath("Symbol/doors/"), "  *.sym ", files), 3);
    EXPECT_EQ(files, (QStringList{"kept", "A.sym", "b.sym"}));
    // A missing folder adds nothing, so the returned size stays 3.
    EXPECT_EQ(ListFiles(m_dir.filePath("Missing"), "*.sym", files), 3);
}

TEST_F(FolderTest, FilesByExtensionGiveTitles)
{
    Make("Symbol/doors");
    for (const char* name : {"b.sym", "a.sym", "C.SYM", "twice.sym.sym", "notes.txt"})
        Touch(QStringLiteral("Symbol/doors/") + name);

    QStringList titles;
    // Matching ignores case and notes.txt is left out, so four files count. Titles sort ignoring
    // case, and "twice.sym.sym" loses only one extension.
    EXPECT_EQ(ListFilesByExtension(m_dir.filePath("Symbol/doors"), "sym", titles), 4);
    // The upper-case extension matches but is not removed.
    EXPECT_EQ(titles, (QStringList{"a", "b", "C.SYM", "twice.sym"}));
}

TEST(CCurrentDirSaver, RestoresTheDirectoryItFound)
{
    QTemporaryDir outer;
    QTemporaryDir inner;
    const QString start = QDir::currentPath();
    {
        CCurrentDirSaver first(outer.path());
        EXPECT_EQ(QDir::currentPath(), outer.path());
        {
            CCurrentDirSaver second(inner.path());
            EXPECT_EQ(QDir::currentPath(), inner.path());
            // An empty path leaves the current directory as it is, and on destruction this saver
            // restores inner, which is current anyway.
            CCurrentDirSaver unchanged{QString()};
            EXPECT_EQ(QDir::currentPath(), inner.path());
        }
        EXPECT_EQ(QDir::currentPath(), outer.path());
    }
    // Each saver restores the directory that was current when it was made, so after both scopes
    // the starting directory is back.
    EXPECT_EQ(QDir::currentPath(), start);
}

} // namespace

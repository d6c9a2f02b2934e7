// Every file the program writes at a fixed name, saved as the user saves it: the job, the
// DXF export, the clipboard file, the NC job file, the standard references, a symbol and a
// processed picture. The saved file takes the place of the old one for everyone who used
// it; a file that cannot be written stays as it was, and the message says why; what a
// killed program left behind is removed at the next start.

#include "apptest.h"
#include "document/picture/picturefile.h"
#include "entities/entline.h"
#include "foundation/apppaths.h"
#include "platform/filereplacement.h"
#include "platform/profile.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "support/fileaccess.h"
#include "support/forkedchild.h"
#include "support/modaldriver.h"
#include "support/otheruser.h"
#include "support/scriptedinput.h"
#include "support/smalldisk.h"
#include "support/testdata.h"

#include <QDir>
#include <QFileInfo>

#include <opencv2/core.hpp>

#include <functional>
#include <iostream>
#include <map>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names, to the test program run as another user, the installation whose files it saves.
constexpr char READ_ONLY_INSTALLATION[] = "KESTROVA_READ_ONLY_INSTALLATION";
// Begins each line of that program's output that tells a message it showed.
constexpr char SHOWN[] = "shown for ";

class SavedFilesTest;

// A file that the program writes at a fixed name, and how the user saves it there.
struct SavedFile {
    const char* name;
    QString relativePath; // in the installation folder
    std::function<void(SavedFilesTest& test, const QString& path)> save;
    // A scratch file that every user of the installation shares.
    bool shared = false;
};

// The program started with two lines in its job; the messages are recorded.
class SavedFilesTest : public AppTest {
public:
    using AppTest::Run;

    ~SavedFilesTest() override { SetReplacementHook(nullptr); }

    CKestrovaView& View() { return *Active()->GetView(); }
    CKestrovaDoc& Doc() { return *View().GetDocument(); }
    void AnswerFileDialog(const QString& path) { m_chooser.answers = {path}; }

    // Makes the folders that the saved files go to.
    void MakeFolders() const
    {
        for (const SavedFile& file : Files())
            QDir().mkpath(QFileInfo(PathOf(file)).absolutePath());
    }
    // Starts the program, with the folders that the saved files go to.
    void StartWithDrawing()
    {
        MakeFolders();
        ASSERT_TRUE(Start());
        View().AddEntity(std::make_unique<CEntLine>(CPoint2D(50, 50), CPoint2D(150, 50)));
        View().AddEntity(std::make_unique<CEntLine>(CPoint2D(50, 50), CPoint2D(50, 120)));
    }
    // In the installation that the program runs in.
    static QString PathOf(const SavedFile& file) { return g_appPaths.GetInstallDir() + u'/' + file.relativePath; }
    // Saves the file as the user does; answers the texts of the messages that it showed.
    QStringList Save(const SavedFile& file)
    {
        const std::size_t before = m_messages.Messages().size();
        file.save(*this, PathOf(file));
        QStringList texts;
        for (std::size_t i = before; i < m_messages.Messages().size(); ++i) {
            // No NC program is installed here to take the NC job file.
            if (m_messages.Messages()[i].stringId != IDS_NC_PROGRAM_NOT_STARTED)
                texts.append(m_messages.Messages()[i].text);
        }
        return texts;
    }
    // Saves every file; answers the texts of the messages shown for each, by its name.
    std::map<QString, QStringList> SaveEveryFile()
    {
        std::map<QString, QStringList> shown;
        for (const SavedFile& file : Files())
            shown[QString::fromLatin1(file.name)] = Save(file);
        return shown;
    }
    // The file and whatever else begins with its name in its folder.
    QStringList FilesOfItsName(const SavedFile& file) const
    {
        const QFileInfo info(PathOf(file));
        return QDir(info.absolutePath())
            .entryList({info.fileName() + u'*'}, QDir::AllEntries | QDir::Hidden | QDir::System);
    }
    // Lets every user reach the installation and write in the folders of the saved files.
    void OpenToEveryone() const
    {
        chmod(QFile::encodeName(m_installation.Root()).constData(), 0755);
        MakeFolders();
        for (const SavedFile& file : Files())
            chmod(QFile::encodeName(QFileInfo(PathOf(file)).absolutePath()).constData(), 0777);
    }

    // Defined below.
    std::map<QString, QStringList> SaveEveryFileAs(const TestUser& user) const;

    static std::vector<SavedFile> Files();
};

std::vector<SavedFile> SavedFilesTest::Files()
{
    using Test = SavedFilesTest;
    return {
        {"job", QStringLiteral("files/job.prj"),
         [](Test& test, const QString& path) { test.Doc().OnSaveDocument(path); }},
        {"DXF export", QStringLiteral("files/job.dxf"),
         [](Test& test, const QString& path) { test.Doc().ExportDxf(path); }},
        {"clipboard", QStringLiteral("Temp/clp.prj"),
         [](Test& test, const QString&) {
             test.View().OnEditSelectAll();
             test.Run(ID_EDIT_COPY);
         },
         true},
        {"NC job file", QStringLiteral("Temp/cutseq.txt"),
         [](Test& test, const QString&) { test.Doc().OnGenerateNcCode(); }, true},
        {"standard references", QStringLiteral("Data/ReferenceDb.dat"),
         [](Test& test, const QString&) {
             WhenModalShows(QStringLiteral("254"), [](QDialog& dialog) {
                 ::Click(dialog, QStringLiteral("1")); // OK rewrites the library
                 if (dialog.isVisible())
                     ::Click(dialog, QStringLiteral("2")); // it could not: Cancel
             });
             test.Run(ID_SETTINGS_SAVE_STANDARD_REFERENCES);
         }},
        {"symbol", QStringLiteral("Symbol/Doors/Door.sym"),
         [](Test& test, const QString& path) {
             test.View().OnEditSelectAll();
             test.AnswerFileDialog(path);
             CScriptedInput input(test.View(), {script::LeftDown(50, 50)});
             test.Run(ID_INSERT_SAVE_AS_SYMBOL);
         }},
        {"processed picture", QStringLiteral("files/photo.bmp.jpg"),
         [](Test&, const QString& path) {
             // The processed copy of "photo.bmp".
             SavePictureJpeg(path.chopped(4), cv::Mat(8, 8, CV_8UC3, cv::Scalar(40, 80, 120)));
         }},
    };
}

// Whether one of the texts says, after the file's name, why.
::testing::AssertionResult SaysWhy(const QStringList& texts, const QString& path, const QString& why)
{
    const QString sentence = u'"' + path + QStringLiteral("\" ") + why;
    for (const QString& text : texts) {
        if (text.contains(sentence))
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no message says " << sentence.toStdString() << "; shown: \""
                                         << texts.join(QStringLiteral("\", \"")).toStdString() << '"';
}

// Every writer writes a new file beside its name and renames it over the name: a link that
// someone placed there is replaced, never written through, and the file it points to stays
// as it was.
TEST_F(SavedFilesTest, EveryWriterReplacesALinkAtItsName)
{
    StartWithDrawing();
    for (const SavedFile& file : Files()) {
        SCOPED_TRACE(file.name);
        const QString path = PathOf(file);
        const QString victim = m_installation.WriteFile(QStringLiteral("victim/own.txt"), "the user's own file");
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(victim, path));
        EXPECT_EQ(Save(file), QStringList{});
        EXPECT_EQ(FileBytes(victim), QByteArray("the user's own file"));
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_TRUE(QFileInfo(path).isFile());
        EXPECT_GT(QFileInfo(path).size(), 0);
    }
}

// Every writer gives the file that replaces another the old one's permission bits whatever
// the umask, its group and (for the superuser) its owner, so that whoever could use the
// old file can use the new one; until it takes the name nobody can open it wider than it ends.
// A new file gets what the umask gives, as any new file.
TEST_F(SavedFilesTest, EveryWriterKeepsTheReplacedFilesModeGroupAndOwner)
{
    StartWithDrawing();
    const std::optional<gid_t> group = AnotherGroup();
    const uid_t owner = geteuid() == 0 ? NobodyUser().uid : geteuid();
    std::vector<FileAccess> seen;
    const auto watch = [&seen] {
        seen.clear();
        SetReplacementHook([&seen](const QString& newFile) {
            if (const std::optional<FileAccess> access = FileAccessAt(newFile))
                seen.push_back(*access);
        });
    };
    for (const SavedFile& file : Files()) {
        SCOPED_TRACE(file.name);
        const QString path = PathOf(file);
        // The umask neither narrows the kept mode nor widens the new file for a moment.
        for (const auto& [kept, mask] : {std::pair<mode_t, mode_t>{0644, 077}, {0664, 077}, {0640, 000}, {0600, 000}}) {
            SCOPED_TRACE(Octal(kept) + " under the umask " + Octal(mask));
            m_installation.WriteFile(file.relativePath, "before");
            ASSERT_EQ(chmod(QFile::encodeName(path).constData(), kept), 0);
            if (group) {
                ASSERT_EQ(chown(QFile::encodeName(path).constData(), owner, *group), 0);
            }
            const FileAccess before = *FileAccessAt(path);
            watch();
            {
                const ScopedUmask scoped(mask);
                EXPECT_EQ(Save(file), QStringList{});
            }
            const std::optional<FileAccess> end = FileAccessAt(path);
            ASSERT_TRUE(end.has_value());
            EXPECT_EQ(Octal(end->mode), Octal(kept));
            EXPECT_EQ(end->group, before.group);
            EXPECT_EQ(end->owner, before.owner);
            EXPECT_FALSE(seen.empty()) << "the new file was seen before it took the name";
            for (const FileAccess& now : seen)
                EXPECT_TRUE(NeverWider(now, *end));
        }
        for (const auto& [mask, given] : {std::pair<mode_t, mode_t>{022, 0644}, {002, 0664}, {077, 0600}}) {
            SCOPED_TRACE("umask " + Octal(mask));
            QFile::remove(path);
            {
                const ScopedUmask scoped(mask);
                EXPECT_EQ(Save(file), QStringList{});
            }
            EXPECT_EQ(Octal(PermissionsAt(path)), Octal(given));
        }
    }
}

// Every writer keeps the replaced file's ACL: another user whom the owner's file lets in is
// not locked out, and the group that a group's file keeps out does not come in through the
// mask (the mode's group bits). Until the new file has its ACL, only its owner can open it.
TEST_F(SavedFilesTest, EveryWriterKeepsTheReplacedFilesAcl)
{
    StartWithDrawing();
    if (!KeepsAcls(m_installation.Root()))
        GTEST_SKIP() << "the file system of " << m_installation.Root().toStdString() << " keeps no ACLs";
    const std::optional<gid_t> group = AnotherGroup();
    const QString acl = QStringLiteral("u::rw-,u:4242:rw-,g::---,m::rw-,o::---");
    for (const SavedFile& file : Files()) {
        SCOPED_TRACE(file.name);
        const QString path = PathOf(file);
        // The owner's file, then one of another group of the owner's.
        for (const bool groupFile : {false, true}) {
            SCOPED_TRACE(groupFile ? "a group's file" : "the owner's file");
            if (groupFile && !group)
                continue;
            m_installation.WriteFile(file.relativePath, "before");
            if (groupFile) {
                ASSERT_EQ(chown(QFile::encodeName(path).constData(), uid_t(-1), *group), 0);
            }
            ASSERT_TRUE(SetAclAt(path, acl));
            const FileAccess before = *FileAccessAt(path);
            std::vector<std::pair<FileAccess, QString>> seen;
            SetReplacementHook([&seen](const QString& newFile) {
                const std::optional<FileAccess> access = FileAccessAt(newFile);
                const std::optional<QString> newAcl = AclAt(newFile);
                if (access && newAcl)
                    seen.emplace_back(*access, *newAcl);
            });
            {
                const ScopedUmask scoped(022);
                EXPECT_EQ(Save(file), QStringList{});
            }
            SetReplacementHook(nullptr);
            const std::optional<FileAccess> end = FileAccessAt(path);
            ASSERT_TRUE(end.has_value());
            EXPECT_EQ(AclAt(path).value_or(QString()).toStdString(), acl.toStdString());
            EXPECT_EQ(Octal(end->mode), "0660");
            EXPECT_EQ(end->group, before.group);
            EXPECT_FALSE(seen.empty()) << "the new file was seen before it took the name";
            for (const auto& [access, seenAcl] : seen)
                EXPECT_TRUE(OwnersAloneOrAsItEnds(access, seenAcl, *end, acl));
        }
    }
}

// The messages told in the output of the test program run as another user, by the name of
// the file they were shown for.
std::map<QString, QStringList> ShownIn(const QByteArray& output)
{
    std::map<QString, QStringList> shown;
    for (const QByteArray& line : output.split('\n')) {
        if (!line.startsWith(SHOWN))
            continue;
        const QByteArray told = line.mid(qsizetype(sizeof(SHOWN) - 1));
        const qsizetype colon = told.indexOf(": ");
        shown[QString::fromUtf8(told.left(colon))].append(
            QString::fromUtf8(QByteArray::fromPercentEncoding(told.mid(colon + 2))));
    }
    return shown;
}

// Saves every file as the other user, in the installation the test made (the test program
// runs itself as that user); answers the messages shown, by the name of the file.
std::map<QString, QStringList> SavedFilesTest::SaveEveryFileAs(const TestUser& user) const
{
    QProcessEnvironment environment;
    environment.insert(QString::fromLatin1(READ_ONLY_INSTALLATION), m_installation.Root());
    const std::optional<QByteArray> output =
        RunTestAs(user, QStringLiteral("SavedFilesTest.SavesEveryFileAsAnotherUser"), environment);
    EXPECT_TRUE(output.has_value());
    if (!output)
        return {};
    EXPECT_TRUE(output->contains("[  PASSED  ] 1 test.")) << output->toStdString();
    return ShownIn(*output);
}

// A file that the user may not write is refused by every writer, as Save refuses a
// read-only job, with a message that says so; the file stays as it was. (The superuser may
// write any file: the tests run as the superuser save as another user.)
TEST_F(SavedFilesTest, EveryWriterRefusesAReadOnlyFileAndSaysSo)
{
    const bool superuser = geteuid() == 0;
    OpenToEveryone();
    if (superuser && !ReachableByEveryone(m_installation.Root()))
        GTEST_SKIP() << "another user cannot reach the temporary folder " << m_installation.Root().toStdString();
    const TestUser user = NobodyUser();
    for (const SavedFile& file : Files()) {
        const QString path = PathOf(file);
        m_installation.WriteFile(file.relativePath, "before");
        if (superuser) {
            ASSERT_EQ(chown(QFile::encodeName(path).constData(), user.uid, user.gid), 0);
        }
        ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0444), 0);
    }
    std::map<QString, QStringList> shown;
    if (superuser) {
        shown = SaveEveryFileAs(user);
    } else {
        StartWithDrawing();
        shown = SaveEveryFile();
    }
    for (const SavedFile& file : Files()) {
        SCOPED_TRACE(file.name);
        const QString path = PathOf(file);
        EXPECT_TRUE(SaysWhy(shown[QString::fromLatin1(file.name)], path,
                            QStringLiteral("is read-only: you are not permitted to change it.")));
        EXPECT_EQ(FileBytes(path), QByteArray("before"));
        EXPECT_EQ(FilesOfItsName(file), QStringList{QFileInfo(path).fileName()});
    }
}

// Run by the test above as another user, in the installation it names: saves every file
// and tells the messages shown.
TEST_F(SavedFilesTest, SavesEveryFileAsAnotherUser)
{
    const QString shared = qEnvironmentVariable(READ_ONLY_INSTALLATION);
    if (shared.isEmpty())
        GTEST_SKIP() << "runs as the other user of EveryWriterRefusesAReadOnlyFileAndSaysSo";
    ASSERT_NE(geteuid(), 0u);
    // This user's own profile, and the machine settings of the installation.
    RedirectProfile(m_installation.ProfileFile(), QDir(shared).filePath(QStringLiteral("profile/machine.ini")));
    StartWithDrawing();
    for (const auto& [name, texts] : SaveEveryFile()) {
        for (const QString& text : texts)
            std::cout << SHOWN << name.toStdString() << ": " << text.toUtf8().toPercentEncoding().toStdString() << '\n';
    }
}

// A file of another user that this user may not write is refused by every writer but those
// of the scratch files that all users of the installation share: one user's clipboard or NC
// job file locks no other user out, as it did not before the files kept their modes.
TEST_F(SavedFilesTest, AnotherUsersFileIsRefusedButTheSharedScratchFilesAreTakenOver)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can make files of another user";
    OpenToEveryone();
    if (!ReachableByEveryone(m_installation.Root()))
        GTEST_SKIP() << "another user cannot reach the temporary folder " << m_installation.Root().toStdString();
    for (const SavedFile& file : Files()) {
        m_installation.WriteFile(file.relativePath, "before");
        ASSERT_EQ(chmod(QFile::encodeName(PathOf(file)).constData(), 0644), 0);
    }
    const TestUser user = NobodyUser();
    std::map<QString, QStringList> shown = SaveEveryFileAs(user);
    for (const SavedFile& file : Files()) {
        SCOPED_TRACE(file.name);
        const QString path = PathOf(file);
        const QStringList& texts = shown[QString::fromLatin1(file.name)];
        if (file.shared) {
            EXPECT_EQ(texts, QStringList{});
            EXPECT_NE(FileBytes(path), QByteArray("before"));
            const std::optional<FileAccess> end = FileAccessAt(path);
            ASSERT_TRUE(end.has_value());
            EXPECT_EQ(end->owner, user.uid);
            EXPECT_EQ(Octal(end->mode), Octal(0644));
        } else {
            EXPECT_TRUE(SaysWhy(texts, path, QStringLiteral("is read-only: you are not permitted to change it.")));
            EXPECT_EQ(FileBytes(path), QByteArray("before"));
        }
    }
}

// Another user whom a file's group lets write it, its owner no member of that group, saves
// it with every writer: the file is written in place, and its owner, its group, its mode
// and so everyone's access stay as they were.
TEST_F(SavedFilesTest, AnotherUserWhoMayWriteAFileKeepsItsOwnerAndGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can make files of another user";
    OpenToEveryone();
    if (!ReachableByEveryone(m_installation.Root()))
        GTEST_SKIP() << "another user cannot reach the temporary folder " << m_installation.Root().toStdString();
    constexpr uid_t FILE_OWNER = 4242; // known to the system or not
    const gid_t team = UsersGroup();
    std::map<QString, ino_t> inodes;
    for (const SavedFile& file : Files()) {
        const QString path = PathOf(file);
        m_installation.WriteFile(file.relativePath, "before");
        ASSERT_EQ(chown(QFile::encodeName(path).constData(), FILE_OWNER, team), 0);
        ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0660), 0);
        struct stat status {};
        ASSERT_EQ(stat(QFile::encodeName(path).constData(), &status), 0);
        inodes[path] = status.st_ino;
    }
    std::map<QString, QStringList> shown = SaveEveryFileAs(NobodyUser({team}));
    for (const SavedFile& file : Files()) {
        SCOPED_TRACE(file.name);
        const QString path = PathOf(file);
        EXPECT_EQ(shown[QString::fromLatin1(file.name)], QStringList{});
        EXPECT_NE(FileBytes(path), QByteArray("before"));
        const std::optional<FileAccess> end = FileAccessAt(path);
        ASSERT_TRUE(end.has_value());
        EXPECT_EQ(end->owner, FILE_OWNER);
        EXPECT_EQ(end->group, team);
        EXPECT_EQ(Octal(end->mode), Octal(0660));
        struct stat status {};
        ASSERT_EQ(stat(QFile::encodeName(path).constData(), &status), 0);
        EXPECT_EQ(status.st_ino, inodes[path]) << "written in the same file";
        EXPECT_EQ(FilesOfItsName(file), QStringList{QFileInfo(path).fileName()});
    }
}

// A private job (in a folder only its owner may enter) opened through a link in a folder
// that everyone may read is saved to the job itself, which keeps its mode; the link stays
// a link. A link that names another file by the time of the save is refused with the
// reason, and neither file changes. A job of two names (a hard link) keeps both.
TEST_F(SavedFilesTest, AJobOpenedThroughALinkIsSavedToTheFileTheLinkNamed)
{
    StartWithDrawing();
    const QString privateFolder = m_installation.Path(QStringLiteral("private"));
    const QString linkFolder = m_installation.Path(QStringLiteral("links"));
    ASSERT_TRUE(QDir().mkpath(privateFolder) && QDir().mkpath(linkFolder));
    ASSERT_EQ(chmod(QFile::encodeName(privateFolder).constData(), 0700), 0);
    ASSERT_EQ(chmod(QFile::encodeName(linkFolder).constData(), 0755), 0);
    const QString job = privateFolder + QStringLiteral("/job.prj");
    const QString link = linkFolder + QStringLiteral("/job.prj");
    const auto entitiesIn = [this](const QString& path) {
        CKestrovaDoc& doc = Doc();
        return doc.OnOpenDocument(path) ? doc.GetEntityCount() : -1;
    };

    ASSERT_TRUE(Doc().OnSaveDocument(job));
    ASSERT_EQ(chmod(QFile::encodeName(job).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(job, link));
    ASSERT_TRUE(Doc().OnOpenDocument(link));
    View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(10, 10)));
    EXPECT_TRUE(Run(ID_FILE_SAVE));
    EXPECT_TRUE(m_messages.Ids().empty());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), job);
    EXPECT_EQ(Octal(PermissionsAt(job)), Octal(0600));
    EXPECT_EQ(QDir(linkFolder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"job.prj"});
    EXPECT_EQ(entitiesIn(job), 3);

    // The link names another file by the time of the save.
    const QString another = m_installation.WriteFile(QStringLiteral("links/another.prj"), "another user's");
    ASSERT_TRUE(Doc().OnOpenDocument(link));
    View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(20, 10)));
    ASSERT_TRUE(QFile::remove(link) && QFile::link(another, link));
    Run(ID_FILE_SAVE);
    ASSERT_EQ(m_messages.Ids(), std::vector<int>{IDS_JOB_LINK_NAMES_ANOTHER_FILE});
    EXPECT_TRUE(SaysWhy({m_messages.Messages().back().text}, link,
                        QStringLiteral("was not saved: it is a link that named \"%1\" when the job was opened, and "
                                       "it now names another file.")
                            .arg(job)));
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(FileBytes(another), QByteArray("another user's"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(entitiesIn(job), 3);

    // A job of two names.
    const QString otherName = privateFolder + QStringLiteral("/same job.prj");
    ASSERT_EQ(::link(QFile::encodeName(job).constData(), QFile::encodeName(otherName).constData()), 0);
    ASSERT_TRUE(Doc().OnOpenDocument(job));
    View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(30, 10)));
    EXPECT_TRUE(Run(ID_FILE_SAVE));
    EXPECT_EQ(FileBytes(otherName), FileBytes(job));
    EXPECT_EQ(entitiesIn(otherName), 4);
}

// In a Temp folder with the sticky bit (mode 1777), the system lets only a file's owner
// replace it: another user's Copy and Generate NC Code are refused with that cause and
// what can be done, before anything is written, even where the scratch files are open to
// everyone, and the files stay as they were; so is another user's link or pipe at their
// names, which is never followed.
TEST_F(SavedFilesTest, InAStickyTempAnotherUsersScratchFilesAreRefusedWithTheCause)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can make files of another user";
    OpenToEveryone();
    if (!ReachableByEveryone(m_installation.Root()))
        GTEST_SKIP() << "another user cannot reach the temporary folder " << m_installation.Root().toStdString();
    ASSERT_EQ(chmod(QFile::encodeName(m_installation.Path(QStringLiteral("Temp"))).constData(), 01777), 0);
    const QString victim = m_installation.WriteFile(QStringLiteral("victim/own.txt"), "the user's own file");
    enum class Kind { file, link, pipe };
    for (const Kind kind : {Kind::file, Kind::link, Kind::pipe}) {
        SCOPED_TRACE(kind == Kind::file ? "a file" : kind == Kind::link ? "a link" : "a pipe");
        for (const SavedFile& file : Files()) {
            if (!file.shared)
                continue;
            const QString path = PathOf(file);
            QFile::remove(path);
            if (kind == Kind::file) {
                m_installation.WriteFile(file.relativePath, "before");
                ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0666), 0);
            } else if (kind == Kind::link) {
                ASSERT_TRUE(QFile::link(victim, path));
            } else {
                ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0666), 0);
            }
        }
        std::map<QString, QStringList> shown = SaveEveryFileAs(NobodyUser());
        for (const SavedFile& file : Files()) {
            if (!file.shared)
                continue;
            SCOPED_TRACE(file.name);
            const QString path = PathOf(file);
            EXPECT_TRUE(SaysWhy(shown[QString::fromLatin1(file.name)], path,
                                QStringLiteral("cannot be replaced: it belongs to another user, and its folder has the "
                                               "sticky bit, which lets only the owner of a file replace it. That user "
                                               "or an administrator can remove the file, or an administrator can clear "
                                               "the folder's sticky bit.")));
            if (kind == Kind::file) {
                EXPECT_EQ(FileBytes(path), QByteArray("before"));
            }
            EXPECT_EQ(QFileInfo(path).isSymLink(), kind == Kind::link);
            EXPECT_EQ(FilesOfItsName(file), QStringList{QFileInfo(path).fileName()});
        }
        EXPECT_EQ(FileBytes(victim), QByteArray("the user's own file"));
    }
}

// On a full disk, or one mounted read-only, every writer says so, and the file stays as it
// was.
TEST_F(SavedFilesTest, OnAFullOrReadOnlyDiskEveryWriterSaysSo)
{
    const QString folder = m_installation.Path(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const SmallDisk disk(folder);
    if (!disk.Mounted())
        GTEST_SKIP() << "only the superuser can mount a small disk";
    // The installation's folders and the user's lie on the small disk.
    const QByteArray library = FileBytes(m_installation.Path(QStringLiteral("Data/ReferenceDb.dat")));
    for (const QString& name : {QStringLiteral("Temp"), QStringLiteral("Data"), QStringLiteral("Symbol"),
                                QStringLiteral("files")}) {
        QDir(m_installation.Path(name)).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder + u'/' + name));
        ASSERT_TRUE(QFile::link(folder + u'/' + name, m_installation.Path(name)));
    }
    m_installation.WriteFile(QStringLiteral("Data/ReferenceDb.dat"), library);
    StartWithDrawing();
    for (const SavedFile& file : Files())
        m_installation.WriteFile(file.relativePath, "before");
    ASSERT_TRUE(disk.Fill());
    const auto everyWriterSays = [this](const QString& why) {
        for (const SavedFile& file : Files()) {
            SCOPED_TRACE(file.name);
            const QString path = PathOf(file);
            EXPECT_TRUE(SaysWhy(Save(file), path, why));
            EXPECT_EQ(FileBytes(path), QByteArray("before"));
            EXPECT_EQ(FilesOfItsName(file), QStringList{QFileInfo(path).fileName()});
        }
    };
    everyWriterSays(QStringLiteral("cannot be written: no space is left on its disk, or your disk quota is used up."));
    ASSERT_TRUE(disk.MakeReadOnly());
    everyWriterSays(QStringLiteral("cannot be written: its disk is read-only."));
}

// A program killed while it wrote a file of the installation leaves its new file beside
// the name; the next start removes it, but not the one that another running program is
// writing this moment, nor any file the program does not write there.
TEST_F(SavedFilesTest, TheNextStartRemovesWhatAKilledProgramLeft)
{
    struct Leftover {
        QString relativePath;
        bool removed;
    };
    const Leftover leftovers[] = {
        {QStringLiteral("Temp/clp.prj.saving-Dead01"), true},
        {QStringLiteral("Temp/cutseq.txt.saving-Dead02"), true},
        {QStringLiteral("Data/ReferenceDb.dat.saving-Dead03"), true},
        {QStringLiteral("Symbol/Doors/Door.sym.saving-Dead04"), true},
        {QStringLiteral("Symbol/Doors/Window.SYM.saving-Dead05"), true},
        {QStringLiteral("Temp/clp.prj.saving-Alive1"), false},
        {QStringLiteral("Temp/clp.prj.backup"), false},
        {QStringLiteral("Temp/notes.txt.saving-Other1"), false},
        {QStringLiteral("Data/phrases.txt.saving-Other2"), false},
        {QStringLiteral("Symbol/Doors/Door.sym.backup"), false},
        {QStringLiteral("files/job.prj.saving-Other3"), false},
    };
    for (const Leftover& leftover : leftovers)
        m_installation.WriteFile(leftover.relativePath, QByteArray(6400, 'x'));
    const LockedByChild writing(m_installation.Path(QStringLiteral("Temp/clp.prj.saving-Alive1")));
    ASSERT_TRUE(writing.Holds());
    ASSERT_TRUE(Start());
    for (const Leftover& leftover : leftovers) {
        EXPECT_EQ(QFileInfo::exists(m_installation.Path(leftover.relativePath)), !leftover.removed)
            << leftover.relativePath.toStdString();
    }
}

} // namespace

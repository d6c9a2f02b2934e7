#include "platform/filereplacement.h"

#include "platform/filebytes.h"
#include "platform/filelimits.h"
#include "support/fileaccess.h"
#include "support/fixtures.h"
#include "support/forkedchild.h"
#include "support/smalldisk.h"
#include "support/unusablefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

class FileReplacementTest : public ::testing::Test {
protected:
    ~FileReplacementTest() override { SetReplacementHook(nullptr); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = Path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << name.toStdString();
        return path;
    }
    QStringList Files() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Lets another user work in the folder, as the test user's child does.
    void OpenToEveryone() const { chmod(QFile::encodeName(m_dir.path()).constData(), 0777); }

    QTemporaryDir m_dir;
};

// The name of a new file beside the file name: the name, ".saving-" and six letters or
// digits.
bool IsNewFileOf(const QString& entry, const QString& name)
{
    return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(name)
                              + QStringLiteral("\\.saving-[A-Za-z0-9]{6}$"))
        .match(entry)
        .hasMatch();
}

// A file that replaces another keeps its permission bits, whatever the umask, so that a
// file of a shared installation stays readable by whoever could read it; a new file gets
// what the umask gives. A link at the name is replaced, and the bits of the file it points
// to are not taken.
TEST_F(FileReplacementTest, KeepsTheReplacedFilesModeAndGivesANewOneTheUmasks)
{
    enum class Before { nothing, file, link };
    struct Case {
        const char* name;
        Before before;
        mode_t beforeMode; // of the file, or of the file the link points to
        mode_t mask;
        mode_t expected;
    };
    const Case cases[] = {
        {"0644 file, umask 077", Before::file, 0644, 077, 0644},
        {"0664 file, umask 022", Before::file, 0664, 022, 0664},
        {"0640 file, umask 002", Before::file, 0640, 002, 0640},
        {"0600 file, umask 022", Before::file, 0600, 022, 0600},
        {"0755 file, umask 077", Before::file, 0755, 077, 0755},
        {"new, umask 022", Before::nothing, 0, 022, 0644},
        {"new, umask 002", Before::nothing, 0, 002, 0664},
        {"new, umask 077", Before::nothing, 0, 077, 0600},
        {"link to a 0600 file, umask 022", Before::link, 0600, 022, 0644},
        {"link to a 0666 file, umask 077", Before::link, 0666, 077, 0600},
        {"link to a 0444 file, umask 022", Before::link, 0444, 022, 0644},
    };
    const QString path = Path(QStringLiteral("shared.dat"));
    const QString linked = Path(QStringLiteral("linked.dat"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        QFile::remove(linked);
        if (c.before != Before::nothing) {
            const QString file = Write(c.before == Before::file ? QStringLiteral("shared.dat") : QStringLiteral("linked.dat"),
                                       "before");
            ASSERT_EQ(chmod(QFile::encodeName(file).constData(), c.beforeMode), 0);
        }
        if (c.before == Before::link) {
            ASSERT_TRUE(QFile::link(linked, path));
        }
        {
            const ScopedUmask mask(c.mask);
            ASSERT_EQ(ReplaceFileAt(path, QByteArray("after")), FileWriteStatus::ok);
        }
        EXPECT_EQ(Octal(PermissionsAt(path)), Octal(c.expected));
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_EQ(ReadFileBytes(path, NO_FILE_SIZE_LIMIT), QByteArray("after"));
        if (c.before == Before::link) {
            EXPECT_EQ(ReadFileBytes(linked, NO_FILE_SIZE_LIMIT), QByteArray("before"));
            EXPECT_EQ(Octal(PermissionsAt(linked)), Octal(c.beforeMode));
        }
    }
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("linked.dat"), QStringLiteral("shared.dat")}))
        << "no new file is left behind";
}

// From the moment the new file is made until it takes the name, nobody can open it wider
// than the file ends: not wider than the replaced file's mode whatever the umask, nor
// through the saving user's group before it has the replaced file's group.
TEST_F(FileReplacementTest, TheNewFileIsNeverOpenWiderThanItEnds)
{
    const std::optional<gid_t> otherGroup = AnotherGroup();
    struct Case {
        const char* name;
        std::optional<mode_t> before; // the replaced file's mode; none for a new file
        mode_t mask;
        bool otherGroup; // the replaced file is of another group of the user's
    };
    const Case cases[] = {
        {"0600 file, umask 000", 0600, 000, false},
        {"0600 file, umask 022", 0600, 022, false},
        {"0640 file, umask 002", 0640, 002, false},
        {"0640 file of another group, umask 002", 0640, 002, true},
        {"0604 file of another group, umask 000", 0604, 000, true},
        {"new file, umask 027", std::nullopt, 027, false},
    };
    const QString path = Path(QStringLiteral("job.prj"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherGroup && !otherGroup)
            continue; // the user has no other group to give
        QFile::remove(path);
        if (c.before) {
            Write(QStringLiteral("job.prj"), "before");
            ASSERT_EQ(chmod(QFile::encodeName(path).constData(), *c.before), 0);
            if (c.otherGroup) {
                ASSERT_EQ(chown(QFile::encodeName(path).constData(), uid_t(-1), *otherGroup), 0);
            }
        }
        std::vector<FileAccess> seen;
        SetReplacementHook([&seen](const QString& newFile) {
            if (const std::optional<FileAccess> access = FileAccessAt(newFile))
                seen.push_back(*access);
        });
        {
            const ScopedUmask mask(c.mask);
            ASSERT_EQ(ReplaceFileAt(path, QByteArray("after")), FileWriteStatus::ok);
        }
        SetReplacementHook(nullptr);
        const std::optional<FileAccess> end = FileAccessAt(path);
        ASSERT_TRUE(end.has_value());
        ASSERT_FALSE(seen.empty()) << "the new file was seen before it took the name";
        for (const FileAccess& now : seen)
            EXPECT_TRUE(NeverWider(now, *end));
    }
}

// The file that replaces another keeps its group where the saving user may set it, and
// its owner where the user may keep it: the superuser saving another user's file gives the
// new one to that user.
TEST_F(FileReplacementTest, KeepsTheReplacedFilesGroupAndOwner)
{
    const std::optional<gid_t> group = AnotherGroup();
    if (!group)
        GTEST_SKIP() << "the user has no group other than their own";
    const QString path = Write(QStringLiteral("team.prj"), "before");
    const uid_t owner = geteuid() == 0 ? NobodyUser().uid : geteuid();
    ASSERT_EQ(chown(QFile::encodeName(path).constData(), owner, *group), 0);
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0660), 0);
    {
        const ScopedUmask mask(022);
        ASSERT_EQ(ReplaceFileAt(path, QByteArray("after")), FileWriteStatus::ok);
    }
    const std::optional<FileAccess> end = FileAccessAt(path);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->group, *group);
    EXPECT_EQ(end->owner, owner);
    EXPECT_EQ(Octal(end->mode), "0660");
}

// In a folder of a group (the superuser's, open to the group, without the set-group bit),
// a member who saves a file of another member, and someone else who saves a file open to
// everyone, keep its owner and its group, so that the other member can still open it.
TEST_F(FileReplacementTest, AGroupFolderKeepsTheFilesOwnerAndGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can act as the group's members";
    constexpr uid_t FILE_OWNER = 4242; // another member, known to the system or not
    const gid_t team = UsersGroup();
    struct Case {
        const char* name;
        std::vector<gid_t> saverGroups;
        mode_t mode;
    };
    const Case cases[] = {
        {"a member saves", {team}, 0660},
        {"someone else saves a file open to everyone", {}, 0666},
    };
    const QString folder = Path(QStringLiteral("team"));
    ASSERT_TRUE(QDir().mkpath(folder));
    OpenToEveryone();
    ASSERT_EQ(chown(QFile::encodeName(folder).constData(), 0, team), 0);
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0777), 0);
    const QString path = folder + QStringLiteral("/job.prj");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        Write(QStringLiteral("team/job.prj"), "before");
        ASSERT_EQ(chown(QFile::encodeName(path).constData(), FILE_OWNER, team), 0);
        ASSERT_EQ(chmod(QFile::encodeName(path).constData(), c.mode), 0);
        const std::optional<QByteArray> answer = RunInChild(
            [&path] {
                umask(022);
                return QByteArray::number(int(ReplaceFileAt(path, QByteArray("after"))));
            },
            NobodyUser(c.saverGroups));
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, QByteArray::number(int(FileWriteStatus::ok)));
        const std::optional<FileAccess> end = FileAccessAt(path);
        ASSERT_TRUE(end.has_value());
        EXPECT_EQ(end->owner, FILE_OWNER);
        EXPECT_EQ(end->group, team);
        EXPECT_EQ(Octal(end->mode), Octal(c.mode));
        EXPECT_EQ(ReadFileBytes(path, NO_FILE_SIZE_LIMIT), QByteArray("after"));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"job.prj"});
    }
}

// A file that replaces another keeps its access ACL whatever the umask: the users and
// groups it names keep what they had, and its mask (the mode's group bits) lets in nobody
// whom the ACL kept out, not even the file's group. A file without an ACL gets none from
// its folder's default ACL either, while a file new at its name gets what the system gives
// it there. Until the new file has its ACL, only its owner can open it.
TEST_F(FileReplacementTest, KeepsTheReplacedFilesAcl)
{
    if (!KeepsAcls(m_dir.path()))
        GTEST_SKIP() << "the file system of " << m_dir.path().toStdString() << " keeps no ACLs";
    const std::optional<gid_t> otherGroup = AnotherGroup();
    const QString folderDefault = QStringLiteral("u::rwx,u:4242:rwx,g::r-x,m::rwx,o::---");
    struct Case {
        const char* name;
        std::optional<mode_t> before; // the replaced file's mode; none for a new file
        QString acl;                  // the replaced file's; empty for none
        bool otherGroup;              // the replaced file is of another group of the user's
        bool folderDefault;           // its folder has a default ACL
        mode_t mask;
        QString expectedAcl;
        mode_t expectedMode;
    };
    const Case cases[] = {
        {"the owner's file that lets another user read and write it", 0600,
         QStringLiteral("u::rw-,u:4242:rw-,g::---,m::rw-,o::---"), false, false, 077,
         QStringLiteral("u::rw-,u:4242:rw-,g::---,m::rw-,o::---"), 0660},
        {"a group's file that lets the group nothing and another user in", 0600,
         QStringLiteral("u::rw-,u:4242:rw-,g::---,m::rw-,o::---"), true, false, 000,
         QStringLiteral("u::rw-,u:4242:rw-,g::---,m::rw-,o::---"), 0660},
        {"a file that lets a named group run it", 0644, QStringLiteral("u::rwx,g::r--,g:4243:rwx,m::rwx,o::r--"), true,
         false, 022, QStringLiteral("u::rwx,g::r--,g:4243:rwx,m::rwx,o::r--"), 0774},
        {"a file with an ACL in a folder with a default ACL", 0600,
         QStringLiteral("u::rw-,u:4243:r--,g::r--,m::r--,o::---"), false, true, 000,
         QStringLiteral("u::rw-,u:4243:r--,g::r--,m::r--,o::---"), 0640},
        {"a file without an ACL in a folder with a default ACL", 0640, QString(), false, true, 000, QString(), 0640},
        {"a new file in a folder with a default ACL", std::nullopt, QString(), false, true, 077,
         QStringLiteral("u::rw-,u:4242:rwx,g::r-x,m::rw-,o::---"), 0660},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherGroup && !otherGroup)
            continue; // the user has no other group to give
        // Each case in a folder of its own.
        const QString name = QStringLiteral("case%1/job.prj").arg(index++);
        const QString path = Path(name);
        const QString folder = QFileInfo(path).path();
        ASSERT_TRUE(QDir().mkpath(folder));
        if (c.before) {
            Write(name, "before");
            ASSERT_EQ(chmod(QFile::encodeName(path).constData(), *c.before), 0);
            if (c.otherGroup) {
                ASSERT_EQ(chown(QFile::encodeName(path).constData(), uid_t(-1), *otherGroup), 0);
            }
            if (!c.acl.isEmpty()) {
                ASSERT_TRUE(SetAclAt(path, c.acl));
            }
        }
        if (c.folderDefault) {
            ASSERT_TRUE(SetAclAt(folder, folderDefault, true));
        }
        const FileAccess before = c.before ? *FileAccessAt(path) : FileAccess{};
        std::vector<std::pair<FileAccess, QString>> seen;
        SetReplacementHook([&seen](const QString& newFile) {
            const std::optional<FileAccess> access = FileAccessAt(newFile);
            const std::optional<QString> acl = AclAt(newFile);
            if (access && acl)
                seen.emplace_back(*access, *acl);
        });
        {
            const ScopedUmask mask(c.mask);
            ASSERT_EQ(ReplaceFileAt(path, QByteArray("after")), FileWriteStatus::ok);
        }
        SetReplacementHook(nullptr);
        const std::optional<FileAccess> end = FileAccessAt(path);
        ASSERT_TRUE(end.has_value());
        EXPECT_EQ(AclAt(path).value_or(QStringLiteral("unreadable")).toStdString(), c.expectedAcl.toStdString());
        EXPECT_EQ(Octal(end->mode), Octal(c.expectedMode));
        if (c.before) {
            EXPECT_EQ(end->group, before.group);
        }
        EXPECT_EQ(ReadFileBytes(path, NO_FILE_SIZE_LIMIT), QByteArray("after"));
        ASSERT_EQ(seen.size(), 2u) << "the new file was seen when it was made and before it took the name";
        for (const auto& [access, acl] : seen)
            EXPECT_TRUE(c.before ? OwnersAloneOrAsItEnds(access, acl, *end, c.expectedAcl) : NeverWider(access, *end));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"job.prj"});
    }
}

// The identity of what is at path: its device and inode; none when nothing is there.
std::optional<std::pair<dev_t, ino_t>> IdentityAt(const QString& path)
{
    struct stat status {};
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return std::pair(status.st_dev, status.st_ino);
}

// A user who may write another user's file, through a named entry, the group or as
// everyone else, and who saves it, whether a job or a shared scratch file, writes it in
// place: the owner, the group, the mode, the ACL and so everyone's access stay exactly as
// they were, and so does the file itself.
TEST_F(FileReplacementTest, ASaveByAnyoneWhoMayWriteKeepsOwnerGroupAndEveryonesAccess)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can make another user's file and act as a third";
    if (!KeepsAcls(m_dir.path()))
        GTEST_SKIP() << "the file system of " << m_dir.path().toStdString() << " keeps no ACLs";
    constexpr uid_t FILE_OWNER = 4242;  // known to the system or not
    constexpr gid_t OTHER_GROUP = 4243; // a group that the saver is no member of
    const gid_t team = UsersGroup();
    const TestUser nobody = NobodyUser();
    const QString named = QStringLiteral("u:%1:rw-").arg(nobody.uid);
    struct Case {
        const char* name;
        gid_t group;
        mode_t mode;
        QString acl; // empty for none
        std::vector<gid_t> saverGroups;
    };
    const Case cases[] = {
        {"a named user saves the owner's 0640 job", team, 0640,
         QStringLiteral("u::rw-,%1,g::r--,m::rw-,o::---").arg(named), {}},
        {"a named user whose group is another saves a 0644 job", OTHER_GROUP, 0644,
         QStringLiteral("u::rw-,%1,g::r--,m::rw-,o::r--").arg(named), {team}},
        {"a member saves a 0660 job whose owner is no member", team, 0660, QString(), {team}},
        {"everyone else saves a 0646 file whose mask lets others read only", OTHER_GROUP, 0646,
         QStringLiteral("u::rw-,u:4244:rw-,g::r--,m::r--,o::rw-"), {}},
    };
    OpenToEveryone();
    const QString path = Path(QStringLiteral("shared.prj"));
    for (const bool shared : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (shared ? ", as a shared scratch file" : ""));
            QFile::remove(path);
            Write(QStringLiteral("shared.prj"), "before");
            ASSERT_EQ(chown(QFile::encodeName(path).constData(), FILE_OWNER, c.group), 0);
            ASSERT_EQ(chmod(QFile::encodeName(path).constData(), c.mode), 0);
            if (!c.acl.isEmpty()) {
                ASSERT_TRUE(SetAclAt(path, c.acl));
            }
            const FileAccess before = *FileAccessAt(path);
            const QString aclBefore = AclAt(path).value_or(QStringLiteral("unreadable"));
            const auto identity = IdentityAt(path);
            const std::optional<QByteArray> answer = RunInChild(
                [&path, shared] {
                    umask(077);
                    const QByteArray bytes("after");
                    return QByteArray::number(
                        int(shared ? ReplaceSharedScratchFileAt(path, bytes) : ReplaceFileAt(path, bytes)));
                },
                NobodyUser(c.saverGroups));
            ASSERT_TRUE(answer.has_value());
            EXPECT_EQ(*answer, QByteArray::number(int(FileWriteStatus::ok)));
            const std::optional<FileAccess> end = FileAccessAt(path);
            ASSERT_TRUE(end.has_value());
            EXPECT_EQ(end->owner, before.owner);
            EXPECT_EQ(end->group, before.group);
            EXPECT_EQ(Octal(end->mode), Octal(before.mode));
            EXPECT_EQ(AclAt(path).value_or(QString()).toStdString(), aclBefore.toStdString());
            EXPECT_EQ(IdentityAt(path), identity) << "written in the same file";
            EXPECT_EQ(ReadFileBytes(path, NO_FILE_SIZE_LIMIT), QByteArray("after"));
            EXPECT_EQ(Files(), QStringList{"shared.prj"});
        }
    }
}

// A user who may not write another user's shared scratch file takes it over: it becomes
// theirs, and everyone else may do exactly what they could: the old owner through a named
// entry, the old group through a named group, and a named user whom the old mask capped
// no more than the mask let them, though the new mask lets the old owner write.
TEST_F(FileReplacementTest, WhoeverIsNotKeptKeepsExactlyTheirAccessThroughTheAcl)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can make another user's file and act as a third";
    if (!KeepsAcls(m_dir.path()))
        GTEST_SKIP() << "the file system of " << m_dir.path().toStdString() << " keeps no ACLs";
    constexpr uid_t FILE_OWNER = 4242; // known to the system or not
    const gid_t team = UsersGroup();
    const TestUser nobody = NobodyUser();
    struct Case {
        const char* name;
        QString acl;
        std::vector<gid_t> saverGroups;
        gid_t expectedGroup;
        QString expectedAcl;
    };
    const Case cases[] = {
        {"the saver is no member of the file's group", QStringLiteral("u::rw-,u:4244:rw-,g::r--,m::r--,o::r--"), {},
         nobody.gid, QStringLiteral("u::rw-,u:4242:rw-,u:4244:r--,g::---,g:%1:r--,m::rw-,o::r--").arg(team)},
        {"the saver is a member of the file's group", QStringLiteral("u::rw-,u:4244:rw-,g::r--,m::r--,o::r--"), {team},
         team, QStringLiteral("u::rw-,u:4242:rw-,u:4244:r--,g::r--,m::rw-,o::r--")},
    };
    OpenToEveryone();
    const QString path = Path(QStringLiteral("clp.prj"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        Write(QStringLiteral("clp.prj"), "before");
        ASSERT_EQ(chown(QFile::encodeName(path).constData(), FILE_OWNER, team), 0);
        ASSERT_TRUE(SetAclAt(path, c.acl));
        const std::optional<QByteArray> answer = RunInChild(
            [&path] { return QByteArray::number(int(ReplaceSharedScratchFileAt(path, QByteArray("after")))); },
            NobodyUser(c.saverGroups));
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, QByteArray::number(int(FileWriteStatus::ok)));
        const std::optional<FileAccess> end = FileAccessAt(path);
        ASSERT_TRUE(end.has_value());
        EXPECT_EQ(end->owner, nobody.uid);
        EXPECT_EQ(end->group, c.expectedGroup);
        EXPECT_EQ(AclAt(path).value_or(QString()).toStdString(), c.expectedAcl.toStdString());
        EXPECT_EQ(Octal(end->mode), "0664");
        EXPECT_EQ(ReadFileBytes(path, NO_FILE_SIZE_LIMIT), QByteArray("after"));
    }
}

// A file with another name (a hard link) is written in place, so that both names keep
// naming one file; so are the user's own extended attributes kept, whether the file is
// replaced or written in place.
TEST_F(FileReplacementTest, KeepsHardLinksAndTheUsersAttributes)
{
    struct Case {
        const char* name;
        bool hardLink;
    };
    const Case cases[] = {{"a file of one name", false}, {"a file of two names", true}};
    const QString path = Path(QStringLiteral("job.prj"));
    const QString other = Path(QStringLiteral("other name.prj"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        QFile::remove(other);
        Write(QStringLiteral("job.prj"), "before");
        ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0640), 0);
        const bool keepsAttributes =
            setxattr(QFile::encodeName(path).constData(), "user.kestrova.test", "kept", 4, 0) == 0;
        if (c.hardLink) {
            ASSERT_EQ(link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        }
        const auto identity = IdentityAt(path);
        ASSERT_EQ(ReplaceFileAt(path, QByteArray("after")), FileWriteStatus::ok);
        EXPECT_EQ(ReadFileBytes(path, NO_FILE_SIZE_LIMIT), QByteArray("after"));
        EXPECT_EQ(Octal(PermissionsAt(path)), "0640");
        if (c.hardLink) {
            EXPECT_EQ(IdentityAt(path), identity);
            EXPECT_EQ(ReadFileBytes(other, NO_FILE_SIZE_LIMIT), QByteArray("after"));
        }
        if (keepsAttributes) {
            char value[16] = {};
            EXPECT_EQ(getxattr(QFile::encodeName(path).constData(), "user.kestrova.test", value, sizeof(value)), 4);
            EXPECT_STREQ(value, "kept");
        }
        EXPECT_EQ(Files().size(), c.hardLink ? 2 : 1);
    }
}

// A shared scratch file is everybody's name: a file of the user's own that another user
// linked to it keeps its content, and the scratch name becomes a file of its own.
TEST_F(FileReplacementTest, ASharedScratchFileIsNeverWrittenThroughAHardLink)
{
    const QString own = Path(QStringLiteral("own job.prj"));
    const QString scratch = Path(QStringLiteral("clp.prj"));
    Write(QStringLiteral("own job.prj"), "the user's job");
    ASSERT_EQ(link(QFile::encodeName(own).constData(), QFile::encodeName(scratch).constData()), 0);
    ASSERT_EQ(ReplaceSharedScratchFileAt(scratch, QByteArray("clipboard")), FileWriteStatus::ok);
    EXPECT_EQ(ReadFileBytes(own, NO_FILE_SIZE_LIMIT), QByteArray("the user's job"));
    EXPECT_EQ(ReadFileBytes(scratch, NO_FILE_SIZE_LIMIT), QByteArray("clipboard"));
    EXPECT_NE(IdentityAt(scratch), IdentityAt(own));
}

// A write in place that fails puts the file's content back from the copy set aside, and
// removes the copy; a program killed while it writes in place leaves the copy, which no
// start removes: it may be the only complete one.
TEST_F(FileReplacementTest, AFailedWriteInPlaceLeavesTheOldContent)
{
    const QString path = Write(QStringLiteral("clp.prj"), "before");
    const QString other = Path(QStringLiteral("linked.prj"));
    ASSERT_EQ(link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    EXPECT_EQ(ReplaceFileAt(path,
                            [](ReplacementFile& file) {
                                file.Write(QByteArray(100000, 'x'));
                                return false;
                            }),
              FileWriteStatus::failed);
    EXPECT_EQ(ReadFileBytes(path, NO_FILE_SIZE_LIMIT), QByteArray("before"));
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("clp.prj"), QStringLiteral("linked.prj")}));

    const std::optional<QByteArray> killed = RunInChild([&path] {
        int runs = 0;
        SetReplacementHook([&runs](const QString&) {
            if (++runs == 2)
                raise(SIGKILL);
        });
        ReplaceFileAt(path, QByteArray("never"));
        return QByteArray("not killed");
    });
    EXPECT_FALSE(killed.has_value());
    const QStringList files = Files();
    ASSERT_EQ(files.size(), 3);
    EXPECT_TRUE(files.at(1).startsWith(QStringLiteral("clp.prj.before-saving-"))) << files.at(1).toStdString();
    EXPECT_EQ(RemoveAbandonedReplacements(m_dir.path(), [](const QString&) { return true; }), 0);
    EXPECT_EQ(ReadFileBytes(Path(files.at(1)), NO_FILE_SIZE_LIMIT), QByteArray("before"));
}

// On a file system that keeps no ACLs a file is replaced keeping its mode, and a new one
// is made, as anywhere else.
TEST_F(FileReplacementTest, AFileSystemWithoutAclsStillSaves)
{
    const QString folder = Path(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const SmallDisk disk(folder, 0, SmallDisk::Acls::none);
    if (!disk.Mounted())
        GTEST_SKIP() << "only the superuser can mount a disk";
    ASSERT_FALSE(KeepsAcls(folder));
    const QString path = folder + QStringLiteral("/job.prj");
    ASSERT_EQ(ReplaceFileAt(path, QByteArray("before")), FileWriteStatus::ok);
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0640), 0);
    {
        const ScopedUmask mask(077);
        EXPECT_EQ(ReplaceFileAt(path, QByteArray("after")), FileWriteStatus::ok);
    }
    EXPECT_EQ(Octal(PermissionsAt(path)), "0640");
    EXPECT_EQ(ReadFileBytes(path, NO_FILE_SIZE_LIMIT), QByteArray("after"));
    EXPECT_EQ(AclAt(path), QString());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"job.prj"});
}

// In a folder with the sticky bit (a Temp folder of mode 1777) the system lets only a
// file's owner, the folder's owner and the superuser replace it: another user's file, link
// or pipe there is refused with that cause before anything is written, even a shared
// scratch file that the user could write, and stays as it was. The user's own file, and
// any file in the user's own sticky folder, is replaced.
TEST_F(FileReplacementTest, AStickyFolderKeepsAFileForItsOwner)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can make files of other users";
    constexpr uid_t OTHER_USER = 4242;
    const TestUser user = NobodyUser();
    enum class Kind { file, link, pipe };
    struct Case {
        const char* name;
        uid_t folderOwner;
        uid_t fileOwner;
        Kind kind;
        bool shared;
        FileWriteStatus expected;
    };
    const Case cases[] = {
        {"another user's scratch file", 0, OTHER_USER, Kind::file, true, FileWriteStatus::stickyFolder},
        {"another user's file that the user may write", 0, OTHER_USER, Kind::file, false,
         FileWriteStatus::stickyFolder},
        {"another user's link at a scratch file's name", 0, OTHER_USER, Kind::link, true,
         FileWriteStatus::stickyFolder},
        {"another user's pipe at a scratch file's name", 0, OTHER_USER, Kind::pipe, true,
         FileWriteStatus::stickyFolder},
        {"another user's link at a file's name", 0, OTHER_USER, Kind::link, false, FileWriteStatus::stickyFolder},
        {"the user's own scratch file", 0, user.uid, Kind::file, true, FileWriteStatus::ok},
        {"the user's own link at a scratch file's name", 0, user.uid, Kind::link, true, FileWriteStatus::ok},
        {"another user's scratch file in the user's own folder", user.uid, OTHER_USER, Kind::file, true,
         FileWriteStatus::ok},
    };
    OpenToEveryone();
    const QString folder = Path(QStringLiteral("Temp"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/clp.prj");
    const QString victim = Write(QStringLiteral("victim.txt"), "the user's own");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(chown(QFile::encodeName(folder).constData(), c.folderOwner, gid_t(-1)), 0);
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 01777), 0);
        QFile::remove(path);
        if (c.kind == Kind::file) {
            Write(QStringLiteral("Temp/clp.prj"), "before");
            ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0666), 0);
        } else if (c.kind == Kind::link) {
            ASSERT_TRUE(QFile::link(victim, path));
        } else {
            ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0666), 0);
        }
        ASSERT_EQ(lchown(QFile::encodeName(path).constData(), c.fileOwner, gid_t(-1)), 0);
        const QFileInfo before(path);
        const std::optional<QByteArray> answer = RunInChild(
            [&path, shared = c.shared] {
                bool written = false;
                SetReplacementHook([&written](const QString&) { written = true; });
                const QByteArray bytes("after");
                const int status = int(shared ? ReplaceSharedScratchFileAt(path, bytes) : ReplaceFileAt(path, bytes));
                return QByteArray::number(status) + (written ? " after writing" : "");
            },
            user);
        ASSERT_TRUE(answer.has_value());
        const bool replaced = c.expected == FileWriteStatus::ok;
        EXPECT_EQ(*answer, QByteArray::number(int(c.expected)) + (replaced ? " after writing" : ""));
        if (replaced) {
            EXPECT_EQ(ReadFileBytes(path, NO_FILE_SIZE_LIMIT), QByteArray("after"));
        } else if (c.kind == Kind::file) {
            EXPECT_EQ(ReadFileBytes(path, NO_FILE_SIZE_LIMIT), QByteArray("before"));
        } else {
            EXPECT_EQ(QFileInfo(path).isSymLink(), c.kind == Kind::link);
        }
        EXPECT_EQ(ReadFileBytes(victim, NO_FILE_SIZE_LIMIT), QByteArray("the user's own"));
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"clp.prj"});
    }
}

// A file at the name that the user may not write is refused, as any file the user may
// not change, and stays as it was; a link at the name lends nothing, so a link to such a
// file is replaced.
TEST_F(FileReplacementTest, RefusesAFileTheUserMayNotWrite)
{
    const bool superuser = geteuid() == 0;
    const std::optional<TestUser> user = superuser ? std::optional(NobodyUser()) : std::nullopt;
    const uid_t self = superuser ? user->uid : geteuid();
    struct Case {
        const char* name;
        uid_t owner;
        mode_t mode;
        bool link;
        FileWriteStatus expected;
    };
    const Case cases[] = {
        {"the user's own read-only file", self, 0444, false, FileWriteStatus::readOnly},
        {"another user's file", 0, 0644, false, FileWriteStatus::readOnly},
        {"a link to the user's read-only file", self, 0444, true, FileWriteStatus::ok},
    };
    OpenToEveryone();
    const QString path = Path(QStringLiteral("plan.dxf"));
    const QString linked = Path(QStringLiteral("linked.dxf"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owner != self && !superuser)
            continue; // only the superuser makes another user's file
        QFile::remove(path);
        QFile::remove(linked);
        const QString file = Write(c.link ? QStringLiteral("linked.dxf") : QStringLiteral("plan.dxf"), "before");
        ASSERT_EQ(chown(QFile::encodeName(file).constData(), c.owner, gid_t(-1)), 0);
        ASSERT_EQ(chmod(QFile::encodeName(file).constData(), c.mode), 0);
        if (c.link) {
            ASSERT_TRUE(QFile::link(linked, path));
        }
        const std::optional<QByteArray> answer =
            RunInChild([&path] { return QByteArray::number(int(ReplaceFileAt(path, QByteArray("after")))); }, user);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, QByteArray::number(int(c.expected)));
        EXPECT_EQ(ReadFileBytes(file, NO_FILE_SIZE_LIMIT), QByteArray("before"));
        for (const QString& entry : Files())
            EXPECT_FALSE(IsNewFileOf(entry, QStringLiteral("plan.dxf"))) << entry.toStdString();
    }
}

// A write that fails says why and leaves the file at the name as it was, with its mode,
// and no file beside it.
TEST_F(FileReplacementTest, AFailedWriteSaysWhyAndLeavesTheOldFile)
{
    const std::optional<TestUser> user = geteuid() == 0 ? std::optional(NobodyUser()) : std::nullopt;
    const QString path = Write(QStringLiteral("kept.dat"), "before");
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0640), 0);
    EXPECT_EQ(ReplaceFileAt(path,
                            [](ReplacementFile& file) {
                                file.Write("half", 4);
                                return false;
                            }),
              FileWriteStatus::failed);
    EXPECT_EQ(ReadFileBytes(path, NO_FILE_SIZE_LIMIT), QByteArray("before"));
    EXPECT_EQ(Octal(PermissionsAt(path)), "0640");
    EXPECT_EQ(Files(), QStringList{"kept.dat"});

    EXPECT_EQ(ReplaceFileAt(Path(QStringLiteral("no folder/new.dat")), QByteArray("x")), FileWriteStatus::missingFolder);
    EXPECT_EQ(ReplaceFileAt(Path(QStringLiteral("kept.dat/new.dat")), QByteArray("x")), FileWriteStatus::missingFolder);
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("folder"))));
    EXPECT_EQ(ReplaceFileAt(Path(QStringLiteral("folder")), QByteArray("x")), FileWriteStatus::folderAtName);

    // A folder the user may not change.
    const QString closed = Path(QStringLiteral("closed"));
    ASSERT_TRUE(QDir().mkpath(closed));
    OpenToEveryone();
    if (user) {
        ASSERT_EQ(chown(QFile::encodeName(closed).constData(), user->uid, user->gid), 0);
    }
    ASSERT_EQ(chmod(QFile::encodeName(closed).constData(), 0555), 0);
    const QString inClosed = closed + QStringLiteral("/new.dat");
    const std::optional<QByteArray> answer =
        RunInChild([&inClosed] { return QByteArray::number(int(ReplaceFileAt(inClosed, QByteArray("x")))); }, user);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, QByteArray::number(int(FileWriteStatus::notPermitted)));
}

// On a full disk or a read-only one the write says so, and the file stays as it was.
TEST_F(FileReplacementTest, AFullOrReadOnlyDiskIsTold)
{
    const QString folder = Path(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const SmallDisk disk(folder);
    if (!disk.Mounted())
        GTEST_SKIP() << "only the superuser can mount a small disk";
    const QString path = folder + QStringLiteral("/job.prj");
    ASSERT_EQ(ReplaceFileAt(path, QByteArray("before")), FileWriteStatus::ok);
    ASSERT_TRUE(disk.Fill());
    EXPECT_EQ(ReplaceFileAt(path, QByteArray(8192, 'x')), FileWriteStatus::diskFull);
    EXPECT_EQ(ReadFileBytes(path, NO_FILE_SIZE_LIMIT), QByteArray("before"));
    ASSERT_TRUE(disk.MakeReadOnly());
    EXPECT_EQ(ReplaceFileAt(path, QByteArray("after")), FileWriteStatus::readOnlyDisk);
    EXPECT_EQ(ReplaceFileAt(folder + QStringLiteral("/new.prj"), QByteArray("after")), FileWriteStatus::readOnlyDisk);
    EXPECT_EQ(ReadFileBytes(path, NO_FILE_SIZE_LIMIT), QByteArray("before"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("filler"), QStringLiteral("job.prj")}));
}

// A program killed while it writes leaves its new file behind; a start removes it. The
// new file of a program that is writing this moment stays, and that program still puts
// its file in place.
TEST_F(FileReplacementTest, AbandonedNewFilesAreRemovedAndHeldOnesKept)
{
    const QString path = Write(QStringLiteral("clp.prj"), "before");
    const auto isClipboard = [](const QString& target) { return target == QStringLiteral("clp.prj"); };

    const std::optional<QByteArray> killed = RunInChild([&path] {
        SetReplacementHook([](const QString&) { raise(SIGKILL); });
        ReplaceFileAt(path, QByteArray("never"));
        return QByteArray("not killed");
    });
    EXPECT_FALSE(killed.has_value());
    ASSERT_EQ(Files().size(), 2);
    EXPECT_TRUE(IsNewFileOf(Files().at(1), QStringLiteral("clp.prj"))) << Files().at(1).toStdString();

    int removedWhileWriting = 0;
    SetReplacementHook(
        [&](const QString&) { removedWhileWriting += RemoveAbandonedReplacements(m_dir.path(), isClipboard); });
    EXPECT_EQ(ReplaceFileAt(path, QByteArray("after")), FileWriteStatus::ok);
    SetReplacementHook(nullptr);
    EXPECT_EQ(removedWhileWriting, 1) << "only the killed program's file";
    EXPECT_EQ(Files(), QStringList{"clp.prj"});
    EXPECT_EQ(ReadFileBytes(path, NO_FILE_SIZE_LIMIT), QByteArray("after"));
}

// Only regular files named exactly as a new file of an accepted name are removed: never a
// link (nor what it points to), a folder, a pipe, nor a file of a name the program does
// not write there.
TEST_F(FileReplacementTest, OnlyTheProgramsOwnNewFilesAreRemoved)
{
    struct Entry {
        QString name;
        UnusableFile kind;
        bool removed;
    };
    const QString victim = Write(QStringLiteral("victim.txt"), "the user's own");
    const Entry entries[] = {
        {QStringLiteral("clp.prj.saving-Ab3dE9"), UnusableFile::zeroFilled, true},
        {QStringLiteral("ReferenceDb.dat.saving-000000"), UnusableFile::zeroFilled, true},
        {QStringLiteral("clp.prj.saving-Ab3dE"), UnusableFile::zeroFilled, false},
        {QStringLiteral("clp.prj.saving-Ab3dE9x"), UnusableFile::zeroFilled, false},
        {QStringLiteral("clp.prj.saving-Ab3-E9"), UnusableFile::zeroFilled, false},
        {QStringLiteral("clp.prj.backup"), UnusableFile::zeroFilled, false},
        {QStringLiteral("notes.txt.saving-Ab3dE9"), UnusableFile::zeroFilled, false},
        {QStringLiteral("clp.prj.saving-Folder"), UnusableFile::folder, false},
        {QStringLiteral("clp.prj.saving-Pipe12"), UnusableFile::pipe, false},
    };
    for (const Entry& entry : entries)
        MakeUnusableFile(entry.kind, Path(entry.name), 16);
    ASSERT_TRUE(QFile::link(victim, Path(QStringLiteral("clp.prj.saving-Link12"))));
    const HangGuard guard(Path(QStringLiteral("clp.prj.saving-Pipe12")));
    EXPECT_EQ(RemoveAbandonedReplacements(m_dir.path(),
                                          [](const QString& target) {
                                              return target == QStringLiteral("clp.prj")
                                                     || target == QStringLiteral("ReferenceDb.dat");
                                          }),
              2);
    EXPECT_FALSE(guard.SteppedIn());
    for (const Entry& entry : entries)
        EXPECT_EQ(QFileInfo::exists(Path(entry.name)), !entry.removed) << entry.name.toStdString();
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("clp.prj.saving-Link12"))).isSymLink());
    EXPECT_EQ(ReadFileBytes(victim, NO_FILE_SIZE_LIMIT), QByteArray("the user's own"));
}

} // namespace

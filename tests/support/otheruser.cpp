/*
 * Lets a test act as another user. It looks up nobody and the users group with fixed fallbacks,
 * changes a process to a given user, and checks that a path is traversable by others. RunTestAs
 * reruns this test program for one test as that user, applying BecomeUser in the child before the
 * program starts, so it works only where the parent may change users.
 */
#include "support/otheruser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The usual numbers of "nobody", "nogroup" and "users" on Debian.
constexpr uid_t NOBODY = 65534;
constexpr gid_t NOGROUP = 65534;
constexpr gid_t USERS = 100;
constexpr int OTHER_USER_TIMEOUT_MS = 120000;
} // namespace

TestUser NobodyUser(std::vector<gid_t> groups)
{
    const passwd* nobody = getpwnam("nobody");
    return {nobody ? nobody->pw_uid : NOBODY, nobody ? nobody->pw_gid : NOGROUP, std::move(groups)};
}

gid_t UsersGroup()
{
    const group* users = getgrnam("users");
    return users ? users->gr_gid : USERS;
}

bool BecomeUser(const TestUser& user)
{
    // The groups and the group id are set before the user id, because once setuid gives up the
    // superuser's rights the groups could no longer be changed.
    return setgroups(user.groups.size(), user.groups.data()) == 0 && setgid(user.gid) == 0 && setuid(user.uid) == 0;
}

bool ReachableByEveryone(const QString& path)
{
    // Checks each folder up to, but not including, the root for the execute bit for others. A
    // folder that cannot be stat'ed counts as closed.
    for (QDir folder(path); !folder.isRoot(); folder.cdUp()) {
        struct stat status {};
        if (stat(QFile::encodeName(folder.path()).constData(), &status) != 0 || !(status.st_mode & S_IXOTH))
            return false;
    }
    return true;
}

std::optional<QByteArray> RunTestAs(const TestUser& user, const QString& test, const QProcessEnvironment& added)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Drops the runner's test selection, sharding and report file, so that the child runs only the
    // named test and does not write the parent's report.
    for (const char* name : {"GTEST_FILTER", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT",
                             "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "TMPDIR", "HOME"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(added);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(QStringLiteral("/"));
    process.setChildProcessModifier([user] {
        // This runs in the child before the program starts. Exiting with 126 on refusal keeps the
        // test from running as the parent's user and fails the exit-code expectation below.
        if (!BecomeUser(user))
            _exit(126);
    });
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    // Once the program has started, its output is returned even when the expectations below fail,
    // so callers can show it.
    if (!process.waitForStarted())
        return std::nullopt;
    EXPECT_TRUE(process.waitForFinished(OTHER_USER_TIMEOUT_MS));
    const QByteArray output = process.readAll();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    return output;
}

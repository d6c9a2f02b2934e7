#include "apptest.h"

#include "app/shellopen.h"
#include "entities/entitylist.h"
#include "entities/entline.h"
#include "entities/layer.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "platform/resources.h"
#include "resources/stringids.h"
#include "support/forkedchild.h"
#include "support/otheruser.h"
#include "view/commandtable.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QThread>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Names the results in the messages of failed checks.
void PrintTo(ShellOpenResult result, std::ostream* out)
{
    static const char* const names[] = {"NoProgram",          "Accepted",           "CommandWaits",
                                        "DialogOpen",         "FileNotFound",       "Refused",
                                        "NoAnswer",           "StillStarting",      "FolderOfAnotherUser",
                                        "FolderOpenToOthers", "FolderUnusable",     "LockFileOfAnotherUser",
                                        "LockFileUnusable"};
    *out << names[int(result)];
}

namespace {

// Waits in these tests end when what they wait for happens; the deadline only ends a test
// that failed, however slow the machine.
constexpr int DEADLINE_MS = 120000;
// Lines of a job that the program takes a while to open.
constexpr int LARGE_JOB_LINES = 200000;

// A new job saved in that file; its path, empty when it could not be saved.
QString SaveJob(const QString& path)
{
    CKestrovaDoc doc;
    return doc.OnSaveDocument(path) ? path : QString();
}

// The profile lies in that folder while the object lives, and then where it lay before.
class ScopedProfileFolder {
public:
    ScopedProfileFolder(const QString& folder, const TempInstallation& installation) : m_installation(installation)
    {
        RedirectProfile(folder + QStringLiteral("/Kestrova.ini"), installation.MachineFile());
    }
    ~ScopedProfileFolder() { RedirectProfile(m_installation.ProfileFile(), m_installation.MachineFile()); }
    ScopedProfileFolder(const ScopedProfileFolder&) = delete;
    ScopedProfileFolder& operator=(const ScopedProfileFolder&) = delete;

private:
    const TempInstallation& m_installation;
};

// In a child process: the profile lies in that folder.
void UseProfileFolder(const QString& folder)
{
    RedirectProfile(folder + QStringLiteral("/Kestrova.ini"), QString());
}

// Makes the folder, for the user alone.
bool MakePrivateFolder(const QString& path)
{
    return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), S_IRWXU) == 0;
}

// A program of the profile that holds the listener lock and listens, taking every file.
std::unique_ptr<CShellOpenServer> ListeningProgram(std::function<void(const QString&)> opener = [](const QString&) {})
{
    auto program = std::make_unique<CShellOpenServer>([] { return ShellOpenResult::Accepted; }, std::move(opener));
    EXPECT_EQ(program->TakeListenerLockOrHandOver(QString()), ShellOpenResult::NoProgram);
    EXPECT_TRUE(program->Listen());
    return program;
}

class ShellOpen : public AppTest {
protected:
    QString JobPath(const char* name) const { return m_installation.Path(QString::fromLatin1(name)); }
};

// A local socket of the test's own: closed with the object.
class RawSocket {
public:
    RawSocket() : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~RawSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    bool Bind(const QString& name) { return ::bind(m_fd, Address(name), sizeof(sockaddr_un)) == 0; }
    bool Listen(int backlog) { return ::listen(m_fd, backlog) == 0; }
    bool Connect(const QString& name) { return ::connect(m_fd, Address(name), sizeof(sockaddr_un)) == 0; }
    bool ConnectWithoutWaiting(const QString& name)
    {
        ::fcntl(m_fd, F_SETFL, O_NONBLOCK);
        return Connect(name);
    }
    bool Send(const QByteArray& bytes) { return ::write(m_fd, bytes.constData(), size_t(bytes.size())) == bytes.size(); }

private:
    const sockaddr* Address(const QString& name)
    {
        const QByteArray path = QFile::encodeName(name);
        m_address = {};
        m_address.sun_family = AF_UNIX;
        std::memcpy(m_address.sun_path, path.constData(), std::min(size_t(path.size()), sizeof m_address.sun_path - 1));
        return reinterpret_cast<const sockaddr*>(&m_address);
    }

    int m_fd;
    sockaddr_un m_address {};
};

// A second start decides that no program runs only when none does. A program that holds
// the socket's lock but cannot be reached now (starting, its socket gone or dead, its
// queue full) is reported as not answering: the second start never becomes a second
// program beside it.
TEST_F(ShellOpen, ASecondStartTakesNoProgramForNoneWhenItCannotReachIt)
{
    const QString job = SaveJob(JobPath("outline.prj"));
    ASSERT_FALSE(job.isEmpty());
    const QString name = ShellOpenSocketName();
    QDir().mkpath(QFileInfo(name).path());
    struct Case {
        const char* what;
        // Builds the scene; what it returns stays until the hand-off is done.
        std::function<std::shared_ptr<void>()> scene;
        ShellOpenResult expected;
    };
    const auto runningProgram = [] { return std::shared_ptr<CShellOpenServer>(ListeningProgram()); };
    const auto deadSocket = [name] {
        auto socket = std::make_shared<RawSocket>();
        QFile::remove(name);
        EXPECT_TRUE(socket->Bind(name));
        return socket;
    };
    const std::vector<Case> cases = {
        {"nothing at the socket", [] { return nullptr; }, ShellOpenResult::NoProgram},
        {"a socket and a lock file left by a program that ended",
         [&] {
             ListeningProgram().reset();
             const std::shared_ptr<void> socket = deadSocket();
             QFile(name + QStringLiteral(".lock")).open(QIODevice::WriteOnly);
             return socket;
         },
         ShellOpenResult::NoProgram},
        {"a running program whose socket was removed",
         [&] {
             auto program = runningProgram();
             QFile::remove(name);
             return program;
         },
         ShellOpenResult::NoAnswer},
        {"a running program with a dead socket in the place of its own",
         [&] {
             auto program = runningProgram();
             return std::shared_ptr<void>(new std::pair(program, deadSocket()));
         },
         ShellOpenResult::NoAnswer},
        {"a program whose queue of connections is full",
         [&] {
             auto listener = deadSocket();
             EXPECT_TRUE(listener->Listen(0));
             auto queued = std::make_shared<std::vector<std::unique_ptr<RawSocket>>>();
             for (bool full = false; !full && queued->size() < 8;) {
                 queued->push_back(std::make_unique<RawSocket>());
                 full = !queued->back()->ConnectWithoutWaiting(name) && errno == EAGAIN;
             }
             return std::shared_ptr<void>(new std::pair(listener, queued));
         },
         ShellOpenResult::NoAnswer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<void> scene = c.scene();
        EXPECT_EQ(HandOverToRunningProgram(job), c.expected);
        QFile::remove(name);
    }
}

// The user the hand-off runs as in these tests: "nobody" when they run as the superuser,
// who alone can give files to another user; otherwise (none) the user running them.
std::optional<TestUser> TestedUser()
{
    return ::geteuid() == 0 ? std::optional(NobodyUser()) : std::nullopt;
}

// Gives what the superuser made to the tested user; nothing to do when the tests run as
// that user.
bool GiveToTestedUser(const QString& path)
{
    const std::optional<TestUser> user = TestedUser();
    return !user || ::lchown(QFile::encodeName(path).constData(), user->uid, user->gid) == 0;
}

// A folder under the temporary folder that the tested user can pass through.
class OpenFolder {
public:
    OpenFolder() { ::chmod(QFile::encodeName(m_folder.path()).constData(), 0755); }
    QString Path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }
    // Whether the tested user can reach it (not when the temporary folder is private).
    bool Reachable() const { return !TestedUser() || ReachableByEveryone(m_folder.path()); }

private:
    QTemporaryDir m_folder;
};

// A lock file in the way that is the user's own (a folder with something in it, a pipe,
// a file the user may not write) is mended: the start takes the lock, the program listens,
// and a later start finds it. One of another user is left as it is, and a start with a
// file says why rather than become a program beside one that may run.
TEST_F(ShellOpen, OddLockFilesOfTheUsersOwnAreMendedOthersAreReported)
{
    const std::optional<TestUser> user = TestedUser();
    const OpenFolder base;
    if (!base.Reachable())
        GTEST_SKIP() << "another user cannot reach the temporary folder";
    const QString profile = base.Path("profile");
    ASSERT_TRUE(MakePrivateFolder(profile));
    ASSERT_TRUE(GiveToTestedUser(profile));
    const QString job = base.Path("outline.prj");
    // Runs work as the tested user, with the profile in that folder.
    const auto asUser = [&](const std::function<QByteArray()>& work) {
        return RunInChild(
            [&] {
                UseProfileFolder(profile);
                return work();
            },
            user);
    };
    const std::optional<QByteArray> socketName = asUser([] { return QFile::encodeName(ShellOpenSocketName()); });
    ASSERT_TRUE(socketName.has_value());
    ASSERT_FALSE(socketName->isEmpty());
    const QByteArray lock = *socketName + ".lock";

    struct Case {
        const char* what;
        std::function<bool(const QByteArray&)> make;
        bool usersOwn;
        ShellOpenResult expected;
    };
    const auto regularFile = [](const QByteArray& path, mode_t mode) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, mode);
        return fd >= 0 && ::close(fd) == 0 && ::chmod(path.constData(), mode) == 0;
    };
    const std::vector<Case> cases = {
        {"a folder",
         [](const QByteArray& path) {
             const QString inside = QFile::decodeName(path + "/inside");
             return QDir().mkpath(inside) && GiveToTestedUser(inside);
         },
         true, ShellOpenResult::NoProgram},
        {"a pipe", [](const QByteArray& path) { return ::mkfifo(path.constData(), 0600) == 0; }, true,
         ShellOpenResult::NoProgram},
        {"a file the user may not write", [&](const QByteArray& path) { return regularFile(path, 0400); }, true,
         ShellOpenResult::NoProgram},
        {"a file of another user", [&](const QByteArray& path) { return regularFile(path, 0600); }, false,
         ShellOpenResult::LockFileOfAnotherUser},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.usersOwn && !user)
            continue; // only the superuser makes another user's file
        std::error_code ignored;
        std::filesystem::remove_all(lock.constData(), ignored);
        ASSERT_TRUE(c.make(lock));
        if (c.usersOwn) {
            ASSERT_TRUE(GiveToTestedUser(QFile::decodeName(lock)));
        }
        // What the start with a file found, whether it listens, whether a later start
        // does, and whether the lock file is then a file of the user's.
        const std::optional<QByteArray> answer = asUser([&job, &lock] {
            CShellOpenServer program([] { return ShellOpenResult::Accepted; }, [](const QString&) {});
            const ShellOpenResult started = program.TakeListenerLockOrHandOver(job);
            const bool listens = program.Listen();
            CShellOpenServer later([] { return ShellOpenResult::Accepted; }, [](const QString&) {});
            later.TakeListenerLockOrHandOver(QString());
            const bool laterListens = later.Listen();
            struct stat info {};
            const bool usersFile =
                ::lstat(lock.constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
            return QByteArray::number(int(started)) + ' ' + (listens ? '1' : '0') + (laterListens ? '1' : '0')
                   + (usersFile ? '1' : '0');
        });
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, QByteArray::number(int(c.expected)) + (c.usersOwn ? " 101" : " 000"));
        if (!c.usersOwn) {
            EXPECT_EQ(PermissionsAt(QFile::decodeName(lock)), mode_t(0600)) << "another user's file stays";
        }
    }
}

// The socket's name leads into the folder of the profile; a profile too deep for a
// socket's address serves all the same.
TEST_F(ShellOpen, AProfileTooDeepForASocketAddressServes)
{
    QString deep = m_installation.Path(QStringLiteral("profile"));
    while (QFile::encodeName(deep).size() <= int(sizeof(sockaddr_un::sun_path)))
        deep += QStringLiteral("/a folder deep down");
    ASSERT_TRUE(MakePrivateFolder(deep));
    const ScopedProfileFolder profile(deep, m_installation);
    const QString job = SaveJob(JobPath("outline.prj"));
    ASSERT_FALSE(job.isEmpty());
    QStringList opened;
    const std::unique_ptr<CShellOpenServer> program =
        ListeningProgram([&opened](const QString& path) { opened << path; });
    ASSERT_TRUE(ShellOpenSocketName().startsWith(deep));

    // The second start runs on a thread of its own while this one answers.
    std::future<ShellOpenResult> second =
        std::async(std::launch::async, [&job] { return HandOverToRunningProgram(job); });
    for (QDeadlineTimer deadline(DEADLINE_MS);
         second.wait_for(std::chrono::seconds(0)) != std::future_status::ready && !deadline.hasExpired();)
        QTest::qWait(10);
    ASSERT_EQ(second.get(), ShellOpenResult::Accepted);
    for (QDeadlineTimer deadline(DEADLINE_MS); opened.isEmpty() && !deadline.hasExpired();)
        QTest::qWait(10);
    EXPECT_EQ(opened, QStringList{job});
}

// The folder of the profile holds the hand-off only when it is a folder of the user's own
// in which no other user may write (others may look in). Otherwise a start with a file
// says why rather than become a program beside one that may run; a start without one
// goes on. Neither $XDG_RUNTIME_DIR nor the temporary folder has a say.
TEST_F(ShellOpen, AProfileFolderThatIsNotTheUsersOwnHoldsNoHandOff)
{
    const std::optional<TestUser> user = TestedUser();
    const OpenFolder base;
    if (!base.Reachable())
        GTEST_SKIP() << "another user cannot reach the temporary folder";
    const QString folder = base.Path("profile");
    const QString job = base.Path("outline.prj");
    struct Case {
        const char* what;
        std::function<bool()> make;
        bool usersOwn;
        ShellOpenResult expected;
    };
    const auto folderOfMode = [&](mode_t mode) {
        return QDir().mkpath(folder) && ::chmod(QFile::encodeName(folder).constData(), mode) == 0;
    };
    const std::vector<Case> cases = {
        {"made by another user", [&] { return MakePrivateFolder(folder); }, false,
         ShellOpenResult::FolderOfAnotherUser},
        {"that its group may write in", [&] { return folderOfMode(0775); }, true, ShellOpenResult::FolderOpenToOthers},
        {"that everyone may write in", [&] { return folderOfMode(0757); }, true, ShellOpenResult::FolderOpenToOthers},
        {"a file", [&] { return QFile(folder).open(QIODevice::WriteOnly); }, true, ShellOpenResult::FolderUnusable},
        {"that others may look in", [&] { return folderOfMode(0755); }, true, ShellOpenResult::NoProgram},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.usersOwn && !user)
            continue; // only the superuser makes another user's folder
        std::error_code ignored;
        std::filesystem::remove_all(QFile::encodeName(folder).constData(), ignored);
        ASSERT_TRUE(c.make());
        if (c.usersOwn) {
            ASSERT_TRUE(GiveToTestedUser(folder));
        }
        const std::optional<QByteArray> answer = RunInChild(
            [&] {
                UseProfileFolder(folder);
                CShellOpenServer withFile([] { return ShellOpenResult::Accepted; }, [](const QString&) {});
                CShellOpenServer withoutFile([] { return ShellOpenResult::Accepted; }, [](const QString&) {});
                // The start with the file first: where the hand-off serves, it takes the lock.
                const ShellOpenResult first = withFile.TakeListenerLockOrHandOver(job);
                const ShellOpenResult second = withoutFile.TakeListenerLockOrHandOver(QString());
                return QByteArray::number(int(first)) + ' ' + QByteArray::number(int(second));
            },
            user);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer,
                  QByteArray::number(int(c.expected)) + ' ' + QByteArray::number(int(ShellOpenResult::NoProgram)));
    }

    // A missing folder is made for the user alone, whatever the umask lets others do.
    const QString home = base.Path("home");
    ASSERT_TRUE(MakePrivateFolder(home));
    ASSERT_TRUE(GiveToTestedUser(home));
    const QString missing = home + QStringLiteral("/Tamberu");
    const std::optional<QByteArray> made = RunInChild(
        [&] {
            ::umask(0);
            UseProfileFolder(missing);
            return QFile::encodeName(ShellOpenSocketName());
        },
        user);
    ASSERT_TRUE(made.has_value());
    EXPECT_TRUE(made->startsWith(QFile::encodeName(missing + u'/')));
    EXPECT_EQ(PermissionsAt(missing), mode_t(0700));
}

// A second start whose file goes to a program that is still starting (held in a start-up
// message, say) waits as long as its wait goes on, and hands the file over once that
// program is ready: it is opened there. The second start waited half a minute and gave
// up, and the file was never opened.
TEST_F(ShellOpen, ASecondStartWaitsForAStartingProgramAsLongAsItsWaitGoesOn)
{
    const QString job = SaveJob(JobPath("outline.prj"));
    ASSERT_FALSE(job.isEmpty());
    QStringList opened;
    auto program = std::make_unique<CShellOpenServer>([] { return ShellOpenResult::Accepted; },
                                                      [&opened](const QString& path) { opened << path; });
    ASSERT_EQ(program->TakeListenerLockOrHandOver(QString()), ShellOpenResult::NoProgram);
    std::atomic<int> waits{0};
    std::future<ShellOpenResult> second = std::async(std::launch::async, [&job, &waits] {
        return HandOverToRunningProgram(job, [&waits] {
            ++waits;
            QThread::msleep(5);
            return true;
        });
    });
    // The program is ready only after the second start waited a while.
    EXPECT_TRUE(QTest::qWaitFor([&waits] { return waits >= 3; }, DEADLINE_MS));
    ASSERT_TRUE(program->Listen());
    EXPECT_TRUE(QTest::qWaitFor([&second] { return second.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                                DEADLINE_MS));
    ASSERT_EQ(second.get(), ShellOpenResult::Accepted);
    EXPECT_TRUE(QTest::qWaitFor([&opened] { return !opened.isEmpty(); }, DEADLINE_MS));
    EXPECT_EQ(opened, QStringList{job});

    // A wait that gives up ends the hand-off: the file is not opened.
    program.reset();
    CShellOpenServer starting([] { return ShellOpenResult::Accepted; }, [&opened](const QString& path) { opened << path; });
    ASSERT_EQ(starting.TakeListenerLockOrHandOver(QString()), ShellOpenResult::NoProgram);
    EXPECT_EQ(HandOverToRunningProgram(job, [] { return false; }), ShellOpenResult::StillStarting);
    QTest::qWait(0);
    EXPECT_EQ(opened, QStringList{job});
}

// The wait of a second start tells the user on screen at once that Kestrova is starting and
// will open the file; it goes on until the user cancels that window.
TEST_F(ShellOpen, TheWaitForAStartingProgramIsShownAtOnceAndEndsWhenCancelled)
{
    const QString job = JobPath("outline.prj");
    CHandOverWait wait(job);
    EXPECT_TRUE(wait());
    QMessageBox* notice = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("HandOverWait"))
            notice = qobject_cast<QMessageBox*>(window);
    }
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QStringLiteral("Kestrova is starting. %1 will open in it as soon as it is ready.").arg(job));
    EXPECT_TRUE(wait());
    ASSERT_NE(notice->button(QMessageBox::Cancel), nullptr);
    notice->button(QMessageBox::Cancel)->click();
    EXPECT_FALSE(wait());
}

// Counts the descriptors the test opens until no more can be opened, under a limit
// lowered for the time; the limit comes back and the descriptors are closed with the
// object.
class DescriptorsExhausted {
public:
    DescriptorsExhausted()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_limit);
        int highest = 0;
        for (const QString& fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
            highest = std::max(highest, fd.toInt());
        rlimit lowered = m_limit;
        lowered.rlim_cur = std::min<rlim_t>(m_limit.rlim_cur, rlim_t(highest) + 64);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            m_open.push_back(fd);
        m_exhausted = errno == EMFILE;
    }
    ~DescriptorsExhausted()
    {
        for (int fd : m_open)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &m_limit);
    }
    bool IsExhausted() const { return m_exhausted; }

private:
    rlimit m_limit {};
    std::vector<int> m_open;
    bool m_exhausted = false;
};

// A file handed over while the running program has no descriptor to spare waits until
// one is free again; the program goes on listening.
TEST_F(ShellOpen, FilesHandedOverWhileTheProgramRanOutOfDescriptorsStillOpen)
{
    ASSERT_TRUE(Start());
    const QString job = SaveJob(JobPath("outline.prj"));
    const QString other = SaveJob(JobPath("other.prj"));
    ASSERT_FALSE(job.isEmpty() || other.isEmpty());
    const qsizetype windows = Frame().GetChildFrames().size();
    const auto waitForWindows = [this](qsizetype count) {
        for (QDeadlineTimer deadline(DEADLINE_MS); Frame().GetChildFrames().size() < count && !deadline.hasExpired();)
            QTest::qWait(20);
        return Frame().GetChildFrames().size();
    };

    // The window is drawn first: drawing may start threads, and a thread needs descriptors.
    QTest::qWait(300);
    RawSocket first;
    ASSERT_TRUE(first.Connect(ShellOpenSocketName()));
    ASSERT_TRUE(first.Send(QFileInfo(job).absoluteFilePath().toUtf8() + '\n'));
    {
        const DescriptorsExhausted exhausted;
        ASSERT_TRUE(exhausted.IsExhausted());
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
    EXPECT_EQ(waitForWindows(windows + 1), windows + 1);

    RawSocket second;
    ASSERT_TRUE(second.Connect(ShellOpenSocketName()));
    ASSERT_TRUE(second.Send(QFileInfo(other).absoluteFilePath().toUtf8() + '\n'));
    EXPECT_EQ(waitForWindows(windows + 2), windows + 2);
    EXPECT_EQ(Active()->GetDocument().GetPathName(), other);
}

TEST_F(ShellOpen, AHandedOverFileOpensInANewJobWindowUnlessACommandWaits)
{
    ASSERT_TRUE(Start());
    const QString job = SaveJob(JobPath("outline.prj"));
    ASSERT_FALSE(job.isEmpty());
    const qsizetype windows = Frame().GetChildFrames().size();
    EXPECT_EQ(m_app->ShellOpenReadiness(), ShellOpenResult::Accepted);
    {
        const CommandScope waiting(CMD_LINE);
        EXPECT_EQ(m_app->ShellOpenReadiness(), ShellOpenResult::CommandWaits);
        EXPECT_FALSE(m_app->OpenFromShell(job));
    }
    EXPECT_EQ(Frame().GetChildFrames().size(), windows);

    ASSERT_TRUE(m_app->OpenFromShell(job));
    EXPECT_EQ(Frame().GetChildFrames().size(), windows + 1);
    EXPECT_EQ(Active()->GetDocument().GetPathName(), job);
    EXPECT_FALSE(m_app->OpenFromShell(JobPath("missing.prj")));
}

TEST_F(ShellOpen, WithoutARunningProgramTheStartOpensTheFileItself)
{
    const QString job = SaveJob(JobPath("outline.prj"));
    ASSERT_EQ(HandOverToRunningProgram(job), ShellOpenResult::NoProgram);
    ASSERT_TRUE(Start({QStringLiteral("kestrova"), job}));
    EXPECT_EQ(Active()->GetDocument().GetPathName(), job);
}

TEST_F(ShellOpen, ConnectionsThatBringNoRequestAreDroppedSoon)
{
    ASSERT_TRUE(Start());
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 40; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(ShellOpenSocketName());
    }
    const auto open = [&idle] {
        return std::count_if(idle.begin(), idle.end(), [](const auto& socket) {
            return socket->state() != QLocalSocket::UnconnectedState;
        });
    };
    for (QDeadlineTimer deadline(DEADLINE_MS); open() > 0 && !deadline.hasExpired();)
        QTest::qWait(50);
    EXPECT_EQ(open(), 0);
}

// The real program, started for one user while this test runs a program of the same
// user as well (same profile, so the same hand-off), so that either side can be the one
// that listens. Second starts hand over their files and end at once, with 0 when the
// file was taken and 1 and a line on the standard error stream when not.
//
// Nothing here hangs on the machine's speed: before a second start whose file the
// running program is to answer, the test waits until that program answers at all (it may
// still be drawing a job it just opened).
class TwoPrograms : public AppTest {
protected:
    struct Ended {
        int exitCode = -1; // -1: crashed, or still running at the deadline
        QString errors;
    };

    TwoPrograms()
    {
        MakePrivateFolder(RunFolder());
        m_environment.insert(QStringLiteral("HOME"), m_home.path());
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // This test's own program uses the real program's profile, and so its hand-off.
        RedirectProfile(ProfileFile(), m_installation.MachineFile());
    }
    ~TwoPrograms() override
    {
        Stop();
        for (QProcess* process : {&m_first, &m_other}) {
            if (process->state() != QProcess::NotRunning) {
                ::kill(pid_t(process->processId()), SIGCONT);
                process->kill();
                process->waitForFinished(10000);
            }
        }
    }

    // The folder of the profile, which holds the hand-off.
    QString RunFolder() const { return m_home.filePath(QStringLiteral("config/Tamberu")); }
    QString ProfileFile() const { return m_home.filePath(QStringLiteral("config/Tamberu/Kestrova.ini")); }

    void StartProgram(QProcess& process, const QStringList& arguments)
    {
        process.setProcessEnvironment(m_environment);
        process.start(QStringLiteral(KESTROVA_BINARY_DIR "/stage/kestrova"), QStringList{"--no-splash"} + arguments);
    }
    // Starts the program with the file and waits until it ends, while this test's own
    // program goes on answering.
    Ended HandOver(const QString& file)
    {
        QProcess second;
        StartProgram(second, {file});
        if (WaitUntilOneEnds({&second}) == nullptr) {
            second.kill();
            second.waitForFinished(10000);
            return {-1, QStringLiteral("still running after %1 s; its errors: ").arg(DEADLINE_MS / 1000)
                            + QString::fromLocal8Bit(second.readAllStandardError())};
        }
        return {second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1,
                QString::fromLocal8Bit(second.readAllStandardError())};
    }
    // Waits until one of the programs ends, while this test's own program goes on
    // answering; the one that ended, or null when all still run at the deadline.
    static QProcess* WaitUntilOneEnds(std::initializer_list<QProcess*> programs)
    {
        // The end may come while events are processed, and then waitForFinished() never
        // reports it: the state says it.
        for (QDeadlineTimer deadline(DEADLINE_MS); !deadline.hasExpired();) {
            for (QProcess* program : programs) {
                program->waitForFinished(20);
                if (program->state() == QProcess::NotRunning)
                    return program;
            }
            QCoreApplication::processEvents();
        }
        return nullptr;
    }
    // Waits until the running program answers requests, and returns its answer to one
    // for a file that does not exist (which opens nothing).
    ShellOpenResult WaitForAnswers() const
    {
        const QString missing = m_home.filePath(QStringLiteral("no such job.prj"));
        ShellOpenResult answer = HandOverToRunningProgram(missing);
        for (QDeadlineTimer deadline(DEADLINE_MS); answer == ShellOpenResult::NoAnswer && !deadline.hasExpired();)
            answer = HandOverToRunningProgram(missing);
        return answer;
    }
    static QString ErrorLine(int stringId, const QString& file)
    {
        return FormatMessageText(LoadString(stringId), {file}) + u'\n';
    }
    // Once the running program answers, a second start hands the job over and ends with 0,
    // and the running program opens it.
    void ExpectOpenedByHandOver(const QString& job)
    {
        ASSERT_EQ(WaitForAnswers(), ShellOpenResult::FileNotFound);
        const Ended opened = HandOver(job);
        EXPECT_EQ(opened.exitCode, 0) << opened.errors.toStdString();
        EXPECT_TRUE(WaitForRecentFile(job));
    }
    // Waits until a program listens for files.
    bool WaitForListening(const QProcess& program)
    {
        for (QDeadlineTimer deadline(DEADLINE_MS); !deadline.hasExpired(); QTest::qWait(50)) {
            if (!QDir(RunFolder()).entryList({QStringLiteral("kestrova-*")}, QDir::System).isEmpty())
                return true;
            if (program.state() == QProcess::NotRunning)
                return false;
        }
        return false;
    }
    // Whether a program holds the listener lock of that lock file (looked at, not taken).
    static bool IsListenerLockHeld(const QString& lock)
    {
        const int fd = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC);
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        const bool held = fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
        if (fd >= 0)
            ::close(fd);
        return held;
    }
    bool IsListening(const QProcess& program) const { return ListeningSockets(program) > 0; }
    // How many local sockets under the folder of the profile the process listens on.
    int ListeningSockets(const QProcess& program) const
    {
        QSet<QByteArray> listening;
        QFile table(QStringLiteral("/proc/net/unix"));
        if (!table.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray folder = RunFolder().toLocal8Bit();
        for (const QByteArray& line : table.readAll().split('\n')) {
            // Num RefCount Protocol Flags Type St Inode Path; the flag 00010000 marks listening.
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 8 && fields[3] == "00010000" && fields[7].startsWith(folder))
                listening.insert("socket:[" + fields[6] + ']');
        }
        int count = 0;
        const QString fds = QStringLiteral("/proc/%1/fd").arg(program.processId());
        for (const QString& fd : QDir(fds).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
            char target[64] = {};
            const QByteArray link = QFile::encodeName(fds + u'/' + fd);
            if (::readlink(link.constData(), target, sizeof target - 1) > 0 && listening.contains(target))
                ++count;
        }
        return count;
    }
    // Waits until the first of the recent files is that one: the running program opens
    // a file after it answered, and lists it then.
    bool WaitForRecentFile(const QString& path) const { return WaitForRecentFiles({path}); }
    // Waits until the first recent files are those, in any order.
    bool WaitForRecentFiles(const QStringList& paths) const
    {
        QStringList expected = paths;
        expected.sort();
        for (QDeadlineTimer deadline(DEADLINE_MS); !deadline.hasExpired(); QTest::qWait(50)) {
            QSettings profile(ProfileFile(), QSettings::IniFormat);
            QStringList listed;
            for (qsizetype i = 1; i <= paths.size(); ++i)
                listed << profile.value(QStringLiteral("Recent File List/File%1").arg(i)).toString();
            listed.sort();
            if (listed == expected)
                return true;
        }
        return false;
    }

    QTemporaryDir m_home;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    QProcess m_first;
    QProcess m_other;
};

TEST_F(TwoPrograms, TheRunningProgramAnswersAtOnceAndTheSecondStartSaysWhy)
{
    const QString job = SaveJob(m_home.filePath(QStringLiteral("outline.prj")));
    ASSERT_FALSE(job.isEmpty());
    const QString broken = m_installation.WriteFile(QStringLiteral("broken.prj"), "not a job");
    const QString missing = m_home.filePath(QStringLiteral("missing.prj"));
    StartProgram(m_first, {});
    ASSERT_TRUE(WaitForListening(m_first));
    ExpectOpenedByHandOver(job);

    ASSERT_EQ(WaitForAnswers(), ShellOpenResult::FileNotFound);
    const Ended notFound = HandOver(missing);
    EXPECT_EQ(notFound.exitCode, 1);
    EXPECT_TRUE(notFound.errors.contains(ErrorLine(IDS_HANDOVER_FILE_NOT_FOUND, missing))) << notFound.errors.toStdString();

    // A file the running program cannot read is taken at once; the running program
    // reports it in a message box, which nobody answers here.
    ASSERT_EQ(WaitForAnswers(), ShellOpenResult::FileNotFound);
    const Ended unreadable = HandOver(broken);
    EXPECT_EQ(unreadable.exitCode, 0) << unreadable.errors.toStdString();

    // While that box is open, files are refused at once, and the second start says why.
    ShellOpenResult answer = ShellOpenResult::NoProgram;
    for (QDeadlineTimer deadline(DEADLINE_MS); answer != ShellOpenResult::DialogOpen && !deadline.hasExpired();
         QTest::qWait(50))
        answer = WaitForAnswers();
    ASSERT_EQ(answer, ShellOpenResult::DialogOpen);
    const Ended refused = HandOver(job);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.errors.contains(ErrorLine(IDS_HANDOVER_DIALOG_OPEN, job))) << refused.errors.toStdString();

    // A stopped program does not answer: the second start gives up after a few seconds.
    ASSERT_EQ(::kill(pid_t(m_first.processId()), SIGSTOP), 0);
    const Ended stopped = HandOver(job);
    ::kill(pid_t(m_first.processId()), SIGCONT);
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_TRUE(stopped.errors.contains(ErrorLine(IDS_HANDOVER_NO_ANSWER, job))) << stopped.errors.toStdString();
    EXPECT_EQ(m_first.state(), QProcess::Running);
}

TEST_F(TwoPrograms, ALaterStartWithoutAFileNeitherTakesNorRemovesTheSocket)
{
    const QString job = SaveJob(m_home.filePath(QStringLiteral("outline.prj")));
    const QString other = SaveJob(m_home.filePath(QStringLiteral("other.prj")));
    ASSERT_FALSE(job.isEmpty() || other.isEmpty());
    StartProgram(m_first, {});
    ASSERT_TRUE(WaitForListening(m_first));

    // This test's program starts while the first runs, and quits.
    ASSERT_TRUE(Start());
    const qsizetype windows = Frame().GetChildFrames().size();
    ASSERT_EQ(WaitForAnswers(), ShellOpenResult::FileNotFound);
    const Ended whileBoth = HandOver(job);
    EXPECT_EQ(whileBoth.exitCode, 0) << whileBoth.errors.toStdString();
    EXPECT_TRUE(WaitForRecentFile(job));
    EXPECT_EQ(Frame().GetChildFrames().size(), windows);
    Stop();

    // The first program still takes files.
    ASSERT_EQ(WaitForAnswers(), ShellOpenResult::FileNotFound);
    const Ended afterQuitting = HandOver(other);
    EXPECT_EQ(afterQuitting.exitCode, 0) << afterQuitting.errors.toStdString();
    EXPECT_TRUE(WaitForRecentFile(other));
    EXPECT_EQ(ListeningSockets(m_first), 1);
}

TEST_F(TwoPrograms, OfTwoStartsAtTheSameMomentOneListens)
{
    const QString job = SaveJob(m_home.filePath(QStringLiteral("outline.prj")));
    ASSERT_FALSE(job.isEmpty());
    StartProgram(m_first, {});
    StartProgram(m_other, {});
    ASSERT_TRUE(WaitForListening(m_first));
    ASSERT_EQ(WaitForAnswers(), ShellOpenResult::FileNotFound);
    const Ended opened = HandOver(job);
    EXPECT_EQ(opened.exitCode, 0) << opened.errors.toStdString();
    EXPECT_TRUE(WaitForRecentFile(job));
    EXPECT_EQ(m_first.state(), QProcess::Running);
    EXPECT_EQ(m_other.state(), QProcess::Running);
    EXPECT_EQ(ListeningSockets(m_first) + ListeningSockets(m_other), 1);
}

// A job of that many lines, large enough that opening it keeps a program starting for a
// while; its path, empty when it could not be saved.
QString SaveLargeJob(const QString& path, int lines)
{
    CKestrovaDoc doc;
    CLayer* layer = nullptr;
    for (int i = 0; i < lines; ++i) {
        if (i % MAX_ENTITY_LIST_COUNT == 0) {
            const int count =
                doc.AddLayer(std::make_unique<CLayer>(QStringLiteral("Part %1").arg(i), QString(), 0, 0, 0, 0, false));
            layer = doc.GetLayer(count - 1);
        }
        layer->AddEntity(std::make_unique<CEntLine>(CPoint2D(i % 1000, i / 1000), CPoint2D(i % 1000 + 0.5, i / 1000)));
    }
    return doc.OnSaveDocument(path) ? path : QString();
}

// Counts the looks at a file: each time it is opened and closed again without being
// written, as a start does that looks at the listener lock.
class LookWatch {
public:
    explicit LookWatch(const QString& path) : m_fd(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        m_watching = m_fd >= 0 && ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_CLOSE_NOWRITE) >= 0;
    }
    ~LookWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    LookWatch(const LookWatch&) = delete;
    LookWatch& operator=(const LookWatch&) = delete;

    // Waits until the file has been looked at so often; false at the deadline.
    bool WaitForLooks(int count)
    {
        for (QDeadlineTimer deadline(DEADLINE_MS); m_watching && m_looks < count && !deadline.hasExpired();) {
            pollfd ready {m_fd, POLLIN, 0};
            if (::poll(&ready, 1, int(deadline.remainingTime())) != 1)
                continue;
            alignas(inotify_event) char events[4096];
            const ssize_t size = ::read(m_fd, events, sizeof events);
            for (ssize_t at = 0; at < size;
                 at += ssize_t(sizeof(inotify_event)) + reinterpret_cast<const inotify_event*>(events + at)->len)
                ++m_looks;
        }
        return m_looks >= count;
    }

private:
    int m_fd;
    bool m_watching = false;
    int m_looks = 0;
};

// A second start while the first is still starting (reading a large job, held there for
// the test): the second waits for it and hands its file over once it listens. The first
// is the one program, with both jobs open.
TEST_F(TwoPrograms, ASecondStartWaitsForTheFirstWhileItStartsAndHandsItsFileOver)
{
    const QString large = SaveLargeJob(m_home.filePath(QStringLiteral("large.prj")), LARGE_JOB_LINES);
    const QString job = SaveJob(m_home.filePath(QStringLiteral("outline.prj")));
    ASSERT_FALSE(large.isEmpty() || job.isEmpty());
    const QString lock = ShellOpenSocketName() + QStringLiteral(".lock");
    StartProgram(m_first, {large});
    for (QDeadlineTimer deadline(DEADLINE_MS); !IsListenerLockHeld(lock) && !deadline.hasExpired();
         QTest::qWait(5)) {
        ASSERT_NE(m_first.state(), QProcess::NotRunning) << m_first.readAllStandardError().toStdString();
    }
    // Held while it starts: the large job takes it a while.
    ASSERT_EQ(::kill(pid_t(m_first.processId()), SIGSTOP), 0);
    ASSERT_TRUE(IsListenerLockHeld(lock));
    ASSERT_FALSE(IsListening(m_first)) << "the lock was not held while the first started";

    // The second start looks at the lock again and again: it waits.
    LookWatch looks(lock);
    QProcess second;
    StartProgram(second, {job});
    EXPECT_TRUE(looks.WaitForLooks(2));
    ASSERT_EQ(::kill(pid_t(m_first.processId()), SIGCONT), 0);

    ASSERT_EQ(WaitUntilOneEnds({&second, &m_first}), &second);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(WaitForRecentFiles({large, job}));
    EXPECT_EQ(ListeningSockets(m_first), 1);
}

// Another user who makes runtime-<user> in the shared temporary folder first (with
// $XDG_RUNTIME_DIR unset) stops no start: the hand-off lives beside the profile. Every
// start with a job ended with "... belongs to another user", so that no job could be
// opened by a double-click.
TEST_F(TwoPrograms, AnotherUsersFolderInTheTemporaryFolderStopsNoHandOver)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser makes a folder of another user";
    const QString job = SaveJob(m_home.filePath(QStringLiteral("outline.prj")));
    ASSERT_FALSE(job.isEmpty());
    const QString temporary = m_home.filePath(QStringLiteral("tmp"));
    const passwd* account = ::getpwuid(::geteuid());
    ASSERT_NE(account, nullptr);
    const QString taken = temporary + QStringLiteral("/runtime-") + QFile::decodeName(account->pw_name);
    ASSERT_TRUE(MakePrivateFolder(taken));
    const TestUser other = NobodyUser();
    ASSERT_EQ(::chown(QFile::encodeName(taken).constData(), other.uid, other.gid), 0);
    m_environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    m_environment.insert(QStringLiteral("TMPDIR"), temporary);

    StartProgram(m_first, {});
    ASSERT_TRUE(WaitForListening(m_first));
    ExpectOpenedByHandOver(job);
    EXPECT_EQ(ListeningSockets(m_first), 1);
}

} // namespace

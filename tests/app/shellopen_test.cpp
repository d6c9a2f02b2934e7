#include "apptest.h"

#include "app/shellopen.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "platform/resources.h"
#include "resources/stringids.h"
#include "view/commandtable.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Names the results in the messages of failed checks.
void PrintTo(ShellOpenResult result, std::ostream* out)
{
    static const char* const names[] = {"NoProgram",  "Accepted", "CommandWaits", "DialogOpen",
                                        "FileNotFound", "Refused",  "NoAnswer"};
    *out << names[int(result)];
}

namespace {

// Waits in these tests end when what they wait for happens; the deadline only ends a test
// that failed, however slow the machine.
constexpr int DEADLINE_MS = 120000;

// A new job saved in that file; its path, empty when it could not be saved.
QString SaveJob(const QString& path)
{
    CKestrovaDoc doc;
    return doc.OnSaveDocument(path) ? path : QString();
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
    const auto runningProgram = [] {
        auto program = std::make_shared<CShellOpenServer>([] { return ShellOpenResult::Accepted; }, [](const QString&) {});
        EXPECT_TRUE(program->Listen());
        return program;
    };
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
             CShellOpenServer ended([] { return ShellOpenResult::Accepted; }, [](const QString&) {});
             EXPECT_TRUE(ended.Listen());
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
// user as well (same profile, same runtime folder), so that either side can be the one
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

    TwoPrograms() : m_savedRuntime(qgetenv("XDG_RUNTIME_DIR"))
    {
        QDir(m_home.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(RunFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_environment.insert(QStringLiteral("HOME"), m_home.path());
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), RunFolder());
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // This test's own program uses the real program's profile and runtime folder.
        RedirectProfile(ProfileFile(), m_installation.MachineFile());
        qputenv("XDG_RUNTIME_DIR", RunFolder().toLocal8Bit());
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
        if (m_savedRuntime.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
    }

    QString RunFolder() const { return m_home.filePath(QStringLiteral("run")); }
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
        // The end may come while events are processed, and then waitForFinished() never
        // reports it: the state says it.
        for (QDeadlineTimer deadline(DEADLINE_MS); !deadline.hasExpired();) {
            second.waitForFinished(20);
            if (second.state() == QProcess::NotRunning)
                return {second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1,
                        QString::fromLocal8Bit(second.readAllStandardError())};
            QCoreApplication::processEvents();
        }
        second.kill();
        second.waitForFinished(10000);
        return {-1, QStringLiteral("still running after %1 s; its errors: ").arg(DEADLINE_MS / 1000)
                        + QString::fromLocal8Bit(second.readAllStandardError())};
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
    // How many local sockets under the runtime folder the process listens on.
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
    bool WaitForRecentFile(const QString& path) const
    {
        for (QDeadlineTimer deadline(DEADLINE_MS); !deadline.hasExpired(); QTest::qWait(50)) {
            QSettings profile(ProfileFile(), QSettings::IniFormat);
            if (profile.value(QStringLiteral("Recent File List/File1")).toString() == path)
                return true;
        }
        return false;
    }

    QTemporaryDir m_home;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    QProcess m_first;
    QProcess m_other;
    QByteArray m_savedRuntime;
};

TEST_F(TwoPrograms, TheRunningProgramAnswersAtOnceAndTheSecondStartSaysWhy)
{
    const QString job = SaveJob(m_home.filePath(QStringLiteral("outline.prj")));
    ASSERT_FALSE(job.isEmpty());
    const QString broken = m_installation.WriteFile(QStringLiteral("broken.prj"), "not a job");
    const QString missing = m_home.filePath(QStringLiteral("missing.prj"));
    StartProgram(m_first, {});
    ASSERT_TRUE(WaitForListening(m_first));

    ASSERT_EQ(WaitForAnswers(), ShellOpenResult::FileNotFound);
    const Ended opened = HandOver(job);
    EXPECT_EQ(opened.exitCode, 0) << opened.errors.toStdString();
    EXPECT_TRUE(WaitForRecentFile(job));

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

} // namespace

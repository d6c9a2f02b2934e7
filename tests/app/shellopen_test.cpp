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
#include <memory>
#include <vector>
#include <unistd.h>

namespace {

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
    for (QDeadlineTimer deadline(30000); open() > 0 && !deadline.hasExpired();)
        QTest::qWait(50);
    EXPECT_EQ(open(), 0);
}

// The real program, started for one user while this test runs a program of the same
// user as well (same profile, same runtime folder), so that either side can be the one
// that listens. Second starts hand over their files and end at once, with 0 when the
// file was taken and 1 and a line on the standard error stream when not.
class TwoPrograms : public AppTest {
protected:
    struct Ended {
        int exitCode = -1; // -1: still running at the deadline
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
        for (QDeadlineTimer deadline(30000); !deadline.hasExpired();) {
            if (second.waitForFinished(20))
                return {second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1,
                        QString::fromLocal8Bit(second.readAllStandardError())};
            QCoreApplication::processEvents();
        }
        second.kill();
        second.waitForFinished(10000);
        return {};
    }
    static QString ErrorLine(int stringId, const QString& file)
    {
        return FormatMessageText(LoadString(stringId), {file}) + u'\n';
    }
    // Waits until a program listens for files.
    bool WaitForListening(const QProcess& program)
    {
        for (QDeadlineTimer deadline(30000); !deadline.hasExpired(); QTest::qWait(50)) {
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
        for (QDeadlineTimer deadline(30000); !deadline.hasExpired(); QTest::qWait(50)) {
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

    const Ended opened = HandOver(job);
    EXPECT_EQ(opened.exitCode, 0);
    EXPECT_TRUE(WaitForRecentFile(job));

    const Ended notFound = HandOver(missing);
    EXPECT_EQ(notFound.exitCode, 1);
    EXPECT_TRUE(notFound.errors.contains(ErrorLine(IDS_HANDOVER_FILE_NOT_FOUND, missing))) << notFound.errors.toStdString();

    // A file the running program cannot read is taken at once; the running program
    // reports it in a message box, which nobody answers here.
    const Ended unreadable = HandOver(broken);
    EXPECT_EQ(unreadable.exitCode, 0);

    // While that box is open, files are refused at once, and the second start says why.
    ShellOpenResult answer = ShellOpenResult::NoProgram;
    for (QDeadlineTimer deadline(30000); answer != ShellOpenResult::DialogOpen && !deadline.hasExpired();
         QTest::qWait(50))
        answer = HandOverToRunningProgram(missing);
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
    const Ended whileBoth = HandOver(job);
    EXPECT_EQ(whileBoth.exitCode, 0);
    EXPECT_TRUE(WaitForRecentFile(job));
    EXPECT_EQ(Frame().GetChildFrames().size(), windows);
    Stop();

    // The first program still takes files.
    const Ended afterQuitting = HandOver(other);
    EXPECT_EQ(afterQuitting.exitCode, 0);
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
    EXPECT_EQ(HandOver(job).exitCode, 0);
    EXPECT_TRUE(WaitForRecentFile(job));
    EXPECT_EQ(m_first.state(), QProcess::Running);
    EXPECT_EQ(m_other.state(), QProcess::Running);
    EXPECT_EQ(ListeningSockets(m_first) + ListeningSockets(m_other), 1);
}

} // namespace

#include "apptest.h"

#include "app/shellopen.h"
#include "view/commandtable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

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
    {
        const CommandScope waiting(CMD_LINE);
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

// The real program, started twice for one user: the second start hands its file to the
// first and ends; the first opens it (and so lists it among the recent files).
class TwoPrograms : public ::testing::Test {
protected:
    TwoPrograms()
    {
        QDir(m_home.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(m_home.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_environment.insert(QStringLiteral("HOME"), m_home.path());
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    ~TwoPrograms() override
    {
        if (m_first.state() != QProcess::NotRunning) {
            m_first.kill();
            m_first.waitForFinished(10000);
        }
    }

    void StartProgram(QProcess& process, const QStringList& arguments)
    {
        process.setProcessEnvironment(m_environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(KESTROVA_BINARY_DIR "/stage/kestrova"), arguments);
    }
    // Waits until the running program listens for files.
    bool WaitForListening()
    {
        for (int waited = 0; waited < 30000; waited += 50) {
            if (!QDir(m_home.filePath(QStringLiteral("run"))).entryList({QStringLiteral("kestrova-*")}, QDir::System).isEmpty())
                return true;
            if (m_first.state() == QProcess::NotRunning)
                return false;
            QTest::qWait(50);
        }
        return false;
    }
    QString FirstRecentFile() const
    {
        QSettings profile(m_home.filePath(QStringLiteral("config/Tamberu/Kestrova.ini")), QSettings::IniFormat);
        return profile.value(QStringLiteral("Recent File List/File1")).toString();
    }

    QTemporaryDir m_home;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    QProcess m_first;
};

TEST_F(TwoPrograms, TheSecondStartHandsItsFileToTheRunningProgram)
{
    const QString job = SaveJob(m_home.filePath(QStringLiteral("outline.prj")));
    ASSERT_FALSE(job.isEmpty());
    StartProgram(m_first, {QStringLiteral("--no-splash")});
    ASSERT_TRUE(WaitForListening());

    QProcess second;
    StartProgram(second, {QStringLiteral("--no-splash"), job});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(m_first.state(), QProcess::Running);
    EXPECT_EQ(FirstRecentFile(), job);
}

} // namespace

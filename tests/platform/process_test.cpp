/*
 * Tests RunAndWait. It starts a program with arguments and waits up to a time-out in milliseconds.
 * It returns the exit code, STILL_ACTIVE when the wait ends first, or an error code when the
 * program cannot start. The fixture writes small /bin/sh scripts into a temporary folder whose
 * name holds blanks. The scripts report what they saw by writing files beside themselves, which
 * the tests read back through Contents.
 */
#include "platform/errorcodes.h"
#include "platform/process.h"
#include "support/testdata.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Small /bin/sh programs in a folder whose name holds blanks, as installation folders
// often do.
class RunAndWaitTest : public ::testing::Test {
protected:
    // Writes the body under a shebang line and gives the owner read and write, plus execute unless
    // executable is false. A failed open is reported, but the path is still returned.
    QString Script(const QString& name, const QByteArray& body, bool executable = true) const
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body + "\n");
        file.close();
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        file.setPermissions(permissions);
        return path;
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QByteArray Contents(const QString& name) const
    {
        return FileBytes(Path(name));
    }

    // QTemporaryDir replaces the XXXXXX with random characters and removes the folder, with every
    // script in it, when the fixture ends.
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/kestrova nc program XXXXXX")};
};

TEST_F(RunAndWaitTest, ArgumentsReachTheProgramUnchanged)
{
    // The script ends each argument with a NUL byte, so blanks, quotes and an empty argument can
    // be split apart exactly.
    const QString program = Script(QStringLiteral("record args.sh"),
                                   "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$(dirname \"$0\")/args\"");
    // Each argument would be split, expanded or run if it passed through a shell.
    const QStringList arguments{QStringLiteral("FILE=/tmp/job folder/cutseq.txt"),
                                QStringLiteral("say \"hello\""),
                                QStringLiteral("it's"),
                                QStringLiteral(""),
                                QStringLiteral("$HOME `id` ; rm -rf x | *"),
                                QStringLiteral("back\\slash"),
                                QStringLiteral("Grüße")};
    ASSERT_EQ(RunAndWait(program, arguments, 10000), 0);

    QStringList received = QString::fromUtf8(Contents(QStringLiteral("args"))).split(QChar(0));
    ASSERT_FALSE(received.isEmpty());
    // Splitting "a\0\0b\0" gives a, an empty string, b and a last empty string. Only that last one
    // is dropped, so the empty argument stays.
    received.removeLast(); // after the last terminator
    EXPECT_EQ(received, arguments);
}

TEST_F(RunAndWaitTest, ReturnsTheExitCode)
{
    for (const int code : {0, 1, 3, 255}) {
        const QString program = Script(QStringLiteral("exit %1.sh").arg(code), "exit " + QByteArray::number(code));
        EXPECT_EQ(RunAndWait(program, {}, 10000), code) << code;
    }
}

TEST_F(RunAndWaitTest, FindsAProgramOnThePath)
{
    EXPECT_EQ(RunAndWait(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 4")}, 10000), 4);
}

TEST_F(RunAndWaitTest, CrashIsNotSuccess)
{
    const QString program = Script(QStringLiteral("crash.sh"), "kill -SEGV $$");
    // A death by signal is reported as 128 plus the signal number: SIGSEGV is 11, so the result is
    // 139.
    EXPECT_EQ(RunAndWait(program, {}, 10000), 128 + 11);
}

TEST_F(RunAndWaitTest, RunsInTheCallersCurrentFolder)
{
    const QString program = Script(QStringLiteral("where.sh"), "pwd -P > \"$(dirname \"$0\")/where\"");
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    const int code = RunAndWait(program, {}, 10000);
    // The folder is restored before the assertion, so a failure does not leave later tests in the
    // temporary folder.
    QDir::setCurrent(saved);
    ASSERT_EQ(code, 0);
    // pwd -P resolves links, so the expected path is canonical too, in case the temporary folder
    // lies under a link.
    EXPECT_EQ(Contents(QStringLiteral("where")).trimmed(), QFileInfo(m_dir.path()).canonicalFilePath().toUtf8());
}

TEST_F(RunAndWaitTest, TimeOutLeavesTheProgramRunning)
{
    // The program ends once the test lets it (or after half a minute, should the test never
    // get there), so that the time-out comes first however busy the machine is.
    const QString program = Script(QStringLiteral("slow.sh"),
                                   "cd \"$(dirname \"$0\")\"\n"
                                   "i=0\n"
                                   "while [ ! -e go ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i + 1)); done\n"
                                   "touch finished");
    // The script waits up to 600 × 0.05 s for the go file, so a 100 ms wait ends first.
    EXPECT_EQ(RunAndWait(program, {}, 100), STILL_ACTIVE);
    // It came back while the program was still waiting, not at its end.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("finished"))));
    QFile go(Path(QStringLiteral("go")));
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();

    // Had the time-out ended the program, it would never write its file.
    const QDeadlineTimer deadline(30000);
    while (!QFileInfo::exists(Path(QStringLiteral("finished"))) && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("finished"))));
    // Lets the finished process be collected before its folder goes.
    const QDeadlineTimer settle(300);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Posted deferred deletions are delivered here, so that they happen before the fixture removes
    // the folder.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(RunAndWaitTest, NegativeTimeOutWaitsForTheEnd)
{
    const QString program = Script(QStringLiteral("short.sh"), "sleep 0.2\nexit 6");
    // With -1 there is no limit, so the 0.2 s sleep ends with 6 rather than STILL_ACTIVE.
    EXPECT_EQ(RunAndWait(program, {}, -1), 6);
}

TEST_F(RunAndWaitTest, ProgramThatCannotStart)
{
    // A missing file gives ERROR_FILE_NOT_FOUND, whether it is given as a path or searched for on
    // the path. A file without execute permission and a folder both give ERROR_ACCESS_DENIED.
    EXPECT_EQ(RunAndWait(Path(QStringLiteral("no such program")), {}, 1000), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RunAndWait(QStringLiteral("kestrova-no-such-program-on-path"), {}, 1000), ERROR_FILE_NOT_FOUND);
    const QString notExecutable = Script(QStringLiteral("plain.sh"), "exit 0", false);
    EXPECT_EQ(RunAndWait(notExecutable, {}, 1000), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RunAndWait(m_dir.path(), {}, 1000), ERROR_ACCESS_DENIED);
}

} // namespace

#include "platform/process.h"

#include "platform/errorcodes.h"

#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

#include <memory>

namespace {
// Destroying a QProcess kills its child, so a process that outlives the wait keeps its
// object until it ends. The set is never freed: such a child may outlive the program,
// and then its object must neither kill it nor count as lost memory.
void KeepUntilFinished(QProcess* process)
{
    static auto* const running = new QSet<QProcess*>;
    running->insert(process);
    QObject::connect(process, &QProcess::finished, process, [process] {
        running->remove(process);
        process->deleteLater();
    });
}

// QProcess reports every failure to start alike; tell a missing program from one that
// exists but cannot be run.
int StartFailureCode(const QString& program)
{
    const bool found = program.contains(u'/') ? QFileInfo::exists(program)
                                              : !QStandardPaths::findExecutable(program).isEmpty();
    return found ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
}

int ExitCode(const QProcess& process)
{
    // After a crash QProcess holds the number of the signal that ended the process.
    if (process.exitStatus() == QProcess::CrashExit)
        return 128 + process.exitCode();
    return process.exitCode();
}
} // namespace

int RunAndWait(const QString& program, const QStringList& arguments, int timeoutMs)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(program, arguments, QIODevice::ReadOnly);
    if (!process->waitForStarted(-1))
        return StartFailureCode(program);
    process->waitForFinished(timeoutMs < 0 ? -1 : timeoutMs);
    if (process->state() != QProcess::NotRunning) {
        KeepUntilFinished(process.release());
        return STILL_ACTIVE;
    }
    return ExitCode(*process);
}

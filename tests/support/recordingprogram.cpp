/*
 * Installs a shell script that records how it was called in a file beside itself, and waits for
 * that record, so tests can check the arguments a program was started with.
 */
#include "support/recordingprogram.h"

#include "support/testdata.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

bool InstallRecordingProgram(const QString& path, const QByteArray& moreCommands)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray script = "#!/bin/sh\n" + moreCommands + "\n"
                              "printf '%s\\n' \"$#\" \"$@\" > \"$0.args.part\" && mv -f \"$0.args.part\" \"$0.args\"\n";
    const bool written = file.write(script) == script.size();
    file.close();
    return written && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QByteArray RecordedArguments(const QString& program, int waitMs)
{
    const QString note = program + QStringLiteral(".args");
    const QDeadlineTimer deadline(waitMs);
    // Polls every 20 ms while processing events, then reads the note whether or not it appeared.
    while (!QFileInfo::exists(note) && !deadline.hasExpired())
        QTest::qWait(20);
    return FileBytes(note);
}

#pragma once

#include <QString>
#include <QStringList>

// Starts the program with the arguments (handed over one by one, never through a shell)
// in the caller's environment and current folder, and waits until it ends or timeoutMs
// milliseconds have passed; a negative time-out waits without limit. Returns the exit
// code of the process; STILL_ACTIVE when it is still running at the time-out (it is
// left running); 128 + the signal number when it was ended by a signal; when it cannot
// be started, ERROR_FILE_NOT_FOUND or ERROR_ACCESS_DENIED (platform/errorcodes.h).
// Blocks the calling thread for the whole wait.
int RunAndWait(const QString& program, const QStringList& arguments, int timeoutMs);

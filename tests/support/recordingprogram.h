#pragma once

#include <QByteArray>
#include <QString>

// A stand-in for an outside program (the NC program, the tutorial) that notes how it was
// called in "<program>.args" beside itself: the number of its arguments, then each
// argument, one a line. The note is written under another name and renamed, and it is the
// last thing the program does, so a test that finds the note finds all of it and all the
// program did, also for a program the code under test starts without waiting for it.
// moreCommands (shell) run before the note is written. False when the program cannot be
// written.
bool InstallRecordingProgram(const QString& path, const QByteArray& moreCommands = {});

// The note of the recording program at that path, empty while it has not run; waits up
// to waitMs for it to appear.
QByteArray RecordedArguments(const QString& program, int waitMs = 0);

#pragma once

#include <QString>
#include <QStringList>

// What the program was asked to do when it was started: open the file named on the
// command line, or start with a new, empty job. Options (arguments that begin with "-")
// are left to Qt and otherwise ignored.
struct CCommandLineInfo {
    enum class ShellCommand { FileNew, FileOpen };

    // The arguments as the program received them, its own path first.
    static CCommandLineInfo Parse(const QStringList& arguments);

    ShellCommand shellCommand = ShellCommand::FileNew;
    QString fileName;
};

#pragma once

#include <QString>
#include <QStringList>

// What the program was asked to do when it was started: open the file named on the
// command line, print it ("-p FILE" on the default printer, "-pt FILE PRINTER" on the
// named one), or start with a new, empty job. "--no-splash" starts without the splash
// window, and printing never shows it. Other options (arguments that begin with "-")
// are left to Qt and otherwise ignored.
struct CCommandLineInfo {
    enum class ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo };

    // The arguments as the program received them, its own path first.
    static CCommandLineInfo Parse(const QStringList& arguments);

    ShellCommand shellCommand = ShellCommand::FileNew;
    QString fileName;
    // The printer of FilePrintTo.
    QString printerName;
    bool showSplash = true;
};

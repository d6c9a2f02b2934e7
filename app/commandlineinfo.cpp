/*
 * Reads the program's arguments into a CCommandLineInfo in one left-to-right pass.
 */
#include "app/commandlineinfo.h"

CCommandLineInfo CCommandLineInfo::Parse(const QStringList& arguments)
{
    CCommandLineInfo info;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // following counts the arguments after this one, and a -p or -pt without enough of them
        // falls through as an unknown option and is ignored.
        const qsizetype following = arguments.size() - 1 - i;
        if (argument == QLatin1String("--no-splash")) {
            info.showSplash = false;
        } else if (argument == QLatin1String("-p") && following >= 1) {
            info.shellCommand = ShellCommand::FilePrint;
            info.fileName = arguments[++i];
        } else if (argument == QLatin1String("-pt") && following >= 2) {
            info.shellCommand = ShellCommand::FilePrintTo;
            info.fileName = arguments[++i];
            info.printerName = arguments[++i];
        } else if (!argument.startsWith(QLatin1Char('-')) && info.fileName.isEmpty()) {
            info.fileName = argument;
            info.shellCommand = ShellCommand::FileOpen;
        }
    }
    if (info.shellCommand == ShellCommand::FilePrint || info.shellCommand == ShellCommand::FilePrintTo)
        info.showSplash = false;
    return info;
}

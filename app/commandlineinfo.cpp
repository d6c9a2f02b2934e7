#include "app/commandlineinfo.h"

CCommandLineInfo CCommandLineInfo::Parse(const QStringList& arguments)
{
    CCommandLineInfo info;
    for (const QString& argument : arguments.mid(1)) {
        if (argument.startsWith(QLatin1Char('-')) || !info.fileName.isEmpty())
            continue;
        info.fileName = argument;
        info.shellCommand = ShellCommand::FileOpen;
    }
    return info;
}

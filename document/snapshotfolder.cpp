#include "document/snapshotfolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString FOLDER_PREFIX = QStringLiteral("kestrova-undo-");

QString FolderOf(qint64 processId) { return QDir(QDir::tempPath()).filePath(FOLDER_PREFIX + QString::number(processId)); }

// A real folder (no link to one) of this user that nobody else may write into.
bool IsPrivateFolder(const QString& path)
{
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
           && status.st_uid == getuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool IsRunning(qint64 processId) { return kill(pid_t(processId), 0) == 0 || errno != ESRCH; }
} // namespace

QString UndoSnapshotFolder()
{
    const QString folder = FolderOf(getpid());
    if (mkdir(QFile::encodeName(folder).constData(), S_IRWXU) != 0 && errno != EEXIST)
        return {};
    return IsPrivateFolder(folder) ? folder : QString();
}

int RemoveLeftoverSnapshotFolders()
{
    int removed = 0;
    const QDir temp(QDir::tempPath());
    for (const QString& name : temp.entryList({FOLDER_PREFIX + u'*'}, QDir::Dirs | QDir::Hidden | QDir::System)) {
        bool isNumber = false;
        const qint64 processId = name.mid(FOLDER_PREFIX.size()).toLongLong(&isNumber);
        const QString folder = temp.filePath(name);
        if (!isNumber || processId <= 0 || processId == getpid() || IsRunning(processId) || !IsPrivateFolder(folder))
            continue;
        if (QDir(folder).removeRecursively())
            ++removed;
    }
    return removed;
}

void RemoveUndoSnapshotFolder()
{
    // A folder that still holds snapshots of a job left open stays for the next run.
    rmdir(QFile::encodeName(FolderOf(getpid())).constData());
}

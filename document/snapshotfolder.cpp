#include "document/snapshotfolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString FOLDER_PREFIX = QStringLiteral("kestrova-undo-");
// The names this program makes: six characters of mkdtemp's, or a process id (the names
// of earlier versions).
const QRegularExpression MADE_NAME(QStringLiteral("^kestrova-undo-([A-Za-z0-9]{6}|[0-9]+)$"));
// How often a new folder is tried when another run's clean-up took the one just made.
constexpr int MAKE_ATTEMPTS = 8;

// A folder of this process, held open and locked while the process lives.
struct OwnFolder {
    QString tempPath; // the temporary folder it lies in
    QString path;
    int descriptor = -1;
};

// Every folder made, one per temporary folder used (the temporary folder may change while
// the program runs): the snapshots of each stay where they were written.
std::vector<OwnFolder>& OwnFolders()
{
    static std::vector<OwnFolder> folders;
    return folders;
}

// A real folder (no link to one) of this user that nobody else may write into.
bool IsPrivateFolder(const struct stat& status)
{
    return S_ISDIR(status.st_mode) && status.st_uid == getuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Whether the open folder still lies at path, as a private folder.
bool LiesAt(int descriptor, const QString& path)
{
    struct stat opened {};
    struct stat named {};
    return fstat(descriptor, &opened) == 0 && lstat(QFile::encodeName(path).constData(), &named) == 0
           && IsPrivateFolder(named) && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Opens the folder at path without following a link.
int OpenFolder(const QByteArray& path)
{
    return open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// A new folder of an unpredictable name, locked by this run; none when it cannot be made.
std::optional<OwnFolder> MakeFolder(const QString& tempPath)
{
    for (int attempt = 0; attempt < MAKE_ATTEMPTS; ++attempt) {
        QByteArray name = QFile::encodeName(QDir(tempPath).filePath(FOLDER_PREFIX + QStringLiteral("XXXXXX")));
        if (mkdtemp(name.data()) == nullptr)
            return std::nullopt;
        const int descriptor = OpenFolder(name);
        const QString path = QFile::decodeName(name);
        // Between mkdtemp and the lock, another run's clean-up may take the new (empty)
        // folder for a leftover: then it is not used, and another is made.
        if (descriptor >= 0 && flock(descriptor, LOCK_EX | LOCK_NB) == 0 && LiesAt(descriptor, path))
            return OwnFolder{tempPath, path, descriptor};
        if (descriptor >= 0)
            close(descriptor);
    }
    return std::nullopt;
}

bool IsRunning(qint64 processId) { return kill(pid_t(processId), 0) == 0 || errno != ESRCH; }

// A folder named after a process that runs, as earlier versions named their folders.
bool IsNamedAfterARunningProcess(const QString& name)
{
    bool isNumber = false;
    const qint64 processId = name.mid(FOLDER_PREFIX.size()).toLongLong(&isNumber);
    return isNumber && processId > 0 && (processId == getpid() || IsRunning(processId));
}

// Removes the folder at path when it is a private folder of this user whose lock no run
// holds; answers whether it was removed.
bool RemoveWhenLeftOver(const QString& path)
{
    const QByteArray nativePath = QFile::encodeName(path);
    struct stat named {};
    if (lstat(nativePath.constData(), &named) != 0 || !IsPrivateFolder(named))
        return false;
    const int descriptor = OpenFolder(nativePath);
    if (descriptor < 0)
        return false;
    // Only the folder that was checked: never one swapped in since.
    const bool leftOver = LiesAt(descriptor, path) && flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    // Nobody else may write into the folder, so what it holds stays what is removed; a
    // link inside it is removed, not followed.
    const bool removed = leftOver && QDir(path).removeRecursively();
    close(descriptor);
    return removed;
}
} // namespace

QString UndoSnapshotFolder()
{
    const QString tempPath = QDir::tempPath();
    std::vector<OwnFolder>& folders = OwnFolders();
    for (auto folder = folders.begin(); folder != folders.end();) {
        if (LiesAt(folder->descriptor, folder->path)) {
            if (folder->tempPath == tempPath)
                return folder->path;
            ++folder;
            continue;
        }
        // Removed from under the program (a temporary folder that went away).
        close(folder->descriptor);
        folder = folders.erase(folder);
    }
    std::optional<OwnFolder> made = MakeFolder(tempPath);
    if (!made)
        return {};
    folders.push_back(*made);
    return made->path;
}

int RemoveLeftoverSnapshotFolders()
{
    int removed = 0;
    const QDir temp(QDir::tempPath());
    for (const QString& name : temp.entryList({FOLDER_PREFIX + u'*'}, QDir::Dirs | QDir::Hidden | QDir::System)) {
        if (!MADE_NAME.match(name).hasMatch() || IsNamedAfterARunningProcess(name))
            continue;
        if (RemoveWhenLeftOver(temp.filePath(name)))
            ++removed;
    }
    return removed;
}

void RemoveUndoSnapshotFolder()
{
    // A folder that still holds snapshots of a job left open stays for the next run.
    for (const OwnFolder& folder : OwnFolders()) {
        rmdir(QFile::encodeName(folder.path).constData());
        close(folder.descriptor);
    }
    OwnFolders().clear();
}

#include "document/snapshotfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <dirent.h>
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
    QString parent; // the folder of the user's snapshot folders it lies in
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

std::function<void(const QString& path)>& LeftoverCheckedHook()
{
    static std::function<void(const QString& path)> hook;
    return hook;
}

std::function<void(const QString& path)>& LookHook()
{
    static std::function<void(const QString& path)> hook;
    return hook;
}

// A real folder (no link to one) of this user that nobody else may write into.
bool IsPrivateFolder(const struct stat& status)
{
    return S_ISDIR(status.st_mode) && status.st_uid == getuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool IsSameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Whether the open folder still lies at the name in the folder open as parent (AT_FDCWD
// for a path), as a private folder.
bool LiesAt(int descriptor, int parent, const char* name)
{
    struct stat opened {};
    struct stat named {};
    return fstat(descriptor, &opened) == 0 && fstatat(parent, name, &named, AT_SYMLINK_NOFOLLOW) == 0
           && IsPrivateFolder(named) && IsSameFile(opened, named);
}

bool LiesAt(int descriptor, const QString& path)
{
    return LiesAt(descriptor, AT_FDCWD, QFile::encodeName(path).constData());
}

// Opens the folder of the name in the folder open as parent (AT_FDCWD for a path) without
// following a link.
int OpenFolder(int parent, const char* name)
{
    return openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Whether the path names a private folder of this user (not a link to one).
bool IsPrivateFolderAt(const QString& path)
{
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0 && IsPrivateFolder(status);
}

// The folder of this user's snapshot folders, checked: kestrova-<user id> in the temporary
// folder, made for the user alone when missing. Empty when it is no private folder of the
// user's (another user took the name first).
QString FindUserFolder()
{
    const QString own = QDir(QDir::tempPath()).filePath(QStringLiteral("kestrova-%1").arg(getuid()));
    mkdir(QFile::encodeName(own).constData(), S_IRWXU);
    return IsPrivateFolderAt(own) ? own : QString();
}

// Where this run makes its folder: the user's folder; when another user took its name,
// the temporary folder itself, where the unguessable name keeps the folder safe, though
// no later run cleans up after this one there.
QString ParentOfOwnFolder()
{
    const QString user = FindUserFolder();
    return user.isEmpty() ? QDir::tempPath() : user;
}

// A new folder of an unpredictable name, locked by this run; none when it cannot be made.
std::optional<OwnFolder> MakeFolder(const QString& parent)
{
    for (int attempt = 0; attempt < MAKE_ATTEMPTS; ++attempt) {
        QByteArray name = QFile::encodeName(QDir(parent).filePath(FOLDER_PREFIX + QStringLiteral("XXXXXX")));
        if (mkdtemp(name.data()) == nullptr)
            return std::nullopt;
        const int descriptor = OpenFolder(AT_FDCWD, name.constData());
        const QString path = QFile::decodeName(name);
        // Between mkdtemp and the lock, another run's clean-up may take the new (empty)
        // folder for a leftover: then it is not used, and another is made.
        if (descriptor >= 0 && flock(descriptor, LOCK_EX | LOCK_NB) == 0 && LiesAt(descriptor, path))
            return OwnFolder{parent, path, descriptor};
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

// Removes what the open folder holds, through its descriptor: files and links by their
// names in it (a link is removed, not followed), folders the same way, emptied first.
// Nobody else may write into the folder, so what it holds stays what is removed. Answers
// whether it was emptied.
bool EmptyFolder(int folder)
{
    const int listed = dup(folder);
    DIR* entries = listed >= 0 ? fdopendir(listed) : nullptr;
    if (entries == nullptr) {
        if (listed >= 0)
            close(listed);
        return false;
    }
    bool emptied = true;
    std::vector<QByteArray> subfolders;
    while (const dirent* entry = readdir(entries)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (unlinkat(folder, name, 0) == 0)
            continue;
        if (errno == EISDIR)
            subfolders.emplace_back(name);
        else
            emptied = false;
    }
    closedir(entries);
    for (const QByteArray& name : subfolders) {
        const int subfolder = OpenFolder(folder, name.constData());
        emptied = subfolder >= 0 && EmptyFolder(subfolder) && unlinkat(folder, name.constData(), AT_REMOVEDIR) == 0
                  && emptied;
        if (subfolder >= 0)
            close(subfolder);
    }
    return emptied;
}

// Removes the folder of the name in the user's folder open as temp when it is a private
// folder of this user whose lock no run holds; answers whether it was removed. The folder
// is checked through its descriptor and emptied through it, so that a folder or a link put
// at the name after the check is never followed.
bool RemoveWhenLeftOver(int temp, const QString& path)
{
    if (LookHook())
        LookHook()(path);
    const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
    struct stat named {};
    if (fstatat(temp, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !IsPrivateFolder(named))
        return false;
    const int descriptor = OpenFolder(temp, name.constData());
    if (descriptor < 0)
        return false;
    const bool leftOver = LiesAt(descriptor, temp, name.constData()) && flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    if (leftOver && LeftoverCheckedHook())
        LeftoverCheckedHook()(path);
    // The emptied folder goes by its name only while the name still holds it.
    const bool removed = leftOver && EmptyFolder(descriptor) && LiesAt(descriptor, temp, name.constData())
                         && unlinkat(temp, name.constData(), AT_REMOVEDIR) == 0;
    close(descriptor);
    return removed;
}
} // namespace

QString UserSnapshotFolders()
{
    return FindUserFolder();
}

QString UndoSnapshotFolder()
{
    const QString parent = ParentOfOwnFolder();
    std::vector<OwnFolder>& folders = OwnFolders();
    for (auto folder = folders.begin(); folder != folders.end();) {
        if (LiesAt(folder->descriptor, folder->path)) {
            if (folder->parent == parent)
                return folder->path;
            ++folder;
            continue;
        }
        // Removed from under the program (a temporary folder that went away).
        close(folder->descriptor);
        folder = folders.erase(folder);
    }
    std::optional<OwnFolder> made = MakeFolder(parent);
    if (!made)
        return {};
    folders.push_back(*made);
    return made->path;
}

void SetLeftoverFolderCheckedHook(std::function<void(const QString& path)> hook)
{
    LeftoverCheckedHook() = std::move(hook);
}

void SetSnapshotFolderLookHook(std::function<void(const QString& path)> hook)
{
    LookHook() = std::move(hook);
}

int RemoveLeftoverSnapshotFolders()
{
    int removed = 0;
    const QString parent = FindUserFolder();
    if (parent.isEmpty())
        return 0;
    const QDir temp(parent);
    // The temporary folder may be reached through a link.
    const int tempDescriptor = open(QFile::encodeName(temp.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (tempDescriptor < 0)
        return 0;
    for (const QString& name : temp.entryList({FOLDER_PREFIX + u'*'}, QDir::Dirs | QDir::Hidden | QDir::System)) {
        if (!MADE_NAME.match(name).hasMatch() || IsNamedAfterARunningProcess(name))
            continue;
        if (RemoveWhenLeftOver(tempDescriptor, temp.filePath(name)))
            ++removed;
    }
    close(tempDescriptor);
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

#include "platform/filereplacement.h"

#include "platform/fileacl.h"
#include "platform/userattributes.h"

#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A new file's name: the target's, this, and random letters.
constexpr char NEW_FILE_INFIX[] = ".saving-";
// The name of the copy that a file written in place is set aside as while it is written:
// the target's, this, and random letters. A start leaves it: a program that ended while
// it wrote the file leaves the only complete copy there.
constexpr char SET_ASIDE_INFIX[] = ".before-saving-";
constexpr qsizetype NEW_FILE_INFIX_LENGTH = sizeof(NEW_FILE_INFIX) - 1;
constexpr qsizetype NEW_FILE_RANDOM_LETTERS = 6;
constexpr char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// How many names are drawn for a new file before giving up.
constexpr int NEW_FILE_NAME_TRIES = 100;

std::function<void(const QString& newFile)>& ReplacementHook()
{
    static std::function<void(const QString& newFile)> hook;
    return hook;
}

void RunReplacementHook(const QByteArray& newFile)
{
    if (ReplacementHook())
        ReplacementHook()(QFile::decodeName(newFile));
}

bool IsLetterOrDigit(char letter)
{
    return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z') || (letter >= '0' && letter <= '9');
}

// The target's name when name is a new file's name; none otherwise.
std::optional<QByteArray> TargetOfNewFile(const QByteArray& name)
{
    const qsizetype targetLength = name.size() - NEW_FILE_INFIX_LENGTH - NEW_FILE_RANDOM_LETTERS;
    if (targetLength < 1 || name.mid(targetLength, NEW_FILE_INFIX_LENGTH) != NEW_FILE_INFIX)
        return std::nullopt;
    const QByteArray letters = name.right(NEW_FILE_RANDOM_LETTERS);
    if (!std::all_of(letters.begin(), letters.end(), IsLetterOrDigit))
        return std::nullopt;
    return name.left(targetLength);
}

bool IsSameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Whether the open file is the one the name holds.
bool IsNamed(int descriptor, int folder, const char* name)
{
    struct stat opened {};
    struct stat named {};
    return fstat(descriptor, &opened) == 0 && fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0
           && IsSameFile(opened, named);
}

// A new file beside a target, under a name that no other file has (the target's, infix
// and random letters), made with mode (which the umask may narrow still) and locked while
// it lives: a start's clean-up removes only new files that nobody holds. It removes itself
// unless it was renamed into place or kept.
class NewFile {
public:
    NewFile(const QByteArray& target, mode_t mode, const char* infix = NEW_FILE_INFIX)
    {
        for (int i = 0; i < NEW_FILE_NAME_TRIES && m_descriptor < 0; ++i) {
            m_name = target + infix;
            for (qsizetype letter = 0; letter < NEW_FILE_RANDOM_LETTERS; ++letter)
                m_name += LETTERS[QRandomGenerator::global()->bounded(int(sizeof(LETTERS) - 1))];
            const int descriptor = open(m_name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
            m_error = descriptor < 0 ? errno : EEXIST;
            if (descriptor < 0 && m_error != EEXIST)
                break;
            if (descriptor >= 0 && TakeLock(descriptor))
                m_descriptor = descriptor;
        }
    }
    ~NewFile()
    {
        if (m_descriptor < 0)
            return;
        // Removed while still locked, so that nobody else takes it for abandoned.
        unlink(m_name.constData());
        close(m_descriptor);
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // None when no file could be made; Error says why.
    int Descriptor() const { return m_descriptor; }
    int Error() const { return m_error; }
    const QByteArray& Name() const { return m_name; }
    // Renames the file over target, still locked, and closes it; false, with the system's
    // error, when the rename failed (the file is then removed).
    bool RenameOver(const QByteArray& target)
    {
        if (std::rename(m_name.constData(), target.constData()) != 0) {
            m_error = errno;
            return false;
        }
        close(std::exchange(m_descriptor, -1));
        return true;
    }
    // Leaves the file where it is, and closes it.
    void Keep() { close(std::exchange(m_descriptor, -1)); }

private:
    // Locks the file just made. A start that cleans up may have taken it in the moment
    // between making and locking it: it is then left (or removed when still here), and
    // another name is drawn.
    bool TakeLock(int descriptor) const
    {
        const bool locked = flock(descriptor, LOCK_EX | LOCK_NB) == 0;
        const bool named = IsNamed(descriptor, AT_FDCWD, m_name.constData());
        if (!locked && named)
            unlink(m_name.constData());
        if (locked && named)
            return true;
        close(descriptor);
        return false;
    }

    QByteArray m_name;
    int m_descriptor = -1;
    int m_error = 0;
};

// Who may take the place of a file at its name.
enum class TakeOver {
    // Only a user who may write the file: a user's file is theirs to give up.
    writersOnly,
    // Any user who may change the folder, unless the file is read-only for everyone: a
    // scratch file that all users of an installation share is nobody's own.
    anyUserOfTheFolder,
};

// The folder of the file at path.
QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// Whether the system keeps the user from replacing the file at target, described by
// status, whatever its permissions: in a folder with the sticky bit only the file's owner,
// the folder's owner and the superuser may replace or remove a file.
bool OnlyItsOwnerMayReplace(const QByteArray& target, const struct stat& status)
{
    const uid_t user = geteuid();
    struct stat folder {};
    return user != 0 && status.st_uid != user && stat(FolderOf(target).constData(), &folder) == 0
           && (folder.st_mode & S_ISVTX) != 0 && folder.st_uid != user;
}

// Whether the user may take the place of the regular file at target, described by status.
FileWriteStatus MayTakePlaceOf(const QByteArray& target, const struct stat& status, TakeOver rule)
{
    if (rule == TakeOver::anyUserOfTheFolder && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return FileWriteStatus::readOnly;
    if (rule == TakeOver::writersOnly && access(target.constData(), W_OK) != 0)
        return errno == EACCES || errno == EPERM ? FileWriteStatus::readOnly : FileWriteStatusOf(errno);
    return OnlyItsOwnerMayReplace(target, status) ? FileWriteStatus::stickyFolder : FileWriteStatus::ok;
}

// The regular file that the new file replaces: what it lends the new one.
struct Replaced {
    struct stat status;
    std::optional<FileAcl> acl;
    UserAttributes attributes;
};

// Looks at what is at target: a regular file there is the one the new file replaces
// (anything else is replaced too, but lends nothing: a link is never followed). Answers
// why the name may not be taken: a folder is there, a file the rule keeps, or anything
// that the folder's sticky bit keeps for another user (refused before anything is written).
FileWriteStatus ExamineTarget(const QByteArray& target, TakeOver rule, std::optional<Replaced>& replaced)
{
    struct stat status {};
    if (lstat(target.constData(), &status) != 0)
        return errno == ENOENT ? FileWriteStatus::ok : FileWriteStatusOf(errno);
    if (S_ISDIR(status.st_mode))
        return FileWriteStatus::folderAtName;
    if (!S_ISREG(status.st_mode))
        return OnlyItsOwnerMayReplace(target, status) ? FileWriteStatus::stickyFolder : FileWriteStatus::ok;
    if (const FileWriteStatus refusal = MayTakePlaceOf(target, status, rule); refusal != FileWriteStatus::ok)
        return refusal;
    std::optional<FileAcl> acl;
    UserAttributes attributes;
    if (!FileAcl::Read(target, acl) || !UserAttributes::Read(target, attributes))
        return FileWriteStatusOf(errno);
    replaced = Replaced{status, std::move(acl), std::move(attributes)};
    return FileWriteStatus::ok;
}

// Gives the new file, which only its owner can open yet, the replaced file's owner and
// group as far as the user may (a user may set any group of theirs, only the superuser
// another owner), its user attributes, then its ACL with the permission bits it implies,
// or (a file without one losing what its folder's default ACL gave it) its permission
// bits. Until the ACL is given the mode's group bits, which are the ACL's mask, let nobody
// in, so that nobody can open the file wider than it ends: neither through a group it is
// not meant for, nor through the entries of the folder's default ACL. Whoever could not be
// kept as the owner or the group keeps their access through the ACL.
bool Lend(int descriptor, const Replaced& replaced)
{
    if (fchown(descriptor, replaced.status.st_uid, replaced.status.st_gid) != 0)
        fchown(descriptor, uid_t(-1), replaced.status.st_gid);
    // Who the new file's owner and group are now.
    struct stat lent {};
    if (fstat(descriptor, &lent) != 0)
        return false;
    const uid_t owner = replaced.status.st_uid;
    const gid_t group = replaced.status.st_gid;
    if (!replaced.attributes.ApplyTo(descriptor))
        return false;
    if (replaced.acl)
        return replaced.acl->HandedOver(owner, group, lent.st_uid, lent.st_gid).ApplyTo(descriptor);
    return FileAcl::RemoveFrom(descriptor)
           && fchmod(descriptor, replaced.status.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)) == 0;
}

// The replaced file, held open across the rename: the system then drops its contents
// when the last descriptor closes rather than inside the rename, and that close (which
// for a large job takes about as long as writing it did) runs in the background.
class HeldAcrossRename {
public:
    explicit HeldAcrossRename(const QByteArray& target)
        : m_descriptor(open(target.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY))
    {
    }
    ~HeldAcrossRename()
    {
        if (m_descriptor >= 0)
            std::thread([descriptor = m_descriptor] { close(descriptor); }).detach();
    }
    HeldAcrossRename(const HeldAcrossRename&) = delete;
    HeldAcrossRename& operator=(const HeldAcrossRename&) = delete;

private:
    int m_descriptor;
};
} // namespace

FileWriteStatus FileWriteStatusOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return FileWriteStatus::diskFull;
    case EROFS:
        return FileWriteStatus::readOnlyDisk;
    case EACCES:
    case EPERM:
        return FileWriteStatus::notPermitted;
    case ENOENT:
    case ENOTDIR:
        return FileWriteStatus::missingFolder;
    case EISDIR:
        return FileWriteStatus::folderAtName;
    default:
        return FileWriteStatus::failed;
    }
}

bool ReplacementFile::Write(const char* bytes, qsizetype count)
{
    while (count > 0) {
        const ssize_t written = write(m_descriptor, bytes, std::size_t(count));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            Failed(written < 0 ? errno : EIO);
            return false;
        }
        bytes += written;
        count -= written;
    }
    return true;
}

void ReplacementFile::Failed(int error)
{
    if (m_error == 0)
        m_error = error;
}

void SetReplacementHook(std::function<void(const QString& newFile)> hook) { ReplacementHook() = std::move(hook); }

namespace {
// Whether a new file that the user makes can be given the replaced file's owner and
// group: the superuser may give any, a user only their own file to a group of theirs.
bool MayKeepOwnerAndGroup(const struct stat& status)
{
    if (geteuid() == 0)
        return true;
    if (status.st_uid != geteuid())
        return false;
    if (status.st_gid == getegid())
        return true;
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(std::size_t(count), gid_t(-1));
    groups.resize(std::size_t(std::max(getgroups(count, groups.data()), 0)));
    return std::find(groups.begin(), groups.end(), status.st_gid) != groups.end();
}

// Whether the file is written in place, in the same file, rather than replaced by a new
// one: where a new file could not keep its owner and group (a user who may write another
// user's file may not give a new one away), and where the file has other names (hard
// links), which a new file would split from it. A user who may not write the file (who
// takes over a shared scratch file) can only replace it. A shared scratch file of other
// names is replaced too, never written through: another user may have linked one of the
// user's own files to its name.
bool WritesInPlace(const QByteArray& target, const Replaced& replaced, TakeOver rule)
{
    if (rule == TakeOver::anyUserOfTheFolder && replaced.status.st_nlink > 1)
        return false;
    if (replaced.status.st_nlink <= 1 && MayKeepOwnerAndGroup(replaced.status))
        return false;
    return access(target.constData(), W_OK) == 0;
}

// Makes the open file to a copy of the whole open file from, on disk; false, with errno,
// when a read or a write failed.
bool CopyContent(int from, int to)
{
    constexpr std::size_t COPY_BUFFER_SIZE = 1 << 20;
    const auto buffer = std::make_unique_for_overwrite<char[]>(COPY_BUFFER_SIZE);
    if (ftruncate(to, 0) != 0 || lseek(to, 0, SEEK_SET) != 0)
        return false;
    ReplacementFile target(to);
    for (off_t at = 0;;) {
        const ssize_t read = pread(from, buffer.get(), COPY_BUFFER_SIZE, at);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return false;
        if (read == 0)
            return fsync(to) == 0;
        if (!target.Write(buffer.get(), read)) {
            errno = target.Error();
            return false;
        }
        at += read;
    }
}

// Writes the file at target, described by replaced, in place, so that it stays the same
// file with its owner, group, mode, ACL, attributes and other names. Its content is first
// set aside beside it, in a copy that only the user can open: a write that fails puts the
// content back from it, and the copy stays (under the target's name, ".before-saving-"
// and six letters) should even that fail, or the program end while it writes.
FileWriteStatus WriteInPlace(const QByteArray& target, const Replaced& replaced, TakeOver rule,
                             const std::function<bool(ReplacementFile& file)>& write)
{
    const int descriptor = open(target.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return errno == EACCES ? FileWriteStatus::readOnly : FileWriteStatusOf(errno);
    const auto closing = qScopeGuard([descriptor] { close(descriptor); });
    struct stat opened {};
    if (fstat(descriptor, &opened) != 0 || !IsSameFile(opened, replaced.status) || !S_ISREG(opened.st_mode))
        return FileWriteStatus::failed;
    // A name linked to a shared scratch file since it was looked at is not written through.
    if (rule == TakeOver::anyUserOfTheFolder && opened.st_nlink > 1)
        return FileWriteStatus::failed;
    NewFile setAside(target, S_IRUSR | S_IWUSR, SET_ASIDE_INFIX);
    if (setAside.Descriptor() < 0)
        return FileWriteStatusOf(setAside.Error());
    RunReplacementHook(setAside.Name());
    if (!CopyContent(descriptor, setAside.Descriptor()))
        return FileWriteStatusOf(errno);
    ReplacementFile file(descriptor);
    const bool emptied = ftruncate(descriptor, 0) == 0 && lseek(descriptor, 0, SEEK_SET) == 0;
    if (!emptied)
        file.Failed(errno);
    const bool written = emptied && write(file);
    RunReplacementHook(setAside.Name());
    if (written && fsync(descriptor) == 0)
        return FileWriteStatus::ok;
    const int error = file.Error() != 0 ? file.Error() : errno;
    if (!CopyContent(setAside.Descriptor(), descriptor))
        setAside.Keep();
    return !written && file.Error() == 0 ? FileWriteStatus::failed : FileWriteStatusOf(error);
}

FileWriteStatus Replace(const QString& path, TakeOver rule, const std::function<bool(ReplacementFile& file)>& write)
{
    const QByteArray target = QFile::encodeName(path);
    std::optional<Replaced> replaced;
    if (const FileWriteStatus refusal = ExamineTarget(target, rule, replaced); refusal != FileWriteStatus::ok)
        return refusal;
    if (replaced && WritesInPlace(target, *replaced, rule))
        return WriteInPlace(target, *replaced, rule, write);
    // A file new at its name is made as any new file, with what the umask (or the
    // folder's default ACL) leaves of 0666; one that replaces another is its owner's alone
    // while it is written.
    NewFile made(target, replaced ? replaced->status.st_mode & S_IRWXU : 0666);
    if (made.Descriptor() < 0)
        return FileWriteStatusOf(made.Error());
    RunReplacementHook(made.Name());
    ReplacementFile file(made.Descriptor());
    if (!write(file))
        return file.Error() != 0 ? FileWriteStatusOf(file.Error()) : FileWriteStatus::failed;
    if (replaced && !Lend(made.Descriptor(), *replaced))
        return FileWriteStatusOf(errno);
    RunReplacementHook(made.Name());
    if (fsync(made.Descriptor()) != 0)
        return FileWriteStatusOf(errno);
    std::optional<HeldAcrossRename> held;
    if (replaced)
        held.emplace(target);
    return made.RenameOver(target) ? FileWriteStatus::ok : FileWriteStatusOf(made.Error());
}

std::function<bool(ReplacementFile& file)> WriterOf(const QByteArray& bytes)
{
    return [&bytes](ReplacementFile& file) { return file.Write(bytes); };
}
} // namespace

FileWriteStatus ReplaceFileAt(const QString& path, const std::function<bool(ReplacementFile& file)>& write)
{
    return Replace(path, TakeOver::writersOnly, write);
}

FileWriteStatus ReplaceFileAt(const QString& path, const QByteArray& bytes)
{
    return Replace(path, TakeOver::writersOnly, WriterOf(bytes));
}

FileWriteStatus ReplaceSharedScratchFileAt(const QString& path,
                                           const std::function<bool(ReplacementFile& file)>& write)
{
    return Replace(path, TakeOver::anyUserOfTheFolder, write);
}

FileWriteStatus ReplaceSharedScratchFileAt(const QString& path, const QByteArray& bytes)
{
    return Replace(path, TakeOver::anyUserOfTheFolder, WriterOf(bytes));
}

int RemoveAbandonedReplacements(const QString& folder, const std::function<bool(const QString& target)>& isTarget)
{
    const int folderDescriptor = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor < 0)
        return 0;
    DIR* listing = fdopendir(folderDescriptor);
    if (listing == nullptr) {
        close(folderDescriptor);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = readdir(listing)) {
        const std::optional<QByteArray> target = TargetOfNewFile(QByteArray(entry->d_name));
        if (!target || !isTarget(QFile::decodeName(*target)))
            continue;
        // Only a regular file is opened: a device might act on being opened.
        struct stat named {};
        if (fstatat(folderDescriptor, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode))
            continue;
        const int descriptor =
            openat(folderDescriptor, entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (descriptor < 0)
            continue;
        // A writer holds its file locked until it has renamed it; what nobody holds was
        // left by a program that ended while writing.
        if (flock(descriptor, LOCK_EX | LOCK_NB) == 0 && IsNamed(descriptor, folderDescriptor, entry->d_name)
            && unlinkat(folderDescriptor, entry->d_name, 0) == 0)
            ++removed;
        close(descriptor);
    }
    closedir(listing);
    return removed;
}

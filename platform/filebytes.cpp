#include "platform/filebytes.h"

#include "platform/largearray.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
// What a file gained after its size was taken is read in pieces of this size.
constexpr qint64 GROWTH_PIECE = qint64(1) << 16;

FileOpenStatus StatusOf(const struct stat& status, qint64 sizeLimit)
{
    if (!S_ISREG(status.st_mode))
        return FileOpenStatus::notRegular;
    return qint64(status.st_size) > sizeLimit ? FileOpenStatus::tooLarge : FileOpenStatus::ok;
}

FileOpenStatus FailureOf(int error)
{
    return error == ENOENT || error == ENOTDIR ? FileOpenStatus::missing : FileOpenStatus::unreadable;
}

std::function<void(const QString& path)>& FileCheckedHook()
{
    static std::function<void(const QString& path)> hook;
    return hook;
}

FileOpenStatus Checked(const QString& path, FileOpenStatus status)
{
    if (status == FileOpenStatus::ok && FileCheckedHook())
        FileCheckedHook()(path);
    return status;
}
} // namespace

void SetFileCheckedHook(std::function<void(const QString& path)> hook)
{
    FileCheckedHook() = std::move(hook);
}

FileOpenStatus OpenRegularFile(QFile& file, const QString& path, qint64 sizeLimit)
{
    file.close();
    // Without O_NONBLOCK, opening a pipe waits for a writer; the flag means nothing to a
    // regular file, whose reads never wait.
    const int descriptor = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return FailureOf(errno);
    struct stat status {};
    FileOpenStatus opened = fstat(descriptor, &status) == 0 ? StatusOf(status, sizeLimit) : FileOpenStatus::unreadable;
    if (opened == FileOpenStatus::ok && !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        opened = FileOpenStatus::unreadable;
    if (opened != FileOpenStatus::ok)
        close(descriptor);
    return Checked(path, opened);
}

FileOpenStatus CheckRegularFile(const QString& path, qint64 sizeLimit)
{
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return FailureOf(errno);
    return Checked(path, StatusOf(status, sizeLimit));
}

std::optional<QByteArray> ReadFileBytes(const QString& path, qint64 sizeLimit)
{
    FileOpenStatus status = FileOpenStatus::ok;
    return ReadFileBytes(path, sizeLimit, status);
}

std::optional<QByteArray> ReadFileBytes(const QString& path, qint64 sizeLimit, FileOpenStatus& status)
{
    QFile file;
    status = OpenRegularFile(file, path, sizeLimit);
    if (status != FileOpenStatus::ok)
        return std::nullopt;
    status = FileOpenStatus::unreadable;
    // Read into room of the file's size taken at once, then whatever it has gained since
    // a piece at a time, up to one byte beyond the limit, which tells a file that grew
    // past it; a file that reports no size (a file of /proc) is read to its end so.
    QByteArray bytes(file.size(), Qt::Uninitialized);
    AdviseHugePages(bytes.data(), std::size_t(bytes.size()));
    const qint64 read = file.read(bytes.data(), bytes.size());
    if (read < 0)
        return std::nullopt;
    bytes.truncate(read);
    for (;;) {
        const QByteArray piece = file.read(std::min(GROWTH_PIECE, sizeLimit - bytes.size()) + 1);
        if (piece.isEmpty())
            break;
        bytes += piece;
        if (bytes.size() > sizeLimit) {
            status = FileOpenStatus::tooLarge;
            return std::nullopt;
        }
    }
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    status = FileOpenStatus::ok;
    return bytes;
}

namespace {
// How many names are drawn for a new file beside another before giving up.
constexpr int SIBLING_NAME_TRIES = 100;
constexpr int SIBLING_NAME_RANDOM_LETTERS = 6;

// A new file beside a target, under a name that no other file has, which removes itself
// unless it was renamed into place. It is made with the mode 0666, so that the system
// applies the umask (and the folder's default access list) as to any new file.
class SiblingFile {
public:
    explicit SiblingFile(const QByteArray& target)
    {
        static constexpr char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int i = 0; i < SIBLING_NAME_TRIES && m_descriptor < 0; ++i) {
            m_name = target + '.';
            for (int letter = 0; letter < SIBLING_NAME_RANDOM_LETTERS; ++letter)
                m_name += LETTERS[QRandomGenerator::global()->bounded(int(sizeof(LETTERS) - 1))];
            m_descriptor = open(m_name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
            if (m_descriptor < 0 && errno != EEXIST)
                break;
        }
        m_made = m_descriptor >= 0;
    }
    ~SiblingFile()
    {
        if (m_descriptor >= 0)
            close(m_descriptor);
        if (m_made)
            unlink(m_name.constData());
    }
    SiblingFile(const SiblingFile&) = delete;
    SiblingFile& operator=(const SiblingFile&) = delete;

    // None when no file could be made.
    int Descriptor() const { return m_descriptor; }
    // Closes the file and renames it over target; false (and the file removed) when either
    // failed.
    bool RenameOver(const QByteArray& target)
    {
        if (close(std::exchange(m_descriptor, -1)) != 0 || std::rename(m_name.constData(), target.constData()) != 0)
            return false;
        m_made = false;
        return true;
    }

private:
    QByteArray m_name;
    int m_descriptor = -1;
    bool m_made = false; // and not renamed
};

// The permission bits of the regular file at path; none when the name holds nothing, or
// something else (a link is replaced, never followed, and the file it points to lends
// nothing).
std::optional<mode_t> RegularFilePermissions(const QByteArray& path)
{
    struct stat status {};
    if (lstat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return status.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO);
}
} // namespace

bool ReplaceFileAt(const QString& path, const std::function<bool(QIODevice& file)>& write)
{
    const QByteArray target = QFile::encodeName(path);
    SiblingFile sibling(target);
    if (sibling.Descriptor() < 0)
        return false;
    // The new file takes the place of the old one for everyone who could read it: it gets
    // the old file's bits before anything is written into it.
    const std::optional<mode_t> permissions = RegularFilePermissions(target);
    if (permissions && fchmod(sibling.Descriptor(), *permissions) != 0)
        return false;
    QFile file;
    if (!file.open(sibling.Descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle) || !write(file)
        || !file.flush() || fsync(sibling.Descriptor()) != 0)
        return false;
    file.close();
    return sibling.RenameOver(target);
}

bool ReplaceFileAt(const QString& path, const QByteArray& bytes)
{
    return ReplaceFileAt(path, [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}

#include "platform/filebytes.h"

#include "platform/largearray.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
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

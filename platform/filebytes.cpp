#include "platform/filebytes.h"

#include "platform/largearray.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

std::optional<QByteArray> ReadFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read into room of the file's size taken at once, then whatever it has gained since;
    // a file that reports no size (a pipe, a file of /proc) is read to its end.
    QByteArray bytes(file.size(), Qt::Uninitialized);
    AdviseHugePages(bytes.data(), std::size_t(bytes.size()));
    const qint64 read = file.read(bytes.data(), bytes.size());
    if (read < 0)
        return std::nullopt;
    bytes.truncate(read);
    bytes += file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool ReplaceFileAt(const QString& path, const std::function<bool(QIODevice& file)>& write)
{
    const QFileInfo target(path);
    // The temporary file removes itself unless it was renamed.
    QTemporaryFile file(target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX")));
    if (!file.open() || !write(file) || !file.flush() || fsync(file.handle()) != 0)
        return false;
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    file.setAutoRemove(false);
    return true;
}

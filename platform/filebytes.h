#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QFile;

// Every reader of a file takes only a regular file of a size it can hold: a pipe would
// keep it waiting for a writer, and a device (a link to /dev/zero) or a file of gigabytes
// would be read until memory runs out. The limits of each kind of file are in
// platform/filelimits.h.

// How opening a file for reading ended.
enum class FileOpenStatus {
    ok,
    missing,    // nothing at the path
    notRegular, // a pipe, a device, a folder, a socket
    tooLarge,   // a regular file larger than the reader's limit
    unreadable, // not permitted, or the system failed
};

// Opens the regular file at path for reading into file, when it holds at most sizeLimit
// bytes. The name is opened without waiting (so a pipe never blocks) and what was opened
// is then checked, so a name swapped for something else in between is caught as well.
// The file is left closed unless the answer is ok; it is opened by its descriptor, so it
// has no file name.
FileOpenStatus OpenRegularFile(QFile& file, const QString& path, qint64 sizeLimit);

// The same check for a reader that takes only a path (a library, QSettings), made without
// opening the file.
FileOpenStatus CheckRegularFile(const QString& path, qint64 sizeLimit);

// Tests: runs hook with the path each time CheckRegularFile or OpenRegularFile has found a
// usable file, before anything is read, so that a test can put something else at the name
// in between. An empty hook ends this.
void SetFileCheckedHook(std::function<void(const QString& path)> hook);

// The whole content of the regular file at path, of at most sizeLimit bytes; none when
// OpenRegularFile refuses it or reading it failed part way (or found it grown beyond the
// limit). An empty file gives empty bytes, not none.
std::optional<QByteArray> ReadFileBytes(const QString& path, qint64 sizeLimit);
// The same, telling in status why there are none: the answer of OpenRegularFile, tooLarge
// for a file that grew beyond the limit while it was read, unreadable for a failed read.
std::optional<QByteArray> ReadFileBytes(const QString& path, qint64 sizeLimit, FileOpenStatus& status);

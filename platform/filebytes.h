#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;

// The whole content of the file at path; none when the file cannot be opened (it is
// missing, a folder, or not permitted) or reading it failed part way. An empty file gives
// empty bytes, not none.
std::optional<QByteArray> ReadFileBytes(const QString& path);

// Writes a new file at path through write, which answers false when it could not write
// everything. The file is written under a temporary name in the same folder and renamed
// over path only when it is complete, so a failure leaves what was at path as it was. The
// name itself is replaced: a symbolic link placed at path is never followed. False when
// the file could not be written.
bool ReplaceFileAt(const QString& path, const std::function<bool(QIODevice& file)>& write);

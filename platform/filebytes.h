#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The whole content of the file at path; none when the file cannot be opened (it is
// missing, a folder, or not permitted) or reading it failed part way. An empty file gives
// empty bytes, not none.
std::optional<QByteArray> ReadFileBytes(const QString& path);

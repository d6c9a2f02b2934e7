#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Files in the Compound File Binary format (OLE structured storage) that carry their data
// in one named stream of the root storage, as the job file does.

// The data start with the compound-file signature. Data without it are not a compound
// file at all; data with it may still be damaged.
bool IsCompoundFile(const QByteArray& file);

// The bytes of the named stream of the compound file's data; none when the data are not
// a readable compound file or hold no stream of that name.
std::optional<QByteArray> ReadCompoundStream(const QByteArray& file, const QString& streamName);

// Writes a compound file whose root storage holds the one stream. The file is written
// into a temporary file in the target's folder, which replaces the target only when
// everything was written; otherwise the target stays as it was and the temporary file is
// removed. The same stream always gives the same bytes. False when the file could not be
// written.
bool WriteCompoundFile(const QString& path, const QString& streamName, const QByteArray& stream);

#pragma once

#include "platform/filereplacement.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Files in the Compound File Binary format (OLE structured storage) that carry their data
// in one named stream of the root storage, as the job file does.

// The data start with the compound-file signature. Data without it are not a compound
// file at all; data with it may still be damaged.
bool IsCompoundFile(const QByteArray& file);
// The same for the file at path, of which only the start is read; false when it cannot be
// read.
bool IsCompoundFileAt(const QString& path);

// The bytes of the named stream of the compound file's data; none when the data are not
// a readable compound file or hold no stream of that name.
std::optional<QByteArray> ReadCompoundStream(const QByteArray& file, const QString& streamName);
// The same read from the file at path, which is never held whole: only the stream's
// bytes are.
std::optional<QByteArray> ReadCompoundFileStream(const QString& path, const QString& streamName);

// Reads the next count bytes of a stream into bytes; answers false when it could not.
using StreamReader = std::function<bool(char* bytes, qsizetype count)>;
// Takes a stream's size and a reader of its bytes in order.
using StreamConsumer = std::function<void(qint64 size, const StreamReader& read)>;
// The same stream read piece by piece, never held whole: consume gets the stream's size
// and a reader of its bytes in order. False, without calling consume, when the file is
// not a readable compound file or holds no stream of that name.
bool ReadCompoundFileStream(const QString& path, const QString& streamName, const StreamConsumer& consume);

// Writes a compound file whose root storage holds the one stream, at path as
// ReplaceFileAt writes every file: the target is replaced only when everything was
// written, and otherwise stays as it was. The same stream always gives the same bytes.
FileWriteStatus WriteCompoundFile(const QString& path, const QString& streamName, const QByteArray& stream);

// Takes the next piece of the stream; answers false when it could not be written.
using StreamWriter = std::function<bool(const char* bytes, qsizetype count)>;
// The same with a stream that the producer hands to the writer piece by piece as it makes
// it, so that the stream is never held whole. The producer answers false when it could
// not make the whole stream (the target then stays as it was, and the answer is failed
// unless a write failed).
FileWriteStatus WriteCompoundFile(const QString& path, const QString& streamName,
                                  const std::function<bool(const StreamWriter&)>& produce);

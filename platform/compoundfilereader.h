#pragma once

#include "platform/compoundfile.h"

#include <QString>

#include <functional>

// Reading a stream of the root storage of a compound file (the published Compound File
// Binary format, versions 3 and 4), straight from the file's sectors into the reader's
// buffers. Only what finding and reading one stream needs is read: the header, the
// allocation table, the directory and the stream's own sectors, the sectors that follow
// one another in the file at one read. A file that breaks the format where the reading
// depends on it (a sector beyond the table, a chain that ends early, sizes beyond the
// file) is no readable compound file.

// Reads count bytes of the file at offset into bytes; false when it could not.
using CompoundFileSource = std::function<bool(qint64 offset, char* bytes, qsizetype count)>;

// The bytes of size bytes at data, which must outlive the source.
CompoundFileSource MemoryCompoundFileSource(const char* data, qint64 size);
// The file open for reading as descriptor, which must stay open while the source is used.
CompoundFileSource DescriptorCompoundFileSource(int descriptor);

// Hands the named stream of the root storage of the compound file of fileSize bytes that
// source reads to consume, as ReadCompoundFileStream does; false, without calling consume,
// when the file is no readable compound file or its root storage holds no stream of that
// name.
bool ConsumeCompoundFileStream(const CompoundFileSource& source, qint64 fileSize, const QString& streamName,
                               const StreamConsumer& consume);

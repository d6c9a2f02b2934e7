#include "platform/compoundfile.h"

#include "platform/compoundfilereader.h"
#include "platform/filebytes.h"
#include "platform/filelimits.h"

#include <QFile>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace {
const QByteArray SIGNATURE = QByteArray::fromHex("D0CF11E0A1B11AE1");
// Stream data are written in pieces of this size.
constexpr gsf_off_t CHUNK_SIZE = 1 << 16;
// The buffer of the file being written: the system is asked to write once per megabyte
// rather than once per 4 KiB, which costs a job of a hundred megabytes dearly.
constexpr std::size_t FILE_BUFFER_SIZE = std::size_t(1) << 20;
// After this many stream bytes, the file's written part is handed to the disk at once
// instead of at the sync that ends the save, which then finds little left to wait for.
constexpr qsizetype WRITEBACK_STEP = qsizetype(4) << 20;

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

void InitGsf()
{
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

bool WriteAll(GsfOutput* stream, const char* bytes, qsizetype count)
{
    for (qsizetype done = 0; done < count;) {
        const qsizetype piece = std::min<qsizetype>(CHUNK_SIZE, count - done);
        if (!gsf_output_write(stream, size_t(piece), reinterpret_cast<const guint8*>(bytes + done)))
            return false;
        done += piece;
    }
    return true;
}
} // namespace

bool IsCompoundFile(const QByteArray& file) { return file.startsWith(SIGNATURE); }

bool IsCompoundFileAt(const QString& path)
{
    QFile file;
    return OpenRegularFile(file, path, NO_FILE_SIZE_LIMIT) == FileOpenStatus::ok
           && IsCompoundFile(file.read(SIGNATURE.size()));
}

namespace {
// A consumer that keeps the whole stream in bytes, when it could be read.
StreamConsumer KeepingWhole(std::optional<QByteArray>& bytes)
{
    return [&bytes](qint64 size, const StreamReader& read) {
        QByteArray whole(qsizetype(size), Qt::Uninitialized);
        if (read(whole.data(), whole.size()))
            bytes = std::move(whole);
    };
}
} // namespace

std::optional<QByteArray> ReadCompoundStream(const QByteArray& file, const QString& streamName)
{
    std::optional<QByteArray> bytes;
    ConsumeCompoundFileStream(MemoryCompoundFileSource(file.constData(), file.size()), file.size(), streamName,
                              KeepingWhole(bytes));
    return bytes;
}

std::optional<QByteArray> ReadCompoundFileStream(const QString& path, const QString& streamName)
{
    std::optional<QByteArray> bytes;
    ReadCompoundFileStream(path, streamName, KeepingWhole(bytes));
    return bytes;
}

bool ReadCompoundFileStream(const QString& path, const QString& streamName, const StreamConsumer& consume)
{
    QFile file;
    return OpenRegularFile(file, path, NO_FILE_SIZE_LIMIT) == FileOpenStatus::ok
           && ConsumeCompoundFileStream(DescriptorCompoundFileSource(file.handle()), file.size(), streamName, consume);
}

FileWriteStatus WriteCompoundFile(const QString& path, const QString& streamName, const QByteArray& stream)
{
    return WriteCompoundFile(path, streamName,
                             [&stream](const StreamWriter& write) { return write(stream.constData(), stream.size()); });
}

namespace {
// Writes the compound file into file through a C stream of its own over a copy of the
// file's descriptor, which the compound file closes when it is complete.
bool WriteCompoundFileInto(ReplacementFile& file, const QString& path, const QString& streamName,
                           const std::function<bool(const StreamWriter&)>& produce)
{
    const int descriptor = dup(file.Descriptor());
    std::FILE* target = descriptor < 0 ? nullptr : fdopen(descriptor, "wb");
    if (target == nullptr) {
        file.Failed(errno);
        if (descriptor >= 0)
            close(descriptor);
        return false;
    }
    // The C library takes a buffer's size only together with the buffer; the buffer
    // outlives the stream, which the compound file's sink closes.
    const auto buffer = std::make_unique_for_overwrite<char[]>(FILE_BUFFER_SIZE);
    std::setvbuf(target, buffer.get(), _IOFBF, FILE_BUFFER_SIZE);
    GObjectPtr<GsfOutput> sink(gsf_output_stdio_new_FILE(QFile::encodeName(path).constData(), target, FALSE));
    if (sink == nullptr) {
        std::fclose(target);
        return false;
    }
    GObjectPtr<GsfOutfile> storage(gsf_outfile_msole_new(sink.get()));
    if (storage == nullptr)
        return false;
    bool written = false;
    {
        GObjectPtr<GsfOutput> child(gsf_outfile_new_child(storage.get(), streamName.toUtf8().constData(), FALSE));
        qsizetype sinceWriteback = 0;
        const StreamWriter write = [&](const char* bytes, qsizetype count) {
            if (!WriteAll(child.get(), bytes, count))
                return false;
            sinceWriteback += count;
            if (sinceWriteback >= WRITEBACK_STEP) {
                // Only starts the writing; the sync that ends the save still waits for all of it.
                sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
                sinceWriteback = 0;
            }
            return true;
        };
        written = child != nullptr && produce(write) && gsf_output_close(child.get());
    }
    written = gsf_output_close(GSF_OUTPUT(storage.get())) && written;
    // The C stream's failures carry the system's error number.
    if (const GError* error = gsf_output_error(sink.get()); error != nullptr) {
        if (error->code > 0)
            file.Failed(error->code);
        return false;
    }
    return written;
}
} // namespace

FileWriteStatus WriteCompoundFile(const QString& path, const QString& streamName,
                                  const std::function<bool(const StreamWriter&)>& produce)
{
    InitGsf();
    return ReplaceFileAt(path,
                         [&](ReplacementFile& file) { return WriteCompoundFileInto(file, path, streamName, produce); });
}

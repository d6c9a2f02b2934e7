#include "document/jobfile.h"

#include "foundation/filerefusal.h"
#include "geometry/coordinaterange.h"
#include "platform/archive.h"
#include "platform/compoundfile.h"
#include "platform/filebytes.h"
#include "platform/filelimits.h"
#include "platform/messages.h"
#include "platform/resources.h"
#include "resources/stringids.h"

#include <QFile>

namespace {
// Runs load on an archive that reads size bytes with read; a failed read gives
// readFailure, any other archive error badFormat.
JobFileStatus LoadArchive(const CArchive::Reader& read, qint64 size, const ArchiveLoader& load,
                          JobFileStatus readFailure)
{
    bool readFailed = false;
    CArchive archive = CArchive::ForLoadingFrom(
        [&](char* bytes, qsizetype count) {
            readFailed = !read(bytes, count);
            return !readFailed;
        },
        size);
    try {
        return load(archive);
    } catch (const CArchiveException&) {
        return readFailed ? readFailure : JobFileStatus::badFormat;
    }
}

// Only a regular file is read: opening a pipe or a device would wait for a writer, or
// read on without end. Job files are read as a stream and have no size limit.
JobFileStatus StatusOfOpening(FileOpenStatus opened)
{
    switch (opened) {
    case FileOpenStatus::ok:
        return JobFileStatus::ok;
    case FileOpenStatus::missing:
        return JobFileStatus::missing;
    case FileOpenStatus::notRegular:
        return JobFileStatus::notRegular;
    default:
        return JobFileStatus::unreadable;
    }
}

// Loads the plain archive file at path; an empty file only when loadEmpty.
JobFileStatus LoadFile(const QString& path, const ArchiveLoader& load, bool loadEmpty)
{
    QFile file;
    if (const JobFileStatus status = StatusOfOpening(OpenRegularFile(file, path, NO_FILE_SIZE_LIMIT));
        status != JobFileStatus::ok)
        return status;
    const qint64 size = file.size();
    if (size == 0 && !loadEmpty)
        return JobFileStatus::ok;
    return LoadArchive([&file](char* bytes, qsizetype count) { return file.read(bytes, count) == count; }, size,
                       load, JobFileStatus::unreadable);
}
} // namespace

JobFileStatus LoadPlainFile(const QString& path, const ArchiveLoader& load) { return LoadFile(path, load, false); }

JobFileStatus LoadJobFile(const QString& path, const ArchiveLoader& load)
{
    if (const JobFileStatus status = StatusOfOpening(CheckRegularFile(path, NO_FILE_SIZE_LIMIT));
        status != JobFileStatus::ok)
        return status;
    if (!IsCompoundFileAt(path))
        return LoadFile(path, load, true);
    JobFileStatus status = JobFileStatus::badFormat;
    ReadCompoundFileStream(path, JOB_STREAM_NAME, [&](qint64 size, const StreamReader& read) {
        // The stream was read whole before it was loaded, so a failed read was a damaged file.
        status = LoadArchive(read, size, load, JobFileStatus::badFormat);
    });
    return status;
}

namespace {
JobFileWrite Unwritable(FileWriteStatus written)
{
    return written == FileWriteStatus::ok ? JobFileWrite{} : JobFileWrite{JobFileStatus::unwritable, written};
}
} // namespace

JobFileWrite WriteJobFile(const QString& path, const QByteArray& archive)
{
    return Unwritable(WriteCompoundFile(path, JOB_STREAM_NAME, archive));
}

JobFileWrite WriteJobFile(const QString& path, const std::function<void(CArchive&)>& store)
{
    bool tooLarge = false;
    const FileWriteStatus written = WriteCompoundFile(path, JOB_STREAM_NAME, [&](const StreamWriter& write) {
        CArchive archive = CArchive::ForStoringTo(write);
        try {
            store(archive);
        } catch (const CArchiveException&) {
            // The one thing a storing archive refuses is a list too long for its count.
            tooLarge = true;
            return false;
        }
        return archive.Flush();
    });
    return tooLarge ? JobFileWrite{JobFileStatus::layerTooLarge, written} : Unwritable(written);
}

void ReportJobFileError(JobFileStatus status, const QString& path, FileWriteStatus written)
{
    switch (status) {
    case JobFileStatus::ok:
        return;
    case JobFileStatus::missing:
        ShowMessage(IDP_FAILED_INVALID_PATH, {path});
        return;
    case JobFileStatus::unreadable:
    case JobFileStatus::notRegular: {
        const FileOpenStatus why =
            status == JobFileStatus::notRegular ? FileOpenStatus::notRegular : FileOpenStatus::unreadable;
        ShowRefusal(IDP_FAILED_IO_ERROR_READ, {path}, FileRefusalReason(path, why, NO_FILE_SIZE_LIMIT));
        return;
    }
    case JobFileStatus::badFormat:
        ShowRefusal(IDP_FAILED_INVALID_FORMAT, {}, FormatMessageText(LoadString(IDS_FILE_REFUSED_NOT_A_JOB), {path}));
        return;
    case JobFileStatus::embeddedItems:
        ShowMessage(IDS_JOB_HAS_EMBEDDED_OBJECTS, {path});
        return;
    case JobFileStatus::unwritable:
        ShowFileWriteFailure(IDP_FAILED_IO_ERROR_WRITE, path, written);
        return;
    case JobFileStatus::layerTooLarge:
        ShowMessage(IDS_LAYER_TOO_LARGE_TO_STORE, {path});
        return;
    case JobFileStatus::beyondRange:
        ShowMessage(IDS_JOB_BEYOND_RANGE, {path, CoordinateRangeText()});
        return;
    }
}

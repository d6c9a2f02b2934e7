#include "document/jobfile.h"

#include "platform/archive.h"
#include "platform/compoundfile.h"
#include "platform/filebytes.h"
#include "platform/messages.h"
#include "resources/stringids.h"

#include <QFileInfo>

JobFileStatus ReadPlainFile(const QString& path, QByteArray& bytes)
{
    std::optional<QByteArray> read = ReadFileBytes(path);
    if (!read)
        return QFileInfo::exists(path) ? JobFileStatus::unreadable : JobFileStatus::missing;
    bytes = std::move(*read);
    return JobFileStatus::ok;
}

JobFileStatus ReadJobArchive(const QString& path, QByteArray& archive)
{
    // Only the stream of a compound file is read into memory, not the whole file too.
    if (!IsCompoundFileAt(path))
        return ReadPlainFile(path, archive);
    std::optional<QByteArray> stream = ReadCompoundFileStream(path, JOB_STREAM_NAME);
    if (!stream)
        return JobFileStatus::badFormat;
    archive = std::move(*stream);
    return JobFileStatus::ok;
}

JobFileStatus WriteJobFile(const QString& path, const QByteArray& archive)
{
    return WriteCompoundFile(path, JOB_STREAM_NAME, archive) ? JobFileStatus::ok : JobFileStatus::unwritable;
}

JobFileStatus WriteJobFile(const QString& path, const std::function<void(CArchive&)>& store)
{
    JobFileStatus status = JobFileStatus::ok;
    const bool written = WriteCompoundFile(path, JOB_STREAM_NAME, [&](const StreamWriter& write) {
        CArchive archive = CArchive::ForStoringTo(write);
        try {
            store(archive);
        } catch (const CArchiveException&) {
            // The one thing a storing archive refuses is a list too long for its count.
            status = JobFileStatus::layerTooLarge;
            return false;
        }
        return archive.Flush();
    });
    return written || status != JobFileStatus::ok ? status : JobFileStatus::unwritable;
}

void ReportJobFileError(JobFileStatus status, const QString& path)
{
    switch (status) {
    case JobFileStatus::ok:
        return;
    case JobFileStatus::missing:
        ShowMessage(IDP_FAILED_INVALID_PATH, {path});
        return;
    case JobFileStatus::unreadable:
        ShowMessage(IDP_FAILED_IO_ERROR_READ, {path});
        return;
    case JobFileStatus::badFormat:
        ShowMessage(IDP_FAILED_INVALID_FORMAT);
        return;
    case JobFileStatus::embeddedItems:
        ShowMessage(IDS_JOB_HAS_EMBEDDED_OBJECTS, {path});
        return;
    case JobFileStatus::unwritable:
        ShowMessage(IDP_FAILED_IO_ERROR_WRITE, {path});
        return;
    case JobFileStatus::layerTooLarge:
        ShowMessage(IDS_LAYER_TOO_LARGE_TO_STORE, {path});
        return;
    }
}

#include "document/jobfile.h"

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
    QByteArray file;
    const JobFileStatus status = ReadPlainFile(path, file);
    if (status != JobFileStatus::ok)
        return status;
    if (!IsCompoundFile(file)) {
        archive = file;
        return JobFileStatus::ok;
    }
    std::optional<QByteArray> stream = ReadCompoundStream(file, JOB_STREAM_NAME);
    if (!stream)
        return JobFileStatus::badFormat;
    archive = *stream;
    return JobFileStatus::ok;
}

JobFileStatus WriteJobFile(const QString& path, const QByteArray& archive)
{
    return WriteCompoundFile(path, JOB_STREAM_NAME, archive) ? JobFileStatus::ok : JobFileStatus::unwritable;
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

#include "foundation/filerefusal.h"

#include "platform/resources.h"
#include "resources/stringids.h"

#include <QLocale>

namespace {
int ReasonId(FileOpenStatus status)
{
    switch (status) {
    case FileOpenStatus::missing:
        return IDS_FILE_REFUSED_MISSING;
    case FileOpenStatus::notRegular:
        return IDS_FILE_REFUSED_NOT_REGULAR;
    case FileOpenStatus::tooLarge:
        return IDS_FILE_REFUSED_TOO_LARGE;
    case FileOpenStatus::unreadable:
    case FileOpenStatus::ok:
        break;
    }
    return IDS_FILE_REFUSED_UNREADABLE;
}

int WriteFailureId(FileWriteStatus status)
{
    switch (status) {
    case FileWriteStatus::readOnly:
        return IDS_FILE_UNWRITABLE_READ_ONLY;
    case FileWriteStatus::notPermitted:
        return IDS_FILE_UNWRITABLE_NOT_PERMITTED;
    case FileWriteStatus::readOnlyDisk:
        return IDS_FILE_UNWRITABLE_READ_ONLY_DISK;
    case FileWriteStatus::diskFull:
        return IDS_FILE_UNWRITABLE_DISK_FULL;
    case FileWriteStatus::missingFolder:
        return IDS_FILE_UNWRITABLE_NO_FOLDER;
    case FileWriteStatus::folderAtName:
        return IDS_FILE_UNWRITABLE_FOLDER_AT_NAME;
    case FileWriteStatus::failed:
    case FileWriteStatus::ok:
        break;
    }
    return IDS_FILE_UNWRITABLE_FAILED;
}
} // namespace

QString FileRefusalReason(const QString& path, FileOpenStatus status, qint64 sizeLimit)
{
    if (status == FileOpenStatus::ok)
        return QString();
    // The limits are whole binary units: "64 KiB", "4 MiB", "1 GiB".
    const QString limit = QLocale().formattedDataSize(sizeLimit, 0, QLocale::DataSizeIecFormat);
    return FormatMessageText(LoadString(ReasonId(status)), {path, limit});
}

void ShowFileRefusal(int messageId, const QString& path, FileOpenStatus status, qint64 sizeLimit, MessageIcon icon)
{
    ShowMessageText(messageId, LoadString(messageId) + u'\n' + FileRefusalReason(path, status, sizeLimit),
                    MessageButtons::Ok, icon);
}

QString FileWriteFailureReason(const QString& path, FileWriteStatus status)
{
    if (status == FileWriteStatus::ok)
        return QString();
    return FormatMessageText(LoadString(WriteFailureId(status)), {path});
}

void ShowFileWriteFailure(int messageId, const QString& path, FileWriteStatus status, MessageIcon icon)
{
    ShowMessageText(messageId,
                    FormatMessageText(LoadString(messageId), {path}) + u'\n' + FileWriteFailureReason(path, status),
                    MessageButtons::Ok, icon);
}

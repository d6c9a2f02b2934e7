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
    ShowRefusal(messageId, {}, FileRefusalReason(path, status, sizeLimit), icon);
}

void ShowRefusal(int messageId, const QStringList& args, const QString& reason, MessageIcon icon)
{
    ShowMessageText(messageId, FormatMessageText(LoadString(messageId), args) + u'\n' + reason, MessageButtons::Ok,
                    icon);
}

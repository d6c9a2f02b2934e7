/*
 * Turns the outcome of opening a file, writing a file or checking a language pack into one
 * localized sentence that names the file and says what went wrong, and shows such a sentence
 * beneath a main message. Three switch helpers map each status or fault to a string id. SizeText
 * and PackFaultArguments supply the extra arguments that some pack sentences take after the path.
 * The reason builders return an empty string for success. ShowFileRefusal and ShowFileWriteFailure
 * both go through ShowRefusal, which puts the reason on its own line below the formatted main
 * message.
 */
#include "foundation/filerefusal.h"

#include "platform/filelimits.h"
#include "platform/resources.h"
#include "resources/stringids.h"

#include <QLocale>

namespace {
// unreadable and ok share the fallback id after the switch. ok never gets here through
// FileRefusalReason, because that function returns early for it.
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
    // Reached for unreadable, for ok and for any value the switch does not name, so every status
    // yields some string id.
    return IDS_FILE_REFUSED_UNREADABLE;
}

int WriteFailureId(FileWriteStatus status)
{
    switch (status) {
    case FileWriteStatus::readOnly:
        return IDS_FILE_UNWRITABLE_READ_ONLY;
    case FileWriteStatus::stickyFolder:
        return IDS_FILE_UNWRITABLE_STICKY_FOLDER;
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
    // Covers failed, ok and any unnamed value. FileWriteFailureReason has already returned for ok.
    return IDS_FILE_UNWRITABLE_FAILED;
}

// badCompressedData and none share the fallback id. LanguagePackRefusalReason returns before
// calling this for none.
int PackFaultId(ResourcePackFault fault)
{
    switch (fault) {
    case ResourcePackFault::notAResourceFile:
        return IDS_PACK_REFUSED_NOT_RESOURCE_FILE;
    case ResourcePackFault::unknownVersion:
        return IDS_PACK_REFUSED_UNKNOWN_VERSION;
    case ResourcePackFault::unknownFeature:
        return IDS_PACK_REFUSED_UNKNOWN_FEATURE;
    case ResourcePackFault::outOfBounds:
        return IDS_PACK_REFUSED_OUT_OF_BOUNDS;
    case ResourcePackFault::notATree:
        return IDS_PACK_REFUSED_NOT_A_TREE;
    case ResourcePackFault::badName:
        return IDS_PACK_REFUSED_BAD_NAME;
    case ResourcePackFault::unpacksTooLarge:
        return IDS_PACK_REFUSED_UNPACKS_TOO_LARGE;
    case ResourcePackFault::tableTooLarge:
        return IDS_PACK_REFUSED_TABLE_TOO_LARGE;
    case ResourcePackFault::tableNotJson:
        return IDS_PACK_REFUSED_TABLE_NOT_JSON;
    case ResourcePackFault::tableNotAnObject:
        return IDS_PACK_REFUSED_TABLE_NOT_AN_OBJECT;
    case ResourcePackFault::tableTooManyEntries:
        return IDS_PACK_REFUSED_TABLE_TOO_MANY_ENTRIES;
    case ResourcePackFault::tableTextTooLong:
        return IDS_PACK_REFUSED_TABLE_TEXT_TOO_LONG;
    case ResourcePackFault::pictureTooLarge:
        return IDS_PACK_REFUSED_PICTURE_TOO_LARGE;
    case ResourcePackFault::picturesTooLarge:
        return IDS_PACK_REFUSED_PICTURES_TOO_LARGE;
    case ResourcePackFault::pictureNoSize:
        return IDS_PACK_REFUSED_PICTURE_NO_SIZE;
    case ResourcePackFault::badCompressedData:
    case ResourcePackFault::none:
        break;
    }
    return IDS_PACK_REFUSED_BAD_COMPRESSED_DATA;
}

// The limits are whole binary units: "64 KiB", "4 MiB", "1 GiB".
QString SizeText(qint64 size)
{
    // Uses precision 0 and the user's locale, so 65536 gives "64 KiB" and 4194304 gives "4 MiB". A
    // limit that is not a whole unit is rounded to one.
    return QLocale().formattedDataSize(size, 0, QLocale::DataSizeIecFormat);
}

// The arguments of the message of what the pack check found, after the pack's path: the
// limit that was passed, or the table or picture and what is wrong with it.
QStringList PackFaultArguments(const ResourcePackFinding& finding)
{
    // The order of each list must match the %2, %3 … of that fault's string, because the path is
    // always %1. Faults not listed here, such as badName, get only the path.
    switch (finding.fault) {
    case ResourcePackFault::unpacksTooLarge:
        return {SizeText(LANGUAGE_PACK_LIMITS.unpacked)};
    case ResourcePackFault::tableTooLarge:
        return {finding.table, SizeText(LANGUAGE_PACK_LIMITS.tableSize)};
    case ResourcePackFault::tableNotJson:
        // The parser's message and the byte offset where parsing failed, as %3 and %4.
        return {finding.table, finding.jsonError, QString::number(finding.jsonOffset)};
    case ResourcePackFault::tableTooManyEntries:
        return {finding.table, QString::number(LANGUAGE_PACK_LIMITS.tableEntries)};
    case ResourcePackFault::tableTextTooLong:
        return {finding.table, QString::number(LANGUAGE_PACK_LIMITS.textLength)};
    case ResourcePackFault::tableNotAnObject:
        return {finding.table};
    case ResourcePackFault::pictureTooLarge:
        return {finding.picture, QString::number(LANGUAGE_PACK_LIMITS.pictureSide),
                QString::number(LANGUAGE_PACK_LIMITS.picturePixels)};
    case ResourcePackFault::picturesTooLarge:
        return {QString::number(LANGUAGE_PACK_LIMITS.picturesPixels)};
    case ResourcePackFault::pictureNoSize:
        return {finding.picture};
    default:
        return {};
    }
}
} // namespace

QString FileRefusalReason(const QString& path, FileOpenStatus status, qint64 sizeLimit)
{
    if (status == FileOpenStatus::ok)
        return QString();
    // The size limit is always passed as %2. Only the strings that contain %2 show it, so a
    // missing file ignores it.
    return FormatMessageText(LoadString(ReasonId(status)), {path, SizeText(sizeLimit)});
}

QString LanguagePackRefusalReason(const QString& path, const LanguagePackRegistration& registration)
{
    // A failure to read the file comes first. The pack's bytes are looked at only once the file
    // was read, and the limit named is the language pack file limit.
    if (registration.file != FileOpenStatus::ok)
        return FileRefusalReason(path, registration.file, MAX_LANGUAGE_PACK_FILE_SIZE);
    if (registration.pack.fault == ResourcePackFault::none)
        return QString();
    // The path becomes %1 and the fault's own arguments follow from %2 on.
    return FormatMessageText(LoadString(PackFaultId(registration.pack.fault)),
                             QStringList{path} + PackFaultArguments(registration.pack));
}

void ShowFileRefusal(int messageId, const QString& path, FileOpenStatus status, qint64 sizeLimit, MessageIcon icon)
{
    // The main message is formatted with no arguments. Only the reason names the file.
    ShowRefusal(messageId, {}, FileRefusalReason(path, status, sizeLimit), icon);
}

void ShowRefusal(int messageId, const QStringList& args, const QString& reason, MessageIcon icon)
{
    // The reason follows a newline. An empty reason leaves a trailing line break below the main
    // text. The dialog offers only an OK button.
    ShowMessageText(messageId, FormatMessageText(LoadString(messageId), args) + u'\n' + reason, MessageButtons::Ok,
                    icon);
}

QString FileWriteFailureReason(const QString& path, FileWriteStatus status)
{
    if (status == FileWriteStatus::ok)
        return QString();
    return FormatMessageText(LoadString(WriteFailureId(status)), {path});
}

void ShowFileWriteFailure(int messageId, const QString& path, FileWriteStatus status, MessageIcon icon)
{
    // The path fills %1 of the main message and is named again in the reason.
    ShowRefusal(messageId, {path}, FileWriteFailureReason(path, status), icon);
}

#include "document/refrectlibrary.h"

#include "foundation/apppaths.h"
#include "foundation/filerefusal.h"
#include "platform/cnumber.h"
#include "platform/codepage.h"
#include "platform/filebytes.h"
#include "platform/filelimits.h"
#include "platform/resources.h"
#include "resources/stringids.h"

#include <QBuffer>
#include <QStringList>

#include <algorithm>
#include <optional>

CRefRectLibrary g_refRectLibrary;

namespace {
// Lines longer than this are taken in pieces, each read as a line of its own.
constexpr qint64 MAX_LINE_LENGTH = 2047;

QString LibraryPath(const QString& path)
{
    return path.isEmpty() ? g_appPaths.GetReferenceDbFile() : path;
}

// Whether the bytes can be a library: text holds no control characters but the tab and the
// line ends. Any bytes split into lines and fields, and a damaged or foreign file (zeros
// left by a crash, a picture copied to the name) would be read as rectangles of size 0.
bool IsText(const QByteArray& bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), [](char byte) {
        return uchar(byte) < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
    });
}
} // namespace

bool CRefRectLibrary::ParseLine(const QString& line, CRefRectDef& entry)
{
    // The fields before the last comma stay as they are; the last one loses the white
    // space around it and counts only when something is left.
    QStringList fields = line.split(u',');
    fields.last() = fields.last().trimmed();
    if (fields.last().isEmpty())
        fields.removeLast();
    if (fields.size() < 3)
        return false;
    entry.name = fields[0];
    entry.length = ParseCNumber(fields[1]);
    entry.width = ParseCNumber(fields[2]);
    entry.remarks = fields.size() == 4 ? fields[3] : QString();
    return true;
}

QString CRefRectLibrary::FormatLine(const CRefRectDef& entry)
{
    return entry.name + QStringLiteral(", ") + FormatCNumber(entry.length) + QStringLiteral(", ") +
           FormatCNumber(entry.width) + QStringLiteral(", ") + entry.remarks;
}

bool CRefRectLibrary::Load(const QString& path)
{
    const QString libraryPath = LibraryPath(path);
    FileOpenStatus opened = FileOpenStatus::ok;
    std::optional<QByteArray> bytes = ReadFileBytes(libraryPath, MAX_REFERENCE_LIBRARY_FILE_SIZE, opened);
    if (!bytes) {
        ShowFileRefusal(IDS_CANNOT_READ_INPUT_FILE, libraryPath, opened, MAX_REFERENCE_LIBRARY_FILE_SIZE);
        return false;
    }
    if (!IsText(*bytes)) {
        ShowRefusal(IDS_CANNOT_READ_INPUT_FILE, {},
                    FormatMessageText(LoadString(IDS_FILE_REFUSED_NOT_A_REFERENCE_LIBRARY), {libraryPath}));
        return false;
    }
    QBuffer text(&*bytes);
    text.open(QIODevice::ReadOnly);
    while (!text.atEnd()) {
        // readLine keeps one byte of its limit for a terminating zero.
        const QByteArray piece = text.readLine(MAX_LINE_LENGTH + 1);
        CRefRectDef entry;
        if (ParseLine(FromCp1252(piece), entry))
            m_entries.push_back(entry);
    }
    return true;
}

FileWriteStatus CRefRectLibrary::Save(const QString& path) const
{
    QByteArray text;
    for (const CRefRectDef& entry : m_entries)
        text += ToCp1252(FormatLine(entry) + QStringLiteral("\r\n"));
    // A link placed at the library's name is replaced, never written through.
    return ReplaceFileAt(LibraryPath(path), text);
}

void CRefRectLibrary::SaveIfModified()
{
    m_entries.clear();
}

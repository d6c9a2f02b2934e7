/*
 * Text helpers for trimming, squeezing white space, splitting and joining by a separator,
 * shortening a path to folder and file name, and writing quoted fields to a text stream or as
 * 8-bit bytes to a device. Both WriteQuotedField overloads build the same field text through
 * QuotedField.
 */
#include "foundation/stringutils.h"

#include "platform/codepage.h"

#include <QIODevice>
#include <QTextStream>

#include <algorithm>

namespace {
QString QuotedField(const QString& text, int maxLength)
{
    const bool cut = maxLength != -1 && text.size() > maxLength;
    // With maxLength 4, "abcdef" becomes "abc?" and the field "\"abc?\" "; maxLength 0 gives "?",
    // since the kept length never drops below 0.
    const QString field = cut ? text.left(std::max(maxLength - 1, 0)) + u'?' : text;
    return u'"' + field + QStringLiteral("\" ");
}
} // namespace

QString TrimTrailingSlash(const QString& text)
{
    QString trimmed = text.trimmed();
    if (trimmed.endsWith(u'\\') || trimmed.endsWith(u'/'))
        trimmed.chop(1);
    return trimmed;
}

QString SqueezeSpaces(const QString& text)
{
    QString squeezed;
    squeezed.reserve(text.size());
    bool inRun = true; // leading white space is dropped entirely
    for (const QChar c : text) {
        const bool space = c.isSpace();
        // A space is kept only when the previous character was not one: "  a   b " gives "a b ",
        // keeping one trailing blank.
        if (!(space && inRun))
            squeezed.append(c);
        inRun = space;
    }
    return squeezed;
}

int SplitString(const QString& text, QStringList& array, const QString& separator)
{
    const QString sep = separator.isEmpty() ? QStringLiteral(",") : separator;
    const QString source = sep == QStringLiteral(" ") ? SqueezeSpaces(text) : text;
    array.clear();
    qsizetype start = 0;
    // For "a,,b, " with ",", the loop yields "a", "" and "b"; the trimmed last piece is empty and
    // dropped, so 3 is returned.
    for (qsizetype at = source.indexOf(sep); at >= 0; at = source.indexOf(sep, start)) {
        array.append(source.mid(start, at - start));
        start = at + sep.size();
    }
    const QString last = source.mid(start).trimmed();
    if (!last.isEmpty())
        array.append(last);
    return int(array.size());
}

QString JoinStrings(const QStringList& array, const QString& separator)
{
    const QString sep = separator.isEmpty() ? QStringLiteral(",") : separator;
    QString joined;
    for (const QString& element : array)
        joined += element + sep;
    return joined;
}

QString JoinLines(const QStringList& array)
{
    return JoinStrings(array, QStringLiteral("\n"));
}

QString GetFolderAndFileName(const QString& path)
{
    QString normal = path;
    normal.replace(u'\\', u'/');
    const qsizetype fileSlash = normal.lastIndexOf(u'/');
    if (fileSlash < 0)
        return {};
    const QString fileName = normal.mid(fileSlash + 1);
    // A path such as "/x" has its only slash at 0 and so no folder part.
    const qsizetype folderSlash = fileSlash > 0 ? normal.lastIndexOf(u'/', fileSlash - 1) : -1;
    if (folderSlash < 0)
        return fileName;
    return normal.mid(folderSlash + 1, fileSlash - folderSlash - 1) + u'/' + fileName;
}

void WriteQuotedField(QTextStream& stream, const QString& text, int maxLength)
{
    stream << QuotedField(text, maxLength);
}

void WriteQuotedField(QIODevice& file, const QString& text, int maxLength)
{
    file.write(ToCp1252(QuotedField(text, maxLength)));
}

/*
 * Reads the points of a point list file as code page 1252 text. ReadPointList opens the file
 * within a size limit and takes each line that is neither blank nor a ';' comment through
 * ReadTextLine. It keeps the lines ParsePointLine accepts, in file order, and appends them to the
 * points given.
 */
#include "document/exchange/pointlist.h"

#include "foundation/stringutils.h"
#include "foundation/units.h"
#include "platform/codepage.h"
#include "platform/filebytes.h"
#include "platform/filelimits.h"

#include <QFile>
#include <QStringList>

namespace {

// readLine stops one byte short of this.
constexpr qint64 READ_SIZE = 1024;

// "X12.5" gives "12.5"; a token without the letter is taken whole.
QString AfterFirst(const QString& token, QChar letter)
{
    const qsizetype at = token.indexOf(letter);
    return at < 0 ? token : token.mid(at + 1);
}

} // namespace

QString ReadTextLine(QIODevice& file)
{
    while (!file.atEnd()) {
        // A line longer than READ_SIZE - 1 bytes comes in parts, and each part is taken as a line
        // of its own.
        const QString line = FromCp1252(file.readLine(READ_SIZE)).trimmed();
        if (!line.isEmpty() && !line.startsWith(u';'))
            return line;
    }
    return QString();
}

bool ParsePointLine(const QString& line, CPoint2D& point)
{
    QStringList tokens;
    if (SplitString(line, tokens, QStringLiteral(" ")) < 3 || tokens.at(0) != QStringLiteral("PT"))
        return false;
    point = CPoint2D(ParseLength(AfterFirst(tokens.at(1), u'X')), ParseLength(AfterFirst(tokens.at(2), u'Y')));
    return true;
}

FileOpenStatus ReadPointList(const QString& path, std::vector<CPoint2D>& points)
{
    QFile file;
    if (const FileOpenStatus opened = OpenRegularFile(file, path, MAX_POINT_LIST_FILE_SIZE);
        opened != FileOpenStatus::ok)
        return opened;
    CPoint2D point;
    for (QString line = ReadTextLine(file); !line.isEmpty(); line = ReadTextLine(file)) {
        if (ParsePointLine(line, point))
            points.push_back(point);
    }
    return FileOpenStatus::ok;
}

#pragma once

#include <QString>
#include <QStringList>

class QIODevice;
class QTextStream;

// Small text functions shared by the whole program.

// Trims white space on both sides, then removes one final "\\" or "/".
QString TrimTrailingSlash(const QString& text);
// Trims white space on the left, then replaces every run of white space by its first
// character.
QString SqueezeSpaces(const QString& text);
// Fills array with the pieces of text between separators (an empty separator means ",";
// " " squeezes the text first) and returns their number. Pieces before a separator are
// kept as they are, even empty; the last piece is trimmed and kept only when not empty.
int SplitString(const QString& text, QStringList& array, const QString& separator);
// Each element followed by the separator (empty means ","), so the text ends with it.
QString JoinStrings(const QStringList& array, const QString& separator);
// Each element followed by "\n".
QString JoinLines(const QStringList& array);
// The last folder name and the file name of a path ("\\" counts as "/"), joined by "/":
// "C:\\jobs\\shoe\\left.prj" gives "shoe/left.prj", "shoe/left.prj" gives "left.prj" and
// a bare file name the empty text.
QString GetFolderAndFileName(const QString& path);
// Writes text in double quotes followed by one blank. When maxLength is not -1 and the
// text is longer, it is cut to maxLength - 1 characters followed by "?".
void WriteQuotedField(QTextStream& stream, const QString& text, int maxLength = -1);
// The same as 8-bit text (code page 1252).
void WriteQuotedField(QIODevice& file, const QString& text, int maxLength = -1);

#pragma once

#include "geometry/point2d.h"
#include "platform/filebytes.h"

#include <QString>

#include <vector>

class QIODevice;

// Point lists: text files of measured points, one "PT X<x> Y<y>" line per point in the
// user's current length unit, with empty lines and comment lines (";" first) between.

// The next line of the file that is neither empty after trimming nor a comment line,
// trimmed; the empty text at the end of the file. The file is read 1023 bytes at a time,
// so a longer line is read as several lines; text is code page 1252.
QString ReadTextLine(QIODevice& file);
// The point of a point line in millimetres: a line split at blanks whose first token is
// exactly "PT" (upper case), the x value being the second token after its first "X" and
// the y value the third after its first "Y" (a token without the letter counts whole),
// read in the current length unit. False for every other line, and for a "PT" line of
// fewer than three tokens.
bool ParsePointLine(const QString& line, CPoint2D& point);
// Appends the point of every point line of the file in order. The answer is how opening
// the file ended (OpenRegularFile): ok when it was read.
FileOpenStatus ReadPointList(const QString& path, std::vector<CPoint2D>& points);

#pragma once

#include <QtGlobal>

#include <limits>

// The largest file each reader takes, in bytes. A reader refuses a larger file with its
// usual message before it reads anything, so that a file of gigabytes (or a link to one)
// costs neither minutes nor the memory of the machine. Each limit leaves a wide margin
// over the largest file of its kind the program itself writes or could use.

// The clipboard file: an entity list. A layer holds at most 65,535 entities and a
// polyline 65,535 segments; a traced photograph's outlines take tens of megabytes.
inline constexpr qint64 MAX_CLIPBOARD_FILE_SIZE = qint64(1) << 30;
// A symbol file: one symbol's outline, a few kilobytes as drawn by hand.
inline constexpr qint64 MAX_SYMBOL_FILE_SIZE = qint64(64) << 20;
// A DXF file to import: its entities land on one layer of at most 65,535 entities, and a
// DXF line takes about 40 bytes per coordinate.
inline constexpr qint64 MAX_DXF_FILE_SIZE = qint64(1) << 30;
// A point list: at most 65,536 points, one "PT X.. Y.." line each, with room for comment
// lines.
inline constexpr qint64 MAX_POINT_LIST_FILE_SIZE = qint64(16) << 20;
// A picture: an uncompressed 32-bit BMP of the largest picture taken (67,108,864 pixels)
// is 256 MiB; JPEG and GIF are smaller.
inline constexpr qint64 MAX_PICTURE_FILE_SIZE = qint64(257) << 20;
// A camera calibration file: nine numbers.
inline constexpr qint64 MAX_CALIBRATION_FILE_SIZE = qint64(64) << 10;
// The reference-rectangle library: a line per rectangle, a few dozen rectangles.
inline constexpr qint64 MAX_REFERENCE_LIBRARY_FILE_SIZE = qint64(4) << 20;
// The tips of the day: a few hundred lines of text.
inline constexpr qint64 MAX_TIPS_FILE_SIZE = qint64(4) << 20;
// The phrases offered for text labels: a line per phrase.
inline constexpr qint64 MAX_PHRASES_FILE_SIZE = qint64(4) << 20;
// The user profile and the machine settings (INI files): the profile keeps up to 65,530
// predefined layers of a few values each.
inline constexpr qint64 MAX_SETTINGS_FILE_SIZE = qint64(64) << 20;
// A language pack: translated copies of the resource tables and their pictures, which
// take under 200 KiB built in. The pack is held in memory for the whole session.
inline constexpr qint64 MAX_LANGUAGE_PACK_FILE_SIZE = qint64(16) << 20;
// The files of a language pack together, unpacked: the resource system unpacks a
// compressed file into memory of the size the pack states for it, each time it is read.
inline constexpr qint64 MAX_LANGUAGE_PACK_UNPACKED_SIZE = qint64(16) << 20;
// One table of a language pack (strings.json, menus.json, ...), unpacked. The program
// parses a table whole and keeps it for the session; the largest built-in table,
// strings.json, is 20 KiB.
inline constexpr qint64 MAX_LANGUAGE_PACK_TABLE_SIZE = qint64(2) << 20;
// The entries of one table: its texts, numbers, lists and groups at every depth. The
// built-in tables hold a few hundred each, menus.json the most (under 900).
inline constexpr qint64 MAX_LANGUAGE_PACK_TABLE_ENTRIES = 20000;
// One text of a table (or the name of an entry), in characters; the longest built-in
// text has about 200.
inline constexpr qint64 MAX_LANGUAGE_PACK_TEXT_LENGTH = 4096;
// The pictures of a language pack (toolbar strips, bitmaps, cursors), by the size their
// headers give: the program keeps them decoded at four bytes a pixel (and copies a strip
// while it cuts it into buttons), so a few kilobytes of pack could otherwise cost
// gigabytes. The widest built-in picture is a toolbar strip of 1104 x 15 pixels, the
// largest the splash bitmap of 400 x 240, and all of them hold about 370,000 pixels
// together: the limits leave ample room (4 MiB decoded for one picture, 16 MiB for all).
inline constexpr qint64 MAX_LANGUAGE_PACK_PICTURE_SIDE = 4096;
inline constexpr qint64 MAX_LANGUAGE_PACK_PICTURE_PIXELS = qint64(1) << 20;
inline constexpr qint64 MAX_LANGUAGE_PACK_PICTURES_PIXELS = qint64(4) << 20;
// Job files and undo snapshots are read as a stream, never held whole, and have no
// limit of their own.
inline constexpr qint64 NO_FILE_SIZE_LIMIT = std::numeric_limits<qint64>::max();

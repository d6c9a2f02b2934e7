#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>

// A binary resource file (.rcc, as Qt's resource compiler writes it with --binary, format
// versions 1 to 3) is read by the resource system in place and trusted whole: it follows
// every offset and count without knowing where the bytes end, and unpacks an entry into
// as much memory as the entry says it needs. A file from outside (a language pack) is
// therefore checked whole before the resource system sees it.
//
// The files at the pack's root whose names end in ".json" are the pack's resource tables,
// which the program parses whole and keeps: each must be a JSON object, and is bounded by
// what a table really holds. Every other file that holds a picture (as QImageReader tells it
// from its bytes) is bounded by the size its header gives, before anything decodes it: the
// program keeps its pictures decoded, at four bytes a pixel, for the whole session.

// What is wrong with bytes taken as a binary resource file; none for a whole one.
enum class ResourcePackFault {
    none,
    notAResourceFile, // it does not begin with "qres"
    unknownVersion,   // a format version other than 1 to 3
    // Flags the format does not define, or a compression the version or Qt does not read.
    unknownFeature,
    // The header, an entry, a name or stored data reaches beyond the bytes (a file cut short).
    outOfBounds,
    // The index loops, lists an entry twice, or a folder's entries are not in lookup order
    // or hold more than 256 of one name's hash (each lookup goes through them one by one).
    notATree,
    // A name that is empty, "." or "..", holds '/' or no valid UTF-16, or has another hash;
    // or names that overlap.
    badName,
    unpacksTooLarge,   // the entries, unpacked, hold more than the limit together
    badCompressedData, // a compressed entry does not unpack whole to the size it states
    // What is wrong with a table of the pack.
    tableTooLarge,        // it unpacks to more than the limit of a table
    tableNotJson,         // it is no valid JSON
    tableNotAnObject,     // it is JSON, but not an object
    tableTooManyEntries,  // it holds more entries than the limit, at every depth
    tableTextTooLong,     // a text of it, or the name of an entry, is longer than the limit
    // What is wrong with a picture of the pack.
    pictureTooLarge,  // wider or higher than the limit of a side, or more pixels than a picture's limit
    picturesTooLarge, // the pictures together hold more pixels than the limit
    pictureNoSize,    // its header gives no size that can be read
};

// What a pack may hold.
struct ResourcePackLimits {
    qint64 unpacked;     // all entries together, unpacked
    qint64 tableSize;    // a table, unpacked
    qint64 tableEntries; // the values of a table at every depth (texts, numbers, arrays, objects)
    qint64 textLength;   // a text of a table, or the name of an entry, in UTF-16 units
    qint64 pictureSide;   // the width or the height of a picture, in pixels
    qint64 picturePixels; // the pixels of one picture
    qint64 picturesPixels; // the pixels of all pictures together
};

// What the check found: the first fault, and for a fault of a table the table's name (as
// "strings.json"); for a table that is no JSON also what Qt's parser says is wrong and
// where, in bytes from the table's start; for a fault of one picture the picture's path in
// the pack (as "bitmaps/131.png").
struct ResourcePackFinding {
    ResourcePackFault fault = ResourcePackFault::none;
    QString table;
    QString jsonError;
    qint64 jsonOffset = 0;
    QString picture;
};

// Checks the bytes of a binary resource file: its header; every entry its index reaches
// from the root, each reached once (offsets, counts, names and stored lengths within the
// bytes, known flags, names that lookups find); and every compressed entry unpacked, a
// small piece at a time, to exactly the size it states; and every table parsed. The
// limits of sizes are checked before anything is unpacked. The work and memory are
// bounded by the size of the bytes and the limits. The first fault found is answered;
// bytes that pass can be registered with the resource system, every entry read through
// QFile, every table parsed by QJsonDocument into an object within the limits and every
// picture decoded within the limits of pictures. The tables the check parsed go into
// tables, when given, by their names (as "strings.json"), so that nobody parses them again.
ResourcePackFinding CheckResourcePack(QByteArrayView bytes, const ResourcePackLimits& limits,
                                      QHash<QString, QJsonObject>* tables = nullptr);

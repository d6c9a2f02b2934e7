#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// A binary resource file (.rcc, as Qt's resource compiler writes it with --binary, format
// versions 1 to 3) is read by the resource system in place and trusted whole: it follows
// every offset and count without knowing where the bytes end, and unpacks an entry into
// as much memory as the entry says it needs. A file from outside (a language pack) is
// therefore checked whole before the resource system sees it.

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
};

// Checks the bytes of a binary resource file: its header; every entry its index reaches
// from the root, each reached once (offsets, counts, names and stored lengths within the
// bytes, known flags, names that lookups find); and every compressed entry unpacked, a
// small piece at a time, to exactly the size it states. unpackedLimit bounds the sizes of
// all entries together, unpacked, and is checked before anything is unpacked. The work
// and memory are bounded by the size of the bytes and the limit. The first fault found is
// answered; bytes that pass can be registered with the resource system and every entry
// read through QFile.
ResourcePackFault CheckResourcePack(QByteArrayView bytes, qint64 unpackedLimit);

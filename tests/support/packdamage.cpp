/*
 * Makes language packs with Qt's resource compiler and lists damaged packs, broken tables and
 * oversized pictures for the tests of the pack check, each with the fault, finding or refusal text
 * expected. PackLayout reads a built pack's header and tree so that a damage can overwrite one
 * chosen field. DamagedPack builds the sample pack with the damage's own compiler options and
 * applies the damage in place. The table and picture cases instead rebuild the sample pack, with
 * strings.json replaced or pictures added.
 */
#include "support/packdamage.h"

#include "platform/filelimits.h"
#include "resources/stringids.h"
#include "support/languagepack.h"

#include <QBuffer>
#include <QFile>
#include <QHashFunctions>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {
// Reads without checking bounds, so at + 4 must lie within bytes.
quint32 U32(const QByteArray& bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

void Put32(QByteArray& bytes, qsizetype at, quint32 value)
{
    qToBigEndian<quint32>(value, bytes.data() + at);
}

void Put16(QByteArray& bytes, qsizetype at, quint16 value)
{
    qToBigEndian<quint16>(value, bytes.data() + at);
}

// Where the parts of a pack as the resource compiler writes it lie: the header gives
// where the tree, the stored data and the names start; an entry holds its name's offset,
// flags (at 4), and a folder's child count and first child (at 6 and 10) or a file's
// data offset (at 10). Entries are named by their names, the root by the empty name.
class PackLayout {
public:
    // The header holds the format version at 4 and the offsets of the tree, data and names at 8,
    // 12 and 16. From version 2 on, each entry takes 22 bytes instead of 14. The layout keeps a
    // reference to bytes, so it must not outlive them.
    explicit PackLayout(const QByteArray& bytes)
        : m_bytes(bytes), m_tree(U32(bytes, 8)), m_data(U32(bytes, 12)), m_names(U32(bytes, 16)),
          m_entrySize(U32(bytes, 4) >= 2 ? 22 : 14)
    {
    }

    // Searches the entries one by one from 1, because entry 0 is the root, which the empty name
    // answers. The count assumes that the tree runs to the end of the pack. A name that is not
    // found gives count, one past the last entry.
    int Index(const QString& name) const
    {
        const int count = int((m_bytes.size() - m_tree) / m_entrySize);
        int index = 1;
        while (!name.isEmpty() && index < count && NameAt(index) != name)
            ++index;
        return name.isEmpty() ? 0 : index;
    }
    // For example, with 22-byte entries and the tree at offset T, the entry of index 2 starts at T
    // + 44.
    qsizetype Entry(const QString& name) const { return m_tree + Index(name) * m_entrySize; }
    qsizetype Flags(const QString& name) const { return Entry(name) + 4; }
    qsizetype ChildCount(const QString& name) const { return Entry(name) + 6; }
    qsizetype FirstChild(const QString& name) const { return Entry(name) + 10; }
    // The first word of an entry is its name's offset from the start of the names.
    qsizetype Name(const QString& name) const { return m_names + U32(m_bytes, Entry(name)); }
    // The stored data's length, followed by the data.
    qsizetype Data(const QString& name) const { return m_data + U32(m_bytes, Entry(name) + 10); }
    qsizetype EntrySize() const { return m_entrySize; }

private:
    // A name is stored as a 16-bit length in UTF-16 units, a 32-bit hash and then the units, all
    // big-endian, so the text starts 6 bytes past the name's offset.
    QString NameAt(int index) const
    {
        const qsizetype at = m_names + U32(m_bytes, m_tree + index * m_entrySize);
        QString text(qFromBigEndian<quint16>(m_bytes.constData() + at), Qt::Uninitialized);
        qFromBigEndian<char16_t>(m_bytes.constData() + at + 6, text.size(), text.data());
        return text;
    }

    const QByteArray& m_bytes;
    qsizetype m_tree;
    qsizetype m_data;
    qsizetype m_names;
    qsizetype m_entrySize;
};

// Writes name over the name of the entry, with its hash; name is no longer than the old one.
void Rename(QByteArray& pack, const QString& entry, const QString& name)
{
    // Only name.size() units are overwritten, so the old name's longer tail stays but lies beyond
    // the new length. The matching hash leaves the name itself as the only thing wrong.
    const qsizetype at = PackLayout(pack).Name(entry);
    Put16(pack, at, quint16(name.size()));
    Put32(pack, at + 2, qt_hash(name));
    qToBigEndian<char16_t>(name.utf16(), name.size(), pack.data() + at + 6);
}

const QString ROOT;
const QString STRINGS = QStringLiteral("strings.json");
const QString FOLDER = QStringLiteral("bitmaps");

const QStringList ZLIB{QStringLiteral("--compress-algo"), QStringLiteral("zlib")};

// For example, Format(2, "zlib") gives --format-version 2 --compress-algo zlib.
QStringList Format(int version, const char* compression)
{
    return {QStringLiteral("--format-version"), QString::number(version), QStringLiteral("--compress-algo"),
            QString::fromLatin1(compression)};
}
} // namespace

std::map<QString, QByteArray> SamplePackFiles()
{
    // The idle message comes first, then 60 texts such as "1": "Texte traduit numéro 1", whose
    // repeated wording gives the compressor something to shrink.
    QString strings = QStringLiteral(R"({"%1": "Prêt")").arg(IDS_IDLE_MESSAGE);
    for (int id = 1; id <= 60; ++id)
        strings += QStringLiteral(R"(, "%1": "Texte traduit numéro %1")").arg(id);
    strings += u'}';
    // The file in bitmaps gives the pack a folder entry besides the root, which the folder damages
    // need.
    return {{STRINGS, strings.toUtf8()}, {FOLDER + QStringLiteral("/notes.txt"), "ab"}};
}

QByteArray PackOf(const std::map<QString, QByteArray>& files, const QStringList& rccOptions)
{
    // The folder is removed on return, so only the bytes read remain. An empty result means that
    // the build or the read failed.
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pack.rcc"));
    QFile file(path);
    if (!BuildLanguagePack(files, path, rccOptions) || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QByteArray SamplePack(const QStringList& rccOptions)
{
    return PackOf(SamplePackFiles(), rccOptions);
}

std::vector<QStringList> EveryPackFormat()
{
    // Versions 1 and 2 with no compression or zlib, and version 3 also with zstd.
    return {Format(1, "none"), Format(1, "zlib"), Format(2, "none"), Format(2, "zlib"),
            Format(3, "none"), Format(3, "zlib"), Format(3, "zstd")};
}

std::vector<PackDamage> PackDamages()
{
    using Fault = ResourcePackFault;
    // Each damage starts from a freshly built sample pack. Cutting at 22 stops inside the header's
    // flags word at 20, and cutting at 3 stops inside the four-byte magic. The word at 4 is the
    // format version. The unknown-flags case ORs a bit into that word and keeps the bits already
    // set. The name offset is an entry's first word, the child count is the word at 6 and the
    // first child is the word at 10. Setting the root's first child to 0 makes it list entry 0,
    // itself.
    return {
        // An interrupted copy: the tree comes last.
        {"cut short inside its index", {}, [](QByteArray& pack) { pack.chop(41); }, Fault::outOfBounds},
        {"cut short inside its header", {}, [](QByteArray& pack) { pack.truncate(22); }, Fault::outOfBounds},
        {"cut short inside its magic", {}, [](QByteArray& pack) { pack.truncate(3); }, Fault::notAResourceFile},
        {"100 random bytes after a valid header", {},
         [](QByteArray& pack) {
             // Keeps the 24 bytes of header, from the magic to the flags word, then appends bytes
             // drawn from a fixed seed, so every run checks the same bytes.
             pack.truncate(24);
             QRandomGenerator random(54);
             for (int i = 0; i < 100; ++i)
                 pack += char(random.bounded(256));
         },
         Fault::outOfBounds},
        {"another magic", {}, [](QByteArray& pack) { pack[0] = 'Q'; }, Fault::notAResourceFile},
        {"format version 4", {}, [](QByteArray& pack) { Put32(pack, 4, 4); }, Fault::unknownVersion},
        {"format version 0", {}, [](QByteArray& pack) { Put32(pack, 4, 0); }, Fault::unknownVersion},
        {"unknown file flags", {}, [](QByteArray& pack) { Put32(pack, 20, U32(pack, 20) | 0x08); },
         Fault::unknownFeature},
        {"a tree that starts beyond the end", {}, [](QByteArray& pack) { Put32(pack, 8, quint32(pack.size()) + 1); },
         Fault::outOfBounds},
        {"a far name offset", {}, [](QByteArray& pack) { Put32(pack, PackLayout(pack).Entry(STRINGS), 0x7ffffff0); },
         Fault::outOfBounds},
        {"a root child count of 0xffffffff", {},
         [](QByteArray& pack) { Put32(pack, PackLayout(pack).ChildCount(ROOT), 0xffffffff); }, Fault::outOfBounds},
        {"a folder child count of 0xffffffff", {},
         [](QByteArray& pack) { Put32(pack, PackLayout(pack).ChildCount(FOLDER), 0xffffffff); }, Fault::outOfBounds},
        {"a root that lists itself", {}, [](QByteArray& pack) { Put32(pack, PackLayout(pack).FirstChild(ROOT), 0); },
         Fault::notATree},
        {"a folder that lists itself", {},
         [](QByteArray& pack) {
             const PackLayout layout(pack);
             // The folder's first child becomes its own index, so walking its children leads back
             // to it.
             Put32(pack, layout.FirstChild(FOLDER), quint32(layout.Index(FOLDER)));
         },
         Fault::notATree},
        {"a folder's entries out of order", {},
         [](QByteArray& pack) {
             // Swaps the entries of strings.json and bitmaps, both children of the root. The entry
             // of strings.json is copied first because the first replace overwrites it. Each
             // replace keeps the size, so the offsets stay valid.
             const PackLayout layout(pack);
             const QByteArray strings = pack.mid(layout.Entry(STRINGS), layout.EntrySize());
             const qsizetype folder = layout.Entry(FOLDER);
             pack.replace(layout.Entry(STRINGS), layout.EntrySize(), pack.mid(folder, layout.EntrySize()));
             pack.replace(folder, layout.EntrySize(), strings);
         },
         Fault::notATree},
        {"a root that is a file", {}, [](QByteArray& pack) { Put16(pack, PackLayout(pack).Flags(ROOT), 0); },
         Fault::notATree},
        {"a name with another hash", {},
         [](QByteArray& pack) {
             // The hash follows the 16-bit length. Adding 1 leaves the name's text unchanged but
             // no longer matching its hash.
             const qsizetype hash = PackLayout(pack).Name(STRINGS) + 2;
             Put32(pack, hash, U32(pack, hash) + 1);
         },
         Fault::badName},
        {"a name of two dots", {},
         [](QByteArray& pack) { Rename(pack, QStringLiteral("notes.txt"), QStringLiteral("..")); }, Fault::badName},
        {"a name holding a slash", {},
         [](QByteArray& pack) { Rename(pack, QStringLiteral("notes.txt"), QStringLiteral("a/b")); }, Fault::badName},
        {"a name of half a surrogate pair", {},
         [](QByteArray& pack) { Rename(pack, QStringLiteral("notes.txt"), QString(QChar(0xd800)) + u'x'); },
         Fault::badName},
        {"unknown entry flags", {}, [](QByteArray& pack) { Put16(pack, PackLayout(pack).Flags(STRINGS), 0x14); },
         Fault::unknownFeature},
        {"zstd in a version 2 file", Format(2, "zlib"),
         [](QByteArray& pack) { Put16(pack, PackLayout(pack).Flags(STRINGS), 0x04); }, Fault::unknownFeature},
        {"a huge stored length", {}, [](QByteArray& pack) { Put32(pack, PackLayout(pack).Data(STRINGS), 0xfffffff0); },
         Fault::outOfBounds},
        {"a huge compressed length", ZLIB,
         [](QByteArray& pack) { Put32(pack, PackLayout(pack).Data(STRINGS) + 4, 0xffffffff); },
         Fault::unpacksTooLarge},
        {"an unpacked size one beyond the zlib data", ZLIB,
         [](QByteArray& pack) {
             // In a zlib entry, the word after the stored length holds the unpacked size. One more
             // than the stream yields makes the two disagree.
             const qsizetype size = PackLayout(pack).Data(STRINGS) + 4;
             Put32(pack, size, U32(pack, size) + 1);
         },
         Fault::badCompressedData},
        {"damaged zlib data", ZLIB,
         [](QByteArray& pack) {
             const qsizetype data = PackLayout(pack).Data(STRINGS);
             // Starts after the stored length word and goes half the stored length further,
             // landing inside the stored data. Inverting every bit of that byte damages the zlib
             // stream.
             const qsizetype middle = data + 4 + qsizetype(U32(pack, data)) / 2;
             pack[middle] = char(~pack[middle]);
         },
         Fault::badCompressedData},
        {"zstd data cut short", {},
         [](QByteArray& pack) {
             const qsizetype data = PackLayout(pack).Data(STRINGS);
             // Shrinks the stored length by 8, so the data ends early while still lying inside the
             // pack.
             Put32(pack, data, U32(pack, data) - 8);
         },
         Fault::badCompressedData},
    };
}

QByteArray DamagedPack(const PackDamage& damage)
{
    // A pack that could not be built stays empty and undamaged, since each damage reads offsets
    // from a header that is not there.
    QByteArray pack = SamplePack(damage.rccOptions);
    if (!pack.isEmpty())
        damage.damage(pack);
    return pack;
}

QByteArray PackWithStrings(const QByteArray& strings, const QStringList& rccOptions)
{
    std::map<QString, QByteArray> files = SamplePackFiles();
    // Only strings.json changes. notes.txt stays, so the pack keeps its folder.
    files[STRINGS] = strings;
    return PackOf(files, rccOptions);
}

std::vector<PackTableDamage> PackTableDamages()
{
    using Fault = ResourcePackFault;
    QByteArray manyTexts("{");
    // Writes one entry beyond the limit, each an empty text under its number, followed by a comma
    // that the last line turns into the closing brace. With a limit of 2 this gives {"1": "","2":
    // "","3": ""}.
    for (qint64 id = 1; id <= MAX_LANGUAGE_PACK_TABLE_ENTRIES + 1; ++id)
        manyTexts += '"' + QByteArray::number(id) + "\": \"\",";
    manyTexts.back() = '}';
    // One character over the limit, used both as a text and as a name below.
    const QByteArray longText(MAX_LANGUAGE_PACK_TEXT_LENGTH + 1, 'x');
    const QString idle = QString::number(IDS_IDLE_MESSAGE);
    const QString limit = QString::number(MAX_LANGUAGE_PACK_TEXT_LENGTH);
    return {
        {"more texts than a table holds", manyTexts, {Fault::tableTooManyEntries, STRINGS, {}, 0},
         QStringLiteral("is too large: its table strings.json holds more than %1 entries (texts, numbers and the "
                        "lists that hold them).")
             .arg(MAX_LANGUAGE_PACK_TABLE_ENTRIES)},
        {"a text longer than a text may be", "{\"" + idle.toUtf8() + "\": \"" + longText + "\"}",
         {Fault::tableTextTooLong, STRINGS, {}, 0},
         QStringLiteral("is too large: a text or a name in its table strings.json is longer than %1 characters.")
             .arg(limit)},
        {"a name longer than a text may be", "{\"" + longText + "\": \"Prêt\"}", {Fault::tableTextTooLong, STRINGS, {}, 0},
         QStringLiteral("is too large: a text or a name in its table strings.json is longer than %1 characters.")
             .arg(limit)},
        {"whitespace beyond the size of a table", QByteArray(MAX_LANGUAGE_PACK_TABLE_SIZE + 1, ' '),
         {Fault::tableTooLarge, STRINGS, {}, 0},
         QStringLiteral("is too large: its table strings.json would unpack to more than 2 MiB.")},
        {"a comma after the last text", "{\"" + idle.toUtf8() + "\": \"Prêt\",}",
         {Fault::tableNotJson, STRINGS, QStringLiteral("object is missing after a comma"), 19},
         QStringLiteral("is damaged: its table strings.json is not valid JSON: object is missing after a comma (near "
                        "byte 19 of the table).")},
        {"a list instead of an object", "[\"Prêt\"]", {Fault::tableNotAnObject, STRINGS, {}, 0},
         QStringLiteral("is damaged: its table strings.json is JSON, but no object: a table holds its entries between { "
                        "and }.")},
    };
}

QByteArray PngOfSize(int width, int height)
{
    // Format_Mono stores one bit per pixel, and fill(0) sets each pixel to colour index 0. The
    // result is empty when the buffer cannot be opened or saving fails.
    QImage picture(width, height, QImage::Format_Mono);
    picture.fill(0);
    QByteArray png;
    QBuffer buffer(&png);
    return buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG") ? png : QByteArray();
}

QByteArray PackWithPictures(const std::map<QString, QByteArray>& pictures, const QStringList& rccOptions)
{
    std::map<QString, QByteArray> files = SamplePackFiles();
    // std::map::insert keeps an existing key, so a picture named like a sample file leaves that
    // file unchanged.
    files.insert(pictures.begin(), pictures.end());
    return PackOf(files, rccOptions);
}

std::vector<PackPictureDamage> PackPictureDamages()
{
    using Fault = ResourcePackFault;
    // Each toolbar strip just under the size Qt decodes at most.
    const QByteArray huge = PngOfSize(5790, 5790);
    std::map<QString, QByteArray> hugeStrips;
    QString firstStrip; // a folder's entries are checked in the order of their names' hashes
    for (int id = 131; id <= 143; ++id) {
        const QString name = QStringLiteral("%1.png").arg(id);
        hugeStrips[FOLDER + u'/' + name] = huge;
        // Keeps the bare name with the smallest hash: the strip the check meets first, and so the
        // one the expected finding names.
        if (firstStrip.isEmpty() || qt_hash(name) < qt_hash(firstStrip))
            firstStrip = name;
    }
    // The folder is prefixed only after the comparison, since the hashes order the bare names
    // within the folder.
    firstStrip = FOLDER + u'/' + firstStrip;
    const QString strip = FOLDER + QStringLiteral("/131.png");
    const QString side = QString::number(MAX_LANGUAGE_PACK_PICTURE_SIDE);
    const QString pixels = QString::number(MAX_LANGUAGE_PACK_PICTURE_PIXELS);
    const QString tooLarge = QStringLiteral("is too large: its picture %1 is larger than a picture of a language pack "
                                            "may be (at most %2 pixels wide and high, and %3 pixels in all).");
    // Pictures each as large as one may be, one more than all may be together.
    const int fullPictures = int(MAX_LANGUAGE_PACK_PICTURES_PIXELS / MAX_LANGUAGE_PACK_PICTURE_PIXELS) + 1;
    // The floor of the square root, so a square picture of this side holds no more pixels than one
    // picture may.
    const int fullSide = int(std::sqrt(double(MAX_LANGUAGE_PACK_PICTURE_PIXELS)));
    std::map<QString, QByteArray> full;
    for (int id = 0; id < fullPictures; ++id)
        full[FOLDER + QStringLiteral("/%1.png").arg(131 + id)] = PngOfSize(fullSide, fullSide);
    // A PNG cut to 20 bytes keeps its 8-byte signature and the header chunk up to the width, but
    // it ends before the height, so the size cannot be read.
    return {
        {"13 toolbar strips of 5790 x 5790 pixels", hugeStrips, {Fault::pictureTooLarge, {}, {}, 0, firstStrip},
         tooLarge.arg(firstStrip, side, pixels)},
        {"a toolbar strip wider than a picture may be",
         {{strip, PngOfSize(int(MAX_LANGUAGE_PACK_PICTURE_SIDE) + 1, 16)}},
         {Fault::pictureTooLarge, {}, {}, 0, strip}, tooLarge.arg(strip, side, pixels)},
        {"a picture of more pixels than one may hold", {{strip, PngOfSize(fullSide + 1, fullSide)}},
         {Fault::pictureTooLarge, {}, {}, 0, strip}, tooLarge.arg(strip, side, pixels)},
        {"pictures of more pixels together than a pack may hold", full, {Fault::picturesTooLarge, {}, {}, 0, {}},
         QStringLiteral("is too large: its pictures hold more than %1 pixels together.")
             .arg(MAX_LANGUAGE_PACK_PICTURES_PIXELS)},
        {"a picture whose header cannot be read", {{strip, PngOfSize(16, 16).left(20)}},
         {Fault::pictureNoSize, {}, {}, 0, strip},
         QStringLiteral("is damaged: the size of its picture %1 cannot be read.").arg(strip)},
    };
}

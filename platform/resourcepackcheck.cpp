#include "platform/resourcepackcheck.h"

#include <QBuffer>
#include <QHashFunctions>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>
#include <QtEndian>

#include <zlib.h>
#include <zstd.h>

#include <iterator>
#include <limits>
#include <memory>
#include <vector>

namespace {
// The flags of an entry, and from version 3 those of the file: the compressions it uses.
constexpr quint32 COMPRESSED_ZLIB = 0x01;
constexpr quint32 DIRECTORY = 0x02;
constexpr quint32 COMPRESSED_ZSTD = 0x04;
constexpr quint32 COMPRESSION = COMPRESSED_ZLIB | COMPRESSED_ZSTD;

// What the resource system reads: the compressions it was built with.
#if QT_CONFIG(zstd)
constexpr quint32 READABLE_COMPRESSION = COMPRESSION;
#else
constexpr quint32 READABLE_COMPRESSION = COMPRESSED_ZLIB;
#endif

// The header: "qres", the version, where the tree, the stored data and the names start,
// and from version 3 the file's flags; four bytes each, big endian as every number.
constexpr qint64 FIELD = 4;
constexpr qint64 HEADER_V1 = 5 * FIELD;
constexpr qint64 HEADER_V3 = 6 * FIELD;
// An entry of the tree: its name's offset (4) and flags (2), then a folder's child count
// and first child (4 + 4) or a file's territory and language (2 + 2) and data offset (4);
// from version 2 the time of its last change (8). Entry 0 is the root folder.
constexpr qint64 ENTRY_V1 = 14;
constexpr qint64 ENTRY_V2 = 22;
constexpr qint64 ENTRY_FLAGS = 4;
constexpr qint64 ENTRY_CHILD_COUNT = 6;
constexpr qint64 ENTRY_FIRST_CHILD = 10;
constexpr qint64 ENTRY_DATA = 10;
// A name: its length in UTF-16 units (2), its hash (4), then the units.
constexpr qint64 NAME_HASH = 2;
constexpr qint64 NAME_TEXT = 6;
// Stored data: its length (4), then the bytes; zlib data begins with its unpacked size (4).
constexpr qint64 DATA_LENGTH = 4;
constexpr qint64 ZLIB_SIZE = 4;
// A lookup finds a name in its folder by halves, then goes through the entries of the same
// hash one by one, at every lookup of any resource. The resource compiler writes a name once
// for each language it holds a file for.
constexpr qint64 MAX_ENTRIES_OF_ONE_HASH = 256;
// How much is unpacked at a time.
constexpr std::size_t UNPACK_PIECE = 64 * 1024;
// How the name of a table ends.
constexpr char16_t TABLE_SUFFIX[] = u".json";
constexpr qint64 TABLE_SUFFIX_LENGTH = std::size(TABLE_SUFFIX) - 1;

// A folder still to be walked: its entry, and the path of the files in it.
struct Folder {
    qint64 index;
    QString path;
};

struct ZstdContextDeleter {
    void operator()(ZSTD_DCtx* context) const { ZSTD_freeDCtx(context); }
};

class PackChecker {
public:
    PackChecker(QByteArrayView bytes, const ResourcePackLimits& limits, QHash<QString, QJsonObject>* tables)
        : m_bytes(bytes), m_limits(limits), m_tables(tables)
    {
    }

    ResourcePackFinding Check()
    {
        ResourcePackFinding finding;
        finding.fault = CheckWhole();
        switch (finding.fault) {
        case ResourcePackFault::tableNotJson:
            finding.jsonError = m_jsonError.errorString();
            finding.jsonOffset = m_jsonError.offset;
            [[fallthrough]];
        case ResourcePackFault::tableTooLarge:
        case ResourcePackFault::tableNotAnObject:
        case ResourcePackFault::tableTooManyEntries:
        case ResourcePackFault::tableTextTooLong:
            finding.table = NameText(m_table);
            break;
        case ResourcePackFault::pictureTooLarge:
        case ResourcePackFault::pictureNoSize:
            finding.picture = m_picture;
            break;
        default:
            break;
        }
        return finding;
    }

private:
    ResourcePackFault CheckWhole()
    {
        if (!m_bytes.startsWith("qres"))
            return ResourcePackFault::notAResourceFile;
        // The resource system reads offsets as signed 32-bit numbers.
        if (m_bytes.size() > std::numeric_limits<qint32>::max())
            return ResourcePackFault::outOfBounds;
        if (!Has(0, HEADER_V1))
            return ResourcePackFault::outOfBounds;
        const quint32 version = U32(FIELD);
        if (version < 1 || version > 3)
            return ResourcePackFault::unknownVersion;
        if (version >= 3 && !Has(0, HEADER_V3))
            return ResourcePackFault::outOfBounds;
        // Versions 1 and 2 name no compressions; the resource compiler writes zlib there.
        m_compressions = version >= 3 ? U32(5 * FIELD) : COMPRESSED_ZLIB;
        if (m_compressions & ~READABLE_COMPRESSION)
            return ResourcePackFault::unknownFeature;
        m_tree = U32(2 * FIELD);
        m_data = U32(3 * FIELD);
        m_names = U32(4 * FIELD);
        m_entrySize = version >= 2 ? ENTRY_V2 : ENTRY_V1;
        if (m_tree > m_bytes.size())
            return ResourcePackFault::outOfBounds;
        m_entryCount = (m_bytes.size() - m_tree) / m_entrySize;
        if (m_entryCount == 0)
            return ResourcePackFault::outOfBounds;
        return CheckTree();
    }

    bool Has(qint64 at, qint64 length) const { return at >= 0 && length >= 0 && at <= m_bytes.size() - length; }
    quint32 U16(qint64 at) const { return qFromBigEndian<quint16>(m_bytes.data() + at); }
    quint32 U32(qint64 at) const { return qFromBigEndian<quint32>(m_bytes.data() + at); }
    qint64 Entry(qint64 index) const { return m_tree + index * m_entrySize; }
    qint64 NamePosition(qint64 index) const { return m_names + qint64(U32(Entry(index))); }

    // Walks the folders from the root. Every entry is listed by one folder only, so the
    // walk ends after at most every entry of the bytes; a folder's entries are sorted by
    // their names' hashes, which lookups search by halves, with few of one hash.
    ResourcePackFault CheckTree()
    {
        std::vector<bool> listed(std::size_t(m_entryCount), false);
        listed[0] = true;
        const quint32 rootFlags = U16(Entry(0) + ENTRY_FLAGS);
        if (ResourcePackFault fault = CheckFlags(rootFlags); fault != ResourcePackFault::none)
            return fault;
        if (!(rootFlags & DIRECTORY))
            return ResourcePackFault::notATree;
        std::vector<Folder> folders{{0, QString()}};
        while (!folders.empty()) {
            const Folder walked = std::move(folders.back());
            folders.pop_back();
            const bool atRoot = walked.index == 0;
            const qint64 folder = Entry(walked.index);
            const qint64 count = U32(folder + ENTRY_CHILD_COUNT);
            const qint64 first = U32(folder + ENTRY_FIRST_CHILD);
            if (count == 0)
                continue;
            if (first + count > m_entryCount)
                return ResourcePackFault::outOfBounds;
            quint32 previousHash = 0;
            qint64 sameHash = 0;
            for (qint64 child = first; child < first + count; ++child) {
                if (listed[std::size_t(child)])
                    return ResourcePackFault::notATree;
                listed[std::size_t(child)] = true;
                quint32 hash = 0;
                if (ResourcePackFault fault = CheckName(child, hash); fault != ResourcePackFault::none)
                    return fault;
                sameHash = child > first && hash == previousHash ? sameHash + 1 : 1;
                if (hash < previousHash || sameHash > MAX_ENTRIES_OF_ONE_HASH)
                    return ResourcePackFault::notATree;
                previousHash = hash;
                const bool table = atRoot && IsTableName(NamePosition(child));
                if (ResourcePackFault fault = CheckEntry(child, walked.path, table, folders);
                    fault != ResourcePackFault::none)
                    return fault;
            }
        }
        return ResourcePackFault::none;
    }

    ResourcePackFault CheckFlags(quint32 flags) const
    {
        const quint32 compression = flags & COMPRESSION;
        if ((flags & ~(DIRECTORY | COMPRESSION)) || compression == COMPRESSION || (compression & ~m_compressions)
            || ((flags & DIRECTORY) && compression))
            return ResourcePackFault::unknownFeature;
        return ResourcePackFault::none;
    }

    // A name shared by several entries (the resource compiler writes each name once) is
    // decoded once. Names that do not overlap fit in the bytes, which bounds the decoding.
    ResourcePackFault CheckName(qint64 index, quint32& hash)
    {
        const qint64 at = NamePosition(index);
        if (!Has(at, NAME_TEXT))
            return ResourcePackFault::outOfBounds;
        const qint64 length = U16(at);
        if (!Has(at + NAME_TEXT, 2 * length))
            return ResourcePackFault::outOfBounds;
        hash = U32(at + NAME_HASH);
        if (m_decodedNames.empty())
            m_decodedNames.resize(std::size_t(m_bytes.size()), false);
        if (m_decodedNames[std::size_t(at)])
            return ResourcePackFault::none;
        m_decodedNames[std::size_t(at)] = true;
        m_nameBytes += NAME_TEXT + 2 * length;
        if (m_nameBytes > m_bytes.size())
            return ResourcePackFault::badName;
        QString name(length, Qt::Uninitialized);
        qFromBigEndian<char16_t>(m_bytes.data() + at + NAME_TEXT, length, name.data());
        // "." and ".." would make paths through the pack's folders ambiguous.
        if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || !name.isValidUtf16()
            || qt_hash(name) != hash)
            return ResourcePackFault::badName;
        return ResourcePackFault::none;
    }

    // Whether the checked name at the position ends in ".json", as the names of tables do.
    bool IsTableName(qint64 at) const
    {
        const qint64 length = U16(at);
        if (length < TABLE_SUFFIX_LENGTH)
            return false;
        const qint64 suffix = at + NAME_TEXT + 2 * (length - TABLE_SUFFIX_LENGTH);
        for (qint64 unit = 0; unit < TABLE_SUFFIX_LENGTH; ++unit) {
            if (U16(suffix + 2 * unit) != TABLE_SUFFIX[unit])
                return false;
        }
        return true;
    }

    // The checked name of the entry.
    QString NameText(qint64 index) const
    {
        const qint64 at = NamePosition(index);
        QString name(U16(at), Qt::Uninitialized);
        qFromBigEndian<char16_t>(m_bytes.data() + at + NAME_TEXT, name.size(), name.data());
        return name;
    }

    // A file is unpacked as it is checked, and its content kept for the check of a table
    // or a picture. The files unpacked together are bounded by the limit.
    ResourcePackFault CheckEntry(qint64 index, const QString& folder, bool table, std::vector<Folder>& folders)
    {
        const quint32 flags = U16(Entry(index) + ENTRY_FLAGS);
        if (ResourcePackFault fault = CheckFlags(flags); fault != ResourcePackFault::none)
            return fault;
        if (flags & DIRECTORY) {
            folders.push_back({index, folder + NameText(index) + u'/'});
            return ResourcePackFault::none;
        }
        const qint64 at = m_data + qint64(U32(Entry(index) + ENTRY_DATA));
        if (!Has(at, DATA_LENGTH))
            return ResourcePackFault::outOfBounds;
        const qint64 length = U32(at);
        if (!Has(at + DATA_LENGTH, length))
            return ResourcePackFault::outOfBounds;
        const QByteArrayView stored = m_bytes.sliced(at + DATA_LENGTH, length);
        if (table)
            m_table = index;
        QByteArray content;
        QByteArray* const kept = &content;
        ResourcePackFault fault = ResourcePackFault::none;
        switch (flags & COMPRESSION) {
        case COMPRESSED_ZLIB:
            fault = CheckZlib(stored, table, kept);
            break;
        case COMPRESSED_ZSTD:
            fault = CheckZstd(stored, table, kept);
            break;
        default:
            fault = Unpacks(length, table);
            content = QByteArray::fromRawData(stored.data(), stored.size());
            break;
        }
        if (fault != ResourcePackFault::none)
            return fault;
        if (table)
            return CheckTable(content, NameText(index));
        return CheckPicture(content, folder + NameText(index));
    }

    // Bounds what a file that QImageReader reads as a picture costs decoded, by the size
    // its header gives; nothing is decoded here. Other files are no pictures.
    ResourcePackFault CheckPicture(QByteArray& content, const QString& path)
    {
        QBuffer buffer(&content);
        if (!buffer.open(QIODevice::ReadOnly))
            return ResourcePackFault::none;
        QImageReader reader(&buffer);
        if (!reader.canRead())
            return ResourcePackFault::none;
        m_picture = path;
        const QSize size = reader.size();
        if (!size.isValid() || size.isEmpty())
            return ResourcePackFault::pictureNoSize;
        const qint64 pixels = qint64(size.width()) * size.height();
        if (size.width() > m_limits.pictureSide || size.height() > m_limits.pictureSide
            || pixels > m_limits.picturePixels)
            return ResourcePackFault::pictureTooLarge;
        m_pictures += pixels;
        if (m_pictures > m_limits.picturesPixels)
            return ResourcePackFault::picturesTooLarge;
        return ResourcePackFault::none;
    }

    // Counts an entry's unpacked size against the limits, before it is unpacked.
    ResourcePackFault Unpacks(quint64 size, bool table)
    {
        if (size > quint64(m_limits.unpacked - m_unpacked))
            return ResourcePackFault::unpacksTooLarge;
        if (table && size > quint64(m_limits.tableSize))
            return ResourcePackFault::tableTooLarge;
        m_unpacked += qint64(size);
        return ResourcePackFault::none;
    }

    ResourcePackFault CheckZlib(QByteArrayView stored, bool table, QByteArray* kept)
    {
        if (stored.size() < ZLIB_SIZE)
            return ResourcePackFault::badCompressedData;
        const qint64 size = qFromBigEndian<quint32>(stored.data());
        if (ResourcePackFault fault = Unpacks(size, table); fault != ResourcePackFault::none)
            return fault;
        return InflatesTo(stored.sliced(ZLIB_SIZE), size, kept) ? ResourcePackFault::none
                                                                : ResourcePackFault::badCompressedData;
    }

    // Whether the zlib stream ends within the bytes, whole and unpacked to size bytes, as
    // the resource system's one call of uncompress() needs it; what it unpacks to is
    // appended to kept, when given.
    bool InflatesTo(QByteArrayView stream, qint64 size, QByteArray* kept)
    {
        z_stream z{};
        if (inflateInit(&z) != Z_OK)
            return false;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
        z.avail_in = uInt(stream.size());
        qint64 unpacked = 0;
        int status = Z_OK;
        // Each turn unpacks or consumes something, or ends with an error.
        while (status == Z_OK && unpacked <= size) {
            z.next_out = reinterpret_cast<Bytef*>(Piece());
            z.avail_out = uInt(UNPACK_PIECE);
            status = inflate(&z, Z_NO_FLUSH);
            unpacked += qint64(UNPACK_PIECE - z.avail_out);
            Keep(kept, UNPACK_PIECE - z.avail_out);
        }
        inflateEnd(&z);
        return status == Z_STREAM_END && unpacked == size;
    }

    ResourcePackFault CheckZstd(QByteArrayView stored, bool table, QByteArray* kept)
    {
        // The resource system takes the first frame's stated size as the size of the whole.
        const unsigned long long size = ZSTD_getFrameContentSize(stored.data(), std::size_t(stored.size()));
        if (size == ZSTD_CONTENTSIZE_UNKNOWN || size == ZSTD_CONTENTSIZE_ERROR)
            return ResourcePackFault::badCompressedData;
        if (ResourcePackFault fault = Unpacks(size, table); fault != ResourcePackFault::none)
            return fault;
        return DecompressesTo(stored, qint64(size), kept) ? ResourcePackFault::none
                                                          : ResourcePackFault::badCompressedData;
    }

    // Whether the zstd frames fill the bytes, every one whole, and unpack to size bytes;
    // what they unpack to is appended to kept, when given.
    bool DecompressesTo(QByteArrayView frames, qint64 size, QByteArray* kept)
    {
        if (!m_zstd)
            m_zstd.reset(ZSTD_createDCtx());
        if (!m_zstd || ZSTD_isError(ZSTD_DCtx_reset(m_zstd.get(), ZSTD_reset_session_only)))
            return false;
        ZSTD_inBuffer in{frames.data(), std::size_t(frames.size()), 0};
        qint64 unpacked = 0;
        for (;;) {
            ZSTD_outBuffer out{Piece(), UNPACK_PIECE, 0};
            const std::size_t consumedBefore = in.pos;
            const std::size_t status = ZSTD_decompressStream(m_zstd.get(), &out, &in);
            if (ZSTD_isError(status))
                return false;
            unpacked += qint64(out.pos);
            if (unpacked > size)
                return false;
            Keep(kept, out.pos);
            if (in.pos == in.size && status == 0)
                return unpacked == size;
            // A frame cut short, or a turn that neither consumed nor unpacked anything.
            if ((in.pos == in.size && out.pos < out.size) || (in.pos == consumedBefore && out.pos == 0))
                return false;
        }
    }

    char* Piece()
    {
        if (m_piece.empty())
            m_piece.resize(UNPACK_PIECE);
        return m_piece.data();
    }

    // Appends the first length bytes of the piece just unpacked to kept, when given.
    void Keep(QByteArray* kept, std::size_t length)
    {
        if (kept)
            kept->append(m_piece.data(), qsizetype(length));
    }

    // A table is parsed as the program parses it, and must give an object within the
    // limits. The object is kept for the program, which parses no table twice.
    ResourcePackFault CheckTable(const QByteArray& json, const QString& name)
    {
        const QJsonDocument document = QJsonDocument::fromJson(json, &m_jsonError);
        if (m_jsonError.error != QJsonParseError::NoError)
            return ResourcePackFault::tableNotJson;
        if (!document.isObject())
            return ResourcePackFault::tableNotAnObject;
        m_tableEntries = 0;
        const QJsonObject object = document.object();
        if (ResourcePackFault fault = CheckValuesIn(object); fault != ResourcePackFault::none)
            return fault;
        if (m_tables)
            m_tables->insert(name, object);
        return ResourcePackFault::none;
    }

    // Counts the values within value (at every depth, each named entry of an object and
    // each element of an array) and checks the length of their texts and names. The
    // recursion is as deep as the parser lets arrays and objects nest.
    ResourcePackFault CheckValuesIn(const QJsonValue& value)
    {
        if (value.isString() && value.toString().size() > m_limits.textLength)
            return ResourcePackFault::tableTextTooLong;
        if (value.isArray()) {
            const QJsonArray array = value.toArray();
            for (const QJsonValue element : array) {
                if (ResourcePackFault fault = CheckValue(element); fault != ResourcePackFault::none)
                    return fault;
            }
        }
        if (value.isObject()) {
            const QJsonObject object = value.toObject();
            for (auto entry = object.constBegin(); entry != object.constEnd(); ++entry) {
                if (entry.key().size() > m_limits.textLength)
                    return ResourcePackFault::tableTextTooLong;
                if (ResourcePackFault fault = CheckValue(entry.value()); fault != ResourcePackFault::none)
                    return fault;
            }
        }
        return ResourcePackFault::none;
    }

    ResourcePackFault CheckValue(const QJsonValue& value)
    {
        if (++m_tableEntries > m_limits.tableEntries)
            return ResourcePackFault::tableTooManyEntries;
        return CheckValuesIn(value);
    }

    const QByteArrayView m_bytes;
    const ResourcePackLimits m_limits;
    QHash<QString, QJsonObject>* const m_tables;
    quint32 m_compressions = 0;
    qint64 m_tree = 0;
    qint64 m_data = 0;
    qint64 m_names = 0;
    qint64 m_entrySize = ENTRY_V2;
    qint64 m_entryCount = 0;
    std::vector<bool> m_decodedNames; // by the name's position in the bytes
    qint64 m_nameBytes = 0;
    qint64 m_unpacked = 0;
    std::vector<char> m_piece;
    std::unique_ptr<ZSTD_DCtx, ZstdContextDeleter> m_zstd;
    qint64 m_table = 0; // the entry of the table checked last
    qint64 m_tableEntries = 0;
    QJsonParseError m_jsonError{};
    QString m_picture;     // the path of the picture checked last
    qint64 m_pictures = 0; // the pixels of the pictures checked

};
} // namespace

ResourcePackFinding CheckResourcePack(QByteArrayView bytes, const ResourcePackLimits& limits,
                                      QHash<QString, QJsonObject>* tables)
{
    QHash<QString, QJsonObject> checked;
    const ResourcePackFinding finding = PackChecker(bytes, limits, &checked).Check();
    if (tables && finding.fault == ResourcePackFault::none)
        *tables = std::move(checked);
    return finding;
}

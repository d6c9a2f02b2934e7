#include "support/packdamage.h"

#include "resources/stringids.h"
#include "support/languagepack.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>

namespace {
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
// data offset (at 10).
class PackLayout {
public:
    explicit PackLayout(const QByteArray& bytes)
        : m_bytes(bytes), m_tree(U32(bytes, 8)), m_data(U32(bytes, 12)), m_names(U32(bytes, 16)),
          m_entrySize(U32(bytes, 4) >= 2 ? 22 : 14)
    {
    }

    qsizetype Entry(int index) const { return m_tree + index * m_entrySize; }
    qsizetype Flags(int index) const { return Entry(index) + 4; }
    qsizetype ChildCount(int index) const { return Entry(index) + 6; }
    qsizetype FirstChild(int index) const { return Entry(index) + 10; }
    qsizetype Name(int index) const { return m_names + U32(m_bytes, Entry(index)); }
    // The stored data's length, followed by the data.
    qsizetype Data(int index) const { return m_data + U32(m_bytes, Entry(index) + 10); }
    qsizetype EntrySize() const { return m_entrySize; }

    // The entry of that name.
    int Find(const QString& name) const
    {
        const int count = int((m_bytes.size() - m_tree) / m_entrySize);
        for (int index = 1; index < count; ++index) {
            const qsizetype at = Name(index);
            QString text(qFromBigEndian<quint16>(m_bytes.constData() + at), Qt::Uninitialized);
            qFromBigEndian<char16_t>(m_bytes.constData() + at + 6, text.size(), text.data());
            if (text == name)
                return index;
        }
        return -1;
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_tree;
    qsizetype m_data;
    qsizetype m_names;
    qsizetype m_entrySize;
};

const QString STRINGS = QStringLiteral("strings.json");
const QString FOLDER = QStringLiteral("bitmaps");

const QStringList ZLIB{QStringLiteral("--compress-algo"), QStringLiteral("zlib")};

QStringList Format(int version, const char* compression)
{
    return {QStringLiteral("--format-version"), QString::number(version), QStringLiteral("--compress-algo"),
            QString::fromLatin1(compression)};
}
} // namespace

std::map<QString, QByteArray> SamplePackFiles()
{
    QString strings = QStringLiteral(R"({"%1": "Prêt")").arg(IDS_IDLE_MESSAGE);
    for (int id = 1; id <= 60; ++id)
        strings += QStringLiteral(R"(, "%1": "Texte traduit numéro %1")").arg(id);
    strings += u'}';
    return {{STRINGS, strings.toUtf8()}, {FOLDER + QStringLiteral("/notes.txt"), "ab"}};
}

QByteArray SamplePack(const QStringList& rccOptions)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pack.rcc"));
    QFile file(path);
    if (!BuildLanguagePack(SamplePackFiles(), path, rccOptions) || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

std::vector<QStringList> EveryPackFormat()
{
    return {Format(1, "none"), Format(1, "zlib"), Format(2, "none"), Format(2, "zlib"),
            Format(3, "none"), Format(3, "zlib"), Format(3, "zstd")};
}

std::vector<PackDamage> PackDamages()
{
    using Fault = ResourcePackFault;
    return {
        // An interrupted copy: the tree comes last.
        {"cut short inside its index", {}, [](QByteArray& pack) { pack.chop(41); }, Fault::outOfBounds},
        {"cut short inside its header", {}, [](QByteArray& pack) { pack.truncate(22); }, Fault::outOfBounds},
        {"cut short inside its magic", {}, [](QByteArray& pack) { pack.truncate(3); }, Fault::notAResourceFile},
        {"100 random bytes after a valid header", {},
         [](QByteArray& pack) {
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
        {"a far name offset", {},
         [](QByteArray& pack) {
             const PackLayout layout(pack);
             Put32(pack, layout.Entry(layout.Find(STRINGS)), 0x7ffffff0);
         },
         Fault::outOfBounds},
        {"a root child count of 0xffffffff", {},
         [](QByteArray& pack) { Put32(pack, PackLayout(pack).ChildCount(0), 0xffffffff); }, Fault::outOfBounds},
        {"a folder child count of 0xffffffff", {},
         [](QByteArray& pack) {
             const PackLayout layout(pack);
             Put32(pack, layout.ChildCount(layout.Find(FOLDER)), 0xffffffff);
         },
         Fault::outOfBounds},
        {"a root that lists itself", {}, [](QByteArray& pack) { Put32(pack, PackLayout(pack).FirstChild(0), 0); },
         Fault::notATree},
        {"a folder that lists itself", {},
         [](QByteArray& pack) {
             const PackLayout layout(pack);
             const int folder = layout.Find(FOLDER);
             Put32(pack, layout.FirstChild(folder), quint32(folder));
         },
         Fault::notATree},
        {"a folder's entries out of order", {},
         [](QByteArray& pack) {
             const PackLayout layout(pack);
             const QByteArray first = pack.mid(layout.Entry(1), layout.EntrySize());
             pack.replace(layout.Entry(1), layout.EntrySize(), pack.mid(layout.Entry(2), layout.EntrySize()));
             pack.replace(layout.Entry(2), layout.EntrySize(), first);
         },
         Fault::notATree},
        {"a root that is a file", {}, [](QByteArray& pack) { Put16(pack, PackLayout(pack).Flags(0), 0); },
         Fault::notATree},
        {"a name with another hash", {},
         [](QByteArray& pack) {
             const PackLayout layout(pack);
             const qsizetype hash = layout.Name(layout.Find(STRINGS)) + 2;
             Put32(pack, hash, U32(pack, hash) + 1);
         },
         Fault::badName},
        {"unknown entry flags", {},
         [](QByteArray& pack) {
             const PackLayout layout(pack);
             const qsizetype flags = layout.Flags(layout.Find(STRINGS));
             Put16(pack, flags, quint16(qFromBigEndian<quint16>(pack.constData() + flags) | 0x10));
         },
         Fault::unknownFeature},
        {"zstd in a version 2 file", Format(2, "zlib"),
         [](QByteArray& pack) {
             const PackLayout layout(pack);
             Put16(pack, layout.Flags(layout.Find(STRINGS)), 0x04);
         },
         Fault::unknownFeature},
        {"a huge stored length", {},
         [](QByteArray& pack) {
             const PackLayout layout(pack);
             Put32(pack, layout.Data(layout.Find(STRINGS)), 0xfffffff0);
         },
         Fault::outOfBounds},
        {"a huge compressed length", ZLIB,
         [](QByteArray& pack) {
             const PackLayout layout(pack);
             Put32(pack, layout.Data(layout.Find(STRINGS)) + 4, 0xffffffff);
         },
         Fault::unpacksTooLarge},
        {"an unpacked size one beyond the zlib data", ZLIB,
         [](QByteArray& pack) {
             const PackLayout layout(pack);
             const qsizetype size = layout.Data(layout.Find(STRINGS)) + 4;
             Put32(pack, size, U32(pack, size) + 1);
         },
         Fault::badCompressedData},
        {"damaged zlib data", ZLIB,
         [](QByteArray& pack) {
             const PackLayout layout(pack);
             const qsizetype data = layout.Data(layout.Find(STRINGS));
             const qsizetype middle = data + 4 + qsizetype(U32(pack, data)) / 2;
             pack[middle] = char(~pack[middle]);
         },
         Fault::badCompressedData},
        {"zstd data cut short", {},
         [](QByteArray& pack) {
             const PackLayout layout(pack);
             const qsizetype data = layout.Data(layout.Find(STRINGS));
             Put32(pack, data, U32(pack, data) - 8);
         },
         Fault::badCompressedData},
    };
}

QByteArray DamagedPack(const PackDamage& damage)
{
    QByteArray pack = SamplePack(damage.rccOptions);
    if (!pack.isEmpty())
        damage.damage(pack);
    return pack;
}

/*
 * Builds compound files byte by byte to test the reader on layouts unlike those the program
 * writes. HandMadeFile lays out the whole file in its constructor: data sectors, then one
 * directory sector, the allocation table, and any DIFAT sectors. It then exposes the offsets of
 * sectors, table entries and directory entries, so a damage case can overwrite a single field.
 * Parameterized tests read every stream back, read one stream in uneven pieces through
 * ConsumeCompoundFileStream, and check that each kind of damage makes a readable stream
 * unreadable.
 */
#include "platform/compoundfile.h"
#include "platform/compoundfilereader.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

// The compound files that the program writes keep each stream's sectors in order, one after
// another. Other writers scatter them, list the streams of the root storage in a tree of
// siblings and use sectors of 4096 bytes; a large file lists its allocation table in DIFAT
// sectors. These files are laid out by hand, sector by sector, to show that the reader
// finds every stream wherever its sectors lie, and refuses damaged ones without reading
// beyond the file or going round a loop.

namespace {

// Marker values in table and directory fields, written little-endian like every field here.
constexpr quint32 END_OF_CHAIN = 0xFFFFFFFE;
constexpr quint32 FREE_SECTOR = 0xFFFFFFFF;
constexpr quint32 FAT_SECTOR = 0xFFFFFFFD;
constexpr quint32 DIFAT_SECTOR = 0xFFFFFFFC;
// NO_ENTRY marks an absent sibling or child in a directory entry; it has the same bits as
// FREE_SECTOR.
constexpr quint32 NO_ENTRY = 0xFFFFFFFF;

struct Stream {
    QString name;
    QByteArray data;
};

// Bytes depend on the seed and drift by one every 509 bytes, so streams differ from each other and
// a sector read from the wrong place is detected.
QByteArray Data(qsizetype size, int seed)
{
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char((i * 131 + seed * 17 + i / 509) & 0xFF);
    return data;
}

void Put32(QByteArray& bytes, qsizetype at, quint32 value) { qToLittleEndian(value, bytes.data() + at); }

// A compound file of streams of at least 4096 bytes (so none lies in the mini stream), the
// root storage's children given as a tree: the middle stream is the root's child, those
// before it hang to the left of one another, those after it to the right. The streams'
// sectors take turns, one of each stream after the other; reversed, the data sectors lie
// in the file in the opposite order, so that every chain runs backwards.
class HandMadeFile {
public:
    HandMadeFile(int sectorShift, const std::vector<Stream>& streams, bool reversed)
        : m_sectorSize(qsizetype(1) << sectorShift)
    {
        // Sectors are handed out in turns: in turn t, each stream longer than t sectors takes the
        // next number. For sizes 5000 and 6000 with 512-byte sectors (10 and 12 sectors), numbers
        // 0..19 alternate between the two streams and 20 and 21 go to the second.
        std::vector<std::vector<quint32>> chains(streams.size());
        quint32 dataSectors = 0;
        for (std::size_t turn = 0;; ++turn) {
            bool any = false;
            for (std::size_t s = 0; s < streams.size(); ++s) {
                if (qsizetype(turn) * m_sectorSize < streams[s].data.size()) {
                    chains[s].push_back(dataSectors++);
                    any = true;
                }
            }
            if (!any)
                break;
        }
        // Mapping each number n to dataSectors - 1 - n keeps the set 0..dataSectors-1 but makes
        // every chain run from high sectors to low.
        if (reversed) {
            for (auto& chain : chains)
                for (quint32& sector : chain)
                    sector = dataSectors - 1 - sector;
        }
        // The directory is a single sector, so at most sectorSize / 128 entries fit, root
        // included.
        const quint32 directorySector = dataSectors;
        const qsizetype perSector = m_sectorSize / 4;
        // The table covers every sector, its own and the DIFAT sectors included.
        quint32 fatSectors = 1;
        quint32 difatSectors = 0;
        for (;;) {
            // The table's size depends on itself. The header names 109 table sectors, and each
            // DIFAT sector names perSector - 1 more plus a link, so fatSectors grows until it
            // covers everything. For 15000 data sectors of 512 bytes (128 entries per sector), it
            // goes 1, 118, 119 and stops at 119 table sectors and one DIFAT sector.
            difatSectors = fatSectors > 109 ? quint32((fatSectors - 109 + perSector - 2) / (perSector - 1)) : 0;
            const quint32 total = dataSectors + 1 + fatSectors + difatSectors;
            const auto needed = quint32((total + perSector - 1) / perSector);
            if (needed <= fatSectors)
                break;
            fatSectors = needed;
        }
        // After the data come the directory, then the table sectors, then the DIFAT sectors, in
        // one run.
        const quint32 firstFat = directorySector + 1;
        const quint32 firstDifat = firstFat + fatSectors;
        const quint32 total = firstDifat + difatSectors;

        // Entries past the last used sector stay FREE_SECTOR.
        std::vector<quint32> fat(std::size_t(fatSectors) * std::size_t(perSector), FREE_SECTOR);
        for (const auto& chain : chains) {
            for (std::size_t i = 0; i < chain.size(); ++i)
                fat[chain[i]] = i + 1 < chain.size() ? chain[i + 1] : END_OF_CHAIN;
        }
        fat[directorySector] = END_OF_CHAIN;
        for (quint32 i = 0; i < fatSectors; ++i)
            fat[firstFat + i] = FAT_SECTOR;
        for (quint32 i = 0; i < difatSectors; ++i)
            fat[firstDifat + i] = DIFAT_SECTOR;

        // The header fills the first sector-sized slot, so sector n starts at (n + 1) * sectorSize
        // and total sectors need total + 1 slots.
        m_file = QByteArray(qsizetype(total + 1) * m_sectorSize, '\0');
        WriteHeader(sectorShift, fatSectors, firstFat, directorySector, difatSectors, firstDifat);
        for (std::size_t s = 0; s < streams.size(); ++s) {
            const QByteArray& data = streams[s].data;
            for (std::size_t i = 0; i < chains[s].size(); ++i) {
                const qsizetype from = qsizetype(i) * m_sectorSize;
                // A stream's last sector may be filled only in part; its rest stays zero.
                const qsizetype length = std::min(m_sectorSize, data.size() - from);
                std::copy_n(data.constData() + from, length, m_file.data() + SectorAt(chains[s][i]));
            }
        }
        WriteDirectory(directorySector, streams, chains);
        // The table sectors are consecutive, so the entries are written as one array across them.
        for (std::size_t i = 0; i < fat.size(); ++i)
            Put32(m_file, SectorAt(firstFat) + qsizetype(i) * 4, fat[i]);
        // The DIFAT sectors list the table's sectors that the header has no room for.
        for (quint32 d = 0; d < difatSectors; ++d) {
            const qsizetype at = SectorAt(firstDifat + d);
            for (qsizetype i = 0; i < perSector - 1; ++i) {
                // DIFAT sector d continues the header's list: slot i names table sector 109 + d *
                // (perSector - 1) + i, or FREE_SECTOR past the last. In the example above, the one
                // DIFAT sector names table sectors 109..118 in its first ten slots.
                const qsizetype index = 109 + qsizetype(d) * (perSector - 1) + i;
                Put32(m_file, at + i * 4, index < qsizetype(fatSectors) ? firstFat + quint32(index) : FREE_SECTOR);
            }
            // The final four bytes link to the next DIFAT sector, or end the chain.
            Put32(m_file, at + m_sectorSize - 4, d + 1 < difatSectors ? firstDifat + d + 1 : END_OF_CHAIN);
        }
        // Kept for the offset accessors that the damage cases use.
        m_firstFat = firstFat;
        m_directory = directorySector;
        m_chains = chains;
    }

    QByteArray& Bytes() { return m_file; }
    qsizetype SectorAt(quint32 sector) const { return (qsizetype(sector) + 1) * m_sectorSize; }
    // Holds because all table entries lie contiguously from the first table sector.
    qsizetype FatEntryAt(quint32 sector) const { return SectorAt(m_firstFat) + qsizetype(sector) * 4; }
    // Entry 0 is the root, and entry i is stream i - 1.
    qsizetype EntryAt(int index) const { return SectorAt(m_directory) + index * 128; }
    quint32 DirectorySector() const { return m_directory; }
    const std::vector<quint32>& Chain(int stream) const { return m_chains[std::size_t(stream)]; }

private:
    void WriteHeader(int sectorShift, quint32 fatSectors, quint32 firstFat, quint32 directorySector,
                     quint32 difatSectors, quint32 firstDifat)
    {
        const QByteArray signature = QByteArray::fromHex("D0CF11E0A1B11AE1");
        std::copy(signature.begin(), signature.end(), m_file.begin());
        qToLittleEndian<quint16>(0x3E, m_file.data() + 0x18);
        qToLittleEndian<quint16>(sectorShift == 12 ? 4 : 3, m_file.data() + 0x1A);
        qToLittleEndian<quint16>(0xFFFE, m_file.data() + 0x1C);
        qToLittleEndian<quint16>(quint16(sectorShift), m_file.data() + 0x1E);
        qToLittleEndian<quint16>(6, m_file.data() + 0x20);
        Put32(m_file, 0x28, sectorShift == 12 ? 1 : 0);
        Put32(m_file, 0x2C, fatSectors);
        Put32(m_file, 0x30, directorySector);
        Put32(m_file, 0x38, 4096);
        Put32(m_file, 0x3C, END_OF_CHAIN);
        // The DIFAT start and count stay END_OF_CHAIN and 0 while the header's 109 slots are
        // enough.
        Put32(m_file, 0x44, difatSectors > 0 ? firstDifat : END_OF_CHAIN);
        Put32(m_file, 0x48, difatSectors);
        // The header's slots name the first table sectors; unused slots are FREE_SECTOR.
        for (quint32 i = 0; i < 109; ++i)
            Put32(m_file, 0x4C + qsizetype(i) * 4, i < fatSectors ? firstFat + i : FREE_SECTOR);
    }

    void WriteDirectory(quint32 sector, const std::vector<Stream>& streams,
                        const std::vector<std::vector<quint32>>& chains)
    {
        const int count = int(streams.size());
        // The middle entry is the root's child; entries below it link left to the previous one,
        // and those above link right to the next. With five streams, middle is 3: entry 3 has left
        // 2 and right 4, entry 2 has left 1, and entry 4 has right 5.
        const int middle = count / 2 + 1;
        const quint32 rootChild = count > 0 ? quint32(middle) : NO_ENTRY;
        WriteEntry(sector, 0, QStringLiteral("Root Entry"), 5, NO_ENTRY, NO_ENTRY, rootChild, END_OF_CHAIN, 0);
        for (int i = 1; i <= count; ++i) {
            const quint32 left = i <= middle && i > 1 ? quint32(i - 1) : NO_ENTRY;
            const quint32 right = i >= middle && i < count ? quint32(i + 1) : NO_ENTRY;
            const auto& chain = chains[std::size_t(i - 1)];
            // An empty stream starts at END_OF_CHAIN; the size is the stream's byte count.
            WriteEntry(sector, i, streams[std::size_t(i - 1)].name, 2, left, right, NO_ENTRY,
                       chain.empty() ? END_OF_CHAIN : chain.front(), quint32(streams[std::size_t(i - 1)].data.size()));
        }
        // The directory sector's remaining slots become empty entries with no links.
        for (int i = count + 1; i < m_sectorSize / 128; ++i)
            WriteEntry(sector, i, QString(), 0, NO_ENTRY, NO_ENTRY, NO_ENTRY, FREE_SECTOR, 0);
    }

    void WriteEntry(quint32 sector, int index, const QString& name, char type, quint32 left, quint32 right,
                    quint32 child, quint32 start, quint32 size)
    {
        // The name is written as UTF-16LE; its zero terminator comes from the zero-filled file.
        // The length field counts bytes including that terminator, so "Root Entry" gives 22.
        const qsizetype at = SectorAt(sector) + index * 128;
        for (qsizetype i = 0; i < name.size(); ++i)
            qToLittleEndian<quint16>(name[i].unicode(), m_file.data() + at + i * 2);
        qToLittleEndian<quint16>(name.isEmpty() ? 0 : quint16((name.size() + 1) * 2), m_file.data() + at + 0x40);
        m_file[at + 0x42] = type;
        m_file[at + 0x43] = 1;
        Put32(m_file, at + 0x44, left);
        Put32(m_file, at + 0x48, right);
        Put32(m_file, at + 0x4C, child);
        Put32(m_file, at + 0x74, start);
        Put32(m_file, at + 0x78, size);
    }

    qsizetype m_sectorSize;
    QByteArray m_file;
    quint32 m_firstFat = 0;
    quint32 m_directory = 0;
    std::vector<std::vector<quint32>> m_chains;
};

// Each stream is 1000 bytes longer than the one before, so the chains have different lengths and
// end in different turns.
std::vector<Stream> Streams(int count, qsizetype size)
{
    std::vector<Stream> streams;
    for (int i = 0; i < count; ++i)
        streams.push_back({QStringLiteral("Stream%1").arg(i), Data(size + i * 1000, i)});
    return streams;
}

// what names the test instance; sectorShift 9 or 12 gives sectors of 512 or 4096 bytes.
struct Layout {
    const char* what;
    int sectorShift;
    int streamCount;
    qsizetype streamSize;
    bool reversed;
};

class HandMadeLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(HandMadeLayout, EveryStreamReadsBackWhereverItsSectorsLie)
{
    const Layout& layout = GetParam();
    const std::vector<Stream> streams = Streams(layout.streamCount, layout.streamSize);
    HandMadeFile file(layout.sectorShift, streams, layout.reversed);
    for (const Stream& stream : streams)
        EXPECT_EQ(ReadCompoundStream(file.Bytes(), stream.name), stream.data) << stream.name.toStdString();
    // A prefix of a stream's name must not match any stream.
    EXPECT_FALSE(ReadCompoundStream(file.Bytes(), QStringLiteral("Stream")));
    EXPECT_FALSE(ReadCompoundStream(file.Bytes(), QStringLiteral("Root Entry"))) << "the root is no stream";
}

INSTANTIATE_TEST_SUITE_P(
    CompoundFileReader, HandMadeLayout,
    ::testing::Values(Layout{"ScatteredSmallSectors", 9, 3, 5000, false},
                      Layout{"ScatteredBackwards", 9, 2, 70000, true},
                      Layout{"LargeSectorsOfVersion4", 12, 5, 9000, true},
                      // Over 109 sectors of the table, so that DIFAT sectors list the rest.
                      Layout{"TableListedInDifatSectors", 9, 1, qsizetype(15000) * 512, false}),
    [](const ::testing::TestParamInfo<Layout>& info) { return info.param.what; });

// A read by pieces of the reader's choosing, across sectors that do not follow one
// another, gives the stream's bytes in order.
TEST(CompoundFileReader, PiecesOfAScatteredStreamComeInOrder)
{
    const std::vector<Stream> streams = Streams(2, 20000);
    HandMadeFile file(9, streams, true);
    const QByteArray& bytes = file.Bytes();
    QByteArray read;
    const bool found = ConsumeCompoundFileStream(
        MemoryCompoundFileSource(bytes.constData(), bytes.size()), bytes.size(), streams[1].name,
        [&read](qint64 size, const StreamReader& reader) {
            read.resize(qsizetype(size));
            qsizetype done = 0;
            // Piece sizes run 1, 4, 13, 40, 121, ..., and the last is cut to the bytes left, so
            // pieces start and end at varied points within and across sectors.
            for (qsizetype piece = 1; done < size; piece = piece * 3 + 1) {
                const qsizetype count = std::min<qsizetype>(piece, qsizetype(size) - done);
                // ASSERT_TRUE returns only from the lambda; a read stopped here still shows as a
                // mismatch in the final comparison.
                ASSERT_TRUE(reader(read.data() + done, count));
                done += count;
            }
            EXPECT_FALSE(reader(read.data(), 1)) << "nothing is read past the stream's end";
        });
    EXPECT_TRUE(found);
    EXPECT_EQ(read, streams[1].data);
}

// apply overwrites one field of a file that read correctly before.
struct Damage {
    const char* what;
    std::function<void(HandMadeFile&)> apply;
};

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsNoReadableCompoundFile)
{
    const std::vector<Stream> streams = Streams(2, 6000);
    HandMadeFile file(9, streams, false);
    // Checked before the damage, so a failure afterwards is due to the damage alone.
    ASSERT_EQ(ReadCompoundStream(file.Bytes(), streams[0].name), streams[0].data);
    GetParam().apply(file);
    EXPECT_FALSE(ReadCompoundStream(file.Bytes(), streams[0].name));
}

INSTANTIATE_TEST_SUITE_P(
    CompoundFileReader, DamagedFile,
    ::testing::Values(
        Damage{"ChainComesBackToItsStart",
               [](HandMadeFile& f) { Put32(f.Bytes(), f.FatEntryAt(f.Chain(0)[2]), f.Chain(0)[0]); }},
        Damage{"ChainEndsEarly", [](HandMadeFile& f) { Put32(f.Bytes(), f.FatEntryAt(f.Chain(0)[1]), END_OF_CHAIN); }},
        Damage{"ChainLeavesTheTable", [](HandMadeFile& f) { Put32(f.Bytes(), f.FatEntryAt(f.Chain(0)[0]), 900000); }},
        Damage{"SizeBeyondTheFile", [](HandMadeFile& f) { Put32(f.Bytes(), f.EntryAt(1) + 0x78, 0x7FFFFFFF); }},
        Damage{"StorageOfTheStreamsName", [](HandMadeFile& f) { f.Bytes()[f.EntryAt(1) + 0x42] = 1; }},
        Damage{"SiblingsLoop", [](HandMadeFile& f) { Put32(f.Bytes(), f.EntryAt(2) + 0x48, 2); }},
        Damage{"DirectoryLoops",
               [](HandMadeFile& f) { Put32(f.Bytes(), f.FatEntryAt(f.DirectorySector()), f.DirectorySector()); }},
        Damage{"TableLargerThanTheFile", [](HandMadeFile& f) { Put32(f.Bytes(), 0x2C, 1000000); }},
        Damage{"TableSectorBeyondTheFile", [](HandMadeFile& f) { Put32(f.Bytes(), 0x4C, 1000000); }},
        Damage{"SectorsOfVersion3WithVersion4Size",
               [](HandMadeFile& f) { qToLittleEndian<quint16>(12, f.Bytes().data() + 0x1E); }},
        Damage{"CutAfterTheHeader", [](HandMadeFile& f) { f.Bytes().truncate(512); }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return info.param.what; });

} // namespace

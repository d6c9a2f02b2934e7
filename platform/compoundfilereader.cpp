#include "platform/compoundfilereader.h"

#include "platform/archive.h"

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include <unistd.h>

namespace {
constexpr qsizetype HEADER_SIZE = 512;
// Where the header's fields lie.
constexpr qint64 MAJOR_VERSION_AT = 0x1A;
constexpr qint64 BYTE_ORDER_AT = 0x1C;
constexpr qint64 SECTOR_SHIFT_AT = 0x1E;
constexpr qint64 MINI_SECTOR_SHIFT_AT = 0x20;
constexpr qint64 FAT_SECTOR_COUNT_AT = 0x2C;
constexpr qint64 FIRST_DIRECTORY_SECTOR_AT = 0x30;
constexpr qint64 MINI_STREAM_CUTOFF_AT = 0x38;
constexpr qint64 FIRST_MINI_FAT_SECTOR_AT = 0x3C;
constexpr qint64 FIRST_DIFAT_SECTOR_AT = 0x44;
constexpr qint64 HEADER_DIFAT_AT = 0x4C;
// The header lists the first FAT sectors itself; DIFAT sectors list the rest.
constexpr std::size_t HEADER_DIFAT_ENTRIES = 109;
constexpr quint16 BYTE_ORDER_MARK = 0xFFFE;
constexpr quint16 MINI_SECTOR_SHIFT = 6;
constexpr qint64 MINI_SECTOR_SIZE = qint64(1) << MINI_SECTOR_SHIFT;

// A directory entry and where its fields lie.
constexpr qint64 DIRECTORY_ENTRY_SIZE = 128;
constexpr qint64 NAME_LENGTH_AT = 0x40;
constexpr qint64 OBJECT_TYPE_AT = 0x42;
constexpr qint64 LEFT_SIBLING_AT = 0x44;
constexpr qint64 RIGHT_SIBLING_AT = 0x48;
constexpr qint64 CHILD_AT = 0x4C;
constexpr qint64 START_SECTOR_AT = 0x74;
constexpr qint64 STREAM_SIZE_AT = 0x78;
// The name's bytes, its terminating nought included.
constexpr quint16 MAX_NAME_BYTES = 64;
constexpr char STREAM_OBJECT = 2;
constexpr char ROOT_OBJECT = 5;

// Sector numbers above this one are marks; one of them ends a chain.
constexpr quint32 MAX_REGULAR_SECTOR = 0xFFFFFFFA;
constexpr quint32 END_OF_CHAIN = 0xFFFFFFFE;

template <class T>
T Field(const char* bytes, qint64 at)
{
    return CArchive::Decode<T>(bytes + at);
}

// A stretch of bytes of a source.
struct Run {
    qint64 offset;
    qint64 length;
};
using Runs = std::vector<Run>;
// An allocation table: the number of the sector that follows each sector in its chain.
using SectorTable = std::vector<quint32>;

// The sectors of one size that a table chains: the file's, after its header, or the mini
// stream's, from its start.
struct Sectors {
    const SectorTable& table;
    qint64 size;
    qint64 firstAt;
};

// The table held in the bytes, a sector number in every four.
SectorTable TableOf(const std::vector<char>& bytes)
{
    SectorTable table(bytes.size() / 4);
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = Field<quint32>(bytes.data(), qint64(i) * 4);
    return table;
}

bool IsInTable(const SectorTable& table, quint32 sector)
{
    return sector <= MAX_REGULAR_SECTOR && sector < table.size();
}

// The stretches of the source that hold the first byteCount bytes of the chain from first,
// sectors that follow one another joined; none when the chain leaves the table or comes
// back to a sector of its own first.
std::optional<Runs> ChainRuns(const Sectors& sectors, quint32 first, qint64 byteCount)
{
    const qint64 sectorCount = (byteCount + sectors.size - 1) / sectors.size;
    Runs runs;
    std::vector<char> taken(sectors.table.size());
    quint32 sector = first;
    for (qint64 done = 0; done < sectorCount;) {
        // A stretch of the chain whose sectors follow one another, marked taken at once.
        if (!IsInTable(sectors.table, sector))
            return std::nullopt;
        const quint32 start = sector;
        const qint64 doneBefore = done;
        for (++done; done < sectorCount && sectors.table[sector] == sector + 1 && IsInTable(sectors.table, sector + 1);
             ++done)
            ++sector;
        const std::size_t stretch = std::size_t(sector - start) + 1;
        if (std::memchr(&taken[start], 1, stretch) != nullptr)
            return std::nullopt;
        std::memset(&taken[start], 1, stretch);
        const qint64 length = std::min((done - doneBefore) * sectors.size, byteCount - doneBefore * sectors.size);
        runs.push_back({sectors.firstAt + qint64(start) * sectors.size, length});
        sector = sectors.table[sector];
    }
    return runs;
}

// The number of sectors of the chain from first to its end mark, at most limit; none when
// the chain leaves the table or runs on beyond the limit (as one that loops does).
std::optional<qint64> ChainLength(const SectorTable& table, quint32 first, qint64 limit)
{
    qint64 length = 0;
    for (quint32 sector = first; sector != END_OF_CHAIN; sector = table[sector]) {
        if (!IsInTable(table, sector) || length == limit)
            return std::nullopt;
        ++length;
    }
    return length;
}

bool ReadRuns(const CompoundFileSource& source, const Runs& runs, char* bytes)
{
    for (const Run& run : runs) {
        if (!source(run.offset, bytes, run.length))
            return false;
        bytes += run.length;
    }
    return true;
}

// Reads the bytes of runs of a source in order, each stretch of a run at one read.
class RunReader {
public:
    RunReader(const CompoundFileSource& source, Runs runs) : m_source(source), m_runs(std::move(runs)) {}

    bool Read(char* bytes, qsizetype count)
    {
        while (count > 0) {
            if (m_next == m_runs.size())
                return false;
            const Run& run = m_runs[m_next];
            const qint64 piece = std::min<qint64>(count, run.length - m_inRun);
            if (!m_source(run.offset + m_inRun, bytes, piece))
                return false;
            bytes += piece;
            count -= piece;
            m_inRun += piece;
            if (m_inRun == run.length) {
                ++m_next;
                m_inRun = 0;
            }
        }
        return true;
    }

private:
    const CompoundFileSource& m_source;
    Runs m_runs;
    std::size_t m_next = 0;
    qint64 m_inRun = 0;
};

class CompoundFile {
public:
    CompoundFile(const CompoundFileSource& source, qint64 fileSize) : m_source(source), m_fileSize(fileSize) {}

    // Reads the header, the allocation table and the directory; false when the file is no
    // readable compound file.
    bool Open() { return ReadHeader() && ReadFat() && ReadDirectory(); }

    // The directory entry of the stream of that name among the root storage's children;
    // null when there is none.
    const char* FindStream(const QString& name) const
    {
        const qint64 entries = qint64(m_directory.size()) / DIRECTORY_ENTRY_SIZE;
        // The children form a tree through their siblings; a damaged one may loop, so no
        // more entries are visited than there are.
        std::vector<quint32> pending{Field<quint32>(Entry(0), CHILD_AT)};
        for (qint64 visited = 0; !pending.empty();) {
            const quint32 index = pending.back();
            pending.pop_back();
            if (index >= entries)
                continue;
            if (++visited > entries)
                return nullptr;
            const char* entry = Entry(index);
            if (entry[OBJECT_TYPE_AT] == STREAM_OBJECT && HasName(entry, name))
                return entry;
            pending.push_back(Field<quint32>(entry, LEFT_SIBLING_AT));
            pending.push_back(Field<quint32>(entry, RIGHT_SIBLING_AT));
        }
        return nullptr;
    }

    // Hands the entry's stream to consume; false, without calling it, when the stream's
    // sectors cannot be found.
    bool Consume(const char* entry, const StreamConsumer& consume) const
    {
        const std::optional<qint64> size = StreamSize(entry);
        if (!size)
            return false;
        const quint32 first = Field<quint32>(entry, START_SECTOR_AT);
        if (*size >= Field<quint32>(m_header, MINI_STREAM_CUTOFF_AT))
            return ConsumeRuns(m_source, ChainRuns(FileSectors(), first, *size), *size, consume);
        // Smaller streams lie in the mini stream, whose own sectors its table chains.
        std::vector<char> miniStream;
        SectorTable miniTable;
        if (!ReadMiniStream(miniStream) || !ReadMiniTable(miniTable))
            return false;
        const Sectors miniSectors{miniTable, MINI_SECTOR_SIZE, 0};
        return ConsumeRuns(MemoryCompoundFileSource(miniStream.data(), qint64(miniStream.size())),
                           ChainRuns(miniSectors, first, *size), *size, consume);
    }

private:
    bool ReadHeader()
    {
        if (m_fileSize < HEADER_SIZE || !m_source(0, m_header, HEADER_SIZE)
            || !IsCompoundFile(QByteArray::fromRawData(m_header, HEADER_SIZE)))
            return false;
        const auto major = Field<quint16>(m_header, MAJOR_VERSION_AT);
        const auto shift = Field<quint16>(m_header, SECTOR_SHIFT_AT);
        // Version 3 files have sectors of 512 bytes, version 4 files of 4096.
        if (Field<quint16>(m_header, BYTE_ORDER_AT) != BYTE_ORDER_MARK
            || Field<quint16>(m_header, MINI_SECTOR_SHIFT_AT) != MINI_SECTOR_SHIFT
            || !((major == 3 && shift == 9) || (major == 4 && shift == 12)))
            return false;
        m_sectorSize = qint64(1) << shift;
        m_version3 = major == 3;
        return true;
    }

    // The allocation table, from the sectors that the header and the DIFAT sectors list.
    bool ReadFat()
    {
        const quint32 fatSectors = Field<quint32>(m_header, FAT_SECTOR_COUNT_AT);
        // No table is larger than the file.
        if (fatSectors == 0 || qint64(fatSectors) > SectorsInFile())
            return false;
        std::vector<quint32> locations;
        locations.reserve(fatSectors);
        for (std::size_t i = 0; i < HEADER_DIFAT_ENTRIES && locations.size() < fatSectors; ++i)
            locations.push_back(Field<quint32>(m_header, HEADER_DIFAT_AT + qint64(i) * 4));
        // Each DIFAT sector ends in the number of the next one; each adds locations, so
        // that the loop ends whatever the numbers.
        const qint64 perSector = m_sectorSize / 4;
        std::vector<char> difat(static_cast<std::size_t>(m_sectorSize));
        for (quint32 sector = Field<quint32>(m_header, FIRST_DIFAT_SECTOR_AT); locations.size() < fatSectors;) {
            if (!ReadSectors(sector, 1, difat.data()))
                return false;
            for (qint64 i = 0; i < perSector - 1 && locations.size() < fatSectors; ++i)
                locations.push_back(Field<quint32>(difat.data(), i * 4));
            sector = Field<quint32>(difat.data(), m_sectorSize - 4);
        }
        std::vector<char> bytes(std::size_t(fatSectors) * std::size_t(m_sectorSize));
        // The table's sectors usually follow one another, and are read so at once.
        for (std::size_t i = 0; i < locations.size();) {
            std::size_t count = 1;
            while (i + count < locations.size() && quint64(locations[i + count]) == quint64(locations[i]) + count)
                ++count;
            if (!ReadSectors(locations[i], count, bytes.data() + i * std::size_t(m_sectorSize)))
                return false;
            i += count;
        }
        m_fat = TableOf(bytes);
        return true;
    }

    // The directory's entries; the first is the root storage's.
    bool ReadDirectory()
    {
        return ReadWholeChain(Field<quint32>(m_header, FIRST_DIRECTORY_SECTOR_AT), m_directory)
               && !m_directory.empty() && Entry(0)[OBJECT_TYPE_AT] == ROOT_OBJECT;
    }

    // The bytes of all the sectors of the chain from first, up to its end mark.
    bool ReadWholeChain(quint32 first, std::vector<char>& bytes) const
    {
        const std::optional<qint64> length = ChainLength(m_fat, first, SectorsInFile());
        if (!length)
            return false;
        bytes.resize(std::size_t(*length * m_sectorSize));
        const std::optional<Runs> runs = ChainRuns(FileSectors(), first, *length * m_sectorSize);
        return runs && ReadRuns(m_source, *runs, bytes.data());
    }

    bool ReadMiniStream(std::vector<char>& miniStream) const
    {
        const char* root = Entry(0);
        const std::optional<qint64> size = StreamSize(root);
        if (!size)
            return false;
        const std::optional<Runs> runs = ChainRuns(FileSectors(), Field<quint32>(root, START_SECTOR_AT), *size);
        miniStream.resize(std::size_t(*size));
        return runs && ReadRuns(m_source, *runs, miniStream.data());
    }

    bool ReadMiniTable(SectorTable& miniTable) const
    {
        std::vector<char> bytes;
        if (!ReadWholeChain(Field<quint32>(m_header, FIRST_MINI_FAT_SECTOR_AT), bytes))
            return false;
        miniTable = TableOf(bytes);
        return true;
    }

    // The size of the entry's stream; none when it is larger than the file. Version 3
    // files keep the size in the field's lower half; the upper half may hold anything.
    std::optional<qint64> StreamSize(const char* entry) const
    {
        const auto size = Field<quint64>(entry, STREAM_SIZE_AT);
        const quint64 used = m_version3 ? (size & 0xFFFFFFFFu) : size;
        if (used > quint64(m_fileSize))
            return std::nullopt;
        return qint64(used);
    }

    static bool ConsumeRuns(const CompoundFileSource& source, std::optional<Runs> runs, qint64 size,
                            const StreamConsumer& consume)
    {
        if (!runs)
            return false;
        RunReader reader(source, std::move(*runs));
        consume(size, [&reader](char* bytes, qsizetype count) { return reader.Read(bytes, count); });
        return true;
    }

    bool ReadSectors(quint32 first, std::size_t count, char* bytes) const
    {
        if (first > MAX_REGULAR_SECTOR)
            return false;
        const qint64 offset = (qint64(first) + 1) * m_sectorSize;
        const qint64 length = qint64(count) * m_sectorSize;
        return offset <= m_fileSize && length <= m_fileSize - offset && m_source(offset, bytes, length);
    }

    qint64 SectorsInFile() const { return m_fileSize / m_sectorSize; }
    Sectors FileSectors() const { return {m_fat, m_sectorSize, m_sectorSize}; }
    const char* Entry(qint64 index) const { return m_directory.data() + index * DIRECTORY_ENTRY_SIZE; }

    static bool HasName(const char* entry, const QString& name)
    {
        const auto bytes = Field<quint16>(entry, NAME_LENGTH_AT);
        if (bytes < 2 || bytes > MAX_NAME_BYTES || bytes % 2 != 0 || qsizetype(bytes / 2 - 1) != name.size())
            return false;
        for (qsizetype i = 0; i < name.size(); ++i) {
            if (Field<quint16>(entry, i * 2) != name[i].unicode())
                return false;
        }
        return true;
    }

    const CompoundFileSource& m_source;
    const qint64 m_fileSize;
    char m_header[HEADER_SIZE] = {};
    qint64 m_sectorSize = 0;
    bool m_version3 = true;
    SectorTable m_fat;
    std::vector<char> m_directory;
};
} // namespace

bool ConsumeCompoundFileStream(const CompoundFileSource& source, qint64 fileSize, const QString& streamName,
                               const StreamConsumer& consume)
{
    CompoundFile file(source, fileSize);
    if (!file.Open())
        return false;
    const char* entry = file.FindStream(streamName);
    return entry != nullptr && file.Consume(entry, consume);
}

CompoundFileSource MemoryCompoundFileSource(const char* data, qint64 size)
{
    return [data, size](qint64 offset, char* bytes, qsizetype count) {
        if (offset < 0 || count < 0 || offset > size || count > size - offset)
            return false;
        std::memcpy(bytes, data + offset, std::size_t(count));
        return true;
    };
}

CompoundFileSource DescriptorCompoundFileSource(int descriptor)
{
    return [descriptor](qint64 offset, char* bytes, qsizetype count) {
        while (count > 0) {
            const ssize_t read = pread(descriptor, bytes, std::size_t(count), off_t(offset));
            if (read < 0 && errno == EINTR)
                continue;
            if (read <= 0)
                return false;
            bytes += read;
            offset += read;
            count -= read;
        }
        return true;
    };
}

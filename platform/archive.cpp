/*
 * A binary archive that stores into a byte array or a writer callback, and loads from a byte array
 * or a reader callback. Writes gather in a fixed pending buffer that Drain passes on, and reads go
 * through a window that Refill slides over a reader's source. Strings and counts use escalating
 * length prefixes. For objects, the first of each class writes the class's schema and name, and
 * later ones refer back to the class by index. Every class and every object takes one index from a
 * shared count, which loading must advance in the same steps as storing.
 */
#include "platform/archive.h"

#include "platform/codepage.h"
#include "platform/smallblockpool.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
// Object tags: 0 for null, 0xFFFF before a new class record, and CLASS_TAG plus the index for a
// known class. BIG_OBJECT_TAG comes before a 32-bit tag when the index does not fit in 15 bits.
constexpr std::uint16_t NULL_TAG = 0;
constexpr std::uint16_t NEW_CLASS_TAG = 0xFFFF;
constexpr std::uint16_t CLASS_TAG = 0x8000;
constexpr std::uint16_t BIG_OBJECT_TAG = 0x7FFF;
constexpr std::uint32_t BIG_CLASS_TAG = 0x80000000u;
constexpr std::uint16_t WIDE_STRING_MARK = 0xFFFE;
// The largest class name the class record may carry.
constexpr std::uint16_t MAX_CLASS_NAME = 64;

// The throws stay out of line, so that the checks before every field are inlined.
[[noreturn]] void ThrowEndOfArchive(const char* what)
{
    throw CArchiveException(CArchiveException::endOfFile, std::string("Unexpected end of archive while reading ") + what);
}

} // namespace

const QString CArchive::EMPTY_STRING(qsizetype(0), Qt::Uninitialized);

void CArchive::ThrowWrongDirection(const char* direction)
{
    throw std::logic_error(std::string("archive is not open for ") + direction);
}

CArchive CArchive::ForStoring()
{
    CArchive archive(true);
    // Only storing archives own a pending buffer of WRITE_PIECE bytes, and Append writes into it.
    archive.m_pending = std::make_unique<char[]>(WRITE_PIECE);
    return archive;
}

CArchive CArchive::ForStoringTo(Writer writer)
{
    CArchive archive = ForStoring();
    archive.m_writer = std::move(writer);
    return archive;
}

const QByteArray& CArchive::Data()
{
    // Storing drains the pending bytes first, so the array is complete when there is no writer.
    // With a writer the bytes went to it, and m_data is left as it was.
    if (m_storing)
        Drain();
    return m_data;
}

bool CArchive::Flush()
{
    Drain();
    // Answers false once any hand-off to the writer has failed. Bytes after that failure are
    // dropped, not retried.
    return !m_writeFailed;
}

void CArchive::Drain()
{
    if (m_pendingCount == 0)
        return;
    if (!m_writer)
        m_data.append(m_pending.get(), m_pendingCount);
    else if (!m_writeFailed)
        m_writeFailed = !m_writer(m_pending.get(), m_pendingCount);
    // Cleared even after a writer failure, so the buffer regains its room.
    m_pendingCount = 0;
}

void CArchive::Append(const char* bytes, qsizetype count)
{
    // The room is computed as a subtraction so that count + m_pendingCount can never overflow.
    if (count > WRITE_PIECE - m_pendingCount)
        Drain();
    if (count <= WRITE_PIECE) {
        std::memcpy(m_pending.get() + m_pendingCount, bytes, std::size_t(count));
        m_pendingCount += count;
    } else if (!m_writer) {
        m_data.append(bytes, count);
    } else if (!m_writeFailed) {
        m_writeFailed = !m_writer(bytes, count);
    }
}

CArchive CArchive::ForLoading(QByteArray data)
{
    CArchive archive(false);
    archive.m_data = std::move(data);
    // A memory source lies in the window whole from the start.
    archive.m_window = archive.m_data.constData();
    archive.m_windowSize = archive.m_data.size();
    archive.m_sourceSize = archive.m_windowSize;
    return archive;
}

CArchive CArchive::ForLoadingFrom(Reader reader, qint64 size)
{
    CArchive archive(false);
    archive.m_reader = std::move(reader);
    // The window comes from the small-block pool and is given back by WindowRelease with the same
    // size.
    archive.m_readWindow.reset(static_cast<char*>(AllocateArrayBlock(READ_PIECE)));
    archive.m_window = archive.m_readWindow.get();
    // A negative size is treated as an empty source.
    archive.m_sourceSize = std::max<qint64>(size, 0);
    return archive;
}

void CArchive::WindowRelease::operator()(char* window) const noexcept { FreeArrayBlock(window, READ_PIECE); }

void CArchive::Require(qint64 count, const char* what) const
{
    // Negative counts fail too, so a length read from damaged data cannot slip through as
    // negative.
    if (count < 0 || count > Remaining()) [[unlikely]]
        ThrowEndOfArchive(what);
}

void CArchive::Refill(qsizetype count, const char* what)
{
    // A source in memory is in the window whole, so only a reader's source can have more.
    Require(count, what);
    // Unread bytes move to the front of the buffer, and m_windowStart advances by the consumed
    // part, so window positions stay tied to source offsets.
    const qsizetype unread = m_windowSize - m_position;
    char* buffer = m_readWindow.get();
    std::memmove(buffer, buffer + m_position, std::size_t(unread));
    m_windowStart += m_position;
    m_position = 0;
    // Reads what fits after the kept bytes, but no more than the source has left. Example: with
    // 100 bytes kept and 50 left in the source past them, 50 bytes are read.
    const auto piece = qsizetype(std::min<qint64>(READ_PIECE - unread, m_sourceSize - m_windowStart - unread));
    m_window = buffer;
    m_windowSize = unread;
    // m_windowSize is set to the kept bytes before the read, so a failing read throws with a
    // consistent window.
    if (!m_reader(buffer + unread, piece))
        throw CArchiveException(CArchiveException::endOfFile, std::string("The archive could not be read on at ") + what);
    m_windowSize += piece;
}

void CArchive::CopyOut(char* target, qsizetype count, const char* what)
{
    Require(count, what);
    for (;;) {
        // Takes what the window holds, then refills for the rest in pieces of at most READ_PIECE.
        // Require above has already shown that the source holds count bytes.
        const qsizetype piece = std::min(count, m_windowSize - m_position);
        std::memcpy(target, m_window + m_position, std::size_t(piece));
        m_position += piece;
        target += piece;
        count -= piece;
        if (count == 0)
            return;
        Refill(std::min(count, READ_PIECE), what);
    }
}

QByteArray CArchive::ReadBytes(qsizetype count)
{
    RequireLoading();
    Require(count, "bytes");
    QByteArray bytes(count, Qt::Uninitialized);
    CopyOut(bytes.data(), count, "bytes");
    return bytes;
}

bool CArchive::NextIsWideString()
{
    constexpr qsizetype START_SIZE = 3;
    Want(START_SIZE, "a string");
    const auto* start = reinterpret_cast<const unsigned char*>(m_window + m_position);
    // Compares the bytes FF, FE, FF: 0xFF, then the low and the high byte of the mark.
    return start[0] == 0xFF && start[1] == (WIDE_STRING_MARK & 0xFF) && start[2] == WIDE_STRING_MARK >> 8;
}

void CArchive::WriteBytes(const QByteArray& bytes)
{
    RequireStoring();
    // While m_bytesAside is set, blocks are collected there instead of being written.
    if (m_bytesAside != nullptr)
        m_bytesAside->push_back(bytes);
    else
        Append(bytes.constData(), bytes.size());
}

CArchive& CArchive::WriteString(const QString& v)
{
    const auto length = static_cast<std::uint32_t>(v.size());
    if (length < 0xFF) {
        // The usual short string's four prefix bytes at once: 0xFF, the mark, the length.
        Put<std::uint32_t>(0xFFu | std::uint32_t(WIDE_STRING_MARK) << 8 | length << 24);
        if (length == 0)
            return *this;
    } else {
        Put<std::uint8_t>(0xFF);
        Put<std::uint16_t>(WIDE_STRING_MARK);
        Put<std::uint8_t>(0xFF);
        // Lengths from 0xFF to 0xFFFD take a 16-bit length. Lengths of 0xFFFE and above escape
        // with 0xFFFF and then a 32-bit length.
        if (length < 0xFFFE) {
            Put<std::uint16_t>(static_cast<std::uint16_t>(length));
        } else {
            Put<std::uint16_t>(0xFFFF);
            Put<std::uint32_t>(length);
        }
    }
    // On little-endian hosts the UTF-16 units are copied as one block. Elsewhere each unit goes
    // through Put.
    if constexpr (std::endian::native == std::endian::little) {
        // constData, not utf16: utf16 gives an empty or shared string a buffer of its own.
        Append(reinterpret_cast<const char*>(v.constData()), 2 * v.size());
    } else {
        for (const QChar c : v)
            Put<std::uint16_t>(c.unicode());
    }
    return *this;
}

std::uint32_t CArchive::ReadStringLength(bool& wide)
{
    wide = false;
    auto byteLength = Get<std::uint8_t>("a string length");
    // Lengths escalate in steps. A byte below 0xFF is the length; otherwise a 16-bit word follows.
    // The word WIDE_STRING_MARK flags UTF-16 and restarts the prefix, and a word of 0xFFFF leads
    // to a 32-bit length. A string without the mark is single-byte.
    if (byteLength < 0xFF)
        return byteLength;
    auto wordLength = Get<std::uint16_t>("a string length");
    if (wordLength == WIDE_STRING_MARK) {
        wide = true;
        byteLength = Get<std::uint8_t>("a string length");
        if (byteLength < 0xFF)
            return byteLength;
        wordLength = Get<std::uint16_t>("a string length");
    }
    if (wordLength < 0xFFFF)
        return wordLength;
    return Get<std::uint32_t>("a string length");
}

CArchive& CArchive::ReadString(QString& v)
{
    if constexpr (std::endian::native == std::endian::little) {
        // The usual short string, at once: 0xFF, the wide mark and a length below 0xFF (not
        // 0: operator>> took an empty one).
        if (!m_storing && m_windowSize - m_position >= qsizetype(sizeof(std::uint32_t))) {
            std::uint32_t prefix = 0;
            std::memcpy(&prefix, m_window + m_position, sizeof(prefix));
            const std::uint32_t length = prefix >> 24;
            if ((prefix & 0xFFFFFFu) == (0xFFu | std::uint32_t(WIDE_STRING_MARK) << 8) && length > 0
                && length < 0xFF) {
                m_position += qsizetype(sizeof(prefix));
                // Require proves the source holds the text before the string is allocated.
                Require(2 * qint64(length), "a string");
                QString text(qsizetype(length), Qt::Uninitialized);
                CopyOut(reinterpret_cast<char*>(text.data()), 2 * qsizetype(length), "a string");
                v = std::move(text);
                return *this;
            }
        }
    }
    bool wide = false;
    const std::uint32_t length = ReadStringLength(wide);
    // Computed in 64 bits so a doubled 32-bit length cannot wrap. Require then turns away any
    // length the source cannot hold before anything is allocated.
    const qint64 bytes = static_cast<qint64>(length) * (wide ? 2 : 1);
    Require(bytes, "a string");
    if (wide) {
        QString text(qsizetype(length), Qt::Uninitialized);
        if constexpr (std::endian::native == std::endian::little) {
            if (length > 0) // data() would give an empty string a buffer
                CopyOut(reinterpret_cast<char*>(text.data()), qsizetype(bytes), "a string");
        } else {
            for (std::uint32_t i = 0; i < length; ++i)
                text[i] = QChar(Get<std::uint16_t>("a string"));
        }
        v = std::move(text);
    } else {
        v = FromCp1252(ReadBytes(length));
    }
    return *this;
}

void CArchive::WriteCount(std::uint32_t count)
{
    // 0xFFFF itself takes the long form, since that value is the escape.
    if (count < 0xFFFF) {
        Put<std::uint16_t>(static_cast<std::uint16_t>(count));
    } else {
        Put<std::uint16_t>(0xFFFF);
        Put<std::uint32_t>(count);
    }
}

std::uint32_t CArchive::ReadCount()
{
    const auto count = Get<std::uint16_t>("a count");
    if (count != 0xFFFF)
        return count;
    return Get<std::uint32_t>("a count");
}

void CArchive::WriteObject(const CObject* object)
{
    RequireStoring();
    if (object == nullptr) {
        Put<std::uint16_t>(NULL_TAG);
        return;
    }
    const CRuntimeClass* runtimeClass = object->GetRuntimeClass();
    const auto known = m_storedClasses.find(runtimeClass);
    if (known == m_storedClasses.end()) {
        // The name length is cut to 16 bits. ReadClassRecord accepts only lengths from 1 to
        // MAX_CLASS_NAME.
        const auto nameLength = static_cast<std::uint16_t>(std::strlen(runtimeClass->name));
        Put<std::uint16_t>(NEW_CLASS_TAG);
        Put<std::uint16_t>(runtimeClass->schema);
        Put<std::uint16_t>(nameLength);
        Append(runtimeClass->name, nameLength);
        // The class takes the current index and the object takes the next one, so the first object
        // of a class uses two indices.
        m_storedClasses[runtimeClass] = m_mapCount++;
    } else if (known->second < BIG_OBJECT_TAG) {
        Put<std::uint16_t>(static_cast<std::uint16_t>(CLASS_TAG | known->second));
    } else {
        Put<std::uint16_t>(BIG_OBJECT_TAG);
        Put<std::uint32_t>(BIG_CLASS_TAG | known->second);
    }
    // ReadTag advances the loading count in the same steps, so the indices agree on both sides. A
    // null tag takes no index on either side.
    ++m_mapCount; // the object's own index
    // The cast is needed because Serialize is not const.
    const_cast<CObject*>(object)->Serialize(*this);
}

const CRuntimeClass* CArchive::ReadClassRecord()
{
    const auto schema = Get<std::uint16_t>("a class record");
    const auto nameLength = Get<std::uint16_t>("a class record");
    if (nameLength == 0 || nameLength > MAX_CLASS_NAME)
        throw CArchiveException(CArchiveException::badClass, "Bad class name in archive");
    const QByteArray name = ReadBytes(nameLength);
    const CRuntimeClass* runtimeClass = CRuntimeClass::Find(name.toStdString());
    if (runtimeClass == nullptr)
        throw CArchiveException(CArchiveException::badClass,
                                "Unknown class in archive: " + name.toStdString());
    // A class record whose schema differs from the running class's schema is refused, not
    // converted.
    if (runtimeClass->schema != schema)
        throw CArchiveException(CArchiveException::badSchema,
                                "Unknown schema of class " + name.toStdString());
    m_loadedClasses[m_mapCount++] = runtimeClass;
    return runtimeClass;
}

const CRuntimeClass* CArchive::ReadTag(const CRuntimeClass* required)
{
    const auto tag = Get<std::uint16_t>("an object tag");
    if (tag == NULL_TAG)
        return nullptr;

    const CRuntimeClass* runtimeClass = nullptr;
    if (tag == NEW_CLASS_TAG) {
        runtimeClass = ReadClassRecord();
    } else {
        std::uint32_t objectTag = 0;
        if (tag == BIG_OBJECT_TAG)
            objectTag = Get<std::uint32_t>("an object tag");
        else
            objectTag = (static_cast<std::uint32_t>(tag & CLASS_TAG) << 16) | (tag & ~CLASS_TAG);
        // Objects are never written twice, so a tag that refers back to an object
        // instead of a class is damage.
        if ((objectTag & BIG_CLASS_TAG) == 0)
            throw CArchiveException(CArchiveException::badIndex, "Bad object reference in archive");
        const auto known = m_loadedClasses.find(objectTag & ~BIG_CLASS_TAG);
        if (known == m_loadedClasses.end())
            throw CArchiveException(CArchiveException::badIndex, "Bad class index in archive");
        runtimeClass = known->second;
    }
    // A null required accepts any class.
    if (required != nullptr && runtimeClass != required)
        throw CArchiveException(CArchiveException::badClass,
                                std::string("Unexpected class in archive: ") + runtimeClass->name);
    ++m_mapCount; // the object's own index
    return runtimeClass;
}

std::unique_ptr<CObject> CArchive::ReadObject(const CRuntimeClass* required)
{
    const CRuntimeClass* runtimeClass = ReadTag(required);
    if (runtimeClass == nullptr)
        return nullptr;
    // The class's create makes the object, which then reads its own fields from this archive.
    std::unique_ptr<CObject> object(runtimeClass->create());
    object->Serialize(*this);
    return object;
}

#pragma once

#include "platform/object.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

// Raised when an archive cannot be read (data end early, unknown class or schema, bad
// tag) or written (a count that the format cannot hold).
class CArchiveException : public std::runtime_error {
public:
    enum Cause { endOfFile, badClass, badSchema, badIndex, badData };

    CArchiveException(Cause cause, const std::string& what) : std::runtime_error(what), m_cause(cause) {}
    Cause GetCause() const { return m_cause; }

private:
    Cause m_cause;
};

// The framework's binary archive, byte for byte: little-endian numbers, length-prefixed
// strings (UTF-16 on writing, UTF-16 or 8-bit code page 1252 on reading), counts, and
// objects with class tags. One counter numbers classes and objects from 1 in the order
// the archive first meets them.
//
// An archive stores into its own byte buffer or hands what it stores to a writer piece
// by piece, or it loads from a byte buffer it was given or from a reader that hands it a
// source of known size piece by piece. Every read checks the remaining bytes first;
// nothing is allocated from a count or length read from the data before the data for it
// are known to be there.
class CArchive {
public:
    // Takes the next piece of a storing archive's bytes; answers false when it could not.
    using Writer = std::function<bool(const char* bytes, qsizetype count)>;

    static CArchive ForStoring();
    // Stores without keeping the bytes: the writer gets them in pieces of at most
    // WRITE_PIECE bytes (or a longer block written at once), and the last piece on Flush.
    static CArchive ForStoringTo(Writer writer);
    static CArchive ForLoading(QByteArray data);
    // Loads a source of size bytes that reader hands over in pieces as they are needed, so
    // that the source is never held whole. A reader that answers false ends the load with
    // an archive error of cause endOfFile.
    using Reader = std::function<bool(char* bytes, qsizetype count)>;
    static CArchive ForLoadingFrom(Reader reader, qint64 size);

    static constexpr qsizetype WRITE_PIECE = 1 << 16;
    // A reader is asked for pieces this large: reading a file, each system call costs
    // about as much as copying 100 KiB does.
    static constexpr qsizetype READ_PIECE = 1 << 19;

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }

    // Storing in memory: the bytes stored so far. Loading from a buffer: the bytes being
    // read.
    const QByteArray& Data();
    // Storing to a writer: hands it what is still held back. False when a write failed,
    // now or before.
    bool Flush();
    // Bytes not yet read.
    qint64 Remaining() const { return m_sourceSize - (m_windowStart + m_position); }
    // Loading only: the next count bytes, consumed.
    QByteArray ReadBytes(qsizetype count);
    void WriteBytes(const QByteArray& bytes);
    // Storing only, for an archive that is only ever compared with another one stored
    // alike: from now on WriteBytes writes nothing and appends the bytes to aside instead,
    // as a copy that shares their buffer (no byte is copied).
    void PutBytesAside(std::vector<QByteArray>& aside)
    {
        RequireStoring();
        m_bytesAside = &aside;
    }

    // The number fields are inline: a job stores and loads millions of them.
    CArchive& operator<<(std::uint8_t v) { Put(v); return *this; }
    CArchive& operator<<(std::uint16_t v) { Put(v); return *this; }
    CArchive& operator<<(std::int16_t v) { Put(v); return *this; }
    CArchive& operator<<(std::uint32_t v) { Put(v); return *this; }
    CArchive& operator<<(std::int32_t v) { Put(v); return *this; }
    CArchive& operator<<(double v) { Put(v); return *this; }
    CArchive& operator<<(float v) { Put(v); return *this; }
    // Most strings of a job are empty: such a string is written inline, any other out of
    // line.
    CArchive& operator<<(const QString& v)
    {
        if (v.isEmpty()) {
            WriteEmptyString();
            return *this;
        }
        return WriteString(v);
    }
    // An empty string, as operator<< writes it.
    void WriteEmptyString() { Put<std::uint32_t>(EMPTY_WIDE_STRING); }

    CArchive& operator>>(std::uint8_t& v) { v = Get<std::uint8_t>("a byte"); return *this; }
    CArchive& operator>>(std::uint16_t& v) { v = Get<std::uint16_t>("a word"); return *this; }
    CArchive& operator>>(std::int16_t& v) { v = Get<std::int16_t>("a word"); return *this; }
    CArchive& operator>>(std::uint32_t& v) { v = Get<std::uint32_t>("a dword"); return *this; }
    CArchive& operator>>(std::int32_t& v) { v = Get<std::int32_t>("a long"); return *this; }
    CArchive& operator>>(double& v) { v = Get<double>("a double"); return *this; }
    CArchive& operator>>(float& v) { v = Get<float>("a float"); return *this; }
    // Loading only: the number fields in order, the data checked once for all of them (a
    // job's entity records are runs of such fields).
    template <class... T>
    void ReadFields(T&... fields)
    {
        // The fields are read through a local pointer: a copy into a field could otherwise
        // change the archive's members for all the compiler knows, which would be loaded
        // again after every field.
        const char* source = ReadRecord(qsizetype((sizeof(T) + ...)));
        ((fields = Decode<T>(source), source += sizeof(T)), ...);
    }
    // Loading only: the next count bytes, consumed, where they lie in the window (until the
    // next read); a record of number fields is read from them with Decode.
    const char* ReadRecord(qsizetype count)
    {
        Want(count, "a record");
        const char* record = m_window + m_position;
        m_position += count;
        return record;
    }
    // Loading only: the next count bytes, still unread, when the source holds that many;
    // null (and nothing thrown) when it does not. A record of a known shape is so checked
    // at once, read with Decode and consumed with Skip.
    const char* PeekBytes(qsizetype count)
    {
        RequireLoading();
        if (m_windowSize - m_position < count) [[unlikely]] {
            if (count > Remaining())
                return nullptr;
            Refill(count, "a record");
        }
        return m_window + m_position;
    }
    // Consumes count bytes that PeekBytes answered.
    void Skip(qsizetype count) { m_position += count; }
    // The number field stored at bytes.
    template <class T>
    static T Decode(const char* bytes)
    {
        T v;
        std::memcpy(&v, bytes, sizeof(T));
        if constexpr (std::endian::native == std::endian::big) {
            auto* reversed = reinterpret_cast<unsigned char*>(&v);
            std::reverse(reversed, reversed + sizeof(T));
        }
        return v;
    }
    // An empty string of UTF-16 text, as a little-endian dword: 0xFF, the wide mark and the
    // length 0.
    static constexpr std::uint32_t EMPTY_WIDE_STRING = 0x00FFFEFFu;

    // Most strings of a job are empty: such a string is read inline, any other out of line.
    CArchive& operator>>(QString& v)
    {
        if (SkipEmptyString()) {
            // The shared empty string, copied and moved inline (assigning it would call out).
            v = QString(EMPTY_STRING);
            return *this;
        }
        return ReadString(v);
    }
    // Loading only: consumes the next field when it is an empty string of UTF-16 text and
    // answers whether it did; a record of many empty strings so reads them without making
    // any.
    bool SkipEmptyString()
    {
        if (!NextIsEmptyWideString())
            return false;
        m_position += qsizetype(sizeof(std::uint32_t));
        return true;
    }
    // Loading only: consumes the next count fields when they are all empty strings of
    // UTF-16 text lying in the window, and answers whether it did; otherwise consumes
    // nothing. A property record of empty values alone so reads without a call per value.
    bool SkipEmptyStrings(std::int32_t count)
    {
        if constexpr (std::endian::native != std::endian::little)
            return false;
        const qsizetype size = qsizetype(count) * qsizetype(sizeof(std::uint32_t));
        if (m_storing || count < 0 || m_windowSize - m_position < size)
            return false;
        for (qsizetype at = m_position; at < m_position + size; at += qsizetype(sizeof(std::uint32_t))) {
            std::uint32_t start = 0;
            std::memcpy(&start, m_window + at, sizeof(start));
            if (start != EMPTY_WIDE_STRING)
                return false;
        }
        m_position += size;
        return true;
    }
    // Loading only: whether the next field starts as a string of UTF-16 text does (0xFF and
    // the wide mark), which is how this program writes every string; nothing is consumed.
    bool NextIsWideString();

    // Element count of an object array: a word below 0xFFFF, else 0xFFFF and a dword.
    void WriteCount(std::uint32_t count);
    std::uint32_t ReadCount();

    // Writes a class-tagged object (null writes the null tag).
    void WriteObject(const CObject* object);
    // Reads a class-tagged object; null for the null tag. When required is given, any
    // other class fails the read with badClass. The caller owns the result.
    std::unique_ptr<CObject> ReadObject(const CRuntimeClass* required = nullptr);
    // Reads the class tag of an object of the required class, which the caller then makes
    // and reads itself; false for the null tag. Any other class fails the read with
    // badClass.
    bool ReadObjectTag(const CRuntimeClass& required) { return ReadTag(&required) != nullptr; }

    template <class T>
    std::unique_ptr<T> ReadObjectAs()
    {
        std::unique_ptr<CObject> object = ReadObject(&T::runtimeClass);
        return std::unique_ptr<T>(static_cast<T*>(object.release()));
    }

    // Reads or writes any field by the archive's direction.
    template <class T>
    CArchive& Exchange(T& value)
    {
        if (m_storing)
            *this << value;
        else
            *this >> value;
        return *this;
    }

private:
    explicit CArchive(bool storing) : m_storing(storing) {}

    [[noreturn]] static void ThrowWrongDirection(const char* direction);
    void Require(qint64 count, const char* what) const;
    void RequireStoring() const
    {
        if (!m_storing) [[unlikely]]
            ThrowWrongDirection("storing");
    }
    void RequireLoading() const
    {
        if (m_storing) [[unlikely]]
            ThrowWrongDirection("loading");
    }
    // Drains when fewer than count bytes are free, so that a field of count bytes fits.
    void MakeRoom(qsizetype count)
    {
        RequireStoring();
        if (WRITE_PIECE - m_pendingCount < count) [[unlikely]]
            Drain();
    }
    // Every field is copied whole into the pending bytes, little-endian.
    template <class T>
    void Put(T v)
    {
        MakeRoom(qsizetype(sizeof(T)));
        char* target = m_pending.get() + m_pendingCount;
        std::memcpy(target, &v, sizeof(T));
        if constexpr (std::endian::native == std::endian::big)
            std::reverse(target, target + sizeof(T));
        m_pendingCount += qsizetype(sizeof(T));
    }
    void Append(const char* bytes, qsizetype count);
    // Moves the pending bytes to the kept data or the writer.
    void Drain();
    // Makes sure that the window holds the next count bytes, which the source must still
    // have.
    void Want(qsizetype count, const char* what)
    {
        RequireLoading();
        if (m_windowSize - m_position < count) [[unlikely]]
            Refill(count, what);
    }
    // Reads on from the reader until the window holds count unread bytes.
    void Refill(qsizetype count, const char* what);
    template <class T>
    T Get(const char* what)
    {
        Want(qsizetype(sizeof(T)), what);
        const char* source = m_window + m_position;
        m_position += qsizetype(sizeof(T));
        return Decode<T>(source);
    }
    // The next count bytes of the source, consumed, into target (which may be larger
    // than the window).
    void CopyOut(char* target, qsizetype count, const char* what);
    // What an empty string reads as: empty but not null, as a string made for no characters
    // is. It holds no buffer, so copying it costs no count.
    static const QString EMPTY_STRING;
    // Whether the window's next bytes are a whole empty string of UTF-16 text: 0xFF, the
    // wide mark and the length 0.
    bool NextIsEmptyWideString() const
    {
        if constexpr (std::endian::native != std::endian::little)
            return false;
        if (m_storing || m_windowSize - m_position < qsizetype(sizeof(std::uint32_t)))
            return false;
        std::uint32_t start = 0;
        std::memcpy(&start, m_window + m_position, sizeof(start));
        return start == EMPTY_WIDE_STRING;
    }
    CArchive& ReadString(QString& v);
    CArchive& WriteString(const QString& v);
    std::uint32_t ReadStringLength(bool& wide);
    const CRuntimeClass* ReadClassRecord();
    // The class of the object that the next tag announces, counted as an object; null for
    // the null tag.
    const CRuntimeClass* ReadTag(const CRuntimeClass* required);

    bool m_storing;
    // Storing: the bytes kept. Loading: the whole source, or the window of it that the
    // reader filled.
    QByteArray m_data;

    // Loading: the bytes of the source in memory (m_data's), of which those before the
    // position have been read; the window starts at that offset of the source.
    const char* m_window = nullptr;
    qsizetype m_windowSize = 0;
    qsizetype m_position = 0;
    qint64 m_windowStart = 0;
    qint64 m_sourceSize = 0;
    Reader m_reader;
    // The window of a reader's source, a block of the small-block pool's arrays: one job
    // opened after another takes the same memory again instead of fresh pages.
    struct WindowRelease {
        void operator()(char* window) const noexcept;
    };
    std::unique_ptr<char[], WindowRelease> m_readWindow;

    // Storing: the bytes not yet moved to the data or the writer. Fields are copied
    // here, since appending a few bytes at a time to the data costs far more.
    std::unique_ptr<char[]> m_pending;
    qsizetype m_pendingCount = 0;
    Writer m_writer;
    bool m_writeFailed = false;
    // Storing: where WriteBytes puts the bytes instead of writing them; null to write them.
    std::vector<QByteArray>* m_bytesAside = nullptr;

    // One counter for classes and objects; index 0 stands for null.
    std::uint32_t m_mapCount = 1;
    std::map<const CRuntimeClass*, std::uint32_t> m_storedClasses;
    std::map<std::uint32_t, const CRuntimeClass*> m_loadedClasses;
};

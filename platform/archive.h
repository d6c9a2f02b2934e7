#pragma once

#include "platform/object.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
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
// by piece, or it loads from a byte buffer it was given. Every read checks the remaining
// bytes first; nothing is allocated from a count or length read from the data before the
// data for it are known to be there.
class CArchive {
public:
    // Takes the next piece of a storing archive's bytes; answers false when it could not.
    using Writer = std::function<bool(const char* bytes, qsizetype count)>;

    static CArchive ForStoring();
    // Stores without keeping the bytes: the writer gets them in pieces of at most
    // WRITE_PIECE bytes (or a longer block written at once), and the last piece on Flush.
    static CArchive ForStoringTo(Writer writer);
    static CArchive ForLoading(QByteArray data);

    static constexpr qsizetype WRITE_PIECE = 1 << 16;

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }

    // Storing in memory: the bytes stored so far. Loading: the bytes being read.
    const QByteArray& Data();
    // Storing to a writer: hands it what is still held back. False when a write failed,
    // now or before.
    bool Flush();
    // Bytes not yet read.
    qsizetype Remaining() const { return m_data.size() - m_position; }
    // Loading only: the next count bytes, consumed.
    QByteArray ReadBytes(qsizetype count);
    void WriteBytes(const QByteArray& bytes);

    CArchive& operator<<(std::uint8_t v);
    CArchive& operator<<(std::uint16_t v);
    CArchive& operator<<(std::int16_t v);
    CArchive& operator<<(std::uint32_t v);
    CArchive& operator<<(std::int32_t v);
    CArchive& operator<<(double v);
    CArchive& operator<<(float v);
    CArchive& operator<<(const QString& v);

    CArchive& operator>>(std::uint8_t& v);
    CArchive& operator>>(std::uint16_t& v);
    CArchive& operator>>(std::int16_t& v);
    CArchive& operator>>(std::uint32_t& v);
    CArchive& operator>>(std::int32_t& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(QString& v);

    // Element count of an object array: a word below 0xFFFF, else 0xFFFF and a dword.
    void WriteCount(std::uint32_t count);
    std::uint32_t ReadCount();

    // Writes a class-tagged object (null writes the null tag).
    void WriteObject(const CObject* object);
    // Reads a class-tagged object; null for the null tag. When required is given, any
    // other class fails the read with badClass. The caller owns the result.
    std::unique_ptr<CObject> ReadObject(const CRuntimeClass* required = nullptr);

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

    void Require(qsizetype count, const char* what) const;
    void RequireStoring() const;
    void RequireLoading() const;
    template <class T> void Put(T v);
    void Append(const char* bytes, qsizetype count);
    // Moves the pending bytes to the kept data or the writer.
    void Drain();
    template <class T> T Get(const char* what);
    std::uint32_t ReadStringLength(bool& wide);
    const CRuntimeClass* ReadClassRecord();

    bool m_storing;
    QByteArray m_data;
    qsizetype m_position = 0;

    // Storing: the bytes not yet moved to the data or the writer. Fields are copied
    // here, since appending a few bytes at a time to the data costs far more.
    std::unique_ptr<char[]> m_pending;
    qsizetype m_pendingCount = 0;
    Writer m_writer;
    bool m_writeFailed = false;

    // One counter for classes and objects; index 0 stands for null.
    std::uint32_t m_mapCount = 1;
    std::map<const CRuntimeClass*, std::uint32_t> m_storedClasses;
    std::map<std::uint32_t, const CRuntimeClass*> m_loadedClasses;
};

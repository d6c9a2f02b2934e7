#pragma once

#include <dl_writer_ascii.h>

#include <QByteArray>

#include <string>

// dxflib's ASCII DXF writer with its output collected in memory instead of a file stream,
// so that the exporter can check and place the finished file itself (dxflib's own stream
// hides write errors). Every group dxflib writes passes through the four overrides:
// hexadecimal numbers reach them as text. Group codes are right-aligned in three
// places, as dxflib writes them.
class CDxfByteWriter : public DL_WriterA {
public:
    // The base class opens no file for the empty name; nothing is written outside memory.
    explicit CDxfByteWriter(DL_Codes::version version);

    // A real as dxflib writes it (16 decimals, trailing zeros cut to one), or where that
    // would not read back as the same value, its shortest exact decimals; never through
    // dxflib's fixed buffer, which a value of 1e300 overruns.
    void dxfReal(int gc, double value) const override;
    void dxfInt(int gc, int value) const override;
    void dxfString(int gc, const char* value) const override;
    void dxfString(int gc, const std::string& value) const override;

    const QByteArray& Bytes() const { return m_bytes; }
    void Append(const QByteArray& bytes) { m_bytes.append(bytes); }

private:
    void AppendGroup(int gc, const char* value, qsizetype length) const;

    mutable QByteArray m_bytes;
};

/*
 * Collects the DXF groups dxflib writes into one in-memory byte array, each as a code line and a
 * value line. Reals get fixed notation with 16 decimals and trailing zeros trimmed; if that text
 * would not read back as the same double, the shortest exact fixed form is written instead.
 * Non-finite reals go out as text, and integers and strings pass straight to AppendGroup.
 */
#include "document/exchange/dxfbytewriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {
// Room for every finite double in fixed notation: 309 digits before the point, 16 after,
// a sign and the point.
constexpr std::size_t REAL_TEXT_SIZE = 400;
constexpr int DXFLIB_DECIMALS = 16;

// Cuts the zeros after the last other decimal, keeping one decimal, as dxflib does.
std::size_t TrimmedLength(const char* text, std::size_t length)
{
    const char* point = static_cast<const char*>(std::memchr(text, '.', length));
    if (point == nullptr)
        return length;
    // One decimal is always kept: "2.0000" gives end 3, so "2.0"; "1.2500" grows end to 4, so
    // "1.25".
    std::size_t end = std::size_t(point - text) + 2;
    for (std::size_t i = end; i < length; ++i) {
        if (text[i] != '0')
            end = i + 1;
    }
    // Keeps end inside the text when the point is its last character.
    return std::min(end, length);
}

bool ReadsBackAs(const char* text, std::size_t length, double value)
{
    double read = 0.0;
    const auto [end, error] = std::from_chars(text, text + length, read);
    // The whole text must be consumed and give exactly the same double.
    return error == std::errc() && end == text + length && read == value;
}
} // namespace

CDxfByteWriter::CDxfByteWriter(DL_Codes::version version) : DL_WriterA("", version) {}

void CDxfByteWriter::dxfReal(int gc, double value) const
{
    std::array<char, REAL_TEXT_SIZE> text{};
    if (!std::isfinite(value)) {
        // No entity holds one; written as dxflib's format would, without its buffer.
        dxfString(gc, value != value ? "nan" : value < 0.0 ? "-inf" : "inf");
        return;
    }
    auto written = std::to_chars(text.begin(), text.end(), value, std::chars_format::fixed, DXFLIB_DECIMALS);
    std::size_t length = TrimmedLength(text.data(), std::size_t(written.ptr - text.begin()));
    if (!ReadsBackAs(text.data(), length, value)) {
        // Without a precision, to_chars gives the shortest fixed text that reads back exactly.
        written = std::to_chars(text.begin(), text.end(), value, std::chars_format::fixed);
        length = std::size_t(written.ptr - text.begin());
    }
    AppendGroup(gc, text.data(), qsizetype(length));
}

void CDxfByteWriter::dxfInt(int gc, int value) const
{
    const QByteArray text = QByteArray::number(value);
    AppendGroup(gc, text.constData(), text.size());
}

void CDxfByteWriter::dxfString(int gc, const char* value) const
{
    AppendGroup(gc, value, qsizetype(std::strlen(value)));
}

void CDxfByteWriter::dxfString(int gc, const std::string& value) const
{
    AppendGroup(gc, value.data(), qsizetype(value.size()));
}

void CDxfByteWriter::AppendGroup(int gc, const char* value, qsizetype length) const
{
    // Code 8 becomes "  8", code 10 " 10".
    m_bytes.append(QByteArray::number(gc).rightJustified(3, ' '));
    m_bytes.append('\n');
    m_bytes.append(value, length);
    m_bytes.append('\n');
}

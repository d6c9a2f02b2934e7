#include "document/exchange/dxfgroupreader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <string>

namespace {

// fgets reads into 1024 bytes: 1022 bytes and the line end fit whole.
constexpr qsizetype MAX_LINE_LENGTH = 1022;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The place of the first line end or NUL byte among the first count bytes; count when
// there is none. Eight bytes are looked at together: a byte that is zero, in the word or
// in the word XOR line ends, sets the top bit of its byte in the mask, and the lowest
// such bit is exact (a borrow only spoils the bytes above it).
qsizetype FindLineEndOrNul(const char* bytes, qsizetype count)
{
    static_assert(std::endian::native == std::endian::little);
    constexpr std::uint64_t ONES = 0x0101010101010101ull;
    constexpr std::uint64_t HIGHS = 0x8080808080808080ull;
    constexpr std::uint64_t LINE_ENDS = 0x0a0a0a0a0a0a0a0aull;
    qsizetype i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        const std::uint64_t ends = word ^ LINE_ENDS;
        const std::uint64_t found = (((word - ONES) & ~word) | ((ends - ONES) & ~ends)) & HIGHS;
        if (found != 0)
            return i + std::countr_zero(found) / 8;
    }
    while (i < count && bytes[i] != '\n' && bytes[i] != '\0')
        ++i;
    return i;
}

// The length of the line without the line-end characters at its end.
qsizetype WithoutLineEnds(const char* line, qsizetype length)
{
    while (length > 0 && IsLineEnd(line[length - 1]))
        --length;
    return length;
}

} // namespace

// Most code lines are a few digits, with blanks before them in some files: those are read
// here, anything else as dxflib reads it.
int CDxfGroupReader::CodeOf(QByteArrayView line)
{
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p < end && IsBlank(*p))
        ++p;
    const char* const digits = p;
    int code = 0;
    while (p < end && p - digits < 9 && *p >= '0' && *p <= '9')
        code = code * 10 + (*p++ - '0');
    return p > digits && p == end ? code : DxfToInt(DxfTrimmed(line));
}

int DxfToInt(QByteArrayView text)
{
    // Most codes and counts are a few plain digits; anything else goes to strtol.
    if (!text.isEmpty() && text.size() <= 9) {
        int value = 0;
        qsizetype digits = 0;
        for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits)
            value = value * 10 + (text[digits] - '0');
        if (digits == text.size())
            return value;
    }
    const std::string copy(text.data(), std::size_t(text.size()));
    return static_cast<int>(std::strtol(copy.c_str(), nullptr, 10));
}

QByteArrayView DxfTrimmed(QByteArrayView text)
{
    while (!text.isEmpty() && (IsBlank(text.back()) || IsLineEnd(text.back())))
        text.chop(1);
    while (!text.isEmpty() && IsBlank(text.front()))
        text = text.sliced(1);
    return text;
}

bool CDxfGroupReader::NextLine(QByteArrayView& line, bool& startsWithNul, bool& endsWithNewline)
{
    const qsizetype left = m_text.size() - m_pos;
    if (left <= 0)
        return false;
    // A line end further than the longest line would come too late, so the search stops
    // there.
    const char* start = m_text.data() + m_pos;
    const qsizetype limit = std::min(left, MAX_LINE_LENGTH + 1);
    qsizetype length = FindLineEndOrNul(start, limit);
    qsizetype nul = -1;
    if (length < limit && start[length] == '\0') {
        nul = length;
        const void* newline = std::memchr(start + length, '\n', std::size_t(limit - length));
        length = newline ? static_cast<const char*>(newline) - start : limit;
    }
    if (length > MAX_LINE_LENGTH) {
        m_metLongLine = true;
        return false;
    }
    endsWithNewline = length < left;
    startsWithNul = nul == 0;
    // The line as dxflib keeps it: up to the first NUL byte, without line-end characters.
    line = QByteArrayView(start, WithoutLineEnds(start, nul < 0 ? length : nul));
    m_pos += endsWithNewline ? length + 1 : length;
    return true;
}

// Most groups are two short lines without NUL bytes far from the end of the text: those
// are read here at once, anything else line by line as dxflib reads it.
bool CDxfGroupReader::NextPlain()
{
    if (m_text.size() - m_pos <= 2 * (MAX_LINE_LENGTH + 1))
        return false;
    const char* const codeLine = m_text.data() + m_pos;
    const qsizetype codeLength = FindLineEndOrNul(codeLine, MAX_LINE_LENGTH + 1);
    if (codeLength > MAX_LINE_LENGTH || codeLine[codeLength] != '\n')
        return false;
    const char* const valueLine = codeLine + codeLength + 1;
    const qsizetype valueLength = FindLineEndOrNul(valueLine, MAX_LINE_LENGTH + 1);
    if (valueLength > MAX_LINE_LENGTH || valueLine[valueLength] != '\n')
        return false;
    m_code = CodeOf(QByteArrayView(codeLine, WithoutLineEnds(codeLine, codeLength)));
    m_value = QByteArrayView(valueLine, WithoutLineEnds(valueLine, valueLength));
    m_pos += codeLength + valueLength + 2;
    return true;
}

bool CDxfGroupReader::Next()
{
    if (NextPlain())
        return true;
    QByteArrayView line;
    bool nul = false;
    bool newline = false;
    if (!NextLine(line, nul, newline))
        return false;
    if (!nul)
        m_code = CodeOf(line);
    if (!newline)
        return false; // fgets met the end of the text: the value is never read
    if (NextLine(line, nul, newline)) {
        if (!nul)
            m_value = line;
    } else if (m_metLongLine) {
        return false;
    }
    return true;
}

#include "document/exchange/dxfgroupreader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// fgets reads into 1024 bytes: 1022 bytes and the line end fit whole.
constexpr qsizetype MAX_LINE_LENGTH = 1022;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The line up to its first NUL byte, without line-end characters at the end: a value
// line as dxflib keeps it.
QByteArrayView ValueText(QByteArrayView line)
{
    if (const void* nul = std::memchr(line.data(), '\0', std::size_t(line.size())))
        line = line.first(static_cast<const char*>(nul) - line.data());
    while (!line.isEmpty() && IsLineEnd(line.back()))
        line.chop(1);
    return line;
}

} // namespace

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

bool CDxfGroupReader::NextLine(QByteArrayView& line, bool& endsWithNewline)
{
    const qsizetype left = m_text.size() - m_pos;
    if (left <= 0)
        return false;
    // A line end further than the longest line would come too late, so the search stops there.
    const char* start = m_text.data() + m_pos;
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', std::size_t(std::min(left, MAX_LINE_LENGTH + 1))));
    const qsizetype length = newline ? newline - start : left;
    if (length > MAX_LINE_LENGTH) {
        m_metLongLine = true;
        return false;
    }
    endsWithNewline = newline != nullptr;
    line = QByteArrayView(start, length + (newline ? 1 : 0));
    m_pos += line.size();
    return true;
}

bool CDxfGroupReader::Next()
{
    QByteArrayView line;
    bool newline = false;
    if (!NextLine(line, newline))
        return false;
    if (!line.startsWith('\0'))
        m_codeText = DxfTrimmed(ValueText(line));
    if (!newline)
        return false; // fgets met the end of the text: the value is never read
    if (NextLine(line, newline)) {
        if (!line.startsWith('\0'))
            m_value = ValueText(line);
    } else if (m_metLongLine) {
        return false;
    }
    m_code = DxfToInt(m_codeText);
    return true;
}

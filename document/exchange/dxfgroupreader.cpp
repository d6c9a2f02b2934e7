#include "document/exchange/dxfgroupreader.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// fgets reads into 1024 bytes: 1022 bytes and the line end fit whole.
constexpr qsizetype MAX_LINE_LENGTH = 1022;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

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

bool CDxfGroupReader::NextLine(QByteArrayView& line, bool& startsWithNul, bool& endsWithNewline)
{
    const qsizetype left = m_text.size() - m_pos;
    if (left <= 0)
        return false;
    // One look at each byte finds the line end and the first NUL byte; a line end further
    // than the longest line would come too late, so the search stops there.
    const char* start = m_text.data() + m_pos;
    const qsizetype limit = std::min(left, MAX_LINE_LENGTH + 1);
    qsizetype length = 0;
    qsizetype nul = -1;
    for (; length < limit && start[length] != '\n'; ++length) {
        if (start[length] == '\0' && nul < 0)
            nul = length;
    }
    if (length > MAX_LINE_LENGTH) {
        m_metLongLine = true;
        return false;
    }
    endsWithNewline = length < left;
    startsWithNul = nul == 0;
    // The line as dxflib keeps it: up to the first NUL byte, without line-end characters.
    qsizetype kept = nul < 0 ? length : nul;
    while (kept > 0 && IsLineEnd(start[kept - 1]))
        --kept;
    line = QByteArrayView(start, kept);
    m_pos += endsWithNewline ? length + 1 : length;
    return true;
}

bool CDxfGroupReader::Next()
{
    QByteArrayView line;
    bool nul = false;
    bool newline = false;
    if (!NextLine(line, nul, newline))
        return false;
    if (!nul)
        m_codeText = DxfTrimmed(line);
    if (!newline)
        return false; // fgets met the end of the text: the value is never read
    if (NextLine(line, nul, newline)) {
        if (!nul)
            m_value = line;
    } else if (m_metLongLine) {
        return false;
    }
    m_code = DxfToInt(m_codeText);
    return true;
}

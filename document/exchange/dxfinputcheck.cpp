#include "document/exchange/dxfinputcheck.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// dxflib reads lines with fgets into 1024 bytes: 1022 bytes and the line end fit whole.
constexpr qsizetype MAX_LINE_LENGTH = 1022;

enum class ObjectKind { Other, Polyline, LwPolyline, Spline, Leader };

ObjectKind KindOf(QByteArrayView type)
{
    if (type == "LWPOLYLINE")
        return ObjectKind::LwPolyline;
    if (type == "POLYLINE")
        return ObjectKind::Polyline;
    if (type == "SPLINE")
        return ObjectKind::Spline;
    if (type == "LEADER")
        return ObjectKind::Leader;
    return ObjectKind::Other;
}

// The line as dxflib keeps it: up to the first NUL byte, without blanks and tabs at the
// start and without line-end characters, blanks and tabs at the end.
QByteArrayView Stripped(QByteArrayView line)
{
    if (const qsizetype nul = line.indexOf('\0'); nul >= 0)
        line = line.first(nul);
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    const auto isTrailing = [&](char c) { return isBlank(c) || c == '\r' || c == '\n'; };
    while (!line.isEmpty() && isTrailing(line.back()))
        line.chop(1);
    while (!line.isEmpty() && isBlank(line.front()))
        line = line.sliced(1);
    return line;
}

// dxflib's integer reading: strtol, then narrowed to int.
int ToInt(QByteArrayView text)
{
    const std::string copy(text.data(), std::size_t(text.size()));
    return static_cast<int>(std::strtol(copy.c_str(), nullptr, 10));
}

// Splits the text into lines as fgets returns them; a line that fgets would not read
// whole is reported by tooLong.
class LineReader {
public:
    explicit LineReader(const QByteArray& text) : m_text(text) {}
    // The next line with its line end; false at the end of the text.
    bool Next(QByteArrayView& line, bool& endsWithNewline)
    {
        if (m_pos >= m_text.size())
            return false;
        const qsizetype newline = m_text.indexOf('\n', m_pos);
        const qsizetype end = newline < 0 ? m_text.size() : newline + 1;
        line = QByteArrayView(m_text).sliced(m_pos, end - m_pos);
        endsWithNewline = newline >= 0;
        m_pos = end;
        return true;
    }
    bool AtEnd() const { return m_pos >= m_text.size(); }

private:
    const QByteArray& m_text;
    qsizetype m_pos = 0;
};

// The state of dxflib's lightweight-polyline array that decides where a bulge is stored,
// and the largest array count of the current object.
class ArrayState {
public:
    // False when the group would make dxflib allocate a negative count or store a bulge
    // before the first vertex.
    bool Group(ObjectKind kind, int code, QByteArrayView value)
    {
        ++m_groups;
        if (kind == ObjectKind::LwPolyline)
            return LwPolylineGroup(code, value);
        const bool isCount = (kind == ObjectKind::Spline && code >= 72 && code <= 74)
                             || (kind == ObjectKind::Leader && code == 76);
        return !isCount || Count(value);
    }
    // False when a count of the object exceeds its number of groups.
    bool EndObject(ObjectKind kind)
    {
        const bool fits = m_largestCount <= m_groups;
        if (kind == ObjectKind::Polyline || kind == ObjectKind::LwPolyline)
            m_maxVertices = std::min(m_maxVertices, m_vertexIndex + 1);
        m_groups = 0;
        m_largestCount = 0;
        return fits;
    }

private:
    bool Count(QByteArrayView value)
    {
        const int count = ToInt(value);
        m_largestCount = std::max<std::int64_t>(m_largestCount, count);
        return count >= 0;
    }
    bool LwPolylineGroup(int code, QByteArrayView value)
    {
        if (code == 90) {
            m_maxVertices = ToInt(value);
            m_vertexIndex = -1;
            return Count(value);
        }
        if (code == 10 && m_vertexIndex < m_maxVertices - 1)
            ++m_vertexIndex;
        return code != 42 || m_vertexIndex >= m_maxVertices || m_vertexIndex >= 0;
    }

    std::int64_t m_maxVertices = 0;
    std::int64_t m_vertexIndex = 0;
    std::int64_t m_groups = 0;
    std::int64_t m_largestCount = 0;
};

} // namespace

bool IsReadableDxf(const QByteArray& text)
{
    LineReader reader(text);
    ArrayState arrays;
    ObjectKind kind = ObjectKind::Other;
    // fgets leaves the previous text in place for a line that starts with a NUL byte, and
    // for the value of a code line that ends the text.
    QByteArrayView codeText;
    QByteArrayView valueText;
    QByteArrayView line;
    bool newline = false;
    while (reader.Next(line, newline)) {
        if (line.size() - (newline ? 1 : 0) > MAX_LINE_LENGTH)
            return false;
        if (!line.startsWith('\0'))
            codeText = Stripped(line);
        if (!newline)
            break; // fgets met the end: the value is never read
        if (reader.Next(line, newline)) {
            if (line.size() - (newline ? 1 : 0) > MAX_LINE_LENGTH)
                return false;
            if (!line.startsWith('\0'))
                valueText = Stripped(line);
        }
        const int code = ToInt(codeText);
        if (code == 0 || code == 9) {
            if (!arrays.EndObject(kind))
                return false;
            kind = KindOf(valueText);
        } else if (code != 999 && !arrays.Group(kind, code, valueText)) {
            return false;
        }
    }
    return arrays.EndObject(kind);
}

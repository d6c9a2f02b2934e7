#include "document/exchange/dxfinputcheck.h"

#include <algorithm>
#include <string_view>

CDxfInputCheck::ObjectKind CDxfInputCheck::KindOf(QByteArrayView type)
{
    // Views compare their lengths before their bytes.
    using namespace std::string_view_literals;
    const std::string_view name(type.data(), std::size_t(type.size()));
    if (name == "LWPOLYLINE"sv)
        return ObjectKind::LwPolyline;
    if (name == "POLYLINE"sv)
        return ObjectKind::Polyline;
    if (name == "SPLINE"sv)
        return ObjectKind::Spline;
    if (name == "LEADER"sv)
        return ObjectKind::Leader;
    return ObjectKind::Other;
}

bool CDxfInputCheck::Accept(const CDxfGroupReader& reader)
{
    const int code = reader.Code();
    if (code == 0 || code == 9) {
        EndObject();
        m_kind = KindOf(DxfTrimmed(reader.Value()));
        return true;
    }
    if (code == 999)
        return true;
    ++m_groups;
    if (m_kind == ObjectKind::LwPolyline)
        return LwPolylineGroup(reader, code);
    const bool isCount = (m_kind == ObjectKind::Spline && code >= 72 && code <= 74)
                         || (m_kind == ObjectKind::Leader && code == 76);
    return !isCount || CountFits(reader, DxfToInt(DxfTrimmed(reader.Value())));
}

void CDxfInputCheck::EndObject()
{
    // dxflib keeps its lightweight-polyline array from object to object, cut to the
    // vertices a polyline has read.
    if (m_kind == ObjectKind::Polyline || m_kind == ObjectKind::LwPolyline)
        m_maxVertices = std::min(m_maxVertices, m_vertexIndex + 1);
    m_groups = 0;
    m_objectGroups = -1;
}

bool CDxfInputCheck::LwPolylineGroup(const CDxfGroupReader& reader, int code)
{
    if (code == 90) {
        const int count = DxfToInt(DxfTrimmed(reader.Value()));
        m_maxVertices = count;
        m_vertexIndex = -1;
        return CountFits(reader, count);
    }
    if (code == 10 && m_vertexIndex < m_maxVertices - 1)
        ++m_vertexIndex;
    return code != 42 || m_vertexIndex >= m_maxVertices || m_vertexIndex >= 0;
}

bool CDxfInputCheck::CountFits(const CDxfGroupReader& reader, int count)
{
    if (count < 0)
        return false;
    if (m_objectGroups < 0) {
        // The groups left in the object: up to the next code 0 or 9 or the end of the text.
        CDxfGroupReader ahead = reader;
        std::int64_t left = 0;
        while (ahead.Next() && ahead.Code() != 0 && ahead.Code() != 9) {
            if (ahead.Code() != 999)
                ++left;
        }
        // A line too long ahead refuses the text; better now than after the count.
        if (ahead.MetLongLine())
            return false;
        m_objectGroups = m_groups + left;
    }
    return count <= m_objectGroups;
}

bool IsReadableDxf(const QByteArray& text)
{
    CDxfGroupReader reader(text);
    CDxfInputCheck check;
    while (reader.Next()) {
        if (!check.Accept(reader))
            return false;
    }
    return !reader.MetLongLine();
}

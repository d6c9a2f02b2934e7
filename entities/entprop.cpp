#include "entities/entprop.h"

#include "foundation/nametable.h"

#include <cassert>
#include <cstdint>

IMPLEMENT_SERIAL(CEntProp, 1)

CEntProp::CEntProp() : CEntProp(-1, -1, -1) {}

CEntProp::CEntProp(int color, int width, int style) : m_color(color), m_width(width), m_style(style)
{
    for (int i = 0; i < GetAttributeCount(); ++i)
        m_values.append(QString());
}

void CEntProp::Set(int color, int width, int style)
{
    m_color = color;
    m_width = width;
    m_style = style;
}

void CEntProp::Copy(const CEntProp& other)
{
    Set(other.m_color, other.m_width, other.m_style);
    m_values = other.m_values;
}

int CEntProp::GetAttributeCount() { return CountEntries(g_cncAttributeNames); }

QString CEntProp::GetAttributeName(int i)
{
    if (i < 0 || i >= GetAttributeCount())
        return {};
    return LookupNameByValue(i, g_cncAttributeNames);
}

QString CEntProp::GetAttributeValue(int i) const
{
    if (i < 0 || i >= GetAttributeCount() || i >= m_values.size())
        return {};
    return m_values[i];
}

void CEntProp::SetAttributeValue(int i, const QString& text)
{
    assert(i >= 0 && i < GetAttributeCount());
    m_values[i] = text.trimmed();
}

void CEntProp::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        archive << std::int32_t(m_color) << std::int32_t(m_width) << std::int32_t(m_style)
                << std::int32_t(m_values.size());
        for (const QString& value : m_values)
            archive << value;
        return;
    }

    std::int32_t color = 0;
    std::int32_t width = 0;
    std::int32_t style = 0;
    std::int32_t count = 0;
    archive >> color >> width >> style >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::badData, "Negative value count in a property record");
    QStringList values;
    for (std::int32_t i = 0; i < count; ++i) {
        QString value;
        archive >> value;
        values.append(value);
    }
    while (values.size() < GetAttributeCount())
        values.append(QString());
    Set(color, width, style);
    m_values = values;
}

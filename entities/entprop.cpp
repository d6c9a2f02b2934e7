#include "entities/entprop.h"

#include "foundation/nametable.h"

#include <cassert>
#include <cstdint>
#include <utility>

IMPLEMENT_SERIAL(CEntProp, 1)

namespace {
// An empty value for every attribute. Nearly every entity has only these, so they all
// share this one list (a copy of it is only a reference) instead of each making its own.
const QStringList& EmptyValues()
{
    static const QStringList values(CEntProp::GetAttributeCount(), QString());
    return values;
}
} // namespace

CEntProp::CEntProp() : CEntProp(-1, -1, -1) {}

CEntProp::CEntProp(int color, int width, int style)
    : m_color(color), m_width(width), m_style(style), m_values(EmptyValues())
{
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

int CEntProp::GetAttributeCount()
{
    // Asked for every entity a job loads: the table is counted once.
    static const int count = CountEntries(g_cncAttributeNames);
    return count;
}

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
        for (const QString& value : std::as_const(m_values)) // a shared list stays shared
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
    // Values are only gathered from the first one that is not empty; a record of empty
    // values alone shares the list of empty values where it has no more than that.
    QStringList values;
    for (std::int32_t i = 0; i < count; ++i) {
        QString value;
        archive >> value;
        if (values.isEmpty() && value.isEmpty())
            continue;
        if (values.isEmpty())
            values.fill(QString(), i);
        values.append(std::move(value));
    }
    Set(color, width, style);
    if (values.isEmpty() && count <= GetAttributeCount()) {
        // A new entity's record shares them already; assigning would still count twice.
        if (!m_values.isSharedWith(EmptyValues()))
            m_values = EmptyValues();
        return;
    }
    if (values.isEmpty())
        values = QStringList(count, QString());
    while (values.size() < GetAttributeCount())
        values.append(QString());
    m_values = std::move(values);
}

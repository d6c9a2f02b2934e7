#include "entities/entprop.h"

#include "foundation/nametable.h"

#include <cassert>
#include <cstdint>
#include <utility>

IMPLEMENT_SERIAL(CEntProp, 1)

const QStringList& CEntProp::EmptyValues()
{
    static const QStringList values(GetAttributeCount(), QString());
    return values;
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
    if (m_values.isEmpty())
        m_values = EmptyValues();
    m_values[i] = text.trimmed();
}

void CEntProp::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        const bool noValues = m_values.isEmpty();
        archive << std::int32_t(m_color) << std::int32_t(m_width) << std::int32_t(m_style)
                << std::int32_t(noValues ? GetAttributeCount() : m_values.size());
        if (noValues) {
            for (int i = 0; i < GetAttributeCount(); ++i)
                archive.WriteEmptyString();
        }
        for (const QString& value : std::as_const(m_values))
            archive << value;
        return;
    }

    std::int32_t color = 0;
    std::int32_t width = 0;
    std::int32_t style = 0;
    std::int32_t count = 0;
    archive.ReadFields(color, width, style, count);
    if (count < 0)
        throw CArchiveException(CArchiveException::badData, "Negative value count in a property record");
    // Values are only gathered from the first one that is not empty; a record of empty
    // values alone holds no list where it has no more values than attributes.
    QStringList values;
    for (std::int32_t i = 0; i < count; ++i) {
        if (values.isEmpty() && archive.SkipEmptyString())
            continue;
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
        // A new entity's record holds no list already; clearing would still call out.
        if (!m_values.isEmpty())
            m_values = QStringList();
        return;
    }
    if (values.isEmpty())
        values = QStringList(count, QString());
    while (values.size() < GetAttributeCount())
        values.append(QString());
    m_values = std::move(values);
}

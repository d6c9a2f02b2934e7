/*
 * Implements CEntProp, the display fields plus a CNC value list that stays null until a value is
 * set. Reads through GetAttributeValues return one shared static list of empty texts. The first
 * SetAttributeValue makes a private full-size list, and copies duplicate the list so that no two
 * objects share one. Loading turns a record holding only empty values back into a null list.
 */
#include "entities/entprop.h"

#include "foundation/nametable.h"

#include <cassert>
#include <cstdint>
#include <utility>

namespace {
RarePtr<QStringList> CopyOf(const RarePtr<QStringList>& values)
{
    // A deep copy, so no two objects share a list.
    return values == nullptr ? nullptr : MakeRare<QStringList>(*values);
}
} // namespace

CEntProp::CEntProp(const CEntProp& other)
    : m_values(CopyOf(other.m_values)), m_color(other.m_color), m_width(other.m_width), m_style(other.m_style)
{
}

CEntProp& CEntProp::operator=(const CEntProp& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

const QStringList& CEntProp::EmptyValues()
{
    // Built once, with one empty text per attribute.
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
    m_values = CopyOf(other.m_values);
}

QString CEntProp::GetAttributeName(int i)
{
    if (i < 0 || i >= GetAttributeCount())
        return {};
    return LookupNameByValue(i, g_cncAttributeNames);
}

QString CEntProp::GetAttributeValue(int i) const
{
    // An index out of range, or no list yet, gives an empty text.
    if (i < 0 || i >= GetAttributeCount() || m_values == nullptr || i >= m_values->size())
        return {};
    return (*m_values)[i];
}

void CEntProp::SetAttributeValue(int i, const QString& text)
{
    assert(i >= 0 && i < GetAttributeCount());
    // The first value set makes a full list of empties to write into.
    if (m_values == nullptr)
        m_values = MakeRare<QStringList>(EmptyValues());
    (*m_values)[i] = text.trimmed();
}

void CEntProp::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        const QStringList& values = GetAttributeValues();
        // With no list held, the shared empty list is written, so the count and the values are
        // always stored.
        archive << std::int32_t(m_color) << std::int32_t(m_width) << std::int32_t(m_style)
                << std::int32_t(values.size());
        for (const QString& value : values)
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
    // Nearly every record: an empty value for every attribute.
    if (count == GetAttributeCount() && archive.SkipEmptyStrings(count)) {
        // Reached when SkipEmptyStrings accepted all count values as empty; no strings are built
        // and no list is kept.
        Set(color, width, style);
        m_values.reset();
        return;
    }
    // Values are only gathered from the first one that is not empty; a record of empty
    // values alone holds no list where it has no more values than attributes.
    QStringList values;
    // Example: for the values "", "x", "" the first is skipped, at "x" (i 1) one empty is filled
    // in before it, and the last is appended, giving "", "x", "".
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
    // A record of only empty values keeps no list unless it had more values than attributes, in
    // which case it keeps that many empties.
    if (values.isEmpty() && count <= GetAttributeCount()) {
        m_values.reset();
        return;
    }
    if (values.isEmpty())
        values = QStringList(count, QString());
    // Pads a shorter record up to the attribute count.
    while (values.size() < GetAttributeCount())
        values.append(QString());
    m_values = MakeRare<QStringList>(std::move(values));
}

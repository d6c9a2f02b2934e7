#pragma once

#include "foundation/nametable.h"
#include "foundation/rareptr.h"
#include "platform/archive.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

// The display properties of an entity or a layer (colour, line width, line style; -1
// leaves the value to the layer) and the CNC attribute values that travel with an
// entity into the NC job file, one text per attribute of g_cncAttributeNames.
//
// Stored as plain fields inside its owner, never with a class tag:
// colour, width, style (int32), the value count (int32), the values (strings).
//
// Every entity holds one, so it is kept small: no class of its own in an archive, and
// the values out of line, as nearly every record has none.
class CEntProp {
public:
    // Colour, width and style -1; an empty value for every attribute.
    CEntProp() = default;
    CEntProp(int color, int width, int style) : m_color(color), m_width(width), m_style(style) {}
    CEntProp(const CEntProp& other);
    CEntProp& operator=(const CEntProp& other);
    CEntProp(CEntProp&&) noexcept = default;
    CEntProp& operator=(CEntProp&&) noexcept = default;
    ~CEntProp() = default;

    int GetColor() const { return m_color; }
    int GetWidth() const { return m_width; }
    int GetStyle() const { return m_style; }
    void SetColor(int color) { m_color = color; }
    void Set(int color, int width, int style);
    // Colour, width, style and every CNC value.
    void Copy(const CEntProp& other);

    static constexpr int GetAttributeCount() { return CNC_ATTRIBUTE_COUNT; }
    // Empty for i at or beyond the count.
    static QString GetAttributeName(int i);
    QString GetAttributeValue(int i) const;
    // Stores the text trimmed at both ends; i must be below the attribute count.
    void SetAttributeValue(int i, const QString& text);
    const QStringList& GetAttributeValues() const { return m_values == nullptr ? EmptyValues() : *m_values; }

    // A negative value count fails the load. A record with fewer values than attributes
    // gets empty ones for the rest.
    void Serialize(CArchive& archive);
    // The size of the plain form of the record, an empty value for every attribute, as
    // nearly every entity stores it.
    static constexpr qsizetype PlainRecordSize() { return 4 * FIELD + GetAttributeCount() * EMPTY; }
    // Whether bytes (PlainRecordSize of them) hold a record of the plain form. Inline, as
    // FromPlainRecord: a job loads a million records.
    static bool IsPlainRecord(const char* bytes)
    {
        const auto count = CArchive::Decode<std::int32_t>(bytes + 3 * FIELD);
        if (count != GetAttributeCount())
            return false;
        for (const char* value = bytes + 4 * FIELD; value < bytes + 4 * FIELD + count * EMPTY; value += EMPTY) {
            if (CArchive::Decode<std::uint32_t>(value) != CArchive::EMPTY_WIDE_STRING)
                return false;
        }
        return true;
    }
    // The properties of a record that IsPlainRecord accepts, as Serialize would load them.
    static CEntProp FromPlainRecord(const char* bytes)
    {
        return CEntProp(CArchive::Decode<std::int32_t>(bytes), CArchive::Decode<std::int32_t>(bytes + FIELD),
                        CArchive::Decode<std::int32_t>(bytes + 2 * FIELD));
    }

private:
    // The sizes of a number field and of an empty value in the record.
    static constexpr qsizetype FIELD = sizeof(std::int32_t);
    static constexpr qsizetype EMPTY = sizeof(CArchive::EMPTY_WIDE_STRING);

    // An empty value for every attribute, the values of nearly every record.
    static const QStringList& EmptyValues();

    // Null while every attribute's value is empty, never an empty list: a record then
    // holds no list at all, and making, copying and deleting one costs no count of a
    // shared list (a job loads a million records). First, next to the fields that an
    // entity's destruction reads (see CEntity).
    RarePtr<QStringList> m_values;
    int m_color = -1;
    int m_width = -1;
    int m_style = -1;
};

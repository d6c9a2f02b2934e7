/*
 * Defines the program's name tables and the look-ups over them. Each look-up walks a table row by
 * row until the terminator row that ends it. A row's name comes from its fixed text when it has
 * one, else from the string table, and it is fetched again for each comparison.
 */
#include "foundation/nametable.h"

#include "platform/codepage.h"
#include "platform/resources.h"
#include "resources/stringids.h"

namespace {
// The terminator shares its value of -1 with every table, which makes -1 the answer of a failed
// look-up by name.
constexpr NameValueEntry TERMINATOR{nullptr, -1, -1};

// Walks forward from the first row; a table without a terminator row would be read past its end.
const NameValueEntry& Terminator(const NameValueEntry* table)
{
    while (!table->IsTerminator())
        ++table;
    return *table;
}
} // namespace

// The bound has room for one row per attribute plus the terminator, so a table with too many rows
// does not compile.
const NameValueEntry g_cncAttributeNames[CNC_ATTRIBUTE_COUNT + 1] = {
    {nullptr, 0, IDS_PRESSURE},
    {nullptr, 1, IDS_SPEED},
    TERMINATOR,
};

const NameValueEntry g_filterEntityTypes[] = {
    {nullptr, 2, IDS_LINE},
    {nullptr, 3, IDS_ARC},
    {nullptr, 9, IDS_POLYLINE},
    {nullptr, 10, IDS_SPLINE},
    TERMINATOR,
};

// Here the value is a string id and the string id field is 0: the fixed English title is matched,
// and the caller replaces it with the string id's text.
const NameValueEntry g_gridHeaderNames[] = {
    {"Name", IDS_NAME, 0},
    {"Length", IDS_LENGTH, 0},
    {"Width", IDS_WIDTH, 0},
    {"Remarks", IDS_REMARKS, 0},
    {"Attributes", IDS_ATTRIBUTES, 0},
    {"Default", IDS_DEFAULT, 0},
    {"Value", IDS_VALUE, 0},
    {"Layer", IDS_LAYER, 0},
    {"Entity Type", IDS_ENTITY_TYPE, 0},
    {"Select", IDS_SELECT, 0},
    {"Property", IDS_PROPERTY, 0},
    {"Condition", IDS_CONDITION, 0},
    {"Operation", IDS_OPERATION, 0},
    TERMINATOR,
};

QString NameValueEntry::GetName() const
{
    // Fixed texts are stored as code page 1252 bytes and decoded from it, not as UTF-8.
    if (name != nullptr)
        return FromCp1252(QByteArray(name));
    return LoadString(stringId);
}

int CountEntries(const NameValueEntry* table)
{
    // The distance in rows from the start to the terminator: a table of two rows and its
    // terminator gives 2.
    return int(&Terminator(table) - table);
}

int LookupValueByName(const QString& text, const NameValueEntry* table)
{
    for (; !table->IsTerminator(); ++table) {
        if (table->GetName().compare(text, Qt::CaseInsensitive) == 0)
            return table->GetValue();
    }
    // The loop stopped on the terminator, so its value (-1) is the failure answer.
    return table->GetValue();
}

QString LookupNameByValue(int value, const NameValueEntry* table)
{
    for (; !table->IsTerminator(); ++table) {
        if (table->GetValue() == value)
            return table->GetName();
    }
    return {};
}

void FillNameArray(const NameValueEntry* table, QStringList& array)
{
    array.clear();
    for (; !table->IsTerminator(); ++table) {
        const QString name = table->GetName();
        // A name whose string-table entry loads as empty is left out, so the array's indexes need
        // not match the table's rows.
        if (!name.isEmpty())
            array.append(name);
    }
}

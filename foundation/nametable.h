#pragma once

#include <QString>
#include <QStringList>

// Tables that map display names to integer values. A name is either a fixed 8-bit text
// or, when that is absent, a string-table entry, so that a language pack can translate
// it. A table is a constant array ended by the terminator row {nullptr, -1, -1}; the
// terminator's value is what a failed look-up by name answers.
struct NameValueEntry {
    const char* name;   // fixed text (code page 1252), or null
    int value;
    int stringId;       // string-table id of the name when there is no fixed text

    // The fixed text, else the string-table text (from the language pack when it has one).
    QString GetName() const;
    int GetValue() const { return value; }
    bool IsTerminator() const { return name == nullptr && stringId == -1; }
};

// The CNC attributes of entity properties; the value is the attribute's index. Their
// number is fixed here, as every entity record stores a value for each.
inline constexpr int CNC_ATTRIBUTE_COUNT = 2;
extern const NameValueEntry g_cncAttributeNames[CNC_ATTRIBUTE_COUNT + 1];
// The entity types the selection filter offers; the value is the entity kind code.
extern const NameValueEntry g_filterEntityTypes[];
// Column titles of stored grid layouts; the value is the string id that replaces them.
extern const NameValueEntry g_gridHeaderNames[];

// The number of rows before the terminator.
int CountEntries(const NameValueEntry* table);
// The value of the first row whose name equals the text ignoring case; the terminator's
// value (-1) when none does.
int LookupValueByName(const QString& text, const NameValueEntry* table);
// The name of the first row with that value; the empty text when none has it.
QString LookupNameByValue(int value, const NameValueEntry* table);
// Empties the array, then appends every row's name in table order, skipping empty ones.
void FillNameArray(const NameValueEntry* table, QStringList& array);

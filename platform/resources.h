#pragma once

#include "platform/filebytes.h"
#include "platform/filelimits.h"
#include "platform/resourcepackcheck.h"

#include <QJsonValue>
#include <QString>

// Resource tables are JSON files compiled in under ":/res/" (strings.json, menus.json,
// dialogs.json, ...). A language pack is a binary resource file holding tables of the
// same names; once registered, its entries take precedence, id by id.

// What a language pack may hold: a real pack's tables hold a few hundred texts, and its
// pictures are toolbar-sized.
inline constexpr ResourcePackLimits LANGUAGE_PACK_LIMITS{
    MAX_LANGUAGE_PACK_UNPACKED_SIZE,  MAX_LANGUAGE_PACK_TABLE_SIZE,     MAX_LANGUAGE_PACK_TABLE_ENTRIES,
    MAX_LANGUAGE_PACK_TEXT_LENGTH,    MAX_LANGUAGE_PACK_PICTURE_SIDE,   MAX_LANGUAGE_PACK_PICTURE_PIXELS,
    MAX_LANGUAGE_PACK_PICTURES_PIXELS};

// How registering a language pack ended: registered, or refused because its file could
// not be read (file) or its bytes are no whole binary resource file or hold a table that
// is no JSON object within the limits (pack).
struct LanguagePackRegistration {
    FileOpenStatus file = FileOpenStatus::ok;
    ResourcePackFinding pack;

    explicit operator bool() const { return file == FileOpenStatus::ok && pack.fault == ResourcePackFault::none; }
};

// Registers the language pack file when it is a regular file of a pack's size whose bytes
// pass the whole check of CheckResourcePack within LANGUAGE_PACK_LIMITS; a pack that fails
// is never registered. The tables the check parsed serve every lookup: a pack's table is
// parsed once.
LanguagePackRegistration RegisterLanguagePack(const QString& packFile);
void UnregisterLanguagePack();

// The entry key of the table (for example "strings.json", "281"); the pack's entry
// when it has one, else the built-in one, else an undefined value.
QJsonValue LookupResource(const QString& table, const QString& key);

// How many tables the lookups have parsed in this process (each built-in table once; a
// registered pack's tables never, the check parsed them), for the cost of start-up.
int ResourceTableParses();

// The path of a resource file (for example "bitmaps/130.png"): the language pack's copy
// when it has one, else the built-in one (which may not exist either).
QString ResourceFilePath(const QString& name);

// A string-table text; the empty text for an unknown id.
QString LoadString(int id);

// The text with %1 .. %9 replaced by the arguments, as message texts are formatted.
QString FormatMessageText(const QString& text, const QStringList& args);

/*
 * Checks the name tables that pair display names with numeric values. It covers counting up to the
 * terminating entry, lookup by name while ignoring case, lookup by value, and filling a list. A
 * language pack can replace the loaded names, which changes both the filled list and what lookup
 * by name matches.
 */
#include "foundation/nametable.h"

#include "platform/resources.h"
#include "resources/stringids.h"
#include "support/languagepack.h"

#include <gtest/gtest.h>

namespace {

TEST(NameTable, CountsStopAtTheTerminator)
{
    // CountEntries stops at the terminator, so the count is the number of real entries.
    EXPECT_EQ(CountEntries(g_cncAttributeNames), 2);
    EXPECT_EQ(CountEntries(g_filterEntityTypes), 4);
    EXPECT_EQ(CountEntries(g_gridHeaderNames), 13);
    // Every entity record holds a value for each attribute: the fixed count and the table agree.
    EXPECT_EQ(CountEntries(g_cncAttributeNames), CNC_ATTRIBUTE_COUNT);
}

TEST(NameTable, LookupByNameIgnoresCase)
{
    // Lookup by name ignores case and gives -1 for an unknown or empty name. In the grid header
    // table the values are string ids.
    EXPECT_EQ(LookupValueByName(QStringLiteral("pressure"), g_cncAttributeNames), 0);
    EXPECT_EQ(LookupValueByName(QStringLiteral("SPEED"), g_cncAttributeNames), 1);
    EXPECT_EQ(LookupValueByName(QStringLiteral("Feed"), g_cncAttributeNames), -1);
    EXPECT_EQ(LookupValueByName(QString(), g_cncAttributeNames), -1);
    EXPECT_EQ(LookupValueByName(QStringLiteral("polyline"), g_filterEntityTypes), 9);
    EXPECT_EQ(LookupValueByName(QStringLiteral("entity type"), g_gridHeaderNames), IDS_ENTITY_TYPE);
    EXPECT_EQ(LookupValueByName(QStringLiteral("Length"), g_gridHeaderNames), IDS_LENGTH);
}

TEST(NameTable, LookupByValue)
{
    // A matching value gives the string loaded for that entry. A value that no entry holds, here 4
    // and -1, gives an empty string.
    EXPECT_EQ(LookupNameByValue(9, g_filterEntityTypes), LoadString(IDS_POLYLINE));
    EXPECT_EQ(LookupNameByValue(9, g_filterEntityTypes), QStringLiteral("Polyline"));
    EXPECT_TRUE(LookupNameByValue(4, g_filterEntityTypes).isEmpty());
    EXPECT_TRUE(LookupNameByValue(-1, g_filterEntityTypes).isEmpty());
    EXPECT_EQ(LookupNameByValue(IDS_VALUE, g_gridHeaderNames), QStringLiteral("Value"));
}

TEST(NameTable, FillNameArrayReplacesTheContent)
{
    // FillNameArray clears the list before filling it, so the "old" entry is gone.
    QStringList names{QStringLiteral("old")};
    FillNameArray(g_filterEntityTypes, names);
    EXPECT_EQ(names, QStringList({"Line", "Arc", "Polyline", "Spline"}));
}

TEST(NameTable, GridHeadersAreKeyedByTheirStoredTitle)
{
    QStringList titles;
    FillNameArray(g_gridHeaderNames, titles);
    EXPECT_EQ(titles, QStringList({"Name", "Length", "Width", "Remarks", "Attributes", "Default", "Value", "Layer",
                                   "Entity Type", "Select", "Property", "Condition", "Operation"}));
    // Each title looked up by name and loaded back by its id gives the same title, so titles and
    // ids match in both directions.
    for (const QString& title : titles)
        EXPECT_EQ(LoadString(LookupValueByName(title, g_gridHeaderNames)), title);
}

TEST(NameTable, NamesComeFromTheLanguagePack)
{
    // One name is overridden with an empty string and another with a translation. FillNameArray
    // leaves out an entry whose loaded name is empty. Lookup by name then matches only the
    // translated name, no longer the built-in one.
    const TestLanguagePack pack({{QStringLiteral("strings.json"), R"({"480": "", "445": "Druck"})"}});
    // Registering the pack needs the resource compiler, so the test is skipped without it.
    if (!pack.IsRegistered())
        GTEST_SKIP() << "the resource compiler is not available";

    QStringList names;
    FillNameArray(g_filterEntityTypes, names);
    EXPECT_EQ(names, QStringList({"Arc", "Polyline", "Spline"}));
    EXPECT_EQ(LookupValueByName(QStringLiteral("druck"), g_cncAttributeNames), 0);
    EXPECT_EQ(LookupValueByName(QStringLiteral("Pressure"), g_cncAttributeNames), -1);
    // Fixed names are not translated.
    EXPECT_EQ(LookupValueByName(QStringLiteral("Name"), g_gridHeaderNames), IDS_NAME);
}

} // namespace

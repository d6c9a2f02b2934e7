#include "entities/entprop.h"

#include "entitytest.h"
#include "support/testdata.h"

namespace {

CEntProp Loaded(const QByteArray& bytes)
{
    CEntProp prop;
    CArchive in = CArchive::ForLoading(bytes);
    prop.Serialize(in);
    EXPECT_EQ(in.Remaining(), 0);
    return prop;
}

TEST(EntityProperties, DefaultsLeaveEverythingToTheLayer)
{
    const CEntProp prop;
    EXPECT_EQ(prop.GetColor(), -1);
    EXPECT_EQ(prop.GetWidth(), -1);
    EXPECT_EQ(prop.GetStyle(), -1);
    EXPECT_EQ(prop.GetAttributeValues(), QStringList({QString(), QString()}));
}

TEST(EntityProperties, AttributesAreTheCncNames)
{
    EXPECT_EQ(CEntProp::GetAttributeCount(), 2);
    EXPECT_EQ(CEntProp::GetAttributeName(0), QStringLiteral("Pressure"));
    EXPECT_EQ(CEntProp::GetAttributeName(1), QStringLiteral("Speed"));
    EXPECT_TRUE(CEntProp::GetAttributeName(2).isEmpty());
    EXPECT_TRUE(CEntProp::GetAttributeName(-1).isEmpty());

    CEntProp prop;
    prop.SetAttributeValue(1, QStringLiteral("  120 \n"));
    EXPECT_EQ(prop.GetAttributeValue(1), QStringLiteral("120"));
    EXPECT_TRUE(prop.GetAttributeValue(2).isEmpty());

    CEntProp copy(1, 2, 3);
    copy.Copy(prop);
    EXPECT_EQ(copy.GetColor(), -1);
    EXPECT_EQ(copy.GetAttributeValue(1), QStringLiteral("120"));
}

// Copies made every way keep their values apart from the original's.
TEST(EntityProperties, CopiesHaveValuesOfTheirOwn)
{
    CEntProp prop;
    prop.SetAttributeValue(0, QStringLiteral("1"));
    CEntProp constructed(prop);
    CEntProp assigned;
    assigned = prop;
    CEntProp copied;
    copied.Copy(prop);
    for (CEntProp* copy : {&constructed, &assigned, &copied}) {
        EXPECT_EQ(copy->GetAttributeValue(0), QStringLiteral("1"));
        copy->SetAttributeValue(0, QStringLiteral("2"));
    }
    EXPECT_EQ(prop.GetAttributeValue(0), QStringLiteral("1"));
    assigned = CEntProp();
    EXPECT_EQ(assigned.GetAttributeValues(), QStringList({QString(), QString()}));
}

TEST(EntityProperties, GoldenRecord)
{
    CEntProp prop(int(RGB(255, 0, 0)), 2, 1);
    prop.SetAttributeValue(0, QStringLiteral(" 12 "));
    const QByteArray expected = HexBytes("FF000000 02000000 01000000" // colour, width, style
                                         "02000000"                   // two values
                                         "FF FEFF 02 3100 3200"       // "12"
                                         "FF FEFF 00");               // ""
    EXPECT_EQ(StoredBytes(prop), expected);

    const CEntProp loaded = Loaded(expected);
    EXPECT_EQ(loaded.GetColor(), 255);
    EXPECT_EQ(loaded.GetWidth(), 2);
    EXPECT_EQ(loaded.GetStyle(), 1);
    EXPECT_EQ(loaded.GetAttributeValue(0), QStringLiteral("12"));
}

TEST(EntityProperties, ShortAndLongValueListsLoad)
{
    const CEntProp none = Loaded(HexBytes("FFFFFFFF FFFFFFFF FFFFFFFF 00000000"));
    EXPECT_EQ(none.GetAttributeValues(), QStringList({QString(), QString()}));

    // Values beyond the known attributes are kept and written back.
    const QByteArray three = HexBytes("00000000 00000000 00000000 03000000 FFFEFF01 3100 FFFEFF01 3200 FFFEFF01 3300");
    CEntProp many = Loaded(three);
    EXPECT_EQ(many.GetAttributeValues().size(), 3);
    EXPECT_EQ(StoredBytes(many), three);
    // 8-bit strings of older files are read as well.
    EXPECT_EQ(Loaded(HexBytes("00000000 00000000 00000000 01000000 0178")).GetAttributeValue(0), QStringLiteral("x"));
}

// Empty values before a text, and more empty values than attributes, come back as they
// were stored; setting a value of one record leaves every other record's values alone.
TEST(EntityProperties, EmptyValuesKeepTheirPlaceAndCount)
{
    for (const char* hex : {"00000000 00000000 00000000 03000000 FFFEFF00 FFFEFF00 FFFEFF01 7A00",
                            "00000000 00000000 00000000 03000000 FFFEFF00 FFFEFF00 FFFEFF00",
                            "00000000 00000000 00000000 02000000 FFFEFF00 FFFEFF01 7A00"}) {
        const QByteArray bytes = HexBytes(hex);
        CEntProp prop = Loaded(bytes);
        EXPECT_EQ(StoredBytes(prop), bytes) << hex;
    }

    CEntProp first;
    CEntProp second = Loaded(HexBytes("FFFFFFFF FFFFFFFF FFFFFFFF 00000000"));
    first.SetAttributeValue(1, QStringLiteral(" 5 "));
    EXPECT_EQ(first.GetAttributeValues(), QStringList({QString(), QStringLiteral("5")}));
    EXPECT_EQ(second.GetAttributeValues(), QStringList({QString(), QString()}));
    EXPECT_EQ(CEntProp().GetAttributeValues(), QStringList({QString(), QString()}));
}

// Storing a record does not give it a copy of the values it shares with other records:
// saving a job once gave every entity a list of its own.
TEST(EntityProperties, StoringKeepsSharedValuesShared)
{
    CEntProp stored;
    const CEntProp other;
    StoredBytes(stored);
    EXPECT_EQ(stored.GetAttributeValues().constData(), other.GetAttributeValues().constData());
}

TEST(EntityProperties, DamagedRecordsFailTheLoad)
{
    for (const char* hex : {"00000000 00000000 00000000 FFFFFFFF",       // negative count
                            "00000000 00000000 00000000 FFFFFF7F FFFEFF00", // count beyond the data
                            "00000000 00000000 000000"}) {
        CEntProp prop(1, 1, 1);
        CArchive in = CArchive::ForLoading(HexBytes(hex));
        EXPECT_THROW(prop.Serialize(in), CArchiveException) << hex;
        EXPECT_EQ(prop.GetColor(), 1) << hex;
    }
}

} // namespace

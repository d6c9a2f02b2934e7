/*
 * Tests the global unit settings that turn millimetre values into display text and back. These are
 * the current length and area unit chosen by name from a table, an inch-fraction denominator,
 * whether fractions are reduced, and a decimal count for other units. FormatLength, ParseLength,
 * ReadTypedLength and the area functions all read this shared state, so each test sets what it
 * needs first. As the unknown-value test shows, tests start from length row 0, area row 2,
 * sixteenths, three decimals and reduced fractions. UnitProfile adds a TempInstallation to test
 * loading settings from the profile's Settings section and applying them to it.
 */
#include "foundation/units.h"

#include "numberfixture.h"
#include "platform/profile.h"
#include "resources/stringids.h"
#include "support/fixtures.h"

namespace {
// Exact table names. Matching is whole-name and case-sensitive, so "MM" selects nothing.
const QString FRACTIONAL_INCH = QStringLiteral("Inch (Fractional 8/32\")");
const QString DECIMAL_INCH = QStringLiteral("Inch (Decimal 6.25)");
const QString SETTINGS = QStringLiteral("Settings");

class Units : public NumberTextTest {
protected:
    // An empty name matches no row, so the other kind of unit stays as it is.
    static void UseLength(const QString& name) { SetUnitsByName(name, QString()); }
    static void UseArea(const QString& name) { SetUnitsByName(QString(), name); }
};

struct LengthCase {
    double mm;
    bool compact;
    const char* text;
};

TEST_F(Units, FormatsFractionalInches)
{
    UseLength(FRACTIONAL_INCH);
    const LengthCase cases[] = {
        {25.4, true, "1\""},         {31.75, true, "1 1/4\""},   {31.75, false, "1 4/16\""},
        {9.525, true, "0 3/8\""},    {50.79, true, "2\""},       {0.79375, true, "0 1/16\""}, // 1/32 rounds up
        {-38.1, true, "-1 1/2\""},   {-0.1, true, "-0\""},       {0.0, true, "0\""},
    };
    for (const LengthCase& c : cases) {
        // The reduce setting is global, so each case sets it before formatting.
        SetFracReduceForm(c.compact);
        EXPECT_EQ(FormatLength(c.mm), QString::fromUtf8(c.text)) << c.mm;
    }
}

TEST_F(Units, FormatsFractionsInTheCurrentDenominator)
{
    UseLength(FRACTIONAL_INCH);
    // 12.7 mm is half an inch, which is 2/4 in quarters and 1/2 once reduced.
    SetFractionDenominator(4);
    EXPECT_EQ(FormatLength(12.7), QStringLiteral("0 1/2\""));
    SetFracReduceForm(false);
    EXPECT_EQ(FormatLength(12.7), QStringLiteral("0 2/4\""));
}

TEST_F(Units, FormatsDecimalUnitsWithoutMark)
{
    const LengthCase cases[] = {
        {12.5, true, "12.5"}, {12.0, true, "12"}, {-0.0001, true, "-0"}, {12.0, false, "12.000"}, {-3.25, true, "-3.25"},
    };
    for (const LengthCase& c : cases) {
        SetFracReduceForm(c.compact);
        EXPECT_EQ(FormatLength(c.mm), QString::fromUtf8(c.text)) << c.mm;
    }
    UseLength(DECIMAL_INCH);
    EXPECT_EQ(FormatLength(63.5), QStringLiteral("2.5"));
    UseLength(QStringLiteral("cm"));
    // 12.3456 mm is 1.23456 cm, cut to three decimals. The compact form set by the loop's last
    // case is still in force.
    EXPECT_EQ(FormatLength(12.3456), QStringLiteral("1.235"));
}

TEST_F(Units, ReadsFractionalInchLengthsBack)
{
    UseLength(FRACTIONAL_INCH);
    // -38.1 formats as -1 1/2 and reads back to the same millimetres.
    EXPECT_NEAR(ParseLength(FormatLength(-38.1)), -38.1, 1e-9);
    // A zero whole part still carries the minus sign, so -0 1/2 reads as negative.
    EXPECT_NEAR(ParseLength(QStringLiteral("-0 1/2\"")), -12.7, 1e-9);
    EXPECT_NEAR(ParseLength(QStringLiteral("  1 1/4\"  ")), 31.75, 1e-9);
    // Unreadable text gives 0, not an error.
    EXPECT_EQ(ParseLength(QStringLiteral("abc")), 0.0);
}

struct InchCase {
    const char* text;
    double inches;
};

TEST_F(Units, ReadsAndCorrectsInchFractions)
{
    UseLength(FRACTIONAL_INCH);
    // ParseInchFraction returns inches and corrects what it can, where ReadTypedLength below
    // refuses the same texts. A second number without a slash counts as sixteenths, so "3 5" is 3
    // + 5/16.
    const InchCase cases[] = {
        {"1 12/8", 1.75},        // numerator too big: taken over the current denominator
        {"3 20/8", 3.0},         // too big for that as well: fraction dropped
        {"5/0", 5.0 / 16.0},     // no denominator: the current one
        {"3 5", 3.0 + 5.0 / 16.0},
        {"3/4", 0.75},
        {"7", 7.0},
        {"1.5\"", 1.5},
        {"2\" 1/2", 2.0},        // text after the inch mark is ignored
        {"1 1/2\" 3/4", 1.5},
        {"-0 1/2", -0.5},
        {"-1 1/2", -1.5},        // the sign applies to the whole value
        {"1.5 1/4", 1.25},       // a whole part with a point in front of a blank counts whole
        {"", 0.0},
        {"abc", 0.0},
    };
    for (const InchCase& c : cases)
        EXPECT_DOUBLE_EQ(ParseInchFraction(QString::fromUtf8(c.text)), c.inches) << c.text;
}

// A typed length is read whole; in fractional inches also as FormatLength writes it.
TEST_F(Units, ReadsATypedLengthWholeOrSaysWhyNot)
{
    const QString MM = QStringLiteral("mm");
    // 1e400 overflows a double and gives the range error. 1e307 inches fits a double but passes
    // its range once multiplied by 25.4.
    const struct {
        QString unit;
        const char* text;
        int problem;
        double mm;
    } cases[] = {
        {MM, " 12.5 ", 0, 12.5},
        {MM, "5in", IDP_PARSE_REAL, 0},
        {MM, "5,5", IDP_PARSE_REAL, 0},
        {MM, "2\"", IDP_PARSE_REAL, 0},
        {MM, "1e400", IDS_NUMBER_OUT_OF_RANGE, 0},
        {DECIMAL_INCH, "2", 0, 50.8},
        {DECIMAL_INCH, "1e307", IDS_NUMBER_OUT_OF_RANGE, 0}, // beyond the range in millimetres
        {DECIMAL_INCH, "2.5\"", IDP_PARSE_REAL, 0},
        {FRACTIONAL_INCH, "1 3/8", 0, 34.925},
        {FRACTIONAL_INCH, "  1 1/4\"  ", 0, 31.75},
        {FRACTIONAL_INCH, "-0 1/2\"", 0, -12.7},
        {FRACTIONAL_INCH, "3/4", 0, 19.05},
        {FRACTIONAL_INCH, "3 5", 0, 3.3125 * 25.4},
        {FRACTIONAL_INCH, "1.5\"", 0, 38.1},
        {FRACTIONAL_INCH, "7", 0, 177.8},
        {FRACTIONAL_INCH, "1 12/8", IDP_PARSE_REAL, 0},     // the numerator exceeds the denominator
        {FRACTIONAL_INCH, "3 20", IDP_PARSE_REAL, 0},       // more sixteenths than an inch holds
        {FRACTIONAL_INCH, "5/0", IDP_PARSE_REAL, 0},
        {FRACTIONAL_INCH, "2\" 1/2", IDP_PARSE_REAL, 0},    // text after the inch mark
        {FRACTIONAL_INCH, "1.5 1/4", IDP_PARSE_REAL, 0},
        {FRACTIONAL_INCH, "1 1/4in", IDP_PARSE_REAL, 0},
        {FRACTIONAL_INCH, "\"", IDP_PARSE_REAL, 0},
    };
    for (const auto& c : cases) {
        UseLength(c.unit);
        // Seeded with 3 so each refused text can be shown to leave it unchanged.
        double mm = 3.0;
        // The result is 0 or the string id that names the problem.
        EXPECT_EQ(ReadTypedLength(QString::fromUtf8(c.text), mm), c.problem) << c.unit.toStdString() << " " << c.text;
        EXPECT_NEAR(mm, c.problem ? 3.0 : c.mm, 1e-9) << c.unit.toStdString() << " " << c.text;
    }
}

TEST_F(Units, DecimalInchesReadUpToTheInchMark)
{
    UseLength(DECIMAL_INCH);
    EXPECT_NEAR(ParseLength(QStringLiteral("2.5\"")), 63.5, 1e-9);
    // Decimal inches read only the leading number, so "1 1/2" gives one inch, 25.4 mm.
    EXPECT_NEAR(ParseLength(QStringLiteral("1 1/2")), 25.4, 1e-9);
}

TEST_F(Units, RoundsFractionsHalfUp)
{
    EXPECT_EQ(RoundToFraction(1.0 / 32.0), 1);
    EXPECT_EQ(RoundToFraction(5.0 / 32.0), 3); // 2.5 sixteenths: not to the even 2
    // 0.3 inch is 4.8 sixteenths, which rounds to 5.
    EXPECT_EQ(RoundToFraction(0.3), 5);
    SetFractionDenominator(128);
    EXPECT_EQ(RoundToFraction(0.5), 64);
}

TEST_F(Units, SelectsUnitsByExactName)
{
    SetUnitsByName(FRACTIONAL_INCH, QStringLiteral("inch\u00b2"));
    // Fractional inch is length row 3 and inch² is area row 4.
    EXPECT_EQ(g_lengthUnit, 3);
    EXPECT_EQ(g_areaUnit, 4); // the last row with that name
    EXPECT_TRUE(IsInchUnit());
    // The shown name is "Inch " with a trailing blank, not the full table name.
    EXPECT_EQ(GetLengthUnitName(), QStringLiteral("Inch "));
    // Neither name matches exactly, so both rows stay as they were.
    SetUnitsByName(QStringLiteral("MM"), QStringLiteral("yards"));
    EXPECT_EQ(g_lengthUnit, 3);
    EXPECT_EQ(g_areaUnit, 4);
    SetUnitsByName(QStringLiteral("Taiwanese Inch"), QStringLiteral("Pings"));
    // Only the inch rows count as inch units, and Taiwanese Inch is not one of them.
    EXPECT_FALSE(IsInchUnit());
    EXPECT_EQ(GetLengthUnitName(), QStringLiteral("Taiwanese Inch"));
    EXPECT_EQ(GetAreaUnitName(), QStringLiteral("Pings"));
}

TEST_F(Units, KeepsSettingsForValuesNotInTheLists)
{
    // 10 is not an offered denominator and 5 not an offered decimal count, so the previous 16 and
    // 3 stay. 128 and 0 are in the lists.
    SetFractionDenominator(10);
    SetNoOfDecimals(5);
    EXPECT_EQ(GetFractionDenominator(), 16);
    EXPECT_EQ(GetNoOfDecimals(), 3);
    SetFractionDenominator(128);
    SetNoOfDecimals(0);
    EXPECT_EQ(GetFractionDenominator(), 128);
    EXPECT_EQ(GetNoOfDecimals(), 0);
}

TEST_F(Units, ConvertsThroughTheTable)
{
    UseLength(QStringLiteral("feet"));
    // 609.6 mm is 2 feet, and half a foot is 152.4 mm.
    EXPECT_DOUBLE_EQ(ToDisplayLength(609.6), 2.0);
    EXPECT_DOUBLE_EQ(FromDisplayLength(0.5), 152.4);
    UseLength(QStringLiteral("Taiwanese Inch"));
    // 45 mm being 1.5 units means the table has 30 mm per Taiwanese inch.
    EXPECT_DOUBLE_EQ(ToDisplayLength(45.0), 1.5);
    UseArea(QStringLiteral("Sq ft"));
    // A square foot is 92903.04 mm².
    EXPECT_DOUBLE_EQ(ToDisplayArea(92903.04 * 3), 3.0);
}

TEST_F(Units, FormatsAndReadsAreas)
{
    EXPECT_EQ(GetAreaUnitName(), QStringLiteral("m\u00b2"));
    // 2,500,000 mm² is 2.5 m².
    EXPECT_EQ(FormatArea(2500000.0), QStringLiteral("2.5"));
    EXPECT_EQ(FormatArea(-2500000.0), QStringLiteral("-2.5"));
    EXPECT_EQ(ParseArea(QStringLiteral("2.5")), 2500000.0);
    UseArea(QStringLiteral("Pings"));
    // 1.5 pings being 5,250,000 mm² means one ping is 3,500,000 mm².
    EXPECT_EQ(FormatArea(5250000.0), QStringLiteral("1.5"));
    UseArea(QStringLiteral("inch\u00b2"));
    EXPECT_EQ(FormatArea(645.16), QStringLiteral("1"));
}

TEST_F(Units, RecognisesIntegerText)
{
    EXPECT_TRUE(IsIntegerText(QStringLiteral("12"), 12));
    EXPECT_TRUE(IsIntegerText(QStringLiteral("-3"), -3));
    // A leading zero, a plus sign or a trailing blank stops the text from counting as the integer.
    EXPECT_FALSE(IsIntegerText(QStringLiteral("012"), 12));
    EXPECT_FALSE(IsIntegerText(QStringLiteral("+12"), 12));
    EXPECT_FALSE(IsIntegerText(QStringLiteral("12 "), 12));
}

TEST_F(Units, ReadsDecimalCommaInFractionalInchMode)
{
    USE_COMMA_LOCALE_OR_SKIP();
    UseLength(FRACTIONAL_INCH);
    // Under a comma locale, fractional-inch text accepts a decimal comma, and millimetre text is
    // both written and read with a comma.
    EXPECT_DOUBLE_EQ(ParseInchFraction(QStringLiteral("1,5")), 1.5);
    UseLength(QStringLiteral("mm"));
    EXPECT_EQ(FormatLength(12.5), QStringLiteral("12,500"));
    EXPECT_EQ(ParseLength(QStringLiteral("12,5")), 12.5);
}

class UnitProfile : public Units {
protected:
    TempInstallation m_installation;
};

TEST_F(UnitProfile, LoadsTheStoredSettings)
{
    // These stored values select length row 3, area row 4, 32nds, one decimal and unreduced
    // fractions.
    WriteProfileString(SETTINGS, QStringLiteral("UnitLen"), FRACTIONAL_INCH);
    WriteProfileString(SETTINGS, QStringLiteral("UnitArea"), QStringLiteral("inch\u00b2"));
    WriteProfileInt(SETTINGS, QStringLiteral("UnitInchFractionDenom"), 32);
    WriteProfileInt(SETTINGS, QStringLiteral("UnitNoOfDecimals"), 1);
    WriteProfileInt(SETTINGS, QStringLiteral("FracReduceForm"), 0);
    LoadUnitSettings();
    EXPECT_EQ(g_lengthUnit, 3);
    EXPECT_EQ(g_areaUnit, 4);
    EXPECT_EQ(GetFractionDenominator(), 32);
    EXPECT_EQ(GetNoOfDecimals(), 1);
    EXPECT_FALSE(GetFracReduceForm());
}

TEST_F(UnitProfile, UnknownOrMissingValuesKeepTheSettings)
{
    WriteProfileString(SETTINGS, QStringLiteral("UnitLen"), QStringLiteral("yards"));
    WriteProfileString(SETTINGS, QStringLiteral("UnitArea"), QStringLiteral("acres"));
    WriteProfileInt(SETTINGS, QStringLiteral("UnitInchFractionDenom"), 10);
    WriteProfileInt(SETTINGS, QStringLiteral("UnitNoOfDecimals"), 7);
    LoadUnitSettings();
    // Unknown names and values not in the lists leave every setting at its starting value.
    EXPECT_EQ(g_lengthUnit, 0);
    EXPECT_EQ(g_areaUnit, 2);
    EXPECT_EQ(GetFractionDenominator(), 16);
    EXPECT_EQ(GetNoOfDecimals(), 3);
    EXPECT_TRUE(GetFracReduceForm());
}

TEST_F(UnitProfile, AppliedSettingsAreWrittenAndLoadedAgain)
{
    // Applying the settings already in force returns false and writes nothing, as the "none"
    // fallback shows.
    EXPECT_FALSE(ApplyUnitSettings(CurrentUnitSettings()));
    EXPECT_EQ(GetProfileString(SETTINGS, QStringLiteral("UnitLen"), QStringLiteral("none")), QStringLiteral("none"));

    UnitSettings chosen = CurrentUnitSettings();
    chosen.lengthUnit = 3;
    // Denominator list index 5 maps to 128.
    chosen.fractionDenomIndex = 5;
    chosen.fracReduceForm = false;
    EXPECT_TRUE(ApplyUnitSettings(chosen));
    EXPECT_EQ(GetProfileString(SETTINGS, QStringLiteral("UnitLen")), FRACTIONAL_INCH);
    EXPECT_EQ(GetProfileInt(SETTINGS, QStringLiteral("UnitInchFractionDenom"), 0), 128);
    // Only the changed settings are written, so the unchanged area unit stays absent.
    EXPECT_EQ(GetProfileString(SETTINGS, QStringLiteral("UnitArea"), QStringLiteral("none")), QStringLiteral("none"));

    // Resetting first means the load must bring back the stored values. The area unit was never
    // stored, so it returns to row 2.
    ResetUnitSettings();
    LoadUnitSettings();
    EXPECT_EQ(g_lengthUnit, 3);
    EXPECT_EQ(GetFractionDenominator(), 128);
    EXPECT_FALSE(GetFracReduceForm());
    EXPECT_EQ(g_areaUnit, 2);
}
} // namespace

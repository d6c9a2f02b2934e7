/*
 * Checks the number-text helpers. It covers rounding halves away from zero, trimming trailing
 * zeros in the compact form, fixed and six-decimal formatting, zero padding, lenient parsing of a
 * leading number, and strict reading of a whole typed number or integer that returns a problem id.
 * Every test runs under NumberTextTest, which sets the "C" numeric locale and resets the unit
 * settings. A test that changes the compact form or the number of decimals therefore does not
 * affect the next one. The last test switches to a comma locale, or skips when none is installed.
 */
#include "foundation/numbertext.h"

#include "numberfixture.h"
#include "resources/stringids.h"

namespace {
using NumberText = NumberTextTest;

TEST_F(NumberText, RoundsHalvesAwayFromZero)
{
    // 0.125 is exact in binary, so it rounds up to 0.13, while 1.23456 gives 1.235.
    EXPECT_EQ(RoundToDecimals(2.5, 0), 3.0);
    EXPECT_EQ(RoundToDecimals(-2.5, 0), -3.0);
    EXPECT_EQ(RoundToDecimals(0.125, 2), 0.13);
    EXPECT_EQ(RoundToDecimals(1.23456, 3), 1.235);
    EXPECT_EQ(RoundToDecimals(2.675, 2), 2.67); // stored just below the half
}

struct TrimCase {
    const char* text;
    const char* trimmed;
};

TEST_F(NumberText, TrimsTrailingZerosAfterThePoint)
{
    // Trimming drops zeros after the point, then the point itself when nothing is left after it.
    // Text without a point keeps its zeros, as "100" shows, "-0.000" keeps its sign as "-0", and
    // text with two points is trimmed only at its end.
    const TrimCase cases[] = {{"1.500", "1.5"}, {"2.000", "2"},    {"100", "100"},   {"-7", "-7"},
                              {"10.0500", "10.05"}, {"-0.000", "-0"}, {"1.", "1"},   {"1.2.30", "1.2.3"}};
    for (const TrimCase& c : cases) {
        QString text = QString::fromLatin1(c.text);
        TrimTrailingZeros(text);
        EXPECT_EQ(text, QString::fromLatin1(c.trimmed)) << c.text;
    }
}

TEST_F(NumberText, KeepsZerosWithoutCompactForm)
{
    // With the compact form off, trimming changes nothing.
    SetFracReduceForm(false);
    QString text = QStringLiteral("1.500");
    TrimTrailingZeros(text);
    EXPECT_EQ(text, QStringLiteral("1.500"));
}

struct FixedCase {
    double value;
    int decimals;
    bool compact;
    const char* text;
};

TEST_F(NumberText, FormatsFixedDecimals)
{
    // FormatFixed rounds to the given number of decimals and trims only in compact form. At three
    // decimals, -0.0001 rounds to zero but keeps its minus sign.
    const FixedCase cases[] = {
        {2.5, 0, true, "3"},       {-2.5, 0, true, "-3"},     {1.25, 3, true, "1.25"},   {1.25, 3, false, "1.250"},
        {3.0, 2, true, "3"},       {3.0, 2, false, "3.00"},   {0.125, 2, true, "0.13"},  {1200.0, 0, true, "1200"},
        {-0.0001, 3, true, "-0"},
    };
    for (const FixedCase& c : cases) {
        SetFracReduceForm(c.compact);
        EXPECT_EQ(FormatFixed(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value << " " << c.decimals;
    }
}

TEST_F(NumberText, FormatDoubleHasSixDecimalsBeforeTrimming)
{
    // FormatDouble writes six decimals and then trims, so 1/3 shows as 0.333333 and 1.5 keeps its
    // zeros when the compact form is off.
    EXPECT_EQ(FormatDouble(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(FormatDouble(1.0 / 3.0), QStringLiteral("0.333333"));
    SetFracReduceForm(false);
    EXPECT_EQ(FormatDouble(1.5), QStringLiteral("1.500000"));
}

TEST_F(NumberText, DecimalTextUsesTheCurrentNumberOfDecimals)
{
    // DecimalText and FormatDecimal use the global number of decimals, and FormatDecimal
    // overwrites its output. At one decimal, 2.25 gives 2.3, and at four decimals the trailing
    // zeros are trimmed to give 2.25.
    SetNoOfDecimals(1);
    EXPECT_EQ(DecimalText(2.25), QStringLiteral("2.3"));
    QString out = QStringLiteral("old");
    FormatDecimal(-2.25, out);
    EXPECT_EQ(out, QStringLiteral("-2.3"));
    SetNoOfDecimals(4);
    EXPECT_EQ(DecimalText(2.25), QStringLiteral("2.25"));
}

TEST_F(NumberText, PadsIntegersWithZeros)
{
    // The width is a minimum: longer numbers are not cut, and a negative or omitted width adds no
    // padding.
    EXPECT_EQ(FormatPaddedInt(5, 3), QStringLiteral("005"));
    EXPECT_EQ(FormatPaddedInt(1234, 2), QStringLiteral("1234"));
    EXPECT_EQ(FormatPaddedInt(42, -1), QStringLiteral("42"));
    EXPECT_EQ(FormatPaddedInt(42), QStringLiteral("42"));
}

TEST_F(NumberText, ParsesTheLeadingNumber)
{
    // ParseDouble skips leading blanks, reads the number at the start, ignores anything after it,
    // and gives 0 when there is no number.
    EXPECT_EQ(ParseDouble(QStringLiteral("3.75")), 3.75);
    EXPECT_EQ(ParseDouble(QStringLiteral("  12.5mm")), 12.5);
    EXPECT_EQ(ParseDouble(QStringLiteral("-1e2")), -100.0);
    EXPECT_EQ(ParseDouble(QStringLiteral("abc")), 0.0);
    EXPECT_EQ(ParseDouble(QString()), 0.0);
}

// A typed number is the whole text: a decimal point, no units, nothing after it.
struct TypedNumberCase {
    const char* text;
    int problem;
    double value;
};

// Values that overflow or underflow a double, such as 1e400 or 1e-400, give
// IDS_NUMBER_OUT_OF_RANGE instead of IDP_PARSE_REAL. Blanks around the number are accepted, but
// nan, inf, and blanks or signs inside the number are refused.
const TypedNumberCase TYPED_NUMBERS[] = {
    {"5,5", IDP_PARSE_REAL, 0},     {"0x10", IDP_PARSE_REAL, 0},   {"5in", IDP_PARSE_REAL, 0},
    {"5 mm", IDP_PARSE_REAL, 0},    {"1e", IDP_PARSE_REAL, 0},     {"nan", IDP_PARSE_REAL, 0},
    {"inf", IDP_PARSE_REAL, 0},     {"-inf", IDP_PARSE_REAL, 0},   {"", IDP_PARSE_REAL, 0},
    {"  ", IDP_PARSE_REAL, 0},      {"-", IDP_PARSE_REAL, 0},      {".", IDP_PARSE_REAL, 0},
    {"1 000", IDP_PARSE_REAL, 0},   {"--1", IDP_PARSE_REAL, 0},    {"+-5", IDP_PARSE_REAL, 0},
    {"1.2.3", IDP_PARSE_REAL, 0},   {"1e400", IDS_NUMBER_OUT_OF_RANGE, 0},
    {"-1e400", IDS_NUMBER_OUT_OF_RANGE, 0},                        {"1e-400", IDS_NUMBER_OUT_OF_RANGE, 0},
    {" 5 ", 0, 5},                  {"\t-0.5\n", 0, -0.5},         {"1e3", 0, 1000},
    {"+3", 0, 3},                   {".5", 0, 0.5},                {"5.", 0, 5},
    {"-1E-2", 0, -0.01},            {"1e308", 0, 1e308},
};

TEST_F(NumberText, ReadsATypedNumberWholeOrSaysWhyNot)
{
    for (const TypedNumberCase& c : TYPED_NUMBERS) {
        // The value starts at 7, so a failed read is seen to leave it unchanged.
        double value = 7.0;
        EXPECT_EQ(ReadTypedNumber(QString::fromLatin1(c.text), value), c.problem) << c.text;
        EXPECT_EQ(value, c.problem ? 7.0 : c.value) << c.text;
    }
}

TEST_F(NumberText, ReadsATypedIntegerWhole)
{
    // Whole-valued texts such as "6.0" and "1e2" are accepted. A value past the int range is
    // reported as IDP_PARSE_INT_RANGE, while 1e400 is refused as IDP_PARSE_INT.
    const struct {
        const char* text;
        int problem;
        int value;
    } cases[] = {{"6", 0, 6},          {" -2 ", 0, -2},       {"6.0", 0, 6},         {"1e2", 0, 100},
                 {"6x", IDP_PARSE_INT, 0}, {"6.5", IDP_PARSE_INT, 0}, {"", IDP_PARSE_INT, 0},
                 {"1e400", IDP_PARSE_INT, 0}, {"3e9", IDP_PARSE_INT_RANGE, 2147483647},
                 {"-99999999999999999999", IDP_PARSE_INT_RANGE, -2147483647 - 1}};
    for (const auto& c : cases) {
        // After IDP_PARSE_INT the value stays at 9. After a range problem it holds the nearest int
        // limit, for example 2147483647 for 3e9.
        int value = 9;
        EXPECT_EQ(ReadTypedInteger(QString::fromLatin1(c.text), value), c.problem) << c.text;
        EXPECT_EQ(value, c.problem == IDP_PARSE_INT ? 9 : c.value) << c.text;
    }
}

// With a decimal comma the text carries the comma, so the compact form finds no "." and
// keeps the zeros; reading takes the comma and stops at a ".".
TEST_F(NumberText, FollowsACommaLocale)
{
    USE_COMMA_LOCALE_OR_SKIP();
    // The decimal point follows the C library's numeric locale, which the macro above has just
    // set.
    EXPECT_EQ(GetDecimalPoint(), QChar(u','));
    EXPECT_EQ(FormatFixed(1.5, 3), QStringLiteral("1,500"));
    EXPECT_EQ(FormatFixed(2.5, 0), QStringLiteral("3"));
    EXPECT_EQ(FormatFixed(0.125, 2), QStringLiteral("0,13"));
    EXPECT_EQ(ParseDouble(QStringLiteral("1,5")), 1.5);
    EXPECT_EQ(ParseDouble(QStringLiteral("1.5")), 1.0);
    EXPECT_EQ(RoundToDecimals(0.125, 2), 0.13);
    double value = 0.0;
    EXPECT_EQ(ReadTypedNumber(QStringLiteral("1,5"), value), 0);
    EXPECT_EQ(value, 1.5);
    // "1.5" is refused because the point ends the number under this locale, leaving text after it.
    EXPECT_EQ(ReadTypedNumber(QStringLiteral("1.5"), value), IDP_PARSE_REAL);
}
} // namespace

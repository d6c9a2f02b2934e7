/*
 * Tests the locale-independent number text used in files. FormatCNumber writes a fixed count of
 * decimals. ParseCNumber reads the number at the start of a text and sets a flag saying whether it
 * found one. ReadWholeCNumber accepts a text only when the whole of it, apart from surrounding
 * whitespace, is one number in range. Each test walks a table of cases and names the failing input
 * in its message. The last test switches the C library to a decimal-comma locale, when one is
 * installed, to show that neither direction follows it.
 */
#include "platform/cnumber.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

namespace {
// One row: the value, the decimals asked for, and the exact Latin-1 text that must come out.
struct FormatCase {
    double value;
    int decimals;
    const char* text;
};

// Exact binary halves round away from zero; values that only look like halves in decimal
// (2.675 is stored as 2.67499999..., 1.0000015 as 1.00000149999...) round to nearest as
// printf does.
const FormatCase FORMAT_CASES[] = {
    {0.125, 2, "0.13"},
    {-0.125, 2, "-0.13"},
    {2.5, 0, "3"},
    {-2.5, 0, "-3"},
    {0.5, 0, "1"},
    {1.5, 0, "2"},
    {0.015625, 5, "0.01563"},
    {123456789.125, 2, "123456789.13"},
    {2.675, 2, "2.67"},
    {0.15, 1, "0.1"},
    {1.0000015, 6, "1.000001"},
    {1.0000005, 6, "1.000001"}, // stored just above the half
    {0.375, 2, "0.38"},
    {1.5, 6, "1.500000"},
    {-0.0001, 3, "-0.000"},
    {0.0, 2, "0.00"},
    {1e20, 1, "100000000000000000000.0"},
    {7.0, -1, "7"}, // no negative precision
};

TEST(CNumberTest, FormatsFixedDecimalsWithHalvesAwayFromZero)
{
    for (const FormatCase& c : FORMAT_CASES)
        EXPECT_EQ(FormatCNumber(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value << " " << c.decimals;
}

TEST(CNumberTest, PlainFormatHasSixDecimals)
{
    // With no count given, six decimals are written, so 12.5 becomes 12.500000.
    EXPECT_EQ(FormatCNumber(12.5), QStringLiteral("12.500000"));
}

// ok is the flag ParseCNumber must report; value is 0.0 in every row where nothing is read.
struct ParseCase {
    const char* text;
    double value;
    bool ok;
};

const ParseCase PARSE_CASES[] = {
    {"1.5", 1.5, true},     {"  -2.25abc", -2.25, true}, {"+3", 3.0, true},      {".5", 0.5, true},
    {"1e3x", 1000.0, true}, {"1,5", 1.0, true},          {"0x10", 0.0, true},    {"abc", 0.0, false},
    {"", 0.0, false},       {"-", 0.0, false},           {"+-1", 0.0, false},    {"inf", 0.0, false},
    {"-nan", 0.0, false},   {"1e999", 0.0, false},
};

TEST(CNumberTest, ReadsTheNumberAtTheStart)
{
    for (const ParseCase& c : PARSE_CASES) {
        // The flag starts opposite to the expected result, so the check fails unless ParseCNumber
        // writes it.
        bool ok = !c.ok;
        EXPECT_EQ(ParseCNumber(QString::fromLatin1(c.text), &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

// The same texts read whole: a number with anything after it, or an infinity, is none.
TEST(CNumberTest, ReadsTheWholeTextAsOneNumber)
{
    const struct {
        const char* text;
        WholeNumber read;
        double value;
    } cases[] = {
        {" 1.5\t", WholeNumber::Read, 1.5},   {"+3", WholeNumber::Read, 3.0},          {".5", WholeNumber::Read, 0.5},
        {"-1e3", WholeNumber::Read, -1000.0}, {"  -2.25abc", WholeNumber::NoNumber, 0}, {"1e3x", WholeNumber::NoNumber, 0},
        {"1,5", WholeNumber::NoNumber, 0},    {"0x10", WholeNumber::NoNumber, 0},      {"1e", WholeNumber::NoNumber, 0},
        {"", WholeNumber::NoNumber, 0},       {"+-1", WholeNumber::NoNumber, 0},       {"inf", WholeNumber::NoNumber, 0},
        {"-nan", WholeNumber::NoNumber, 0},   {"1e999", WholeNumber::OutOfRange, 0},  {"1e-999", WholeNumber::OutOfRange, 0},
    };
    for (const auto& c : cases) {
        // 4.0 is no expected result, so a value still 4.0 afterwards shows that only a successful
        // read writes it.
        double value = 4.0;
        EXPECT_EQ(ReadWholeCNumber(QString::fromLatin1(c.text), value), c.read) << c.text;
        EXPECT_EQ(value, c.read == WholeNumber::Read ? c.value : 4.0) << c.text;
    }
}

// The C library's locale (which Qt sets from the environment) must not change file text.
TEST(CNumberTest, IgnoresTheCLibraryLocale)
{
    // Passing nullptr only queries the locale; the result is copied because the next setlocale
    // call may overwrite the returned buffer.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    bool comma = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        // A locale counts only if setlocale accepts it and its decimal point really is a comma.
        if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
            comma = true;
            break;
        }
    }
    // Both calls run while the comma locale may be active. The locale is restored before any skip
    // or expectation, so it is put back on every path and later tests see the original.
    const QString text = FormatCNumber(1.25, 3);
    const double value = ParseCNumber(u"1.75");
    std::setlocale(LC_ALL, saved.c_str());
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(text, QStringLiteral("1.250"));
    EXPECT_EQ(value, 1.75);
}
} // namespace

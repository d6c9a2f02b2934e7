#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <array>

// Display units. Inside the program every length is in millimetres and every area in
// square millimetres; these functions turn them into text in the user's display unit and
// back, and hold the process-wide unit settings (loaded from the profile section
// "Settings" at start-up).

struct UnitRow {
    int index;
    QStringView lengthName; // shown to the user and stored in the profile
    QStringView areaName;
    double mmPerLengthUnit;
    double mm2PerAreaUnit;
};

inline constexpr int UNIT_MM = 0;
inline constexpr int UNIT_M2 = 2;
inline constexpr int UNIT_FRACTIONAL_INCH = 3;
inline constexpr int UNIT_DECIMAL_INCH = 4;

inline constexpr std::array<UnitRow, 7> UNIT_TABLE = {{
    {0, u"mm", u"mm\u00b2", 1.0, 1.0},
    {1, u"cm", u"cm\u00b2", 10.0, 100.0},
    {2, u"m", u"m\u00b2", 1000.0, 1000000.0},
    {3, u"Inch (Fractional 8/32\")", u"inch\u00b2", 25.4, 645.16},
    {4, u"Inch (Decimal 6.25)", u"inch\u00b2", 25.4, 645.16},
    {5, u"feet", u"Sq ft", 304.8, 92903.04},
    {6, u"Taiwanese Inch", u"Pings", 30.0, 3500000.0},
}};

inline constexpr std::array<int, 6> FRACTION_DENOMINATORS = {4, 8, 16, 32, 64, 128};
inline constexpr std::array<int, 5> DECIMAL_COUNTS = {0, 1, 2, 3, 4};

// The settings; change them only through the functions below.
extern int g_lengthUnit;          // row of UNIT_TABLE for lengths
extern int g_areaUnit;            // row of UNIT_TABLE for areas
extern int g_fractionDenomIndex;  // index into FRACTION_DENOMINATORS
extern int g_decimalsIndex;       // index into DECIMAL_COUNTS
extern bool g_fracReduceForm;     // reduce inch fractions and trim trailing zeros

// Reads the five values of profile section "Settings"; a missing or unknown value keeps
// the current setting.
void LoadUnitSettings();
// Back to the values before any profile was read (mm, m², 1/16, 3 decimals, compact).
void ResetUnitSettings();

// The settings as one record, for the unit dialog.
struct UnitSettings {
    int lengthUnit;
    int areaUnit;
    int fractionDenomIndex;
    int decimalsIndex;
    bool fracReduceForm;
};
UnitSettings CurrentUnitSettings();
// Takes over each setting that differs from the current one and writes it to the
// profile; true when at least one changed. Indices outside their lists are ignored.
bool ApplyUnitSettings(const UnitSettings& chosen);

// Exact, case-sensitive names; the last matching row wins ("inch²" selects row 4). A name
// matching no row leaves that unit unchanged.
void SetUnitsByName(const QString& lengthName, const QString& areaName);
// A value not in its list leaves the setting unchanged.
void SetFractionDenominator(int value);
void SetNoOfDecimals(int value);
void SetFracReduceForm(bool flag);
bool GetFracReduceForm();
int GetFractionDenominator();
int GetNoOfDecimals();
bool IsInchUnit();
// The length unit's name cut before its first "(" (so "Inch " for the inch rows).
QString GetLengthUnitName();
QString GetAreaUnitName();

double ToDisplayLength(double mm);
double FromDisplayLength(double x);
double ToDisplayArea(double mm2);

// Fractional inches read like 1 1/4" (whole part, reduced fraction when compact, inch
// mark); every other unit is decimal text without a unit mark. A negative length always
// keeps its "-", also when the number shows zero.
QString FormatLength(double mm);
// A bound of a range as FormatLength shows it, moved inward to the next shown length when
// rounding would pass it: the text reads back as a length not below mm (AtLeast) or not
// above it (AtMost), so that the bound a message names is one the user can type.
QString FormatLengthAtLeast(double mm);
QString FormatLengthAtMost(double mm);
QString FormatArea(double mm2);
// Millimetres from text in the current length unit; unreadable text reads as 0 and text
// after the number is ignored (for files; ReadTypedLength reads what the user types).
double ParseLength(const QString& text);
// A length the user typed, in millimetres from the whole text in the current length unit:
// a number (ReadTypedNumber), and in fractional inches also a fraction as FormatLength
// writes it ("1 3/8", "-0 1/2", "3/4", "2 5" for 5 of the current denominator) and an
// inch mark at the end. 0 when the text gives a length, else the message id that says
// why not: IDP_PARSE_REAL for text that is none (a fraction whose numerator exceeds its
// denominator too), IDS_NUMBER_OUT_OF_RANGE for a number beyond the range of numbers, in
// the unit or in millimetres.
int ReadTypedLength(const QString& text, double& mm);
double ParseArea(const QString& text);
// An area the user typed, in square millimetres from the whole text (ReadTypedNumber) in
// the current area unit; 0 or the message id as for ReadTypedLength.
int ReadTypedArea(const QString& text, double& mm2);
// Inches from fractional-inch text such as "1 3/8", "-0 1/2", "3/4", "1.5" or "2 5"
// (5 of the current denominator); text after an inch mark is ignored. Never fails.
double ParseInchFraction(const QString& text);
// The numerator nearest to the fraction x of an inch in the current denominator (halves
// up).
int RoundToFraction(double x);
// True when text is exactly the decimal text of n (no leading zeros or "+").
bool IsIntegerText(const QString& text, int n);
// The decimal separator of the C library's current locale.
QChar GetDecimalPoint();

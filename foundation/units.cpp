/*
 * Keeps the process-wide display-unit settings and converts between internal millimetres and user
 * text. Settings live as indices into UNIT_TABLE and the two small lists, while the profile holds
 * names and actual values, so LoadUnitSettings maps values back to indices and ApplyUnitSettings
 * writes values out. Output goes through FormatLength, which builds fractional-inch or decimal
 * text; input goes through ParseLength for lenient reads or ReadTypedLength, which accepts written
 * fractions or a typed number and returns a message id. FormatLengthAtLeast and FormatLengthAtMost
 * read their text back through ReadTypedLength to keep a bound on the right side.
 */
#include "foundation/units.h"

#include "foundation/numbertext.h"
#include "foundation/tolerance.h"
#include "platform/profile.h"
#include "resources/stringids.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <limits>

namespace {
constexpr int INITIAL_DENOMINATOR_INDEX = 2; // 16
constexpr int INITIAL_DECIMALS_INDEX = 3;    // 3

const QString SECTION = QStringLiteral("Settings");
const QString KEY_LENGTH = QStringLiteral("UnitLen");
const QString KEY_AREA = QStringLiteral("UnitArea");
const QString KEY_DENOMINATOR = QStringLiteral("UnitInchFractionDenom");
const QString KEY_DECIMALS = QStringLiteral("UnitNoOfDecimals");
const QString KEY_COMPACT = QStringLiteral("FracReduceForm");

// Indexes straight into UNIT_TABLE, relying on g_lengthUnit and g_areaUnit being valid rows; every
// setter here stores only a checked index or a row's own index.
const UnitRow& LengthRow() { return UNIT_TABLE[g_lengthUnit]; }
const UnitRow& AreaRow() { return UNIT_TABLE[g_areaUnit]; }

template <std::size_t N>
int IndexOf(const std::array<int, N>& list, int value)
{
    // First match wins; -1 when the value is absent, which the setters treat as no change.
    for (std::size_t i = 0; i < N; ++i) {
        if (list[i] == value)
            return int(i);
    }
    return -1;
}

template <class T, std::size_t N>
bool IsValidIndex(const std::array<T, N>&, int index)
{
    return index >= 0 && index < int(N);
}

QString CutBeforeParenthesis(QStringView name)
{
    const qsizetype parenthesis = name.indexOf(u'(');
    return (parenthesis < 0 ? name : name.left(parenthesis)).toString();
}

// Fractional-inch text without sign and inch mark.
double ParseUnsignedInchFraction(QStringView text)
{
    // Traces with denominator 16: "1 3/8" gives 1 + 3/8 = 1.375, "2 5" gives 2 + 5/16 = 2.3125,
    // "3/4" gives 0.75 and "7" gives 7; text with the locale's decimal point and no blank goes to
    // ParseDouble.
    const qsizetype blank = text.indexOf(u' ');
    const qsizetype slash = text.indexOf(u'/');
    const int current = GetFractionDenominator();
    int whole = 0;
    int numerator = 0;
    int denominator = current;
    if (blank < 0) {
        if (text.contains(GetDecimalPoint()))
            return ParseDouble(text.toString());
        if (slash < 0)
            return LeadingInteger(text);
        numerator = LeadingInteger(text.left(slash));
        denominator = LeadingInteger(text.mid(slash + 1));
    } else {
        whole = LeadingInteger(text.left(blank));
        if (slash < 0) {
            numerator = LeadingInteger(text.mid(blank + 1));
        } else {
            // A "/" before the blank leaves no numerator between them.
            numerator = slash > blank ? LeadingInteger(text.mid(blank + 1, slash - blank - 1)) : 0;
            denominator = LeadingInteger(text.mid(slash + 1));
        }
    }
    // A missing or zero denominator falls back to the current one, so "1 3/0" reads as 1 3/16.
    if (denominator == 0)
        denominator = current;
    if (numerator > denominator) {
        // 1 12/8 is taken as 12/16; a numerator too big for the current denominator too is
        // dropped.
        if (numerator < current)
            denominator = current;
        else
            numerator = 0;
    }
    return whole + double(numerator) / denominator;
}

// Whether text (no inch mark) is a fraction as FormatLength writes fractional inches, one
// that ParseInchFraction reads as it stands: an optional "-", a whole number and a blank
// before a numerator of the current denominator or a fraction, or a fraction alone; never
// a numerator above its denominator or a denominator 0, which that reading would change.
bool IsWrittenInchFraction(const QString& text)
{
    // Capture 1 is the whole part, 2 the numerator, 3 the denominator; a plain integer such as "5"
    // has neither 1 nor 3 and is left to ReadTypedNumber. At most nine digits keep toInt within
    // int.
    static const QRegularExpression form(QStringLiteral("^-?(?:(\\d{1,9}) +)?(\\d{1,9})(?:/(\\d{1,9}))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch() || (!match.hasCaptured(1) && !match.hasCaptured(3)))
        return false;
    const int numerator = match.captured(2).toInt();
    const int denominator = match.hasCaptured(3) ? match.captured(3).toInt() : GetFractionDenominator();
    // 8/8 passes and reads as 1, while 12/8 fails, so ParseInchFraction never reinterprets what
    // the user typed.
    return denominator > 0 && numerator <= denominator;
}

// A typed value converted to the internal unit: out of range when the conversion
// overflows.
int Converted(double read, double& value)
{
    // Only an infinite or not-a-number result counts as out of range, such as a huge typed value
    // multiplied by 25.4.
    if (!std::isfinite(read))
        return IDS_NUMBER_OUT_OF_RANGE;
    value = read;
    return 0;
}

// The step between two lengths FormatLength shows, in millimetres.
double ShownLengthStep()
{
    // With 1/16 fractional inches the step is 1.5875 mm; with 3 decimals in mm it is 0.001 mm.
    const double step = g_lengthUnit == UNIT_FRACTIONAL_INCH ? 1.0 / GetFractionDenominator()
                                                             : std::pow(10.0, -GetNoOfDecimals());
    return FromDisplayLength(step);
}

// FormatLength(mm), or the next shown length towards direction (+1 up, -1 down) when the
// text reads back beyond mm the other way.
QString FormatLengthBound(double mm, double direction)
{
    const QString text = FormatLength(mm);
    double shown = 0.0;
    // Unreadable text and text already on the right side of mm are returned as they are.
    // Otherwise, for AtLeast at 10.0004 mm shown as "10.000", the readback 10.0 lies below, so one
    // step up gives "10.001".
    if (ReadTypedLength(text, shown) != 0 || (shown - mm) * direction >= 0.0)
        return text;
    return FormatLength(shown + direction * ShownLengthStep());
}

QString FractionalInchText(double inches)
{
    // Gets a nonnegative magnitude from FormatLength. With denominator 16, 1.97 inches rounds to
    // 16/16 and becomes 2", and 1.375 rounds to 6/16, written 1 3/8" when compact and 1 6/16"
    // otherwise.
    const double whole = std::trunc(inches);
    int numerator = RoundToFraction(inches - whole);
    int denominator = GetFractionDenominator();
    const QString wholeText = QString::number(qint64(whole));
    if (numerator == denominator)
        return QString::number(qint64(whole) + 1) + u'"';
    if (numerator == 0)
        return wholeText + u'"';
    if (GetFracReduceForm())
        ReduceFraction(numerator, denominator);
    return QStringLiteral("%1 %2/%3\"").arg(wholeText).arg(numerator).arg(denominator);
}
} // namespace

int g_lengthUnit = UNIT_MM;
int g_areaUnit = UNIT_M2;
int g_fractionDenomIndex = INITIAL_DENOMINATOR_INDEX;
int g_decimalsIndex = INITIAL_DECIMALS_INDEX;
bool g_fracReduceForm = true;

void LoadUnitSettings()
{
    // Every default is the current setting, read before any setter runs, so a missing key leaves
    // that setting as it was.
    const QString lengthName = GetProfileString(SECTION, KEY_LENGTH, GetLengthUnitName());
    const QString areaName = GetProfileString(SECTION, KEY_AREA, GetAreaUnitName());
    const int denominator = GetProfileInt(SECTION, KEY_DENOMINATOR, GetFractionDenominator());
    const int decimals = GetProfileInt(SECTION, KEY_DECIMALS, GetNoOfDecimals());
    const int compact = GetProfileInt(SECTION, KEY_COMPACT, GetFracReduceForm() ? 1 : 0);
    SetFracReduceForm(compact != 0);
    SetUnitsByName(lengthName, areaName);
    SetFractionDenominator(denominator);
    SetNoOfDecimals(decimals);
}

void ResetUnitSettings()
{
    g_lengthUnit = UNIT_MM;
    g_areaUnit = UNIT_M2;
    g_fractionDenomIndex = INITIAL_DENOMINATOR_INDEX;
    g_decimalsIndex = INITIAL_DECIMALS_INDEX;
    g_fracReduceForm = true;
}

UnitSettings CurrentUnitSettings()
{
    return {g_lengthUnit, g_areaUnit, g_fractionDenomIndex, g_decimalsIndex, g_fracReduceForm};
}

bool ApplyUnitSettings(const UnitSettings& chosen)
{
    bool changed = false;
    // Settings are compared and written one by one; the profile receives the full table name and
    // the actual denominator or decimal count, e.g. 32 rather than index 3.
    if (IsValidIndex(UNIT_TABLE, chosen.lengthUnit) && chosen.lengthUnit != g_lengthUnit) {
        g_lengthUnit = chosen.lengthUnit;
        WriteProfileString(SECTION, KEY_LENGTH, LengthRow().lengthName.toString());
        changed = true;
    }
    if (IsValidIndex(UNIT_TABLE, chosen.areaUnit) && chosen.areaUnit != g_areaUnit) {
        g_areaUnit = chosen.areaUnit;
        WriteProfileString(SECTION, KEY_AREA, AreaRow().areaName.toString());
        changed = true;
    }
    if (IsValidIndex(FRACTION_DENOMINATORS, chosen.fractionDenomIndex) &&
        chosen.fractionDenomIndex != g_fractionDenomIndex) {
        g_fractionDenomIndex = chosen.fractionDenomIndex;
        WriteProfileInt(SECTION, KEY_DENOMINATOR, GetFractionDenominator());
        changed = true;
    }
    if (IsValidIndex(DECIMAL_COUNTS, chosen.decimalsIndex) && chosen.decimalsIndex != g_decimalsIndex) {
        g_decimalsIndex = chosen.decimalsIndex;
        WriteProfileInt(SECTION, KEY_DECIMALS, GetNoOfDecimals());
        changed = true;
    }
    if (chosen.fracReduceForm != g_fracReduceForm) {
        g_fracReduceForm = chosen.fracReduceForm;
        WriteProfileInt(SECTION, KEY_COMPACT, g_fracReduceForm ? 1 : 0);
        changed = true;
    }
    return changed;
}

void SetUnitsByName(const QString& lengthName, const QString& areaName)
{
    // No early exit, so a later row with the same name overrides an earlier one; the stored
    // row.index equals the row's position.
    for (const UnitRow& row : UNIT_TABLE) {
        if (row.lengthName == lengthName)
            g_lengthUnit = row.index;
        if (row.areaName == areaName)
            g_areaUnit = row.index;
    }
}

void SetFractionDenominator(int value)
{
    if (const int index = IndexOf(FRACTION_DENOMINATORS, value); index >= 0)
        g_fractionDenomIndex = index;
}

void SetNoOfDecimals(int value)
{
    if (const int index = IndexOf(DECIMAL_COUNTS, value); index >= 0)
        g_decimalsIndex = index;
}

void SetFracReduceForm(bool flag) { g_fracReduceForm = flag; }
bool GetFracReduceForm() { return g_fracReduceForm; }
int GetFractionDenominator() { return FRACTION_DENOMINATORS[g_fractionDenomIndex]; }
int GetNoOfDecimals() { return DECIMAL_COUNTS[g_decimalsIndex]; }

bool IsInchUnit()
{
    return g_lengthUnit == UNIT_FRACTIONAL_INCH || g_lengthUnit == UNIT_DECIMAL_INCH;
}

QString GetLengthUnitName() { return CutBeforeParenthesis(LengthRow().lengthName); }
QString GetAreaUnitName() { return AreaRow().areaName.toString(); }

// Divides by the row's millimetres per unit: 50.8 mm in inches gives 2.
double ToDisplayLength(double mm) { return mm / LengthRow().mmPerLengthUnit; }
double FromDisplayLength(double x) { return x * LengthRow().mmPerLengthUnit; }
double ToDisplayArea(double mm2) { return mm2 / AreaRow().mm2PerAreaUnit; }

QString FormatLength(double mm)
{
    const double value = ToDisplayLength(mm);
    const double magnitude = std::fabs(value);
    // Whole inches beyond 64 bits (or not a number) can only be shown as decimal text.
    const bool fractional = g_lengthUnit == UNIT_FRACTIONAL_INCH && magnitude < 9e18;
    // Text is built from the magnitude and the "-" added afterwards: -34.925 mm in 1/16 inches
    // gives "-1 3/8"" when compact. The 9e18 limit keeps the whole part within qint64.
    const QString text = fractional ? FractionalInchText(magnitude) : DecimalText(magnitude);
    return value < 0.0 ? u'-' + text : text;
}

QString FormatLengthAtLeast(double mm) { return FormatLengthBound(mm, 1.0); }
QString FormatLengthAtMost(double mm) { return FormatLengthBound(mm, -1.0); }

QString FormatArea(double mm2)
{
    return DecimalText(ToDisplayArea(mm2));
}

double ParseLength(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Fractional inches go through ParseInchFraction, which also tolerates an inch mark; other
    // units read a plain double.
    const double value = g_lengthUnit == UNIT_FRACTIONAL_INCH ? ParseInchFraction(trimmed) : ParseDouble(trimmed);
    return FromDisplayLength(value);
}

int ReadTypedLength(const QString& text, double& mm)
{
    QString number = text.trimmed();
    double value = 0.0;
    // One trailing inch mark is removed: "1 3/8"" becomes "1 3/8", reads as 1.375 and gives 34.925
    // mm; "1.5" fails IsWrittenInchFraction and is read as a typed number.
    if (g_lengthUnit == UNIT_FRACTIONAL_INCH) {
        if (number.endsWith(u'"'))
            number = number.chopped(1).trimmed();
        if (IsWrittenInchFraction(number))
            value = ParseInchFraction(number);
        else if (const int problem = ReadTypedNumber(number, value))
            return problem;
    } else if (const int problem = ReadTypedNumber(number, value)) {
        return problem;
    }
    // The conversion to millimetres is checked as well, as a finite value in the unit can overflow
    // when multiplied.
    return Converted(FromDisplayLength(value), mm);
}

int ReadTypedArea(const QString& text, double& mm2)
{
    double value = 0.0;
    if (const int problem = ReadTypedNumber(text, value))
        return problem;
    return Converted(value * AreaRow().mm2PerAreaUnit, mm2);
}

double ParseArea(const QString& text)
{
    return ParseDouble(text) * AreaRow().mm2PerAreaUnit;
}

double ParseInchFraction(const QString& text)
{
    QStringView rest(text);
    if (const qsizetype mark = rest.indexOf(u'"'); mark >= 0)
        rest = rest.left(mark);
    rest = rest.trimmed();
    // The sign is handled here, so "-0 1/2" reads as -0.5 although its whole part is 0.
    if (rest.startsWith(u'-'))
        return -ParseUnsignedInchFraction(rest.mid(1).trimmed());
    return ParseUnsignedInchFraction(rest);
}

int RoundToFraction(double x)
{
    // With denominator 16, x = 0.375 gives 6.
    return int(RoundToDecimals(x * GetFractionDenominator(), 0));
}

bool IsIntegerText(const QString& text, int n)
{
    // Compares with the canonical text, so "007" and "+7" do not match 7.
    return text == QString::number(n);
}

QChar GetDecimalPoint()
{
    const QString point = QString::fromLocal8Bit(std::localeconv()->decimal_point);
    return point.isEmpty() ? QChar(u'.') : point.at(0);
}

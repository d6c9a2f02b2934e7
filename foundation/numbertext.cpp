/*
 * Formats numbers for display and reads typed or stored number text. Formatting works in the C
 * locale first and then puts in the current decimal separator. Reading reverses that: the current
 * separator is replaced by "." before the C-locale parsers run. ReadTypedNumber and
 * ReadTypedInteger go through ReadTypedCNumber, which turns a WholeNumber result into 0 or a
 * message id.
 */
#include "foundation/numbertext.h"

#include "foundation/units.h"
#include "platform/cnumber.h"
#include "resources/stringids.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// The C-locale text with the current locale's decimal separator.
QString Localised(QString text)
{
    // Only the first character of the separator is used.
    const QChar point = GetDecimalPoint();
    if (point != u'.')
        text.replace(u'.', point);
    return text;
}
} // namespace

double RoundToDecimals(double x, int n)
{
    // Formats to n decimals and reads the text back, so the result equals the number shown with n
    // decimals.
    return ParseCNumber(FormatCNumber(x, n));
}

void TrimTrailingZeros(QString& text)
{
    if (!GetFracReduceForm())
        return;
    // Without a point there is no fraction, so "100" keeps its zeros.
    const qsizetype point = text.lastIndexOf(u'.');
    if (point < 0)
        return;
    qsizetype end = text.size();
    while (end > point + 1 && text.at(end - 1) == u'0')
        --end;
    // Example "2.000": the point is at index 1 and end stops at 2, just past the point, so the
    // point goes as well and "2" is left.
    if (end == point + 1)
        end = point;
    text.truncate(end);
}

QString FormatDouble(double x)
{
    return FormatFixed(x, 6);
}

QString FormatFixed(double x, int n)
{
    // The separator is localised before trimming, so the trim only finds a "." where the separator
    // is ".".
    QString text = Localised(FormatCNumber(x, n));
    TrimTrailingZeros(text);
    return text;
}

void FormatDecimal(double x, QString& out)
{
    out = DecimalText(x);
}

QString DecimalText(double x)
{
    return FormatFixed(x, GetNoOfDecimals());
}

QString FormatPaddedInt(int v, int width)
{
    const QString text = QString::number(v);
    if (width == -1 || text.size() >= width)
        return text;
    return QString(width - text.size(), u'0') + text;
}

double ParseDouble(const QString& text, bool* ok)
{
    const QChar point = GetDecimalPoint();
    if (point == u'.')
        return ParseCNumber(text, ok);
    // In a locale with another separator a "." ends the number, as it does for scanf.
    const qsizetype dot = text.indexOf(u'.');
    // Example in a locale whose separator is ",": "1,5.3" is cut to "1,5", which becomes "1.5" and
    // reads as 1.5.
    QString cText = dot < 0 ? text : text.left(dot);
    cText.replace(point, u'.');
    return ParseCNumber(cText, ok);
}

int ReadTypedNumber(const QString& text, double& value)
{
    QString cText = text;
    if (const QChar point = GetDecimalPoint(); point != u'.') {
        // Where the separator is another, a "." is no part of a number.
        if (cText.contains(u'.'))
            return IDP_PARSE_REAL;
        // With "," as the separator, "1,5" becomes "1.5" for the C-locale reader, and "1.5" was
        // already refused above.
        cText.replace(point, u'.');
    }
    return ReadTypedCNumber(cText, value);
}

int ReadTypedCNumber(const QString& text, double& value)
{
    switch (ReadWholeCNumber(text, value)) {
    case WholeNumber::Read:
        return 0;
    case WholeNumber::OutOfRange:
        return IDS_NUMBER_OUT_OF_RANGE;
    case WholeNumber::NoNumber:
        break;
    }
    // NoNumber falls through to here, and so does any WholeNumber value not listed in the switch.
    return IDP_PARSE_REAL;
}

int ReadTypedInteger(const QString& text, int& value)
{
    double number = 0.0;
    // "6.0" passes because it equals its truncation, while "6.5" fails here even though it is a
    // number.
    if (ReadTypedNumber(text, number) != 0 || number != std::trunc(number))
        return IDP_PARSE_INT;
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    // Example "3e10": the number is whole, value is clamped to the largest int, and the range
    // error is returned.
    value = int(std::clamp(number, low, high));
    return number < low || number > high ? IDP_PARSE_INT_RANGE : 0;
}

int LeadingInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    long long value = 0;
    // The limit is one above the largest int, so "-2147483648" can reach the smallest int. A
    // positive value is clamped one lower, so "99999999999" gives the largest int.
    constexpr long long LIMIT = std::numeric_limits<int>::max() + 1LL;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i)
        value = std::min(value * 10 + (text.at(i).unicode() - u'0'), LIMIT);
    value = negative ? -value : std::min(value, LIMIT - 1);
    return int(value);
}

#pragma once

#include <QString>
#include <QStringView>

// Number text shown to the user: decimals rounded half away from zero, the decimal
// separator of the C library's current locale, and trailing zeros dropped when the
// compact form (GetFracReduceForm) is on.

// x rounded to n decimals, halves away from zero (2.5 -> 3, 0.125 -> 0.13 with n = 2).
double RoundToDecimals(double x, int n);
// With the compact form on, drops trailing zeros after the last "." and then a bare
// point: "1.500" -> "1.5", "2.000" -> "2". Only "." counts as a point, so text with
// another decimal separator keeps its zeros.
void TrimTrailingZeros(QString& text);
// Six decimals ("%lf"), trimmed.
QString FormatDouble(double x);
// n decimals, trimmed.
QString FormatFixed(double x, int n);
// The current number of decimals (GetNoOfDecimals), trimmed.
void FormatDecimal(double x, QString& out);
QString DecimalText(double x);
// Decimal text of v, padded on the left with "0" up to width characters unless width is
// -1; a longer text stays whole.
QString FormatPaddedInt(int v, int width = -1);
// The number at the start of text in the current locale (its decimal separator); 0.0 when
// none can be read, with *ok false (also for a number beyond the range of a double, such
// as "1e400"). Text after the number is ignored: for files and stored values, never for
// what the user types.
double ParseDouble(const QString& text, bool* ok = nullptr);

// A number the user typed: the whole text, white space around it allowed, must be one
// number with the current locale's decimal separator (ReadWholeCNumber). Each answers 0
// when it is (value set), else the string id of the message that says why not:
// IDP_PARSE_REAL for text that is no number ("5,5" where the separator is ".", "0x10",
// "5in", "1e", "nan", "inf", nothing typed), IDS_NUMBER_OUT_OF_RANGE for a number beyond
// the range of numbers ("1e400").
int ReadTypedNumber(const QString& text, double& value);
// The same for a number typed with a decimal point whatever the locale, as the keyboard
// step is: "1.5" is read, "1..2" or "." is IDP_PARSE_REAL.
int ReadTypedCNumber(const QString& text, double& value);
// The same for a whole number ("6", "-2", "6.0"); anything else, "6.5" too, is
// IDP_PARSE_INT. A whole number beyond the range of int is IDP_PARSE_INT_RANGE, with value
// the nearest end of that range, for the caller's own range check and message.
int ReadTypedInteger(const QString& text, int& value);

// The leading optional sign and digits after leading white space, as atoi reads them;
// 0 without digits, saturated to the int range.
int LeadingInteger(QStringView text);

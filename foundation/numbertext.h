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
// as "1e400"). Text after the number is ignored.
double ParseDouble(const QString& text, bool* ok = nullptr);

// The leading optional sign and digits after leading white space, as atoi reads them;
// 0 without digits, saturated to the int range.
int LeadingInteger(QStringView text);

#pragma once

#include <QString>
#include <QStringView>

// Number text in the classic "C" locale (decimal point "."), whatever locale the C
// library runs in: for files, and the common core of the program's number formatting.

// The printf "%.Nlf" text of value (N = decimals, at least 0; 6 is plain "%lf"), except
// that a value exactly halfway between two results rounds away from zero (printf rounds
// such binary halves to even): 0.125 with 2 decimals gives "0.13", -2.5 with 0 gives "-3".
QString FormatCNumber(double value, int decimals = 6);

// The number at the start of text, as "%lf" reads it: leading white space and a sign are
// accepted, text after the number is ignored. When no finite number can be read (also for
// "inf", "nan" and values beyond the range of a double) the result is 0.0 and *ok false.
double ParseCNumber(QStringView text, bool* ok = nullptr);

// What the whole of a text gives as one number.
enum class WholeNumber { Read, NoNumber, OutOfRange };
// The number that the whole text holds, with white space around it allowed: a sign,
// digits with at most one decimal point and an exponent, nothing before or after them.
// Text with anything else ("5,5", "0x10", "5in", "1e", "inf", "nan", "") holds no number;
// a number beyond the range of a double ("1e400", or "1e-400", which would read as 0) is
// out of range. value is set only when the text is read.
WholeNumber ReadWholeCNumber(QStringView text, double& value);

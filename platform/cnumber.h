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

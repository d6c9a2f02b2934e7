#pragma once

#include <QString>

// Doubles kept in the user profile as "%lf" text. The text always uses the "C" locale's
// decimal point, so a profile reads the same whatever locale the program runs in.

// The stored number; the default when the value is missing. A stored text that is not a
// number reads as 0.0; a value below minimum or above maximum gives defaultValue.
double GetProfileDouble(const QString& section, const QString& entry, double defaultValue, double minimum,
                        double maximum);
// True when the value reached the profile.
bool WriteProfileDouble(const QString& section, const QString& entry, double value);

#include "foundation/profiledouble.h"

#include "platform/cnumber.h"
#include "platform/profile.h"

double GetProfileDouble(const QString& section, const QString& entry, double defaultValue, double minimum,
                        double maximum)
{
    // A missing value reads the default's own text, as a stored one would be read.
    const double value = ParseCNumber(GetProfileString(section, entry, FormatCNumber(defaultValue)));
    return value < minimum || value > maximum ? defaultValue : value;
}

bool WriteProfileDouble(const QString& section, const QString& entry, double value)
{
    return WriteProfileString(section, entry, FormatCNumber(value));
}

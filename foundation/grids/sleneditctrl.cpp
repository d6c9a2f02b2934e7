/*
 * Converts length and area cells between the text the user types or pastes, the internal value
 * stored in the grid, and the text the cell shows in the display unit. Every stored value is
 * written by CellNumberText, and DisplayText reads it back with ReadTypedNumber. Both use the
 * current decimal separator, so a value survives the round trip.
 */
#include "foundation/grids/sleneditctrl.h"

#include "foundation/numbertext.h"
#include "foundation/tolerance.h"
#include "foundation/units.h"

#include <cmath>

namespace {
// Converts one internal unit to the display unit; a result within EPSILON of 1 means the display
// unit is the millimetre (or square millimetre).
bool DisplaysInternalUnit(bool area)
{
    const double one = area ? ToDisplayArea(1.0) : ToDisplayLength(1.0);
    return std::fabs(one - 1.0) < EPSILON;
}
} // namespace

QString CellNumberText(double x)
{
    // The comparison is also true for -0.0, and the assignment stores +0.0 in its place.
    if (x == 0.0)
        x = 0.0; // no "-0"
    QString text = QString::number(x, 'g', 15);
    const QChar point = GetDecimalPoint();
    if (point != u'.')
        text.replace(u'.', point);
    return text;
}

QString CSLenEditCtrl::ValueFromText(const QString& typed, bool area)
{
    if (typed.trimmed().isEmpty())
        return {};
    double internal = 0.0;
    const int problem = area ? ReadTypedArea(typed, internal) : ReadTypedLength(typed, internal);
    // A non-zero result is a message id, so text like "abc" is stored as typed for the grid's
    // owner to refuse.
    return problem ? typed : CellNumberText(internal);
}

QString CSLenEditCtrl::DisplayText(const QString& value, bool area)
{
    double internal = 0.0;
    // An empty stored value is no number either, so the cell shows it as empty.
    if (ReadTypedNumber(value, internal) != 0)
        return value;
    return area ? FormatArea(internal) : FormatLength(internal);
}

QString CSLenEditCtrl::ConvertPastedText(const QString& pasted, bool area)
{
    if (DisplaysInternalUnit(area))
        return pasted;
    return ValueFromText(pasted, area);
}

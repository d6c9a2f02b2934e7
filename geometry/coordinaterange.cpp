/*
 * Tests plain values, points and boxes against ±MAX_COORDINATE one coordinate at a time, and turns
 * that limit into text in the user's display unit.
 */
#include "geometry/coordinaterange.h"

#include "foundation/units.h"

#include <cmath>

// Any comparison with NaN is false, so NaN fails the test, and an infinite value exceeds the
// limit.
bool IsInCoordinateRange(double value) { return std::fabs(value) <= MAX_COORDINATE; }

bool IsInCoordinateRange(const CPoint2D& point) { return IsInCoordinateRange(point.x) && IsInCoordinateRange(point.y); }

bool IsInCoordinateRange(const CBox2D& box)
{
    return IsInCoordinateRange(box.xmin) && IsInCoordinateRange(box.ymin) && IsInCoordinateRange(box.xmax)
           && IsInCoordinateRange(box.ymax);
}

QString CoordinateRangeText()
{
    // Fractional inches carry their mark; every other unit is named.
    const QString length = FormatLength(MAX_COORDINATE);
    return length.endsWith(u'"') ? length : length + u' ' + GetLengthUnitName().trimmed();
}

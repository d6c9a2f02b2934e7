#pragma once

#include "geometry/box2d.h"
#include "geometry/point2d.h"

#include <QString>

// The coordinates every part of the program holds: the view (which shows at most 20 km
// across and no further than 20 km from the origin), the snaps, DXF written and read
// back, the NC job, printing and the job file. Every door a value comes in by (typed,
// computed by a command, imported, opened) keeps to this range, so that no entity holds
// a value beyond it, NaN or an infinite value.
constexpr double MAX_COORDINATE = 1e7; // millimetres from the origin: 10 km

// Finite and at most MAX_COORDINATE from the origin (exactly MAX_COORDINATE is inside).
bool IsInCoordinateRange(double value);
bool IsInCoordinateRange(const CPoint2D& point);
// Both corners in range, so the whole box is.
bool IsInCoordinateRange(const CBox2D& box);

// The range as the user reads it: MAX_COORDINATE in the display unit, with the unit.
QString CoordinateRangeText();

#pragma once

#include "geometry/point2d.h"

#include <QString>

// The Inquire Distance text: both points, the absolute x and y differences, the distance
// (all in the display unit) and the counter-clockwise angle from start to end.
QString DistanceReport(const CPoint2D& start, const CPoint2D& end);

#pragma once

#include "geometry/point2d.h"

// The grid point nearest to the point for the spacings sx and sy; a coordinate exactly
// halfway between two grid lines goes to the upper one.
CPoint2D NearestGridPoint(const CPoint2D& point, double sx, double sy);

// The point constrained to the horizontal, the vertical or (within about 7 degrees of a
// diagonal) the 45-degree direction from the base point.
CPoint2D OrthoPoint(const CPoint2D& base, const CPoint2D& cursor);

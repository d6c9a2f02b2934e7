#pragma once

#include "geometry/box2d.h"
#include "geometry/point2d.h"

#include <vector>

// Operations on point arrays; the array is changed in place.

// Sets box to the extents of the points; an empty array leaves box as it was.
void GetPointsExtents(const std::vector<CPoint2D>& points, CBox2D& box);
// aboutX negates every y, else every x; false for an empty array.
bool MirrorPoints(std::vector<CPoint2D>& points, bool aboutX);
bool MovePoints(std::vector<CPoint2D>& points, double dx, double dy);
// Scales every point about base.
bool ScalePoints(std::vector<CPoint2D>& points, const CPoint2D& base, double factor);

#pragma once

#include "geometry/intersect2d.h"
#include "geometry/point2d.h"

#include <vector>

class CContour2D;
class CCurve2D;

// Where two segments meet when lines are taken as infinite lines and arcs as full
// circles: 0, 1 or 2 points, count set and answered. Two arcs of one circle answer the
// first arc's end points (none when the first is a full circle).
int IntersectExtended(const CCurve2D& s1, const CCurve2D& s2, IntersectionPoints& points, int& count);
// Appends every crossing of every segment of a with every segment of b
// (IntersectSegments) and answers how many were appended.
int IntersectContours(const CContour2D& a, const CContour2D& b, std::vector<CPoint2D>& points);

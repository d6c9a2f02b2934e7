#pragma once

#include "geometry/point2d.h"

#include <vector>

class CArc2D;
class CLine2D;

// Candidate centres of a circle of radius r that touches two segments taken as whole
// lines and circles: the crossings of the elements offset by r to either side. Each
// appends its candidates to centres and answers the array's new size; the fillet
// commands choose among them.

// The four crossings of the lines offset to either side, in the order (+, +), (+, -),
// (-, +), (-, -) of the offsets along each line's left normal; none for parallel lines.
int FilletCentresLineLine(const CLine2D& line1, const CLine2D& line2, double r, std::vector<CPoint2D>& centres);
// The crossings of the circles of radii R1 +- r and R2 +- r in the order (+, +), (+, -),
// (-, +), (-, -); only (+, +) when the two circles lie apart. Offsets that leave no
// circle (radius 0 or less) are skipped.
int FilletCentresArcArc(const CArc2D& arc1, const CArc2D& arc2, double r, std::vector<CPoint2D>& centres);
// The line offset to its left, then to its right, each crossed with the circle of
// radius R + r and, when R - r > 0.1, with the circle of radius R - r.
int FilletCentresLineArc(const CLine2D& line, const CArc2D& arc, double r, std::vector<CPoint2D>& centres);

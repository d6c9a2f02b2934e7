#pragma once

#include "geometry/point2d.h"

class CArc2D;
class CCurve2D;
class CLine2D;

// Rounding the corner between two segments by an arc that touches both. Each answers
// true when the fillet was made: the arc, from the touching point on segment 1 to that
// on segment 2, is written to result and both segments are trimmed or extended to their
// touching points. On false the segments and result are unchanged.

// By the kinds: two lines, two arcs, or a line and an arc in either order (the same
// fillet either way). false for a radius that is not positive or another pair.
bool Fillet(CCurve2D& s1, CCurve2D& s2, const CPoint2D& pick1, const CPoint2D& pick2, CArc2D& result, double r);
// Of the candidate centres the one nearest to both lines wins. The picks tell which
// part of each line the fillet cuts back: the picked half must be the part that is
// trimmed away or extended, else false. false for parallel lines.
bool FilletLineLine(CLine2D& line1, CLine2D& line2, const CPoint2D& pick1, const CPoint2D& pick2, CArc2D& result,
                    double r);
// The candidate centre nearest to both picks wins. false when no circle of radius r
// touches both.
bool FilletArcArc(CArc2D& arc1, CArc2D& arc2, const CPoint2D& pick1, const CPoint2D& pick2, CArc2D& result,
                  double r);
// pick1 belongs to the line, pick2 to the arc; the candidate centre nearest to both
// picks wins. false when no circle of radius r touches both.
bool FilletLineArc(CLine2D& line, CArc2D& arc, const CPoint2D& pick1, const CPoint2D& pick2, CArc2D& result,
                   double r);
// The fillet whose arc passes through p (within 0.5): searches the radius, starting from
// that of the arc through the picks and p, on fresh copies of the segments each time.
// The segments are trimmed only when such an arc is found; false when a fillet fails or
// no radius is found within a bounded number of passes.
bool FilletThroughPoint(CCurve2D& s1, CCurve2D& s2, const CPoint2D& pick1, const CPoint2D& pick2, CArc2D& result,
                        const CPoint2D& p);

#pragma once

#include "geometry/linecorner.h"
#include "geometry/point2d.h"

class CArc2D;
class CCurve2D;
class CLine2D;

// Rounding the corner between two segments by an arc that touches both. When the fillet
// is made (true, or CornerFault::None) the arc, from the touching point on segment 1 to
// that on segment 2, is written to result and both segments are trimmed or extended to
// their touching points. Otherwise the segments and result are unchanged.

// By the kinds: two lines, two arcs, or a line and an arc in either order (the same
// fillet either way). NotLines for another pair, TooLarge for a radius that is not
// positive.
CornerFault Fillet(CCurve2D& s1, CCurve2D& s2, const CPoint2D& pick1, const CPoint2D& pick2, CArc2D& result,
                   double r);
// The fillet lies in the corner that the lines' kept pieces make (LineCorner): of the
// candidate centres the one whose touching points lie on both kept pieces wins. So a
// line that the other crosses keeps its piece on the pick's side of the crossing and
// loses what lies beyond the fillet. A line that ends at the corner, or short of it, must
// be picked on its half nearer the corner, the half that the fillet cuts back or
// extends (PickAwayFromCorner). TooLarge when a touching point falls beyond a kept piece.
CornerFault FilletLineLine(CLine2D& line1, CLine2D& line2, const CPoint2D& pick1, const CPoint2D& pick2,
                           CArc2D& result, double r);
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

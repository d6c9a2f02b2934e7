#pragma once

#include "geometry/linecorner.h"

class CCurve2D;
class CLine2D;

// Bevelling the corner between two lines.

// The corner is where the infinite lines cross; it must lie at or beyond an end of each
// line. Each line keeps its longer part from the corner, cut back from the corner by
// d / tan(theta / 2) (d itself for a right angle), theta being the angle between the
// kept parts, and then runs from that set-back point to its far end. false, both lines
// unchanged, for a negative distance, parallel lines, a corner inside either line, an
// angle below 0.1 degrees or a line shorter than its set-back.
bool ChamferLines(CLine2D& line1, CLine2D& line2, double d);
// The same, with the picks choosing the kept part of a line that the other crosses (or
// stands on): the part on the pick's side of the crossing (LineCorner). Answers why no
// chamfer was made; both lines unchanged then.
CornerFault ChamferPickedLines(CLine2D& line1, CLine2D& line2, const CPoint2D& pick1, const CPoint2D& pick2,
                               double d);
// ChamferPickedLines of two lines; result then runs from the new start of line 1 to that
// of line 2. NotLines for any other pair.
CornerFault Chamfer(CCurve2D& s1, CCurve2D& s2, const CPoint2D& pick1, const CPoint2D& pick2, CLine2D& result,
                    double d);

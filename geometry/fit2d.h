#pragma once

#include "geometry/point2d.h"

#include <span>
#include <vector>

class CArc2D;
class CFitStats;
class CLine2D;

// Least-squares fits of one element to a chain of points, and the smoothing of a chain.

// The least-squares line, from the projection of the first point to that of the last;
// two points give the segment between them. When stats is given (and there are more
// than two points) it is reset and filled with each point's distance from the segment.
// false, line unchanged, below two points.
bool FitLineToPoints(CLine2D& line, std::span<const CPoint2D> points, CFitStats* stats = nullptr);
// The least-squares circle, as a full counter-clockwise circle from 0 degrees. false,
// arc unchanged, below three points or for points on one line.
bool FitCircleToPoints(CArc2D& arc, std::span<const CPoint2D> points);
// An arc of the least-squares circle from the first point to the last, through the
// projection of the inner point farthest from both ends; stats gets each point's
// distance from the circle. false, arc unchanged, when no circle fits, and for a closed
// run (both ends on one point of the circle), which leaves no arc between its ends.
bool FitArcToPoints(CArc2D& arc, std::span<const CPoint2D> points, CFitStats& stats);
// Replaces the points by as many points at even parameter steps along the approximating
// spline of the tolerance, the ends included. false, points unchanged, when no spline
// can be made of them (fewer than four points or a chain without length).
bool SmoothPoints(std::vector<CPoint2D>& points, double tolerance);

#pragma once

#include "geometry/point2d.h"

#include <array>

class CArc2D;
class CCurve2D;
class CLine2D;
class CVector3D;

// The crossing points of two elements; a count says how many of them are set.
using IntersectionPoints = std::array<CPoint2D, 2>;

// Results of IntersectCircles and IntersectArcs.
inline constexpr int INTERSECT_NONE = 0;
inline constexpr int INTERSECT_CROSSING = 1;      // two points
inline constexpr int INTERSECT_TOUCHING = 2;      // one point
inline constexpr int INTERSECT_SAME_CIRCLE = 4;   // no points; for arcs: overlapping arcs of one circle
inline constexpr int INTERSECT_FIRST_WITHIN = 5;  // arcs of one circle: the first's start and end
inline constexpr int INTERSECT_SECOND_WITHIN = 6; // arcs of one circle: the second's start and end

// The parameters t of the points p + t d on the circle, in increasing order, without
// tolerance: a discriminant of exactly 0 gives one root. false when there is none (or d
// is the zero vector).
bool RayCircleParameters(const CPoint2D& p, const CVector3D& d, const CPoint2D& centre, double radius, int& count,
                         std::array<double, 2>& t);
// Where the infinite line through the segment meets the arc's full circle; answers the
// number of points.
int IntersectLineCircle(const CLine2D& line, const CArc2D& arc, IntersectionPoints& points);
// Where the segment meets the arc: the segment's ends count (within EPSILON), the arc's
// exact ends do not (CArc2D::IsPointOn).
int IntersectLineArc(const CLine2D& line, const CArc2D& arc, IntersectionPoints& points);
// Two circles: one of the INTERSECT_ codes with count points. The centres' squared
// distance may miss a touching position by 0.1 square millimetres; within that band,
// circles whose crossing points stand farther apart than their radii differ (always so
// for equal radii) cross at two points, the others touch.
int IntersectCircles(const CPoint2D& c1, double r1, const CPoint2D& c2, double r2, IntersectionPoints& points,
                     int& count);
// Two arcs: the circles' code, with only the points that lie on both arcs (none left:
// INTERSECT_NONE). Arcs of one circle are compared by the angles they cover, whichever
// way they run and wherever they cross 0 degrees.
int IntersectArcs(const CArc2D& arc1, const CArc2D& arc2, IntersectionPoints& points, int& count);
// Any two segments by their kinds; answers count.
int IntersectSegments(const CCurve2D& s1, const CCurve2D& s2, IntersectionPoints& points, int& count);

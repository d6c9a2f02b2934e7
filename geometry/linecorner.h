#pragma once

#include "geometry/line2d.h"
#include "geometry/point2d.h"

// Two lines as the corner that a fillet or a chamfer makes of them.

// Why two segments make no corner.
enum class CornerFault {
    None,
    // A chamfer needs two lines; a fillet lines or arcs.
    NotLines,
    // The lines never meet (a chamfer also refuses them when they meet at less than a
    // tenth of a degree).
    Parallel,
    // A line crossed by the other was picked at the crossing: no side of it is chosen.
    PickAtCrossing,
    // A line that ends at the corner, or short of it, was picked on its half away from
    // the corner: a fillet cuts back the picked half.
    PickAwayFromCorner,
    // The radius or distance takes more than a kept piece holds (or, between arcs, no
    // circle of the radius touches both).
    TooLarge,
};

// The vertex is where the infinite lines cross; each kept piece runs from the vertex to
// the far end of the part of its line that the corner keeps. A line that the vertex
// lies inside (crossed, as the other line crosses it, or stands on it) keeps the piece on
// the side of its pick, so that the corner is made in the quadrant of the picks and what
// lies beyond it is cut away. A line that ends at the vertex, or short of it, keeps its
// longer piece: the whole line, lengthened to the vertex.
struct LineCorner {
    CPoint2D vertex;
    CLine2D kept1;
    CLine2D kept2;
    bool crossed1 = false;
    bool crossed2 = false;
};

// The vertex lies inside the line, away from both ends (by more than a thousandth of it).
bool IsCrossedAt(const CLine2D& line, const CPoint2D& vertex);
// The corner of the two lines: Parallel when they never meet; PickAtCrossing when a
// crossed line has no pick (null) or was picked at the vertex itself.
CornerFault FindLineCorner(const CLine2D& line1, const CLine2D& line2, const CPoint2D* pick1, const CPoint2D* pick2,
                           LineCorner& corner);

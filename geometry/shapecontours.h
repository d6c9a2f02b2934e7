#pragma once

#include <memory>

class CContour2D;

// Circles and ellipses about the origin as contours of arcs.

// Appends the circle of that radius as four quarter arcs starting at 45, 135, 225 and 315
// degrees; renews the contour's extents and area and answers it.
CContour2D& MakeCircleContour(CContour2D& contour, double radius);
// The ellipse of axis lengths A (along x) and B (along y) as n arcs (n raised to 4, an
// odd n to the next even count): the arcs meet at points where the ellipse's curvature
// runs evenly from its value at (A/2, 0) to that at (0, B/2) and pass through a point of
// the same kind half way. Equal axes give MakeCircleContour of A/2; an axis that is not
// positive gives an empty contour.
std::unique_ptr<CContour2D> MakeEllipseContour(int n, double A, double B);

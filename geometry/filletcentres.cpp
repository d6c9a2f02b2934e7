/*
 * Finds candidate centres for a fillet circle of radius r that touches two elements, by offsetting
 * each element by r to either side and crossing the offsets. Offset line equations are solved by
 * Cramer's rule, circles of radii R ± r are crossed with IntersectCircles, and offset lines are
 * crossed with offset circles through IntersectLineCircle. Each function appends to the caller's
 * vector and returns its new size, so entries already in the vector stay and are counted.
 */
#include "geometry/filletcentres.h"

#include "foundation/tolerance.h"
#include "geometry/arc2d.h"
#include "geometry/intersect2d.h"
#include "geometry/line2d.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

// A circle that offsets by r closer than this to the centre is not offered.
constexpr double MIN_INNER_RADIUS = 0.1;

// Signs of the offset for the first and second element; (+, +) comes first, so FilletCentresArcArc
// still makes that pass when it breaks after one.
constexpr std::array<std::pair<double, double>, 4> OFFSET_SIDES{{{1.0, 1.0}, {1.0, -1.0}, {-1.0, 1.0}, {-1.0, -1.0}}};

// count is at most 2, the size of points, and only the first count entries are copied.
void AppendPoints(const IntersectionPoints& points, int count, std::vector<CPoint2D>& centres)
{
    centres.insert(centres.end(), points.begin(), points.begin() + count);
}

} // namespace

int FilletCentresLineLine(const CLine2D& line1, const CLine2D& line2, double r, std::vector<CPoint2D>& centres)
{
    double a1 = 0.0, b1 = 0.0, c1 = 0.0, a2 = 0.0, b2 = 0.0, c2 = 0.0;
    line1.GetEquation(a1, b1, c1);
    line2.GetEquation(a2, b2, c2);
    const double m1 = std::hypot(a1, b1);
    const double m2 = std::hypot(a2, b2);
    const double det = a1 * b2 - a2 * b1;
    // Parallel by the sine of the angle between the lines, whatever their lengths.
    if (m1 == 0.0 || m2 == 0.0 || IsZero(det / (m1 * m2)))
        return static_cast<int>(centres.size());
    for (const auto& [side1, side2] : OFFSET_SIDES) {
        // The equations are not normalised, so moving a line by r along its normal changes c by r
        // times the normal's length m.
        const double e1 = -(c1 + side1 * r * m1);
        const double e2 = -(c2 + side2 * r * m2);
        // Cramer's rule for a1 x + b1 y = e1, a2 x + b2 y = e2. Example: (0, 1, 0) and (1, 0, 0)
        // with r = 1 give det = -1 and, for (+, +), e1 = e2 = -1, so the centre is (-1, -1).
        centres.emplace_back((e1 * b2 - b1 * e2) / det, (a1 * e2 - e1 * a2) / det);
    }
    return static_cast<int>(centres.size());
}

int FilletCentresArcArc(const CArc2D& arc1, const CArc2D& arc2, double r, std::vector<CPoint2D>& centres)
{
    const double r1 = arc1.GetRadius();
    const double r2 = arc2.GetRadius();
    const bool apart = r1 + r2 < Distance(arc1.GetCentre(), arc2.GetCentre());
    for (const auto& [side1, side2] : OFFSET_SIDES) {
        const double offset1 = r1 + side1 * r;
        const double offset2 = r2 + side2 * r;
        // An offset of 0 or less is no circle, so that pair is skipped; for example R1 = 2 and r =
        // 3 give -1 for side -1.
        if (offset1 > 0.0 && offset2 > 0.0) {
            IntersectionPoints points;
            int count = 0;
            const int code = IntersectCircles(arc1.GetCentre(), offset1, arc2.GetCentre(), offset2, points, count);
            // Codes for the same circle, or for none, carry no points and add nothing.
            if (code == INTERSECT_CROSSING || code == INTERSECT_TOUCHING)
                AppendPoints(points, count, centres);
        }
        // The break comes after the search, so for circles that lie apart only the (+, +) pass is
        // made.
        if (apart)
            break;
    }
    return static_cast<int>(centres.size());
}

int FilletCentresLineArc(const CLine2D& line, const CArc2D& arc, double r, std::vector<CPoint2D>& centres)
{
    // A normal of length r; side +1 moves the copy one way along it and side -1 the other.
    const CVector3D normal = ScaleVector(RotatedUnitVector(line.GetVector(), 90.0), r);
    const double radius = arc.GetRadius();
    for (const double side : {1.0, -1.0}) {
        CLine2D offset = line;
        offset.Move(side * normal.x, side * normal.y);
        IntersectionPoints points;
        // The number of points found is the count to append, so a miss adds nothing and a tangent
        // adds one.
        AppendPoints(points, IntersectLineCircle(offset, CArc2D(arc.GetCentre(), radius + r), points), centres);
        // The inner circle is tried only when R - r exceeds MIN_INNER_RADIUS; for example R = 5
        // and r = 4.95 leave 0.05, so it is skipped.
        if (radius - r > MIN_INNER_RADIUS)
            AppendPoints(points, IntersectLineCircle(offset, CArc2D(arc.GetCentre(), radius - r), points), centres);
    }
    return static_cast<int>(centres.size());
}

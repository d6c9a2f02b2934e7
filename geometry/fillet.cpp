#include "geometry/fillet.h"

#include "foundation/tolerance.h"
#include "geometry/arc2d.h"
#include "geometry/filletcentres.h"
#include "geometry/intersect2d.h"
#include "geometry/line2d.h"
#include "geometry/ray2d.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A line that misses the fillet circle by rounding is touched at the foot of the centre
// on the line extended this many times its length both ways.
constexpr double LINE_REACH = 10.0;
// The fillet through a point: the arc passes through the point when it comes this
// close; the radius search tries at most this many radii.
constexpr double THROUGH_POINT_BAND = 0.5;
constexpr int MAX_THROUGH_POINT_PASSES = 500;
// A bracket radius of the search counts only above this; without one the radius
// changes by this fraction per pass.
constexpr double MIN_BRACKET = 0.1;
constexpr double RADIUS_STEP = 0.01;

CPoint2D Along(const CPoint2D& p, const CVector3D& offset)
{
    CPoint2D q = p;
    q.Move(offset);
    return q;
}

CPoint2D NearestOnCircle(const CPoint2D& centre, double radius, const CPoint2D& p)
{
    return Along(centre, ScaleVector(UnitVector(CVector3D(centre, p)), radius));
}

// The unit tangent of the arc's circle at t, counter-clockwise.
CVector3D TangentAt(const CArc2D& arc, const CPoint2D& t) { return RotatedUnitVector(CVector3D(arc.GetCentre(), t), 90.0); }

// Where the fillet circle touches the line's infinite line.
CPoint2D TouchOnLine(const CLine2D& line, const CArc2D& circle)
{
    IntersectionPoints points;
    if (IntersectLineCircle(line, circle, points) > 0)
        return points[0];
    const CLine2D reach(line.PointAt(-LINE_REACH), line.PointAt(LINE_REACH));
    return reach.GetNearestPoint(circle.GetCentre());
}

// Where the fillet circle touches the arc's full circle.
CPoint2D TouchOnArc(const CArc2D& arc, const CArc2D& circle)
{
    IntersectionPoints points;
    int count = 0;
    IntersectCircles(circle.GetCentre(), circle.GetRadius(), arc.GetCentre(), arc.GetRadius(), points, count);
    if (count > 0)
        return points[0];
    return NearestOnCircle(arc.GetCentre(), arc.GetRadius(), circle.GetCentre());
}

// The part of the segment up to its touching point t that the fillet keeps: the
// segment is extended to t when t lies beyond an end, else cut at t keeping the side
// away from the reference point (the corner, or the fillet's middle). A piece without
// length leaves the segment as it is.
template <class Segment>
Segment Trimmed(const Segment& segment, const CPoint2D& touch, const CPoint2D& reference)
{
    const double t = segment.GetParameter(touch);
    const double x = segment.GetParameter(reference);
    std::unique_ptr<CCurve2D> piece;
    if (t < 0.0)
        piece = segment.SubSegment(t, 1.0);
    else if (t > 1.0 || x > t)
        piece = segment.SubSegment(0.0, t);
    else
        piece = segment.SubSegment(t, 1.0);
    return piece ? static_cast<const Segment&>(*piece) : segment;
}

// A line that ends at the corner, or short of it, is picked on its half nearer the
// corner: the half that the fillet cuts back.
bool OnHalfNearCorner(const CLine2D& line, const CPoint2D& pick, const CPoint2D& corner)
{
    return (line.GetParameter(pick) < 0.5) == (line.GetParameter(corner) < 0.5);
}

// The candidate centre whose feet on both lines lie on their kept pieces: the one in the
// corner's own quadrant.
bool CentreInCorner(const std::vector<CPoint2D>& centres, const LineCorner& corner, CPoint2D& centre)
{
    const auto inside = [&corner](const CPoint2D& c) {
        const CVector3D toCentre(corner.vertex, c);
        return DotProduct(toCentre, corner.kept1.GetVector()) > 0.0 &&
               DotProduct(toCentre, corner.kept2.GetVector()) > 0.0;
    };
    const auto found = std::find_if(centres.begin(), centres.end(), inside);
    if (found == centres.end())
        return false;
    centre = *found;
    return true;
}

// The touching point leaves some of the kept piece beyond it.
bool LeavesPiece(const LineCorner& corner, const CLine2D& kept, const CPoint2D& touch)
{
    return Distance(corner.vertex, touch) < kept.GetLength() - EPSILON;
}

// The first of the candidates with the smallest score.
template <class Score>
CPoint2D BestCentre(const std::vector<CPoint2D>& centres, Score score)
{
    return *std::min_element(centres.begin(), centres.end(),
                             [&](const CPoint2D& a, const CPoint2D& b) { return score(a) < score(b); });
}

CPoint2D NearestToPicks(const std::vector<CPoint2D>& centres, const CPoint2D& pick1, const CPoint2D& pick2)
{
    return BestCentre(centres, [&](const CPoint2D& c) { return Distance(pick1, c) + Distance(pick2, c); });
}

// Copies a segment's values into another of the same kind.
void Assign(CCurve2D& target, const CCurve2D& source)
{
    if (auto* line = dynamic_cast<CLine2D*>(&target))
        *line = dynamic_cast<const CLine2D&>(source);
    else if (auto* arc = dynamic_cast<CArc2D*>(&target))
        *arc = dynamic_cast<const CArc2D&>(source);
}

} // namespace

CornerFault Fillet(CCurve2D& s1, CCurve2D& s2, const CPoint2D& pick1, const CPoint2D& pick2, CArc2D& result,
                   double r)
{
    if (!(r > 0.0))
        return CornerFault::TooLarge;
    auto* line1 = dynamic_cast<CLine2D*>(&s1);
    auto* line2 = dynamic_cast<CLine2D*>(&s2);
    auto* arc1 = dynamic_cast<CArc2D*>(&s1);
    auto* arc2 = dynamic_cast<CArc2D*>(&s2);
    if (line1 != nullptr && line2 != nullptr)
        return FilletLineLine(*line1, *line2, pick1, pick2, result, r);
    bool made = false;
    if (arc1 != nullptr && arc2 != nullptr)
        made = FilletArcArc(*arc1, *arc2, pick1, pick2, result, r);
    else if (line1 != nullptr && arc2 != nullptr)
        made = FilletLineArc(*line1, *arc2, pick1, pick2, result, r);
    else if (arc1 != nullptr && line2 != nullptr)
        made = FilletLineArc(*line2, *arc1, pick2, pick1, result, r);
    else
        return CornerFault::NotLines;
    return made ? CornerFault::None : CornerFault::TooLarge;
}

CornerFault FilletLineLine(CLine2D& line1, CLine2D& line2, const CPoint2D& pick1, const CPoint2D& pick2,
                           CArc2D& result, double r)
{
    LineCorner corner;
    const CornerFault fault = FindLineCorner(line1, line2, &pick1, &pick2, corner);
    if (fault != CornerFault::None)
        return fault;
    if ((!corner.crossed1 && !OnHalfNearCorner(line1, pick1, corner.vertex)) ||
        (!corner.crossed2 && !OnHalfNearCorner(line2, pick2, corner.vertex)))
        return CornerFault::PickAwayFromCorner;
    std::vector<CPoint2D> centres;
    CPoint2D centre;
    if (FilletCentresLineLine(line1, line2, r, centres) == 0)
        return CornerFault::Parallel;
    if (!CentreInCorner(centres, corner, centre))
        return CornerFault::TooLarge;
    const CArc2D circle(centre, r);
    const CPoint2D touch1 = TouchOnLine(line1, circle);
    const CPoint2D touch2 = TouchOnLine(line2, circle);
    if (!LeavesPiece(corner, corner.kept1, touch1) || !LeavesPiece(corner, corner.kept2, touch2))
        return CornerFault::TooLarge;
    IntersectionPoints points;
    const CPoint2D middle =
        IntersectLineArc(CLine2D(centre, corner.vertex), circle, points) > 0 ? points[0] : CPoint2D();
    result = CArc2D(touch1, middle, touch2);
    line1 = Trimmed(line1, touch1, corner.vertex);
    line2 = Trimmed(line2, touch2, corner.vertex);
    return CornerFault::None;
}

bool FilletArcArc(CArc2D& arc1, CArc2D& arc2, const CPoint2D& pick1, const CPoint2D& pick2, CArc2D& result,
                  double r)
{
    std::vector<CPoint2D> centres;
    if (FilletCentresArcArc(arc1, arc2, r, centres) == 0)
        return false;
    const CPoint2D centre = NearestToPicks(centres, pick1, pick2);
    const CArc2D circle(centre, r);
    const CPoint2D touch1 = TouchOnArc(arc1, circle);
    const CPoint2D touch2 = TouchOnArc(arc2, circle);
    // The middle of the fillet faces the crossing of the two tangents.
    const CVector3D u1 = TangentAt(arc1, touch1);
    const CVector3D u2 = TangentAt(arc2, touch2);
    CPoint2D corner;
    if (!IntersectRays(CRay2D(touch1, u1), CRay2D(touch2, u2), corner))
        corner = Along(touch1, u1);
    const CPoint2D middle = NearestOnCircle(centre, r, corner);
    result = CArc2D(touch1, middle, touch2);
    arc1 = Trimmed(arc1, touch1, middle);
    arc2 = Trimmed(arc2, touch2, middle);
    return true;
}

bool FilletLineArc(CLine2D& line, CArc2D& arc, const CPoint2D& pick1, const CPoint2D& pick2, CArc2D& result,
                   double r)
{
    std::vector<CPoint2D> centres;
    if (FilletCentresLineArc(line, arc, r, centres) == 0)
        return false;
    const CPoint2D centre = NearestToPicks(centres, pick1, pick2);
    const CArc2D circle(centre, r);
    const CPoint2D touch1 = TouchOnLine(line, circle);
    const CPoint2D touch2 = TouchOnArc(arc, circle);
    // The middle of the fillet faces the crossing of the line and the arc's tangent.
    const CVector3D u2 = TangentAt(arc, touch2);
    CPoint2D corner;
    if (!IntersectRays(CRay2D(line.GetStartPoint(), line.GetVector()), CRay2D(touch2, u2), corner))
        corner = Along(touch2, u2);
    const CPoint2D middle = NearestOnCircle(centre, r, corner);
    result = CArc2D(touch1, middle, touch2);
    line = Trimmed(line, touch1, middle);
    arc = Trimmed(arc, touch2, middle);
    return true;
}

bool FilletThroughPoint(CCurve2D& s1, CCurve2D& s2, const CPoint2D& pick1, const CPoint2D& pick2, CArc2D& result,
                        const CPoint2D& p)
{
    double r = CArc2D(pick1, pick2, p).GetRadius();
    // The nearest radii known to be too large and too small; -1 while none is known.
    double tooLarge = -1.0;
    double tooSmall = -1.0;
    for (int pass = 0; pass < MAX_THROUGH_POINT_PASSES; ++pass) {
        // Every pass fillets the segments as they were given.
        const std::unique_ptr<CCurve2D> copy1 = s1.Clone();
        const std::unique_ptr<CCurve2D> copy2 = s2.Clone();
        CArc2D arc;
        if (Fillet(*copy1, *copy2, pick1, pick2, arc, r) != CornerFault::None)
            return false;
        if (Distance(p, arc.GetNearestPoint(p)) <= THROUGH_POINT_BAND) {
            Assign(s1, *copy1);
            Assign(s2, *copy2);
            result = arc;
            return true;
        }
        // p outside the fillet circle asks for a smaller radius, inside for a larger.
        if (Distance(arc.GetCentre(), p) > r) {
            tooLarge = r;
            r = tooSmall > MIN_BRACKET ? (r + tooSmall) / 2.0 : r * (1.0 - RADIUS_STEP);
        } else {
            tooSmall = r;
            r = tooLarge > MIN_BRACKET ? (r + tooLarge) / 2.0 : r * (1.0 + RADIUS_STEP);
        }
    }
    return false;
}

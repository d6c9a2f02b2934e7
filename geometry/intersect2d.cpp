#include "geometry/intersect2d.h"

#include "foundation/tolerance.h"
#include "geometry/ray2d.h"
#include "geometry/segmentpair.h"

#include <algorithm>
#include <cmath>

namespace {

// Squared lengths by which a touching position may be missed.
constexpr double TOUCH_BAND = 0.1;

// The angles an arc covers, counter-clockwise from low to high; low in [0, 360).
struct AngleSpan {
    double low;
    double high;
};

AngleSpan SpanOf(const CArc2D& arc)
{
    const double included = arc.GetIncludedAngle();
    const double width = std::min(std::fabs(included), 360.0);
    double low = NormalizeAngle(included < 0.0 ? arc.GetStartAngle() + included : arc.GetStartAngle());
    if (low >= 360.0)
        low -= 360.0;
    return {low, low + width};
}

// The direction lies on the span within EPSILON, in whichever turn the span reaches it.
bool IsOnSpan(double angle, const AngleSpan& span)
{
    static constexpr std::array<double, 3> turns{-360.0, 0.0, 360.0};
    const double a = NormalizeAngle(angle);
    return std::any_of(turns.begin(), turns.end(), [&](double turn) {
        return a + turn > span.low - EPSILON && a + turn < span.high + EPSILON;
    });
}

// Every direction of inner lies on outer.
bool IsWithin(const AngleSpan& inner, const AngleSpan& outer)
{
    if (outer.high - outer.low > 360.0 - EPSILON)
        return true;
    // Take inner's start in the turn that begins at outer's start.
    double low = inner.low;
    if (low < outer.low - EPSILON)
        low += 360.0;
    else if (low > outer.low + 360.0 - EPSILON)
        low -= 360.0;
    return low + (inner.high - inner.low) < outer.high + EPSILON;
}

void SetEnds(const CArc2D& arc, IntersectionPoints& points, int& count)
{
    points[0] = arc.GetStartPoint();
    points[1] = arc.GetEndPoint();
    count = 2;
}

// Two arcs of one circle: one within the other, overlapping (an end of one on the
// other, touching ends included) or apart.
int CompareArcsOnCircle(const CArc2D& arc1, const CArc2D& arc2, IntersectionPoints& points, int& count)
{
    const AngleSpan span1 = SpanOf(arc1);
    const AngleSpan span2 = SpanOf(arc2);
    if (IsWithin(span1, span2)) {
        SetEnds(arc1, points, count);
        return INTERSECT_FIRST_WITHIN;
    }
    if (IsWithin(span2, span1)) {
        SetEnds(arc2, points, count);
        return INTERSECT_SECOND_WITHIN;
    }
    const bool overlap = IsOnSpan(arc1.GetStartAngle(), span2) || IsOnSpan(arc1.GetEndAngle(), span2) ||
                         IsOnSpan(arc2.GetStartAngle(), span1) || IsOnSpan(arc2.GetEndAngle(), span1);
    return overlap ? INTERSECT_SAME_CIRCLE : INTERSECT_NONE;
}

// The two crossing points of circles whose centres lie q (squared length d2 > 0) apart;
// answers the distance between the points.
double CrossingPoints(const CPoint2D& c1, double r1, double r2, const CVector3D& q, double d2,
                      IntersectionPoints& points)
{
    const double a = ((r1 * r1 - r2 * r2) / d2 + 1.0) / 2.0;
    // Near tangency rounding may leave a hair below zero under the root.
    const double h = std::sqrt(std::max(r1 * r1 / d2 - a * a, 0.0));
    CPoint2D foot = c1;
    foot.Move(ScaleVector(q, a));
    const CVector3D across(q.y * h, -q.x * h);
    points[0] = CPoint2D(foot.x - across.x, foot.y - across.y);
    points[1] = CPoint2D(foot.x + across.x, foot.y + across.y);
    return 2.0 * across.Length();
}

CPoint2D AlongFrom(const CPoint2D& origin, const CVector3D& offset, double factor)
{
    CPoint2D p = origin;
    p.Move(ScaleVector(offset, factor));
    return p;
}

} // namespace

bool RayCircleParameters(const CPoint2D& p, const CVector3D& d, const CPoint2D& centre, double radius, int& count,
                         std::array<double, 2>& t)
{
    count = 0;
    const CVector3D q(centre, p);
    const double a = d.LengthSquared();
    if (a == 0.0)
        return false;
    const double b = DotProduct(d, q);
    const double k = q.LengthSquared() - radius * radius;
    const double discriminant = b * b - a * k;
    if (discriminant > 0.0) {
        const double root = std::sqrt(discriminant);
        t[0] = (-b - root) / a;
        t[1] = (root - b) / a;
        count = 2;
    } else if (discriminant == 0.0) {
        t[0] = -b / a;
        count = 1;
    }
    return count != 0;
}

int IntersectLineCircle(const CLine2D& line, const CArc2D& arc, IntersectionPoints& points)
{
    int count = 0;
    std::array<double, 2> t{};
    RayCircleParameters(line.GetStartPoint(), line.GetVector(), arc.GetCentre(), arc.GetRadius(), count, t);
    for (int k = 0; k < count; ++k)
        points[k] = line.PointAt(t[k]);
    return count;
}

int IntersectLineArc(const CLine2D& line, const CArc2D& arc, IntersectionPoints& points)
{
    int roots = 0;
    std::array<double, 2> t{};
    RayCircleParameters(line.GetStartPoint(), line.GetVector(), arc.GetCentre(), arc.GetRadius(), roots, t);
    int count = 0;
    for (int k = 0; k < roots; ++k) {
        const CPoint2D p = line.PointAt(t[k]);
        if (IsInRange(t[k], 0.0, 1.0) && arc.IsPointOn(p))
            points[count++] = p;
    }
    return count;
}

int IntersectCircles(const CPoint2D& c1, double r1, const CPoint2D& c2, double r2, IntersectionPoints& points,
                     int& count)
{
    count = 0;
    const CVector3D q(c1, c2);
    const double d2 = q.LengthSquared();
    const double inner = (r1 - r2) * (r1 - r2);
    const double outer = (r1 + r2) * (r1 + r2);
    if (IsZero(d2) && IsZero(r1 - r2))
        return INTERSECT_SAME_CIRCLE;
    if (IsLess(d2 - inner, -TOUCH_BAND) || d2 > outer || d2 == 0.0)
        return INTERSECT_NONE; // one inside the other, apart, or concentric
    if (IsZero(d2 - outer)) {
        points[0] = AlongFrom(c1, q, r1 / (r1 + r2));
        count = 1;
        return INTERSECT_TOUCHING;
    }
    const double spread = CrossingPoints(c1, r1, r2, q, d2, points);
    if (d2 - inner > TOUCH_BAND || (d2 > inner && spread > std::fabs(r1 - r2))) {
        count = 2;
        return INTERSECT_CROSSING;
    }
    // Touching inside: the point of the larger circle on the line of the centres.
    points[0] = AlongFrom(c1, q, (r1 >= r2 ? r1 : -r1) / std::sqrt(d2));
    count = 1;
    return INTERSECT_TOUCHING;
}

int IntersectArcs(const CArc2D& arc1, const CArc2D& arc2, IntersectionPoints& points, int& count)
{
    const int code = IntersectCircles(arc1.GetCentre(), arc1.GetRadius(), arc2.GetCentre(), arc2.GetRadius(), points,
                                      count);
    if (code == INTERSECT_NONE)
        return code;
    if (code == INTERSECT_SAME_CIRCLE)
        return CompareArcsOnCircle(arc1, arc2, points, count);
    const int found = count;
    count = 0;
    for (int k = 0; k < found; ++k) {
        if (arc1.IsPointOn(points[k]) && arc2.IsPointOn(points[k]))
            points[count++] = points[k];
    }
    return count == 0 ? INTERSECT_NONE : code;
}

int IntersectSegments(const CCurve2D& s1, const CCurve2D& s2, IntersectionPoints& points, int& count)
{
    count = VisitSegmentPair(
        s1, s2, [&](const CLine2D& a, const CLine2D& b) { return IntersectLineSegments(a, b, points[0]) ? 1 : 0; },
        [&](const CLine2D& line, const CArc2D& arc) { return IntersectLineArc(line, arc, points); },
        [&](const CArc2D& a, const CArc2D& b) {
            int found = 0;
            IntersectArcs(a, b, points, found);
            return found;
        });
    return count;
}

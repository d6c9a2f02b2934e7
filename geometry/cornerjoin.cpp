#include "geometry/cornerjoin.h"

#include "foundation/tolerance.h"
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "geometry/extendedintersect.h"
#include "geometry/line2d.h"
#include "geometry/segmentpair.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// A corner this far (in parameter) behind an end is not taken: the ends meet half way.
constexpr double CORNER_OVERSHOOT = 0.05;

CPoint2D Halfway(const CPoint2D& a, const CPoint2D& b) { return CPoint2D((a.x + b.x) / 2.0, (a.y + b.y) / 2.0); }

// The one point where the segment meets the circle, if there is exactly one.
std::optional<CPoint2D> SingleCrossing(const CLine2D& segment, const CArc2D& circle)
{
    IntersectionPoints points;
    if (IntersectLineArc(segment, circle, points) != 1)
        return std::nullopt;
    return points[0];
}

CArc2D FullCircle(const CArc2D& arc) { return CArc2D(arc.GetCentre(), arc.GetRadius()); }

// Where two lines in one straight run meet: the middle of the gap between them.
std::optional<CPoint2D> LinesMeet(const CLine2D& s1, const CLine2D& s2)
{
    const CLine2D gap(s1.GetEndPoint(), s2.GetStartPoint());
    const double run = s1.GetLength() + s2.GetLength() + gap.GetLength();
    if (!IsZeroLoose(run - Distance(s1.GetStartPoint(), s2.GetEndPoint())))
        return std::nullopt;
    return gap.GetMidPoint();
}

// Where two touching circles meet: the middle of the points nearest each other.
std::optional<CPoint2D> ArcsMeet(const CArc2D& a1, const CArc2D& a2)
{
    const CLine2D centres(a1.GetCentre(), a2.GetCentre());
    const std::optional<CPoint2D> p1 = SingleCrossing(centres, FullCircle(a1));
    const std::optional<CPoint2D> p2 = SingleCrossing(centres, FullCircle(a2));
    if (!p1 || !p2 || !IsZeroLoose(Distance(*p1, *p2)))
        return std::nullopt;
    return Halfway(*p1, *p2);
}

// Where a line touches a circle: the middle of the foot of the centre on the line and
// the circle's point towards it.
std::optional<CPoint2D> LineTouchesArc(const CLine2D& line, const CArc2D& arc)
{
    const CPoint2D foot = line.GetFootPoint(arc.GetCentre());
    const std::optional<CPoint2D> p = SingleCrossing(CLine2D(foot, arc.GetCentre()), FullCircle(arc));
    if (!p || !IsZeroLoose(Distance(*p, foot)))
        return std::nullopt;
    return Halfway(foot, *p);
}

std::optional<CPoint2D> MeetingPoint(const CCurve2D& s1, const CCurve2D& s2)
{
    return VisitSegmentPair(s1, s2, LinesMeet, LineTouchesArc, ArcsMeet);
}

// How far the corner c moves p's end and q's start, each measured along its segment.
double CornerCost(const CCurve2D& p, const CCurve2D& q, const CPoint2D& c)
{
    return std::fabs(p.GetLength() * (p.GetParameter(c) - 1.0)) + std::fabs(q.GetLength() * q.GetParameter(c));
}

// Makes p end where q starts; answers a bridging line to go between them, if needed.
std::unique_ptr<CCurve2D> JoinCorner(CCurve2D& p, CCurve2D& q)
{
    IntersectionPoints points;
    int count = 0;
    if (IntersectExtended(p, q, points, count) == 0)
        return BridgeGap(p, q);
    CPoint2D corner = points[0];
    if (count == 2 && CornerCost(p, q, points[1]) < CornerCost(p, q, points[0]))
        corner = points[1];
    if (p.GetParameter(corner) < -CORNER_OVERSHOOT || q.GetParameter(corner) > 1.0 + CORNER_OVERSHOOT)
        corner = Halfway(p.GetEndPoint(), q.GetStartPoint());
    p.SetEndPoint(corner);
    q.SetStartPoint(corner);
    return nullptr;
}

} // namespace

void SortByLength(CurveArray& segments)
{
    std::stable_sort(segments.begin(), segments.end(),
                     [](const auto& a, const auto& b) { return a->GetLength() > b->GetLength(); });
}

bool OrderIntoChain(CurveArray& segments)
{
    if (segments.size() < 3)
        return false;
    SortByLength(segments);
    for (std::size_t i = 1; i < segments.size(); ++i) {
        const CPoint2D reached = segments[i - 1]->GetEndPoint();
        std::size_t best = i;
        double bestDistance = 0.0;
        for (std::size_t j = i; j < segments.size(); ++j) {
            const double distance = std::min(DistanceSquared(reached, segments[j]->GetStartPoint()),
                                             DistanceSquared(reached, segments[j]->GetEndPoint()));
            if (j == i || distance < bestDistance) {
                best = j;
                bestDistance = distance;
            }
        }
        CCurve2D& next = *segments[best];
        if (DistanceSquared(reached, next.GetEndPoint()) < DistanceSquared(reached, next.GetStartPoint()))
            next.Reverse();
        std::swap(segments[i], segments[best]);
    }
    return true;
}

std::unique_ptr<CCurve2D> BridgeGap(CCurve2D& s1, CCurve2D& s2)
{
    if (const std::optional<CPoint2D> meeting = MeetingPoint(s1, s2)) {
        s1.SetEndPoint(*meeting);
        s2.SetStartPoint(*meeting);
        return nullptr;
    }
    return std::make_unique<CLine2D>(s1.GetEndPoint(), s2.GetStartPoint());
}

std::unique_ptr<CContour2D> AutoCorner(CurveArray& segments)
{
    if (!OrderIntoChain(segments))
        return nullptr;
    std::vector<CCurve2D*> chain;
    for (const auto& segment : segments)
        chain.push_back(segment.get());
    CurveArray joined;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        std::unique_ptr<CCurve2D> bridge = JoinCorner(*chain[i], *chain[(i + 1) % chain.size()]);
        joined.push_back(std::move(segments[i]));
        if (bridge)
            joined.push_back(std::move(bridge));
    }
    segments.clear();
    auto contour = std::make_unique<CContour2D>(std::move(joined));
    contour->Simplify(LOOSE_EPSILON);
    return contour;
}

std::unique_ptr<CContour2D> AutoCornerSegments(CurveArray& segments) { return AutoCorner(segments); }

/*
 * Implements the contour's chain of owned lines and arcs: building it from points, appending,
 * closing and reversing, queries by nearest point and by contour parameter, cached extents and
 * signed area, transforms, and archive storage. The extents are kept as an origin plus a width and
 * height, which RecalcExtents fills from a box per segment. The area is cached in a mutable field
 * by ComputeArea, and GetArea calls that again whenever the cached value is small. Transform and
 * Mirror renew the extents but not the area; Scale renews both. Arcs are recognised by their kind
 * and edited through CArc2D, while other segments are edited through their start and end setters.
 */
#include "geometry/contour2d.h"

#include "foundation/tolerance.h"
#include "geometry/arc2d.h"
#include "geometry/line2d.h"
#include "platform/archive.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace {

// The segment as an arc, or null; only arcs are of the arc kind.
const CArc2D* AsArc(const CCurve2D* segment)
{
    return segment != nullptr && segment->GetKind() == CURVE_ARC ? static_cast<const CArc2D*>(segment) : nullptr;
}

// The non-const overload reuses the const one; the const_cast only restores the constness that the
// caller's pointer already lacked.
CArc2D* AsArc(CCurve2D* segment) { return const_cast<CArc2D*>(AsArc(static_cast<const CCurve2D*>(segment))); }

// The extents of one segment.
CBox2D SegmentBox(const CCurve2D& segment)
{
    const CArc2D* arc = AsArc(&segment);
    if (arc == nullptr)
        return CBox2D(segment.GetStartPoint(), segment.GetEndPoint());
    // A full circle has the same start and end, so its box is built from the centre and radius
    // instead: centre (2,3) with r 1 gives (1,2)-(3,4).
    if (arc->IsFullCircle()) {
        const CPoint2D c = arc->GetCentre();
        const double r = arc->GetRadius();
        return CBox2D(c.x - r, c.y - r, c.x + r, c.y + r);
    }
    return arc->GetExtents();
}

// The corner points of a chain through the points, each at least LOOSE_EPSILON from
// the one before. Closing ends the chain exactly on its first point: final corners
// closer than that to it are replaced by it, so no closing sliver is left.
std::vector<CPoint2D> ChainCorners(std::span<const CPoint2D> points, bool close)
{
    // points.front() needs a non-empty span; the constructor only calls this with two or more
    // points.
    std::vector<CPoint2D> corners{points.front()};
    for (const CPoint2D& p : points.subspan(1)) {
        // Each point is measured against the last accepted corner, not the previous input point,
        // so many tiny steps still produce a corner once together they reach LOOSE_EPSILON.
        if (!IsZeroLoose(Distance(corners.back(), p)))
            corners.push_back(p);
    }
    if (close) {
        // Example: corners A, B, C, A2 with A2 within LOOSE_EPSILON of A: A2 is popped and A is
        // pushed, so the closing line ends exactly on A.
        while (corners.size() > 1 && IsZeroLoose(Distance(corners.back(), corners.front())))
            corners.pop_back();
        // A chain that has shrunk to one corner gets no closing point, so the constructor builds
        // no lines from it.
        if (corners.size() > 1)
            corners.push_back(corners.front());
    }
    return corners;
}

// The first candidate nearest to p: a later one must be strictly nearer.
class NearestCandidate {
public:
    // The distances are squared, both for the seed and for every offer, so comparing them needs no
    // square roots.
    NearestCandidate(const CPoint2D& p, const CPoint2D& first)
        : m_p(p), m_best(first), m_distance(DistanceSquared(p, first))
    {
    }
    void Offer(const CPoint2D& q)
    {
        const double distance = DistanceSquared(m_p, q);
        // The strict comparison keeps the earlier candidate when distances tie.
        if (distance < m_distance) {
            m_best = q;
            m_distance = distance;
        }
    }
    CPoint2D Best() const { return m_best; }

private:
    CPoint2D m_p;
    CPoint2D m_best;
    double m_distance;
};

} // namespace

CContour2D::CContour2D(std::unique_ptr<CCurve2D> first) { Add(std::move(first)); }

CContour2D::CContour2D(std::span<const CPoint2D> points, bool close)
{
    // With fewer than two points the chain stays empty.
    if (points.size() >= 2) {
        const std::vector<CPoint2D> corners = ChainCorners(points, close);
        for (std::size_t k = 1; k < corners.size(); ++k)
            Add(std::make_unique<CLine2D>(corners[k - 1], corners[k]));
    }
    RecalcExtents();
}

// The segments are taken as they are, with no continuity check.
CContour2D::CContour2D(CurveArray segments) : m_segments(std::move(segments))
{
    RecalcExtents();
    ComputeArea();
}

CCurve2D* CContour2D::GetFirst() const { return m_segments.empty() ? nullptr : m_segments.front().get(); }

CCurve2D* CContour2D::GetLast() const { return m_segments.empty() ? nullptr : m_segments.back().get(); }

bool CContour2D::HasArcs() const
{
    return std::any_of(m_segments.begin(), m_segments.end(),
                       [](const auto& segment) { return segment->GetKind() == CURVE_ARC; });
}

int CContour2D::Add(std::unique_ptr<CCurve2D> segment)
{
    m_segments.push_back(std::move(segment));
    return GetCount();
}

int CContour2D::AddJoined(std::unique_ptr<CCurve2D> segment)
{
    if (!m_segments.empty()) {
        const CPoint2D end = GetLast()->GetEndPoint();
        // Only a segment that does not start at the chain's end is changed. A line just moves its
        // start. An arc is rebuilt through the new start, its own midpoint and its end, so it
        // stays an arc bulging the same way. The segment must not be null.
        if (!end.IsEqual(segment->GetStartPoint())) {
            if (CArc2D* arc = AsArc(segment.get()))
                *arc = CArc2D(end, arc->GetMidPoint(), arc->GetEndPoint());
            else
                segment->SetStartPoint(end);
        }
    }
    return Add(std::move(segment));
}

int CContour2D::AddLine(const CPoint2D& a, const CPoint2D& b)
{
    // Returning 0 without adding lets callers count the lines actually added.
    if (IsLess(Distance(a, b), LOOSE_EPSILON))
        return 0;
    Add(std::make_unique<CLine2D>(a, b));
    return 1;
}

// index must be in range; the erased segment is destroyed, and neither the extents nor the area is
// renewed.
void CContour2D::RemoveAt(int index) { m_segments.erase(m_segments.begin() + index); }

// std::exchange hands over the old array and leaves this contour empty.
CurveArray CContour2D::RemoveAll() { return std::exchange(m_segments, CurveArray()); }

bool CContour2D::Close()
{
    // An empty chain answers false, and an already closed chain is left as it is.
    if (m_segments.empty() || IsClosed())
        return IsClosed();
    const CPoint2D start = GetFirst()->GetStartPoint();
    const CPoint2D end = GetLast()->GetEndPoint();
    // A line is preferred for closing: the last line's end moves to the start, otherwise the first
    // line's start moves to the end. An arc is reshaped only when both end segments are arcs.
    if (GetLast()->GetKind() == CURVE_LINE) {
        GetLast()->SetEndPoint(start);
    } else if (GetFirst()->GetKind() == CURVE_LINE) {
        GetFirst()->SetStartPoint(end);
    } else {
        // Both end segments are arcs here, so AsArc cannot be null.
        CArc2D* arc = AsArc(GetLast());
        if (arc->GetStartPoint().IsEqual(start)) {
            // The arc alone would have to close the chain: it becomes its own full
            // circle, in its own sense.
            arc->SetIncludedAngle(arc->GetIncludedAngle() < 0.0 ? -360.0 : 360.0);
        } else {
            *arc = CArc2D(arc->GetStartPoint(), arc->GetMidPoint(), start);
        }
    }
    return IsClosed();
}

void CContour2D::Reverse()
{
    // Both steps are needed: reordering alone would leave each segment running against the chain.
    std::reverse(m_segments.begin(), m_segments.end());
    for (const auto& segment : m_segments)
        segment->Reverse();
}

bool CContour2D::IsClosed() const
{
    return !m_segments.empty() && IsSamePoint(GetFirst()->GetStartPoint(), GetLast()->GetEndPoint());
}

CBox2D CContour2D::GetExtents() const
{
    // The cached values are returned, so they are stale after segment edits until RecalcExtents
    // runs.
    return CBox2D(m_origin.x, m_origin.y, m_origin.x + m_width, m_origin.y + m_height);
}

double CContour2D::GetLength() const
{
    double length = 0.0;
    for (const auto& segment : m_segments)
        length += segment->GetLength();
    return length;
}

int CContour2D::GetVertices(std::vector<CPoint2D>& points) const
{
    points.clear();
    if (m_segments.empty())
        return 0;
    // Example: a closed chain of line A-B, arc B-C through M, and line C-A collects A, B, M, C, A;
    // the final A is popped, which leaves 4 points.
    points.push_back(GetFirst()->GetStartPoint());
    for (const auto& segment : m_segments) {
        if (segment->GetKind() == CURVE_ARC)
            points.push_back(segment->PointAt(0.5));
        points.push_back(segment->GetEndPoint());
    }
    if (IsClosed())
        points.pop_back();
    return static_cast<int>(points.size());
}

CPoint2D CContour2D::PointAt(double u) const
{
    if (m_segments.empty())
        return CPoint2D();
    // The integer part picks the segment and the fraction is that segment's parameter: u 2.25 on 4
    // segments is segment 2 at 0.25. u 4 clamps to segment 3 at 1, which is the chain's end.
    const int index = std::clamp(static_cast<int>(u), 0, GetCount() - 1);
    return GetAt(index)->PointAt(u - index);
}

CPoint2D CContour2D::GetNearestPoint(const CPoint2D& p, double& parameter) const
{
    parameter = 0.0;
    if (m_segments.empty())
        return p;
    CPoint2D best = GetFirst()->GetNearestPoint(p);
    double bestDistance = DistanceSquared(p, best);
    // The first segment's parameter is set before the loop, so a tie keeps segment 0.
    parameter = GetFirst()->GetParameter(best);
    for (int i = 1; i < GetCount(); ++i) {
        const CPoint2D q = GetAt(i)->GetNearestPoint(p);
        const double distance = DistanceSquared(p, q);
        if (distance < bestDistance) {
            best = q;
            bestDistance = distance;
            // The contour parameter is the index plus the segment parameter: segment 2 at 0.4
            // gives 2.4.
            parameter = i + GetAt(i)->GetParameter(q);
        }
    }
    return best;
}

bool CContour2D::IsPointOn(const CPoint2D& p) const
{
    double parameter = 0.0;
    return !m_segments.empty() && Distance(p, GetNearestPoint(p, parameter)) < LOOSE_EPSILON;
}

CPoint2D CContour2D::GetNearestVertex(const CPoint2D& p) const
{
    if (m_segments.empty())
        return p;
    // The chain's last end point seeds the search and the starts are then offered. Because of the
    // strict comparison, the end wins a tie. On a closed chain it equals the first start anyway.
    NearestCandidate nearest(p, GetLast()->GetEndPoint());
    for (const auto& segment : m_segments)
        nearest.Offer(segment->GetStartPoint());
    return nearest.Best();
}

CPoint2D CContour2D::GetNearestMidPoint(const CPoint2D& p) const
{
    if (m_segments.empty())
        return p;
    // The last midpoint is both the seed and the last offer; an equal offer never replaces it, so
    // a tie favours the last segment.
    NearestCandidate nearest(p, GetLast()->GetMidPoint());
    for (const auto& segment : m_segments)
        nearest.Offer(segment->GetMidPoint());
    return nearest.Best();
}

CCurve2D* CContour2D::GetNearerEndSegment(const CPoint2D& p) const
{
    if (m_segments.empty())
        return nullptr;
    // Equal distances choose the last segment.
    const bool startNearer =
        DistanceSquared(p, GetFirst()->GetStartPoint()) < DistanceSquared(p, GetLast()->GetEndPoint());
    return startNearer ? GetFirst() : GetLast();
}

double CContour2D::GetArea() const
{
    // A real area smaller than 1 in size is recomputed on every call. An open chain gets back
    // whatever the cache held, since ComputeArea leaves the cache alone for it.
    if (std::fabs(m_area) < 1.0)
        ComputeArea();
    return m_area;
}

double CContour2D::ComputeArea() const
{
    // This returns before the cache is written.
    if (!IsClosed())
        return 0.0;
    // The polygon of the start points of the segments that have a length, summed as
    // PolygonArea sums it (each corner with the next, the last with the first) without
    // gathering the corners: a large import asks this of a million contours.
    CPoint2D corner;
    CPoint2D firstCorner;
    CPoint2D previousCorner;
    int corners = 0;
    double twice = 0.0;
    for (const auto& segment : m_segments) {
        corner = segment->GetStartPoint();
        // A zero-length segment adds no corner and does not count toward the three needed.
        if (IsSamePoint(corner, segment->GetEndPoint()))
            continue;
        if (corners == 0)
            firstCorner = corner;
        else
            twice += previousCorner.x * corner.y - corner.x * previousCorner.y;
        previousCorner = corner;
        ++corners;
    }
    double area = 0.0;
    // Example: for the unit square (0,0), (1,0), (1,1), (0,1) the terms are 0, 1, 1 and a closing
    // 0, giving 2 / 2 = 1. With fewer than three corners the polygon part stays 0, but arcs still
    // add their areas.
    if (corners >= 3)
        area = (twice + (previousCorner.x * firstCorner.y - firstCorner.x * previousCorner.y)) / 2.0;
    for (const auto& segment : m_segments) {
        // Each arc adds its GetSegmentArea to the polygon built on its chord.
        if (const CArc2D* arc = AsArc(segment.get()))
            area += arc->GetSegmentArea();
    }
    m_area = area;
    return area;
}

void CContour2D::RecalcExtents()
{
    // This starting box is only replaced once a segment exists, so an empty chain's extents come
    // from it.
    CBox2D box(1e6, 1e6, -1e6, -1e6);
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        const CBox2D segmentBox = SegmentBox(*m_segments[i]);
        if (i == 0)
            box = segmentBox;
        else
            box.Union(segmentBox);
    }
    m_origin = box.GetMinCorner();
    m_width = box.xmax - box.xmin;
    m_height = box.ymax - box.ymin;
}

void CContour2D::Transform(double angle, double dx, double dy)
{
    for (const auto& segment : m_segments) {
        if (CArc2D* arc = AsArc(segment.get())) {
            // An arc is moved through its centre; turning its start angle by the same angle
            // rotates its points, while radius and sweep are unchanged. A full circle has no start
            // to turn.
            CPoint2D centre = arc->GetCentre();
            RotateMovePoint(centre, angle, dx, dy);
            arc->SetCentre(centre);
            if (!arc->IsFullCircle())
                arc->SetStartAngle(arc->GetStartAngle() + angle);
        } else {
            CPoint2D start = segment->GetStartPoint();
            CPoint2D end = segment->GetEndPoint();
            RotateMovePoint(start, angle, dx, dy);
            RotateMovePoint(end, angle, dx, dy);
            segment->SetStartPoint(start);
            segment->SetEndPoint(end);
        }
    }
    RecalcExtents();
}

void CContour2D::Mirror(bool aboutX)
{
    auto mirrored = [aboutX](CPoint2D p) {
        if (aboutX)
            p.MirrorAboutXAxis();
        else
            p.MirrorAboutYAxis();
        return p;
    };
    for (const auto& segment : m_segments) {
        // Both ends are mirrored first, so that SetAnglesFromPoints gets the mirrored ends of the
        // arc.
        const CPoint2D start = mirrored(segment->GetStartPoint());
        const CPoint2D end = mirrored(segment->GetEndPoint());
        if (CArc2D* arc = AsArc(segment.get())) {
            arc->SetCentre(mirrored(arc->GetCentre()));
            if (!arc->IsFullCircle())
                arc->SetAnglesFromPoints(start, end);
        } else {
            segment->SetStartPoint(start);
            segment->SetEndPoint(end);
        }
    }
    RecalcExtents();
}

void CContour2D::Scale(const CPoint2D& base, double factor)
{
    // The chain is moved so that base is at the origin, each segment is scaled, and the chain is
    // moved back; the second Transform also renews the extents.
    Transform(0.0, -base.x, -base.y);
    for (const auto& segment : m_segments)
        segment->Scale(factor);
    Transform(0.0, base.x, base.y);
    ComputeArea();
}

std::unique_ptr<CContour2D> CContour2D::Clone() const
{
    // An empty chain gives null rather than an empty contour.
    if (m_segments.empty())
        return nullptr;
    auto copy = std::make_unique<CContour2D>();
    for (const auto& segment : m_segments)
        copy->Add(segment->Clone());
    // The copy's area stays 0, so its first GetArea computes it.
    copy->RecalcExtents();
    return copy;
}

void CContour2D::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        // The count is checked before the 16-bit cast, which would otherwise wrap: 65536 segments
        // would be stored as 0.
        if (m_segments.size() > std::size_t(MAX_CONTOUR_SEGMENTS))
            throw CArchiveException(CArchiveException::badData, "Too many segments for a contour record");
        archive << static_cast<std::uint16_t>(m_segments.size());
        for (const auto& segment : m_segments) {
            // The kind is written before the record so that loading can Create the right segment
            // type.
            archive << static_cast<std::uint16_t>(segment->GetKind());
            segment->Serialize(archive);
        }
        return;
    }

    std::uint16_t count = 0;
    archive >> count;
    // Segments are gathered apart, so a throw part-way leaves the contour as it was. The loaded
    // ones are appended after any existing segments.
    CurveArray loaded;
    for (std::uint16_t i = 0; i < count; ++i) {
        std::uint16_t kind = 0;
        archive >> kind;
        std::unique_ptr<CCurve2D> segment = CCurve2D::Create(kind);
        if (segment == nullptr)
            throw CArchiveException(CArchiveException::badData,
                                    "Unknown segment kind " + std::to_string(kind) + " in contour record");
        segment->Serialize(archive);
        loaded.push_back(std::move(segment));
    }
    for (auto& segment : loaded)
        m_segments.push_back(std::move(segment));
    RecalcExtents();
    ComputeArea();
}

double ContourArea(const CContour2D* contour) { return contour != nullptr ? contour->GetArea() : 0.0; }

// Example: the triangle (0,0), (2,0), (0,2) gives terms 0, 4 and 0, so the area is 2; the
// clockwise order gives -2.
bool PolygonArea(std::span<const CPoint2D> points, double& area)
{
    area = 0.0;
    if (points.size() < 3)
        return false;
    double twice = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CPoint2D& a = points[i];
        const CPoint2D& b = points[(i + 1) % points.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    area = twice / 2.0;
    return true;
}

void RotateMovePoint(CPoint2D& p, double angle, double dx, double dy)
{
    // The rotation comes first, so it turns about the origin and not about the moved point.
    p = RotatePoint(p, angle);
    p.Move(dx, dy);
}

/*
 * Shared behaviour of line and arc segments, built only on the virtual point, parameter and
 * sub-segment methods: a factory by kind, the start-to-end direction and vector, choosing the
 * nearer end, and Break, which cuts a stretch out of a segment.
 */
#include "geometry/curve2d.h"

#include "foundation/tolerance.h"
#include "geometry/arc2d.h"
#include "geometry/line2d.h"

#include <utility>

std::unique_ptr<CCurve2D> CCurve2D::Create(int kind)
{
    switch (kind) {
    case CURVE_LINE:
        return std::make_unique<CLine2D>();
    case CURVE_ARC:
        return std::make_unique<CArc2D>();
    default:
        return nullptr;
    }
}

CVector3D CCurve2D::GetDirection(bool /*atStart*/) const { return GetVector(); }

CVector3D CCurve2D::GetVector() const { return CVector3D(GetStartPoint(), GetEndPoint()); }

CPoint2D CCurve2D::GetNearerEnd(const CPoint2D& p) const
{
    const CPoint2D start = GetStartPoint();
    const CPoint2D end = GetEndPoint();
    return DistanceSquared(p, start) >= DistanceSquared(p, end) ? end : start;
}

int CCurve2D::Break(const CPoint2D& p1, const CPoint2D& p2, CurveArray& pieces) const
{
    // Each pick is first moved onto the segment, then turned into a parameter; the two are ordered
    // so that t0 <= t1 whatever order they came in.
    double t0 = GetParameter(GetNearestPoint(p1));
    double t1 = GetParameter(GetNearestPoint(p2));
    if (t0 > t1)
        std::swap(t0, t1);

    const auto* arc = dynamic_cast<const CArc2D*>(this);
    if (arc != nullptr && arc->IsFullCircle()) {
        // What remains of a circle is one arc from the second cut round to the first,
        // through the middle of the remaining part.
        const double half = (1.0 - (t1 - t0)) / 2.0;
        // Worked case: cuts at t0=0.2 and t1=0.5 leave 0.7 of the circle, so half is 0.35. Then
        // t0-half is -0.15, below zero, so middle is t1+half = 0.85, and the arc runs 0.5 → 0.85 →
        // 0.2.
        const double middle = t0 - half < 0.0 ? t1 + half : t0 - half;
        pieces.push_back(std::make_unique<CArc2D>(PointAt(t1), PointAt(middle), PointAt(t0)));
        return 1;
    }

    int count = 0;
    auto append = [&](double from, double to) {
        if (std::unique_ptr<CCurve2D> piece = SubSegment(from, to)) {
            pieces.push_back(std::move(piece));
            ++count;
        }
    };
    // A cut that reaches the start leaves no first piece, and one that reaches the end leaves no
    // last piece. append skips a null SubSegment.
    if (!IsZero(t0))
        append(0.0, t0);
    if (!IsZero(t1 - 1.0))
        append(t1, 1.0);
    return count;
}

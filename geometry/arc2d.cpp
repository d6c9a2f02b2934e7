/*
 * Implements a circular arc held as four fields: centre, radius, a start angle kept in [0, 360) by
 * SetStartAngle, and a signed included angle stored as given. Constructors and setters derive
 * these fields from a centre and angles, from three points, or from a chord and bulge. Every point
 * query is computed from the fields through PointAtAngle. SetStartPoint and SetEndPoint combine
 * GetParameter with SetThroughPoints, which relies on AreNotCollinear and Circumcircle at the end
 * of the file.
 */
#include "geometry/arc2d.h"

#include "foundation/tolerance.h"
#include "platform/archive.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

// The angle of p about centre in [0, 360).
double PolarAngle(const CPoint2D& centre, const CPoint2D& p)
{
    // atan2 gives (-180, 180] after conversion, so negative results gain a turn: a point straight
    // below the centre gives -90, stored as 270.
    const double angle = RadToDeg(std::atan2(p.y - centre.y, p.x - centre.x));
    return angle < 0.0 ? angle + 360.0 : angle;
}

CPoint2D Midpoint(const CPoint2D& a, const CPoint2D& b) { return CPoint2D((a.x + b.x) / 2.0, (a.y + b.y) / 2.0); }

// Snaps an angle lying within LOOSE_EPSILON of a whole degree onto it.
double SnapToWholeDegree(double angle)
{
    // For example, 179.9999999 has ceil 180, and the gap of 1e-7 passes IsZeroLoose, so 180 is
    // returned.
    const double up = std::ceil(angle);
    const double down = std::floor(angle);
    if (IsZeroLoose(up - angle))
        return up;
    if (IsZeroLoose(angle - down))
        return down;
    return angle;
}

} // namespace

CArc2D::CArc2D(const CPoint2D& centre, double radius) : CArc2D(centre, radius, 0.0, 360.0) {}

CArc2D::CArc2D(const CPoint2D& centre, double radius, double startAngle, double includedAngle)
{
    SetCentre(centre);
    SetRadius(radius);
    SetStartAngle(startAngle);
    SetIncludedAngle(includedAngle);
}

CArc2D::CArc2D(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3) { SetThroughPoints(p1, p2, p3); }

CArc2D::CArc2D(const CPoint2D& start, const CPoint2D& end, double bulge) { SetFromChord(start, end, bulge); }

void CArc2D::SetThroughPoints(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3)
{
    // When all three points coincide this test fails, and the collinear branch below gives the
    // degenerate arc.
    if (p1.IsEqual(p3) && !p1.IsEqual(p2)) {
        // Out to p2 and back: the whole circle on the diameter p1-p2. Its sense cannot
        // be told from the points; like every arc whose middle point is not on the
        // counter-clockwise way from p1 to p3, it runs clockwise.
        m_centre = Midpoint(p1, p2);
        m_radius = Distance(p1, p2) / 2.0;
        SetStartAngle(CVector3D(m_centre, p1).AngleFromXAxis());
        m_includedAngle = -360.0;
        return;
    }
    // AreNotCollinear rejects near-collinear points by a tolerance on the area, while Circumcircle
    // refuses only exactly collinear ones. Either failure overwrites anything Circumcircle set.
    if (!AreNotCollinear(p1, p2, p3) || !Circumcircle(p1, p2, p3, m_centre, m_radius)) {
        m_centre = p1;
        m_radius = 1.0;
        m_startAngle = 0.0;
        m_includedAngle = 0.0;
        return;
    }
    const CVector3D r1(m_centre, p1);
    const CVector3D r2(m_centre, p2);
    const CVector3D r3(m_centre, p3);
    SetStartAngle(r1.AngleFromXAxis());
    // The included angle is the counter-clockwise turn from r1 to r3. If p2 lies further round
    // than p3, the arc takes the other way: a turn of 90 to p3 and 200 to p2 gives -270.
    m_includedAngle = AngleBetween(r1, r3);
    if (AngleBetween(r1, r2) > m_includedAngle)
        m_includedAngle -= 360.0;
}

void CArc2D::SetFromChord(const CPoint2D& start, const CPoint2D& end, double bulge)
{
    // The bulge is tan(theta / 4), so theta carries its sign. A bulge of 1 gives theta = pi, and a
    // chord of 10 gives a signed radius of 10 / (2 sin 90) = 5.
    const double theta = 4.0 * std::atan(bulge);
    const double signedRadius = Distance(start, end) / (2.0 * std::sin(theta / 2.0));
    m_radius = std::fabs(signedRadius);

    const double thetaDegrees = SnapToWholeDegree(RadToDeg(theta));
    // The chord direction is rotated by 90 - theta / 2 toward the centre. For a half circle the
    // rotation is 0, so the centre lands 5 along a chord of 10, at its midpoint.
    const CVector3D toCentre = RotatedUnitVector(CVector3D(start, end), 90.0 - thetaDegrees / 2.0);
    m_centre = start;
    m_centre.Move(ScaleVector(toCentre, signedRadius));

    const double startAngle = PolarAngle(m_centre, start);
    const double endAngle = PolarAngle(m_centre, end);
    // The sweep runs counter-clockwise for a positive bulge and clockwise for a negative one, is
    // wrapped into [0, 360), then signed. For example, start 0, end 270 and a negative bulge give
    // -270 + 360 = 90, stored as -90.
    double included = bulge > 0.0 ? endAngle - startAngle : startAngle - endAngle;
    if (included < 0.0)
        included += 360.0;
    if (bulge < 0.0)
        included = -included;
    SetStartAngle(startAngle);
    m_includedAngle = included;
}

void CArc2D::SetStartAngle(double angle)
{
    // Whole turns are stripped before NormalizeAngle: 725.5 gives trunc(725 / 360) = 2 and becomes
    // 5.5, while -400 gives -1 and becomes -40.
    const double turns = std::trunc(std::trunc(angle) / 360.0);
    if (turns != 0.0)
        angle -= 360.0 * turns;
    angle = NormalizeAngle(angle);
    // A tiny negative angle comes back from the normalisation as a full turn.
    m_startAngle = angle >= 360.0 ? angle - 360.0 : angle;
}

// The angle need not be reduced, because cos and sin repeat every turn. This lets GetEndAngle pass
// start + included directly.
CPoint2D CArc2D::PointAtAngle(double angle) const
{
    const double a = DegToRad(angle);
    return CPoint2D(m_centre.x + m_radius * std::cos(a), m_centre.y + m_radius * std::sin(a));
}

// Both +360 and -360 count, within IsEqual's tolerance.
bool CArc2D::IsFullCircle() const { return IsEqual(std::fabs(m_includedAngle), 360.0); }

std::unique_ptr<CCurve2D> CArc2D::Clone() const { return std::make_unique<CArc2D>(*this); }

CPoint2D CArc2D::GetStartPoint() const { return PointAtAngle(m_startAngle); }

CPoint2D CArc2D::GetEndPoint() const { return PointAtAngle(GetEndAngle()); }

CPoint2D CArc2D::GetMidPoint() const { return PointAt(0.5); }

// t = 0 is the start and t = 1 the end; other values run on round the same circle.
CPoint2D CArc2D::PointAt(double t) const { return PointAtAngle(m_startAngle + m_includedAngle * t); }

// For example, radius 2 and included -90 give 2 * pi / 2 = pi.
double CArc2D::GetLength() const { return std::fabs(m_radius * DegToRad(m_includedAngle)); }

void CArc2D::Move(double dx, double dy) { m_centre.Move(dx, dy); }

// Scales about the origin, so the angles stay unchanged.
void CArc2D::Scale(double factor)
{
    m_centre.SetXY(m_centre.x * factor, m_centre.y * factor);
    m_radius *= factor;
}

bool CArc2D::IsPointOn(const CPoint2D& p) const
{
    if (!IsEqual(Distance(m_centre, p), m_radius))
        return false;
    if (IsFullCircle())
        return true;
    const CVector3D toPoint(GetStartPoint(), p);
    const CVector3D chord(GetStartPoint(), GetEndPoint());
    // This is the cross product of toPoint and chord, and every arc point lies on one side of the
    // chord line. For a counter-clockwise unit arc from 0 to 90, the point at 45 gives 0.414 > 0.
    const double side = chord.y * toPoint.x - toPoint.y * chord.x;
    return m_includedAngle > 0.0 ? side > 0.0 : side < 0.0;
}

void CArc2D::Reverse()
{
    // For example, start 350 and included 30 become start 20 (380 reduced) and included -30.
    SetStartAngle(GetEndAngle());
    m_includedAngle = -m_includedAngle;
}

CVector3D CArc2D::GetDirection(bool atStart) const
{
    const CVector3D radial(m_centre, atStart ? GetStartPoint() : GetEndPoint());
    // The tangent is the radius turned a quarter turn in the arc's sense. A zero included angle
    // counts as counter-clockwise.
    return RotatedUnitVector(radial, m_includedAngle < 0.0 ? 270.0 : 90.0);
}

void CArc2D::SetStartPoint(const CPoint2D& p)
{
    // The middle point sits halfway between p's parameter and the end, so the rebuilt arc keeps
    // its sense. A p at t = -0.2 puts it at t = 0.4.
    const double t = GetParameter(p);
    SetThroughPoints(p, PointAt((t + 1.0) / 2.0), GetEndPoint());
}

void CArc2D::SetEndPoint(const CPoint2D& p)
{
    const double t = GetParameter(p);
    SetThroughPoints(GetStartPoint(), PointAt(t / 2.0), p);
}

// FromFields replaces the whole object with the fields exactly as read, unreduced, in the order
// they are written below.
void CArc2D::Serialize(CArchive& archive)
{
    // The centre's fields directly: a job stores and loads a million arcs.
    if (archive.IsLoading())
        *this = FromFields(archive.ReadRecord(FIELDS_SIZE));
    else
        archive << m_centre.x << m_centre.y << m_radius << m_startAngle << m_includedAngle;
}

double CArc2D::GetParameter(const CPoint2D& p) const
{
    const double sweep = std::fabs(m_includedAngle);
    // A zero-sweep arc maps every point to 0.
    if (sweep == 0.0)
        return 0.0;
    const CVector3D toStart(m_centre, GetStartPoint());
    const CVector3D toPoint(m_centre, p);
    const bool clockwise = IsLess(m_includedAngle, 0.0);
    // IsPointOn excludes the end points of an arc that is not a full circle, so they fall to the
    // branch below. There they still give 0 and 1.
    if (IsPointOn(p))
        return (clockwise ? AngleBetween(toPoint, toStart) : AngleBetween(toStart, toPoint)) / sweep;

    // b is the counter-clockwise angle from the start to p. The gap's middle lies at 180 + half
    // the sweep for a counter-clockwise arc: with sweep 90, b = 300 gives -60 / 90 = -0.67, and b
    // = 200 gives 200 / 90 = 2.22.
    const double b = AngleBetween(toStart, toPoint);
    const double halfSweep = sweep / 2.0;
    if (clockwise)
        return b > 180.0 - halfSweep ? (360.0 - b) / sweep : -b / sweep;
    return b > 180.0 + halfSweep ? -(360.0 - b) / sweep : b / sweep;
}

CPoint2D CArc2D::GetNearestPoint(const CPoint2D& p) const
{
    // Off-arc points clamp to whichever end the gap split assigns them.
    double t = GetParameter(p);
    if (t < 0.0)
        t = 0.0;
    else if (t > 1.0)
        t = 1.0;
    return PointAt(t);
}

std::unique_ptr<CCurve2D> CArc2D::SubSegment(double t0, double t1) const
{
    // t1 < t0 gives the reversed sense. For example, start 10, included 90, t0 = 0.5 and t1 = 1
    // give start 55 and included 45.
    if (IsEqual(t0, t1))
        return nullptr;
    return std::make_unique<CArc2D>(m_centre, m_radius, m_startAngle + m_includedAngle * t0,
                                    m_includedAngle * (t1 - t0));
}

CBox2D CArc2D::GetExtents() const
{
    // The end points set the box first, and each axis direction swept by the arc then pushes one
    // side out to the circle.
    CBox2D box(GetStartPoint(), GetEndPoint());
    const double start = NormalizeAngle(m_startAngle);
    double low = m_includedAngle >= 0.0 ? start : start + m_includedAngle;
    double high = m_includedAngle >= 0.0 ? start + m_includedAngle : start;
    if (low < 0.0) {
        // Both bounds shift by whole turns. For example, start 30 and included -60 give [-30, 30];
        // trunc(0.99 + 30 / 360) = 1 moves this to [330, 390].
        const double turns = std::trunc(0.99 - low / 360.0);
        low += 360.0 * turns;
        high += 360.0 * turns;
    }
    auto reaches = [&](double direction) {
        // The +360 test catches directions past the first turn, as 360 in [330, 390] for the 0
        // direction.
        return IsAngleInRange(direction, low, high) || IsAngleInRange(direction + 360.0, low, high);
    };
    if (reaches(90.0))
        box.ymax = m_centre.y + m_radius;
    if (reaches(180.0))
        box.xmin = m_centre.x - m_radius;
    if (reaches(270.0))
        box.ymin = m_centre.y - m_radius;
    if (reaches(0.0))
        box.xmax = m_centre.x + m_radius;
    return box;
}

double CArc2D::GetSegmentArea() const
{
    // The sector less the triangle centre-start-end, or plus it beyond a half circle:
    // (r^2 / 2)(theta - sin theta) covers both without subtracting nearly equal values.
    const double r2 = m_radius * m_radius;
    // A full circle uses exactly 2 pi, so the sine term vanishes and the area is pi r^2. Radius 1
    // and included 180 give pi / 2.
    const double theta = IsFullCircle() ? 2.0 * std::numbers::pi : DegToRad(std::fabs(m_includedAngle));
    const double area = r2 / 2.0 * (theta - std::sin(theta));
    return m_includedAngle < 0.0 ? -area : area;
}

void CArc2D::SetAnglesFromPoints(const CPoint2D& p, const CPoint2D& /*q*/)
{
    SetStartAngle(PolarAngle(m_centre, p));
    m_includedAngle = -m_includedAngle;
}

double TriangleArea(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3)
{
    // Heron's formula in its stable arrangement (sides sorted a >= b >= c), which stays
    // exact for needle-thin triangles.
    std::array<double, 3> sides{Distance(p1, p2), Distance(p2, p3), Distance(p3, p1)};
    std::sort(sides.begin(), sides.end(), std::greater<>());
    const auto [a, b, c] = sides;
    // Sides 3, 4 and 5 give 12 * 2 * 4 * 6 = 576, whose square root 24 divided by 4 is 6.
    const double product = (a + (b + c)) * (c - (a - b)) * (c + (a - b)) * (a + (b - c));
    // Rounding can make the product of nearly collinear points slightly negative, and that case
    // reads as 0.
    return product > 0.0 ? std::sqrt(product) / 4.0 : 0.0;
}

bool AreNotCollinear(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3)
{
    // The area is compared with the tolerance of IsZero, not with 0.
    return !IsZero(TriangleArea(p1, p2, p3));
}

bool Circumcircle(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3, CPoint2D& centre, double& radius)
{
    // Relative to p1, so that far-off drawings keep their precision.
    const CVector3D b(p1, p2);
    const CVector3D c(p1, p3);
    // d is twice the cross product of b and c, and it is exactly 0 only for exactly collinear
    // points.
    const double d = 2.0 * (b.x * c.y - b.y * c.x);
    if (d == 0.0)
        return false;
    const double bb = b.LengthSquared();
    const double cc = c.LengthSquared();
    // For example, p1 (0,0), p2 (2,0) and p3 (0,2) give d = 8 and a centre of (1, 1). The radius
    // is then sqrt(2).
    centre = CPoint2D(p1.x + (c.y * bb - b.y * cc) / d, p1.y + (b.x * cc - c.x * bb) / d);
    radius = Distance(p1, centre);
    return true;
}

/*
 * Arithmetic on three-component vectors, with unit vectors and angles built on EPSILON
 * comparisons. UnitVector underlies normalising, the opposite test, rotation and AngleBetween.
 * AngleBetween takes its direction from the sign of the cross product's z.
 */
#include "geometry/vector3d.h"

#include "foundation/tolerance.h"
#include "geometry/point2d.h"

#include <algorithm>
#include <cmath>

// z keeps its default of 0.
CVector3D::CVector3D(const CPoint2D& from, const CPoint2D& to) : x(to.x - from.x), y(to.y - from.y) {}

void CVector3D::Negate()
{
    x = -x;
    y = -y;
    z = -z;
}

CVector3D& CVector3D::operator+=(const CVector3D& other)
{
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

CVector3D& CVector3D::operator/=(double divisor)
{
    x /= divisor;
    y /= divisor;
    z /= divisor;
    return *this;
}

double CVector3D::LengthSquared() const { return x * x + y * y + z * z; }

double CVector3D::Length() const { return std::sqrt(LengthSquared()); }

CVector3D CVector3D::Normalize()
{
    *this = UnitVector(*this);
    return *this;
}

bool CVector3D::IsOpposite(const CVector3D& other) const
{
    return VectorsEqual(UnitVector(*this), NegateVector(UnitVector(other)));
}

// Length() is read before the assignment, so the turned unit vector is scaled by the old length. z
// is dropped, and a vector shorter than EPSILON becomes zero.
CVector3D CVector3D::Rotate(double angle)
{
    *this = ScaleVector(RotatedUnitVector(*this, angle), Length());
    return *this;
}

// Measures from the axis to this vector, so (0, 1) gives 90 and (0, -1) gives 270.
double CVector3D::AngleFromXAxis() const { return AngleBetween(X_AXIS, *this); }

double CVector3D::AngleFromYAxis() const { return AngleBetween(Y_AXIS, *this); }

CVector3D NegateVector(const CVector3D& v) { return CVector3D(-v.x, -v.y, -v.z); }

bool VectorsEqual(const CVector3D& a, const CVector3D& b)
{
    return IsEqual(a.x, b.x) && IsEqual(a.y, b.y) && IsEqual(a.z, b.z);
}

CVector3D ScaleVector(double factor, const CVector3D& v)
{
    return CVector3D(factor * v.x, factor * v.y, factor * v.z);
}

CVector3D ScaleVector(const CVector3D& v, double factor) { return ScaleVector(factor, v); }

double DotProduct(const CVector3D& a, const CVector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

CVector3D CrossProduct(const CVector3D& a, const CVector3D& b)
{
    return CVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

CVector3D UnitVector(const CVector3D& v)
{
    // A vector whose length overflows though its parts are finite (a span from -1e308 to
    // 1e308) is shortened first, so that its direction stays a number.
    const double largest = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    // The check largest > 1 keeps ordinary small vectors on the direct path. After the division
    // the largest part is 1, so the recursion goes only one level deep.
    if (std::isfinite(largest) && largest > 1.0 && !std::isfinite(v.Length()))
        return UnitVector(CVector3D(v.x / largest, v.y / largest, v.z / largest));
    const double length = v.Length();
    if (IsLessOrEqual(length, 0.0))
        return CVector3D();
    return CVector3D(v.x / length, v.y / length, v.z / length);
}

CVector3D RotatedUnitVector(const CVector3D& v, double angle)
{
    const CVector3D unit = UnitVector(CVector3D(v.x, v.y));
    const CPoint2D turned = RotatePoint(CPoint2D(unit.x, unit.y), angle);
    return CVector3D(turned.x, turned.y);
}

double AngleBetween(const CVector3D& a, const CVector3D& b)
{
    const CVector3D ua = UnitVector(a);
    const CVector3D ub = UnitVector(b);
    // For plane vectors the cross product is (0, 0, z). Its unit vector is therefore (0, 0, 1) for
    // a counter-clockwise turn, (0, 0, -1) for a clockwise one, and zero when the vectors are
    // parallel.
    const CVector3D normal = UnitVector(CrossProduct(ua, ub));
    if (VectorsEqual(normal, CVector3D())) {
        // A zero vector is parallel to everything, and opposite to nothing.
        const bool opposite = !VectorsEqual(ua, CVector3D()) && ua.IsOpposite(ub);
        return opposite ? 180.0 : 0.0;
    }
    // Rounding may push the dot product of unit vectors a hair past 1.
    const double angle = RadToDeg(std::acos(std::clamp(DotProduct(ua, ub), -1.0, 1.0)));
    // Clockwise turns are reported the long way round. Example: from X_AXIS to (0, -1), acos gives
    // 90 and the result is 270.
    if (VectorsEqual(normal, CVector3D(0.0, 0.0, -1.0)))
        return 360.0 - angle;
    return angle;
}

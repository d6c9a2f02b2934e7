#pragma once

class CPoint2D;

// A direction or offset. Vectors of the drawing plane have z = 0; the cross product of
// two plane vectors carries its result in z.
class CVector3D {
public:
    constexpr CVector3D() = default;
    constexpr CVector3D(double vx, double vy, double vz = 0.0) : x(vx), y(vy), z(vz) {}
    // The offset from one point to another.
    CVector3D(const CPoint2D& from, const CPoint2D& to);

    void Negate();
    CVector3D& operator+=(const CVector3D& other);
    CVector3D& operator/=(double divisor);

    double LengthSquared() const;
    double Length() const;
    // Makes this a unit vector (the zero vector when shorter than EPSILON); answers it.
    CVector3D Normalize();
    // Points the opposite way (both taken as unit vectors, compared within EPSILON).
    bool IsOpposite(const CVector3D& other) const;
    // Turns this vector counter-clockwise by angle degrees in the plane, keeping its
    // length; answers it.
    CVector3D Rotate(double angle);

    // Counter-clockwise angle in [0, 360) from the x axis or the y axis to this vector.
    double AngleFromXAxis() const;
    double AngleFromYAxis() const;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline constexpr CVector3D X_AXIS(1.0, 0.0, 0.0);
inline constexpr CVector3D Y_AXIS(0.0, 1.0, 0.0);

CVector3D NegateVector(const CVector3D& v);
// Every component equal within EPSILON.
bool VectorsEqual(const CVector3D& a, const CVector3D& b);
CVector3D ScaleVector(double factor, const CVector3D& v);
CVector3D ScaleVector(const CVector3D& v, double factor);
double DotProduct(const CVector3D& a, const CVector3D& b);
CVector3D CrossProduct(const CVector3D& a, const CVector3D& b);
// v divided by its length; the zero vector for any length below EPSILON.
CVector3D UnitVector(const CVector3D& v);
// The unit vector of v's x and y, turned counter-clockwise by angle degrees; z = 0.
CVector3D RotatedUnitVector(const CVector3D& v, double angle);
// The counter-clockwise angle in degrees from a to b, in [0, 360). Vectors closer to
// parallel than EPSILON (or a zero vector) give 0, or 180 when they point apart.
double AngleBetween(const CVector3D& a, const CVector3D& b);

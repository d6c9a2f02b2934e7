#pragma once

#include <QString>

class CArchive;
class CVector3D;

// A point of the drawing plane in millimetres. Segments, boxes and records hold points
// by value; point arrays are std::vector<CPoint2D>.
class CPoint2D {
public:
    constexpr CPoint2D() = default;
    constexpr CPoint2D(double px, double py) : x(px), y(py) {}

    double GetX() const { return x; }
    double GetY() const { return y; }
    void SetX(double px) { x = px; }
    void SetY(double py) { y = py; }
    void GetXY(double& px, double& py) const;
    void SetXY(double px, double py);

    void Move(double dx, double dy);
    void Move(const CVector3D& offset);
    void MirrorAboutXAxis() { y = -y; }
    void MirrorAboutYAxis() { x = -x; }

    // Both coordinates equal within EPSILON.
    bool IsEqual(const CPoint2D& other) const;
    // "x, y" in the current display unit.
    QString ToString() const;

    // x then y, 8-byte doubles, no tag.
    void Serialize(CArchive& archive);

    double x = 0.0;
    double y = 0.0;
};

// The tight coincidence test of chain points: both coordinates within 1e-6 (strict).
bool IsSamePoint(const CPoint2D& a, const CPoint2D& b);
double DistanceSquared(const CPoint2D& a, const CPoint2D& b);
double Distance(const CPoint2D& a, const CPoint2D& b);
// p rotated counter-clockwise about the origin by angle degrees.
CPoint2D RotatePoint(const CPoint2D& p, double angle);
// Rotates p in place about centre by angle degrees; answers the distance from centre to p.
double RotatePointAbout(const CPoint2D& centre, CPoint2D& p, double angle);
// The placement of points written to machine and exchange files: an optional quarter
// turn about the origin, then the offset (dx + extra, dy).
void TransformOutputPoint(CPoint2D& p, double dx, double dy, double extra, bool turn);

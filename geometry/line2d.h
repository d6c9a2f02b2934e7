#pragma once

#include "geometry/curve2d.h"
#include "platform/archive.h"

// A straight segment from start to end. Its parameter is linear along the infinite line
// through both points. A line may have zero length; chains refuse lines shorter than
// LOOSE_EPSILON.
class CLine2D : public CCurve2D {
public:
    CLine2D() = default;
    CLine2D(const CPoint2D& start, const CPoint2D& end) : m_start(start), m_end(end) {}

    std::unique_ptr<CCurve2D> Clone() const override;
    int GetKind() const override { return CURVE_LINE; }
    CPoint2D GetRefPoint() const override { return m_start; }
    CPoint2D GetStartPoint() const override { return m_start; }
    CPoint2D GetEndPoint() const override { return m_end; }
    double GetLength() const override;
    void Move(double dx, double dy) override;
    void Scale(double factor) override;
    // On the segment within EPSILON; the end points count as on it.
    bool IsPointOn(const CPoint2D& p) const override;
    void Reverse() override;
    void SetStartPoint(const CPoint2D& p) override { m_start = p; }
    void SetEndPoint(const CPoint2D& p) override { m_end = p; }
    // Start point, end point.
    void Serialize(CArchive& archive) override;
    // The size of the fields that Serialize stores, and the segment of such fields. Inline,
    // and built in place: a job loads a million segments.
    static constexpr int FIELDS_SIZE = 4 * sizeof(double);
    static CLine2D FromFields(const char* bytes)
    {
        const auto number = [bytes](int i) { return CArchive::Decode<double>(bytes + i * sizeof(double)); };
        return CLine2D(CPoint2D(number(0), number(1)), CPoint2D(number(2), number(3)));
    }
    // The parameter of p's projection on the infinite line, not clamped; 0 for a line
    // of zero length.
    double GetParameter(const CPoint2D& p) const override;
    CPoint2D GetNearestPoint(const CPoint2D& p) const override;
    CPoint2D GetMidPoint() const override;
    // Not clamped; t0 > t1 gives a reversed piece.
    std::unique_ptr<CCurve2D> SubSegment(double t0, double t1) const override;
    CPoint2D PointAt(double t) const override;

    bool IsVertical() const;
    bool IsHorizontal() const;
    // 0 shorter than LOOSE_EPSILON, 1 horizontal, 2 vertical, 3 inclined.
    int GetOrientation() const;
    // The foot of the perpendicular from p on the infinite line.
    CPoint2D GetFootPoint(const CPoint2D& p) const;
    // a x + b y + c = 0 through both points.
    void GetEquation(double& a, double& b, double& c) const;

private:
    // Unit direction and length; the zero vector for a line of zero length.
    CVector3D UnitDirection() const;

    CPoint2D m_start;
    CPoint2D m_end;
};

// 1 when both ends of s2 lie on s1, else 2 when both ends of s1 lie on s2, else 0.
int CompareLineCover(const CLine2D& s1, const CLine2D& s2);

#pragma once

#include "geometry/box2d.h"
#include "geometry/curve2d.h"
#include "platform/archive.h"

// A circular segment: centre, radius, start angle in [0, 360) and a signed included
// angle (positive counter-clockwise; +-360 is a full circle). Angles are degrees. The
// parameter of a point is its fraction of the included angle.
class CArc2D : public CCurve2D {
public:
    CArc2D() = default;
    // The full counter-clockwise circle starting at 0 degrees.
    CArc2D(const CPoint2D& centre, double radius);
    CArc2D(const CPoint2D& centre, double radius, double startAngle, double includedAngle);
    // From p1 through p2 to p3. Collinear points give a degenerate arc (centre p1,
    // radius 1, both angles 0); p3 on p1 gives the clockwise full circle on the
    // diameter p1-p2.
    CArc2D(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3);
    // See SetFromChord.
    CArc2D(const CPoint2D& start, const CPoint2D& end, double bulge);

    // The arc from start to end whose bulge (the tangent of a quarter of the included
    // angle) is given, positive for counter-clockwise. A bulge of 0 is a straight
    // segment, which callers build as a line.
    void SetFromChord(const CPoint2D& start, const CPoint2D& end, double bulge);

    CPoint2D GetCentre() const { return m_centre; }
    void SetCentre(const CPoint2D& centre) { m_centre = centre; }
    double GetRadius() const { return m_radius; }
    void SetRadius(double radius) { m_radius = radius; }
    double GetStartAngle() const { return m_startAngle; }
    // Stores the angle reduced to [0, 360).
    void SetStartAngle(double angle);
    double GetIncludedAngle() const { return m_includedAngle; }
    void SetIncludedAngle(double angle) { m_includedAngle = angle; }
    // Start + included, not reduced.
    double GetEndAngle() const { return m_startAngle + m_includedAngle; }
    CPoint2D PointAtAngle(double angle) const;
    bool IsFullCircle() const;

    std::unique_ptr<CCurve2D> Clone() const override;
    int GetKind() const override { return CURVE_ARC; }
    CPoint2D GetRefPoint() const override { return m_centre; }
    CPoint2D GetStartPoint() const override;
    CPoint2D GetEndPoint() const override;
    double GetLength() const override;
    void Move(double dx, double dy) override;
    void Scale(double factor) override;
    // On the circle within EPSILON and strictly on the arc's side of its chord: the end
    // points of an arc that is not a full circle count as off it.
    bool IsPointOn(const CPoint2D& p) const override;
    void Reverse() override;
    // The unit tangent in the direction of travel.
    CVector3D GetDirection(bool atStart) const override;
    // Both rebuild the arc through three points, keeping the other end and the sense.
    void SetStartPoint(const CPoint2D& p) override;
    void SetEndPoint(const CPoint2D& p) override;
    // Centre, radius, start angle, included angle.
    void Serialize(CArchive& archive) override;
    // The size of the fields that Serialize stores, and the arc of such fields, taken as
    // they are. Inline, and built in place: a job loads a million segments.
    static constexpr int FIELDS_SIZE = 5 * sizeof(double);
    static CArc2D FromFields(const char* bytes)
    {
        const auto number = [bytes](int i) { return CArchive::Decode<double>(bytes + i * sizeof(double)); };
        return CArc2D(StoredFields{}, CPoint2D(number(0), number(1)), number(2), number(3), number(4));
    }
    // Points off the arc get parameters below 0 or above 1: the gap of the circle is
    // split at its middle between the start side and the end side.
    double GetParameter(const CPoint2D& p) const override;
    CPoint2D GetNearestPoint(const CPoint2D& p) const override;
    CPoint2D GetMidPoint() const override;
    std::unique_ptr<CCurve2D> SubSegment(double t0, double t1) const override;
    CPoint2D PointAt(double t) const override;

    CBox2D GetExtents() const;
    // The signed area between the arc and its chord (pi r^2 for a full circle), negative
    // for a clockwise arc.
    double GetSegmentArea() const;
    // Starts the arc at p's angle about the centre and reverses its sense; used after
    // mirroring centre and points. q does not matter.
    void SetAnglesFromPoints(const CPoint2D& p, const CPoint2D& q);

private:
    // The fields as stored, taken without any normalising.
    struct StoredFields {};
    CArc2D(StoredFields, const CPoint2D& centre, double radius, double startAngle, double includedAngle)
        : m_centre(centre), m_radius(radius), m_startAngle(startAngle), m_includedAngle(includedAngle)
    {
    }

    void SetThroughPoints(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3);

    CPoint2D m_centre;
    double m_radius = 0.0;
    double m_startAngle = 0.0;
    double m_includedAngle = 0.0;
};

// Heron's formula; 0 when the points make no triangle.
double TriangleArea(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3);
// The triangle of the points has an area of at least EPSILON.
bool AreNotCollinear(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3);
// The circle through three points; false (nothing set) for exactly collinear points.
// Callers test AreNotCollinear first.
bool Circumcircle(const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3, CPoint2D& centre, double& radius);

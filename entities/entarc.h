#pragma once

#include "entities/segmententity.h"
#include "geometry/arc2d.h"

// The entity of one circular segment (kind 3); a full circle is an arc whose included
// angle is 360.
class CEntArc : public CSegmentEntity {
    DECLARE_SERIAL(CEntArc)
public:
    // The arc through (0, 0) three times; extents not computed.
    CEntArc();
    explicit CEntArc(const CArc2D& arc);
    CEntArc(const CEntArc& other);
    // From a plain record (see CSegmentEntity::TakePlainRecord).
    explicit CEntArc(PlainRecord record)
        : CSegmentEntity(KIND_ARC, record), m_arc(CArc2D::FromFields(SegmentFields(record)))
    {
    }

    std::unique_ptr<CEntity> Clone() const override;
    QString PropertiesText() const override;
    // A full circle: its point at the start angle; else start, middle and end point.
    int GetEditPoints(std::vector<CPoint2D>& points) const override;
    // A full circle takes the first point's distance from the centre as its radius;
    // any other arc runs through the three points.
    void SetEditPoints(const std::vector<CPoint2D>& points, int index) override;
    // "Length", "Radius", "Included Angle", "Start Angle" and "End Angle".
    bool GetAttribute(const QString& name, double& value) const override;

    const CCurve2D& Segment() const override { return m_arc; }
    const CArc2D& GetArc() const { return m_arc; }
    // Takes the arc's geometry (a corner command trims or extends the arc it picked).
    void SetArc(const CArc2D& arc);

protected:
    CCurve2D& Segment() override { return m_arc; }
    void DrawSegment(CScaledDC& dc) const override;
    CBox2D SegmentExtents() const override;
    // The centre turns; the start angle too unless the arc is a full circle.
    void RotateSegment(double angle, const CPoint2D& centre) override;
    // A full circle does not change; any other arc is rebuilt through its mirrored
    // start, middle and end points and so runs the other way.
    bool MirrorSegment(bool aboutX) override;

private:
    CArc2D m_arc;
};

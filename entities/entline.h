#pragma once

#include "entities/segmententity.h"
#include "geometry/line2d.h"

// The entity of one straight segment (kind 2).
class CEntLine : public CSegmentEntity {
    DECLARE_SERIAL(CEntLine)
public:
    // From (0, 0) to (0, 0); extents not computed.
    CEntLine();
    CEntLine(const CPoint2D& start, const CPoint2D& end);
    CEntLine(const CEntLine& other);
    // From a plain record (see CSegmentEntity::TakePlainRecord).
    explicit CEntLine(PlainRecord record)
        : CSegmentEntity(KIND_LINE, record), m_line(CLine2D::FromFields(SegmentFields(record)))
    {
    }

    std::unique_ptr<CEntity> Clone() const override;
    QString PropertiesText() const override;
    // Start and end.
    int GetEditPoints(std::vector<CPoint2D>& points) const override;
    void SetEditPoints(const std::vector<CPoint2D>& points, int index) override;
    // "Length" and "Inclined Angle" (degrees in [0, 360) from start to end).
    bool GetAttribute(const QString& name, double& value) const override;

    const CCurve2D& Segment() const override { return m_line; }
    const CLine2D& GetLine() const { return m_line; }
    // Moves both end points; the reference point follows the start.
    void SetPoints(const CPoint2D& start, const CPoint2D& end);

protected:
    CCurve2D& Segment() override { return m_line; }
    void DrawSegment(CScaledDC& dc) const override;
    CBox2D SegmentExtents() const override;
    void RotateSegment(double angle, const CPoint2D& centre) override;
    bool MirrorSegment(bool aboutX) override;

private:
    CLine2D m_line;
};

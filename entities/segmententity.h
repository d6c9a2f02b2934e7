#pragma once

#include "entities/entity.h"

#include <memory>

class CCurve2D;
class CScaledDC;

// What line and arc entities share: one owned segment of the geometry kernel, which
// the entity operations work on through the segment interface. The reference point is
// the segment's start point after every change of the geometry.
//
// Record: the entity base record, then the segment's own record (its kind follows from
// the entity kind).
class CSegmentEntity : public CEntity {
public:
    void Serialize(CArchive& archive) override;

    void Draw(CDeviceContext& dc) const override;
    void RecalcExtents() override;
    CPoint2D NearestPoint(const CPoint2D& point, double& distance) const override;
    void Move(double dx, double dy) override;
    void Rotate(double angle, const CPoint2D& centre) override;
    void Mirror(double axisAngle) override;
    void Scale(const CPoint2D& centre, double factor) override;
    // Endpoint, midpoint, perpendicular foot and (arcs only) centre.
    bool Snap(CSnapCollector& collector, int kind) const override;
    bool WriteDxf(CDxfContourWriter& writer, int layerIndex) const override;

    virtual const CCurve2D& Segment() const = 0;

protected:
    explicit CSegmentEntity(std::uint16_t kind) : CEntity(kind) {}
    CSegmentEntity(const CSegmentEntity&) = default;

    virtual CCurve2D& Segment() = 0;
    virtual void DrawSegment(CScaledDC& dc) const = 0;
    virtual CBox2D SegmentExtents() const = 0;
    virtual void RotateSegment(double angle, const CPoint2D& centre) = 0;
    // Negates every y (aboutX) or every x of the segment; false when the segment does
    // not change under a mirror.
    virtual bool MirrorSegment(bool aboutX) = 0;

    // Loads the entity record and the segment's at once when the entity record has its
    // plain form (see TakePlainRecord) and the source holds both, as nearly every line and
    // arc of a job; otherwise consumes nothing and answers false. The segment's class is
    // known here, so its fields are taken without a virtual call.
    template <class Segment>
    bool LoadPlainRecord(CArchive& archive, Segment& segment)
    {
        const qsizetype head = PlainRecordSize();
        const qsizetype size = head + Segment::FIELDS_SIZE;
        const char* bytes = archive.PeekBytes(size);
        if (bytes == nullptr || !TakePlainRecord(bytes))
            return false;
        segment.TakeFields(bytes + head);
        archive.Skip(size);
        return true;
    }

    // p with its y (aboutX) or its x negated.
    static CPoint2D MirroredPoint(CPoint2D p, bool aboutX);
    // The reference point follows the start point; derived data are refreshed.
    void GeometryChanged();

    bool DoBreak(const CPoint2D& first, const CPoint2D& second, EntityList& pieces) const override;
    // The trim of a polyline made of the segment.
    void DoTrim(const CEntity& boundary, const CPoint2D& pick, EntityList& pieces) const override;
    std::unique_ptr<CContour2D> MakeContour() const override;
};

// A new line entity for a line segment, an arc entity for an arc segment.
std::unique_ptr<CEntity> CreateEntityFromSegment(const CCurve2D& segment);

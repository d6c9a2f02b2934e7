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

    // Loads the record of an entity of that class and kind (a line, an arc) at once, with
    // the list's kind word before it, when the record has the plain form and the source
    // holds it whole, as nearly every line and arc of a job; otherwise consumes nothing and
    // answers null. The class is known here, so nothing is built twice or called virtually.
    template <class Entity, class Segment>
    static std::unique_ptr<CEntity> TakePlainRecord(CArchive& archive, std::uint16_t kind)
    {
        constexpr qsizetype KIND_SIZE = sizeof(std::uint16_t);
        constexpr qsizetype SIZE = KIND_SIZE + PlainRecordSize() + Segment::FIELDS_SIZE;
        const char* bytes = archive.PeekBytes(SIZE);
        if (bytes == nullptr || !IsPlainRecord(bytes + KIND_SIZE, kind))
            return nullptr;
        auto entity = std::make_unique<Entity>(PlainRecord{bytes + KIND_SIZE});
        archive.Skip(SIZE);
        return entity;
    }

protected:
    explicit CSegmentEntity(std::uint16_t kind) : CEntity(kind) {}
    CSegmentEntity(std::uint16_t kind, PlainRecord record) : CEntity(kind, record) {}
    // Where a plain record's segment fields begin.
    static const char* SegmentFields(PlainRecord record) { return record.bytes + PlainRecordSize(); }
    CSegmentEntity(const CSegmentEntity&) = default;

    virtual CCurve2D& Segment() = 0;
    virtual void DrawSegment(CScaledDC& dc) const = 0;
    virtual CBox2D SegmentExtents() const = 0;
    virtual void RotateSegment(double angle, const CPoint2D& centre) = 0;
    // Negates every y (aboutX) or every x of the segment; false when the segment does
    // not change under a mirror.
    virtual bool MirrorSegment(bool aboutX) = 0;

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

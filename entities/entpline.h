#pragma once

#include "entities/entity.h"

#include <memory>

class CContour2D;

// Where an edit point of a polyline lies: at the start of a segment, at the middle of an
// arc segment, or at the end of the last segment.
enum class EditPointRole { Start, ArcMiddle, End };

// The polyline (kind 9): an open or closed chain of lines and arcs held as one contour
// that the entity owns. Geometry is handed out only as copies. Besides the entity
// operations it carries the two polyline edits Cut Start Point and Smooth. The reference
// point is the chain's start point after every change of the geometry.
//
// Record: the entity base record, then the contour record.
class CEntPline : public CEntity {
    DECLARE_SERIAL(CEntPline)
public:
    // Without a contour, to be filled by Serialize.
    CEntPline();
    explicit CEntPline(std::unique_ptr<CContour2D> contour);
    CEntPline(const CEntPline& other);
    ~CEntPline() override;

    void Serialize(CArchive& archive) override;
    std::unique_ptr<CEntity> Clone() const override;

    void Draw(CDeviceContext& dc) const override;
    // The contour's box (at least 2 x 2); the contour's own extents and area are renewed.
    void RecalcExtents() override;
    CPoint2D NearestPoint(const CPoint2D& point, double& distance) const override;
    void Move(double dx, double dy) override;
    void Rotate(double angle, const CPoint2D& centre) override;
    // In place about the horizontal (axis 0) or the vertical (axis 90) line through the
    // box centre; any other axis changes nothing.
    void Mirror(double axisAngle) override;
    void Scale(const CPoint2D& centre, double factor) override;
    QString PropertiesText() const override;
    // Endpoint (nearest vertex), midpoint (nearest segment middle) and perpendicular foot.
    bool Snap(CSnapCollector& collector, int kind) const override;
    bool WriteDxf(CDxfContourWriter& writer, int layerIndex) const override;
    // A line or an arc entity per segment.
    int Explode(EntityList& pieces) const override;
    // Each segment's start, an arc's middle, and for an open chain the last end.
    int GetEditPoints(std::vector<CPoint2D>& points) const override;
    // Moves the edit point at the index: a segment start drags the end of the segment
    // before it along (for the first segment of a closed chain the last one's end), an
    // arc middle bends the arc through it.
    void SetEditPoints(const std::vector<CPoint2D>& points, int index) override;
    // "Length".
    bool GetAttribute(const QString& name, double& value) const override;

    // The segment and the role of the edit point at the index (see GetEditPoints).
    void LocateEditPoint(int index, int& segment, EditPointRole& role) const;
    // Makes a closed chain start and end at its point nearest to point, without adding
    // or losing anything but the cut there. An open chain is left as it is.
    void SetCutStart(const CPoint2D& point);
    // Replaces the chain by its smoothed form (within the tolerance), simplified at twice
    // the tolerance.
    void Smooth(double tolerance);

    // Null before loading.
    const CContour2D* GetContour() const { return m_contour.get(); }
    // Takes over the contour as the new chain.
    void SetContour(std::unique_ptr<CContour2D> contour);

protected:
    std::unique_ptr<CContour2D> MakeContour() const override;
    bool DoBreak(const CPoint2D& first, const CPoint2D& second, EntityList& pieces) const override;
    void DoTrim(const CEntity& boundary, const CPoint2D& pick, EntityList& pieces) const override;

private:
    // The reference point follows the start point; derived data are refreshed.
    void GeometryChanged();
    // Turns each contour into an entity with this entity's layer and properties.
    void AppendPieces(std::vector<std::unique_ptr<CContour2D>>& contours, EntityList& pieces) const;

    std::unique_ptr<CContour2D> m_contour;
};

// The simplest entity for the contour: a line or an arc entity for a single segment (the
// contour is then released), else a polyline that owns it; null for no contour. The new
// entity has default properties and no layer.
std::unique_ptr<CEntity> CreateEntityFromContour(std::unique_ptr<CContour2D> contour);

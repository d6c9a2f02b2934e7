#pragma once

#include "entities/plinerepent.h"
#include "geometry/line2d.h"

// The ellipse (kind 4), given by its major axis, a segment from one end of the axis to
// the other, and the full length of the second axis, perpendicular to it. Its chain is
// the ellipse as 8 arcs. The reference point is the axis start.
//
// Record: the entity base record, the second-axis length (double), then the axis (start
// and end point).
class CEntEllipse : public CPlineRepEnt {
    DECLARE_SERIAL(CEntEllipse)
public:
    // The axis from (0, 0) to (0, 0), second axis 0; extents not computed.
    CEntEllipse();
    CEntEllipse(const CPoint2D& start, const CPoint2D& end, double secondAxis);
    CEntEllipse(const CEntEllipse& other);

    void Serialize(CArchive& archive) override;
    std::unique_ptr<CEntity> Clone() const override;

    // The chain's box, without a minimum size.
    void RecalcExtents() override;
    void Move(double dx, double dy) override;
    void Rotate(double angle, const CPoint2D& centre) override;
    // About the horizontal (axis 0) or the vertical (any other axis) line through the box
    // centre.
    void Mirror(double axisAngle) override;
    void Scale(const CPoint2D& centre, double factor) override;
    QString PropertiesText() const override;
    // The axis start, the axis end and the minor point: the end of the second axis on the
    // left of the major axis.
    int GetEditPoints(std::vector<CPoint2D>& points) const override;
    // Points 0 and 1 become the axis; the second axis reaches as far from the centre as
    // point 2 lies from the major axis.
    void SetEditPoints(const std::vector<CPoint2D>& points, int index) override;

    const CLine2D& GetAxis() const { return m_axis; }
    double GetSecondAxis() const { return m_secondAxis; }

protected:
    bool BuildChain() const override;

private:
    // The minor point of the axis with that second-axis length.
    static CPoint2D MinorPoint(const CLine2D& axis, double secondAxis);
    // Sets the axis; the reference point follows its start; derived data refreshed.
    void SetAxis(const CPoint2D& start, const CPoint2D& end);

    CLine2D m_axis;
    double m_secondAxis = 0.0;
};

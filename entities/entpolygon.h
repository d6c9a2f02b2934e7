#pragma once

#include "entities/plinerepent.h"
#include "geometry/line2d.h"

#include <cstdint>

// The regular polygon (kind 6), given by its first side and its number of sides; it lies
// to the left of the first side. The reference point is the side's start.
//
// Record: the entity base record, the side count (16-bit), then the first side (start and
// end point).
class CEntPolygon : public CPlineRepEnt {
    DECLARE_SERIAL(CEntPolygon)
public:
    // The side from (0, 0) to (0, 0), no sides; extents not computed.
    CEntPolygon();
    // The side is turned round when its start lies to the right of its end, or else
    // above it.
    CEntPolygon(const CLine2D& side, int sideCount);
    CEntPolygon(const CEntPolygon& other);

    void Serialize(CArchive& archive) override;
    std::unique_ptr<CEntity> Clone() const override;

    // The chain's box, without a minimum size.
    void RecalcExtents() override;
    void Move(double dx, double dy) override;
    void Rotate(double angle, const CPoint2D& centre) override;
    // The mirror image about the horizontal (axis 0) or the vertical (any other axis)
    // line through the box centre.
    void Mirror(double axisAngle) override;
    void Scale(const CPoint2D& centre, double factor) override;
    QString PropertiesText() const override;
    // The side's start and end.
    int GetEditPoints(std::vector<CPoint2D>& points) const override;
    void SetEditPoints(const std::vector<CPoint2D>& points, int index) override;

    const CLine2D& GetSide() const { return m_side; }
    int GetSideCount() const { return m_sideCount; }
    // 360 over the side count, in degrees; 0 without sides.
    double GetStepAngle() const { return m_stepAngle; }

protected:
    // The sides counter-clockwise from the first one, the last ending exactly on the
    // first start. With fewer than
    // three sides the chain is the first side alone.
    bool BuildChain() const override;

private:
    void SetSideCount(std::uint16_t count);
    // Sets the side; the reference point follows its start; derived data refreshed.
    void SetSide(const CPoint2D& start, const CPoint2D& end);

    CLine2D m_side;
    std::uint16_t m_sideCount = 0;
    double m_stepAngle = 0.0;
};

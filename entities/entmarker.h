#pragma once

#include "entities/entity.h"

#include <cstdint>

// A point marker (kind 1): a small red square of fixed screen size at the reference
// point. The four reference points of the reference rectangle are markers with the ids
// 5 to 8, drawn with the labels "1" to "4"; ordinary markers have the id 0.
//
// Record: the entity base record, then the value (always 1) and the marker id as 16-bit
// words.
class CEntMarker : public CEntity {
    DECLARE_SERIAL(CEntMarker)
public:
    // At (0, 0) with the id 0; extents not computed.
    CEntMarker();
    CEntMarker(const CPoint2D& point, int markerId);
    CEntMarker(const CEntMarker& other);

    void Serialize(CArchive& archive) override;
    std::unique_ptr<CEntity> Clone() const override;

    // The red square, four pixels from the point to each side, and the label of a
    // reference corner.
    void Draw(CDeviceContext& dc) const override;
    // The 2 x 2 box about the point.
    void RecalcExtents() override;
    CPoint2D NearestPoint(const CPoint2D& point, double& distance) const override;
    void Move(double dx, double dy) override;
    QString PropertiesText() const override;
    // The point, for the point snap only.
    bool Snap(CSnapCollector& collector, int kind) const override;

    int GetMarkerId() const { return m_markerId; }

private:
    std::uint16_t m_value = 1;
    std::uint16_t m_markerId = 0;
};

// The marker id of the reference corner with that index (0 to 3 give 5 to 8); -1 for
// any other index.
int ReferenceIndexToMarkerId(int index);

#pragma once

#include "view/bands/rubberband.h"

#include <vector>

// The next segment of a chain of points: from the last point given to the cursor (Arc N
// Points, Circle N Points, Free Hand, Spline). The segments up to the points given stay
// on the image.
class CPointChainBand : public CRubberBand {
public:
    CPointChainBand(const CPoint2D& base, CKestrovaView& view) : CRubberBand(base, view) {}

    // Draws while the state is not STARTED.
    void DragTo(const CPoint2D& cursor) override;
    // The segment drawn up to the point becomes part of the chain and is no longer erased.
    void AddPoint(const CPoint2D& point);

    const std::vector<CPoint2D>& GetPoints() const { return m_points; }

private:
    std::vector<CPoint2D> m_points;
    // The cursor point of the segment that follows the cursor, while there is one.
    CPoint2D m_lastCursor;
    bool m_following = false;
};

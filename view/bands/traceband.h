#pragma once

#include "view/bands/rubberband.h"

#include <vector>

class CLayer;

// The path traced along the polylines of a layer (the edges detected in a picture): each
// cursor position adds the nearest point of the nearest polyline when it lies at least the
// minimum step from the last traced point (Trace). Traced segments stay on the image.
class CTraceBand : public CRubberBand {
public:
    // The base point is the first traced point.
    CTraceBand(const CPoint2D& base, CKestrovaView& view, double minimumStep, const CLayer& layer);

    // Traces while the state is not STARTED.
    void DragTo(const CPoint2D& cursor) override;

    const std::vector<CPoint2D>& GetTracedPoints() const { return m_traced; }
    // Adds the point of the layer's nearest polyline nearest to the cursor when it is far
    // enough from the last traced point; answers whether it did.
    bool TraceTo(const CPoint2D& cursor);

private:
    // TraceTo, and the segment to the new traced point.
    void DrawTrace(const CPoint2D& cursor);

    double m_minimumStep;
    const CLayer& m_layer;
    std::vector<CPoint2D> m_traced;
    CPoint2D m_lastCursor;
};

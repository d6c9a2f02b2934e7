#pragma once

#include "entities/entline.h"
#include "view/bands/rubberband.h"

#include <memory>
#include <vector>

// The least-squares line through the points collected so far and the cursor (Line N
// Points). The last collected point floats: it follows the cursor until the next point is
// given. The line draws with the line entity's own pen.
class CLineFitBand : public CRubberBand {
public:
    // The mode Line N Points uses; in any other mode the band draws nothing.
    static constexpr int LEAST_SQUARES = 2;

    // Active at once.
    CLineFitBand(const CPoint2D& base, CKestrovaView& view, int mode)
        : CRubberBand(base, view, STARTED), m_mode(mode)
    {
    }

    void DragTo(const CPoint2D& cursor) override;
    // A restart collects points: how < 0 only starts the band again; how 0 starts it with
    // the point as its base and first point; how > 0 appends the point (unless it repeats
    // the last one), which then floats with the cursor.
    void Restart(int how, const CPoint2D& point) override { AddPoint(how, point); }
    void AddPoint(int how, const CPoint2D& point);

    const std::vector<CPoint2D>& GetPoints() const { return m_points; }

private:
    int m_mode;
    std::vector<CPoint2D> m_points;
    // The fitted line last drawn.
    std::unique_ptr<CEntLine> m_line;
};

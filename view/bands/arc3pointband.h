#pragma once

#include "view/bands/figureband.h"

// The arc from a first point through a second point to the cursor, or the whole circle
// through the three (Arc 3 Points, Circle 3 Points). The base point is the first point.
class CArc3PointBand : public CFigureBand {
public:
    CArc3PointBand(bool fullCircle, const CPoint2D& first, const CPoint2D& second, CKestrovaView& view)
        : CFigureBand(first, view, WHITE), m_fullCircle(fullCircle), m_second(second)
    {
    }

    // Only takes the state.
    void Restart(int how, const CPoint2D& point) override { CRubberBand::Restart(how, point); }

protected:
    void DrawFigure(CDeviceContext& dc, const CPoint2D& cursor) const override;
    // No arc while the cursor is on one of the two points.
    bool IsRefused(const CPoint2D& cursor) const override;

private:
    bool m_fullCircle;
    CPoint2D m_second;
};

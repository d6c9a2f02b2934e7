#pragma once

#include "view/bands/figureband.h"

// A line from the base point towards the cursor (Line, Ellipse, Polygon, Scale, Modify
// Entity, the three-point arc and circle commands).
class CLineBand : public CFigureBand {
public:
    // What the line is.
    static constexpr int SEGMENT = 0;  // from the base point to the cursor
    static constexpr int THROUGH = 1;  // through both, ten times their distance each way
    static constexpr int MIRRORED = 4; // from the cursor to its mirror point through the base point

    CLineBand(const CPoint2D& base, CKestrovaView& view, int mode) : CFigureBand(base, view, WHITE), m_mode(mode) {}

    // Anchors the band like any band (how 0), and while it waits for its first drag marks
    // the point with a marker.
    void Restart(int how, const CPoint2D& point) override;

protected:
    void DrawFigure(CDeviceContext& dc, const CPoint2D& cursor) const override;

private:
    int m_mode;
};

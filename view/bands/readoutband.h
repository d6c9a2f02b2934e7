#pragma once

#include "view/bands/figureband.h"

#include <QString>

// A line from the base point to the cursor with the value it stands for written beside the
// cursor as outlined text: the angle of a rotation or a distance. The text is 2.4 mm high
// in the drawing, but on the screen at least half as large again as the hover tip's text
// and at most three times as large, and stands just above and to the right of the cursor
// at every zoom; where the view's edge would cut it off it stands to the left of the
// cursor, or below it. The rotate band shows one.
class CReadoutBand : public CFigureBand {
public:
    // What the value is.
    static constexpr int DISTANCE = 2; // from the base point, in the display unit
    static constexpr int ANGLE = 3;    // 360 minus the counter-clockwise direction, so right is 360

    // Active at once.
    CReadoutBand(const CPoint2D& base, CKestrovaView& view, int mode)
        : CFigureBand(base, view, BLUE, STARTED), m_mode(mode)
    {
    }

    // Also redraws when the wheel of the point input turned since the last drawing.
    void DragTo(const CPoint2D& cursor) override;
    // Only takes the state.
    void Restart(int how, const CPoint2D& point) override { CRubberBand::Restart(how, point); }
    // how -1 starts the band again where it is, how 0 at the point; with redraw the view
    // is painted afresh.
    void Reset(int how, const CPoint2D& point, bool redraw);

    // The text shown for a cursor point.
    QString ValueText(const CPoint2D& cursor) const;

protected:
    void DrawFigure(CDeviceContext& dc, const CPoint2D& cursor) const override;
    bool IsSameFigure(const CPoint2D& cursor) const override;

private:
    int m_mode;
    // The point input's wheel sum at the last drawing.
    int m_wheelSteps = 0;
};

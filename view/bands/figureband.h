#pragma once

#include "view/bands/rubberband.h"

// A band whose figure is a function of the cursor point alone: each drag draws the last
// figure again, which erases it, and then the figure for the new point. Nothing happens
// while the band is not started, nor when the figure for that point is already shown.
class CFigureBand : public CRubberBand {
public:
    void DragTo(const CPoint2D& cursor) override;
    // How 0 anchors the band at the point and starts it; other values change nothing.
    void Restart(int how, const CPoint2D& point) override;

protected:
    CFigureBand(const CPoint2D& base, CKestrovaView& view, COLORREF colour, int state = NOT_STARTED)
        : CRubberBand(base, view, state), m_colour(colour)
    {
    }

    // Draws the figure for the cursor point; the band's pen is selected and the brush is
    // hollow.
    virtual void DrawFigure(CDeviceContext& dc, const CPoint2D& cursor) const = 0;
    // Whether the figure for this cursor point is the one shown (the cursor has not moved).
    virtual bool IsSameFigure(const CPoint2D& cursor) const { return cursor.IsEqual(m_last); }
    // Cursor points for which the band draws nothing.
    virtual bool IsRefused(const CPoint2D&) const { return false; }

private:
    COLORREF m_colour;
    // The cursor point of the figure drawn last.
    CPoint2D m_last;
};

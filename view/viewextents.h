#pragma once

#include "geometry/box2d.h"

// What a view shows: the current zoom window (the model rectangle before the mapping's
// margin), the window shown before the last accepted change, and the two scroll-bar
// positions (0 to 100).
class CViewExtents {
public:
    // A window must be wider and higher than this (model units) to be accepted.
    static constexpr double MIN_WINDOW_SIZE = 1.99;

    void Clear() { *this = CViewExtents(); }
    const CBox2D& GetWindow() const { return m_window; }
    // Copies the previous window out; false (box unchanged) while there is none.
    bool GetPreviousWindow(CBox2D& box) const;
    bool HasPrevious() const { return m_hasPrevious; }
    void SetScrollPositions(int horizontal, int vertical)
    {
        m_horizontal = horizontal;
        m_vertical = vertical;
    }
    int GetHorizontalPosition() const { return m_horizontal; }
    int GetVerticalPosition() const { return m_vertical; }

    // Makes the box the current window, the old one becoming the previous window when
    // keepPrevious is set; false, changing nothing, for a box of width or height
    // MIN_WINDOW_SIZE or less.
    bool SetWindow(const CBox2D& box, bool keepPrevious);

private:
    int m_horizontal = 0;
    int m_vertical = 0;
    bool m_hasPrevious = false;
    CBox2D m_window;
    CBox2D m_previous;
};

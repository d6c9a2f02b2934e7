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

    // A window's edges lie at most MAX_REACH from the origin, and it spans at most
    // MAX_SPAN across: the view's mapping turns model values into int logical units at the
    // screen's draw scale, with its margin around the window, and can show no further.
    static constexpr double MAX_REACH = 2e7;
    static constexpr double MAX_SPAN = 2e7;

    // Makes the box the current window, the old one becoming the previous window when
    // keepPrevious is set; false, changing nothing, for a box of width or height
    // MIN_WINDOW_SIZE or less. A box beyond MAX_REACH (a drawing that reaches to 1e308, or
    // an infinite one) is limited to it, and one wider or higher than MAX_SPAN to that
    // much around its centre, so that every window the view shows stays finite.
    bool SetWindow(const CBox2D& box, bool keepPrevious);

private:
    int m_horizontal = 0;
    int m_vertical = 0;
    bool m_hasPrevious = false;
    CBox2D m_window;
    CBox2D m_previous;
};

#pragma once

#include "platform/colorref.h"

// The grid of one view: whether it shows, the colour of its points and its spacing in
// millimetres.
class CGridSettings {
public:
    // The spacings a user may give the grid, in millimetres; the profile accepts the same.
    static constexpr double MIN_SPACING = 0.1;
    static constexpr double MAX_SPACING = 32767.0;
    static constexpr double DEFAULT_SPACING = 100.0;
    static constexpr COLORREF DEFAULT_COLOR = 0xFFFF; // yellow

    void Clear() { *this = CGridSettings(); }
    void SetShow(int show) { m_show = show; }
    void Set(COLORREF color, double spacingX, double spacingY)
    {
        m_color = color;
        m_spacingX = spacingX;
        m_spacingY = spacingY;
    }

    int GetShow() const { return m_show; }
    COLORREF GetColor() const { return m_color; }
    double GetSpacingX() const { return m_spacingX; }
    double GetSpacingY() const { return m_spacingY; }

private:
    int m_show = 0;
    COLORREF m_color = 0;
    double m_spacingX = 0.0;
    double m_spacingY = 0.0;
};

/*
 * Collects a fit band's points and, on each drag, moves the last point to the cursor, fits a line
 * through all the points and redraws that line by XOR.
 */
#include "view/bands/linefitband.h"

#include "geometry/fit2d.h"
#include "geometry/line2d.h"

void CLineFitBand::AddPoint(int how, const CPoint2D& point)
{
    if (how < 0) {
        m_state = STARTED;
    } else if (how == 0) {
        m_state = STARTED;
        m_base = point;
        // How 0 drops every earlier point, so the list restarts with the base alone.
        m_points.assign(1, point);
    } else {
        if (m_points.empty() || !point.IsEqual(m_points.back()))
            m_points.push_back(point);
        m_state = SHOWN;
    }
}

void CLineFitBand::DragTo(const CPoint2D& cursor)
{
    // A fit needs two points, so nothing is drawn before the second point is added.
    if (m_state == NOT_STARTED || m_points.size() < 2)
        return;
    // The line for the last collected point is already shown, unless a render took it.
    const bool erase = m_line && IsOnImage();
    if (cursor.IsEqual(m_points.back()) && (m_state == STARTED || erase))
        return;
    // The first drag after a restart only marks the band shown, without drawing.
    if (m_state == STARTED) {
        m_state = SHOWN;
        return;
    }
    if (m_mode != LEAST_SQUARES)
        return;
    // The floating point takes the cursor's place before the fit.
    m_points.back() = cursor;
    CLine2D fitted;
    // When the fit fails, the previous line stays on screen.
    if (!FitLineToPoints(fitted, m_points))
        return;
    DrawXor(WHITE, [&](CDeviceContext& dc) {
        // Redrawing the old line erases it; this is skipped when a render has already taken it off
        // the image.
        if (erase)
            m_line->Draw(dc);
        if (m_line)
            m_line->SetPoints(fitted.GetStartPoint(), fitted.GetEndPoint());
        else
            m_line = std::make_unique<CEntLine>(fitted.GetStartPoint(), fitted.GetEndPoint());
        m_line->Draw(dc);
    });
}

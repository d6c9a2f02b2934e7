#pragma once

#include "entities/devicecontext.h"
#include "geometry/box2d.h"
#include "geometry/point2d.h"

#include <QPoint>
#include <QSize>

// How a view maps model coordinates (millimetres, y upwards) onto its window: one object
// that painting, printing, the conversion of mouse positions and the tests share.
//
// The zoom window grown by 2 % of its width on every side is mapped isotropically (the
// same scale on both axes) onto the client area with y turned upwards; the drawing is
// centred across when it is narrower than the client area, its lower edge lies 10 pixels
// above the bottom and everything is shifted 10 pixels to the right. Model values reach
// the device context as logical units of the mapping's draw scale per millimetre, which
// the mapping hands to the context it prepares; a printer's context draws arcs as the
// device's own curves, which its fine pixels would otherwise take in many chords.
class CViewMapping {
public:
    static constexpr double MARGIN = 0.02;
    static constexpr int BORDER_PIXELS = 10;

    // The mapping of the zoom window onto a client area of that size, at the screen's
    // draw scale.
    static CViewMapping ForScreen(const CBox2D& zoomWindow, const QSize& client);
    // The mapping of the drawing's extents onto the printable area of a page (its size in
    // the printer's device pixels, the origin at its top-left corner), at the printer's
    // draw scale and with arcs as curves: the whole extents show, isotropic and y up,
    // centred across and from the top of the page.
    static CViewMapping ForPrinter(const CBox2D& extents, const QSize& page);

    // Sets the device context's draw scale, how it draws arcs, window and viewport.
    void Apply(CDeviceContext& dc) const;

    double GetDrawScale() const { return m_drawScale; }
    QSize GetWindowExt() const { return m_windowExt; }
    QPoint GetWindowOrg() const { return m_windowOrg; }
    QSize GetViewportExt() const { return m_viewportExt; }
    QPoint GetViewportOrg() const { return m_viewportOrg; }

    // Conversions through a device context prepared with this mapping: the model point of
    // a device pixel (to 1 / draw scale), and the device pixel of a model point.
    CPoint2D DeviceToModel(const QPoint& device) const;
    QPoint ModelToDevice(const CPoint2D& point) const;

private:
    // Sets the window and the viewport extents as an isotropic mapping mode does: the
    // viewport extent of the axis with the larger scale shrinks to the other's scale.
    void SetExtents(const QSize& windowExt, const QSize& viewportExt);
    // Half the client width that the zoom window leaves free on the device, or 0.
    int CentringOffset(const CBox2D& grownWindow, int clientWidth) const;

    double m_drawScale = DRAW_SCALE_SCREEN;
    bool m_drawsCurves = false;
    QSize m_windowExt{1, 1};
    QPoint m_windowOrg;
    QSize m_viewportExt{1, 1};
    QPoint m_viewportOrg;
};

#pragma once

#include "geometry/point2d.h"
#include "platform/colorref.h"

#include <QtGlobal>

#include <functional>

class CDeviceContext;
class CKestrovaView;

// A preview that follows the cursor while a command waits for a point: the figure the
// command is about to make, drawn with exclusive-or on the view's off-screen image so that
// drawing it a second time takes it away. Nothing of it is stored in the document. The
// command owns the band for its whole run and hands it to every point request, which drags
// it to each snapped cursor position and restarts it where a drag begins.
//
// A render of the view's image (a zoom, an invalidation) wipes the figure; the band notices
// that by the image's generation and then draws afresh instead of erasing a figure that is
// no longer there.
class CRubberBand {
public:
    // Draw states.
    static constexpr int NOT_STARTED = -1; // DragTo draws nothing
    static constexpr int STARTED = 0;      // nothing drawn yet
    static constexpr int SHOWN = 1;        // a figure is on the screen

    // Band colours.
    static constexpr COLORREF WHITE = RGB(255, 255, 255);
    static constexpr COLORREF BLUE = RGB(0, 0, 255);

    CRubberBand(const CPoint2D& base, CKestrovaView& view, int state = NOT_STARTED)
        : m_base(base), m_view(view), m_state(state)
    {
    }
    virtual ~CRubberBand() = default;
    CRubberBand(const CRubberBand&) = delete;
    CRubberBand& operator=(const CRubberBand&) = delete;

    // Erases the figure drawn last and draws the one for the new cursor point.
    virtual void DragTo(const CPoint2D&) {}
    // Called where a drag begins; the plain band only takes the state.
    virtual void Restart(int how, const CPoint2D&) { m_state = how; }

    const CPoint2D& GetBasePoint() const { return m_base; }
    int GetState() const { return m_state; }
    CKestrovaView& GetView() const { return m_view; }

    // A marker at the point, drawn as markers draw (not exclusive-or); it stays until the
    // view's image is rendered again.
    void DrawMarker(const CPoint2D& point);

protected:
    // Draws on the view's image with exclusive-or, with a one-pixel pen of the colour and
    // without filling, and notes the image generation drawn on.
    void DrawXor(COLORREF colour, const std::function<void(CDeviceContext&)>& draw);
    // Whether what the band drew last is still on the view's image (rendered first when
    // out of date): false when nothing was drawn or the image was rendered since.
    bool IsOnImage() const;
    // SHOWN, and the figure is still on the image.
    bool IsShown() const { return m_state == SHOWN && IsOnImage(); }

    CPoint2D m_base;
    CKestrovaView& m_view;
    int m_state;

private:
    // The image generation of the last drawing; 0 before any (the first render is 1).
    quint64 m_drawnOn = 0;
};

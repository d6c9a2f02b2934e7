#pragma once

#include "geometry/point2d.h"

class CKestrovaView;

// A preview that follows the cursor while a command waits for a point: the figure the
// command is about to make, drawn with exclusive-or on the view's off-screen image so that
// drawing it a second time takes it away. Nothing of it is stored in the document. The
// command owns the band for its whole run and hands it to every point request, which drags
// it to each snapped cursor position and restarts it where a drag begins.
class CRubberBand {
public:
    // Draw states.
    static constexpr int NOT_STARTED = -1; // DragTo draws nothing
    static constexpr int STARTED = 0;      // nothing drawn yet
    static constexpr int SHOWN = 1;        // a figure is on the screen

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

protected:
    CPoint2D m_base;
    CKestrovaView& m_view;
    int m_state;
};

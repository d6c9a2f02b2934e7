/*
 * Turns view input events into a two-point drag for a command. The left press stores the first
 * snapped point into the caller's variable and restarts the band. Mouse moves drag the band, and
 * the left release stores the second point and accepts. Both points are written through
 * references, so the caller's variables must outlive the request.
 */
#include "view/input/dragrequest.h"

#include "view/kestrovaview.h"
#include "view/bands/rubberband.h"

CDragRequest::CDragRequest(CKestrovaView& view, CPoint2D& first, CPoint2D& second, CRubberBand* band)
    : m_view(view), m_first(first), m_second(second), m_band(band)
{
}

CPoint2D CDragRequest::Snapped(const CPoint2D& cursor) const
{
    CPoint2D point = cursor;
    m_view.SnapPoint(point, nullptr);
    return point;
}

void CDragRequest::Feed(const InputEvent& event)
{
    switch (event.kind) {
    case InputEvent::MouseMove:
        if (m_band)
            m_band->DragTo(Snapped(event.point));
        break;
    case InputEvent::LeftDown: {
        const CPoint2D point = Snapped(event.point);
        // A snap armed for a single point is used up on this press, as on the release below.
        m_view.DisarmSnap();
        // A second press before the release neither moves the first point nor restarts the band.
        if (!m_pressed) {
            m_pressed = true;
            m_first = point;
            if (m_band)
                m_band->Restart(CRubberBand::STARTED, point);
        }
        break;
    }
    case InputEvent::LeftUp:
        // A release without a press before it is ignored, so a release left over from an earlier
        // click cannot end the drag.
        if (!m_pressed)
            break;
        m_second = Snapped(event.point);
        m_view.DisarmSnap();
        m_status = POINT_ACCEPTED;
        break;
    case InputEvent::LeftDouble:
    case InputEvent::RightDown:
    case InputEvent::RightUp:
    case InputEvent::RightDouble:
        m_status = POINT_FINISH;
        break;
    case InputEvent::Wheel:
        // The wheel zooms as it does outside requests.
        m_view.ZoomByWheel(event.wheelDelta);
        break;
    case InputEvent::Key:
        // Esc cancels only when the view counts it as a request key with the modifiers held.
        if (event.key == Qt::Key_Escape && IsRequestKey(event.key, event.modifiers))
            Cancel();
        break;
    case InputEvent::ApplicationEnding:
        Cancel();
        break;
    case InputEvent::InputBarSubmitted:
    case InputEvent::Action:
        break;
    }
}

#include "view/input/pointrequest.h"

#include "foundation/tolerance.h"
#include "foundation/numbertext.h"
#include "platform/messages.h"
#include "view/kestrovaview.h"
#include "view/bands/rubberband.h"

#include <algorithm>

namespace {
// The step of the arrow keys when nothing is typed.
constexpr double DEFAULT_STEP = 1.0;
// The wheel sum stays within these notches.
constexpr int MAX_WHEEL_STEPS = 23;
constexpr int WHEEL_NOTCH = 120;
} // namespace

CPointRequest::CPointRequest(CKestrovaView& view, CPoint2D& point, CRubberBand* band)
    : m_view(view), m_point(point), m_band(band), m_base(band ? band->GetBasePoint() : point)
{
    g_wheelSteps = 0;
}

CPoint2D CPointRequest::Snapped(const CPoint2D& cursor, bool fromBase) const
{
    CPoint2D point = cursor;
    m_view.SnapPoint(point, fromBase && m_band ? &m_band->GetBasePoint() : nullptr);
    return point;
}

void CPointRequest::Feed(const InputEvent& event)
{
    switch (event.kind) {
    case InputEvent::MouseMove:
        MoveTo(event.point);
        break;
    case InputEvent::LeftDown:
        OnLeftDown(event.point);
        break;
    case InputEvent::RightUp:
        m_cursor = event.point;
        m_point = Snapped(event.point, false);
        m_status = POINT_FINISH;
        break;
    case InputEvent::Wheel:
        OnWheel(event);
        break;
    case InputEvent::Key:
        OnKey(event);
        break;
    case InputEvent::ApplicationEnding:
        Cancel();
        break;
    default:
        // The left button's release and double click, and the right button's press,
        // belong to the click that gave a point.
        break;
    }
}

void CPointRequest::MoveTo(const CPoint2D& cursor)
{
    m_cursor = cursor;
    const CPoint2D point = Snapped(cursor, true);
    if (m_band)
        m_band->DragTo(point);
}

void CPointRequest::OnLeftDown(const CPoint2D& cursor)
{
    m_cursor = cursor;
    const CPoint2D point = Snapped(cursor, true);
    m_view.DisarmSnap();
    if (m_referenceState == REFERENCE_NEXT_CLICK) {
        g_lastReferencePoint = point;
        m_referenceState = REFERENCE_STORED;
        m_view.MarkReferencePoint(point);
        return;
    }
    m_point = point;
    m_status = POINT_ACCEPTED;
}

void CPointRequest::OnWheel(const InputEvent& event)
{
    m_wheelSum = std::clamp(m_wheelSum + event.wheelDelta / WHEEL_NOTCH, -MAX_WHEEL_STEPS, MAX_WHEEL_STEPS);
    g_wheelSteps = m_wheelSum;
    MoveTo(event.point);
}

void CPointRequest::OnKey(const InputEvent& event)
{
    if (!IsRequestKey(event.key, event.modifiers))
        return;
    switch (event.key) {
    case Qt::Key_Escape:
        Cancel();
        break;
    case Qt::Key_Delete:
        // Undo would free entities that the waiting command and its band still use.
        break;
    case Qt::Key_C:
        m_point = m_base;
        m_status = POINT_CLOSE;
        break;
    case Qt::Key_R:
        m_referenceState = REFERENCE_NEXT_CLICK;
        break;
    case Qt::Key_F5:
        if (m_cursor)
            m_view.ZoomAtPoint(*m_cursor);
        else
            m_view.OnViewZoomAtCursor();
        break;
    case Qt::Key_F6:
        m_view.OnViewZoomPrevious();
        break;
    default:
        HandleTypedKey(event.key, event.modifiers);
        break;
    }
}

void CPointRequest::HandleTypedKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        m_typedStep += QChar(u'0' + (key - Qt::Key_0));
        return;
    }
    switch (key) {
    case Qt::Key_Period:
    case Qt::Key_Comma: // the keypad's decimal key on keyboards that write a comma
        if (key == Qt::Key_Period || (modifiers & Qt::KeypadModifier))
            m_typedStep += u'.';
        break;
    case Qt::Key_Backspace:
        m_typedStep.chop(1);
        break;
    case Qt::Key_Left:
        StepFromBase(-1.0, 0.0);
        break;
    case Qt::Key_Up:
        StepFromBase(0.0, 1.0);
        break;
    case Qt::Key_Right:
        StepFromBase(1.0, 0.0);
        break;
    case Qt::Key_Down:
        StepFromBase(0.0, -1.0);
        break;
    default:
        break;
    }
}

void CPointRequest::StepFromBase(double dx, double dy)
{
    // The typed step is in millimetres whatever the display unit; the keys write it with
    // a decimal point whatever the locale. It is read whole: a step that is no number
    // ("1..2") is refused and stays to be put right with Backspace.
    double step = DEFAULT_STEP;
    if (!m_typedStep.isEmpty()) {
        if (const int problem = ReadTypedCNumber(m_typedStep, step); problem != 0) {
            ShowMessage(problem);
            return;
        }
    }
    if (IsZero(step))
        return;
    m_point = CPoint2D(m_base.x + dx * step, m_base.y + dy * step);
    m_status = POINT_ACCEPTED;
}

/*
 * Keeps a stack of levels, one for each waiting request. BeginRequest pushes a level, NextEvent
 * runs that level's own QEventLoop until an event arrives, and EndRequest pops it. The event
 * filter turns key, wheel and mouse events into InputEvents. It queues them on the top level only
 * while that level's loop is the one running, and quits that loop so NextEvent returns. Post puts
 * an event at the front of the top queue. WakeAll quits every loop, and a loop that returns with
 * an empty queue yields the ending event.
 */
#include "view/input/eventloopinput.h"

#include "view/kestrovaview.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QWheelEvent>

CEventLoopInput::CEventLoopInput(CKestrovaView& view) : QObject(&view), m_view(view)
{
    // Key events arrive at the view and mouse and wheel events at its viewport, so both are
    // watched.
    view.installEventFilter(this);
    view.viewport()->installEventFilter(this);
    // Bands follow the mouse without a button held.
    view.viewport()->setMouseTracking(true);
}

CEventLoopInput::~CEventLoopInput() = default;

void CEventLoopInput::BeginRequest()
{
    auto level = std::make_unique<Level>();
    level->loop = std::make_unique<QEventLoop>();
    m_levels.push_back(std::move(level));
}

void CEventLoopInput::EndRequest() { m_levels.pop_back(); }

InputEvent CEventLoopInput::NextEvent()
{
    Level& level = *m_levels.back();
    if (level.events.empty()) {
        // One more than the current level, because exec enters a new nesting level; Receiver
        // compares against this value to know that this loop is the innermost one running.
        level.loopLevel = QThread::currentThread()->loopLevel() + 1;
        level.loop->exec();
        // Reset once the loop returns, so Receiver no longer takes this level for the running
        // loop.
        level.loopLevel = 0;
    }
    // A loop that stops without an event was stopped from outside: the application is
    // ending (which stops every loop) or the requests are being cancelled.
    if (level.events.empty())
        return InputEvent::Ending();
    // Events are taken oldest first, in the order Deliver appended them.
    InputEvent event = std::move(level.events.front());
    level.events.pop_front();
    return event;
}

void CEventLoopInput::Post(InputEvent event)
{
    if (m_levels.empty())
        return;
    Level& level = *m_levels.back();
    // Pushed to the front, not the back, so a posted event is taken before mouse and key events
    // already queued.
    level.events.push_front(std::move(event));
    // If the loop is not running, the next NextEvent finds the queue non-empty and does not run
    // the loop.
    level.loop->quit();
}

void CEventLoopInput::WakeAll()
{
    // Ends every waiting loop at once; each NextEvent that then finds its queue empty returns the
    // ending event.
    for (const auto& level : m_levels)
        level->loop->quit();
}

CEventLoopInput::Level* CEventLoopInput::Receiver() const
{
    if (m_levels.empty())
        return nullptr;
    Level* level = m_levels.back().get();
    // A transparent command of another view, or a dialog, runs a loop inside this one:
    // what happens meanwhile is handled as usual.
    return level->loopLevel == QThread::currentThread()->loopLevel() ? level : nullptr;
}

void CEventLoopInput::Deliver(Level& level, InputEvent event)
{
    level.events.push_back(std::move(event));
    level.loop->quit();
}

bool CEventLoopInput::eventFilter(QObject* watched, QEvent* event)
{
    Level* level = Receiver();
    if (!level)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting ShortcutOverride makes Qt deliver the key as a KeyPress instead of firing a
        // matching shortcut; returning false lets that KeyPress arrive here next.
        if (IsRequestKey(key->key(), key->modifiers()))
            event->accept();
        return false;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        Deliver(*level, InputEvent::KeyPress(key->key(), key->modifiers()));
        return true;
    }
    // Swallowed so the view's context menu stays closed during a request.
    case QEvent::ContextMenu:
        return true;
    default:
        // Mouse events count only on the viewport; on the view itself they pass on unchanged.
        return watched == m_view.viewport() && FilterMouse(*level, event);
    }
}

bool CEventLoopInput::FilterMouse(Level& level, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        Deliver(level, InputEvent::WheelTurn(m_view.ClientToModel(wheel->position().toPoint()), wheel->angleDelta().y()));
        return true;
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The button is read only for press, release and double click; a move reports no button.
    const bool left = type != QEvent::MouseMove && mouse->button() == Qt::LeftButton;
    const bool right = type != QEvent::MouseMove && mouse->button() == Qt::RightButton;
    InputEvent::Kind kind = InputEvent::MouseMove;
    if (type == QEvent::MouseButtonPress)
        kind = left ? InputEvent::LeftDown : InputEvent::RightDown;
    else if (type == QEvent::MouseButtonRelease)
        kind = left ? InputEvent::LeftUp : InputEvent::RightUp;
    else if (type == QEvent::MouseButtonDblClick)
        kind = left ? InputEvent::LeftDouble : InputEvent::RightDouble;
    // Other buttons do nothing while a request waits.
    if (event->type() != QEvent::MouseMove && !left && !right)
        return true;
    // Viewport pixel positions are turned into model coordinates before queueing.
    Deliver(level, InputEvent::Mouse(kind, m_view.ClientToModel(mouse->position().toPoint())));
    return true;
}

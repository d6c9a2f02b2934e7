#pragma once

#include "view/input/inputevent.h"

#include <QObject>

#include <deque>
#include <memory>
#include <vector>

class CKestrovaView;
class QEventLoop;

// The program's source of a view's input events: each waiting request runs an event loop
// of its own, so that the rest of the program keeps working (toolbars, menus, the Input Bar,
// transparent commands), and a filter on the view turns the view's mouse and key events
// into input events for the innermost request while that request's loop is the one
// running. While a request waits, the view's request keys (IsRequestKey) go to it before
// menus and accelerators see them, and its context menu stays closed.
class CEventLoopInput : public QObject, public IInputSource {
public:
    // Watches the view and its drawing area; a child of the view.
    explicit CEventLoopInput(CKestrovaView& view);
    ~CEventLoopInput() override;

    void BeginRequest() override;
    void EndRequest() override;
    InputEvent NextEvent() override;
    void Post(InputEvent event) override;
    void WakeAll() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One waiting request: its loop and the events that came for it.
    struct Level {
        std::unique_ptr<QEventLoop> loop;
        std::deque<InputEvent> events;
        // The thread's loop level while the loop runs.
        int loopLevel = 0;
    };

    // The innermost request when its loop is the one running, else null.
    Level* Receiver() const;
    void Deliver(Level& level, InputEvent event);
    bool FilterMouse(Level& level, QEvent* event);

    CKestrovaView& m_view;
    std::vector<std::unique_ptr<Level>> m_levels;
};

#pragma once

#include "view/input/inputevent.h"
#include "view/kestrovaview.h"

#include <QString>

#include <array>
#include <deque>
#include <functional>
#include <initializer_list>

// The input a user gives a view's point requests, as a list: each request takes the events
// it waits for one after another (a request started by an action takes the ones after that
// action, as a transparent command does). When the list runs out, the source answers that
// the application is ending, which cancels the request, so no test can hang. Set on the view
// for its own life.
class CScriptedInput : public IInputSource {
public:
    explicit CScriptedInput(CKestrovaView& view, std::initializer_list<InputEvent> events = {})
        : m_view(view), m_events(events)
    {
        view.SetInputSource(this);
    }
    ~CScriptedInput() override { m_view.SetInputSource(nullptr); }
    CScriptedInput(const CScriptedInput&) = delete;
    CScriptedInput& operator=(const CScriptedInput&) = delete;

    void Add(std::initializer_list<InputEvent> events) { m_events.insert(m_events.end(), events); }
    std::size_t Remaining() const { return m_events.size(); }
    // How often a request found the list empty.
    int Endings() const { return m_endings; }
    // How many requests wait now, and the most that ever waited at once.
    int Depth() const { return m_depth; }
    int MaxDepth() const { return m_maxDepth; }

    void BeginRequest() override { m_maxDepth = std::max(m_maxDepth, ++m_depth); }
    void EndRequest() override { --m_depth; }
    InputEvent NextEvent() override
    {
        if (m_events.empty()) {
            ++m_endings;
            return InputEvent::Ending();
        }
        InputEvent event = std::move(m_events.front());
        m_events.pop_front();
        return event;
    }
    void Post(InputEvent event) override { m_events.push_front(std::move(event)); }
    void WakeAll() override {}

private:
    CKestrovaView& m_view;
    std::deque<InputEvent> m_events;
    int m_endings = 0;
    int m_depth = 0;
    int m_maxDepth = 0;
};

// Events of a script, at model points.
namespace script {
inline InputEvent Move(double x, double y) { return InputEvent::Mouse(InputEvent::MouseMove, CPoint2D(x, y)); }
inline InputEvent LeftDown(double x, double y) { return InputEvent::Mouse(InputEvent::LeftDown, CPoint2D(x, y)); }
inline InputEvent LeftUp(double x, double y) { return InputEvent::Mouse(InputEvent::LeftUp, CPoint2D(x, y)); }
inline InputEvent LeftDouble(double x, double y) { return InputEvent::Mouse(InputEvent::LeftDouble, CPoint2D(x, y)); }
inline InputEvent RightDown(double x, double y) { return InputEvent::Mouse(InputEvent::RightDown, CPoint2D(x, y)); }
inline InputEvent RightUp(double x, double y) { return InputEvent::Mouse(InputEvent::RightUp, CPoint2D(x, y)); }
inline InputEvent Wheel(double x, double y, int delta) { return InputEvent::WheelTurn(CPoint2D(x, y), delta); }
inline InputEvent Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return InputEvent::KeyPress(key, modifiers);
}
inline InputEvent Act(std::function<void()> action) { return InputEvent::Run(std::move(action)); }
// The Input Bar's OK with these texts (X, Y, Dx, Dy, R, O).
inline InputEvent Submit(CKestrovaView& view, std::array<QString, 6> texts)
{
    return InputEvent::Run([&view, texts] { view.SubmitInputBar(texts); });
}
} // namespace script

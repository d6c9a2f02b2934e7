#pragma once

#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>

// What a user does while commands wait, one step after another, each 50 ms after the step
// before it began. A step's timer starts only when the step before it runs, so two steps
// never fall due together: a step ends the request it is given to (a click, a key), and the
// next one fires in the request that follows, however slow the machine. A step may start a
// command that waits itself; the steps after it run inside that command.
class CUserSteps {
public:
    static constexpr int STEP_DELAY_MS = 50;

    void Then(std::function<void()> step)
    {
        m_steps.push_back(std::move(step));
        if (!m_pending)
            ScheduleNext();
    }

private:
    void ScheduleNext()
    {
        m_pending = true;
        QTimer::singleShot(STEP_DELAY_MS, &m_context, [this] { RunNext(); });
    }
    void RunNext()
    {
        m_pending = false;
        if (m_steps.empty())
            return;
        const std::function<void()> step = std::move(m_steps.front());
        m_steps.pop_front();
        if (!m_steps.empty())
            ScheduleNext();
        step();
    }

    // The timers go with the steps.
    QObject m_context;
    std::deque<std::function<void()>> m_steps;
    bool m_pending = false;
};

#pragma once

#include "view/input/inputevent.h"
#include "view/input/pointinput.h"

// A request for input as a state machine: fed one event after another, it waits
// (POINT_WAITING) until an event ends it with the status that tells how.
class CInputRequest {
public:
    virtual ~CInputRequest() = default;

    virtual void Feed(const InputEvent& event) = 0;
    // Whether the Input Bar's OK ends the request.
    virtual bool TakesInputBar() const = 0;

    int GetStatus() const { return m_status; }
    bool IsWaiting() const { return m_status == POINT_WAITING; }
    void Cancel() { m_status = POINT_CANCELLED; }
    void EndTyped() { m_status = POINT_TYPED; }

protected:
    CInputRequest() = default;
    CInputRequest(const CInputRequest&) = delete;
    CInputRequest& operator=(const CInputRequest&) = delete;

    int m_status = POINT_WAITING;
};

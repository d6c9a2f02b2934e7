#pragma once

#include "view/kestrovaview.h"
#include "view/input/pointinput.h"

// Marks what the view waits for (INPUT_POINT, INPUT_DISTANCE, INPUT_ANGLE) for the life of
// a request, and gives back the mark it replaced: a transparent command's request nested
// in another leaves the outer request waiting for what it waited for.
class InputRequestScope {
public:
    InputRequestScope(CKestrovaView& view, int request) : m_view(view), m_previous(view.GetInputRequest())
    {
        view.SetInputRequest(request);
    }
    ~InputRequestScope()
    {
        m_view.SetInputRequest(m_previous);
        // An OK that no request of the command took does not end a later command's.
        if (m_previous == INPUT_NONE)
            g_inputBarSubmitted = false;
    }
    InputRequestScope(const InputRequestScope&) = delete;
    InputRequestScope& operator=(const InputRequestScope&) = delete;

private:
    CKestrovaView& m_view;
    int m_previous;
};

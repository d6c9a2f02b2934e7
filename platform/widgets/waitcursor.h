#pragma once

// Shows the busy cursor over the whole program while it lives, for work that blocks the
// user-interface thread. Without a widget application (command-line tools) it does
// nothing.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    bool m_shown = false;
};

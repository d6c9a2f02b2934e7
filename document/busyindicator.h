#pragma once

// What shows the user that the program is busy with long work on the user-interface
// thread (the application shows the wait cursor); tests count the calls.
class IBusyIndicator {
public:
    virtual ~IBusyIndicator() = default;
    // Calls nest; every BeginBusy is followed by one EndBusy.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
};

// Installs the indicator and answers the one it replaces. Without one nothing is shown.
IBusyIndicator* SetBusyIndicator(IBusyIndicator* indicator);

// Shows the installed indicator while it lives.
class CBusyScope {
public:
    CBusyScope();
    ~CBusyScope();
    CBusyScope(const CBusyScope&) = delete;
    CBusyScope& operator=(const CBusyScope&) = delete;

private:
    // The indicator that was told to begin, so that the same one ends.
    IBusyIndicator* m_indicator;
};

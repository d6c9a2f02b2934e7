#pragma once

#include "geometry/point2d.h"

#include <QString>
#include <Qt>

#include <functional>

class QEvent;

// One thing that happens while a point request waits: the mouse over the view (at a model
// point), a key, the Input Bar's OK, or the end of the application. The requests are state
// machines fed with these, so the program feeds them from the view's window events and
// tests from a list.
struct InputEvent {
    enum Kind {
        MouseMove,
        LeftDown,
        LeftUp,
        LeftDouble,
        RightDown,
        RightUp,
        RightDouble,
        Wheel,
        Key,
        InputBarSubmitted,
        // The application is ending, or the request's waiting was stopped from outside.
        ApplicationEnding,
        // Runs a function, as the program runs whatever else happens while a request
        // waits (a toolbar button starting a transparent command, the Input Bar's OK).
        Action,
    };

    Kind kind = ApplicationEnding;
    // Where the mouse is, in model coordinates (mouse and wheel events).
    CPoint2D point;
    // The wheel's turn, 120 per notch, negative towards the user.
    int wheelDelta = 0;
    int key = 0; // Qt::Key
    Qt::KeyboardModifiers modifiers;
    std::function<void()> action;

    static InputEvent Mouse(Kind kind, const CPoint2D& point);
    static InputEvent WheelTurn(const CPoint2D& point, int delta);
    static InputEvent KeyPress(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static InputEvent Submitted();
    static InputEvent Ending();
    static InputEvent Run(std::function<void()> action);
};

// The keys a waiting request takes for itself, before menus and accelerators see them:
// Esc, Delete, C, R, F5, F6, the arrows, the digits (keypad too), the decimal point and
// Backspace. Digits and the point may come with Shift (keyboards that need it for them),
// and with Ctrl, which types them into the keyboard step where a command shows a value of
// its own in the Input Bar; any other key with Ctrl, Alt or Meta is a shortcut, never a
// request key.
bool IsRequestKey(int key, Qt::KeyboardModifiers modifiers);

// The text a key types into the Input Bar field that shows a command's value while the
// command waits: a digit (keypad too), a decimal point (the keypad's decimal key too, also
// where it gives a comma), a comma, a minus or plus sign.
// Empty for every other key, and with Ctrl, Alt or Meta.
QString ValueKeyText(int key, Qt::KeyboardModifiers modifiers);

// An Esc key press, or the check for a shortcut that comes before it.
bool IsEscapeKeyEvent(const QEvent& event);

// Where a view's requests take their events from. Requests nest (a transparent command
// started while a request waits asks for points of its own); the innermost one is fed.
class IInputSource {
public:
    virtual ~IInputSource() = default;

    // A request of the view starts or stops waiting.
    virtual void BeginRequest() = 0;
    virtual void EndRequest() = 0;
    // The next event for the innermost request, waiting for one to happen.
    virtual InputEvent NextEvent() = 0;
    // Puts the event before all others for the innermost request.
    virtual void Post(InputEvent event) = 0;
    // Makes every waiting request stop waiting (they are being cancelled).
    virtual void WakeAll() = 0;
};

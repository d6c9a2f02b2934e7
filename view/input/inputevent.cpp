/*
 * Builds InputEvent values and sorts keys for a waiting request. Each factory fills only the
 * fields its kind uses and leaves the rest at their defaults. IsRequestKey decides which keys the
 * request takes before shortcuts do. ValueKeyText gives the character a key types into a prompt's
 * field. IsEscapeKeyEvent finds Esc both as a press and as the shortcut check that comes before
 * it.
 */
#include "view/input/inputevent.h"

#include <QKeyEvent>

InputEvent InputEvent::Mouse(Kind kind, const CPoint2D& point)
{
    InputEvent event;
    event.kind = kind;
    event.point = point;
    return event;
}

InputEvent InputEvent::WheelTurn(const CPoint2D& point, int delta)
{
    // Built on Mouse, so the wheel event also carries the point that the request moves the band
    // to.
    InputEvent event = Mouse(Wheel, point);
    event.wheelDelta = delta;
    return event;
}

InputEvent InputEvent::KeyPress(int key, Qt::KeyboardModifiers modifiers)
{
    InputEvent event;
    event.kind = Key;
    event.key = key;
    event.modifiers = modifiers;
    return event;
}

InputEvent InputEvent::Submitted()
{
    InputEvent event;
    event.kind = InputBarSubmitted;
    return event;
}

// A default InputEvent already has kind ApplicationEnding, so no field needs setting.
InputEvent InputEvent::Ending() { return InputEvent(); }

InputEvent InputEvent::Run(std::function<void()> action)
{
    InputEvent event;
    event.kind = Action;
    event.action = std::move(action);
    return event;
}

bool IsRequestKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Alt or Meta makes any key, digits included, a shortcut.
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Digits, the period and the keypad comma are checked before Shift and Ctrl, so Ctrl+5 still
    // counts; the comma of the main keys does not.
    const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
    const bool keypadComma = key == Qt::Key_Comma && (modifiers & Qt::KeypadModifier);
    if (digit || key == Qt::Key_Period || keypadComma)
        return true;
    // Any other key with Shift or Ctrl, such as Ctrl+C, is left to menus and accelerators.
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Delete:
    case Qt::Key_C:
    case Qt::Key_R:
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Backspace:
        return true;
    default:
        return false;
    }
}

QString ValueKeyText(int key, Qt::KeyboardModifiers modifiers)
{
    // Ctrl with a digit gives no text here, although IsRequestKey takes it: such a key is fed to
    // the request for its keyboard step.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QString();
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QString(QChar(u'0' + (key - Qt::Key_0)));
    switch (key) {
    case Qt::Key_Period:
        return QStringLiteral(".");
    case Qt::Key_Comma:
        // The keypad's decimal key gives a comma on many keyboards; it types a point.
        return modifiers & Qt::KeypadModifier ? QStringLiteral(".") : QStringLiteral(",");
    case Qt::Key_Minus:
        return QStringLiteral("-");
    case Qt::Key_Plus:
        return QStringLiteral("+");
    default:
        return QString();
    }
}

bool IsEscapeKeyEvent(const QEvent& event)
{
    const QEvent::Type type = event.type();
    // Both event types carry a QKeyEvent, which makes the cast valid.
    return (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) &&
           static_cast<const QKeyEvent&>(event).key() == Qt::Key_Escape;
}

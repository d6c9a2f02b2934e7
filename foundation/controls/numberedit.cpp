/*
 * Keeps a given value exact while its text stands unedited, and turns the keypad's decimal comma
 * into a period before QLineEdit sees it.
 */
#include "foundation/controls/numberedit.h"

#include <QKeyEvent>

namespace {
bool IsKeypadDecimalComma(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Comma && (event.modifiers() & Qt::KeypadModifier);
}
} // namespace

CNumberEdit::CNumberEdit(QWidget* parent) : QLineEdit(parent) {}

void CNumberEdit::SetShownValue(double value, const QString& text)
{
    m_shownValue = value;
    m_shownText = text;
    setText(text);
}

void CNumberEdit::SetText(const QString& text)
{
    m_shownValue.reset();
    setText(text);
}

std::optional<double> CNumberEdit::GetShownValue() const
{
    // Text typed by the user is read, also when it is the text shown.
    if (isModified() || text() != m_shownText)
        return std::nullopt;
    return m_shownValue;
}

void CNumberEdit::keyPressEvent(QKeyEvent* event)
{
    if (!IsKeypadDecimalComma(*event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent point(QEvent::KeyPress, Qt::Key_Period, event->modifiers(), QStringLiteral("."),
                    event->isAutoRepeat(), ushort(event->count()));
    QLineEdit::keyPressEvent(&point);
    event->setAccepted(point.isAccepted());
}

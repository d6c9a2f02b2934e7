#include "foundation/controls/lenedit.h"

#include "foundation/controls/unitconversiondlg.h"
#include "foundation/numbertext.h"
#include "foundation/units.h"

#include <QKeyEvent>

namespace {
// The most characters of a field that are read as a length.
constexpr int MAX_LENGTH_TEXT = 63;
} // namespace

CLenEdit::CLenEdit(QWidget* parent) : QLineEdit(parent) {}

void CLenEdit::SetLength(double mm)
{
    setText(FormatLength(mm));
}

double CLenEdit::GetLength() const
{
    return ParseLength(text().left(MAX_LENGTH_TEXT));
}

void CLenEdit::Reformat()
{
    setText(FormatLength(ParseLength(text())));
}

void CLenEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    Reformat();
    emit KillFocus();
}

void CLenEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::ShiftModifier) {
        OnUnitConversion();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// The converted number is read in the current length unit.
void CLenEdit::OnUnitConversion()
{
    CUnitConversionDlg dialog(window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    setText(DecimalText(dialog.GetResult()));
    Reformat();
}

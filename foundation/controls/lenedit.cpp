/*
 * Holds a length in millimetres on top of CNumberEdit. SetLength shows the formatted length but
 * keeps the exact value, and ReadLength uses that value before it parses the text. Losing the
 * focus rewrites readable text through Reformat and then emits KillFocus.
 */
#include "foundation/controls/lenedit.h"

#include "foundation/controls/unitconversiondlg.h"
#include "foundation/units.h"

#include <QKeyEvent>

CLenEdit::CLenEdit(QWidget* parent) : CNumberEdit(parent) {}

void CLenEdit::SetLength(double mm)
{
    SetShownValue(mm, FormatLength(mm));
}

int CLenEdit::ReadLength(double& mm) const
{
    if (const std::optional<double> shown = GetShownValue()) {
        mm = *shown;
        return 0;
    }
    // Text the user typed or edited is parsed whole.
    return ReadTypedLength(text(), mm);
}

void CLenEdit::Reformat()
{
    double mm = 0.0;
    if (ReadLength(mm) == 0)
        SetLength(mm);
}

void CLenEdit::focusOutEvent(QFocusEvent* event)
{
    CNumberEdit::focusOutEvent(event);
    // The field is tidied before KillFocus is emitted, so receivers of the signal read the
    // rewritten text.
    Reformat();
    emit KillFocus();
}

void CLenEdit::keyPressEvent(QKeyEvent* event)
{
    // Only Shift alone counts, so Ctrl+Shift+F3 goes on to the base class.
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::ShiftModifier) {
        OnUnitConversion();
        event->accept();
        return;
    }
    CNumberEdit::keyPressEvent(event);
}

// The converted number is read in the current length unit.
void CLenEdit::OnUnitConversion()
{
    CUnitConversionDlg dialog(window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    SetLength(FromDisplayLength(dialog.GetResult()));
}

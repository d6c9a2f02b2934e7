#pragma once

#include "foundation/controls/numberedit.h"

// A field that holds a length. It shows millimetres in the current display unit, tidies
// a typed length into the unit's standard form when it loses the focus (text that is no
// length stays as typed, to be put right), and opens the unit conversion tool on
// Shift+F3, taking the converted value over. Every character may be typed.
class CLenEdit : public CNumberEdit {
    Q_OBJECT

public:
    explicit CLenEdit(QWidget* parent = nullptr);

    // Dialog data exchange: the field's text for a length, and the length (millimetres) it
    // holds: the length it was given while its text is unchanged, else the length of its
    // whole text as typed (ReadTypedLength). 0 when it holds one, else the id of the
    // message that says why not (SaveLength shows it).
    void SetLength(double mm);
    int ReadLength(double& mm) const;

    // A text that gives a length written again in the unit's standard form.
    void Reformat();

signals:
    // After the field lost the focus and was tidied.
    void KillFocus();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnUnitConversion();
};

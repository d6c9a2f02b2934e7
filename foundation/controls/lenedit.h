#pragma once

#include <QLineEdit>

// A field that holds a length. It shows millimetres in the current display unit, tidies
// whatever was typed into the unit's standard form when it loses the focus, and opens the
// unit conversion tool on Shift+F3, taking the converted value over. Every character may
// be typed.
class CLenEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CLenEdit(QWidget* parent = nullptr);

    // Dialog data exchange: the field's text for a length, and the length (millimetres) of
    // its text as typed; text that is not a number reads as 0.
    void SetLength(double mm);
    double GetLength() const;

    // The text read as a length and written again in the unit's standard form.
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

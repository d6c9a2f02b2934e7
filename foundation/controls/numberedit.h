#pragma once

#include <QLineEdit>

// A field that takes a number typed by the user. The keypad's decimal key types a decimal
// point into it, also where the keyboard's layout gives that key a comma (Qt::Key_Comma
// with the keypad modifier), as every number is read with a decimal point. What the field
// holds is read whole (dataexchange.h).
class CNumberEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CNumberEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

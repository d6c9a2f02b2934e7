#pragma once

#include <QLineEdit>

#include <optional>

// A field that takes a number typed by the user. The keypad's decimal key types a decimal
// point into it, also where the keyboard's layout gives that key a comma (Qt::Key_Comma
// with the keypad modifier), as every number is read with a decimal point. What the field
// holds is read whole (dataexchange.h).
//
// A value given to the field keeps its exact value while the field shows the text it was
// given with: text shows a value rounded (to the display unit's decimals or fractions), and
// reading that text back would change a value the user never touched. Once the user
// edits the text (or the text is set otherwise), the text is what the field holds.
class CNumberEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CNumberEdit(QWidget* parent = nullptr);

    // Shows text for value.
    void SetShownValue(double value, const QString& text);
    // Shows text that stands for no value given: the field holds its text, also where it is
    // the text of a value shown before.
    void SetText(const QString& text);
    // The value given with SetShownValue while its text stands unedited; nothing once the
    // user edited the field or its text changed.
    std::optional<double> GetShownValue() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::optional<double> m_shownValue;
    QString m_shownText;
};

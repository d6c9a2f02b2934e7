/*
 * Moves dialog numbers between members and edit fields. Load functions format a value into an
 * edit. Save functions parse the text back, and on any problem they hand off to RefuseField, which
 * warns, selects the field and answers false. The length variants read through CLenEdit and share
 * CheckLengthRange for their bounds.
 */
#include "foundation/controls/dataexchange.h"

#include "foundation/controls/lenedit.h"
#include "foundation/controls/numberedit.h"
#include "foundation/numbertext.h"
#include "foundation/units.h"
#include "platform/messages.h"
#include "resources/stringids.h"

#include <QLineEdit>

namespace {
constexpr int SIGNIFICANT_DIGITS = 15;
} // namespace

bool RefuseField(QLineEdit* edit, int messageId, const QStringList& args)
{
    ShowMessage(messageId, args, MessageButtons::Ok, MessageIcon::Warning);
    edit->setFocus();
    edit->selectAll();
    return false;
}

void LoadDouble(QLineEdit* edit, double value)
{
    // Formats with 15 significant digits in 'g' style, so 0.1 gives "0.1" and 1e20 gives "1e+20".
    // The '.' is then swapped for GetDecimalPoint().
    QString text = QString::number(value, 'g', SIGNIFICANT_DIGITS);
    text.replace(u'.', GetDecimalPoint());
    if (auto* number = qobject_cast<CNumberEdit*>(edit))
        number->SetShownValue(value, text);
    else
        edit->setText(text);
}

bool SaveDouble(QLineEdit* edit, double& value)
{
    if (const auto* number = qobject_cast<const CNumberEdit*>(edit)) {
        // If the number edit's text is still the one it was given, the exact double comes back
        // without parsing, so a load and save never alter the value.
        if (const std::optional<double> shown = number->GetShownValue()) {
            value = *shown;
            return true;
        }
    }
    if (const int problem = ReadTypedNumber(edit->text(), value))
        return RefuseField(edit, problem);
    return true;
}

bool SaveDoubleOrZero(QLineEdit* edit, double& value)
{
    if (!edit->text().trimmed().isEmpty())
        return SaveDouble(edit, value);
    value = 0.0;
    return true;
}

bool SaveInt(QLineEdit* edit, int& value, int min, int max)
{
    int read = 0;
    const int problem = ReadTypedInteger(edit->text(), read);
    // A text that is not an integer gets its own message. Any other nonzero problem, or a value
    // outside min..max, gets the range message: with min 1, max 10 and text "12", the bounds shown
    // are "1" and "10".
    if (problem == IDP_PARSE_INT)
        return RefuseField(edit, problem);
    if (problem || read < min || read > max)
        return RefuseField(edit, IDP_PARSE_INT_RANGE, {QString::number(min), QString::number(max)});
    value = read;
    return true;
}

bool SaveLength(CLenEdit* edit, double& value)
{
    if (const int problem = edit->ReadLength(value))
        return RefuseField(edit, problem);
    return true;
}

bool SaveLength(CLenEdit* edit, double& value, double min, double max)
{
    // Reads into a local, so value stays unchanged when the range check refuses the field.
    double read = 0.0;
    if (!SaveLength(edit, read) || !CheckLengthRange(edit, read, min, max))
        return false;
    value = read;
    return true;
}

bool CheckLengthRange(CLenEdit* edit, double mm, double min, double max)
{
    if (mm >= min && mm <= max)
        return true;
    return RefuseField(edit, IDP_PARSE_REAL_RANGE, {FormatLengthAtLeast(min), FormatLengthAtMost(max)});
}

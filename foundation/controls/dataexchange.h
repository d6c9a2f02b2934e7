#pragma once

#include <QStringList>

class CLenEdit;
class QLineEdit;

// Exchange of a number field between a dialog member and its edit control, as dialogs
// load their members into controls and save them back. The field's whole text is read
// (numbertext.h: a decimal point, no units, nothing after the number; white space around
// it allowed). A save that cannot read the text shows the message that says why, puts the
// focus on the field with its text selected, to be put right, and answers false, so that
// the dialog stays open; value is then left as it was. A number field (CNumberEdit) whose
// text is still the one it was given with gives that value exactly, unread.

// The shortest text that reads back as the same value ("%.15g").
void LoadDouble(QLineEdit* edit, double value);
// The text must be one number.
bool SaveDouble(QLineEdit* edit, double& value);
// The same, but a field left empty gives 0.
bool SaveDoubleOrZero(QLineEdit* edit, double& value);
// The text must be a whole number (ReadTypedInteger) from min to max.
bool SaveInt(QLineEdit* edit, int& value, int min, int max);
// The field must hold a length (CLenEdit::ReadLength), in millimetres from min to max.
bool SaveLength(CLenEdit* edit, double& value);
bool SaveLength(CLenEdit* edit, double& value, double min, double max);
// True when mm lies from min to max; else refuses the field with the range, its bounds in
// the display unit as the field shows lengths.
bool CheckLengthRange(CLenEdit* edit, double mm, double min, double max);
// Shows the message (with its arguments) for the field's value and puts the focus on the
// field with its text selected; false.
bool RefuseField(QLineEdit* edit, int messageId, const QStringList& args = {});

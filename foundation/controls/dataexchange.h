#pragma once

#include <QString>

class CLenEdit;
class QLineEdit;

// Exchange of a number field between a dialog member and its edit control, as dialogs
// load their members into controls and save them back. A save that cannot read the text
// shows the framework's message, puts the focus on the field and answers false, so that
// the dialog stays open.

// The shortest text that reads back as the same value ("%.15g").
void LoadDouble(QLineEdit* edit, double value);
// The whole text, white space around it allowed, must be one number.
bool SaveDouble(QLineEdit* edit, double& value);
// The whole text, white space around it allowed, must be a decimal integer from min to
// max.
bool SaveInt(QLineEdit* edit, int& value, int min, int max);
// The field's length in millimetres must lie from min to max.
bool SaveLength(CLenEdit* edit, double& value, double min, double max);

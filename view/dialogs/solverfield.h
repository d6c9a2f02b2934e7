#pragma once

#include <QString>

class QLineEdit;

// Included and start angles of the arc-solving dialogs stay below a full turn.
inline constexpr double FULL_TURN_DEGREES = 360.0;

// The value fields of the arc-solving dialogs (CNumberEdit): numbers shown with
// FormatDouble, and a field whose value the user keeps constant (its "Use" box) drawn on green, the others
// on white.

// The value a field holds into stored: the stored full-precision value stays while the
// text is only its display with fewer decimals (it differs by less than one unit of the
// last shown decimal), else it becomes what the text says (0 for an empty field). Text
// that is no number is refused (its message, the field selected) and stored kept: false.
bool ReadSolverValue(QLineEdit* field, double& stored);
void ShowSolverValue(QLineEdit* field, double value);
void MarkSolverFieldUsed(QLineEdit* field, bool used);

class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;

// The arc-solving dialogs' layout: the value grid beside the explaining picture, and the
// Calculate button before OK and Cancel below them.
void ArrangeSolverDialog(QDialog& dialog, QGridLayout* values, QLabel* picture, const QString& pictureFile,
                         QPushButton* calculate, QHBoxLayout* buttons);

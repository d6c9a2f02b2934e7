#pragma once

#include <QString>

// The length and area cells of a grid (control GRID_CTRL_LENEDIT). The grid stores the
// internal value (millimetres or square millimetres) as text at full precision; the cell
// shows it, and the user types it, in the current display unit. Typed text that is no
// length (ReadTypedLength) is kept as typed, so that the table's owner refuses it
// (CEditGridWnd::ReadNumberCell) and the user puts it right.
class CSLenEditCtrl {
public:
    // The stored value for the text the user typed; empty text stays empty, text that is
    // no length or area stays as typed.
    static QString ValueFromText(const QString& typed, bool area);
    // The text the cell shows for a stored value; a value that is no number (empty too)
    // shows as it is.
    static QString DisplayText(const QString& value, bool area);
    // Pasted text is in the display unit unless that unit is the millimetre (square
    // millimetre), where it is stored as it is.
    static QString ConvertPastedText(const QString& pasted, bool area);
};

// Cell text of a number at full precision (15 significant digits), with the decimal
// separator that ParseDouble reads back.
QString CellNumberText(double x);

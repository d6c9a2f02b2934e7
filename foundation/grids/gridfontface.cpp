/*
 * Reads the profile flag; an absent entry counts as 0 and leaves the caller's face unchanged.
 */
#include "foundation/grids/gridfontface.h"

#include "platform/profile.h"

bool GetGridFontFace(QString& face)
{
    if (GetProfileInt(QStringLiteral("Settings"), QStringLiteral("UnicodeFont"), 0) == 0)
        return false;
    face = QStringLiteral("MS Shell Dlg");
    return true;
}

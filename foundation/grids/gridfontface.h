#pragma once

#include <QString>

// The face every cell of a grid window shows when the user asked for a font that holds the
// characters of any language ("Settings" "UnicodeFont" non-zero): sets the face and answers
// true; otherwise answers false and leaves the face alone.
bool GetGridFontFace(QString& face);

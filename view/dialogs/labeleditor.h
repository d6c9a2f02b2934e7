#pragma once

#include "entities/texteditor.h"

// Answers the editing of a text entity with the Insert Label dialog. The font dialog has
// no rotation, so an edited text keeps the turn of its font.
class CLabelEditor : public ITextEditor {
public:
    bool EditText(QString& text, LOGFONT& font, int& pointSize) override;
};

// Makes the program's one label editor the installed text editor.
void InstallLabelEditor();

#pragma once

#include <QString>

struct LOGFONT;

// The editor of a text entity's label: the view answers it with the Insert Label dialog;
// tests answer it directly.
class ITextEditor {
public:
    virtual ~ITextEditor() = default;
    // Lets the user edit the text, its font and point size; false when the user cancels.
    virtual bool EditText(QString& text, LOGFONT& font, int& pointSize) = 0;
};

// Installs the editor texts are edited with and answers the one it replaces. Without one
// a text cannot be edited.
ITextEditor* SetTextEditor(ITextEditor* editor);

// Asks the installed editor to edit the label; false after Cancel or without an editor.
bool AskToEditText(QString& text, LOGFONT& font, int& pointSize);

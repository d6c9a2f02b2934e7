/*
 * Keeps one installed editor as a plain pointer, never deleted here, and forwards label edits to
 * it; with no editor every edit answers false.
 */
#include "entities/texteditor.h"

#include <utility>

namespace {
ITextEditor* g_editor = nullptr;
}

ITextEditor* SetTextEditor(ITextEditor* editor) { return std::exchange(g_editor, editor); }

bool AskToEditText(QString& text, LOGFONT& font, int& pointSize)
{
    return g_editor != nullptr && g_editor->EditText(text, font, pointSize);
}

/*
 * Edits a label's text and font through the Insert Label dialog. The rotation of the font passed
 * in is kept, and InstallLabelEditor registers one editor for the whole run of the program.
 */
#include "view/dialogs/labeleditor.h"

#include "view/dialogs/insertlabeldlg.h"

bool CLabelEditor::EditText(QString& text, LOGFONT& font, int& pointSize)
{
    CInsertLabelDlg dialog(text);
    // The dialog's font choice starts from the label's current font and size.
    dialog.m_fontChoice.SetLogFont(font);
    dialog.m_fontChoice.SetPointSize(pointSize);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    LOGFONT chosen = dialog.m_fontChoice.GetLogFont();
    // Escapement and orientation are copied from the incoming font, so the label keeps its
    // rotation whatever font was chosen.
    chosen.lfEscapement = font.lfEscapement;
    chosen.lfOrientation = font.lfOrientation;
    text = dialog.m_text;
    font = chosen;
    pointSize = dialog.m_fontChoice.GetPointSize();
    return true;
}

void InstallLabelEditor()
{
    // A static editor lives until the program ends, so the pointer given to SetTextEditor stays
    // valid.
    static CLabelEditor editor;
    SetTextEditor(&editor);
}

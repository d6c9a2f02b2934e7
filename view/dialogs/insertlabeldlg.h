#pragma once

#include "foundation/controls/boldfontdialog.h"
#include "foundation/controls/fontchoice.h"

class QComboBox;

// The Insert Label dialog (130): the text of a label, typed or taken from the stored
// phrases (one a line in the phrases file of the Data folder), and its font. "Add" (OK)
// refuses a text that is blank; otherwise the text is kept as typed. A double click on a
// phrase of the list acts as "Add". Edit Phrases opens the phrases file in the desktop's
// editor for it, creating the file first when there is none; the list shows the edited
// phrases the next time the dialog opens.
class CInsertLabelDlg : public CBoldFontDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 130;
    static constexpr int IDC_FONT = 388;
    static constexpr int IDC_FONT_AS_DEFAULT = 389;
    static constexpr int IDC_EDIT_PHRASES = 390;
    static constexpr int IDC_TEXT = 391;

    explicit CInsertLabelDlg(const QString& text, QWidget* parent = nullptr);

    QString m_text;
    // The text's font; Font... starts from the stored font settings and stores the choice.
    CFontChoice m_fontChoice;

protected:
    void OnInitDialog() override;
    void LoadData() override;
    bool SaveData() override;
    void OnOK() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnFont();
    void OnEditPhrases();

    QComboBox* m_textCombo;
};

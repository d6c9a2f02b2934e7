#pragma once

#include "foundation/controls/boldfontdialog.h"

#include <QString>

#include <memory>

class QCheckBox;
class QFile;
class QLabel;
class QPushButton;

// Tip of the Day (262): one tip of the installation's tips file at a time. A tip is a
// line that does not begin with a tab, a blank, ";" or a line end. The dialog remembers
// in the profile section "Tip" where the next tip starts ("FilePos"), the tips file it
// last saw ("TimeStamp", its change time: a replaced file starts from its top) and
// whether tips are wanted at start-up ("StartUp" 1 = not wanted). Making the dialog
// reads a tip and destroying it stores the position, whether it was shown or not.
class CTipDlg : public CBoldFontDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 262;
    static constexpr int IDC_PANEL = 151;
    static constexpr int IDC_NEXT_TIP = 199;
    static constexpr int IDC_STARTUP = 213;
    static constexpr int IDC_TIP_STRING = 245;
    // The picture of the heading.
    static constexpr int IDB_LIGHTBULB = 104;
    // The longest line read as one, line end included.
    static constexpr int MAX_LINE = 1024;

    explicit CTipDlg(QWidget* parent = nullptr);
    ~CTipDlg() override;

    bool GetShowAtStartup() const { return m_showAtStartup; }
    const QString& GetTip() const { return m_tip; }

    // Next Tip: reads the next tip and shows it.
    void OnNextTip();

protected:
    void OnInitDialog() override;
    void LoadData() override;
    bool SaveData() override;
    // Close: stores whether tips are wanted at start-up.
    void OnOK() override;

private:
    // The next tip from the file's position, wrapping to the top at the end. A file
    // without any tip gives a fixed text after one pass, so reading always ends.
    void GetNextTipString();

    bool m_showAtStartup = true;
    QString m_tip;
    std::unique_ptr<QFile> m_tipsFile;

    QLabel* m_tipLabel;
    QCheckBox* m_startupCheck;
    QPushButton* m_nextButton;
};

#pragma once

#include "foundation/controls/boldfontdialog.h"

class QLineEdit;

// Asks for a name (dialog 257, edit 202), for example of a new layer. After OK the name
// holds the text as typed; the caller trims it.
class CNameDlg : public CBoldFontDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 257;
    static constexpr int IDC_NAME = 202;

    CNameDlg(const QString& caption, const QString& name, QWidget* parent = nullptr);

    const QString& GetName() const { return m_name; }

protected:
    void OnInitDialog() override;
    void LoadData() override;
    bool SaveData() override;

private:
    QString m_caption;
    QString m_name;
    QLineEdit* m_nameEdit;
};

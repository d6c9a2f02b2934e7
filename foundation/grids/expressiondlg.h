#pragma once

#include "foundation/controls/boldfontdialog.h"

class QLineEdit;

// Asks for the expression of Evaluate Expression or the pattern of Format Expression
// (dialog 256). The texts beside the field explain how columns are referred to.
class CExpressionDlg : public CBoldFontDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 256;
    static constexpr int IDC_EXPRESSION = 169;
    static constexpr int IDC_FIRST_HELP_TEXT = 229;
    static constexpr int IDC_LAST_HELP_TEXT = 242;
    static constexpr int MODE_FORMAT = 0;
    static constexpr int MODE_EVALUATE = 1;

    CExpressionDlg(int mode, QWidget* parent = nullptr);

    // Empty at start; the text typed after OK.
    QString m_expression;

protected:
    void OnInitDialog() override;
    void LoadData() override;
    bool SaveData() override;

private:
    int m_mode;
    QLineEdit* m_expressionEdit;
};

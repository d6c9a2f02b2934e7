/*
 * Builds the expression dialog from the help texts stacked with word wrap, then a labelled line
 * for the expression, then an OK/Cancel row. LoadData and SaveData copy m_expression into and out
 * of that line.
 */
#include "foundation/grids/expressiondlg.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// The explanation texts shown in bold: the headings of the syntax help.
constexpr int BOLD_HELP_TEXTS[] = {229, 235, 237, 238, 239, 241, 231, 234};
} // namespace

CExpressionDlg::CExpressionDlg(int mode, QWidget* parent) : CBoldFontDialog(IDD, parent), m_mode(mode)
{
    auto* layout = new QVBoxLayout(this);
    for (int id = IDC_FIRST_HELP_TEXT; id <= IDC_LAST_HELP_TEXT; ++id) {
        QLabel* help = MakeLabel(id);
        help->setWordWrap(true);
        layout->addWidget(help);
    }
    m_expressionEdit = MakeControl<QLineEdit>(IDC_EXPRESSION);
    auto* form = new QFormLayout;
    form->addRow(MakeLabel(LabelFor(IDC_EXPRESSION)), m_expressionEdit);
    layout->addLayout(form);
    layout->addLayout(MakeOkCancelRow());
}

void CExpressionDlg::OnInitDialog()
{
    // Only the format mode replaces the caption; any other mode keeps the dialog's own title.
    if (m_mode == MODE_FORMAT)
        setWindowTitle(Text(QStringLiteral("caption:format")));
    CBoldFontDialog::OnInitDialog();
    // Only the ids in BOLD_HELP_TEXTS are bolded, after the base initialisation has run.
    for (int id : BOLD_HELP_TEXTS)
        SetBoldFont(id);
    m_expressionEdit->setFocus();
}

void CExpressionDlg::LoadData()
{
    m_expressionEdit->setText(m_expression);
}

bool CExpressionDlg::SaveData()
{
    m_expression = m_expressionEdit->text();
    // Any text is accepted, an empty one included.
    return true;
}

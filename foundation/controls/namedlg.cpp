/*
 * Lays out a labelled line edit for one name. The name goes into the edit on load and the edit's
 * text comes back out on save, and the caption becomes the window title.
 */
#include "foundation/controls/namedlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CNameDlg::CNameDlg(const QString& caption, const QString& name, QWidget* parent)
    : CBoldFontDialog(IDD, parent), m_caption(caption), m_name(name)
{
    m_nameEdit = MakeControl<QLineEdit>(IDC_NAME);
    QLabel* label = MakeLabel(LabelFor(IDC_NAME));
    label->setBuddy(m_nameEdit);

    auto* field = new QHBoxLayout;
    field->addWidget(label);
    field->addWidget(m_nameEdit, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addLayout(MakeOkCancelRow());
}

void CNameDlg::OnInitDialog()
{
    CBoldFontDialog::OnInitDialog();
    setWindowTitle(m_caption);
}

void CNameDlg::LoadData()
{
    m_nameEdit->setText(m_name);
}

bool CNameDlg::SaveData()
{
    m_name = m_nameEdit->text();
    // Any text is accepted, the empty one too, so OK is never refused here.
    return true;
}

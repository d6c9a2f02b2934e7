#include "view/dialogs/gridsettingsdlg.h"

#include "foundation/controls/lenedit.h"
#include "platform/messages.h"
#include "resources/stringids.h"
#include "view/gridsettings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

CGridSettingsDlg::CGridSettingsDlg(QWidget* parent) : CBoldFontDialog(IDD, parent)
{
    m_showCheck = MakeCheckBox(IDC_DISPLAY_GRID);
    m_spacingXEdit = MakeControl<CLenEdit>(IDC_SPACING_X);
    m_spacingYEdit = MakeControl<CLenEdit>(IDC_SPACING_Y);

    auto* form = new QFormLayout;
    form->addRow(m_showCheck);
    form->addRow(MakeLabel(LabelFor(IDC_SPACING_X)), m_spacingXEdit);
    form->addRow(MakeLabel(LabelFor(IDC_SPACING_Y)), m_spacingYEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(MakeOkCancelRow());
}

void CGridSettingsDlg::LoadData()
{
    m_showCheck->setChecked(m_show);
    m_spacingXEdit->SetLength(m_spacingX);
    m_spacingYEdit->SetLength(m_spacingY);
}

bool CGridSettingsDlg::SaveData()
{
    double x = 0.0;
    double y = 0.0;
    if (!SaveSpacing(m_spacingXEdit, x) || !SaveSpacing(m_spacingYEdit, y))
        return false;
    m_show = m_showCheck->isChecked();
    m_spacingX = x;
    m_spacingY = y;
    return true;
}

bool CGridSettingsDlg::SaveSpacing(CLenEdit* field, double& spacing)
{
    spacing = field->GetLength();
    if (spacing >= CGridSettings::MIN_SPACING && spacing <= CGridSettings::MAX_SPACING)
        return true;
    ShowMessage(IDP_PARSE_REAL_RANGE, {QString::number(CGridSettings::MIN_SPACING, 'g', 15),
                                       QString::number(CGridSettings::MAX_SPACING, 'g', 15)});
    field->setFocus();
    field->selectAll();
    return false;
}

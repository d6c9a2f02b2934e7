/*
 * Edits the grid's visibility and x and y spacing through the public fields: the caller sets them
 * before the dialog runs and reads them afterwards. LoadData shows them, and SaveData stores them
 * only when both spacings lie in the allowed range.
 */
#include "view/dialogs/gridsettingsdlg.h"

#include "foundation/controls/dataexchange.h"
#include "foundation/controls/lenedit.h"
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
    // The spacings are given to the length edits in millimetres; the edits show them in the
    // display unit.
    m_showCheck->setChecked(m_show);
    m_spacingXEdit->SetLength(m_spacingX);
    m_spacingYEdit->SetLength(m_spacingY);
}

bool CGridSettingsDlg::SaveData()
{
    double x = 0.0;
    double y = 0.0;
    // Both spacings are read before anything is stored. A y spacing out of range leaves m_show and
    // m_spacingX unchanged as well, and the dialog stays open.
    if (!SaveLength(m_spacingXEdit, x, CGridSettings::MIN_SPACING, CGridSettings::MAX_SPACING) ||
        !SaveLength(m_spacingYEdit, y, CGridSettings::MIN_SPACING, CGridSettings::MAX_SPACING))
        return false;
    m_show = m_showCheck->isChecked();
    m_spacingX = x;
    m_spacingY = y;
    return true;
}

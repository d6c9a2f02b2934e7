/*
 * Runs CSelectUnitDlg on the current unit settings and, only on OK, answers what ApplyUnitSettings
 * answers.
 */
#include "foundation/controls/editunitsettings.h"

#include "foundation/controls/selectunitdlg.h"

bool EditUnitSettings(QWidget* parent)
{
    CSelectUnitDlg dialog(parent);
    dialog.SetSettings(CurrentUnitSettings());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return ApplyUnitSettings(dialog.GetSettings());
}

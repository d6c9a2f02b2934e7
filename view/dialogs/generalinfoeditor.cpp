/*
 * Opens a General Information dialog on the job and part, and reports whether it ended with OK;
 * the dialog itself writes the records back on OK.
 */
#include "view/dialogs/generalinfoeditor.h"

#include "view/dialogs/generalinfodlg.h"

bool CGeneralInfoEditor::EditJobProperties(CJobInfo& job, CPartInfo& part)
{
    CGeneralInfoDlg dialog(job, part);
    return dialog.exec() == QDialog::Accepted;
}

// Text: labels typed in the label dialog, each placed where the user clicks.

#include "entities/enttext.h"
#include "view/bands/dragselectionband.h"
#include "view/commandtable.h"
#include "view/dialogs/insertlabeldlg.h"
#include "view/input/gridsnapsuspend.h"
#include "view/kestrovaview.h"
#include "view/input/pointinput.h"

void CKestrovaView::OnUpdateInsertText(CCmdUI& ui) const { ui.Enable(GetSelectedCount() == 0); }

void CKestrovaView::OnInsertText()
{
    DeselectAll();
    CInsertLabelDlg dialog{QString()};
    while (dialog.exec() == QDialog::Accepted) {
        // With Ctrl held at the end of a placement the same text is placed again.
        do {
            const CommandScope scope(CMD_TEXT);
            // Labels go exactly where the user points, not onto the grid.
            const GridSnapSuspend suspend(m_snaps);
            const CPoint2D origin;
            CEntText preview(origin, dialog.m_text);
            CDragSelectionBand band({&preview}, origin, *this);
            band.Restart(CRubberBand::STARTED, origin);
            CPoint2D point;
            int status = POINT_WAITING;
            const QString text = dialog.m_text.trimmed();
            if (!GetPoint(point, &band, status)) {
                // The window or the program closing ends the command at once.
                if (m_cancellingInput)
                    return;
                break; // cancelled: the dialog again, Ctrl or not
            }
            if (!text.isEmpty()) {
                AddEntity(std::make_unique<CEntText>(point, text));
                InvalidateAll();
            }
        } while (IsControlHeld());
    }
}

// The Reference commands: picking the four corners of the reference rectangle on the
// picture, and rectifying the picture to the rectangle's size.

#include "document/busyindicator.h"
#include "document/kestrovadoc.h"
#include "platform/messages.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "view/commandtable.h"
#include "view/dialogs/setrefrectdlg.h"
#include "view/input/gridsnapsuspend.h"
#include "view/kestrovaview.h"
#include "view/input/pointinput.h"

void CKestrovaView::RegisterReferenceCommands()
{
    const int pointCommands[CRefRect::CORNER_COUNT] = {ID_REFERENCES_SELECT_POINT_1, ID_REFERENCES_SELECT_POINT_2,
                                                       ID_REFERENCES_SELECT_POINT_3, ID_REFERENCES_SELECT_POINT_4};
    for (int corner = 0; corner < CRefRect::CORNER_COUNT; ++corner) {
        OnCommand(pointCommands[corner], [this, corner] { OnReferencesSelectPoint(corner); });
        OnUpdate(pointCommands[corner], [this](CCmdUI& ui) { OnUpdateReferencesSelectPoint(ui); });
    }
    OnCommand(ID_REFERENCES_AUTO_DETECT, [this] { OnReferencesAutoDetect(); });
    OnCommand(ID_REFERENCES_SET_RECTANGLE_SIZE, [this] { OnReferencesSetRectangleSize(); });
    OnUpdate(ID_REFERENCES_SET_RECTANGLE_SIZE, [this](CCmdUI& ui) { OnUpdateReferencesSetRectangleSize(ui); });
}

void CKestrovaView::OnReferencesSelectPoint(int corner)
{
    const CommandScope scope(CMD_REFERENCE_POINT_1 + corner);
    // The command's row is of the view kind, yet the corner it replaces and picks is a
    // change of the job: one undo step, replacement and pick together.
    const CUndoStep step(m_doc.GetUndoManager(), CMD_REFERENCE_POINT_1 + corner);
    PickReferencePoint(corner);
}

void CKestrovaView::PickReferencePoint(int corner)
{
    if (!m_doc.CanPickReferencePoint(corner))
        return;
    CPoint2D point;
    int status = POINT_WAITING;
    bool given = false;
    {
        // Corners are picked on the picture, not on grid points; the grid snap comes back
        // however the pick ends.
        const GridSnapSuspend suspend(m_snaps);
        given = GetPoint(point, nullptr, status) && status != POINT_FINISH;
    }
    if (!given)
        return;
    if (m_doc.GetRefRect().ValidatePoint(point) && m_doc.SetReferencePoint(corner, point))
        InvalidateAll();
    else
        ShowMessage(IDS_REFERENCE_POINT_NOT_ACCEPTABLE);
}

void CKestrovaView::OnReferencesAutoDetect()
{
    for (int corner = 0; corner < CRefRect::CORNER_COUNT; ++corner)
        OnReferencesSelectPoint(corner);
}

void CKestrovaView::OnUpdateReferencesSelectPoint(CCmdUI& ui) const { ui.Enable(!m_doc.IsReferenceDefined()); }

void CKestrovaView::OnReferencesSetRectangleSize()
{
    if (!m_doc.GetRefRect().AreAllPointsSet() || !m_doc.CheckReferencePointOrder(true))
        return;
    const CommandScope scope(CMD_SET_REFERENCE_RECT);
    CSetRefRectDlg dialog;
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString name;
    double length = 0.0;
    double width = 0.0;
    dialog.GetReference(name, length, width);
    {
        const CBusyScope busy;
        m_doc.ApplyReferenceRectangle(name, length, width);
    }
    ZoomToExtents();
}

void CKestrovaView::OnUpdateReferencesSetRectangleSize(CCmdUI& ui) const
{
    ui.Enable(!m_doc.IsReferenceDefined() && m_doc.GetRefRect().AreAllPointsSet());
}

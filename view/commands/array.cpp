// Array and Shift the group to a point.

#include "document/kestrovadoc.h"
#include "entities/entitylist.h"
#include "entities/layer.h"
#include "view/commandtable.h"
#include "view/dialogs/arraydlg.h"
#include "view/kestrovaview.h"
#include "view/input/pointinput.h"

#include <algorithm>

void CKestrovaView::OnModifyArray()
{
    EntityPtrArray selected;
    if (m_doc.GetSelectedEntities(GetViewTag(), &selected) == 0)
        return;
    const CommandScope scope(CMD_ARRAY);
    // The selection's box gives the spacings the dialog starts with.
    CBox2D box = selected.front()->GetExtents();
    CKestrovaDoc::UnionEntityExtents(box, selected);
    const CLayer* layer = GetCurrentLayer();
    CArrayDlg dialog(box.GetWidth(), box.GetHeight(), int(selected.size()), layer ? layer->GetCount() : 0);
    // The last copy lies farthest in both directions: the others lie between it and the
    // selection.
    const auto within = [&dialog, &selected] {
        return !RefuseMoveBeyondRange(selected, (dialog.m_columns - 1) * dialog.m_horizontalSpacing,
                                      (dialog.m_rows - 1) * dialog.m_verticalSpacing);
    };
    if (dialog.exec() == QDialog::Accepted && (dialog.m_columns != 1 || dialog.m_rows != 1) && within()) {
        for (int column = 0; column < dialog.m_columns; ++column) {
            for (int row = 0; row < dialog.m_rows; ++row) {
                if (column == 0 && row == 0)
                    continue;
                for (const CEntity* entity : selected) {
                    std::unique_ptr<CEntity> copy = CloneEntity(*entity);
                    if (!copy)
                        continue; // pictures are not copied
                    copy->Move(column * dialog.m_horizontalSpacing, row * dialog.m_verticalSpacing);
                    AddEntity(std::move(copy));
                }
            }
        }
        m_doc.SetModifiedFlag();
    }
    DeselectAll();
    InvalidateAll();
}

void CKestrovaView::OnModifyShiftGroup()
{
    // What Select All takes moves together: with one of those layers locked nothing moves.
    const LayerList& layers = m_doc.GetLayers();
    const auto locked = std::find_if(layers.begin(), layers.end(), [](const auto& layer) {
        return layer->IsLocked() && layer->IsSelectable() && layer->GetCount() > 0;
    });
    if (locked != layers.end()) {
        ShowLayerLocked(**locked);
        return;
    }
    const CommandScope scope(CMD_SHIFT_GROUP);
    CPoint2D point;
    int status = POINT_WAITING;
    if (!GetPoint(point, nullptr, status))
        return;
    OnEditSelectAll();
    EntityPtrArray selected;
    GetSelection(&selected);
    m_doc.RecalcExtents();
    const CBox2D& extents = m_doc.GetExtents();
    if (!RefuseMoveBeyondRange(selected, point.x - extents.xmin, point.y - extents.ymin))
        m_doc.ShiftGroupTo(point, GetViewTag());
    DeselectAll();
    InvalidateAll();
}

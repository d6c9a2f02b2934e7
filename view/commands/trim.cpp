// The Modify commands that cut entities or grow them up to a boundary: Break, Trim and
// Extend; and the registration of every command of view/commands/edit*.cpp.

#include "document/kestrovadoc.h"
#include "entities/entityextension.h"
#include "entities/layer.h"
#include "resources/commandids.h"
#include "view/commandtable.h"
#include "view/kestrovaview.h"

#include <cstdint>

void CKestrovaView::RegisterEditCommands()
{
    const auto needSelection = [this](CCmdUI& ui) { ui.Enable(GetSelectedCount() > 0); };
    const auto needSingleSelection = [this](CCmdUI& ui) { ui.Enable(GetSelectedCount() == 1); };
    OnCommand(ID_MODIFY_BREAK, [this] { OnModifyBreak(); });
    OnUpdate(ID_MODIFY_BREAK, needSelection);
    OnCommand(ID_MODIFY_TRIM, [this] { OnModifyTrim(); });
    OnUpdate(ID_MODIFY_TRIM, needSingleSelection);
    OnCommand(ID_MODIFY_EXTEND, [this] { OnModifyExtend(); });
    OnUpdate(ID_MODIFY_EXTEND, needSingleSelection);
    OnCommand(ID_MODIFY_FILLET, [this] { OnModifyFillet(); });
    OnCommand(ID_MODIFY_CHAMFER, [this] { OnModifyChamfer(); });
    OnCommand(ID_MODIFY_AUTO_CORNER, [this] { OnModifyAutoCorner(); });
    OnCommand(ID_FILLET_THROUGH_POINT, [this] { OnFilletThroughPoint(); });
    OnCommand(ID_MODIFY_SMOOTH_CURVE, [this] { OnModifySmoothCurve(); });
    OnUpdate(ID_MODIFY_SMOOTH_CURVE, [this](CCmdUI& ui) { OnUpdateModifySmoothCurve(ui); });
    OnCommand(ID_SMOOTH_EDGE_SECTION, [this] { OnSmoothEdgeSection(); });
    OnUpdate(ID_SMOOTH_EDGE_SECTION, [this](CCmdUI& ui) { OnUpdateSmoothEdgeSection(ui); });
}

void CKestrovaView::OnUpdateSmoothEdgeSection(CCmdUI& ui) const
{
    const CLayer* edges = m_doc.GetVectorLayer();
    ui.Enable(edges != nullptr && edges->GetCount() > 0);
}

void CKestrovaView::OnUpdateModifySmoothCurve(CCmdUI& ui) const
{
    const CEntity* selected = GetSelectedCount() == 1 ? GetFirstSelected() : nullptr;
    ui.Enable(selected != nullptr && selected->GetKind() == KIND_PLINE);
}

CEntity* CKestrovaView::GetFirstSelected() const
{
    EntityPtrArray selected;
    GetSelection(&selected);
    return selected.empty() ? nullptr : selected.front();
}

void CKestrovaView::OnModifyBreak()
{
    if (RefuseLockedSelection())
        return;
    const CommandScope scope(CMD_BREAK);
    CPoint2D first;
    CPoint2D second;
    if (AskForPoint(first, nullptr) && AskForPoint(second, nullptr) && !first.IsEqual(second)) {
        m_doc.BreakSelected(std::uint16_t(m_serialNumber), first, second);
        DeselectAll();
    }
    InvalidateAll();
}

void CKestrovaView::OnModifyTrim()
{
    CEntity* boundary = GetFirstSelected();
    if (boundary == nullptr)
        return;
    const CommandScope scope(CMD_TRIM);
    CPoint2D pick;
    while (CEntity* picked = PickEntity(&pick, 0)) {
        // An entity of a locked layer is told and stays as it is; the next pick is waited for.
        if (picked == boundary || RefuseLockedEntity(*picked))
            continue;
        EntityList pieces;
        // No crossing gives no pieces, and then the picked entity stays as it is. Only the
        // trimmed entity gives way to its pieces.
        picked->Trim(*boundary, pick, pieces);
        if (!pieces.empty()) {
            // The pieces go to the current layer in place of the picked entity; when they
            // would overfill it, the user is told and the command ends with this pick
            // not trimmed. The picked entity goes first, so the room it leaves is there.
            if (!CheckRoomToReplace({picked}, qint64(pieces.size())))
                break;
            picked->GetLayer()->RemoveEntity(picked);
            for (auto& piece : pieces)
                AppendToCurrentLayer(std::move(piece));
        }
        InvalidateAll();
    }
    m_doc.SetModifiedFlag();
    DeselectAll();
}

void CKestrovaView::OnModifyExtend()
{
    const CEntity* boundary = GetFirstSelected();
    if (boundary == nullptr)
        return;
    const CommandScope scope(CMD_EXTEND);
    CPoint2D pick;
    while (CEntity* picked = PickEntity(&pick, 0)) {
        if (picked == boundary || RefuseLockedEntity(*picked))
            continue;
        EntityList continuations;
        if (ExtendEntity(*boundary, *picked, pick, continuations, true)) {
            // Only an arc gets continuations, and it keeps its own shape: refusing them
            // leaves the drawing as it was.
            if (!GetCurrentLayer()->CheckRoomFor(qint64(continuations.size())))
                break;
            for (auto& continuation : continuations)
                AppendToCurrentLayer(std::move(continuation));
        }
        InvalidateAll();
    }
    m_doc.SetModifiedFlag();
    DeselectAll();
}

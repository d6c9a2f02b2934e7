// Properties and Filter: the two commands that work on the view's selection through a
// table dialog. Properties edits the selected entities as one undo step; Filter only
// changes which entities are selected.

#include "document/kestrovadoc.h"
#include "entities/layer.h"
#include "resources/commandids.h"
#include "view/commandtable.h"
#include "view/dialogs/editpropertiesdlg.h"
#include "view/dialogs/filterchoices.h"
#include "view/dialogs/filterselectiondlg.h"
#include "view/kestrovaview.h"

#include <set>

void CKestrovaView::RegisterPropertyCommands()
{
    OnCommand(ID_MODIFY_PROPERTIES, [this] { OnModifyProperties(); });
    OnUpdate(ID_MODIFY_PROPERTIES, [this](CCmdUI& ui) { OnUpdateModifyProperties(ui); });
    OnCommand(ID_MODIFY_FILTER, [this] { OnModifyFilter(); });
    OnUpdate(ID_MODIFY_FILTER, [](CCmdUI& ui) { ui.Enable(true); });
}

void CKestrovaView::OnModifyProperties()
{
    EntityPtrArray selected;
    GetSelection(&selected);
    // Entities of locked layers keep their properties, as they keep their shape.
    std::erase_if(selected, [](const CEntity* entity) { return !entity->IsEditable(); });
    if (selected.empty())
        return;
    const CommandScope scope(CMD_PROPERTIES);
    CEditPropertiesDlg dialog(selected, m_doc, this);
    dialog.exec();
    DeselectAll();
    InvalidateAll();
}

void CKestrovaView::OnUpdateModifyProperties(CCmdUI& ui) const { OnUpdateNeedSelection(ui); }

void CKestrovaView::OnModifyFilter()
{
    CFilterSelectionDlg dialog(&m_doc, this);
    const int result = dialog.exec();
    if (result == CFilterSelectionDlg::FILTER_ADD || result == CFilterSelectionDlg::FILTER_REMOVE)
        ApplyFilter(dialog.m_layerIndices, dialog.m_types, dialog.m_conditions, result == CFilterSelectionDlg::FILTER_ADD);
}

void CKestrovaView::ApplyFilter(std::span<const int> layerIndices, const QStringList& typeNames,
                                std::span<const CFilterCondition> conditions, bool select)
{
    std::set<int> kinds;
    for (const QString& name : typeNames)
        kinds.insert(FindFilterEntityKind(name));
    for (const int index : layerIndices) {
        // As with every other way of selecting, only layers the user sees and may pick from.
        const CLayer* layer = m_doc.GetLayer(index);
        if (!layer->IsVisible() || !layer->IsPickable())
            continue;
        for (int i = 0; i < layer->GetCount(); ++i) {
            CEntity* entity = layer->GetEntity(i);
            if (kinds.contains(entity->GetKind()) && entity->MatchFilter(conditions))
                entity->Select(select, GetViewTag());
        }
    }
    InvalidateAll();
}

// The view's current layer: chosen in the Input Bar, and found again when the job's layers
// change under it; and the refusal of changes to the entities of a locked layer.

#include "view/kestrovaview.h"

#include "document/kestrovadoc.h"
#include "entities/entity.h"
#include "entities/layer.h"
#include "platform/messages.h"
#include "resources/stringids.h"
#include "view/activeview.h"

#include <algorithm>
#include <optional>

void CKestrovaView::OnLayersChanging()
{
    const CLayer* current = GetCurrentLayer();
    m_currentLayerIdentity = current ? current->GetIdentity() : 0;
    m_currentLayerName = current ? current->GetName() : QString();
}

void CKestrovaView::OnLayersChanged()
{
    const LayerList& layers = m_doc.GetLayers();
    const auto same = std::find_if(layers.begin(), layers.end(), [this](const auto& layer) {
        return layer->GetIdentity() == m_currentLayerIdentity;
    });
    if (same != layers.end())
        m_currentLayer = int(same - layers.begin());
    else if (const int named = m_doc.FindLayer(m_currentLayerName); named >= 0)
        m_currentLayer = named;
    else
        m_currentLayer = m_doc.GetPartLayerIndex();
    // The Input Bar lists the layers of the active job only.
    if (GetActiveView() == this)
        RefreshInputBarLayers(true);
    InvalidateAll();
}

void CKestrovaView::RestoreCurrentLayer(int index)
{
    if (index < 0 || index >= m_doc.GetLayerCount() || index == m_currentLayer)
        return;
    m_currentLayer = index;
    if (GetActiveView() == this)
        RefreshInputBarLayers(true);
}

bool CKestrovaView::SelectCurrentLayer(const QString& name)
{
    const int index = m_doc.FindLayer(name);
    if (index < 0 || index == m_currentLayer)
        return false;
    CLayer& layer = *m_doc.GetLayer(index);
    // Showing a hidden layer and unlocking a locked one change the job: one undo step,
    // which takes the choice of the layer in too, so that Undo gives back the layer that
    // was current before and never leaves a hidden one to draw on.
    std::optional<CUndoStep> step;
    if (!layer.IsVisible() || layer.IsLocked())
        step.emplace(m_doc.GetUndoManager(), CUndoManager::LAYER_EDIT);
    if (!layer.IsVisible()) {
        layer.SetVisible(true);
        InvalidateAll();
    }
    // A locked layer becomes current either way; the user only chooses whether its
    // entities can be picked and changed.
    if (layer.IsLocked() &&
        ShowMessage(IDS_UNLOCK_CURRENT_LAYER, {}, MessageButtons::YesNo, MessageIcon::Question) == IDYES) {
        layer.SetLocked(false);
        layer.SetPickable(true);
    }
    m_currentLayer = index;
    step.reset();
    RefreshInputBarLayers(true);
    return true;
}

void CKestrovaView::ShowLayerLocked(const CLayer& layer)
{
    ShowMessage(IDS_LAYER_LOCKED, {layer.GetName().trimmed()});
}

bool CKestrovaView::RefuseLockedEntity(const CEntity& entity)
{
    if (entity.IsEditable())
        return false;
    ShowLayerLocked(*entity.GetLayer());
    return true;
}

bool CKestrovaView::RefuseLockedSelection() const
{
    EntityPtrArray selected;
    GetSelection(&selected);
    const auto locked = std::find_if(selected.begin(), selected.end(),
                                     [](const CEntity* entity) { return !entity->IsEditable(); });
    return locked != selected.end() && RefuseLockedEntity(**locked);
}

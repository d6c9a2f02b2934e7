// The job's layer edits.

#include "document/kestrovadoc.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {
// Which layers there are, in order, with all that the Edit Layer dialog can change.
using LayerState = std::vector<std::pair<std::uint64_t, QString>>;

LayerState StateOf(const LayerList& layers)
{
    LayerState state;
    state.reserve(layers.size());
    for (const auto& layer : layers)
        state.emplace_back(layer->GetIdentity(), layer->GetDescription());
    return state;
}
} // namespace

bool CKestrovaDoc::EditLayers(const std::function<void(LayerList&)>& edit)
{
    const LayerState before = StateOf(m_layers);
    // The snapshot must show the layers as they were, but only a change keeps it.
    const CUndoSnapshot snapshot = m_undoManager.WriteSnapshot(CUndoManager::LAYER_EDIT);
    NotifyLayersChanging();
    edit(m_layers);
    m_partLayerIndex = FindLayer(PART_LAYER_NAME);
    NotifyLayersChanged();
    if (StateOf(m_layers) == before) {
        CUndoManager::DiscardSnapshot(snapshot);
        return false;
    }
    m_undoManager.AddSnapshot(snapshot);
    SetModifiedFlag();
    return true;
}

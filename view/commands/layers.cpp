#include "view/kestrovaview.h"

#include "document/kestrovadoc.h"
#include "entities/layer.h"
#include "platform/messages.h"
#include "resources/stringids.h"

bool CKestrovaView::SelectCurrentLayer(const QString& name)
{
    const int index = m_doc.FindLayer(name);
    if (index < 0 || index == m_currentLayer)
        return false;
    CLayer& layer = *m_doc.GetLayer(index);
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
    RefreshInputBarLayers(true);
    return true;
}

// The view's settings commands: Edit Layers and Unit Setting.

#include "view/kestrovaview.h"

#include "document/kestrovadoc.h"
#include "foundation/controls/editunitsettings.h"
#include "resources/commandids.h"
#include "view/dialogs/editlayerdlg.h"

#include <algorithm>

void CKestrovaView::RegisterSettingsCommands()
{
    OnCommand(ID_SETTINGS_EDIT_LAYERS, [this] { OnSettingsEditLayers(); });
    OnCommand(ID_SETTINGS_UNIT_SETTING, [this] { OnSettingsUnitSetting(); });
}

void CKestrovaView::OnSettingsEditLayers()
{
    const CLayer* current = GetCurrentLayer();
    m_doc.EditLayers([this](LayerList& layers) {
        CEditLayerDlg dialog(layers, this);
        dialog.exec();
    });
    // The current layer keeps its place in the list as layers before it go; when it went
    // itself, "Part" takes over.
    const LayerList& layers = m_doc.GetLayers();
    const auto found =
        std::find_if(layers.begin(), layers.end(), [current](const auto& layer) { return layer.get() == current; });
    m_currentLayer = found != layers.end() ? int(found - layers.begin()) : m_doc.GetPartLayerIndex();
    RefreshInputBarLayers(true);
    InvalidateAll();
}

void CKestrovaView::OnSettingsUnitSetting()
{
    if (EditUnitSettings(this))
        InvalidateAll();
}

// The view's settings commands: Edit Layers and Unit Setting.

#include "view/kestrovaview.h"

#include "document/kestrovadoc.h"
#include "foundation/controls/editunitsettings.h"
#include "resources/commandids.h"
#include "view/dialogs/editlayerdlg.h"

void CKestrovaView::RegisterSettingsCommands()
{
    OnCommand(ID_SETTINGS_EDIT_LAYERS, [this] { OnSettingsEditLayers(); });
    OnCommand(ID_SETTINGS_UNIT_SETTING, [this] { OnSettingsUnitSetting(); });
}

void CKestrovaView::OnSettingsEditLayers()
{
    // Every view of the job finds its current layer again once the layers have changed.
    m_doc.EditLayers([this](LayerList& layers) {
        CEditLayerDlg dialog(layers, this);
        dialog.exec();
    });
}

void CKestrovaView::OnSettingsUnitSetting()
{
    if (EditUnitSettings(this))
        InvalidateAll();
}

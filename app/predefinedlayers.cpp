// The user's predefined layers in the profile.

#include "app/kestrovaapp.h"

#include "platform/profile.h"
#include "view/dialogs/editlayerdlg.h"

namespace {
const QString USER_LAYERS_SECTION = QStringLiteral("UserLayers");
const QString LAYER_COUNT = QStringLiteral("NoOfLayers");

QString LayerEntry(int index) { return QStringLiteral("L%1").arg(index); }
} // namespace

void CKestrovaApp::LoadPredefinedLayers(LayerList& layers)
{
    const int count = GetProfileInt(USER_LAYERS_SECTION, LAYER_COUNT, 0);
    for (int i = 0; i < count; ++i) {
        const QString description = GetProfileString(USER_LAYERS_SECTION, LayerEntry(i));
        layers.push_back(std::make_unique<CLayer>(description));
    }
}

// The count is written even for no layers, so that deleted layers do not come back.
int CKestrovaApp::SavePredefinedLayers(const LayerList& layers)
{
    int written = 0;
    for (const auto& layer : layers) {
        if (!layer->IsInternal())
            WriteProfileString(USER_LAYERS_SECTION, LayerEntry(written++), layer->GetDescription());
    }
    WriteProfileInt(USER_LAYERS_SECTION, LAYER_COUNT, written);
    return written;
}

void CKestrovaApp::OnSavePredefinedLayers()
{
    LayerList layers;
    LoadPredefinedLayers(layers);
    CEditLayerDlg dialog(layers);
    if (dialog.exec() == QDialog::Accepted)
        SavePredefinedLayers(layers);
}

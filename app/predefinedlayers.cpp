// The user's predefined layers in the profile.

#include "app/kestrovaapp.h"

#include "platform/profile.h"
#include "view/dialogs/editlayerdlg.h"

namespace {
const QString USER_LAYERS_SECTION = QStringLiteral("UserLayers");
const QString LAYER_COUNT = QStringLiteral("NoOfLayers");
const QString LAYER_ENTRY = QStringLiteral("L");

// A job's layers, the four standard ones and the predefined ones after them, stay within
// the count a job file gives a list in its short form, as an entity list's count is.
constexpr int MAX_PREDEFINED_LAYERS = 0xFFFE - 4;
} // namespace

// A stored count beyond the layers stored, or beyond what a job holds, is not taken at its
// word: every new job would wait for millions of empty layers. The list is read in one
// pass, as every new job reads it.
void CKestrovaApp::LoadPredefinedLayers(LayerList& layers)
{
    const QStringList descriptions = ReadProfileList(USER_LAYERS_SECTION, LAYER_COUNT, LAYER_ENTRY, MAX_PREDEFINED_LAYERS);
    for (const QString& description : descriptions)
        layers.push_back(std::make_unique<CLayer>(description));
}

// The count is written even for no layers, so that deleted layers do not come back.
int CKestrovaApp::SavePredefinedLayers(const LayerList& layers)
{
    QStringList descriptions;
    for (const auto& layer : layers) {
        if (!layer->IsInternal())
            descriptions.append(layer->GetDescription());
    }
    WriteProfileList(USER_LAYERS_SECTION, LAYER_COUNT, LAYER_ENTRY, descriptions);
    return int(descriptions.size());
}

void CKestrovaApp::OnSavePredefinedLayers()
{
    LayerList layers;
    LoadPredefinedLayers(layers);
    CEditLayerDlg dialog(layers);
    if (dialog.exec() == QDialog::Accepted)
        SavePredefinedLayers(layers);
}

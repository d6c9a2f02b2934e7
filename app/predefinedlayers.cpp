// The user's predefined layers in the profile.

#include "app/kestrovaapp.h"

#include "platform/profile.h"
#include "view/dialogs/editlayerdlg.h"

#include <algorithm>
#include <optional>

namespace {
const QString USER_LAYERS_SECTION = QStringLiteral("UserLayers");
const QString LAYER_COUNT = QStringLiteral("NoOfLayers");

// A job's layers, the four standard ones and the predefined ones after them, stay within
// the count a job file gives a list in its short form, as an entity list's count is.
constexpr int MAX_PREDEFINED_LAYERS = 0xFFFE - 4;

QString LayerEntry(int index) { return QStringLiteral("L%1").arg(index); }
} // namespace

void CKestrovaApp::LoadPredefinedLayers(LayerList& layers)
{
    // A stored count beyond the layers stored, or beyond what a job holds, is not taken
    // at its word: every new job would wait for millions of empty layers.
    const int count = std::min(GetProfileInt(USER_LAYERS_SECTION, LAYER_COUNT, 0), MAX_PREDEFINED_LAYERS);
    for (int i = 0; i < count; ++i) {
        const std::optional<QString> description = FindProfileString(USER_LAYERS_SECTION, LayerEntry(i));
        if (!description)
            break;
        layers.push_back(std::make_unique<CLayer>(*description));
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

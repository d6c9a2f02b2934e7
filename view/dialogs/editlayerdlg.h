#pragma once

#include "entities/layer.h"
#include "foundation/controls/boldfontdialog.h"

class CColorCombo;
class CLineStyleCombo;
class CPenWidthCombo;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The Edit Layer dialog (260): edits a list of layers in place. The layer list shows the
// layers that are not internal; each item stands for the layer at its index, so that
// layers with names alike are each reached. The values of the shown layer are stored when
// another layer is chosen, on Add New and on Close (OK); Esc drops only them. Add New
// appends a visible, pickable, unlocked layer under a name no layer has. Delete removes
// the shown layer when it is empty and not one of the standard layers every job has.
class CEditLayerDlg : public CBoldFontDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 260;
    static constexpr int IDC_ADD_NEW = 182;
    static constexpr int IDC_COLOR = 183;
    static constexpr int IDC_DELETE = 184;
    static constexpr int IDC_STYLE = 185;
    static constexpr int IDC_WIDTH = 186;
    static constexpr int IDC_LOCKED = 187;
    static constexpr int IDC_LAYER = 188;
    static constexpr int IDC_PICKABLE = 189;
    static constexpr int IDC_REMARKS = 190;
    static constexpr int IDC_TRANSPARENCY = 191;
    static constexpr int IDC_VISIBLE = 192;
    static constexpr int IDC_COLOR_HEADING = 219;
    static constexpr int IDC_STYLE_HEADING = 221;
    static constexpr int IDC_WIDTH_HEADING = 223;
    static constexpr int IDC_LAYER_HEADING = 224;
    static constexpr int IDC_REMARKS_HEADING = 225;
    static constexpr int IDC_TRANSPARENCY_HEADING = 226;

    // The dialog owns neither the list nor its layers.
    explicit CEditLayerDlg(LayerList& layers, QWidget* parent = nullptr);

    // The index of the layer shown; -1 when the list shows none.
    int GetShownLayer() const { return m_shown; }

protected:
    void OnInitDialog() override;
    void LoadData() override;
    void OnOK() override;

private:
    void OnSelChangeLayer(int item);
    void OnAddNew();
    void OnDeleteLayer();
    // Lists the layers that are not internal and shows the first of them.
    void FillLayerCombo();
    // Shows the values of the layer at that index; with none the value controls are
    // empty and disabled.
    void ShowLayer(int index);
    // The controls' values go into the layer at that index; a combo without a selection
    // leaves its value as it was. A transparency that is no whole number is refused (its
    // message, the field selected) and the layer left as it was: false.
    bool StoreLayer(int index);
    // The message that refuses deleting the layer, or 0 when it may go.
    static int DeleteRefusal(const CLayer& layer);
    bool IsNameInUse(const QString& name) const;
    CLayer* LayerAt(int index) const;

    LayerList& m_layers;
    int m_shown = -1;

    QComboBox* m_layerCombo;
    CColorCombo* m_colorCombo;
    CPenWidthCombo* m_widthCombo;
    CLineStyleCombo* m_styleCombo;
    QLineEdit* m_transparencyEdit;
    QCheckBox* m_visibleCheck;
    QCheckBox* m_pickableCheck;
    QCheckBox* m_lockedCheck;
    QLineEdit* m_remarksEdit;
    QPushButton* m_deleteButton;
};

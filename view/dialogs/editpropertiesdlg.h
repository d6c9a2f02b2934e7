#pragma once

#include "entities/entity.h"
#include "foundation/controls/boldfontdialog.h"

#include <set>
#include <vector>

class CColorCombo;
class COwnerDrawCombo;
class CEditGridWnd;
class CKestrovaDoc;
class CLineStyleCombo;
class CPenWidthCombo;
class QCheckBox;
class QComboBox;

// Edit Properties (dialog 466): the layer, colour, line thickness, line style and CNC
// attributes of the selected entities at once. It shows the first entity's values; OK
// moves every entity to the layer the user chose, gives each the colour, thickness and
// style the user chose (or "by layer"), and writes the attributes whose rows the user
// edited. What the user did not touch stays each entity's own. Cancel changes nothing.
class CEditPropertiesDlg : public CBoldFontDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 466;
    static constexpr int IDC_COLOR = 452;
    static constexpr int IDC_THICKNESS = 453;
    static constexpr int IDC_LINE_STYLE = 454;
    static constexpr int IDC_COLOR_BYLAYER = 455;
    static constexpr int IDC_THICKNESS_BYLAYER = 456;
    static constexpr int IDC_STYLE_BYLAYER = 457;
    static constexpr int IDC_LAYER = 464;
    static constexpr int IDC_GRID = 465;

    // The entities (at least one) stay the caller's; the first one's values are shown.
    CEditPropertiesDlg(const EntityPtrArray& selected, CKestrovaDoc& doc, QWidget* parent = nullptr);

    QString m_layerName;
    bool m_colorByLayer = false;
    bool m_widthByLayer = false;
    bool m_styleByLayer = false;

protected:
    void OnInitDialog() override;
    void LoadData() override;
    bool SaveData() override;
    void OnOK() override;

private:
    static constexpr int COL_NAME = 1;
    static constexpr int COL_DEFAULT = 2;
    static constexpr int COL_VALUE = 3;

    void LoadAttributes();
    void SaveAttributes();
    // A checked Default locks its value cell; an unchecked one frees it.
    void UpdateValueCells();
    void UpdateByLayerControls();
    void OnGridNotify(int code);
    void ApplyDisplayProperties();
    // The layer the user chose for the entities; null when none was chosen.
    CLayer* ChosenLayer() const;
    // Whether the chosen layer can take the selected entities that move to it: not when
    // it is locked, as no command puts entities on a locked layer, nor when it would hold
    // more than a job file can store. When it cannot, the user is told and nothing
    // changes.
    bool CheckChosenLayer();
    // The value a list shows: -1 when its by-layer box is checked; without a selection
    // the entity's own value.
    static int ShownValue(const QCheckBox& byLayer, const COwnerDrawCombo& combo, int ownValue);

    EntityPtrArray m_selected;
    CEntity* m_first;
    CKestrovaDoc& m_doc;
    QComboBox* m_layerCombo;
    CColorCombo* m_colorCombo;
    CPenWidthCombo* m_widthCombo;
    CLineStyleCombo* m_styleCombo;
    QCheckBox* m_colorByLayerCheck;
    QCheckBox* m_widthByLayerCheck;
    QCheckBox* m_styleByLayerCheck;
    CEditGridWnd* m_grid;
    // The attribute index each grid row shows (rows leave out unnamed attributes).
    std::vector<int> m_rowAttribute;
    // The rows the user changed; only they are written to the entities.
    std::set<int> m_editedRows;
    // The controls the user chose in since the dialog opened (choosing the item already
    // shown counts); only their values are written to the entities.
    struct Chosen {
        bool layer = false;
        bool color = false;
        bool width = false;
        bool style = false;
    };
    Chosen m_chosen;
    bool m_loading = false;
};

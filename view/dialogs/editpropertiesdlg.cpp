/*
 * Edits the layer, colour, width, style and attributes of a selection, showing the first entity's
 * values. The constructor builds the controls and wires each list and by-layer box to a flag in
 * m_chosen. OnInitDialog fills the lists and LoadData selects the first entity's values, both
 * under m_loading, so filling in code is never noted as a choice. SaveData refuses a layer that
 * cannot take the moving entities, then writes the edited attribute rows to every entity. OnOK,
 * once the base handler leaves the dialog accepted, moves the entities and sets the chosen display
 * values.
 */
#include "view/dialogs/editpropertiesdlg.h"

#include "document/kestrovadoc.h"
#include "entities/entprop.h"
#include "entities/layer.h"
#include "foundation/controls/ownerdrawcombo.h"
#include "foundation/grids/editgridwnd.h"
#include "foundation/grids/gridupdateguard.h"
#include "foundation/numbertext.h"
#include "platform/messages.h"
#include "resources/stringids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

CEditPropertiesDlg::CEditPropertiesDlg(const EntityPtrArray& selected, CKestrovaDoc& doc, QWidget* parent)
    : CBoldFontDialog(IDD, parent), m_selected(selected), m_first(selected.front()), m_doc(doc)
{
    // An entity without a layer leaves the name empty.
    m_layerName = m_first->GetLayer() ? m_first->GetLayer()->GetName() : QString();
    m_colorByLayer = m_first->IsColorByLayer();
    m_widthByLayer = m_first->IsWidthByLayer();
    m_styleByLayer = m_first->IsStyleByLayer();

    m_layerCombo = MakeControl<QComboBox>(IDC_LAYER);
    m_colorCombo = MakeControl<CColorCombo>(IDC_COLOR);
    m_widthCombo = MakeControl<CPenWidthCombo>(IDC_THICKNESS);
    m_styleCombo = MakeControl<CLineStyleCombo>(IDC_LINE_STYLE);
    m_colorByLayerCheck = MakeCheckBox(IDC_COLOR_BYLAYER);
    m_widthByLayerCheck = MakeCheckBox(IDC_THICKNESS_BYLAYER);
    m_styleByLayerCheck = MakeCheckBox(IDC_STYLE_BYLAYER);
    for (QCheckBox* check : {m_colorByLayerCheck, m_widthByLayerCheck, m_styleByLayerCheck})
        connect(check, &QCheckBox::clicked, this, &CEditPropertiesDlg::UpdateByLayerControls);
    // A choice in a list or its by-layer box, even of what it already shows.
    const auto noteChoice = [this](QAbstractButton* byLayer, QComboBox* combo, bool Chosen::*flag) {
        // Signals raised while the lists are filled or set in code are dropped, so only the user's
        // actions set the flag.
        const auto note = [this, flag] {
            if (!m_loading)
                m_chosen.*flag = true;
        };
        // activated comes on every user choice, even of the item already current;
        // currentIndexChanged also catches changes that do not come through it.
        connect(combo, &QComboBox::activated, this, note);
        connect(combo, &QComboBox::currentIndexChanged, this, note);
        // The layer list has no by-layer box. Toggling a box counts as a choice in its list, so
        // checking it writes -1 (by layer) for that property on OK.
        if (byLayer)
            connect(byLayer, &QAbstractButton::toggled, this, note);
    };
    noteChoice(nullptr, m_layerCombo, &Chosen::layer);
    noteChoice(m_colorByLayerCheck, m_colorCombo, &Chosen::color);
    noteChoice(m_widthByLayerCheck, m_widthCombo, &Chosen::width);
    noteChoice(m_styleByLayerCheck, m_styleCombo, &Chosen::style);

    // Rows can be neither deleted nor appended because row r stands for the attribute
    // m_rowAttribute[r - 1]; the names column is read-only.
    m_grid = new CEditGridWnd(IDC_GRID, QStringLiteral("IDR_ENT_PROP_OGL"), this);
    m_grid->SetCanDeleteRows(false);
    m_grid->SetCanAppendRows(false);
    CGridStyle names;
    names.readOnly = true;
    names.background = GRID_READ_ONLY_GREY;
    m_grid->Model().SetColumnStyle(COL_NAME, names);
    connect(m_grid, &CEditGridWnd::Notify, this, [this](int, int code) { OnGridNotify(code); });

    auto* form = new QFormLayout;
    form->addRow(MakeLabel(LabelFor(IDC_LAYER)), m_layerCombo);
    form->addRow(MakeLabel(LabelFor(IDC_COLOR)), m_colorCombo);
    form->addRow(QString(), m_colorByLayerCheck);
    form->addRow(MakeLabel(LabelFor(IDC_THICKNESS)), m_widthCombo);
    form->addRow(QString(), m_widthByLayerCheck);
    form->addRow(MakeLabel(LabelFor(IDC_LINE_STYLE)), m_styleCombo);
    form->addRow(QString(), m_styleByLayerCheck);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(MakeLabel(LabelFor(IDC_GRID)));
    layout->addWidget(m_grid);
    layout->addLayout(MakeOkCancelRow());
}

void CEditPropertiesDlg::OnInitDialog()
{
    m_loading = true;
    m_layerCombo->clear();
    // Each item's data is the job's layer index, so LoadData and ChosenLayer find layers by index
    // rather than by the trimmed name shown.
    for (const int index : ListedLayerIndices(m_doc.GetLayers()))
        m_layerCombo->addItem(m_doc.GetLayer(index)->GetName().trimmed(), index);
    for (COwnerDrawCombo* combo : std::initializer_list<COwnerDrawCombo*>{m_colorCombo, m_widthCombo, m_styleCombo})
        combo->clear();
    m_widthCombo->AddPenWidths();
    m_styleCombo->AddLineStyles();
    m_colorCombo->AddColors();
    m_loading = false;
    CBoldFontDialog::OnInitDialog();
}

void CEditPropertiesDlg::LoadData()
{
    m_loading = true;
    // The first entity's own layer; one the list leaves out (an internal layer) leaves the
    // list without a selection.
    const LayerList& layers = m_doc.GetLayers();
    // For an entity with no layer, find_if answers end and the index searched for is the layer
    // count; findData answers -1 for data no item has, and setCurrentIndex(-1) clears the
    // selection.
    const auto own = std::find_if(layers.begin(), layers.end(),
                                  [this](const auto& layer) { return layer.get() == m_first->GetLayer(); });
    m_layerCombo->setCurrentIndex(m_layerCombo->findData(int(own - layers.begin())));
    m_colorByLayerCheck->setChecked(m_colorByLayer);
    m_widthByLayerCheck->setChecked(m_widthByLayer);
    m_styleByLayerCheck->setChecked(m_styleByLayer);
    LoadAttributes();

    // Shown in its own colour, not in the selection's.
    m_first->Select(false, 0);
    m_widthCombo->SelectByData(quint32(m_first->GetDrawWidth()));
    m_styleCombo->SelectByData(quint32(m_first->GetDrawStyle()));
    m_colorCombo->SelectByData(quint32(m_first->GetDrawColor()));
    UpdateByLayerControls();
    // Reset last, after every control is set, so the dialog opens with nothing counted as chosen.
    m_chosen = Chosen();
    m_loading = false;
}

int CEditPropertiesDlg::ShownValue(const QCheckBox& byLayer, const COwnerDrawCombo& combo, int ownValue)
{
    // -1 stands for by layer. Example: colour box unchecked and the selected item's data 3 gives
    // 3; with no item selected, the entity's own colour.
    if (byLayer.isChecked())
        return -1;
    const std::optional<quint32> data = combo.SelectedData();
    return data ? int(*data) : ownValue;
}

void CEditPropertiesDlg::LoadAttributes()
{
    m_loading = true;
    // Row numbers are rebuilt below, so edited rows from an earlier load would point at other
    // attributes.
    m_rowAttribute.clear();
    m_editedRows.clear();
    {
        CGridUpdateGuard guard(*m_grid);
        const CEntProp& prop = m_first->GetProp();
        for (int i = 0; i < CEntProp::GetAttributeCount(); ++i) {
            // Unnamed attributes get no row. Example: with attribute 1 unnamed out of 0 to 2,
            // m_rowAttribute is {0, 2} and grid row 2 shows attribute 2.
            if (!CEntProp::GetAttributeName(i).isEmpty())
                m_rowAttribute.push_back(i);
        }
        m_grid->SetRowCount(int(m_rowAttribute.size()));
        for (int row = 1; row <= int(m_rowAttribute.size()); ++row) {
            const int attribute = m_rowAttribute[std::size_t(row - 1)];
            const QString value = prop.GetAttributeValue(attribute).trimmed();
            m_grid->SetValue(row, COL_NAME, CEntProp::GetAttributeName(attribute));
            // Default is "1" for an empty value and "0" otherwise; UpdateValueCells turns it into
            // the value cell's read-only state.
            m_grid->SetValue(row, COL_DEFAULT, value.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
            m_grid->SetValue(row, COL_VALUE, value);
        }
        // Clearing undo keeps the load itself from being undone.
        m_grid->Model().ClearUndo();
    }
    m_grid->SetCurrentCell(1, 1);
    UpdateValueCells();
    m_loading = false;
}

void CEditPropertiesDlg::UpdateValueCells()
{
    {
        CGridUpdateGuard guard(*m_grid);
        for (int row = 1; row <= m_grid->GetRowCount(); ++row) {
            CGridStyle value;
            // Any Default that parses to a nonzero number counts as checked.
            value.readOnly = ParseDouble(m_grid->GetValue(row, COL_DEFAULT)) != 0.0;
            value.background = *value.readOnly ? GRID_READ_ONLY_GREY : QColor(Qt::white);
            m_grid->Model().SetCellStyle(row, COL_VALUE, value);
        }
    }
    // SaveAttributes returns at once on an unmodified grid; marking it here lets it go on, and
    // m_editedRows alone decides what is written.
    m_grid->SetModified(true);
}

void CEditPropertiesDlg::OnGridNotify(int code)
{
    // Notifications raised by LoadAttributes are not user edits.
    if (m_loading)
        return;
    if (code == CEditGridWnd::GN_CELL_MODIFIED) {
        m_editedRows.insert(m_grid->GetLastCellRow());
    } else if (code == CEditGridWnd::GN_BUTTON_CLICKED) {
        // The pending edit is stored before the clicked cell is read.
        m_grid->StoreEdit();
        const int row = m_grid->GetLastCellRow();
        if (m_grid->GetLastCellCol() != COL_DEFAULT)
            return;
        // A click on Default, checking or unchecking, empties the value and marks the row edited,
        // so OK writes an empty value to every entity; LoadAttributes shows an empty value with
        // Default checked.
        m_editedRows.insert(row);
        {
            CGridUpdateGuard guard(*m_grid);
            m_grid->SetValue(row, COL_VALUE, QString());
        }
        UpdateValueCells();
    }
}

void CEditPropertiesDlg::UpdateByLayerControls()
{
    m_colorCombo->setEnabled(!m_colorByLayerCheck->isChecked());
    m_widthCombo->setEnabled(!m_widthByLayerCheck->isChecked());
    m_styleCombo->setEnabled(!m_styleByLayerCheck->isChecked());
}

bool CEditPropertiesDlg::SaveData()
{
    // Refused before the attributes are written, so that nothing changes.
    if (!CheckChosenLayer())
        return false;
    // currentText is the trimmed name shown, or empty when the list has no selection.
    m_layerName = m_layerCombo->currentText();
    m_colorByLayer = m_colorByLayerCheck->isChecked();
    m_widthByLayer = m_widthByLayerCheck->isChecked();
    m_styleByLayer = m_styleByLayerCheck->isChecked();
    SaveAttributes();
    UpdateByLayerControls();
    return true;
}

void CEditPropertiesDlg::SaveAttributes()
{
    if (!m_grid->IsModified())
        return;
    m_grid->StoreEdit();
    for (int row : m_editedRows) {
        // Rows recorded from GetLastCellRow outside the attribute rows are skipped.
        if (row < 1 || row > int(m_rowAttribute.size()))
            continue;
        const QString value = m_grid->GetValue(row, COL_VALUE).trimmed();
        // The same trimmed value goes to every selected entity, replacing each one's own.
        for (CEntity* entity : m_selected)
            entity->GetProp().SetAttributeValue(m_rowAttribute[std::size_t(row - 1)], value);
    }
}

void CEditPropertiesDlg::OnOK()
{
    CBoldFontDialog::OnOK();
    // Entities are moved and restyled only after the base handler leaves the dialog accepted;
    // otherwise they keep their layers and looks.
    if (result() == QDialog::Accepted)
        ApplyDisplayProperties();
}

CLayer* CEditPropertiesDlg::ChosenLayer() const
{
    // The chosen item's layer; none when the list has no selection.
    const QVariant layerIndex = m_layerCombo->currentData();
    // Null also when the user never chose in the layer list, even if it shows a layer, so the
    // entities then stay where they are.
    return m_chosen.layer && layerIndex.isValid() ? m_doc.GetLayer(layerIndex.toInt()) : nullptr;
}

bool CEditPropertiesDlg::CheckChosenLayer()
{
    const CLayer* target = ChosenLayer();
    if (target == nullptr)
        return true;
    // Entities already on the target, or on no layer, do not move and are not counted.
    const auto moving = std::count_if(m_selected.begin(), m_selected.end(), [target](const CEntity* entity) {
        return entity->GetLayer() != nullptr && entity->GetLayer() != target;
    });
    // Nothing moves, so even a locked layer is accepted.
    if (moving == 0)
        return true;
    if (target->IsLocked()) {
        ShowMessage(IDS_LAYER_LOCKED_FOR_MOVE, {target->GetName()});
        return false;
    }
    // The room check and any message it gives are CheckRoomFor's.
    return target->CheckRoomFor(qint64(moving));
}

void CEditPropertiesDlg::ApplyDisplayProperties()
{
    CLayer* target = ChosenLayer();
    for (CEntity* entity : m_selected) {
        CLayer* layer = entity->GetLayer();
        if (target && layer && layer != target) {
            // RemoveEntity hands over ownership; an entity it does not give back is not added. The
            // object itself moves, so entity still points at it below.
            if (std::unique_ptr<CEntity> moved = layer->RemoveEntity(entity))
                target->AddEntity(std::move(moved));
        }
        CEntProp& prop = entity->GetProp();
        // Each property not chosen keeps the entity's own value; a chosen one takes ShownValue.
        // Example: colour chosen with its box checked sets -1, while an unchosen width keeps each
        // entity's width.
        prop.Set(m_chosen.color ? ShownValue(*m_colorByLayerCheck, *m_colorCombo, prop.GetColor()) : prop.GetColor(),
                 m_chosen.width ? ShownValue(*m_widthByLayerCheck, *m_widthCombo, prop.GetWidth()) : prop.GetWidth(),
                 m_chosen.style ? ShownValue(*m_styleByLayerCheck, *m_styleCombo, prop.GetStyle()) : prop.GetStyle());
    }
    // Restores the first entity's selection cleared in LoadData.
    m_first->Select(true, 0);
}

#include "view/dialogs/editpropertiesdlg.h"

#include "document/kestrovadoc.h"
#include "entities/entprop.h"
#include "entities/layer.h"
#include "foundation/controls/ownerdrawcombo.h"
#include "foundation/grids/editgridwnd.h"
#include "foundation/grids/gridupdateguard.h"
#include "foundation/numbertext.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

CEditPropertiesDlg::CEditPropertiesDlg(const EntityPtrArray& selected, CKestrovaDoc& doc, QWidget* parent)
    : CBoldFontDialog(IDD, parent), m_selected(selected), m_first(selected.front()), m_doc(doc)
{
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
    m_layerCombo->clear();
    QStringList layers;
    CollectLayerNames(m_doc.GetLayers(), layers);
    m_layerCombo->addItems(layers);
    for (COwnerDrawCombo* combo : std::initializer_list<COwnerDrawCombo*>{m_colorCombo, m_widthCombo, m_styleCombo})
        combo->clear();
    m_widthCombo->AddPenWidths();
    m_styleCombo->AddLineStyles();
    m_colorCombo->AddColors();
    CBoldFontDialog::OnInitDialog();
}

void CEditPropertiesDlg::LoadData()
{
    // The first item that starts with the name (case ignored), as a drop-down list finds it;
    // a layer not in the list leaves the list without a selection.
    m_layerCombo->setCurrentIndex(m_layerCombo->findText(m_layerName, Qt::MatchStartsWith));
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
    m_openedWith = ShownDisplayChoice(m_first->GetProp());
}

CEditPropertiesDlg::DisplayChoice CEditPropertiesDlg::ShownDisplayChoice(const CEntProp& own) const
{
    const auto chosen = [](const QCheckBox& byLayer, const COwnerDrawCombo& combo, int ownValue) {
        if (byLayer.isChecked())
            return -1;
        const std::optional<quint32> data = combo.SelectedData();
        return data ? int(*data) : ownValue;
    };
    return {m_layerCombo->currentText(), chosen(*m_colorByLayerCheck, *m_colorCombo, own.GetColor()),
            chosen(*m_widthByLayerCheck, *m_widthCombo, own.GetWidth()),
            chosen(*m_styleByLayerCheck, *m_styleCombo, own.GetStyle())};
}

void CEditPropertiesDlg::LoadAttributes()
{
    m_loading = true;
    m_rowAttribute.clear();
    m_editedRows.clear();
    {
        CGridUpdateGuard guard(*m_grid);
        const CEntProp& prop = m_first->GetProp();
        for (int i = 0; i < CEntProp::GetAttributeCount(); ++i) {
            if (!CEntProp::GetAttributeName(i).isEmpty())
                m_rowAttribute.push_back(i);
        }
        m_grid->SetRowCount(int(m_rowAttribute.size()));
        for (int row = 1; row <= int(m_rowAttribute.size()); ++row) {
            const int attribute = m_rowAttribute[std::size_t(row - 1)];
            const QString value = prop.GetAttributeValue(attribute).trimmed();
            m_grid->SetValue(row, COL_NAME, CEntProp::GetAttributeName(attribute));
            m_grid->SetValue(row, COL_DEFAULT, value.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
            m_grid->SetValue(row, COL_VALUE, value);
        }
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
            value.readOnly = ParseDouble(m_grid->GetValue(row, COL_DEFAULT)) != 0.0;
            value.background = *value.readOnly ? GRID_READ_ONLY_GREY : QColor(Qt::white);
            m_grid->Model().SetCellStyle(row, COL_VALUE, value);
        }
    }
    m_grid->SetModified(true);
}

void CEditPropertiesDlg::OnGridNotify(int code)
{
    if (m_loading)
        return;
    if (code == CEditGridWnd::GN_CELL_MODIFIED) {
        m_editedRows.insert(m_grid->GetLastCellRow());
    } else if (code == CEditGridWnd::GN_BUTTON_CLICKED) {
        m_grid->StoreEdit();
        const int row = m_grid->GetLastCellRow();
        if (m_grid->GetLastCellCol() != COL_DEFAULT)
            return;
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
        if (row < 1 || row > int(m_rowAttribute.size()))
            continue;
        const QString value = m_grid->GetValue(row, COL_VALUE).trimmed();
        for (CEntity* entity : m_selected)
            entity->GetProp().SetAttributeValue(m_rowAttribute[std::size_t(row - 1)], value);
    }
}

void CEditPropertiesDlg::OnOK()
{
    CBoldFontDialog::OnOK();
    if (result() == QDialog::Accepted)
        ApplyDisplayProperties();
}

void CEditPropertiesDlg::ApplyDisplayProperties()
{
    // Exactly that name; a name no layer has leaves every entity on its layer.
    CLayer* target = nullptr;
    for (const auto& layer : m_doc.GetLayers()) {
        if (layer->GetName() == m_layerName) {
            target = layer.get();
            break;
        }
    }
    // Only what the user changed is written: a selection over several layers and colours
    // keeps them unless the user chose another.
    const DisplayChoice shown = ShownDisplayChoice(m_first->GetProp());
    const bool moveLayer = shown.layer != m_openedWith.layer;
    for (CEntity* entity : m_selected) {
        CLayer* layer = entity->GetLayer();
        if (moveLayer && target && layer && layer != target) {
            if (std::unique_ptr<CEntity> moved = layer->RemoveEntity(entity))
                target->AddEntity(std::move(moved));
        }
        CEntProp& prop = entity->GetProp();
        prop.Set(shown.color != m_openedWith.color ? shown.color : prop.GetColor(),
                 shown.width != m_openedWith.width ? shown.width : prop.GetWidth(),
                 shown.style != m_openedWith.style ? shown.style : prop.GetStyle());
    }
    m_first->Select(true, 0);
}

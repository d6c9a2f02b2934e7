/*
 * Edits the layers of a LayerList one at a time. A combo lists the layers, and the controls below
 * show one layer's colour, width, style, transparency, flags and remarks. m_shown holds that
 * layer's index in the list, or -1 when there is none. Each switch, add and OK first writes the
 * controls back through StoreLayer and stops if the transparency does not read. Add New appends a
 * named layer. Delete removes the shown layer only when DeleteRefusal gives 0. All of these
 * changes go into the caller's list as they happen.
 */
#include "view/dialogs/editlayerdlg.h"

#include "document/kestrovadoc.h"
#include "foundation/controls/dataexchange.h"
#include "foundation/controls/namedlg.h"
#include "foundation/controls/numberedit.h"
#include "foundation/controls/ownerdrawcombo.h"
#include "foundation/numbertext.h"
#include "platform/messages.h"
#include "resources/stringids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {
const QString NEW_LAYER_CAPTION = QStringLiteral("Get new layer name");
constexpr int COMBO_CHARACTERS = 20;

// The headings and check boxes shown in bold.
constexpr int BOLD_CONTROLS[] = {CEditLayerDlg::IDC_LAYER_HEADING,
                                 CEditLayerDlg::IDC_TRANSPARENCY_HEADING,
                                 CEditLayerDlg::IDC_VISIBLE,
                                 CEditLayerDlg::IDC_PICKABLE,
                                 CEditLayerDlg::IDC_LOCKED,
                                 CEditLayerDlg::IDC_COLOR_HEADING,
                                 CEditLayerDlg::IDC_WIDTH_HEADING,
                                 CEditLayerDlg::IDC_STYLE_HEADING,
                                 CEditLayerDlg::IDC_REMARKS_HEADING};

// The layers besides "Part" that every job has and the program fills itself.
bool IsStandardLayerName(const QString& name)
{
    return name == PICTURE_LAYER_NAME || name == VECTOR_LAYER_NAME || name == TEMP_LAYER_NAME;
}
} // namespace

// m_layers is a reference, so every change lands in the caller's list.
CEditLayerDlg::CEditLayerDlg(LayerList& layers, QWidget* parent) : CBoldFontDialog(IDD, parent), m_layers(layers)
{
    m_layerCombo = MakeControl<QComboBox>(IDC_LAYER);
    m_colorCombo = MakeControl<CColorCombo>(IDC_COLOR);
    m_widthCombo = MakeControl<CPenWidthCombo>(IDC_WIDTH);
    m_styleCombo = MakeControl<CLineStyleCombo>(IDC_STYLE);
    m_transparencyEdit = MakeControl<CNumberEdit>(IDC_TRANSPARENCY);
    m_visibleCheck = MakeCheckBox(IDC_VISIBLE);
    m_pickableCheck = MakeCheckBox(IDC_PICKABLE);
    m_lockedCheck = MakeCheckBox(IDC_LOCKED);
    m_remarksEdit = MakeControl<QLineEdit>(IDC_REMARKS);
    QPushButton* addNew = MakeButton(IDC_ADD_NEW);
    m_deleteButton = MakeButton(IDC_DELETE);
    // Wide enough for long layer names and for the pictures of the values.
    for (QComboBox* combo : std::initializer_list<QComboBox*>{m_layerCombo, m_colorCombo, m_widthCombo, m_styleCombo})
        combo->setMinimumContentsLength(COMBO_CHARACTERS);
    // activated fires only on a user choice, so the setCurrentIndex calls in ShowLayer never
    // re-enter OnSelChangeLayer.
    connect(m_layerCombo, &QComboBox::activated, this, &CEditLayerDlg::OnSelChangeLayer);
    connect(addNew, &QPushButton::clicked, this, &CEditLayerDlg::OnAddNew);
    connect(m_deleteButton, &QPushButton::clicked, this, &CEditLayerDlg::OnDeleteLayer);

    auto* transparency = new QHBoxLayout;
    transparency->addWidget(m_transparencyEdit);
    transparency->addWidget(MakeLabel(QStringLiteral("unit:%1").arg(IDC_TRANSPARENCY)));
    auto* grid = new QGridLayout;
    grid->addWidget(MakeLabel(IDC_LAYER_HEADING), 0, 0);
    grid->addWidget(m_layerCombo, 1, 0);
    grid->addWidget(MakeLabel(IDC_COLOR_HEADING), 0, 1);
    grid->addWidget(m_colorCombo, 1, 1);
    grid->addWidget(MakeLabel(IDC_WIDTH_HEADING), 2, 0);
    grid->addWidget(m_widthCombo, 3, 0);
    grid->addWidget(MakeLabel(IDC_STYLE_HEADING), 2, 1);
    grid->addWidget(m_styleCombo, 3, 1);
    grid->addWidget(MakeLabel(IDC_TRANSPARENCY_HEADING), 4, 0);
    grid->addLayout(transparency, 5, 0);
    auto* flags = new QHBoxLayout;
    flags->addWidget(m_visibleCheck);
    flags->addWidget(m_pickableCheck);
    flags->addWidget(m_lockedCheck);
    flags->addStretch();
    grid->addLayout(flags, 6, 0, 1, 2);
    grid->addWidget(MakeLabel(IDC_REMARKS_HEADING), 7, 0);
    grid->addWidget(m_remarksEdit, 8, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addNew);
    buttons->addWidget(m_deleteButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addLayout(MakeOkCancelRow());
    // Esc still cancels; the button itself is not offered.
    Control<QPushButton>(2)->hide();
}

// The value combos are cleared before each refill so that no entry is listed twice. FillLayerCombo
// also sets m_shown to the first listed layer before the base OnInitDialog runs.
void CEditLayerDlg::OnInitDialog()
{
    m_widthCombo->clear();
    m_widthCombo->AddPenWidths();
    m_styleCombo->clear();
    m_styleCombo->AddLineStyles();
    m_colorCombo->clear();
    m_colorCombo->AddColors();
    FillLayerCombo();
    CBoldFontDialog::OnInitDialog();
    for (const int id : BOLD_CONTROLS)
        SetBoldFont(id);
}

void CEditLayerDlg::LoadData()
{
    ShowLayer(m_shown);
}

// A layer whose transparency does not read keeps the dialog open, with that layer still shown.
void CEditLayerDlg::OnOK()
{
    if (StoreLayer(m_shown))
        CBoldFontDialog::OnOK();
}

void CEditLayerDlg::OnSelChangeLayer(int item)
{
    // A layer whose values cannot be stored stays shown, to be put right.
    if (!StoreLayer(m_shown)) {
        // Combo rows and list indices can differ, so the row is found by the index stored as its
        // data.
        m_layerCombo->setCurrentIndex(m_layerCombo->findData(m_shown));
        return;
    }
    m_shown = m_layerCombo->itemData(item).toInt();
    ShowLayer(m_shown);
}

void CEditLayerDlg::OnAddNew()
{
    // The shown layer is stored first, so its edits are kept when the new layer takes its place.
    if (!StoreLayer(m_shown))
        return;
    CNameDlg dialog(NEW_LAYER_CAPTION, QString(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.GetName().trimmed();
    // A name that is blank after trimming ends quietly. A name that matches any existing layer,
    // ignoring case, is refused with a message.
    if (name.isEmpty())
        return;
    if (IsNameInUse(name)) {
        ShowMessage(IDS_LAYER_NAME_IN_USE, {name});
        return;
    }
    // A layer the user adds is meant to be drawn on at once, in a colour that shows on
    // the drawing area (a new layer's own colour 0 is black on black).
    auto layer = std::make_unique<CLayer>();
    layer->SetName(name);
    // The width and style stay as the new layer's defaults; only the colour is set.
    layer->SetProp(PART_LAYER_COLOR, layer->GetProp().GetWidth(), layer->GetProp().GetStyle());
    layer->SetInternal(false);
    layer->SetLocked(false);
    layer->SetVisible(true);
    layer->SetPickable(true);
    m_layers.push_back(std::move(layer));
    // The new layer is last, so its index is size - 1. The combo gets one row with that index as
    // data and is not refilled.
    m_shown = int(m_layers.size()) - 1;
    m_layerCombo->addItem(name, m_shown);
    ShowLayer(m_shown);
}

void CEditLayerDlg::OnDeleteLayer()
{
    // LayerAt gives null for -1, so nothing happens when no layer is shown.
    const CLayer* layer = LayerAt(m_shown);
    if (!layer)
        return;
    if (const int refusal = DeleteRefusal(*layer)) {
        ShowMessage(refusal);
        return;
    }
    // Erasing shifts the later layers down one index, so the combo is rebuilt to renew every row's
    // data. The first listed layer becomes the shown one.
    m_layers.erase(m_layers.begin() + m_shown);
    FillLayerCombo();
    ShowLayer(m_shown);
}

// The checks run in order: internal or standard layers, then the Part layer, then any layer still
// holding entities. A result of 0 allows the delete. For example, an empty layer the user added
// gives 0, while an empty, non-internal Part layer gives IDS_PART_LAYER_UNDELETABLE.
int CEditLayerDlg::DeleteRefusal(const CLayer& layer)
{
    if (layer.IsInternal() || IsStandardLayerName(layer.GetName()))
        return IDS_DEFAULT_LAYER_UNDELETABLE;
    if (layer.GetName() == PART_LAYER_NAME)
        return IDS_PART_LAYER_UNDELETABLE;
    if (layer.GetCount() > 0)
        return IDS_LAYER_NOT_EMPTY;
    return 0;
}

void CEditLayerDlg::FillLayerCombo()
{
    m_layerCombo->clear();
    for (const int i : ListedLayerIndices(m_layers))
        m_layerCombo->addItem(m_layers[std::size_t(i)]->GetName().trimmed(), i);
    // When no layer is listed, m_shown is -1 and ShowLayer disables the controls.
    m_shown = m_layerCombo->count() > 0 ? m_layerCombo->itemData(0).toInt() : -1;
}

void CEditLayerDlg::ShowLayer(int index)
{
    // findData answers -1 for an index not listed, which leaves the combo with no selection.
    m_layerCombo->setCurrentIndex(m_layerCombo->findData(index));
    const CLayer* layer = LayerAt(index);
    for (QWidget* control : std::initializer_list<QWidget*>{m_colorCombo, m_widthCombo, m_styleCombo,
                                                            m_transparencyEdit, m_visibleCheck, m_pickableCheck,
                                                            m_lockedCheck, m_remarksEdit, m_deleteButton})
        control->setEnabled(layer != nullptr);
    // A value the lists do not offer shows as no selection and is kept when stored.
    for (COwnerDrawCombo* combo : std::initializer_list<COwnerDrawCombo*>{m_colorCombo, m_widthCombo, m_styleCombo})
        combo->setCurrentIndex(-1);
    // With no layer, the remaining controls are blanked so that no old values stay visible.
    if (!layer) {
        m_transparencyEdit->clear();
        m_remarksEdit->clear();
        for (QCheckBox* check : {m_visibleCheck, m_pickableCheck, m_lockedCheck})
            check->setChecked(false);
        return;
    }
    const CEntProp& prop = layer->GetProp();
    m_colorCombo->SelectByData(quint32(prop.GetColor()));
    m_widthCombo->SelectByData(quint32(prop.GetWidth()));
    m_styleCombo->SelectByData(quint32(prop.GetStyle()));
    m_visibleCheck->setChecked(layer->IsVisible());
    m_pickableCheck->setChecked(layer->IsPickable());
    m_lockedCheck->setChecked(layer->IsLocked());
    m_transparencyEdit->setText(FormatDouble(layer->GetTransparency()));
    m_remarksEdit->setText(layer->GetRemarks());
}

// Returns true when no layer is shown, so callers can go on. Returns false only when the
// transparency fails SaveInt, before anything is written. Any int value is accepted.
bool CEditLayerDlg::StoreLayer(int index)
{
    CLayer* layer = LayerAt(index);
    if (!layer)
        return true;
    int transparency = 0;
    if (!SaveInt(m_transparencyEdit, transparency, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
        return false;
    const CEntProp& prop = layer->GetProp();
    // When a combo has no selection, the layer's current value is passed back. prop is read before
    // SetProp, so all three fall back to the old values.
    const auto selected = [](const COwnerDrawCombo* combo, int kept) {
        return combo->SelectedData() ? int(*combo->SelectedData()) : kept;
    };
    layer->SetProp(selected(m_colorCombo, prop.GetColor()), selected(m_widthCombo, prop.GetWidth()),
                   selected(m_styleCombo, prop.GetStyle()));
    layer->SetTransparency(transparency);
    layer->SetRemarks(m_remarksEdit->text());
    layer->SetVisible(m_visibleCheck->isChecked());
    layer->SetPickable(m_pickableCheck->isChecked());
    layer->SetLocked(m_lockedCheck->isChecked());
    return true;
}

// Stored names are trimmed before the case-insensitive comparison. For example, a stored " Walls "
// matches "walls".
bool CEditLayerDlg::IsNameInUse(const QString& name) const
{
    return std::any_of(m_layers.begin(), m_layers.end(), [&name](const auto& layer) {
        return layer->GetName().trimmed().compare(name, Qt::CaseInsensitive) == 0;
    });
}

// Any index outside the list, -1 included, gives null rather than reaching into m_layers.
CLayer* CEditLayerDlg::LayerAt(int index) const
{
    return index >= 0 && index < int(m_layers.size()) ? m_layers[std::size_t(index)].get() : nullptr;
}

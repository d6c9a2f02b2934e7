/*
 * Collects, for the selection filter, the checked layers, the checked entity types and the
 * measurement conditions. LoadData fills both check lists with every row checked. Add and Remove
 * end through EndWith, which closes the dialog with their result only when SaveData reads the
 * grids. SaveData validates the conditions first, then reads each grid only when it is modified,
 * converting length values from the display unit.
 */
#include "view/dialogs/filterselectiondlg.h"

#include "document/kestrovadoc.h"
#include "entities/layer.h"
#include "foundation/grids/editgridwnd.h"
#include "foundation/grids/gridupdateguard.h"
#include "foundation/nametable.h"
#include "foundation/numbertext.h"
#include "foundation/units.h"
#include "platform/messages.h"
#include "resources/stringids.h"
#include "view/dialogs/filterchoices.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A grid of names with a check box each: the names cannot be changed, rows neither
// deleted nor appended.
CEditGridWnd* MakeCheckListGrid(int controlId, const QString& layout, QWidget* parent)
{
    auto* grid = new CEditGridWnd(controlId, layout, parent);
    grid->SetCanDeleteRows(false);
    grid->SetCanAppendRows(false);
    CGridStyle names;
    names.readOnly = true;
    names.background = GRID_READ_ONLY_GREY;
    grid->Model().SetColumnStyle(1, names);
    return grid;
}

// Fills the grid with one checked row per name.
void FillCheckList(CEditGridWnd& grid, const QStringList& names)
{
    {
        CGridUpdateGuard guard(grid);
        grid.SetRowCount(int(names.size()));
        for (int row = 1; row <= int(names.size()); ++row) {
            grid.SetValue(row, 1, names[row - 1]);
            // Column 2 holds the check box; "1" is checked.
            grid.SetValue(row, 2, QStringLiteral("1"));
        }
        grid.Model().ClearUndo();
    }
    grid.SetCurrentCell(1, 1);
    // Marked modified so SaveData reads the check lists even when the user changes nothing, giving
    // every row.
    grid.SetModified(true);
}
} // namespace

CFilterSelectionDlg::CFilterSelectionDlg(const CKestrovaDoc* job, QWidget* parent)
    : CBoldFontDialog(IDD, parent), m_job(job),
      m_layerGrid(MakeCheckListGrid(IDC_LAYER_GRID, QStringLiteral("IDR_LAYER_SEL_OGL"), this)),
      m_typeGrid(MakeCheckListGrid(IDC_TYPE_GRID, QStringLiteral("IDR_ENT_TYPE_SEL_OGL"), this)),
      m_conditionGrid(new CEditGridWnd(IDC_CONDITION_GRID, QStringLiteral("IDR_FILTER_OGL"), this))
{
    m_conditionGrid->SetCanDeleteRows(true);
    m_conditionGrid->SetCanAppendRows(true);
    m_conditionGrid->SetExpressionColumn(COL_VALUE, true, false);

    QPushButton* add = MakeButton(IDC_ADD);
    QPushButton* remove = MakeButton(IDC_REMOVE);
    QPushButton* close = MakeButton(1);
    close->setDefault(true);
    // Add and Remove close the dialog only when SaveData succeeds; otherwise it stays open on the
    // reported gap.
    connect(add, &QPushButton::clicked, this, [this] { EndWith(FILTER_ADD); });
    connect(remove, &QPushButton::clicked, this, [this] { EndWith(FILTER_REMOVE); });
    connect(close, &QPushButton::clicked, this, &CFilterSelectionDlg::accept);

    auto* grids = new QGridLayout;
    grids->addWidget(MakeLabel(LabelFor(IDC_LAYER_GRID)), 0, 0);
    grids->addWidget(MakeLabel(LabelFor(IDC_TYPE_GRID)), 0, 1);
    grids->addWidget(m_layerGrid, 1, 0);
    grids->addWidget(m_typeGrid, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grids);
    layout->addWidget(MakeLabel(LabelFor(IDC_CONDITION_GRID)));
    layout->addWidget(m_conditionGrid);
    layout->addLayout(buttons);
    resize(620, 520);
}

void CFilterSelectionDlg::OnInitDialog()
{
    QStringList choices;
    // The one list is reused: each call replaces its contents before it goes to its column.
    GetFilterPropertyNames(choices);
    m_conditionGrid->SetColumnChoiceList(choices, GRID_CTRL_CHOICE_LIST, COL_PROPERTY, COL_PROPERTY);
    GetFilterConditions(choices);
    m_conditionGrid->SetColumnChoiceList(choices, GRID_CTRL_CHOICE_LIST, COL_CONDITION, COL_CONDITION);
    GetFilterOperations(choices);
    m_conditionGrid->SetColumnChoiceList(choices, GRID_CTRL_CHOICE_LIST, COL_OPERATION, COL_OPERATION);
    CBoldFontDialog::OnInitDialog();
}

void CFilterSelectionDlg::LoadData()
{
    QStringList layers;
    m_layerRows.clear();
    if (m_job) {
        // SaveData reads m_layerRows[i] for grid row i + 1, so the names and the indices must come
        // in the same order; without a job both stay empty and the grid has no rows.
        CollectLayerNames(m_job->GetLayers(), layers);
        m_layerRows = ListedLayerIndices(m_job->GetLayers());
    }
    FillCheckList(*m_layerGrid, layers);
    QStringList types;
    FillNameArray(g_filterEntityTypes, types);
    FillCheckList(*m_typeGrid, types);
    m_conditionGrid->SetCurrentCell(1, 1);
}

bool CFilterSelectionDlg::ValidateConditions()
{
    const int rows = m_conditionGrid->GetRowCount();
    // A single row, or none, is not checked here; ReadConditions skips a row without a property.
    if (rows <= 1)
        return true;
    for (int col : {COL_PROPERTY, COL_CONDITION, COL_VALUE}) {
        if (m_conditionGrid->FindEmptyCell(col))
            return false;
    }
    // The last row joins nothing after it, so it needs no operation. Example: with 3 rows, rows 1
    // and 2 need one.
    for (int row = 1; row < rows; ++row) {
        if (m_conditionGrid->GetValue(row, COL_OPERATION).trimmed().isEmpty()) {
            m_conditionGrid->SetCurrentCell(row, COL_OPERATION);
            m_conditionGrid->setFocus();
            ShowMessage(IDS_FILTER_OPERATION_EMPTY);
            return false;
        }
    }
    return true;
}

bool CFilterSelectionDlg::SaveData()
{
    if (!ValidateConditions())
        return false;
    m_layers.clear();
    m_layerIndices.clear();
    m_types.clear();
    m_conditions.clear();
    if (m_layerGrid->IsModified()) {
        // CheckedRows answers rows from 0: row 0 names grid row 1, whose layer index is
        // m_layerRows[0].
        for (const int row : CheckedRows(*m_layerGrid)) {
            m_layers.append(m_layerGrid->GetValue(row + 1, 1));
            m_layerIndices.push_back(m_layerRows[std::size_t(row)]);
        }
    }
    if (m_typeGrid->IsModified()) {
        for (const int row : CheckedRows(*m_typeGrid))
            m_types.append(m_typeGrid->GetValue(row + 1, 1));
    }
    // An unmodified condition grid gives no conditions.
    return !m_conditionGrid->IsModified() || ReadConditions();
}

std::vector<int> CFilterSelectionDlg::CheckedRows(CEditGridWnd& grid)
{
    // Stores the pending edit first so a box just clicked is counted.
    grid.StoreEdit();
    std::vector<int> rows;
    for (int row = 1; row <= grid.GetRowCount(); ++row) {
        // Any value that parses to a nonzero number counts as checked.
        if (ParseDouble(grid.GetValue(row, 2)) != 0.0)
            rows.push_back(row - 1);
    }
    return rows;
}

bool CFilterSelectionDlg::ReadConditions()
{
    m_conditionGrid->StoreEdit();
    for (int row = 1; row <= m_conditionGrid->GetRowCount(); ++row) {
        CFilterCondition condition;
        condition.property = m_conditionGrid->GetValue(row, COL_PROPERTY);
        if (condition.property.isEmpty())
            continue;
        condition.condition = m_conditionGrid->GetValue(row, COL_CONDITION);
        condition.operation = m_conditionGrid->GetValue(row, COL_OPERATION);
        // A value that is no number ends the read with false, keeping the dialog open.
        if (!m_conditionGrid->ReadNumberCell(row, COL_VALUE, condition.value))
            return false;
        // Lengths are typed in the display unit; angles are degrees in any unit.
        if (IsFilterLengthProperty(condition.property))
            condition.value = FromDisplayLength(condition.value);
        m_conditions.push_back(condition);
    }
    return true;
}

void CFilterSelectionDlg::EndWith(int result)
{
    // done runs only when SaveData succeeds.
    if (SaveData())
        done(result);
}

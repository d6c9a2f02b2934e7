/*
 * Table model holding each cell's text in a list per row, addressed by 1-based rows and columns on
 * top of Qt's 0-based indexes. A cell's style is its column style with its cell style laid over
 * it, and that style decides how data, setData and flags present the cell. Cell edits and row
 * removals are recorded as steps; between BeginTransaction and the outermost CommitTransaction
 * they form one undo entry, and otherwise each step is its own. Undo and Redo replay entries
 * through calls that record nothing.
 */
#include "foundation/grids/gridmodel.h"

#include "foundation/grids/sleneditctrl.h"
#include "foundation/numbertext.h"

#include <algorithm>

CGridModel::CGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void CGridModel::SetRowCount(int rows)
{
    // Negative counts act as 0. Shrinking from 5 to 3 rows removes rows 4 to 5 through RemoveRows,
    // so the removal is undoable inside a transaction.
    rows = std::max(rows, 0);
    const int old = GetRowCount();
    if (rows > old) {
        beginInsertRows({}, old, rows - 1);
        m_cells.resize(std::size_t(rows), QStringList(GetColCount(), QString()));
        endInsertRows();
    } else if (rows < old) {
        RemoveRows(rows + 1, old);
    }
}

void CGridModel::SetColCount(int cols)
{
    cols = std::max(cols, 0);
    const int old = GetColCount();
    if (cols == old)
        return;
    if (cols > old)
        beginInsertColumns({}, old, cols - 1);
    else
        beginRemoveColumns({}, cols, old - 1);
    // Headers and every row are resized together so that row lengths keep matching the column
    // count.
    m_headers.resize(cols);
    for (QStringList& row : m_cells)
        row.resize(cols);
    if (cols > old)
        endInsertColumns();
    else
        endRemoveColumns();
}

void CGridModel::RemoveRows(int first, int last)
{
    // The range is clipped to the existing rows; an empty range does nothing.
    first = std::max(first, 1);
    last = std::min(last, GetRowCount());
    if (first > last)
        return;
    // Only inside a transaction is the removal recorded, with the rows' texts and cell styles
    // copied before TakeRows erases them; outside one it cannot be undone.
    if (m_transactionDepth > 0) {
        RowsRemoved removed{first, {m_cells.begin() + (first - 1), m_cells.begin() + last}, {}};
        for (const auto& [cell, style] : m_cellStyles) {
            if (cell.first >= first && cell.first <= last)
                removed.styles.emplace(cell, style);
        }
        Record(std::move(removed));
    }
    TakeRows(first, last);
}

void CGridModel::TakeRows(int first, int last)
{
    beginRemoveRows({}, first - 1, last - 1);
    m_cells.erase(m_cells.begin() + (first - 1), m_cells.begin() + last);
    // Cell styles move with their rows.
    std::map<std::pair<int, int>, CGridStyle> kept;
    // Removing rows 3 to 4 drops their styles and moves a style at row 6 up to row 4.
    const int removed = last - first + 1;
    for (const auto& [cell, style] : m_cellStyles) {
        if (cell.first < first)
            kept.emplace(cell, style);
        else if (cell.first > last)
            kept.emplace(std::make_pair(cell.first - removed, cell.second), style);
    }
    m_cellStyles = std::move(kept);
    endRemoveRows();
}

void CGridModel::RestoreRows(const RowsRemoved& rows)
{
    const int count = int(rows.cells.size());
    // Covers 0-based rows first-1 to first+count-2: restoring 2 rows at row 3 inserts 0-based rows
    // 2 and 3.
    beginInsertRows({}, rows.first - 1, rows.first + count - 2);
    m_cells.insert(m_cells.begin() + (rows.first - 1), rows.cells.begin(), rows.cells.end());
    std::map<std::pair<int, int>, CGridStyle> moved;
    // Styles at or below the restore point move down by count first, so the saved styles go back
    // onto rows that hold none.
    for (const auto& [cell, style] : m_cellStyles)
        moved.emplace(std::make_pair(cell.first >= rows.first ? cell.first + count : cell.first, cell.second), style);
    moved.insert(rows.styles.begin(), rows.styles.end());
    m_cellStyles = std::move(moved);
    endInsertRows();
}

QString CGridModel::GetHeader(int col) const
{
    return col >= 1 && col <= GetColCount() ? m_headers.at(col - 1) : QString();
}

void CGridModel::SetHeader(int col, const QString& text)
{
    if (col < 1 || col > GetColCount())
        return;
    m_headers[col - 1] = text;
    emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
}

bool CGridModel::IsCell(int row, int col) const
{
    return row >= 1 && row <= GetRowCount() && col >= 1 && col <= GetColCount();
}

QString CGridModel::GetValue(int row, int col) const
{
    return IsCell(row, col) ? m_cells[std::size_t(row - 1)].at(col - 1) : QString();
}

bool CGridModel::SetValue(int row, int col, const QString& value)
{
    // Refuses cells outside the grid, and read-only cells while m_protectReadOnly is set;
    // otherwise it records the old and new text, even when they are equal.
    if (!IsCell(row, col) || (m_protectReadOnly && GetStyle(row, col).IsReadOnly()))
        return false;
    Record(CellChange{row, col, GetValue(row, col), value});
    StoreValue(row, col, value);
    return true;
}

void CGridModel::Record(std::variant<CellChange, RowsRemoved> change)
{
    // Any new change discards the redo history.
    m_redo.clear();
    // Inside a transaction the step joins the open group; outside one, it becomes a one-step undo
    // entry.
    if (m_transactionDepth > 0)
        m_open.push_back(std::move(change));
    else
        m_undo.push_back({std::move(change)});
}

void CGridModel::StoreValue(int row, int col, const QString& value)
{
    // There is no bounds check here: both callers confirm the cell exists first.
    m_cells[std::size_t(row - 1)][col - 1] = value;
    const QModelIndex cell = index(row - 1, col - 1);
    emit dataChanged(cell, cell);
    emit CellModified(row, col);
}

QString CGridModel::GetDisplayText(int row, int col, const QString& value) const
{
    const CGridStyle style = GetStyle(row, col);
    if (style.IsLengthOrArea())
        return CSLenEditCtrl::DisplayText(value, style.IsAreaCell());
    return value;
}

CGridStyle CGridModel::GetStyle(int row, int col) const
{
    CGridStyle style;
    if (const auto column = m_columnStyles.find(col); column != m_columnStyles.end())
        style.Override(column->second);
    // The cell style is applied after the column style.
    if (const auto cell = m_cellStyles.find({row, col}); cell != m_cellStyles.end())
        style.Override(cell->second);
    return style;
}

void CGridModel::SetColumnStyle(int col, const CGridStyle& style)
{
    // Successive calls accumulate through Override. The style is kept even for a column beyond the
    // grid, and a repaint is signalled only when that column exists and has rows.
    m_columnStyles[col].Override(style);
    if (GetRowCount() > 0 && col >= 1 && col <= GetColCount())
        emit dataChanged(index(0, col - 1), index(GetRowCount() - 1, col - 1));
}

void CGridModel::SetCellStyle(int row, int col, const CGridStyle& style)
{
    if (!IsCell(row, col))
        return;
    m_cellStyles[{row, col}].Override(style);
    const QModelIndex cell = index(row - 1, col - 1);
    emit dataChanged(cell, cell);
}

void CGridModel::BeginTransaction()
{
    ++m_transactionDepth;
}

void CGridModel::CommitTransaction()
{
    // A commit without an open transaction is ignored, and a nested commit only lowers the depth;
    // only the outermost commit closes the group.
    if (m_transactionDepth == 0 || --m_transactionDepth > 0)
        return;
    if (!m_open.empty())
        m_undo.push_back(std::move(m_open));
    m_open.clear();
}

bool CGridModel::Replay(const Transaction& transaction, bool undo)
{
    bool applied = false;
    // Replay writes through StoreValue, RestoreRows and TakeRows, so it records no new steps and
    // leaves the redo list intact.
    const auto apply = [&](const std::variant<CellChange, RowsRemoved>& step) {
        if (const auto* cell = std::get_if<CellChange>(&step)) {
            if (IsCell(cell->row, cell->col)) {
                StoreValue(cell->row, cell->col, undo ? cell->before : cell->after);
                applied = true;
            }
        } else {
            const auto& rows = std::get<RowsRemoved>(step);
            if (undo)
                RestoreRows(rows);
            else
                TakeRows(rows.first, rows.first + int(rows.cells.size()) - 1);
            applied = true;
        }
    };
    // Undo walks the steps backwards so that a later step is undone before an earlier one it
    // depends on.
    if (undo)
        std::for_each(transaction.rbegin(), transaction.rend(), apply);
    else
        std::for_each(transaction.begin(), transaction.end(), apply);
    return applied;
}

bool CGridModel::Undo()
{
    if (m_undo.empty())
        return false;
    Transaction last = std::move(m_undo.back());
    m_undo.pop_back();
    // The entry moves to the redo list even when none of its steps could be applied.
    Replay(last, true);
    m_redo.push_back(std::move(last));
    return true;
}

bool CGridModel::Redo()
{
    if (m_redo.empty())
        return false;
    Transaction next = std::move(m_redo.back());
    m_redo.pop_back();
    Replay(next, false);
    m_undo.push_back(std::move(next));
    return true;
}

void CGridModel::ClearUndo()
{
    m_undo.clear();
    m_redo.clear();
}

int CGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : GetRowCount();
}

int CGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : GetColCount();
}

QVariant CGridModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row() + 1;
    const int col = index.column() + 1;
    if (!index.isValid() || !IsCell(row, col))
        return {};
    const CGridStyle style = GetStyle(row, col);
    const bool checkBox = style.GetControl() == GRID_CTRL_CHECKBOX;
    switch (role) {
    case Qt::DisplayRole:
        // Check-box cells show no text, only their check state.
        return checkBox ? QVariant() : QVariant(GetDisplayText(row, col));
    case Qt::EditRole:
        return GetDisplayText(row, col);
    case Qt::CheckStateRole:
        if (!checkBox)
            return {};
        // A check box is checked when its stored text reads as any non-zero number.
        return ParseDouble(GetValue(row, col)) != 0.0 ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
        return style.background ? QVariant(*style.background) : QVariant();
    default:
        return {};
    }
}

bool CGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int row = index.row() + 1;
    const int col = index.column() + 1;
    if (!index.isValid() || !IsCell(row, col))
        return false;
    const CGridStyle style = GetStyle(row, col);
    if (role == Qt::CheckStateRole) {
        const bool checked = value.toInt() == Qt::Checked;
        return SetValue(row, col, checked ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    // An editor closed without a change keeps the value at its full precision.
    if (text == GetDisplayText(row, col))
        return true;
    if (style.IsLengthOrArea())
        return SetValue(row, col, CSLenEditCtrl::ValueFromText(text, style.IsAreaCell()));
    return SetValue(row, col, text);
}

QVariant CGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return GetHeader(section + 1);
}

Qt::ItemFlags CGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const CGridStyle style = GetStyle(index.row() + 1, index.column() + 1);
    // Read-only cells stay selectable but are neither editable nor checkable; check-box cells are
    // checked rather than edited.
    if (style.IsReadOnly())
        return flags;
    if (style.GetControl() == GRID_CTRL_CHECKBOX)
        return flags | Qt::ItemIsUserCheckable;
    return flags | Qt::ItemIsEditable;
}

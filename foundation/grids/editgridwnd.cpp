/*
 * A QTableView over a CGridModel that applies a dialog's table-editing rules and reports each cell
 * event to its owner through Notify with the control id. Callers use 1-based rows and columns, and
 * each method converts these to the view's 0-based indexes. Input comes in through key, mouse and
 * menu handlers and through Tab rules. Most changes go to the model inside transactions. The
 * model's CellModified signal flows back through OnCellModified to mark the grid modified and
 * notify. A replacement selection model announces GN_CELL_CHANGING before the current cell moves,
 * and currentChanged announces the move afterwards. Nesting counters, m_quietCellChanges and
 * m_deleteAllowed are the shared flags that stop repeated notices or carry an owner's veto.
 */
#include "foundation/grids/editgridwnd.h"
#include "foundation/grids/gridfontface.h"

#include "foundation/grids/expressiondlg.h"
#include "foundation/grids/gridcontrolfactory.h"
#include "foundation/grids/gridlayout.h"
#include "foundation/grids/sleneditctrl.h"
#include "foundation/numbertext.h"
#include "platform/messages.h"
#include "platform/resources.h"
#include "resources/commandids.h"
#include "resources/stringids.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>
#include <map>

// Tells the grid before its current cell moves, which a plain selection model cannot.
class CGridSelectionModel : public QItemSelectionModel {
public:
    // The grid is the Qt parent, so this model is deleted with the grid, and the reference stays
    // valid for its whole life.
    CGridSelectionModel(QAbstractItemModel* model, CEditGridWnd& grid) : QItemSelectionModel(model, &grid), m_grid(grid) {}

    // Keys, clicks and SetCurrentCell all set the current index through here. The owner therefore
    // hears GN_CELL_CHANGING while the old cell is still current, before Qt moves it.
    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override
    {
        m_grid.AboutToChangeCell(index);
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    CEditGridWnd& m_grid;
};

namespace {

// Whether the widget is the grid or lies inside it, popups of its editors included.
bool IsInside(const QWidget* widget, const QWidget* grid)
{
    // Walks up the parent chain. A null widget, for example when focus leaves the application,
    // ends the loop and counts as outside.
    for (; widget; widget = widget->parentWidget()) {
        if (widget == grid)
            return true;
    }
    return false;
}

} // namespace

CEditGridWnd::CEditGridWnd(int controlId, const QString& layoutName, QWidget* parent)
    : QTableView(parent), m_factory(new CGridControlFactory(this)), m_controlId(controlId)
{
    // The control id as text, so control 1042 gives the objectName "1042".
    setObjectName(QString::number(controlId));
    setModel(&m_model);
    // setModel created a default selection model. setSelectionModel does not delete the one it
    // replaces, so the plain one is freed by hand once the grid's model is installed.
    QItemSelectionModel* plain = selectionModel();
    setSelectionModel(new CGridSelectionModel(&m_model, *this));
    delete plain;
    setItemDelegate(m_factory);
    // AnyKeyPressed lets typing start an edit. SetReadOnly(false) restores these same triggers.
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setTabKeyNavigation(true);
    connect(&m_model, &CGridModel::CellModified, this, &CEditGridWnd::OnCellModified);
    // Focus changes across the whole application are watched so that focus moving into a cell
    // editor, a child of the grid, still counts as inside.
    connect(qApp, &QApplication::focusChanged, this, &CEditGridWnd::OnFocusChanged);
    LoadLayout(layoutName);
    QString face;
    if (GetGridFontFace(face)) {
        QFont cells = font();
        cells.setFamily(face);
        setFont(cells);
    }
}

// Signals are blocked so the owner receives no Notify during destruction. The disconnects keep
// focus changes and model signals from reaching a grid that is partly destroyed.
CEditGridWnd::~CEditGridWnd()
{
    // The owner hears nothing of the grid's own teardown.
    blockSignals(true);
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(&m_model, nullptr, this, nullptr);
}

void CEditGridWnd::LoadLayout(const QString& layoutName)
{
    // Without a stored layout the grid keeps no columns and no rows.
    const std::optional<CGridLayout> layout = LoadGridLayout(layoutName);
    if (!layout)
        return;
    m_model.SetColCount(int(layout->columns.size()));
    for (int col = 1; col <= int(layout->columns.size()); ++col) {
        // Layout entries are 0-based while the model's columns are 1-based: column 1 reads entry 0
        // and sets the width of view column 0.
        const CGridLayout::Column& column = layout->columns[std::size_t(col - 1)];
        m_model.SetHeader(col, TranslateGridHeader(column.header));
        // Only columns with a non-edit control get a style. Edit columns keep the model's default.
        if (column.control != GRID_CTRL_EDIT) {
            CGridStyle style;
            style.control = column.control;
            m_model.SetColumnStyle(col, style);
        }
        // A width of 0 or less leaves the view's default width.
        if (column.width > 0)
            setColumnWidth(col - 1, column.width);
    }
    m_model.SetRowCount(layout->rows);
}

void CEditGridWnd::SetReadOnly(bool on)
{
    m_readOnly = on;
    // This only stops editors from opening. Paste, cut, delete and append check m_readOnly
    // themselves.
    setEditTriggers(on ? NoEditTriggers : DoubleClicked | EditKeyPressed | AnyKeyPressed);
}

void CEditGridWnd::SetExpressionColumn(int col, bool evaluate, bool format)
{
    // Only adds. Passing false never removes a column from either set.
    if (evaluate)
        m_evaluateColumns.insert(col);
    if (format)
        m_formatColumns.insert(col);
}

void CEditGridWnd::GetExpressionColumn(int col, bool& evaluate, bool& format) const
{
    evaluate = m_evaluateColumns.count(col) != 0;
    format = m_formatColumns.count(col) != 0;
}

void CEditGridWnd::Send(int code)
{
    emit Notify(m_controlId, code);
}

void CEditGridWnd::Record(int row, int col)
{
    // Stored just before Send, so an owner can read GetLastCellRow and GetLastCellCol inside its
    // handler.
    m_lastRow = row;
    m_lastCol = col;
}

void CEditGridWnd::OnCellModified(int row, int col)
{
    // The grid is marked modified even while quiet. Only the notice is held back.
    m_modified = true;
    if (m_quietCellChanges)
        return;
    Record(row, col);
    Send(GN_CELL_MODIFIED);
}

void CEditGridWnd::OnFocusChanged(QWidget*, QWidget* now)
{
    const bool inside = IsInside(now, this);
    if (inside && !m_active) {
        m_active = true;
        Send(GN_ACTIVATED);
    } else if (!inside && m_active) {
        m_active = false;
        // The editor's text is stored before GN_DEACTIVATED, so an owner that reads the grid on
        // that notice sees what was typed.
        StoreEdit();
        Send(GN_DEACTIVATED);
    }
}

std::pair<int, int> CEditGridWnd::GetCurrentCell() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return {0, 0};
    // Converts the view's 0-based indexes, so model row 0 is reported as row 1.
    return {current.row() + 1, current.column() + 1};
}

void CEditGridWnd::SetCurrentCell(int row, int col)
{
    // Row or column 0, or anything past the end, gives an invalid index and is ignored.
    const QModelIndex cell = m_model.index(row - 1, col - 1);
    if (!cell.isValid())
        return;
    // Goes through CGridSelectionModel, so GN_CELL_CHANGING precedes the move and currentChanged
    // then sends the moved notices.
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    scrollTo(cell);
}

void CEditGridWnd::StoreEdit()
{
    // Only an editor open on the current cell is committed. It is closed with NoHint so closing it
    // does not move the current cell.
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void CEditGridWnd::AboutToChangeCell(const QModelIndex& next)
{
    // A handler that moves the cell while handling GN_CELL_CHANGING does not trigger another
    // GN_CELL_CHANGING. A move to an invalid index or to the same cell sends nothing.
    if (m_changingNesting > 0 || !next.isValid() || next == currentIndex())
        return;
    ++m_changingNesting;
    Send(GN_CELL_CHANGING);
    --m_changingNesting;
}

void CEditGridWnd::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The base class updates the view first, so handlers see the new cell as current.
    QTableView::currentChanged(current, previous);
    if (m_movedNesting > 0 || !current.isValid())
        return;
    ++m_movedNesting;
    // The row notice comes before the cell notice. The first current cell, which has no valid
    // previous one, counts as a new row.
    if (!previous.isValid() || previous.row() != current.row())
        Send(GN_ROW_MOVED);
    if (current != previous)
        Send(GN_CELL_MOVED);
    --m_movedNesting;
}

int CEditGridWnd::GetColumnValues(QStringList& values, int col)
{
    values.clear();
    // An edit in progress is stored first so its text is included.
    StoreEdit();
    if (col < 1 || col > GetColCount())
        return 0;
    for (int row = 1; row <= GetRowCount(); ++row)
        values.append(GetValue(row, col).trimmed());
    return GetRowCount();
}

void CEditGridWnd::SetColumnChoiceList(const QStringList& choices, int control, int firstCol, int lastCol,
                                       const std::optional<QString>& value)
{
    CGridStyle style;
    style.control = control;
    style.choices = choices;
    // Every column in the range gets the same style. If firstCol is greater than lastCol, nothing
    // happens. The value, when given, overwrites every existing row of those columns.
    for (int col = firstCol; col <= lastCol; ++col) {
        m_model.SetColumnStyle(col, style);
        if (value) {
            for (int row = 1; row <= GetRowCount(); ++row)
                m_model.SetValue(row, col, *value);
        }
    }
}

bool CEditGridWnd::FindEmptyCell(int col)
{
    QStringList values;
    GetColumnValues(values, col);
    // Values are trimmed, so a cell holding only spaces counts as empty. For values "3", "", "7",
    // the match is row 2.
    const auto empty = std::find(values.cbegin(), values.cend(), QString());
    if (empty == values.cend())
        return false;
    const int row = int(empty - values.cbegin()) + 1;
    SetCurrentCell(row, col);
    setFocus();
    // The 1-based row is %1 and the trimmed column header is %2.
    ShowMessage(IDS_GRID_CELL_EMPTY, {QString::number(row), m_model.GetHeader(col).trimmed()});
    return true;
}

bool CEditGridWnd::ReadNumberCell(int row, int col, double& value)
{
    const QString text = GetValue(row, col);
    // A blank cell reads as 0 and passes.
    if (text.trimmed().isEmpty()) {
        value = 0.0;
        return true;
    }
    // ReadTypedNumber returns 0 for a number and otherwise a message id, which is shown as is.
    const int problem = ReadTypedNumber(text, value);
    if (problem == 0)
        return true;
    SetCurrentCell(row, col);
    setFocus();
    ShowMessage(problem);
    // Opens the editor on the refused cell so the user can correct it. value keeps whatever the
    // failed read left.
    edit(currentIndex());
    return false;
}

std::vector<std::pair<int, int>> CEditGridWnd::GetSelectedRowRanges() const
{
    std::vector<int> rows;
    // selectedRows counts only rows whose every column is selected. For rows 5, 2 and 3, sorting
    // gives 2, 3, 5 and the ranges (2,3) and (5,5).
    for (const QModelIndex& row : selectionModel()->selectedRows())
        rows.push_back(row.row() + 1);
    std::sort(rows.begin(), rows.end());
    std::vector<std::pair<int, int>> ranges;
    for (int row : rows) {
        if (!ranges.empty() && ranges.back().second + 1 == row)
            ranges.back().second = row;
        else
            ranges.emplace_back(row, row);
    }
    return ranges;
}

namespace {
// Whether the ranges together cover every row (they are disjoint).
bool CoverAllRows(const std::vector<std::pair<int, int>>& ranges, int rowCount)
{
    // This works only because the ranges are disjoint, as GetSelectedRowRanges makes them. With 5
    // rows, (1,2) and (4,5) cover 4, so not all rows are covered.
    int covered = 0;
    for (const auto& [first, last] : ranges)
        covered += last - first + 1;
    return covered >= rowCount;
}
} // namespace

bool CEditGridWnd::CanDeleteSelectedRows()
{
    if (m_readOnly || !m_canDeleteRows)
        return false;
    const auto ranges = GetSelectedRowRanges();
    if (ranges.empty())
        return false;
    // Here the user is told. DeleteSelectedRows repeats the check silently.
    if (m_keepLastRow && CoverAllRows(ranges, GetRowCount())) {
        ShowMessage(IDS_CANNOT_DELETE_LAST_ROW);
        return false;
    }
    return true;
}

bool CEditGridWnd::DeleteSelectedRows()
{
    const auto ranges = GetSelectedRowRanges();
    if (m_readOnly || ranges.empty())
        return false;
    // Reset before the notice so a veto from an earlier deletion does not carry over. The handler
    // calls VetoRowDeletion to keep the rows.
    m_deleteAllowed = true;
    Send(GN_DELETING_ROWS);
    if (!m_deleteAllowed)
        return true;
    if (m_keepLastRow && CoverAllRows(ranges, GetRowCount()))
        return false;
    StoreEdit();
    // The deletion is one undo step of its own; earlier steps are given up.
    m_model.ClearUndo();
    m_model.BeginTransaction();
    const bool wasDrawing = updatesEnabled();
    // The earlier drawing state is restored rather than forced back on.
    setUpdatesEnabled(false);
    // Removes the last range first so the row numbers of earlier ranges stay valid. For (2,3) and
    // (5,5), row 5 goes first; removing rows 2–3 first would shift it to row 3.
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range)
        m_model.RemoveRows(range->first, range->second);
    setUpdatesEnabled(wasDrawing);
    m_model.CommitTransaction();
    m_modified = true;
    viewport()->update();
    Send(GN_ROWS_DELETED);
    return true;
}

void CEditGridWnd::OnDelete()
{
    // A read-only grid shows no message here.
    if (CanDeleteSelectedRows())
        DeleteSelectedRows();
    else if (!m_readOnly)
        ShowMessage(IDS_SELECT_ROWS_TO_DELETE);
}

void CEditGridWnd::OnInsertRow()
{
    // Rows are never inserted from here; the command only shows a refusal.
    ShowMessage(IDS_INSERT_NOT_ALLOWED);
}

void CEditGridWnd::OnAppendRow()
{
    if (m_readOnly || !m_canAppendRows)
        return;
    // The new row goes at the end. Moving to its first column sends the cell notices before
    // GN_ROW_APPENDED.
    const int row = GetRowCount() + 1;
    SetRowCount(row);
    SetCurrentCell(row, 1);
    Send(GN_ROW_APPENDED);
}

std::vector<CGridCellRect> CEditGridWnd::GetSelectedRects() const
{
    std::vector<CGridCellRect> rects;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        rects.push_back({range.top() + 1, range.left() + 1, range.bottom() + 1, range.right() + 1});
    // With no selection the current cell is used. With no current cell the list stays empty.
    if (rects.empty()) {
        const auto [row, col] = GetCurrentCell();
        if (row > 0)
            rects.push_back({row, col, row, col});
    }
    return rects;
}

QString CEditGridWnd::SelectionText() const
{
    const std::vector<CGridCellRect> rects = GetSelectedRects();
    if (rects.empty())
        return {};
    // The rectangle around every selected cell, row by row; cells between the selected
    // ones stay empty.
    CGridCellRect bounds = rects.front();
    // For rectangles (1,1)-(1,2) and (3,2)-(3,2), the bounds are rows 1–3 and columns 1–2. The
    // text becomes "a\tb\n\t\n\tc\n".
    for (const CGridCellRect& rect : rects) {
        bounds.top = std::min(bounds.top, rect.top);
        bounds.left = std::min(bounds.left, rect.left);
        bounds.bottom = std::max(bounds.bottom, rect.bottom);
        bounds.right = std::max(bounds.right, rect.right);
    }
    const auto selected = [&](int row, int col) {
        return std::any_of(rects.cbegin(), rects.cend(), [&](const CGridCellRect& rect) {
            return row >= rect.top && row <= rect.bottom && col >= rect.left && col <= rect.right;
        });
    };
    QStringList lines;
    for (int row = bounds.top; row <= bounds.bottom; ++row) {
        QStringList cells;
        for (int col = bounds.left; col <= bounds.right; ++col)
            cells.append(selected(row, col) ? m_model.GetDisplayText(row, col) : QString());
        lines.append(cells.join(u'\t'));
    }
    return lines.join(u'\n') + u'\n';
}

void CEditGridWnd::ClearSelectedCells()
{
    // Only non-empty cells are written, all inside one transaction.
    m_model.BeginTransaction();
    for (const CGridCellRect& rect : GetSelectedRects()) {
        for (int row = rect.top; row <= rect.bottom; ++row) {
            for (int col = rect.left; col <= rect.right; ++col) {
                if (!GetValue(row, col).isEmpty())
                    m_model.SetValue(row, col, QString());
            }
        }
    }
    m_model.CommitTransaction();
}

void CEditGridWnd::OnCopy()
{
    // Text still being typed is stored first so it is copied too.
    StoreEdit();
    QApplication::clipboard()->setText(SelectionText());
}

void CEditGridWnd::OnCut()
{
    if (m_readOnly)
        return;
    // The cells are copied before they are cleared.
    OnCopy();
    ClearSelectedCells();
}

bool CEditGridWnd::OnPaste()
{
    if (m_readOnly)
        return false;
    const QString text = QApplication::clipboard()->text();
    const std::vector<CGridCellRect> rects = GetSelectedRects();
    if (text.isEmpty() || rects.empty())
        return false;
    StoreEdit();
    QStringList lines = text.split(u'\n');
    // Drops the empty piece left by a final newline, so "a\tb\n" pastes one line. A lone "\n"
    // still pastes one empty cell.
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    // Pastes from the top-left of the first rectangle, whatever that rectangle's size.
    const int top = rects.front().top;
    const int left = rects.front().left;
    // Grows the grid to fit when appending is allowed. With top 4, 3 lines and 5 rows, it grows to
    // 6 rows. Otherwise lines past the last row are dropped by the loop.
    if (m_canAppendRows && top + int(lines.size()) - 1 > GetRowCount())
        SetRowCount(top + int(lines.size()) - 1);
    m_model.BeginTransaction();
    for (int i = 0; i < int(lines.size()) && top + i <= GetRowCount(); ++i) {
        QString line = lines[i];
        // Removes the carriage return of Windows line ends.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringList cells = line.split(u'\t');
        // Cells past the last column are dropped.
        for (int j = 0; j < int(cells.size()) && left + j <= GetColCount(); ++j) {
            const int row = top + i;
            const int col = left + j;
            const CGridStyle style = m_model.GetStyle(row, col);
            // Length and area cells convert the pasted text through CSLenEditCtrl. Other cells
            // take it unchanged.
            const QString value =
                style.IsLengthOrArea() ? CSLenEditCtrl::ConvertPastedText(cells[j], style.IsAreaCell()) : cells[j];
            m_model.SetValue(row, col, value);
        }
    }
    m_model.CommitTransaction();
    viewport()->update();
    return true;
}

bool CEditGridWnd::RunCommand(int id)
{
    // Each known id returns true, even when the command changed nothing.
    switch (id) {
    case ID_GRID_CUT: OnCut(); return true;
    case ID_GRID_COPY: OnCopy(); return true;
    case ID_GRID_PASTE: OnPaste(); return true;
    case ID_GRID_DELETE: OnDelete(); return true;
    case ID_GRID_INSERT_ROW: OnInsertRow(); return true;
    case ID_GRID_APPEND_ROW: OnAppendRow(); return true;
    case ID_GRID_EVALUATE_EXPRESSION: OnEvaluateExpression(); return true;
    case ID_GRID_FORMAT_EXPRESSION: OnFormatExpression(); return true;
    default: return false;
    }
}

std::vector<bool> CEditGridWnd::HiddenColumns() const
{
    // Entry 0 is unused, so the vector can be indexed by 1-based column.
    std::vector<bool> hidden(std::size_t(GetColCount() + 1), false);
    for (int col = 1; col <= GetColCount(); ++col)
        hidden[std::size_t(col)] = isColumnHidden(col - 1);
    return hidden;
}

namespace {
// Every column from first to last must be in the set. When first is greater than last, the columns
// are accepted.
bool ColumnsAccept(const std::set<int>& accepting, int first, int last)
{
    for (int col = first; col <= last; ++col) {
        if (accepting.count(col) == 0)
            return false;
    }
    return true;
}

// The first selected range with a first row or column of 0 taken as 1.
CGridCellRect FirstRange(const std::vector<CGridCellRect>& rects)
{
    // Only the first rectangle is used. The clamp makes row or column 0 start at 1.
    CGridCellRect rect = rects.front();
    rect.top = std::max(rect.top, 1);
    rect.left = std::max(rect.left, 1);
    return rect;
}
} // namespace

void CEditGridWnd::ApplyExpression(bool evaluate)
{
    const std::vector<CGridCellRect> rects = GetSelectedRects();
    if (rects.empty())
        return;
    const CGridCellRect cells = FirstRange(rects);
    // Checked before the dialog opens, so the user is not asked for an expression the columns
    // would refuse.
    if (!ColumnsAccept(evaluate ? m_evaluateColumns : m_formatColumns, cells.left, cells.right)) {
        ShowMessage(IDS_EXPRESSION_COLUMNS_REFUSED);
        return;
    }
    CExpressionDlg dialog(evaluate ? CExpressionDlg::MODE_EVALUATE : CExpressionDlg::MODE_FORMAT, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ApplyExpressionText(evaluate, dialog.m_expression);
}

bool CEditGridWnd::ApplyExpressionText(bool evaluate, const QString& expression)
{
    const std::vector<CGridCellRect> rects = GetSelectedRects();
    if (rects.empty())
        return false;
    const CGridCellRect cells = FirstRange(rects);
    // Checked again because callers may use ApplyExpressionText directly.
    if (!ColumnsAccept(evaluate ? m_evaluateColumns : m_formatColumns, cells.left, cells.right)) {
        ShowMessage(IDS_EXPRESSION_COLUMNS_REFUSED);
        return false;
    }
    // The expression sees any text still being typed.
    StoreEdit();
    const ExpressionResult result = evaluate ? EvaluateGridExpression(m_model, cells, expression, HiddenColumns())
                                             : FormatGridExpression(m_model, cells, expression, HiddenColumns());
    if (result.Failed()) {
        ShowMessage(IDS_EXPRESSION_FAILED, {result.error});
        return false;
    }
    // Each SetValue still fires CellModified, which marks the grid modified but sends nothing. A
    // single GN_CELL_MODIFIED follows at the end, and the last recorded cell is left unchanged.
    m_quietCellChanges = true;
    m_model.BeginTransaction();
    // Results are consumed row by row and left to right, matching the loops below.
    auto value = result.values.cbegin();
    for (int row = cells.top; row <= cells.bottom; ++row) {
        for (int col = cells.left; col <= cells.right; ++col)
            m_model.SetValue(row, col, *value++);
    }
    m_model.CommitTransaction();
    m_quietCellChanges = false;
    viewport()->update();
    Send(GN_CELL_MODIFIED);
    return true;
}

void CEditGridWnd::PopulateContextMenu(QMenu& menu, int col)
{
    // Only the first popup of that resource id is read. Each of its items is either a separator or
    // an id with a text.
    const QJsonArray popups = LookupResource(QStringLiteral("menus.json"), QString::number(IDR_GRID_POPUP)).toArray();
    if (popups.isEmpty())
        return;
    for (const QJsonValue value : popups.first().toObject().value(QStringLiteral("items")).toArray()) {
        const QJsonObject item = value.toObject();
        if (item.value(QStringLiteral("separator")).toBool()) {
            menu.addSeparator();
            continue;
        }
        const int id = item.value(QStringLiteral("id")).toInt();
        QAction* action = menu.addAction(item.value(QStringLiteral("text")).toString());
        action->setObjectName(QString::number(id));
        // The id is stored in the action's data so contextMenuEvent can pass it to RunCommand.
        action->setData(id);
        // The expression items are enabled only for the clicked column. The other commands stay
        // enabled.
        if (id == ID_GRID_EVALUATE_EXPRESSION)
            action->setEnabled(m_evaluateColumns.count(col) != 0);
        else if (id == ID_GRID_FORMAT_EXPRESSION)
            action->setEnabled(m_formatColumns.count(col) != 0);
    }
}

void CEditGridWnd::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex cell = indexAt(event->pos());
    // A right-click outside the cells opens no menu.
    if (!cell.isValid())
        return;
    // A right click outside the selection works on the clicked cell.
    if (!selectionModel()->isSelected(cell))
        SetCurrentCell(cell.row() + 1, cell.column() + 1);
    QMenu menu(this);
    menu.setObjectName(QString::number(IDR_GRID_POPUP));
    PopulateContextMenu(menu, cell.column() + 1);
    // A dismissed menu returns null and runs nothing.
    if (QAction* chosen = menu.exec(event->globalPos()))
        RunCommand(chosen->data().toInt());
}

// Tab moves right, then to the first column of the next row, then appends a row after the last
// cell. At the last cell of a read-only or non-appending grid it stays put.
void CEditGridWnd::TabForward()
{
    const auto [row, col] = GetCurrentCell();
    if (row == 0)
        return;
    // With 3 columns, (2,3) moves to (3,1).
    if (col < GetColCount()) {
        SetCurrentCell(row, col + 1);
    } else if (row < GetRowCount()) {
        SetCurrentCell(row + 1, 1);
    } else if (m_canAppendRows && !m_readOnly) {
        SetRowCount(row + 1);
        SetCurrentCell(row + 1, 1);
        Send(GN_ROW_APPENDED);
    }
}

void CEditGridWnd::TabBackward()
{
    const auto [row, col] = GetCurrentCell();
    if (row == 0)
        return;
    // Backward from (1,1) wraps to the last cell of the last row.
    if (col >= 2)
        SetCurrentCell(row, col - 1);
    else if (row == 1)
        SetCurrentCell(GetRowCount(), GetColCount());
    else
        SetCurrentCell(row - 1, GetColCount());
}

void CEditGridWnd::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in an editor follows the grid's own Tab rules.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
        // The base class closes the editor with NoHint so it does not move on its own, and the
        // grid's Tab rules pick the next cell.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (hint == QAbstractItemDelegate::EditNextItem)
            TabForward();
        else
            TabBackward();
        return;
    }
    QTableView::closeEditor(editor, hint);
}

void CEditGridWnd::ToggleCheckBox(const QModelIndex& index)
{
    const int row = index.row() + 1;
    const int col = index.column() + 1;
    // Any nonzero number counts as checked. The new value is "0" or "1". If the model rejects the
    // value, nothing is recorded or notified.
    const bool checked = ParseDouble(GetValue(row, col)) != 0.0;
    if (!m_model.SetValue(row, col, checked ? QStringLiteral("0") : QStringLiteral("1")))
        return;
    Record(row, col);
    Send(GN_BUTTON_CLICKED);
}

namespace {
bool IsCheckBox(const CGridModel& model, const QModelIndex& index)
{
    return index.isValid() && model.GetStyle(index.row() + 1, index.column() + 1).GetControl() == GRID_CTRL_CHECKBOX;
}
} // namespace

void CEditGridWnd::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Shift+Tab is tested before plain Tab so it is not taken as a forward move.
    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier))) {
        TabBackward();
    } else if (key == Qt::Key_Tab) {
        TabForward();
    } else if (key == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        // Deleting whole rows is tried first. If no rows go, cells are cleared unless the grid is
        // read-only.
        if (!(m_canDeleteRows && DeleteSelectedRows()) && !m_readOnly)
            ClearSelectedCells();
    } else if (key == Qt::Key_Space && IsCheckBox(m_model, currentIndex()) && !m_readOnly) {
        ToggleCheckBox(currentIndex());
    } else if (event->matches(QKeySequence::Copy)) {
        OnCopy();
    } else if (event->matches(QKeySequence::Cut)) {
        OnCut();
    } else if (event->matches(QKeySequence::Paste)) {
        OnPaste();
    } else if (event->matches(QKeySequence::Undo)) {
        // Undo and redo use the model's own history, whose steps are the transactions above.
        m_model.Undo();
    } else if (event->matches(QKeySequence::Redo)) {
        m_model.Redo();
    } else {
        // Other keys keep the base behaviour, and the base decides whether to accept them.
        QTableView::keyPressEvent(event);
        return;
    }
    // Accepted so the dialog does not also handle the key.
    event->accept();
}

void CEditGridWnd::mousePressEvent(QMouseEvent* event)
{
    // The base class runs first, so the current cell and its notices are updated before
    // GN_CELL_CLICKED.
    QTableView::mousePressEvent(event);
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && cell.isValid()) {
        Record(cell.row() + 1, cell.column() + 1);
        Send(GN_CELL_CLICKED);
    }
}

void CEditGridWnd::mouseReleaseEvent(QMouseEvent* event)
{
    // The cell is taken before the base class handles the release. The toggle comes afterwards,
    // for left clicks on check boxes only.
    const QModelIndex cell = indexAt(event->position().toPoint());
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && IsCheckBox(m_model, cell) && !m_readOnly)
        ToggleCheckBox(cell);
}

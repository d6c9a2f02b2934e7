#pragma once

#include "foundation/grids/gridexpression.h"
#include "foundation/grids/gridmodel.h"

#include <QStringList>
#include <QTableView>

#include <optional>
#include <set>
#include <utility>
#include <vector>

class CGridControlFactory;
class QMenu;

// The grid window of every table dialog: a table of text cells (CGridModel) with the
// program's editing rules. Rows can be deleted (never all of them) and appended, Tab
// walks the cells and appends a row after the last one, the clipboard carries plain
// text, and a right-click menu offers the row commands and the expression commands.
// Every cell event is reported to the owner through Notify with the grid's control id.
//
// Rows and columns count from 1; row 0 and column 0 are the headers.
class CEditGridWnd : public QTableView {
    Q_OBJECT

public:
    // The codes of Notify.
    enum Notification {
        GN_CELL_MOVED = 1,       // the current cell moved to another cell
        GN_ROW_MOVED = 2,        // ... to another row (sent before GN_CELL_MOVED)
        GN_BUTTON_CLICKED = 3,   // a check box in a cell was clicked (cell recorded)
        GN_CELL_CLICKED = 4,     // a cell was clicked with the left button (cell recorded)
        GN_CELL_MODIFIED = 5,    // a cell was modified (cell recorded); once after an expression
        GN_DELETING_ROWS = 6,    // rows are about to be deleted: the owner may VetoRowDeletion
        GN_ROW_APPENDED = 7,
        GN_ACTIVATED = 8,
        GN_DEACTIVATED = 9,
        GN_ROWS_DELETED = 12,
        GN_CELL_CHANGING = 13,   // the current cell is about to move to another cell
    };

    // The grid of a dialog's control: its objectName is the control id, and the stored
    // layout of that name gives its columns, with the headers as the user's language
    // reads them, and its initial rows. Without such a layout the grid starts empty.
    CEditGridWnd(int controlId, const QString& layoutName, QWidget* parent = nullptr);
    ~CEditGridWnd() override;

    int GetControlId() const { return m_controlId; }
    CGridModel& Model() { return m_model; }
    const CGridModel& Model() const { return m_model; }

    void SetCanDeleteRows(bool on) { m_canDeleteRows = on; }
    void SetCanAppendRows(bool on) { m_canAppendRows = on; }
    // A read-only grid takes no edits and ignores Delete and Append Row.
    void SetReadOnly(bool on);
    bool IsReadOnly() const { return m_readOnly; }

    // Adds the column to the columns that accept Evaluate and Format Expression.
    void SetExpressionColumn(int col, bool evaluate, bool format);
    void GetExpressionColumn(int col, bool& evaluate, bool& format) const;

    // Set when the user (or the owner through the model) changed a cell or deleted rows;
    // row insertions leave it alone. Owners read a grid back only when it is set.
    bool IsModified() const { return m_modified; }
    void SetModified(bool on = true) { m_modified = on; }

    // The cell of the last GN_BUTTON_CLICKED, GN_CELL_CLICKED or GN_CELL_MODIFIED.
    int GetLastCellRow() const { return m_lastRow; }
    int GetLastCellCol() const { return m_lastCol; }

    int GetRowCount() const { return m_model.GetRowCount(); }
    void SetRowCount(int rows) { m_model.SetRowCount(rows); }
    int GetColCount() const { return m_model.GetColCount(); }
    QString GetValue(int row, int col) const { return m_model.GetValue(row, col); }
    bool SetValue(int row, int col, const QString& value) { return m_model.SetValue(row, col, value); }

    // The current cell; (0, 0) when there is none.
    std::pair<int, int> GetCurrentCell() const;
    void SetCurrentCell(int row, int col);
    // Ends the edit of the current cell, storing what was typed.
    void StoreEdit();

    // Every row's value of the column, trimmed; the number of rows (0 and an empty array
    // for a column outside the grid).
    int GetColumnValues(QStringList& values, int col);
    // The cells of the columns first to last (of every row, now and later) become the
    // control (a choice list of these choices); a given value is set into each.
    void SetColumnChoiceList(const QStringList& choices, int control, int firstCol, int lastCol,
                             const std::optional<QString>& value = std::nullopt);
    // Moves to the first empty cell of the column and reports it (message
    // IDS_GRID_CELL_EMPTY); false when the column has no empty cell.
    bool FindEmptyCell(int col);
    // The number a cell holds, read whole (ReadTypedNumber; a length or area cell's
    // stored millimetres); an empty cell gives 0. A cell whose text is no number is made
    // current and refused with the message that says why, and its editor opens with the
    // text selected, to be put right: false, value left as it was.
    bool ReadNumberCell(int row, int col, double& value);

    // The rows selected by their row header, as ranges (first, last) in row order.
    std::vector<std::pair<int, int>> GetSelectedRowRanges() const;
    bool CanDeleteSelectedRows();
    bool DeleteSelectedRows();
    // While handling GN_DELETING_ROWS: keep the rows.
    void VetoRowDeletion() { m_deleteAllowed = false; }

    // The right-click menu's commands.
    void OnCut();
    void OnCopy();
    bool OnPaste();
    void OnDelete();
    void OnInsertRow();
    void OnAppendRow();
    void OnEvaluateExpression() { ApplyExpression(true); }
    void OnFormatExpression() { ApplyExpression(false); }
    // Runs one of the right-click menu's commands; false for another id.
    bool RunCommand(int id);

    // Asks for an expression (dialog 256) and applies it to the first selected range.
    void ApplyExpression(bool evaluate);
    // Applies the expression to the first selected range (the current cell without a
    // selection) as one undo step; false when the columns refuse the command (message
    // IDS_EXPRESSION_COLUMNS_REFUSED) or the expression cannot be computed (its message).
    bool ApplyExpressionText(bool evaluate, const QString& expression);

signals:
    void Notify(int controlId, int code);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class CGridSelectionModel;

    void LoadLayout(const QString& layoutName);
    void Send(int code);
    void Record(int row, int col);
    void OnCellModified(int row, int col);
    void OnFocusChanged(QWidget* old, QWidget* now);
    // Called before the current cell moves to the cell.
    void AboutToChangeCell(const QModelIndex& next);

    void TabForward();
    void TabBackward();
    void ToggleCheckBox(const QModelIndex& index);
    // The selected rectangles (1-based), the current cell when nothing is selected.
    std::vector<CGridCellRect> GetSelectedRects() const;
    void ClearSelectedCells();
    QString SelectionText() const;
    std::vector<bool> HiddenColumns() const;
    void PopulateContextMenu(QMenu& menu, int col);

    CGridModel m_model;
    CGridControlFactory* m_factory;
    int m_controlId;
    int m_lastRow = 0;
    int m_lastCol = 0;
    bool m_canDeleteRows = true;
    // The rows of a grid can never all be deleted.
    bool m_keepLastRow = true;
    bool m_canAppendRows = true;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_active = false;
    std::set<int> m_evaluateColumns;
    std::set<int> m_formatColumns;
    bool m_deleteAllowed = true;
    // A notification handler that moves the current cell does not notify again.
    int m_movedNesting = 0;
    int m_changingNesting = 0;
    // An expression command reports its changes once, at its end.
    bool m_quietCellChanges = false;
};

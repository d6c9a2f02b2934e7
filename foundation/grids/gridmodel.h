#pragma once

#include "foundation/grids/gridstyle.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <variant>
#include <vector>

// The cells of a grid window: a table of texts with column headers, layered cell styles,
// the protection of read-only cells and an undo list of transactions. Rows and columns
// are numbered from 1 here, as the program counts them (row 0 and column 0 are the
// headers); the Qt model interface underneath counts from 0.
//
// Every value change goes through SetValue, which refuses read-only cells while they are
// protected, records the change for undo and reports it with CellModified.
class CGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit CGridModel(QObject* parent = nullptr);

    int GetRowCount() const { return int(m_cells.size()); }
    // Adds empty rows or removes rows at the end.
    void SetRowCount(int rows);
    int GetColCount() const { return int(m_headers.size()); }
    void SetColCount(int cols);
    // Removes the rows first to last (inclusive, clipped to the grid). Inside a
    // transaction the removal is part of its undo step; outside it is not recorded.
    void RemoveRows(int first, int last);

    QString GetHeader(int col) const;
    void SetHeader(int col, const QString& text);

    // The stored value; empty outside the grid.
    QString GetValue(int row, int col) const;
    // False, and nothing changes, outside the grid or on a protected read-only cell.
    bool SetValue(int row, int col, const QString& value);
    // The text the cell's control shows for the value.
    QString GetDisplayText(int row, int col, const QString& value) const;
    QString GetDisplayText(int row, int col) const { return GetDisplayText(row, col, GetValue(row, col)); }

    // The composed style: the cell's own over its column's over the defaults.
    CGridStyle GetStyle(int row, int col) const;
    void SetColumnStyle(int col, const CGridStyle& style);
    void SetCellStyle(int row, int col, const CGridStyle& style);

    // Whether read-only cells refuse changes (on by default).
    bool IsProtectingReadOnly() const { return m_protectReadOnly; }
    void SetProtectReadOnly(bool on) { m_protectReadOnly = on; }

    // Value changes between Begin and Commit make one undo step; outside a transaction
    // every change is a step of its own. Transactions nest; the outermost one counts.
    void BeginTransaction();
    void CommitTransaction();
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    bool Undo();
    bool Redo();
    void ClearUndo();

    // The Qt model interface.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A cell's value changed through SetValue, undo or redo (1-based).
    void CellModified(int row, int col);

private:
    struct CellChange {
        int row;
        int col;
        QString before;
        QString after;
    };
    // Rows taken out, with their values and their own cell styles (by row from first).
    struct RowsRemoved {
        int first;
        std::vector<QStringList> cells;
        std::map<std::pair<int, int>, CGridStyle> styles;
    };
    using Transaction = std::vector<std::variant<CellChange, RowsRemoved>>;

    bool IsCell(int row, int col) const;
    void StoreValue(int row, int col, const QString& value);
    void Record(std::variant<CellChange, RowsRemoved> change);
    // Removes rows without recording them; their styles move out, those below move up.
    void TakeRows(int first, int last);
    // Puts removed rows back where they were.
    void RestoreRows(const RowsRemoved& rows);
    // Puts each change's before (undo) or after (redo) value back; false when none applied.
    bool Replay(const Transaction& transaction, bool undo);

    std::vector<QStringList> m_cells;
    QStringList m_headers;
    std::map<int, CGridStyle> m_columnStyles;
    std::map<std::pair<int, int>, CGridStyle> m_cellStyles;
    bool m_protectReadOnly = true;
    int m_transactionDepth = 0;
    Transaction m_open;
    std::vector<Transaction> m_undo;
    std::vector<Transaction> m_redo;
};

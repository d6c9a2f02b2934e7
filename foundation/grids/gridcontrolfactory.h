#pragma once

#include <QStyledItemDelegate>

// Makes the editor of a cell from its control (gridstyle.h): a drop-down list for a
// choice-list cell, a line for text, length and area cells (CNumberEdit: the keypad's
// decimal key types a point). Check boxes have no editor:
// the grid toggles them on a click or the space bar.
class CGridControlFactory : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    // Return and Enter end the edit and go no further, so that in a dialog they never
    // press its default button.
    bool eventFilter(QObject* object, QEvent* event) override;
};

/*
 * Item delegate that picks each cell's editor from the CGridModel style at that cell, fills it
 * from the edit-role text and writes its text back with setData. Models other than CGridModel get
 * the default Qt editor. An event filter turns Return and Enter into a commit followed by closing
 * the editor.
 */
#include "foundation/grids/gridcontrolfactory.h"

#include "foundation/controls/numberedit.h"
#include "foundation/grids/gridmodel.h"
#include "platform/resources.h"
#include "resources/stringids.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
const CGridModel* GridModel(const QModelIndex& index)
{
    return qobject_cast<const CGridModel*>(index.model());
}
} // namespace

QWidget* CGridControlFactory::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    const CGridModel* model = GridModel(index);
    if (!model)
        return QStyledItemDelegate::createEditor(parent, option, index);
    // Qt indexes are 0-based while the model's style lookup is 1-based, hence the +1 on both.
    const CGridStyle style = model->GetStyle(index.row() + 1, index.column() + 1);
    switch (style.GetControl()) {
    case GRID_CTRL_CHECKBOX:
        return nullptr;
    case GRID_CTRL_CHOICE_LIST: {
        auto* list = new QComboBox(parent);
        // A cell with no choices gets an empty list.
        list->addItems(style.choices.value_or(QStringList()));
        return list;
    }
    case GRID_CTRL_LENEDIT: {
        // Named as the control and its attribute are registered, for assistive tools.
        auto* length = new CNumberEdit(parent);
        length->setAccessibleName(LoadString(IDS_LENEDIT_CONTROL));
        length->setAccessibleDescription(LoadString(IDS_LENGTH_TYPE_ATTRIBUTE));
        return length;
    }
    default:
        // A text cell may take a number (a filter's value).
        return new CNumberEdit(parent);
    }
}

void CGridControlFactory::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    // A text missing from the list gives index -1, which leaves nothing selected.
    if (auto* list = qobject_cast<QComboBox*>(editor))
        list->setCurrentIndex(list->findText(text));
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(text);
}

void CGridControlFactory::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // Editors of any other type write nothing back.
    if (auto* list = qobject_cast<QComboBox*>(editor))
        model->setData(index, list->currentText(), Qt::EditRole);
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        model->setData(index, line->text(), Qt::EditRole);
}

bool CGridControlFactory::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    // Only key presses on widgets are handled here; every other event goes to the base filter.
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The commit comes first so the value reaches the model before the editor closes;
            // returning true keeps the key from reaching the parent dialog.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

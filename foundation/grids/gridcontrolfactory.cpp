#include "foundation/grids/gridcontrolfactory.h"

#include "foundation/grids/gridmodel.h"

#include <QComboBox>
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
    const CGridStyle style = model->GetStyle(index.row() + 1, index.column() + 1);
    switch (style.GetControl()) {
    case GRID_CTRL_CHECKBOX:
        return nullptr;
    case GRID_CTRL_CHOICE_LIST: {
        auto* list = new QComboBox(parent);
        list->addItems(style.choices.value_or(QStringList()));
        return list;
    }
    default:
        return new QLineEdit(parent);
    }
}

void CGridControlFactory::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* list = qobject_cast<QComboBox*>(editor))
        list->setCurrentIndex(list->findText(text));
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(text);
}

void CGridControlFactory::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* list = qobject_cast<QComboBox*>(editor))
        model->setData(index, list->currentText(), Qt::EditRole);
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        model->setData(index, line->text(), Qt::EditRole);
}

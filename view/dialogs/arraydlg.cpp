/*
 * Asks for the column and row counts and the two spacings of a rectangular array, with explanatory
 * pictures above the fields. The caller gives the spacings, the selected entity count and the
 * layer's current count; the counts start at 1. LoadData writes the members into the fields.
 * SaveData reads them back and commits to the public members only when every field reads within
 * range and CheckCopyCount accepts the total. CopyLimit is static and needs no dialog instance.
 */
#include "view/dialogs/arraydlg.h"

#include "entities/entitylist.h"
#include "foundation/controls/bitmapcache.h"
#include "foundation/controls/dataexchange.h"
#include "foundation/controls/lenedit.h"
#include "foundation/controls/numberedit.h"
#include "platform/messages.h"
#include "resources/stringids.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The pictures that explain rows, columns and the two spacings, by control.
constexpr int ROWS_BITMAP = 447;
constexpr int COLUMNS_BITMAP = 474;
constexpr int SPACING_BITMAP = 476;
} // namespace

CArrayDlg::CArrayDlg(double horizontalSpacing, double verticalSpacing, int entitiesPerCopy, int layerCount,
                     QWidget* parent)
    : CBoldFontDialog(IDD, parent),
      m_horizontalSpacing(horizontalSpacing),
      m_verticalSpacing(verticalSpacing),
      m_entitiesPerCopy(entitiesPerCopy),
      m_layerCount(layerCount)
{
    m_columnsEdit = MakeControl<CNumberEdit>(IDC_COLUMNS);
    m_rowsEdit = MakeControl<CNumberEdit>(IDC_ROWS);
    m_horizontalEdit = MakeControl<CLenEdit>(IDC_HORIZONTAL_SPACING);
    m_verticalEdit = MakeControl<CLenEdit>(IDC_VERTICAL_SPACING);

    auto* pictures = new QHBoxLayout;
    for (const auto& [control, bitmap] :
         {std::pair{IDC_ROWS_PICTURE, ROWS_BITMAP}, {IDC_COLUMNS_PICTURE, COLUMNS_BITMAP},
          {IDC_SPACING_PICTURE, SPACING_BITMAP}}) {
        QLabel* picture = MakeControl<QLabel>(control);
        picture->setPixmap(g_bitmapCache.GetBitmap(std::uint16_t(bitmap)));
        pictures->addWidget(picture);
    }

    auto* form = new QFormLayout;
    form->addRow(MakeLabel(LabelFor(IDC_COLUMNS)), m_columnsEdit);
    form->addRow(MakeLabel(LabelFor(IDC_ROWS)), m_rowsEdit);
    form->addRow(MakeLabel(LabelFor(IDC_HORIZONTAL_SPACING)), m_horizontalEdit);
    form->addRow(MakeLabel(LabelFor(IDC_VERTICAL_SPACING)), m_verticalEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pictures);
    layout->addLayout(form);
    layout->addLayout(MakeOkCancelRow());
}

// Divides the layer's free room by the entities one copy adds. For example, with room for 100 more
// entities and 3 per copy, 33 copies fit. A full or overfull layer gives 0 rather than a negative
// room. An entitiesPerCopy of 0 or less counts as 1, so there is never a division by zero.
qint64 CArrayDlg::CopyLimit(int entitiesPerCopy, int layerCount)
{
    const qint64 room = std::max<qint64>(0, qint64(MAX_ENTITY_LIST_COUNT) - layerCount);
    return room / std::max(1, entitiesPerCopy);
}

void CArrayDlg::LoadData()
{
    m_columnsEdit->setText(QString::number(m_columns));
    m_rowsEdit->setText(QString::number(m_rows));
    m_horizontalEdit->SetLength(m_horizontalSpacing);
    m_verticalEdit->SetLength(m_verticalSpacing);
}

bool CArrayDlg::SaveData()
{
    int columns = 0;
    int rows = 0;
    double horizontal = 0.0;
    double vertical = 0.0;
    // Nothing is stored unless all five checks pass. A count of 0 gives copies of -1 in
    // CheckCopyCount, which is within any limit.
    if (!SaveInt(m_columnsEdit, columns, 0, MAX_COUNT) || !SaveInt(m_rowsEdit, rows, 0, MAX_COUNT)
        || !SaveLength(m_horizontalEdit, horizontal, 0.0, MAX_SPACING)
        || !SaveLength(m_verticalEdit, vertical, 0.0, MAX_SPACING) || !CheckCopyCount(columns, rows))
        return false;
    m_columns = columns;
    m_rows = rows;
    m_horizontalSpacing = horizontal;
    m_verticalSpacing = vertical;
    return true;
}

bool CArrayDlg::CheckCopyCount(int columns, int rows)
{
    // The first cell is the selection itself, hence the -1. For example, 3 columns by 2 rows give
    // 5 copies.
    const qint64 copies = qint64(columns) * rows - 1;
    const qint64 limit = CopyLimit(m_entitiesPerCopy, m_layerCount);
    if (copies <= limit)
        return true;
    // The message gets the columns, the rows, the entities the copies would add and the layer's
    // free room.
    ShowMessage(IDS_ARRAY_TOO_LARGE,
                {QString::number(columns), QString::number(rows),
                 QString::number(copies * std::max(1, m_entitiesPerCopy)),
                 QString::number(std::max<qint64>(0, qint64(MAX_ENTITY_LIST_COUNT) - m_layerCount))});
    // Focus goes to columns, with its text selected, so the user can type a smaller count at once.
    m_columnsEdit->setFocus();
    m_columnsEdit->selectAll();
    return false;
}

/*
 * Edits the reference-rectangle library in a grid of name, length, width and remarks. LoadData
 * copies each library entry into a grid row. SaveData reads every row back into a new library,
 * writes that library's file and only then replaces the caller's library with it. A row whose four
 * cells are all blank after trimming is dropped. Any other row needs readable length and width
 * cells, or OK fails and the dialog stays open. A failed write shows a message and also keeps the
 * dialog open, with the library unchanged.
 */
#include "view/dialogs/reflibrarydlg.h"

#include "document/refrectlibrary.h"
#include "foundation/apppaths.h"
#include "foundation/filerefusal.h"
#include "foundation/grids/editgridwnd.h"
#include "foundation/grids/gridupdateguard.h"
#include "foundation/grids/sleneditctrl.h"
#include "foundation/numbertext.h"
#include "platform/messages.h"
#include "resources/stringids.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {
// SaveData reads the cells from COL_NAME through COL_REMARKS in one loop, so these four column
// numbers must stay consecutive.
constexpr int COL_NAME = 1;
constexpr int COL_LENGTH = 2;
constexpr int COL_WIDTH = 3;
constexpr int COL_REMARKS = 4;
} // namespace

CRefLibraryDlg::CRefLibraryDlg(CRefRectLibrary& library, QWidget* parent)
    : CBoldFontDialog(IDD, parent), m_library(library),
      m_grid(new CEditGridWnd(IDC_GRID, QStringLiteral("IDR_REF_DEF_OGL"), this))
{
    m_grid->SetCanDeleteRows(true);
    m_grid->SetCanAppendRows(true);
    CGridStyle length;
    length.control = GRID_CTRL_LENEDIT;
    // Length and width cells edit through the length-edit control; name and remarks keep the
    // grid's default style.
    m_grid->Model().SetColumnStyle(COL_LENGTH, length);
    m_grid->Model().SetColumnStyle(COL_WIDTH, length);
    m_grid->SetExpressionColumn(COL_NAME, false, true);
    m_grid->SetExpressionColumn(COL_LENGTH, true, false);
    m_grid->SetExpressionColumn(COL_WIDTH, true, false);
    m_grid->SetExpressionColumn(COL_REMARKS, true, true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(MakeOkCancelRow());
    resize(640, 360);
}

void CRefLibraryDlg::LoadData()
{
    {
        CGridUpdateGuard guard(*m_grid);
        // An empty library still shows a row to type into.
        m_grid->SetRowCount(std::max(m_library.GetCount(), 1));
        // Grid rows start at 1, so grid row r holds library entry r - 1.
        for (int row = 1; row <= m_library.GetCount(); ++row) {
            const CRefRectDef entry = m_library.GetAt(row - 1);
            m_grid->SetValue(row, COL_NAME, entry.name);
            m_grid->SetValue(row, COL_LENGTH, CellNumberText(entry.length));
            m_grid->SetValue(row, COL_WIDTH, CellNumberText(entry.width));
            m_grid->SetValue(row, COL_REMARKS, entry.remarks);
        }
        // Undo is cleared after the fill, so the user's first undo cannot take back the loaded
        // values.
        m_grid->Model().ClearUndo();
    }
    m_grid->SetCurrentCell(1, 1);
    // Every OK reads the grid back.
    m_grid->SetModified(true);
}

bool CRefLibraryDlg::SaveData()
{
    // Called before any cell is read, so text still open in a cell editor counts as that cell's
    // value.
    m_grid->StoreEdit();
    // Rows with empty cells become rectangles too; only a row left wholly empty is none.
    CRefRectLibrary edited;
    for (int row = 1; row <= m_grid->GetRowCount(); ++row) {
        QStringList cells;
        for (int col = COL_NAME; col <= COL_REMARKS; ++col)
            cells.append(m_grid->GetValue(row, col).trimmed());
        // The joined trimmed cells are empty only when every cell is blank, so a row holding just
        // a remark still counts and then needs valid sizes.
        if (cells.join(QString()).isEmpty())
            continue;
        // A size typed as no length keeps the dialog open, its cell to be put right.
        double length = 0.0;
        double width = 0.0;
        if (!m_grid->ReadNumberCell(row, COL_LENGTH, length) || !m_grid->ReadNumberCell(row, COL_WIDTH, width))
            return false;
        edited.Add({m_grid->GetValue(row, COL_NAME), m_grid->GetValue(row, COL_REMARKS), length, width});
    }
    // The new library is written before m_library changes, so a failed write leaves the caller's
    // library as it was.
    if (const FileWriteStatus written = edited.Save(); written != FileWriteStatus::ok) {
        ShowFileWriteFailure(IDP_FAILED_IO_ERROR_WRITE, g_appPaths.GetReferenceDbFile(), written);
        return false;
    }
    // m_library is a reference, so this replaces the contents of the library the dialog was given.
    m_library = edited;
    return true;
}

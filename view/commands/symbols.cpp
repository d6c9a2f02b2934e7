// Save as Symbol and Symbols: the selection stored as a symbol of the library, and library
// symbols placed in the drawing.

#include "document/filechooser.h"
#include "document/kestrovadoc.h"
#include "document/symbollibrary.h"
#include "entities/entsymbol.h"
#include "entities/layer.h"
#include "foundation/apppaths.h"
#include "foundation/filerefusal.h"
#include "platform/archive.h"
#include "platform/messages.h"
#include "platform/resources.h"
#include "resources/stringids.h"
#include "view/bands/dragselectionband.h"
#include "view/commandtable.h"
#include "view/dialogs/insertsymbolsdlg.h"
#include "view/kestrovaview.h"
#include "view/input/pointinput.h"

#include <QFileInfo>

namespace {
// The library name of a symbol file chosen to save into: its group folder, "\\" and its
// title. Empty when the file does not lie in a group folder directly under the Symbol
// folder, where the library would never list it.
QString SymbolNameOfFile(const QString& path)
{
    const QString groupPath = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    const QString symbolFolder = QFileInfo(g_appPaths.GetSymbolFolder()).canonicalFilePath();
    const QFileInfo group(groupPath);
    if (groupPath.isEmpty() || symbolFolder.isEmpty() || group.absolutePath() != symbolFolder)
        return {};
    const QString title = CPathName(path).GetTitle();
    return title.isEmpty() ? QString() : group.fileName() + QLatin1Char('\\') + title;
}

// Reads the symbol's library file; a file that is missing, cannot be read or is damaged
// would give a symbol without geometry, invisible once placed, so it is reported instead.
bool LoadSymbolToPlace(CEntSymbol& symbol)
{
    bool loaded = false;
    try {
        loaded = symbol.LoadFromLibrary() && !symbol.GetContours().empty();
    } catch (const CArchiveException&) {
        loaded = false;
    }
    if (!loaded)
        ShowMessage(IDS_SYMBOL_NOT_READ, {symbol.GetSymbolName()});
    return loaded;
}
} // namespace

void CKestrovaView::OnInsertSaveAsSymbol()
{
    if (GetSelectedCount() == 0)
        return;
    // Every layer's selection counts, as for every other command on the selection.
    ContourList contours;
    for (int i = 0; i < m_doc.GetLayerCount(); ++i)
        m_doc.GetLayer(i)->CollectSelectedContours(GetViewTag(), contours);
    if (contours.empty()) {
        ShowMessage(IDS_SYMBOL_WITHOUT_CONTOURS);
        return;
    }

    const CommandScope scope(CMD_SYMBOL);
    const QString path = AskFileToSave(FileDialogRequest(LoadString(IDS_SAVE_SYMBOL_AS),
                                                         QString::fromLatin1(CEntSymbol::FILE_EXTENSION),
                                                         QStringLiteral("Symbol File(*.sym)|"),
                                                         g_appPaths.GetSymbolFolder()));
    const QString name = path.isEmpty() ? QString() : SymbolNameOfFile(path);
    if (!path.isEmpty() && name.isEmpty())
        ShowMessage(IDS_SYMBOL_OUTSIDE_GROUP, {g_appPaths.GetSymbolFolder()});
    if (name.isEmpty()) {
        DeselectAll();
        InvalidateAll();
        return;
    }

    CEntSymbol symbol(name);
    for (std::unique_ptr<CContour2D>& contour : contours)
        symbol.AddContour(std::move(contour));
    symbol.RecalcExtents();
    CPoint2D base;
    int status = POINT_WAITING;
    if (!GetPoint(base, nullptr, status)) {
        const CBox2D extents = symbol.GetExtents();
        base = CPoint2D(extents.xmin, extents.ymin);
    }
    if (!IsSamePoint(base, CPoint2D()))
        symbol.SetBasePoint(base);
    if (const FileWriteStatus written = symbol.SaveToLibrary(); written != FileWriteStatus::ok)
        ShowFileWriteFailure(IDP_FAILED_IO_ERROR_WRITE, symbol.LibraryPath(), written);
    g_symbolLibrary.Load();
    DeselectAll();
    InvalidateAll();
}

void CKestrovaView::OnInsertSymbols()
{
    CInsertSymbolsDlg dialog;
    while (dialog.exec() == QDialog::Accepted) {
        const QString name = dialog.GetGroupFolder() + QLatin1Char('\\') + dialog.GetSymbolName();
        do {
            const CLayer* layer = GetCurrentLayer();
            if (layer != nullptr && !layer->CheckRoomFor(1))
                return;
            auto symbol = std::make_unique<CEntSymbol>(name);
            if (!LoadSymbolToPlace(*symbol))
                break; // the dialog again, to choose another
            // Each placement is a command of its own, the symbol added within it.
            const CommandScope scope(CMD_SYMBOL);
            if (!PlaceSymbol(*symbol)) {
                // The window or the program closing ends the command at once.
                if (m_cancellingInput)
                    return;
                break; // cancelled: the dialog again, Ctrl or not
            }
            AddEntity(std::move(symbol));
            InvalidateAll();
        } while (IsControlHeld());
    }
}

bool CKestrovaView::PlaceSymbol(CEntSymbol& symbol)
{
    // The symbol's base point, its origin, follows the cursor.
    const CPoint2D origin;
    CDragSelectionBand band({&symbol}, origin, *this);
    band.Restart(CRubberBand::STARTED, origin);
    CPoint2D point;
    int status = POINT_WAITING;
    if (!GetPoint(point, &band, status) || status == POINT_FINISH) {
        InvalidateAll();
        return false;
    }
    symbol.Move(point.x, point.y);
    symbol.SetRefPoint(point);
    symbol.RecalcExtents();
    InvalidateAll();
    return true;
}

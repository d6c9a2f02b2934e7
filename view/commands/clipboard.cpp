// Cut, Copy and Paste through the clipboard file, which outlives the program and is shared
// by every open job.

#include "document/kestrovadoc.h"
#include "entities/entitylist.h"
#include "entities/entityrange.h"
#include "entities/layer.h"
#include "foundation/apppaths.h"
#include "foundation/filerefusal.h"
#include "foundation/units.h"
#include "platform/archive.h"
#include "platform/filebytes.h"
#include "platform/filelimits.h"
#include "platform/messages.h"
#include "resources/stringids.h"
#include "view/bands/dragselectionband.h"
#include "view/commandtable.h"
#include "view/input/inputbarprompt.h"
#include "view/kestrovaview.h"
#include "view/input/pointinput.h"

#include <algorithm>

namespace {
// The Input Bar fields Paste shows its insertion point in.
constexpr int INSERT_X_FIELD = 0;
constexpr int INSERT_Y_FIELD = 1;

// The entities of the clipboard file; false, after a message, when the file cannot be
// read or does not hold what Cut and Copy write.
bool ReadClipboardFile(const QString& path, EntityList& entities)
{
    bool read = false;
    try {
        read = SerializeEntityFile(path, entities, true);
    } catch (const CArchiveException&) {
        ShowMessage(IDS_CLIPBOARD_DAMAGED, {path});
        return false;
    }
    if (!read)
        ShowMessage(IDP_FAILED_IO_ERROR_READ, {path});
    return read;
}
} // namespace

bool CKestrovaView::CopySelectionToClipboardFile()
{
    EntityPtrArray selected;
    m_doc.GetSelectedEntities(GetViewTag(), &selected);
    // The file's list counts its entities in a word.
    if (selected.size() > std::size_t(MAX_ENTITY_LIST_COUNT)) {
        ShowMessage(IDS_CLIPBOARD_TOO_MANY_ENTITIES, {QString::number(selected.size())});
        return false;
    }
    const QString path = g_appPaths.GetClipboardFile();
    FileWriteStatus written = FileWriteStatus::ok;
    try {
        written = StoreEntityFile(path, selected);
    } catch (const CArchiveException&) {
        // An entity whose record cannot be stored: nothing was written.
        ShowMessage(IDP_FAILED_IO_ERROR_WRITE, {path});
        return false;
    }
    if (written != FileWriteStatus::ok)
        ShowFileWriteFailure(IDP_FAILED_IO_ERROR_WRITE, path, written);
    return written == FileWriteStatus::ok;
}

void CKestrovaView::OnEditCut()
{
    // Cut deletes all it copies, or copies nothing.
    if (RefuseLockedSelection())
        return;
    const CommandScope scope(CMD_CUT);
    // What could not be copied stays in the drawing.
    if (CopySelectionToClipboardFile())
        m_doc.DeleteSelected(GetViewTag());
    DeselectAll();
    InvalidateAll();
}

void CKestrovaView::OnEditCopy()
{
    const CommandScope scope(CMD_COPY);
    CopySelectionToClipboardFile();
    DeselectAll();
    InvalidateAll();
}

bool CKestrovaView::CanPaste() const
{
    // Only a regular file is offered: anything else at the name is no clipboard, and
    // reading a pipe would wait for a writer.
    return GetCurrentLayer() != nullptr
           && CheckRegularFile(g_appPaths.GetClipboardFile(), NO_FILE_SIZE_LIMIT) == FileOpenStatus::ok;
}

void CKestrovaView::OnEditPaste()
{
    if (!CanPaste())
        return;
    // A locked current layer takes no pasted entities, as it takes no other change: Paste
    // stays offered and says why.
    if (const CLayer& layer = *GetCurrentLayer(); layer.IsLocked()) {
        ShowLayerLocked(layer);
        return;
    }
    // Read before the command begins, so that a file that cannot be read, or holds
    // nothing, leaves no undo step.
    EntityList entities;
    if (!ReadClipboardFile(g_appPaths.GetClipboardFile(), entities) || entities.empty())
        return;
    if (!GetCurrentLayer()->CheckRoomFor(qint64(entities.size())))
        return;
    if (!std::all_of(entities.begin(), entities.end(),
                     [](const std::unique_ptr<CEntity>& entity) { return IsEntityInCoordinateRange(*entity); })) {
        ShowBeyondRange();
        return;
    }

    const CommandScope scope(CMD_PASTE);
    // Only the pasted entities may move with the placement.
    DeselectAll();
    EntityPtrArray pasted;
    for (std::unique_ptr<CEntity>& entity : entities) {
        entity->Select(true, GetViewTag());
        pasted.push_back(entity.get());
        AddEntity(std::move(entity));
    }

    CInputBarPrompt prompt(GetInputBar());
    prompt.SetFieldInt(INSERT_X_FIELD, FormatLength(0.0), IDS_PROMPT_INSERT_X);
    prompt.SetFieldInt(INSERT_Y_FIELD, FormatLength(0.0), IDS_PROMPT_INSERT_Y);

    // The centre of the pasted group follows the cursor.
    CBox2D box = pasted.front()->GetExtents();
    CKestrovaDoc::UnionEntityExtents(box, pasted);
    const CPoint2D centre = box.GetCenter();
    CDragSelectionBand band(pasted, centre, *this);
    band.Restart(CRubberBand::STARTED, centre);
    CPoint2D point = centre;
    // A place that would carry the group beyond the range of coordinates is refused, and
    // the place asked for again.
    bool placed = false;
    for (int status = POINT_WAITING; !placed && GetPoint(point, &band, status); status = POINT_WAITING)
        placed = !RefuseMoveBeyondRange(pasted, point.x - centre.x, point.y - centre.y);
    if (placed)
        m_doc.MoveSelected(GetViewTag(), point.x - centre.x, point.y - centre.y);
    DeselectAll();
    InvalidateAll();
}

void CKestrovaView::OnUpdateEditPaste(CCmdUI& ui) const { ui.Enable(CanPaste()); }

/*
 * Picks the viewport's cursor: the command's cursor, or the armed snap's while a request waits.
 * The default cursor is used for id 0 or when the resource fails to load.
 */
#include "view/kestrovaview.h"

#include "platform/widgets/cursorresource.h"
#include "view/commandtable.h"

int CKestrovaView::GetCursorResource() const
{
    int cursor = GetCommandCursor(g_currentCommand);
    if (m_inputRequest != INPUT_NONE)
        GetSnapCursor(cursor);
    return cursor;
}

void CKestrovaView::UpdateCursor()
{
    const int id = GetCursorResource();
    const std::optional<QCursor> cursor = id != 0 ? LoadCursorResource(id) : std::nullopt;
    if (cursor)
        viewport()->setCursor(*cursor);
    else
        viewport()->unsetCursor();
}

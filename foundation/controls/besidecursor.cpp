#include "foundation/controls/besidecursor.h"

QRect PlaceBesideCursor(const QPoint& cursor, const QRect& box, const QRect& area)
{
    QRect placed = box.translated(cursor);
    if (area.isEmpty())
        return placed;
    // The mirrored box keeps the gap between the cursor and its near edge.
    if (placed.left() < area.left() || placed.right() > area.right())
        placed.moveLeft(cursor.x() - box.x() - box.width());
    if (placed.top() < area.top() || placed.bottom() > area.bottom())
        placed.moveTop(cursor.y() - box.y() - box.height());
    return placed;
}

#include "foundation/controls/besidecursor.h"

#include <algorithm>

namespace {
// The start of a run of the given length moved as little as it takes to lie within the
// run from low to high (both included); at low when it is longer.
int Within(int start, int length, int low, int high) { return std::max(low, std::min(start, high - length + 1)); }
} // namespace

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
    placed.moveLeft(Within(placed.left(), placed.width(), area.left(), area.right()));
    placed.moveTop(Within(placed.top(), placed.height(), area.top(), area.bottom()));
    return placed;
}

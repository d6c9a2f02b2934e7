#pragma once

#include <QPoint>
#include <QRect>

// Where a box shown beside the cursor goes (the hover tip on the screen, the readout in the
// view): box gives its place relative to the cursor; wherever an edge of the area would cut
// it off, it is mirrored about the cursor to the other side, as far from the cursor as it
// was, so that it is read whole; where the other side cuts it off as well (a box wider or
// taller than the room on either side), it is moved just inside the area, to the area's
// left or top edge when it is larger than the area. Without an area the box stays where it
// is.
QRect PlaceBesideCursor(const QPoint& cursor, const QRect& box, const QRect& area);

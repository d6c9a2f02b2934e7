#pragma once

#include <QByteArray>

// Whether dxflib can read the DXF text without harm. dxflib sizes its arrays of
// lightweight-polyline vertices, spline knots, control and fit points and leader vertices
// from counts in the file, and stores a lightweight-polyline bulge at the index of the last
// vertex read even before the first one; a damaged or hostile file could make it allocate
// without bound or write outside an array. The check follows the text the way dxflib
// reads it (lines of at most 1023 bytes with the line end, groups of a code line and a
// value line, objects starting at codes 0 and 9, a line starting with a NUL byte or a
// missing last value line repeating the previous text) and refuses:
// - a line too long to be read whole, which dxflib would split into further groups;
// - a negative array count, or one above the number of groups of its object;
// - a lightweight-polyline bulge after a vertex count and before the first vertex.
bool IsReadableDxf(const QByteArray& text);

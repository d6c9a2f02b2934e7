#pragma once

class QPainter;
class QPixmap;

// Modes of DrawBitmap; any other value copies the bitmap unscaled.
inline constexpr int DRAW_BITMAP_TILE = 1;
inline constexpr int DRAW_BITMAP_STRETCH = 3;

// Copies a bitmap onto a painter, replacing what lies beneath (no blending) for the
// rectangle of width right - left and height bottom - top:
// - DRAW_BITMAP_TILE: whole copies of the bitmap at left + i * bitmap width,
//   top + j * bitmap height, for every offset less than the width and the height;
// - DRAW_BITMAP_STRETCH: the whole bitmap stretched to width x height at (0, 0);
// - otherwise: width x height pixels of the bitmap, unscaled, at (0, 0).
// Nothing when the painter or the bitmap is missing, or the rectangle is empty.
void DrawBitmap(QPainter* dc, const QPixmap* bitmap, int mode, int left, int top, int right, int bottom);

/*
 * Paints a pixmap onto a painter in tile, stretch or plain-copy mode, with source composition in
 * place of blending.
 */
#include "foundation/controls/bitmapdraw.h"

#include <QPainter>
#include <QPixmap>

void DrawBitmap(QPainter* dc, const QPixmap* bitmap, int mode, int left, int top, int right, int bottom)
{
    const int width = right - left;
    const int height = bottom - top;
    if (!dc || !bitmap || bitmap->isNull() || width <= 0 || height <= 0)
        return;
    // The save and restore keep the source composition mode from leaking into the caller's
    // painting.
    dc->save();
    dc->setCompositionMode(QPainter::CompositionMode_Source);
    if (mode == DRAW_BITMAP_TILE) {
        // Steps by the bitmap's size, which is never 0 because null bitmaps return early; the last
        // tiles are drawn whole and may extend past right and bottom.
        for (int x = 0; x < width; x += bitmap->width()) {
            for (int y = 0; y < height; y += bitmap->height())
                dc->drawPixmap(left + x, top + y, *bitmap);
        }
    } else if (mode == DRAW_BITMAP_STRETCH) {
        dc->drawPixmap(QRect(0, 0, width, height), *bitmap);
    } else {
        dc->drawPixmap(0, 0, *bitmap, 0, 0, width, height);
    }
    dc->restore();
}

/*
 * Cuts bitmaps that hold images side by side into equally sized pixmaps. Create sets the cell size
 * and empties the list. Add makes one colour transparent and slices the bitmap's top row of cells
 * from left to right.
 */
#include "foundation/controls/maskedimagelist.h"

#include "foundation/controls/bitmapcache.h"

namespace {
// The image with every pixel of the mask colour made fully transparent.
QImage Masked(const QImage& image, COLORREF mask)
{
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x) {
            // Forcing the alpha byte to full compares the colour only, whatever the pixel's alpha:
            // mask RGB(255, 0, 255) matches 0x80FF00FF as well as 0xFFFF00FF.
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
        }
    }
    return masked;
}
} // namespace

bool CMaskedImageList::Create(int width, int height)
{
    m_images.clear();
    m_size = QSize(width, height);
    return width > 0 && height > 0;
}

bool CMaskedImageList::Create(int bitmapId, int width, int height, COLORREF mask)
{
    if (!Create(width, height))
        return false;
    const QPixmap& bitmap = g_bitmapCache.GetBitmap(std::uint16_t(bitmapId));
    if (bitmap.isNull())
        return false;
    Add(bitmap.toImage(), mask);
    return true;
}

int CMaskedImageList::Add(const QImage& bitmap, COLORREF mask)
{
    if (m_size.isEmpty() || bitmap.height() < m_size.height())
        return -1;
    const int first = GetImageCount();
    const QImage masked = Masked(bitmap, mask);
    // With width 16 and a bitmap 50 pixels wide, cells start at 0, 16 and 32; the last 2 columns
    // are too narrow for a cell and are dropped.
    for (int x = 0; x + m_size.width() <= masked.width(); x += m_size.width())
        m_images.push_back(QPixmap::fromImage(masked.copy(QRect(QPoint(x, 0), m_size))));
    return GetImageCount() > first ? first : -1;
}

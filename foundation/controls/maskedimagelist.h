#pragma once

#include "platform/colorref.h"

#include <QImage>
#include <QPixmap>
#include <QSize>

#include <vector>

// A list of equally sized images for toolbar buttons, cut from bitmaps that hold many
// images side by side; one colour of the bitmap stands for transparent pixels.
class CMaskedImageList {
public:
    // Empties the list and sets the size of its images; false for an empty size.
    bool Create(int width, int height);
    // Create (width, height), then the images of the bitmap resource of that id (the
    // language pack's copy when it has one); false when the bitmap cannot be loaded.
    bool Create(int bitmapId, int width, int height, COLORREF mask);
    bool Create(int bitmapId, int size, COLORREF mask) { return Create(bitmapId, size, size, mask); }

    // Appends every whole image of the bitmap, left to right, with the mask colour made
    // transparent; answers the index of the first one, -1 when none was added.
    int Add(const QImage& bitmap, COLORREF mask);

    QSize GetImageSize() const { return m_size; }
    int GetImageCount() const { return int(m_images.size()); }
    const QPixmap& GetImage(int index) const { return m_images[std::size_t(index)]; }

private:
    QSize m_size;
    std::vector<QPixmap> m_images;
};

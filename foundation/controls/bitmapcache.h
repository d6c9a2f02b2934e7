#pragma once

#include <QPixmap>

#include <cstdint>
#include <unordered_map>

// Bitmaps of the resources by id, loaded once per process from "bitmaps/<id>.png" of the
// current resources (a language pack's copy first). A bitmap that cannot be loaded is
// cached as a null pixmap and draws as nothing.
class CBitmapCache {
public:
    // The bitmap stays valid, at the same address, until the cache is destroyed.
    const QPixmap& GetBitmap(std::uint16_t id);

private:
    std::unordered_map<std::uint16_t, QPixmap> m_bitmaps;
};

// The process's bitmap cache, emptied at process exit.
extern CBitmapCache g_bitmapCache;

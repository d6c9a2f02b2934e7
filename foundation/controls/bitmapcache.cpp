/*
 * Loads each resource bitmap on its first request and keeps it, failed loads included, so later
 * requests never reload.
 */
#include "foundation/controls/bitmapcache.h"

#include "platform/resources.h"

CBitmapCache g_bitmapCache;

const QPixmap& CBitmapCache::GetBitmap(std::uint16_t id)
{
    auto found = m_bitmaps.find(id);
    if (found == m_bitmaps.end())
        found = m_bitmaps.emplace(id, QPixmap(ResourceFilePath(QStringLiteral("bitmaps/%1.png").arg(id)))).first;
    return found->second;
}

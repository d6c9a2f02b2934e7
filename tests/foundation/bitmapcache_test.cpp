/*
 * Checks that the bitmap cache hands out one lasting reference per id, with a null pixmap for an
 * id that loads nothing, and that bitmap names resolve under the built-in resource prefix.
 */
#include "foundation/controls/bitmapcache.h"
#include "platform/resources.h"

#include <gtest/gtest.h>

namespace {

TEST(BitmapCache, KeepsEveryBitmapOnceEvenWhenItCannotBeLoaded)
{
    CBitmapCache cache;
    const QPixmap& missing = cache.GetBitmap(65000);
    EXPECT_TRUE(missing.isNull());
    EXPECT_EQ(&cache.GetBitmap(65000), &missing);
    // Many more entries do not move the ones handed out.
    for (std::uint16_t id = 1; id < 200; ++id)
        cache.GetBitmap(id);
    EXPECT_EQ(&cache.GetBitmap(65000), &missing);
}

TEST(BitmapCache, BitmapsAreLookedUpAmongTheBuiltInResourcesWithoutAPack)
{
    EXPECT_EQ(ResourceFilePath(QStringLiteral("bitmaps/130.png")), QStringLiteral(":/res/bitmaps/130.png"));
}

} // namespace

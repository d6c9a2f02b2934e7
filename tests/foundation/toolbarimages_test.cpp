/*
 * Tests CMaskedImageList, which cuts a bitmap strip into square images and makes the mask colour
 * transparent. Also tests CColorToolBar, which builds its buttons' normal, hot and disabled icons
 * from three such strips chosen by resource id. Strip makes test strips with one magenta pixel per
 * image, and BitmapFiles packs images as PNG for a TestLanguagePack so the ids can be found. Tests
 * that need the pack are skipped when it cannot be registered.
 */
#include "foundation/controls/colortoolbar.h"
#include "foundation/controls/maskedimagelist.h"

#include "platform/resources.h"
#include "support/languagepack.h"

#include <QAction>
#include <QBuffer>

#include <gtest/gtest.h>

#include <map>

namespace {

// The mask colour as passed to the list and the toolbar. MAGENTA_RGB is the same colour as a Qt
// pixel value, used for drawing the strips.
constexpr COLORREF MAGENTA = RGB(255, 0, 255);
const QRgb MAGENTA_RGB = qRgb(255, 0, 255);

// A strip of square images of the given colours side by side, each with a magenta
// top-left pixel.
QImage Strip(int size, const std::vector<QRgb>& colors, int extraWidth = 0)
{
    // extraWidth adds a black area narrower than one image at the right end.
    QImage strip(size * int(colors.size()) + extraWidth, size, QImage::Format_RGB32);
    strip.fill(Qt::black);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x)
                strip.setPixel(int(i) * size + x, y, colors[i]);
        }
        // Only the top-left pixel of each image is magenta, so tests can see the mask at 0,0 and
        // opaque colour everywhere else.
        strip.setPixel(int(i) * size, 0, MAGENTA_RGB);
    }
    return strip;
}

// The files of a language pack that holds the bitmaps as "bitmaps/<id>.png".
std::map<QString, QByteArray> BitmapFiles(const std::map<int, QImage>& bitmaps)
{
    std::map<QString, QByteArray> files;
    for (const auto& [id, image] : bitmaps) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // PNG is lossless, so the exact colours survive into the resources and the pixel
        // comparisons hold.
        image.save(&buffer, "PNG");
        files[QStringLiteral("bitmaps/%1.png").arg(id)] = png;
    }
    return files;
}

QRgb PixelOf(const QPixmap& pixmap, int x, int y) { return pixmap.toImage().pixel(x, y); }

TEST(MaskedImageList, CutsTheBitmapIntoImagesWithTheMaskTransparent)
{
    CMaskedImageList list;
    ASSERT_TRUE(list.Create(4, 4));
    // Three 4-pixel images plus 3 spare columns. Add returns 0, the index of its first new image.
    EXPECT_EQ(list.Add(Strip(4, {qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9)}, 3), MAGENTA), 0);
    ASSERT_EQ(list.GetImageCount(), 3) << "the narrow rest is no image";
    EXPECT_EQ(list.GetImage(1).size(), QSize(4, 4));
    // The magenta corner has become fully transparent.
    EXPECT_EQ(qAlpha(PixelOf(list.GetImage(1), 0, 0)), 0);
    EXPECT_EQ(PixelOf(list.GetImage(1), 1, 0), qRgb(4, 5, 6));
    EXPECT_EQ(PixelOf(list.GetImage(2), 3, 3), qRgb(7, 8, 9));

    // A later Add appends, so its first image gets index 3.
    EXPECT_EQ(list.Add(Strip(4, {qRgb(10, 11, 12)}), MAGENTA), 3);
    // A strip 2 pixels high cannot hold 4 by 4 images, so Add returns -1 and adds nothing.
    EXPECT_EQ(list.Add(Strip(2, {qRgb(10, 11, 12)}), MAGENTA), -1) << "too low for the images";
    EXPECT_EQ(list.GetImageCount(), 4);

    // A zero width fails and also clears the images added before.
    EXPECT_FALSE(list.Create(0, 4));
    EXPECT_EQ(list.GetImageCount(), 0);
}

TEST(MaskedImageList, BitmapsComeFromTheResources)
{
    CMaskedImageList list;
    // No pack holds 29001 at this point, so Create fails and the list stays empty.
    EXPECT_FALSE(list.Create(29001, 4, MAGENTA)) << "no such bitmap";
    EXPECT_EQ(list.GetImageCount(), 0);

    const TestLanguagePack pack(BitmapFiles({{29002, Strip(4, {qRgb(1, 1, 1), qRgb(2, 2, 2)})}}));
    if (!pack.IsRegistered())
        GTEST_SKIP() << "the resource compiler is not available";
    ASSERT_TRUE(list.Create(29002, 4, MAGENTA));
    EXPECT_EQ(list.GetImageCount(), 2);
    EXPECT_EQ(list.GetImageSize(), QSize(4, 4));
}

TEST(ColorToolBar, ButtonsGetTheImagesOfEveryState)
{
    const QRgb normal[] = {qRgb(10, 0, 0), qRgb(20, 0, 0), qRgb(30, 0, 0)};
    const QRgb hot[] = {qRgb(0, 10, 0), qRgb(0, 20, 0), qRgb(0, 30, 0)};
    const QRgb disabled[] = {qRgb(0, 0, 10), qRgb(0, 0, 20), qRgb(0, 0, 30)};
    // Three strips of three 8-pixel images each, for the normal, hot and disabled states.
    const TestLanguagePack pack(BitmapFiles({{29011, Strip(8, {normal[0], normal[1], normal[2]})},
                                             {29012, Strip(8, {hot[0], hot[1], hot[2]})},
                                             {29013, Strip(8, {disabled[0], disabled[1], disabled[2]})}}));
    if (!pack.IsRegistered())
        GTEST_SKIP() << "the resource compiler is not available";

    CColorToolBar toolbar;
    QAction* open = toolbar.addAction(QStringLiteral("Open"));
    // The separator takes no image, so Save gets the second image and Print the third, and Extra,
    // as the fourth button, finds none.
    toolbar.addSeparator();
    QAction* save = toolbar.addAction(QStringLiteral("Save"));
    QAction* print = toolbar.addAction(QStringLiteral("Print"));
    QAction* extra = toolbar.addAction(QStringLiteral("Extra"));
    EXPECT_TRUE(toolbar.SetImageLists(8, 29011, 29012, 29013, MAGENTA));
    // The icon size follows the image width given.
    EXPECT_EQ(toolbar.iconSize(), QSize(8, 8));

    const QAction* buttons[] = {open, save, print};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QIcon icon = buttons[i]->icon();
        EXPECT_EQ(PixelOf(icon.pixmap(QSize(8, 8), QIcon::Normal), 4, 4), normal[i]);
        // The hot strip supplies each icon's Active mode.
        EXPECT_EQ(PixelOf(icon.pixmap(QSize(8, 8), QIcon::Active), 4, 4), hot[i]);
        EXPECT_EQ(PixelOf(icon.pixmap(QSize(8, 8), QIcon::Disabled), 4, 4), disabled[i]);
        // The masked corner is transparent in the icon as well.
        EXPECT_EQ(qAlpha(PixelOf(icon.pixmap(QSize(8, 8), QIcon::Normal), 0, 0)), 0);
    }
    EXPECT_TRUE(extra->icon().isNull()) << "more buttons than images";

    // Without a disabled bitmap and with a hot one that is missing, only the normal images
    // remain; the images set before are replaced.
    EXPECT_TRUE(toolbar.SetImageLists(8, 29011, 29019, 0, MAGENTA));
    const QIcon icon = save->icon();
    // With hot id 29019 missing, the Active mode shows the normal image.
    EXPECT_EQ(PixelOf(icon.pixmap(QSize(8, 8), QIcon::Active), 4, 4), normal[1]);
    // The Disabled mode no longer comes from the earlier disabled strip.
    EXPECT_NE(PixelOf(icon.pixmap(QSize(8, 8), QIcon::Disabled), 4, 4), disabled[1]);
}

} // namespace

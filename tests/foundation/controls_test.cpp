/*
 * Tests the combo-filling helpers and the bitmap drawing routine. Combos are filled from a list,
 * or from a file written into a temporary installation, and then read back item by item. Drawing
 * goes through Drawn, which paints into a white 20 x 20 image so that single pixels can be checked
 * against the expected tile, stretch or copy area.
 */
#include "foundation/controls/bitmapdraw.h"
#include "foundation/controls/combofill.h"

#include "support/fixtures.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {
QStringList Items(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

TEST(ComboFill, ReplacesTheItemsInOrder)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("old"));
    FillComboBox(&combo, {QStringLiteral("b"), QStringLiteral("a")});
    EXPECT_EQ(Items(combo), QStringList({"b", "a"}));
    // A null combo box is accepted, and the only check is that the call does not crash.
    FillComboBox(nullptr, {QStringLiteral("x")});
}

TEST(ComboFill, ReadsTrimmedLinesOfA1252File)
{
    TempInstallation installation;
    const QByteArray longLine(2500, 'x');
    const QString path = installation.WriteFile(QStringLiteral("Data/phrases.txt"),
                                                "  first  \r\n\r\nsecond\n   \n caf\xe9 \n" + longLine + "\nlast");
    QComboBox combo;
    combo.addItem(QStringLiteral("old"));
    FillComboFromFile(path, &combo);
    const QStringList items = Items(combo);
    // Seven items: the three short lines, three pieces of the long line and "last"; the two empty
    // lines are dropped.
    ASSERT_EQ(items.size(), 7);
    EXPECT_EQ(items.mid(0, 3), QStringList({"first", "second", QStringLiteral("caf\u00e9")}));
    // A line longer than a piece comes in pieces of at most 1023 bytes.
    EXPECT_EQ(items[3].size(), 1023);
    EXPECT_EQ(items[4].size(), 1023);
    // The pieces add up to the whole line: 1023 + 1023 + 454 = 2500.
    EXPECT_EQ(items[5].size(), 454);
    EXPECT_EQ(items[6], QStringLiteral("last"));
}

TEST(ComboFill, AnUnreadableFileLeavesTheBoxEmpty)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("old"));
    FillComboFromFile(QStringLiteral("/nonexistent/phrases.txt"), &combo);
    // The old item is removed even though nothing could be read.
    EXPECT_EQ(combo.count(), 0);
    FillComboFromFile(QStringLiteral("/nonexistent/phrases.txt"), nullptr);
}

// Draws into a white 20 x 20 image and returns it.
template <class Draw>
QImage Drawn(Draw draw)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    draw(painter);
    // Ending the painter before the return leaves no painter active on the image that is handed
    // back.
    painter.end();
    return image;
}

QPixmap Solid(int width, int height, const QColor& colour)
{
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return pixmap;
}

TEST(BitmapDraw, TilesWholeCopiesFromTheCorner)
{
    const QPixmap tile = Solid(4, 4, Qt::red);
    const QImage image = Drawn([&](QPainter& p) { DrawBitmap(&p, &tile, DRAW_BITMAP_TILE, 2, 3, 11, 9); });
    // Copies start at x 2, 6, 10 and y 3, 7, each a whole 4 x 4 tile.
    EXPECT_EQ(image.pixelColor(2, 3), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(13, 10), QColor(Qt::red));
    // The pixels just past the last whole copies (x 14, y 11) and just before the origin (x 1, y
    // 2) stay white.
    EXPECT_EQ(image.pixelColor(14, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(13, 11), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(1, 3), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
}

TEST(BitmapDraw, StretchesToTheOrigin)
{
    QImage quarters(2, 2, QImage::Format_ARGB32);
    quarters.setPixelColor(0, 0, Qt::red);
    quarters.setPixelColor(1, 0, Qt::green);
    quarters.setPixelColor(0, 1, Qt::blue);
    quarters.setPixelColor(1, 1, Qt::black);
    const QPixmap bitmap = QPixmap::fromImage(quarters);
    // The checks fit a 10 x 6 picture at (0, 0), the spans 15 − 5 and 11 − 5, so each source pixel
    // becomes a 5 x 3 block.
    const QImage image = Drawn([&](QPainter& p) { DrawBitmap(&p, &bitmap, DRAW_BITMAP_STRETCH, 5, 5, 15, 11); });
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(8, 1), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(1, 5), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(9, 5), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(10, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(9, 6), QColor(Qt::white));
}

TEST(BitmapDraw, CopiesUnscaledAndReplacesTheBackground)
{
    QPixmap bitmap(4, 4);
    bitmap.fill(Qt::transparent);
    // With mode 0 the checks fit an unscaled 2 x 3 area at (0, 0), the spans 9 − 7 and 10 − 7.
    const QImage image = Drawn([&](QPainter& p) { DrawBitmap(&p, &bitmap, 0, 7, 7, 9, 10); });
    // A plain copy: transparent pixels replace the white beneath.
    EXPECT_EQ(image.pixelColor(1, 2).alpha(), 0);
    EXPECT_EQ(image.pixelColor(2, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(0, 3), QColor(Qt::white));
}

TEST(BitmapDraw, DoesNothingWithoutPainterOrBitmap)
{
    const QPixmap tile = Solid(4, 4, Qt::red);
    const QImage image = Drawn([&](QPainter& p) { DrawBitmap(&p, nullptr, DRAW_BITMAP_TILE, 0, 0, 10, 10); });
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    // Without a painter the call must simply return, and nothing can be checked except that it
    // does not crash.
    DrawBitmap(nullptr, &tile, DRAW_BITMAP_TILE, 0, 0, 10, 10);
}
} // namespace

/*
 * Tests the owner-drawn combo boxes for colours, pen widths and line styles. It covers the item
 * data each fill method appends, selection by data, and the pictures that DrawItem paints. The
 * ItemPicture fixture draws one item onto an 80 x 20 grey canvas. Pixels the drawing leaves alone
 * keep the canvas colour, so they can be told apart from white frame or gap pixels.
 */
#include "foundation/controls/ownerdrawcombo.h"
#include "platform/colorref.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Reads each item's data rather than its text, since colour and width items carry no text.
std::vector<quint32> ItemsOf(const COwnerDrawCombo& combo)
{
    std::vector<quint32> items;
    for (int i = 0; i < combo.count(); ++i)
        items.push_back(combo.ItemData(i));
    return items;
}

TEST(OwnerDrawCombo, ListsColoursWidthsAndStylesInOrder)
{
    CColorCombo colors;
    colors.AddColors();
    const std::vector<quint32> expected = {
        RGB(0, 0, 0),       RGB(0, 0, 127),     RGB(0, 0, 255),   RGB(0, 255, 255), RGB(0, 127, 0),
        RGB(0, 255, 0),     RGB(255, 255, 0),   RGB(255, 0, 0),   RGB(127, 0, 0),   RGB(255, 255, 255),
        RGB(194, 194, 194), RGB(127, 127, 127), RGB(128, 0, 64),  RGB(255, 128, 0), RGB(255, 0, 255)};
    EXPECT_EQ(ItemsOf(colors), expected);
    // The expected list therefore holds plain integers; for example, pure red is 255 and pure blue
    // is 0xFF0000.
    EXPECT_EQ(RGB(255, 0, 0), 255u); // red in the low byte

    CPenWidthCombo widths;
    widths.AddPenWidths();
    widths.AddPenWidths(); // appends; nothing is removed first
    EXPECT_EQ(ItemsOf(widths), (std::vector<quint32>{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}));

    CLineStyleCombo styles;
    styles.AddLineStyles();
    EXPECT_EQ(ItemsOf(styles), (std::vector<quint32>{0, 1, 2, 3, 4, 5}));
    // The casts give both pointers one type, which a braced list needs.
    for (const COwnerDrawCombo* combo : {static_cast<COwnerDrawCombo*>(&colors), static_cast<COwnerDrawCombo*>(&widths)})
        EXPECT_TRUE(combo->itemText(0).isEmpty());
}

TEST(OwnerDrawCombo, SelectByDataKeepsTheSelectionForUnknownValues)
{
    CColorCombo combo;
    combo.AddColors();
    // Orange is the fourteenth colour, at index 13.
    combo.SelectByData(RGB(255, 128, 0));
    EXPECT_EQ(combo.currentIndex(), 13);
    combo.SelectByData(RGB(1, 2, 3));
    EXPECT_EQ(combo.currentIndex(), 13);
    // 0 is black, the first colour, so a zero value is a real choice and selects index 0.
    combo.SelectByData(0);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.SelectedData(), 0u);

    CColorCombo empty;
    // With no items there is no selection, so SelectedData is empty rather than 0.
    EXPECT_FALSE(empty.SelectedData().has_value());
}

// Items are drawn onto a grey canvas, which shows what the drawing leaves untouched.
class ItemPicture : public ::testing::Test {
protected:
    static constexpr int WIDTH = 80;
    static constexpr int HEIGHT = 20;
    // An opaque mid grey, which differs from the black lines and from the white frame and gaps.
    static constexpr QRgb CANVAS = 0xFF808080;

    QImage Draw(const COwnerDrawCombo& combo, std::optional<quint32> data)
    {
        QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
        image.fill(CANVAS);
        QPainter painter(&image);
        combo.DrawItem(painter, QRect(0, 0, WIDTH, HEIGHT), data);
        return image;
    }

    static bool IsBlack(const QImage& image, int x, int y) { return image.pixel(x, y) == 0xFF000000; }
    // Whether any pixel of the small square around (x, y) is black.
    static bool BlackNear(const QImage& image, int x, int y)
    {
        // The 3 x 3 square reads one pixel on each side, so (x, y) must lie at least one pixel
        // inside the image.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (IsBlack(image, x + dx, y + dy))
                    return true;
        return false;
    }

    // MID is 10, the middle row of the 20-pixel-high item.
    static constexpr int MID = HEIGHT / 2;
};

TEST_F(ItemPicture, ColourFillsTheItemInsideAWhiteFrame)
{
    CColorCombo combo;
    const QImage image = Draw(combo, RGB(255, 128, 0));
    EXPECT_EQ(image.pixel(WIDTH / 2, MID), qRgb(255, 128, 0));
    for (const QPoint corner : {QPoint(0, 0), QPoint(WIDTH - 1, 0), QPoint(0, HEIGHT - 1), QPoint(WIDTH - 1, HEIGHT - 1)})
        EXPECT_EQ(image.pixel(corner), qRgb(255, 255, 255));
    // The frame is one pixel wide, since (1, 1) already has the item colour.
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 128, 0));
}

TEST_F(ItemPicture, PenWidthDrawsALineOfThatWidthAndNoBackground)
{
    CPenWidthCombo combo;
    const QImage thin = Draw(combo, 0);
    const QImage thick = Draw(combo, 5);
    // Width 0 gives a one-pixel line on row 10. Width 5 covers rows 8 to 12 and leaves row 3 grey,
    // so nothing fills the background.
    EXPECT_TRUE(IsBlack(thin, WIDTH / 2, MID));
    EXPECT_FALSE(IsBlack(thin, WIDTH / 2, MID - 2));
    EXPECT_TRUE(IsBlack(thick, WIDTH / 2, MID - 2));
    EXPECT_TRUE(IsBlack(thick, WIDTH / 2, MID + 2));
    EXPECT_EQ(thick.pixel(WIDTH / 2, 3), CANVAS);
    EXPECT_EQ(thick.pixel(0, 0), qRgb(255, 255, 255));

    // Without a selection only the frame is drawn.
    const QImage none = Draw(combo, std::nullopt);
    EXPECT_EQ(none.pixel(WIDTH / 2, MID), CANVAS);
    EXPECT_EQ(none.pixel(0, MID), qRgb(255, 255, 255));
}

TEST_F(ItemPicture, LineStylesShowTheirArrowHeads)
{
    CLineStyleCombo combo;
    const struct {
        quint32 code;
        bool left;
        bool right;
    } cases[] = {{0, false, false}, {1, false, false}, {2, false, false},
                 {3, false, true},  {4, true, false},  {5, true, true}};
    for (const auto& c : cases) {
        const QImage image = Draw(combo, c.code);
        // The ends of the arrow strokes lie 8 pixels in and 4 to either side.
        EXPECT_EQ(BlackNear(image, 8, MID - 4), c.left) << c.code;
        EXPECT_EQ(BlackNear(image, 8, MID + 4), c.left) << c.code;
        EXPECT_EQ(BlackNear(image, WIDTH - 1 - 8, MID - 4), c.right) << c.code;
        EXPECT_EQ(BlackNear(image, WIDTH - 1 - 8, MID + 4), c.right) << c.code;
    }
}

TEST_F(ItemPicture, DottedAndDashedLinesHaveWhiteGaps)
{
    CLineStyleCombo combo;
    const auto gapsAlongMid = [&](quint32 code) {
        const QImage image = Draw(combo, code);
        int gaps = 0;
        // x runs from 2 to 77, which keeps off the white frame at each end. Every non-black pixel
        // on the middle row must be white, so gaps are painted white and never show the grey
        // canvas.
        for (int x = 2; x < WIDTH - 2; ++x) {
            if (!IsBlack(image, x, MID)) {
                EXPECT_EQ(image.pixel(x, MID), qRgb(255, 255, 255)) << code << " at " << x;
                ++gaps;
            }
        }
        return gaps;
    };
    EXPECT_EQ(gapsAlongMid(0), 0);
    EXPECT_GT(gapsAlongMid(1), 10);
    EXPECT_GT(gapsAlongMid(2), 10);
}

} // namespace

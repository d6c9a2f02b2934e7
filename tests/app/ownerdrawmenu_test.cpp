#include "apptest.h"

#include "app/ownerdrawmenustyle.h"
#include "resources/commandids.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionMenuItem>

namespace {

using Look = COwnerDrawMenuStyle::Look;
constexpr int W = COwnerDrawMenuStyle::IMAGE_WIDTH;
constexpr int H = COwnerDrawMenuStyle::IMAGE_HEIGHT;

TEST(OwnerDrawMenuStyle, LightenColorMovesEachChannelTowardsWhite)
{
    const struct {
        QColor color;
        double f;
        QColor expected;
    } cases[] = {
        {QColor(0, 0, 0), 0.5, QColor(127, 127, 127)},   {QColor(10, 20, 30), 0.35, QColor(95, 102, 108)},
        {QColor(200, 100, 0), 1.0, QColor(255, 255, 255)}, {QColor(10, 20, 30), 0.0, QColor(10, 20, 30)},
        {QColor(10, 20, 30), 1.5, QColor(10, 20, 30)},   {QColor(10, 20, 30), -0.2, QColor(10, 20, 30)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(COwnerDrawMenuStyle::LightenColor(c.color, c.f), c.expected) << c.f;
}

TEST(OwnerDrawMenuStyle, FlatLookWhenFaceAndMenuColoursDiffer)
{
    QPalette same;
    same.setColor(QPalette::Button, QColor(192, 192, 192));
    same.setColor(QPalette::Window, QColor(192, 192, 192));
    QPalette differ = same;
    differ.setColor(QPalette::Window, QColor(255, 255, 255));
    EXPECT_EQ(COwnerDrawMenuStyle::ChooseLook(same, 32), Look::Classic);
    EXPECT_EQ(COwnerDrawMenuStyle::ChooseLook(differ, 32), Look::Flat);
    EXPECT_EQ(COwnerDrawMenuStyle::ChooseLook(differ, 24), Look::Flat);
    EXPECT_EQ(COwnerDrawMenuStyle::ChooseLook(differ, 8), Look::Classic);
}

// A drop-down menu drawn by the style, with items of every kind.
class MenuPainting : public ::testing::Test {
protected:
    MenuPainting()
    {
        EXPECT_TRUE(m_style.LoadToolbar(COwnerDrawMenuStyle::MENU_PICTURE_TOOLBAR));
        m_menu.setStyle(&m_style);
        m_picture = Add("&New\tCtrl+N", ID_FILE_NEW);
        m_check = Add("&Status Bar", ID_VIEW_STATUS_BAR);
        m_check->setCheckable(true);
        m_check->setChecked(true);
        m_radio = Add("&Radio", ID_WINDOW_CASCADE);
        auto* group = new QActionGroup(&m_menu);
        group->setExclusive(true);
        m_radio->setActionGroup(group);
        m_radio->setCheckable(true);
        m_radio->setChecked(true);
        m_separator = m_menu.addSeparator();
        m_greyed = Add("&Open...\tCtrl+O", ID_FILE_OPEN);
        m_greyed->setEnabled(false);
        SetColours(QColor(192, 192, 192), QColor(192, 192, 192));
    }

    QAction* Add(const char* text, int id)
    {
        QAction* action = m_menu.addAction(QString::fromLatin1(text));
        action->setData(id);
        return action;
    }
    void SetColours(const QColor& face, const QColor& menu)
    {
        QPalette palette = m_menu.palette();
        palette.setColor(QPalette::Button, face);
        palette.setColor(QPalette::Window, menu);
        palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
        palette.setColor(QPalette::WindowText, Qt::black);
        palette.setColor(QPalette::Midlight, QColor(223, 223, 223));
        palette.setColor(QPalette::Dark, QColor(128, 128, 128));
        palette.setColor(QPalette::Light, Qt::white);
        m_menu.setPalette(palette);
    }
    QImage Render() { return m_menu.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QRect Item(QAction* action) { return m_menu.actionGeometry(action); }
    static int Dy(const QRect& r) { return std::max(0, (r.height() - H - 4) / 2); }
    static QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

    // Whether the picture of the command shows with its top left corner there.
    ::testing::AssertionResult PictureAt(const QImage& image, int command, QPoint place, const QColor& ground)
    {
        const QImage picture = m_style.GetPicture(command)->toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const QColor expected = qAlpha(picture.pixel(x, y)) ? picture.pixelColor(x, y) : ground;
                const QColor shown = At(image, place.x() + x, place.y() + y);
                if (shown.rgb() != expected.rgb())
                    return ::testing::AssertionFailure() << "pixel " << x << "," << y;
            }
        }
        return ::testing::AssertionSuccess();
    }

    COwnerDrawMenuStyle m_style;
    QMenu m_menu;
    QAction* m_picture;
    QAction* m_check;
    QAction* m_radio;
    QAction* m_separator;
    QAction* m_greyed;
};

TEST_F(MenuPainting, ItemsAreMeasuredFromTheirTextsAndPictures)
{
    const int menuHeight = COwnerDrawMenuStyle::SystemMenuHeight(&m_menu);
    for (QAction* item : {m_picture, m_check, m_radio, m_greyed})
        EXPECT_EQ(Item(item).height(), std::max(menuHeight, 19));
    EXPECT_EQ(Item(m_separator).height(), menuHeight / 2);

    // Width: the whole text, shortcut included, plus two picture widths and one pixel;
    // the text before a tab is padded to the widest one of the level.
    QStyleOptionMenuItem option;
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.text = QStringLiteral("&New\tCtrl+N");
    const QSize size = m_style.sizeFromContents(QStyle::CT_MenuItem, &option, QSize(), &m_menu);
    const QFontMetrics metrics(m_menu.font());
    const QString aligned = COwnerDrawMenuStyle::AlignedText(&m_menu, option.text);
    EXPECT_EQ(size.width(), metrics.horizontalAdvance(aligned) + 2 * W + 1);
    EXPECT_GE(metrics.horizontalAdvance(aligned.section(QLatin1Char('\t'), 0, 0)),
              metrics.horizontalAdvance(QStringLiteral("&Status Bar ")));
    EXPECT_TRUE(aligned.endsWith(QStringLiteral("\tCtrl+N")));
    // Every item of the menu is at least that wide.
    for (QAction* item : {m_picture, m_check, m_separator})
        EXPECT_GE(Item(item).width(), size.width());
}

TEST_F(MenuPainting, ClassicLookDrawsPicturesChecksAndTheSelection)
{
    const QColor face(192, 192, 192);
    QImage image = Render();

    const QRect picture = Item(m_picture);
    EXPECT_TRUE(PictureAt(image, ID_FILE_NEW, QPoint(picture.left() + 2, picture.top() + Dy(picture) + 2), face));

    // A checked item without a picture: the box in the light colour, the check mark's
    // seven strokes of three pixels in the text colour.
    const QRect check = Item(m_check);
    const QPoint box(check.left() + 1, check.top() + Dy(check) + 2);
    EXPECT_EQ(At(image, box.x() + 2, box.y() + 2), QColor(223, 223, 223));
    const int drop[] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i) {
        const int x = box.x() + 4 + i;
        const int y = box.y() + 4 + drop[i];
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(At(image, x, y + k), QColor(Qt::black)) << i << " " << k;
        EXPECT_NE(At(image, x, y + 3), QColor(Qt::black)) << i;
    }
    // A checked radio item: the dot, no check mark.
    const QRect radio = Item(m_radio);
    const QPoint radioBox(radio.left() + 1, radio.top() + Dy(radio) + 2);
    EXPECT_EQ(At(image, radioBox.x() + 8, radioBox.y() + 7), QColor(Qt::black));
    EXPECT_NE(At(image, radioBox.x() + 4, radioBox.y() + 6), QColor(Qt::black));

    // The separator: an etched line across the middle.
    const QRect separator = Item(m_separator);
    const int middle = separator.top() + separator.height() / 2;
    EXPECT_EQ(At(image, separator.left() + 20, middle), QColor(128, 128, 128));
    EXPECT_EQ(At(image, separator.left() + 20, middle + 1), QColor(Qt::white));

    // Selected: the highlight starts right of the picture column.
    m_menu.setActiveAction(m_picture);
    image = Render();
    EXPECT_EQ(At(image, picture.left() + W + 5, picture.top() + 1), QColor(0, 0, 128));
    EXPECT_EQ(At(image, picture.right() - 1, picture.bottom() - 1), QColor(0, 0, 128));
    EXPECT_NE(At(image, picture.left() + W + 4, picture.top() + 1), QColor(0, 0, 128));
    EXPECT_TRUE(PictureAt(image, ID_FILE_NEW, QPoint(picture.left() + 2, picture.top() + Dy(picture) + 2), face));
}

TEST_F(MenuPainting, FlatLookDrawsAColumnAndALightSelection)
{
    const QColor face(212, 208, 200);
    const QColor menu(255, 255, 255);
    SetColours(face, menu);
    m_menu.setActiveAction(m_check);
    const QImage image = Render();

    const QRect picture = Item(m_picture);
    EXPECT_EQ(At(image, picture.left() + 1, picture.top()), face);
    EXPECT_EQ(At(image, picture.left() + W + 4, picture.top()), face);
    EXPECT_EQ(At(image, picture.left() + W + 5, picture.top()), menu);
    EXPECT_TRUE(PictureAt(image, ID_FILE_NEW, QPoint(picture.left() + 3, picture.top() + Dy(picture) + 2), face));

    // The selected item: light highlight inside a highlight frame, its check box in an
    // even lighter highlight.
    const QColor hl(0, 0, 128);
    const QRect check = Item(m_check);
    EXPECT_EQ(At(image, check.left(), check.top()), hl);
    EXPECT_EQ(At(image, check.right(), check.bottom()), hl);
    EXPECT_EQ(At(image, check.right() - 2, check.top() + 2), COwnerDrawMenuStyle::LightenColor(hl, 0.7));
    const QPoint box(check.left() + 2, check.top() + Dy(check) + 2);
    EXPECT_EQ(At(image, box.x(), box.y()), hl);
    EXPECT_EQ(At(image, box.x() + 2, box.y() + 2), COwnerDrawMenuStyle::LightenColor(hl, 0.85));
    EXPECT_EQ(At(image, box.x() + 5, box.y() + 4 + 2), QColor(Qt::black));

    // A greyed item is never drawn selected.
    m_menu.setActiveAction(m_greyed);
    const QImage greyed = Render();
    const QRect open = Item(m_greyed);
    EXPECT_EQ(At(greyed, open.right() - 2, open.top() + 2), menu);
}

TEST_F(MenuPainting, TypedMnemonicRunsTheFirstItemThatHasIt)
{
    QAction* save = Add("&Save", ID_FILE_SAVE);
    QAction* select = Add("&Select All", ID_EDIT_SELECT_ALL);
    int saved = 0;
    int selected = 0;
    QObject::connect(save, &QAction::triggered, [&] { ++saved; });
    QObject::connect(select, &QAction::triggered, [&] { ++selected; });
    EXPECT_EQ(COwnerDrawMenuStyle::FindKeyboardShortcut(&m_menu, QLatin1Char('S')), 1);
    EXPECT_EQ(COwnerDrawMenuStyle::FindKeyboardShortcut(&m_menu, QLatin1Char('x')), -1);

    m_menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_menu));
    // "s" is the mnemonic of Status Bar first: it runs at once, though Save has it too.
    QTest::keyClick(&m_menu, Qt::Key_S);
    EXPECT_FALSE(m_check->isChecked());
    EXPECT_FALSE(m_menu.isVisible());

    m_menu.removeAction(m_check);
    m_menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_menu));
    QTest::keyClick(&m_menu, Qt::Key_S, Qt::ShiftModifier);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(selected, 0);
    // A letter no item has leaves the menu open.
    m_menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_menu));
    QTest::keyClick(&m_menu, Qt::Key_X);
    EXPECT_TRUE(m_menu.isVisible());
    m_menu.close();
}

TEST(MainFrameMenus, DropDownMenusAreOwnerDrawnWithTheCommandsPictures)
{
    TempInstallation installation;
    for (const char* name : {"kestrova", "Kestrova.html", "Tips.txt"})
        installation.WriteFile(QString::fromLatin1(name), "x");
    installation.WriteFile(QStringLiteral("Data/ReferenceDb.dat"), "A4, 297.0, 210.0, ISO sheet\r\n");
    CKestrovaApp app;
    ASSERT_TRUE(app.InitInstance({QStringLiteral("kestrova"), QStringLiteral("--no-splash")}));
    int menus = 0;
    for (QAction* top : app.GetMainFrame()->menuBar()->actions()) {
        auto* style = qobject_cast<COwnerDrawMenuStyle*>(top->menu()->style());
        ASSERT_NE(style, nullptr);
        EXPECT_NE(style->GetPicture(ID_FILE_NEW), nullptr);
        EXPECT_EQ(style->GetPicture(ID_WINDOW_CASCADE), nullptr);
        ++menus;
    }
    EXPECT_GT(menus, 5);
    app.ExitInstance(0);
}

} // namespace

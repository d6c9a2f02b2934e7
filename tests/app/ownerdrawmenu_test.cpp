/*
 * Tests the menu style that draws menu items itself, and the owner-drawn menu that builds
 * drop-downs from resources. The style tests work on a standalone QMenu that uses the style
 * directly: colour and look helpers, item sizes, the exact pixels drawn in the classic and flat
 * looks, and mnemonic keys. The OwnerDrawMenu fixture builds resource menus through a factory that
 * makes one action per command and an open handler that records each drop-down shown. It checks
 * that the per-menu records stay in step with the actions, that UpdateMenu takes enabled and
 * checked states from a command route, and that pictures come from the toolbar. The last test
 * starts the whole application and checks the style on every drop-down of the main frame.
 */
#include "apptest.h"

#include "app/ownerdrawmenu.h"
#include "app/ownerdrawmenustyle.h"
#include "resources/commandids.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QWidget>

namespace {

using Look = COwnerDrawMenuStyle::Look;
// Picture width and height as the style defines them; the pixel offsets below are measured in
// these.
constexpr int W = COwnerDrawMenuStyle::IMAGE_WIDTH;
constexpr int H = COwnerDrawMenuStyle::IMAGE_HEIGHT;

// Each channel moves a fraction f of its distance to 255, and the result is truncated, not
// rounded. For example (10,20,30) at 0.35 gives 10+0.35*245=95.75, 20+0.35*235=102.25 and
// 30+0.35*225=108.75, so (95,102,108); black at 0.5 gives 127.5, so 127. The last three cases show
// that f of 0, or f outside 0 to 1, leaves the colour as it is.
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

// Flat needs the Button and Window colours to differ and a second argument of at least 24 in these
// cases; at 8 the look stays Classic even when the colours differ.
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
    // The toolbar pictures must be loaded before the menu is drawn. The items cover every kind the
    // style draws: one with a picture, a checked check item, a checked radio item, a separator and
    // a disabled item.
    MenuPainting()
    {
        EXPECT_TRUE(m_style.LoadToolbar(COwnerDrawMenuStyle::MENU_PICTURE_TOOLBAR));
        m_menu.setStyle(&m_style);
        m_picture = Add("&New\tCtrl+N", ID_FILE_NEW);
        m_check = Add("&Status Bar", ID_VIEW_STATUS_BAR);
        m_check->setCheckable(true);
        m_check->setChecked(true);
        m_radio = Add("&Radio", ID_WINDOW_CASCADE);
        // Parented to the menu, so the menu frees it. Because the group is exclusive, Qt marks the
        // item as a radio choice in the style option, so it is drawn with a dot instead of a check
        // mark.
        auto* group = new QActionGroup(&m_menu);
        group->setExclusive(true);
        m_radio->setActionGroup(group);
        m_radio->setCheckable(true);
        m_radio->setChecked(true);
        m_separator = m_menu.addSeparator();
        m_greyed = Add("&Open...\tCtrl+O", ID_FILE_OPEN);
        m_greyed->setEnabled(false);
        // Equal face and menu colours select the classic look, as the ChooseLook test shows.
        SetColours(QColor(192, 192, 192), QColor(192, 192, 192));
    }

    QAction* Add(const char* text, int id)
    {
        QAction* action = m_menu.addAction(QString::fromLatin1(text));
        // The command id travels in the action's data; the rendering tests expect the toolbar
        // picture of this id to appear on the item.
        action->setData(id);
        return action;
    }
    void SetColours(const QColor& face, const QColor& menu)
    {
        QPalette palette = m_menu.palette();
        palette.setColor(QPalette::Button, face);
        palette.setColor(QPalette::Window, menu);
        // Every colour the pixel checks compare against is fixed here. The check box uses Midlight
        // (223), the etched separator uses Dark and Light, and the selection uses Highlight.
        palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
        palette.setColor(QPalette::WindowText, Qt::black);
        palette.setColor(QPalette::Midlight, QColor(223, 223, 223));
        palette.setColor(QPalette::Dark, QColor(128, 128, 128));
        palette.setColor(QPalette::Light, Qt::white);
        m_menu.setPalette(palette);
    }
    // Converting to RGB32 drops alpha, so the colour comparisons depend only on red, green and
    // blue.
    QImage Render() { return m_menu.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QRect Item(QAction* action) { return m_menu.actionGeometry(action); }
    // Vertical offset that centres an H-high picture plus four pixels of margin in the item, never
    // below 0. If H were 16, a 22-pixel item would give (22-16-4)/2 = 1.
    static int Dy(const QRect& r) { return std::max(0, (r.height() - H - 4) / 2); }
    static QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

    // Whether the picture of the command shows with its top left corner there.
    ::testing::AssertionResult PictureAt(const QImage& image, int command, QPoint place, const QColor& ground)
    {
        // ARGB32 keeps the alpha channel, which marks the transparent picture pixels where the
        // ground colour must show through.
        const QImage picture = m_style.GetPicture(command)->toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const QColor expected = qAlpha(picture.pixel(x, y)) ? picture.pixelColor(x, y) : ground;
                const QColor shown = At(image, place.x() + x, place.y() + y);
                // Only the RGB values are compared, and the message names the first pixel that
                // differs.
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
    // Each text item is as tall as the system menu height but never less than 19 pixels; a
    // separator is half the system menu height.
    const int menuHeight = COwnerDrawMenuStyle::SystemMenuHeight(&m_menu);
    for (QAction* item : {m_picture, m_check, m_radio, m_greyed})
        EXPECT_EQ(Item(item).height(), std::max(menuHeight, 19));
    EXPECT_EQ(Item(m_separator).height(), menuHeight / 2);

    // Width: the whole text, shortcut included, plus two picture widths and one pixel;
    // the text before a tab is padded to the widest one of the level.
    QStyleOptionMenuItem option;
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.text = QStringLiteral("&New\tCtrl+N");
    // The size is measured from the text alone: the option has no picture or check state set.
    const QSize size = m_style.sizeFromContents(QStyle::CT_MenuItem, &option, QSize(), &m_menu);
    const QFontMetrics metrics(m_menu.font());
    const QString aligned = COwnerDrawMenuStyle::AlignedText(&m_menu, option.text);
    // The text is measured after AlignedText pads it, so the shortcut column lines up across the
    // menu.
    EXPECT_EQ(size.width(), metrics.horizontalAdvance(aligned) + 2 * W + 1);
    // Status Bar has the widest text before a tab in this menu, so the text before New's tab is
    // padded to at least that width plus a space.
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
    // In the classic look the picture sits 2 pixels in from the item's left edge, and Dy plus 2
    // pixels down from its top.
    EXPECT_TRUE(PictureAt(image, ID_FILE_NEW, QPoint(picture.left() + 2, picture.top() + Dy(picture) + 2), face));

    // A checked item without a picture: the box in the light colour, the check mark's
    // seven strokes of three pixels in the text colour.
    const QRect check = Item(m_check);
    // The check box starts one pixel in from the left, at the same height as a picture would.
    const QPoint box(check.left() + 1, check.top() + Dy(check) + 2);
    EXPECT_EQ(At(image, box.x() + 2, box.y() + 2), QColor(223, 223, 223));
    // The top of the stroke in each of the seven columns. It falls to a depth of 4 and then rises
    // to 0, which draws the check mark; each column is 3 pixels tall, and the pixel below each
    // column must not be in the text colour.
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
    // The dot is at (8,7) in the box. (4,6) is the first pixel of a check mark's first stroke, so
    // it must not be black.
    EXPECT_EQ(At(image, radioBox.x() + 8, radioBox.y() + 7), QColor(Qt::black));
    EXPECT_NE(At(image, radioBox.x() + 4, radioBox.y() + 6), QColor(Qt::black));

    // The separator: an etched line across the middle.
    const QRect separator = Item(m_separator);
    // The line is etched: a Dark pixel at the middle row and a Light pixel just below it.
    const int middle = separator.top() + separator.height() / 2;
    EXPECT_EQ(At(image, separator.left() + 20, middle), QColor(128, 128, 128));
    EXPECT_EQ(At(image, separator.left() + 20, middle + 1), QColor(Qt::white));

    // Selected: the highlight starts right of the picture column.
    m_menu.setActiveAction(m_picture);
    image = Render();
    // The highlight begins W+5 pixels from the item's left edge and reaches its bottom right
    // corner; the pixel at W+4 is still the picture column's colour.
    EXPECT_EQ(At(image, picture.left() + W + 5, picture.top() + 1), QColor(0, 0, 128));
    EXPECT_EQ(At(image, picture.right() - 1, picture.bottom() - 1), QColor(0, 0, 128));
    EXPECT_NE(At(image, picture.left() + W + 4, picture.top() + 1), QColor(0, 0, 128));
    // Selecting the item leaves the picture on the face colour, in the same place as before.
    EXPECT_TRUE(PictureAt(image, ID_FILE_NEW, QPoint(picture.left() + 2, picture.top() + Dy(picture) + 2), face));
}

TEST_F(MenuPainting, FlatLookDrawsAColumnAndALightSelection)
{
    const QColor face(212, 208, 200);
    const QColor menu(255, 255, 255);
    // The face and menu colours now differ, so ChooseLook's rule gives the flat look.
    SetColours(face, menu);
    m_menu.setActiveAction(m_check);
    const QImage image = Render();

    const QRect picture = Item(m_picture);
    // In the flat look the face colour fills a column from the left edge through W+4 pixels, and
    // the menu colour starts at W+5.
    EXPECT_EQ(At(image, picture.left() + 1, picture.top()), face);
    EXPECT_EQ(At(image, picture.left() + W + 4, picture.top()), face);
    EXPECT_EQ(At(image, picture.left() + W + 5, picture.top()), menu);
    // A flat-look picture sits one pixel further right than a classic one, at 3 pixels from the
    // left.
    EXPECT_TRUE(PictureAt(image, ID_FILE_NEW, QPoint(picture.left() + 3, picture.top() + Dy(picture) + 2), face));

    // The selected item: light highlight inside a highlight frame, its check box in an
    // even lighter highlight.
    const QColor hl(0, 0, 128);
    const QRect check = Item(m_check);
    // The highlight is a one-pixel frame at the item's corners. Inside it, LightenColor(hl, 0.7)
    // turns (0,0,128) into (178,178,216), since 0.7*255 = 178.5 and 128+0.7*127 = 216.9, both
    // truncated.
    EXPECT_EQ(At(image, check.left(), check.top()), hl);
    EXPECT_EQ(At(image, check.right(), check.bottom()), hl);
    EXPECT_EQ(At(image, check.right() - 2, check.top() + 2), COwnerDrawMenuStyle::LightenColor(hl, 0.7));
    const QPoint box(check.left() + 2, check.top() + Dy(check) + 2);
    EXPECT_EQ(At(image, box.x(), box.y()), hl);
    // The check box is framed in the highlight colour and filled with LightenColor(hl, 0.85):
    // 0.85*255 = 216.75 and 128+0.85*127 = 235.95 give (216,216,235).
    EXPECT_EQ(At(image, box.x() + 2, box.y() + 2), COwnerDrawMenuStyle::LightenColor(hl, 0.85));
    EXPECT_EQ(At(image, box.x() + 5, box.y() + 4 + 2), QColor(Qt::black));

    // A greyed item is never drawn selected.
    m_menu.setActiveAction(m_greyed);
    const QImage greyed = Render();
    const QRect open = Item(m_greyed);
    // A disabled item is not highlighted even when it is the active one, so its inside keeps the
    // menu colour.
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
    // The search returns the position of the first item whose mnemonic matches, or -1 for none.
    // Position 1 is Status Bar, which comes before Save.
    EXPECT_EQ(COwnerDrawMenuStyle::FindKeyboardShortcut(&m_menu, QLatin1Char('S')), 1);
    EXPECT_EQ(COwnerDrawMenuStyle::FindKeyboardShortcut(&m_menu, QLatin1Char('x')), -1);

    m_menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_menu));
    // "s" is the mnemonic of Status Bar first: it runs at once, though Save has it too.
    QTest::keyClick(&m_menu, Qt::Key_S);
    // The first match runs at once: the checked item is toggled off and the menu closes.
    EXPECT_FALSE(m_check->isChecked());
    EXPECT_FALSE(m_menu.isVisible());

    // With Status Bar gone, Save is the first item with S. Shift+S still matches it, and Select
    // All, which also has S, is not run.
    m_menu.removeAction(m_check);
    m_menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_menu));
    QTest::keyClick(&m_menu, Qt::Key_S, Qt::ShiftModifier);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(selected, 0);
    // A letter no item has leaves the menu open.
    m_menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_menu));
    // Closed at the end, so the popup does not outlive the test.
    QTest::keyClick(&m_menu, Qt::Key_X);
    EXPECT_TRUE(m_menu.isVisible());
    m_menu.close();
}

// Menu 106 or 107 built by an owner-drawn menu with the pictures of toolbar 270; each
// command item an action of its own that carries its command.
class OwnerDrawMenu : public ::testing::Test {
protected:
    // m_owner is declared before m_menu, so it already exists when its address is passed here. The
    // factory gives each command one action, parented to the owner, with the id in its data. The
    // open handler checks which menu object calls it and records each drop-down shown.
    OwnerDrawMenu()
        : m_menu(
              &m_owner,
              [this](int id, const QString& text) {
                  auto* action = new QAction(text, &m_owner);
                  action->setData(id);
                  return QList<QAction*>{action};
              },
              [this](COwnerDrawMenu& owner, QMenu* menu) {
                  EXPECT_EQ(&owner, &m_menu);
                  m_opened.push_back(menu);
              })
    {
        // A separate style loaded from the same toolbar; it gives the pictures the menu's items
        // are expected to show.
        EXPECT_TRUE(m_pictures.LoadToolbar(COwnerDrawMenuStyle::MENU_PICTURE_TOOLBAR));
    }

    void Load(int menuId)
    {
        ASSERT_TRUE(m_menu.LoadMenu(menuId));
        ASSERT_TRUE(m_menu.LoadToolbars({COwnerDrawMenuStyle::MENU_PICTURE_TOOLBAR}));
    }
    QMenu* DropDown(int position) const { return m_menu.GetMenus().at(position); }
    static QAction* Command(const QMenu* menu, int id)
    {
        for (QAction* action : menu->actions()) {
            // Separators and actions without data give 0 from toInt, so they match no real command
            // id. The first match is returned, and nullptr when there is none.
            if (action->data().toInt() == id)
                return action;
        }
        return nullptr;
    }
    // Whether the records are the menu's items, in order.
    ::testing::AssertionResult RecordsFollowItems(const QMenu* menu) const
    {
        // The menu keeps one record per action; a record belongs to its action only if both lists
        // have the same length and order.
        const std::vector<COwnerDrawMenuItem>& records = m_menu.GetItems(menu);
        const QList<QAction*> items = menu->actions();
        if (records.size() != size_t(items.size()))
            return ::testing::AssertionFailure() << records.size() << " records for " << items.size() << " items";
        for (int i = 0; i < items.size(); ++i) {
            if (records[i].action != items[i])
                return ::testing::AssertionFailure() << "record " << i << " is another item's";
        }
        return ::testing::AssertionSuccess();
    }

    QWidget m_owner;
    COwnerDrawMenu m_menu;
    COwnerDrawMenuStyle m_pictures;
    std::vector<QMenu*> m_opened;
};

// Handles a few commands: one always enabled, one disabled, one checked.
class MenuCommands : public CCommandTarget {
public:
    MenuCommands()
    {
        // New has a handler but no update handler; Open and Status Bar take their state from the
        // two public flags, which the tests change between updates.
        OnCommand(ID_FILE_NEW, [] {});
        OnCommand(ID_FILE_OPEN, [] {});
        OnUpdate(ID_FILE_OPEN, [this](CCmdUI& ui) { ui.Enable(openEnabled); });
        OnCommand(ID_VIEW_STATUS_BAR, [] {});
        OnUpdate(ID_VIEW_STATUS_BAR, [this](CCmdUI& ui) {
            ui.Enable();
            ui.SetCheck(statusBarShown);
        });
    }
    bool openEnabled = false;
    bool statusBarShown = true;
};

TEST_F(OwnerDrawMenu, BuildsTheResourceMenuWithTheToolbarPictures)
{
    Load(IDR_KESTROTYPE);
    // This menu resource has ten drop-downs, with File at position 0 and Window at position 8.
    ASSERT_EQ(m_menu.GetMenus().size(), 10u);
    EXPECT_EQ(DropDown(0)->title(), QStringLiteral("&File"));
    EXPECT_EQ(DropDown(8)->title(), QStringLiteral("&Window"));
    for (QMenu* menu : m_menu.GetMenus()) {
        EXPECT_TRUE(m_menu.IsMenu(menu));
        EXPECT_EQ(menu->style(), DropDown(0)->style());
        EXPECT_TRUE(RecordsFollowItems(menu)) << menu->title().toStdString();
    }
    EXPECT_FALSE(m_menu.IsMenu(nullptr));
    // Only the Window drop-down has a window list.
    EXPECT_EQ(m_menu.HasWindowList(DropDown(8)), true);
    EXPECT_EQ(m_menu.HasWindowList(DropDown(0)), false);

    // A command with a button in toolbar 270 shows the button's picture; one without a
    // button, a separator and another menu's item show none.
    QMenu* file = DropDown(0);
    EXPECT_EQ(Command(file, ID_FILE_NEW)->text(), QStringLiteral("&New\tCtrl+N"));
    const QPixmap* newPicture = m_menu.GetPicture(file, Command(file, ID_FILE_NEW));
    ASSERT_NE(newPicture, nullptr);
    EXPECT_EQ(newPicture->toImage(), m_pictures.GetPicture(ID_FILE_NEW)->toImage());
    // There is no picture for a command without a toolbar button, for the separator at position 5,
    // or for File's New looked up under another drop-down: pictures are kept per menu.
    EXPECT_EQ(m_menu.GetPicture(file, Command(file, ID_FILE_CLOSE)), nullptr);
    EXPECT_EQ(m_menu.GetPicture(file, file->actions().at(5)), nullptr);
    EXPECT_TRUE(file->actions().at(5)->isSeparator());
    EXPECT_EQ(m_menu.GetPicture(DropDown(1), Command(file, ID_FILE_NEW)), nullptr);
    QMenu* window = DropDown(8);
    EXPECT_EQ(m_menu.GetPicture(window, Command(window, ID_WINDOW_CASCADE)), nullptr);
}

TEST_F(OwnerDrawMenu, MissingMenusAndToolbarsAreReported)
{
    // An unknown menu id fails and leaves no drop-downs behind.
    EXPECT_FALSE(m_menu.LoadMenu(9999));
    EXPECT_TRUE(m_menu.GetMenus().empty());
    ASSERT_TRUE(m_menu.LoadMenu(IDR_MAINFRAME));
    // One missing toolbar makes the whole call fail, but the toolbar that exists is still loaded.
    EXPECT_FALSE(m_menu.LoadToolbars({9999, COwnerDrawMenuStyle::MENU_PICTURE_TOOLBAR}));
    // The toolbar that exists still gives its pictures.
    QMenu* file = DropDown(0);
    EXPECT_NE(m_menu.GetPicture(file, Command(file, ID_FILE_NEW)), nullptr);
}

TEST_F(OwnerDrawMenu, UpdateMenuFollowsTheCommandsAndTheItems)
{
    Load(IDR_KESTROTYPE);
    MenuCommands commands;
    const CCommandRoute route({&commands});
    QMenu* file = DropDown(0);
    QAction* open = Command(file, ID_FILE_OPEN);
    QAction* close = Command(file, ID_FILE_CLOSE);
    // Both items are enabled first, so the test sees UpdateMenu turn them off.
    open->setEnabled(true);
    close->setEnabled(true);
    m_menu.UpdateMenu(file, route);
    EXPECT_TRUE(Command(file, ID_FILE_NEW)->isEnabled());
    EXPECT_FALSE(open->isEnabled());
    // No target handles Close.
    EXPECT_FALSE(close->isEnabled());
    commands.openEnabled = true;
    m_menu.UpdateMenu(file, route);
    EXPECT_TRUE(open->isEnabled());
    // Enabling an item through the route does not make it checkable; only SetCheck does, as the
    // View item shows below.
    EXPECT_FALSE(open->isCheckable());

    QMenu* view = DropDown(2);
    QAction* statusBar = Command(view, ID_VIEW_STATUS_BAR);
    m_menu.UpdateMenu(view, route);
    EXPECT_TRUE(statusBar->isChecked());
    commands.statusBarShown = false;
    m_menu.UpdateMenu(view, route);
    EXPECT_TRUE(statusBar->isCheckable());
    EXPECT_FALSE(statusBar->isChecked());

    // Items that come and go get records and lose them; the others keep their pictures.
    QAction* added = file->addAction(QStringLiteral("&1 Job1"));
    // UpdateMenu gives the new action a record with no picture, since it carries no command id.
    m_menu.UpdateMenu(file, route);
    EXPECT_TRUE(RecordsFollowItems(file));
    EXPECT_EQ(m_menu.GetPicture(file, added), nullptr);
    EXPECT_NE(m_menu.GetPicture(file, Command(file, ID_FILE_NEW)), nullptr);
    file->removeAction(Command(file, ID_FILE_NEW));
    m_menu.UpdateMenu(file, route);
    EXPECT_TRUE(RecordsFollowItems(file));
    // After New is removed, Open sits one position higher and still keeps its picture, so pictures
    // stay tied to their actions.
    EXPECT_NE(m_menu.GetPicture(file, open), nullptr);
}

TEST_F(OwnerDrawMenu, OpeningADropDownAsksTheOpenHandler)
{
    Load(IDR_MAINFRAME);
    // Emitting the signal directly calls the open handler, in the order the signals are emitted.
    emit DropDown(1)->aboutToShow();
    emit DropDown(0)->aboutToShow();
    EXPECT_EQ(m_opened, (std::vector<QMenu*>{DropDown(1), DropDown(0)}));
}

TEST_F(OwnerDrawMenu, FindKeyboardShortcutFindsTheItemOfTheMnemonic)
{
    Load(IDR_MAINFRAME);
    QMenu* file = DropDown(0);
    const struct {
        QChar character;
        int position;
    } cases[] = {{QLatin1Char('n'), 0}, {QLatin1Char('N'), 0}, {QLatin1Char('o'), 1}, {QLatin1Char('R'), 3},
                 {QLatin1Char('x'), 7}, {QLatin1Char('q'), -1}, {QLatin1Char('&'), -1}};
    for (const auto& c : cases)
        EXPECT_EQ(m_menu.FindKeyboardShortcut(file, c.character), c.position) << c.character.toLatin1();
    // An item added since the menu last opened is found, and has its record.
    file->addAction(QStringLiteral("&Quit"));
    // The added item is at position 8, counting separators. The search brings the records up to
    // date as well.
    EXPECT_EQ(m_menu.FindKeyboardShortcut(file, QLatin1Char('Q')), 8);
    EXPECT_TRUE(RecordsFollowItems(file));
}

TEST_F(OwnerDrawMenu, ItemsShowThePicturesTheyWereGiven)
{
    Load(IDR_MAINFRAME);
    QMenu* file = DropDown(0);
    // The classic look: pictures on the face colour at two pixels from the item's corner.
    const QColor face(192, 192, 192);
    QPalette palette = file->palette();
    palette.setColor(QPalette::Button, face);
    palette.setColor(QPalette::Window, face);
    file->setPalette(palette);
    // An item added later has no picture, though its command has a button.
    QAction* later = file->addAction(QStringLiteral("New &Again"));
    later->setData(ID_FILE_NEW);
    // An empty route gives every command no handler; the update only gives the new item its
    // record, which carries no picture.
    m_menu.UpdateMenu(file, CCommandRoute(std::vector<const CCommandTarget*>{}));

    const QImage shown = file->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = m_pictures.GetPicture(ID_FILE_NEW)->toImage().convertToFormat(QImage::Format_ARGB32);
    const auto differences = [&](QAction* action) {
        const QRect item = file->actionGeometry(action);
        // This is the classic-look placement that PictureAt uses, counted from the item's top left
        // corner.
        const QPoint place = item.topLeft() + QPoint(2, std::max(0, (item.height() - H - 4) / 2) + 2);
        int count = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const QRgb expected = qAlpha(picture.pixel(x, y)) ? picture.pixel(x, y) : face.rgb();
                count += shown.pixel(place + QPoint(x, y)) != expected;
            }
        }
        return count;
    };
    EXPECT_EQ(differences(Command(file, ID_FILE_NEW)), 0);
    // The later item shares New's command but was not built with a picture, so its pixels differ.
    EXPECT_GT(differences(later), 0);
}

TEST(MainFrameMenus, DropDownMenusAreOwnerDrawnWithTheCommandsPictures)
{
    TempInstallation installation;
    for (const char* name : {"kestrova", "Kestrova.html", "Tips.txt"})
        installation.WriteFile(QString::fromLatin1(name), "x");
    installation.WriteFile(QStringLiteral("Data/ReferenceDb.dat"), "A4, 297.0, 210.0, ISO sheet\r\n");
    CKestrovaApp app;
    // The installation files written above come before the start.
    ASSERT_TRUE(app.InitInstance({QStringLiteral("kestrova"), QStringLiteral("--no-splash")}));
    int menus = 0;
    for (QAction* top : app.GetMainFrame()->menuBar()->actions()) {
        // qobject_cast gives null when a drop-down uses any other style.
        auto* style = qobject_cast<COwnerDrawMenuStyle*>(top->menu()->style());
        ASSERT_NE(style, nullptr);
        EXPECT_NE(style->GetPicture(ID_FILE_NEW), nullptr);
        // Cascade has no button in the toolbar, so its command has no picture.
        EXPECT_EQ(style->GetPicture(ID_WINDOW_CASCADE), nullptr);
        ++menus;
    }
    EXPECT_GT(menus, 5);
    // The application is shut down before it goes out of scope.
    app.ExitInstance(0);
}

} // namespace

/*
 * A proxy style that paints menu items itself, with each item's toolbar picture in a column at the
 * left, in a classic look with 3-D frames or a flat look chosen from the palette and the display
 * depth. It also turns a printable key press in a menu into choosing the item whose text marks
 * that character with "&". LoadToolbar cuts a toolbar's bitmap strip into W-by-H pictures keyed by
 * command id. With an owning COwnerDrawMenu, items take their pictures and shortcut searches from
 * the owner, otherwise straight from this table. sizeFromContents widens items so shortcut columns
 * line up, and drawControl gathers an item's state into an ItemPaint before handing it to one of
 * the two painters.
 */
#include "app/ownerdrawmenustyle.h"

#include "app/menuresource.h"
#include "app/ownerdrawmenu.h"
#include "platform/resources.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace {
// Short names for the picture size, which every rectangle below is measured from.
constexpr int W = COwnerDrawMenuStyle::IMAGE_WIDTH;
constexpr int H = COwnerDrawMenuStyle::IMAGE_HEIGHT;

// A rectangle given by its edges, the right and bottom edges outside it.
QRect Edges(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

// With a one-pixel pen, drawRect covers one pixel more than the rectangle in each direction, hence
// the shrink by one to keep the outline inside.
void Frame(QPainter* painter, const QRect& rect, const QColor& color)
{
    painter->setPen(color);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
}

// A 3-D frame: sunken with the shadow at the top and left, raised the other way round.
void Frame3D(QPainter* painter, const QRect& rect, bool sunken, const QPalette& palette)
{
    const QColor shadow = palette.color(QPalette::Dark);
    const QColor light = palette.color(QPalette::Light);
    const QColor topLeft = sunken ? shadow : light;
    const QColor bottomRight = sunken ? light : shadow;
    // Right and bottom are the last pixels inside the rectangle. The top and left lines stop one
    // short, so both far corners take the bottom-right colour.
    const int right = rect.left() + rect.width() - 1;
    const int bottom = rect.top() + rect.height() - 1;
    painter->setPen(topLeft);
    painter->drawLine(rect.left(), rect.top(), right - 1, rect.top());
    painter->drawLine(rect.left(), rect.top(), rect.left(), bottom - 1);
    painter->setPen(bottomRight);
    painter->drawLine(rect.left(), bottom, right, bottom);
    painter->drawLine(right, rect.top(), right, bottom);
}

// An etched line: the shadow with the light line below it.
void EtchedLine(QPainter* painter, int left, int right, int y, const QPalette& palette)
{
    painter->setPen(palette.color(QPalette::Dark));
    // The right bound is exclusive, as with Edges.
    painter->drawLine(left, y, right - 1, y);
    painter->setPen(palette.color(QPalette::Light));
    painter->drawLine(left, y + 1, right - 1, y + 1);
}

// A filled circle inside (x, y, x + 6, y + 6).
void DrawRadioDot(QPainter* painter, int x, int y, const QColor& color)
{
    // Saved and restored so that antialiasing and the missing pen do not carry over to the rest of
    // the item.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->drawEllipse(QRectF(x, y, 6, 6));
    painter->restore();
}

// Seven strokes of three pixels, down to the middle one and up again.
void DrawCheckMark(QPainter* painter, int x, int y, const QColor& color)
{
    // The offset from y of each column's three-pixel stroke. E.g. column 2 is filled from y+4 to
    // y+6, the tick's lowest point, and column 6 reaches back up to y.
    constexpr int DROP[] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i)
        painter->fillRect(x + i, y + DROP[i], 1, 3, color);
}

// The picture drawn on the menu colour, as a disabled item shows it.
QPixmap OnMenuColour(const QPixmap& picture, const QColor& menu)
{
    // A fresh W-by-H pixmap filled with the menu colour, so the picture's masked background shows
    // the menu colour. The picture itself is drawn as it is, not greyed.
    QPixmap bitmap(W, H);
    bitmap.fill(menu);
    QPainter painter(&bitmap);
    painter.drawPixmap(0, 0, picture);
    return bitmap;
}

// The application's font for QMenu widgets, used for measuring when no widget is given.
QFont MenuFont() { return QApplication::font("QMenu"); }
} // namespace

// What one item needs to be painted.
struct COwnerDrawMenuStyle::ItemPaint {
    QRect rect;
    QPalette palette;
    QString text;
    bool separator = false;
    bool selected = false;
    bool greyed = false;
    bool checked = false;
    bool radio = false;
    // Points into the owner's records or the style's table; null when the item has no picture.
    const QPixmap* picture = nullptr;
    // face is the palette's Button colour and menu its Window colour; the flat look compares the
    // two.
    QColor face;
    QColor menu;
    QFont font;

    int Left() const { return rect.left(); }
    int Top() const { return rect.top(); }
    // Right and Bottom are one past the last pixel, matching Edges.
    int Right() const { return rect.left() + rect.width(); }
    int Bottom() const { return rect.top() + rect.height(); }
    // How far the picture sits below the top of the item.
    int Dy() const { return std::max(0, (rect.height() - H - 4) / 2); }
    // PictureBox leaves a one-pixel margin around the picture, and OuterPictureBox one more. E.g.
    // for an item at (0, 0) with Dy 0, PictureBox spans x 1 to W+2 and OuterPictureBox x 0 to W+3.
    QRect PictureBox() const { return Edges(Left() + 1, Top() + Dy() + 1, Left() + W + 3, Top() + Dy() + H + 3); }
    QRect OuterPictureBox() const { return Edges(Left(), Top() + Dy(), Left() + W + 4, Top() + Dy() + H + 4); }

    // The text and its shortcut, in the colour given.
    void DrawText(QPainter* painter, const QColor& color, int offset = 0) const
    {
        // TextShowMnemonic draws "&x" as an underlined x, the mark the shortcut search looks for.
        constexpr int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
        // The label is what comes before the first tab, and the shortcut is what follows the last
        // tab.
        const int tab = text.indexOf(QLatin1Char('\t'));
        const QString main = tab < 0 ? text : text.left(tab);
        const QString shortcut = tab < 0 ? QString() : text.mid(text.lastIndexOf(QLatin1Char('\t')) + 1);
        // The text starts W+9 pixels past the item's left edge, clear of the picture column, and
        // is raised one pixel. offset shifts it right and down for the embossed copy of a greyed
        // item.
        QRect textRect = Edges(Left() + W + 9, Top() - 1, Right(), Bottom() - 1).translated(offset, offset);
        // With a shortcut, the right edge moves in by W, leaving a margin after the right-aligned
        // shortcut.
        if (!shortcut.isEmpty())
            textRect.setRight(textRect.right() - W);
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(textRect, flags | Qt::AlignLeft, main);
        if (!shortcut.isEmpty())
            painter->drawText(textRect, flags | Qt::AlignRight, shortcut);
    }
};

// The owner may be null; then pictures and key searches use this style's own table and its static
// search.
COwnerDrawMenuStyle::COwnerDrawMenuStyle(COwnerDrawMenu* owner) : m_owner(owner) {}

// The bitmap holds one W-wide picture per button, from left to right, in bitmaps/<id>.png.
bool COwnerDrawMenuStyle::LoadToolbar(int toolbarId)
{
    const std::vector<int> buttons = LoadToolbarResource(toolbarId);
    QPixmap strip(ResourceFilePath(QStringLiteral("bitmaps/%1.png").arg(toolbarId)));
    // With no buttons or an unreadable bitmap it fails before the table is touched.
    if (buttons.empty() || strip.isNull())
        return false;
    // Pixels of PICTURE_BACKGROUND become transparent, so the colour below shows through them.
    strip.setMask(strip.createMaskFromColor(QColor::fromRgb(PICTURE_BACKGROUND)));
    int image = 0;
    for (int command : buttons) {
        // Separators (0) take no picture, so image counts only real buttons. E.g. for buttons {5,
        // 0, 7}, command 7 gets the strip's second picture, at x = W.
        if (command == 0)
            continue;
        // A strip too short for the button list leaves the remaining commands as they were, with
        // no picture or with one loaded before, and nothing is read past its edge.
        if ((image + 1) * W <= strip.width())
            m_pictures[command] = strip.copy(image * W, 0, W, H);
        ++image;
    }
    // Also true when the strip was too short for some of the buttons.
    return true;
}

const QPixmap* COwnerDrawMenuStyle::GetPicture(int commandId) const
{
    const auto found = m_pictures.find(commandId);
    return found == m_pictures.end() ? nullptr : &found->second;
}

const QPixmap* COwnerDrawMenuStyle::ItemPicture(const QMenu* menu, const QAction* action) const
{
    return m_owner ? m_owner->GetPicture(menu, action) : GetPicture(action->data().toInt());
}

// Eight bits per pixel or fewer always give the classic look. Otherwise the look is flat only when
// the button colour differs from the window colour.
COwnerDrawMenuStyle::Look COwnerDrawMenuStyle::ChooseLook(const QPalette& palette, int displayDepth)
{
    if (displayDepth <= 8)
        return Look::Classic;
    return palette.color(QPalette::Button) != palette.color(QPalette::Window) ? Look::Flat : Look::Classic;
}

QColor COwnerDrawMenuStyle::LightenColor(const QColor& color, double f)
{
    if (!(f > 0.0 && f <= 1.0))
        return color;
    const auto lighten = [f](int c) { return int(c + f * (255 - c)); };
    return QColor(lighten(color.red()), lighten(color.green()), lighten(color.blue()));
}

int COwnerDrawMenuStyle::SystemMenuHeight(const QWidget* widget)
{
    // The font's line height plus four pixels, from the widget's font, or the menu font when there
    // is no widget.
    const QFontMetrics metrics(widget ? widget->font() : MenuFont());
    return metrics.height() + 4;
}

// Used only for measuring: pads the label before the tab with spaces until it is at least as wide
// as the widest label of the menu plus one space, so the shortcuts get room after the longest
// label. Text without a tab, or without a menu, is returned unchanged.
QString COwnerDrawMenuStyle::AlignedText(const QMenu* menu, const QString& text)
{
    const int tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0 || !menu)
        return text;
    const QFontMetrics metrics(menu->font());
    int widest = 0;
    for (const QAction* action : menu->actions()) {
        const QString other = action->text();
        // An item without a tab counts with its whole text, since left(-1) gives the whole string.
        // A separator's empty text adds only the space.
        widest = std::max(widest, metrics.horizontalAdvance(other.left(other.indexOf(QLatin1Char('\t'))) + QLatin1Char(' ')));
    }
    QString main = text.left(tab);
    while (metrics.horizontalAdvance(main) < widest)
        main += QLatin1Char(' ');
    return main + text.mid(tab);
}

int COwnerDrawMenuStyle::FindKeyboardShortcut(const QMenu* menu, QChar character)
{
    const QString key = QLatin1Char('&') + character.toLower();
    const QList<QAction*> actions = menu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        if (actions[i]->text().toLower().contains(key))
            return i;
    }
    return -1;
}

// Only menus get the key filter; other widgets drawn by this style keep their own key handling.
void COwnerDrawMenuStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (qobject_cast<QMenu*>(widget))
        widget->installEventFilter(this);
}

// Removes the filter before the base unpolish, the reverse of polish.
void COwnerDrawMenuStyle::unpolish(QWidget* widget)
{
    if (qobject_cast<QMenu*>(widget))
        widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool COwnerDrawMenuStyle::eventFilter(QObject* watched, QEvent* event)
{
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || event->type() != QEvent::KeyPress)
        return QProxyStyle::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Only a single printable, non-space character without Control or Meta goes on. Arrows,
    // Return, Escape, Space and Control shortcuts keep the menu's own handling.
    if (text.size() != 1 || !text[0].isPrint() || text[0].isSpace() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return QProxyStyle::eventFilter(watched, event);
    // The owner's search first brings its records up to date when the item count has changed.
    const int position = m_owner ? m_owner->FindKeyboardShortcut(menu, text[0]) : FindKeyboardShortcut(menu, text[0]);
    // A character that no item marks beeps and is swallowed, so the menu's own search never sees
    // it.
    if (position < 0) {
        QApplication::beep();
        return true;
    }
    // Chosen as Return chooses the highlighted item: the menu closes and the item runs.
    menu->setActiveAction(menu->actions().at(position));
    // The synthetic Return passes through this filter again, but its text is empty, so it goes on
    // to the menu.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &enter);
    return true;
}

QSize COwnerDrawMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                            const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // Only menu items inside a QMenu are sized here; anything else is left to the base style.
    if (type != CT_MenuItem || !item || !qobject_cast<const QMenu*>(widget))
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    const int menuHeight = SystemMenuHeight(widget);
    // A separator takes the width of the menu (the menu skips an item of no width).
    if (item->menuItemType == QStyleOptionMenuItem::Separator)
        return QSize(1, menuHeight / 2);
    // The padded label makes every item with a shortcut at least as wide as the widest label plus
    // a space, then the shortcut is added.
    const QString text = AlignedText(qobject_cast<const QMenu*>(widget), item->text);
    // Two picture widths and one pixel are added to the text width. The height is the font's line
    // height plus four or MIN_ITEM_HEIGHT, whichever is larger.
    const int width = QFontMetrics(widget->font()).horizontalAdvance(text) + 2 * W + 1;
    return QSize(width, std::max(menuHeight, MIN_ITEM_HEIGHT));
}

void COwnerDrawMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const auto* menu = qobject_cast<const QMenu*>(widget);
    // The empty area around the items, and any other element, go to the base style.
    if (element != CE_MenuItem || !item || !menu || item->menuItemType == QStyleOptionMenuItem::EmptyArea) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    ItemPaint paint;
    paint.rect = item->rect;
    paint.palette = item->palette;
    paint.text = item->text;
    paint.separator = item->menuItemType == QStyleOptionMenuItem::Separator;
    paint.selected = item->state & State_Selected;
    paint.greyed = !(item->state & State_Enabled);
    // The check state counts only for checkable items. radio marks an exclusive group, which is
    // drawn as a dot instead of a tick.
    paint.checked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
    paint.radio = item->checkType == QStyleOptionMenuItem::Exclusive;
    // When no action lies under the item's centre, the item is drawn without a picture.
    if (const QAction* action = menu->actionAt(item->rect.center()))
        paint.picture = ItemPicture(menu, action);
    paint.face = item->palette.color(QPalette::Button);
    paint.menu = item->palette.color(QPalette::Window);
    paint.font = menu->font();
    // Saved and restored so that the pens, brushes and fonts set by the painters do not reach the
    // next item.
    painter->save();
    // The look is decided again for every item, from its palette and the default pixmap depth.
    if (ChooseLook(item->palette, QPixmap::defaultDepth()) == Look::Flat)
        DrawFlatItem(paint, painter);
    else
        DrawClassicItem(paint, painter);
    painter->restore();
}

void COwnerDrawMenuStyle::DrawClassicItem(const ItemPaint& item, QPainter* painter) const
{
    const QPalette& palette = item.palette;
    const QColor bg = item.face;
    // A separator is the face colour with an etched line through its middle, across the item's
    // full width.
    if (item.separator) {
        painter->fillRect(item.rect, bg);
        EtchedLine(painter, item.Left(), item.Right(), item.Top() + item.rect.height() / 2, palette);
        return;
    }
    QColor textColor = palette.color(QPalette::WindowText);
    if (item.selected) {
        // With a picture or a check box, the highlight starts past the picture column, at Left + W
        // + 5, leaving the column in the face colour. Otherwise the whole row is highlighted.
        const int from = item.picture || item.checked ? item.Left() + W + 5 : item.Left();
        painter->fillRect(item.rect, bg);
        painter->fillRect(Edges(from, item.Top(), item.Right(), item.Bottom()), palette.color(QPalette::Highlight));
        textColor = palette.color(QPalette::HighlightedText);
    } else {
        painter->fillRect(item.rect, bg);
    }
    // Pictures sit two pixels in from the left and two below Dy, inside PictureBox's one-pixel
    // margin.
    const QPoint picturePlace(item.Left() + 2, item.Top() + item.Dy() + 2);
    if (item.picture) {
        Frame(painter, item.PictureBox(), bg);
        // A greyed picture is drawn on the menu colour inside plain face-coloured frames, never
        // with a 3-D frame.
        if (item.greyed) {
            Frame(painter, item.OuterPictureBox(), bg);
            painter->drawPixmap(picturePlace, OnMenuColour(*item.picture, item.menu));
        } else {
            // Selected: a raised frame, or a sunken one when checked. Checked only: sunken on
            // Midlight. Otherwise a plain frame in the face colour.
            if (item.selected) {
                painter->fillRect(item.OuterPictureBox(), bg);
                Frame3D(painter, item.OuterPictureBox(), item.checked, palette);
            } else if (item.checked) {
                painter->fillRect(item.OuterPictureBox(), palette.color(QPalette::Midlight));
                Frame3D(painter, item.OuterPictureBox(), true, palette);
            } else {
                painter->fillRect(item.OuterPictureBox(), bg);
                Frame(painter, item.OuterPictureBox(), bg);
            }
            painter->drawPixmap(picturePlace, *item.picture);
        }
    } else if (item.checked) {
        // A check box without a picture is W wide and H tall, from Left + 1 to Left + W. A tick
        // sits four pixels in from its corner, a radio dot one pixel further right.
        const QRect box = Edges(item.Left() + 1, item.Top() + item.Dy() + 2, item.Left() + W + 1,
                                item.Top() + item.Dy() + H + 2);
        painter->fillRect(box, item.selected ? item.menu : palette.color(QPalette::Midlight));
        Frame3D(painter, box, true, palette);
        const QColor mark = palette.color(QPalette::WindowText);
        if (item.radio)
            DrawRadioDot(painter, box.left() + 5, box.top() + 4, mark);
        else
            DrawCheckMark(painter, box.left() + 4, box.top() + 4, mark);
    }
    // Greyed text is drawn in the face colour on the highlight when selected. Otherwise it is
    // embossed: a light copy one pixel right and down, under the disabled-text colour.
    if (!item.greyed) {
        item.DrawText(painter, textColor);
    } else if (item.selected) {
        item.DrawText(painter, bg);
    } else {
        item.DrawText(painter, palette.color(QPalette::Light), 1);
        item.DrawText(painter, palette.color(QPalette::Disabled, QPalette::Text));
    }
}

void COwnerDrawMenuStyle::DrawFlatItem(const ItemPaint& item, QPainter* painter) const
{
    const QPalette& palette = item.palette;
    // When the button and window colours match, the column is the face lightened 35% toward white
    // and the rest of the item is white. Otherwise the two palette colours are used as they are.
    const bool sameColours = item.face == item.menu;
    const QColor column = sameColours ? LightenColor(item.face, 0.35) : item.face;
    const QColor back = sameColours ? QColor(Qt::white) : item.menu;
    const QColor hl = palette.color(QPalette::Highlight);
    // The selection fill is the highlight lightened 85% toward white when the colours match, 70%
    // otherwise. Checked boxes always use 85%.
    const QColor sel = LightenColor(hl, sameColours ? 0.85 : 0.7);
    const QColor checkedFill = LightenColor(hl, 0.85);
    // A greyed item is never drawn selected.
    const bool selected = item.selected && !item.greyed;
    // The picture column runs W + 5 pixels from the item's left edge, over the full item height.
    const QRect columnRect = Edges(item.Left(), item.Top(), item.Left() + W + 5, item.Bottom());
    if (item.separator) {
        painter->fillRect(item.rect, back);
        painter->fillRect(columnRect, column);
        // The line starts at Left + W + 9, where the text starts, so it never crosses the picture
        // column.
        EtchedLine(painter, columnRect.left() + columnRect.width() + 4, item.Right(),
                   item.Top() + item.rect.height() / 2, palette);
        return;
    }
    // A selected item gets the selection fill with a highlight outline over the whole row, the
    // column included.
    if (selected) {
        painter->fillRect(item.rect, sel);
        Frame(painter, item.rect, hl);
    } else {
        painter->fillRect(item.rect, back);
        painter->fillRect(columnRect, column);
    }
    if (item.picture) {
        Frame(painter, item.PictureBox(), column);
        // Flat pictures sit one pixel further right than classic ones, except greyed pictures,
        // which go back to Left + 2.
        QPoint place(item.Left() + 3, item.Top() + item.Dy() + 2);
        if (item.greyed) {
            Frame(painter, item.OuterPictureBox(), column);
            place.setX(item.Left() + 2);
        } else if (selected) {
            // The picture box takes the selection fill, and a checked item also gets a highlight
            // frame the height of the row.
            painter->fillRect(item.PictureBox(), sel);
            if (item.checked)
                Frame(painter, Edges(item.Left(), item.Top(), item.Left() + W + 4, item.Bottom()), hl);
        } else if (item.checked) {
            // Checked but not selected: a box from Left + 1 to Left + W + 3 over the row's height,
            // one pixel shorter when the colours differ, in the checked fill with a highlight
            // outline.
            const QRect box = Edges(item.Left() + 1, item.Top(), item.Left() + W + 4,
                                    sameColours ? item.Bottom() : item.Bottom() - 1);
            painter->fillRect(box, checkedFill);
            Frame(painter, box, hl);
        } else {
            painter->fillRect(item.PictureBox(), column);
            Frame(painter, item.OuterPictureBox(), column);
        }
        painter->drawPixmap(place, *item.picture);
    } else if (item.checked) {
        // A check box without a picture is W wide and H tall, one pixel taller when the colours
        // differ. Its tick sits five pixels in, one more than in the classic look.
        const QRect box = Edges(item.Left() + 2, item.Top() + item.Dy() + 2, item.Left() + W + 2,
                                item.Top() + item.Dy() + H + 2 + (sameColours ? 0 : 1));
        painter->fillRect(box, checkedFill);
        Frame(painter, box, hl);
        const QColor mark = palette.color(QPalette::WindowText);
        if (item.radio)
            DrawRadioDot(painter, box.left() + 5, box.top() + 4, mark);
        else
            DrawCheckMark(painter, box.left() + 5, box.top() + 4, mark);
    }
    // Greyed text is lightened 55% toward white when the colours match. No embossed copy is drawn
    // in this look.
    const QColor grey = palette.color(QPalette::Disabled, QPalette::Text);
    if (item.greyed)
        item.DrawText(painter, sameColours ? LightenColor(grey, 0.55) : grey);
    else
        item.DrawText(painter, palette.color(QPalette::WindowText));
}

#pragma once

#include <QColor>
#include <QPixmap>
#include <QProxyStyle>

#include <map>

class COwnerDrawMenu;
class QAction;
class QMenu;

// How the program paints the items of its drop-down menus: the command's picture (from
// the menu picture toolbar 270, 16 x 15 pixels) in a column on the left, a check mark or
// radio dot in a small box for a checked item without a picture, the text and the
// shortcut right-aligned. Two looks: the classic 3-D look while the button face and
// the menu have one colour (always on a display of 256 colours or fewer), the flat
// look when they differ. The menu bar itself keeps the base style. The menus of an
// owner-drawn menu show the pictures their items were given; other menus show the
// pictures the style loaded, by command.
class COwnerDrawMenuStyle : public QProxyStyle {
    Q_OBJECT

public:
    static constexpr int IMAGE_WIDTH = 16;
    static constexpr int IMAGE_HEIGHT = 15;
    // The menu picture toolbar and the colour its bitmap is transparent in.
    static constexpr int MENU_PICTURE_TOOLBAR = 270;
    static constexpr QRgb PICTURE_BACKGROUND = 0xFFC0C0C0;
    // Items other than separators are never lower than this.
    static constexpr int MIN_ITEM_HEIGHT = IMAGE_HEIGHT + 4;

    enum class Look { Classic, Flat };

    // On the application's style; drawing the menus of the owner, when one is given.
    explicit COwnerDrawMenuStyle(COwnerDrawMenu* owner = nullptr);

    // Takes the pictures of the toolbar's buttons, one image per button in order from
    // the toolbar's bitmap; false when the toolbar or its bitmap is missing.
    bool LoadToolbar(int toolbarId);
    // The picture of the command, or null.
    const QPixmap* GetPicture(int commandId) const;

    // Classic while face and menu colours agree or the display has 256 colours or fewer.
    static Look ChooseLook(const QPalette& palette, int displayDepth);
    // Each of red, green and blue moved the fraction f towards white (truncated); f
    // outside (0, 1] leaves the colour as it is.
    static QColor LightenColor(const QColor& color, double f);
    // The height of the menu bar's line in the menu font (a separator is half of it).
    static int SystemMenuHeight(const QWidget* widget);
    // The item's text with the part before its tab padded with blanks to the widest
    // such part of the menu (plus one blank), so that shortcuts line up.
    static QString AlignedText(const QMenu* menu, const QString& text);

    // The position of the menu's first item whose text has "&" before the character, in
    // either case; -1 when none has.
    static int FindKeyboardShortcut(const QMenu* menu, QChar character);

    // A menu drawn by this style runs the first item of a typed mnemonic at once (and
    // beeps at a letter that no item has), as the program's menus always did.
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

private:
    struct ItemPaint;
    void DrawClassicItem(const ItemPaint& item, QPainter* painter) const;
    void DrawFlatItem(const ItemPaint& item, QPainter* painter) const;

    // The picture the item shows, or null.
    const QPixmap* ItemPicture(const QMenu* menu, const QAction* action) const;

    COwnerDrawMenu* m_owner;
    std::map<int, QPixmap> m_pictures;
};

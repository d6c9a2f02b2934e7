/*
 * Loads full-colour button images from bitmap resources into the toolbar's action icons, one QIcon
 * mode per state. SetImageLists clears every icon and then calls SetImageList once per state, so
 * each icon gathers a pixmap for Normal, Active and, when given, Disabled.
 */
#include "foundation/controls/colortoolbar.h"

#include "foundation/controls/maskedimagelist.h"

#include <QAction>

bool CColorToolBar::SetImageList(QIcon::Mode mode, int bitmapId, int size, COLORREF mask)
{
    CMaskedImageList images;
    images.Create(bitmapId, size, mask);
    int index = 0;
    for (QAction* button : actions()) {
        if (button->isSeparator())
            continue;
        // Separators are skipped without counting, so each image goes to the next real button.
        // Buttons beyond the bitmap's image count get no pixmap for this mode.
        if (index < images.GetImageCount()) {
            QIcon icon = button->icon();
            icon.addPixmap(images.GetImage(index), mode);
            button->setIcon(icon);
        }
        ++index;
    }
    return true;
}

bool CColorToolBar::SetImageLists(int size, int normalId, int hotId, int disabledId, COLORREF mask)
{
    setIconSize(QSize(size, size));
    // SetImageList adds to the existing icon, so clearing first keeps pixmaps from an earlier call
    // out of the new icons.
    for (QAction* button : actions())
        button->setIcon(QIcon());
    SetImageList(QIcon::Normal, normalId, size, mask);
    SetImageList(QIcon::Active, hotId, size, mask);
    if (disabledId != 0)
        SetImageList(QIcon::Disabled, disabledId, size, mask);
    return true;
}

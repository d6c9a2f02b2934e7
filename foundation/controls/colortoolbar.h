#pragma once

#include "platform/colorref.h"

#include <QIcon>
#include <QToolBar>

// A toolbar whose buttons show separate full-colour images for the normal, the hot
// (mouse over it) and the disabled state. The images come from bitmap resources that
// hold one square image per button, in the order of the buttons (separators have none).
class CColorToolBar : public QToolBar {
    Q_OBJECT

public:
    using QToolBar::QToolBar;

    // Gives every button its image of the bitmap for that state (QIcon::Normal for the
    // normal, QIcon::Active for the hot, QIcon::Disabled for the disabled state), the mask
    // colour transparent. A bitmap that cannot be loaded leaves the buttons without
    // images for the state. Answers true.
    bool SetImageList(QIcon::Mode mode, int bitmapId, int size, COLORREF mask);
    // Replaces the buttons' images by those of all three states, the disabled ones only
    // when disabledId is not 0; the buttons' icon size becomes size. Answers true.
    bool SetImageLists(int size, int normalId, int hotId, int disabledId, COLORREF mask);
};

/*
 * Draws combo-box items as pictures instead of text. Each item carries only a quint32 in its data.
 * A delegate sends the painting of list rows to the virtual DrawItem, and paintEvent does the same
 * for the closed field. The three subclasses draw a colour swatch, a black line of a given width,
 * or a line in a given style with optional arrow heads. The Add functions fill the lists from a
 * fixed colour table or from counts.
 */
#include "foundation/controls/ownerdrawcombo.h"

#include "platform/colorref.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <array>

namespace {
// The colours offered for layers and entities, in list order.
constexpr std::array<COLORREF, 15> COLOR_LIST = {
    RGB(0, 0, 0),       RGB(0, 0, 127),   RGB(0, 0, 255),     RGB(0, 255, 255), RGB(0, 127, 0),
    RGB(0, 255, 0),     RGB(255, 255, 0), RGB(255, 0, 0),     RGB(127, 0, 0),   RGB(255, 255, 255),
    RGB(194, 194, 194), RGB(127, 127, 127), RGB(128, 0, 64),  RGB(255, 128, 0), RGB(255, 0, 255)};

constexpr quint32 ITEM_COUNT_WIDTHS = 6;
constexpr quint32 ITEM_COUNT_STYLES = 6;
constexpr int ARROW_LENGTH = 8;
constexpr int ARROW_HALF_WIDTH = 4;

// Items draw through their combo box, in the list as in the closed field.
class ItemDelegate : public QStyledItemDelegate {
public:
    explicit ItemDelegate(COwnerDrawCombo* combo) : QStyledItemDelegate(combo), m_combo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // DrawItem changes pen, brush and background mode; save and restore keep these from
        // leaking into the next row the delegate paints.
        painter->save();
        m_combo->DrawItem(*painter, option.rect, m_combo->ItemData(index.row()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Every row is the font's height plus 4 pixels, whatever picture it shows.
        return QSize(option.rect.width(), option.fontMetrics.height() + 4);
    }

private:
    COwnerDrawCombo* m_combo;
};

int Mid(const QRect& rect)
{
    // The middle pixel row: top 0 and bottom 15 (16 pixels high) give 16 / 2 = 8.
    return (rect.top() + rect.bottom() + 1) / 2;
}

void DrawWhiteFrame(QPainter& painter, const QRect& rect)
{
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's size on the right and bottom;
    // shrinking by one keeps the frame inside rect.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void DrawArrowHead(QPainter& painter, int tipX, int mid, int direction)
{
    // Direction 1 points right and -1 points left. A tip at x 100 and mid 8 with direction 1 draws
    // strokes to (92, 4) and (92, 12).
    const int baseX = tipX - direction * ARROW_LENGTH;
    painter.drawLine(tipX, mid, baseX, mid - ARROW_HALF_WIDTH);
    painter.drawLine(tipX, mid, baseX, mid + ARROW_HALF_WIDTH);
}

Qt::PenStyle PenStyleOf(quint32 code)
{
    switch (code) {
    case 1: return Qt::DotLine;
    case 2: return Qt::DashLine;
    // Codes 0 and 3 to 5 are solid; codes 3 to 5 differ only by their arrow heads.
    default: return Qt::SolidLine;
    }
}
} // namespace

COwnerDrawCombo::COwnerDrawCombo(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new ItemDelegate(this));
}

void COwnerDrawCombo::AddData(quint32 value)
{
    // The text is empty, so the value lives only in the item data, which ItemData reads back.
    addItem(QString(), QVariant::fromValue(value));
}

void COwnerDrawCombo::AddColors()
{
    for (const COLORREF color : COLOR_LIST)
        AddData(color);
}

void COwnerDrawCombo::AddPenWidths()
{
    for (quint32 width = 0; width < ITEM_COUNT_WIDTHS; ++width)
        AddData(width);
}

void COwnerDrawCombo::AddLineStyles()
{
    for (quint32 code = 0; code < ITEM_COUNT_STYLES; ++code)
        AddData(code);
}

void COwnerDrawCombo::SelectByData(quint32 value)
{
    for (int i = 0; i < count(); ++i) {
        // The search is linear, so with duplicate values the first one wins.
        if (ItemData(i) == value) {
            setCurrentIndex(i);
            return;
        }
    }
}

quint32 COwnerDrawCombo::ItemData(int index) const
{
    // An index with no item gives an invalid variant, which reads as 0.
    return itemData(index).value<quint32>();
}

std::optional<quint32> COwnerDrawCombo::SelectedData() const
{
    // ItemData(-1) would read 0, which is also black and width 0; this check keeps "no selection"
    // apart from them.
    if (currentIndex() < 0)
        return std::nullopt;
    return ItemData(currentIndex());
}

void COwnerDrawCombo::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are cleared so the style draws only the frame and the button. The picture then
    // goes into the edit-field rectangle.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    DrawItem(painter, field, SelectedData());
}

void CColorCombo::DrawItem(QPainter& painter, const QRect& rect, std::optional<quint32> data) const
{
    // Without data, only the white frame shows.
    if (data)
        painter.fillRect(rect, QColor(GetRValue(*data), GetGValue(*data), GetBValue(*data)));
    DrawWhiteFrame(painter, rect);
}

void CPenWidthCombo::DrawItem(QPainter& painter, const QRect& rect, std::optional<quint32> data) const
{
    if (data) {
        // A QPen of width 0 is Qt's one-pixel cosmetic pen, so widths 0 and 1 both draw one pixel
        // wide.
        painter.setPen(QPen(Qt::black, int(*data), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(rect.left(), Mid(rect), rect.right(), Mid(rect));
    }
    DrawWhiteFrame(painter, rect);
}

void CLineStyleCombo::DrawItem(QPainter& painter, const QRect& rect, std::optional<quint32> data) const
{
    if (data) {
        const int mid = Mid(rect);
        // The gaps of dotted and dashed lines are white, as the list's background is.
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(Qt::white);
        painter.setPen(QPen(Qt::black, 1, PenStyleOf(*data)));
        painter.drawLine(rect.left(), mid, rect.right(), mid);
        // Codes 3 and 5 put a head at the right end pointing right; codes 4 and 5 put one at the
        // left end pointing left.
        if (*data == 3 || *data == 5)
            DrawArrowHead(painter, rect.right(), mid, 1);
        if (*data == 4 || *data == 5)
            DrawArrowHead(painter, rect.left(), mid, -1);
    }
    DrawWhiteFrame(painter, rect);
}

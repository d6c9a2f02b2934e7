#pragma once

#include <QComboBox>

#include <optional>

class QPainter;

// Drop-down lists that show colours, line widths and line styles as pictures. Items have
// no text: each item is its 32-bit data, which is a colour value (COLORREF), a line width
// in pixels (0 to 5) or a line-style code (0 to 5). Lists are never sorted.
class COwnerDrawCombo : public QComboBox {
    Q_OBJECT

public:
    explicit COwnerDrawCombo(QWidget* parent = nullptr);

    // Append the items; nothing is removed first.
    void AddColors();
    void AddPenWidths();
    void AddLineStyles();

    // Selects the first item with that data; without one the selection stays as it was.
    void SelectByData(quint32 value);

    quint32 ItemData(int index) const;
    // The data of the selected item; none without a selection.
    std::optional<quint32> SelectedData() const;

    // Draws an item, or the empty selection (no data), into the rectangle. Only the picture
    // and a white frame are drawn: no background, highlight or focus mark.
    virtual void DrawItem(QPainter& painter, const QRect& rect, std::optional<quint32> data) const = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void AddData(quint32 value);
};

class CColorCombo : public COwnerDrawCombo {
    Q_OBJECT

public:
    using COwnerDrawCombo::COwnerDrawCombo;
    void DrawItem(QPainter& painter, const QRect& rect, std::optional<quint32> data) const override;
};

class CPenWidthCombo : public COwnerDrawCombo {
    Q_OBJECT

public:
    using COwnerDrawCombo::COwnerDrawCombo;
    void DrawItem(QPainter& painter, const QRect& rect, std::optional<quint32> data) const override;
};

// Line-style codes: 0 solid, 1 dotted, 2 dashed, 3 solid with an arrow head at the right
// end, 4 at the left end, 5 at both ends.
class CLineStyleCombo : public COwnerDrawCombo {
    Q_OBJECT

public:
    using COwnerDrawCombo::COwnerDrawCombo;
    void DrawItem(QPainter& painter, const QRect& rect, std::optional<quint32> data) const override;
};

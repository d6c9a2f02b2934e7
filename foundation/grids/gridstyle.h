#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

// The controls a grid cell can use, by control id.
inline constexpr int GRID_CTRL_EDIT = 0;             // plain text
inline constexpr int GRID_CTRL_LENEDIT = 282;        // a length or an area (CSLenEditCtrl)
inline constexpr int GRID_CTRL_CHECKBOX = 52516;     // a check box, value "1" or "0"
inline constexpr int GRID_CTRL_CHOICE_LIST = 52529;  // a drop-down list of fixed choices

// The user attribute that makes a length cell an area cell when it holds "A".
inline constexpr int GRID_ATTR_LENGTH_TYPE = 283;

// The grey of cells the user cannot change.
inline constexpr QColor GRID_READ_ONLY_GREY{192, 192, 192};

// The look and behaviour of a cell. Styles are layered: a cell's own style over its
// column's style over the defaults, each field taken from the first layer that sets it.
struct CGridStyle {
    std::optional<int> control;
    std::optional<QStringList> choices;
    std::optional<bool> readOnly;
    std::optional<QColor> background;
    // User attribute GRID_ATTR_LENGTH_TYPE: "A" for an area cell.
    std::optional<QString> lengthType;

    // Takes over every field the other style sets.
    void Override(const CGridStyle& other);

    int GetControl() const { return control.value_or(GRID_CTRL_EDIT); }
    bool IsReadOnly() const { return readOnly.value_or(false); }
    bool IsAreaCell() const { return lengthType.value_or(QString()) == u"A"; }
    // Cells whose stored value is millimetres (or square millimetres).
    bool IsLengthOrArea() const { return GetControl() == GRID_CTRL_LENEDIT; }
};

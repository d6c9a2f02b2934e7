#pragma once

#include "foundation/grids/gridstyle.h"

#include <QString>

#include <optional>
#include <vector>

// A stored grid layout: the columns of a table dialog's grid with their English headers,
// widths and cell controls, and the initial number of rows. The layouts are the resource
// table "gridlayouts.json", by name ("IDR_REF_DEF_OGL", ...).
struct CGridLayout {
    struct Column {
        QString header;
        int width = 0; // pixels; 0 leaves the width to the grid
        int control = GRID_CTRL_EDIT;
    };
    int rows = 1;
    std::vector<Column> columns;
};

// The layout of that name; none when the resources lack it.
std::optional<CGridLayout> LoadGridLayout(const QString& name);

// The header as the user reads it: the string-table text that the header table gives for
// the trimmed header (case ignored), or the header itself.
QString TranslateGridHeader(const QString& header);

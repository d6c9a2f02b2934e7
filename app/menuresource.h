#pragma once

#include <QKeySequence>
#include <QString>

#include <vector>

// The menus, toolbars and accelerator tables of the resources (menus.json, toolbars.json,
// accelerators.json under their resource id; a language pack may replace each).

// One item of a menu: a command, a separator, or a drop-down menu with items of its own.
struct MenuItemResource {
    int id = 0;
    QString text;
    bool separator = false;
    // A drop-down menu that lists the open job windows after its items.
    bool windowList = false;
    std::vector<MenuItemResource> items;

    bool IsPopup() const { return !items.empty(); }
};

struct AcceleratorResource {
    QKeySequence key;
    int id = 0;
};

// The menu bar's drop-down menus; empty when the resources lack the menu.
std::vector<MenuItemResource> LoadMenuResource(int menuId);
// The buttons' command ids in order, 0 for a separator.
std::vector<int> LoadToolbarResource(int toolbarId);
std::vector<AcceleratorResource> LoadAcceleratorTable(int tableId);

// The two parts of a command's string-table text "status text\ntooltip": the text the
// status bar shows while the command is pointed at, and the tooltip of its button.
QString CommandStatusText(int id);
QString CommandToolTip(int id);

#pragma once

#include <QList>
#include <QPixmap>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CCommandRoute;
class COwnerDrawMenuStyle;
class QAction;
class QMenu;
class QWidget;
struct MenuItemResource;

// What the menu keeps of one item beyond what the item's action holds: the picture the
// item was given from a toolbar (each item its own copy).
struct COwnerDrawMenuItem {
    QAction* action = nullptr;
    // Null when the item has no picture.
    QPixmap picture;
};

// The drop-down menus of a menu bar, built from a menu resource and drawn by their own
// COwnerDrawMenuStyle: each item with its command's toolbar picture, when it has one.
// One record per item of every drop-down level, in menu order again each time the
// drop-down opens (the items of the recent files and the window list come and go).
class COwnerDrawMenu {
public:
    // The menu items that a command item of the resource stands for (the shared action of
    // the command, or several items for one placeholder).
    using ItemActions = std::function<QList<QAction*>(int id, const QString& text)>;
    // Runs each time a drop-down menu of this menu is about to open.
    using OpenHandler = std::function<void(COwnerDrawMenu& owner, QMenu* menu)>;

    // The drop-down menus will be children of the owner, which must outlive this menu.
    COwnerDrawMenu(QWidget* owner, ItemActions itemActions, OpenHandler onOpen);
    ~COwnerDrawMenu();
    COwnerDrawMenu(const COwnerDrawMenu&) = delete;
    COwnerDrawMenu& operator=(const COwnerDrawMenu&) = delete;

    // Builds the drop-down menus of the menu resource; false when the resources lack it.
    bool LoadMenu(int menuId);
    // Gives the items the pictures of the toolbars' buttons; true when every toolbar and
    // its bitmap could be read.
    bool LoadToolbars(const std::vector<int>& toolbarIds);
    bool LoadToolbar(int toolbarId);

    // The menu bar's drop-down menus, in order.
    const std::vector<QMenu*>& GetMenus() const { return m_menus; }
    // Whether the drop-down menu is one of this menu's, at any level.
    bool IsMenu(const QMenu* menu) const { return m_items.count(menu) > 0; }
    // The records of one of this menu's drop-down menus, in menu order as last synchronised.
    const std::vector<COwnerDrawMenuItem>& GetItems(const QMenu* menu) const;
    // Whether the drop-down menu lists the open job windows after its items.
    bool HasWindowList(const QMenu* menu) const { return m_windowLists.count(menu) > 0; }
    // The item's picture, or null.
    const QPixmap* GetPicture(const QMenu* menu, const QAction* action) const;

    // Before the drop-down opens: every command item takes its command's state, and the
    // records follow the items the menu holds now.
    void UpdateMenu(QMenu* menu, const CCommandRoute& route);
    // The position of the first item whose text has "&" before the character, in either
    // case; -1 when none has.
    int FindKeyboardShortcut(QMenu* menu, QChar character);

private:
    QMenu* BuildMenu(const MenuItemResource& popup, QWidget* parent);
    void AddItem(QMenu* menu, QAction* action);
    // One record per item of the drop-down, in order: a record kept for an item that is
    // still there, a new one without a picture for a new item.
    void SynchroniseItems(QMenu* menu);

    QWidget* m_owner;
    ItemActions m_itemActions;
    OpenHandler m_onOpen;
    std::unique_ptr<COwnerDrawMenuStyle> m_style;
    std::vector<QMenu*> m_menus;
    std::map<const QMenu*, std::vector<COwnerDrawMenuItem>> m_items;
    std::set<const QMenu*> m_windowLists;
};

/*
 * Builds a menu bar's drop-down menus from a menu resource, keeps one record per item (its action
 * and a toolbar picture), and brings items and records up to date each time a drop-down opens.
 * BuildMenu creates the QMenus recursively and asks the ItemActions callback for the actions of
 * each command item. LoadToolbar then copies the style's pictures into the records by command id,
 * so it reaches only items built by an earlier LoadMenu. The style draws with GetPicture and sends
 * key presses through FindKeyboardShortcut, which brings the records up to date first.
 */
#include "app/ownerdrawmenu.h"

#include "app/commandstate.h"
#include "app/menuresource.h"
#include "app/ownerdrawmenustyle.h"
#include "view/commandtarget.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

COwnerDrawMenu::COwnerDrawMenu(QWidget* owner, ItemActions itemActions, OpenHandler onOpen)
    : m_owner(owner), m_itemActions(std::move(itemActions)), m_onOpen(std::move(onOpen)),
      m_style(std::make_unique<COwnerDrawMenuStyle>(this))
{
}

COwnerDrawMenu::~COwnerDrawMenu()
{
    // The menus go before the style they are drawn with; each takes its sub-menus along.
    for (QMenu* menu : m_menus)
        delete menu;
}

bool COwnerDrawMenu::LoadMenu(int menuId)
{
    const std::vector<MenuItemResource> popups = LoadMenuResource(menuId);
    for (const MenuItemResource& popup : popups)
        m_menus.push_back(BuildMenu(popup, m_owner));
    return !popups.empty();
}

QMenu* COwnerDrawMenu::BuildMenu(const MenuItemResource& popup, QWidget* parent)
{
    auto* menu = new QMenu(popup.text, parent);
    // Every level shares the one style, so sub-menus are drawn and take key presses the same way.
    menu->setStyle(m_style.get());
    // Creates an empty record list even for a menu with no items, so IsMenu still recognises it.
    m_items[menu];
    for (const MenuItemResource& item : popup.items) {
        if (item.separator) {
            AddItem(menu, menu->addSeparator());
        } else if (item.IsPopup()) {
            AddItem(menu, menu->addMenu(BuildMenu(item, menu)));
        } else {
            for (QAction* action : m_itemActions(item.id, item.text)) {
                menu->addAction(action);
                AddItem(menu, action);
            }
        }
    }
    if (popup.windowList)
        m_windowLists.insert(menu);
    // The handler runs on every opening. The menu is the connection's context, so the connection
    // ends when the menu is deleted.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { m_onOpen(*this, menu); });
    return menu;
}

void COwnerDrawMenu::AddItem(QMenu* menu, QAction* action) { m_items[menu].push_back({action, QPixmap()}); }

bool COwnerDrawMenu::LoadToolbars(const std::vector<int>& toolbarIds)
{
    bool all = true;
    for (int id : toolbarIds)
        all = LoadToolbar(id) && all;
    return all;
}

bool COwnerDrawMenu::LoadToolbar(int toolbarId)
{
    if (!m_style->LoadToolbar(toolbarId))
        return false;
    for (auto& [menu, records] : m_items) {
        for (COwnerDrawMenuItem& record : records) {
            // Looks up every picture loaded so far, not only this toolbar's. An item whose action
            // carries no command id reads as 0, which never has a picture.
            if (const QPixmap* picture = m_style->GetPicture(record.action->data().toInt()))
                record.picture = *picture;
        }
    }
    return true;
}

const std::vector<COwnerDrawMenuItem>& COwnerDrawMenu::GetItems(const QMenu* menu) const
{
    // A menu that is not one of this menu's gets a shared empty list, and no entry is added for
    // it.
    static const std::vector<COwnerDrawMenuItem> none;
    const auto found = m_items.find(menu);
    return found == m_items.end() ? none : found->second;
}

const QPixmap* COwnerDrawMenu::GetPicture(const QMenu* menu, const QAction* action) const
{
    const std::vector<COwnerDrawMenuItem>& records = GetItems(menu);
    const auto record = std::find_if(records.begin(), records.end(), [action](auto& r) { return r.action == action; });
    // A null picture counts as none. The pointer points into the record list, so it stays valid
    // only until that list is rebuilt.
    return record == records.end() || record->picture.isNull() ? nullptr : &record->picture;
}

void COwnerDrawMenu::UpdateMenu(QMenu* menu, const CCommandRoute& route)
{
    for (QAction* action : menu->actions()) {
        // Only items whose action carries a nonzero command id take a state. Separators and
        // sub-menu items are left alone.
        if (const int id = action->data().toInt())
            ApplyCommandState(action, route.Update(id));
    }
    SynchroniseItems(menu);
}

void COwnerDrawMenu::SynchroniseItems(QMenu* menu)
{
    const auto found = m_items.find(menu);
    if (found == m_items.end())
        return;
    std::vector<COwnerDrawMenuItem>& records = found->second;
    std::vector<COwnerDrawMenuItem> synchronised;
    for (QAction* action : menu->actions()) {
        // A found record is moved with its picture and removed from the old list. Records of items
        // that are no longer in the menu are dropped with that list.
        const auto taken = std::find_if(records.begin(), records.end(), [action](auto& r) { return r.action == action; });
        if (taken == records.end()) {
            synchronised.push_back({action, QPixmap()});
        } else {
            synchronised.push_back(std::move(*taken));
            records.erase(taken);
        }
    }
    records = std::move(synchronised);
}

int COwnerDrawMenu::FindKeyboardShortcut(QMenu* menu, QChar character)
{
    // A count that differs means items came or went since the last synchronisation; only then are
    // the records rebuilt before the search.
    if (GetItems(menu).size() != size_t(menu->actions().size()))
        SynchroniseItems(menu);
    return COwnerDrawMenuStyle::FindKeyboardShortcut(menu, character);
}

/*
 * Reads the menu, toolbar and accelerator tables from JSON resources, each looked up by a table
 * name and a numeric id, and turns every entry into the plain structures that the menus, toolbars
 * and shortcuts are built from. It also splits a command's string-table text into its status line
 * and its tooltip.
 */
#include "app/menuresource.h"

#include "platform/resources.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
// A value that is not a JSON array gives an empty array, so each loader below then returns an
// empty vector.
QJsonArray Table(const char* table, int id)
{
    return LookupResource(QString::fromLatin1(table), QString::number(id)).toArray();
}

// Recursive: a nested "items" array becomes the item's children, which makes it a drop-down menu.
// A missing key gives 0, an empty text or false.
MenuItemResource ReadItem(const QJsonObject& object)
{
    MenuItemResource item;
    item.id = object.value(QStringLiteral("id")).toInt();
    item.text = object.value(QStringLiteral("text")).toString();
    item.separator = object.value(QStringLiteral("separator")).toBool();
    item.windowList = object.value(QStringLiteral("windowList")).toBool();
    for (const QJsonValue child : object.value(QStringLiteral("items")).toArray())
        item.items.push_back(ReadItem(child.toObject()));
    return item;
}

// The line of the command's string-table text, without surrounding blanks.
QString CommandTextLine(int id, int line) { return LoadString(id).section(QLatin1Char('\n'), line, line).trimmed(); }
} // namespace

std::vector<MenuItemResource> LoadMenuResource(int menuId)
{
    std::vector<MenuItemResource> popups;
    for (const QJsonValue popup : Table("menus.json", menuId))
        popups.push_back(ReadItem(popup.toObject()));
    return popups;
}

std::vector<int> LoadToolbarResource(int toolbarId)
{
    std::vector<int> buttons;
    // An entry that is not a number reads as 0, so it counts as a separator.
    for (const QJsonValue button : Table("toolbars.json", toolbarId))
        buttons.push_back(button.toInt());
    return buttons;
}

std::vector<AcceleratorResource> LoadAcceleratorTable(int tableId)
{
    std::vector<AcceleratorResource> table;
    for (const QJsonValue entry : Table("accelerators.json", tableId)) {
        const QJsonObject object = entry.toObject();
        table.push_back({QKeySequence(object.value(QStringLiteral("key")).toString(), QKeySequence::PortableText),
                         object.value(QStringLiteral("id")).toInt()});
    }
    return table;
}

QString CommandStatusText(int id) { return CommandTextLine(id, 0); }

QString CommandToolTip(int id) { return CommandTextLine(id, 1); }

/*
 * Reads a named grid layout from the JSON resource table and maps stored English headers to their
 * string-table texts.
 */
#include "foundation/grids/gridlayout.h"

#include "foundation/nametable.h"
#include "platform/resources.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
// Any unknown or missing control name gives a plain edit cell.
int ControlByName(const QString& name)
{
    if (name == u"checkbox")
        return GRID_CTRL_CHECKBOX;
    if (name == u"length")
        return GRID_CTRL_LENEDIT;
    if (name == u"choicelist")
        return GRID_CTRL_CHOICE_LIST;
    return GRID_CTRL_EDIT;
}
} // namespace

std::optional<CGridLayout> LoadGridLayout(const QString& name)
{
    const QJsonValue entry = LookupResource(QStringLiteral("gridlayouts.json"), name);
    // A missing name or a non-object entry gives no layout.
    if (!entry.isObject())
        return std::nullopt;
    const QJsonObject object = entry.toObject();
    CGridLayout layout;
    // A missing row count gives one row; below, a missing width gives 0.
    layout.rows = object.value(QStringLiteral("rows")).toInt(1);
    for (const QJsonValue value : object.value(QStringLiteral("columns")).toArray()) {
        const QJsonObject column = value.toObject();
        layout.columns.push_back({column.value(QStringLiteral("header")).toString(),
                                  column.value(QStringLiteral("width")).toInt(0),
                                  ControlByName(column.value(QStringLiteral("control")).toString())});
    }
    return layout;
}

QString TranslateGridHeader(const QString& header)
{
    const QString trimmed = header.trimmed();
    if (trimmed.isEmpty())
        return header;
    const int stringId = LookupValueByName(trimmed, g_gridHeaderNames);
    // A non-positive id means the header table has no entry, so the header comes back as given,
    // untrimmed.
    if (stringId <= 0)
        return header;
    return LoadString(stringId);
}

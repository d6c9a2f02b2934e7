/*
 * Builds a cursor from a resource picture, using a hot spot looked up under the same id in a JSON
 * table.
 */
#include "platform/widgets/cursorresource.h"

#include "platform/resources.h"

#include <QJsonObject>
#include <QPixmap>

std::optional<QCursor> LoadCursorResource(int id)
{
    const QJsonValue hotSpot = LookupResource(QStringLiteral("cursors.json"), QString::number(id));
    if (!hotSpot.isObject())
        return std::nullopt;
    const QPixmap picture(ResourceFilePath(QStringLiteral("cursors/%1.png").arg(id)));
    // A missing x or y becomes -1, which the picture's rectangle never contains, so the check
    // below refuses it.
    const QPoint spot(hotSpot.toObject().value(QStringLiteral("x")).toInt(-1),
                      hotSpot.toObject().value(QStringLiteral("y")).toInt(-1));
    if (picture.isNull() || !picture.rect().contains(spot))
        return std::nullopt;
    return QCursor(picture, spot.x(), spot.y());
}

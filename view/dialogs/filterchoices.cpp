/*
 * Supplies the fixed choice lists of the filter's condition rows from the string table and
 * literals, each Get function replacing the list's contents and answering its new count, and maps
 * an entity type name to its kind.
 */
#include "view/dialogs/filterchoices.h"

#include "foundation/nametable.h"
#include "platform/resources.h"
#include "resources/stringids.h"

int GetFilterPropertyNames(QStringList& names)
{
    names.clear();
    for (int id : {IDS_LENGTH, IDS_INCLINED_ANGLE, IDS_RADIUS, IDS_INCLUDED_ANGLE, IDS_START_ANGLE, IDS_END_ANGLE})
        names.append(LoadString(id));
    return int(names.size());
}

int GetFilterConditions(QStringList& conditions)
{
    conditions = {QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("=")};
    return int(conditions.size());
}

int GetFilterOperations(QStringList& operations)
{
    operations = {QStringLiteral("AND"), QStringLiteral("OR")};
    return int(operations.size());
}

int FindFilterEntityKind(const QString& typeName)
{
    return LookupValueByName(typeName, g_filterEntityTypes);
}

bool IsFilterLengthProperty(const QString& property)
{
    // Radius counts as a length too.
    return property == LoadString(IDS_LENGTH) || property == LoadString(IDS_RADIUS);
}

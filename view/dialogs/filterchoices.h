#pragma once

#include <QString>
#include <QStringList>

// The choices of the selection filter's condition rows, each filling the array and
// answering its size, and the entity kinds its type rows name.

// "Length", "Inclined Angle", "Radius", "Included Angle", "Start Angle", "End Angle" as
// the string table words them.
int GetFilterPropertyNames(QStringList& names);
// ">", "<", "=".
int GetFilterConditions(QStringList& conditions);
// "AND", "OR".
int GetFilterOperations(QStringList& operations);
// The kind of the entity type of that name (case ignored); -1 for a name of no type.
int FindFilterEntityKind(const QString& typeName);
// Whether the property's values are lengths (typed in the display unit).
bool IsFilterLengthProperty(const QString& property);

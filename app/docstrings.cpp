/*
 * Splits the document string into its line-feed parts, and an index past the last part gives an
 * empty string.
 */
#include "app/docstrings.h"

#include "platform/resources.h"
#include "resources/stringids.h"

#include <QStringList>

QString GetDocString(DocString index)
{
    return LoadString(IDS_DOCUMENT_STRINGS).split(QLatin1Char('\n')).value(int(index));
}

QString JobFileFilter()
{
    // With ".prj" the pattern is "*.prj".
    const QString pattern = QLatin1Char('*') + GetDocString(DocString::filterExt);
    return QStringLiteral("%1|%2|%3|*.*|")
        .arg(GetDocString(DocString::filterName), pattern, LoadString(IDS_ALL_FILES_FILTER));
}

QString JobFileExtension() { return GetDocString(DocString::filterExt).mid(1); }

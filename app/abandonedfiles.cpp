/*
 * Runs RemoveAbandonedReplacements over the temp folder, the data folder and every subfolder of
 * the symbol folder, each with a test that picks whose leftovers count, and adds up the counts it
 * returns.
 */
#include "app/abandonedfiles.h"

#include "entities/entsymbol.h"
#include "foundation/apppaths.h"
#include "platform/filereplacement.h"

#include <QFileInfo>
#include <QStringList>

namespace {
// Accepts the names of the files given by path.
std::function<bool(const QString&)> NamesOf(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names.append(QFileInfo(path).fileName());
    // The lambda keeps its own copy of the bare names and compares them case-sensitively, so a
    // target matches whatever folder it lies in.
    return [names](const QString& target) { return names.contains(target); };
}
} // namespace

int RemoveAbandonedFiles()
{
    int removed = RemoveAbandonedReplacements(
        g_appPaths.GetTempFolder(), NamesOf({g_appPaths.GetClipboardFile(), g_appPaths.GetCutSequenceFile()}));
    removed += RemoveAbandonedReplacements(g_appPaths.GetDataFolder(), NamesOf({g_appPaths.GetReferenceDbFile()}));
    const QString extension = u'.' + QLatin1String(CEntSymbol::FILE_EXTENSION);
    QStringList groups;
    ListSubFolders(g_appPaths.GetSymbolFolder(), groups);
    for (const QString& group : groups) {
        removed += RemoveAbandonedReplacements(
            group, [&extension](const QString& target) { return target.endsWith(extension, Qt::CaseInsensitive); });
    }
    return removed;
}

/*
 * Rebuilds the one symbol library from disk: each sub-folder of the Symbol folder becomes a group,
 * named by its folder name and trimmed title, holding its symbol files' names.
 */
#include "document/symbollibrary.h"

#include "entities/entsymbol.h"
#include "foundation/apppaths.h"

CSymbolLibrary g_symbolLibrary;

namespace {
// The names of the folder's symbol files: each file name without its extension.
QStringList SymbolNames(const QString& folder)
{
    // The dot is part of the suffix, so chopping its length leaves just the name: "Arrow.sym"
    // gives "Arrow".
    const QString suffix = u'.' + QLatin1String(CEntSymbol::FILE_EXTENSION);
    QStringList files;
    ListFiles(folder, u'*' + suffix, files);
    QStringList names;
    for (const QString& file : files)
        names.append(file.chopped(suffix.size()).trimmed());
    return names;
}
} // namespace

int CSymbolLibrary::Load()
{
    // Each Load starts empty, so a reload replaces the groups instead of adding to them.
    m_groups.clear();
    QStringList folders;
    ListSubFolders(g_appPaths.GetSymbolFolder(), folders);
    for (const QString& folder : folders) {
        const CPathName path(folder);
        auto group = std::make_unique<CSymbolGroup>(path.GetFileName(), path.GetTitle().trimmed());
        group->SetSymbolNames(SymbolNames(folder));
        m_groups.push_back(std::move(group));
    }
    return GetGroupCount();
}

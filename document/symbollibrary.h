#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One group of the symbol library: a sub-folder of the Symbol folder and the symbols of
// its "*.sym" files.
class CSymbolGroup {
public:
    CSymbolGroup(const QString& folder, const QString& name) : m_folder(folder), m_name(name) {}

    // The sub-folder's name, which symbol names start with.
    const QString& GetFolder() const { return m_folder; }
    // The sub-folder's title (up to its last "."), trimmed: the name shown.
    const QString& GetName() const { return m_name; }
    // The file names without the extension ".sym" (in any case), trimmed, in listing
    // order.
    const QStringList& GetSymbolNames() const { return m_symbolNames; }
    void SetSymbolNames(const QStringList& names) { m_symbolNames = names; }

private:
    QString m_folder;
    QString m_name;
    QStringList m_symbolNames;
};

// The groups of symbols under the installation's Symbol folder, one per sub-folder in
// listing order (sorted by name, ignoring case). It is read in full by each Load.
class CSymbolLibrary {
public:
    // Reads the library again; answers the number of groups. A missing or empty Symbol
    // folder gives no groups, a group folder without symbol files a group without names.
    int Load();

    int GetGroupCount() const { return int(m_groups.size()); }
    // index in [0, GetGroupCount()).
    const CSymbolGroup& GetGroup(int index) const { return *m_groups[std::size_t(index)]; }

private:
    std::vector<std::unique_ptr<CSymbolGroup>> m_groups;
};

// The program's one symbol library.
extern CSymbolLibrary g_symbolLibrary;

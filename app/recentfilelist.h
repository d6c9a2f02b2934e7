#pragma once

#include <QString>
#include <QStringList>

// The recently used job files, newest first, kept in the profile section
// "Recent File List" as "File1" to "File<size>".
class CRecentFileList {
public:
    explicit CRecentFileList(int size) : m_size(size) {}

    int GetSize() const { return m_size; }
    int GetCount() const { return int(m_files.size()); }
    const QString& GetFile(int index) const { return m_files[index]; }

    // Puts the file first, removing an older entry of the same file and the oldest entry
    // beyond the size.
    void Add(const QString& path);
    void Remove(int index);

    // The menu text of the entry: its number as mnemonic, then the path, shortened in
    // the middle when long.
    QString GetMenuText(int index) const;

    void ReadList();
    void WriteList() const;

private:
    int m_size;
    QStringList m_files;
};

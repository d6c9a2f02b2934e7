#pragma once

#include "platform/filereplacement.h"

#include <QString>

#include <vector>

// One standard reference rectangle of the library: millimetres, the remarks describe it.
struct CRefRectDef {
    QString name;
    QString remarks;
    double length = 0.0;
    double width = 0.0;

    bool operator==(const CRefRectDef&) const = default;
};

// The standard reference rectangles the user owns, in the order of the file
// "ReferenceDb.dat" of the Data folder. The file is a text file in code page 1252, one
// rectangle a line: "name, length, width, remarks" and a Windows line end. The numbers
// are written and read with a decimal point whatever the locale, so that the "," between
// the fields stays unambiguous.
class CRefRectLibrary {
public:
    // Appends the rectangles of the file (CAppPaths::GetReferenceDbFile when no path is
    // given); false after message IDS_CANNOT_READ_INPUT_FILE, which names the file and
    // says why, when it cannot be read or is no text (so no library).
    bool Load(const QString& path = {});
    // Replaces the file by every rectangle in order; when it could not be written, the
    // answer says why and the previous file stays as it was.
    FileWriteStatus Save(const QString& path = {}) const;
    // At shut-down: empties the library. The file is written only by the Reference
    // Library dialog.
    void SaveIfModified();

    int GetCount() const { return int(m_entries.size()); }
    CRefRectDef GetAt(int index) const { return m_entries.at(std::size_t(index)); }
    const std::vector<CRefRectDef>& GetEntries() const { return m_entries; }
    void RemoveAll() { m_entries.clear(); }
    void Add(const CRefRectDef& entry) { m_entries.push_back(entry); }

    // One line of the file without its line end. A line of fewer than three fields
    // (a name, a length and a width) is no rectangle.
    static bool ParseLine(const QString& line, CRefRectDef& entry);
    static QString FormatLine(const CRefRectDef& entry);

private:
    std::vector<CRefRectDef> m_entries;
};

// The library of the program, loaded at start-up.
extern CRefRectLibrary g_refRectLibrary;

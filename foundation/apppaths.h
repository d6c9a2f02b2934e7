#pragma once

#include <QString>
#include <QStringList>

// The files that a complete installation holds, checked at start-up.
inline constexpr const char* REQUIRED_FILES[] = {"kestrova", "Kestrova.html", "Tips.txt"};

// Builds the path of every folder and data file of the program. Each operation starts
// again from the installation folder, so a changed "InstallDir" applies at once.
class CAppPaths {
public:
    // The product key's "InstallDir", else the folder of the executable; without a
    // trailing slash.
    QString GetInstallDir() const;
    // The language pack named by the product key's "Language" value; the empty text when
    // there is no such value.
    QString GetLanguageFolder() const;
    QString GetTempFolder() const;
    QString GetDataFolder() const;
    QString GetSymbolFolder() const;
    // Where camera calibration files are looked for first.
    QString GetCalibrationFolder() const;
    QString GetTipsFile() const;
    QString GetHelpFile() const;
    QString GetTutorialFile() const;
    QString GetNcProgramFile() const;
    QString GetReferenceDbFile() const;
    QString GetPhrasesFile() const;
    QString GetClipboardFile() const;
    // The NC job file that Generate NC Code hands to the NC program.
    QString GetCutSequenceFile() const;

    // Creates the Temp and Data folders (reporting a folder that cannot be made) and
    // reports every required file that is missing, one message each. False when a
    // required file is missing.
    bool CheckInstallation() const;

private:
    QString InInstallDir(const QString& name) const;
    // Creates the folder when needed; reports one that is not there afterwards.
    void EnsureFolder(const QString& folder) const;
};

extern CAppPaths g_appPaths;

// One full path: the name resolved against the current directory.
class CPathName {
public:
    explicit CPathName(const QString& name);

    QString GetPath() const { return m_path; }
    // The size from the file system; -1 when there is no such file or folder.
    qint64 GetSize() const;
    // True for files and folders.
    bool Exists() const { return GetSize() != -1; }
    QString GetFileName() const;
    // The file name without its last extension.
    QString GetTitle() const;
    QString GetFolder() const;

private:
    QString m_path;
};

bool FileExists(const QString& path);

// Listings are sorted by name, ignoring case, so that positions in them stay the same
// from one run to the next. Hidden entries (names starting with ".") are left out.

// Fills the array with the full paths of the sub-folders of the folder; returns their
// number (0 when the folder does not exist).
int ListSubFolders(const QString& folder, QStringList& array);
// Appends the names (without folder) of the files of the folder that match the wildcard
// pattern, ignoring case; returns the number of entries in the array.
int ListFiles(const QString& folder, const QString& pattern, QStringList& array);
// Appends the titles of the files of the folder with the extension (matched ignoring
// case; only an exact-case extension is removed from the name); returns the number of
// entries in the array.
int ListFilesByExtension(const QString& folder, const QString& extension, QStringList& array);

// Makes a folder current for the lifetime of the object (a file dialog, a file
// operation) and restores the previous current directory afterwards. Guards nest.
class CCurrentDirSaver {
public:
    // An empty folder text leaves the current directory as it is.
    explicit CCurrentDirSaver(const QString& folder);
    virtual ~CCurrentDirSaver();
    CCurrentDirSaver(const CCurrentDirSaver&) = delete;
    CCurrentDirSaver& operator=(const CCurrentDirSaver&) = delete;

private:
    QString m_savedDir;
};

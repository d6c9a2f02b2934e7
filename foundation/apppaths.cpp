/*
 * Derives every program folder and data file from the installation folder, which is read again on
 * each call. Files are resolved through CPathName and folders are listed through EntryNames.
 * Listings are sorted the same way on every file system. CheckInstallation creates the Temp and
 * Data folders before it checks the required files. CCurrentDirSaver switches the process-wide
 * current directory for its own lifetime. That matters because CPathName resolves relative names
 * against whatever directory is current when it is constructed.
 */
#include "foundation/apppaths.h"

#include "foundation/registry.h"
#include "foundation/stringutils.h"
#include "platform/messages.h"
#include "platform/resources.h"
#include "resources/stringids.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Case-insensitive order, with the exact spelling deciding between names that differ
// only in case, so that the order never depends on the file system.
void SortByName(QStringList& names)
{
    // Case decides only ties: "B" and "b" compare equal ignoring case, then "B" < "b" by code, so
    // "B" comes first.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
}

QStringList EntryNames(const QString& folder, const QStringList& nameFilters, QDir::Filters filters)
{
    // QDir would read an empty path as the current directory.
    if (folder.isEmpty())
        return {};
    // Unsorted because SortByName orders the names next; "." and ".." are always dropped.
    QStringList names = QDir(folder).entryList(nameFilters, filters | QDir::NoDotAndDotDot, QDir::Unsorted);
    SortByName(names);
    return names;
}

// The file name without a final "." + extension; any other occurrence stays, so that
// the title plus the extension names the file again.
QString TitleOf(const QString& fileName, const QString& extension)
{
    const QString suffix = u'.' + extension;
    // Only an exact-case final extension is removed: "a.b.prj" with "prj" gives "a.b", while
    // "x.PRJ" stays "x.PRJ".
    const QString title = fileName.endsWith(suffix, Qt::CaseSensitive) ? fileName.chopped(suffix.size()) : fileName;
    // Surrounding whitespace is removed after the extension is cut.
    return title.trimmed();
}
} // namespace

// One shared instance; it has no state, so every call reads the registry afresh.
CAppPaths g_appPaths;

QString CAppPaths::GetInstallDir() const
{
    QString folder;
    // A nonzero result means the value could not be read, and the executable's folder is used.
    if (ReadProductKeyValue(QStringLiteral("InstallDir"), folder) != 0)
        folder = QCoreApplication::applicationDirPath();
    return TrimTrailingSlash(folder);
}

QString CAppPaths::GetLanguageFolder() const
{
    QString pack;
    // Without the value the answer is empty, not the bare install folder.
    if (ReadProductKeyValue(QStringLiteral("Language"), pack) != 0)
        return QString();
    return InInstallDir(pack);
}

QString CAppPaths::GetTempFolder() const
{
    return InInstallDir(QStringLiteral("Temp"));
}

QString CAppPaths::GetDataFolder() const
{
    return InInstallDir(QStringLiteral("Data"));
}

QString CAppPaths::GetSymbolFolder() const
{
    return InInstallDir(QStringLiteral("Symbol"));
}

QString CAppPaths::GetCalibrationFolder() const
{
    return GetDataFolder();
}

QString CAppPaths::GetTipsFile() const
{
    return InInstallDir(QStringLiteral("Tips.txt"));
}

QString CAppPaths::GetHelpFile() const
{
    return InInstallDir(QStringLiteral("Kestrova.html"));
}

QString CAppPaths::GetTutorialFile() const
{
    return InInstallDir(QStringLiteral("KestrovaTutorial"));
}

QString CAppPaths::GetNcProgramFile() const
{
    return InInstallDir(QStringLiteral("vesko"));
}

QString CAppPaths::GetReferenceDbFile() const
{
    // Built on the data folder, so it follows any change to the install folder.
    return GetDataFolder() + QStringLiteral("/ReferenceDb.dat");
}

QString CAppPaths::GetPhrasesFile() const
{
    return GetDataFolder() + QStringLiteral("/phrases.txt");
}

QString CAppPaths::GetClipboardFile() const
{
    return GetTempFolder() + QStringLiteral("/clp.prj");
}

QString CAppPaths::GetCutSequenceFile() const
{
    return GetTempFolder() + QStringLiteral("/cutseq.txt");
}

QString CAppPaths::InInstallDir(const QString& name) const
{
    return GetInstallDir() + u'/' + name;
}

void CAppPaths::EnsureFolder(const QString& folder) const
{
    // A folder that is already there is fine; anything else of that name is not.
    if (!QDir().mkdir(folder) && !QFileInfo(folder).isDir())
        ShowMessage(IDS_TEMP_FOLDER_REQUIRED, {folder});
}

bool CAppPaths::CheckInstallation() const
{
    // Folders are made first, so a missing Temp folder is reported even when the files are
    // complete.
    EnsureFolder(GetTempFolder());
    EnsureFolder(GetDataFolder());

    const QString installDir = GetInstallDir();
    bool complete = true;
    // The loop continues past each missing file, so every absent one gets its own message before
    // false is returned.
    for (const char* name : REQUIRED_FILES) {
        const CPathName file(installDir + u'/' + QLatin1String(name));
        if (file.Exists())
            continue;
        ShowMessageText(IDS_FILE_MISSING, file.GetPath() + u' ' + LoadString(IDS_FILE_MISSING));
        complete = false;
    }
    return complete;
}

// The name is resolved against the current directory at construction; an empty name keeps an empty
// path, whose folder is "." and whose file name is empty.
CPathName::CPathName(const QString& name)
    : m_path(name.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(name)))
{
}

qint64 CPathName::GetSize() const
{
    const QFileInfo info(m_path);
    // A folder that exists also answers its size, so Exists is true for it.
    return info.exists() ? info.size() : -1;
}

QString CPathName::GetFileName() const
{
    const qsizetype slash = m_path.lastIndexOf(u'/');
    // The path is absolute and cleaned, so the last slash precedes the file name; an empty path
    // has no slash and gives the empty text.
    return slash < 0 ? QString() : m_path.mid(slash + 1);
}

QString CPathName::GetTitle() const
{
    const QString fileName = GetFileName();
    // Only the last extension is cut: "a.tar.gz" gives "a.tar", and ".profile" gives the empty
    // text.
    const qsizetype point = fileName.lastIndexOf(u'.');
    return point < 0 ? fileName : fileName.left(point);
}

QString CPathName::GetFolder() const
{
    const qsizetype slash = m_path.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral(".");
    // The root folder keeps its only slash.
    if (slash == 0)
        return QStringLiteral("/");
    return TrimTrailingSlash(m_path.left(slash));
}

bool FileExists(const QString& path)
{
    return QFileInfo::exists(path);
}

int ListSubFolders(const QString& folder, QStringList& array)
{
    // This list is cleared first, whereas ListFiles appends and counts earlier entries too.
    array.clear();
    const QDir dir(folder);
    for (const QString& name : EntryNames(folder, {}, QDir::Dirs))
        array.append(dir.filePath(name));
    return int(array.size());
}

int ListFiles(const QString& folder, const QString& pattern, QStringList& array)
{
    // Whitespace around the pattern is dropped, and so is a trailing slash of the folder.
    array += EntryNames(TrimTrailingSlash(folder), {pattern.trimmed()}, QDir::Files);
    return int(array.size());
}

int ListFilesByExtension(const QString& folder, const QString& extension, QStringList& array)
{
    QStringList names;
    // The extension "prj" becomes the pattern "*.prj"; the names go to a fresh list so that only
    // they are turned into titles.
    ListFiles(folder, QStringLiteral("*.") + extension, names);
    for (const QString& name : names)
        array.append(TitleOf(name, extension));
    return int(array.size());
}

// The previous directory is recorded before any change, so the destructor restores it even when
// the folder was empty.
CCurrentDirSaver::CCurrentDirSaver(const QString& folder) : m_savedDir(QDir::currentPath())
{
    if (!folder.isEmpty())
        QDir::setCurrent(folder);
}

CCurrentDirSaver::~CCurrentDirSaver()
{
    // Nested guards end in reverse order, each restoring what was current when it began.
    QDir::setCurrent(m_savedDir);
}

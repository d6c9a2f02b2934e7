/*
 * Keeps the recent-file list newest first and at most m_size long, normalizing each path on Add so
 * one file has one entry. ReadList and WriteList map it to the profile entries File1 to
 * File<size>.
 */
#include "app/recentfilelist.h"

#include "platform/profile.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString SECTION = QStringLiteral("Recent File List");
// Paths longer than this are shown with their middle folders left out.
constexpr int MAX_SHOWN_PATH = 40;

QString EntryName(int index) { return QStringLiteral("File%1").arg(index + 1); }

// One spelling per file, so that the same file is never listed twice.
QString Normalized(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

QString Shortened(const QString& path)
{
    // Keeps the first two '/'-sections and the file name:
    // "/home/a/jobs/site/north/phase/drawings/job.kst" (46 characters) becomes
    // "/home/.../job.kst".
    if (path.size() <= MAX_SHOWN_PATH)
        return path;
    const QFileInfo info(path);
    const QString tail = QStringLiteral("/") + info.fileName();
    const QString head = path.section(QLatin1Char('/'), 0, 1);
    return head + QStringLiteral("/...") + tail;
}
} // namespace

void CRecentFileList::Add(const QString& path)
{
    const QString normalized = Normalized(path);
    m_files.removeAll(normalized);
    m_files.prepend(normalized);
    while (m_files.size() > m_size)
        m_files.removeLast();
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < m_files.size())
        m_files.removeAt(index);
}

QString CRecentFileList::GetMenuText(int index) const
{
    QString shown = Shortened(m_files[index]);
    // A doubled "&" shows literally, so only the number acts as mnemonic.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

void CRecentFileList::ReadList()
{
    m_files.clear();
    for (int i = 0; i < m_size; ++i) {
        const QString path = GetProfileString(SECTION, EntryName(i));
        // Paths read are taken as stored; gaps left by empty entries close up.
        if (!path.isEmpty())
            m_files.append(path);
    }
}

void CRecentFileList::WriteList() const
{
    // Entries beyond the count are written empty, so removed files do not come back.
    for (int i = 0; i < m_size; ++i)
        WriteProfileString(SECTION, EntryName(i), i < m_files.size() ? m_files[i] : QString());
}

#include "app/autoupdate.h"

#include <QDesktopServices>
#include <QUrl>

QString VersionedPageUrl(const QString& page, int programVersion)
{
    return page + QStringLiteral("?pver=%1").arg(programVersion);
}

CAutoUpdate::CAutoUpdate(const QString& downloadCentre, QWidget* /*parent*/, int /*productCode*/, int programVersion,
                         const QString& /*userName*/, const QString& /*licenceKey*/)
    : m_downloadCentre(downloadCentre), m_programVersion(programVersion)
{
}

bool CAutoUpdate::Update(int /*interactive*/)
{
    return QDesktopServices::openUrl(QUrl(VersionedPageUrl(m_downloadCentre, m_programVersion)));
}

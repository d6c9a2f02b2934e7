/*
 * Sends the user to web pages: OpenInBrowser hands an address to the desktop and, on failure,
 * shows IDS_NO_BROWSER with it, and CAutoUpdate keeps only the download centre and version,
 * ignoring its other arguments, so Update just opens the versioned page.
 */
#include "app/autoupdate.h"

#include "platform/messages.h"
#include "resources/stringids.h"

#include <QDesktopServices>
#include <QUrl>

bool OpenInBrowser(const QUrl& address)
{
    if (QDesktopServices::openUrl(address))
        return true;
    ShowMessage(IDS_NO_BROWSER, {address.toString()});
    return false;
}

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
    return OpenInBrowser(QUrl(VersionedPageUrl(m_downloadCentre, m_programVersion)));
}

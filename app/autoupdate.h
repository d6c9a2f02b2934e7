#pragma once

#include <QString>

class QUrl;
class QWidget;

// Opens the address in the desktop's browser. When no browser can be started, a message
// gives the address, for the user to open it. Whether the browser took it.
bool OpenInBrowser(const QUrl& address);

// The address of one of the maker's web pages for this program version: the page's
// address with "?pver=" and the version number (152 for 1.52) appended.
QString VersionedPageUrl(const QString& page, int programVersion);

// The update check. There is no update service on this platform, so the check hands the
// user to the maker's download centre for this version, where a newer one is offered.
class CAutoUpdate {
public:
    // The download centre's address (without the version); the product code and the
    // two licence texts are what an update service would identify the copy by, and the
    // download page does not need them.
    CAutoUpdate(const QString& downloadCentre, QWidget* parent, int productCode, int programVersion,
                const QString& userName, const QString& licenceKey);

    // Opens the download page for this version in the browser (OpenInBrowser); whether
    // the browser took it.
    bool Update(int interactive);

private:
    QString m_downloadCentre;
    int m_programVersion;
};

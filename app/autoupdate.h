#pragma once

#include <QString>

class QWidget;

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

    // Opens the download page for this version through the desktop; whether the desktop
    // could open it.
    bool Update(int interactive);

private:
    QString m_downloadCentre;
    int m_programVersion;
};

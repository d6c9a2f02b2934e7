/*
 * Registers this object's Open slot as the desktop handler for five URL schemes while it lives,
 * removing each registration on destruction.
 */
#include "support/urlcatcher.h"

#include <QDesktopServices>

namespace {
constexpr const char* SCHEMES[] = {"http", "https", "mailto", "file", "ftp"};
} // namespace

UrlCatcher::UrlCatcher()
{
    for (const char* scheme : SCHEMES)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
}

UrlCatcher::~UrlCatcher()
{
    for (const char* scheme : SCHEMES)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

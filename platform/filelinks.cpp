#include "platform/filelinks.h"

#include <QDir>
#include <QFileInfo>

namespace {
// As many links as the system follows for one name before it gives up.
constexpr int MAX_LINKS_FOLLOWED = 40;
} // namespace

QString FileNamedBy(const QString& path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int followed = 0; followed <= MAX_LINKS_FOLLOWED; ++followed) {
        const QFileInfo info(current);
        if (!info.isSymLink()) {
            const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
            return folder.isEmpty() ? QString() : QDir(folder).filePath(info.fileName());
        }
        current = info.symLinkTarget();
    }
    return QString();
}

#include "platform/resources.h"

#include "platform/filebytes.h"
#include "platform/filelimits.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QResource>
#include <QStringList>

namespace {
const QString BUILT_IN_ROOT = QStringLiteral(":/res/");
const QString PACK_MOUNT = QStringLiteral("/lang");
const QString PACK_ROOT = QStringLiteral(":/lang/");

struct ResourceState {
    QString packFile;
    QHash<QString, QJsonObject> tables; // cache by root + table name
};

ResourceState& Resources()
{
    static ResourceState state;
    return state;
}

const QJsonObject& Table(const QString& path)
{
    auto& tables = Resources().tables;
    auto found = tables.find(path);
    if (found == tables.end()) {
        QJsonObject object;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            object = QJsonDocument::fromJson(file.readAll()).object();
        found = tables.insert(path, object);
    }
    return found.value();
}
} // namespace

bool RegisterLanguagePack(const QString& packFile)
{
    UnregisterLanguagePack();
    // The pack is read by its name: only a regular file of a pack's size is taken.
    if (CheckRegularFile(packFile, MAX_LANGUAGE_PACK_FILE_SIZE) != FileOpenStatus::ok
        || !QResource::registerResource(packFile, PACK_MOUNT))
        return false;
    Resources().packFile = packFile;
    Resources().tables.clear();
    return true;
}

void UnregisterLanguagePack()
{
    if (Resources().packFile.isEmpty())
        return;
    QResource::unregisterResource(Resources().packFile, PACK_MOUNT);
    Resources().packFile.clear();
    Resources().tables.clear();
}

QJsonValue LookupResource(const QString& table, const QString& key)
{
    if (!Resources().packFile.isEmpty()) {
        const QJsonValue packed = Table(PACK_ROOT + table).value(key);
        if (!packed.isUndefined())
            return packed;
    }
    return Table(BUILT_IN_ROOT + table).value(key);
}

QString ResourceFilePath(const QString& name)
{
    if (!Resources().packFile.isEmpty() && QFile::exists(PACK_ROOT + name))
        return PACK_ROOT + name;
    return BUILT_IN_ROOT + name;
}

QString LoadString(int id)
{
    return LookupResource(QStringLiteral("strings.json"), QString::number(id)).toString();
}

QString FormatMessageText(const QString& text, const QStringList& args)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'%' && i + 1 < text.size() && text.at(i + 1) >= u'1' && text.at(i + 1) <= u'9') {
            const int index = text.at(i + 1).digitValue() - 1;
            if (index < args.size()) {
                result += args.at(index);
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

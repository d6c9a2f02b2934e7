#include "platform/resources.h"

#include "platform/filebytes.h"
#include "platform/filelimits.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QResource>
#include <QStringList>

#include <optional>
#include <utility>

namespace {
const QString BUILT_IN_ROOT = QStringLiteral(":/res/");
const QString PACK_MOUNT = QStringLiteral("/lang");
const QString PACK_ROOT = QStringLiteral(":/lang/");

struct ResourceState {
    // The registered pack's bytes, which the resource system reads in place: they stay
    // as they are while the pack is registered.
    QByteArray pack;
    QHash<QString, QJsonObject> packTables; // the registered pack's tables, by name, as the check parsed them
    QHash<QString, QJsonObject> tables;     // the built-in tables parsed, by path
    int tableParses = 0;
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
        ++Resources().tableParses;
        found = tables.insert(path, object);
    }
    return found.value();
}

const uchar* PackData()
{
    return reinterpret_cast<const uchar*>(Resources().pack.constData());
}
} // namespace

LanguagePackRegistration RegisterLanguagePack(const QString& packFile)
{
    UnregisterLanguagePack();
    LanguagePackRegistration registration;
    // Only a regular file of a pack's size is taken, and what was checked is what the
    // resource system reads: the file is opened once, never again by its name. The
    // resource system takes bytes in memory without their length and trusts every offset
    // and size in them, so the whole pack is checked first.
    std::optional<QByteArray> pack = ReadFileBytes(packFile, MAX_LANGUAGE_PACK_FILE_SIZE, registration.file);
    if (!pack)
        return registration;
    QHash<QString, QJsonObject> tables;
    registration.pack = CheckResourcePack(*pack, LANGUAGE_PACK_LIMITS, &tables);
    if (registration.pack.fault != ResourcePackFault::none)
        return registration;
    Resources().pack = std::move(*pack);
    if (!QResource::registerResource(PackData(), PACK_MOUNT)) {
        // Only a feature the resource system was built without makes it refuse a pack
        // that passed the check.
        Resources().pack.clear();
        registration.pack.fault = ResourcePackFault::unknownFeature;
        return registration;
    }
    Resources().packTables = std::move(tables);
    return registration;
}

void UnregisterLanguagePack()
{
    if (Resources().pack.isEmpty())
        return;
    QResource::unregisterResource(PackData(), PACK_MOUNT);
    Resources().pack.clear();
    Resources().packTables.clear();
}

QJsonValue LookupResource(const QString& table, const QString& key)
{
    const auto packed = Resources().packTables.constFind(table);
    if (packed != Resources().packTables.constEnd()) {
        const QJsonValue value = packed->value(key);
        if (!value.isUndefined())
            return value;
    }
    return Table(BUILT_IN_ROOT + table).value(key);
}

int ResourceTableParses()
{
    return Resources().tableParses;
}

QString ResourceFilePath(const QString& name)
{
    if (!Resources().pack.isEmpty() && QFile::exists(PACK_ROOT + name))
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

#include "platform/resources.h"

#include "platform/filebytes.h"
#include "platform/filelimits.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QResource>
#include <QStringList>
#include <QtEndian>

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

// Whether bytes begin as a binary resource file does ("qres", the format's version, where
// its tree, data and names start, and from version 3 its flags) and its parts start
// inside them. The resource system takes bytes in memory without their length, so it
// cannot check this itself as it does for a file.
bool IsResourceData(const QByteArray& bytes)
{
    constexpr qsizetype FIELD = 4;
    const auto field = [&bytes](int index) { return qFromBigEndian<quint32>(bytes.constData() + index * FIELD); };
    if (bytes.size() < 5 * FIELD || !bytes.startsWith("qres"))
        return false;
    const quint32 version = field(1);
    const qsizetype headerSize = (version >= 3 ? 6 : 5) * FIELD;
    return version >= 1 && version <= 3 && bytes.size() >= headerSize && field(2) < quint64(bytes.size())
           && field(3) < quint64(bytes.size()) && field(4) < quint64(bytes.size());
}

const uchar* PackData()
{
    return reinterpret_cast<const uchar*>(Resources().pack.constData());
}
} // namespace

bool RegisterLanguagePack(const QString& packFile)
{
    UnregisterLanguagePack();
    // Only a regular file of a pack's size is taken, and what was checked is what the
    // resource system reads: the file is opened once, never again by its name.
    std::optional<QByteArray> pack = ReadFileBytes(packFile, MAX_LANGUAGE_PACK_FILE_SIZE);
    if (!pack || !IsResourceData(*pack))
        return false;
    Resources().pack = std::move(*pack);
    if (!QResource::registerResource(PackData(), PACK_MOUNT)) {
        Resources().pack.clear();
        return false;
    }
    Resources().tables.clear();
    return true;
}

void UnregisterLanguagePack()
{
    if (Resources().pack.isEmpty())
        return;
    QResource::unregisterResource(PackData(), PACK_MOUNT);
    Resources().pack.clear();
    Resources().tables.clear();
}

QJsonValue LookupResource(const QString& table, const QString& key)
{
    if (!Resources().pack.isEmpty()) {
        const QJsonValue packed = Table(PACK_ROOT + table).value(key);
        if (!packed.isUndefined())
            return packed;
    }
    return Table(BUILT_IN_ROOT + table).value(key);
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

/*
 * Serves registry-style string reads from two sources: the local machine's product key through
 * ReadMachineValue, and a sub-key one level under the product key through the profile section it
 * names. ReadRegistryString picks the source by root, maps absence and overlength to error codes
 * and writes out only on success.
 */
#include "foundation/registry.h"

#include "platform/errorcodes.h"
#include "platform/profile.h"

#include <optional>

namespace {
// Registry key names ignore case.
bool IsProductKey(const QString& key)
{
    return key.compare(QLatin1String(PRODUCT_KEY), Qt::CaseInsensitive) == 0;
}

// The profile section that a sub-key of the current user's product key names: the one
// key level below the product key.
std::optional<QString> ProfileSection(const QString& subKey)
{
    // Splits at the last backslash: PRODUCT_KEY\Settings gives section Settings, while a deeper
    // sub-key fails because its left part is no longer the product key.
    const qsizetype split = subKey.lastIndexOf(u'\\');
    if (split < 0 || !IsProductKey(subKey.left(split)))
        return std::nullopt;
    const QString section = subKey.mid(split + 1);
    if (section.isEmpty())
        return std::nullopt;
    return section;
}

std::optional<QString> ReadUserValue(const QString& subKey, const QString& valueName)
{
    const std::optional<QString> section = ProfileSection(subKey);
    if (!section)
        return std::nullopt;
    return FindProfileString(*section, valueName);
}

std::optional<QString> ReadMachineKeyValue(const QString& subKey, const QString& valueName)
{
    QString value;
    if (!IsProductKey(subKey) || !ReadMachineValue(valueName, value))
        return std::nullopt;
    return value;
}
} // namespace

int ReadRegistryString(RegistryRoot rootKey, const QString& subKey, const QString& valueName, QString& out)
{
    // Any root other than HKEY_LOCAL_MACHINE takes the profile path.
    const std::optional<QString> value = rootKey == HKEY_LOCAL_MACHINE ? ReadMachineKeyValue(subKey, valueName)
                                                                       : ReadUserValue(subKey, valueName);
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    // 511 characters fit; 512 give ERROR_MORE_DATA and out stays unchanged.
    if (value->size() > REGISTRY_VALUE_MAX_LENGTH)
        return ERROR_MORE_DATA;
    out = *value;
    return ERROR_SUCCESS;
}

int ReadProductKeyValue(const QString& valueName, QString& out)
{
    return ReadRegistryString(HKEY_LOCAL_MACHINE, QLatin1String(PRODUCT_KEY), valueName, out);
}

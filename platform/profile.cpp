#include "platform/profile.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

#include <algorithm>
#include <memory>

namespace {
struct ProfileState {
    QString userFile;
    QString machineFile;
};

ProfileState& State()
{
    static ProfileState state;
    return state;
}

std::unique_ptr<QSettings> UserSettings()
{
    if (!State().userFile.isEmpty())
        return std::make_unique<QSettings>(State().userFile, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tamberu"),
                                       QStringLiteral("Kestrova"));
}

QString MachineFile()
{
    if (!State().machineFile.isEmpty())
        return State().machineFile;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(MACHINE_SETTINGS_FILE));
}

QString Key(const QString& section, const QString& entry)
{
    return section + u'/' + entry;
}

QString ListEntry(const QString& section, const QString& prefix, int index)
{
    return Key(section, prefix + QString::number(index));
}

int ToProfileInt(const QVariant& value, int defaultValue)
{
    if (!value.isValid())
        return defaultValue;
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : defaultValue;
}

bool Sync(QSettings& settings)
{
    settings.sync();
    return settings.status() == QSettings::NoError;
}
} // namespace

QString GetProfileString(const QString& section, const QString& entry, const QString& defaultValue)
{
    return FindProfileString(section, entry).value_or(defaultValue);
}

std::optional<QString> FindProfileString(const QString& section, const QString& entry)
{
    const QVariant value = UserSettings()->value(Key(section, entry));
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

int GetProfileInt(const QString& section, const QString& entry, int defaultValue)
{
    return ToProfileInt(UserSettings()->value(Key(section, entry)), defaultValue);
}

bool WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    auto settings = UserSettings();
    settings->setValue(Key(section, entry), value);
    return Sync(*settings);
}

bool WriteProfileInt(const QString& section, const QString& entry, int value)
{
    return WriteProfileString(section, entry, QString::number(value));
}

QStringList ReadProfileList(const QString& section, const QString& countEntry, const QString& prefix, int maxCount)
{
    const auto settings = UserSettings();
    const int count = std::min(ToProfileInt(settings->value(Key(section, countEntry)), 0), maxCount);
    QStringList values;
    for (int i = 0; i < count; ++i) {
        const QVariant value = settings->value(ListEntry(section, prefix, i));
        if (!value.isValid())
            break;
        values.append(value.toString());
    }
    return values;
}

bool WriteProfileList(const QString& section, const QString& countEntry, const QString& prefix,
                      const QStringList& values)
{
    auto settings = UserSettings();
    for (int i = 0; i < values.size(); ++i)
        settings->setValue(ListEntry(section, prefix, i), values[i]);
    settings->setValue(Key(section, countEntry), QString::number(values.size()));
    return Sync(*settings);
}

bool ReadMachineValue(const QString& name, QString& value)
{
    const QSettings settings(MachineFile(), QSettings::IniFormat);
    const QVariant stored = settings.value(QStringLiteral("Product/") + name);
    if (!stored.isValid())
        return false;
    value = stored.toString();
    return true;
}

QString ProfileFilePath()
{
    return UserSettings()->fileName();
}

void RedirectProfile(const QString& userIniFile, const QString& machineIniFile)
{
    State().userFile = userIniFile;
    State().machineFile = machineIniFile;
}

#include "platform/profile.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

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
    const QVariant value = UserSettings()->value(Key(section, entry));
    if (!value.isValid())
        return defaultValue;
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : defaultValue;
}

bool WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    auto settings = UserSettings();
    settings->setValue(Key(section, entry), value);
    settings->sync();
    return settings->status() == QSettings::NoError;
}

bool WriteProfileInt(const QString& section, const QString& entry, int value)
{
    return WriteProfileString(section, entry, QString::number(value));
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

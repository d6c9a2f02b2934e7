#include "platform/profile.h"

#include "platform/filebytes.h"
#include "platform/filelimits.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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

QString UserFile()
{
    if (!State().userFile.isEmpty())
        return State().userFile;
    // Where QSettings keeps the user's INI file of the organisation and the application.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Tamberu/Kestrova.ini");
}

QString MachineFile()
{
    if (!State().machineFile.isEmpty())
        return State().machineFile;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(MACHINE_SETTINGS_FILE));
}

// The settings of the INI file at path; none when something else than a regular file of a
// settings file's size holds the name. QSettings reads its file as it is made, and a pipe
// there would keep it waiting for ever; such a file counts as absent (every value reads
// as its default) and takes no writes.
std::unique_ptr<QSettings> OpenSettings(const QString& path)
{
    const FileOpenStatus status = CheckRegularFile(path, MAX_SETTINGS_FILE_SIZE);
    if (status != FileOpenStatus::ok && status != FileOpenStatus::missing)
        return nullptr;
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

QVariant SettingsValue(const QString& path, const QString& key)
{
    const std::unique_ptr<QSettings> settings = OpenSettings(path);
    return settings ? settings->value(key) : QVariant();
}

// Bytes in an anonymous file in memory, under a name that leads through this process's own
// table of descriptors: nobody else can put anything at that name, and no folder holds it.
class MemoryFile {
public:
    explicit MemoryFile(const QByteArray& bytes)
        : m_descriptor(memfd_create("kestrova-settings", MFD_CLOEXEC))
    {
        if (m_descriptor >= 0 && !(WriteAll(bytes) && TakeNewModificationTime()))
            Close();
    }
    ~MemoryFile() { Close(); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Empty when the file could not be made.
    QString Name() const
    {
        return m_descriptor >= 0 ? QStringLiteral("/proc/self/fd/%1").arg(m_descriptor) : QString();
    }

private:
    bool WriteAll(const QByteArray& bytes) const
    {
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t written = write(m_descriptor, bytes.constData() + done, std::size_t(bytes.size() - done));
            if (written < 0 && errno != EINTR)
                return false;
            done += std::max<ssize_t>(written, 0);
        }
        return true;
    }
    // QSettings keeps what it read of a file under the file's name and reads it again only
    // when its size or modification time changed. Descriptor numbers come back, and with
    // them the name: each file gets a modification time that no earlier one had.
    bool TakeNewModificationTime() const
    {
        static std::atomic<time_t> made = 0;
        const timespec times[2] = {{0, UTIME_OMIT}, {++made, 0}};
        return futimens(m_descriptor, times) == 0;
    }
    void Close()
    {
        if (m_descriptor >= 0)
            close(m_descriptor);
        m_descriptor = -1;
    }

    int m_descriptor;
};

// A value of the machine settings. They lie in the installation folder, where another user
// may put something else at their name at any time: the file is opened once, and what was
// checked there is what is read. QSettings reads only a file it opens by name, so it reads
// those bytes from a file in memory, which no other user can reach or replace; the start
// needs no temporary folder for it.
QVariant MachineSettingsValue(const QString& key)
{
    const std::optional<QByteArray> bytes = ReadFileBytes(MachineFile(), MAX_SETTINGS_FILE_SIZE);
    if (!bytes || bytes->isEmpty())
        return {};
    const MemoryFile copy(*bytes);
    if (copy.Name().isEmpty())
        return {};
    // The settings are gone before the file they read.
    return QSettings(copy.Name(), QSettings::IniFormat).value(key);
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
    const QVariant value = SettingsValue(UserFile(), Key(section, entry));
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

int GetProfileInt(const QString& section, const QString& entry, int defaultValue)
{
    return ToProfileInt(SettingsValue(UserFile(), Key(section, entry)), defaultValue);
}

bool WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    const std::unique_ptr<QSettings> settings = OpenSettings(UserFile());
    if (!settings)
        return false;
    settings->setValue(Key(section, entry), value);
    return Sync(*settings);
}

bool WriteProfileInt(const QString& section, const QString& entry, int value)
{
    return WriteProfileString(section, entry, QString::number(value));
}

QStringList ReadProfileList(const QString& section, const QString& countEntry, const QString& prefix, int maxCount)
{
    const std::unique_ptr<QSettings> settings = OpenSettings(UserFile());
    if (!settings)
        return {};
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
    const std::unique_ptr<QSettings> settings = OpenSettings(UserFile());
    if (!settings)
        return false;
    for (int i = 0; i < values.size(); ++i)
        settings->setValue(ListEntry(section, prefix, i), values[i]);
    settings->setValue(Key(section, countEntry), QString::number(values.size()));
    return Sync(*settings);
}

bool ReadMachineValue(const QString& name, QString& value)
{
    const QVariant stored = MachineSettingsValue(QStringLiteral("Product/") + name);
    if (!stored.isValid())
        return false;
    value = stored.toString();
    return true;
}

QString ProfileFilePath()
{
    return UserFile();
}

void RedirectProfile(const QString& userIniFile, const QString& machineIniFile)
{
    State().userFile = userIniFile;
    State().machineFile = machineIniFile;
}

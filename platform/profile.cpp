#include "platform/profile.h"

#include "platform/filebytes.h"
#include "platform/filelimits.h"
#include "platform/filereplacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <optional>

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

// The settings of an INI file as they are this moment, read from a copy in memory, which
// no other user can reach or replace; reading them needs no temporary folder. What was
// checked at the name is what is read: another user may put something else at the name of
// the machine settings at any time. Each copy is read anew: QSettings takes a file it read
// before for unchanged while its size and modification time stay, and the profile is
// replaced under its name. A name that holds no regular file of a settings file's size (a
// pipe would keep QSettings waiting for ever) holds no settings.
class SettingsSnapshot {
public:
    explicit SettingsSnapshot(const QString& path)
        : m_copy(ReadFileBytes(path, MAX_SETTINGS_FILE_SIZE).value_or(QByteArray()))
    {
        if (!m_copy.Name().isEmpty())
            m_settings.emplace(m_copy.Name(), QSettings::IniFormat);
    }

    // Invalid when there is no such value.
    QVariant Value(const QString& key) const { return m_settings ? m_settings->value(key) : QVariant(); }

private:
    MemoryFile m_copy;
    std::optional<QSettings> m_settings; // gone before the file it reads
};

// The file that a link at path leads to, as QSettings writes through links; path when no
// link is there.
QString FollowedLinks(const QString& path)
{
    constexpr int MOST_LINKS = 40;
    QFileInfo info(path);
    for (int i = 0; i < MOST_LINKS && info.isSymLink(); ++i)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

bool Sync(QSettings& settings)
{
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// A file new at path with bytes; false when it could not be made whole.
bool WriteNewFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Makes edit to the user profile's settings; true when they reached the file. QSettings
// makes the text, in a copy in a folder of the user's own beside the profile, and the
// profile takes it as every file the program writes does (ReplaceFileAt): QSettings would
// give the new profile no more of the old one than its permission bits, and so drop its ACL
// and its group. Programs that edit the profile at once take turns under QSettings' own
// lock, so that none loses the values of another. A profile that holds no regular file of
// a settings file's size takes no edits.
bool EditProfile(const std::function<void(QSettings& settings)>& edit)
{
    const QString path = UserFile();
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.lock())
        return false;
    FileOpenStatus status = FileOpenStatus::ok;
    const std::optional<QByteArray> before = ReadFileBytes(path, MAX_SETTINGS_FILE_SIZE, status);
    if (!before && status != FileOpenStatus::missing)
        return false;
    const QTemporaryDir scratch(info.absoluteFilePath() + QStringLiteral(".editing-XXXXXX"));
    const QString copy = scratch.filePath(info.fileName());
    if (!scratch.isValid() || !WriteNewFile(copy, before.value_or(QByteArray())))
        return false;
    {
        QSettings settings(copy, QSettings::IniFormat);
        edit(settings);
        if (!Sync(settings))
            return false;
    }
    const std::optional<QByteArray> after = ReadFileBytes(copy, MAX_SETTINGS_FILE_SIZE);
    return after && ReplaceFileAt(FollowedLinks(path), *after) == FileWriteStatus::ok;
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

} // namespace

QString GetProfileString(const QString& section, const QString& entry, const QString& defaultValue)
{
    return FindProfileString(section, entry).value_or(defaultValue);
}

std::optional<QString> FindProfileString(const QString& section, const QString& entry)
{
    const QVariant value = SettingsSnapshot(UserFile()).Value(Key(section, entry));
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

int GetProfileInt(const QString& section, const QString& entry, int defaultValue)
{
    return ToProfileInt(SettingsSnapshot(UserFile()).Value(Key(section, entry)), defaultValue);
}

bool WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    return EditProfile([&](QSettings& settings) { settings.setValue(Key(section, entry), value); });
}

bool WriteProfileInt(const QString& section, const QString& entry, int value)
{
    return WriteProfileString(section, entry, QString::number(value));
}

QStringList ReadProfileList(const QString& section, const QString& countEntry, const QString& prefix, int maxCount)
{
    const SettingsSnapshot settings(UserFile());
    const int count = std::min(ToProfileInt(settings.Value(Key(section, countEntry)), 0), maxCount);
    QStringList values;
    for (int i = 0; i < count; ++i) {
        const QVariant value = settings.Value(ListEntry(section, prefix, i));
        if (!value.isValid())
            break;
        values.append(value.toString());
    }
    return values;
}

bool WriteProfileList(const QString& section, const QString& countEntry, const QString& prefix,
                      const QStringList& values)
{
    return EditProfile([&](QSettings& settings) {
        for (int i = 0; i < values.size(); ++i)
            settings.setValue(ListEntry(section, prefix, i), values[i]);
        settings.setValue(Key(section, countEntry), QString::number(values.size()));
    });
}

bool ReadMachineValue(const QString& name, QString& value)
{
    const QVariant stored = SettingsSnapshot(MachineFile()).Value(QStringLiteral("Product/") + name);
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

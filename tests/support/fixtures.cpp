/*
 * Test fixtures that replace process-wide state and put it back on destruction: the message sink,
 * the profile and machine settings files, and the umask. Also helpers that read and print
 * permission bits.
 */
#include "support/fixtures.h"

#include "platform/profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <sys/stat.h>

MessageRecorder::MessageRecorder(std::vector<int> answers) : m_answers(std::move(answers))
{
    m_previous = SetMessageSink([this](const MessageRequest& request) {
        m_messages.push_back(request);
        // Answers go by position: with answers {IDNO}, the first message gets IDNO and every later
        // one IDOK.
        const std::size_t index = m_messages.size() - 1;
        return index < m_answers.size() ? m_answers[index] : int(IDOK);
    });
}

MessageRecorder::~MessageRecorder()
{
    SetMessageSink(std::move(m_previous));
}

std::vector<int> MessageRecorder::Ids() const
{
    std::vector<int> ids;
    for (const MessageRequest& message : m_messages)
        ids.push_back(message.stringId);
    return ids;
}

TempInstallation::TempInstallation()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("profile"));
    RedirectProfile(ProfileFile(), MachineFile());
    // Set only after the redirection, so the value lands in the temporary machine file.
    SetMachineValue(QStringLiteral("InstallDir"), m_dir.path());
}

TempInstallation::~TempInstallation()
{
    // The temporary folder itself is removed after this body runs, when m_dir is destroyed.
    RedirectProfile(QString(), QString());
}

QString TempInstallation::WriteFile(const QString& relative, const QByteArray& content) const
{
    const QString path = Path(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

void TempInstallation::SetMachineValue(const QString& name, const QString& value) const
{
    QSettings settings(MachineFile(), QSettings::IniFormat);
    if (value.isEmpty())
        settings.remove(QStringLiteral("Product/") + name);
    else
        settings.setValue(QStringLiteral("Product/") + name, value);
    settings.sync();
}

ScopedUmask::ScopedUmask(mode_t mask) : m_previous(umask(mask)) {}

ScopedUmask::~ScopedUmask()
{
    umask(m_previous);
}

mode_t PermissionsAt(const QString& path)
{
    struct stat status {};
    // On failure, -1 converts to a mode_t with all bits set, which no value masked by 07777 can
    // equal.
    return lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
}

std::string Octal(mode_t mode)
{
    // Prints at least three octal digits after the leading 0: 0644 gives "0644", 0 gives "0000"
    // and 04755 gives "04755".
    return QStringLiteral("0%1").arg(qulonglong(mode), 3, 8, QLatin1Char('0')).toStdString();
}

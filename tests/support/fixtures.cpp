#include "support/fixtures.h"

#include "platform/profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

MessageRecorder::MessageRecorder(std::vector<int> answers) : m_answers(std::move(answers))
{
    m_previous = SetMessageSink([this](const MessageRequest& request) {
        m_messages.push_back(request);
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
    SetMachineValue(QStringLiteral("InstallDir"), m_dir.path());
}

TempInstallation::~TempInstallation()
{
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

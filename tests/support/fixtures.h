#pragma once

#include "platform/messages.h"

#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include <sys/types.h>

// Records every message box instead of showing it, and answers each with the next of
// the given answers (IDOK once they run out). Restores the previous sink when destroyed.
class MessageRecorder {
public:
    explicit MessageRecorder(std::vector<int> answers = {});
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    const std::vector<MessageRequest>& Messages() const { return m_messages; }
    std::vector<int> Ids() const;

private:
    std::vector<MessageRequest> m_messages;
    std::vector<int> m_answers;
    MessageSink m_previous;
};

// A temporary installation folder with the user profile and the machine settings
// redirected into it; "InstallDir" of the machine settings names the folder. Everything
// is removed and the redirection lifted when the object is destroyed.
class TempInstallation {
public:
    TempInstallation();
    ~TempInstallation();
    TempInstallation(const TempInstallation&) = delete;
    TempInstallation& operator=(const TempInstallation&) = delete;

    QString Root() const { return m_dir.path(); }
    QString Path(const QString& relative) const { return m_dir.filePath(relative); }
    QString ProfileFile() const { return Path(QStringLiteral("profile/user.ini")); }
    QString MachineFile() const { return Path(QStringLiteral("profile/machine.ini")); }

    // Writes a file under the folder (creating its folders) and returns its path.
    QString WriteFile(const QString& relative, const QByteArray& content) const;
    // Sets or removes (empty value) a value of the machine settings.
    void SetMachineValue(const QString& name, const QString& value) const;

private:
    QTemporaryDir m_dir;
};

// The process's umask while the object lives.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask);
    ~ScopedUmask();
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_previous;
};

// The permission bits of what is at path, not of what a link there points to; -1 when
// nothing is there.
mode_t PermissionsAt(const QString& path);
// Permission bits as they are written, for messages: "0644".
std::string Octal(mode_t mode);

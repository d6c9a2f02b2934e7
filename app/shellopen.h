#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

// Opening a job file from the desktop while the program already runs: the second start
// hands the file to the running program over a local socket and ends; the running
// program opens it in a new job window. The socket lives in the user's runtime folder
// and is named after the user's profile, so each user (and each redirected profile)
// has a program of its own.
QString ShellOpenSocketName();

// The second start's side: what became of the file handed over.
enum class ShellOpenResult {
    NoProgram, // no program runs: this start carries the file out itself
    Opened,    // the running program opened the file
    Refused,   // the running program runs but did not open it (a command waits, or the file cannot be read)
};
ShellOpenResult HandOverToRunningProgram(const QString& path);

// The running program's side: listens for files handed over and passes each to the
// opener, whose answer goes back to the second start.
class CShellOpenServer : public QObject {
    Q_OBJECT

public:
    using Opener = std::function<bool(const QString& path)>;

    explicit CShellOpenServer(Opener opener, QObject* parent = nullptr);
    ~CShellOpenServer() override;

    // Starts listening; a socket left behind by a program that ended without removing it
    // is replaced. False when the socket cannot be made (files then open in new
    // programs).
    bool Listen();

private:
    void OnNewConnection();
    void OnRequest(QLocalSocket* socket);

    Opener m_opener;
    QLocalServer* m_server;
};

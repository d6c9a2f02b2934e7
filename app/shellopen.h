#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QLocalSocket;
class QSocketNotifier;

// Opening a job file from the desktop while the program already runs: the second start
// hands the file to the running program over a local socket and ends; the running
// program opens it in a new job window. The socket lives in the user's runtime folder
// and is named after the user's profile, so each user (and each redirected profile)
// has a program of its own. Which program listens there is decided by an exclusive lock
// on a file beside the socket: the first to take it listens until it quits, and only
// it removes the socket. A second start that reaches nobody at the socket while the lock
// is held asks again for a moment and then reports no answer: it never becomes a second
// program beside one that runs.
QString ShellOpenSocketName();

// What became of a file handed over, as the second start learns it.
enum class ShellOpenResult {
    NoProgram,    // no program runs for the profile: this start carries the file out itself
    Accepted,     // the running program took the file and opens it (reporting there what it cannot read)
    CommandWaits, // refused: a command of the running program waits for input
    DialogOpen,   // refused: a dialog of the running program is open
    FileNotFound, // refused: there is no such file
    Refused,      // refused for another reason
    NoAnswer,     // a program runs but did not answer in time (stopped, busy, or unreachable)
};
ShellOpenResult HandOverToRunningProgram(const QString& path);
// Tells the user on the standard error stream why the file handed over was not opened;
// nothing for a file accepted.
void ReportHandOver(ShellOpenResult result, const QString& path);

// The running program's side: listens for files handed over and answers each request at
// once, before the file is opened: the readiness check says whether the program takes
// files now (Accepted) or why not; an accepted file goes to the opener from the event
// loop, so that messages shown while opening do not hold the answer back.
class CShellOpenServer : public QObject {
    Q_OBJECT

public:
    using Readiness = std::function<ShellOpenResult()>;
    using Opener = std::function<void(const QString& path)>;

    CShellOpenServer(Readiness readiness, Opener opener, QObject* parent = nullptr);
    ~CShellOpenServer() override;

    // Starts listening when no other program of the profile does; a socket left behind
    // by a program that ended without removing it is replaced. False when another
    // program listens or the socket cannot be made (files then open in new programs).
    bool Listen();

private:
    bool TakeListenerLock(const QString& socketName);
    // Removes the lock file and lets the lock go; the holder only.
    void ReleaseListenerLock();
    // Removes the socket and closes it; the holder only.
    void StopListening();
    // Takes every connection waiting. One that cannot be taken for want of descriptors
    // or memory waits in the queue and is taken a moment later: listening never stops.
    void OnAcceptReady();
    void Serve(int connection);
    void OnRequest(QLocalSocket* socket);
    ShellOpenResult Answer(const QString& path) const;

    Readiness m_readiness;
    Opener m_opener;
    QByteArray m_socketFileName;
    int m_listeningSocket = -1;
    QSocketNotifier* m_acceptReady = nullptr;
    QByteArray m_lockFileName;
    int m_lockFile = -1;
    int m_connections = 0;
};

#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLocalSocket;
class QSocketNotifier;

// Opening a job file from the desktop while the program already runs: the second start
// hands the file to the running program over a local socket and ends; the running
// program opens it in a new job window. The socket lives in the user's runtime folder
// and is named after the user's profile, so each user (and each redirected profile)
// has a program of its own. Which program listens there is decided by an exclusive lock
// on a file beside the socket, which a program takes first thing when it starts: it
// listens from the end of its start until it quits, and only it removes the socket. A
// second start that finds the lock held waits while that program is still starting,
// asks again for a moment when it listens but cannot be reached, and then reports no
// answer: it never becomes a second program beside one that runs or starts.
//
// The socket's name; empty when the user has no runtime folder to use.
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
    StillStarting, // a program is starting and did not begin to listen in time
    // No program can be looked for: the runtime folder (when $XDG_RUNTIME_DIR names none
    // that serves, runtime-<user> in the temporary folder) belongs to another user, other
    // users may open it, or it is no folder that can be used; the lock file belongs to
    // another user, or cannot be made.
    FolderOfAnotherUser,
    FolderOpenToOthers,
    FolderUnusable,
    LockFileOfAnotherUser,
    LockFileUnusable,
};
ShellOpenResult HandOverToRunningProgram(const QString& path);
// Tells the user on the standard error stream why the file handed over was not opened;
// nothing for a file accepted.
void ReportHandOver(ShellOpenResult result, const QString& path);

// The running program's side: holds the listener lock from the start on, listens for
// files handed over once it can take them, and answers each request at once, before the
// file is opened: the readiness check says whether the program takes files now
// (Accepted) or why not; an accepted file goes to the opener from the event loop, so
// that messages shown while opening do not hold the answer back.
class CShellOpenServer : public QObject {
    Q_OBJECT

public:
    using Readiness = std::function<ShellOpenResult()>;
    using Opener = std::function<void(const QString& path)>;

    CShellOpenServer(Readiness readiness, Opener opener, QObject* parent = nullptr);
    ~CShellOpenServer() override;

    // The first thing a start does (printing aside): takes the listener lock, so that
    // every later start finds this program however early. When another program holds it,
    // the job file to open (none when empty) is handed to that program, and the answer
    // says what became of it. NoProgram when this start goes on as a program: with the
    // lock, or without a file to hand over (it then never listens).
    ShellOpenResult TakeListenerLockOrHandOver(const QString& path);
    // Starts listening, once the program can take files; only the holder of the listener
    // lock listens. A socket left behind by a program that ended without removing it is
    // replaced. False when the lock is not held or the socket cannot be made (the lock is
    // then let go, and files open in new programs).
    bool Listen();

private:
    // Takes the listener lock unless another program holds it; why it cannot be had at
    // all otherwise.
    std::optional<ShellOpenResult> TakeListenerLock(const QString& socketName);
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

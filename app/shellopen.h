#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLocalSocket;
class QMessageBox;
class QSocketNotifier;

// Opening a job file from the desktop while the program already runs: the second start
// hands the file to the running program over a local socket and ends; the running
// program opens it in a new job window. The socket lives in the folder of the user's
// profile and is named after the profile, so each user (and each redirected profile)
// has a program of its own, and no other user can reach it or take its name. Which program listens there is decided by an exclusive lock
// on a file beside the socket, which a program takes first thing when it starts: it
// listens from the end of its start until it quits, and only it removes the socket. A
// second start that finds the lock held waits while that program is still starting,
// asks again for a moment when it listens but cannot be reached, and then reports no
// answer: it never becomes a second program beside one that runs or starts.
//
// The socket's name; empty when the profile's folder cannot hold it.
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
    // No program can be looked for: the folder of the profile belongs to another user,
    // other users may write in it, or it is no folder that can be used; the lock file
    // belongs to another user, or cannot be made.
    FolderOfAnotherUser,
    FolderOpenToOthers,
    FolderUnusable,
    LockFileOfAnotherUser,
    LockFileUnusable,
};
// Called again and again while the program that holds the listener lock is still starting;
// false when the second start is to give up waiting.
using StartingWait = std::function<bool()>;
// Hands the file to the running program. Without a wait, a program still starting is
// waited for half a minute and then reported as StillStarting; with one, for as long as
// the wait goes on.
ShellOpenResult HandOverToRunningProgram(const QString& path, const StartingWait& wait = {});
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
    // How a hand-off waits for a program that is still starting (none: half a minute).
    void SetWaitWhileStarting(StartingWait wait);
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
    StartingWait m_waitWhileStarting;
    QByteArray m_socketFileName;
    int m_listeningSocket = -1;
    QSocketNotifier* m_acceptReady = nullptr;
    QByteArray m_lockFileName;
    int m_lockFile = -1;
    int m_connections = 0;
};

// The wait of a second start whose file goes to a program that is still starting (showing
// a start-up message, say): a window tells the user at once that Kestrova is starting and
// will open the file when it is ready, and the start waits until it is, or until the user
// cancels the window. Nothing is shown while the program answers at once.
class CHandOverWait {
public:
    explicit CHandOverWait(const QString& path);
    ~CHandOverWait();
    CHandOverWait(const CHandOverWait&) = delete;
    CHandOverWait& operator=(const CHandOverWait&) = delete;

    // Shows the window at the first call, then answers its events for a moment; false
    // once the user cancelled.
    bool operator()();

private:
    QString m_path;
    std::unique_ptr<QMessageBox> m_notice;
    bool m_cancelled = false;
};

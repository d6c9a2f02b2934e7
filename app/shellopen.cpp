#include "app/shellopen.h"

#include "platform/messages.h"
#include "platform/privategroup.h"
#include "platform/profile.h"
#include "platform/resources.h"
#include "resources/stringids.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QLocalSocket>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// While a second start waits for a program that is starting, it answers its own window
// for this long between looks.
constexpr int STARTING_WAIT_EVENTS_MS = 50;
// A program that holds the listener lock and listens but cannot be reached is asked
// again at this interval until the time to connect is up: it is busy for a moment.
constexpr int CONNECT_TIMEOUT_MS = 2000;
constexpr int RECONNECT_INTERVAL_MS = 50;
// A program that holds the listener lock but does not listen yet is starting (reading a
// large job, or showing a start-up message): a second start that cannot tell its user
// waits this long for it; one that can waits until it is ready, or the user gives up.
constexpr int STARTING_TIMEOUT_MS = 30000;
// The holder of the listener lock writes this into the lock file once it listens; until
// then the file is empty.
constexpr char LISTENING_MARK[] = "listening";
constexpr size_t LISTENING_MARK_SIZE = sizeof LISTENING_MARK - 1;
// Taking the listener lock is tried again when its holder quits meanwhile or its file
// is mended, so often at most.
constexpr int LOCK_ATTEMPTS = 3;
// The running program answers as soon as it reads the request; one that has not within
// this time is stopped or stuck in long work.
constexpr int ANSWER_TIMEOUT_MS = 4000;
// A connection that has not brought its request by then is dropped, and no more than
// this many are served at a time.
constexpr int IDLE_TIMEOUT_MS = 3000;
constexpr int MAX_CONNECTIONS = 16;
// A connection that could not be taken for want of descriptors or memory is tried again
// after this pause; meanwhile it waits in the queue.
constexpr int ACCEPT_RETRY_MS = 100;
// No path comes near this; a longer request is not a request of ours.
constexpr qint64 MAX_REQUEST_BYTES = 65536;

// A request is one path in UTF-8 ended by a line feed; the answer is one of these bytes.
// Any other byte is a refusal.
struct AnswerByte {
    ShellOpenResult result;
    char byte;
};
constexpr AnswerByte ANSWER_BYTES[] = {
    {ShellOpenResult::Accepted, '1'},     {ShellOpenResult::Refused, '0'},
    {ShellOpenResult::CommandWaits, 'C'}, {ShellOpenResult::DialogOpen, 'D'},
    {ShellOpenResult::FileNotFound, 'F'},
};

char ByteOf(ShellOpenResult result)
{
    for (const AnswerByte& answer : ANSWER_BYTES) {
        if (answer.result == result)
            return answer.byte;
    }
    return '0';
}

ShellOpenResult ResultOf(char byte)
{
    for (const AnswerByte& answer : ANSWER_BYTES) {
        if (answer.byte == byte)
            return answer.result;
    }
    return ShellOpenResult::Refused;
}

QByteArray LockFileName(const QString& socketName) { return QFile::encodeName(socketName + QStringLiteral(".lock")); }

// The folder of the hand-off, or the folder that cannot serve as one and why.
struct HandOffFolder {
    QString path;
    std::optional<ShellOpenResult> problem;
};

// What keeps the folder from holding the hand-off: it must be a folder of the user's own,
// not a link, in which no other user may make, remove or rename anything (its group may
// write only where that group is the user's private one). Others may look in: the socket
// and the lock file are the user's alone.
std::optional<ShellOpenResult> HandOffFolderProblem(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return ShellOpenResult::FolderUnusable;
    if (info.st_uid != ::geteuid())
        return ShellOpenResult::FolderOfAnotherUser;
    if ((info.st_mode & S_IWOTH) != 0 || ((info.st_mode & S_IWGRP) != 0 && !IsPrivateGroupOfUser(info.st_gid)))
        return ShellOpenResult::FolderOpenToOthers;
    return std::nullopt;
}

// The hand-off lives beside the user's profile: a folder of the user's own, which no
// other user can make first or reach, as they can a name in a shared temporary folder.
// Nothing in the environment or the temporary folder decides it. A missing folder is made
// for the user alone (whatever the umask lets others do).
HandOffFolder FindHandOffFolder()
{
    const QString folder = QFileInfo(ProfileFilePath()).absolutePath();
    QDir().mkpath(QFileInfo(folder).absolutePath());
    ::mkdir(QFile::encodeName(folder).constData(), S_IRWXU);
    return {folder, HandOffFolderProblem(folder)};
}

QString SocketNameIn(const QString& folder)
{
    const QByteArray profile = QFileInfo(ProfileFilePath()).absoluteFilePath().toUtf8();
    const QByteArray digest = QCryptographicHash::hash(profile, QCryptographicHash::Sha1).toHex().left(16);
    return folder + QStringLiteral("/kestrova-") + QString::fromLatin1(digest);
}

// The path by which a local socket at that name is bound or reached. A name too long for
// a socket address (a profile deep down) is reached through a descriptor of its folder,
// which stays open while the object lives.
class SocketPath {
public:
    explicit SocketPath(const QByteArray& name)
    {
        if (size_t(name.size()) < sizeof(sockaddr_un::sun_path)) {
            m_path = name;
            return;
        }
        const qsizetype slash = name.lastIndexOf('/');
        m_folder = ::open(name.left(slash).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_folder >= 0)
            m_path = "/proc/self/fd/" + QByteArray::number(m_folder) + name.mid(slash);
    }
    ~SocketPath()
    {
        if (m_folder >= 0)
            ::close(m_folder);
    }
    SocketPath(const SocketPath&) = delete;
    SocketPath& operator=(const SocketPath&) = delete;

    // Empty when the folder cannot be opened.
    const QByteArray& Path() const { return m_path; }

private:
    QByteArray m_path;
    int m_folder = -1;
};

// The listener lock is an open-file-description lock on the whole lock file: unlike
// flock, it can be looked at without being taken.
struct flock WholeFileLock(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

enum class ListenerState { Free, Starting, Listening };

// Whether a program holds the listener lock at that name, and whether it listens yet or
// is still starting. The lock is only looked at, so that a program taking it now is not
// kept from it.
ListenerState LookAtListenerLock(const QByteArray& name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return ListenerState::Free;
    struct stat info {};
    struct flock probe = WholeFileLock(F_WRLCK);
    ListenerState state = ListenerState::Free;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) {
        char mark[LISTENING_MARK_SIZE] = {};
        const bool listening = ::pread(fd, mark, sizeof mark, 0) == ssize_t(sizeof mark)
                               && std::memcmp(mark, LISTENING_MARK, sizeof mark) == 0;
        state = listening ? ListenerState::Listening : ListenerState::Starting;
    }
    ::close(fd);
    return state;
}

// Mends what keeps the lock file at that name from being opened, when it is the user's
// own: a file the user may not write is made writable (a program that holds the lock on
// it keeps it), and whatever else is there (a folder, a pipe, a link) is removed, links
// not followed. Menders take turns on a lock on the folder, and look again once it is
// theirs: none removes what another made meanwhile. Why the name cannot be mended.
std::optional<ShellOpenResult> MendLockFileName(const QByteArray& name)
{
    const int folder = ::open(name.left(name.lastIndexOf('/')).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return ShellOpenResult::LockFileUnusable;
    std::optional<ShellOpenResult> problem;
    struct stat info {};
    std::error_code error;
    // The folder's lock goes with its descriptor.
    if (::flock(folder, LOCK_EX) != 0)
        problem = ShellOpenResult::LockFileUnusable;
    else if (::lstat(name.constData(), &info) != 0)
        problem = errno == ENOENT ? std::nullopt : std::optional(ShellOpenResult::LockFileUnusable);
    else if (info.st_uid != ::geteuid())
        problem = ShellOpenResult::LockFileOfAnotherUser;
    else if (S_ISREG(info.st_mode)) {
        if (::fchmodat(AT_FDCWD, name.constData(), S_IRUSR | S_IWUSR, AT_SYMLINK_NOFOLLOW) != 0)
            problem = ShellOpenResult::LockFileUnusable;
    } else {
        std::filesystem::remove_all(std::filesystem::path(name.constData()), error);
        if (error)
            problem = ShellOpenResult::LockFileUnusable;
    }
    ::close(folder);
    return problem;
}

// A socket listening at that name, for the user alone, or -1. It is bound beside the
// name and renamed onto it, so that it appears there already listening and replaces a
// socket left behind. Only the holder of the listener lock makes it, so the name beside
// is its own.
int OpenListeningSocket(const QByteArray& name)
{
    const QByteArray bound = name + ".new";
    const SocketPath boundPath(bound);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (boundPath.Path().isEmpty() || size_t(boundPath.Path().size()) >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, boundPath.Path().constData(), size_t(boundPath.Path().size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    ::unlink(bound.constData());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
        && ::chmod(bound.constData(), S_IRWXU) == 0 && ::listen(fd, SOMAXCONN) == 0
        && ::rename(bound.constData(), name.constData()) == 0)
        return fd;
    ::unlink(bound.constData());
    ::close(fd);
    return -1;
}

// Connects the socket to the program that listens for files at that name. Nobody at the
// socket means no program only while nobody holds the listener lock. A program that
// holds it is waited for while it starts (through wait, between looks, when given: no
// longer than the user lets it; otherwise for a while); one that listens is asked again
// until the time to connect is up, and then counts as not answering. Empty when
// connected, otherwise what became of the file.
std::optional<ShellOpenResult> ConnectToRunningProgram(QLocalSocket& socket, const QString& name,
                                                       const StartingWait& wait)
{
    const QByteArray lockName = LockFileName(name);
    const QDeadlineTimer starting(STARTING_TIMEOUT_MS);
    QDeadlineTimer listening(QDeadlineTimer::Forever);
    for (;;) {
        const SocketPath path(QFile::encodeName(name));
        socket.connectToServer(QFile::decodeName(path.Path()));
        if (socket.waitForConnected(CONNECT_TIMEOUT_MS))
            return std::nullopt;
        // Still connecting: the program's queue of connections is full.
        if (socket.state() != QLocalSocket::UnconnectedState) {
            socket.abort();
            return ShellOpenResult::NoAnswer;
        }
        switch (LookAtListenerLock(lockName)) {
        case ListenerState::Free:
            return ShellOpenResult::NoProgram;
        case ListenerState::Starting:
            if (wait ? !wait() : starting.hasExpired())
                return ShellOpenResult::StillStarting;
            listening = QDeadlineTimer(QDeadlineTimer::Forever);
            break;
        case ListenerState::Listening:
            if (listening.isForever())
                listening.setRemainingTime(CONNECT_TIMEOUT_MS);
            if (listening.hasExpired())
                return ShellOpenResult::NoAnswer;
            break;
        }
        QThread::msleep(RECONNECT_INTERVAL_MS);
    }
}

// Whether the name still leads to the file open on fd: a holder that quits removes the
// file, and a lock taken on the removed file locks nothing.
bool IsStillNamed(int fd, const QByteArray& name)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

int MessageOf(ShellOpenResult result)
{
    switch (result) {
    case ShellOpenResult::CommandWaits:
        return IDS_HANDOVER_COMMAND_WAITS;
    case ShellOpenResult::DialogOpen:
        return IDS_HANDOVER_DIALOG_OPEN;
    case ShellOpenResult::FileNotFound:
        return IDS_HANDOVER_FILE_NOT_FOUND;
    case ShellOpenResult::NoAnswer:
        return IDS_HANDOVER_NO_ANSWER;
    case ShellOpenResult::StillStarting:
        return IDS_HANDOVER_STILL_STARTING;
    case ShellOpenResult::FolderOfAnotherUser:
        return IDS_HANDOVER_FOLDER_OF_ANOTHER_USER;
    case ShellOpenResult::FolderOpenToOthers:
        return IDS_HANDOVER_FOLDER_OPEN_TO_OTHERS;
    case ShellOpenResult::FolderUnusable:
        return IDS_HANDOVER_FOLDER_UNUSABLE;
    case ShellOpenResult::LockFileOfAnotherUser:
        return IDS_HANDOVER_LOCK_FILE_OF_ANOTHER_USER;
    case ShellOpenResult::LockFileUnusable:
        return IDS_HANDOVER_LOCK_FILE_UNUSABLE;
    default:
        return IDS_HANDOVER_REFUSED;
    }
}

// The folder or file a message about the result names beside the job file: the hand-off
// folder, or the lock file in it.
QString PlaceNamedBy(ShellOpenResult result)
{
    const HandOffFolder folder = FindHandOffFolder();
    if (result == ShellOpenResult::LockFileOfAnotherUser || result == ShellOpenResult::LockFileUnusable)
        return QFile::decodeName(LockFileName(SocketNameIn(folder.path)));
    return folder.path;
}
} // namespace

QString ShellOpenSocketName()
{
    const HandOffFolder folder = FindHandOffFolder();
    return folder.problem ? QString() : SocketNameIn(folder.path);
}

ShellOpenResult HandOverToRunningProgram(const QString& path, const StartingWait& wait)
{
    const HandOffFolder folder = FindHandOffFolder();
    if (folder.problem)
        return *folder.problem;
    QLocalSocket socket;
    if (const std::optional<ShellOpenResult> unreached =
            ConnectToRunningProgram(socket, SocketNameIn(folder.path), wait))
        return *unreached;
    const QDeadlineTimer deadline(ANSWER_TIMEOUT_MS);
    socket.write(QFileInfo(path).absoluteFilePath().toUtf8() + '\n');
    while (socket.bytesAvailable() == 0) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return ShellOpenResult::NoAnswer;
    }
    char answer = 0;
    socket.getChar(&answer);
    return ResultOf(answer);
}

void ReportHandOver(ShellOpenResult result, const QString& path)
{
    if (result == ShellOpenResult::Accepted || result == ShellOpenResult::NoProgram)
        return;
    // Nobody may be there to close a message box: the line goes to the standard error
    // stream.
    const MessageSink boxes = SetMessageSink(nullptr);
    ShowMessage(MessageOf(result), {QDir::toNativeSeparators(path), QDir::toNativeSeparators(PlaceNamedBy(result))});
    SetMessageSink(boxes);
}

CShellOpenServer::CShellOpenServer(Readiness readiness, Opener opener, QObject* parent)
    : QObject(parent), m_readiness(std::move(readiness)), m_opener(std::move(opener))
{
}

void CShellOpenServer::SetWaitWhileStarting(StartingWait wait)
{
    m_waitWhileStarting = std::move(wait);
}

CHandOverWait::CHandOverWait(const QString& path) : m_path(path) {}

CHandOverWait::~CHandOverWait() = default;

bool CHandOverWait::operator()()
{
    if (!m_notice) {
        // Not through the message sink: this window stays up while the start waits, and
        // goes when the file is handed over.
        m_notice = std::make_unique<QMessageBox>(
            QMessageBox::Information, LoadString(IDS_FRAME_TITLE),
            FormatMessageText(LoadString(IDS_HANDOVER_WAITING), {QDir::toNativeSeparators(m_path)}),
            QMessageBox::Cancel);
        m_notice->setObjectName(QStringLiteral("HandOverWait"));
        m_notice->setWindowModality(Qt::NonModal);
        QObject::connect(m_notice.get(), &QMessageBox::finished, [this] { m_cancelled = true; });
        m_notice->show();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, STARTING_WAIT_EVENTS_MS);
    return !m_cancelled;
}

CShellOpenServer::~CShellOpenServer()
{
    if (m_lockFile < 0)
        return;
    // The socket and the lock file go while the lock is still held, so that a program
    // starting now finds either both or a free name.
    StopListening();
    ReleaseListenerLock();
}

ShellOpenResult CShellOpenServer::TakeListenerLockOrHandOver(const QString& path)
{
    for (int attempt = 0; attempt < LOCK_ATTEMPTS; ++attempt) {
        const HandOffFolder folder = FindHandOffFolder();
        const std::optional<ShellOpenResult> unusable =
            folder.problem ? folder.problem : TakeListenerLock(SocketNameIn(folder.path));
        if (m_lockFile >= 0 || path.isEmpty())
            return ShellOpenResult::NoProgram;
        // Without the lock this start cannot tell whether a program runs: rather than
        // become a second one, it says why.
        if (unusable)
            return *unusable;
        const ShellOpenResult handedOver = HandOverToRunningProgram(path, m_waitWhileStarting);
        if (handedOver != ShellOpenResult::NoProgram)
            return handedOver;
    }
    return ShellOpenResult::NoProgram;
}

bool CShellOpenServer::Listen()
{
    if (m_lockFile < 0)
        return false;
    m_listeningSocket = OpenListeningSocket(m_socketFileName);
    if (m_listeningSocket < 0) {
        ReleaseListenerLock();
        return false;
    }
    // Second starts that wait for this program hand their files over from now on.
    if (::pwrite(m_lockFile, LISTENING_MARK, LISTENING_MARK_SIZE, 0) != ssize_t(LISTENING_MARK_SIZE)) {
        StopListening();
        ReleaseListenerLock();
        return false;
    }
    m_acceptReady = new QSocketNotifier(m_listeningSocket, QSocketNotifier::Read, this);
    connect(m_acceptReady, &QSocketNotifier::activated, this, &CShellOpenServer::OnAcceptReady);
    return true;
}

void CShellOpenServer::StopListening()
{
    delete m_acceptReady;
    m_acceptReady = nullptr;
    ::unlink(m_socketFileName.constData());
    if (m_listeningSocket >= 0)
        ::close(m_listeningSocket);
    m_listeningSocket = -1;
}

std::optional<ShellOpenResult> CShellOpenServer::TakeListenerLock(const QString& socketName)
{
    const QByteArray name = LockFileName(socketName);
    // A holder that quits between our opening and locking removes the file, and a name
    // mended is opened again: then the lock is taken on the file now there.
    for (int attempt = 0; attempt < LOCK_ATTEMPTS; ++attempt) {
        const int fd =
            ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
            if (fd >= 0)
                ::close(fd);
            if (const std::optional<ShellOpenResult> problem = MendLockFileName(name))
                return problem;
            continue;
        }
        struct flock lock = WholeFileLock(F_WRLCK);
        if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
            const bool held = errno == EAGAIN || errno == EACCES;
            ::close(fd);
            if (held)
                return std::nullopt;
            return ShellOpenResult::LockFileUnusable;
        }
        if (IsStillNamed(fd, name)) {
            // The mark of a holder that ended without removing its file goes: this
            // program is starting.
            if (::ftruncate(fd, 0) != 0) {
                ::close(fd);
                return ShellOpenResult::LockFileUnusable;
            }
            m_socketFileName = QFile::encodeName(socketName);
            m_lockFileName = name;
            m_lockFile = fd;
            return std::nullopt;
        }
        ::close(fd);
    }
    return ShellOpenResult::LockFileUnusable;
}

void CShellOpenServer::ReleaseListenerLock()
{
    ::unlink(m_lockFileName.constData());
    ::close(m_lockFile);
    m_lockFile = -1;
}

void CShellOpenServer::OnAcceptReady()
{
    for (;;) {
        const int connection = ::accept4(m_listeningSocket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection >= 0) {
            Serve(connection);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            m_acceptReady->setEnabled(false);
            QTimer::singleShot(ACCEPT_RETRY_MS, m_acceptReady, [notifier = m_acceptReady] { notifier->setEnabled(true); });
        }
        return;
    }
}

void CShellOpenServer::Serve(int connection)
{
    if (m_connections >= MAX_CONNECTIONS) {
        ::close(connection);
        return;
    }
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(connection)) {
        ::close(connection);
        delete socket;
        return;
    }
    ++m_connections;
    connect(socket, &QObject::destroyed, this, [this] { --m_connections; });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Whatever the other end does, the connection ends soon.
    QTimer::singleShot(IDLE_TIMEOUT_MS, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnRequest(socket); });
    if (socket->canReadLine())
        OnRequest(socket);
}

void CShellOpenServer::OnRequest(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > MAX_REQUEST_BYTES)
            socket->abort();
        return;
    }
    // One request per connection.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    const QString path = QString::fromUtf8(socket->readLine().chopped(1));
    const ShellOpenResult answer = Answer(path);
    socket->putChar(ByteOf(answer));
    // The file is opened only when the answer went out: a second start that gave up
    // waiting has closed its end, told its user the file was not opened, and so it is not.
    const bool delivered = socket->flush() && socket->state() == QLocalSocket::ConnectedState;
    socket->disconnectFromServer();
    if (answer == ShellOpenResult::Accepted && delivered)
        QTimer::singleShot(0, this, [this, path] { m_opener(path); });
}

ShellOpenResult CShellOpenServer::Answer(const QString& path) const
{
    if (path.isEmpty())
        return ShellOpenResult::Refused;
    const ShellOpenResult ready = m_readiness();
    if (ready != ShellOpenResult::Accepted)
        return ready;
    return QFileInfo::exists(path) ? ShellOpenResult::Accepted : ShellOpenResult::FileNotFound;
}

#include "app/shellopen.h"

#include "platform/messages.h"
#include "platform/profile.h"
#include "resources/stringids.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// A program that holds the listener lock but cannot be reached is asked again at this
// interval until the time to connect is up: it is starting, or busy for a moment.
constexpr int CONNECT_TIMEOUT_MS = 2000;
constexpr int RECONNECT_INTERVAL_MS = 50;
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

// The descriptor of the lock file, opened without following a link planted in its place,
// or -1. The file must be a regular file of the user's own.
int OpenLockFile(const QByteArray& name)
{
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The listener lock is an open-file-description lock on the whole lock file: unlike
// flock, it can be looked at without being taken.
struct flock WholeFileLock(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

// Whether a program holds the listener lock at that name: it listens, is about to, or
// cannot be reached for a moment. The lock is only looked at, so that a program taking
// it now is not kept from it.
bool IsListenerLockHeld(const QByteArray& name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    struct flock probe = WholeFileLock(F_WRLCK);
    const bool held = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
                      && ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// A socket listening at that name, for the user alone, or -1. It is bound beside the
// name and renamed onto it, so that it appears there already listening and replaces a
// socket left behind. Only the holder of the listener lock makes it, so the name beside
// is its own.
int OpenListeningSocket(const QByteArray& name)
{
    const QByteArray bound = name + ".new";
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (size_t(bound.size()) >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, bound.constData(), size_t(bound.size()));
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

// Connects the socket to the program that listens for files. Nobody at the socket means
// no program only while nobody holds the listener lock; a program that holds it is asked
// again until the time is up, and then counts as not answering. Empty when connected,
// otherwise what became of the file.
std::optional<ShellOpenResult> ConnectToRunningProgram(QLocalSocket& socket)
{
    const QString name = ShellOpenSocketName();
    const QByteArray lockName = LockFileName(name);
    const QDeadlineTimer deadline(CONNECT_TIMEOUT_MS);
    for (;;) {
        socket.connectToServer(name);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            return std::nullopt;
        // Still connecting: the program's queue of connections is full.
        if (socket.state() != QLocalSocket::UnconnectedState) {
            socket.abort();
            return ShellOpenResult::NoAnswer;
        }
        if (!IsListenerLockHeld(lockName))
            return ShellOpenResult::NoProgram;
        if (deadline.hasExpired())
            return ShellOpenResult::NoAnswer;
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
    default:
        return IDS_HANDOVER_REFUSED;
    }
}
} // namespace

QString ShellOpenSocketName()
{
    const QByteArray profile = QFileInfo(ProfileFilePath()).absoluteFilePath().toUtf8();
    const QByteArray digest = QCryptographicHash::hash(profile, QCryptographicHash::Sha1).toHex().left(16);
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/kestrova-")
           + QString::fromLatin1(digest);
}

ShellOpenResult HandOverToRunningProgram(const QString& path)
{
    QLocalSocket socket;
    if (const std::optional<ShellOpenResult> unreached = ConnectToRunningProgram(socket))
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
    ShowMessage(MessageOf(result), {QDir::toNativeSeparators(path)});
    SetMessageSink(boxes);
}

CShellOpenServer::CShellOpenServer(Readiness readiness, Opener opener, QObject* parent)
    : QObject(parent), m_readiness(std::move(readiness)), m_opener(std::move(opener))
{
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

bool CShellOpenServer::Listen()
{
    const QString name = ShellOpenSocketName();
    QDir().mkpath(QFileInfo(name).path());
    if (!TakeListenerLock(name))
        return false;
    m_socketFileName = QFile::encodeName(name);
    m_listeningSocket = OpenListeningSocket(m_socketFileName);
    if (m_listeningSocket < 0) {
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
    ::close(m_listeningSocket);
    m_listeningSocket = -1;
}

bool CShellOpenServer::TakeListenerLock(const QString& socketName)
{
    const QByteArray name = LockFileName(socketName);
    // A holder that quits between our opening and locking removes the file: then the
    // lock is taken again on the file now there.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = OpenLockFile(name);
        if (fd < 0)
            return false;
        struct flock lock = WholeFileLock(F_WRLCK);
        if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
            ::close(fd);
            return false;
        }
        if (IsStillNamed(fd, name)) {
            m_lockFileName = name;
            m_lockFile = fd;
            return true;
        }
        ::close(fd);
    }
    return false;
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

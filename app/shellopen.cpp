#include "app/shellopen.h"

#include "platform/messages.h"
#include "platform/profile.h"
#include "resources/stringids.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int CONNECT_TIMEOUT_MS = 2000;
// The running program answers as soon as it reads the request; one that has not within
// this time is stopped or stuck in long work.
constexpr int ANSWER_TIMEOUT_MS = 4000;
// A connection that has not brought its request by then is dropped, and no more than
// this many are served at a time.
constexpr int IDLE_TIMEOUT_MS = 3000;
constexpr int MAX_CONNECTIONS = 16;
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
    socket.connectToServer(ShellOpenSocketName());
    if (!socket.waitForConnected(CONNECT_TIMEOUT_MS)) {
        // A program whose queue of connections is full does not take one in time.
        return socket.error() == QLocalSocket::SocketTimeoutError ? ShellOpenResult::NoAnswer
                                                                   : ShellOpenResult::NoProgram;
    }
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
    : QObject(parent), m_readiness(std::move(readiness)), m_opener(std::move(opener)), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CShellOpenServer::OnNewConnection);
}

CShellOpenServer::~CShellOpenServer()
{
    if (m_lockFile < 0)
        return;
    // The socket and the lock file go while the lock is still held, so that a program
    // starting now finds either both or a free name.
    m_server->close();
    ReleaseListenerLock();
}

bool CShellOpenServer::Listen()
{
    const QString name = ShellOpenSocketName();
    QDir().mkpath(QFileInfo(name).path());
    if (!TakeListenerLock(name))
        return false;
    // Only the lock's holder listens, so a socket found there was left behind by a
    // program that ended without removing it.
    QLocalServer::removeServer(name);
    if (m_server->listen(name))
        return true;
    ReleaseListenerLock();
    return false;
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
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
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

void CShellOpenServer::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (m_connections >= MAX_CONNECTIONS) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_connections;
        connect(socket, &QObject::destroyed, this, [this] { --m_connections; });
        // Whatever the other end does, the connection ends soon.
        QTimer::singleShot(IDLE_TIMEOUT_MS, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnRequest(socket); });
        if (socket->canReadLine())
            OnRequest(socket);
    }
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

#include "app/shellopen.h"

#include "platform/profile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

namespace {
constexpr int CONNECT_TIMEOUT_MS = 2000;
// Opening a large job takes a while; a program that does not answer by then is busy
// and opens the file once it gets to it.
constexpr int ANSWER_TIMEOUT_MS = 60000;
// A request is one path in UTF-8 ended by a line feed; the answer one of these bytes.
constexpr char ANSWER_OPENED = '1';
constexpr char ANSWER_REFUSED = '0';
// No path comes near this; a longer request is not a request of ours.
constexpr qint64 MAX_REQUEST_BYTES = 65536;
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
    if (!socket.waitForConnected(CONNECT_TIMEOUT_MS))
        return ShellOpenResult::NoProgram;
    socket.write(QFileInfo(path).absoluteFilePath().toUtf8() + '\n');
    if (!socket.waitForBytesWritten(CONNECT_TIMEOUT_MS))
        return ShellOpenResult::Refused;
    while (socket.bytesAvailable() == 0) {
        if (!socket.waitForReadyRead(ANSWER_TIMEOUT_MS))
            return ShellOpenResult::Refused;
    }
    char answer = ANSWER_REFUSED;
    socket.getChar(&answer);
    return answer == ANSWER_OPENED ? ShellOpenResult::Opened : ShellOpenResult::Refused;
}

CShellOpenServer::CShellOpenServer(Opener opener, QObject* parent)
    : QObject(parent), m_opener(std::move(opener)), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CShellOpenServer::OnNewConnection);
}

CShellOpenServer::~CShellOpenServer() { m_server->close(); }

bool CShellOpenServer::Listen()
{
    const QString name = ShellOpenSocketName();
    QDir().mkpath(QFileInfo(name).path());
    if (m_server->listen(name))
        return true;
    // Another program answering there keeps it; a socket nobody answers is left over.
    if (m_server->serverError() != QAbstractSocket::AddressInUseError)
        return false;
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(CONNECT_TIMEOUT_MS))
        return false;
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

void CShellOpenServer::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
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
    const QString path = QString::fromUtf8(socket->readLine().chopped(1));
    // One request per connection; opening may run message boxes, during which the
    // second start may give up and the socket go away.
    socket->disconnect(this);
    const QPointer<QLocalSocket> answerTo(socket);
    const bool opened = !path.isEmpty() && m_opener(path);
    if (answerTo) {
        answerTo->putChar(opened ? ANSWER_OPENED : ANSWER_REFUSED);
        answerTo->disconnectFromServer();
    }
}

#include "singleapplication.h"

#include "singleapplicationplatform.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QWidget>
#include <QtEndian>

#include <memory>

namespace {

// A message travels as its UTF-8 length (4 bytes, big-endian) and its UTF-8 bytes; the running
// instance answers with one acknowledgement byte once it has the whole message.
constexpr int HeaderSize = 4;
constexpr char AckByte = '\x06';
constexpr int ConnectRetryMs = 50;

int remainingMs(const QDeadlineTimer &deadline)
{
    return deadline.isForever() ? -1 : int(deadline.remainingTime());
}

} // namespace

SingleApplication::SingleApplication(int &argc, char **argv)
    : QApplication(argc, argv)
    , m_id(QCoreApplication::applicationFilePath())
{
    startInstance();
}

SingleApplication::SingleApplication(const QString &appId, int &argc, char **argv)
    : QApplication(argc, argv)
    , m_id(appId)
{
    startInstance();
}

SingleApplication::~SingleApplication()
{
    // Close the socket before the lock goes, so a new start never sees our lock released
    // while our socket still exists.
    delete m_server;
    m_server = nullptr;
    m_lock.reset();
}

QString SingleApplication::serverNameFor(const QString &appId)
{
    const QString identity = SingleApplicationPlatform::normalizedId(appId) + QLatin1Char('\n')
        + SingleApplicationPlatform::userKey();
    const QByteArray hash = QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("vistrella-") + QString::fromLatin1(hash.toHex().left(32));
}

void SingleApplication::startInstance()
{
    m_serverName = serverNameFor(m_id);

    const QString lockPath = QDir(QDir::tempPath()).filePath(m_serverName + QStringLiteral(".lock"));
    m_lock = std::make_unique<QLockFile>(lockPath);
    // The lock of a live instance never expires with age; one whose process is gone is stale
    // and taken over.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError) {
            m_running = true;
        } else {
            // Without a lock we cannot tell whether another instance runs; start unguarded
            // rather than not at all, and leave any existing socket alone.
            qWarning("Single instance lock %s cannot be created",
                     qPrintable(QDir::toNativeSeparators(lockPath)));
        }
        return;
    }

    // We hold the lock, so a socket of that name was left by an instance that crashed.
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleApplication::acceptConnections);
    if (!m_server->listen(m_serverName))
        qWarning("Single instance server cannot listen: %s", qPrintable(m_server->errorString()));
}

bool SingleApplication::isRunning() const
{
    return m_running;
}

QString SingleApplication::id() const
{
    return m_id;
}

bool SingleApplication::sendMessage(const QString &message, int timeout)
{
    if (!m_running)
        return false;
    const QByteArray payload = message.toUtf8();
    if (quint32(payload.size()) > MaxMessageSize)
        return false;

    const QDeadlineTimer deadline(timeout < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                              : QDeadlineTimer(timeout));
    QLocalSocket socket;
    // The running instance may still be starting its server: retry until the deadline.
    for (;;) {
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(remainingMs(deadline)))
            break;
        socket.abort();
        if (deadline.hasExpired())
            return false;
        const int pause = deadline.isForever() ? ConnectRetryMs
                                               : qMin<int>(ConnectRetryMs, remainingMs(deadline));
        QThread::msleep(quint32(qMax(pause, 0)));
    }

    QByteArray frame(HeaderSize, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    frame += payload;
    socket.write(frame);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remainingMs(deadline)))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(remainingMs(deadline)))
            return false;
    }
    char ack = 0;
    return socket.getChar(&ack) && ack == AckByte;
}

void SingleApplication::setActivationWindow(QWidget *window, bool activateOnMessage)
{
    m_activationWindow = window;
    m_activateOnMessage = activateOnMessage;
}

QWidget *SingleApplication::activationWindow() const
{
    return m_activationWindow;
}

void SingleApplication::activateWindow()
{
    if (!m_activationWindow)
        return;
    m_activationWindow->setWindowState(m_activationWindow->windowState() & ~Qt::WindowMinimized);
    m_activationWindow->raise();
    m_activationWindow->activateWindow();
}

void SingleApplication::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFromPeer(socket); });
        if (socket->bytesAvailable() > 0)
            readFromPeer(socket);
    }
}

void SingleApplication::readFromPeer(QLocalSocket *socket)
{
    // Bytes of an unfinished message wait in the socket's own buffer until the rest arrives.
    if (socket->bytesAvailable() < HeaderSize)
        return;
    uchar header[HeaderSize];
    socket->peek(reinterpret_cast<char *>(header), HeaderSize);
    const quint32 size = qFromBigEndian<quint32>(header);
    if (size > MaxMessageSize) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (socket->bytesAvailable() < qint64(HeaderSize) + size)
        return;
    socket->skip(HeaderSize);
    const QString message = QString::fromUtf8(socket->read(size));

    // One message per connection: confirm it and hang up before anyone acts on it, so the
    // sender is not kept waiting by a receiver that opens a dialog.
    socket->disconnect(this);
    socket->putChar(AckByte);
    socket->flush();
    socket->disconnectFromServer();

    emit messageReceived(message);
    if (m_activateOnMessage)
        activateWindow();
}

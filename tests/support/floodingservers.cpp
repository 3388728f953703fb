/*
 * Servers that send without end, for tests of clients that must stop reading. A Flood writes
 * pieces made by a callback to one socket, either as fast as the socket drains or one piece per
 * timer tick, and reports once when the peer is gone. FloodingFtpServer is a one-session FTP
 * server over an in-memory tree, where setFlood picks a path and a kind so that a CWD, LIST or
 * RETR on it starts a Flood on the control or data connection instead of a normal reply.
 * FloodingHttpServer answers each request with an endless body or, in Silent mode, not at all;
 * both servers total their sent bytes through bytesSent.
 */
#include "floodingservers.h"

#include <algorithm>

#include "ftpcontrollines.h"
#include "httptestserver.h"

#include <QRegularExpression>
#include <QTcpSocket>

#include <memory>

namespace {

// Unpaced floods write 64 KiB pieces; paced ones write 1 KiB per tick, so the rate is about one
// KiB per interval.
constexpr int kPieceSize = 64 * 1024;
constexpr int kPacedPieceSize = 1024;
// A piece is written only while the socket holds less than this.
constexpr qint64 kSocketBacklog = 256 * 1024;

// Appends whole units until at least size bytes exist, so the result may overshoot by less than
// one unit: "250-still going\r\n" is 17 bytes, and 64 KiB takes 3856 units, 65552 bytes.
QByteArray repeated(const QByteArray& unit, int size)
{
    QByteArray bytes;
    bytes.reserve(size + unit.size());
    while (bytes.size() < size)
        bytes += unit;
    return bytes;
}

// Bytes that the running floods sent so far, added to `endedBytes` of those that have ended.
qint64 bytesSent(const QList<QPointer<Flood>>& floods, qint64 endedBytes)
{
    qint64 total = endedBytes;
    // A flood already deleted reads as null through its QPointer and is skipped; its bytes are
    // already in endedBytes.
    for (const QPointer<Flood>& flood : floods)
        if (flood)
            total += flood->sent();
    return total;
}

} // namespace

// --- Flood ---------------------------------------------------------------------------------

Flood::Flood(QTcpSocket* socket, std::function<QByteArray()> next, int intervalMs, QObject* parent)
    : QObject(parent)
    , m_socket(socket)
    , m_next(std::move(next))
{
    // A peer that closes or fails ends the flood; both signals may arrive, which peerGone
    // tolerates.
    connect(socket, &QTcpSocket::disconnected, this, &Flood::peerGone);
    connect(socket, &QAbstractSocket::errorOccurred, this, &Flood::peerGone);
    // With an interval, one piece goes out per tick with no backlog check; without one, pump
    // refills the socket each time written bytes leave it.
    if (intervalMs > 0) {
        connect(&m_pace, &QTimer::timeout, this, [this] {
            if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState) {
                const QByteArray piece = m_next();
                m_sent += m_socket->write(piece);
            }
        });
        m_pace.start(intervalMs);
    } else {
        connect(socket, &QTcpSocket::bytesWritten, this, &Flood::pump);
        pump();
    }
}

void Flood::pump()
{
    // Keeps at most about 256 KiB plus one piece queued in the socket, so an endless source does
    // not grow memory without bound; bytesWritten calls pump again as the queue drains.
    while (m_socket && !m_endedByPeer && m_socket->state() == QAbstractSocket::ConnectedState
           && m_socket->bytesToWrite() < kSocketBacklog) {
        const qint64 written = m_socket->write(m_next());
        // A failed or empty write ends this round; the next bytesWritten, if any, tries again.
        if (written <= 0)
            return;
        m_sent += written;
    }
}

void Flood::peerGone()
{
    // Guards against the second of disconnected and errorOccurred, so ended is emitted once per
    // flood.
    if (m_endedByPeer)
        return;
    m_endedByPeer = true;
    m_pace.stop();
    emit ended();
}

// --- FloodingFtpServer -----------------------------------------------------------------------

FloodingFtpServer::FloodingFtpServer(QObject* parent)
    : QObject(parent)
{
    connect(&m_control, &QTcpServer::newConnection, this, &FloodingFtpServer::acceptControl);
    connect(&m_dataListener, &QTcpServer::newConnection, this, &FloodingFtpServer::acceptData);
}

bool FloodingFtpServer::start()
{
    // Both listeners must start; the data listener keeps one port for every session and every PASV
    // or EPSV.
    return m_control.listen(QHostAddress::LocalHost, 0) && m_dataListener.listen(QHostAddress::LocalHost, 0);
}

void FloodingFtpServer::addFile(const QByteArray& path, const QByteArray& content)
{
    // Paths here are relative, without a leading slash; the root is the empty path and is never
    // stored in m_dirs.
    m_files.insert(path, content);
    const int slash = path.lastIndexOf('/');
    if (slash > 0)
        addDir(path.left(slash));
}

void FloodingFtpServer::addDir(const QByteArray& path)
{
    QByteArray dir = path;
    // Adds the path and each ancestor: "a/b/c" adds "a/b/c", "a/b" and "a".
    while (!dir.isEmpty()) {
        m_dirs.insert(dir);
        const int slash = dir.lastIndexOf('/');
        dir = slash < 0 ? QByteArray() : dir.left(slash);
    }
}

void FloodingFtpServer::setFlood(const QByteArray& path, FloodKind kind, int intervalMs)
{
    m_floodPath = path;
    m_floodKind = kind;
    m_floodInterval = intervalMs;
}

qint64 FloodingFtpServer::floodBytes() const
{
    return bytesSent(m_floods, m_endedFloodBytes);
}

bool FloodingFtpServer::floods(const QByteArray& path, FloodKind kind) const
{
    // One flood target and kind is set at a time; without '*' the path must match exactly, with it
    // the pattern is a wildcard over the whole relative path.
    if (m_floodPath.isEmpty() || m_floodKind != kind)
        return false;
    if (!m_floodPath.contains('*'))
        return m_floodPath == path;
    const QRegularExpression pattern(
        QRegularExpression::wildcardToRegularExpression(QString::fromLatin1(m_floodPath)));
    return pattern.match(QString::fromLatin1(path)).hasMatch();
}

bool FloodingFtpServer::isDir(const QByteArray& path) const
{
    // The empty path is the root and is always a directory.
    return path.isEmpty() || m_dirs.contains(path);
}

bool FloodingFtpServer::resolve(const QByteArray& argument, QByteArray* path) const
{
    QList<QByteArray> parts = argument.startsWith('/') ? QList<QByteArray>() : m_cwd.split('/');
    parts.removeAll(QByteArray());
    for (const QByteArray& part : argument.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            // ".." above the root makes resolve fail, and the callers answer 550. With cwd "a",
            // "../b" gives "b".
            if (parts.isEmpty())
                return false;
            parts.removeLast();
        } else {
            parts << part;
        }
    }
    *path = parts.isEmpty() ? QByteArray() : parts.join('/');
    return true;
}

QByteArray FloodingFtpServer::listing(const QByteArray& dir) const
{
    const QByteArray prefix = dir.isEmpty() ? QByteArray() : dir + '/';
    QByteArray text;
    // A direct child starts with the prefix and has no further slash; with the root's empty
    // prefix, every path without a slash qualifies.
    const auto isChild = [&prefix](const QByteArray& path) {
        return path.startsWith(prefix) && path.size() > prefix.size() && !path.mid(prefix.size()).contains('/');
    };
    // Sorted, as a server lists a folder: the walk's order is the same in every test process.
    QList<QByteArray> dirs = m_dirs.values();
    std::sort(dirs.begin(), dirs.end());
    for (const QByteArray& sub : qAsConst(dirs))
        if (isChild(sub))
            text += "drwxr-xr-x 2 ftp ftp 4096 Jan 01 2024 " + sub.mid(prefix.size()) + "\r\n";
    for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it) {
        if (!isChild(it.key()))
            continue;
        // A HugeFile target is listed with HugeFileSize rather than the length of its stored
        // bytes.
        const qint64 size = floods(it.key(), HugeFile) ? HugeFileSize : it.value().size();
        text += "-rw-r--r-- 1 ftp ftp " + QByteArray::number(size) + " Jan 01 2024 " + it.key().mid(prefix.size())
            + "\r\n";
    }
    return text;
}

void FloodingFtpServer::send(const QByteArray& text)
{
    if (m_client)
        m_client->write(text);
}

void FloodingFtpServer::acceptControl()
{
    while (QTcpSocket* socket = m_control.nextPendingConnection()) {
        // A new control connection replaces the old one: the previous client and any data
        // connection are reset, and the directory and pending transfer start afresh.
        if (m_client)
            m_client->abort();
        if (m_data)
            m_data->abort();
        ++m_sessions;
        m_client = socket;
        socket->setParent(this);
        // Replies go out at once, not after the client's delayed acknowledgement.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_input.clear();
        m_cwd.clear();
        m_pendingVerb.clear();
        connect(socket, &QTcpSocket::readyRead, this, &FloodingFtpServer::readControl);
        socket->write("220 flooding server\r\n");
    }
}

void FloodingFtpServer::readControl()
{
    if (!m_client)
        return;
    m_input += m_client->readAll();
    QByteArray line;
    // Rechecked each round: once a handled command leaves no client, the loop stops.
    while (m_client && FtpControlLines::takeLine(&m_input, &line)) {
        m_commands << line;
        handleCommand(line);
    }
}

void FloodingFtpServer::handleCommand(const QByteArray& line)
{
    const auto [verb, argument] = FtpControlLines::split(line);
    QByteArray path;
    // Resolved for every command but used only by CWD, LIST and RETR; false means ".." went above
    // the root.
    const bool resolved = resolve(argument, &path);

    if (const QByteArray login = FtpControlLines::loginReply(verb); !login.isEmpty()) {
        send(login);
    } else if (verb == "PWD") {
        send("257 \"/" + m_cwd + "\"\r\n");
    } else if (verb == "PASV") {
        send(FtpControlLines::passiveReply(m_dataListener.serverPort()));
    } else if (verb == "EPSV") {
        send(FtpControlLines::extendedPassiveReply(m_dataListener.serverPort()));
    } else if (verb == "CWD") {
        if (!resolved || !isDir(path)) {
            send("550 No such directory.\r\n");
        } else if (floods(path, EndlessReplyLine)) {
            send("250 ");
            startFlood(m_client, [] { return repeated("x", kPieceSize); }, false);
        } else if (floods(path, EndlessReplyLines)) {
            startFlood(m_client, [] { return repeated("250-still going\r\n", kPieceSize); }, false);
        } else {
            m_cwd = path;
            send("250 ok\r\n");
        }
    } else if (verb == "RETR" || verb == "LIST") {
        // LIST without an argument lists the current directory.
        if (verb == "LIST" && argument.isEmpty())
            path = m_cwd;
        const bool exists = resolved && (verb == "RETR" ? m_files.contains(path) : isDir(path));
        if (!exists) {
            send(verb == "RETR" ? "550 File not found.\r\n" : "550 No such directory.\r\n");
            return;
        }
        m_pendingVerb = verb;
        m_pendingPath = path;
        startTransfer();
    } else if (verb == "QUIT") {
        send("221 bye\r\n");
        m_client->disconnectFromHost();
    } else {
        send("502 not implemented\r\n");
    }
}

void FloodingFtpServer::acceptData()
{
    while (QTcpSocket* socket = m_dataListener.nextPendingConnection()) {
        socket->setParent(this);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_data = socket;
    }
    startTransfer();
}

void FloodingFtpServer::startTransfer()
{
    // Runs once both the command and a data connection are there, from handleCommand or
    // acceptData, whichever comes second; m_data is then cleared so each data connection serves
    // one transfer.
    if (m_pendingVerb.isEmpty() || !m_data)
        return;
    const QByteArray verb = m_pendingVerb;
    const QByteArray path = m_pendingPath;
    m_pendingVerb.clear();
    QTcpSocket* data = m_data;
    m_data = nullptr;
    send("150 opening data connection\r\n");

    // Pieces shrink to 1 KiB when a pace is set, so a paced flood trickles.
    const int size = m_floodInterval > 0 ? kPacedPieceSize : kPieceSize;
    // EndlessFile and HugeFile both stream the same repeated text line without end; they differ
    // only in the size the listing shows.
    if (verb == "RETR" && (floods(path, EndlessFile) || floods(path, HugeFile))) {
        startFlood(data, [size] { return repeated("10.00 00001 00000\n", size); }, true);
        return;
    }
    if (verb == "LIST" && floods(path, EndlessListing)) {
        // The counter is shared by every call of the callback, so file names keep counting across
        // pieces: 101_1, 101_2 and on.
        auto counter = std::make_shared<qint64>(0);
        startFlood(data, [counter, size] {
            QByteArray piece;
            while (piece.size() < size)
                piece += "-rw-r--r-- 1 ftp ftp 54 Jan 01 2024 101_" + QByteArray::number(++*counter) + "\r\n";
            return piece;
        }, true);
        return;
    }
    if (verb == "LIST" && floods(path, EndlessListingLine)) {
        // Starts a listing line and then never ends it, so the client sees one line growing
        // without a CRLF.
        data->write("-rw-r--r-- 1 ftp ftp 54 Jan 01 2024 ");
        startFlood(data, [] { return repeated("a", kPieceSize); }, true);
        return;
    }

    const QByteArray bytes = verb == "RETR" ? m_files.value(path) : listing(path);
    // The 226 is sent after the data connection closes, and only if the same control connection is
    // still current, so a newer session never receives it.
    const QPointer<QTcpSocket> control = m_client;
    connect(data, &QTcpSocket::disconnected, this, [this, control, data] {
        data->deleteLater();
        if (control && control == m_client)
            send("226 Transfer complete.\r\n");
    });
    data->write(bytes);
    data->disconnectFromHost();
}

void FloodingFtpServer::startFlood(QTcpSocket* socket, std::function<QByteArray()> next, bool onData)
{
    // Control floods (onData false) are never paced; data floods use the interval set with
    // setFlood.
    auto* flood = new Flood(socket, std::move(next), onData ? m_floodInterval : 0, this);
    m_floods << flood;
    const QPointer<QTcpSocket> control = m_client;
    connect(flood, &Flood::ended, this, [this, flood, control, onData] {
        ++m_floodsEnded;
        // An ended data flood is answered 426 on the control connection that started it, if that
        // is still current and m_owesFinalReply is not set; control floods get no reply.
        if (onData && control && control == m_client && !m_owesFinalReply)
            send("426 Transfer aborted.\r\n");
        m_floods.removeAll(flood);
        // The flood's count moves into m_endedFloodBytes before it is deleted, so floodBytes keeps
        // growing across ended floods.
        m_endedFloodBytes += flood->sent();
        flood->deleteLater();
    });
}

// --- FloodingHttpServer ----------------------------------------------------------------------

FloodingHttpServer::FloodingHttpServer(Mode mode, QObject* parent)
    : QObject(parent)
    , m_mode(mode)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FloodingHttpServer::acceptPending);
}

bool FloodingHttpServer::start()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl FloodingHttpServer::url(const QString& path) const
{
    return localHttpUrl(m_server.serverPort(), path);
}

qint64 FloodingHttpServer::sent() const
{
    return bytesSent(m_floods, m_endedBytes);
}

void FloodingHttpServer::acceptPending()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        auto input = std::make_shared<QByteArray>();
        // Each disconnect of an accepted socket is counted here.
        connect(socket, &QTcpSocket::disconnected, this, [this] { ++m_closedByClient; });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, input] {
            *input += socket->readAll();
            // A request is complete once the blank line ending its headers has arrived; any body
            // is not read, and the buffer is cleared for the next request on the socket.
            if (!input->contains("\r\n\r\n") || input->isEmpty())
                return;
            input->clear();
            ++m_requests;
            // Silent mode counts the request and never answers.
            if (m_mode == Silent)
                return;
            // The response has no Content-Length and says Connection: close, so its body ends only
            // when the connection does; the flood then sends it without end.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n");
            auto* flood = new Flood(socket, [] { return repeated("statistics: 9.9.9999\n", kPieceSize); }, 0, this);
            m_floods << flood;
            // As for FTP floods, the ended flood's bytes are folded into m_endedBytes before
            // deletion, so sent() stays cumulative.
            connect(flood, &Flood::ended, this, [this, flood] {
                m_floods.removeAll(flood);
                m_endedBytes += flood->sent();
                flood->deleteLater();
            });
        });
    }
}

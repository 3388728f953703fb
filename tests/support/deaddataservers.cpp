/*
 * Runs an in-memory FTP server whose transfers can be made to fail on the data connection. Each
 * accepted control connection gets a Session holding its socket, buffered input, current
 * directory, its own passive listener and the transfer waiting for a data connection. Control
 * input is split into lines, recorded in m_commands and dispatched by handleCommand. LIST and RETR
 * only store the pending transfer, and startTransfer runs it once both the command and the data
 * connection are there, in whichever order they arrive. spoils decides from the fault and its
 * scope whether that transfer is spoiled instead of served.
 */
#include "deaddataservers.h"

#include "ftpcontrollines.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTcpSocket>

#include <algorithm>

// One control connection's state. control and data are guarded pointers, so a socket deleted
// elsewhere reads as null; dataListener is owned here and deleted with the session, by the
// disconnected handler or by the destructor.
struct DeadDataFtpServer::Session
{
    QPointer<QTcpSocket> control;
    QTcpServer* dataListener = nullptr;
    QPointer<QTcpSocket> data;
    QByteArray input;
    QString cwd = QStringLiteral("/");
    QByteArray pendingVerb;   // LIST or RETR waiting for the data connection
    QString pendingPath;
};

namespace {

// Parent of an absolute path, never above the root: "/a/b" gives "/a", while "/a" and "/" both
// give "/" because their last slash is at index 0.
QString parentOf(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// Text after the last slash, e.g. "b.txt" for "/a/b.txt"; a path without a slash comes back whole,
// since lastIndexOf gives -1.
QString lastComponent(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

DeadDataFtpServer::DeadDataFtpServer(Fault fault, QObject* parent)
    : QObject(parent)
    , m_fault(fault)
{
    // The root always exists, so CWD and LIST of "/" work on an empty tree and addDir can stop
    // there.
    m_dirs.insert(QStringLiteral("/"));
    connect(&m_control, &QTcpServer::newConnection, this, &DeadDataFtpServer::acceptControl);
}

DeadDataFtpServer::~DeadDataFtpServer()
{
    // The sockets go with this object; their last signals must not reach a session.
    for (Session* session : qAsConst(m_sessions)) {
        // Only the control socket has connections whose lambdas use the session, so only it is
        // disconnected; data sockets are connected only to their own deleteLater.
        if (session->control)
            disconnect(session->control, nullptr, this, nullptr);
        delete session->dataListener;
        delete session;
    }
}

bool DeadDataFtpServer::start()
{
    // Port 0 lets the system pick a free port; port() reads it back once listening succeeded.
    return m_control.listen(QHostAddress::LocalHost, 0);
}

void DeadDataFtpServer::setFaultScope(const QList<QByteArray>& verbs, const QString& filePattern)
{
    m_faultVerbs = verbs;
    m_filePattern = filePattern;
}

void DeadDataFtpServer::addDir(const QString& path)
{
    // Walks up from the given path, adding each ancestor until the root: "a/b" adds "/a/b" and
    // then "/a". An empty path becomes "/", which adds nothing.
    QString dir = QLatin1Char('/') + path;
    while (dir != QLatin1String("/")) {
        m_dirs.insert(dir);
        dir = parentOf(dir);
    }
}

void DeadDataFtpServer::addFile(const QString& path, const QByteArray& bytes)
{
    const QString absolute = QLatin1Char('/') + path;
    m_files.insert(absolute, bytes);
    const QString parent = parentOf(absolute);
    // addDir prepends its own slash, so the parent goes in without its leading one; a file
    // directly under the root needs no directory.
    if (parent != QLatin1String("/"))
        addDir(parent.mid(1));
}

int DeadDataFtpServer::commandCount(const QByteArray& verb) const
{
    // A line counts when it is the verb alone or the verb followed by a space, so counting "RETR"
    // skips a line like "RETRX"; the match is case-sensitive on the raw line.
    return int(std::count_if(m_commands.cbegin(), m_commands.cend(), [&verb](const QByteArray& line) {
        return line == verb || line.startsWith(verb + ' ');
    }));
}

void DeadDataFtpServer::acceptControl()
{
    while (QTcpSocket* socket = m_control.nextPendingConnection()) {
        // Every accepted control connection counts as a login, whether or not USER and PASS ever
        // follow.
        ++m_logins;
        socket->setParent(this);
        auto* session = new Session;
        session->control = socket;
        m_sessions << session;
        connect(socket, &QTcpSocket::readyRead, this, [this, session] { readControl(session); });
        // The session is freed here when the peer closes; a held data connection is reset, which
        // also ends a transfer kept open by SilentData.
        connect(socket, &QTcpSocket::disconnected, this, [this, session] {
            m_sessions.removeOne(session);
            if (session->control)
                session->control->deleteLater();
            if (session->data)
                session->data->abort();
            delete session->dataListener;
            delete session;
        });
        socket->write("220 dead data server\r\n");
    }
}

void DeadDataFtpServer::readControl(Session* session)
{
    if (!session->control)
        return;
    session->input += session->control->readAll();
    QByteArray line;
    while (FtpControlLines::takeLine(&session->input, &line)) {
        m_commands << line;
        handleCommand(session, line);
        // The disconnected handler may have deleted the session while this command ran; stopping
        // here avoids touching its input buffer afterwards.
        if (!m_sessions.contains(session))
            return;
    }
}

QString DeadDataFtpServer::resolve(const Session* session, const QString& argument) const
{
    // Absolute arguments start from the root, others from the session's directory; ".." at the
    // root stays there. With cwd "/a/b", "../c" gives "/a/c", and an empty argument gives the cwd
    // itself.
    QStringList parts = argument.startsWith(QLatin1Char('/'))
        ? QStringList() : session->cwd.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : argument.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (part != QLatin1String(".")) {
            parts << part;
        }
    }
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

QByteArray DeadDataFtpServer::listingOf(const QString& dir) const
{
    QStringList lines;
    const QString prefix = dir == QLatin1String("/") ? dir : dir + QLatin1Char('/');
    for (const QString& path : m_dirs) {
        // The root is its own parent, so it is excluded here or a listing of "/" would list
        // itself.
        if (path != dir && parentOf(path) == dir)
            lines << QStringLiteral("drwxr-xr-x 1 ftp ftp 0 Jan 01 2016 ") + path.mid(prefix.size());
    }
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        if (parentOf(it.key()) == dir)
            lines << QStringLiteral("-rw-r--r-- 1 ftp ftp %1 Jan 01 2016 %2").arg(it.value().size()).arg(lastComponent(it.key()));
    }
    // Ordered by the text after the last space, which is the name for names without spaces, so
    // directories and files interleave by name.
    std::sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
        return a.mid(a.lastIndexOf(QLatin1Char(' '))) < b.mid(b.lastIndexOf(QLatin1Char(' ')));
    });
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

bool DeadDataFtpServer::spoils(const QByteArray& verb, const QString& path) const
{
    // Working and NothingListens never spoil a transfer; NothingListens fails already at PASV.
    if (m_fault != SilentData && m_fault != DroppedData)
        return false;
    if (!m_faultVerbs.contains(verb))
        return false;
    if (verb != "RETR")
        return true;
    // The wildcard is matched against the file name only, as a whole, so "*.csv" matches
    // "/a/x.csv".
    const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(m_filePattern));
    return pattern.match(lastComponent(path)).hasMatch();
}

void DeadDataFtpServer::handleCommand(Session* session, const QByteArray& line)
{
    QTcpSocket* control = session->control;
    if (!control)
        return;
    const FtpControlLines::Command command = FtpControlLines::split(line);
    const QByteArray& verb = command.verb;
    const QString argument = QString::fromLatin1(command.argument);

    // An empty reply from loginReply means the verb is not a login verb, and the chain goes on.
    if (const QByteArray login = FtpControlLines::loginReply(verb); !login.isEmpty()) {
        control->write(login);
    } else if (verb == "SYST") {
        control->write("215 UNIX Type: L8\r\n");
    } else if (verb == "PWD") {
        control->write("257 \"" + session->cwd.toLatin1() + "\"\r\n");
    } else if (verb == "CWD") {
        const QString dir = resolve(session, argument);
        if (m_dirs.contains(dir)) {
            session->cwd = dir;
            control->write("250 ok\r\n");
        } else {
            control->write("550 No such directory.\r\n");
        }
    } else if (verb == "PASV") {
        // A data connection of an earlier transfer is done with; the next one comes anew.
        session->data = nullptr;
        quint16 port = 0;
        if (m_fault == NothingListens) {
            // A port that was free a moment ago: nothing listens there any more.
            QTcpServer probe;
            // The probe closes when it goes out of scope at the end of this block, so the port is
            // free again by the time the client connects.
            probe.listen(QHostAddress::LocalHost, 0);
            port = probe.serverPort();
        } else {
            // One listener per session, created on the first PASV and reused, so later PASV
            // replies in the same session name the same port.
            if (!session->dataListener) {
                session->dataListener = new QTcpServer;
                connect(session->dataListener, &QTcpServer::newConnection, this,
                        [this, session] { acceptData(session); });
                session->dataListener->listen(QHostAddress::LocalHost, 0);
            }
            port = session->dataListener->serverPort();
        }
        control->write(FtpControlLines::passiveReply(port));
    } else if (verb == "LIST" || verb == "RETR") {
        const QString path = resolve(session, argument);
        if (verb == "RETR" && !m_files.contains(path)) {
            control->write("550 File not found.\r\n");
            return;
        }
        if (verb == "LIST" && !m_dirs.contains(path)) {
            control->write("550 No such directory.\r\n");
            return;
        }
        // The transfer waits here for a data connection; startTransfer runs it now if the client
        // connected first, otherwise acceptData does.
        session->pendingVerb = verb;
        session->pendingPath = path;
        startTransfer(session);
    } else if (verb == "QUIT") {
        control->write("221 bye\r\n");
        control->disconnectFromHost();
    } else {
        control->write("502 not implemented\r\n");
    }
}

void DeadDataFtpServer::acceptData(Session* session)
{
    // When several connections are pending, the last one becomes the session's data connection.
    while (QTcpSocket* socket = session->dataListener->nextPendingConnection()) {
        socket->setParent(this);
        session->data = socket;
    }
    startTransfer(session);
}

void DeadDataFtpServer::startTransfer(Session* session)
{
    if (session->pendingVerb.isEmpty() || !session->data || !session->control)
        return;
    const QByteArray verb = session->pendingVerb;
    const QString path = session->pendingPath;
    // Clearing the verb makes each LIST or RETR run at most once, even when startTransfer is
    // reached again from acceptData.
    session->pendingVerb.clear();
    QTcpSocket* control = session->control;
    QTcpSocket* data = session->data;
    control->write("150 opening data connection\r\n");
    if (spoils(verb, path)) {
        ++m_spoiled;
        // DroppedData resets the data connection and answers 426; SilentData keeps session->data
        // set, so the connection stays open until the next PASV forgets it or the control
        // connection closes.
        if (m_fault == DroppedData) {
            data->abort();
            control->write("426 Connection closed; transfer aborted.\r\n");
        }
        return; // silent: the connection stays open and nothing more is said
    }
    // Forgetting the connection makes the next transfer wait for a new one, so each data
    // connection serves one transfer.
    session->data = nullptr;
    connect(data, &QTcpSocket::disconnected, data, &QObject::deleteLater);
    data->write(verb == "LIST" ? listingOf(path) : m_files.value(path));
    // disconnectFromHost closes only after the queued bytes are written; the 226 on the control
    // connection may reach the client before the data ends.
    data->disconnectFromHost();
    control->write("226 transfer complete\r\n");
}

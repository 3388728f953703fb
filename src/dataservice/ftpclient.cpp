#include "ftpclient.h"

#include "ftplistparser.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

namespace {

const char* const kUnknownError = "Unknown error";

// Socket bytes are taken in pieces of this size, so that a ceiling is checked before much more
// than it is held.
constexpr qint64 kReadPiece = 64 * 1024;
constexpr qint64 kControlReadPiece = 4 * 1024;

bool startsWith(const QByteArray& line, const char* verb)
{
    return line.startsWith(verb);
}

// A server that lists only part of a directory says so in the words of its final reply, under
// a code of success: pure-ftpd answers "226 Output truncated to 10000 matches". No reply code
// tells it, so the words have to.
bool saysListingCutShort(const QString& text)
{
    return text.contains(QLatin1String("truncated"), Qt::CaseInsensitive);
}

// The path of a "257" reply: the text between its first double quote and the next single one,
// a doubled quote standing for one (RFC 959). Empty when the reply names none.
QString quotedPath(const QString& text)
{
    const int open = text.indexOf(QLatin1Char('"'));
    if (open < 0)
        return QString();
    QString path;
    for (int i = open + 1; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('"')) {
            path += text.at(i);
        } else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
            path += QLatin1Char('"');
            ++i;
        } else {
            return path;
        }
    }
    return QString();
}

} // namespace

FtpClient::FtpClient(QObject* parent)
    : QObject(parent)
    , m_cutReplyTimer(new QTimer(this))
    , m_errorString(QString::fromLatin1(kUnknownError))
{
    m_cutReplyTimer->setSingleShot(true);
    m_cutReplyTimer->setInterval(CutReplyWait);
    connect(m_cutReplyTimer, &QTimer::timeout, this, &FtpClient::cutReplyMissing);
}

FtpClient::~FtpClient()
{
    // No callbacks into a half-destroyed object: cut the sockets loose before they go.
    for (QTcpSocket* socket : {m_data, m_control}) {
        if (socket) {
            disconnect(socket, nullptr, this, nullptr);
            socket->abort();
        }
    }
}

// --- queue -------------------------------------------------------------------------------

int FtpClient::addCommand(Command type, const QString &argument)
{
    PendingCommand command;
    command.type = type;
    command.argument = argument;
    return addCommand(command);
}

int FtpClient::addCommand(PendingCommand command)
{
    command.id = ++m_lastId;
    m_queue.append(command);
    if (!m_running && !m_startScheduled) {
        // Start from the event loop, so that the caller can connect to the signals first.
        m_startScheduled = true;
        QMetaObject::invokeMethod(this, "startNextCommand", Qt::QueuedConnection);
    }
    return command.id;
}

int FtpClient::connectToHost(const QString& host, quint16 port)
{
    PendingCommand c;
    c.type = ConnectToHost;
    c.argument = host;
    c.port = port;
    return addCommand(c);
}

int FtpClient::login(const QString& user, const QString& password)
{
    PendingCommand c;
    c.type = Login;
    c.argument = user;
    c.password = password;
    return addCommand(c);
}

int FtpClient::close()
{
    return addCommand(Close, QString());
}

int FtpClient::list(const QString& dir, int maxEntries)
{
    PendingCommand c;
    c.type = List;
    c.argument = dir;
    c.maxSize = maxEntries;
    return addCommand(c);
}

int FtpClient::cd(const QString& dir)
{
    return addCommand(Cd, dir);
}

int FtpClient::pwd()
{
    return addCommand(Pwd, QString());
}

int FtpClient::get(const QString& file, QIODevice* device, qint64 expectedSize, qint64 maxSize)
{
    PendingCommand c;
    c.type = Get;
    c.argument = file;
    c.device = device;
    c.expectedSize = expectedSize;
    c.maxSize = maxSize;
    return addCommand(c);
}

int FtpClient::put(const QByteArray& data, const QString& file)
{
    PendingCommand c;
    c.type = Put;
    c.argument = file;
    c.payload = data;
    return addCommand(c);
}

int FtpClient::remove(const QString& file)
{
    return addCommand(Remove, file);
}

int FtpClient::mkdir(const QString& dir)
{
    return addCommand(Mkdir, dir);
}

int FtpClient::rmdir(const QString& dir)
{
    return addCommand(Rmdir, dir);
}

qint64 FtpClient::bytesAvailable() const
{
    return m_buffer.size();
}

qint64 FtpClient::read(char* data, qint64 maxSize)
{
    const qint64 n = qMin<qint64>(maxSize, m_buffer.size());
    if (n <= 0)
        return 0;
    memcpy(data, m_buffer.constData(), static_cast<size_t>(n));
    m_buffer.remove(0, static_cast<int>(n));
    return n;
}

QByteArray FtpClient::readAll()
{
    QByteArray result;
    result.swap(m_buffer);
    return result;
}

int FtpClient::currentId() const
{
    return m_running ? m_queue.first().id : 0;
}

FtpClient::Command FtpClient::currentCommand() const
{
    return m_running ? m_queue.first().type : None;
}

bool FtpClient::hasPendingCommands() const
{
    return m_queue.size() > (m_running ? 1 : 0);
}

void FtpClient::clearPendingCommands()
{
    if (m_running)
        m_queue.erase(m_queue.begin() + 1, m_queue.end());
    else
        m_queue.clear();
}

void FtpClient::cutTransfer()
{
    endTransfer(QStringLiteral("Transfer cut off"), UnknownError, true);
}

void FtpClient::endTransfer(const QString& text, Error code, bool keepQueue)
{
    if (!m_running || m_aborted || !m_cutText.isEmpty())
        return;
    const Command type = m_queue.first().type;
    if (type != Get && type != List)
        return;
    m_cutText = text;
    m_cutError = code;
    m_cutKeepsQueue = keepQueue;
    // Nothing of a transfer that was ended is kept.
    if (type == Get)
        m_buffer.clear();
    m_listBuffer.clear();
    switch (m_step) {
    case AwaitTransfer:
        // The server still answers the transfer line; the command ends with that answer.
        closeDataSocket();
        m_dataDone = true;
        transferFinishedIfComplete();
        break;
    case AwaitDataConnect:
        // The transfer line has not gone out, so the server owes no answer.
        closeDataSocket();
        finishCommand(true, text, code);
        return;
    default:
        // "TYPE" or the passive request is on its way: the command ends at its answer.
        break;
    }
    // Still waiting for the server's answer: it gets a short while, not a caller's whole wait.
    if (m_running && !m_cutText.isEmpty())
        m_cutReplyTimer->start();
}

void FtpClient::finishCutTransfer()
{
    const QString text = m_cutText; // finishCommand clears the member
    finishCommand(true, text, m_cutError);
}

void FtpClient::cutReplyMissing()
{
    if (!m_running || m_aborted || m_cutText.isEmpty())
        return;
    // Every later reply would be taken for the one still owed: the session cannot go on.
    const QString text = m_cutText;
    const Error code = m_cutError;
    m_cutKeepsQueue = false;
    dropControlConnection();
    finishCommand(true, text, code);
}

void FtpClient::noteHeld()
{
    m_peakHeld = qMax<qint64>(m_peakHeld, qint64(m_buffer.size()) + m_listBuffer.size() + m_replyBuffer.size());
}

void FtpClient::abort()
{
    clearPendingCommands();
    if (!m_running || m_aborted)
        return;
    // The server may be in the middle of the command; rather than guess which replies are
    // still on their way, give up the connection.
    m_aborted = true;
    dropControlConnection();
    QMetaObject::invokeMethod(this, "finishAborted", Qt::QueuedConnection);
}

void FtpClient::finishAborted()
{
    if (!m_aborted)
        return;
    m_aborted = false;
    finishCommand(true, QStringLiteral("Operation aborted"));
}

// --- running a command ---------------------------------------------------------------------

bool FtpClient::isSafeArgument(const QString& argument)
{
    return !argument.contains(QLatin1Char('\r')) && !argument.contains(QLatin1Char('\n'))
        && !argument.contains(QChar(0));
}

QString FtpClient::errorPrefix(Command type) const
{
    switch (type) {
    case ConnectToHost: return QStringLiteral("Connecting to host failed:\n%1");
    case Login: return QStringLiteral("Login failed:\n%1");
    case List: return QStringLiteral("Listing directory failed:\n%1");
    case Cd: return QStringLiteral("Changing directory failed:\n%1");
    case Pwd: return QStringLiteral("Asking for the directory failed:\n%1");
    case Get: return QStringLiteral("Downloading file failed:\n%1");
    case Put: return QStringLiteral("Uploading file failed:\n%1");
    case Remove: return QStringLiteral("Removing file failed:\n%1");
    case Mkdir: return QStringLiteral("Creating directory failed:\n%1");
    case Rmdir: return QStringLiteral("Removing directory failed:\n%1");
    default: return QStringLiteral("%1");
    }
}

void FtpClient::startNextCommand()
{
    m_startScheduled = false;
    if (m_running || m_queue.isEmpty())
        return;

    m_running = true;
    m_aborted = false;
    m_error = NoError;
    m_errorString = QString::fromLatin1(kUnknownError);
    m_buffer.clear();
    m_lines.clear();
    m_transferLine.clear();
    m_cutText.clear();
    m_cutKeepsQueue = false;
    m_listLines = 0;
    m_listStart = QDateTime();
    m_replyCode = 0;
    m_transferReplyCode = 0;
    m_lastReplyCode = 0;
    m_lastFileNotFound = false;
    m_commandReceived = 0;
    m_step = Idle;

    const int id = m_queue.first().id;
    QPointer<FtpClient> guard(this);
    emit commandStarted(id);
    if (!guard || !m_running || m_aborted || m_queue.isEmpty() || m_queue.first().id != id)
        return;

    const PendingCommand c = m_queue.first();
    if (!isSafeArgument(c.argument) || !isSafeArgument(c.password)) {
        finishCommand(true, QStringLiteral("Invalid character in name"));
        return;
    }

    if (c.type == ConnectToHost) {
        dropControlConnection();
        m_binaryType = false;
        m_host = c.argument;
        m_replyBuffer.clear();
        setState(HostLookup);
        if (!guard)
            return;
        if (m_host.isEmpty()) {
            // Nothing to look up: fail as a lookup of the empty name would.
            setState(Unconnected);
            if (guard)
                finishCommand(true, QStringLiteral("Host %1 not found").arg(QString()), HostNotFound);
            return;
        }
        m_control = new QTcpSocket(this);
        connect(m_control, &QTcpSocket::hostFound, this, &FtpClient::controlHostFound);
        connect(m_control, &QTcpSocket::connected, this, &FtpClient::controlConnected);
        connect(m_control, &QTcpSocket::readyRead, this, &FtpClient::controlReadyRead);
        connect(m_control, &QTcpSocket::disconnected, this, &FtpClient::controlDisconnected);
        connect(m_control, &QAbstractSocket::errorOccurred,
                this, &FtpClient::controlError);
        m_step = AwaitConnection;
        m_control->connectToHost(m_host, c.port);
        return;
    }

    if (c.type == Close) {
        if (!m_control || m_control->state() != QAbstractSocket::ConnectedState) {
            dropControlConnection();
            if (guard)
                finishCommand(false);
            return;
        }
        setState(Closing);
        if (!guard)
            return;
        m_lines << QByteArrayLiteral("QUIT");
        sendNextLine();
        return;
    }

    if (!m_control || m_control->state() != QAbstractSocket::ConnectedState || m_state < Connected) {
        finishCommand(true, QStringLiteral("Not connected"), NotConnected);
        return;
    }
    if (c.type == Get && c.maxSize >= 0 && c.expectedSize > c.maxSize) {
        // Listed larger than its ceiling: not even asked for.
        finishCommand(true, QStringLiteral("File larger than %1 bytes").arg(c.maxSize), ListedTooLarge);
        return;
    }

    const QByteArray argument = c.argument.toLatin1();
    const QByteArray passive = m_control->peerAddress().protocol() == QAbstractSocket::IPv6Protocol
            ? QByteArrayLiteral("EPSV") : QByteArrayLiteral("PASV");
    switch (c.type) {
    case Login: {
        // A new login may begin a new session with the server's default type.
        m_binaryType = false;
        const bool anonymous = c.argument.isEmpty();
        const QByteArray user = anonymous ? QByteArrayLiteral("anonymous") : argument;
        const QByteArray password = anonymous && c.password.isEmpty() ? QByteArrayLiteral("anonymous@")
                                                                       : c.password.toLatin1();
        m_lines << "USER " + user << "PASS " + password;
        break;
    }
    case Cd: m_lines << "CWD " + argument; break;
    case Pwd: m_lines << QByteArrayLiteral("PWD"); break;
    case Mkdir: m_lines << "MKD " + argument; break;
    case Rmdir: m_lines << "RMD " + argument; break;
    case Remove: m_lines << "DELE " + argument; break;
    case List:
    case Get:
    case Put:
        // Every transfer is binary; the server keeps the type for the session once accepted.
        if (!m_binaryType)
            m_lines << QByteArrayLiteral("TYPE I");
        m_lines << passive;
        m_transferLine = c.type == List ? (argument.isEmpty() ? QByteArrayLiteral("LIST") : "LIST " + argument)
                                        : (c.type == Get ? "RETR " : "STOR ") + argument;
        break;
    default:
        finishCommand(true, QString::fromLatin1(kUnknownError));
        return;
    }
    sendNextLine();
}

void FtpClient::finishCommand(bool failed, const QString& text, Error code)
{
    if (!m_running || m_queue.isEmpty())
        return;
    const PendingCommand c = m_queue.takeFirst();
    const bool keepQueue = m_cutKeepsQueue;
    m_lastReplyCode = m_replyCode;
    // A transfer that was ended here is answered for that, not for the file.
    m_lastFileNotFound = failed && c.type == Get && m_cutText.isEmpty() && m_transferReplyCode == 550;
    m_cutReplyTimer->stop();
    m_running = false;
    m_aborted = false;
    m_step = Idle;
    m_lines.clear();
    m_transferLine.clear();
    m_listBuffer.clear();
    m_cutText.clear();
    m_cutKeepsQueue = false;
    closeDataSocket();

    if (failed) {
        m_error = code;
        m_errorString = errorPrefix(c.type).arg(text);
        // As with every failure: what was queued behind the failed command is dropped, unless
        // the caller ended the command itself and queued the next ones knowingly.
        if (!keepQueue)
            m_queue.clear();
    }

    QPointer<FtpClient> guard(this);
    emit commandFinished(c.id, failed);
    if (!guard)
        return;
    if (m_running)
        return; // a slot started something already
    if (m_queue.isEmpty())
        emit done(failed);
    else
        startNextCommand();
}

void FtpClient::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void FtpClient::sendLine(const QByteArray& line)
{
    m_currentLine = line;
    m_control->write(line + "\r\n");
}

void FtpClient::sendNextLine()
{
    if (m_lines.isEmpty()) {
        if (!m_transferLine.isEmpty())
            return; // the transfer line goes out once the data connection stands
        finishCommand(false);
        return;
    }
    const QByteArray line = m_lines.takeFirst();
    m_step = (line == "PASV" || line == "EPSV") ? AwaitDataAddress : AwaitReply;
    sendLine(line);
}

// --- control connection --------------------------------------------------------------------

void FtpClient::controlHostFound()
{
    if (m_state == HostLookup)
        setState(Connecting);
}

void FtpClient::controlConnected()
{
    setState(Connected);
}

void FtpClient::controlReadyRead()
{
    QPointer<FtpClient> guard(this);
    while (guard && m_control && m_control->bytesAvailable() > 0) {
        const QByteArray bytes = m_control->read(kControlReadPiece);
        m_commandReceived += bytes.size();
        m_replyBuffer += bytes;
        noteHeld();
        handleReplies();
        if (!guard || !m_control)
            return;
        // What is left is the start of a reply. Past its ceiling it can neither be read to its
        // end nor skipped safely: the session is given up.
        const bool lineTooLong = m_replyBuffer.size() - (m_replyBuffer.lastIndexOf('\n') + 1) > MaxReplyLineLength;
        if (lineTooLong || m_replyBuffer.size() > MaxReplyLength) {
            const QString text = lineTooLong
                    ? QStringLiteral("Reply line longer than %1 bytes").arg(MaxReplyLineLength)
                    : QStringLiteral("Reply longer than %1 bytes").arg(MaxReplyLength);
            dropControlConnection();
            if (m_running)
                finishCommand(true, text, ReplyTooLarge);
            return;
        }
    }
}

void FtpClient::handleReplies()
{
    QPointer<FtpClient> guard(this);
    while (guard && m_control) {
        // One reply: "xyz text" or "xyz-text" ... "xyz text" over several lines. The text is
        // the lines with their codes taken off, joined with their own line ends, the last
        // line end removed.
        int firstEnd = m_replyBuffer.indexOf('\n');
        if (firstEnd < 0)
            return;
        const QByteArray first = m_replyBuffer.left(firstEnd + 1);
        const bool hasCode = first.size() >= 4 && first[0] >= '1' && first[0] <= '5'
                && first[1] >= '0' && first[1] <= '5' && first[2] >= '0' && first[2] <= '9';
        if (!hasCode) {
            m_replyBuffer.remove(0, firstEnd + 1); // not a reply line: skip it
            continue;
        }
        const QByteArray code = first.left(3);
        QByteArray text;
        int consumed = firstEnd + 1;
        if (first[3] == '-') {
            text = first.mid(4);
            bool complete = false;
            while (!complete) {
                const int end = m_replyBuffer.indexOf('\n', consumed);
                if (end < 0)
                    return; // wait for the rest of the reply
                const QByteArray line = m_replyBuffer.mid(consumed, end + 1 - consumed);
                consumed = end + 1;
                const bool sameCode = line.startsWith(code) && line.size() >= 4;
                if (sameCode && (line[3] == ' ' || line[3] == '\r' || line[3] == '\n')) {
                    text += line.mid(4);
                    complete = true;
                } else if (sameCode && line[3] == '-') {
                    text += line.mid(4);
                } else {
                    text += line;
                }
            }
        } else {
            text = first.mid(4);
            if (first[3] == '\r' || first[3] == '\n')
                text.clear();
        }
        m_replyBuffer.remove(0, consumed);
        if (text.endsWith("\r\n"))
            text.chop(2);
        else if (text.endsWith('\n'))
            text.chop(1);
        handleReply(code.toInt(), QString::fromLatin1(text));
    }
}

void FtpClient::handleReply(int code, const QString& text)
{
    if (!m_running || m_aborted)
        return; // unsolicited, e.g. a server's notice before it closes an idle connection

    const PendingCommand& c = m_queue.first();
    const bool preliminary = code < 200;
    if (!preliminary) {
        m_replyCode = code;
        if (m_step == AwaitTransfer)
            m_transferReplyCode = code;
    }

    if (!m_cutText.isEmpty() && !preliminary && (m_step == AwaitReply || m_step == AwaitDataAddress)) {
        // A transfer ended before its data connection: its "TYPE" or passive request is answered
        // now, and the transfer never begins.
        if (m_step == AwaitReply && code < 300 && startsWith(m_currentLine, "TYPE "))
            m_binaryType = true;
        finishCutTransfer();
        return;
    }

    switch (m_step) {
    case AwaitConnection:
        if (preliminary)
            return; // "120 ready in a moment": the greeting follows
        if (code < 300)
            finishCommand(false);
        else
            finishCommand(true, text);
        return;

    case AwaitDataAddress:
        if (!preliminary)
            handleDataAddress(code, text);
        return;

    case AwaitTransfer:
        if (preliminary) {
            if (c.type == Put && !m_uploadStarted && m_data) {
                m_uploadStarted = true;
                if (!c.payload.isEmpty())
                    m_data->write(c.payload);
                m_data->disconnectFromHost(); // closes once every byte is written
            }
            return;
        }
        if (code >= 300) {
            closeDataSocket();
            if (!m_cutText.isEmpty())
                finishCutTransfer(); // the server's answer to a transfer that was ended here
            else
                finishCommand(true, text);
            return;
        }
        m_replyDone = true;
        if (c.type == List && saysListingCutShort(text))
            m_shortListingText = text;
        transferFinishedIfComplete();
        return;

    case AwaitReply:
        if (preliminary)
            return;
        if (startsWith(m_currentLine, "QUIT")) {
            dropControlConnection();
            finishCommand(false);
            return;
        }
        if (startsWith(m_currentLine, "USER ") && code == 230) {
            m_lines.clear(); // logged in without a password
            setState(LoggedIn);
            finishCommand(false);
            return;
        }
        if (startsWith(m_currentLine, "USER ") && code == 331) {
            sendNextLine();
            return;
        }
        if (code >= 300) {
            finishCommand(true, text);
            return;
        }
        if (startsWith(m_currentLine, "PASS ")) {
            m_lines.clear();
            setState(LoggedIn);
            finishCommand(false);
            return;
        }
        if (startsWith(m_currentLine, "TYPE "))
            m_binaryType = true;
        if (m_currentLine == "PWD") {
            const QString path = code == 257 ? quotedPath(text) : QString();
            if (path.isEmpty()) {
                finishCommand(true, text);
                return;
            }
            m_workingDirectory = path;
        }
        sendNextLine();
        return;

    case Idle:
    case AwaitDataConnect:
        return;
    }
}

void FtpClient::handleDataAddress(int code, const QString& text)
{
    if (code != 227 && code != 229) {
        finishCommand(true, text);
        return;
    }
    int port = 0;
    if (code == 227) {
        // "Entering Passive Mode (h1,h2,h3,h4,p1,p2)"; only the port is used.
        static const QRegularExpression pattern(QStringLiteral("(\\d+),(\\d+),(\\d+),(\\d+),(\\d+),(\\d+)"));
        const QRegularExpressionMatch m = pattern.match(text);
        if (m.hasMatch() && m.captured(5).toInt() < 256 && m.captured(6).toInt() < 256)
            port = m.captured(5).toInt() * 256 + m.captured(6).toInt();
    } else {
        // "Entering Extended Passive Mode (|||port|)"
        static const QRegularExpression pattern(QStringLiteral("\\((.)\\1\\1(\\d+)\\1\\)"));
        const QRegularExpressionMatch m = pattern.match(text);
        if (m.hasMatch())
            port = m.captured(2).toInt();
    }
    if (port <= 0 || port > 65535) {
        finishCommand(true, text);
        return;
    }
    openDataConnection(static_cast<quint16>(port));
}

void FtpClient::controlDisconnected()
{
    const QString text = m_control && m_control->error() == QAbstractSocket::RemoteHostClosedError
            ? m_control->errorString() : QStringLiteral("Connection closed");
    const bool closing = m_running && m_queue.first().type == Close;
    dropControlConnection();
    if (m_running)
        finishCommand(!closing, text);
}

void FtpClient::controlError()
{
    if (!m_control)
        return;
    const QAbstractSocket::SocketError socketError = m_control->error();
    if (socketError == QAbstractSocket::RemoteHostClosedError)
        return; // disconnected() follows and handles it

    const bool connecting = m_running && m_step == AwaitConnection;
    QString text = m_control->errorString();
    Error code = UnknownError;
    if (connecting) {
        switch (socketError) {
        case QAbstractSocket::HostNotFoundError:
            text = QStringLiteral("Host %1 not found").arg(QString());
            code = HostNotFound;
            break;
        case QAbstractSocket::ConnectionRefusedError:
            text = QStringLiteral("Connection refused to host %1").arg(m_host);
            code = ConnectionRefused;
            break;
        case QAbstractSocket::SocketTimeoutError:
            text = QStringLiteral("Connection timed out to host %1").arg(m_host);
            code = ConnectionRefused;
            break;
        default:
            break;
        }
    }
    dropControlConnection();
    if (m_running)
        finishCommand(true, text, code);
}

void FtpClient::dropControlConnection()
{
    closeDataSocket();
    if (m_control) {
        QTcpSocket* socket = m_control;
        m_control = nullptr;
        disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        socket->deleteLater();
    }
    m_replyBuffer.clear();
    setState(Unconnected);
}

// --- data connection -----------------------------------------------------------------------

void FtpClient::openDataConnection(quint16 port)
{
    closeDataSocket();
    m_replyDone = false;
    m_dataDone = false;
    m_dataErrorText.clear();
    m_shortListingText.clear();
    m_transferred = 0;
    m_uploadStarted = false;
    m_uploadTotal = m_queue.first().payload.size();
    m_listBuffer.clear();

    m_data = new QTcpSocket(this);
    connect(m_data, &QTcpSocket::connected, this, &FtpClient::dataConnected);
    connect(m_data, &QTcpSocket::readyRead, this, &FtpClient::dataReadyRead);
    connect(m_data, &QTcpSocket::bytesWritten, this, &FtpClient::dataBytesWritten);
    connect(m_data, &QTcpSocket::disconnected, this, &FtpClient::dataDisconnected);
    connect(m_data, &QAbstractSocket::errorOccurred,
            this, &FtpClient::dataError);
    m_step = AwaitDataConnect;
    m_data->connectToHost(m_control->peerAddress(), port);
}

void FtpClient::dataConnected()
{
    if (m_step != AwaitDataConnect || m_transferLine.isEmpty())
        return;
    m_step = AwaitTransfer;
    sendLine(m_transferLine);
}

bool FtpClient::isTransferRunning(int id) const
{
    return m_running && !m_aborted && m_cutText.isEmpty() && m_queue.first().id == id;
}

void FtpClient::readDataSocket()
{
    if (!m_running)
        return;
    QPointer<FtpClient> guard(this);
    const int id = m_queue.first().id;
    // After abort() or a cut nothing more of the transfer is handed out.
    while (guard && m_data && isTransferRunning(id) && m_data->bytesAvailable() > 0) {
        const QByteArray bytes = m_data->read(kReadPiece);
        if (bytes.isEmpty())
            return;
        m_commandReceived += bytes.size();
        const PendingCommand& c = m_queue.first();
        if (c.type == List) {
            m_transferred += bytes.size();
            m_listBuffer += bytes;
            noteHeld();
            parseListLines(false);
            if (guard && isTransferRunning(id) && m_listBuffer.size() > MaxListLineLength)
                endTransfer(QStringLiteral("Listing line longer than %1 bytes").arg(MaxListLineLength),
                            ReplyTooLarge, false);
            continue;
        }
        if (c.type != Get)
            return;
        if (c.maxSize >= 0 && m_transferred + bytes.size() > c.maxSize) {
            endTransfer(QStringLiteral("File larger than %1 bytes").arg(c.maxSize), ReplyTooLarge, false);
            return;
        }
        m_transferred += bytes.size();
        if (c.device) {
            c.device->write(bytes);
        } else {
            m_buffer += bytes;
            noteHeld();
            emit readyRead();
        }
        if (guard && isTransferRunning(id))
            emit dataTransferProgress(m_transferred, 0);
    }
}

void FtpClient::parseListLines(bool flushAll)
{
    QPointer<FtpClient> guard(this);
    const int id = m_queue.first().id;
    const qint64 maxLines = m_queue.first().maxSize;
    int start = 0;
    for (;;) {
        const int end = m_listBuffer.indexOf('\n', start);
        if (end < 0)
            break;
        if (maxLines >= 0 && ++m_listLines > maxLines) {
            endTransfer(QStringLiteral("Listing longer than %1 entries").arg(maxLines), ReplyTooLarge, false);
            return;
        }
        const FtpUrlInfo info = FtpListParser::parseLine(m_listBuffer.mid(start, end - start), listStart());
        start = end + 1;
        if (info.isValid()) {
            emit listInfo(info);
            if (!guard || !isTransferRunning(id))
                return;
        }
    }
    m_listBuffer.remove(0, start);
    if (flushAll && !m_listBuffer.isEmpty()) {
        const FtpUrlInfo info = FtpListParser::parseLine(m_listBuffer, listStart());
        m_listBuffer.clear();
        if (info.isValid())
            emit listInfo(info);
    }
}

const QDateTime& FtpClient::listStart()
{
    // Read once per listing rather than once per line: the local time costs a look at the
    // system's time zone, which adds up over hundreds of thousands of lines.
    if (!m_listStart.isValid())
        m_listStart = QDateTime::currentDateTime();
    return m_listStart;
}

void FtpClient::dataReadyRead()
{
    readDataSocket();
}

void FtpClient::dataBytesWritten(qint64 bytes)
{
    if (!m_running || m_queue.first().type != Put)
        return;
    m_transferred += bytes;
    emit dataTransferProgress(m_transferred, m_uploadTotal);
}

void FtpClient::dataDisconnected()
{
    if (!m_data || !m_running)
        return;
    QPointer<FtpClient> guard(this);
    const int id = m_queue.first().id;
    readDataSocket();
    if (!guard || !isTransferRunning(id))
        return;
    if (m_queue.first().type == List)
        parseListLines(true);
    // A handler of the last entry may have aborted: the command then ends with its abort
    // error, not as a finished transfer.
    if (!guard || !isTransferRunning(id))
        return;
    m_dataDone = true;
    transferFinishedIfComplete();
}

void FtpClient::dataError()
{
    if (!m_data)
        return;
    const QAbstractSocket::SocketError socketError = m_data->error();
    if (socketError == QAbstractSocket::RemoteHostClosedError)
        return; // disconnected() follows
    if (m_step == AwaitDataConnect) {
        // The transfer line has not gone out, so the server owes no reply. The words are
        // those a server uses when it cannot open the data connection itself.
        const QString text = QStringLiteral("Can't open data connection: %1").arg(
                socketError == QAbstractSocket::ConnectionRefusedError
                ? QStringLiteral("Connection refused") : m_data->errorString());
        closeDataSocket();
        finishCommand(true, text);
        return;
    }
    // Mid-transfer: the server's final reply still has to be read before the next command.
    m_dataErrorText = m_data->errorString();
    QPointer<FtpClient> guard(this);
    const int id = m_running ? m_queue.first().id : 0;
    readDataSocket();
    if (!guard || !isTransferRunning(id))
        return; // ended by what was read
    closeDataSocket();
    m_dataDone = true;
    transferFinishedIfComplete();
}

void FtpClient::transferFinishedIfComplete()
{
    if (!m_replyDone || !m_dataDone || m_aborted)
        return;
    closeDataSocket();
    if (!m_cutText.isEmpty()) {
        finishCutTransfer();
        return;
    }
    if (!m_dataErrorText.isEmpty()) {
        finishCommand(true, m_dataErrorText);
        return;
    }
    if (!m_shortListingText.isEmpty()) {
        // Every entry that came was reported; the listing fails all the same, as not whole.
        finishCommand(true, m_shortListingText);
        return;
    }
    const PendingCommand& c = m_queue.first();
    if (c.type == Get && c.expectedSize >= 0 && m_transferred != c.expectedSize) {
        // Cut short (or overlong): the server's "complete" does not make it whole.
        finishCommand(true, QStringLiteral("Received %1 of %2 bytes").arg(m_transferred).arg(c.expectedSize));
        return;
    }
    finishCommand(false);
}

void FtpClient::closeDataSocket()
{
    if (!m_data)
        return;
    QTcpSocket* socket = m_data;
    m_data = nullptr;
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}

// --- FtpCommandProgress ----------------------------------------------------------------------

bool FtpCommandProgress::advanced(const FtpClient* client)
{
    const int id = client ? client->currentId() : 0;
    if (id < m_firstId)
        return false; // nothing runs, or a command before the wait's own
    const qint64 bytes = client->commandBytesReceived();
    if (id == m_seenId && bytes == m_seenBytes)
        return false;
    m_seenId = id;
    m_seenBytes = bytes;
    return true;
}

/*
 * Two fake servers for client tests on the loopback interface. SilentTcpServer accepts connections
 * and either keeps them open without a word or closes them at once. ScriptedFtpServer serves one
 * control connection with canned replies: each line is recorded, optionally delayed, then answered
 * from setReply or from defaults. A LIST, RETR or STOR waits in m_pendingTransfer until both the
 * command and a passive data connection exist, whichever came first.
 */
#include "fakeftpservers.h"

#include "ftpcontrollines.h"

#include <QTcpSocket>
#include <QTimer>

SilentTcpServer::SilentTcpServer(Mode mode, QObject* parent)
    : QObject(parent)
    , m_mode(mode)
{
    connect(&m_server, &QTcpServer::newConnection, this, &SilentTcpServer::acceptPending);
}

bool SilentTcpServer::start()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

void SilentTcpServer::acceptPending()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        ++m_accepted;
        socket->setParent(this);
        // Accepted sockets are parented here either way; in Silent mode they are also kept in
        // m_sockets and never read or written, so the peer waits.
        if (m_mode == DropOnAccept) {
            socket->disconnectFromHost();
            socket->deleteLater();
        } else {
            m_sockets << socket;
        }
    }
}

ScriptedFtpServer::ScriptedFtpServer(QObject* parent)
    : QObject(parent)
{
    connect(&m_control, &QTcpServer::newConnection, this, &ScriptedFtpServer::acceptControl);
    connect(&m_dataListener, &QTcpServer::newConnection, this, &ScriptedFtpServer::acceptData);
}

bool ScriptedFtpServer::start()
{
    return m_control.listen(QHostAddress::LocalHost, 0);
}

void ScriptedFtpServer::setFinalReplyBeforeData(bool on, int chunks, int delayMs)
{
    m_replyFirst = on;
    // At least one chunk, so the chunk size computed in startTransfer never divides by zero.
    m_chunks = qMax(1, chunks);
    m_chunkDelay = delayMs;
}

void ScriptedFtpServer::send(const QByteArray& text)
{
    if (m_client)
        m_client->write(text);
}

void ScriptedFtpServer::acceptControl()
{
    while (QTcpSocket* socket = m_control.nextPendingConnection()) {
        // Only one client at a time: a further connection is refused with 421 while the first is
        // open.
        if (m_client) {
            socket->write("421 busy\r\n");
            socket->disconnectFromHost();
            continue;
        }
        m_client = socket;
        socket->setParent(this);
        m_input.clear();
        connect(socket, &QTcpSocket::readyRead, this, &ScriptedFtpServer::readControl);
        socket->write(m_greeting);
    }
}

void ScriptedFtpServer::readControl()
{
    if (!m_client)
        return;
    m_input += m_client->readAll();
    QByteArray line;
    while (FtpControlLines::takeLine(&m_input, &line)) {
        m_commands << line;
        handleCommand(line);
    }
}

void ScriptedFtpServer::handleCommand(const QByteArray& line)
{
    const QByteArray verb = FtpControlLines::split(line).verb;
    // A delayed verb is answered from a timer; answer checks the client again because it may have
    // gone in the meantime.
    if (m_delays.contains(verb))
        QTimer::singleShot(m_delays.value(verb), this, [this, verb] { answer(verb); });
    else
        answer(verb);
}

void ScriptedFtpServer::answer(const QByteArray& verb)
{
    if (!m_client)
        return;
    // A scripted reply replaces everything, transfers included; an empty text writes nothing, so
    // the verb is never answered.
    if (m_replies.contains(verb)) {
        send(m_replies.value(verb));
        return;
    }
    if (const QByteArray login = FtpControlLines::loginReply(verb); !login.isEmpty()) {
        send(login);
    } else if (verb == "PASV" || verb == "EPSV") {
        // The data listener starts on the first PASV or EPSV and keeps its port for later ones.
        if (!m_dataListener.isListening())
            m_dataListener.listen(QHostAddress::LocalHost, 0);
        const quint16 p = m_dataListener.serverPort();
        send(verb == "PASV" ? FtpControlLines::passiveReply(p) : FtpControlLines::extendedPassiveReply(p));
    } else if (verb == "LIST" || verb == "RETR" || verb == "STOR") {
        m_pendingTransfer = verb;
        startTransfer();
    } else if (verb == "QUIT") {
        send("221 bye\r\n");
        m_client->disconnectFromHost();
    } else if (verb == "CWD" || verb == "MKD" || verb == "RMD" || verb == "DELE") {
        send("250 ok\r\n");
    } else {
        send("502 not implemented\r\n");
    }
}

void ScriptedFtpServer::acceptData()
{
    while (QTcpSocket* socket = m_dataListener.nextPendingConnection()) {
        socket->setParent(this);
        m_data = socket;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // Bytes arriving before the STOR command are kept too, so an upload that starts before
            // the command is not lost.
            if (m_pendingTransfer.isEmpty() || m_pendingTransfer == "STOR")
                m_stored += socket->readAll();
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Only the current data connection of a STOR finishes the upload: the rest of its
            // bytes are taken, then 226 is sent.
            if (m_data == socket && m_pendingTransfer == "STOR") {
                m_stored += socket->readAll();
                m_pendingTransfer.clear();
                send("226 stored\r\n");
            }
        });
    }
    startTransfer();
}

void ScriptedFtpServer::startTransfer()
{
    if (m_pendingTransfer.isEmpty() || !m_data)
        return;
    send("150 opening data connection\r\n");
    if (m_pendingTransfer == "STOR")
        return; // the client writes, then closes; see acceptData
    m_outgoing = m_pendingTransfer == "LIST" ? m_listing : m_file;
    m_pendingTransfer.clear();
    if (m_replyFirst) {
        // Ceiling division: 10 bytes in 4 chunks gives size 3 and pieces 3, 3, 3, 1; an empty
        // payload still gets size 1.
        m_chunkSize = qMax(1, (m_outgoing.size() + m_chunks - 1) / m_chunks);
        send("226 transfer complete\r\n");
        sendChunk();
        return;
    }
    m_data->write(m_outgoing);
    m_outgoing.clear();
    m_data->disconnectFromHost();
    // In the default mode the 226 follows 20 ms after the data has been queued and the close
    // requested.
    QTimer::singleShot(20, this, [this] { send("226 transfer complete\r\n"); });
}

void ScriptedFtpServer::sendChunk()
{
    if (!m_data)
        return;
    // An empty remainder ends the transfer by closing the data connection; otherwise each call
    // sends one piece and schedules the next after m_chunkDelay.
    if (m_outgoing.isEmpty()) {
        m_data->disconnectFromHost();
        return;
    }
    m_data->write(m_outgoing.left(m_chunkSize));
    m_outgoing.remove(0, m_chunkSize);
    QTimer::singleShot(m_chunkDelay, this, &ScriptedFtpServer::sendChunk);
}

#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

class QTcpSocket;

// A TCP listener on 127.0.0.1 that accepts connections and never says a word, for
// time-outs; in DropOnAccept mode it closes every connection as soon as it is accepted
// (a server that drops the line). It works in the thread that owns it, so that thread must
// handle events (as a blocking FTP wait in the same thread does).
class SilentTcpServer : public QObject
{
    Q_OBJECT
public:
    enum Mode { Silent, DropOnAccept };

    explicit SilentTcpServer(Mode mode = Silent, QObject* parent = nullptr);
    bool start();
    quint16 port() const { return m_server.serverPort(); }
    QString portText() const { return QString::number(port()); }
    int connectionCount() const { return m_accepted; }

private:
    void acceptPending();

    QTcpServer m_server;
    Mode m_mode;
    int m_accepted = 0;
    QList<QPointer<QTcpSocket>> m_sockets;
};

// A small FTP server with canned answers, for replies a real server does not give on
// demand: DOS listings, multi-line replies, a final reply that arrives before the data ends.
// One control connection at a time; passive mode only; lives in the owning thread.
//
// Default answers: greeting "220 scripted server", USER 331, PASS 230, TYPE 200, CWD/MKD/
// RMD/DELE 250, QUIT 221; LIST and RETR send listing() / file() on the data connection,
// STOR stores what arrives in stored(). setReply(verb, text) replaces the answer to a verb
// (text with its CRLFs, several lines allowed; for LIST, RETR and STOR it replaces the
// transfer and no data connection is used).
class ScriptedFtpServer : public QObject
{
    Q_OBJECT
public:
    explicit ScriptedFtpServer(QObject* parent = nullptr);
    bool start();
    quint16 port() const { return m_control.serverPort(); }
    QString portText() const { return QString::number(port()); }

    void setGreeting(const QByteArray& text) { m_greeting = text; }
    void setReply(const QByteArray& verb, const QByteArray& text) { m_replies.insert(verb, text); }
    // Answers `verb` only after `ms` milliseconds (an empty setReply text never answers).
    void setDelay(const QByteArray& verb, int ms) { m_delays.insert(verb, ms); }
    void setListing(const QByteArray& bytes) { m_listing = bytes; }
    void setFile(const QByteArray& bytes) { m_file = bytes; }
    // Sends "150" and "226" first, then the data in `chunks` pieces `delayMs` apart, then
    // closes the data connection.
    void setFinalReplyBeforeData(bool on, int chunks = 4, int delayMs = 30);

    QList<QByteArray> commands() const { return m_commands; } // every line received, PASS included
    QByteArray stored() const { return m_stored; }

private:
    void acceptControl();
    void readControl();
    void handleCommand(const QByteArray& line);
    void answer(const QByteArray& verb);
    void acceptData();
    void startTransfer();
    void sendChunk();
    void send(const QByteArray& text);

    QTcpServer m_control;
    QTcpServer m_dataListener;
    QPointer<QTcpSocket> m_client;
    QPointer<QTcpSocket> m_data;
    QByteArray m_input;
    QByteArray m_greeting = "220 scripted server\r\n";
    QHash<QByteArray, QByteArray> m_replies;
    QHash<QByteArray, int> m_delays;
    QByteArray m_listing;
    QByteArray m_file;
    QByteArray m_stored;
    QList<QByteArray> m_commands;
    QByteArray m_pendingTransfer; // LIST, RETR or STOR waiting for the data connection
    QByteArray m_outgoing;
    bool m_replyFirst = false;
    int m_chunks = 4;
    int m_chunkDelay = 30;
    int m_chunkSize = 1;
};

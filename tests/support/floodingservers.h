#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>

#include <functional>

class QTcpSocket;

// Sends bytes on a socket without end, as fast as the peer takes them (or `chunk` bytes every
// `intervalMs` ms), until the peer closes the connection; `next` makes each piece. The socket's
// own buffer never holds much more than one piece: a piece is written only when what was
// written before has gone to the system.
class Flood : public QObject
{
    Q_OBJECT
public:
    Flood(QTcpSocket* socket, std::function<QByteArray()> next, int intervalMs = 0,
          QObject* parent = nullptr);
    // Bytes handed to the socket so far.
    qint64 sent() const { return m_sent; }
    bool endedByPeer() const { return m_endedByPeer; }

signals:
    // The peer closed the connection (or reset it).
    void ended();

private:
    void pump();
    void peerGone();

    QPointer<QTcpSocket> m_socket;
    std::function<QByteArray()> m_next;
    QTimer m_pace;
    qint64 m_sent = 0;
    bool m_endedByPeer = false;
};

// An FTP server on 127.0.0.1 that serves a tree of files held in memory, for runs against a
// server that misbehaves for one path. One session at a time (a new login replaces the old
// one); passive mode only; lives in the owning thread, which must handle events.
//
// Paths are relative to the root and use "/" ("org/country/country"); directories exist as
// the folders of the files added, or by addDir. Listings are in the Unix form. Answers: USER
// 331, PASS 230, TYPE 200, CWD 250 or 550, PWD 257, QUIT 221, RETR/LIST 150 then 226 once the
// data connection has closed; a missing file or directory 550.
//
// setFlood(path, kind) makes the server misbehave at `path` (a "*" in it stands for any part of
// a name) until clearFlood():
//   EndlessFile         RETR of the file sends day-log lines without end;
//   HugeFile            the file is listed with HugeFileSize bytes, and RETR sends without end;
//   EndlessListing      LIST of the directory sends valid file entries without end;
//   EndlessListingLine  LIST of the directory sends one line that never ends;
//   EndlessReplyLine    CWD into the directory is answered by a line that never ends;
//   EndlessReplyLines   CWD into the directory is answered by a reply of lines without end.
// When the client closes the connection of a flood, the flood stops (floodsEnded() counts it),
// and a data flood is answered "426 Transfer aborted." on the control connection, unless
// setOwesFinalReply() makes the server keep that reply to itself.
class FloodingFtpServer : public QObject
{
    Q_OBJECT
public:
    enum FloodKind { EndlessFile, HugeFile, EndlessListing, EndlessListingLine, EndlessReplyLine, EndlessReplyLines };
    static constexpr qint64 HugeFileSize = Q_INT64_C(2147483648);

    explicit FloodingFtpServer(QObject* parent = nullptr);
    bool start();
    quint16 port() const { return m_control.serverPort(); }
    QString portText() const { return QString::number(port()); }

    void addFile(const QByteArray& path, const QByteArray& content);
    void addDir(const QByteArray& path);
    QByteArray file(const QByteArray& path) const { return m_files.value(path); }

    // `intervalMs` > 0: the flood sends one piece of 1 KiB that often instead of at full speed.
    void setFlood(const QByteArray& path, FloodKind kind, int intervalMs = 0);
    void clearFlood() { m_floodPath.clear(); }
    // `on`: a data flood that the client ended is never answered; the session stays silent.
    void setOwesFinalReply(bool on) { m_owesFinalReply = on; }

    // Floods that the client ended by closing their connection.
    int floodsEnded() const { return m_floodsEnded; }
    // Bytes that floods sent so far.
    qint64 floodBytes() const;
    // Every command line received, PASS included.
    QList<QByteArray> commands() const { return m_commands; }
    int sessions() const { return m_sessions; }

private:
    void acceptControl();
    void readControl();
    void handleCommand(const QByteArray& line);
    void acceptData();
    void startTransfer();
    void send(const QByteArray& text);
    // The normalised path of `argument` (absolute, or relative to the current directory);
    // false when it climbs above the root.
    bool resolve(const QByteArray& argument, QByteArray* path) const;
    bool isDir(const QByteArray& path) const;
    QByteArray listing(const QByteArray& dir) const;
    bool floods(const QByteArray& path, FloodKind kind) const;
    void startFlood(QTcpSocket* socket, std::function<QByteArray()> next, bool onData);

    QTcpServer m_control;
    QTcpServer m_dataListener;
    QPointer<QTcpSocket> m_client;
    QPointer<QTcpSocket> m_data;
    QByteArray m_input;
    QByteArray m_cwd;
    QMap<QByteArray, QByteArray> m_files;
    QSet<QByteArray> m_dirs;
    QByteArray m_floodPath;
    FloodKind m_floodKind = EndlessFile;
    int m_floodInterval = 0;
    bool m_owesFinalReply = false;
    QByteArray m_pendingVerb;   // RETR or LIST waiting for the data connection
    QByteArray m_pendingPath;
    QList<QPointer<Flood>> m_floods;
    qint64 m_endedFloodBytes = 0;
    int m_floodsEnded = 0;
    int m_sessions = 0;
    QList<QByteArray> m_commands;
};

// An HTTP server on 127.0.0.1 whose every answer misbehaves: Endless sends "200 OK" and a body
// without end (an update list's lines, over and over); Silent reads the request and never
// answers. Lives in the owning thread.
class FloodingHttpServer : public QObject
{
    Q_OBJECT
public:
    enum Mode { Endless, Silent };
    explicit FloodingHttpServer(Mode mode, QObject* parent = nullptr);
    bool start();
    QUrl url(const QString& path) const;
    int requests() const { return m_requests; }
    // Connections that the client closed.
    int closedByClient() const { return m_closedByClient; }
    qint64 sent() const;

private:
    void acceptPending();

    QTcpServer m_server;
    Mode m_mode;
    int m_requests = 0;
    int m_closedByClient = 0;
    QList<QPointer<Flood>> m_floods;
    qint64 m_endedBytes = 0;
};

#pragma once

#include "ftpurlinfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QIODevice;
class QTcpSocket;
class QTimer;

// An asynchronous FTP client on QTcpSocket.
//
// Every call queues one command and returns its id at once; the commands run one after the
// other in the calling thread's event loop. Each command reports commandStarted(id) and
// commandFinished(id, error); when the queue runs empty, done(error) follows. A command that
// fails drops every command queued after it (no signals for those) and done(true) follows.
//
// Transfers use passive mode (EPSV on IPv6, PASV otherwise) and binary type. A download or a
// listing ends only when the server's final reply has arrived and the data connection has
// closed with every byte read, whichever comes last. A transfer whose data connection ended
// with an error fails, whatever the server's final reply says. A reset of the data connection
// looks like its normal end to the socket, so a download that knows its size checks it. A
// listing whose final reply says that the server cut it short ("226 Output truncated to 10000
// matches") fails as well, once every entry that came has been reported.
//
// Names travel byte for byte: a name from a listing can be sent back unchanged, whatever
// code page the server uses (both directions are Latin-1). A name holding a line break or a
// zero character is refused, since it would end the command line early.
//
// errorString() is the failed command's prefix ("Login failed:\n%1", "Downloading file
// failed:\n%1", ...) followed by the server's reply text or the socket error; other parts of
// the program compare these texts, so they are fixed and not translated. The password never
// appears in a text. Data connections go to the address of the control connection; the
// address inside a passive reply is ignored, so a server behind address translation works.
//
// What the client holds for a peer is bounded, whatever the peer sends: a download by the
// ceiling of its command, a listing by a number of lines and a line length, a control reply by
// a line length and a whole length. A transfer past its ceiling is ended at once: its data
// connection is closed, nothing of it is kept for read() (a device keeps what it was given,
// never the byte past the ceiling), and the command fails with the error
// ReplyTooLarge once the server has answered the transfer, so the session goes on. A control
// reply past its ceiling leaves the session unusable: the connection is dropped and the
// running command fails with the same error. A transfer that the client ended (past its
// ceiling, or cut by its caller) whose final reply has not come CutReplyWait ms later gives the
// session up as well: the connection is dropped, the command fails with its error and the
// queue is dropped, so that nothing waits behind a reply that may never come. A download that
// its listing gives more bytes than its ceiling is not asked for at all: it fails at once with
// ListedTooLarge, since nothing came past a ceiling and the server has shown no flood.
//
// What a failure means is told by the reply code, never by the reply's words: replyCode() is
// the final reply that ended the last command, fileNotFound() the download that the server
// refused with 550.
class FtpClient : public QObject
{
    Q_OBJECT
public:
    enum State { Unconnected = 0, HostLookup = 1, Connecting = 2, Connected = 3, LoggedIn = 4, Closing = 5 };
    Q_ENUM(State)

    enum Error { NoError = 0, UnknownError = 1, HostNotFound = 2, ConnectionRefused = 3, NotConnected = 4,
                 ReplyTooLarge = 5, ListedTooLarge = 6 };
    Q_ENUM(Error)

    enum Command {
        None = 0,
        ConnectToHost = 3,
        Login = 4,
        Close = 5,
        List = 6,
        Cd = 7,
        Get = 8,
        Put = 9,
        Remove = 10,
        Mkdir = 11,
        Rmdir = 12,
        Pwd = 13
    };
    Q_ENUM(Command)

    // Ceilings of what one command may bring (see above). A control reply line is a few dozen
    // bytes and a listing line a few hundred on any real server; a directory of day logs holds
    // one per sensor and day, ten sensors over five years 18,250 entries, but a server may keep
    // the cameras' pictures beside them: two cameras taking two kinds every 10 minutes from 08:00
    // to 22:00 add about 126,000 entries a year, so the ceiling lets through about eight years.
    static constexpr int MaxReplyLineLength = 8 * 1024;
    static constexpr int MaxReplyLength = 64 * 1024;
    static constexpr int MaxListLineLength = 8 * 1024;
    static constexpr int MaxListEntries = 1000000;
    // A real server never reaches a ceiling; one that has sent past them this many times in a
    // session floods whatever it is asked for, and its users give the session up rather than
    // let every further file or listing cost them its ceiling. Only bytes that came past a
    // ceiling count (ReplyTooLarge); a file refused for its listed size (ListedTooLarge) cost
    // nothing.
    static constexpr int MaxOversizedReplies = 2;
    // How long the final reply of a transfer that the client ended may take before the session
    // is given up (ms). A server answers it as soon as it sees the data connection closed.
    static constexpr int CutReplyWait = 5000;
    // The ceiling of a download whose caller names none.
    static constexpr qint64 DefaultMaxFileSize = 64 * 1024 * 1024;

    explicit FtpClient(QObject* parent = nullptr);
    ~FtpClient() override;

    int connectToHost(const QString& host, quint16 port = 21);
    // An empty user logs in as "anonymous".
    int login(const QString& user = QString(), const QString& password = QString());
    int close();
    // An empty directory lists the current one. A listing of more than `maxEntries` lines
    // fails (the entries before stay reported).
    int list(const QString& dir = QString(), int maxEntries = MaxListEntries);
    int cd(const QString& dir);
    // Asks the server for its current directory ("PWD"); once the command has finished without
    // error, workingDirectory() holds the path the server named, byte for byte. A reply that
    // names no path fails the command.
    int pwd();
    QString workingDirectory() const { return m_workingDirectory; }
    // Without a device the bytes are kept for read()/readAll(), announced by readyRead();
    // they are dropped when the next command starts. With an expected size (from a listing),
    // a transfer that brings another number of bytes fails. A file of more than `maxSize`
    // bytes fails, at once when the expected size tells so, else as soon as the byte past the
    // ceiling arrives. The former sends nothing and fails with ListedTooLarge, the latter
    // with ReplyTooLarge.
    int get(const QString& file, QIODevice* device = nullptr, qint64 expectedSize = -1,
            qint64 maxSize = DefaultMaxFileSize);
    int put(const QByteArray& data, const QString& file);
    int remove(const QString& file);
    int mkdir(const QString& dir);
    int rmdir(const QString& dir);

    qint64 bytesAvailable() const;
    qint64 read(char* data, qint64 maxSize);
    QByteArray readAll();

    // The id and kind of the command that runs now (0 and None when none does).
    int currentId() const;
    Command currentCommand() const;
    // True while commands wait behind the current one.
    bool hasPendingCommands() const;
    // Drops the commands queued behind the current one, without signals for them.
    void clearPendingCommands();
    // Ends the running download or listing, for a caller that gave up on it: its data
    // connection is closed and nothing more of it is received or kept for read(). The command
    // fails once the server has answered it (at once when it already has), and unlike other
    // failures it leaves the commands queued behind it in place. Without a running transfer
    // nothing happens.
    void cutTransfer();

    // The most bytes held at once for the peer since construction: download, listing and
    // control reply bytes not yet handed on.
    qint64 peakHeld() const { return m_peakHeld; }
    // Bytes received from the server for the running command since it started, on the control
    // and data connections (0 while none runs): a wait that looks at it tells a transfer that
    // keeps arriving from a silent one.
    qint64 commandBytesReceived() const { return m_running ? m_commandReceived : 0; }
    // The id that the next queued command will get.
    int nextId() const { return m_lastId + 1; }

    // The code of the final reply that ended the last finished command; 0 when it ended
    // without one (the client found the failure itself, or the command needed no reply).
    int replyCode() const { return m_lastReplyCode; }
    // True when the last finished command was a download that the server answered with 550
    // (RFC 959: file unavailable, not found or no access): the server does not have the file,
    // however the reply words it. Other refusals (4xx, a data connection that failed, a
    // transfer ended for its size or its time) are no missing file.
    bool fileNotFound() const { return m_lastFileNotFound; }

    State state() const { return m_state; }
    Error error() const { return m_error; }
    QString errorString() const { return m_errorString; }

public slots:
    // Drops the queued commands and stops the running one: it finishes with an error, and
    // since the server may still be busy with it, the connection is closed. Without a
    // running command only the queue is dropped.
    void abort();

signals:
    void stateChanged(int state);
    void listInfo(const FtpUrlInfo& info);
    void readyRead();
    void dataTransferProgress(qint64 done, qint64 total);
    void commandStarted(int id);
    void commandFinished(int id, bool error);
    void done(bool error);

private slots:
    void startNextCommand();
    void finishAborted();

    void controlHostFound();
    void controlConnected();
    void controlReadyRead();
    void controlDisconnected();
    void controlError();

    void dataConnected();
    void dataReadyRead();
    void dataBytesWritten(qint64 bytes);
    void dataDisconnected();
    void dataError();

private:
    struct PendingCommand {
        int id = 0;
        Command type = None;
        QString argument;     // path, host or user name
        QString password;
        QByteArray payload;   // bytes to upload
        QPointer<QIODevice> device;
        qint64 expectedSize = -1;   // bytes a download must bring, -1 when unknown
        qint64 maxSize = -1;        // ceiling of a download's bytes or a listing's lines
        quint16 port = 0;
    };

    // Where the running command stands.
    enum Step {
        Idle,
        AwaitConnection,  // socket connecting, then the greeting
        AwaitReply,       // a simple command line was sent
        AwaitDataAddress, // PASV/EPSV sent
        AwaitDataConnect, // data socket connecting
        AwaitTransfer     // transfer command sent, reply and data pending
    };

    int addCommand(PendingCommand command);
    int addCommand(Command type, const QString &argument);
    void finishCommand(bool failed, const QString& text = QString(), Error code = UnknownError);
    void setState(State state);
    void sendLine(const QByteArray& line);
    void sendNextLine();
    void handleReplies();
    void handleReply(int code, const QString& text);
    void handleDataAddress(int code, const QString& text);
    void openDataConnection(quint16 port);
    void transferFinishedIfComplete();
    // True while the command `id` runs and its transfer was neither aborted nor ended.
    bool isTransferRunning(int id) const;
    void readDataSocket();
    void parseListLines(bool flushAll);
    // The moment against which the running listing's dates without a year are read.
    const QDateTime& listStart();
    void closeDataSocket();
    void dropControlConnection();
    // Ends the running transfer as cut off; the command fails with `text` and `code`.
    void endTransfer(const QString& text, Error code, bool keepQueue);
    // Fails the transfer that was ended, with the reason endTransfer() gave.
    void finishCutTransfer();
    // The final reply of an ended transfer did not come in time: the session is given up.
    void cutReplyMissing();
    void noteHeld();
    QString errorPrefix(Command type) const;
    static bool isSafeArgument(const QString& argument);

    QTcpSocket* m_control = nullptr;
    QTcpSocket* m_data = nullptr;
    QList<PendingCommand> m_queue;  // the first one runs when m_running is true
    int m_lastId = 0;
    bool m_running = false;
    bool m_startScheduled = false;
    bool m_aborted = false;

    Step m_step = Idle;
    QList<QByteArray> m_lines;       // command lines still to send for the running command
    QByteArray m_currentLine;        // the line whose reply is awaited (without CRLF)
    QByteArray m_transferLine;       // LIST/RETR/STOR line sent once the data socket connects
    bool m_replyDone = false;        // final reply of the transfer arrived
    bool m_dataDone = false;         // data connection closed and drained
    QString m_dataErrorText;
    QString m_shortListingText;      // final reply of a listing that the server cut short
    QString m_cutText;               // why the running transfer was ended; empty when it was not
    Error m_cutError = UnknownError;
    bool m_cutKeepsQueue = false;
    qint64 m_listLines = 0;          // lines of the running listing
    QDateTime m_listStart;
    qint64 m_peakHeld = 0;
    qint64 m_transferred = 0;
    qint64 m_uploadTotal = 0;
    bool m_uploadStarted = false;
    bool m_binaryType = false;       // the server accepted "TYPE I" on this control connection
    int m_replyCode = 0;             // last final reply of the running command
    int m_transferReplyCode = 0;     // final reply to its transfer line
    int m_lastReplyCode = 0;         // of the last finished command
    bool m_lastFileNotFound = false;
    qint64 m_commandReceived = 0;    // by the running command
    QTimer* m_cutReplyTimer = nullptr;

    QByteArray m_replyBuffer;        // control bytes not yet forming a whole reply
    QByteArray m_listBuffer;         // listing bytes not yet forming a whole line
    QByteArray m_buffer;             // downloaded bytes kept for read()
    QString m_host;
    QString m_workingDirectory;      // the path of the last answer to PWD

    State m_state = Unconnected;
    Error m_error = NoError;
    QString m_errorString;
};

// What a blocking wait has heard of the commands it waits for: the command `firstId` and those
// queued after it. A command that runs before them (a transfer that an earlier wait gave up on
// and whose end is still owed) is not theirs, and the bytes it still receives are no sign of
// life of the wait's own commands. The start of one of them counts as news as well, so that a
// command's silence is measured from its start, not from the end of what ran before it.
class FtpCommandProgress
{
public:
    explicit FtpCommandProgress(int firstId) : m_firstId(firstId) {}
    // True when one of the commands started or received bytes since the last call.
    bool advanced(const FtpClient* client);

private:
    int m_firstId;
    int m_seenId = 0;
    qint64 m_seenBytes = 0;
};

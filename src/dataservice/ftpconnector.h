#pragma once

#include "ftpurlinfo.h"

#include <QAtomicInt>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class FtpClient;

// One FTP connection used through blocking calls.
//
// Each call queues one command (connecting queues the connection and the login together)
// and then waits in the calling thread, handling that thread's events, until the connection
// reports its commands done, the wait runs out or cancel() is called. The wait measures
// silence: every byte that arrives for its own command starts it again, so a long listing or
// download that keeps arriving is not ended by it, while bytes that still come for an earlier
// command (one whose wait ran out) do not count. What keeps arriving is bounded by the
// ceilings below and by MaxWaitFactor: no wait lasts longer than that many time-outs (10
// minutes with the default), so a server that trickles a byte now and then is ended as well.
// Between events the wait sleeps in the thread's event dispatcher; a short timer wakes it to
// look at the cancel flag and the clock, so no processor time is burnt while the server is
// slow.
//
// serverResponse() tells how the last wait ended: "all_right", the connection's error text
// (such as "Login failed:\nLogin or password incorrect!"), or "timeout expired". A wait that
// runs out or is cancelled does not stop the command: it stays queued, and the next command
// runs once it has ended. Only a download or listing that runs out of time is ended then: it
// receives nothing more and fails once the server has answered it, without taking the next
// command with it, so a transfer that trickles costs one wait, not one for every command
// queued behind it.
//
// When the connection ended a transfer itself (past its ceiling, or when its wait ran out) and
// the server does not answer it within a short while, the connection gives the session up
// (FtpClient::CutReplyWait): sessionLost() is then true and every further command fails at
// once, rather than each waiting behind a reply that never comes.
//
// A download brings at most its ceiling (MaxFileSize unless the caller names one); a listing and
// the server's replies are bounded by the connection (FtpClient). A reply past its ceiling fails
// its command with nothing of it kept, and is counted (oversizedReplies). A download or listing
// that still keeps arriving when its longest wait runs out has gone past the ceiling of time in
// the same way. A server that sends past a ceiling, of size or of time,
// FtpClient::MaxOversizedReplies times in one session floods or trickles whatever it is asked
// for: the session is given up then, as if the server had dropped it (sessionLost()). A download
// refused for the size its listing gave is not asked for: it fails, but counts for neither.
// A caller that walks a whole tree can also bound the waits that run out (limitWaitsRunOut()):
// at the last one the server is given up in the same way, whichever session it falls in, so a
// server that stays silent on every file costs a bounded number of waits, not one a file.
//
// stateFTP(0) is emitted when a wait starts, stateFTP(1) when it ends because the connection
// reported done. Used only by the thread that connected; cancel() may be called from any thread.
class FtpConnector : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultTimeout = 20000; // ms of silence a command may take; downloads get four times that
    // The longest wait, in time-outs, however much keeps arriving.
    static constexpr int MaxWaitFactor = 30;
    // Ceiling of a download: the files a synchronisation run fetches (level names, "devices",
    // status files, day logs) take a few kilobytes; a day log of a whole day about 2.6 KB.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;
    // serverResponse() after a wait that ran out.
    static constexpr char TimeoutStatus[] = "timeout expired";

    explicit FtpConnector(QObject* parent = nullptr);
    ~FtpConnector() override;

    void setHost(const QString& host);
    void setLogin(const QString& login);
    void setPassword(const QString& password);
    // Decimal text; anything that is not a number gives port 0.
    void setPort(const QString& port);
    // True for a port from 1 to 65535; connectToHost() refuses any other at once.
    bool hasValidPort() const { return isValidPort(m_port); }
    static bool isValidPort(quint32 port) { return port >= 1 && port <= 65535; }
    // The decimal port text as a valid port; false for anything else (not a number, 0, or
    // beyond 65535).
    static bool isValidPort(const QString& port);

    // Time-out of a command in ms, counted from the last byte received; a download waits four
    // times as long. No wait lasts longer than MaxWaitFactor times `ms`.
    void setTimeout(int ms);
    int timeout() const { return m_timeout; }
    // How often a wait looks at the cancel flag and the clock while no event arrives.
    void setPollInterval(int ms);

    quint32 port() const { return m_port; }

    // Opens a new connection and logs in. A connection made earlier is not closed here:
    // callers close() before they connect again. With a port outside 1-65535 it fails at
    // once, without a connection, a wait or a state, with a "Connecting to host failed:" text.
    bool connectToHost();
    // Aborts the running command, closes and forgets the connection, if any.
    void close();

    bool cd(const QString& dir);
    // Asks the server where the session is ("PWD"): the path it names, byte for byte; empty
    // when the command failed or the reply names no path.
    QString currentDirectory();
    bool mkdir(const QString& dir);
    bool rmdir(const QString& dir);
    bool remove(const QString& file);
    bool put(const QByteArray& data, const QString& file);
    // The whole file. After a time-out the result is empty and *timedOut is true; after a
    // failure it is empty too, never the part that arrived. With an expected size (the one
    // the listing gave), a transfer of another size fails; a file larger than `maxSize` fails
    // (without a transfer when the expected size tells so). A download whose wait ran out is
    // cut and its end awaited (at most FtpClient::CutReplyWait): a session that the server
    // loses over it is lost when get() returns, not in the middle of the next command.
    QByteArray get(const QString& file, bool* timedOut = nullptr, qint64 expectedSize = -1,
                   qint64 maxSize = MaxFileSize);
    // One text per entry: the name, a backslash and the size in bytes, in the server's order.
    // A symbolic link's entry ends at the backslash: the size the server gives is the link's
    // own, not that of the file it points to.
    // An empty dir lists the current directory. A listing whose wait runs out is ended as a
    // download is; entries of an earlier listing still under way are not mixed in.
    // *ok tells a listing that the server completed (perhaps empty) from one that failed,
    // timed out or was cancelled; the latter gives what arrived before, usually nothing. A
    // listing that the server says it cut short is not complete either: it gives every entry
    // the server sent.
    QStringList list(const QString& dir = QString(), bool* ok = nullptr);
    // The name of an entry of list(): the text before its last backslash, since the size
    // follows that one and a name may hold a backslash of its own.
    static QString entryName(const QString& entry);
    // The size an entry of list() gives; -1 when it gives none.
    static qint64 entrySize(const QString& entry);

    QString serverResponse() const { return m_status; }
    // True when the last download failed because the server does not have the file (it
    // answered 550, whatever its words); false after every other outcome.
    bool fileNotFound() const { return m_fileNotFound; }

    // Ends the waiting command's wait at its next turn (from any thread). A cancel raised
    // while nothing waits makes the next command fail after one turn of its wait.
    void cancel();

    // The wait shared by every command: true when it ran out.
    bool waitForDone(int timeoutMs);

    // After a command whose wait ran out: waits once more, as long as a command may take, for
    // the answer of what is still under way. True when it then ended without error; false when
    // it failed (serverResponse() tells why), the wait ran out again or was cancelled.
    bool finishPending();
    // True when the last wait ended because the connection reported its commands done.
    bool lastCommandAnswered() const { return m_done; }

    // True while a connection object exists (made by connectToHost, gone after close).
    bool hasConnection() const { return m_ftp != nullptr; }
    // True when the connection exists but its server is gone (it dropped the line, or the
    // login never came about) or the session was given up for what the server sent past its
    // ceilings: every further command fails at once.
    bool sessionLost() const;
    // True when the session was given up for what the server sent past its ceilings of size or
    // time (FtpClient::MaxOversizedReplies): a new login would meet the same flood. A session that
    // the server dropped, or that ended over an answer it owed, is lost but not given up.
    bool sessionGivenUp() const { return m_ftp && m_givenUp; }

    // From now on, the `waits`-th wait that runs out, in this session or a later one, gives
    // the server up (sessionGivenUp()), and a new session is given up at once. A bound starts
    // the count afresh; 0 lifts the bound and keeps the count.
    void limitWaitsRunOut(int waits);
    // Waits that ran out since the last bound was set (since construction without one).
    int waitsRunOut() const { return m_waitsRunOut; }

    // Commands that failed since construction because the server sent more than their ceiling
    // (a download refused for its listed size is none of them).
    int oversizedReplies() const { return m_oversizedReplies; }
    // The most bytes that a connection of this client held at once for its server.
    qint64 peakHeld() const;

signals:
    void stateFTP(int state);

public slots:
    void done(bool error);
    void listInfo(const FtpUrlInfo& urlInfo);

private:
    bool beginCommand();
    bool runPlainCommand();
    // After the wait for the download or listing `id` ran out: ends it, or drops it when it is
    // still queued behind an earlier command.
    void endTimedOutTransfer(int id);
    // Counts a transfer past a ceiling on this session; gives the session up at
    // FtpClient::MaxOversizedReplies.
    void notePastCeiling();
    bool waitBoundReached() const;
    // Handles events until the connection has ended the cut transfer `id`, or a cancel comes
    // (left raised for the wait that follows).
    void awaitCutTransfer(int id);

    FtpClient* m_ftp = nullptr;
    bool m_done = false;
    bool m_error = true;
    bool m_fileNotFound = false;
    QAtomicInt m_cancel{0};
    QString m_password;
    QString m_login;
    QString m_host;
    quint32 m_port = 21;
    QStringList m_listing;
    int m_listId = 0; // the client's id of the listing whose entries are collected
    int m_waitFrom = 0; // the client's id of the first command the wait is for
    int m_timeout = DefaultTimeout;
    int m_pollInterval = 50;
    QString m_status;
    int m_oversizedReplies = 0;
    // Transfers of this session that went past a ceiling: of size, or of time (still arriving
    // when their longest wait ran out).
    int m_sessionPastCeiling = 0;
    bool m_givenUp = false;     // the session reached FtpClient::MaxOversizedReplies or the waits' bound
    int m_waitsRunOut = 0;
    int m_maxWaitsRunOut = 0;   // 0: no bound
    bool m_waitedLongest = false; // the last wait that ran out took the longest wait
    qint64 m_peakHeld = 0; // of the connections closed so far
};

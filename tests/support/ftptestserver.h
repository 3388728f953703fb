#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real FTP server for tests: the system's Python FTP server library serving a scratch
// folder on 127.0.0.1 at a free port (tests/support/ftpserver.py).
//
// Three logins exist from the start, all with the password FtpTestServer::password():
//   fullUser()     every right
//   readOnlyUser() list and download only ("elr")
//   noStoreUser()  list, download and create directories, no upload or delete ("elrm")
// A refused login is answered "Login or password incorrect!" at once; a download of a missing
// file "550 File not found." (or in the library's own words, see useOwnWording()).
//
// Build the folder with the helpers (paths are relative to the served root; raw byte paths
// allow names in any code page) before or after start(); the server reads the disk live.
//
//     FtpTestServer server;
//     server.writeFile("org/organization", "...");
//     QVERIFY2(server.start(), qPrintable(server.errorString()));
//     connector.setPort(server.portText());
class FtpTestServer
{
public:
    FtpTestServer();
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    static QString password() { return QStringLiteral("secret"); }
    static QString fullUser() { return QStringLiteral("full"); }
    static QString readOnlyUser() { return QStringLiteral("reader"); }
    static QString noStoreUser() { return QStringLiteral("maker"); }

    // Adds a login before start(); `home` is a folder below the root (the root when empty).
    void addUser(const QString& name, const QString& password, const QString& perms,
                 const QString& home = QString());

    // Before start(): the first command `verb` ("CWD", "RETR", ...) whose argument's last path
    // component matches `pattern` (shell wildcards) is carried out only after `ms` milliseconds;
    // the connection sends nothing meanwhile.
    void addLateCommand(const QString& verb, const QString& pattern, int ms);
    // Before start(): the first download whose file name matches `pattern` sends only its
    // first `bytes` bytes, then resets the data connection (`reset`) or closes it as usual;
    // either way the server then answers "226 Transfer complete.".
    void addCutTransfer(const QString& pattern, int bytes, bool reset);
    // Before start(): at the first command `verb` whose argument's last path component matches
    // `pattern` the server drops the control connection without a reply.
    void addDroppedCommand(const QString& verb, const QString& pattern);
    // Before start(): CWD resolves symbolic links, as a server that changes its process's
    // directory: "CWD .." from a link leads to the parent of the link's real folder.
    void resolveLinksOnCwd() { m_faults << QStringLiteral("--real-cwd"); }
    // Before start(): the argument of LIST is read as pure-ftpd and vsftpd read it, split at
    // blanks into options (words beginning with "-") and shell patterns; a matching directory is
    // listed with its entries, no pattern lists the current directory.
    void readListArgumentsAsPatterns() { m_faults << QStringLiteral("--list-patterns"); }
    // Before start(): a listing of more than `entries` entries is cut there, and its final reply
    // says so as pure-ftpd does: "226-Options: -l", "226 Output truncated to <entries> matches".
    void setListingLimit(int entries) { m_faults << QStringLiteral("--list-limit") << QString::number(entries); }
    // Before start(): missing files are answered in the server library's own words
    // ("550 No such file or directory.") instead of "550 File not found.".
    void useOwnWording();
    // Before start(): listings and downloads go at `bytesPerSecond` on average, in bursts of
    // about twice that with pauses of about two seconds between them.
    void setThrottle(int bytesPerSecond);
    // Before start(): every listing of a folder whose name matches `pattern` (shell wildcards)
    // crawls, one byte every `ms` milliseconds.
    void trickleListing(const QString& pattern, int ms)
    {
        m_faults << QStringLiteral("--trickle-list") << QStringLiteral("%1:%2").arg(pattern).arg(ms);
    }
    // Before start(): every download of a file whose name matches `pattern` crawls alike.
    void trickleDownloads(const QString& pattern, int ms)
    {
        m_faults << QStringLiteral("--trickle-file") << QStringLiteral("%1:%2").arg(pattern).arg(ms);
    }
    // Before start(): the whole server falls silent for `ms` milliseconds, on every connection,
    // before it lists a folder whose name matches `pattern` (every time), as a server reading a
    // huge folder from slow storage; an ABOR or a login meanwhile is answered after it.
    void silenceBeforeListing(const QString& pattern, int ms)
    {
        m_faults << QStringLiteral("--silent-list") << QStringLiteral("%1:%2").arg(pattern).arg(ms);
    }
    // Before start(): every change into a folder whose name matches `pattern` (shell wildcards)
    // is answered only after `ms` milliseconds, every time, as a server that enters folders
    // on slow storage; that connection sends nothing meanwhile, the others are served.
    void silenceBeforeEntering(const QString& pattern, int ms)
    {
        m_faults << QStringLiteral("--slow-cwd") << QStringLiteral("%1:%2").arg(pattern).arg(ms);
    }
    // Before start(): a download of a file whose mode grants no reading is refused with the
    // library's own "550 Permission denied.", as by a server that does not run as root; the
    // file is still listed. Its mode given back (QFile::setPermissions on localPath()), it is
    // sent again.
    void refuseUnreadableFiles() { m_faults << QStringLiteral("--refuse-unreadable"); }
    // Before start(): the first `allowed` changes into a folder whose name matches `pattern`
    // succeed, every later one is refused with 550, as if the folder went away in between.
    void refuseLaterChanges(const QString& pattern, int allowed)
    {
        m_faults << QStringLiteral("--refuse-cwd") << QStringLiteral("%1:%2").arg(pattern).arg(allowed);
    }
    // Before start(): every folder is listed in the reverse of the order the library gives
    // (it sorts the names).
    void reverseListings() { m_faults << QStringLiteral("--list-reverse"); }
    // Before start(): the login `user` starts in `folder` (a path below its home as the server
    // names it, such as "/srv/data"), which PWD then names.
    void setLoginFolder(const QString& user, const QString& folder)
    {
        m_faults << QStringLiteral("--login-folder") << user + QLatin1Char(':') + folder;
    }

    bool start();
    void stop();
    bool isRunning() const;
    QString errorString() const { return m_error; }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_port; }
    QString portText() const { return QString::number(m_port); }

    QString rootPath() const;
    QString localPath(const QString& relativePath) const;

    bool makeDir(const QByteArray& relativePath);
    // A symbolic link at `relativePath` to `target` (as the link holds it, relative to the link's
    // folder or absolute).
    bool makeLink(const QByteArray& relativePath, const QByteArray& target);
    bool makeDir(const QString& relativePath);
    bool writeFile(const QByteArray& relativePath, const QByteArray& data);
    bool writeFile(const QString& relativePath, const QByteArray& data);
    QByteArray readFile(const QByteArray& relativePath, bool* ok = nullptr) const;
    QByteArray readFile(const QString& relativePath, bool* ok = nullptr) const;
    bool exists(const QByteArray& relativePath) const;
    bool exists(const QString& relativePath) const;
    // Removes a file, or a folder with everything in it, by its raw byte path.
    bool removeTree(const QByteArray& relativePath);

    // Literal paths are taken as raw bytes.
    bool makeDir(const char* relativePath) { return makeDir(QByteArray(relativePath)); }
    bool writeFile(const char* relativePath, const QByteArray& data) { return writeFile(QByteArray(relativePath), data); }
    QByteArray readFile(const char* relativePath, bool* ok = nullptr) const { return readFile(QByteArray(relativePath), ok); }
    bool exists(const char* relativePath) const { return exists(QByteArray(relativePath)); }

private:
    QByteArray rawPath(const QByteArray& relativePath) const;

    QTemporaryDir m_root;
    QProcess m_process;
    QStringList m_users;
    QStringList m_lateCommands;
    QStringList m_faults; // further command line options of the server
    quint16 m_port = 0;
    QString m_error;
};

#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// An FTP server on 127.0.0.1 whose control connection answers (login, CWD, PASV) while its
// data connections fail, as behind a firewall that blocks the passive ports. It serves a
// small tree of files held in memory; with the fault switched off (Working) it is an
// ordinary server of that tree, so the next run can be made against the same server.
//
// The faults of a transfer's data connection:
//   SilentData      the connection is accepted, "150" is answered and then nothing more
//                   comes, neither data nor a final reply;
//   NothingListens  the passive reply names a port where nothing listens;
//   DroppedData     the connection is accepted and reset when the transfer command arrives,
//                   which is answered "150" and then "426".
// Silent and dropped data concern only the transfers that setFaultScope names; a port where
// nothing listens concerns every transfer, since it is named before the transfer command.
//
// Several control connections may be open at once (one per login); each has its own current
// directory. A download of a missing file is answered "550 File not found.". Lives in the
// owning thread, which must handle events.
class DeadDataFtpServer : public QObject
{
    Q_OBJECT
public:
    enum Fault { Working, SilentData, NothingListens, DroppedData };
    Q_ENUM(Fault)

    explicit DeadDataFtpServer(Fault fault = SilentData, QObject* parent = nullptr);
    ~DeadDataFtpServer() override;

    bool start();
    quint16 port() const { return m_control.serverPort(); }
    QString portText() const { return QString::number(port()); }

    void setFault(Fault fault) { m_fault = fault; }
    Fault fault() const { return m_fault; }
    // The transfers that SilentData and DroppedData spoil: `verbs` among "LIST" and "RETR",
    // and for RETR only the files whose name matches `filePattern` (shell wildcards).
    // Both verbs and every file unless set.
    void setFaultScope(const QList<QByteArray>& verbs, const QString& filePattern = QStringLiteral("*"));

    // A file of the tree, with its parent directories; `path` is relative to the root.
    void addFile(const QString& path, const QByteArray& bytes);
    void addDir(const QString& path);

    // Every command line received on any connection, PASS included.
    QList<QByteArray> commands() const { return m_commands; }
    int commandCount(const QByteArray& verb) const;
    // Control connections accepted so far.
    int logins() const { return m_logins; }
    // Transfers that the fault spoiled.
    int spoiledTransfers() const { return m_spoiled; }

private:
    struct Session;

    void acceptControl();
    void readControl(Session* session);
    void handleCommand(Session* session, const QByteArray& line);
    void acceptData(Session* session);
    void startTransfer(Session* session);
    bool spoils(const QByteArray& verb, const QString& path) const;
    QString resolve(const Session* session, const QString& argument) const;
    QByteArray listingOf(const QString& dir) const;

    QTcpServer m_control;
    Fault m_fault;
    QList<QByteArray> m_faultVerbs { "LIST", "RETR" };
    QString m_filePattern = QStringLiteral("*");
    QHash<QString, QByteArray> m_files; // absolute path -> bytes
    QSet<QString> m_dirs;               // absolute paths, "/" included
    QList<Session*> m_sessions;
    QList<QByteArray> m_commands;
    int m_logins = 0;
    int m_spoiled = 0;
};

#pragma once

#include "databaseconnector.h"
#include "entityinfo.h"

#include <QMetaType>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

#include <atomic>

class FtpConnector;
class QNetworkReply;
class QTextCodec;
class QTimer;
class Settings;

// The data service of one thread: every thread that reaches the database or the FTP server
// does so through DataManager objects of its own. Each instance owns one database connector
// with a connection name no other instance ever uses ("dataManager_" + instance number) and
// one blocking FTP client.
//
// Construction creates the database directory, every missing table and the default palette
// rows. An instance belongs to the thread that made it; cancelOperation() is the one call
// another thread may make.
//
// The class is implemented in several files, one per group of operations; each group keeps
// its declarations in its own marked section below:
//   datamanager.cpp   construction, directories, database creation, random numbers, cancel
class DataManager : public QObject
{
    Q_OBJECT

public:
    // Kind of a message for the user; the receiver picks the title and icon by it.
    enum ViewMessage {
        NoIconMessage = 1,      // "Внимание", no icon and no button
        InformationMessage = 3,
        WarningMessage = 4,
        ErrorMessage = 5
    };
    Q_ENUM(ViewMessage)

    explicit DataManager(QObject *parent = nullptr);
    ~DataManager() override;

    // ---- Object, database and FTP client -------------------------------------------------

    DataBaseConnector *dataBaseConnector() const { return m_dataBaseConnector; }
    // The FTP client of the synchronisation steps (its waits can be shortened for tests).
    FtpConnector *ftpConnector() const { return m_ftpConnector; }

    // The process-wide number of this instance (1 for the first) and its connection name.
    quint32 instanceNumber() const { return m_instanceNumber; }
    QString connectionName() const;

    // True once cancelOperation() was called; it stays so for the object's life.
    bool isCancelled() const { return m_stopRequested.load(std::memory_order_acquire); }

    // A pseudo-random whole number from min to max, both included (min <= max), from the
    // calling thread's generator, which every constructor re-seeds.
    static int randomInt(int min, int max);

public slots:
    // Hands the file name and the connection name to the connector and has it create whatever
    // tables, indexes and triggers are missing; the connector's result.
    bool createDatabase(QString databaseName);
    // Creates every missing directory of the path, outermost first; true when the whole path
    // exists afterwards. An empty path is true and touches nothing.
    bool createDirectories(QString dirPath);
    // Raises the stop flags of the FTP client, the connector and this object (any thread).
    void cancelOperation();

    // ---- Counts for the views ---------------------------------------------------------------

    // ---- Employee correction of counts ------------------------------------------------------

    // ---- FTP synchronisation: connection, digest trailer, entities, devices, logs ----------

    // ---- Retail figures for the order table -------------------------------------------------

    // ---- Device notices ---------------------------------------------------------------------

    // ---- FTP connection test ----------------------------------------------------------------

    // ---- Update check over HTTP -------------------------------------------------------------

signals:
    // A text for the user and its kind.
    void message(QString messageText, DataManager::ViewMessage viewMessage);
    // The update notice for the tray.
    void messageToTray(QString header, QString messageText);
    // 0 when an FTP command starts waiting, 1 when it is done (passed on from the FTP client).
    void stateFTP(int state);
    // An entity or sensor found on the server and added to the database.
    void newEntityAdd(QString parentId, EntityInfo info, DataBaseConnector::EntityType entityType);

private:
    std::atomic<bool> m_stopRequested{false};
    DataBaseConnector *m_dataBaseConnector = nullptr;
    FtpConnector *m_ftpConnector = nullptr;
    Settings *m_settings = nullptr;
    QNetworkReply *m_updateReply = nullptr;   // pending reply of the update check
    QNetworkAccessManager m_networkManager;   // used by the update check
    QTextCodec *m_codec = nullptr;            // CP-1251: names in the server's level files
    QTimer *m_updateTimer = nullptr;          // drives the update check
    quint32 m_instanceNumber = 0;
};

Q_DECLARE_METATYPE(DataManager::ViewMessage)

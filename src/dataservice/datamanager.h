#pragma once

#include "databaseconnector.h"
#include "deviceinfo.h"
#include "entityinfo.h"

#include <QMetaType>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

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
//   datamanager_notices.cpp, datamanager_ftptest.cpp, datamanager_update.cpp
//                     device notices, FTP connection test, update check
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
    // (datamanager_notices.cpp) States of the counters for the monitoring window: a counter is
    // not in order when it has delivered no counts for Settings::amountLostDay() days or more,
    // or when it is wireless (9-character address) and its battery is below 15 %.

public:
    // The stored record of one counter with its hierarchy path, the time of its last count
    // (statusDatabase), for wired and video counters the status "OK_dd.MM.yy_hh:mm" of that
    // count, and the verdict (isOk) with its notice text (monitoringMessage).
    DeviceInfo checkDeviceState(const QString &deviceId);
    // checkDeviceState of every counter of one kind (1 wired, 2 wireless, 3 video; any other
    // kind gives none). Lets the thread's events run after each counter and stops early,
    // with the shorter list, once the object is cancelled.
    QList<DeviceInfo> monitorDevices(int kind);
    // "Нет данных за последние N <день|дня|дней>" with the word in the form the number asks for.
    static QString noDataNotice(int days);

public slots:
    // Stores whether the counter's problems are notified; an empty id sets every counter.
    bool setDeviceMonitoring(const QString &deviceId, bool isEnable);

    // ---- FTP connection test ----------------------------------------------------------------
    // (datamanager_ftptest.cpp) Proves that a login may create, write, read and delete on the
    // server: in the login's start directory it removes a test folder left by an earlier test,
    // then creates "TEST_KLT_VISTRELLA", writes, reads back and deletes a file in it and
    // deletes the folder again, on an FTP connection of its own. Blocks while it runs (the
    // thread's events are handled meanwhile) and emits exactly one message(): "Успешное
    // подключение" (information) or the step that failed (error). A call made while a test of
    // this object runs is ignored: it returns false and emits nothing.
    bool testFtpConnection(const QString &host, const QString &port, const QString &login,
                           const QString &password);

private:
    bool m_ftpTestRunning = false;

public slots:

    // ---- Update check over HTTP -------------------------------------------------------------
    // (datamanager_update.cpp) Fetches the list of current versions ("statistics:", "sensor:",
    // "firmware:" lines) from the update server and, when a product is newer than the version
    // built in, emits message() with the list as rich text and then messageToTray() with it
    // as plain text. The list is evaluated once, when the whole reply has arrived.
    //
    // The address of the list is a translated text (each language may name its own server).
    // It can be overridden with setUpdateListUrl() or, for a whole process, with the
    // environment variable VISTRELLA_UPDATE_URL (the tests point it at 127.0.0.1).

    // Starts the update timer (500 ms, one request) when Settings::checkVersion() is on.
    void startVersionCheck();
    // Sends the request; reached through the update timer.
    void slotCheckNewVersion();
    // Evaluates the finished reply that sent the signal and frees it.
    void slotHttpReadyRead();

public:
    // The built-in version of a product as a number: 1 the sensor program, 2 this program,
    // 3 the counters' firmware; 0 for any other kind.
    static double currentVersion(int kind);
    // A version text as one decimal number: the dots removed, one dot after the first
    // character ("3.4.2969" gives 3.42969); 0 for a text that is no number.
    static double versionNumber(const QString &versionText);
    // Address of the update list in effect (override, environment, translated text).
    QUrl updateListUrl() const;
    // Replaces the address of the update list; an empty URL restores the default.
    void setUpdateListUrl(const QUrl &url);
    // True from startVersionCheck() until the reply of its request has been evaluated.
    bool isVersionCheckPending() const;

private:
    void evaluateUpdateList(const QByteArray &list);
    QUrl m_updateListUrl;

public slots:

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

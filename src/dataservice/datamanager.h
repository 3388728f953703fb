#pragma once

#include "databaseconnector.h"
#include "deviceinfo.h"
#include "entityinfo.h"

#include <QHash>
#include <QMetaType>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class CorrectionCache;
class LogImportQueue;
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
//   datamanager_counts.cpp, datamanager_correction.cpp, datamanager_retail.cpp
//                     counts for the views, employee correction, retail figures
//   datamanager_syncsteps.cpp, datamanager_syncdevices.cpp
//                     synchronisation steps: connection, digest trailer, entities, sensors, logs
//   datamanager_walk.cpp
//                     the synchronisation run that walks the server's tree over those steps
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

    // Which database file the object's connector opens: the one the settings name at each of
    // its operations (the views, which follow a switch to another file at once), or the one
    // they named when the object was made, for the object's whole life and for its log import
    // (a synchronisation run: what it fetched belongs to the database it started on).
    enum DatabaseFile { FollowSettings, KeepStartFile };

    explicit DataManager(QObject *parent = nullptr, DatabaseFile databaseFile = FollowSettings);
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
    // (datamanager_counts.cpp) The counts of an entity: the sums over its unlocked counters (a
    // counter asked for by itself counts even when locked), with the employee correction of
    // every object at or below the entity applied at the day, month and year periods to the
    // in, out and average series. Both block until the database has answered; progress comes
    // from the connector's currentDataProgress(). After cancelOperation() the result is
    // incomplete and not to be used.

public:
    // One value per period from the period holding dateFrom; a period without data before the
    // last one with data reads 0 (zeroForMissing) or -1; the vector ends with the last period
    // with data and is empty when there is none, for a period without a table (Days, Week) and
    // for a counter type outside 1..5. Block events (4, 5) read 1 for a period with an event.
    QVector<double> counterData(DataBaseConnector::EntityType type, QString id,
                                DataBaseConnector::DateFormat dateFormat,
                                DataBaseConnector::CounterType counterType, QDateTime dateFrom,
                                QDateTime dateTo, bool zeroForMissing);
    // The same counts cut into runs of consecutive periods with data; each run is corrected
    // over its own dates.
    QVector<CounterSeries> inputOutputData(DataBaseConnector::EntityType type, QString id,
                                           DataBaseConnector::DateFormat dateFormat,
                                           DataBaseConnector::CounterType counterType,
                                           QDateTime dateFrom, QDateTime dateTo);

    // ---- Employee correction of counts ------------------------------------------------------
    // (datamanager_correction.cpp) An object's corrections, each from its start date up to the
    // next one's (the last one for a hundred years), take a number of persons or a percentage
    // off every day's count (rounded, never below 0). A month loses what its days lose, a year
    // what its months lose, both counted on the object's own counters.

public slots:
    // Replaces `data` (one value per period from the period holding dateFrom) with its
    // correction for the object at the Day, Month or Year period and returns a copy; other
    // periods leave it unchanged. Called directly, in the caller's thread.
    QVector<double> correctEmployee(QString objectId, QVector<double> &data, QDateTime dateFrom,
                                    QDateTime dateTo, DataBaseConnector::DateFormat dateFormat,
                                    DataBaseConnector::CounterType counterType);

public:
    // The three steps of correctEmployee, each leaving its input unchanged.
    QVector<double> correctionByDays(QString objectId, QVector<double> data, QDateTime dateFrom,
                                     QDateTime dateTo);
    QVector<double> correctionByMonths(DataBaseConnector::CounterType counterType,
                                       QString objectId, QVector<double> data,
                                       QDateTime dateFrom, QDateTime dateTo);
    QVector<double> correctionByYears(DataBaseConnector::CounterType counterType,
                                      QString objectId, QVector<double> data,
                                      QDateTime dateFrom, QDateTime dateTo);
    // Whether counts of the period and type are corrected at all.
    static bool isCorrected(DataBaseConnector::DateFormat dateFormat,
                            DataBaseConnector::CounterType counterType);

private:
    // The same steps on a cache that one request shares over its objects and runs.
    QVector<double> correctEmployee(CorrectionCache &cache, const QString &objectId,
                                    const QVector<double> &data, const QDateTime &dateFrom,
                                    const QDateTime &dateTo,
                                    DataBaseConnector::DateFormat dateFormat,
                                    DataBaseConnector::CounterType counterType);
    QVector<double> correctionByDays(CorrectionCache &cache, const QString &objectId,
                                     const QVector<double> &data, const QDateTime &dateFrom,
                                     const QDateTime &dateTo);
    QVector<double> correctionByMonths(CorrectionCache &cache,
                                       DataBaseConnector::CounterType counterType,
                                       const QString &objectId, const QVector<double> &data,
                                       const QDateTime &dateFrom, const QDateTime &dateTo);
    QVector<double> correctionByYears(CorrectionCache &cache,
                                      DataBaseConnector::CounterType counterType,
                                      const QString &objectId, const QVector<double> &data,
                                      const QDateTime &dateFrom, const QDateTime &dateTo);

public slots:

    // ---- FTP synchronisation: connection, digest trailer, entities, devices, logs ----------
    // (datamanager_syncsteps.cpp, datamanager_syncdevices.cpp) The steps of a synchronisation
    // run, all on this object's FTP client in the current directory of its connection. Every
    // file of the server ends in one separator byte and the lower-case hexadecimal MD5 digest
    // of everything before it. The server's text files are read as CP-1251. None of the steps
    // shows anything to the user; new entities and sensors are announced by newEntityAdd().

    // Connects and logs in with the FTP settings: up to three attempts, pausing after each
    // failed one (10, 20 and 30 s by default; the stop flag ends a pause at once and closes
    // the client). A refused login, an unknown host or a port outside 1-65535 ends the
    // attempts at once.
    bool connectFtp();
    // Verifies the digest trailer and removes it in place (also when the check fails); false
    // for content too short to hold a trailer, which keeps its bytes.
    bool checkFile(QByteArray &file);

public:
    // First day whose daily logs are fetched, by the Settings::downloadRange() code, counted
    // back from today (or from `today`): 1 one day, 2 three days, 3 a week, 4 two weeks, 5 a
    // month, 6 three months, 8..12 one to five years; every other code has no limit (500
    // years back).
    QDate downloadBeginDate() const;
    static QDate downloadBeginDate(int code, const QDate &today);

    // Pause after the first failed connection attempt; the second and third pauses are two
    // and three times as long.
    void setConnectPauseStep(int ms) { m_connectPauseStep = qMax(0, ms); }
    int connectPauseStep() const { return m_connectPauseStep; }

    // A colour for a new entity or sensor: "#rrggbb" from three randomInt(0, 255) draws, the
    // last one drawn giving red.
    static QString randomColorName();

    // The entity directories of one level in the current directory: the entries that can be
    // entered and hold a file named `levelFileName` ("organization" ... "subject"), in listing
    // order. Returns to the directory it started in, by its absolute path `here` when one is
    // given (a probed entry may be a link, from which ".." leads elsewhere), else with "..";
    // empty when that return fails. Once `here` has been slow to enter (a change into it ran
    // out its wait), the entries after the first are entered by their paths and the return
    // comes once, after the last. A listing that failed or that the server cut short, here or
    // in a probed directory, raises isTransferFailed().
    QStringList listEntityFiles(QString levelFileName, const QString &here = QString());
    // Enters `directoryName`, reads the entity's name from its level file and finds the
    // entity of `level` (0..5) under `parentId`, inserting it with a random colour (announced
    // by newEntityAdd) when it is new; a known entity without a colour gets one (colorOf);
    // `id` gets its identifier. The current directory is the entity's directory afterwards
    // whenever it could be entered; the caller goes back.
    // False at once when the object is cancelled or the level is out of range. A new entity
    // that the database refuses raises isStoreFailed().
    bool loadEntityFiles(int level, QString directoryName, QString &id, QString parentId);
    // The same for the entity folder `folder` (its absolute path) that the walk has entered
    // already: the level file, then the entity.
    bool importEntityFiles(int level, const QString &folder, QString &id, const QString &parentId);

    // The sensor records of a subobject directory whose listing is given: the lines of its
    // "devices" file (address and name; blank lines and addresses over 8 characters are left
    // out) followed by the lines of its "rdevice_" status files with the reported state.
    QList<DeviceInfo> loadDeviceStates(QStringList listing);
    // The same, the "devices" file left out unless `withDeviceList`.
    QList<DeviceInfo> loadDeviceStates(const QStringList &listing, bool withDeviceList);
    // Stores one record under the subobject: a known sensor gets the reported state in one
    // transaction (and a colour when it has none); a new one is inserted with a random colour
    // and announced. False when the record has no address or a new sensor cannot be found
    // after its insertion. A write the database refuses raises isStoreFailed().
    bool storeDevice(QString parentId, DeviceInfo device);
    // Downloads and imports the daily logs "<address>_<yyyy-MM-dd>" of the subobject's
    // sensors from the start date on, skipping files whose size shows that their records are
    // stored already (what is stored of the directory's days is read once, before the first
    // download). The fourth download that times out ends the step. Every log handed to the
    // import is imported (or dropped after a stop) when the step returns; a log the database
    // did not take raises isStoreFailed(). The size a listing entry gives is the expected size
    // of the transfer; an entry without one (a symbolic link) is fetched whatever its size and
    // judged by its digest alone.
    void downloadDeviceData(QString parentId, QStringList listing);

    // One line of a "devices" file (up to its line feed) as a record with address and name;
    // false for a blank line or an address longer than 8 characters.
    static bool deviceListRecord(const QByteArray &line, DeviceInfo *record);
    // One line of a status file (with its line end) as a record with the reported state;
    // false unless it holds exactly seven tab-separated fields.
    static bool statusRecord(const QByteArray &line, DeviceInfo *record);

    // True once a change of directory of a synchronisation step ended without the server's
    // answer, or a session was lost and could not be resumed (see MaxSessionResumes), so that
    // the current directory of the connection is no longer known; the walk then cannot go on.
    // Lowered at the start of every run.
    bool isCursorLost() const { return m_cursorLost; }
    // New logins a run makes after losing its session (the server dropped it, or did not answer
    // a transfer that was ended within FtpClient::CutReplyWait): each goes back to the folder
    // the walk was in, by its absolute path, and the walk goes on without the command that cost
    // the session. The next loss ends the run, so a server that loses every session holds a
    // run for MaxSessionResumes + 1 of them whatever the size of the tree. A session given up
    // for a flood (FtpConnector::sessionGivenUp()) is not resumed.
    static constexpr int MaxSessionResumes = 3;
    // Waits that may run out in one run (FtpConnector::limitWaitsRunOut): the last gives the
    // server up and ends the run there, failed. Three time-outs in a folder let its step go on
    // and the fourth ends that folder; a server silent on every file or listing ends the run at
    // this many, whatever the size of the tree.
    static constexpr int MaxWaitsRunOut = 8;
    // New logins made by the current run so far.
    int sessionResumes() const { return m_sessionResumes; }
    // True once a step could not store what it fetched: the database refused a new entity
    // or sensor, a sensor's state or colour, or a day log (the log import reports its
    // failures when the log step ends). The walk goes on, but the run is not a success.
    // Lowered at the start of every run.
    bool isStoreFailed() const { return m_storeFailed; }
    // True once a listing or a download of the walk failed (an error reply, a data connection
    // that could not be opened or broke, a time-out, a lost session): part of the tree or of
    // its files went unseen, so the run is not a success, though the walk goes on where it
    // can. An empty directory that listed fine does not raise it, nor does a file the server
    // does not have (a 550 to its download, whatever the words) when the walk fetched it by
    // its name; a 550 to a file that the walk has just seen in a listing is a refusal, and
    // raises it. Lowered at the start of every run.
    bool isTransferFailed() const { return m_transferFailed; }

private:
    bool pauseBeforeNextAttempt(int ms);
    // The colour of a stored entity or sensor of `level`. One without a colour (a new one, or
    // one whose colour the database refused on an earlier run) gets a random one; a colour
    // that exists, the user's choice perhaps, stays. Empty, with isStoreFailed() raised, when
    // the database refuses the new colour.
    QString colorOf(DataBaseConnector::EntityType level, const QString &id);
    // The import of the day logs, started with the first log and kept for the object's life:
    // one thread and one database connection for every directory of a run.
    LogImportQueue &logImportQueue();
    // Changes the directory of the connection and tells whether it changed. A change whose wait
    // runs out is still carried out by the server later, so its own answer is awaited once more;
    // when that does not come either, the cursor is lost (isCursorLost()). After a change that
    // lost the session, a resumed one (resumeLostSession()) is back where the walk was: a change
    // by absolute path is made again from there, one into an entry fails as if refused. A change
    // by name goes into an entry, one by absolute path back to a folder of the walk, unless
    // `change` says it enters an entry by its path. A folder changed into only after the wait
    // ran out is slow to enter for the rest of the run (m_slowFolders); an entry so entered
    // also waits for the end of the tree.
    enum class Change { Entry, Return };
    bool changeDirectory(const QString &dir);
    bool changeDirectory(const QString &dir, Change change);
    // Enters the entry `name` of the folder `here` (its absolute path; empty when not known): by
    // its name when the cursor is in `here` (or nobody knows where `here` is), else by its path.
    bool enterEntry(const QString &here, const QString &name);
    // Goes back to the folder `here` after one of its entries (with ".." when `here` is empty).
    // A folder slow to enter is not entered again only to reach its next entry: the cursor stays
    // where it is, and the next entry is entered by its path.
    bool returnTo(const QString &here);
    // loadEntityFiles() for the entry `name` of the folder `here`, entered as enterEntry() does.
    bool loadEntityFolder(int level, const QString &here, const QString &name, QString &id,
                          const QString &parentId);
    // Lists the current directory; a listing that failed raises isTransferFailed().
    QStringList listCurrentDirectory();
    // How the walk knows of a file it fetches: by its name alone, or from the listing of its
    // folder that it has just read.
    enum class FileOrigin { Named, Listed };
    // Downloads a file as FtpConnector::get does; a download that failed or timed out raises
    // isTransferFailed(), and so does a 550 to a file of `origin` Listed.
    // The failure is noted for `place` (noteFailedPlace), the file's own path unless given.
    QByteArray fetchFile(const QString &name, FileOrigin origin, bool *timedOut = nullptr,
                         qint64 expectedSize = -1, const QString &place = QString());
    // After a command that found the session lost: fails the run (isTransferFailed()) and, while
    // MaxSessionResumes allows, logs in again and returns to the folder the walk was in. False,
    // with the cursor lost, when the session cannot be resumed; true when it was not lost.
    bool resumeLostSession();
    // The absolute path of the entry `name` of the absolute directory `dir`.
    static QString childPath(const QString &dir, const QString &name);
    // True when the listing (FtpConnector::list) holds an entry named `name`.
    static bool hasEntry(const QStringList &listing, const QString &name);
    // True for a status file of a subobject ("rdevice_..."), by its name or its listing entry.
    static bool isStatusFile(const QString &nameOrEntry);
    int m_connectPauseStep = 10000;
    // The absolute path of the connection's current directory; empty when not known (after
    // "..", which a server takes from a link's real folder).
    QString m_cursorPath;
    int m_sessionResumes = 0;
    bool m_cursorLost = false;
    bool m_storeFailed = false;
    bool m_transferFailed = false;

public slots:

    // ---- Retail figures for the order table -------------------------------------------------
    // (datamanager_retail.cpp) The figures entered per object, summed over the objects at or
    // below an entity (none for subobjects and counters).

public:
    // Employees and floor area of the entity's objects; 0 when none is stored.
    double employeeCount(DataBaseConnector::EntityType type, QString id);
    double square(DataBaseConnector::EntityType type, QString id);
    // One figure per period from the period holding dateFrom to the one holding dateTo: kind 0
    // cash, 1 sum of checks, 2 marketing spend, read from the day or month tables of the entry
    // mode (0 per day, 1 per month); -1 where there is no figure, 0 throughout for another
    // kind. Empty for a period outside 1..7 or an invalid date. Stops after the current period
    // once cancelled. A sum of checks is a whole number that may pass the int range; a double
    // holds it exactly up to 2^53.
    QVector<double> marketingSum(int kind, DataBaseConnector::EntityType type, QString id,
                                 int modeEnter, DataBaseConnector::DateFormat dateFormat,
                                 QDateTime dateFrom, QDateTime dateTo);

private:
    // The periods of the last range walked by marketingSum: every entity of a table request
    // walks the same range, so its dates are stepped once (each step converts a wall-clock
    // time). `key` names the period, start (with its time zone setting) and count.
    struct RetailPeriods
    {
        QString key;
        QVector<QDateTime> dates;
    };
    RetailPeriods m_retailPeriods;

public slots:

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

public:
    // Wait of each command of the connection test in ms (20000 by default); the download of
    // the test file waits four times as long.
    void setFtpTestTimeout(int ms) { m_ftpTestTimeout = qMax(0, ms); }

private:
    bool m_ftpTestRunning = false;
    int m_ftpTestTimeout = 20000;

public slots:

    // ---- Update check over HTTP -------------------------------------------------------------
    // (datamanager_update.cpp) Fetches the list of current versions ("statistics:", "sensor:",
    // "firmware:" lines) from the update server and, when a product is newer than the version
    // built in, emits message() with the list as rich text and then messageToTray() with it
    // as plain text. The list is evaluated once, when the whole reply has arrived. A list is
    // a few lines: a reply of more than MaxUpdateListSize bytes, or one that has not ended
    // within the time-out (UpdateTimeout ms), is broken off and ends the check without a word.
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
    static constexpr qint64 MaxUpdateListSize = 64 * 1024;
    static constexpr int UpdateTimeout = 30000;
    // How long the request may take in ms (UpdateTimeout unless set).
    void setUpdateTimeout(int ms) { m_updateTimeout = ms; }

private:
    void evaluateUpdateList(const QByteArray &list);
    QUrl m_updateListUrl;
    int m_updateTimeout = UpdateTimeout;

public slots:

    // ---- Synchronisation walk ---------------------------------------------------------------
    // (datamanager_walk.cpp) One whole synchronisation run over the steps above: connect,
    // ask for the folder the login put the session in ("/" when the server names none),
    // change to it by that path, walk the entity directories below it depth first in listing
    // order (organization down to subobject), and in each subobject store its sensors and
    // fetch their logs; the places that failed in the last run (placesToRetry()) come after
    // the rest of the tree. A lost session is resumed as resumeLostSession() tells. True
    // when the walk reached its end and everything fetched was stored, single entities or
    // files skipped on the way included; false when the database cannot be opened (then
    // nothing is asked of the server), the connection failed, a change of directory broke
    // the walk off, something fetched could not be stored (isStoreFailed()), a listing or a
    // download failed, timed out or was refused past its ceiling (isTransferFailed()), or the
    // object was cancelled, or MaxWaitsRunOut waits ran out. Emits no message; states and new
    // entities come from the steps.
    bool downloadFiles();

public:
    // The places that failed in a run are tried after every other place of the tree in the
    // next one, so that the bounds of a run (MaxWaitsRunOut, MaxSessionResumes, the floods of
    // a session) only ever cut off places that failed before: a few folders that are slow to
    // list, or files that stall, cannot keep the rest of the tree out run after run.
    //
    // A place is the absolute server path of an entity folder (its probe's listing, its
    // subobject listing or its level file failed, or entering it failed) or of a file of a
    // subobject folder ("devices", a status file, a day log) whose transfer failed. The walk
    // leaves the deferred places where they are met and, once the whole tree is walked, walks
    // them in the list's order, a folder with everything below it, a file with its subobject's
    // sensors. The states of a subobject's sensors are the ones its files give in listing order
    // (the last status record wins): a deferred sensor list or status file brings every status
    // file of its subobject back with it, in that order. A deferred place below another one
    // waits until the outer one is walked.
    //
    // A folder that the server enters only after the change's wait has run out costs a wait
    // like one slow to list: it is noted, and the walk leaves it for the end of the tree in the
    // same run too. A deferred folder is entered once for the look at its level file and its
    // walk. A folder slow to enter costs a run that wait once, however many entries it holds:
    // the walk does not go back into it between them but enters the next one by its path.
    //
    // After a run: the list the next run defers. Deferred places the run did not reach (it
    // ended at a bound, lost its way or was stopped, a listing failed above them, or their
    // visit did not come to its end) come first, in their order; then the places that failed
    // in this run, in the order they failed, so a place that failed again moves behind the
    // ones that had no turn. A deferred place that is fine again, or that the server no longer
    // lists where the run could look, drops out. A stop counts nothing as failed.
    QStringList placesToRetry() const { return m_placesToRetry; }
    // The list the next run defers: the synchronisation thread hands each run's list to the
    // manager of the next run. Without a call a run defers what the object's last run left.
    void setPlacesToRetry(const QStringList &places) { m_placesToRetry = places; }
    // True when the last run walked the whole tree, deferred places included, whatever file
    // failed on the way; false when it ended early (a bound, a lost directory, a stop, no
    // connection) or the listing of a folder it meant to walk failed (the login folder's
    // included), so that what the folder holds went unseen.
    bool reachedWholeTree() const { return m_reachedWholeTree; }
    // How the last run ended, for the log: whether it reached the whole tree, and why not.
    QString runStatus() const;

private:
    // downloadFiles() within its bound of waits.
    bool walkServer();
    // Whether the database file opens and reads as a database; writes nothing.
    bool databaseOpens();
    // Walks the entities of `level` in the current directory, whose absolute path is `here`,
    // under `parentId`; false when the walk must be broken off. Deferred folders are left for
    // walkDeferredPlaces().
    bool walkLevel(int level, const QString &parentId, const QString &here);
    // Imports the entity folder `name` of `level` in the folder `here` with everything below
    // it and comes back to `here` (as returnTo() does); false when the walk must be broken off.
    bool walkEntity(int level, const QString &parentId, const QString &here, const QString &name);
    // What lies in the entity folder `folder` of `level` (entity `id`), the cursor inside it:
    // the level below, or a subobject's sensor steps (over `listing` when the folder was
    // listed already). False when the walk must be broken off.
    bool walkBelow(int level, const QString &id, const QString &folder, const QStringList *listing = nullptr);
    // The current directory's entity folders of the level whose level file is `levelFileName`,
    // those for which `passOver` is true left out without a look inside.
    QStringList probeEntities(const QString &levelFileName, const QString &here,
                              const std::function<bool(const QString &)> &passOver);
    // Whether the entry `name` of the folder `here` is a folder that holds a file
    // `levelFileName`; comes back to `here` as returnTo() does (a lost way back raises
    // isCursorLost()).
    bool probeEntity(const QString &name, const QString &levelFileName, const QString &here);
    // The sensor steps of the subobject in the current directory, over `listing` when given
    // or else over a listing of its own.
    void importSubobject(const QString &subobjectId, const QStringList *listing = nullptr);
    // The sensor steps of the subobject in the current directory, over the entries of its
    // listing, with or without its "devices" file.
    void importSubobjectFiles(const QString &subobjectId, const QStringList &listing, bool withDeviceList);
    // The places deferred by the walk, in their order; false when the walk must be broken off.
    bool walkDeferredPlaces();
    // Notes a place whose listing or transfer failed, for the next run's list.
    void noteFailedPlace(const QString &place);
    // The position of `place` in the list this run defers; -1 when it is not deferred.
    int deferredOrder(const QString &place) const { return m_deferredOrder.value(place, -1); }
    // Sets placesToRetry() at the end of a run.
    void keepPlacesToRetry();

    // A deferred place met by the walk: an entity folder of `level` named `name` in the
    // folder `parentPath` (entity `parentId`), or the files `files` of the subobject folder
    // `parentPath` (entity `parentId`).
    struct DeferredVisit
    {
        int order = 0;
        bool folder = true;
        int level = 0;
        QString parentId;
        QString parentPath;
        QString name;
        QStringList files;
    };
    // A deferred entity folder, entered once: its level file looked for, its entity and what
    // lies below walked, and back. False when the walk must be broken off.
    bool visitDeferredFolder(const DeferredVisit &visit);
    QStringList m_placesToRetry;
    QStringList m_deferredPlaces;          // what the current run defers
    QHash<QString, int> m_deferredOrder;   // position of each deferred place
    QSet<QString> m_triedPlaces;           // deferred places the current run has walked
    QStringList m_failedPlaces;            // failed in the current run, in order
    QSet<QString> m_failedSet;
    QVector<DeferredVisit> m_deferredVisits;
    QSet<QString> m_lateEntries;           // folders entered after the change's wait ran out
    QSet<QString> m_slowFolders;           // any change into them ran out its wait
    QString m_homePath;
    bool m_reachedWholeTree = false;
    bool m_walkedToEnd = false;            // the walk was not broken off
    bool m_walkIncomplete = false;         // a folder's listing failed
    QString m_unlistedFolder;              // the first of them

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
    // Connector of the thread that imports the day logs while the next one is downloaded;
    // set only while that thread runs, so that cancelOperation() reaches it too.
    std::mutex m_importMutex;
    DataBaseConnector *m_importConnector = nullptr;
    std::unique_ptr<LogImportQueue> m_logImports;
    FtpConnector *m_ftpConnector = nullptr;
    Settings *m_settings = nullptr;
    QNetworkReply *m_updateReply = nullptr;   // pending reply of the update check
    QNetworkAccessManager m_networkManager;   // used by the update check
    QTextCodec *m_codec = nullptr;            // CP-1251: names in the server's level files
    QTimer *m_updateTimer = nullptr;          // drives the update check
    quint32 m_instanceNumber = 0;
};

Q_DECLARE_METATYPE(DataManager::ViewMessage)

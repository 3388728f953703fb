#pragma once

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPair>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <QVector>

#include <atomic>
#include <functional>

#include "correctionemployeedata.h"
#include "deviceinfo.h"
#include "counterseries.h"
#include "entityinfo.h"
#include "sqlstatement.h"

class CsvExportRow; // one line of the CSV export (csvexportrow.h)

// The program's only way into its SQLite database.
//
// Each data manager owns exactly one connector, and a connector is used only by the thread
// that created it: it registers its own named connection there at its first batch. Every
// operation runs its statements as one batch in one transaction (executeQueries); a read hands
// the query of its statement back to the caller, who steps through the rows and then clears it.
// The only member shared between threads is the stop flag, which cancel() sets.
//
// The class is implemented in several files, one per group of operations:
//   databaseconnector.cpp   connection, batches, single statements, stop flag, level names
//   databaseschema.cpp      tables, indexes, triggers and the device table upgrade
//   databaseperiods.cpp     periods and time keys (static helpers)
// Later groups add their own .cpp file and their declarations in the marked sections below.
class DataBaseConnector : public QObject
{
    Q_OBJECT

public:
    // The enumerations have a fixed underlying type, so that any integer converts to them and
    // values outside their range can be recognised (every operation treats them as "none").

    // Level of the entity hierarchy. Level 4 is what users call an object (table mainObject),
    // level 5 a subobject (table object).
    enum EntityType : int {
        Organization = 0,
        Country = 1,
        Region = 2,
        City = 3,
        MainObject = 4,
        Object = 5,
        Device = 6
    };

    // Period of a query or view. TenMinutes, Hour, Day, Month and Year have stored totals;
    // Days and Week are display periods without a table. 0 means no period.
    enum DateFormat : int {
        NoFormat = 0,
        TenMinutes = 1,
        Hour = 2,
        Day = 3,
        Days = 4,
        Week = 5,
        Month = 6,
        Year = 7
    };

    // Series of a count query: in, out, the rounded mean of both, and the two kinds of block
    // events ("@" off, "#" on).
    enum CounterType : int {
        Input = 1,
        Output = 2,
        Average = 3,
        BlockOff = 4,
        BlockOn = 5
    };

    DataBaseConnector();
    ~DataBaseConnector() override;

    // ---- Owner's operations ---------------------------------------------------------------

    // Name under which the connection is registered; unique among live connectors.
    // A fresh connector has a name of its own that no data manager uses.
    QString connectionName() const { return m_connectionName; }
    void setConnectionName(const QString &name);

    // The file name last handed over by the owner. Opening takes the file that the settings
    // name at the start of each batch, unless the connector keeps its file.
    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &name);

    // A connector that keeps its file opens the file last handed over by setDatabaseName at
    // every batch, whatever file the settings name meanwhile. The connectors of a
    // synchronisation run do so: the entities, sensors and records they store belong to the
    // database the run started on, and they write nowhere else until the run has ended, also
    // when the user switches to another file. Off by default: the views follow the settings.
    void setKeepsDatabaseFile(bool keep) { m_keepsDatabaseFile = keep; }
    bool keepsDatabaseFile() const { return m_keepsDatabaseFile; }

    // Asks the running operation to stop; safe to call from any thread.
    void cancel();
    bool isStopRequested() const { return m_stopRequested.load(std::memory_order_relaxed); }
    // Clears the stop flag (the count queries do this at their start and end).
    void clearStopRequest() { m_stopRequested.store(false, std::memory_order_relaxed); }

    // A connector that does nothing but import one day log after another (the import thread
    // of a synchronisation): its connection keeps the statements it has prepared from one
    // batch to the next, until it is closed or opened on another file, keeps the journal of
    // each statement in memory rather than in a temporary file, has a larger page cache and
    // writes the write-ahead log back less often. Takes effect from the next opening of the
    // connection.
    void setImportConnection(bool importConnection);
    bool isImportConnection() const { return m_importConnection; }

    // ---- Connection and statement execution ------------------------------------------------

    // Makes `db` the open connection of this connector on the file that the settings name now
    // (on its own file when it keeps it).
    // The connection stays open between batches while that file name is unchanged.
    // Emits serviceMessage("Database isn't opened") and returns false when it cannot be opened.
    bool openDatabase(QSqlDatabase &db);

    // Runs the statements in order inside one transaction. A statement that fails is passed
    // over and the others stay part of the transaction. Returns true when at least one
    // statement succeeded and the transaction was committed; false for an empty list, a stop
    // request (everything of the batch rolled back), a database that cannot be opened, a
    // transaction that cannot begin or commit, or a locked database.
    // When `query` is given, the query of the last statement that succeeded is handed out
    // through it (and the connection through `database`, when given): the caller steps through
    // its rows and then calls query->clear(). Closing the handed-out handle is allowed but not
    // needed.
    bool executeQueries(const SqlStatementList &statements, QSqlQuery *query = nullptr,
                        QSqlDatabase *database = nullptr);
    // One statement whose rows are read through `query`.
    bool executeQuery(const SqlStatement &statement, QSqlQuery *query,
                      QSqlDatabase *database = nullptr);
    // One statement, nothing handed out; true when it succeeded.
    bool executeStatement(const SqlStatement &statement);

    // Name of the table of sensors: "device", or "devices" in a database that holds a table of
    // that name. Set by detectDeviceTable, which createTables runs first.
    QString deviceTableName() const { return m_deviceTableName; }
    void detectDeviceTable();

    // ---- Hierarchy levels -------------------------------------------------------------------

    static bool isValidEntityType(int type) { return type >= Organization && type <= Device; }
    // Table of a level (the device table for Device); empty for a value outside 0..6.
    QString levelTable(EntityType type) const;
    // Id column of a level, e.g. "id_mainObject"; empty outside 0..6.
    static QString levelIdColumn(EntityType type);
    // Column holding the parent's id, i.e. the id column of the level above; empty for
    // Organization and outside 0..6.
    static QString levelParentColumn(EntityType type);
    // Colour table of a level, e.g. "deviceColor"; empty outside 0..6.
    static QString levelColorTable(EntityType type);

    // ---- Schema and upgrade ------------------------------------------------------------------

    // Creates whatever of the schema is missing in one batch, then upgrades the device table.
    // Always true.
    bool createTables();
    // Adds the columns that an older device table lacks; true when at least one was added.
    bool upgradeDeviceTable();
    // The schema's statements in creation order (tables, indexes, triggers) for the device
    // table name given.
    static QStringList schemaStatements(const QString &deviceTable);

    // ---- Periods and time keys ---------------------------------------------------------------

    // Periods are stepped and counted on wall-clock values (date and time of day as read,
    // held in a UTC time zone setting), so that a day has every one of its periods exactly once, also
    // when the clocks change. Walks over a range should run on wallClock() values; results of
    // the helpers below keep the time zone setting of the date handed in.
    static QDateTime wallClock(const QDateTime &date);
    // The date and time of day as read, with a UTC time zone setting, also for a moment that
    // the local clocks skip (00:00 of a day on which they jump at midnight), which wallClock()
    // leaves invalid. Invalid only when the date is.
    static QDateTime wallClockReading(const QDateTime &date);
    // The wall-clock value `wall` with the time zone setting of `like`. A time that does not
    // exist there (it lies in the gap of a change to summer time) becomes the time it reads
    // after the clocks moved on.
    static QDateTime fromWallClock(const QDateTime &wall, const QDateTime &like);
    // The wall-clock value `wall` with the time zone setting of `like` where that time exists
    // there; a time that the clocks skip stays the wall-clock value itself (UTC time zone
    // setting), which still reads as that date and time. A `like` that is itself such a
    // wall-clock value stands for local time. For the bounds of ten-minute and hourly ranges,
    // whose keys are clock times: 00:00 of a day on which the clocks jump at midnight keeps its
    // key instead of becoming 01:00.
    static QDateTime momentOrWallClock(const QDateTime &wall, const QDateTime &like);
    static bool isValidDateFormat(int format) { return format >= TenMinutes && format <= Year; }
    // Table of stored totals of a period ("logs", "allHour", ...); empty for Days, Week, 0.
    static QString periodTable(DateFormat format);
    // True for the periods that have a table of stored totals (ten minutes, hour, day, month,
    // year): the only ones that tables and exports can walk.
    static bool hasPeriodTable(int format)
    {
        return isValidDateFormat(format) && !periodTable(DateFormat(format)).isEmpty();
    }
    // The date moved by n periods; day, month and year steps keep the time of day.
    static QDateTime addPeriod(DateFormat format, const QDateTime &date, int n);
    // Start of the date's month or year at 00:00:00; the date itself for every other format.
    static QDateTime periodStart(const QDateTime &date, DateFormat format);
    // Number of periods from `from` to `to`, both ends included.
    static int periodCount(DateFormat format, const QDateTime &from, const QDateTime &to);
    // Key text of the date at the format ("yyyy-MM-ddThh:mm:ss", "yyyy-MM-ddThh", ...);
    // with tenMinuteSlot the first 15 characters of the ten-minute key.
    QString dateFormatString(DateFormat format, const QDateTime &date,
                             bool tenMinuteSlot = false) const;
    // Same as dateFormatString, usable without a connector.
    static QString timeKey(DateFormat format, const QDateTime &date, bool tenMinuteSlot = false);

    // ---- Counter log import and roll-ups -----------------------------------------------------

    // Stores a day's counter log of one device and recomputes the totals that depend on it
    // (the day's 24 hours, the day, its month and year) in one transaction. The log holds
    // 10-minute lines "hh:mm iiiii ooooo", block lines "@hh:mm" / "#hh:mm" and ends at the
    // line "EOF"; `day` is "yyyy-MM-dd". Records and block events already stored keep their
    // values. A log holding the record 00:00 also recomputes the hour 23 and the totals of the
    // day before, which that record closes. A log without records and block events (empty
    // included) stores nothing and is true. False for a device id that is no number, an
    // invalid day, a stop request, or when no statement could be stored.
    bool importLogFile(const QString &deviceId, const QString &day, const QByteArray &log);
    // Bytes that the stored records (18 each) and block events (7 each) of the device's day
    // account for in the file on the server, without its end line and digest; 0 on failure.
    int expectedLogFileSize(const QString &deviceId, const QString &day);
    // expectedLogFileSize of every sensor of the subobject and every day from `firstDay` to
    // `lastDay` ("yyyy-MM-dd") in one query, by device id and day; days without anything
    // stored are left out, and everything when the query fails.
    QHash<QPair<QString, QString>, qint64> storedLogSizes(const QString &subobjectId,
                                                          const QString &firstDay,
                                                          const QString &lastDay);
    // Time of the device's newest 10-minute record as "dd.MM.yyyy/hh:mm"; empty when none.
    QString lastLogDateTime(const QString &deviceId);

    // Statement builders of the import, in the order the import runs them.
    // One statement per stored line before the first "EOF"; emits currentProgressFile.
    SqlStatementList parseLogFile(const QString &deviceId, const QString &day,
                                  const QByteArray &log);
    // The totals of hours 00..23 of the day, in one statement that reads the day's records once.
    SqlStatementList hourRollupStatements(const QString &deviceId, const QString &day);
    SqlStatement dayRollupStatement(const QString &deviceId, const QString &day) const;
    SqlStatement monthRollupStatement(const QString &deviceId, const QString &day) const;
    SqlStatement yearRollupStatement(const QString &deviceId, const QString &day) const;

    // ---- Count and block queries -------------------------------------------------------------

    // One value per period of the range for the devices: the count of the period, or for a
    // period without data 0 (zeroForMissing) or -1. The vector ends with the period of the
    // last row taken; an index beyond it is a period without data. Emits currentDataProgress
    // once per period walked. Empty for an empty device list, a format without a table, a
    // type outside 1..5, a failed statement or a stop request. Clears the stop flag at its
    // start, and at its end unless a stop request ended it.
    QVector<double> counterValues(CounterType type, DateFormat format, const QStringList &deviceIds,
                                  const QDateTime &from, const QDateTime &to, bool zeroForMissing);
    // The same counts as unbroken runs of periods that have data, in ascending order.
    QVector<CounterSeries> counterSeries(CounterType type, DateFormat format,
                                         const QStringList &deviceIds, const QDateTime &from,
                                         const QDateTime &to);
    // The counts statement (types 1..3) or the blocks statement (types 4, 5) of a range; a
    // null statement when the format has no table, the type does not fit or a stop request
    // was seen while the device condition was built. Rows: dateAndTime (the period key, for
    // blocks the key prefix of the period) and count, one per key, in ascending key order.
    SqlStatement counterQuery(CounterType type, DateFormat format, const QStringList &deviceIds,
                              const QDateTime &from, const QDateTime &to);
    SqlStatement blocksQuery(CounterType type, DateFormat format, const QStringList &deviceIds,
                             const QDateTime &from, const QDateTime &to);
    // "id_device IN (?, ...)" with the ids bound; null when a stop request is seen.
    SqlStatement deviceCondition(const QStringList &deviceIds);

private:
    // Runs the statement of a count query and walks the periods of the range in step with
    // its rows, calling visit(periodIndex, true, count) for a period with a row and
    // visit(periodIndex, false, 0) for one without. False when nothing is to be returned.
    template<typename Visit>
    bool walkCounter(CounterType type, DateFormat format, const QStringList &deviceIds,
                     const QDateTime &from, const QDateTime &to, Visit &&visit);

public:

    // ---- Entity lists ------------------------------------------------------------------------
    // Entities of one level under a parent (ignored for organizations) with their colours
    // (empty when none is stored) and, for sensors, their addresses; empty for a level outside
    // 0..6. The lists of objects, subobjects and sensors come with counted false for every
    // entry that is a locked sensor or has one below it; the levels above are always counted.

    QList<EntityInfo> entities(EntityType type, const QString &parentId);
    QList<EntityInfo> organizations();
    QList<EntityInfo> countries(const QString &organizationId);
    QList<EntityInfo> regions(const QString &countryId);
    QList<EntityInfo> cities(const QString &regionId);
    QList<EntityInfo> mainObjects(const QString &cityId);
    QList<EntityInfo> objects(const QString &mainObjectId);
    QList<EntityInfo> devices(const QString &objectId);
    // Whether a subobject, or an object through one of its subobjects, has a locked sensor.
    bool hasLockedDevice(const QString &objectId);
    bool mainObjectHasLockedDevice(const QString &mainObjectId);
    // The sensors whose counts make up an entity: every unlocked sensor at or below it; a
    // sensor asked for by itself is its own only sensor, locked or not.
    QStringList deviceIds(EntityType type, const QString &id);

    // ---- Entity records ----------------------------------------------------------------------

    // Adds an organization (no parent id) or an entity of levels 1..5 (a parent id, no
    // address); false for other arguments or a name that its parent already has.
    bool insertEntity(EntityType type, const QString &name, const QString &parentId,
                      const QString &address);
    // Deletes an entity of any level with everything below it; true also for a missing id.
    bool deleteEntity(EntityType type, const QString &id);
    // Id of the entity with that name under the parent (organizations: the name alone;
    // sensors: the address within the subobject); empty when there is none.
    QString entityId(EntityType type, const QString &nameOrAddress, const QString &parentId);
    // Length in characters of the longest name of a level; 0 when there is none.
    int maxNameLength(EntityType type);
    // Names of a sensor's path, organization to subobject, and the id itself as the last entry.
    DeviceLocation devicePath(const QString &deviceId);

    // ---- Hierarchy rows ----------------------------------------------------------------------

    // Every entity of the level at `depth` (0 organization .. 5 subobject) whose whole chain of
    // parents exists, with the names and ids of its path filled in; empty for other depths.
    QList<CsvExportRow> hierarchyRows(int depth);

    // ---- Devices -----------------------------------------------------------------------------
    // Sensor kinds by address length: 1 wired (up to 3 characters), 2 wireless (9), 3 video (4).

    // Adds a sensor under a subobject with the fixed values of a new sensor; its notify flag
    // follows the device-notice setting. False when the subobject has that address already.
    bool insertDevice(const QString &objectId, const QString &address, const QString &name,
                      int batteryCode, int temperatureRaw, int radioPowerIndex,
                      quint8 firmwareVersion);
    // Single-column updates; true when the statement ran, also when no row matched.
    bool updateDeviceBattery(const QString &deviceId, int batteryCode);
    // Also clears the download flag.
    bool updateDeviceName(const QString &deviceId, const QString &name);
    bool updateDeviceStatus(const QString &deviceId, const QString &status);
    bool updateDeviceFirmwareVersion(const QString &deviceId, quint8 version);
    bool updateDeviceRadioPower(const QString &deviceId, int radioPowerIndex);
    bool updateDeviceTemperature(const QString &deviceId, int temperatureRaw);
    // The six updates above in one transaction (devicestate.cpp), in the order battery, radio
    // power, temperature, status, name, firmware version, with the values of `state`; a
    // statement that fails leaves its column as it was. True when the batch was committed.
    bool updateDeviceState(const QString &deviceId, const DeviceInfo &state);
    // The stored sensor; a default record when there is none. The id is always the one asked for.
    DeviceInfo deviceInfo(const QString &deviceId);
    // Notify flag of one sensor, or of every sensor when the id is empty.
    bool setDeviceMonitoring(bool enabled, const QString &deviceId);
    bool setDeviceStateLock(const QString &deviceId, bool locked);
    bool isDeviceLocked(const QString &deviceId);
    QStringList deviceIdsByAddressLength(int kind);

    // ---- Colours and palettes ----------------------------------------------------------------

    // Stores the graph colour (#rrggbb) of an entity or sensor of the level, replacing an
    // earlier one. False for a level outside 0..6 or a failed statement.
    bool setEntityColor(EntityType level, QString id, QString color);
    // The same for an entity or sensor that has no colour yet: a stored colour stays as it is
    // (true then too).
    bool addEntityColor(EntityType level, QString id, QString color);
    // The stored colour of an entity or sensor; empty when it has none or the query fails.
    QString entityColor(EntityType level, QString id);

private:
    bool storeEntityColor(EntityType level, const QString &id, const QString &color,
                          const QString &conflict);

public:
    // Offers the 19 default weekday and month palette rows in one batch; rows already stored
    // keep their colour.
    bool insertDefaultDisplayOptions();
    // Adds one "year" palette row per entry (name = the year, colour = the entry's colour);
    // years that have a row keep their colour. False for an empty list or a stop request.
    bool insertYearDisplayOptions(QList<EntityInfo> years);
    // One palette: Day lists the weekdays, Week the months, Year the stored years from the
    // year of `from` to that of `to`. Names are rendered in the system locale. Empty for any
    // other format.
    QList<EntityInfo> displayOptions(DateFormat format, QDateTime from, QDateTime to);
    // Changes the colour of one palette row (Day, Week or Year palettes only).
    bool setDisplayOptionColor(QString idColor, DateFormat format, QColor color);

    // ---- Retail figures and corrections ------------------------------------------------------
    // Cash and checks are stored per day (mode 0) or per month (any other mode); the sums read
    // the table of the mode they are given. Sums return -1 (0 for area and employees) when
    // nothing is stored, the request has no table, the list is empty or the statement fails.

    bool setCash(QString objectId, QDateTime date, double cash, int mode);
    bool setSumCheck(QString objectId, QDateTime date, int count, int mode);
    bool setMarketingMonth(QString objectId, QDateTime date, double amount);
    bool setSquare(QString objectId, double square);
    bool setCountEmployee(QString objectId, int count);
    // Adds a correction; false when the object already has one on that date.
    bool insertCorrectionEmployee(QString objectId, double count, QDate date, bool usePercent);
    // Removes the object's correction on the date; true also when there was none.
    bool deleteCorrectionEmployee(QString objectId, QDate date);
    // The object's corrections in ascending order of date.
    QList<CorrectionEmployeeData> correctionEmployees(QString objectId);
    // The objects (level MainObject) at or below an entity: the object itself for level 4,
    // none for subobjects and sensors.
    QStringList mainObjectIds(EntityType type, QString id);
    double cashSum(QStringList ids, QDateTime date, int mode, DateFormat format);
    // The number of checks as a 64-bit whole number: one entry fits an int, but the checks of
    // many days or objects do not.
    qint64 sumCheckSum(QStringList ids, QDateTime date, int mode, DateFormat format);
    double marketingSum(QStringList ids, QDateTime date, DateFormat format);
    // The figures of cashSum (kind 0), sumCheckSum (kind 1, as double) and marketingSum
    // (kind 2) for each date of `periods`, with the same values: days and months by one
    // statement over the index range of all their keys, years by one statement prepared once
    // and run per period. `stop`, when given,
    // is asked after each period and ends the list there when it answers true. Every figure
    // is -1 for another kind.
    QVector<double> retailSums(int kind, QStringList ids, const QVector<QDateTime> &periods,
                               int mode, DateFormat format,
                               const std::function<bool()> &stop = std::function<bool()>());
    double squareSum(QStringList ids);
    int employeeSum(QStringList ids);

private:
    // The object condition of the five sums: "id_mainobject IN (?, ...)" with one bound value
    // per id. Ids that are no numbers name no object and are left out; a null statement when
    // none is left.
    static SqlStatement mainObjectCondition(QStringList ids);

public:

    // ---- Comments ----------------------------------------------------------------------------
    // Comments belong to one entity of levels 0..5 and one day, month or year. They are stored
    // under the day key of the date given and read back under the period key (commentKey).

    bool saveComment(EntityType type, DateFormat format, QString id, QDateTime date, QString text);
    // Comments of one entity whose periods lie between those of `from` and `to`, by period key.
    QMap<QString, QString> comments(EntityType type, DateFormat format, QString id,
                                    QDateTime from, QDateTime to);
    // "yyyy-MM-dd", "yyyy-MM" or "yyyy" of the date for Day, Month and Year; empty otherwise.
    static QString commentKey(DateFormat format, QDateTime date);

signals:
    void serviceMessage(QString serviceMessage);
    void currentProgressFile(int value, int maxValue);
    void currentDataProgress(int value);

private:
    // File that the next batch opens.
    QString databaseFilePath() const;
    void closeConnection();

    QString m_databaseName;
    QString m_connectionName;
    std::atomic<bool> m_stopRequested { false };
    QString m_deviceTableName { QStringLiteral("device") };
    // File the registered connection has open, empty while it is closed.
    QString m_openFilePath;
    bool m_importConnection = false;
    bool m_keepsDatabaseFile = false;
    // Statements prepared on the open connection of an import connector, by their text.
    QHash<QString, QSqlQuery> m_keptStatements;
};

Q_DECLARE_METATYPE(DataBaseConnector::EntityType)
Q_DECLARE_METATYPE(DataBaseConnector::DateFormat)
Q_DECLARE_METATYPE(DataBaseConnector::CounterType)

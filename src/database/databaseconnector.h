#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <atomic>

#include "sqlstatement.h"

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
    // Level of the entity hierarchy. Level 4 is what users call an object (table mainObject),
    // level 5 a subobject (table object).
    enum EntityType {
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
    enum DateFormat {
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
    enum CounterType {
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
    // name at the start of each batch.
    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &name);

    // Asks the running operation to stop; safe to call from any thread.
    void cancel();
    bool isStopRequested() const { return m_stopRequested.load(std::memory_order_relaxed); }
    // Clears the stop flag (the count queries do this at their start and end).
    void clearStopRequest() { m_stopRequested.store(false, std::memory_order_relaxed); }

    // ---- Connection and statement execution ------------------------------------------------

    // Makes `db` the open connection of this connector on the file that the settings name now.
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

    static bool isValidDateFormat(int format) { return format >= TenMinutes && format <= Year; }
    // Table of stored totals of a period ("logs", "allHour", ...); empty for Days, Week, 0.
    static QString periodTable(DateFormat format);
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

    // ---- Count and block queries -------------------------------------------------------------

    // ---- Entity lists ------------------------------------------------------------------------

    // ---- Entity records ----------------------------------------------------------------------

    // ---- Hierarchy rows ----------------------------------------------------------------------

    // ---- Devices -----------------------------------------------------------------------------

    // ---- Colours and palettes ----------------------------------------------------------------

    // ---- Retail figures and corrections ------------------------------------------------------

    // ---- Comments ----------------------------------------------------------------------------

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
};

Q_DECLARE_METATYPE(DataBaseConnector::EntityType)
Q_DECLARE_METATYPE(DataBaseConnector::DateFormat)
Q_DECLARE_METATYPE(DataBaseConnector::CounterType)

/*
 * Tests DataBaseConnector's batch execution against a fresh SQLite file for each test, created by
 * init with a table t whose single column is unique. Batches go through executeQueries,
 * executeQuery and executeStatement. Their outcome is read back through DbTest helpers that take
 * the file name. The cases cover how failing statements, a stop flag, a failed BEGIN or COMMIT, a
 * held lock and a full file lead to skipping, failing or rolling back. Further cases cover reads
 * handing out their rows, unopenable files, switching files and connection names, two connectors
 * in two threads, and the table and columns of each hierarchy level.
 */
#include <QSemaphore>
#include <QSignalSpy>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sqlite3.h>

#include "counttestdb.h"
#include "databaseconnector.h"
#include "dbtestutil.h"

// Lets SqlStatementList travel in a QTest data column.
Q_DECLARE_METATYPE(SqlStatementList)

namespace {

// SQL function request_stop(): raises the stop flag of the connector given as user data, so a
// batch can be stopped between two of its statements without any timing.
void requestStop(sqlite3_context *context, int, sqlite3_value **)
{
    // The user data is the connector pointer given to sqlite3_create_function, so the cast holds
    // for that registration.
    static_cast<DataBaseConnector *>(sqlite3_user_data(context))->cancel();
    sqlite3_result_int(context, 1);
}

sqlite3 *sqliteHandle(const DataBaseConnector &connector)
{
    // Looked up without opening, so a handle exists only after the connector has opened its
    // connection.
    const QSqlDatabase db = QSqlDatabase::database(connector.connectionName(), false);
    const QVariant handle = db.driver()->handle();
    // Only a handle whose type name is "sqlite3*" is read; anything else gives nullptr.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

// Caps the file of the connector's connection at the pages it has now plus `morePages`, so
// that a batch which needs more runs out of room (SQLITE_FULL) in the middle.
bool capPages(const DataBaseConnector &connector, int morePages)
{
    QSqlQuery pragma(QSqlDatabase::database(connector.connectionName(), false));
    if (!pragma.exec(QStringLiteral("PRAGMA page_count")) || !pragma.next())
        return false;
    const int pages = pragma.value(0).toInt();
    pragma.finish();
    // Setting max_page_count returns the limit in effect. SQLite will not set it below the current
    // page count, so comparing with pages + morePages tells whether the cap took.
    if (!pragma.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + morePages)) || !pragma.next())
        return false;
    return pragma.value(0).toInt() == pages + morePages;
}

SqlStatement insertValue(int v)
{
    return SqlStatement(QStringLiteral("INSERT INTO t (v) VALUES (?)"), { v });
}

} // namespace

class TestDataBaseConnector : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void batchOutcome_data();
    void batchOutcome();
    void readHandsOutRows();
    void stopBeforeAndDuringBatch();
    void failedCommitIsReportedAndRolledBack();
    void failedBeginRunsNothing();
    void lockedDatabaseFailsBatch();
    void fullDatabaseFailsBatch();
    void fullDatabaseFailsImport();
    void readerDoesNotBlockWriter();
    void unopenableDatabase_data();
    void unopenableDatabase();
    void followsDatabaseFileChange();
    void keptFileOutlastsDatabaseFileChange();
    void connectionNamesAreOwnAndReleased();
    void twoConnectorsInTwoThreads();
    void hierarchyLevels_data();
    void hierarchyLevels();

private:
    QString m_file;
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestDataBaseConnector::init()
{
    // A new temporary directory for each test, so every test starts from a file holding only the
    // empty table t. reset deletes the previous directory.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_file = m_dir->filePath(QStringLiteral("test.vsdb"));
    bool ok = false;
    DbTest::rows(m_file, QStringLiteral("CREATE TABLE t (v INTEGER UNIQUE)"), {}, &ok);
    QVERIFY(ok);
}

void TestDataBaseConnector::batchOutcome_data()
{
    QTest::addColumn<SqlStatementList>("statements");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("stored");

    const SqlStatement broken(QStringLiteral("INSERT INTO missing (v) VALUES (?)"), { 2 });
    // A failing statement is passed over, and the batch still succeeds and commits when another
    // statement ran.
    QTest::newRow("failing statement is skipped")
        << SqlStatementList { insertValue(1), broken, insertValue(3) } << true
        << QStringList { "1", "3" };
    // When no statement succeeds the result is false and nothing is stored; an empty batch is
    // false too.
    QTest::newRow("all fail") << SqlStatementList { broken, SqlStatement("NOT SQL") } << false << QStringList();
    QTest::newRow("empty batch") << SqlStatementList() << false << QStringList();
    QTest::newRow("one text, many values")
        << SqlStatementList { insertValue(1), insertValue(2), insertValue(3) } << true
        << QStringList { "1", "2", "3" };
    // The second insert of 1 breaks the UNIQUE constraint and is skipped, while 2 still goes in.
    QTest::newRow("constraint failure between runs of one text")
        << SqlStatementList { insertValue(1), insertValue(1), insertValue(2) } << true
        << QStringList { "1", "2" };
    // A placeholder without a value makes the only statement fail.
    QTest::newRow("missing bound value")
        << SqlStatementList { SqlStatement("INSERT INTO t (v) VALUES (?)") } << false << QStringList();
    // The text is bound as a value, so it is stored as one string and table t survives.
    QTest::newRow("value is bound, never spliced")
        << SqlStatementList { SqlStatement("INSERT INTO t (v) VALUES (?)", { "7); DROP TABLE t; --" }) }
        << true << QStringList { "7); DROP TABLE t; --" };
}

void TestDataBaseConnector::batchOutcome()
{
    QFETCH(SqlStatementList, statements);
    QFETCH(bool, result);
    QFETCH(QStringList, stored);

    DataBaseConnector connector;
    DbTest::useDatabaseFile(connector, m_file);
    // Reading back through the file shows only committed rows.
    QCOMPARE(connector.executeQueries(statements), result);
    QCOMPARE(DbTest::column(m_file, QStringLiteral("SELECT v FROM t ORDER BY rowid")), stored);
}

void TestDataBaseConnector::readHandsOutRows()
{
    DataBaseConnector connector;
    DbTest::useDatabaseFile(connector, m_file);
    QVERIFY(connector.executeQueries({ insertValue(10), insertValue(20), insertValue(30) }));

    // The rows of a read are delivered after its batch has been committed.
    QSqlQuery query;
    QSqlDatabase db;
    // With query and db given, the executed query and its connection are handed to the caller. The
    // caller reads the rows, then clears the query and closes db.
    QVERIFY(connector.executeQuery(SqlStatement(QStringLiteral("SELECT v AS value FROM t WHERE v > ? ORDER BY v"), { 15 }),
                                   &query, &db));
    QVERIFY(db.isOpen());
    const int column = query.record().indexOf(QStringLiteral("value"));
    QList<int> values;
    while (query.next())
        values << query.value(column).toInt();
    QCOMPARE(values, (QList<int> { 20, 30 }));
    query.clear();
    db.close();

    // The last statement that succeeded is handed out, also when an earlier one had the same text.
    const QString select = QStringLiteral("SELECT ? + 1 AS n");
    // Both SELECTs share one text. The second, with 5, is the last that succeeds, so its 6 is
    // handed out, and the failing third does not replace it.
    QVERIFY(connector.executeQueries({ SqlStatement(select, { 1 }), SqlStatement(select, { 5 }),
                                       SqlStatement(QStringLiteral("SELECT broken FROM nowhere")) },
                                     &query));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 6);
    query.clear();

    // A read that fails hands out nothing readable and changes nothing.
    QVERIFY(!connector.executeQuery(SqlStatement(QStringLiteral("SELECT nothing FROM nowhere")), &query));
    QVERIFY(!query.isActive());
    QCOMPARE(DbTest::scalar(m_file, QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 3);
}

void TestDataBaseConnector::stopBeforeAndDuringBatch()
{
    DataBaseConnector connector;
    DbTest::useDatabaseFile(connector, m_file);
    // A first batch opens the connection, which sqliteHandle needs in order to find a handle.
    QVERIFY(connector.executeStatement(SqlStatement(QStringLiteral("SELECT 1"))));
    sqlite3 *handle = sqliteHandle(connector);
    QVERIFY(handle);
    // request_stop takes no arguments and receives the connector as user data.
    QCOMPARE(sqlite3_create_function(handle, "request_stop", 0, SQLITE_UTF8, &connector, requestStop,
                                     nullptr, nullptr),
             SQLITE_OK);

    // Stopped between statements: nothing of the batch stays, not even what ran before.
    QVERIFY(!connector.executeQueries({ insertValue(1), SqlStatement(QStringLiteral("SELECT request_stop()")),
                                        insertValue(2) }));
    QVERIFY(connector.isStopRequested());
    QCOMPARE(DbTest::scalar(m_file, QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);

    // While the flag stays set every batch fails without running anything.
    QVERIFY(!connector.executeStatement(insertValue(3)));
    QVERIFY(!connector.executeStatement(insertValue(4)));
    QCOMPARE(DbTest::scalar(m_file, QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);

    // Only clearStopRequest lowers the flag here; the next batch then runs normally.
    connector.clearStopRequest();
    QVERIFY(connector.executeStatement(insertValue(5)));
    QCOMPARE(DbTest::column(m_file, QStringLiteral("SELECT v FROM t")), QStringList { "5" });
}

void TestDataBaseConnector::failedCommitIsReportedAndRolledBack()
{
    bool ok = false;
    DbTest::rows(m_file, QStringLiteral("CREATE TABLE parent (id INTEGER PRIMARY KEY)"), {}, &ok);
    QVERIFY(ok);
    DbTest::rows(m_file, QStringLiteral("CREATE TABLE child (pid INTEGER REFERENCES parent(id) "
                                        "DEFERRABLE INITIALLY DEFERRED)"), {}, &ok);
    QVERIFY(ok);

    DataBaseConnector connector;
    DbTest::useDatabaseFile(connector, m_file);
    QVERIFY(connector.executeStatement(SqlStatement(QStringLiteral("SELECT 1"))));
    // A deferred foreign key lets the statement succeed and the commit fail.
    QSqlQuery pragma(QSqlDatabase::database(connector.connectionName(), false));
    QVERIFY(pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON")));
    pragma.clear();

    // Parent 99 does not exist. The deferred check runs at COMMIT, which fails and takes the
    // insert of 1 with it.
    QVERIFY(!connector.executeQueries({ insertValue(1),
                                        SqlStatement(QStringLiteral("INSERT INTO child (pid) VALUES (?)"), { 99 }) }));
    QCOMPARE(DbTest::scalar(m_file, QStringLiteral("SELECT COUNT(*) FROM child")).toInt(), 0);
    QCOMPARE(DbTest::scalar(m_file, QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);

    // The connection is not left inside the failed transaction.
    QVERIFY(connector.executeStatement(insertValue(2)));
    QCOMPARE(DbTest::column(m_file, QStringLiteral("SELECT v FROM t")), QStringList { "2" });
}

void TestDataBaseConnector::failedBeginRunsNothing()
{
    DataBaseConnector connector;
    DbTest::useDatabaseFile(connector, m_file);
    QVERIFY(connector.executeStatement(SqlStatement(QStringLiteral("SELECT 1"))));

    // A transaction already open on the connection makes the batch's own BEGIN fail.
    QSqlDatabase db = QSqlDatabase::database(connector.connectionName(), false);
    // BEGIN on the connector's own connection.
    QVERIFY(db.transaction());
    QVERIFY(!connector.executeStatement(insertValue(1)));
    {
        // A count on the same connection would see rows inserted inside the open transaction, so 0
        // shows the insert never ran.
        QSqlQuery count(db);
        QVERIFY(count.exec(QStringLiteral("SELECT COUNT(*) FROM t")) && count.next());
        QCOMPARE(count.value(0).toInt(), 0);
    }
    // Once the outer transaction ends, the next batch runs again.
    QVERIFY(db.rollback());
    QVERIFY(connector.executeStatement(insertValue(2)));
    QCOMPARE(DbTest::column(m_file, QStringLiteral("SELECT v FROM t")), QStringList { "2" });
}

void TestDataBaseConnector::lockedDatabaseFailsBatch()
{
    // Another connection holds the write lock past the driver's busy timeout (5 s). The batch's
    // write is not passed over as a bad statement: the whole batch fails and keeps nothing.
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lock_holder"));
    other.setDatabaseName(m_file);
    QVERIFY(other.open());
    {
        QSqlQuery lock(other);
        // The lock stays held until the ROLLBACK below, after the batch has already given up.
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    }

    {
        DataBaseConnector connector;
        DbTest::useDatabaseFile(connector, m_file);
        // Alone, the first statement would be skipped as broken; here the lock on the insert fails
        // the whole batch.
        QVERIFY(!connector.executeQueries({ SqlStatement(QStringLiteral("INSERT INTO missing VALUES (1)")),
                                            insertValue(1) }));
        {
            QSqlQuery unlock(other);
            // Released before counting, so the DbTest read is not blocked as well.
            QVERIFY(unlock.exec(QStringLiteral("ROLLBACK")));
        }
        QCOMPARE(DbTest::scalar(m_file, QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
        QVERIFY(connector.executeStatement(insertValue(2)));
    }
    other.close();
    // Dropping the last handle before removeDatabase keeps Qt from warning that the connection is
    // still in use.
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("lock_holder"));
    QCOMPARE(DbTest::column(m_file, QStringLiteral("SELECT v FROM t")), QStringList { "2" });
}

void TestDataBaseConnector::readerDoesNotBlockWriter()
{
    // A view walking the rows of a read must not make an import on another connection wait for
    // the lock and fail.
    DataBaseConnector reader;
    DataBaseConnector writer;
    DbTest::useDatabaseFile(reader, m_file);
    DbTest::useDatabaseFile(writer, m_file);
    QVERIFY(writer.executeQueries({ insertValue(1), insertValue(2), insertValue(3) }));

    QSqlQuery query;
    QVERIFY(reader.executeQuery(SqlStatement(QStringLiteral("SELECT v FROM t ORDER BY v")), &query));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 1);

    // The write succeeds while the read's cursor stands on its first row.
    QVERIFY(writer.executeStatement(insertValue(4)));

    // The open read keeps its own snapshot.
    QList<int> rest;
    while (query.next())
        rest << query.value(0).toInt();
    // The open read never sees 4, while a fresh count sees all four rows.
    QCOMPARE(rest, (QList<int> { 2, 3 }));
    query.clear();
    QCOMPARE(DbTest::scalar(m_file, QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 4);
}

void TestDataBaseConnector::unopenableDatabase_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("empty name") << QString();
    QTest::newRow("missing directory") << QStringLiteral("/nonexistent-dir-for-test/sub/db.vsdb");
}

void TestDataBaseConnector::unopenableDatabase()
{
    QFETCH(QString, path);
    DataBaseConnector connector;
    QSignalSpy messages(&connector, &DataBaseConnector::serviceMessage);
    // Both the empty name and the missing directory leave the database unopened.
    DbTest::useDatabaseFile(connector, path);

    QVERIFY(!connector.executeStatement(SqlStatement(QStringLiteral("CREATE TABLE x (a)"))));
    QSqlQuery query;
    QVERIFY(!connector.executeQuery(SqlStatement(QStringLiteral("SELECT 1")), &query));
    // One message per failed call, two in all.
    QCOMPARE(messages.count(), 2);
    QCOMPARE(messages.first().first().toString(), QStringLiteral("Database isn't opened"));

    // A usable file named later is opened by the next batch.
    DbTest::useDatabaseFile(connector, m_file);
    QVERIFY(connector.executeStatement(insertValue(1)));
    // No further message once a usable file is named.
    QCOMPARE(messages.count(), 2);
}

void TestDataBaseConnector::followsDatabaseFileChange()
{
    const QString second = m_dir->filePath(QStringLiteral("second.vsdb"));
    DataBaseConnector connector;
    DbTest::useDatabaseFile(connector, m_file);
    QVERIFY(connector.executeStatement(insertValue(1)));

    // The connector follows the new name. The new file starts without tables, so t must be created
    // there first.
    DbTest::useDatabaseFile(connector, second);
    QVERIFY(connector.executeStatement(SqlStatement(QStringLiteral("CREATE TABLE t (v INTEGER)"))));
    QVERIFY(connector.executeStatement(insertValue(2)));

    QCOMPARE(DbTest::column(m_file, QStringLiteral("SELECT v FROM t")), QStringList { "1" });
    QCOMPARE(DbTest::column(second, QStringLiteral("SELECT v FROM t")), QStringList { "2" });
}

// A connector that keeps its file goes on writing there after the settings name another file;
// a change of its own file name takes it along.
void TestDataBaseConnector::keptFileOutlastsDatabaseFileChange()
{
    const QString second = m_dir->filePath(QStringLiteral("second.vsdb"));
    const QString third = m_dir->filePath(QStringLiteral("third.vsdb"));
    bool ok = false;
    DbTest::rows(third, QStringLiteral("CREATE TABLE t (v INTEGER)"), {}, &ok);
    QVERIFY(ok);
    DataBaseConnector connector;
    connector.setKeepsDatabaseFile(true);
    DbTest::useDatabaseFile(connector, m_file);
    QVERIFY(connector.executeStatement(insertValue(1)));

    // The connector keeps its file through this settings change, so 2 still lands in the first
    // file and the second file is never created.
    Settings::instance()->setDatabaseName(second);
    QVERIFY(connector.executeStatement(insertValue(2)));
    // A change of the connector's own name is followed.
    connector.setDatabaseName(third);
    QVERIFY(connector.executeStatement(insertValue(3)));

    QCOMPARE(DbTest::column(m_file, QStringLiteral("SELECT v FROM t ORDER BY v")), (QStringList { "1", "2" }));
    QVERIFY(!QFileInfo::exists(second));
    QCOMPARE(DbTest::column(third, QStringLiteral("SELECT v FROM t")), QStringList { "3" });
}

void TestDataBaseConnector::connectionNamesAreOwnAndReleased()
{
    QString firstName;
    {
        DataBaseConnector first;
        DataBaseConnector second;
        // Each connector gets a name of its own, so their registrations do not collide.
        QVERIFY(first.connectionName() != second.connectionName());
        DbTest::useDatabaseFile(first, m_file);
        DbTest::useDatabaseFile(second, m_file);
        QVERIFY(first.executeStatement(insertValue(1)));
        QVERIFY(second.executeStatement(insertValue(2)));
        firstName = first.connectionName();
        QVERIFY(QSqlDatabase::contains(firstName));

        // Renaming lets the old registration go; the next batch registers the new name.
        first.setConnectionName(QStringLiteral("dataManager_4242"));
        // Renaming removes the old registration at once.
        QVERIFY(!QSqlDatabase::contains(firstName));
        QVERIFY(first.executeStatement(insertValue(3)));
        QVERIFY(QSqlDatabase::contains(QStringLiteral("dataManager_4242")));
        firstName = first.connectionName();
    }
    // Destroying the connector removes its current registration.
    QVERIFY(!QSqlDatabase::contains(firstName));
    QCOMPARE(DbTest::scalar(m_file, QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 3);
}

void TestDataBaseConnector::twoConnectorsInTwoThreads()
{
    constexpr int batches = 40;
    constexpr int perBatch = 25;
    // Released only once thread a's work has returned, after its connector has been destroyed.
    QSemaphore firstDone;
    std::atomic<int> failures { 0 };
    std::atomic<bool> otherStillRegistered { false };
    std::atomic<bool> otherStillWorks { false };

    // Each thread inserts base + b * 25 + i: 100000 to 100999 for a and 200000 to 200999 for b.
    // The UNIQUE column never rejects a value, so any batch failure shows in failures.
    auto work = [&](int base, bool waitForOther) {
        // Created inside the thread that uses it, like every connector.
        DataBaseConnector connector;
        connector.setConnectionName(QStringLiteral("dataManager_%1").arg(base));
        DbTest::useDatabaseFile(connector, m_file);
        for (int b = 0; b < batches; ++b) {
            SqlStatementList statements;
            for (int i = 0; i < perBatch; ++i)
                statements << insertValue(base + b * perBatch + i);
            if (!connector.executeQueries(statements))
                ++failures;
        }
        // Thread b waits until a's connector is gone, then checks that its own registration
        // survived and still takes a write of 299999.
        if (waitForOther) {
            firstDone.acquire();
            otherStillRegistered = QSqlDatabase::contains(connector.connectionName());
            otherStillWorks = connector.executeStatement(insertValue(base + 99999));
        }
    };

    QScopedPointer<QThread> a(QThread::create([&] { work(100000, false); firstDone.release(); }));
    QScopedPointer<QThread> b(QThread::create([&] { work(200000, true); }));
    a->start();
    b->start();
    QVERIFY(a->wait(60000));
    QVERIFY(b->wait(60000));

    QCOMPARE(failures.load(), 0);
    QVERIFY(otherStillRegistered);
    QVERIFY(otherStillWorks);
    // a's registration went with its connector.
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("dataManager_100000")));
    // 40 * 25 rows from each thread, plus b's last one: 2001.
    QCOMPARE(DbTest::scalar(m_file, QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 2 * batches * perBatch + 1);
}

void TestDataBaseConnector::hierarchyLevels_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("idColumn");
    QTest::addColumn<QString>("parentColumn");
    QTest::addColumn<QString>("colorTable");

    // Levels 0 to 6 map to a table, an id column, a parent column and a color table; the top level
    // has no parent column.
    QTest::newRow("organization") << 0 << "organization" << "id_organization" << "" << "organizationColor";
    QTest::newRow("country") << 1 << "country" << "id_country" << "id_organization" << "countryColor";
    QTest::newRow("region") << 2 << "region" << "id_region" << "id_country" << "regionColor";
    QTest::newRow("city") << 3 << "city" << "id_city" << "id_region" << "cityColor";
    QTest::newRow("object") << 4 << "mainObject" << "id_mainObject" << "id_city" << "mainObjectColor";
    QTest::newRow("subobject") << 5 << "object" << "id_object" << "id_mainObject" << "objectColor";
    QTest::newRow("sensor") << 6 << "device" << "id_device" << "id_object" << "deviceColor";
    // Levels outside 0 to 6 are invalid and map to empty names.
    QTest::newRow("past the sensors") << 7 << "" << "" << "" << "";
    QTest::newRow("negative") << -1 << "" << "" << "" << "";
}

void TestDataBaseConnector::hierarchyLevels()
{
    QFETCH(int, level);
    QFETCH(QString, table);
    QFETCH(QString, idColumn);
    QFETCH(QString, parentColumn);
    QFETCH(QString, colorTable);

    const DataBaseConnector connector;
    const auto type = DataBaseConnector::EntityType(level);
    QCOMPARE(DataBaseConnector::isValidEntityType(level), !table.isEmpty());
    // levelTable is called on a connector; the other lookups are static.
    QCOMPARE(connector.levelTable(type), table);
    QCOMPARE(DataBaseConnector::levelIdColumn(type), idColumn);
    QCOMPARE(DataBaseConnector::levelParentColumn(type), parentColumn);
    QCOMPARE(DataBaseConnector::levelColorTable(type), colorTable);
}

QTEST_GUILESS_MAIN(TestDataBaseConnector)
#include "tst_databaseconnector.moc"

void TestDataBaseConnector::fullDatabaseFailsBatch()
{
    DataBaseConnector connector;
    DbTest::useDatabaseFile(connector, m_file);
    // A first insert opens the connection whose file capPages then limits to three more pages.
    QVERIFY(connector.executeStatement(insertValue(1)));
    QVERIFY(capPages(connector, 3));

    // Rows of about a page each: the first fit, then the file is full. What fitted must not
    // stay behind as half a batch reported as done.
    SqlStatementList batch;
    for (int i = 0; i < 12; ++i)
        batch << SqlStatement(QStringLiteral("INSERT INTO t (v) VALUES (?)"), { QString(3000, QChar('a' + i)) });
    QVERIFY(!connector.executeQueries(batch));
    // Only the 1 stored before the cap remains.
    QCOMPARE(DbTest::column(m_file, QStringLiteral("SELECT v FROM t")), QStringList { "1" });

    // The connection is left outside any transaction and works on.
    QVERIFY(connector.executeStatement(insertValue(2)));
    QCOMPARE(DbTest::column(m_file, QStringLiteral("SELECT v FROM t ORDER BY v")), (QStringList { "1", "2" }));
}

void TestDataBaseConnector::fullDatabaseFailsImport()
{
    CountTestDb t;
    const QString device = QStringLiteral("3");
    // A first import on 2016-09-21 puts rows in the tables that the failed import must leave as
    // they are.
    QVERIFY(t.db()->importLogFile(device, QStringLiteral("2016-09-21"), "07:20 00012 00003\nEOF"));
    // Counts of the log and total tables plus every block row, joined into one text for
    // comparison.
    auto snapshot = [&t]() {
        QStringList parts;
        for (const char *table : { "logs", "allHour", "allDay", "allMonth", "allYear" })
            parts << t.counts(QLatin1String(table));
        parts << t.rows(QStringLiteral("SELECT id_device, dateAndTime, type FROM blocks ORDER BY 1, 2, 3"));
        return parts.join(QLatin1Char('\n'));
    };
    const QString before = snapshot();

    // A whole day of records with events: more than one spare page holds.
    QByteArray log;
    // Slots 1 to 143 give times 00:10 to 23:50. Each slot has a record with input 1 and output 2,
    // plus an '@' event line.
    for (int slot = 1; slot < 144; ++slot) {
        const QTime time = QTime(0, 0).addSecs(slot * 600);
        log += time.toString(QStringLiteral("hh:mm")).toLatin1() + " 00001 00002\n";
        log += "@" + time.toString(QStringLiteral("hh:mm")).toLatin1() + "\n";
    }
    log += "EOF";
    // Only one spare page.
    QVERIFY(capPages(*t.db(), 1));
    QVERIFY(!t.db()->importLogFile(device, QStringLiteral("2016-09-22"), log));
    // Nothing of the failed import shows in any table.
    QCOMPARE(snapshot(), before);

    // With room again the same file is imported whole.
    QVERIFY(capPages(*t.db(), 1000));
    QVERIFY(t.db()->importLogFile(device, QStringLiteral("2016-09-22"), log));
    QCOMPARE(t.rows(QStringLiteral("SELECT COUNT(*) FROM logs WHERE dateAndTime LIKE '2016-09-22%'")),
             QStringLiteral("143"));
    // The new day's total holds 143 inputs and 2 * 143 = 286 outputs, beside the 12 and 3 of the
    // 21st.
    QCOMPARE(t.counts(QStringLiteral("allDay")),
             QStringLiteral("3 2016-09-21 12 3|3 2016-09-22 143 286"));
}

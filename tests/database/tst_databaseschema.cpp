/*
 * Checks the SQLite schema that DataBaseConnector creates and upgrades, reading the file back
 * through DbTest helpers on their own connection. init gives each test a fresh temporary directory
 * and file name. Each test points a connector at that file with useDatabaseFile and calls
 * createTables, sometimes after writing an older layout by hand. The expected name lists are in
 * creation order, because schemaNames sorts sqlite_master by rowid. hierarchyFixture fills every
 * table below an entity, so deletions and upgrades can be checked by comparing row counts before
 * and after.
 */
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "databaseconnector.h"
#include "dbtestutil.h"

namespace {

// Every table createTables makes, in creation order. The first six are the hierarchy levels from
// organization down to object, and deletionCascades finds levels by their index here.
const QStringList kTables = {
    "organization", "country", "region", "city", "mainobject", "object", "device", "logs", "blocks",
    "commentsOrganization", "commentsCountry", "commentsRegion", "commentsCity", "commentsMainobject",
    "commentsObject", "square", "countEmployee", "cashmonth", "cashday", "marketingmonth",
    "sumcheckmonth", "sumcheckday", "allHour", "allDay", "allMonth", "allYear", "organizationColor",
    "countryColor", "regionColor", "cityColor", "mainObjectColor", "objectColor", "deviceColor",
    "displayOptions", "correctionEmployee", "deviceStateLock",
};

// All indexes in creation order: the first 11 belong to the older schema, then come the five
// sensor indexes, then the two object ones.
const QStringList kIndexes = {
    "indexHour", "indexDay", "indexMonth", "indexYear", "indexBlocks", "indexCashDay", "indexCashMonth",
    "indexsumCheckMonth", "indexsumCheckDay", "indexMarketingMonth", "indexCommentsMainObject",
    "indexHourDevice", "indexDayDevice", "indexMonthDevice", "indexYearDevice", "indexBlocksDevice",
    "indexCashDayObject", "indexSumCheckDayObject",
};

// The indexes by object and time of the daily figures, also gained by an older database.
const QStringList kObjectIndexes = {
    "indexCashDayObject", "indexSumCheckDayObject",
};

// The indexes by sensor and time that a database made before them gains when it is opened.
const QStringList kSensorIndexes = {
    "indexHourDevice", "indexDayDevice", "indexMonthDevice", "indexYearDevice", "indexBlocksDevice",
};

const QStringList kTriggers = {
    "fkd_device_object_id", "fkd_logs_device_id", "fkd_blocks_device_id", "fkd_comments_organization_id",
    "fkd_comments_country_id", "fkd_comments_region_id", "fkd_comments_city_id",
    "fkd_comments_mainobject_id", "fkd_comments_object_id", "fkd_country_organization_id",
    "fkd_region_country_id", "fkd_city_region_id", "fkd_mainObject_city_id", "fkd_object_mainObject_id",
    "fkd_cashmonth_mainObject_id", "fkd_cashday_mainObject_id", "fkd_sumcheckday_mainObject_id",
    "fkd_sumcheckmonth_mainObject_id", "fkd_marketingmonth_mainObject_id", "fkd_square_mainObject_id",
    "fkd_countEmployee_mainObject_id", "fkd_allHour_device", "fkd_allDay_device", "fkd_allMonth_device",
    "fkd_allYear_device", "fkd_organizationColor_organization", "fkd_countryColor_country",
    "fkd_regionColor_region", "fkd_cityColor_city", "fkd_mainObjectColor_mainObject_id",
    "fkd_objectColor_object", "fkd_deviceColor_device", "fkd_correctionEmployee_mainObject_id",
    "fkd_deviceStateLock_device_id",
};

// Columns of the sensor table in table_info order; an upgraded table must end up with the same
// list.
const QStringList kDeviceColumns = {
    "id_device", "id_object", "address", "name", "direction", "download_name", "status", "statusDatabase",
    "statusFTP", "battery", "temperature", "radio_power", "monitoring", "firmware_version", "frequence",
    "sensitivity", "detection_type",
};

// Tables that hold rows of one sensor only.
const QStringList kSensorTables = {
    "device", "logs", "blocks", "allHour", "allDay", "allMonth", "allYear", "deviceColor", "deviceStateLock",
};

QStringList schemaNames(const QString &file, const QString &type)
{
    // Names beginning with sqlite_ are SQLite's own objects, such as the AUTOINCREMENT bookkeeping
    // table, and are left out. Ordering by rowid gives creation order.
    return DbTest::column(file, QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? "
                                               "AND name NOT LIKE 'sqlite_%' ORDER BY rowid"), { type });
}

QMap<QString, int> rowCounts(const QString &file)
{
    QMap<QString, int> counts;
    // Counts each table of kTables; tests compare these maps before and after a change.
    for (const QString &table : kTables)
        counts[table] = DbTest::scalar(file, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    return counts;
}

// Two organizations with one chain each down to two sensors per subobject, and one row in every
// table that hangs below an entity. Ids: organization n has entities n at every level and the
// sensors 2n-1 and 2n.
SqlStatementList hierarchyFixture()
{
    SqlStatementList s;
    // add binds the values by position to the ? marks of the text.
    auto add = [&s](const char *text, const QVariantList &values) { s << SqlStatement(QLatin1String(text), values); };
    // Organization n gets entity id n at every level, so the two chains are the same size and
    // removing chain 1 halves each table it touches.
    for (int n = 1; n <= 2; ++n) {
        const QString name = QStringLiteral("name %1").arg(n);
        add("INSERT INTO organization (id_organization, name) VALUES (?, ?)", { n, name });
        add("INSERT INTO country (id_country, id_organization, name) VALUES (?, ?, ?)", { n, n, name });
        add("INSERT INTO region (id_region, id_country, name) VALUES (?, ?, ?)", { n, n, name });
        add("INSERT INTO city (id_city, id_region, name) VALUES (?, ?, ?)", { n, n, name });
        add("INSERT INTO mainObject (id_mainObject, id_city, name) VALUES (?, ?, ?)", { n, n, name });
        add("INSERT INTO object (id_object, id_mainObject, name) VALUES (?, ?, ?)", { n, n, name });

        // Each entity gets one comment and one colour, so a deletion shows up in the comment and
        // colour tables of its level.
        add("INSERT INTO commentsOrganization (id_organization, type, dateAndTime, comments) VALUES (?, 'day', '2016-09-22', 'c')", { n });
        add("INSERT INTO commentsCountry (id_country, type, dateAndTime, comments) VALUES (?, 'day', '2016-09-22', 'c')", { n });
        add("INSERT INTO commentsRegion (id_region, type, dateAndTime, comments) VALUES (?, 'day', '2016-09-22', 'c')", { n });
        add("INSERT INTO commentsCity (id_city, type, dateAndTime, comments) VALUES (?, 'day', '2016-09-22', 'c')", { n });
        add("INSERT INTO commentsMainobject (id_mainobject, type, dateAndTime, comments) VALUES (?, 'day', '2016-09-22', 'c')", { n });
        add("INSERT INTO commentsObject (id_object, type, dateAndTime, comments) VALUES (?, 'day', '2016-09-22', 'c')", { n });

        add("INSERT INTO organizationColor (id_organization, color) VALUES (?, '#ff0000')", { n });
        add("INSERT INTO countryColor (id_country, color) VALUES (?, '#ff0000')", { n });
        add("INSERT INTO regionColor (id_region, color) VALUES (?, '#ff0000')", { n });
        add("INSERT INTO cityColor (id_city, color) VALUES (?, '#ff0000')", { n });
        add("INSERT INTO mainObjectColor (id_mainObject, color) VALUES (?, '#ff0000')", { n });
        add("INSERT INTO objectColor (id_object, color) VALUES (?, '#ff0000')", { n });

        // Eight tables hanging under the mainobject level get one row each per chain.
        add("INSERT INTO square (id_mainobject, square) VALUES (?, 120.5)", { n });
        add("INSERT INTO countEmployee (id_mainobject, countEmployee) VALUES (?, 4)", { n });
        add("INSERT INTO cashmonth (id_mainobject, dateAndTime, cash) VALUES (?, '2016-09', 10.0)", { n });
        add("INSERT INTO cashday (id_mainobject, dateAndTime, cash) VALUES (?, '2016-09-22', 1.0)", { n });
        add("INSERT INTO marketingmonth (id_mainobject, dateAndTime, cash) VALUES (?, '2016-09', 5.0)", { n });
        add("INSERT INTO sumcheckmonth (id_mainobject, dateAndTime, sum) VALUES (?, '2016-09', 30)", { n });
        add("INSERT INTO sumcheckday (id_mainobject, dateAndTime, sum) VALUES (?, '2016-09-22', 3)", { n });
        add("INSERT INTO correctionEmployee (id_mainObject, count, date, usePercent) VALUES (?, 2, '2016-09-01', '0')", { n });

        // Sensors 2n-1 and 2n: organization 1 owns sensors 1 and 2, organization 2 owns 3 and 4.
        for (int device = 2 * n - 1; device <= 2 * n; ++device) {
            // The constant values match the column defaults the upgrade test expects. The address
            // is the id padded to three digits, so sensor 3 has address 003.
            add("INSERT INTO device (id_device, id_object, address, name, direction, download_name, battery, "
                "temperature, radio_power, monitoring, firmware_version, frequence, sensitivity, detection_type) "
                "VALUES (?, ?, ?, ?, 0, '0', -1, -273, -1, 1, 0, 0, 400, 0)",
                { device, n, QStringLiteral("%1").arg(device, 3, 10, QLatin1Char('0')), name });
            // Each sensor gets one row in every per-sensor table, so logs, blocks and the four
            // totals tables hold 4 × 6 = 24 rows together.
            add("INSERT INTO logs (id_device, dateAndTime, inCounter, outCounter) VALUES (?, '2016-09-22T10:30:00', 5, 4)", { device });
            add("INSERT INTO blocks (id_device, dateAndTime, type) VALUES (?, '2016-09-22T10:35:00', '@')", { device });
            // The totals keys take the hour, day, month and year forms of 2016-09-22 10:30.
            add("INSERT INTO allHour (id_device, dateAndTime, inCounter, outCounter) VALUES (?, '2016-09-22T10', 5, 4)", { device });
            add("INSERT INTO allDay (id_device, dateAndTime, inCounter, outCounter) VALUES (?, '2016-09-22', 5, 4)", { device });
            add("INSERT INTO allMonth (id_device, dateAndTime, inCounter, outCounter) VALUES (?, '2016-09', 5, 4)", { device });
            add("INSERT INTO allYear (id_device, dateAndTime, inCounter, outCounter) VALUES (?, '2016', 5, 4)", { device });
            add("INSERT INTO deviceColor (id_device, color) VALUES (?, '#00ff00')", { device });
            add("INSERT INTO deviceStateLock (id_device, stateLock) VALUES (?, 1)", { device });
        }
    }
    return s;
}

} // namespace

class TestDataBaseSchema : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void newDatabaseGetsWholeSchema();
    void secondRunChangesNothing();
    void upgradeAddsMissingColumns_data();
    void upgradeAddsMissingColumns();
    void existingDevicesTableKeepsItsName();
    void deletionCascades_data();
    void deletionCascades();
    void namesUniqueUnderParent();
    void unopenableDatabase();
    void olderDatabaseGainsSensorIndexes();

private:
    // Owns the temporary directory. Resetting it in init deletes the previous test's directory
    // together with its database file.
    QScopedPointer<QTemporaryDir> m_dir;
    QString m_file;
};

void TestDataBaseSchema::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // Only a path: no file exists until something opens it.
    m_file = m_dir->filePath(QStringLiteral("schema.vsdb"));
}

void TestDataBaseSchema::newDatabaseGetsWholeSchema()
{
    DataBaseConnector connector;
    DbTest::useDatabaseFile(connector, m_file);
    QVERIFY(connector.createTables());
    // A new file gets its sensor table under the name device.
    QCOMPARE(connector.deviceTableName(), QStringLiteral("device"));

    QCOMPARE(schemaNames(m_file, QStringLiteral("table")), kTables);
    QCOMPARE(schemaNames(m_file, QStringLiteral("index")), kIndexes);
    QCOMPARE(schemaNames(m_file, QStringLiteral("trigger")), kTriggers);
    QCOMPARE(DbTest::column(m_file, QStringLiteral("SELECT name FROM pragma_table_info('device')")), kDeviceColumns);
    // download_name keeps its declared type CHAR(1).
    QCOMPARE(DbTest::scalar(m_file, QStringLiteral("SELECT type FROM pragma_table_info('device') WHERE name = 'download_name'")).toString(),
             QStringLiteral("CHAR(1)"));
}

void TestDataBaseSchema::secondRunChangesNothing()
{
    DataBaseConnector connector;
    DbTest::useDatabaseFile(connector, m_file);
    QVERIFY(connector.createTables());
    // type, name and sql together catch any object added, removed or rewritten, and rowid order
    // catches a change of order.
    const QString query = QStringLiteral("SELECT type || name || sql FROM sqlite_master ORDER BY rowid");
    const QStringList before = DbTest::column(m_file, query);
    QVERIFY(connector.createTables());
    QCOMPARE(DbTest::column(m_file, query), before);
    // Returns false when the table already has every column; upgradeAddsMissingColumns shows it
    // returning true when it added some.
    QVERIFY(!connector.upgradeDeviceTable());
}

void TestDataBaseSchema::upgradeAddsMissingColumns_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("oldColumns");
    QTest::addColumn<QStringList>("added");

    // kDeviceColumns.mid(2, 12) runs from address to firmware_version, so only the last three
    // columns are absent.
    QTest::newRow("three newest columns missing")
        << QStringLiteral("device")
        << kDeviceColumns.mid(2, 12).join(QLatin1Char(','))
        << QStringList { "frequence", "sensitivity", "detection_type" };
    // The oldest layout is a table named devices with only address and name after the ids; the 13
    // columns from direction on must be added.
    QTest::newRow("oldest layout")
        << QStringLiteral("devices")
        << QStringLiteral("address, name")
        << QStringList(kDeviceColumns.mid(4));
}

void TestDataBaseSchema::upgradeAddsMissingColumns()
{
    QFETCH(QString, table);
    QFETCH(QString, oldColumns);
    QFETCH(QStringList, added);

    bool ok = false;
    // The old table is written without the connector; id_device and id_object come first, then the
    // row's columns.
    DbTest::rows(m_file, QStringLiteral("CREATE TABLE %1 (id_device INTEGER PRIMARY KEY AUTOINCREMENT, "
                                        "id_object INTEGER, %2)").arg(table, oldColumns), {}, &ok);
    QVERIFY(ok);
    // One stored sensor, so the added columns can be checked for the values they fill in.
    DbTest::rows(m_file, QStringLiteral("INSERT INTO %1 (id_object, address, name) VALUES (1, '017', 'door')").arg(table),
                 {}, &ok);
    QVERIFY(ok);

    DataBaseConnector connector;
    DbTest::useDatabaseFile(connector, m_file);
    // Only detection runs here, not createTables, so the upgrade is tested on its own; the
    // detected name must be the table written above.
    connector.detectDeviceTable();
    QCOMPARE(connector.deviceTableName(), table);
    QVERIFY(connector.upgradeDeviceTable());
    // A second call finds nothing to add and returns false.
    QVERIFY(!connector.upgradeDeviceTable());

    const QStringList columns = DbTest::column(m_file, QStringLiteral("SELECT name FROM pragma_table_info(?)"), { table });
    // Added columns go to the end of the table, in kDeviceColumns order.
    QCOMPARE(QStringList(columns.mid(columns.size() - added.size())), added);

    // Stored sensors take the defaults of the added columns.
    const QMap<QString, QVariant> defaults = {
        { "direction", 0 }, { "download_name", 0 }, { "status", QVariant() }, { "statusDatabase", QVariant() },
        { "statusFTP", QVariant() }, { "battery", -1 }, { "temperature", -273 }, { "radio_power", -1 },
        { "monitoring", 1 }, { "firmware_version", 0 }, { "frequence", 0 }, { "sensitivity", 400 },
        { "detection_type", 0 },
    };
    for (const QString &column : added) {
        const QVariant value = DbTest::scalar(m_file, QStringLiteral("SELECT %1 FROM %2").arg(column, table));
        // Null defaults must stay null. The others are compared as integers, so download_name's 0
        // matches whether it is stored as text or as a number.
        QVERIFY2(value.isNull() == defaults.value(column).isNull(), qPrintable(column));
        if (!value.isNull())
            QVERIFY2(value.toInt() == defaults.value(column).toInt(), qPrintable(column));
    }
}

void TestDataBaseSchema::existingDevicesTableKeepsItsName()
{
    bool ok = false;
    DbTest::rows(m_file, QStringLiteral("CREATE TABLE devices (id_device INTEGER PRIMARY KEY AUTOINCREMENT, "
                                        "id_object INTEGER, address VARCHAR(20), name VARCHAR(20))"), {}, &ok);
    QVERIFY(ok);

    DataBaseConnector connector;
    DbTest::useDatabaseFile(connector, m_file);
    QVERIFY(connector.createTables());
    // createTables on a file that already has a devices table keeps that name for the sensor
    // table.
    QCOMPARE(connector.deviceTableName(), QStringLiteral("devices"));

    const QStringList tables = schemaNames(m_file, QStringLiteral("table"));
    QVERIFY(!tables.contains(QStringLiteral("device")));
    // Same table count as a new file, so devices takes the place of device rather than sitting
    // beside it.
    QCOMPARE(tables.size(), kTables.size());
    QCOMPARE(schemaNames(m_file, QStringLiteral("trigger")), kTriggers);
    // The old two-column table is brought up to the full column list.
    QCOMPARE(DbTest::column(m_file, QStringLiteral("SELECT name FROM pragma_table_info('devices')")), kDeviceColumns);

    // Foreign keys and triggers name the table that exists.
    const QStringList sql = DbTest::column(m_file, QStringLiteral("SELECT sql FROM sqlite_master"));
    for (const QString &text : sql)
        QVERIFY2(!QRegularExpression(QStringLiteral("\\bdevice\\b")).match(text).hasMatch(), qPrintable(text));
    // logs refers to devices by name.
    QVERIFY(DbTest::scalar(m_file, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'logs'"))
                .toString().contains(QStringLiteral("REFERENCES devices(id_device)")));

    // The cascade from a subobject reaches its sensors.
    QVERIFY(connector.executeQueries({
        SqlStatement(QStringLiteral("INSERT INTO object (id_object, id_mainObject, name) VALUES (1, 1, 'o')")),
        SqlStatement(QStringLiteral("INSERT INTO devices (id_object, address, name) VALUES (1, '001', 'd')")),
    }));
    // Deleting the subobject must remove its sensor from devices through the schema's delete
    // cascade.
    QVERIFY(connector.executeStatement(SqlStatement(QStringLiteral("DELETE FROM object WHERE id_object = ?"), { 1 })));
    QCOMPARE(DbTest::scalar(m_file, QStringLiteral("SELECT COUNT(*) FROM devices")).toInt(), 0);
}

void TestDataBaseSchema::deletionCascades_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("idColumn");
    QTest::addColumn<bool>("wholeChain");

    // Deleting entity 1 of a level removes organization 1's chain below it; a sensor only itself.
    QTest::newRow("organization") << "organization" << "id_organization" << true;
    QTest::newRow("country") << "country" << "id_country" << true;
    QTest::newRow("city") << "city" << "id_city" << true;
    // Table names are given in their schema case; the test lowercases them to find the level in
    // kTables.
    QTest::newRow("object") << "mainObject" << "id_mainObject" << true;
    QTest::newRow("sensor") << "device" << "id_device" << false;
}

void TestDataBaseSchema::deletionCascades()
{
    QFETCH(QString, table);
    QFETCH(QString, idColumn);
    QFETCH(bool, wholeChain);

    DataBaseConnector connector;
    DbTest::useDatabaseFile(connector, m_file);
    QVERIFY(connector.createTables());
    const SqlStatementList fixture = hierarchyFixture();
    QVERIFY(connector.executeQueries(fixture));
    const QMap<QString, int> before = rowCounts(m_file);
    for (auto it = before.begin(); it != before.end(); ++it) {
        // Every table but displayOptions holds rows, so a halved or unchanged count can be told
        // apart from an emptied table.
        if (it.key() != QLatin1String("displayOptions"))
            QVERIFY2(it.value() > 0, qPrintable(it.key()));
    }

    QVERIFY(connector.executeStatement(SqlStatement(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, idColumn), { 1 })));

    const QMap<QString, int> after = rowCounts(m_file);
    // mainObject lowers to mainobject, its spelling in kTables. device sits at index 6, past the
    // hierarchy levels, so the sensor row sets no level.
    const int levelIndex = kTables.indexOf(table.toLower());
    for (auto it = before.begin(); it != before.end(); ++it) {
        const QString &t = it.key();
        int expected = it.value();
        if (wholeChain) {
            // Organization 1's rows are half of every table at and below the deleted level.
            const int tLevel = kTables.indexOf(t);
            // Indexes 0 to 5 of kTables are the six hierarchy levels.
            const bool hierarchy = tLevel >= 0 && tLevel <= 5;
            // Levels at or below the deleted one, and every table outside the hierarchy, lose
            // organization 1's half: 2 rows become 1.
            if (!hierarchy || tLevel >= levelIndex)
                expected = it.value() / 2;
            // displayOptions holds no rows, so its expected count stays 0.
            if (t == QLatin1String("displayOptions"))
                expected = 0;
            // Comments and colours of the levels above the deleted one stay.
            if (!hierarchy) {
                // Deleting a city (index 3): commentsOrganization, commentsCountry and
                // commentsRegion keep both rows, as do their colour tables, while commentsCity and
                // cityColor are halved. The compare ignores case because commentsMainobject and
                // mainObjectColor spell the level differently from kTables.
                for (int above = 0; above < levelIndex; ++above) {
                    const QString level = kTables.at(above);
                    if (t.compare(QStringLiteral("comments") + level, Qt::CaseInsensitive) == 0
                        || t.compare(level + QStringLiteral("Color"), Qt::CaseInsensitive) == 0)
                        expected = it.value();
                }
            }
        } else if (kSensorTables.contains(t)) {
            // Deleting sensor 1 takes one row from each per-sensor table; all other tables keep
            // their counts.
            expected = it.value() - 1;
        }
        QVERIFY2(after.value(t) == expected,
                 qPrintable(QStringLiteral("%1: %2 rows, expected %3").arg(t).arg(after.value(t)).arg(expected)));
    }
    // Nothing of sensor 1 is left anywhere.
    for (const QString &t : kSensorTables)
        QCOMPARE(DbTest::scalar(m_file, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id_device = 1").arg(t)).toInt(), 0);
}

void TestDataBaseSchema::namesUniqueUnderParent()
{
    DataBaseConnector connector;
    DbTest::useDatabaseFile(connector, m_file);
    QVERIFY(connector.createTables());
    const QString insertCountry = QStringLiteral("INSERT INTO country (id_organization, name) VALUES (?, ?)");
    // On the fresh file the organizations get ids 1 and 2 in insert order, which the country rows
    // rely on.
    QVERIFY(connector.executeQueries({
        SqlStatement(QStringLiteral("INSERT INTO organization (name) VALUES (?)"), { "A" }),
        SqlStatement(QStringLiteral("INSERT INTO organization (name) VALUES (?)"), { "B" }),
        SqlStatement(insertCountry, { 1, "Россия" }),
    }));
    // A second organization named A is refused.
    QVERIFY(!connector.executeStatement(SqlStatement(QStringLiteral("INSERT INTO organization (name) VALUES (?)"), { "A" })));
    QVERIFY(!connector.executeStatement(SqlStatement(insertCountry, { 1, "Россия" })));
    // The same country name is refused under organization 1 but accepted under organization 2, so
    // names are unique per parent only.
    QVERIFY(connector.executeStatement(SqlStatement(insertCountry, { 2, "Россия" })));
    // The non-ASCII name is matched through a bound parameter.
    QCOMPARE(DbTest::scalar(m_file, QStringLiteral("SELECT COUNT(*) FROM country WHERE name = ?"), { "Россия" }).toInt(), 2);
}

void TestDataBaseSchema::unopenableDatabase()
{
    // None of the directories in this path exist, so no file can be created there.
    const QString missing = m_dir->filePath(QStringLiteral("no/such/dir/db.vsdb"));
    DataBaseConnector connector;
    DbTest::useDatabaseFile(connector, missing);
    // createTables still reports success and keeps the default name device, and no file appears.
    QVERIFY(connector.createTables());
    QCOMPARE(connector.deviceTableName(), QStringLiteral("device"));
    QVERIFY(!QFile::exists(missing));
}

void TestDataBaseSchema::olderDatabaseGainsSensorIndexes()
{
    // A database made with the schema of 36 tables, 11 indexes and 34 triggers alone, with rows.
    QStringList older;
    // schemaStatements gives the whole schema text for a given sensor table name. The older schema
    // is that text without the seven statements that create sensor and object indexes.
    for (const QString &statement : DataBaseConnector::schemaStatements(QStringLiteral("device"))) {
        bool sensorIndex = false;
        for (const QString &index : kSensorIndexes + kObjectIndexes)
            sensorIndex = sensorIndex || statement.contains(QLatin1Char(' ') + index + QLatin1Char(' '));
        if (!sensorIndex)
            older << statement;
    }
    // 81 = 36 tables + 11 indexes + 34 triggers.
    QCOMPARE(older.size(), 81);
    {
        // A separately named connection writes the old file directly, without going through the
        // connector and its upgrades.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        db.setDatabaseName(m_file);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(db.transaction());
        for (const QString &statement : older)
            QVERIFY2(query.exec(statement), qPrintable(statement));
        for (const SqlStatement &statement : hierarchyFixture()) {
            QVERIFY(query.prepare(statement.text));
            for (int i = 0; i < statement.values.size(); ++i)
                query.bindValue(i, statement.values.at(i));
            QVERIFY2(query.exec(), qPrintable(statement.text));
        }
        QVERIFY(db.commit());
        query.clear();
        db.close();
    }
    // The query is cleared and the database closed inside the block, so no QSqlDatabase or query
    // using the connection is alive when removeDatabase runs.
    QSqlDatabase::removeDatabase(QStringLiteral("older"));
    // Before the connector opens the file, only the first 11 indexes exist.
    QCOMPARE(schemaNames(m_file, QStringLiteral("index")), kIndexes.mid(0, 11));
    const QMap<QString, int> countsBefore = rowCounts(m_file);
    const QString totalsQuery = QStringLiteral(
        "SELECT 'h', id_device, dateAndTime, inCounter, outCounter FROM allHour UNION ALL "
        "SELECT 'd', id_device, dateAndTime, inCounter, outCounter FROM allDay UNION ALL "
        "SELECT 'm', id_device, dateAndTime, inCounter, outCounter FROM allMonth UNION ALL "
        "SELECT 'y', id_device, dateAndTime, inCounter, outCounter FROM allYear UNION ALL "
        "SELECT 'l', id_device, dateAndTime, inCounter, outCounter FROM logs UNION ALL "
        "SELECT 'b', id_device, dateAndTime, type, 0 FROM blocks ORDER BY 1, 2, 3");
    const QList<QVariantList> totalsBefore = DbTest::rows(m_file, totalsQuery);
    // 4 sensors × 6 tables = 24 rows, sorted so the compare after the upgrade does not depend on
    // row order.
    QCOMPARE(totalsBefore.size(), 24);

    // Opened through the connector, it gains the five indexes; the rows stay as they were.
    DataBaseConnector connector;
    DbTest::useDatabaseFile(connector, m_file);
    QVERIFY(connector.createTables());
    // createTables on the existing file adds all seven absent indexes, sensor and object ones, in
    // kIndexes order.
    QCOMPARE(schemaNames(m_file, QStringLiteral("index")), kIndexes);
    for (const QString &index : kSensorIndexes) {
        // Each sensor index leads with id_device, then dateAndTime.
        QCOMPARE(DbTest::column(m_file, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), { index })
                     .mid(0, 2),
                 QStringList({ "id_device", "dateAndTime" }));
    }
    QCOMPARE(rowCounts(m_file), countsBefore);
    QCOMPARE(DbTest::rows(m_file, totalsQuery), totalsBefore);

    // An import on it sums the old and the new records of the sensor.
    QVERIFY(connector.importLogFile(QStringLiteral("1"), QStringLiteral("2016-09-22"), "10:40 00002 00003\nEOF"));
    QCOMPARE(DbTest::rows(m_file, QStringLiteral("SELECT inCounter, outCounter FROM allMonth "
                                                  "WHERE id_device = 1 AND dateAndTime = '2016-09'")),
             (QList<QVariantList> { { 7, 7 } }));
}

QTEST_GUILESS_MAIN(TestDataBaseSchema)
#include "tst_databaseschema.moc"

/*
 * Builds the SQL text of the database schema and applies it to the open database. Small helpers in
 * the anonymous namespace each return one CREATE TABLE or CREATE TRIGGER string for a table shape
 * that recurs. schemaStatements strings them together in a fixed order: tables first, then
 * indexes, then the delete triggers. createTables runs that list and then calls
 * upgradeDeviceTable, which compares the live device table's columns with kUpgradeColumns and adds
 * any that are missing. Every statement in the list uses IF NOT EXISTS, so the whole list can be
 * run again on a database that already holds the schema.
 */
#include "databaseconnector.h"

#include <QSqlRecord>

namespace {

// Appended to each clause built by foreignKey. When the database enforces foreign keys, changing
// or deleting a referenced key then carries over to the rows that refer to it.
const QString kCascade = QStringLiteral(" ON UPDATE CASCADE ON DELETE CASCADE");

// Example: foreignKey("id_device", "dev", "id_device") gives "FOREIGN KEY(id_device) REFERENCES
// dev(id_device) ON UPDATE CASCADE ON DELETE CASCADE".
QString foreignKey(const QString &column, const QString &table, const QString &tableColumn)
{
    return QStringLiteral("FOREIGN KEY(%1) REFERENCES %2(%3)").arg(column, table, tableColumn) + kCascade;
}

// The definitions are joined with ", " inside the parentheses. For example, createTable("t", {"a
// INTEGER", "b TEXT"}) gives "CREATE TABLE IF NOT EXISTS t (a INTEGER, b TEXT);".
QString createTable(const QString &table, const QStringList &definitions)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2);").arg(table, definitions.join(QStringLiteral(", ")));
}

// A BEFORE DELETE trigger on `parent` that deletes the rows of `child` whose `column` equals
// the key of the row being deleted.
QString cascadeTrigger(const QString &name, const QString &parent, const QString &child,
                       const QString &column)
{
    // %4 appears twice, and arg fills every occurrence of each marker. For example, ("x", "city",
    // "cityColor", "id_city") gives "... BEFORE DELETE ON city FOR EACH ROW BEGIN DELETE FROM
    // cityColor WHERE id_city = OLD.id_city; END;". The child column must therefore carry the same
    // name as the parent's key.
    return QStringLiteral("CREATE TRIGGER  IF NOT EXISTS %1 BEFORE DELETE ON %2 FOR EACH ROW "
                          "BEGIN DELETE FROM %3 WHERE %4 = OLD.%4; END;")
        .arg(name, parent, child, column);
}

// Hierarchy table with an id, a parent id and a name unique under its parent.
QString hierarchyTable(const QString &table, const QString &idColumn, const QString &parentTable,
                       const QString &parentColumn, const QString &parentTableColumn)
{
    // UNIQUE (parent, name) lets two cities share a name under different regions but rejects a
    // second one under the same region. The parent column and the column it references in the
    // parent table are passed separately.
    return createTable(table, {
        QStringLiteral("%1 INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT").arg(idColumn),
        QStringLiteral("%1 INTEGER NOT NULL").arg(parentColumn),
        QStringLiteral("name VARCHAR(255) NOT NULL"),
        QStringLiteral("UNIQUE (%1, name)").arg(parentColumn),
        foreignKey(parentColumn, parentTable, parentTableColumn),
    });
}

// unique is a raw column list placed inside UNIQUE(...), so each level decides which columns may
// not repeat. idColumn names both the local column and the key in levelTable, because foreignKey
// receives it for both sides. type holds up to 8 characters, and comments may be NULL.
QString commentsTable(const QString &table, const QString &idColumn, const QString &levelTable,
                      const QString &unique)
{
    return createTable(table, {
        QStringLiteral("id_comments INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT"),
        QStringLiteral("%1 INTEGER NOT NULL").arg(idColumn),
        QStringLiteral("type VARCHAR(8) NOT NULL"),
        QStringLiteral("dateAndTime TEXT NOT NULL"),
        QStringLiteral("comments TEXT NULL"),
        QStringLiteral("UNIQUE (%1)").arg(unique),
        foreignKey(idColumn, levelTable, idColumn),
    });
}

// The id column is declared INTEGER PRIMARY KEY without AUTOINCREMENT, so it is SQLite's rowid and
// gets filled when an insert leaves it out. UNIQUE (dateAndTime, id_device) keeps one total per
// sensor and timestamp in each table. A second insert of the same pair hits that constraint.
QString totalsTable(const QString &table, const QString &idColumn, const QString &deviceTable)
{
    return createTable(table, {
        QStringLiteral("%1 INTEGER NOT NULL PRIMARY KEY").arg(idColumn),
        QStringLiteral("id_device INTEGER NOT NULL"),
        QStringLiteral("dateAndTime DATETIME NOT NULL"),
        QStringLiteral("inCounter INTEGER NOT NULL"),
        QStringLiteral("outCounter INTEGER NOT NULL"),
        QStringLiteral("UNIQUE (dateAndTime, id_device)"),
        foreignKey(QStringLiteral("id_device"), deviceTable, QStringLiteral("id_device")),
    });
}

// Dated figure of an object (cash, marketing, checks).
QString objectFigureTable(const QString &table, const QString &idColumn,
                          const QString &valueColumn)
{
    // valueColumn is a whole column declaration, such as "cash REAL NOT NULL", inserted as it
    // stands. Each object has at most one figure per dateAndTime in each such table.
    return createTable(table, {
        QStringLiteral("%1 INTEGER NOT NULL PRIMARY KEY").arg(idColumn),
        QStringLiteral("id_mainobject INTEGER NOT NULL"),
        QStringLiteral("dateAndTime DATETIME NOT NULL"),
        valueColumn,
        QStringLiteral("UNIQUE (dateAndTime, id_mainobject)"),
        foreignKey(QStringLiteral("id_mainobject"), QStringLiteral("mainobject"), QStringLiteral("id_mainobject")),
    });
}

// Figure of an object without a date (floor area, employees).
QString objectValueTable(const QString &table, const QString &idColumn, const QString &valueColumn)
{
    // UNIQUE (id_mainobject) leaves at most one row per object, so a new value has to replace the
    // old row rather than sit next to it.
    return createTable(table, {
        QStringLiteral("%1 INTEGER NOT NULL PRIMARY KEY").arg(idColumn),
        QStringLiteral("id_mainobject INTEGER NOT NULL"),
        valueColumn,
        QStringLiteral("UNIQUE (id_mainobject)"),
        foreignKey(QStringLiteral("id_mainobject"), QStringLiteral("mainobject"), QStringLiteral("id_mainobject")),
    });
}

// One colour row per entity, enforced by UNIQUE on the entity id. id_color is the rowid and is
// filled when it is left out.
QString colorTable(const QString &table, const QString &idColumn, const QString &levelTable)
{
    return createTable(table, {
        QStringLiteral("id_color INTEGER NOT NULL PRIMARY KEY"),
        QStringLiteral("%1 INTEGER NOT NULL").arg(idColumn),
        QStringLiteral("color VARCHAR(16) NOT NULL"),
        QStringLiteral("UNIQUE (%1)").arg(idColumn),
        foreignKey(idColumn, levelTable, idColumn),
    });
}

// Columns that a device table of an older layout may lack, with the declaration each gets.
struct UpgradeColumn
{
    // Looked up by name in the live table's record.
    const char *name;
    // Written after the name in ALTER TABLE ADD COLUMN. It carries the type and the default, and
    // the default fills every row already in the table.
    const char *declaration;
};

// Checked in this order, and the missing columns are added in the same order. Each name here also
// appears in the CREATE TABLE of the device table, so a table made by that statement needs none of
// them.
const UpgradeColumn kUpgradeColumns[] = {
    { "direction", "INTEGER DEFAULT 0" },
    { "download_name", "INTEGER DEFAULT 0" },
    { "status", "VARCHAR(100) DEFAULT NULL" },
    { "statusDatabase", "VARCHAR(100) DEFAULT NULL" },
    { "statusFTP", "VARCHAR(100) DEFAULT NULL" },
    { "battery", "INTEGER DEFAULT -1" },
    { "temperature", "INTEGER DEFAULT -273" },
    { "radio_power", "INTEGER DEFAULT -1" },
    { "monitoring", "INTEGER DEFAULT 1" },
    { "firmware_version", "INTEGER DEFAULT 0" },
    { "frequence", "INTEGER DEFAULT 0" },
    { "sensitivity", "INTEGER DEFAULT 400" },
    { "detection_type", "INTEGER DEFAULT 0" },
};

} // namespace

// Only assembles text and touches no database. The device table's name comes in as a parameter,
// which createTables takes from m_deviceTableName. The list runs in its order: hierarchy tables
// from organization down, then dependent tables, then the indexes and triggers that name them.
// Each index and trigger therefore comes after the tables it is declared on.
QStringList DataBaseConnector::schemaStatements(const QString &deviceTable)
{
    const QString device = deviceTable;
    const QString idDevice = QStringLiteral("id_device");
    QStringList s;

    // Hierarchy, organization down to the sensors.
    s << createTable(QStringLiteral("organization"), {
        QStringLiteral("id_organization INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT"),
        QStringLiteral("name VARCHAR(255) NOT NULL UNIQUE"),
    });
    // Each level's parent column references the key of the level above: country to organization,
    // region to country, city to region, mainobject to city, and object to mainobject.
    s << hierarchyTable(QStringLiteral("country"), QStringLiteral("id_country"),
                        QStringLiteral("organization"), QStringLiteral("id_organization"), QStringLiteral("id_organization"));
    s << hierarchyTable(QStringLiteral("region"), QStringLiteral("id_region"),
                        QStringLiteral("country"), QStringLiteral("id_country"), QStringLiteral("id_country"));
    s << hierarchyTable(QStringLiteral("city"), QStringLiteral("id_city"),
                        QStringLiteral("region"), QStringLiteral("id_region"), QStringLiteral("id_region"));
    s << hierarchyTable(QStringLiteral("mainobject"), QStringLiteral("id_mainobject"),
                        QStringLiteral("city"), QStringLiteral("id_city"), QStringLiteral("id_city"));
    s << hierarchyTable(QStringLiteral("object"), QStringLiteral("id_object"),
                        QStringLiteral("mainobject"), QStringLiteral("id_mainObject"), QStringLiteral("id_mainobject"));
    // The state columns are NOT NULL without defaults, so every insert must supply them.
    // insertDevice supplies all of them and leaves out only the three nullable status columns.
    // UNIQUE (id_object, address) allows the same address under different objects.
    s << createTable(device, {
        QStringLiteral("id_device INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT"),
        QStringLiteral("id_object INTEGER NOT NULL"),
        QStringLiteral("address VARCHAR(20) NOT NULL"),
        QStringLiteral("name VARCHAR(20) NOT NULL"),
        QStringLiteral("direction INTEGER NOT NULL"),
        QStringLiteral("download_name CHAR(1) NOT NULL"),
        QStringLiteral("status VARCHAR(100) NULL"),
        QStringLiteral("statusDatabase VARCHAR(100) NULL"),
        QStringLiteral("statusFTP VARCHAR(100) NULL"),
        QStringLiteral("battery INTEGER NOT NULL"),
        QStringLiteral("temperature INTEGER NOT NULL"),
        QStringLiteral("radio_power INTEGER NOT NULL"),
        QStringLiteral("monitoring INTEGER NOT NULL"),
        QStringLiteral("firmware_version INTEGER NOT NULL"),
        QStringLiteral("frequence INTEGER NOT NULL"),
        QStringLiteral("sensitivity INTEGER NOT NULL"),
        QStringLiteral("detection_type INTEGER NOT NULL"),
        QStringLiteral("UNIQUE (id_object, address)"),
        foreignKey(QStringLiteral("id_object"), QStringLiteral("object"), QStringLiteral("id_object")),
    });

    // 10-minute records and block events.
    s << createTable(QStringLiteral("logs"), {
        QStringLiteral("id_log INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT"),
        QStringLiteral("id_device INTEGER NOT NULL"),
        QStringLiteral("dateAndTime DATETIME NOT NULL"),
        QStringLiteral("inCounter INTEGER NOT NULL"),
        QStringLiteral("outCounter INTEGER NOT NULL"),
        QStringLiteral("UNIQUE (id_device, dateAndTime)"),
        foreignKey(idDevice, device, idDevice),
    });
    // type holds up to three characters. The unique key includes it, so events of different types
    // for one sensor at the same moment can coexist.
    s << createTable(QStringLiteral("blocks"), {
        QStringLiteral("id_block INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT"),
        QStringLiteral("id_device INTEGER NOT NULL"),
        QStringLiteral("dateAndTime DATETIME NOT NULL"),
        QStringLiteral("type VARCHAR(3) NOT NULL"),
        QStringLiteral("UNIQUE (dateAndTime, id_device, type)"),
        foreignKey(idDevice, device, idDevice),
    });

    // Comments, one table per level from organization to subobject.
    s << commentsTable(QStringLiteral("commentsOrganization"), QStringLiteral("id_organization"),
                       QStringLiteral("organization"), QStringLiteral("dateAndTime, id_organization, type"));
    s << commentsTable(QStringLiteral("commentsCountry"), QStringLiteral("id_country"),
                       QStringLiteral("country"), QStringLiteral("dateAndTime, id_country, type"));
    s << commentsTable(QStringLiteral("commentsRegion"), QStringLiteral("id_region"),
                       QStringLiteral("region"), QStringLiteral("dateAndTime, id_region, type"));
    s << commentsTable(QStringLiteral("commentsCity"), QStringLiteral("id_city"),
                       QStringLiteral("city"), QStringLiteral("dateAndTime, id_city, type"));
    // The unique columns come in a different order here, but they form the same set as at the
    // other levels, so the same rows collide.
    s << commentsTable(QStringLiteral("commentsMainobject"), QStringLiteral("id_mainobject"),
                       QStringLiteral("mainobject"), QStringLiteral("dateAndTime, type, id_mainobject"));
    s << commentsTable(QStringLiteral("commentsObject"), QStringLiteral("id_object"),
                       QStringLiteral("object"), QStringLiteral("dateAndTime, id_object, type"));

    // Retail figures of objects.
    s << objectValueTable(QStringLiteral("square"), QStringLiteral("id_square"),
                          QStringLiteral("square REAL NOT NULL"));
    // Value tables hold one undated figure per object. The figure tables below allow one figure
    // per object and dateAndTime.
    s << objectValueTable(QStringLiteral("countEmployee"), QStringLiteral("id_countEmployee"),
                          QStringLiteral("countEmployee INTEGER NOT NULL"));
    s << objectFigureTable(QStringLiteral("cashmonth"), QStringLiteral("id_cash"), QStringLiteral("cash REAL NOT NULL"));
    s << objectFigureTable(QStringLiteral("cashday"), QStringLiteral("id_cash"), QStringLiteral("cash REAL NOT NULL"));
    s << objectFigureTable(QStringLiteral("marketingmonth"), QStringLiteral("id_marketing"),
                           QStringLiteral("cash REAL NOT NULL"));
    s << objectFigureTable(QStringLiteral("sumcheckmonth"), QStringLiteral("id_sumcheck"),
                           QStringLiteral("sum INTEGER NOT NULL"));
    s << objectFigureTable(QStringLiteral("sumcheckday"), QStringLiteral("id_sumcheck"),
                           QStringLiteral("sum INTEGER NOT NULL"));

    // Hourly to yearly totals.
    s << totalsTable(QStringLiteral("allHour"), QStringLiteral("id_hour"), device);
    // All four totals tables share one shape and reference the device table whose name was passed
    // in. Each has its own id column name.
    s << totalsTable(QStringLiteral("allDay"), QStringLiteral("id_day"), device);
    s << totalsTable(QStringLiteral("allMonth"), QStringLiteral("id_month"), device);
    s << totalsTable(QStringLiteral("allYear"), QStringLiteral("id_year"), device);

    // Entity colours.
    s << colorTable(QStringLiteral("organizationColor"), QStringLiteral("id_organization"), QStringLiteral("organization"));
    s << colorTable(QStringLiteral("countryColor"), QStringLiteral("id_country"), QStringLiteral("country"));
    s << colorTable(QStringLiteral("regionColor"), QStringLiteral("id_region"), QStringLiteral("region"));
    s << colorTable(QStringLiteral("cityColor"), QStringLiteral("id_city"), QStringLiteral("city"));
    s << colorTable(QStringLiteral("mainObjectColor"), QStringLiteral("id_mainObject"), QStringLiteral("mainObject"));
    s << colorTable(QStringLiteral("objectColor"), QStringLiteral("id_object"), QStringLiteral("object"));
    // The colour of a sensor refers to the device table under its passed-in name, like every other
    // reference to sensors in this list.
    s << colorTable(QStringLiteral("deviceColor"), idDevice, device);

    // Display palettes, employee corrections, sensor locks.
    s << createTable(QStringLiteral("displayOptions"), {
        QStringLiteral("id_color INTEGER NOT NULL PRIMARY KEY"),
        QStringLiteral("name INTEGER NOT NULL"),
        QStringLiteral("type VARCHAR(16) NOT NULL"),
        QStringLiteral("color VARCHAR(16) NOT NULL"),
        QStringLiteral("UNIQUE (type, name)"),
    });
    // The foreign key is written out here without kCascade. Removing these rows together with
    // their object is therefore left to the fkd_correctionEmployee_mainObject_id trigger.
    // usePercent holds one character.
    s << createTable(QStringLiteral("correctionEmployee"), {
        QStringLiteral("id_correction INTEGER NOT NULL PRIMARY KEY"),
        QStringLiteral("id_mainObject INTEGER NOT NULL"),
        QStringLiteral("count INTEGER NOT NULL"),
        QStringLiteral("date DATETIME NOT NULL"),
        QStringLiteral("usePercent VARCHAR(1) NOT NULL"),
        QStringLiteral("UNIQUE (id_mainObject, date)"),
        QStringLiteral("FOREIGN KEY(id_mainObject) REFERENCES mainObject(id_mainObject)"),
    });
    // UNIQUE (id_device) keeps at most one lock row per sensor. setDeviceStateLock relies on this
    // when it inserts with INSERT OR IGNORE.
    s << createTable(QStringLiteral("deviceStateLock"), {
        QStringLiteral("id_stateLock INTEGER NOT NULL PRIMARY KEY"),
        QStringLiteral("id_device INTEGER NOT NULL"),
        QStringLiteral("stateLock INTEGER NOT NULL"),
        QStringLiteral("UNIQUE (id_device)"),
        foreignKey(idDevice, device, idDevice),
    });

    // Indexes.
    s << QStringLiteral("CREATE INDEX IF NOT EXISTS indexHour ON allHour(dateAndTime);")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS indexDay ON allDay(dateAndTime);")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS indexMonth ON allMonth(dateAndTime);")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS indexYear ON allYear(dateAndTime);")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS indexBlocks ON blocks(dateAndTime);")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS indexCashDay ON cashDay(dateAndTime);")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS indexCashMonth ON cashMonth(dateAndTime);")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS indexsumCheckMonth ON sumCheckMonth(dateAndTime);")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS indexsumCheckDay ON sumCheckDay(dateAndTime);")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS indexMarketingMonth ON marketingMonth(dateAndTime);")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS indexCommentsMainObject ON CommentsMainObject(dateAndTime);");
    // The roll-ups of an import and the counts of a few sensors read one sensor's keys in
    // order: these serve them without visiting the rows of every other sensor. They also hold
    // the values that those statements read, so a sensor's rows, which later imports scatter
    // over the table day by day, are never fetched one table page each. A database made before
    // gains them at its next opening; the tables and the indexes above are unchanged.
    s << QStringLiteral("CREATE INDEX IF NOT EXISTS indexHourDevice ON allHour(id_device, dateAndTime, inCounter, outCounter);")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS indexDayDevice ON allDay(id_device, dateAndTime, inCounter, outCounter);")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS indexMonthDevice ON allMonth(id_device, dateAndTime, inCounter, outCounter);")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS indexYearDevice ON allYear(id_device, dateAndTime, inCounter, outCounter);")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS indexBlocksDevice ON blocks(id_device, dateAndTime, type);");
    // The daily cash and checks of one object over a range, which the order table reads for
    // each object of a request, likewise.
    s << QStringLiteral("CREATE INDEX IF NOT EXISTS indexCashDayObject ON cashday(id_mainobject, dateAndTime, cash);")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS indexSumCheckDayObject ON sumcheckday(id_mainobject, dateAndTime, sum);");

    // Deleting a row removes everything below it.
    const QString org = QStringLiteral("organization");
    // SQLite compares identifiers without regard to case, so this name and id_mainObject refer to
    // the mainobject table and its key.
    const QString mainObject = QStringLiteral("mainObject");
    const QString idMainObject = QStringLiteral("id_mainObject");
    // Each trigger empties the child rows before its parent row goes. The DELETE inside a trigger
    // fires the child table's own triggers in turn, so deleting an organization reaches its
    // countries, regions, cities, main objects, objects and sensors. From the sensors it reaches
    // their logs, blocks, totals, colours and locks. This works whether or not foreign-key
    // enforcement is switched on.
    s << cascadeTrigger(QStringLiteral("fkd_device_object_id"), QStringLiteral("object"), device, QStringLiteral("id_object"))
      << cascadeTrigger(QStringLiteral("fkd_logs_device_id"), device, QStringLiteral("logs"), idDevice)
      << cascadeTrigger(QStringLiteral("fkd_blocks_device_id"), device, QStringLiteral("blocks"), idDevice)
      << cascadeTrigger(QStringLiteral("fkd_comments_organization_id"), org, QStringLiteral("commentsOrganization"), QStringLiteral("id_organization"))
      << cascadeTrigger(QStringLiteral("fkd_comments_country_id"), QStringLiteral("country"), QStringLiteral("commentsCountry"), QStringLiteral("id_country"))
      << cascadeTrigger(QStringLiteral("fkd_comments_region_id"), QStringLiteral("region"), QStringLiteral("commentsRegion"), QStringLiteral("id_region"))
      << cascadeTrigger(QStringLiteral("fkd_comments_city_id"), QStringLiteral("city"), QStringLiteral("commentsCity"), QStringLiteral("id_city"))
      << cascadeTrigger(QStringLiteral("fkd_comments_mainobject_id"), QStringLiteral("mainobject"), QStringLiteral("commentsMainobject"), QStringLiteral("id_mainobject"))
      << cascadeTrigger(QStringLiteral("fkd_comments_object_id"), QStringLiteral("object"), QStringLiteral("commentsObject"), QStringLiteral("id_object"))
      << cascadeTrigger(QStringLiteral("fkd_country_organization_id"), org, QStringLiteral("country"), QStringLiteral("id_organization"))
      << cascadeTrigger(QStringLiteral("fkd_region_country_id"), QStringLiteral("country"), QStringLiteral("region"), QStringLiteral("id_country"))
      << cascadeTrigger(QStringLiteral("fkd_city_region_id"), QStringLiteral("region"), QStringLiteral("city"), QStringLiteral("id_region"))
      << cascadeTrigger(QStringLiteral("fkd_mainObject_city_id"), QStringLiteral("city"), mainObject, QStringLiteral("id_city"))
      << cascadeTrigger(QStringLiteral("fkd_object_mainObject_id"), mainObject, QStringLiteral("object"), idMainObject)
      << cascadeTrigger(QStringLiteral("fkd_cashmonth_mainObject_id"), mainObject, QStringLiteral("cashmonth"), idMainObject)
      << cascadeTrigger(QStringLiteral("fkd_cashday_mainObject_id"), mainObject, QStringLiteral("cashday"), idMainObject)
      << cascadeTrigger(QStringLiteral("fkd_sumcheckday_mainObject_id"), mainObject, QStringLiteral("sumcheckday"), idMainObject)
      << cascadeTrigger(QStringLiteral("fkd_sumcheckmonth_mainObject_id"), mainObject, QStringLiteral("sumcheckmonth"), idMainObject)
      << cascadeTrigger(QStringLiteral("fkd_marketingmonth_mainObject_id"), mainObject, QStringLiteral("marketingmonth"), idMainObject)
      << cascadeTrigger(QStringLiteral("fkd_square_mainObject_id"), mainObject, QStringLiteral("square"), idMainObject)
      << cascadeTrigger(QStringLiteral("fkd_countEmployee_mainObject_id"), mainObject, QStringLiteral("countEmployee"), idMainObject)
      << cascadeTrigger(QStringLiteral("fkd_allHour_device"), device, QStringLiteral("allHour"), idDevice)
      << cascadeTrigger(QStringLiteral("fkd_allDay_device"), device, QStringLiteral("allDay"), idDevice)
      << cascadeTrigger(QStringLiteral("fkd_allMonth_device"), device, QStringLiteral("allMonth"), idDevice)
      << cascadeTrigger(QStringLiteral("fkd_allYear_device"), device, QStringLiteral("allYear"), idDevice)
      << cascadeTrigger(QStringLiteral("fkd_organizationColor_organization"), org, QStringLiteral("organizationColor"), QStringLiteral("id_organization"))
      << cascadeTrigger(QStringLiteral("fkd_countryColor_country"), QStringLiteral("country"), QStringLiteral("countryColor"), QStringLiteral("id_country"))
      << cascadeTrigger(QStringLiteral("fkd_regionColor_region"), QStringLiteral("region"), QStringLiteral("regionColor"), QStringLiteral("id_region"))
      << cascadeTrigger(QStringLiteral("fkd_cityColor_city"), QStringLiteral("city"), QStringLiteral("cityColor"), QStringLiteral("id_city"))
      << cascadeTrigger(QStringLiteral("fkd_mainObjectColor_mainObject_id"), mainObject, QStringLiteral("mainObjectColor"), idMainObject)
      << cascadeTrigger(QStringLiteral("fkd_objectColor_object"), QStringLiteral("object"), QStringLiteral("objectColor"), QStringLiteral("id_object"))
      << cascadeTrigger(QStringLiteral("fkd_deviceColor_device"), device, QStringLiteral("deviceColor"), idDevice)
      << cascadeTrigger(QStringLiteral("fkd_correctionEmployee_mainObject_id"), mainObject, QStringLiteral("correctionEmployee"), idMainObject)
      << cascadeTrigger(QStringLiteral("fkd_deviceStateLock_device_id"), device, QStringLiteral("deviceStateLock"), idDevice);
    // The caller receives statements only; nothing has run yet.
    return s;
}

bool DataBaseConnector::createTables()
{
    // m_deviceTableName is read on the next lines, so detectDeviceTable has to run first.
    detectDeviceTable();
    SqlStatementList statements;
    const QStringList texts = schemaStatements(m_deviceTableName);
    statements.reserve(texts.size());
    // Each text becomes a statement with no bound values.
    for (const QString &text : texts)
        statements << SqlStatement(text);
    // The tables come before the upgrade because upgradeDeviceTable reads the device table, which
    // must exist by then. On an older database, CREATE TABLE IF NOT EXISTS leaves the device table
    // as it was, and the upgrade then adds the columns it lacks.
    executeQueries(statements);
    upgradeDeviceTable();
    // The result depends on neither executeQueries nor upgradeDeviceTable.
    return true;
}

// Builds ALTER statements only for the columns the live table lacks. A table created by
// schemaStatements gets none, and the method then runs an empty list.
bool DataBaseConnector::upgradeDeviceTable()
{
    SqlStatementList statements;
    {
        QSqlQuery query;
        // LIMIT 0 returns no rows, but the result still describes every column, which is all the
        // check needs. If this query fails, nothing is added.
        if (executeQuery(SqlStatement(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(m_deviceTableName)), &query)) {
            const QSqlRecord record = query.record();
            for (const UpgradeColumn &column : kUpgradeColumns) {
                // indexOf returns -1 for an absent field. For a table named dev that lacks
                // battery, this yields "ALTER TABLE dev ADD COLUMN battery INTEGER DEFAULT -1".
                if (record.indexOf(QLatin1String(column.name)) < 0) {
                    statements << SqlStatement(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                                   .arg(m_deviceTableName, QLatin1String(column.name),
                                                        QLatin1String(column.declaration)));
                }
            }
        }
        // The SELECT is cleared and its query goes out of scope before the ALTER statements run,
        // so it no longer holds the table open.
        query.clear();
    }
    return executeQueries(statements);
}

// Manual CSV exports on a real database: by day over two years for the object level, and by
// ten minutes over one month for the subobject level. Prints run time, files per second,
// counter queries per second and the peak memory of the process, beside the bare count
// statement of one entity and period run the same number of times per second.
//
//   bench_csvexport [objects=200] [subobjects=50] [directory]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

#include "csvmanager.h"
#include "databaseconnector.h"
#include "datamanager.h"
#include "settings.h"

namespace {

using DB = DataBaseConnector;

// Returns the process's peak resident memory in KiB from the VmHWM line. For example, "VmHWM:\t
// 123456 kB" becomes "\t  123456 kB" after mid(6), then "123456 kB" after trimmed, then 123456. It
// returns -1 when the file cannot be opened or has no such line.
long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Days of 2015 and 2016 for every sensor, 10-minute records of January 2016 when asked for,
// and two block events of each kind per sensor and day.
bool populate(DB &connector, bool tenMinutes)
{
    // Rows are generated for each row of devices, so devices must already exist. The days run over
    // i from 0 to 730, which is 731 days: 365 for 2015 and 366 for the leap year 2016, ending on
    // 2016-12-31. The ten-minute statement covers 4464 = 31 × 144 steps of January 2016, and its
    // bound WHERE ? makes it insert nothing when tenMinutes is false. Blocks add one '@' at 08:05
    // and one '#' at 08:15 to each date in allDay.
    const SqlStatementList statements = {
        SqlStatement(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 730) "
            "INSERT INTO allDay (id_device, dateAndTime, inCounter, outCounter) "
            "SELECT id_device, date('2015-01-01', '+' || i || ' days'), "
            "(id_device * 7 + i) % 500, (id_device * 5 + i) % 480 FROM devices, n")),
        SqlStatement(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4463) "
            "INSERT INTO logs (id_device, dateAndTime, inCounter, outCounter) "
            "SELECT id_device, strftime('%Y-%m-%dT%H:%M:%S', '2016-01-01', '+' || (i * 600) || ' seconds'), "
            "(id_device * 7 + i) % 23, (id_device * 5 + i) % 19 FROM devices, n WHERE ?"),
                     { tenMinutes ? 1 : 0 }),
        SqlStatement(QStringLiteral(
            "INSERT INTO blocks (id_device, dateAndTime, type) "
            "SELECT id_device, dateAndTime || 'T08:05:00', '@' FROM allDay "
            "UNION ALL SELECT id_device, dateAndTime || 'T08:15:00', '#' FROM allDay")),
    };
    return connector.executeQueries(statements);
}

// The results of one export: wall time, the files found afterwards and the last progress value.
struct Figures
{
    double seconds = 0;
    int files = 0;
    long long queries = 0;
};

// Times one manual export and counts the files it wrote. The direct connection runs the lambda at
// each emission without an event loop, which main never starts. steps keeps the last progress
// value, and that value is reported as the number of counter queries.
Figures runExport(CSVManager &manager, const QString &root)
{
    long long steps = 0;
    QObject::connect(&manager, &CSVManager::currentProgress, &manager,
                     [&steps](int value) { steps = value; }, Qt::DirectConnection);
    QElapsedTimer timer;
    timer.start();
    manager.startManualExport();
    // wait blocks until the export is finished, so the timer covers the whole export.
    manager.wait();
    Figures f;
    f.seconds = timer.nsecsElapsed() / 1e9;
    f.queries = steps;
    // Only files exactly one directory below root are counted, one directory per exported level.
    // Files directly in root or deeper down are not counted.
    for (const QString &level : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        f.files += QDir(root + QLatin1Char('/') + level).entryList(QDir::Files).size();
    return f;
}

// The bare count statement of one sensor and one period, `count` times, per second.
double bareQueriesPerSecond(const QString &file, const QString &table, const QString &key,
                            int sensors, int count)
{
    // The rate stays 0 if the database cannot be opened.
    double rate = 0;
    {
        // This uses its own connection named "bare", apart from the one used by the export. The
        // inner scope destroys db and query before removeDatabase, so the connection is no longer
        // in use when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            // The table name is pasted into the text, and the sensor and dates are bound. The
            // range runs from key to key + "T23:59". In allDay, "2016-03-01" matches one row. In
            // logs, "2016-01-15" matches the 144 rows from "2016-01-15T00:00:00" to
            // "2016-01-15T23:50:00", since "…23:50:00" sorts before "…23:59".
            query.prepare(QStringLiteral("SELECT dateAndTime, SUM(inCounter) FROM %1 "
                                         "WHERE id_device = ? AND dateAndTime >= ? AND dateAndTime <= ? "
                                         "GROUP BY dateAndTime ORDER BY dateAndTime").arg(table));
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < count; ++i) {
                // The sensor id cycles through 1..sensors, so the runs are spread over all
                // devices.
                query.addBindValue(1 + i % sensors);
                query.addBindValue(key);
                query.addBindValue(key + QStringLiteral("T23:59"));
                query.exec();
                // Every row is stepped so that the whole statement runs, not just up to its first
                // row.
                while (query.next()) {
                }
            }
            // The rate is runs per second. For example, 20000 runs in 4 s give 5000/s.
            rate = count / (timer.nsecsElapsed() / 1e9);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    return rate;
}

// Org > Country > Region > City > `objects` objects, each with one subobject and one sensor.
bool makeDatabase(const QString &file, int objects, bool tenMinutes)
{
    // The file is named in the settings before the DataManager is constructed.
    Settings::instance()->setDatabaseName(file);
    DataManager setup;
    DB *db = setup.dataBaseConnector();
    QString parent;
    // Each level is inserted under the one before it, starting with an empty parent for the
    // organization. entityId then reads back the new row's id, which becomes the next parent, so
    // parent ends up as the city.
    const DB::EntityType levels[] = {DB::Organization, DB::Country, DB::Region, DB::City};
    for (DB::EntityType level : levels) {
        const QString name = QStringLiteral("Level %1").arg(int(level));
        db->insertEntity(level, name, parent, QString());
        parent = db->entityId(level, name, parent);
    }
    for (int i = 0; i < objects; ++i) {
        const QString name = QStringLiteral("Object %1").arg(i);
        db->insertEntity(DB::MainObject, name, parent, QString());
        const QString object = db->entityId(DB::MainObject, name, parent);
        db->insertEntity(DB::Object, name + QStringLiteral(" entrance"), object, QString());
        const QString sub = db->entityId(DB::Object, name + QStringLiteral(" entrance"), object);
        // The device address is the 1-based index padded with zeros to six digits, so i = 0 gives
        // "000001". Only a failed device insert stops the build; the results of insertEntity are
        // not checked.
        if (!db->insertDevice(sub, QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), name,
                              25, 40, 3, 0x12))
            return false;
    }
    // populate builds its rows from the devices table, so it has to run after every device is
    // inserted.
    return populate(*db, tenMinutes);
}

// Turns off export for the four upper levels and for the unused lower level. Sets the date format
// code, output path and range, then runs one export. A level of MainObject enables the object
// export, and Object enables the subobject export.
Figures exportOneLevel(int level, int code, const QDateTime &from, const QDateTime &to,
                       const QString &root)
{
    Settings *s = Settings::instance();
    s->setExportOrganizationEnable(false);
    s->setExportCountryEnable(false);
    s->setExportRegionEnable(false);
    s->setExportCityEnable(false);
    s->setExportObjectEnable(level == DB::MainObject);
    s->setExportSubobjectEnable(level == DB::Object);
    s->setExportDateFormat(code);
    s->setExportPath(root + QLatin1Char('/'));
    s->setCsvDateFrom(from);
    s->setCsvDateTo(to);
    // The manager is constructed only after every setting above is in place.
    CSVManager manager(s);
    return runExport(manager, root);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int objects = args.size() > 1 ? args.at(1).toInt() : 200;
    const int subobjects = args.size() > 2 ? args.at(2).toInt() : 50;
    // Without a directory argument, the system temporary location is used. The directory is
    // removed on exit.
    QTemporaryDir tmp(args.size() > 3 ? args.at(3) + QStringLiteral("/bench-XXXXXX") : QString());
    Settings::instance()->setExportEnable(false);

    // This database gets only daily rows, because populate is called with tenMinutes false and
    // leaves logs empty.
    const QString dayFile = tmp.filePath(QStringLiteral("day.vsdb"));
    if (!makeDatabase(dayFile, objects, false)) {
        std::fprintf(stderr, "could not fill the database\n");
        return 1;
    }
    const Figures day = exportOneLevel(DB::MainObject, DB::Day, QDateTime(QDate(2015, 1, 1), QTime(0, 0)),
                                       QDateTime(QDate(2016, 12, 31), QTime(12, 0)),
                                       tmp.filePath(QStringLiteral("day")));
    // Runs 20000 times over the one-row day "2016-03-01", spread across the objects' sensors.
    const double bareDay = bareQueriesPerSecond(dayFile, QStringLiteral("allDay"),
                                                QStringLiteral("2016-03-01"), objects, 20000);
    std::printf("by day, 2015-2016, %d objects: %.1f s, %d files (%.1f/s), %lld counter queries "
                "(%.0f/s; bare day statement %.0f/s)\n",
                objects, day.seconds, day.files, day.files / day.seconds, day.queries,
                day.queries / day.seconds, bareDay);
    // VmHWM is the peak since the process started, so the second figure printed later also covers
    // this export.
    std::printf("peak memory after the daily export: %ld KiB\n", peakKiB());

    const QString minFile = tmp.filePath(QStringLiteral("min.vsdb"));
    // The second file holds subobjects objects and also gets the ten-minute rows of January 2016.
    if (!makeDatabase(minFile, subobjects, true)) {
        std::fprintf(stderr, "could not fill the database\n");
        return 1;
    }
    const Figures min = exportOneLevel(DB::Object, DB::TenMinutes, QDateTime(QDate(2016, 1, 1), QTime(0, 0)),
                                       QDateTime(QDate(2016, 1, 31), QTime(12, 0)),
                                       tmp.filePath(QStringLiteral("min")));
    // Runs 5000 times; each run steps the 144 ten-minute rows of 15 January.
    const double bareMin = bareQueriesPerSecond(minFile, QStringLiteral("logs"),
                                                QStringLiteral("2016-01-15"), subobjects, 5000);
    std::printf("by 10 minutes, January 2016, %d subobjects: %.1f s, %d files (%.1f/s), %lld "
                "counter queries (%.0f/s; bare ten-minute statement of a day %.0f/s)\n",
                subobjects, min.seconds, min.files, min.files / min.seconds, min.queries,
                min.queries / min.seconds, bareMin);
    // This is the peak over both databases and both exports.
    std::printf("peak memory: %ld KiB\n", peakKiB());
    return 0;
}

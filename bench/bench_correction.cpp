// Counts of a city with many corrected objects over several years: DataManager::counterData at
// the year, month and day periods, in milliseconds per call with the number of count queries
// it made, against the reads that a correction without the per-request cache makes (for every
// object and year the object's counters and monthly values, and for every month its counters,
// daily values and corrections).
//
//   bench_correction [objects=100] [years=5] [repeats=3] [directory]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "datamanager.h"
#include "settings.h"

namespace {

using DB = DataBaseConnector;

// The first year of the generated logs: the day series starts at its January 1st, and the year and
// month requests measure from there.
const int kFirstYear = 2012;

// One subobject with one sensor below each object, a day total for every day of the years
// with its month and year totals, and two corrections per object.
bool populate(DB &db, const QString &city, int objects, int years)
{
    // Every insert goes into one list, so the whole database is filled by a single executeQueries
    // call at the end.
    SqlStatementList statements;
    // Ids run from 1 to objects and are shared: object i, its subobject i and its sensor i all get
    // id i, and the sensor's address is that id as text.
    for (int i = 1; i <= objects; ++i) {
        statements << SqlStatement(QStringLiteral("INSERT INTO mainObject (id_mainObject, id_city, name) "
                                                  "VALUES (?, ?, ?)"),
                                   { i, city.toLongLong(), QStringLiteral("Object %1").arg(i) })
                   << SqlStatement(QStringLiteral("INSERT INTO object (id_object, id_mainObject, name) "
                                                  "VALUES (?, ?, 'Entrance')"),
                                   { i, i })
                   << SqlStatement(QStringLiteral("INSERT INTO %1 (id_device, id_object, name, address, "
                                                  "direction, download_name, battery, temperature, "
                                                  "radio_power, monitoring, firmware_version, frequence, "
                                                  "sensitivity, detection_type) "
                                                  "VALUES (?, ?, ?, ?, 2, 0, 0, 0, 0, 0, 0, 0, 400, 0)")
                                       .arg(db.deviceTableName()),
                                   { i, i, QStringLiteral("Door"), QString::number(i) })
                   << SqlStatement(QStringLiteral("INSERT INTO correctionEmployee (id_mainObject, count, "
                                                  "date, usePercent) VALUES (?, 2, ?, 0)"),
                                   { i, QStringLiteral("%1-03-01").arg(kFirstYear) })
                   << SqlStatement(QStringLiteral("INSERT INTO correctionEmployee (id_mainObject, count, "
                                                  "date, usePercent) VALUES (?, 10, ?, 1)"),
                                   { i, QStringLiteral("%1-06-01").arg(kFirstYear + 2) });
    }
    // The recursive count n runs from 0 while the next day is still before the first day plus the
    // given years. With 5 years from 2012-01-01 it ends at 2016-12-31, so i runs 0 to 1826 (1,827
    // days). The cross join with the device table then gives one day row per sensor per day, with
    // in counts of 5 to 27 and out counts of 5 to 23. The four bindings fill its four placeholders
    // in order.
    statements << SqlStatement(QStringLiteral(
                      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                      "WHERE date(?, '+' || (i + 1) || ' days') < date(?, '+' || ? || ' years')) "
                      "INSERT INTO allDay (id_device, dateAndTime, inCounter, outCounter) "
                      "SELECT id_device, date(?, '+' || i || ' days'), (id_device * 7 + i) % 23 + 5, "
                      "(id_device * 5 + i) % 19 + 5 FROM %1, n")
                                   .arg(db.deviceTableName()),
                               { QStringLiteral("%1-01-01").arg(kFirstYear), QStringLiteral("%1-01-01").arg(kFirstYear),
                                 years, QStringLiteral("%1-01-01").arg(kFirstYear) })
               << SqlStatement(QStringLiteral(
                      "INSERT INTO allMonth (id_device, dateAndTime, inCounter, outCounter) "
                      "SELECT id_device, substr(dateAndTime, 1, 7), SUM(inCounter), SUM(outCounter) "
                      "FROM allDay GROUP BY id_device, substr(dateAndTime, 1, 7)"))
               << SqlStatement(QStringLiteral(
                      "INSERT INTO allYear (id_device, dateAndTime, inCounter, outCounter) "
                      "SELECT id_device, substr(dateAndTime, 1, 4), SUM(inCounter), SUM(outCounter) "
                      "FROM allMonth GROUP BY id_device, substr(dateAndTime, 1, 4)"));
    // Month totals are summed from allDay by the first 7 characters of the date, and year totals
    // from allMonth by the first 4. The order in this list lets allYear read the months inserted
    // just before it. A false result makes main stop with exit code 1.
    return db.executeQueries(statements);
}

// Runs the call repeats times and returns the middle of the sorted timings; with an even count it
// takes the upper one, for example index 2 of 4.
double medianMs(int repeats, const std::function<void()> &call)
{
    std::vector<double> times;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer timer;
        timer.start();
        call();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A missing argument takes the default text, while a non-numeric one becomes 0 through toInt.
    const int objects = args.value(1, QStringLiteral("100")).toInt();
    const int years = args.value(2, QStringLiteral("5")).toInt();
    const int repeats = args.value(3, QStringLiteral("3")).toInt();
    // With no directory argument the default template is used; otherwise the directory is created
    // under the given path. The directory is removed when dir goes out of scope.
    QTemporaryDir dir(args.size() > 4 ? args.at(4) + QStringLiteral("/bench-XXXXXX") : QString());
    Settings::instance()->setDatabaseName(dir.filePath(QStringLiteral("bench.vsdb")));

    DataManager manager;
    DB *db = manager.dataBaseConnector();
    // Builds the chain organization, country, region, city. Each level is looked up by its name
    // and parent to get the id that the next level needs as its parent.
    db->insertEntity(DB::Organization, QStringLiteral("Org"), QString(), QString());
    const QString org = db->entityId(DB::Organization, QStringLiteral("Org"), QString());
    db->insertEntity(DB::Country, QStringLiteral("Country"), org, QString());
    const QString country = db->entityId(DB::Country, QStringLiteral("Country"), org);
    db->insertEntity(DB::Region, QStringLiteral("Region"), country, QString());
    const QString region = db->entityId(DB::Region, QStringLiteral("Region"), country);
    db->insertEntity(DB::City, QStringLiteral("City"), region, QString());
    const QString city = db->entityId(DB::City, QStringLiteral("City"), region);
    if (!populate(*db, city, objects, years)) {
        std::fprintf(stderr, "could not fill the database\n");
        return 1;
    }

    // Every currentDataProgress signal with value 1 is taken as one count query. The total piles
    // up over all calls until it is reset.
    int queries = 0;
    QObject::connect(db, &DB::currentDataProgress, [&queries](int value) {
        if (value == 1)
            ++queries;
    });

    // With 5 years the range is 2012-01-01 to 2016-12-31, and the days case starts at 2016-01-01,
    // so it covers only the last year.
    const QDateTime from(QDate(kFirstYear, 1, 1), QTime(0, 0));
    const QDateTime to(QDate(kFirstYear + years - 1, 12, 31), QTime(0, 0));
    const QDateTime lastYear(QDate(kFirstYear + years - 1, 1, 1), QTime(0, 0));
    std::printf("%d objects, %d years, median of %d\n\n", objects, years, repeats);
    std::printf("| request | ms per call | count queries |\n|---|---|---|\n");

    struct Case { const char *name; DB::DateFormat format; QDateTime from; };
    const Case cases[] = { { "city, years", DB::Year, from },
                           { "city, months", DB::Month, from },
                           { "city, days of the last year", DB::Day, lastYear } };
    for (const Case &c : cases) {
        // Reset for each case. The printed figure divides the total by repeats (integer division)
        // to give queries per call.
        queries = 0;
        const double ms = medianMs(repeats, [&] {
            manager.counterData(DB::City, city, c.format, DB::Input, c.from, to, true);
        });
        std::printf("| %s | %.1f | %d |\n", c.name, ms, queries / repeats);
    }

    // The reads that the year correction makes without the cache, with the same statements.
    const QStringList objectIds = db->mainObjectIds(DB::City, city);
    queries = 0;
    int reads = 0;
    // Timed once, so the figure is a single run and not a median.
    const double ms = medianMs(1, [&] {
        for (const QString &object : objectIds) {
            for (int y = 0; y < years; ++y) {
                const QDate first(kFirstYear + y, 1, 1);
                // For each object and year: its sensors, then their monthly values over that year.
                // These two reads are what reads += 2 counts.
                const QStringList counters = db->deviceIds(DB::MainObject, object);
                db->counterValues(DB::Input, DB::Month, counters, QDateTime(first, QTime(0, 0)),
                                  QDateTime(first.addYears(1).addDays(-1), QTime(0, 0)), true);
                reads += 2;
                // For each of the 12 months: the sensors again, daily values up to the month's
                // last day (February 2012 ends on the 29th), and the object's corrections. That
                // gives 2 + 36 = 38 reads per object and year, or 19,000 at the defaults.
                for (int m = 0; m < 12; ++m) {
                    const QDate month = first.addMonths(m);
                    const QStringList monthCounters = db->deviceIds(DB::MainObject, object);
                    db->counterValues(DB::Input, DB::Day, monthCounters, QDateTime(month, QTime(0, 0)),
                                      QDateTime(month.addMonths(1).addDays(-1), QTime(0, 0)), true);
                    db->correctionEmployees(object);
                    reads += 3;
                }
            }
        }
    });
    // Unlike the table rows above, queries here is the whole run's total, not divided by repeats.
    std::printf("| reads of the year correction without the cache | %.1f | %d (%d reads) |\n", ms,
                queries, reads);
    return 0;
}

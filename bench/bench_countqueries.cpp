// Count queries over a year of data for many sensors: counterValues at hour and day periods
// over one year, and at ten minutes over one month, in milliseconds per call. The statement
// alone is timed too, once up to its first row (how much of a call SQLite spends before the walk
// starts) and once run to completion (every row stepped, nothing else done): the bare grouped
// statement that a call cannot beat.
//
//   bench_countqueries [sensors=100] [repeats=5] [directory]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>

#include "databaseconnector.h"
#include "settings.h"

namespace {

using DB = DataBaseConnector;

// A year (2016) of 10-minute records for every sensor, their totals grouped by key prefix,
// and two block events of each kind per sensor and day.
bool populate(DB &connector, int sensors)
{
    // The statements depend on their order: each rollup reads the table filled by the statement
    // above it (logs to allHour, then allDay, allMonth and allYear), and the block events are
    // built from allDay. The one bound value is the sensor count, which is the upper limit of
    // s(id). There are 52704 = 366 × 144 ten-minute steps, one for each step of the leap year
    // 2016, and they are taken as i × 600 seconds from midnight. Counters cycle through 0–22 for
    // inputs and 0–18 for outputs. The hour keys are the first 13 characters of a timestamp, for
    // example "2016-01-01T00". Each day gets '@' at 08:05 and 19:45 and '#' at 08:15 and 19:55.
    const SqlStatementList statements = {
        SqlStatement(QStringLiteral(
            "WITH RECURSIVE s(id) AS (SELECT 1 UNION ALL SELECT id + 1 FROM s WHERE id < ?), "
            "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 52704) "
            "INSERT INTO logs (id_device, dateAndTime, inCounter, outCounter) "
            "SELECT id, strftime('%Y-%m-%dT%H:%M:%S', '2016-01-01', '+' || (i * 600) || ' seconds'), "
            "(id * 7 + i) % 23, (id * 5 + i) % 19 FROM s, n"),
                     { sensors }),
        SqlStatement(QStringLiteral(
            "INSERT INTO allHour (id_device, dateAndTime, inCounter, outCounter) "
            "SELECT id_device, substr(dateAndTime, 1, 13), SUM(inCounter), SUM(outCounter) FROM logs "
            "GROUP BY id_device, substr(dateAndTime, 1, 13)")),
        SqlStatement(QStringLiteral(
            "INSERT INTO allDay (id_device, dateAndTime, inCounter, outCounter) "
            "SELECT id_device, substr(dateAndTime, 1, 10), SUM(inCounter), SUM(outCounter) FROM allHour "
            "GROUP BY id_device, substr(dateAndTime, 1, 10)")),
        SqlStatement(QStringLiteral(
            "INSERT INTO allMonth (id_device, dateAndTime, inCounter, outCounter) "
            "SELECT id_device, substr(dateAndTime, 1, 7), SUM(inCounter), SUM(outCounter) FROM allDay "
            "GROUP BY id_device, substr(dateAndTime, 1, 7)")),
        SqlStatement(QStringLiteral(
            "INSERT INTO allYear (id_device, dateAndTime, inCounter, outCounter) "
            "SELECT id_device, substr(dateAndTime, 1, 4), SUM(inCounter), SUM(outCounter) FROM allMonth "
            "GROUP BY id_device, substr(dateAndTime, 1, 4)")),
        SqlStatement(QStringLiteral(
            "INSERT INTO blocks (id_device, dateAndTime, type) "
            "SELECT id_device, substr(dateAndTime, 1, 10) || 'T08:05:00', '@' FROM allDay "
            "UNION ALL SELECT id_device, substr(dateAndTime, 1, 10) || 'T08:15:00', '#' FROM allDay "
            "UNION ALL SELECT id_device, substr(dateAndTime, 1, 10) || 'T19:45:00', '@' FROM allDay "
            "UNION ALL SELECT id_device, substr(dateAndTime, 1, 10) || 'T19:55:00', '#' FROM allDay")),
    };
    // The caller checks the result of executeQueries and exits with status 1 when it is false.
    return connector.executeQueries(statements);
}

// Runs call `repeats` times and returns the mean wall time per call in milliseconds. Only the last
// call's return value is kept in *size. For example, 5 repeats that take 250 ms in total give
// 50.0. repeats must be positive, because it is the divisor; main checks this before any call.
double millisPerCall(int repeats, const std::function<int()> &call, int *size)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < repeats; ++i)
        *size = call();
    // Dividing by 1e6 turns nanoseconds into milliseconds, and dividing by repeats gives the mean
    // of one call.
    return timer.nsecsElapsed() / 1e6 / repeats;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // toInt gives 0 for text that is not a number, so a bad argument fails the check below instead
    // of running with zero sensors.
    const int sensors = args.size() > 1 ? args.at(1).toInt() : 100;
    const int repeats = args.size() > 2 ? args.at(2).toInt() : 5;
    // With a directory argument, the template puts the temporary directory inside it. An empty
    // template uses the system temporary location. The directory and the database in it are
    // removed when tmp goes out of scope.
    QTemporaryDir tmp(args.size() > 3 ? args.at(3) + QStringLiteral("/bench-XXXXXX") : QString());
    // Exit status 2 is kept apart from status 1, which means the fill failed.
    if (sensors <= 0 || repeats <= 0 || !tmp.isValid()) {
        std::fprintf(stderr, "usage: bench_countqueries [sensors] [repeats] [directory]\n");
        return 2;
    }

    const QString path = tmp.filePath(QStringLiteral("counts.vsdb"));
    // The settings singleton and the connector are both pointed at the same file.
    Settings::instance()->setDatabaseName(path);
    DB connector;
    connector.setDatabaseName(path);
    connector.setConnectionName(QStringLiteral("bench_counts"));
    // The tables must exist before populate, whose statements insert into logs, the roll-up tables
    // and blocks.
    connector.createTables();

    // Only populate is timed here; table creation is not.
    QElapsedTimer fill;
    fill.start();
    if (!populate(connector, sensors)) {
        std::fprintf(stderr, "could not fill the database\n");
        return 1;
    }
    std::printf("cores: %d\n", QThread::idealThreadCount());
    std::printf("%d sensors, one year of 10-minute records, filled in %.1f s\n", sensors,
                fill.nsecsElapsed() / 1e9);

    // These ids match the 1..sensors numbering that populate gives s(id).
    QStringList allIds;
    for (int i = 1; i <= sensors; ++i)
        allIds << QString::number(i);

    // Each row of the table is one Case. series picks counterSeries instead of counterValues, and
    // the range ends at the start of the last period.
    struct Case {
        const char *name;
        DB::CounterType type;
        DB::DateFormat format;
        QDateTime from, to;
        bool series;
        int sensorCount; // 0: all sensors
    };
    const QDateTime yearStart(QDate(2016, 1, 1), QTime(0, 0));
    // Every case starts at the beginning of 2016. The end is the start of the last period: 23:00
    // on 31 December for hours, 31 December for days, and 23:50 on 31 January for ten minutes.
    const QList<Case> cases = {
        { "in, hour, one year", DB::Input, DB::Hour, yearStart, QDateTime(QDate(2016, 12, 31), QTime(23, 0)), false, 0 },
        { "average, hour, one year", DB::Average, DB::Hour, yearStart, QDateTime(QDate(2016, 12, 31), QTime(23, 0)), false, 0 },
        { "in, hour, one year, series", DB::Input, DB::Hour, yearStart, QDateTime(QDate(2016, 12, 31), QTime(23, 0)), true, 0 },
        { "in, day, one year", DB::Input, DB::Day, yearStart, QDateTime(QDate(2016, 12, 31), QTime(0, 0)), false, 0 },
        { "in, 10 minutes, one month", DB::Input, DB::TenMinutes, yearStart, QDateTime(QDate(2016, 1, 31), QTime(23, 50)), false, 0 },
        { "block off, day, one year", DB::BlockOff, DB::Day, yearStart, QDateTime(QDate(2016, 12, 31), QTime(0, 0)), false, 0 },
        { "one sensor, in, hour, one year", DB::Input, DB::Hour, yearStart, QDateTime(QDate(2016, 12, 31), QTime(23, 0)), false, 1 },
        { "five sensors, in, hour, one year", DB::Input, DB::Hour, yearStart, QDateTime(QDate(2016, 12, 31), QTime(23, 0)), false, 5 },
        { "one sensor, in, day, one year", DB::Input, DB::Day, yearStart, QDateTime(QDate(2016, 12, 31), QTime(0, 0)), false, 1 },
        { "one sensor, in, 10 min, one month", DB::Input, DB::TenMinutes, yearStart, QDateTime(QDate(2016, 1, 31), QTime(23, 50)), false, 1 },
    };

    std::printf("| query | periods | ms per call | statement, first row ms | statement, all rows ms |\n");
    std::printf("|---|---|---|---|---|\n");
    for (const Case &c : cases) {
        // A subset is taken from the middle of the ids. With 100 sensors, mid(50, 5) gives "51" to
        // "55". With fewer sensors than requested, mid returns fewer ids.
        const QStringList ids = c.sensorCount > 0 ? allIds.mid(sensors / 2, c.sensorCount) : allIds;
        int size = 0;
        // This times the full call. size receives the row count of the last call and is used for
        // the empty-result note.
        const double ms = millisPerCall(repeats, [&]() {
            return c.series ? connector.counterSeries(c.type, c.format, ids, c.from, c.to).size()
                            : connector.counterValues(c.type, c.format, ids, c.from, c.to, false).size();
        }, &size);

        // The statement alone, up to its first row.
        const SqlStatement statement = c.type >= DB::BlockOff
            ? connector.blocksQuery(c.type, c.format, ids, c.from, c.to)
            : connector.counterQuery(c.type, c.format, ids, c.from, c.to);
        // The statement is built once, before any timing, so neither figure includes building it.
        // Types from BlockOff upward use blocksQuery and the others use counterQuery. The values
        // returned by the two statement lambdas are thrown away in unused.
        int unused = 0;
        const double statementMs = millisPerCall(repeats, [&]() {
            QSqlQuery query;
            QSqlDatabase database;
            // Stepping stops at the first row, so this figure is the time SQLite spends before the
            // walk starts. The value is 1 only when the statement ran and gave a row.
            const bool ok = connector.executeQuery(statement, &query, &database) && query.next();
            // clear releases the statement, which is still positioned on its first row, before the
            // next repeat.
            query.clear();
            return int(ok);
        }, &unused);
        // The statement run to completion.
        const double completeMs = millisPerCall(repeats, [&]() {
            QSqlQuery query;
            QSqlDatabase database;
            int rows = 0;
            // A statement that fails to run counts as zero rows. Rows are only stepped and
            // counted, so the figure shows the statement's own cost.
            if (connector.executeQuery(statement, &query, &database)) {
                while (query.next())
                    ++rows;
            }
            query.clear();
            return rows;
        }, &unused);
        // periodCount gives the number of periods in the range for the second column, and each row
        // is printed as a Markdown table row.
        std::printf("| %s | %d | %.1f | %.1f | %.1f |\n", c.name, DB::periodCount(c.format, c.from, c.to), ms,
                    statementMs, completeMs);
        // size comes from the last timed call, so the note marks a case whose call returned
        // nothing.
        if (size == 0)
            std::printf("  (empty result)\n");
    }
    return 0;
}

/*
 * Exercises DataBaseConnector's counter reads against a CountTestDb fixture. counterValues turns a
 * device list and a time range into one number per period. counterSeries turns them into segments
 * of consecutive periods that hold data. A spy on currentDataProgress counts the periods walked.
 * Data goes in through the fixture's addRecord, addTotal, addBlock and exec, or through
 * importLogFile, and is read back through those two calls. The cases cover ten-minute logs, stored
 * hour, day, month and year totals, block events, inputs that give nothing, a stop raised from
 * another thread, a long walk under two time zones, and the index each generated statement's plan
 * uses.
 */
#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

#include <ctime>
#include <thread>

#include "counttestdb.h"

using DB = DataBaseConnector;

namespace {

// Parses as local wall-clock time, so a test that changes TZ must call it after tzset for the
// stamps to fall in the zone under test; text not matching the pattern gives an invalid QDateTime.
QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm"));
}

// Series as "periods:values" per segment, segments joined by " ", e.g. "1,2:5,6 4:7".
QString seriesText(const QVector<CounterSeries> &series)
{
    QStringList parts;
    for (const CounterSeries &s : series) {
        QStringList periods, values;
        for (double p : s.periods())
            periods << QString::number(p);
        for (double v : s.values())
            values << QString::number(v);
        parts << periods.join(QLatin1Char(',')) + QLatin1Char(':') + values.join(QLatin1Char(','));
    }
    // An empty vector gives an empty string, which the tests compare against to mean "no series".
    return parts.join(QLatin1Char(' '));
}

// Fills one day of device 1 at ten minutes, the records 00:00 .. 23:50 holding 1, 2, 3, ...
void fillDay(CountTestDb &t, const QString &day)
{
    QVERIFY(t.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 143) "
        "INSERT INTO logs (id_device, dateAndTime, inCounter, outCounter) "
        "SELECT 1, ? || 'T' || printf('%02d:%02d:00', i / 6, (i % 6) * 10), i + 1, 0 FROM n"),
        { day }));
}

// SQLite's plan of a statement, one line per step.
QStringList queryPlan(CountTestDb &t, const SqlStatement &statement)
{
    // Runs the statement's own text with its own bound values under EXPLAIN QUERY PLAN, then
    // splits the text the fixture returns at '|' and drops empty pieces.
    return t.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.text, statement.values)
        .split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

} // namespace

// Each slot builds its own CountTestDb, so no rows carry over between cases.
class tst_CountQueries : public QObject
{
    Q_OBJECT

private slots:
    void tenMinutesWithGaps()
    {
        CountTestDb t;
        t.addRecord(1, QStringLiteral("2016-09-22T00:10:00"), 5, 50);
        t.addRecord(1, QStringLiteral("2016-09-22T00:30:00"), 7, 70);
        t.addRecord(2, QStringLiteral("2016-09-22T00:20:00"), 9, 90); // not asked for
        t.addRecord(1, QStringLiteral("2016-09-21T23:50:00"), 9, 90); // before the range
        const QDateTime from = at(QStringLiteral("2016-09-22 00:00"));
        const QDateTime to = at(QStringLiteral("2016-09-22 23:50"));
        QSignalSpy progress(t.db(), &DB::currentDataProgress);

        // Without zero fill an empty ten-minute period reads -1. The list is expected to end at
        // 00:30, the last period of device 1 with a row, while the spy counts five signals
        // carrying 1 to 5.
        QCOMPARE(t.db()->counterValues(DB::Input, DB::TenMinutes, { "1" }, from, to, false),
                 (QVector<double> { -1, 5, -1, 7 }));
        QCOMPARE(progress.size(), 5);
        for (int i = 0; i < progress.size(); ++i)
            QCOMPARE(progress.at(i).first().toInt(), i + 1);

        // With zero fill on, the same gaps read 0 instead of -1, here on the output counters 50
        // and 70.
        QCOMPARE(t.db()->counterValues(DB::Output, DB::TenMinutes, { "1" }, from, to, true),
                 (QVector<double> { 0, 50, 0, 70 }));
        // Only periods with data form series: period 1 (00:10) with 5 and period 3 (00:30) with 7
        // make two segments, because period 2 is empty.
        QCOMPARE(seriesText(t.db()->counterSeries(DB::Input, DB::TenMinutes, { "1" }, from, to)),
                 QStringLiteral("1:5 3:7"));
        // Adding device 2 fills period 2 with its 9, which joins the three periods into one
        // segment.
        QCOMPARE(seriesText(t.db()->counterSeries(DB::Input, DB::TenMinutes, { "1", "2" }, from, to)),
                 QStringLiteral("1,2,3:5,9,7"));
    }

    void fullDayAndRangeOffTheStamps()
    {
        CountTestDb t;
        fillDay(t, QStringLiteral("2016-09-22"));
        QSignalSpy progress(t.db(), &DB::currentDataProgress);

        const QDateTime from = at(QStringLiteral("2016-09-22 00:00"));
        const QVector<double> values = t.db()->counterValues(
            DB::Input, DB::TenMinutes, { "1" }, from, at(QStringLiteral("2016-09-22 23:50")), false);
        // 144 ten-minute records give 144 values, 1 at 00:00 through 144 at 23:50, and one
        // progress signal per period.
        QCOMPARE(values.size(), 144);
        QCOMPARE(values.first(), 1.0);
        QCOMPARE(values.last(), 144.0);
        QCOMPARE(progress.size(), 144);

        const QVector<CounterSeries> series = t.db()->counterSeries(
            DB::Input, DB::TenMinutes, { "1" }, from, at(QStringLiteral("2016-09-22 23:50")));
        QCOMPARE(series.size(), 1);
        // The whole day forms one segment, with periods numbered from 0 at 00:00 to 143 at 23:50.
        QCOMPARE(series.first().periods().size(), 144);
        QCOMPARE(series.first().periods().first(), 0.0);
        QCOMPARE(series.first().periods().last(), 143.0);

        // A range starting between the stored stamps never meets a row.
        progress.clear();
        const QDateTime offFrom = at(QStringLiteral("2016-09-22 00:05"));
        const QDateTime offTo = at(QStringLiteral("2016-09-22 23:55"));
        // Unlike tenMinutesWithGaps, the list is not cut short here: all 144 walked periods are
        // reported, each -1, and the series below is empty.
        QCOMPARE(t.db()->counterValues(DB::Input, DB::TenMinutes, { "1" }, offFrom, offTo, false),
                 QVector<double>(144, -1.0));
        QCOMPARE(progress.size(), 144);
        QVERIFY(t.db()->counterSeries(DB::Input, DB::TenMinutes, { "1" }, offFrom, offTo).isEmpty());
    }

    void averageRoundsEachRowBeforeSumming()
    {
        CountTestDb t;
        t.addTotal(QStringLiteral("allDay"), 1, QStringLiteral("2016-09-22"), 3, 4);
        t.addTotal(QStringLiteral("allDay"), 2, QStringLiteral("2016-09-22"), 1, 2);
        const QDateTime day = at(QStringLiteral("2016-09-22 00:00"));
        // 3.5 rounds to 4 and 1.5 to 2: 6, where rounding the sums' mean would give 5.
        QCOMPARE(t.db()->counterValues(DB::Average, DB::Day, { "1", "2" }, day, day, false),
                 QVector<double> { 6 });
        // Input sums the stored inputs, 3 + 1 = 4, and Output sums the outputs, 4 + 2 = 6, over
        // both devices on the one day.
        QCOMPARE(t.db()->counterValues(DB::Input, DB::Day, { "1", "2" }, day, day, false),
                 QVector<double> { 4 });
        QCOMPARE(t.db()->counterValues(DB::Output, DB::Day, { "1", "2" }, day, day, false),
                 QVector<double> { 6 });
    }

    void periodsWithStoredTotals_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("series");
        // Signals expected per call. In the first row, 10:30 to 12:15 spans two hour periods, 10
        // and 11, so two signals come and the 3 stored under hour 12 is never read.
        QTest::addColumn<int>("progressSignals");

        // Rows hold 1, 2, 3, ... in the order of `keys`.
        QTest::newRow("hour, end earlier in its hour than the start")
            << int(DB::Hour) << "allHour" << QStringList { "2016-09-22T10", "2016-09-22T11", "2016-09-22T12" }
            << "2016-09-22 10:30" << "2016-09-22 12:15" << "1 2" << "0,1:1,2" << 2;
        // Hours 08 and 11 hold 1 and 2. The values stop at hour 11, with -1 for hours 09 and 10,
        // while five signals are expected for the range 08:00 to 20:00.
        QTest::newRow("hour with a gap")
            << int(DB::Hour) << "allHour" << QStringList { "2016-09-22T08", "2016-09-22T11" }
            << "2016-09-22 08:00" << "2016-09-22 20:00" << "1 -1 -1 2" << "0:1 3:2" << 5;
        // Keys 19 and 26 lie outside the 20th to the 25th. The 21st is empty and reads -1, and the
        // list ends at the 23rd, the last stored day in range.
        QTest::newRow("day with gaps, rows outside the range")
            << int(DB::Day) << "allDay"
            << QStringList { "2016-09-19", "2016-09-20", "2016-09-22", "2016-09-23", "2016-09-26" }
            << "2016-09-20 00:00" << "2016-09-25 00:00" << "2 -1 3 4" << "0:2 2,3:3,4" << 5;
        // The start 2016-01-31 10:00 still falls in January's period, so January, February and
        // March give 1, -1 and 2.
        QTest::newRow("month aligned to its first day")
            << int(DB::Month) << "allMonth" << QStringList { "2016-01", "2016-03" }
            << "2016-01-31 10:00" << "2016-03-01 00:00" << "1 -1 2" << "0:1 2:2" << 3;
        // The walked years 2014 to 2017 read -1, 1, -1 and 2. The series numbers periods from
        // 2014, so 2015 is period 1 and 2017 is period 3.
        QTest::newRow("year")
            << int(DB::Year) << "allYear" << QStringList { "2015", "2017" }
            << "2014-06-01 00:00" << "2018-01-01 00:00" << "-1 1 -1 2" << "1:1 3:2" << 5;
        // A start after the end gives no values, no series and no progress.
        QTest::newRow("start after end")
            << int(DB::Day) << "allDay" << QStringList { "2016-09-22" }
            << "2016-09-23 00:00" << "2016-09-22 00:00" << "" << "" << 0;
    }

    void periodsWithStoredTotals()
    {
        QFETCH(int, format);
        QFETCH(QString, table);
        QFETCH(QStringList, keys);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, values);
        QFETCH(QString, series);
        QFETCH(int, progressSignals);
        CountTestDb t;
        // Key i gets input i + 1 and output 0 for device 1, so values come back in the order of
        // keys.
        for (int i = 0; i < keys.size(); ++i)
            t.addTotal(table, 1, keys.at(i), i + 1, 0);
        QSignalSpy progress(t.db(), &DB::currentDataProgress);

        // Only inputs are read, without zero fill, so empty periods show as -1 in the joined text.
        const QVector<double> result = t.db()->counterValues(
            DB::Input, DB::DateFormat(format), { "1" }, at(from), at(to), false);
        QStringList text;
        for (double v : result)
            text << QString::number(v);
        QCOMPARE(text.join(QLatin1Char(' ')), values);
        QCOMPARE(progress.size(), progressSignals);
        QCOMPARE(seriesText(t.db()->counterSeries(DB::Input, DB::DateFormat(format), { "1" },
                                                  at(from), at(to))),
                 series);
    }

    // In these rows BlockOff counts the '@' events and BlockOn counts the '#' event stored by
    // blockEvents. A period with events reads 1 even when it has two, as the 10:00 period does
    // with its events at 10:05 and 10:07.
    void blockEvents_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("values");

        QTest::newRow("off, ten minutes") << int(DB::BlockOff) << int(DB::TenMinutes)
                                          << "2016-09-22 10:00" << "2016-09-22 10:50" << "1 0 0 1";
        QTest::newRow("on, ten minutes") << int(DB::BlockOn) << int(DB::TenMinutes)
                                         << "2016-09-22 10:00" << "2016-09-22 10:50" << "0 1";
        // For hours 08 to 12, the events at 10:xx mark hour 10 and the event at 12:00 marks hour
        // 12.
        QTest::newRow("off, hour") << int(DB::BlockOff) << int(DB::Hour)
                                   << "2016-09-22 08:00" << "2016-09-22 12:00" << "0 0 1 0 1";
        QTest::newRow("on, day") << int(DB::BlockOn) << int(DB::Day)
                                 << "2016-09-21 00:00" << "2016-09-30 00:00" << "0 1";
        // The event on 2016-10-31 at 23:55 counts for October although the range ends on the 15th.
        QTest::newRow("off, month, last day in") << int(DB::BlockOff) << int(DB::Month)
                                                 << "2016-08-15 00:00" << "2016-10-15 00:00" << "0 1 1";
        // 2016 holds every '@' event. The list ends there, since 2017 is empty.
        QTest::newRow("off, year") << int(DB::BlockOff) << int(DB::Year)
                                   << "2015-01-01 00:00" << "2017-01-01 00:00" << "0 1";
    }

    void blockEvents()
    {
        QFETCH(int, type);
        QFETCH(int, format);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, values);
        CountTestDb t;
        // Five '@' events and one '#' event for device 1. Device 2's '@' at 10:25 would mark
        // period 10:20 if its rows were read.
        for (const char *key : { "2016-09-22T10:05:00", "2016-09-22T10:07:00", "2016-09-22T10:35:00",
                                 "2016-09-22T12:00:00", "2016-10-31T23:55:00" })
            t.addBlock(1, QLatin1String(key), QStringLiteral("@"));
        t.addBlock(1, QStringLiteral("2016-09-22T10:15:00"), QStringLiteral("#"));
        t.addBlock(2, QStringLiteral("2016-09-22T10:25:00"), QStringLiteral("@")); // not asked for

        // Zero fill is on, so periods without events read 0.
        const QVector<double> result = t.db()->counterValues(
            DB::CounterType(type), DB::DateFormat(format), { "1" }, at(from), at(to), true);
        QStringList text;
        for (double v : result)
            text << QString::number(v);
        QCOMPARE(text.join(QLatin1Char(' ')), values);
    }

    // Each row breaks one input: no devices, a period format of 0, Days, Week or 8, or a counter
    // type of 0 or 6. Every one of them must give no values, no series and no progress.
    void nothingToQuery_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("devices");
        QTest::newRow("no devices") << int(DB::Input) << int(DB::Day) << QStringList();
        QTest::newRow("no period") << int(DB::Input) << 0 << QStringList { "1" };
        QTest::newRow("days") << int(DB::Input) << int(DB::Days) << QStringList { "1" };
        QTest::newRow("week") << int(DB::BlockOn) << int(DB::Week) << QStringList { "1" };
        QTest::newRow("period 8") << int(DB::Input) << 8 << QStringList { "1" };
        QTest::newRow("type 0") << 0 << int(DB::Day) << QStringList { "1" };
        QTest::newRow("type 6") << 6 << int(DB::Day) << QStringList { "1" };
    }

    void nothingToQuery()
    {
        QFETCH(int, type);
        QFETCH(int, format);
        QFETCH(QStringList, devices);
        CountTestDb t;
        // Data that a valid query would find, so an empty result can come only from the inputs.
        t.addTotal(QStringLiteral("allDay"), 1, QStringLiteral("2016-09-22"), 1, 1);
        t.addBlock(1, QStringLiteral("2016-09-22T10:05:00"), QStringLiteral("#"));
        QSignalSpy progress(t.db(), &DB::currentDataProgress);
        const QDateTime from = at(QStringLiteral("2016-09-20 00:00"));
        const QDateTime to = at(QStringLiteral("2016-09-24 00:00"));
        QVERIFY(t.db()->counterValues(DB::CounterType(type), DB::DateFormat(format), devices, from, to, true).isEmpty());
        QVERIFY(t.db()->counterSeries(DB::CounterType(type), DB::DateFormat(format), devices, from, to).isEmpty());
        QCOMPARE(progress.size(), 0);
    }

    void stopFromAnotherThread()
    {
        CountTestDb t;
        fillDay(t, QStringLiteral("2016-09-22"));
        const QDateTime from = at(QStringLiteral("2016-09-22 00:00"));
        const QDateTime to = at(QStringLiteral("2016-09-22 23:50"));

        // A stop requested before the call is not this call's: the flag is cleared at the start.
        t.db()->cancel();
        QCOMPARE(t.db()->counterValues(DB::Input, DB::TenMinutes, { "1" }, from, to, false).size(), 144);
        QVERIFY(!t.db()->isStopRequested());

        // The GUI thread raises the flag while the walk is at period 50.
        auto stopAt50 = [&](int value) {
            // cancel runs on a separate std::thread that is joined at once. The flag is therefore
            // set from another thread while the walk waits inside this slot.
            if (value == 50)
                std::thread([&] { t.db()->cancel(); }).join();
        };
        // The connector emits in this same thread, so Qt's automatic connection calls stopAt50
        // directly, inside the walk.
        QMetaObject::Connection c = connect(t.db(), &DB::currentDataProgress, this, stopAt50);
        QSignalSpy progress(t.db(), &DB::currentDataProgress);
        // Stopped at period 50, the call returns nothing at all rather than the 50 values walked
        // so far.
        QVERIFY(t.db()->counterValues(DB::Input, DB::TenMinutes, { "1" }, from, to, false).isEmpty());
        QCOMPARE(progress.size(), 50);
        QVERIFY(t.db()->isStopRequested());
        // Meanwhile every batch of the connector refuses to run.
        QVERIFY(!t.db()->importLogFile(QStringLiteral("1"), QStringLiteral("2016-09-23"), "10:10 00001 00001\nEOF"));

        // The lambda is still connected. This call clears the flag, walks to period 50 and is
        // stopped again, so the flag stays set.
        QVERIFY(t.db()->counterSeries(DB::Input, DB::TenMinutes, { "1" }, from, to).isEmpty());
        QVERIFY(t.db()->isStopRequested());
        disconnect(c);

        // The next query clears the flag and runs in full.
        QCOMPARE(seriesText(t.db()->counterSeries(DB::Input, DB::Hour, { "1" }, from, to)), QString());
        QVERIFY(!t.db()->isStopRequested());
        // With the lambda disconnected, the ten-minute series runs to all 144 values.
        QCOMPARE(t.db()->counterSeries(DB::Input, DB::TenMinutes, { "1" }, from, to).first().values().size(), 144);
    }

    void importedDaysReadBackByPeriod()
    {
        CountTestDb t;
        // Each log line holds a time, an input counter and an output counter, and EOF closes the
        // text.
        QVERIFY(t.db()->importLogFile(QStringLiteral("3"), QStringLiteral("2016-09-22"),
                                      "10:10 00001 00002\n10:20 00002 00002\n12:00 00004 00002\nEOF"));
        QVERIFY(t.db()->importLogFile(QStringLiteral("3"), QStringLiteral("2016-09-24"), "08:30 00010 00000\nEOF"));
        const QDateTime from = at(QStringLiteral("2016-09-22 00:00"));
        // The 10:10 and 10:20 records sum to 3 in slot 10, and the 12:00 record's 4 is expected in
        // slot 11. The list ends there.
        QCOMPARE(t.db()->counterValues(DB::Input, DB::Hour, { "3" }, from,
                                       at(QStringLiteral("2016-09-22 23:00")), false),
                 (QVector<double> { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 3, 4 }));
        // Days with zero fill: 1 + 2 + 4 = 7 on the 22nd, 0 on the 23rd, 10 on the 24th, and
        // nothing after the last stored day.
        QCOMPARE(t.db()->counterValues(DB::Input, DB::Day, { "3" }, from,
                                       at(QStringLiteral("2016-09-30 00:00")), true),
                 (QVector<double> { 7, 0, 10 }));
        // For the month, inputs 17 and outputs 6 give 12. That holds whether each day is averaged
        // and rounded (6.5 to 7, plus 5) or the month is averaged once (11.5 to 12).
        QCOMPARE(t.db()->counterValues(DB::Average, DB::Month, { "3" }, from, from, false),
                 QVector<double> { 12 });
    }

    // The walk forms the key of every period itself; each stored key of a long range, across a
    // leap day, a year's end and a change of the clocks at midnight, must meet its period.
    void walkMeetsEveryStoredKey_data()
    {
        // Every range runs under UTC and under America/Asuncion; the second string of each pair is
        // the value TZ is set to.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        const QList<QPair<const char *, QByteArray>> zones = { { "UTC", "UTC" },
                                                              { "Asuncion", "America/Asuncion" } };
        for (const auto &zone : zones) {
            auto row = [&](const char *name, DB::DateFormat format, const char *from, const char *to) {
                QTest::addRow("%s, %s", zone.first, name) << zone.second << int(format) << from << to;
            };
            row("ten minutes", DB::TenMinutes, "2016-10-01 00:00", "2016-10-03 23:50");
            row("ten minutes off the hour", DB::TenMinutes, "2016-10-01 13:20", "2016-10-02 02:00");
            row("hours", DB::Hour, "2016-09-20 05:00", "2016-10-10 23:00");
            row("hours over a year's end", DB::Hour, "2016-12-30 00:00", "2017-01-02 00:00");
            row("days", DB::Day, "2015-12-01 10:00", "2017-03-31 00:00");
            row("months", DB::Month, "2014-11-15 00:00", "2017-02-01 00:00");
            row("years", DB::Year, "2009-06-01 00:00", "2017-01-01 00:00");
        }
    }

    void walkMeetsEveryStoredKey()
    {
        QFETCH(QByteArray, zone);
        QFETCH(int, format);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // TZ is saved and set before at() parses the range, so the stamps and the walk both use
        // the zone under test.
        const QByteArray oldZone = qgetenv("TZ");
        qputenv("TZ", zone);
        tzset();
        const auto dateFormat = static_cast<DB::DateFormat>(format);
        const QDateTime first = at(from);
        const QDateTime last = at(to);

        // The keys of the range on the wall clock, written here with Qt's own formatting.
        const QDateTime aligned = DB::periodStart(first, dateFormat);
        // Stepping in UTC, which has no clock changes, writes each wall-clock key once, even where
        // the tested zone skips or repeats an hour.
        QDateTime wall(aligned.date(), aligned.time(), Qt::UTC);
        const QDateTime wallEnd(DB::periodStart(last, dateFormat).date(), DB::periodStart(last, dateFormat).time(),
                                Qt::UTC);
        // Key patterns per table: ten-minute keys carry seconds, and hour keys end at the hour,
        // e.g. "2016-09-20T05".
        const char *pattern = dateFormat == DB::TenMinutes ? "yyyy-MM-ddThh:mm:ss"
            : dateFormat == DB::Hour                       ? "yyyy-MM-ddThh"
            : dateFormat == DB::Day                        ? "yyyy-MM-dd"
            : dateFormat == DB::Month                      ? "yyyy-MM"
                                                           : "yyyy";
        CountTestDb t;
        SqlStatementList rows;
        QVector<double> expected;
        while (wall <= wallEnd) {
            // Row n stores n, so the expected list is 1, 2, 3, ... and any missed or doubled key
            // shows up as a wrong value.
            expected << expected.size() + 1;
            rows << SqlStatement(QStringLiteral("INSERT INTO %1 (id_device, dateAndTime, inCounter, outCounter) "
                                                "VALUES (1, ?, ?, 0)").arg(DB::periodTable(dateFormat)),
                                 { QLocale::c().toString(wall, QLatin1String(pattern)), expected.size() });
            wall = dateFormat == DB::TenMinutes ? wall.addSecs(600)
                : dateFormat == DB::Hour        ? wall.addSecs(3600)
                : dateFormat == DB::Day         ? wall.addDays(1)
                : dateFormat == DB::Month       ? wall.addMonths(1)
                                                : wall.addYears(1);
        }
        QVERIFY(t.db()->executeQueries(rows));
        const QVector<double> values = t.db()->counterValues(DB::Input, dateFormat, { "1" }, first, last, false);
        // The zone is restored before the comparisons, which return from the test when they fail.
        qputenv("TZ", oldZone);
        tzset();
        // The walk must give exactly periodCount values, with each period meeting its own stored
        // key.
        QCOMPARE(values.size(), DB::periodCount(dateFormat, first, last));
        QCOMPARE(values, expected);
    }

    // The statement of a few sensors reads their own rows through the index on sensor and time,
    // not the rows of every sensor in the range.
    void statementsOfFewSensorsUseTheSensorIndex_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("index");
        const QStringList one { "7" };
        QTest::newRow("hour") << int(DB::Input) << int(DB::Hour) << one << "indexHourDevice";
        QTest::newRow("day") << int(DB::Output) << int(DB::Day) << one << "indexDayDevice";
        QTest::newRow("month") << int(DB::Average) << int(DB::Month) << one << "indexMonthDevice";
        QTest::newRow("year") << int(DB::Input) << int(DB::Year) << one << "indexYearDevice";
        QTest::newRow("blocks by day") << int(DB::BlockOff) << int(DB::Day) << one << "indexBlocksDevice";
        QTest::newRow("three sensors, hour") << int(DB::Input) << int(DB::Hour) << QStringList { "7", "8", "9" }
                                             << "indexHourDevice";
    }

    void statementsOfFewSensorsUseTheSensorIndex()
    {
        QFETCH(int, type);
        QFETCH(int, format);
        QFETCH(QStringList, ids);
        QFETCH(QString, index);
        CountTestDb t;
        // Other sensors' rows in the same range.
        for (int device = 1; device <= 20; ++device) {
            t.addTotal(QStringLiteral("allHour"), device, QStringLiteral("2016-05-01T10"), device, 1);
            t.addBlock(device, QStringLiteral("2016-05-01T10:05:00"), QStringLiteral("@"));
        }
        const QDateTime from = at(QStringLiteral("2016-01-01 00:00"));
        const QDateTime to = at(QStringLiteral("2016-12-31 23:00"));
        const auto counterType = static_cast<DB::CounterType>(type);
        const auto dateFormat = static_cast<DB::DateFormat>(format);
        // Types from BlockOff onward take their statement from blocksQuery; the counter types take
        // theirs from counterQuery.
        const SqlStatement statement = counterType >= DB::BlockOff
            ? t.db()->blocksQuery(counterType, dateFormat, ids, from, to)
            : t.db()->counterQuery(counterType, dateFormat, ids, from, to);
        const QStringList plan = queryPlan(t, statement);
        QVERIFY2(!plan.isEmpty(), qPrintable(statement.text));
        // The trailing space stops a longer index name with the same prefix from matching. Exactly
        // one plan step must name the index, and no step may scan.
        QVERIFY2(plan.filter(QStringLiteral("INDEX ") + index + QLatin1Char(' ')).size() == 1,
                 qPrintable(plan.join(QLatin1Char('\n'))));
        QVERIFY2(plan.filter(QStringLiteral("SCAN")).isEmpty(), qPrintable(plan.join(QLatin1Char('\n'))));
    }
};

// Creates a core application without a GUI and runs every private slot of the class.
QTEST_GUILESS_MAIN(tst_CountQueries)
#include "tst_countqueries.moc"

/*
 * Checks the static period helpers of DataBaseConnector: stepping a local date by a period,
 * aligning it to a period start, counting periods between two dates, building a period's time key
 * and naming the table that holds it. Each test function runs once per row of initTestCase_data.
 * Before each function, init sets TZ from that row, so every case runs both in UTC and in a zone
 * whose clocks change. periodCountMatchesWalk checks the direct count against a walk built from
 * wallClock, periodStart and addPeriod.
 */
#include <QSet>
#include <QtTest>

#include <time.h>

#include "databaseconnector.h"

using DC = DataBaseConnector;


namespace {

// Minutes default to zero and seconds are always zero, the precision every case here uses.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
}

// The counting walk in its plain form: from the aligned start, one step after another while
// the date is not later than the aligned end.
int walkCount(DC::DateFormat format, const QDateTime &from, const QDateTime &to)
{
    // Both ends go through wallClock and periodStart, so the walk counts aligned periods. For
    // Month, from 2016-01-31 and to 2016-03-01 align to the first of their months, and the walk
    // visits January, February and March: 3.
    const QDateTime e = DC::periodStart(DC::wallClock(to), format);
    int count = 0;
    // !(e < current) means current <= e using operator< alone, so an end equal to the current step
    // is still counted. If from aligns later than to, the body never runs and the count is 0.
    for (QDateTime current = DC::periodStart(DC::wallClock(from), format); !(e < current);
         current = DC::addPeriod(format, current, 1))
        ++count;
    return count;
}

// A local date and time written "yyyy-MM-ddThh:mm". Cases keep dates as text because a local
// QDateTime fixes its offset when it is made, before each case has chosen its zone.
QDateTime at(const QString &text)
{
    // A text that does not match the pattern gives an invalid QDateTime.
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddThh:mm"));
}

} // namespace

// Every case runs in UTC and in a zone that changes its clocks (central Europe, given as a
// POSIX rule so that no zone database is needed).
class TestDataBasePeriods : public QObject
{
    Q_OBJECT

private slots:
    // Global data: QtTest repeats every test function once for each row added there.
    void initTestCase_data();
    void init();
    void cleanupTestCase();

    void addPeriod_data();
    void addPeriod();
    void periodStart_data();
    void periodStart();
    void periodCount_data();
    void periodCount();
    void periodCountMatchesWalk();
    void timeKeys_data();
    void timeKeys();
    void daysWhenClocksChange_data();
    void daysWhenClocksChange();
    void periodTables();
};

void TestDataBasePeriods::initTestCase_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("UTC") << QByteArray("UTC0");
    // A POSIX TZ rule: one hour east of UTC, with summer time from the last Sunday of March to the
    // last Sunday of October, ending at 03:00.
    QTest::newRow("summer time zone") << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3");
}

void TestDataBasePeriods::init()
{
    QFETCH_GLOBAL(QByteArray, zone);
    qputenv("TZ", zone);
    // tzset makes the C library reread TZ; it must run before the case builds any local date.
    tzset();
}

void TestDataBasePeriods::cleanupTestCase()
{
    // Leaves the process in UTC rather than in whichever zone row ran last.
    qputenv("TZ", "UTC");
    tzset();
}

void TestDataBasePeriods::addPeriod_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("dateText");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expectedText");

    // Ten minutes from 23:50 rolls over to 00:00 of the next day.
    QTest::newRow("ten minutes over midnight") << int(DC::TenMinutes) << "2016-09-22T23:50" << 1 << "2016-09-23T00:00";
    QTest::newRow("hours back") << int(DC::Hour) << "2016-09-22T10:15" << -2 << "2016-09-22T08:15";
    QTest::newRow("day keeps time") << int(DC::Day) << "2016-09-22T10:15" << 10 << "2016-10-02T10:15";
    QTest::newRow("days by 3") << int(DC::Days) << "2016-09-22T10:00" << 3 << "2016-09-25T10:00";
    QTest::newRow("week steps one day") << int(DC::Week) << "2016-09-22T10:00" << 1 << "2016-09-23T10:00";
    // Month steps clamp the day to the month's length: 31 January 2016 plus one month is 29
    // February, since 2016 is a leap year.
    QTest::newRow("month to shorter month") << int(DC::Month) << "2016-01-31T10:00" << 1 << "2016-02-29T10:00";
    QTest::newRow("month back") << int(DC::Month) << "2016-03-31T10:00" << -1 << "2016-02-29T10:00";
    // The same clamping for years: 29 February plus one year lands on 28 February 2017.
    QTest::newRow("year from leap day") << int(DC::Year) << "2016-02-29T00:00" << 1 << "2017-02-28T00:00";
    // Format 0 and values outside the enum leave the date as it was, whatever n is.
    QTest::newRow("no period") << 0 << "2016-09-22T10:00" << 5 << "2016-09-22T10:00";
    QTest::newRow("unknown period") << 8 << "2016-09-22T10:00" << 5 << "2016-09-22T10:00";
    QTest::newRow("zero steps") << int(DC::Month) << "2016-09-22T10:00" << 0 << "2016-09-22T10:00";
    // Wall-clock steps: an hour on the night the clocks go back is one hour on the clock face.
    QTest::newRow("hours over autumn change") << int(DC::Hour) << "2016-10-30T01:00" << 2 << "2016-10-30T03:00";
    // 27 March 2016 is the spring change in the summer-time zone; the step still lands on 12:00
    // although that day is 23 hours long there.
    QTest::newRow("day over spring change") << int(DC::Day) << "2016-03-26T12:00" << 1 << "2016-03-27T12:00";
}

void TestDataBasePeriods::addPeriod()
{
    QFETCH(int, format);
    QFETCH(QString, dateText);
    const QDateTime date = at(dateText);
    QFETCH(int, n);
    QFETCH(QString, expectedText);
    const QDateTime expected = at(expectedText);
    const QDateTime result = DC::addPeriod(DC::DateFormat(format), date, n);
    QCOMPARE(result, expected);
    // QDateTime equality compares instants, so a UTC result for the same instant would pass the
    // first compare; this one requires the LocalTime spec to be kept.
    QCOMPARE(result.timeSpec(), Qt::LocalTime);
}

void TestDataBasePeriods::periodStart_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("expectedText");

    QTest::newRow("month") << int(DC::Month) << "2016-03-01T00:00";
    QTest::newRow("year") << int(DC::Year) << "2016-01-01T00:00";
    // Of the formats here, only Month and Year move 14:20. Day, Hour and an unknown value return
    // the date unchanged.
    QTest::newRow("day") << int(DC::Day) << "2016-03-15T14:20";
    QTest::newRow("hour") << int(DC::Hour) << "2016-03-15T14:20";
    QTest::newRow("unknown") << 42 << "2016-03-15T14:20";
}

void TestDataBasePeriods::periodStart()
{
    QFETCH(int, format);
    QFETCH(QString, expectedText);
    const QDateTime expected = at(expectedText);
    // Every row starts from 15 March 2016 14:20, built after init has set the zone.
    QCOMPARE(DC::periodStart(local(2016, 3, 15, 14, 20), DC::DateFormat(format)), expected);
}

void TestDataBasePeriods::periodCount_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("fromText");
    QTest::addColumn<QString>("toText");
    QTest::addColumn<int>("count");

    // Day periods count from the start's own time: 10:00 on the 15th, 16th and 17th. An end at
    // 09:00 on the 17th drops the third.
    QTest::newRow("day, end before the start's time") << int(DC::Day) << "2016-03-15T10:00" << "2016-03-17T09:00" << 2;
    QTest::newRow("day, end at the start's time") << int(DC::Day) << "2016-03-15T10:00" << "2016-03-17T10:00" << 3;
    // 10:30 and 11:30 count; the next step, 12:30, is past 12:15.
    QTest::newRow("hour") << int(DC::Hour) << "2016-03-15T10:30" << "2016-03-15T12:15" << 2;
    QTest::newRow("month") << int(DC::Month) << "2016-01-31T00:00" << "2016-03-01T00:00" << 3;
    // Only one day apart, but across a year boundary, so both 2015 and 2016 count.
    QTest::newRow("year") << int(DC::Year) << "2015-12-31T00:00" << "2016-01-01T00:00" << 2;
    QTest::newRow("start after end") << int(DC::Day) << "2016-03-17T00:00" << "2016-03-15T00:00" << 0;
    QTest::newRow("start equals end") << int(DC::TenMinutes) << "2016-03-15T10:00" << "2016-03-15T10:00" << 1;
    // The start is later than the end, yet both align to 1 March, so the count is 1 rather than 0.
    QTest::newRow("same month") << int(DC::Month) << "2016-03-31T23:00" << "2016-03-01T00:00" << 1;
    // 00:00 through 23:50 is 143 ten-minute steps plus the start, 144.
    QTest::newRow("ten minutes, whole day") << int(DC::TenMinutes) << "2016-09-22T00:00" << "2016-09-22T23:50" << 144;
    // No period and unknown formats count nothing.
    QTest::newRow("no period") << 0 << "2016-03-15T00:00" << "2016-03-17T00:00" << 0;
    QTest::newRow("unknown period") << 9 << "2016-03-15T00:00" << "2016-03-17T00:00" << 0;
}

void TestDataBasePeriods::periodCount()
{
    QFETCH(int, format);
    QFETCH(QString, fromText);
    const QDateTime from = at(fromText);
    QFETCH(QString, toText);
    const QDateTime to = at(toText);
    QFETCH(int, count);
    QCOMPARE(DC::periodCount(DC::DateFormat(format), from, to), count);
}

void TestDataBasePeriods::periodCountMatchesWalk()
{
    // The count is computed directly; it must equal the step-by-step walk for every format.
    const QList<QDateTime> dates = {
        local(2015, 12, 31, 23, 50), local(2016, 1, 31, 10, 5), local(2016, 2, 29, 0, 0),
        local(2016, 3, 26, 12, 30), local(2016, 3, 27, 1, 50), local(2016, 3, 27, 3, 10),
        local(2016, 10, 30, 1, 0), local(2016, 10, 30, 23, 59), local(2017, 1, 1, 0, 0),
    };
    // Format 0 and unknown values are left out: addPeriod leaves their dates unchanged, so
    // walkCount would never end. The dates sit on month and year ends, a leap day and both 2016
    // clock changes; 01:50 and 03:10 on 27 March lie on either side of the skipped hour.
    for (int format = DC::TenMinutes; format <= DC::Year; ++format) {
        for (const QDateTime &from : dates) {
            for (const QDateTime &to : dates) {
                // Every ordered pair is tried, so pairs with the start after the end are checked
                // too.
                const int direct = DC::periodCount(DC::DateFormat(format), from, to);
                const int walked = walkCount(DC::DateFormat(format), from, to);
                QVERIFY2(direct == walked,
                         qPrintable(QStringLiteral("format %1 from %2 to %3: %4, walk %5").arg(format)
                                        .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate))
                                        .arg(direct).arg(walked)));
            }
        }
    }
}

void TestDataBasePeriods::timeKeys_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("slot");
    QTest::addColumn<QString>("key");

    QTest::newRow("ten minutes") << int(DC::TenMinutes) << false << "2016-09-22T10:35:00";
    // With slot set, a ten-minute key stops at the tens digit of the minutes. 10:35 gives T10:3,
    // the same key as any time from 10:30 to 10:39.
    QTest::newRow("ten-minute slot") << int(DC::TenMinutes) << true << "2016-09-22T10:3";
    QTest::newRow("hour") << int(DC::Hour) << false << "2016-09-22T10";
    QTest::newRow("hour ignores slot") << int(DC::Hour) << true << "2016-09-22T10";
    QTest::newRow("day") << int(DC::Day) << false << "2016-09-22";
    QTest::newRow("month") << int(DC::Month) << false << "2016-09";
    QTest::newRow("year") << int(DC::Year) << false << "2016";
    // Days, Week, format 0 and unknown values have no key and give an empty string.
    QTest::newRow("days") << int(DC::Days) << false << "";
    QTest::newRow("week") << int(DC::Week) << false << "";
    QTest::newRow("none") << 0 << false << "";
    QTest::newRow("unknown") << 12 << false << "";
}

void TestDataBasePeriods::timeKeys()
{
    QFETCH(int, format);
    QFETCH(bool, slot);
    QFETCH(QString, key);
    const DataBaseConnector connector;
    const QDateTime date = local(2016, 9, 22, 10, 35);
    // The connector's dateFormatString on the local date and the static timeKey on its wall-clock
    // form must give the same key.
    QCOMPARE(connector.dateFormatString(DC::DateFormat(format), date, slot), key);
    QCOMPARE(DC::timeKey(DC::DateFormat(format), DC::wallClock(date), slot), key);
}

void TestDataBasePeriods::daysWhenClocksChange_data()
{
    QTest::addColumn<QDate>("day");
    QTest::newRow("clocks go forward") << QDate(2016, 3, 27);
    QTest::newRow("clocks go back") << QDate(2016, 10, 30);
}

void TestDataBasePeriods::daysWhenClocksChange()
{
    QFETCH(QDate, day);
    const QDateTime from = QDateTime(day, QTime(0, 0), Qt::LocalTime);
    const QDateTime to = QDateTime(day, QTime(23, 50), Qt::LocalTime);

    // Every ten-minute key of the day exists once, in order, whatever the clocks do.
    QCOMPARE(DC::periodCount(DC::TenMinutes, from, to), 144);
    // Hours are counted the same way: 24 on both days, in both zones.
    QCOMPARE(DC::periodCount(DC::Hour, from, to), 24);
    QStringList keys;
    const QDateTime end = DC::wallClock(to);
    // This walk goes over wall-clock values, so on 27 March it still passes 02:00 to 02:50, which
    // the local clock skips.
    for (QDateTime t = DC::wallClock(from); t <= end; t = DC::addPeriod(DC::TenMinutes, t, 1))
        keys << DC::timeKey(DC::TenMinutes, t);
    QCOMPARE(keys.size(), 144);
    QCOMPARE(keys.first(), day.toString(Qt::ISODate) + QStringLiteral("T00:00:00"));
    // Key 13 is 13 × 10 minutes after midnight, 02:10, inside the hour the clocks skip in spring
    // and repeat in autumn.
    QCOMPARE(keys.at(13), day.toString(Qt::ISODate) + QStringLiteral("T02:10:00"));
    QCOMPARE(keys.last(), day.toString(Qt::ISODate) + QStringLiteral("T23:50:00"));
    // Turning the keys into a set checks that none repeats, even across the autumn hour that the
    // local clock passes twice.
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 144);

    // A walk on local dates never stalls or turns back, even through a missing hour.
    int steps = 0;
    // Unlike the loop above, this one steps local dates. steps < 200 ends it if addPeriod ever
    // stopped moving forward.
    for (QDateTime t = from; t <= to && steps < 200; t = DC::addPeriod(DC::TenMinutes, t, 1)) {
        const QDateTime next = DC::addPeriod(DC::TenMinutes, t, 1);
        QVERIFY(next.isValid());
        QVERIFY(t < next);
        ++steps;
    }
    // In UTC this is 144. The bounds allow six ten-minute steps fewer or more, for an hour skipped
    // in spring or passed twice in autumn.
    QVERIFY(steps >= 138 && steps <= 150);
}

void TestDataBasePeriods::periodTables()
{
    // The list index is the format value; formats with no stored table map to an empty name.
    const QStringList tables = { "", "logs", "allHour", "allDay", "", "", "allMonth", "allYear", "" };
    for (int format = 0; format < tables.size(); ++format)
        QCOMPARE(DC::periodTable(DC::DateFormat(format)), tables.at(format));
}

QTEST_GUILESS_MAIN(TestDataBasePeriods)
#include "tst_databaseperiods.moc"

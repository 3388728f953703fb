/*
 * Checks how the manager corrects counter values by employee corrections. Day values are reduced
 * by persons or by a rounded percentage, other period formats come back as given, and month and
 * year values lose the sum of what their days lose on the object's own counters. Most tests build
 * a CountsFixture, add days and corrections, and compare the joined numbers of correctEmployee or
 * counterData with an expected string. The Month, Year and midnight tests also run correctEmployee
 * on raw counterValues and expect the same string. The cache test compares CorrectionCache cuts
 * with direct counterValues queries and counts its reads.
 */
#include "correctioncache.h"
#include "countsfixture.h"
#include "testenv.h"

#include <QtTest>

// Employee corrections of an object: the arithmetic of one day, the spans of several
// corrections, months and years reduced by what their days lose on the object's own counters,
// and the per-request cache that spares the repeated reads.
class TestEmployeeCorrection : public QObject
{
    Q_OBJECT

private slots:
    void dayArithmetic_data();
    void dayArithmetic();
    void otherPeriodsPassUnchanged_data();
    void otherPeriodsPassUnchanged();
    void monthAndYear_data();
    void monthAndYear();
    void monthAndYearUseTheObjectsOwnCounters();
    void cacheCutsEqualQueriesOfTheirOwn_data();
    void cacheCutsEqualQueriesOfTheirOwn();
    void longYearlyRequestReadsEachObjectOnce();
    void dayWithoutMidnightIsCorrected();

private:
    // Hands cacheCutsEqualQueriesOfTheirOwn its fixture through get, which takes a setup lambda; a
    // null result fails that row at the QVERIFY.
    SharedCountsFixture m_shared;
};

namespace {

// "2p@2015-03-10;20%@2015-03-15": 2 persons from 10 March, 20 per cent from 15 March.
bool addCorrections(CountsFixture &f, const QString &object, const QString &list)
{
    // SkipEmptyParts makes the empty list of the "no correction" row add nothing and return true,
    // and a trailing ';' adds nothing either.
    const QStringList entries = list.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        const QStringList parts = entry.split(QLatin1Char('@'));
        QString amount = parts.value(0);
        const bool percent = amount.endsWith(QLatin1Char('%'));
        // chop drops the last character whatever it is, so every entry needs its one-character
        // unit: "1.5p" gives 1.5 persons, "20%" gives 20 per cent.
        amount.chop(1);
        const QDate date = QDate::fromString(parts.value(1), Qt::ISODate);
        // Stops at the first entry the fixture refuses; entries added before it stay in the
        // fixture.
        if (!f.addCorrection(object, amount.toDouble(), date, percent))
            return false;
    }
    return true;
}

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    // Hour and minute default to midnight, so at(2015, 3, 9) is the start of 9 March.
    return CountsFixture::at(year, month, day, hour, minute);
}

} // namespace

void TestEmployeeCorrection::dayArithmetic_data()
{
    QTest::addColumn<QString>("corrections");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("expected");

    // 9 March is before the correction and stays 30; 10 March gives 1 - 2 = -1, raised to 0; 11
    // March gives 25 - 2 = 23.
    QTest::newRow("persons from the second day, never below 0")
        << "2p@2015-03-10" << at(2015, 3, 9, 0, 0) << at(2015, 3, 11, 0, 0) << "30 1 25" << "30 0 23";
    // 47 * 0.8 = 37.6 rounds to 38 and 12 * 0.8 = 9.6 rounds to 10; the span from 1 to 2 March
    // holds two days.
    QTest::newRow("percent rounded") << "20%@2015-03-01" << at(2015, 3, 1, 0, 0) << at(2015, 3, 2, 0, 0)
                                     << "47 12" << "38 10";
    // 5 * 0.5 = 2.5 gives 3 and 3 * 0.5 = 1.5 gives 2.
    QTest::newRow("halves round up") << "50%@2015-03-01" << at(2015, 3, 1, 0, 0) << at(2015, 3, 2, 0, 0)
                                     << "5 3" << "3 2";
    QTest::newRow("hundred percent") << "100%@2015-03-01" << at(2015, 3, 1, 0, 0) << at(2015, 3, 3, 0, 0)
                                     << "47 12 0" << "0 0 0";
    // from equals to, so the span is the single day 1 March: 10 - 1.5 = 8.5, kept with its
    // fraction.
    QTest::newRow("persons are not rounded") << "1.5p@2015-03-01" << at(2015, 3, 1, 0, 0)
                                             << at(2015, 3, 1, 0, 0) << "10" << "8.5";
    // The -1 of 9 March lies before the correction and stays; the -1 of 10 March becomes 0 and
    // stays there, while 11 March gives 5 - 2 = 3.
    QTest::newRow("missing day: -1 becomes 0 inside a span only")
        << "2p@2015-03-10" << at(2015, 3, 9, 0, 0) << at(2015, 3, 11, 0, 0) << "-1 -1 5" << "-1 0 3";
    // -1 counts as 0 under the percentage, and 0 * 0.8 is 0.
    QTest::newRow("missing day under a percentage") << "20%@2015-03-01" << at(2015, 3, 1, 0, 0)
                                                    << at(2015, 3, 2, 0, 0) << "-1 0" << "0 0";
    // Persons up to 14 March, then the percentage alone: corrections replace, never add up.
    QTest::newRow("persons then percent, at the first start")
        << "3p@2015-03-01;20%@2015-03-15" << at(2015, 2, 28, 0, 0) << at(2015, 3, 1, 0, 0)
        << "10 10" << "10 7";
    // 14 March: 10 - 3 = 7; 15 March: 10 * 0.8 = 8 with no persons taken; 16 March: 12 * 0.8 =
    // 9.6, rounded to 10.
    QTest::newRow("persons then percent, at the second start")
        << "3p@2015-03-01;20%@2015-03-15" << at(2015, 3, 14, 0, 0) << at(2015, 3, 16, 0, 0)
        << "10 10 12" << "7 8 10";
    // Same result as the row before: the corrections act by their start dates, not by the order
    // addCorrections added them.
    QTest::newRow("entered in the opposite order")
        << "20%@2015-03-15;3p@2015-03-01" << at(2015, 3, 14, 0, 0) << at(2015, 3, 16, 0, 0)
        << "10 10 12" << "7 8 10";
    // Same days and result as the first row, with from and to at 23:50 instead of midnight.
    QTest::newRow("the time of day plays no part")
        << "2p@2015-03-10" << at(2015, 3, 9, 23, 50) << at(2015, 3, 11, 23, 50) << "30 1 25" << "30 0 23";
    // 2099-12-31 still loses 2 persons (10 - 2 = 8) while 2100-01-01 keeps its 10.
    QTest::newRow("the last span ends after a hundred years")
        << "2p@2000-01-01" << at(2099, 12, 31, 0, 0) << at(2100, 1, 1, 0, 0) << "10 10" << "8 10";
    // Three values for a two-day span: the result has two entries, both 5 - 2 = 3, and the third
    // value is gone.
    QTest::newRow("values beyond the range are dropped")
        << "2p@2015-03-01" << at(2015, 3, 1, 0, 0) << at(2015, 3, 2, 0, 0) << "5 5 5" << "3 3";
    // With no corrections both the values and the -1 come back as given.
    QTest::newRow("no correction: unchanged") << "" << at(2015, 3, 1, 0, 0) << at(2015, 3, 2, 0, 0)
                                              << "5 -1 5" << "5 -1 5";
}

void TestEmployeeCorrection::dayArithmetic()
{
    QFETCH(QString, corrections);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QString, data);
    QFETCH(QString, expected);

    CountsFixture f;
    QVERIFY(f.isValid());
    // Only objectA gets the row's corrections; objectB gets none, which the last check relies on.
    QVERIFY(addCorrections(f, f.objectA, corrections));

    QVector<double> values = numbers(data);
    const QVector<double> result = f.manager->correctEmployee(
        f.objectA, values, from, to, DataBaseConnector::Day, DataBaseConnector::Input);
    QCOMPARE(joined(result), expected);
    // The vector handed in is replaced as well.
    QCOMPARE(joined(values), expected);
    // Another object's corrections do not act on this one.
    QVector<double> other = numbers(data);
    // objectB's values must equal the row's data string exactly, its -1 included.
    f.manager->correctEmployee(f.objectB, other, from, to, DataBaseConnector::Day,
                               DataBaseConnector::Input);
    QCOMPARE(joined(other), data);
}

void TestEmployeeCorrection::otherPeriodsPassUnchanged_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("none") << int(DataBaseConnector::NoFormat);
    QTest::newRow("ten minutes") << int(DataBaseConnector::TenMinutes);
    QTest::newRow("hour") << int(DataBaseConnector::Hour);
    QTest::newRow("days") << int(DataBaseConnector::Days);
    QTest::newRow("week") << int(DataBaseConnector::Week);
    // A raw int cast to DateFormat below, outside the named formats of the other rows; the values
    // must still pass through.
    QTest::newRow("outside the range") << 42;
}

void TestEmployeeCorrection::otherPeriodsPassUnchanged()
{
    QFETCH(int, format);
    CountsFixture f;
    QVERIFY(f.isValid());
    // A 50 per cent correction from 1 January that would halve Day values, so any change here
    // would show.
    QVERIFY(f.addCorrection(f.objectA, 50, QDate(2015, 1, 1), true));
    QVERIFY(f.addDay(f.a1, QDate(2015, 3, 1), 10));

    QVector<double> values = numbers(QStringLiteral("10 -1 7 3"));
    const QVector<double> result = f.manager->correctEmployee(
        f.objectA, values, CountsFixture::at(2015, 3, 1), CountsFixture::at(2015, 3, 1, 0, 30),
        DataBaseConnector::DateFormat(format), DataBaseConnector::Input);
    // The -1 stays as given too, whereas a Day percentage turns it into 0.
    QCOMPARE(joined(result), QStringLiteral("10 -1 7 3"));
    QCOMPARE(joined(values), QStringLiteral("10 -1 7 3"));
}

void TestEmployeeCorrection::monthAndYear_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<bool>("corrected");
    QTest::addColumn<QString>("expected");

    // Object A's days (a1 + a2) and what 5 persons from 1 December 2015 take off them:
    //   2015-06-10: 12 (before the correction), 2015-12-01: 3 (-3), 2015-12-02: 10 + 4 (-5),
    //   2015-12-31: 7 (-5), 2016-01-10: 20 (-5), 2016-03-05: 1 (-1).
    const int month = DataBaseConnector::Month;
    const int year = DataBaseConnector::Year;
    // December sum uncorrected: 3 + (10 + 4) + 7 = 24; a range inside December still yields the
    // whole month as one value.
    QTest::newRow("month within December") << month << at(2015, 12, 7) << at(2015, 12, 13) << false << "24";
    // December loses 3 + 5 + 5 = 13, so 24 - 13 = 11; the days outside 7 to 13 December count as
    // well.
    QTest::newRow("month within December, whole month reduced")
        << month << at(2015, 12, 7) << at(2015, 12, 13) << true << "11";
    // December 24, January 20, February without data 0, March 1.
    QTest::newRow("months to March") << month << at(2015, 12, 15) << at(2016, 3, 10) << false
                                     << "24 20 0 1";
    // January gives 20 - 5 = 15; March's 1 - 5 stops at 0, so March loses only 1 and shows 0.
    QTest::newRow("months to March, days reduced down to 0 only")
        << month << at(2015, 12, 15) << at(2016, 3, 10) << true << "11 15 0 0";
    // June lies before the correction, so its 12 stays.
    QTest::newRow("months before the correction") << month << at(2015, 6, 1) << at(2015, 6, 30) << true
                                                   << "12";
    // 2015: 12 + 24 = 36; 2016: 20 + 1 = 21.
    QTest::newRow("years") << year << at(2015, 6, 1) << at(2016, 12, 31) << false << "36 21";
    // 2015 loses December's 13: 36 - 13 = 23; 2016 loses 5 in January and 1 in March: 21 - 6 = 15.
    QTest::newRow("years, each the sum of its months' reductions")
        << year << at(2015, 6, 1) << at(2016, 12, 31) << true << "23 15";
    // from and to are both 1 January 2015, yet the whole year 2015 comes back, with the 23 of the
    // row before.
    QTest::newRow("one year") << year << at(2015, 1, 1) << at(2015, 1, 1) << true << "23";
}

void TestEmployeeCorrection::monthAndYear()
{
    QFETCH(int, format);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(bool, corrected);
    QFETCH(QString, expected);

    CountsFixture f;
    QVERIFY(f.isValid());
    QVERIFY(f.addDay(f.a1, QDate(2015, 6, 10), 12));
    QVERIFY(f.addDay(f.a1, QDate(2015, 12, 1), 3));
    QVERIFY(f.addDay(f.a1, QDate(2015, 12, 2), 10));
    QVERIFY(f.addDay(f.a2, QDate(2015, 12, 2), 4));
    QVERIFY(f.addDay(f.a1, QDate(2015, 12, 31), 7));
    QVERIFY(f.addDay(f.a1, QDate(2016, 1, 10), 20));
    QVERIFY(f.addDay(f.a1, QDate(2016, 3, 5), 1));
    // 5 persons, not a percentage, from 1 December 2015, on object A only.
    if (corrected)
        QVERIFY(f.addCorrection(f.objectA, 5, QDate(2015, 12, 1), false));

    const auto dateFormat = DataBaseConnector::DateFormat(format);
    // counterData with its last argument true gives the corrected values of objectA's counters.
    QCOMPARE(joined(f.manager->counterData(DataBaseConnector::MainObject, f.objectA, dateFormat,
                                           DataBaseConnector::Input, from, to, true)),
             expected);

    // The same through the correction itself, on the uncorrected values.
    QVector<double> values = f.db->counterValues(DataBaseConnector::Input, dateFormat,
                                                 f.db->deviceIds(DataBaseConnector::MainObject, f.objectA),
                                                 from, to, true);
    // Corrects the raw values in place; matching counterData shows both paths reduce months and
    // years alike.
    f.manager->correctEmployee(f.objectA, values, from, to, dateFormat, DataBaseConnector::Input);
    QCOMPARE(joined(values), expected);
}

void TestEmployeeCorrection::monthAndYearUseTheObjectsOwnCounters()
{
    // Object A's percentage acts on the city's whole sum of a day, but a month or a year
    // loses only what A's own days lose.
    CountsFixture f;
    QVERIFY(f.isValid());
    QVERIFY(f.addDay(f.a1, QDate(2015, 12, 2), 10));
    QVERIFY(f.addDay(f.b1, QDate(2015, 12, 2), 30));
    QVERIFY(f.addCorrection(f.objectA, 50, QDate(2015, 12, 1), true));

    const QDateTime day = CountsFixture::at(2015, 12, 2);
    // Asks for the whole city on the one day, in the given format, corrected.
    auto city = [&](DataBaseConnector::DateFormat format) {
        return joined(f.manager->counterData(DataBaseConnector::City, f.city, format,
                                             DataBaseConnector::Input, day, day, true));
    };
    // The city's day of 10 + 30 = 40 is halved by A's 50 per cent: 20.
    QCOMPARE(city(DataBaseConnector::Day), QStringLiteral("20"));
    // A's own day of 10 loses 5, so the month is 40 - 5 = 35, not half the city's sum.
    QCOMPARE(city(DataBaseConnector::Month), QStringLiteral("35"));
    QCOMPARE(city(DataBaseConnector::Year), QStringLiteral("35"));
}

void TestEmployeeCorrection::cacheCutsEqualQueriesOfTheirOwn_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");

    const int day = DataBaseConnector::Day;
    const int month = DataBaseConnector::Month;
    // Days of a1 and a2: 31 Dec 2015: 9; 3 Jan 2016: 5 + 2; 31 Jan: 8; 15 Feb: 1; 1 Apr: 6. The
    // cache below covers 2016 only.
    QTest::newRow("January") << day << QDate(2016, 1, 1) << QDate(2016, 1, 31);
    QTest::newRow("February") << day << QDate(2016, 2, 1) << QDate(2016, 2, 29);
    QTest::newRow("March, no data") << day << QDate(2016, 3, 1) << QDate(2016, 3, 31);
    QTest::newRow("April") << day << QDate(2016, 4, 1) << QDate(2016, 4, 30);
    QTest::newRow("after the last data") << day << QDate(2016, 5, 1) << QDate(2016, 12, 31);
    QTest::newRow("across months") << day << QDate(2016, 1, 2) << QDate(2016, 2, 20);
    QTest::newRow("one day") << day << QDate(2016, 2, 15) << QDate(2016, 2, 15);
    // Lies before the cache's 2016 span; for this row only the equality with the direct query is
    // checked, not the reads.
    QTest::newRow("before the span") << day << QDate(2015, 12, 1) << QDate(2015, 12, 31);
    QTest::newRow("the year by months") << month << QDate(2016, 1, 1) << QDate(2016, 12, 31);
    QTest::newRow("months with a gap") << month << QDate(2016, 2, 1) << QDate(2016, 4, 30);
    QTest::newRow("months after the data") << month << QDate(2016, 5, 1) << QDate(2016, 12, 31);
}

void TestEmployeeCorrection::cacheCutsEqualQueriesOfTheirOwn()
{
    QFETCH(int, format);
    QFETCH(QDate, first);
    QFETCH(QDate, last);

    // The lambda returns true only when all six days were added.
    CountsFixture *fixture = m_shared.get([](CountsFixture &f) {
        return f.addDay(f.a1, QDate(2015, 12, 31), 9) && f.addDay(f.a1, QDate(2016, 1, 3), 5)
            && f.addDay(f.a2, QDate(2016, 1, 3), 2) && f.addDay(f.a1, QDate(2016, 1, 31), 8)
            && f.addDay(f.a1, QDate(2016, 2, 15), 1) && f.addDay(f.a2, QDate(2016, 4, 1), 6);
    });
    QVERIFY(fixture);
    CountsFixture &f = *fixture;

    const auto dateFormat = DataBaseConnector::DateFormat(format);
    const QStringList counters = f.db->deviceIds(DataBaseConnector::MainObject, f.objectA);
    const QVector<double> direct =
        f.db->counterValues(DataBaseConnector::Input, dateFormat, counters,
                            QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(0, 0)), true);

    // The cache spans all of 2016; each cut must equal the direct counterValues of objectA's
    // counters.
    CorrectionCache cache(f.db, QDate(2016, 1, 1), QDate(2016, 12, 31));
    QCOMPARE(joined(cache.values(DataBaseConnector::Input, dateFormat, f.objectA, first, last)),
             joined(direct));
    // A second cut of the same kind reads nothing more.
    const int reads = cache.reads();
    cache.values(DataBaseConnector::Input, dateFormat, f.objectA, QDate(2016, 1, 1),
                 QDate(2016, 1, 31));
    // Only rows inside the span require the second January cut to add no read; for the December
    // 2015 row the count may grow.
    if (first >= QDate(2016, 1, 1))
        QCOMPARE(cache.reads(), reads);
}

void TestEmployeeCorrection::longYearlyRequestReadsEachObjectOnce()
{
    // Five years of a city whose objects A and B have corrections: without the cache every
    // month of every year would cost a daily query per object.
    CountsFixture f;
    QVERIFY(f.isValid());
    // Each year A, B and C have one day each: 10 + 20 + 30 = 60 for the city.
    for (int year = 2012; year <= 2016; ++year) {
        QVERIFY(f.addDay(f.a1, QDate(year, 2, 10), 10));
        QVERIFY(f.addDay(f.b1, QDate(year, 7, 20), 20));
        QVERIFY(f.addDay(f.c1, QDate(year, 11, 5), 30));
    }
    QVERIFY(f.addCorrection(f.objectA, 2, QDate(2012, 1, 1), false));
    // B's 50 per cent starts in 2014: from then B's 20 also loses 10, on top of A's 2.
    QVERIFY(f.addCorrection(f.objectB, 50, QDate(2014, 1, 1), true));

    int queries = 0;
    // Counts every currentDataProgress emission carrying 1; the bound below takes each as one
    // query.
    QObject::connect(f.db, &DataBaseConnector::currentDataProgress, [&queries](int value) {
        if (value == 1)
            ++queries;
    });
    const QVector<double> years = f.manager->counterData(
        DataBaseConnector::City, f.city, DataBaseConnector::Year, DataBaseConnector::Input,
        CountsFixture::at(2012, 1, 1), CountsFixture::at(2016, 12, 31), true);
    // 2012 and 2013: 60 - 2 = 58; 2014 to 2016: 60 - 2 - 10 = 48.
    QCOMPARE(joined(years), QStringLiteral("58 58 48 48 48"));
    // The city's own query, and one daily and one monthly query per corrected object.
    QVERIFY2(queries <= 5, qPrintable(QString::number(queries)));
}

QTEST_GUILESS_MAIN(TestEmployeeCorrection)
#include "tst_employeecorrection.moc"

// Where the clocks jump at midnight, 1 October 2017 has no 00:00. Its month and its year still
// lose what the correction takes off their days.
void TestEmployeeCorrection::dayWithoutMidnightIsCorrected()
{
    // The zone stays set while the guard lives, that is for the whole test.
    TestEnv::ZoneGuard zone(TestEnv::zoneWithoutMidnight());
    QVERIFY(!QDateTime(QDate(2017, 10, 1), QTime(0, 0)).isValid());

    CountsFixture f;
    QVERIFY(f.isValid());
    // 100 on each day of September and October 2017, 1 October included.
    for (QDate day(2017, 9, 1); day <= QDate(2017, 10, 31); day = day.addDays(1))
        QVERIFY(f.addDay(f.a1, day, 100));
    // 10 persons from 1 September: every day becomes 90.
    QVERIFY(f.addCorrection(f.objectA, 10, QDate(2017, 9, 1), false));

    struct Case { DataBaseConnector::DateFormat format; QDateTime from, to; const char *expected; };
    // September is 30 * 90 = 2700, October 31 * 90 = 2790 and the year their sum 5490; the Day
    // case from noon 30 September to noon 2 October gives three days of 90, 1 October among them.
    const Case cases[] = {
        { DataBaseConnector::Month, at(2017, 9, 1), at(2017, 10, 31), "2700 2790" },
        { DataBaseConnector::Month, at(2017, 10, 2), at(2017, 10, 2), "2790" },
        { DataBaseConnector::Year, at(2017, 1, 1), at(2017, 12, 31), "5490" },
        { DataBaseConnector::Day, at(2017, 9, 30, 12), at(2017, 10, 2, 12), "90 90 90" },
    };
    // Each case is checked twice, through counterData and through correctEmployee on the raw
    // values.
    for (const Case &c : cases) {
        QCOMPARE(joined(f.manager->counterData(DataBaseConnector::MainObject, f.objectA, c.format,
                                               DataBaseConnector::Input, c.from, c.to, true)),
                 QString::fromLatin1(c.expected));
        QVector<double> values = f.db->counterValues(DataBaseConnector::Input, c.format,
                                                     f.db->deviceIds(DataBaseConnector::MainObject, f.objectA),
                                                     c.from, c.to, true);
        f.manager->correctEmployee(f.objectA, values, c.from, c.to, c.format, DataBaseConnector::Input);
        QCOMPARE(joined(values), QString::fromLatin1(c.expected));
    }
}

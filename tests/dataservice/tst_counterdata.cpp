/*
 * Checks the counts the data manager gives for each level of the entity hierarchy: counterData
 * returns one value per period with gaps filled by zero or a marker, and inputOutputData returns
 * runs of periods that have data. CountsFixture supplies the day counts and the corrections,
 * either persons taken off or a percent taken. The expected strings are derived from these by
 * hand. entityCounts and runs take a fixture from m_shared with a set-up function. The other tests
 * build their own fixture, so a lock or a partial data set stays out of the shared one.
 */
#include "countsfixture.h"

#include <QtTest>

// Counts of an entity for the views: the sums over its unlocked counters and the employee
// corrections of its objects, as one value per period and as runs of periods with data.
class TestCounterData : public QObject
{
    Q_OBJECT

private slots:
    void entityCounts_data();
    void entityCounts();
    void lockedCounter();
    void missingPeriods_data();
    void missingPeriods();
    void emptyResults_data();
    void emptyResults();
    void runs_data();
    void runs();
    void cancelledRequestKeepsRunsUncorrected();

private:
    // entityCounts and runs each pass it a set-up function that returns false if any insert,
    // import or correction fails, and a null fixture fails the test at QVERIFY.
    SharedCountsFixture m_shared;
};

namespace {

// "0 1 2:10 11 10|4:11": period indexes and values of each run.
QString joinedRuns(const QVector<CounterSeries> &runs)
{
    // Runs are joined in order with '|'; no runs gives an empty string, which is what rows expect
    // when no period has data.
    QStringList parts;
    for (const CounterSeries &run : runs)
        parts << joined(run.periods()) + QLatin1Char(':') + joined(run.values());
    return parts.join(QLatin1Char('|'));
}

// Any name not in the map, such as "999", is used as the id itself, so rows can also name ids that
// exist nowhere.
QString entityId(const CountsFixture &f, const QString &name)
{
    const QMap<QString, QString> ids{{QStringLiteral("org"), f.org},
                                     {QStringLiteral("city"), f.city},
                                     {QStringLiteral("A"), f.objectA},
                                     {QStringLiteral("B"), f.objectB},
                                     {QStringLiteral("A1"), f.subA},
                                     {QStringLiteral("a1"), f.a1},
                                     {QStringLiteral("a2"), f.a2}};
    return ids.value(name, name);
}

} // namespace

void TestCounterData::entityCounts_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("entity");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("counter");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QString>("expected"); // "raw": the connector's sums unchanged

    // Every day from 1 to 3 March: a1 10 in / 4 out, a2 20 / 6, b1 30 / 10, c1 40 / 0 (the
    // city 100 in, 20 out, 60 on average). Object A: 2 persons from 1 March; object B: 50 %
    // from 2 March; object C: none.
    const int day = DataBaseConnector::Day;
    const int in = DataBaseConnector::Input;
    const QDateTime first = CountsFixture::at(2015, 3, 1);
    const QDateTime third = CountsFixture::at(2015, 3, 3);
    const QDateTime noon = CountsFixture::at(2015, 3, 1, 12, 0);
    const QDateTime evening = CountsFixture::at(2015, 3, 1, 23, 0);

    // Day 1: 100 less A's 2 persons is 98. Days 2 and 3: 98, then B's 50 % is taken of that whole
    // sum, giving 49 rather than 100 - 2 - 15 = 83.
    QTest::newRow("city: A's persons, then B's percent on the whole sum")
        << 3 << "city" << day << in << first << third << "98 49 49";
    // The same steps on 20 out give 20 - 2 = 18, then 9; the average row gives 60 - 2 = 58, then
    // 29.
    QTest::newRow("city out") << 3 << "city" << day << int(DataBaseConnector::Output) << first << third
                              << "18 9 9";
    QTest::newRow("city average") << 3 << "city" << day << int(DataBaseConnector::Average) << first
                                  << third << "58 29 29";
    QTest::newRow("organization") << 0 << "org" << day << in << first << third << "98 49 49";
    // a1 and a2 give 30 a day, less 2 persons on every day.
    QTest::newRow("object A alone") << 4 << "A" << day << in << first << third << "28 28 28";
    // b1's 30, halved from 2 March.
    QTest::newRow("object B alone") << 4 << "B" << day << in << first << third << "30 15 15";
    // A1 holds a1 and a2; the corrections of the main object do not reach it.
    QTest::newRow("subobject never corrected") << 5 << "A1" << day << in << first << third
                                               << "30 30 30";
    QTest::newRow("counter never corrected") << 6 << "a1" << day << in << first << third << "10 10 10";
    // March: 300 in; A's days lose 3 x 2, B's days 2 and 3 lose 15 each.
    QTest::newRow("city month") << 3 << "city" << int(DataBaseConnector::Month) << in << first << third
                                << "264";
    QTest::newRow("city year") << 3 << "city" << int(DataBaseConnector::Year) << in << first << third
                               << "264";
    // Ten-minute and hour sums are not corrected; for these rows the expected string is rebuilt
    // below from the connector's own sums.
    QTest::newRow("ten minutes uncorrected") << 3 << "city" << int(DataBaseConnector::TenMinutes) << in
                                             << noon << noon << "raw";
    QTest::newRow("hours uncorrected") << 3 << "city" << int(DataBaseConnector::Hour) << in << first
                                       << evening << "raw";
    QTest::newRow("block events uncorrected") << 3 << "city" << day << int(DataBaseConnector::BlockOff)
                                              << first << third << "0 1";
    // These formats and the counter type 9 give an empty list.
    QTest::newRow("days have no table") << 3 << "city" << int(DataBaseConnector::Days) << in << first
                                        << third << "";
    QTest::newRow("weeks have no table") << 3 << "city" << int(DataBaseConnector::Week) << in << first
                                         << third << "";
    QTest::newRow("unknown counter type") << 3 << "city" << day << 9 << first << third << "";
}

void TestCounterData::entityCounts()
{
    QFETCH(int, level);
    QFETCH(QString, entity);
    QFETCH(int, format);
    QFETCH(int, counter);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QString, expected);

    CountsFixture *fixture = m_shared.get([](CountsFixture &f) {
        bool ok = true;
        for (int d = 1; d <= 3; ++d) {
            const QDate date(2015, 3, d);
            ok = ok && f.addDay(f.a1, date, 10, 4) && f.addDay(f.a2, date, 20, 6)
                && f.addDay(f.b1, date, 30, 10) && f.addDay(f.c1, date, 40, 0);
        }
        return ok && f.db->importLogFile(f.a1, QStringLiteral("2015-03-02"), "@13:00\nEOF")
            && f.addCorrection(f.objectA, 2, QDate(2015, 3, 1), false)
            && f.addCorrection(f.objectB, 50, QDate(2015, 3, 2), true);
    });
    QVERIFY(fixture);
    CountsFixture &f = *fixture;

    // Levels, formats and counter types arrive as ints, so a row can also pass a value outside the
    // enums, as the counter type 9 row does.
    const auto type = DataBaseConnector::EntityType(level);
    const QString id = entityId(f, entity);
    const auto dateFormat = DataBaseConnector::DateFormat(format);
    const auto counterType = DataBaseConnector::CounterType(counter);
    // The connector's sums for the entity's devices must be non-empty and contain the city's 100.
    // A correction by 2 persons or by 50 % would show up as a different number.
    if (expected == QLatin1String("raw")) {
        const QVector<double> raw = f.db->counterValues(counterType, dateFormat,
                                                        f.db->deviceIds(type, id), from, to, true);
        QVERIFY(!raw.isEmpty());
        QVERIFY(raw.contains(100));
        expected = joined(raw);
    }
    QCOMPARE(joined(f.manager->counterData(type, id, dateFormat, counterType, from, to, true)),
             expected);

    // The runs carry the same values where every period of the series has data.
    const QVector<double> values = numbers(expected);
    // Runs are checked for counter types up to Average in enum order, and only when no period is
    // 0, since a period without data is 0 here but left out of the runs. For "98 49 49" the runs
    // read "0 1 2:98 49 49".
    if (counter <= DataBaseConnector::Average && !values.contains(0)) {
        QStringList periods;
        for (int i = 0; i < values.size(); ++i)
            periods << QString::number(i);
        const QString runs = values.isEmpty() ? QString() : periods.join(QLatin1Char(' ')) + QLatin1Char(':') + expected;
        QCOMPARE(joinedRuns(f.manager->inputOutputData(type, id, dateFormat, counterType, from, to)), runs);
    }
}

void TestCounterData::lockedCounter()
{
    // a2 is locked: asked for by itself it still counts, above it it is left out.
    CountsFixture f;
    QVERIFY(f.isValid());
    for (int d = 1; d <= 3; ++d) {
        const QDate date(2015, 3, d);
        QVERIFY(f.addDay(f.a1, date, 10));
        QVERIFY(f.addDay(f.a2, date, 20));
        QVERIFY(f.addDay(f.b1, date, 30));
        QVERIFY(f.addDay(f.c1, date, 40));
    }
    QVERIFY(f.addCorrection(f.objectA, 2, QDate(2015, 3, 1), false));
    QVERIFY(f.addCorrection(f.objectB, 50, QDate(2015, 3, 2), true));
    // The lock is set after the counts go in, so only the lock differs from entityCounts' data.
    QVERIFY(f.db->setDeviceStateLock(f.a2, true));

    const QDateTime from = CountsFixture::at(2015, 3, 1);
    const QDateTime to = CountsFixture::at(2015, 3, 3);
    auto counts = [&](DataBaseConnector::EntityType type, const QString &id,
                      DataBaseConnector::DateFormat format) {
        return joined(f.manager->counterData(type, id, format, DataBaseConnector::Input, from, to, true));
    };
    QCOMPARE(counts(DataBaseConnector::Device, f.a2, DataBaseConnector::Day), QStringLiteral("20 20 20"));
    // subA holds a1 and a2; without the locked a2 only a1's 10 is left.
    QCOMPARE(counts(DataBaseConnector::Object, f.subA, DataBaseConnector::Day), QStringLiteral("10 10 10"));
    QCOMPARE(counts(DataBaseConnector::MainObject, f.objectA, DataBaseConnector::Day),
             QStringLiteral("8 8 8"));
    // 80 without a2, less 2 is 78; from 2 March half of 78 is 39.
    QCOMPARE(counts(DataBaseConnector::City, f.city, DataBaseConnector::Day), QStringLiteral("78 39 39"));
    // At the month the locked counter reduces nothing either: 240 - 3 x 2 - 2 x 15.
    QCOMPARE(counts(DataBaseConnector::City, f.city, DataBaseConnector::Month), QStringLiteral("204"));
}

void TestCounterData::missingPeriods_data()
{
    QTest::addColumn<bool>("zeroForMissing");
    QTest::addColumn<bool>("corrected");
    QTest::addColumn<QString>("expected");

    // Ten days asked for; data on days 1-3 and 5-7. The correction starts on day 4.
    QTest::newRow("zero") << true << false << "10 10 10 0 10 10 10";
    QTest::newRow("marker") << false << false << "10 10 10 -1 10 10 10";
    QTest::newRow("zero, corrected") << true << true << "10 10 10 0 8 8 8";
    // Inside the correction's range the missing day 4 becomes 0, not the -1 marker and not a
    // negative value; days 5-7 give 10 - 2 = 8.
    QTest::newRow("marker, corrected to 0") << false << true << "10 10 10 0 8 8 8";
}

void TestCounterData::missingPeriods()
{
    QFETCH(bool, zeroForMissing);
    QFETCH(bool, corrected);
    QFETCH(QString, expected);

    CountsFixture f;
    QVERIFY(f.isValid());
    for (int d : {1, 2, 3, 5, 6, 7})
        QVERIFY(f.addDay(f.a1, QDate(2015, 3, d), 10));
    if (corrected)
        QVERIFY(f.addCorrection(f.objectA, 2, QDate(2015, 3, 4), false));

    QCOMPARE(joined(f.manager->counterData(DataBaseConnector::MainObject, f.objectA,
                                           DataBaseConnector::Day, DataBaseConnector::Input,
                                           CountsFixture::at(2015, 3, 1),
                                           CountsFixture::at(2015, 3, 10), zeroForMissing)),
             expected);
}

void TestCounterData::emptyResults_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("entity");
    QTest::addColumn<int>("format");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");

    const QDateTime from = CountsFixture::at(2015, 3, 1);
    const QDateTime to = CountsFixture::at(2015, 3, 3);
    const QDateTime earlyFrom = CountsFixture::at(2014, 1, 1);
    const QDateTime earlyTo = CountsFixture::at(2014, 12, 31);
    for (int format : {int(DataBaseConnector::Day), int(DataBaseConnector::Month),
                       int(DataBaseConnector::Year)}) {
        // The %d keeps the row names apart across the three formats.
        QTest::addRow("range without data %d", format) << 3 << "city" << format << earlyFrom << earlyTo;
        QTest::addRow("object without counters %d", format) << 4 << "D" << format << from << to;
    }
    QTest::newRow("unknown id") << 4 << "999" << int(DataBaseConnector::Day) << from << to;
    QTest::newRow("level outside the hierarchy") << 9 << "city" << int(DataBaseConnector::Day) << from << to;
    QTest::newRow("end before start") << 3 << "city" << int(DataBaseConnector::Day) << to << from;
}

void TestCounterData::emptyResults()
{
    QFETCH(int, level);
    QFETCH(QString, entity);
    QFETCH(int, format);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);

    CountsFixture f;
    QVERIFY(f.isValid());
    // D lies under the city and has no counters, so a correction is all it has.
    const QString objectD = f.add(DataBaseConnector::MainObject, QStringLiteral("D"), f.city);
    for (int d = 1; d <= 3; ++d)
        QVERIFY(f.addDay(f.a1, QDate(2015, 3, d), 10));
    // Corrections from 2010 cover every range asked for, yet must not produce values where there
    // are no counts.
    QVERIFY(f.addCorrection(f.objectA, 2, QDate(2010, 1, 1), false));
    QVERIFY(f.addCorrection(objectD, 2, QDate(2010, 1, 1), false));

    const auto type = DataBaseConnector::EntityType(level);
    const QString id = entity == QLatin1String("D") ? objectD : entityId(f, entity);
    const auto dateFormat = DataBaseConnector::DateFormat(format);
    // Neither way of filling gaps may invent periods when nothing lies between.
    for (bool zero : {true, false})
        QVERIFY(f.manager->counterData(type, id, dateFormat, DataBaseConnector::Input, from, to, zero)
                    .isEmpty());
    QVERIFY(f.manager->inputOutputData(type, id, dateFormat, DataBaseConnector::Input, from, to).isEmpty());
}

void TestCounterData::runs_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("entity");
    QTest::addColumn<int>("format");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QString>("expected");

    // a1: 10, 11, 12 on 1-3 March 2015, 13 on 5 March; 30 and 2 on 20 and 21 January 2016,
    // 40 on 5 March 2016. Object A: 2 persons from 3 March 2015, 5 persons from 1 January 2016.
    const int day = DataBaseConnector::Day;
    // 10, 11, then 12 - 2 = 10 on 3 March. 4 March has no data, so a new run starts at index 4
    // with 13 - 2 = 11. 6 March has no data and is not listed.
    QTest::newRow("days: each run over its own days")
        << 4 << "A" << day << CountsFixture::at(2015, 3, 1) << CountsFixture::at(2015, 3, 6)
        << "0 1 2:10 11 10|4:11";
    // A 20:00 start gives the same periods, so day periods follow calendar days, not the start
    // time.
    QTest::newRow("days, from the evening") << 4 << "A" << day << CountsFixture::at(2015, 3, 1, 20, 0)
                                            << CountsFixture::at(2015, 3, 6, 20, 0) << "0 1 2:10 11 10|4:11";
    QTest::newRow("subobject uncorrected") << 5 << "A1" << day << CountsFixture::at(2015, 3, 1)
                                           << CountsFixture::at(2015, 3, 6) << "0 1 2:10 11 12|4:13";
    // January loses 5 + 2, March 5; the run of March must not be corrected with January's days.
    QTest::newRow("months from the middle of a month")
        << 4 << "A" << int(DataBaseConnector::Month) << CountsFixture::at(2016, 1, 15)
        << CountsFixture::at(2016, 3, 10) << "0:25|2:35";
    // Whole years from a June start: 2015 is 46 less 2 on 3 and 5 March, so 42; 2016 is 72 less 5,
    // 2 and 5, so 60.
    QTest::newRow("years") << 4 << "A" << int(DataBaseConnector::Year) << CountsFixture::at(2015, 6, 1)
                           << CountsFixture::at(2016, 6, 1) << "0 1:42 60";
}

void TestCounterData::runs()
{
    QFETCH(int, level);
    QFETCH(QString, entity);
    QFETCH(int, format);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QString, expected);

    CountsFixture *fixture = m_shared.get([](CountsFixture &f) {
        return f.addDay(f.a1, QDate(2015, 3, 1), 10) && f.addDay(f.a1, QDate(2015, 3, 2), 11)
            && f.addDay(f.a1, QDate(2015, 3, 3), 12) && f.addDay(f.a1, QDate(2015, 3, 5), 13)
            && f.addDay(f.a1, QDate(2016, 1, 20), 30) && f.addDay(f.a1, QDate(2016, 1, 21), 2)
            && f.addDay(f.a1, QDate(2016, 3, 5), 40)
            && f.addCorrection(f.objectA, 2, QDate(2015, 3, 3), false)
            && f.addCorrection(f.objectA, 5, QDate(2016, 1, 1), false);
    });
    QVERIFY(fixture);
    CountsFixture &f = *fixture;

    QCOMPARE(joinedRuns(f.manager->inputOutputData(DataBaseConnector::EntityType(level), entityId(f, entity),
                                                   DataBaseConnector::DateFormat(format),
                                                   DataBaseConnector::Input, from, to)),
             expected);
}

void TestCounterData::cancelledRequestKeepsRunsUncorrected()
{
    // A cancel that arrives while the corrections read their counts: the result is not to be
    // used, but no run may carry a correction that was cut short.
    CountsFixture f;
    QVERIFY(f.isValid());
    QVERIFY(f.addDay(f.a1, QDate(2016, 1, 20), 30));
    QVERIFY(f.addDay(f.a1, QDate(2016, 1, 21), 2));
    QVERIFY(f.addDay(f.a1, QDate(2016, 3, 5), 40));
    QVERIFY(f.addCorrection(f.objectA, 5, QDate(2016, 1, 1), false));

    // The first query is the request's own; cancel when the next one starts.
    int queries = 0;
    // Only progress value 1 marks a query starting, so the cancel comes as the first query after
    // the request's own one begins.
    QObject::connect(f.db, &DataBaseConnector::currentDataProgress, [&](int value) {
        if (value == 1 && ++queries == 2)
            f.manager->cancelOperation();
    });
    // 32 and 40 are January's and March's sums as counted, not the 25 and 35 of the runs test.
    QCOMPARE(joinedRuns(f.manager->inputOutputData(DataBaseConnector::MainObject, f.objectA,
                                                   DataBaseConnector::Month, DataBaseConnector::Input,
                                                   CountsFixture::at(2016, 1, 15),
                                                   CountsFixture::at(2016, 3, 10))),
             QStringLiteral("0:32|2:40"));
    QVERIFY(f.manager->isCancelled());
}

QTEST_GUILESS_MAIN(TestCounterData)
#include "tst_counterdata.moc"

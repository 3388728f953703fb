/*
 * Data-driven Qt tests check that the manager's employee count, area and per-period figures for an
 * entity are sums of the values stored for its objects through the connector. The two data-driven
 * slots each pass a seeding lambda to the shared fixture and fail the row if no fixture comes
 * back. The figure results are joined into one string with one entry per period, where -1 marks a
 * period with no stored value. The cancel test builds its own fixture, so its cancelled manager is
 * not the one the other slots read from.
 */
#include "countsfixture.h"

#include <QtTest>

// The figures entered per object, summed over the objects of an entity, for the order table.
class TestRetailFigures : public QObject
{
    Q_OBJECT

private slots:
    void employeesAndArea_data();
    void employeesAndArea();
    void figures_data();
    void figures();
    void cancelStopsAfterTheCurrentPeriod();

private:
    // Held by the test object, so every data row of both data-driven slots asks this same object
    // for its fixture.
    SharedCountsFixture m_shared;
};

namespace {

// Names not in the map pass through unchanged, so the "999" row reaches the manager as a raw id
// that matches no entity.
QString entityId(const CountsFixture &f, const QString &name)
{
    const QMap<QString, QString> ids{{QStringLiteral("org"), f.org},   {QStringLiteral("city"), f.city},
                                     {QStringLiteral("A"), f.objectA}, {QStringLiteral("B"), f.objectB},
                                     {QStringLiteral("C"), f.objectC}, {QStringLiteral("A1"), f.subA},
                                     {QStringLiteral("a1"), f.a1}};
    return ids.value(name, name);
}

QDateTime at(int year, int month, int day)
{
    return CountsFixture::at(year, month, day);
}

} // namespace

void TestRetailFigures::employeesAndArea_data()
{
    // Rows store the entity level as an int that the test slot casts to
    // DataBaseConnector::EntityType: 0 organization, 3 city, 4 object, 5 subobject, 6 counter.
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("entity");
    QTest::addColumn<double>("employees");
    QTest::addColumn<double>("area");

    // A: 4 employees on 120.5 m2, B: 6 on 80, C: nothing entered.
    QTest::newRow("city") << 3 << "city" << 10.0 << 200.5;
    // The organization totals match the city totals: 4 + 6 = 10 employees and 120.5 + 80 = 200.5
    // m2.
    QTest::newRow("organization") << 0 << "org" << 10.0 << 200.5;
    QTest::newRow("object") << 4 << "A" << 4.0 << 120.5;
    QTest::newRow("object without figures") << 4 << "C" << 0.0 << 0.0;
    // The subobject and counter levels are expected to give 0 here, not the figures of their
    // object.
    QTest::newRow("subobject") << 5 << "A1" << 0.0 << 0.0;
    QTest::newRow("counter") << 6 << "a1" << 0.0 << 0.0;
    QTest::newRow("unknown id") << 3 << "999" << 0.0 << 0.0;
}

void TestRetailFigures::employeesAndArea()
{
    QFETCH(int, level);
    QFETCH(QString, entity);
    QFETCH(double, employees);
    QFETCH(double, area);

    CountsFixture *fixture = m_shared.get([](CountsFixture &f) {
        // && stops at the first failed write, so one failed setter makes the lambda return false.
        return f.db->setCountEmployee(f.objectA, 4) && f.db->setCountEmployee(f.objectB, 6)
            && f.db->setSquare(f.objectA, 120.5) && f.db->setSquare(f.objectB, 80);
    });
    QVERIFY(fixture);
    CountsFixture &f = *fixture;

    const auto type = DataBaseConnector::EntityType(level);
    QCOMPARE(f.manager->employeeCount(type, entityId(f, entity)), employees);
    QCOMPARE(f.manager->square(type, entityId(f, entity)), area);
}

void TestRetailFigures::figures_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("entity");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("format");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QString>("expected");

    // Per day (mode 0): A cash 1000 on 1 and 3 March, checks 10 on 1 March; B cash 500 on
    // 3 March. Per month (mode 1): A cash 5000 and checks 99 for March; B cash 300 for January
    // and 700 for March. Marketing: A 250.5 for March, B 100 for February. All in 2015.
    const int cash = 0, checks = 1, marketing = 2;
    const int day = DataBaseConnector::Day, month = DataBaseConnector::Month,
              year = DataBaseConnector::Year;
    const QDateTime m1 = at(2015, 3, 1), m3 = at(2015, 3, 3);

    // Day format splits 1 to 3 March into three buckets: 1000, then -1 for 2 March with no entry,
    // then 1000.
    QTest::newRow("daily cash by day") << cash << 4 << "A" << 0 << day << m1 << m3 << "1000 -1 1000";
    // Month format gives one bucket for March: 1000 + 1000 = 2000.
    QTest::newRow("daily cash by month") << cash << 4 << "A" << 0 << month << m1 << m3 << "2000";
    // City sums on 3 March: A 1000 + B 500 = 1500.
    QTest::newRow("daily cash of a city") << cash << 3 << "city" << 0 << day << m1 << m3 << "1000 -1 1500";
    // Year over the organization: 1000 + 1000 + 500 = 2500.
    QTest::newRow("daily cash by year") << cash << 0 << "org" << 0 << year << m1 << m3 << "2500";
    // Mode 1 reads only the monthly entries, so each day bucket is -1.
    QTest::newRow("monthly cash has no day figures") << cash << 4 << "A" << 1 << day << m1 << m3
                                                     << "-1 -1 -1";
    QTest::newRow("monthly cash by month") << cash << 4 << "A" << 1 << month << m1 << m3 << "5000";
    // Monthly walk from 15 January to 10 March: January B 300, February -1, March A 5000 + B 700 =
    // 5700.
    QTest::newRow("monthly cash over three months")
        << cash << 3 << "city" << 1 << month << at(2015, 1, 15) << at(2015, 3, 10) << "300 -1 5700";
    // The year bucket holds all monthly cash: 5000 + 300 + 700 = 6000.
    QTest::newRow("monthly cash by year") << cash << 3 << "city" << 1 << year << m1 << m3 << "6000";
    QTest::newRow("daily checks") << checks << 4 << "A" << 0 << day << m1 << m3 << "10 -1 -1";
    QTest::newRow("monthly checks") << checks << 4 << "A" << 1 << month << m1 << m3 << "99";
    QTest::newRow("marketing has no day figures") << marketing << 4 << "A" << 0 << day << m1 << m3
                                                  << "-1 -1 -1";
    // Marketing is entered per month: January -1, February B 100, March A 250.5.
    QTest::newRow("marketing over three months")
        << marketing << 3 << "city" << 1 << month << at(2015, 1, 15) << at(2015, 3, 10) << "-1 100 250.5";
    // Mode 0 still yields the marketing total 100 + 250.5 = 350.5.
    QTest::newRow("marketing by year") << marketing << 3 << "city" << 0 << year << m1 << m3 << "350.5";
    QTest::newRow("subobject") << cash << 5 << "A1" << 0 << month << m1 << m3 << "-1";
    QTest::newRow("counter") << marketing << 6 << "a1" << 0 << month << m1 << m3 << "-1";
    // An unknown kind yields 0 for each day rather than -1.
    QTest::newRow("another kind") << 7 << 4 << "A" << 0 << day << m1 << m3 << "0 0 0";
    // A period that does not move the date must not walk for ever.
    QTest::newRow("no period") << cash << 4 << "A" << 0 << int(DataBaseConnector::NoFormat) << m1 << m3
                               << "";
    // Both a DateFormat outside the enum and NoFormat give an empty result.
    QTest::newRow("period outside the range") << cash << 4 << "A" << 0 << 42 << m1 << m3 << "";
    // A null start date also gives an empty result.
    QTest::newRow("invalid date") << cash << 4 << "A" << 0 << day << QDateTime() << m3 << "";
}

void TestRetailFigures::figures()
{
    QFETCH(int, kind);
    QFETCH(int, level);
    QFETCH(QString, entity);
    QFETCH(int, mode);
    QFETCH(int, format);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QString, expected);

    CountsFixture *fixture = m_shared.get([](CountsFixture &f) {
        return f.db->setCash(f.objectA, at(2015, 3, 1), 1000, 0)
            && f.db->setCash(f.objectA, at(2015, 3, 3), 1000, 0)
            && f.db->setCash(f.objectB, at(2015, 3, 3), 500, 0)
            && f.db->setSumCheck(f.objectA, at(2015, 3, 1), 10, 0)
            && f.db->setCash(f.objectA, at(2015, 3, 1), 5000, 1)
            && f.db->setCash(f.objectB, at(2015, 1, 1), 300, 1)
            && f.db->setCash(f.objectB, at(2015, 3, 1), 700, 1)
            && f.db->setSumCheck(f.objectA, at(2015, 3, 1), 99, 1)
            && f.db->setMarketingMonth(f.objectA, at(2015, 3, 1), 250.5)
            && f.db->setMarketingMonth(f.objectB, at(2015, 2, 1), 100);
    });
    QVERIFY(fixture);
    CountsFixture &f = *fixture;

    // The joined string of the manager's list is compared with the expected space-separated form.
    QCOMPARE(joined(f.manager->marketingSum(kind, DataBaseConnector::EntityType(level), entityId(f, entity),
                                            mode, DataBaseConnector::DateFormat(format), from, to)),
             expected);
}

void TestRetailFigures::cancelStopsAfterTheCurrentPeriod()
{
    // After a cancel the connector refuses its reads (-1), and the walk ends after the first
    // of the 31 days.
    CountsFixture f;
    QVERIFY(f.isValid());
    QVERIFY(f.db->setCash(f.objectA, at(2015, 3, 1), 1000, 0));
    // Without a cancel, the walk over 1 to 31 March returns one entry per day.
    QCOMPARE(f.manager->marketingSum(0, DataBaseConnector::MainObject, f.objectA, 0,
                                     DataBaseConnector::Day, at(2015, 3, 1), at(2015, 3, 31)).size(), 31);
    f.manager->cancelOperation();
    QCOMPARE(f.manager->marketingSum(0, DataBaseConnector::MainObject, f.objectA, 0,
                                     DataBaseConnector::Day, at(2015, 3, 1), at(2015, 3, 31)).size(), 1);
}

QTEST_GUILESS_MAIN(TestRetailFigures)
#include "tst_retailfigures.moc"

/*
 * Checks the retail figures the database connector keeps: cash and check counts entered per day
 * (mode 0) or per month (mode 1), monthly marketing, area and employee counts, their sums over the
 * main objects below an entity, employee corrections and the stop request. Each test builds its
 * own RetailTestDb, adds a chain of entities with addCityChain and main objects under its last
 * link, writes through the setters and compares what the sums read back. An expected -1 marks a
 * period the test expects to hold no data.
 */
#include <QtTest>

#include <limits>

#include "retailtestdb.h"

using DB = DataBaseConnector;

namespace {

// Midnight of the given day, used both as the date of an entry and as the start of the period a
// sum asks for.
QDateTime at(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0));
}

} // namespace

class tst_Retail : public QObject
{
    Q_OBJECT

private slots:
    // Daily rows: 100 cash / 7 checks on 2016-09-01, 50.5 / 3 on 09-02, 1 / 1 on 2016-10-05 and
    // 9 / 9 on 2017-01-01. Monthly rows: 1000 / 70 for 2016-09, 500 / 30 for 2016-10.
    void cashAndChecksInBothEntryModes_data()
    {
        // The format travels as an int and is cast back to DB::DateFormat before the calls.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("format");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<double>("cash");
        QTest::addColumn<int>("checks");

        QTest::newRow("daily day") << 0 << int(DB::Day) << at(2016, 9, 2) << 50.5 << 3;
        QTest::newRow("daily empty day") << 0 << int(DB::Day) << at(2016, 9, 3) << -1.0 << -1;
        // All of September in daily mode: 100 + 50.5 = 150.5 cash and 7 + 3 = 10 checks. The entry
        // at 15:00 on the 1st still counts.
        QTest::newRow("daily month") << 0 << int(DB::Month) << at(2016, 9, 1) << 150.5 << 10;
        // The year 2016 adds October's 1 / 1 to give 151.5 / 11. The 2017-01-01 row lies outside
        // the year.
        QTest::newRow("daily year") << 0 << int(DB::Year) << at(2016, 1, 1) << 151.5 << 11;
        QTest::newRow("daily empty month") << 0 << int(DB::Month) << at(2016, 11, 1) << -1.0 << -1;
        // Monthly rows carry no day, so asking for a day in mode 1 is expected to find nothing.
        QTest::newRow("monthly day") << 1 << int(DB::Day) << at(2016, 9, 1) << -1.0 << -1;
        QTest::newRow("monthly month") << 1 << int(DB::Month) << at(2016, 9, 1) << 1000.0 << 70;
        // The year's monthly rows are 1000 + 500 = 1500 cash and 70 + 30 = 100 checks.
        QTest::newRow("monthly year") << 1 << int(DB::Year) << at(2016, 1, 1) << 1500.0 << 100;
        QTest::newRow("monthly empty year") << 1 << int(DB::Year) << at(2017, 1, 1) << -1.0 << -1;
        // Mode 5 is expected to read the monthly October row (500 / 30), not the daily 1 / 1.
        QTest::newRow("other mode is monthly") << 5 << int(DB::Month) << at(2016, 10, 1) << 500.0 << 30;
        // The Hour format is expected to give -1 even for a day that holds daily data.
        QTest::newRow("hour") << 0 << int(DB::Hour) << at(2016, 9, 1) << -1.0 << -1;
        QTest::newRow("invalid date") << 0 << int(DB::Month) << QDateTime() << -1.0 << -1;
    }

    void cashAndChecksInBothEntryModes()
    {
        QFETCH(int, mode);
        QFETCH(int, format);
        QFETCH(QDateTime, date);
        QFETCH(double, cash);
        QFETCH(int, checks);

        RetailTestDb t;
        const QStringList chain = t.addCityChain();
        const QString object = t.add(DB::MainObject, QStringLiteral("Shop"), chain.last());
        // Daily and monthly rows go to the same object, so each case also shows that a mode reads
        // only the rows of its own kind.
        struct Row { QDateTime date; double cash; int checks; int mode; };
        const Row rows[] = {
            { at(2016, 9, 1).addSecs(3600 * 15), 100, 7, 0 }, { at(2016, 9, 2), 50.5, 3, 0 },
            { at(2016, 10, 5), 1, 1, 0 }, { at(2017, 1, 1), 9, 9, 0 },
            { at(2016, 9, 20), 1000, 70, 1 }, { at(2016, 10, 1), 500, 30, 1 },
        };
        for (const Row &row : rows) {
            // Every write must succeed. A failed QVERIFY ends the test before the comparisons.
            QVERIFY(t.db()->setCash(object, row.date, row.cash, row.mode));
            QVERIFY(t.db()->setSumCheck(object, row.date, row.checks, row.mode));
        }

        const auto dateFormat = static_cast<DB::DateFormat>(format);
        QCOMPARE(t.db()->cashSum({ object }, date, mode, dateFormat), cash);
        // sumCheckSum returns qint64, so the expected int is widened for QCOMPARE to accept both
        // sides.
        QCOMPARE(t.db()->sumCheckSum({ object }, date, mode, dateFormat), qint64(checks));
    }

    void laterFigureReplacesEarlierOne()
    {
        RetailTestDb t;
        const QString object = t.add(DB::MainObject, QStringLiteral("Shop"), t.addCityChain().last());
        QVERIFY(t.db()->setCash(object, at(2016, 9, 1), 10, 1));
        // The 30th lies in the same month as the 1st, so this monthly cash entry takes the place
        // of the first one.
        QVERIFY(t.db()->setCash(object, at(2016, 9, 30), 1234567.89, 1));
        QVERIFY(t.db()->setSumCheck(object, at(2016, 9, 2), 4, 0));
        QVERIFY(t.db()->setSumCheck(object, at(2016, 9, 2), 6, 0));
        QVERIFY(t.db()->setMarketingMonth(object, at(2016, 9, 1), 5));
        QVERIFY(t.db()->setMarketingMonth(object, at(2016, 9, 9), 7.25));
        QVERIFY(t.db()->setSquare(object, 10));
        QVERIFY(t.db()->setSquare(object, 120.5));
        QVERIFY(t.db()->setCountEmployee(object, 3));
        QVERIFY(t.db()->setCountEmployee(object, 4));

        // The raw row count shows that each second write replaced the first rather than adding a
        // row beside it.
        for (const char *table : { "cashmonth", "sumcheckday", "marketingmonth", "square",
                                   "countEmployee" })
            QCOMPARE(t.rowCount(QLatin1String(table)), 1);
        QCOMPARE(t.db()->cashSum({ object }, at(2016, 9, 1), 1, DB::Month), 1234567.89);
        QCOMPARE(t.db()->sumCheckSum({ object }, at(2016, 9, 2), 0, DB::Day), qint64(6));
        QCOMPARE(t.db()->marketingSum({ object }, at(2016, 9, 1), DB::Month), 7.25);
        QCOMPARE(t.db()->squareSum({ object }), 120.5);
        QCOMPARE(t.db()->employeeSum({ object }), 4);
    }

    void marketingByMonthAndYearOnly()
    {
        RetailTestDb t;
        const QString object = t.add(DB::MainObject, QStringLiteral("Shop"), t.addCityChain().last());
        t.db()->setMarketingMonth(object, at(2016, 3, 1), 100);
        t.db()->setMarketingMonth(object, at(2016, 4, 1), 0.5);
        t.db()->setMarketingMonth(object, at(2017, 4, 1), 8);

        // A date late in April still selects April's 0.5.
        QCOMPARE(t.db()->marketingSum({ object }, at(2016, 4, 30), DB::Month), 0.5);
        // 2016 holds 100 + 0.5 = 100.5. The 2017 entry is left out.
        QCOMPARE(t.db()->marketingSum({ object }, at(2016, 1, 1), DB::Year), 100.5);
        QCOMPARE(t.db()->marketingSum({ object }, at(2016, 5, 1), DB::Month), -1.0);
        // Marketing is expected to answer only Month and Year. Every other format gives -1, even
        // for March, which holds 100.
        for (DB::DateFormat format : { DB::Day, DB::Hour, DB::Week, DB::Days, DB::NoFormat })
            QCOMPARE(t.db()->marketingSum({ object }, at(2016, 3, 1), format), -1.0);
    }

    void sumsOverTheObjectsBelowAnEntity()
    {
        RetailTestDb t;
        const QStringList chain = t.addCityChain();
        const QString shopA = t.add(DB::MainObject, QStringLiteral("A"), chain.last());
        const QString shopB = t.add(DB::MainObject, QStringLiteral("B"), chain.last());
        // A subobject is not a main object, so it must not appear in any id list below.
        const QString subobject = t.add(DB::Object, QStringLiteral("Hall"), shopA);
        // A second organization whose object must never be counted with the first.
        const QStringList other = t.addCityChain(QStringLiteral("2"));
        const QString shopC = t.add(DB::MainObject, QStringLiteral("C"), other.last());

        t.db()->setCash(shopA, at(2016, 9, 1), 10, 1);
        t.db()->setCash(shopB, at(2016, 9, 1), 20, 1);
        t.db()->setCash(shopC, at(2016, 9, 1), 400, 1);
        t.db()->setSquare(shopA, 50);
        t.db()->setSquare(shopB, 25.5);
        t.db()->setCountEmployee(shopB, 6);

        // chain.at(level) indexes the chain by the enum value, so addCityChain's order has to
        // follow the EntityType values from Organization to City.
        for (int level = DB::Organization; level <= DB::City; ++level) {
            QStringList ids = t.db()->mainObjectIds(static_cast<DB::EntityType>(level), chain.at(level));
            // The order of the returned ids is not part of the check, so both sides are compared
            // sorted.
            ids.sort();
            QCOMPARE(ids, QStringList({ shopA, shopB }));
            // 10 + 20 = 30. Shop C's 400 belongs to the other organization and stays out.
            QCOMPARE(t.db()->cashSum(ids, at(2016, 9, 1), 1, DB::Month), 30.0);
            QCOMPARE(t.db()->cashSum(ids, at(2016, 8, 1), 1, DB::Month), -1.0);
            // Area is 50 + 25.5 = 75.5. Only B has an employee count, so the sum is 6.
            QCOMPARE(t.db()->squareSum(ids), 75.5);
            QCOMPARE(t.db()->employeeSum(ids), 6);
        }

        // At the MainObject level the object itself is the only id.
        QCOMPARE(t.db()->mainObjectIds(DB::MainObject, shopA), QStringList({ shopA }));
        QCOMPARE(t.db()->mainObjectIds(DB::City, QStringLiteral("9999")), QStringList());
        // The subobject's own level, a device level and the out-of-range values 7 and -1 all yield
        // no ids. On an empty list the dated sums give -1, while area and employees give 0.
        for (int level : { int(DB::Object), int(DB::Device), 7, -1 }) {
            const QStringList ids = t.db()->mainObjectIds(static_cast<DB::EntityType>(level), subobject);
            QVERIFY(ids.isEmpty());
            QCOMPARE(t.db()->cashSum(ids, at(2016, 9, 1), 1, DB::Month), -1.0);
            QCOMPARE(t.db()->sumCheckSum(ids, at(2016, 9, 1), 1, DB::Month), qint64(-1));
            QCOMPARE(t.db()->marketingSum(ids, at(2016, 9, 1), DB::Month), -1.0);
            QCOMPARE(t.db()->squareSum(ids), 0.0);
            QCOMPARE(t.db()->employeeSum(ids), 0);
        }
        // Ids that are no numbers name no object; the others still count.
        QCOMPARE(t.db()->squareSum({ QStringLiteral("x"), shopA }), 50.0);
        // The id that is not a number is skipped, so only shop B's 20 is summed.
        QCOMPARE(t.db()->cashSum({ QStringLiteral("1 OR 1"), shopB }, at(2016, 9, 1), 1, DB::Month), 20.0);
        QCOMPARE(t.db()->employeeSum({ QStringLiteral("x") }), 0);
        // An object with nothing stored has no area and no employees.
        QCOMPARE(t.db()->squareSum({ shopC }), 0.0);
        // Shop A has an area but no employee row, so its employee sum is 0.
        QCOMPARE(t.db()->employeeSum({ shopA }), 0);
    }

    // Sums of checks pass the int range that one entry keeps to and are given whole; the
    // employees of many objects stay at its end rather than wrapping into a negative figure.
    void largeSums()
    {
        RetailTestDb t;
        const QStringList chain = t.addCityChain();
        const QString shopA = t.add(DB::MainObject, QStringLiteral("A"), chain.last());
        const QString shopB = t.add(DB::MainObject, QStringLiteral("B"), chain.last());
        // 2,000,000,000 fits in an int (largest 2,147,483,647), but two of them do not.
        const int big = 2000000000;
        for (const QString &shop : { shopA, shopB }) {
            QVERIFY(t.db()->setSumCheck(shop, at(2016, 9, 1), big, 1));
            QVERIFY(t.db()->setSumCheck(shop, at(2016, 9, 2), big, 0));
            QVERIFY(t.db()->setCountEmployee(shop, big));
        }
        const QStringList both { shopA, shopB };
        const qint64 twice = 4000000000;
        // Two monthly entries of 2e9 each sum to 4e9 and are expected back whole as qint64.
        QCOMPARE(t.db()->sumCheckSum(both, at(2016, 9, 1), 1, DB::Month), twice);
        QCOMPARE(t.db()->sumCheckSum(both, at(2016, 1, 1), 1, DB::Year), twice);
        // The same sum from the daily rows of 2016-09-02.
        QCOMPARE(t.db()->sumCheckSum(both, at(2016, 9, 2), 0, DB::Day), twice);
        QCOMPARE(t.db()->sumCheckSum(both, at(2016, 1, 1), 0, DB::Year), twice);
        // Two counts of 2e9 are expected to stop at 2,147,483,647 instead of wrapping.
        QCOMPARE(t.db()->employeeSum(both), std::numeric_limits<int>::max());
        // Within the int range nothing changes.
        QCOMPARE(t.db()->sumCheckSum({ shopA }, at(2016, 9, 1), 1, DB::Month), qint64(big));
        QCOMPARE(t.db()->employeeSum({ shopB }), big);

        // Negative figures likewise.
        QVERIFY(t.db()->setSumCheck(shopA, at(2016, 10, 1), -big, 1));
        QVERIFY(t.db()->setSumCheck(shopB, at(2016, 10, 1), -big, 1));
        // Two entries of -2e9 sum to -4e9 in the same way.
        QCOMPARE(t.db()->sumCheckSum(both, at(2016, 10, 1), 1, DB::Month), -twice);
    }

    void employeeCorrections()
    {
        RetailTestDb t;
        const QString object = t.add(DB::MainObject, QStringLiteral("Shop"), t.addCityChain().last());
        const QString otherObject = t.add(DB::MainObject, QStringLiteral("Other"), t.addCityChain(QStringLiteral("2")).last());
        // The corrections are inserted out of date order. The listing is expected in date order
        // with its percent flag.
        QVERIFY(t.db()->insertCorrectionEmployee(object, 12.5, QDate(2016, 3, 1), true));
        QVERIFY(t.db()->insertCorrectionEmployee(object, 3, QDate(2016, 1, 1), false));
        QVERIFY(t.db()->insertCorrectionEmployee(object, 4, QDate(2016, 2, 1), false));
        // The other object's correction must not turn up in the first object's list.
        QVERIFY(t.db()->insertCorrectionEmployee(otherObject, 9, QDate(2016, 1, 15), false));
        // One correction per object and day: the second is refused and the first stays.
        QVERIFY(!t.db()->insertCorrectionEmployee(object, 99, QDate(2016, 2, 1), true));

        auto describe = [&](const QString &id) {
            QStringList rows;
            for (const CorrectionEmployeeData &c : t.db()->correctionEmployees(id)) {
                // A correction without its own id, or filed under another object, adds "bad ids"
                // so the comparison fails.
                if (c.idCorrection().isEmpty() || c.idMainObject() != id)
                    rows << QStringLiteral("bad ids");
                // The count goes through QString::arg(double), which prints 3 and 12.5 without
                // trailing zeros. A trailing "%" marks usePercent.
                rows << QStringLiteral("%1 %2%3").arg(c.date().toString(Qt::ISODate))
                            .arg(c.count())
                            .arg(c.usePercent() ? QStringLiteral("%") : QString());
            }
            return rows.join(QLatin1Char(','));
        };
        QCOMPARE(describe(object), QStringLiteral("2016-01-01 3,2016-02-01 4,2016-03-01 12.5%"));

        QVERIFY(t.db()->deleteCorrectionEmployee(object, QDate(2016, 5, 5))); // nothing to delete
        QVERIFY(t.db()->deleteCorrectionEmployee(object, QDate(2016, 2, 1)));
        QCOMPARE(describe(object), QStringLiteral("2016-01-01 3,2016-03-01 12.5%"));
        QCOMPARE(describe(otherObject), QStringLiteral("2016-01-15 9"));
        // An id with no object gives an empty list.
        QVERIFY(t.db()->correctionEmployees(QStringLiteral("12345")).isEmpty());
    }

    void stopRequestWritesAndReadsNothing()
    {
        RetailTestDb t;
        const QString object = t.add(DB::MainObject, QStringLiteral("Shop"), t.addCityChain().last());
        t.db()->setCash(object, at(2016, 9, 1), 10, 1);
        t.db()->insertCorrectionEmployee(object, 1, QDate(2016, 1, 1), false);
        t.db()->setSquare(object, 3);

        // After cancel, writes are expected to fail and reads to give their empty answers (-1, 0,
        // empty list) although data exists.
        t.db()->cancel();
        QVERIFY(!t.db()->setCash(object, at(2016, 10, 1), 10, 1));
        QVERIFY(!t.db()->insertCorrectionEmployee(object, 1, QDate(2016, 2, 1), false));
        QCOMPARE(t.db()->cashSum({ object }, at(2016, 9, 1), 1, DB::Month), -1.0);
        QCOMPARE(t.db()->squareSum({ object }), 0.0);
        QVERIFY(t.db()->correctionEmployees(object).isEmpty());
        // The checks below need the request cleared. They then show that the refused writes stored
        // nothing: one cash row and one correction remain.
        t.db()->clearStopRequest();

        QCOMPARE(t.rowCount(QStringLiteral("cashmonth")), 1);
        QCOMPARE(t.db()->correctionEmployees(object).size(), 1);
    }
};

// Runs the tests under a core application without a GUI.
QTEST_GUILESS_MAIN(tst_Retail)
#include "tst_retail.moc"

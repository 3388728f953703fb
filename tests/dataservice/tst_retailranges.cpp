#include "countsfixture.h"

#include <QtTest>

#include <cstring>

// The retail figures of a whole range, read by one prepared statement, against the figures
// that the connector reads period by period: they must agree bit for bit over ranges that
// cross month and year ends, in both entry modes and for every period.
class TestRetailRanges : public QObject
{
    Q_OBJECT

private slots:
    void rangeMatchesPeriods_data();
    void rangeMatchesPeriods();

private:
    SharedCountsFixture m_shared;
};

namespace {

QDateTime at(int year, int month, int day, int hour = 0)
{
    return CountsFixture::at(year, month, day, hour);
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Figures whose sum depends on the order of adding them: 1e16 swallows a single 1 but not
// two of them added first. The rows go in from the last day back to the first, so the order
// of the table differs from the order of the keys.
double cashOf(int n)
{
    switch (n % 9) {
    case 0: return 1e16;
    case 4: return -1e16;
    default: return 0.1 * (n % 7) + 1;
    }
}

bool fill(CountsFixture &f)
{
    bool ok = true;
    const QDate first(2015, 11, 20);
    const QDate last(2016, 2, 10);
    int n = 0;
    for (QDate d = last; d >= first; d = d.addDays(-1), ++n) {
        const QDateTime noon(d, QTime(12, 0));
        ok = ok && f.db->setCash(f.objectA, noon, cashOf(n), 0)
            && f.db->setSumCheck(f.objectA, noon, 1000000000 + n, 0);
        if (n % 3 == 0)
            ok = ok && f.db->setCash(f.objectB, noon, cashOf(n + 4), 0)
                && f.db->setSumCheck(f.objectB, noon, 1500000000, 0);
    }
    // Around the night without a midnight in America/Asuncion (1 October 2017).
    for (int day = 5; day >= 1; --day)
        ok = ok && f.db->setCash(f.objectA, at(2017, 10, day, 12), day * 0.3, 0);
    ok = ok && f.db->setCash(f.objectB, at(2017, 9, 30, 12), 7.7, 0);

    // Per month, from the last month back.
    n = 0;
    for (QDate m(2016, 3, 1); m >= QDate(2015, 10, 1); m = m.addMonths(-1), ++n) {
        const QDateTime noon(m, QTime(12, 0));
        ok = ok && f.db->setCash(f.objectA, noon, cashOf(n) * 3, 1)
            && f.db->setSumCheck(f.objectB, noon, 2000000000, 1)
            && f.db->setSumCheck(f.objectA, noon, 2000000000 - n, 1);
        if (n % 2 == 0)
            ok = ok && f.db->setMarketingMonth(f.objectA, noon, cashOf(n + 1))
                && f.db->setMarketingMonth(f.objectB, noon, 0.1 * n);
    }
    return ok;
}

} // namespace

void TestRetailRanges::rangeMatchesPeriods_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("city");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("format");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");

    struct Range {
        const char *name;
        QDateTime from;
        QDateTime to;
    };
    const Range ranges[] = {
        { "new year", at(2015, 12, 20, 9), at(2016, 1, 12, 18) },
        { "winter", at(2015, 11, 1), at(2016, 3, 31) },
        { "leap February", at(2016, 2, 27), at(2016, 3, 2) },
        { "Asuncion night", at(2017, 9, 28), at(2017, 10, 3) },
    };
    const struct {
        const char *name;
        int format;
    } formats[] = {
        { "day", DataBaseConnector::Day },   { "month", DataBaseConnector::Month },
        { "year", DataBaseConnector::Year }, { "week", DataBaseConnector::Week },
        { "days", DataBaseConnector::Days }, { "hour", DataBaseConnector::Hour },
    };
    const char *kinds[] = { "cash", "checks", "marketing" };

    for (const Range &range : ranges)
        for (const auto &format : formats)
            for (int mode = 0; mode < 2; ++mode)
                for (int kind = 0; kind < 3; ++kind)
                    for (bool city : { false, true })
                        QTest::addRow("%s, %s, %s per %s, %s", range.name, format.name,
                                      kinds[kind], mode == 0 ? "day" : "month",
                                      city ? "city" : "object A")
                            << kind << (city ? int(DataBaseConnector::City)
                                             : int(DataBaseConnector::MainObject))
                            << city << mode << format.format << range.from << range.to;
}

void TestRetailRanges::rangeMatchesPeriods()
{
    QFETCH(int, kind);
    QFETCH(int, level);
    QFETCH(bool, city);
    QFETCH(int, mode);
    QFETCH(int, format);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);

    CountsFixture *fixture = m_shared.get(fill);
    QVERIFY(fixture);
    CountsFixture &f = *fixture;
    const auto dateFormat = DataBaseConnector::DateFormat(format);
    const QString id = city ? f.city : f.objectA;

    // Period by period, as the figures were read before.
    const QStringList objects = f.db->mainObjectIds(DataBaseConnector::EntityType(level), id);
    const QDateTime start = DataBaseConnector::periodStart(from, dateFormat);
    const int periods = DataBaseConnector::periodCount(dateFormat, from, to);
    QVector<double> expected;
    for (int k = 0; k < periods; ++k) {
        const QDateTime current = DataBaseConnector::addPeriod(dateFormat, start, k);
        switch (kind) {
        case 0: expected << f.db->cashSum(objects, current, mode, dateFormat); break;
        case 1: expected << double(f.db->sumCheckSum(objects, current, mode, dateFormat)); break;
        default: expected << f.db->marketingSum(objects, current, dateFormat); break;
        }
    }

    const QVector<double> actual = f.manager->marketingSum(
        kind, DataBaseConnector::EntityType(level), id, mode, dateFormat, from, to);
    QCOMPARE(actual.size(), expected.size());
    for (int k = 0; k < periods; ++k)
        QVERIFY2(sameBits(actual.at(k), expected.at(k)),
                 qPrintable(QStringLiteral("period %1: %2 instead of %3")
                                .arg(k)
                                .arg(actual.at(k), 0, 'g', 17)
                                .arg(expected.at(k), 0, 'g', 17)));
}

QTEST_GUILESS_MAIN(TestRetailRanges)
#include "tst_retailranges.moc"

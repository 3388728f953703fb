/*
 * Runs DataExtractor passes against a CountsFixture database and checks both the signal sequence
 * and the row texts each pass produces. Each test builds a worker and attaches a PassLog, which
 * records initProgressBar, currentProgress, newDataReady and hideProgressBar in the order they are
 * emitted. It then calls runPass, which starts the pass and blocks until the worker thread ends.
 * initTestCase writes the counts and figures once for the whole class; only subobjectsWithComments
 * adds data of its own. Each expected progress total is the number of entities times the steps of
 * one entity, e.g. 3 sensors × 4 = 12.
 */
#include <QtTest>

#include <QMutex>

#include "../dataservice/countsfixture.h"
#include "dataextractor.h"

// The table worker on a real database filled through the log import: the order of its signals,
// the rows it sends and how a stop ends a pass.

namespace {

// Everything a pass emits, in order, recorded in the worker thread.
class PassLog
{
public:
    // Direct connections run each lambda in the worker thread at the moment of emission, so
    // entries keep the exact emission order; the mutex lets the test thread read the lists safely.
    explicit PassLog(DataExtractor &worker)
    {
        QObject::connect(&worker, &DataExtractor::initProgressBar, &worker,
                         [this](int min, int max) { add(QStringLiteral("init %1 %2").arg(min).arg(max)); },
                         Qt::DirectConnection);
        QObject::connect(&worker, &DataExtractor::currentProgress, &worker,
                         [this](int value) { add(QString::number(value)); }, Qt::DirectConnection);
        QObject::connect(&worker, &DataExtractor::newDataReady, &worker,
                         [this](const QList<OrderEntityInfo> &rows) {
                             QMutexLocker locker(&m_mutex);
                             m_entries << QStringLiteral("rows %1").arg(rows.size());
                             // Rows are kept whole per signal, so rows().at(n) is the batch
                             // carried by the n-th newDataReady.
                             m_rows << rows;
                         },
                         Qt::DirectConnection);
        QObject::connect(&worker, &DataExtractor::hideProgressBar, &worker,
                         [this]() { add(QStringLiteral("hide")); }, Qt::DirectConnection);
    }

    QStringList entries() const
    {
        QMutexLocker locker(&m_mutex);
        // Returns a copy taken under the lock, so the caller can walk it while the worker may
        // still append.
        return m_entries;
    }
    QList<QList<OrderEntityInfo>> rows() const
    {
        QMutexLocker locker(&m_mutex);
        return m_rows;
    }

private:
    void add(const QString &entry)
    {
        QMutexLocker locker(&m_mutex);
        m_entries << entry;
    }

    // Mutable so the const getters can lock it.
    mutable QMutex m_mutex;
    QStringList m_entries;
    QList<QList<OrderEntityInfo>> m_rows;
};

// "1 2 3 ... n" as separate entries.
QStringList progress(int from, int to)
{
    QStringList out;
    // Inclusive at both ends: progress(9, 12) gives four entries, and from > to gives none.
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

// The colour set here comes back on the row with alpha 180, as objectsByMonth checks.
EntityInfo entity(const QString &id, const QString &name, bool enabled = true)
{
    EntityInfo info;
    info.setId(id);
    info.setName(name);
    info.setColor(QStringLiteral("#00ff00"));
    info.setEnabled(enabled);
    return info;
}

QString texts(const OrderEntityInfo &row)
{
    // Joins fifteen value texts and then the comment with spaces, skipping outputChange and
    // avgChange; an empty comment therefore leaves a trailing space in the expected strings.
    return QStringList{row.input(), row.output(), row.avg(), row.inputChange(), row.cash(),
                       row.sumCheck(), row.avgCheck(), row.percentBuyers(), row.ssf(), row.ve(),
                       row.be(), row.marketing(), row.mVisitors(), row.mBuyers(),
                       row.effectMarketing(), row.comment()}
        .join(QLatin1Char(' '));
}

} // namespace

class tst_DataExtractor : public QObject
{
    Q_OBJECT

    std::unique_ptr<CountsFixture> fx;
    // Ids of the entities created in initTestCase for checksPastTheIntRange.
    QString bigCity, bigA, bigB;

    // extractData starts the pass and returns at once; wait blocks for up to 60 seconds, and the
    // check fails if the thread is still running by then.
    void runPass(DataExtractor &worker, DataBaseConnector::EntityType level, QList<EntityInfo> list,
                 int format, const QDateTime &from, const QDateTime &to)
    {
        worker.extractData(level, list, DataBaseConnector::DateFormat(format), from, to);
        QVERIFY(worker.wait(60000));
    }

private slots:
    void initTestCase()
    {
        fx.reset(new CountsFixture);
        QVERIFY(fx->isValid());
        // Sensor a1 counts on 4 and 5 March 2024 and b1 only on the 5th; object A gets area 50,
        // two employees, and March cash 1000 over 40 checks, which objectsByMonth turns into its
        // figures.
        QVERIFY(fx->addDay(fx->a1, QDate(2024, 3, 4), 100, 80));
        QVERIFY(fx->addDay(fx->a1, QDate(2024, 3, 5), 120, 90));
        QVERIFY(fx->addDay(fx->b1, QDate(2024, 3, 5), 7, 5));
        QVERIFY(fx->db->setSquare(fx->objectA, 50));
        QVERIFY(fx->db->setCountEmployee(fx->objectA, 2));
        const QDateTime march(QDate(2024, 3, 1), QTime(0, 0));
        QVERIFY(fx->db->setCash(fx->objectA, march, 1000, 1));
        QVERIFY(fx->db->setSumCheck(fx->objectA, march, 40, 1));
        QVERIFY(fx->db->setMarketingMonth(fx->objectA, march, 300));
        QVERIFY(fx->db->saveComment(DataBaseConnector::MainObject, DataBaseConnector::Month,
                                    fx->objectA, march, QStringLiteral("march")));
        // The other tests expect per-month entry; checksPastTheIntRange switches the mode and sets
        // it back.
        Settings::instance()->setModeEnter(1);

        // A city of two shops whose checks pass the int range together: per month 1,100,000,000
        // checks of shop A in January and February 2023; per day 1,100,000,000 of each shop on
        // 1 March and of shop A again on 2 March; every entry at 250 per check.
        bigCity = fx->add(DataBaseConnector::City, QStringLiteral("Big city"), fx->region);
        bigA = fx->add(DataBaseConnector::MainObject, QStringLiteral("Big A"), bigCity);
        bigB = fx->add(DataBaseConnector::MainObject, QStringLiteral("Big B"), bigCity);
        QVERIFY(!bigCity.isEmpty() && !bigA.isEmpty() && !bigB.isEmpty());
        QVERIFY(fx->db->setCountEmployee(bigA, 5000));
        // One count fits an int, but any two summed exceed INT_MAX (2,147,483,647): 2 ×
        // 1,100,000,000 = 2,200,000,000.
        const int checks = 1100000000;
        const double cash = 275000000000.0;
        // The trailing 1 here and the 0 below go with the per-month and per-day entries described
        // above.
        for (int month : {1, 2}) {
            QVERIFY(fx->db->setSumCheck(bigA, CountsFixture::at(2023, month, 1), checks, 1));
            QVERIFY(fx->db->setCash(bigA, CountsFixture::at(2023, month, 1), cash, 1));
        }
        // Shop B has data only on 1 March, so a city day sums two shops while a shop month sums
        // two days of A.
        const struct { QString shop; int day; } days[] = {{bigA, 1}, {bigB, 1}, {bigA, 2}};
        for (const auto &d : days) {
            QVERIFY(fx->db->setSumCheck(d.shop, CountsFixture::at(2023, 3, d.day), checks, 0));
            QVERIFY(fx->db->setCash(d.shop, CountsFixture::at(2023, 3, d.day), cash, 0));
        }
    }

    void cleanupTestCase() { fx.reset(); }

    // Checks past the int range, as the table fills its rows from the database: the row shows
    // the whole sum, and B/E and the average check are computed from it.
    void checksPastTheIntRange_data()
    {
        QTest::addColumn<bool>("city");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QString>("expected"); // cash, checks, average check, B/E
        const QDateTime year = CountsFixture::at(2023, 1, 1);
        const QDateTime march = CountsFixture::at(2023, 3, 1);
        // B/E is the checks over Big A's 5000 employees, 2,200,000,000 / 5000 = 440,000; the
        // average check is 550,000,000,000 / 2,200,000,000 = 250.00.
        QTest::newRow("shop by year, entered per month")
            << false << 7 << 1 << year << "550000000000.00 2200000000 250.00 440000";
        QTest::newRow("city by year, entered per month")
            << true << 7 << 1 << year << "550000000000.00 2200000000 250.00 440000";
        QTest::newRow("shop by month, entered per day")
            << false << 6 << 0 << march << "550000000000.00 2200000000 250.00 440000";
        QTest::newRow("city by day, entered per day")
            << true << 3 << 0 << march << "550000000000.00 2200000000 250.00 440000";
        // Three shop-days give 3 × 1,100,000,000 = 3,300,000,000 checks and 3,300,000,000 / 5000 =
        // 660,000; the monthly entries of January and February are not part of this sum.
        QTest::newRow("city by year, entered per day")
            << true << 7 << 0 << year << "825000000000.00 3300000000 250.00 660000";
    }

    void checksPastTheIntRange()
    {
        QFETCH(bool, city);
        QFETCH(int, format);
        QFETCH(int, mode);
        QFETCH(QDateTime, from);
        QFETCH(QString, expected);
        Settings::instance()->setModeEnter(mode);
        DataExtractor worker;
        PassLog log(worker);
        // from is passed as both ends of the period, so exactly one row is expected.
        runPass(worker, city ? DataBaseConnector::City : DataBaseConnector::MainObject,
                {entity(city ? bigCity : bigA, "big")}, format, from, from);
        // Restored before any QCOMPARE, because a failing compare returns from the test and would
        // leave per-day mode set for the tests after it.
        Settings::instance()->setModeEnter(1);
        QCOMPARE(log.rows().size(), 1);
        QCOMPARE(log.rows().at(0).size(), 1);
        const OrderEntityInfo row = log.rows().at(0).at(0);
        QCOMPARE(QStringList({row.cash(), row.sumCheck(), row.avgCheck(), row.be()}).join(' '),
                 expected);
    }

    // Three sensors by day: four steps each, rows after steps 4, 8 and 12.
    void sensorsByDay()
    {
        DataExtractor worker;
        PassLog log(worker);
        runPass(worker, DataBaseConnector::Device,
                {entity(fx->a1, "a1"), entity(fx->a2, "a2", false), entity(fx->b1, "b1")}, 3,
                CountsFixture::at(2024, 3, 4), CountsFixture::at(2024, 3, 5));
        // Three sensors at four steps make 12; each newDataReady follows the last step of its
        // entity and carries one row per day.
        QStringList expected{QStringLiteral("init 0 12")};
        expected << progress(1, 4) << "rows 2" << progress(5, 8) << "rows 2" << progress(9, 12)
                 << "rows 2" << "hide";
        QCOMPARE(log.entries(), expected);

        const auto rows = log.rows();
        // 100 in and 80 out average to 90; on the 5th, 120 and 90 average to 105, and the input
        // grows by 20 over the day before; unset figures show as ---.
        QCOMPARE(texts(rows.at(0).at(0)), QStringLiteral("100 80 90 0 --- --- --- --- --- --- --- --- --- --- --- "));
        QCOMPARE(texts(rows.at(0).at(1)), QStringLiteral("120 90 105 20 --- --- --- --- --- --- --- --- --- --- --- "));
        // A sensor without counts, hidden in its entity table.
        QCOMPARE(rows.at(1).at(0).input(), QStringLiteral("---"));
        // a2 was built disabled, and both of its rows come back not shown.
        QVERIFY(!rows.at(1).at(0).isShown() && !rows.at(1).at(1).isShown());
        // Counts begin on the second day: the first day has none.
        QCOMPARE(rows.at(2).at(0).input(), QStringLiteral("---"));
        QCOMPARE(rows.at(2).at(1).input(), QStringLiteral("7"));
        QCOMPARE(rows.at(2).at(1).inputChange(), QStringLiteral("0"));
        QCOMPARE(rows.at(0).at(1).dateTime(), CountsFixture::at(2024, 3, 5));
    }

    // Two objects by month: ten steps each, with area, comments, employees and money figures.
    void objectsByMonth()
    {
        DataExtractor worker;
        PassLog log(worker);
        runPass(worker, DataBaseConnector::MainObject,
                {entity(fx->objectA, "A"), entity(fx->objectB, "B")}, 6,
                CountsFixture::at(2024, 3, 1), CountsFixture::at(2024, 3, 31));
        // Two objects at ten steps make 20.
        QStringList expected{QStringLiteral("init 0 20")};
        expected << progress(1, 10) << "rows 1" << progress(11, 20) << "rows 1" << "hide";
        QCOMPARE(log.entries(), expected);
        const auto rows = log.rows();
        // Object A: 220 = 100 + 120 in, 170 out, average 195; average check 1000 / 40 = 25.00;
        // buyers 40 / 220 = 18.18; 220 / area 50 = 4.40; 220 / 2 employees = 110 and 40 / 2 = 20;
        // marketing 300 gives 300 / 220 = 1.36, 300 / 40 = 7.50 and 300 / 1000 = 0.30.
        QCOMPARE(texts(rows.at(0).at(0)),
                 QStringLiteral("220 170 195 0 1000.00 40 25.00 18.18 4.40 110 20 300.00 1.36 7.50 0.30 march"));
        QCOMPARE(texts(rows.at(1).at(0)),
                 QStringLiteral("7 5 6 0 --- --- --- --- --- --- --- --- --- --- --- "));
        QCOMPARE(rows.at(0).at(0).name(), QStringLiteral("A"));
        // The entity colour #00ff00 comes back with alpha 180.
        QCOMPARE(rows.at(0).at(0).color(), QColor(0, 255, 0, 180));
    }

    // Subobjects read their own comments of the table's period: five steps each by day or month.
    void subobjectsWithComments_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QStringList>("comments"); // of A1's rows
        // A1 gets one row per day or per month; only the second period, which holds 5 March,
        // carries the comment of the matching kind.
        QTest::newRow("day") << 3 << CountsFixture::at(2024, 3, 4) << CountsFixture::at(2024, 3, 5)
                             << QStringList{QString(), QStringLiteral("entrance, day")};
        QTest::newRow("month") << 6 << CountsFixture::at(2024, 2, 1) << CountsFixture::at(2024, 3, 31)
                               << QStringList{QString(), QStringLiteral("entrance, month")};
    }

    void subobjectsWithComments()
    {
        QFETCH(int, format);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QStringList, comments);
        const QDateTime fifth = CountsFixture::at(2024, 3, 5);
        // Both comments are dated 5 March; the day table shows the day one and the month table the
        // month one. They are written for each data row, before the pass starts.
        QVERIFY(fx->db->saveComment(DataBaseConnector::Object, DataBaseConnector::Day, fx->subA, fifth,
                                    QStringLiteral("entrance, day")));
        QVERIFY(fx->db->saveComment(DataBaseConnector::Object, DataBaseConnector::Month, fx->subA, fifth,
                                    QStringLiteral("entrance, month")));

        DataExtractor worker;
        PassLog log(worker);
        runPass(worker, DataBaseConnector::Object, {entity(fx->subA, "A1"), entity(fx->subB, "B1")},
                format, from, to);
        // Two subobjects at five steps make 10.
        QStringList expected{QStringLiteral("init 0 10")};
        expected << progress(1, 5) << "rows 2" << progress(6, 10) << "rows 2" << "hide";
        QCOMPARE(log.entries(), expected);
        const auto rows = log.rows();
        QStringList seen;
        for (const OrderEntityInfo &row : rows.at(0))
            seen << row.comment();
        QCOMPARE(seen, comments);
        for (const OrderEntityInfo &row : rows.at(1))
            QCOMPARE(row.comment(), QString());
        // Still no figures at this level.
        QCOMPARE(rows.at(0).at(1).cash(), QStringLiteral("---"));
        QCOMPARE(rows.at(0).at(1).ssf(), QStringLiteral("---"));
    }

    // Level and period decide the steps: ten minutes and hours fetch the area but no figures.
    void stepsByLevelAndPeriod_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("steps");
        // Values are raw enum numbers; per the row names, level 5 is subobject, 6 sensor, 4
        // object, 3 city, 0 organization and 1 country, and format 1 is ten minutes, 2 hour, 3
        // day, 6 month and 7 year.
        QTest::newRow("subobject by year") << 5 << 7 << 5;
        QTest::newRow("subobject by day") << 5 << 3 << 5;
        QTest::newRow("subobject by hour") << 5 << 2 << 4;
        QTest::newRow("sensor by month") << 6 << 6 << 4;
        QTest::newRow("object by ten minutes") << 4 << 1 << 5;
        QTest::newRow("city by hour") << 3 << 2 << 5;
        QTest::newRow("organization by day") << 0 << 3 << 9;
        QTest::newRow("country by year") << 1 << 7 << 10;
    }

    void stepsByLevelAndPeriod()
    {
        QFETCH(int, level);
        QFETCH(int, format);
        QFETCH(int, steps);
        QCOMPARE(DataExtractor::stepsPerEntity(DataBaseConnector::EntityType(level),
                                               DataBaseConnector::DateFormat(format)), steps);
    }

    void objectByTenMinutesHasAreaOnly()
    {
        DataExtractor worker;
        PassLog log(worker);
        // Ten-minute format from 11:50 to 12:00 gives two rows in five steps; object A's area of
        // 50 turns 100 in at noon into 2.00, while cash and B/E stay ---.
        runPass(worker, DataBaseConnector::MainObject, {entity(fx->objectA, "A")}, 1,
                CountsFixture::at(2024, 3, 4, 11, 50), CountsFixture::at(2024, 3, 4, 12, 0));
        QStringList expected{QStringLiteral("init 0 5")};
        expected << progress(1, 5) << "rows 2" << "hide";
        QCOMPARE(log.entries(), expected);
        const OrderEntityInfo noon = log.rows().at(0).at(1);
        QCOMPARE(noon.input(), QStringLiteral("100"));
        QCOMPARE(noon.ssf(), QStringLiteral("2.00"));
        QCOMPARE(noon.cash(), QStringLiteral("---"));
        QCOMPARE(noon.be(), QStringLiteral("---"));
    }

    void emptyList()
    {
        DataExtractor worker;
        PassLog log(worker);
        runPass(worker, DataBaseConnector::MainObject, {}, 3, CountsFixture::at(2024, 3, 1),
                CountsFixture::at(2024, 3, 2));
        // With no entities, the bar is set to 0–0 and hidden, with no progress and no rows.
        QCOMPARE(log.entries(), (QStringList{"init 0 0", "hide"}));
    }

    // Periods the table cannot walk start no pass at all.
    void unsupportedPeriods_data()
    {
        QTest::addColumn<int>("format");
        // Formats 0, 4, 5 and 8 are the ones expected to be rejected.
        for (int f : {0, 4, 5, 8})
            QTest::newRow(qPrintable(QString::number(f))) << f;
    }

    void unsupportedPeriods()
    {
        QFETCH(int, format);
        DataExtractor worker;
        PassLog log(worker);
        worker.extractData(DataBaseConnector::MainObject, {entity(fx->objectA, "A")},
                           DataBaseConnector::DateFormat(format), CountsFixture::at(2024, 3, 1),
                           CountsFixture::at(2024, 3, 2));
        // The thread never starts: isRunning is false right after extractData, wait on an
        // unstarted thread returns at once, and no signal is sent.
        QVERIFY(!worker.isRunning());
        QVERIFY(worker.wait(60000));
        QVERIFY(log.entries().isEmpty());
    }

    // A stop during the fourth query of the second entity: the first entity's rows went out,
    // the second sends none, and the pass still ends with hideProgressBar.
    void stopDuringSecondEntity()
    {
        DataExtractor worker;
        PassLog log(worker);
        // Connected after PassLog, so the log records 12 before stop is called; 12 is the third
        // step of the second entity, because each object by day takes 27 / 3 = 9 steps.
        QObject::connect(&worker, &DataExtractor::currentProgress, &worker,
                         [&worker](int value) {
                             if (value == 9 + 3)
                                 worker.stop();
                         },
                         Qt::DirectConnection);
        runPass(worker, DataBaseConnector::MainObject,
                {entity(fx->objectA, "A"), entity(fx->objectB, "B"), entity(fx->objectC, "C")}, 3,
                CountsFixture::at(2024, 3, 4), CountsFixture::at(2024, 3, 5));
        QStringList expected{QStringLiteral("init 0 27")};
        // Progress stops at 12, B sends no rows, C is never reached, and hide still follows.
        expected << progress(1, 9) << "rows 2" << progress(10, 12) << "hide";
        QCOMPARE(log.entries(), expected);

        // A stop between passes does not carry over into the next request.
        worker.stop();
        // log and the stop lambda stay connected, but a single entity only reaches progress 9, so
        // the lambda never fires in this pass.
        PassLog next(worker);
        runPass(worker, DataBaseConnector::MainObject, {entity(fx->objectA, "A")}, 3,
                CountsFixture::at(2024, 3, 4), CountsFixture::at(2024, 3, 5));
        QVERIFY(next.entries().contains(QStringLiteral("rows 2")));
    }
};

QTEST_GUILESS_MAIN(tst_DataExtractor)
#include "tst_dataextractor.moc"

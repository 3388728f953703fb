/*
 * Tests DataExtractor::buildRows, which turns per-period input, output, average, cash, check and
 * marketing vectors into one OrderEntityInfo row per period of seventeen formatted cells. It also
 * tests the member form, which reads the worker's stop flag. The build helper fixes id, name and
 * colour and forwards the rest, and cells joins a row's texts with spaces so a whole row compares
 * as one string. Every test runs once for each global data row, with TZ set before it. Values
 * given as -1, and entries past the end of a vector, are shown as ---.
 */
#include <QtTest>

#include <ctime>

#include "dataextractor.h"

// The rows of one entity as the table worker computes them, in UTC and in a zone whose clocks
// jump at midnight.

namespace {

using Values = QVector<double>;

// The seventeen value texts of a row in table column order (2 to 18).
QString cells(const OrderEntityInfo &row)
{
    // The order follows the table columns, so a misplaced getter shifts every later cell in the
    // expected strings.
    return QStringList{row.input(), row.output(), row.avg(), row.inputChange(),
                       row.outputChange(), row.avgChange(), row.cash(), row.sumCheck(),
                       row.avgCheck(), row.percentBuyers(), row.ssf(), row.ve(), row.be(),
                       row.marketing(), row.mVisitors(), row.mBuyers(), row.effectMarketing()}
        .join(QLatin1Char(' '));
}

QDateTime at(const QString &text)
{
    // ISO text without an offset gives local time, so the same text names a different instant
    // under each TZ.
    return QDateTime::fromString(text, Qt::ISODate);
}

QList<OrderEntityInfo> build(const QDateTime &from, const QDateTime &to, int format,
                             const Values &in, const Values &out, const Values &avg,
                             const Values &cash, const Values &checks, const Values &marketing,
                             double square, int employees,
                             const QMap<QString, QString> &comments = {},
                             const DataExtractor::StopCheck &stop = {})
{
    // With true as the first argument, rows are shown, as cellsOfRows checks; memberReadsStopFlag
    // passes false and gets hidden rows.
    return DataExtractor::buildRows(true, QStringLiteral("7"), QStringLiteral("Shop"),
                                    QColor(QStringLiteral("#123456")), from, to,
                                    DataBaseConnector::DateFormat(format), in, out, avg, comments,
                                    cash, checks, marketing, square, employees, stop);
}

} // namespace

class tst_BuildRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("Asuncion") << QByteArray("America/Asuncion");
    }
    void init()
    {
        // Setting TZ and calling tzset before each test makes local time follow this row's zone.
        QFETCH_GLOBAL(QByteArray, zone);
        qputenv("TZ", zone);
        tzset();
    }
    void cleanupTestCase()
    {
        // Puts TZ back to UTC after the last test.
        qputenv("TZ", "UTC");
        tzset();
    }

    void cellsOfRows_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<Values>("in");
        QTest::addColumn<Values>("checks");
        QTest::addColumn<Values>("cash");
        QTest::addColumn<Values>("marketing");
        QTest::addColumn<double>("square");
        QTest::addColumn<int>("employees");
        QTest::addColumn<QStringList>("expected");

        // Worked day: cash 1234.5 over 25 checks is 49.38, 25 of 200 input is 12.50, and 200 over
        // area 80 is 2.50. With 4 employees, 200 and 25 give 50 and 6 (6.25 shown without
        // decimals). A single row has change 0 in all three change cells.
        const QString day = QStringLiteral("2024-03-04T00:00:00");
        // Out and average follow in at 180 and 190 in the worked rows (see the test body).
        QTest::newRow("worked day")
            << 3 << day << day << Values{200} << Values{25} << Values{1234.5} << Values{} << 80.0 << 4
            << QStringList{"200 180 190 0 0 0 1234.50 25 49.38 12.50 2.50 50 6 --- --- --- ---"};
        // Marketing 500 adds 500.00, then 500/200 = 2.50, 500/25 = 20.00 and 500/1234.5 = 0.41.
        QTest::newRow("worked month with marketing")
            << 6 << "2024-03-10T00:00:00" << "2024-03-20T00:00:00" << Values{200} << Values{25}
            << Values{1234.5} << Values{500} << 80.0 << 4
            << QStringList{"200 180 190 0 0 0 1234.50 25 49.38 12.50 2.50 50 6 500.00 2.50 20.00 0.41"};
        // A start after the end gives no rows at all.
        QTest::newRow("reversed range")
            << 3 << "2024-03-05T00:00:00" << day << Values{200} << Values{25} << Values{1} << Values{}
            << 80.0 << 4 << QStringList{};
        // Area and employees of 0 show ---, as do the cash cells when cash is absent, while 10
        // checks of 200 input still give 5.00.
        QTest::newRow("employees and area missing")
            << 3 << day << day << Values{200} << Values{10} << Values{} << Values{} << 0.0 << 0
            << QStringList{"200 180 190 0 0 0 --- 10 --- 5.00 --- --- --- --- --- --- ---"};
        QTest::newRow("checks 10, four employees")
            << 3 << day << day << Values{200} << Values{10} << Values{} << Values{} << 0.0 << 4
            << QStringList{"200 180 190 0 0 0 --- 10 --- 5.00 --- 50 2 --- --- --- ---"};
        // Input 0 shows --- wherever it divides, and 0/80 shows 0.00. Marketing 30 gives 30/5 =
        // 6.00 and 30/100 = 0.30, and 5 checks over 4 employees show 1.
        QTest::newRow("input 0")
            << 6 << day << day << Values{0} << Values{5} << Values{100} << Values{30} << 80.0 << 4
            << QStringList{"0 180 190 0 0 0 100.00 5 20.00 --- 0.00 0 1 30.00 --- 6.00 0.30"};
        // Checks 0 give --- for the average check but 0.00 for the share of input, and marketing
        // gives 30/200 = 0.15.
        QTest::newRow("checks 0")
            << 6 << day << day << Values{200} << Values{0} << Values{100} << Values{30} << 0.0 << 4
            << QStringList{"200 180 190 0 0 0 100.00 0 --- 0.00 --- 50 0 30.00 0.15 --- 0.30"};
        // Cash 0 counts as a value: the average check is 0.00, but marketing over cash shows ---;
        // with 0 employees both per-employee cells are ---.
        QTest::newRow("cash 0 with 25 checks")
            << 6 << day << day << Values{200} << Values{25} << Values{0} << Values{30} << 0.0 << 0
            << QStringList{"200 180 190 0 0 0 0.00 25 0.00 12.50 --- --- --- 30.00 0.15 1.20 ---"};
        // Cash -1 counts as missing, so every cash cell is --- while the other marketing cells
        // still compute, for example 30/25 = 1.20.
        QTest::newRow("cash missing")
            << 6 << day << day << Values{200} << Values{25} << Values{-1} << Values{30} << 0.0 << 0
            << QStringList{"200 180 190 0 0 0 --- 25 --- 12.50 --- --- --- 30.00 0.15 1.20 ---"};
        // Two days with one-element vectors: the second row has no data, and every cell is ---,
        // including those that would need only area or employees.
        QTest::newRow("short vectors")
            << 3 << day << "2024-03-05T00:00:00" << Values{200} << Values{25} << Values{1234.5}
            << Values{} << 80.0 << 4
            << QStringList{"200 180 190 0 0 0 1234.50 25 49.38 12.50 2.50 50 6 --- --- --- ---",
                           "--- --- --- --- --- --- --- --- --- --- --- --- --- --- --- --- ---"};
    }

    void cellsOfRows()
    {
        QFETCH(int, format);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(Values, in);
        QFETCH(Values, checks);
        QFETCH(Values, cash);
        QFETCH(Values, marketing);
        QFETCH(double, square);
        QFETCH(int, employees);
        QFETCH(QStringList, expected);

        const Values out = in.isEmpty() ? Values{} : Values{180};
        const Values avg = in.isEmpty() ? Values{} : Values{190};
        const QList<OrderEntityInfo> rows =
            build(at(from), at(to), format, in, out, avg, cash, checks, marketing, square, employees);
        QStringList got;
        for (const OrderEntityInfo &row : rows)
            got << cells(row);
        QCOMPARE(got, expected);
        for (const OrderEntityInfo &row : rows) {
            QCOMPARE(row.id(), QStringLiteral("7"));
            QCOMPARE(row.name(), QStringLiteral("Shop"));
            // The row colour keeps its RGB and gets alpha 180.
            QCOMPARE(row.color(), QColor(0x12, 0x34, 0x56, 180));
            QVERIFY(row.isShown());
            QCOMPARE(row.inputColor(), QColor(Qt::white)); // colouring is the model's
        }
    }

    // The change cells of a series over consecutive days.
    void changes_data()
    {
        QTest::addColumn<Values>("in");
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<QStringList>("changes");
        // Change is this value minus the previous one: 230-200 = 30 and 190-230 = -40; the first
        // present value has change 0.
        QTest::newRow("rising and falling") << Values{200, 230, 190}
            << QStringList{"200", "230", "190"} << QStringList{"0", "30", "-40"};
        QTest::newRow("missing first") << Values{-1, -1, 150}
            << QStringList{"---", "---", "150"} << QStringList{"---", "---", "0"};
        // A value after a gap has --- as change, since there is no previous value to subtract.
        QTest::newRow("missing between") << Values{200, -1, 150}
            << QStringList{"200", "---", "150"} << QStringList{"0", "---", "---"};
        // Past the end of the vector a row still appears, showing ---.
        QTest::newRow("vector ends early") << Values{200, 210}
            << QStringList{"200", "210", "---"} << QStringList{"0", "10", "---"};
        QTest::newRow("zero is a count") << Values{0, 5, 0}
            << QStringList{"0", "5", "0"} << QStringList{"0", "5", "-5"};
    }

    void changes()
    {
        QFETCH(Values, in);
        QFETCH(QStringList, counts);
        QFETCH(QStringList, changes);
        // Day rows over three days, with the input vector also passed as output and average and
        // all other vectors empty.
        const QList<OrderEntityInfo> rows = build(at("2024-03-01T00:00:00"), at("2024-03-03T00:00:00"), 3,
                                                  in, in, in, {}, {}, {}, 0, 0);
        QCOMPARE(rows.size(), 3);
        QStringList gotCounts, gotChanges;
        for (const OrderEntityInfo &row : rows) {
            gotCounts << row.input();
            gotChanges << row.inputChange();
            // Out and average are computed the same way from their own vectors.
            QCOMPARE(row.output(), row.input());
            QCOMPARE(row.avgChange(), row.inputChange());
        }
        QCOMPARE(gotCounts, counts);
        QCOMPARE(gotChanges, changes);
    }

    // Month rows start on the first of the month at midnight, whatever time the range names.
    void monthWalk()
    {
        // The range 15 January 10:00 to 2 March gives rows for January, February and March.
        const QDateTime from(QDate(2024, 1, 15), QTime(10, 0));
        const QDateTime to(QDate(2024, 3, 2), QTime(0, 0));
        const QList<OrderEntityInfo> rows = build(from, to, 6, {}, {}, {}, {}, {}, {}, 0, 0);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).dateTime(), QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
        QCOMPARE(rows.at(1).dateTime(), QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
        QCOMPARE(rows.at(2).dateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    }

    // Days, weeks, years and hours walk one row per period; in Asuncion 1 October 2023 begins at
    // 01:00 (the clocks jump at midnight) and still gives one row, with its comment.
    void periodWalks_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QStringList>("dates");
        QTest::newRow("days over a clock change")
            << 3 << QDateTime(QDate(2023, 9, 30), QTime(0, 0)) << QDateTime(QDate(2023, 10, 2), QTime(0, 0))
            << QStringList{"2023-09-30", "2023-10-01", "2023-10-02"};
        QTest::newRow("days back over a clock change")
            << 3 << QDateTime(QDate(2024, 3, 23), QTime(0, 0)) << QDateTime(QDate(2024, 3, 25), QTime(0, 0))
            << QStringList{"2024-03-23", "2024-03-24", "2024-03-25"};
        // Year rows start on 1 January of the starting year, here 2022.
        QTest::newRow("years") << 7 << QDateTime(QDate(2022, 6, 1), QTime(5, 0))
                               << QDateTime(QDate(2024, 2, 1), QTime(0, 0))
                               << QStringList{"2022-01-01", "2023-01-01", "2024-01-01"};
        // 22:00 to 01:00 gives four hourly rows: 22, 23, 00 and 01.
        QTest::newRow("hours") << 2 << QDateTime(QDate(2024, 3, 1), QTime(22, 0))
                               << QDateTime(QDate(2024, 3, 2), QTime(1, 0))
                               << QStringList{"2024-03-01", "2024-03-01", "2024-03-02", "2024-03-02"};
        // Ten-minute rows at 23:40 and 23:50.
        QTest::newRow("ten minutes") << 1 << QDateTime(QDate(2024, 3, 1), QTime(23, 40))
                                     << QDateTime(QDate(2024, 3, 1), QTime(23, 50))
                                     << QStringList{"2024-03-01", "2024-03-01"};
    }

    void periodWalks()
    {
        QFETCH(int, format);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QStringList, dates);
        QMap<QString, QString> comments;
        comments.insert(QStringLiteral("2023-10-01"), QStringLiteral("clock change"));
        const QList<OrderEntityInfo> rows = build(from, to, format, {}, {}, {}, {}, {}, {}, 0, 0, comments);
        QStringList got;
        for (const OrderEntityInfo &row : rows)
            got << row.dateTime().date().toString(Qt::ISODate);
        QCOMPARE(got, dates);
        for (const OrderEntityInfo &row : rows) {
            // Only the day row for 2023-10-01 carries the comment, matched by its ISO date.
            const bool commented = format == 3 && row.dateTime().date() == QDate(2023, 10, 1);
            QCOMPARE(row.comment(), commented ? QStringLiteral("clock change") : QString());
        }
    }

    // Periods the table cannot walk give no rows (a period without a step would never end).
    void unsupportedPeriods_data()
    {
        QTest::addColumn<int>("format");
        // Each of these format values must give an empty list even though data is present.
        for (int f : {0, 4, 5, 8, -1})
            QTest::newRow(qPrintable(QString::number(f))) << f;
    }

    void unsupportedPeriods()
    {
        QFETCH(int, format);
        QVERIFY(build(at("2024-03-01T00:00:00"), at("2024-03-03T00:00:00"), format,
                      {1, 2, 3}, {}, {}, {}, {}, {}, 0, 0).isEmpty());
    }

    // A stop raised while row k is built returns rows 0 to k-1.
    void stopInRow_data()
    {
        QTest::addColumn<int>("stopAtCheck");
        QTest::addColumn<int>("rows");
        // Fifteen stop checks per row: three count cells, cash, ten further cells, the step.
        QTest::newRow("first check of row 0") << 1 << 0;
        QTest::newRow("inside row 0") << 9 << 0;
        QTest::newRow("first check of row 2") << 31 << 2;
        QTest::newRow("last cell of row 2") << 44 << 2;
        QTest::newRow("after row 2 was appended") << 45 << 3;
        QTest::newRow("never") << 1000 << 5;
    }

    void stopInRow()
    {
        QFETCH(int, stopAtCheck);
        QFETCH(int, rows);
        int checks = 0;
        // Counts every call and asks to stop from the stopAtCheck-th call on.
        const auto stop = [&checks, stopAtCheck]() { return ++checks >= stopAtCheck; };
        const QList<OrderEntityInfo> result =
            build(at("2024-03-01T00:00:00"), at("2024-03-05T00:00:00"), 3, {1, 2, 3, 4, 5},
                  {}, {}, {}, {}, {}, 0, 0, {}, stop);
        QCOMPARE(result.size(), rows);
        // Every row kept is complete: row i holds input i+1.
        for (int i = 0; i < result.size(); ++i)
            QCOMPARE(result.at(i).input(), QString::number(i + 1));
    }

    // The member form reads the worker's stop flag.
    void memberReadsStopFlag()
    {
        DataExtractor worker;
        const auto rows = [&worker]() {
            return worker.buildRows(false, QStringLiteral("1"), QStringLiteral("n"), QColor(Qt::red),
                                    at("2024-03-01T00:00:00"), at("2024-03-02T00:00:00"),
                                    DataBaseConnector::Day, {1, 2}, {}, {}, {}, {}, {}, {}, 0, 0);
        };
        // Two day rows, not shown because false is passed first.
        QCOMPARE(rows().size(), 2);
        QVERIFY(!rows().first().isShown());
        // After stop(), the member form returns no rows, so the flag stays set for later calls.
        worker.stop();
        QVERIFY(rows().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_BuildRows)
#include "tst_buildrows.moc"

#include <QSignalSpy>
#include <QtTest>

#include <cstdlib>
#include <ctime>

#include "counttestdb.h"
#include "dbtestutil.h"

namespace {

// Totals as they must follow from the stored 10-minute records: a record closes the interval
// that ends at its stamp, so hh:10 .. hh:59 belong to hour hh, hh:00 to the hour before (of
// the day before at 00:00), and stamps between a full hour and ten past it to no hour. Days,
// months and years add up their hours. Each map is "device key" -> "in out".
struct Totals
{
    QMap<QString, QString> hour, day, month, year;
};

Totals totalsFromRecords(CountTestDb &t)
{
    QMap<QString, QPair<qint64, qint64>> hours;
    const QStringList records = t.counts(QStringLiteral("logs")).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString &record : records) {
        const QStringList f = record.split(QLatin1Char(' '));
        QDateTime stamp = QDateTime::fromString(f.at(1), Qt::ISODate);
        stamp.setTimeSpec(Qt::UTC);
        const int minute = stamp.time().minute();
        if (minute >= 1 && minute <= 9)
            continue;
        const QDateTime hourStart = minute == 0 ? stamp.addSecs(-3600) : stamp;
        const QString key = f.at(0) + QLatin1Char(' ') + hourStart.toString(QStringLiteral("yyyy-MM-ddThh"));
        hours[key].first += f.at(2).toLongLong();
        hours[key].second += f.at(3).toLongLong();
    }

    Totals totals;
    QMap<QString, QPair<qint64, qint64>> days, months, years;
    for (auto it = hours.cbegin(); it != hours.cend(); ++it) {
        const QString device = it.key().section(QLatin1Char(' '), 0, 0);
        const QString hour = it.key().section(QLatin1Char(' '), 1);
        for (auto *level : { &days, &months, &years }) {
            const int width = level == &days ? 10 : level == &months ? 7 : 4;
            auto &sum = (*level)[device + QLatin1Char(' ') + hour.left(width)];
            sum.first += it.value().first;
            sum.second += it.value().second;
        }
    }
    auto text = [](const QMap<QString, QPair<qint64, qint64>> &sums) {
        QMap<QString, QString> result;
        for (auto it = sums.cbegin(); it != sums.cend(); ++it)
            result.insert(it.key(), QStringLiteral("%1 %2").arg(it.value().first).arg(it.value().second));
        return result;
    };
    totals.hour = text(hours);
    totals.day = text(days);
    totals.month = text(months);
    totals.year = text(years);
    return totals;
}

QMap<QString, QString> storedTotals(CountTestDb &t, const QString &table)
{
    QMap<QString, QString> result;
    const QStringList rows = t.counts(table).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString &row : rows) {
        const QStringList f = row.split(QLatin1Char(' '));
        result.insert(f.at(0) + QLatin1Char(' ') + f.at(1), f.at(2) + QLatin1Char(' ') + f.at(3));
    }
    return result;
}

void verifyTotalsMatchRecords(CountTestDb &t)
{
    const Totals expected = totalsFromRecords(t);
    QCOMPARE(storedTotals(t, QStringLiteral("allHour")), expected.hour);
    QCOMPARE(storedTotals(t, QStringLiteral("allDay")), expected.day);
    QCOMPARE(storedTotals(t, QStringLiteral("allMonth")), expected.month);
    QCOMPARE(storedTotals(t, QStringLiteral("allYear")), expected.year);
}

// Everything the import writes, without the row ids.
QString snapshot(CountTestDb &t)
{
    QStringList parts;
    for (const char *table : { "logs", "allHour", "allDay", "allMonth", "allYear" })
        parts << t.counts(QLatin1String(table));
    parts << t.rows(QStringLiteral("SELECT id_device, dateAndTime, type FROM blocks ORDER BY 1, 2, 3"));
    return parts.join(QStringLiteral("\n"));
}

// The snapshot of a database without counts.
const QString kEmpty = QStringLiteral("\n\n\n\n\n");

} // namespace

class tst_LogImport : public QObject
{
    Q_OBJECT

private slots:
    void storesRecordsBlocksAndTotals()
    {
        CountTestDb t;
        const QByteArray log =
            "07:20 00012 00003\n"   // hour 07
            "07:30;00005;00001\n"   // separators are not examined
            "08:00 00002 00004\n"   // closes 07:50..08:00: hour 07
            "07:05 00100 00100\n"   // off the 10-minute grid: stored, in no hour
            "07:20 00099 00099\n"   // repeated time: the first record stays
            "@07:25\n"
            "#07:25\n"
            "@07:25\n"              // repeated event of one kind
            "12:10  0007   010\r\n" // blanks around the digits, CR LF line end
            "24:00 00001 00001\n"   // no time of day
            "ab:cd 00001 00001\n"
            "@7:30\n"
            "09:10 000x1 00001\n"   // counts that are no decimal numbers
            "09:20 -0001 00001\n"
            "09:30 00001\n"         // short line
            "\n"
            "EOF\n"                 // an end line with a line end ends nothing
            "13:00 00001 00002\n"   // closes 12:50..13:00: hour 12
            "EOF";
        QSignalSpy progress(t.db(), &DataBaseConnector::currentProgressFile);

        QVERIFY(t.db()->importLogFile(QStringLiteral("5"), QStringLiteral("2016-09-22"), log));

        QCOMPARE(t.counts(QStringLiteral("logs")),
                 QStringLiteral("5 2016-09-22T07:05:00 100 100|5 2016-09-22T07:20:00 12 3|"
                                "5 2016-09-22T07:30:00 5 1|5 2016-09-22T08:00:00 2 4|"
                                "5 2016-09-22T12:10:00 7 10|5 2016-09-22T13:00:00 1 2"));
        QCOMPARE(t.rows(QStringLiteral("SELECT id_device, dateAndTime, type FROM blocks ORDER BY type")),
                 QStringLiteral("5 2016-09-22T07:25:00 #|5 2016-09-22T07:25:00 @"));
        QCOMPARE(t.counts(QStringLiteral("allHour")),
                 QStringLiteral("5 2016-09-22T07 19 8|5 2016-09-22T12 8 12"));
        QCOMPARE(t.counts(QStringLiteral("allDay")), QStringLiteral("5 2016-09-22 27 20"));
        QCOMPARE(t.counts(QStringLiteral("allMonth")), QStringLiteral("5 2016-09 27 20"));
        QCOMPARE(t.counts(QStringLiteral("allYear")), QStringLiteral("5 2016 27 20"));

        // Every line counts for the progress, the bad ones too; the last line is the end line.
        const int lines = 19;
        QCOMPARE(progress.size(), lines);
        QCOMPARE(progress.first(), (QVariantList { 0, lines }));
        QCOMPARE(progress.last(), (QVariantList { lines - 1, lines }));
    }

    void importingAgainKeepsStoredRecords()
    {
        CountTestDb t;
        const QString day = QStringLiteral("2016-09-22");
        const QByteArray log = "10:10 00001 00002\n10:20 00003 00004\n@10:25\nEOF";
        QVERIFY(t.db()->importLogFile(QStringLiteral("1"), day, log));
        const QString first = snapshot(t);

        QVERIFY(t.db()->importLogFile(QStringLiteral("1"), day, log));
        QCOMPARE(snapshot(t), first);

        // Changed counts for a stored time are not taken; new times are, and the totals follow.
        QVERIFY(t.db()->importLogFile(QStringLiteral("1"), day,
                                      "10:10 00050 00050\n10:20 00003 00004\n"
                                      "12:10 00010 00000\n12:20 00020 00000\n12:30 00030 00000\nEOF"));
        QCOMPARE(t.counts(QStringLiteral("allHour")),
                 QStringLiteral("1 2016-09-22T10 4 6|1 2016-09-22T12 60 0"));
        QCOMPARE(t.counts(QStringLiteral("allDay")), QStringLiteral("1 2016-09-22 64 6"));
        QCOMPARE(t.counts(QStringLiteral("allYear")), QStringLiteral("1 2016 64 6"));
    }

    void totalsFollowRecordsInAnyImportOrder_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("reverse");
        const QList<QPair<QString, QString>> days = {
            { "2016-09-21", "2016-09-22" },
            { "2016-02-29", "2016-03-01" }, // across a month, leap day
            { "2016-12-31", "2017-01-01" }, // across a year
        };
        for (const auto &d : days) {
            QTest::addRow("%s then %s", qPrintable(d.first), qPrintable(d.second)) << d.first << d.second << false;
            QTest::addRow("%s then %s", qPrintable(d.second), qPrintable(d.first)) << d.first << d.second << true;
        }
    }

    void totalsFollowRecordsInAnyImportOrder()
    {
        QFETCH(QString, before);
        QFETCH(QString, day);
        QFETCH(bool, reverse);
        CountTestDb t;
        // Each 00:00 record closes the last interval of the day before.
        const QByteArray beforeLog = "00:00 00100 01000\n00:10 00003 00030\n23:10 00001 00010\n"
                                     "23:50 00002 00020\nEOF";
        const QByteArray dayLog = "00:00 00004 00040\n00:10 00008 00080\n15:00 00016 00160\nEOF";
        // Another device's records must not leak into these totals.
        QVERIFY(t.db()->importLogFile(QStringLiteral("2"), day, "00:00 00500 00500\nEOF"));

        if (reverse) {
            QVERIFY(t.db()->importLogFile(QStringLiteral("1"), day, dayLog));
            QVERIFY(t.db()->importLogFile(QStringLiteral("1"), before, beforeLog));
        } else {
            QVERIFY(t.db()->importLogFile(QStringLiteral("1"), before, beforeLog));
            QVERIFY(t.db()->importLogFile(QStringLiteral("1"), day, dayLog));
        }

        verifyTotalsMatchRecords(t);
        // The day before's last hour holds 23:10, 23:50 and the next day's 00:00.
        QCOMPARE(t.rows(QStringLiteral("SELECT inCounter, outCounter FROM allHour WHERE id_device = 1 "
                                       "AND dateAndTime = ?"), { before + QStringLiteral("T23") }),
                 QStringLiteral("7 70"));
        QCOMPARE(t.rows(QStringLiteral("SELECT inCounter FROM allDay WHERE id_device = 1 AND dateAndTime = ?"),
                        { before }),
                 QStringLiteral("10"));
    }

    void logWithoutRecords_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::newRow("only the end line") << QByteArray("EOF");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("unreadable lines") << QByteArray("no record\n99:99 00001 00001\nEOF");
    }

    // A log that holds no record and no block event has nothing to store: the database is
    // left as it is and nothing was refused.
    void logWithoutRecords()
    {
        QFETCH(QByteArray, log);
        CountTestDb t;
        QVERIFY(t.db()->importLogFile(QStringLiteral("1"), QStringLiteral("2016-09-22"), log));
        QCOMPARE(snapshot(t), kEmpty);

        // Records stored before keep their totals.
        QVERIFY(t.db()->importLogFile(QStringLiteral("1"), QStringLiteral("2016-09-22"), "10:10 00001 00002\nEOF"));
        const QString stored = snapshot(t);
        QVERIFY(t.db()->importLogFile(QStringLiteral("1"), QStringLiteral("2016-09-22"), log));
        QCOMPARE(snapshot(t), stored);

        // The device and the day are still checked.
        QVERIFY(!t.db()->importLogFile(QString(), QStringLiteral("2016-09-22"), log));
        QVERIFY(!t.db()->importLogFile(QStringLiteral("1"), QStringLiteral("2016-02-30"), log));
    }

    void rejectedInput_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QByteArray>("log");
        const QByteArray log = "10:10 00001 00002\nEOF";
        QTest::newRow("empty device id") << "" << "2016-09-22" << log;
        QTest::newRow("device id no number") << "1 OR 1=1" << "2016-09-22" << log;
        QTest::newRow("no calendar day") << "1" << "2016-02-30" << log;
        QTest::newRow("day of another form") << "1" << "22.09.2016" << log;
    }

    void rejectedInput()
    {
        QFETCH(QString, device);
        QFETCH(QString, day);
        QFETCH(QByteArray, log);
        CountTestDb t;
        QSignalSpy progress(t.db(), &DataBaseConnector::currentProgressFile);
        QVERIFY(!t.db()->importLogFile(device, day, log));
        QCOMPARE(progress.size(), 0);
        QCOMPARE(t.counts(QStringLiteral("logs")), QString());
        QCOMPARE(t.counts(QStringLiteral("allYear")), QString());
    }

    void stopRequestWritesNothing()
    {
        CountTestDb t;
        QSignalSpy progress(t.db(), &DataBaseConnector::currentProgressFile);
        t.db()->cancel();
        QVERIFY(!t.db()->importLogFile(QStringLiteral("1"), QStringLiteral("2016-09-22"),
                                       "10:10 00001 00002\n@10:15\nEOF"));
        // The log is still read and its progress reported.
        QCOMPARE(progress.size(), 3);
        QCOMPARE(progress.last(), (QVariantList { 2, 3 }));
        t.db()->clearStopRequest();
        QCOMPARE(snapshot(t), kEmpty);
    }

    void recordsInDaylightSavingGapAreKept()
    {
        // Log times are wall-clock times: 02:10 of the spring change exists on the counter even
        // where the local clock skips it.
        const QByteArray oldTz = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
        CountTestDb t;
        const bool imported = t.db()->importLogFile(QStringLiteral("1"), QStringLiteral("2016-03-27"),
                                                    "02:10 00001 00002\n02:20 00003 00004\nEOF");
        const QString records = t.counts(QStringLiteral("logs"));
        const QString hours = t.counts(QStringLiteral("allHour"));
        qputenv("TZ", oldTz);
        tzset();

        QVERIFY(imported);
        QCOMPARE(records, QStringLiteral("1 2016-03-27T02:10:00 1 2|1 2016-03-27T02:20:00 3 4"));
        QCOMPARE(hours, QStringLiteral("1 2016-03-27T02 4 6"));
    }

    void expectedLogFileSize()
    {
        CountTestDb t;
        QCOMPARE(t.db()->expectedLogFileSize(QStringLiteral("1"), QStringLiteral("2016-09-22")), 0);

        QByteArray log;
        for (int minute = 10; minute <= 50; minute += 10)
            log += QStringLiteral("10:%1 00001 00001\n11:%1 00001 00001\n").arg(minute).toLatin1();
        log += "@11:15\nEOF";
        QVERIFY(t.db()->importLogFile(QStringLiteral("1"), QStringLiteral("2016-09-22"), log));
        // Neighbouring days and other devices are not counted.
        QVERIFY(t.db()->importLogFile(QStringLiteral("1"), QStringLiteral("2016-09-21"), "23:50 00001 00001\n#23:55\nEOF"));
        QVERIFY(t.db()->importLogFile(QStringLiteral("1"), QStringLiteral("2016-09-23"), "00:00 00001 00001\nEOF"));
        QVERIFY(t.db()->importLogFile(QStringLiteral("2"), QStringLiteral("2016-09-22"), "10:10 00001 00001\nEOF"));

        // 10 records and 1 block event: the file of 223 bytes on the server is stored whole.
        QCOMPARE(t.db()->expectedLogFileSize(QStringLiteral("1"), QStringLiteral("2016-09-22")), 187);
        QCOMPARE(t.db()->expectedLogFileSize(QStringLiteral("1"), QStringLiteral("2016-09-21")), 25);
        QCOMPARE(t.db()->expectedLogFileSize(QStringLiteral("1"), QStringLiteral("no day")), 0);
    }

    // Each roll-up reads the sensor's own rows through an index on sensor and time: its cost
    // does not grow with the number of sensors in the database.
    void rollUpsReadOnlyTheSensorsRows()
    {
        CountTestDb t;
        for (int device = 1; device <= 20; ++device)
            QVERIFY(t.db()->importLogFile(QString::number(device), QStringLiteral("2016-09-22"), "10:10 00001 00002\nEOF"));
        const QString device = QStringLiteral("7");
        const QString day = QStringLiteral("2016-09-23");
        const QList<QPair<SqlStatement, QString>> rollUps = {
            { t.db()->hourRollupStatements(device, day).value(0), QStringLiteral("sqlite_autoindex_logs_1") },
            { t.db()->dayRollupStatement(device, day), QStringLiteral("indexHourDevice") },
            { t.db()->monthRollupStatement(device, day), QStringLiteral("indexDayDevice") },
            { t.db()->yearRollupStatement(device, day), QStringLiteral("indexMonthDevice") },
        };
        for (const auto &rollUp : rollUps) {
            // Read on a connection of its own: the plan of a write is no read of the connector.
            QStringList plan;
            for (const QVariantList &step : DbTest::rows(Settings::instance()->databaseName(),
                                                         QStringLiteral("EXPLAIN QUERY PLAN ") + rollUp.first.text,
                                                         rollUp.first.values))
                plan << step.value(3).toString();
            const QString shown = rollUp.first.text + QLatin1Char('\n') + plan.join(QLatin1Char('\n'));
            QVERIFY2(!plan.filter(QStringLiteral("INDEX ") + rollUp.second + QLatin1Char(' ')).isEmpty(),
                     qPrintable(shown));
            // Both sums come from one pass over the rows.
            QVERIFY2(plan.filter(QStringLiteral("SEARCH ")).size() == 1, qPrintable(shown));
            for (const char *table : { "logs", "allHour", "allDay", "allMonth", "allYear" })
                QVERIFY2(plan.filter(QStringLiteral("SCAN ") + QLatin1String(table)).isEmpty(), qPrintable(shown));
        }
    }

    // What is stored of a subobject's days, read at once, is what expectedLogFileSize gives for
    // each of its sensors and each day of the range; days without anything stored are left out.
    void storedLogSizesOfASubobject_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("storedDays");
        QTest::newRow("one day") << "2016-09-22" << "2016-09-22" << 2;
        QTest::newRow("across a month") << "2016-09-21" << "2016-10-01" << 5;
        QTest::newRow("nothing stored") << "2016-09-24" << "2016-09-30" << 0;
        QTest::newRow("last before first") << "2016-09-23" << "2016-09-22" << 0;
        QTest::newRow("not a day") << "2016-09-22" << "22.09.2016" << 0;
    }

    void storedLogSizesOfASubobject()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, storedDays);
        CountTestDb t;
        // Sensors 101 and 102 of subobject 1; 103 of subobject 2 has the same days.
        QStringList ids;
        for (const auto &sensor : QList<QPair<QString, QString>> { { "1", "101" }, { "1", "102" }, { "2", "103" } }) {
            QVERIFY(t.db()->insertDevice(sensor.first, sensor.second, QStringLiteral("n"), 0, 0, 0, 0));
            ids << t.db()->entityId(DataBaseConnector::Device, sensor.second, sensor.first);
        }
        QByteArray dayLog;
        for (int minute = 10; minute <= 50; minute += 10)
            dayLog += QStringLiteral("10:%1 00001 00001\n11:%1 00001 00001\n").arg(minute).toLatin1();
        dayLog += "@11:15\n#11:15\nEOF";
        const QList<QPair<QString, QPair<QString, QByteArray>>> imports = {
            { ids.at(0), { "2016-09-21", "23:50 00001 00001\n#23:55\nEOF" } },
            { ids.at(0), { "2016-09-22", dayLog } },
            { ids.at(0), { "2016-09-23", "00:00 00001 00001\nEOF" } }, // the first key of its day
            { ids.at(0), { "2016-10-01", "@00:10\nEOF" } },             // block events only
            { ids.at(1), { "2016-09-22", "10:10 00001 00001\nEOF" } },
            { ids.at(2), { "2016-09-22", dayLog } },
            { ids.at(2), { "2016-09-25", dayLog } },
        };
        for (const auto &import : imports)
            t.db()->importLogFile(import.first, import.second.first, import.second.second);

        QHash<QPair<QString, QString>, qint64> expected;
        const QDate from = QDate::fromString(first, Qt::ISODate);
        const QDate to = QDate::fromString(last, Qt::ISODate);
        for (QDate date = from; from.isValid() && to.isValid() && date <= to; date = date.addDays(1)) {
            const QString day = date.toString(Qt::ISODate);
            for (const QString &id : ids.mid(0, 2)) {
                if (const int size = t.db()->expectedLogFileSize(id, day))
                    expected.insert({ id, day }, size);
            }
        }
        QCOMPARE(expected.size(), storedDays);
        QCOMPARE(t.db()->storedLogSizes(QStringLiteral("1"), first, last), expected);
    }

    // A file whose transaction is lost half-way (here a trigger rolls it back at its year
    // total) leaves nothing of it behind, and the next file on the same connection is stored
    // whole, also on an import connection, which keeps its statements from file to file.
    void failedFileLeavesNothingBehind_data()
    {
        QTest::addColumn<bool>("importConnection");
        QTest::newRow("connection of a batch") << false;
        QTest::newRow("import connection") << true;
    }

    void failedFileLeavesNothingBehind()
    {
        QFETCH(bool, importConnection);
        CountTestDb t;
        QVERIFY(t.exec(QStringLiteral("CREATE TRIGGER refuseSensor2 BEFORE INSERT ON allYear "
                                      "WHEN NEW.id_device = 2 BEGIN SELECT RAISE(ROLLBACK, 'refused'); END")));
        t.db()->setImportConnection(importConnection);
        const QByteArray log = "00:00 00001 00002\n10:10 00003 00004\n23:50 00005 00006\n@10:15\nEOF";
        QVERIFY(t.db()->importLogFile(QStringLiteral("1"), QStringLiteral("2016-09-22"), log));
        const QString stored = snapshot(t);

        QVERIFY(!t.db()->importLogFile(QStringLiteral("2"), QStringLiteral("2016-09-22"), log));
        QCOMPARE(snapshot(t), stored);

        QVERIFY(t.db()->importLogFile(QStringLiteral("1"), QStringLiteral("2016-09-23"), log));
        QVERIFY(t.db()->importLogFile(QStringLiteral("3"), QStringLiteral("2016-09-22"), log));
        verifyTotalsMatchRecords(t);
        QCOMPARE(t.rows(QStringLiteral("SELECT id_device, dateAndTime FROM blocks ORDER BY 1, 2")),
                 QStringLiteral("1 2016-09-22T10:15:00|1 2016-09-23T10:15:00|3 2016-09-22T10:15:00"));
    }

    void lastLogDateTime()
    {
        CountTestDb t;
        QCOMPARE(t.db()->lastLogDateTime(QStringLiteral("1")), QString());
        QVERIFY(t.db()->importLogFile(QStringLiteral("1"), QStringLiteral("2016-09-22"),
                                      "23:50 00001 00001\n10:00 00001 00001\nEOF"));
        QVERIFY(t.db()->importLogFile(QStringLiteral("1"), QStringLiteral("2016-09-21"), "23:59 00001 00001\nEOF"));
        QVERIFY(t.db()->importLogFile(QStringLiteral("2"), QStringLiteral("2016-09-23"), "10:00 00001 00001\nEOF"));
        QCOMPARE(t.db()->lastLogDateTime(QStringLiteral("1")), QStringLiteral("22.09.2016/23:50"));
    }
};

QTEST_GUILESS_MAIN(tst_LogImport)
#include "tst_logimport.moc"

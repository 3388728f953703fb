/*
 * Tests the CSV export, which writes files of counts per level and per period in code page 1251.
 * The row helpers (headerLine, formatLine, levelDirName, levelEntityId, buildRows) are checked
 * directly. Full runs go through runExport, which starts a manual or automatic export and waits
 * for its worker thread, using the scratch database set up by ExportTestDb and NorthFixture. Tests
 * steer runs through the settings singleton, an injected clock and direct-connected progress slots
 * that stop, tick or switch levels mid-run, then check the written files, progress counts and
 * signals. cleanup sets the time zone back to UTC and the date format back to code 3 after every
 * test.
 */
#include <QtTest>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSemaphore>

#include <signal.h>
#include <sys/resource.h>
#include <time.h>

#include "csvmanager.h"
#include "exporttestdb.h"
#include "language.h"
#include "textcodec.h"
#include "settings.h"

namespace {

// A missing file reads as the text <missing>, so a comparison fails with a readable value instead
// of an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// The CSV files below the export folder as "Level/name", sorted.
QStringList exportedFiles(const QString &root)
{
    QStringList result;
    // Only level folders directly below root are walked; sorting by name keeps the list stable,
    // e.g. "Company/2016-09-21.csv" before "Country/2016-09-21.csv".
    const QStringList levels = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &level : levels) {
        const QStringList files = QDir(root + QLatin1Char('/') + level)
                                      .entryList(QStringList(QStringLiteral("*.csv")), QDir::Files,
                                                 QDir::Name);
        for (const QString &file : files)
            result << level + QLatin1Char('/') + file;
    }
    return result;
}

QStringList lines(const QByteArray &bytes)
{
    // Decodes from code page 1251 and splits on line feeds; the empty piece after the final line
    // feed is dropped, so a header and two rows give three entries.
    QStringList result = TextCodec::fromCp1251(bytes).split(QLatin1Char('\n'));
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    // Built in local time, so the same arguments mean another instant after setTimeZone.
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Runs one export to its end in the worker thread.
void runExport(CSVManager &manager, bool manual)
{
    if (manual)
        manager.startManualExport();
    else
        manager.startExport();
    // Blocks until the worker thread has ended, so files and spies can be checked right after.
    manager.wait();
}

void setTimeZone(const QByteArray &zone)
{
    qputenv("TZ", zone);
    // tzset makes the C library read TZ again, so later local-time conversions use the new zone.
    tzset();
}

// The worked example of the file format: Север with Россия and Казахстан on 21 September 2016.
struct NorthFixture
{
    // Declared first, so its settings and scratch database exist before the constructor body adds
    // entities.
    ExportTestDb t;
    QString org, russia, kazakhstan;

    NorthFixture()
    {
        org = t.add(DataBaseConnector::Organization, QStringLiteral("Север"));
        russia = t.addCountryWithSensor(org, QStringLiteral("Россия"), QStringLiteral("001"));
        kazakhstan = t.addCountryWithSensor(org, QStringLiteral("Казахстан"), QStringLiteral("002"));
        const QDate day(2016, 9, 21);
        // Россия logs 125 in and 118 out at 12:00; Казахстан logs 31 and 30, then a block on at
        // 13:00 and a block off at 14:00.
        ok = t.addLog(russia, day, {ExportTestDb::record(12, 0, 125, 118)})
             && t.addLog(kazakhstan, day,
                         {ExportTestDb::record(12, 0, 31, 30), QStringLiteral("#13:00"),
                          QStringLiteral("@14:00")});
    }
    // false if either log import failed; each test checks it before going on.
    bool ok = false;
};

} // namespace

class tst_CsvManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void titlesAndHeaders();
    void lineFields_data();
    void lineFields();
    void lockAndCounts_data();
    void lockAndCounts();
    void slotsOfOnePeriod();
    void workedExampleByteForByte();
    void englishFile();
    void tenMinuteAndHourFiles();
    void entityWithoutUnlockedSensor();
    void fileNames_data();
    void fileNames();
    void progressOverThreeLevels();
    void stopInSecondPeriod();
    void stopWhileIdleThenTick();
    void tickDuringRun();
    void levelSwitchedOnDuringRun();
    void destroyedDuringRun();
    void noLevelSwitchedOn();
    void unwritableExportPath();
    void fileThatCannotBeWritten();
    void badPeriodCode_data();
    void badPeriodCode();
    void timerInterval_data();
    void timerInterval();
};

void tst_CsvManager::initTestCase()
{
    // fileThatCannotBeWritten lowers the file-size limit; with SIGXFSZ ignored, an oversized write
    // fails with an error instead of ending the process.
    signal(SIGXFSZ, SIG_IGN);
}

void tst_CsvManager::cleanup()
{
    // Set back after every test, because fileNames switches the zone and several tests change the
    // date format.
    setTimeZone("UTC");
    Settings::instance()->setExportDateFormat(3);
}

void tst_CsvManager::titlesAndHeaders()
{
    CSVManager m(Settings::instance());
    // The level 0 header names only the company; each deeper level adds one column, so level 5
    // lists six names. Every line ends with ';' and a line feed.
    QCOMPARE(m.headerLine(0), QStringLiteral("Компания;Дата;Вход;Выход;Среднее;Блокировка;\n"));
    QCOMPARE(m.headerLine(5),
             QStringLiteral("Компания;Страна;Регион;Город;Объект;Подобъект;Дата;Вход;Выход;"
                            "Среднее;Блокировка;\n"));
    // Levels outside 0 to 5 give an empty header.
    QCOMPARE(m.headerLine(-1), QString());
    QCOMPARE(m.headerLine(6), QString());
    // With no current rows, every index formats to an empty string.
    QCOMPARE(m.formatLine(0), QString());   // no rows

    for (int level = -1; level <= 6; ++level) {
        // Shifted by one so that index level+1 also covers -1 and 6, both of which are expected
        // empty.
        const QStringList dirs{QString(), QStringLiteral("Company"), QStringLiteral("Country"),
                               QStringLiteral("Region"), QStringLiteral("City"),
                               QStringLiteral("Object"), QStringLiteral("Subobject"), QString()};
        QCOMPARE(CSVManager::levelDirName(level), dirs.at(level + 1));
    }
    CsvExportRow region;
    region.setCompanyId(QStringLiteral("1"));
    region.setCountryId(QStringLiteral("2"));
    region.setRegionId(QStringLiteral("3"));
    // The id of the level's own column comes back: level 2 gives the region id "3", and level 3
    // gives empty because the row has no city id.
    QCOMPARE(CSVManager::levelEntityId(2, region), QStringLiteral("3"));
    QCOMPARE(CSVManager::levelEntityId(3, region), QString());
    QCOMPARE(CSVManager::levelEntityId(6, region), QString());
    QCOMPARE(CSVManager::levelEntityId(-1, region), QString());
}

void tst_CsvManager::lineFields_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("expected");

    // The row has ids up to the country, and its line has name fields up to the country, followed
    // by date, in, out, average and lock.
    QTest::newRow("plain") << "Север" << "Россия" << "Север;Россия;2016-09-21;5;4;5;---;\n";
    QTest::newRow("empty country name keeps its field")
        << "Север" << "" << "Север;;2016-09-21;5;4;5;---;\n";
    // A field holding ';', a quote or a line break is enclosed in quotes, with inner quotes
    // doubled.
    QTest::newRow("semicolon") << "Вход;1" << "Россия" << "\"Вход;1\";Россия;2016-09-21;5;4;5;---;\n";
    QTest::newRow("quote") << "a\"b" << "Россия" << "\"a\"\"b\";Россия;2016-09-21;5;4;5;---;\n";
    QTest::newRow("line break") << "a\nb" << "Россия" << "\"a\nb\";Россия;2016-09-21;5;4;5;---;\n";
    // A field starting with '=' or '-' gets a leading apostrophe and is not quoted.
    QTest::newRow("formula") << "=SUM(A1)" << "-x" << "'=SUM(A1);'-x;2016-09-21;5;4;5;---;\n";
    // The same references as the CSV report for what the code page lacks, in quoted fields.
    QTest::newRow("outside the code page") << "Кафе \u4e2d" << "\u049aазақстан"
                                           << "\"Кафе &#20013;\";\"&#1178;аза&#1179;стан\";2016-09-21;5;4;5;---;\n";
}

void tst_CsvManager::lineFields()
{
    QFETCH(QString, company);
    QFETCH(QString, country);
    QFETCH(QString, expected);

    CsvExportRow row;
    row.setCompanyName(company);
    row.setCompanyId(QStringLiteral("1"));
    row.setCountryName(country);
    row.setCountryId(QStringLiteral("2"));
    row.setDate(QStringLiteral("2016-09-21"));
    row.setInput(QStringLiteral("5"));
    row.setOutput(QStringLiteral("4"));
    row.setAverage(QStringLiteral("5"));
    row.setLock(QStringLiteral("---"));

    CSVManager m(Settings::instance());
    m.setCurrentRows({row});
    // Only index 0 exists; 1 and -1 are out of range and give empty strings.
    QCOMPARE(m.formatLine(0), expected);
    QCOMPARE(m.formatLine(1), QString());
    QCOMPARE(m.formatLine(-1), QString());
}

void tst_CsvManager::lockAndCounts_data()
{
    QTest::addColumn<QVector<double>>("in");
    QTest::addColumn<QVector<double>>("off");
    QTest::addColumn<QVector<double>>("on");
    QTest::addColumn<QString>("expected");   // input and lock of slot 0

    // The lock comes from slot 0 of the off and on series: neither gives ---, on gives Вкл., off
    // gives Выкл. and both give Вкл./Выкл.
    QTest::newRow("neither") << QVector<double>{3} << QVector<double>{0} << QVector<double>{0} << "3 ---";
    QTest::newRow("on only") << QVector<double>{3} << QVector<double>{0} << QVector<double>{1} << "3 Вкл.";
    QTest::newRow("off only") << QVector<double>{3} << QVector<double>{1} << QVector<double>{0} << "3 Выкл.";
    QTest::newRow("both") << QVector<double>{3} << QVector<double>{1} << QVector<double>{1} << "3 Вкл./Выкл.";
    // Empty series give --- for the count as well as for the lock.
    QTest::newRow("series empty") << QVector<double>{} << QVector<double>{} << QVector<double>{} << "--- ---";
    QTest::newRow("millions") << QVector<double>{12345678} << QVector<double>{} << QVector<double>{}
                              << "12345678 ---";
    // The count is rounded (2.5 prints as 3), while a lock flag counts only when it is exactly 1,
    // so off 2 and on 0.5 give ---.
    QTest::newRow("not exactly one") << QVector<double>{2.5} << QVector<double>{2} << QVector<double>{0.5}
                                     << "3 ---";
}

void tst_CsvManager::lockAndCounts()
{
    QFETCH(QVector<double>, in);
    QFETCH(QVector<double>, off);
    QFETCH(QVector<double>, on);
    QFETCH(QString, expected);

    CSVManager m(Settings::instance());
    const QDateTime day = at(2016, 9, 21);
    // The same series is passed as in, out and average, so the average must equal the input; 86340
    // s ends the range at 23:59, which makes one day and one row.
    const QList<CsvExportRow> rows =
        m.buildRows(CsvExportRow(), day, day.addSecs(86340), DataBaseConnector::Day, in, in, in, off, on);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).input() + QLatin1Char(' ') + rows.at(0).lock(), expected);
    QCOMPARE(rows.at(0).average(), rows.at(0).input());
    QCOMPARE(rows.at(0).date(), QStringLiteral("2016-09-21"));
}

void tst_CsvManager::slotsOfOnePeriod()
{
    CSVManager m(Settings::instance());
    CsvExportRow templ;
    templ.setCompanyName(QStringLiteral("Org"));
    templ.setCompanyId(QStringLiteral("7"));
    const QDateTime from = at(2016, 9, 21);
    const QDateTime to = from.addSecs(86340);
    const QVector<double> none;

    // Ten-minute slots from 00:00 to 23:59 give 144 rows; the series has two values, so slot 2
    // onward prints ---, and every row copies the template's company.
    QList<CsvExportRow> rows =
        m.buildRows(templ, from, to, DataBaseConnector::TenMinutes, {1, 2}, none, none, none, none);
    QCOMPARE(rows.size(), 144);
    QCOMPARE(rows.first().date(), QStringLiteral("2016-09-21_00:00"));
    QCOMPARE(rows.last().date(), QStringLiteral("2016-09-21_23:50"));
    QCOMPARE(rows.at(1).input(), QStringLiteral("2"));
    QCOMPARE(rows.at(2).input(), QStringLiteral("---"));
    QCOMPARE(rows.last().companyName(), QStringLiteral("Org"));

    // By hour there are 24 rows; month and year codes date the row as yyyy-MM and yyyy.
    rows = m.buildRows(templ, from, to, DataBaseConnector::Hour, none, none, none, none, none);
    QCOMPARE(rows.size(), 24);
    QCOMPARE(rows.last().date(), QStringLiteral("2016-09-21_23:00"));
    QCOMPARE(m.buildRows(templ, from, to, DataBaseConnector::Month, none, none, none, none, none)
                 .first().date(), QStringLiteral("2016-09"));
    QCOMPARE(m.buildRows(templ, from, to, DataBaseConnector::Year, none, none, none, none, none)
                 .first().date(), QStringLiteral("2016"));
    // Codes outside the export: days still step and are dated "invalid Data"; a code that
    // does not step yields nothing and ends.
    rows = m.buildRows(templ, from, to, DataBaseConnector::Days, none, none, none, none, none);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().date(), QStringLiteral("invalid Data"));
    // Codes 0 and 9 give no rows, and so does a range whose start lies after its end.
    QVERIFY(m.buildRows(templ, from, to, 0, none, none, none, none, none).isEmpty());
    QVERIFY(m.buildRows(templ, from, to, 9, none, none, none, none, none).isEmpty());
    QVERIFY(m.buildRows(templ, to, from, DataBaseConnector::Day, none, none, none, none, none).isEmpty());
}

void tst_CsvManager::workedExampleByteForByte()
{
    NorthFixture f;
    QVERIFY(f.ok);
    Settings *s = Settings::instance();
    // Only the country level is on, so the run writes one file per day into Country/.
    ExportTestDb::setLevel(1, true);
    s->setExportDateFormat(DataBaseConnector::Day);
    // The range starts and ends inside 21 September and still gives one whole-day file.
    s->setCsvDateFrom(at(2016, 9, 21, 10, 0));
    s->setCsvDateTo(at(2016, 9, 21, 18, 0));

    // An earlier file of the same name is replaced, not appended to.
    QVERIFY(QDir().mkpath(f.t.exportDir() + QStringLiteral("/Country")));
    {
        QFile old(f.t.exportDir() + QStringLiteral("/Country/2016-09-21.csv"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        // 500 bytes of x: if the export appended to this file, the size check below would fail.
        old.write(QByteArray(500, 'x'));
    }

    CSVManager m(s);
    QSignalSpy manual(&m, &CSVManager::finishExportManual);
    QSignalSpy finished(&m, &CSVManager::finishExport);
    QSignalSpy messages(&m, &CSVManager::serviceMessage);
    runExport(m, true);

    QCOMPARE(exportedFiles(f.t.exportDir()), QStringList{QStringLiteral("Country/2016-09-21.csv")});
    const QByteArray bytes = readAll(f.t.exportDir() + QStringLiteral("/Country/2016-09-21.csv"));
    // The average is (125+118)/2 = 121.5, printed as 122, and (31+30)/2 = 30.5, printed as 31;
    // Казахстан's block on and block off within the day show together.
    QCOMPARE(lines(bytes), QStringList({QStringLiteral("Компания;Страна;Дата;Вход;Выход;Среднее;Блокировка;"),
                                        QStringLiteral("Север;Россия;2016-09-21;125;118;122;---;"),
                                        QStringLiteral("Север;Казахстан;2016-09-21;31;30;31;Вкл./Выкл.;")}));
    // Size and checksum pin the exact bytes, including encoding and line endings, beyond what the
    // decoded lines show.
    QCOMPARE(bytes.size(), 141);
    QCOMPARE(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex(),
             QByteArray("afc62514ff3dba2eed3f9dffd1fac2a1"));
    // A successful manual run emits each finish signal once, sends no service message and clears
    // the manual request.
    QCOMPARE(manual.count(), 1);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(messages.count(), 0);
    QVERIFY(!m.isManualRequested());
}

void tst_CsvManager::englishFile()
{
    NorthFixture f;
    QVERIFY(f.ok);
    Settings *s = Settings::instance();
    ExportTestDb::setLevel(1, true);
    s->setCsvDateFrom(at(2016, 9, 21));
    s->setCsvDateTo(at(2016, 9, 21));

    // Language 0 turns headers and lock texts into English, while names from the database stay as
    // stored; the instance is destroyed after the run so later tests get the Russian texts again.
    Language::createInstance();
    Language::instance()->setLanguage(0);
    CSVManager m(s);
    QCOMPARE(m.headerLine(5), QStringLiteral("Company;Country;Region;City;Object;Subobject;Date;In;Out;"
                                             "Average;Blocking;\n"));
    runExport(m, true);
    Language::destroyInstance();

    QCOMPARE(lines(readAll(f.t.exportDir() + QStringLiteral("/Country/2016-09-21.csv"))),
             QStringList({QStringLiteral("Company;Country;Date;In;Out;Average;Blocking;"),
                          QStringLiteral("Север;Россия;2016-09-21;125;118;122;---;"),
                          QStringLiteral("Север;Казахстан;2016-09-21;31;30;31;Switch on/Switch off;")}));
}

void tst_CsvManager::tenMinuteAndHourFiles()
{
    NorthFixture f;
    QVERIFY(f.ok);
    // Россия's records run to 23:50, Казахстан's end at 12:00 (block events at 13:00, 14:00).
    QVERIFY(f.t.addLog(f.russia, QDate(2016, 9, 21), {ExportTestDb::record(23, 50, 7, 6)}));
    Settings *s = Settings::instance();
    ExportTestDb::setLevel(1, true);
    // The ten-minute code writes a _min file; a range ending at 23:00 still gives all 144 slots of
    // the day for each country.
    s->setExportDateFormat(DataBaseConnector::TenMinutes);
    s->setCsvDateFrom(at(2016, 9, 21));
    s->setCsvDateTo(at(2016, 9, 21, 23, 0));

    CSVManager m(s);
    runExport(m, true);
    QStringList min = lines(readAll(f.t.exportDir() + QStringLiteral("/Country/2016-09-21_min.csv")));
    // One header, then 144 rows per country, Россия first.
    QCOMPARE(min.size(), 1 + 2 * 144);
    // A slot with no record before a sensor's last record prints 0, while slots after its last
    // record print ---, as Казахстан's rows from 12:10 show.
    QCOMPARE(min.at(1), QStringLiteral("Север;Россия;2016-09-21_00:00;0;0;0;---;"));
    QCOMPARE(min.at(1 + 72), QStringLiteral("Север;Россия;2016-09-21_12:00;125;118;122;---;"));
    QCOMPARE(min.at(144), QStringLiteral("Север;Россия;2016-09-21_23:50;7;6;7;---;"));
    QCOMPARE(min.at(145 + 72), QStringLiteral("Север;Казахстан;2016-09-21_12:00;31;30;31;---;"));
    QCOMPARE(min.at(145 + 73), QStringLiteral("Север;Казахстан;2016-09-21_12:10;---;---;---;---;"));
    // Row 145 is Казахстан's first; slot 78 is 13:00 with the block on and slot 84 is 14:00 with
    // the block off, while its counts stay --- there.
    QCOMPARE(min.at(145 + 78), QStringLiteral("Север;Казахстан;2016-09-21_13:00;---;---;---;Вкл.;"));
    QCOMPARE(min.at(145 + 84), QStringLiteral("Север;Казахстан;2016-09-21_14:00;---;---;---;Выкл.;"));
    QCOMPARE(min.last(), QStringLiteral("Север;Казахстан;2016-09-21_23:50;---;---;---;---;"));

    // The same manager, run again with the hourly code, writes a _hour file next to the ten-minute
    // one.
    s->setExportDateFormat(DataBaseConnector::Hour);
    runExport(m, true);
    const QStringList hour = lines(readAll(f.t.exportDir() + QStringLiteral("/Country/2016-09-21_hour.csv")));
    QCOMPARE(hour.size(), 1 + 2 * 24);
    // The record of 12:00 closes the hour from 11:00.
    QCOMPARE(hour.at(12), QStringLiteral("Север;Россия;2016-09-21_11:00;125;118;122;---;"));
    // The 23:50 record falls in the last hour row, 23:00.
    QCOMPARE(hour.at(24), QStringLiteral("Север;Россия;2016-09-21_23:00;7;6;7;---;"));
    // Row 25 is Казахстан's first hourly row, so 25+13 is 13:00, where the block on shows.
    QCOMPARE(hour.at(25 + 13), QStringLiteral("Север;Казахстан;2016-09-21_13:00;---;---;---;Вкл.;"));
}

void tst_CsvManager::entityWithoutUnlockedSensor()
{
    NorthFixture f;
    QVERIFY(f.ok);
    // With its only sensor locked, Казахстан still gets a row, but every count and the lock print
    // ---.
    QVERIFY(f.t.db->setDeviceStateLock(f.kazakhstan, true));
    Settings *s = Settings::instance();
    ExportTestDb::setLevel(1, true);
    s->setCsvDateFrom(at(2016, 9, 21));
    s->setCsvDateTo(at(2016, 9, 21));

    CSVManager m(s);
    runExport(m, true);
    QCOMPARE(lines(readAll(f.t.exportDir() + QStringLiteral("/Country/2016-09-21.csv"))).at(2),
             QStringLiteral("Север;Казахстан;2016-09-21;---;---;---;---;"));
}

void tst_CsvManager::fileNames_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QDateTime>("from");   // manual start, or "now" of an automatic run
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QStringList>("files");

    // Each row runs in UTC and again in a zone whose clocks jump over midnight, so stepping days
    // must not depend on every day having a 00:00.
    for (const QByteArray &zone : {QByteArray("UTC"), QByteArray("America/Asuncion")}) {
        const auto row = [&zone](const char *name) -> QTestData & {
            return QTest::newRow((zone + ": " + name).constData()) << zone;
        };
        // An automatic run writes the period before "now" and the period of "now": at 00:05 on 1
        // October, that is 30 September and 1 October.
        row("auto day after midnight") << 3 << false << at(2016, 10, 1, 0, 5) << QDateTime()
            << QStringList{"Country/2016-09-30.csv", "Country/2016-10-01.csv"};
        // In Asunción the clocks jumped from 2 October 2016 00:00 to 01:00.
        row("auto day after a day without midnight") << 3 << false << at(2016, 10, 3, 0, 5) << QDateTime()
            << QStringList{"Country/2016-10-02.csv", "Country/2016-10-03.csv"};
        row("auto ten minutes") << 1 << false << at(2016, 9, 21, 13, 0) << QDateTime()
            << QStringList{"Country/2016-09-20_min.csv", "Country/2016-09-21_min.csv"};
        row("auto hours") << 2 << false << at(2016, 9, 21, 13, 0) << QDateTime()
            << QStringList{"Country/2016-09-20_hour.csv", "Country/2016-09-21_hour.csv"};
        // Stepping back one month from 31 March gives February's file, not a second March file.
        row("auto month on the 31st after a 30-day month") << 6 << false << at(2016, 3, 31, 9, 0) << QDateTime()
            << QStringList{"Country/2016-02.csv", "Country/2016-03.csv"};
        row("auto year on 29 February") << 7 << false << at(2016, 2, 29, 9, 0) << QDateTime()
            << QStringList{"Country/2015.csv", "Country/2016.csv"};
        // A manual run writes every period that from..to touches, whatever the times of day: 21 to
        // 23 September gives three days.
        row("manual morning to evening two days later") << 3 << true << at(2016, 9, 21, 9, 0)
            << at(2016, 9, 23, 20, 0)
            << QStringList{"Country/2016-09-21.csv", "Country/2016-09-22.csv", "Country/2016-09-23.csv"};
        row("manual over the missing midnight") << 3 << true << at(2016, 10, 1, 9, 0)
            << at(2016, 10, 3, 9, 0)
            << QStringList{"Country/2016-10-01.csv", "Country/2016-10-02.csv", "Country/2016-10-03.csv"};
        row("manual months: the third is not reached") << 6 << true << at(2016, 1, 15, 9, 0)
            << at(2016, 3, 10, 9, 0) << QStringList{"Country/2016-01.csv", "Country/2016-02.csv"};
        // An end earlier on the same day still writes that day; an end on an earlier day writes
        // nothing.
        row("manual end before the start time, same day") << 3 << true << at(2016, 9, 21, 18, 0)
            << at(2016, 9, 21, 9, 0) << QStringList{"Country/2016-09-21.csv"};
        row("manual end before the start's day") << 3 << true << at(2016, 9, 21, 18, 0)
            << at(2016, 9, 20, 23, 0) << QStringList{};
    }
}

void tst_CsvManager::fileNames()
{
    QFETCH(QByteArray, zone);
    QFETCH(int, code);
    QFETCH(bool, manual);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QStringList, files);

    setTimeZone(zone);
    // Dates of the table are read as local times of the zone in force.
    from = QDateTime(from.date(), from.time());
    if (to.isValid())
        to = QDateTime(to.date(), to.time());

    NorthFixture f;
    QVERIFY(f.ok);
    Settings *s = Settings::instance();
    ExportTestDb::setLevel(1, true);
    s->setExportDateFormat(code);
    s->setCsvDateFrom(from);
    s->setCsvDateTo(to);

    CSVManager m(s);
    // The injected clock makes "now" equal to from, so automatic runs pick their periods from the
    // table's value.
    m.setClock([from]() { return from; });
    QSignalSpy range(&m, &CSVManager::rangeProgressBar);
    QSignalSpy finished(&m, &CSVManager::finishExport);
    runExport(m, manual);

    QCOMPARE(exportedFiles(f.t.exportDir()), files);
    QCOMPARE(range.count(), 1);
    // The range end is files × 2 countries × 5 steps per entity and period; three files give 30.
    QCOMPARE(range.at(0).at(1).toInt(), files.size() * 2 * 5);
    QCOMPARE(finished.count(), 1);
}

void tst_CsvManager::progressOverThreeLevels()
{
    ExportTestDb t;
    // Levels 0, 1 and 2 with 2, 5 and 10 entities; level 3 switched off.
    QStringList orgs, countries;
    for (int i = 0; i < 2; ++i)
        orgs << t.add(DataBaseConnector::Organization, QStringLiteral("Org %1").arg(i));
    for (int i = 0; i < 5; ++i)
        countries << t.add(DataBaseConnector::Country, QStringLiteral("C %1").arg(i), orgs.at(i % 2));
    for (int i = 0; i < 10; ++i)
        QVERIFY(!t.add(DataBaseConnector::Region, QStringLiteral("R %1").arg(i), countries.at(i % 5)).isEmpty());
    // The city exists, but level 3 is off, so it adds neither files nor steps.
    QVERIFY(!t.add(DataBaseConnector::City, QStringLiteral("City"), t.db->entityId(DataBaseConnector::Region, QStringLiteral("R 0"), countries.at(0))).isEmpty());
    for (int level = 0; level < 3; ++level)
        ExportTestDb::setLevel(level, true);

    CSVManager m(Settings::instance());
    m.setClock([]() { return at(2016, 9, 21, 13, 0); });
    QSignalSpy range(&m, &CSVManager::rangeProgressBar);
    QSignalSpy progress(&m, &CSVManager::currentProgress);
    runExport(m, false);

    // Emitted once per exported level, each time with the total over all three levels: (2+5+10)
    // entities × 2 periods × 5 steps = 170.
    QCOMPARE(range.count(), 3);
    for (const QList<QVariant> &args : range)
        QCOMPARE(args, QList<QVariant>({0, 170}));
    // Progress runs from 0 to 170 in steps of one across the levels, so there are 171 emissions.
    QCOMPARE(progress.count(), 171);
    for (int i = 0; i <= 170; ++i)
        QCOMPARE(progress.at(i).at(0).toInt(), i);
    // Two automatic periods for each of three levels make six files.
    QCOMPARE(exportedFiles(t.exportDir()).size(), 6);
}

void tst_CsvManager::stopInSecondPeriod()
{
    NorthFixture f;
    QVERIFY(f.ok);
    Settings *s = Settings::instance();
    ExportTestDb::setLevel(0, true);
    ExportTestDb::setLevel(1, true);
    s->setCsvDateFrom(at(2016, 9, 21));
    s->setCsvDateTo(at(2016, 9, 23));

    CSVManager m(s);
    // The stop arrives during the second query of the second period of level 0 (steps 1..5
    // are the first period).
    connect(&m, &CSVManager::currentProgress, &m, [&m](int value) {
        if (value == 7)
            m.stopExport();
    }, Qt::DirectConnection);
    QSignalSpy progress(&m, &CSVManager::currentProgress);
    QSignalSpy manual(&m, &CSVManager::finishExportManual);
    QSignalSpy finished(&m, &CSVManager::finishExport);
    runExport(m, true);

    // Only the first period's file exists; the period that was stopped writes none.
    QCOMPARE(exportedFiles(f.t.exportDir()), QStringList{QStringLiteral("Company/2016-09-21.csv")});
    // The steps of the row in hand are still counted; level 1 is not begun.
    QCOMPARE(progress.last().at(0).toInt(), 10);
    // A stopped manual run still emits both finish signals once and leaves the stop flag set.
    QCOMPARE(manual.count(), 1);
    QCOMPARE(finished.count(), 1);
    QVERIFY(m.isStopRequested());
}

void tst_CsvManager::stopWhileIdleThenTick()
{
    NorthFixture f;
    QVERIFY(f.ok);
    Settings *s = Settings::instance();
    ExportTestDb::setLevel(1, true);
    // With export enabled, the constructor already starts the timer.
    s->setExportEnable(true);

    CSVManager m(s);
    m.setClock([]() { return at(2016, 9, 21, 13, 0); });
    QVERIFY(m.isTimerActive());
    // A stop while idle must not block the next tick, which exports and clears the flag.
    m.stopExport();
    QSignalSpy finished(&m, &CSVManager::finishExport);
    QSignalSpy manual(&m, &CSVManager::finishExportManual);
    // The timer's own tick, without waiting an hour for it.
    auto *timer = m.findChild<QTimer *>();
    QVERIFY(timer);
    // Single-shot with zero delay, it fires once on the next pass of the event loop, which
    // QTRY_COMPARE keeps spinning until the finish arrives.
    timer->setSingleShot(true);
    timer->start(0);
    QTRY_COMPARE(finished.count(), 1);
    // Makes sure the worker thread has ended before the files are listed.
    m.wait();
    QCOMPARE(exportedFiles(f.t.exportDir()),
             QStringList({QStringLiteral("Country/2016-09-20.csv"), QStringLiteral("Country/2016-09-21.csv")}));
    QCOMPARE(manual.count(), 0);
    QVERIFY(!m.isStopRequested());
}

void tst_CsvManager::tickDuringRun()
{
    NorthFixture f;
    QVERIFY(f.ok);
    ExportTestDb::setLevel(1, true);

    CSVManager m(Settings::instance());
    m.setClock([]() { return at(2016, 9, 21, 13, 0); });
    bool busyDuringRun = false;
    // During the run a stop, then a tick: the tick starts nothing and keeps the stop.
    connect(&m, &CSVManager::currentProgress, &m, [&](int value) {
        if (value == 1) {
            // The direct connection runs this in the thread that emits progress, so it reads the
            // state during the run.
            busyDuringRun = m.isExporting();
            m.stopExport();
            m.startExport();
        }
    }, Qt::DirectConnection);
    QSignalSpy finished(&m, &CSVManager::finishExport);
    runExport(m, false);
    // The stop wins: no file is written, one finish is emitted, and the thread has ended after
    // wait.
    QVERIFY(busyDuringRun);
    QVERIFY(m.isStopRequested());
    QCOMPARE(finished.count(), 1);
    QVERIFY(exportedFiles(f.t.exportDir()).isEmpty());
    QVERIFY(!m.isRunning());
}

void tst_CsvManager::levelSwitchedOnDuringRun()
{
    NorthFixture f;
    QVERIFY(f.ok);
    ExportTestDb::setLevel(0, true);
    CSVManager m(Settings::instance());
    m.setClock([]() { return at(2016, 9, 21, 13, 0); });
    // The country level is switched on while the company level is being exported.
    connect(&m, &CSVManager::currentProgress, &m, [](int value) {
        if (value == 1)
            ExportTestDb::setLevel(1, true);
    }, Qt::DirectConnection);
    QSignalSpy messages(&m, &CSVManager::serviceMessage);
    runExport(m, false);
    // A level switched on mid-run is still exported in the same run, after Company, without any
    // message.
    QCOMPARE(messages.count(), 0);
    QCOMPARE(exportedFiles(f.t.exportDir()),
             QStringList({"Company/2016-09-20.csv", "Company/2016-09-21.csv",
                          "Country/2016-09-20.csv", "Country/2016-09-21.csv"}));
}

void tst_CsvManager::destroyedDuringRun()
{
    NorthFixture f;
    QVERIFY(f.ok);
    ExportTestDb::setLevel(1, true);
    Settings::instance()->setCsvDateFrom(at(2016, 1, 1));
    Settings::instance()->setCsvDateTo(at(2016, 12, 31));
    int finishes = 0;
    {
        CSVManager m(Settings::instance());
        QSemaphore started;
        connect(&m, &CSVManager::currentProgress, &m, [&started](int value) {
            if (value == 1)
                started.release();
        }, Qt::DirectConnection);
        connect(&m, &CSVManager::finishExport, &m, [&finishes]() { ++finishes; }, Qt::DirectConnection);
        m.startManualExport();
        // Blocks until the first progress step, so the manager is destroyed while a year of daily
        // files is under way.
        started.acquire();
    }   // destroyed while the run is under way
    // One finishExport even though the manager was destroyed; fewer than 366 files for 2016 show
    // the run ended early.
    QCOMPARE(finishes, 1);
    QVERIFY(exportedFiles(f.t.exportDir()).size() < 366);
}

void tst_CsvManager::noLevelSwitchedOn()
{
    NorthFixture f;
    QVERIFY(f.ok);
    CSVManager m(Settings::instance());
    QSignalSpy finished(&m, &CSVManager::finishExport);
    QSignalSpy manual(&m, &CSVManager::finishExportManual);
    QSignalSpy messages(&m, &CSVManager::serviceMessage);
    QSignalSpy progress(&m, &CSVManager::currentProgress);
    runExport(m, true);
    // With every level off, the export folder is not created, no progress is emitted and
    // finishExportManual is not sent.
    QVERIFY(!QFileInfo::exists(f.t.exportDir()));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(manual.count(), 0);
    QCOMPARE(messages.count(), 0);
    QCOMPARE(progress.count(), 0);
    QVERIFY(!m.isManualRequested());
}

void tst_CsvManager::unwritableExportPath()
{
    NorthFixture f;
    QVERIFY(f.ok);
    // A path through a plain file can be made by nobody, whatever the rights.
    QFile blocker(f.t.path(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Settings *s = Settings::instance();
    s->setExportPath(blocker.fileName() + QStringLiteral("/export/"));
    ExportTestDb::setLevel(1, true);
    // Country and Object are both on, yet the single message names only Country.
    ExportTestDb::setLevel(4, true);

    CSVManager m(s);
    QSignalSpy finished(&m, &CSVManager::finishExport);
    QSignalSpy manual(&m, &CSVManager::finishExportManual);
    QSignalSpy messages(&m, &CSVManager::serviceMessage);
    runExport(m, true);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).toString(),
             QStringLiteral("Невозможно создать каталог ") + blocker.fileName() + QStringLiteral("/export/Country"));
    // The second argument of the message is DataManager::ErrorMessage.
    QCOMPARE(messages.at(0).at(1).value<DataManager::ViewMessage>(), DataManager::ErrorMessage);
    QCOMPARE(finished.count(), 1);
    // A failed manual run emits finishExport but not finishExportManual.
    QCOMPARE(manual.count(), 0);
    QVERIFY(!m.isManualRequested());
    QVERIFY(!m.isExporting());
}

void tst_CsvManager::fileThatCannotBeWritten()
{
    NorthFixture f;
    QVERIFY(f.ok);
    // A country whose name makes its file larger than this process may write (a full disk);
    // the company's files stay small.
    const QString huge(6000, QLatin1Char('z'));
    QVERIFY(!f.t.addCountryWithSensor(f.org, huge, QStringLiteral("003")).isEmpty());
    Settings *s = Settings::instance();
    ExportTestDb::setLevel(0, true);
    ExportTestDb::setLevel(1, true);
    s->setCsvDateFrom(at(2016, 9, 21));
    s->setCsvDateTo(at(2016, 9, 23));

    // An earlier country file stays as it was; a directory where a company file belongs
    // cannot be opened as a file.
    const QString country = f.t.exportDir() + QStringLiteral("/Country/");
    const QString company = f.t.exportDir() + QStringLiteral("/Company/");
    // A folder with the name of the 23rd's company file.
    QVERIFY(QDir().mkpath(company + QStringLiteral("2016-09-23.csv")));
    QVERIFY(QDir().mkpath(country));
    {
        QFile old(country + QStringLiteral("2016-09-22.csv"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old content\n");
    }

    CSVManager m(s);
    QSignalSpy messages(&m, &CSVManager::serviceMessage);
    QSignalSpy finished(&m, &CSVManager::finishExport);
    QSignalSpy manual(&m, &CSVManager::finishExportManual);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // 4096 bytes: the company files fit, while a country file with a 6000-character name does not.
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    runExport(m, true);
    // Restored right after the run, so later tests write normally.
    setrlimit(RLIMIT_FSIZE, &saved);

    QStringList texts;
    for (const QList<QVariant> &args : messages)
        texts << args.at(0).toString();
    // Messages follow the order of writing: the company file of the 23rd first, then each country
    // day, the 21st and 23rd included.
    QCOMPARE(texts, QStringList({QStringLiteral("Невозможно сохранить файл ") + company + QStringLiteral("2016-09-23.csv"),
                                 QStringLiteral("Невозможно сохранить файл ") + country + QStringLiteral("2016-09-21.csv"),
                                 QStringLiteral("Невозможно сохранить файл ") + country + QStringLiteral("2016-09-22.csv"),
                                 QStringLiteral("Невозможно сохранить файл ") + country + QStringLiteral("2016-09-23.csv")}));
    // A failed write leaves the older file untouched and leaves no new partial file behind.
    QCOMPARE(readAll(country + QStringLiteral("2016-09-22.csv")), QByteArray("old content\n"));
    QCOMPARE(QDir(country).entryList(QDir::Files), QStringList{QStringLiteral("2016-09-22.csv")});
    // Company files of the 21st and 22nd are still written around the failing 23rd.
    QCOMPARE(QDir(company).entryList(QDir::Files),
             QStringList({QStringLiteral("2016-09-21.csv"), QStringLiteral("2016-09-22.csv")}));
    // A manual export with failures does not announce its completion over its errors.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(manual.count(), 0);
    QVERIFY(!m.isManualRequested());
}

void tst_CsvManager::badPeriodCode_data()
{
    QTest::addColumn<int>("code");
    // For each of these codes an automatic run writes no file but still finishes once.
    QTest::newRow("0") << 0;
    QTest::newRow("4 days") << 4;
    QTest::newRow("5 week") << 5;
    QTest::newRow("42") << 42;
}

void tst_CsvManager::badPeriodCode()
{
    QFETCH(int, code);
    NorthFixture f;
    QVERIFY(f.ok);
    Settings *s = Settings::instance();
    ExportTestDb::setLevel(1, true);
    s->setExportDateFormat(code);

    CSVManager m(s);
    m.setClock([]() { return at(2016, 9, 21, 13, 0); });
    QSignalSpy finished(&m, &CSVManager::finishExport);
    runExport(m, false);
    QVERIFY(exportedFiles(f.t.exportDir()).isEmpty());
    QCOMPARE(finished.count(), 1);
}

void tst_CsvManager::timerInterval_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("interval");   // -1: stopped

    // The interval is minutes × 60000 ms, e.g. 60 gives 3600000; zero and negative values fall
    // back to one minute, and 40000 minutes, which would pass the int range, is clamped to its
    // maximum.
    QTest::newRow("off") << false << 60 << -1;
    QTest::newRow("hour") << true << 60 << 3600000;
    QTest::newRow("longest on the page") << true << 720 << 43200000;
    QTest::newRow("zero") << true << 0 << 60000;
    QTest::newRow("negative") << true << -5 << 60000;
    QTest::newRow("beyond a timer") << true << 40000 << std::numeric_limits<int>::max();
}

void tst_CsvManager::timerInterval()
{
    QFETCH(bool, enabled);
    QFETCH(int, minutes);
    QFETCH(int, interval);

    Settings *s = Settings::instance();
    // The constructor sees the opposite enable state, so resetTimer must switch the timer in
    // either direction.
    s->setExportEnable(!enabled);
    s->setExportUploadInterval(10);
    CSVManager m(s);
    QCOMPARE(m.isTimerActive(), !enabled);

    s->setExportEnable(enabled);
    s->setExportUploadInterval(minutes);
    m.resetTimer();
    QCOMPARE(m.isTimerActive(), enabled);
    if (enabled)
        QCOMPARE(m.timerInterval(), interval);
    // Switched off so the timer setting does not carry into later tests.
    s->setExportEnable(false);
}

QTEST_GUILESS_MAIN(tst_CsvManager)
#include "tst_csvmanager.moc"

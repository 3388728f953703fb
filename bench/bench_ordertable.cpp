// The order table over a year of data: one worker pass (extractData to hideProgressBar) and the
// GUI thread's share (appending the rows that arrive, then the heat-map colouring), for
//   - a day table of many objects (one sensor each) over the 366 days of 2016, daily cash and
//     checks entered for every object and day;
//   - a 10-minute table of ten sensors over January 2016.
// Beside them, the bare SQL that reads the same totals (one grouped statement per table).
// Then the real main window fills its table tab with the day table of the first 50 objects over
// 365 days (2016-01-01 to 2016-12-30), until the rows are in, coloured and sized, beside one
// prepared grouped statement per object that reads the same counts, cash and checks. The day
// pass and the window are timed three times each; the median comes first, the range after it.
//
//   bench_ordertable [objects=100] [directory] [all|window]
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise, with its settings in a
// scratch home.

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "dataextractor.h"
#include "datamanager.h"
#include "mainwindow.h"
#include "metatypes.h"
#include "ordertable.h"
#include "ordertablemodel.h"
#include "reportsaver.h"
#include "sortfilterproxymodel.h"
#include "settings.h"

namespace {

using DB = DataBaseConnector;

// One subobject with one sensor below each object, a year of 10-minute records per sensor
// with their hour, day, month and year totals, and daily cash and checks per object.
bool populate(DB &db, const QString &city, int objects)
{
    // Every row of the fixture is queued here and handed to executeQueries in one call at the end,
    // so the build is timed as one job in main.
    SqlStatementList statements;
    // Object i, its subobject and its sensor all get id i. The later joins of cashday and
    // sumcheckday on id_device rely on this, as does the bare per-object statement.
    for (int i = 1; i <= objects; ++i) {
        statements << SqlStatement(QStringLiteral("INSERT INTO mainObject (id_mainObject, id_city, name) "
                                                  "VALUES (?, ?, ?)"),
                                   { i, city.toLongLong(), QStringLiteral("Object %1").arg(i) })
                   << SqlStatement(QStringLiteral("INSERT INTO object (id_object, id_mainObject, name) "
                                                  "VALUES (?, ?, 'Entrance')"),
                                   { i, i })
                   << SqlStatement(QStringLiteral("INSERT INTO %1 (id_device, id_object, name, address, "
                                                  "direction, download_name, battery, temperature, "
                                                  "radio_power, monitoring, firmware_version, frequence, "
                                                  "sensitivity, detection_type) "
                                                  "VALUES (?, ?, ?, ?, 2, 0, 0, 0, 0, 0, 0, 0, 400, 0)")
                                       .arg(db.deviceTableName()),
                                   { i, i, QStringLiteral("Door %1").arg(i), QString::number(i) });
    }
    // n runs from 1 to 52,704 (366 × 144), so sensor records fall every 600 s from
    // 2016-01-01T00:10:00. The last one is 52,704 × 600 s = 366 days later, 2017-01-01T00:00:00.
    // Each roll-up then sums the one before it by a shorter prefix of the text date: 13 characters
    // for the hour, 10 for the day, 7 for the month, 4 for the year.
    statements
        << SqlStatement(QStringLiteral(
               "WITH RECURSIVE s(id) AS (SELECT 1 UNION ALL SELECT id + 1 FROM s WHERE id < ?), "
               "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 52704) "
               "INSERT INTO logs (id_device, dateAndTime, inCounter, outCounter) "
               "SELECT id, strftime('%Y-%m-%dT%H:%M:%S', '2016-01-01', '+' || (i * 600) || ' seconds'), "
               "(id * 7 + i) % 23, (id * 5 + i) % 19 FROM s, n"),
                        { objects })
        << SqlStatement(QStringLiteral(
               "INSERT INTO allHour (id_device, dateAndTime, inCounter, outCounter) "
               "SELECT id_device, substr(dateAndTime, 1, 13), SUM(inCounter), SUM(outCounter) FROM logs "
               "GROUP BY id_device, substr(dateAndTime, 1, 13)"))
        << SqlStatement(QStringLiteral(
               "INSERT INTO allDay (id_device, dateAndTime, inCounter, outCounter) "
               "SELECT id_device, substr(dateAndTime, 1, 10), SUM(inCounter), SUM(outCounter) FROM allHour "
               "GROUP BY id_device, substr(dateAndTime, 1, 10)"))
        << SqlStatement(QStringLiteral(
               "INSERT INTO allMonth (id_device, dateAndTime, inCounter, outCounter) "
               "SELECT id_device, substr(dateAndTime, 1, 7), SUM(inCounter), SUM(outCounter) FROM allDay "
               "GROUP BY id_device, substr(dateAndTime, 1, 7)"))
        << SqlStatement(QStringLiteral(
               "INSERT INTO allYear (id_device, dateAndTime, inCounter, outCounter) "
               "SELECT id_device, substr(dateAndTime, 1, 4), SUM(inCounter), SUM(outCounter) FROM allMonth "
               "GROUP BY id_device, substr(dateAndTime, 1, 4)"))
        << SqlStatement(QStringLiteral(
               "INSERT INTO cashday (id_mainobject, dateAndTime, cash) "
               "SELECT id_device, dateAndTime, inCounter * 37.5 FROM allDay"))
        << SqlStatement(QStringLiteral(
               "INSERT INTO sumcheckday (id_mainobject, dateAndTime, sum) "
               "SELECT id_device, dateAndTime, inCounter / 4 FROM allDay"))
        << SqlStatement(QStringLiteral("INSERT INTO square (id_mainobject, square) "
                                       "SELECT id_mainObject, 120 FROM mainObject"))
        << SqlStatement(QStringLiteral("INSERT INTO countEmployee (id_mainobject, countEmployee) "
                                       "SELECT id_mainObject, 6 FROM mainObject"));
    // The result of executeQueries is the only success signal; main stops on false.
    return db.executeQueries(statements);
}

// Timings of one runTable pass in milliseconds, plus the row count the model holds when it ends.
struct PassFigures
{
    double passMs = 0;      // extractData to hideProgressBar
    double workerMs = 0;    // extractData to the worker's emission of hideProgressBar
    double appendMs = 0;    // GUI time spent in addEntityInfo
    double colourMs = 0;    // updateColors
    // Read from the model after colouring, so it counts rows actually appended, not rows the
    // worker produced.
    int rows = 0;
};

// Resets the table, runs one worker pass, and spins a local event loop until the queued end signal
// arrives. Rows and the end are posted from the worker's thread to receivers in this thread, so
// they are delivered in posting order. Every row batch is therefore appended before the loop
// quits, and passMs includes the GUI's appends.
PassFigures runTable(DataExtractor &worker, OrderTable &table, DB::EntityType level,
                     const QList<EntityInfo> &entities, DB::DateFormat format, const QDateTime &from,
                     const QDateTime &to)
{
    PassFigures f;
    // The model's level, dates and formats are set before the pass starts, so every appended batch
    // is read against this pass's settings rather than the previous one's.
    table.clear();
    table.orderModel()->setEntityType(level);
    table.orderModel()->setDateFrom(from);
    table.orderModel()->setDateTo(to);
    table.orderModel()->setDisplayDateFormat(format);
    table.orderModel()->setCashMode(0);
    table.orderModel()->setDateFormat(format);

    // append is restarted for each batch, and appendNs sums only the time inside addEntityInfo,
    // not the waiting between batches.
    QEventLoop loop;
    QElapsedTimer append;
    qint64 appendNs = 0;
    auto rowsConnection = QObject::connect(&worker, &DataExtractor::newDataReady, &table,
                                           [&](const QList<OrderEntityInfo> &rows) {
                                               append.start();
                                               table.addEntityInfo(rows);
                                               appendNs += append.nsecsElapsed();
                                           },
                                           Qt::QueuedConnection);
    // Queued, so quitting happens only after the rows posted before it have been handled in this
    // thread.
    auto endConnection = QObject::connect(&worker, &DataExtractor::hideProgressBar, &loop,
                                          &QEventLoop::quit, Qt::QueuedConnection);
    QElapsedTimer pass;
    qint64 workerNs = 0;
    // A direct connection runs in the emitting thread at the moment of emission. This gives the
    // worker's own finish time, free of the GUI's backlog of appends.
    auto workerEnd = QObject::connect(&worker, &DataExtractor::hideProgressBar, &worker,
                                      [&] { workerNs = pass.nsecsElapsed(); }, Qt::DirectConnection);
    pass.start();
    worker.extractData(level, entities, format, from, to);
    // Returns once the queued quit is processed, after every earlier-posted batch.
    loop.exec();
    f.passMs = pass.nsecsElapsed() / 1e6;
    // The lambdas capture locals by reference. Left connected, a later pass would write into this
    // returned stack frame, so every connection is cut before returning.
    QObject::disconnect(workerEnd);
    f.workerMs = workerNs / 1e6;
    // Waits for the worker's thread to end so the next pass or the bare SQL does not overlap it.
    worker.wait();
    QObject::disconnect(rowsConnection);
    QObject::disconnect(endConnection);
    f.appendMs = appendNs / 1e6;

    // Colouring runs once, after every row is in, and is timed apart from the appends.
    QElapsedTimer colour;
    colour.start();
    table.orderModel()->updateColors();
    f.colourMs = colour.nsecsElapsed() / 1e6;
    f.rows = table.orderModel()->rowCount();
    return f;
}

// The timer covers opening a private connection, executing, and stepping through every row, so the
// figure compares with a pass that also reads everything.
double bareSqlMs(const QString &file, const QString &sql)
{
    QElapsedTimer timer;
    timer.start();
    int rows = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery query(db);
        // Forward-only lets the driver drop each row after it is read instead of caching it for
        // scrolling back.
        query.setForwardOnly(true);
        query.exec(sql);
        while (query.next())
            ++rows;
    }
    // The database and query objects are destroyed by the inner block first. Removing a connection
    // still in use would leave it open.
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    Q_UNUSED(rows)
    return timer.nsecsElapsed() / 1e6;
}

// Median and range of a few timings, as "median (min-max)".
QString medianText(QVector<double> ms)
{
    // ms is a copy, so sorting does not touch the caller's list. For {120, 95, 130}, the sorted
    // list is {95, 120, 130} and the text is "120 (95-130)". With an even count, size/2 picks the
    // upper of the two middle values.
    std::sort(ms.begin(), ms.end());
    if (ms.isEmpty())
        return QString();
    return QStringLiteral("%1 (%2-%3)")
        .arg(ms.at(ms.size() / 2), 0, 'f', 0)
        .arg(ms.first(), 0, 'f', 0)
        .arg(ms.last(), 0, 'f', 0);
}

// One prepared statement per object (counts with that day's cash and checks), every row read.
double bareObjectsMs(const QString &file, int objects, const QString &from, const QString &to)
{
    // Prepared once and run once per object. The five bound values follow the placeholders in
    // order: the cash object, the checks object, the device, then the first and last day. This
    // works because object i's sensor is device i.
    QElapsedTimer timer;
    timer.start();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral(
            "SELECT d.dateAndTime, SUM(d.inCounter), SUM(d.outCounter), c.cash, s.sum FROM allDay d "
            "LEFT JOIN cashday c ON c.id_mainobject = ? AND c.dateAndTime = d.dateAndTime "
            "LEFT JOIN sumcheckday s ON s.id_mainobject = ? AND s.dateAndTime = d.dateAndTime "
            "WHERE d.id_device = ? AND d.dateAndTime BETWEEN ? AND ? "
            "GROUP BY d.dateAndTime ORDER BY d.dateAndTime"));
        // With from "2016-01-01" and to "2016-12-30", BETWEEN on the text dates takes both ends,
        // giving 365 day rows per object.
        for (int i = 1; i <= objects; ++i) {
            query.addBindValue(i);
            query.addBindValue(i);
            query.addBindValue(i);
            query.addBindValue(from);
            query.addBindValue(to);
            query.exec();
            while (query.next()) {
                // Written to a volatile so that reading the count and cash columns is not
                // optimized away.
                volatile double sink = query.value(1).toDouble() + query.value(3).toDouble();
                (void)sink;
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    return timer.nsecsElapsed() / 1e6;
}

// Figures of one request through the main window, in milliseconds, plus the rows its table model
// holds afterwards.
struct WindowFigures
{
    double workerMs = 0;  // the request to the worker's last signal
    double totalMs = 0;   // the request until the table is filled, coloured and sized
    int rows = 0;
};

// One table request through the main window, timed until the pass's end has been handled.
WindowFigures runWindow(MainWindow &window, const QList<EntityInfo> &entities, const QDateTime &from,
                        const QDateTime &to)
{
    // The timer starts just before the request, so totalMs includes the window's own work of
    // starting the pass.
    WindowFigures f;
    QElapsedTimer timer;
    qint64 workerNs = 0;
    // Direct, so it runs in the worker thread as the pass ends, before the window handles it.
    auto end = QObject::connect(window.dataExtractor(), &DataExtractor::hideProgressBar,
                                window.dataExtractor(), [&] { workerNs = timer.nsecsElapsed(); },
                                Qt::DirectConnection);
    // Made before the request so a pass that ends quickly cannot emit before the spy listens.
    QSignalSpy ends(window.dataExtractor(), &DataExtractor::hideProgressBar);
    timer.start();
    window.slotTableRange(DataBaseConnector::MainObject, entities, DataBaseConnector::Day, from, to);
    // Blocks while nothing is posted instead of spinning. The window handles rows as they arrive
    // while the worker is still running.
    while (ends.isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The pass's rows and its end are queued by now; handle them all.
    window.dataExtractor()->wait();
    // Delivers whatever is still posted, so the last batches and the end have been handled when
    // totalMs is read.
    QCoreApplication::sendPostedEvents();
    f.totalMs = timer.nsecsElapsed() / 1e6;
    f.workerMs = workerNs / 1e6;
    f.rows = window.orderTable()->orderModel()->rowCount();
    // The lambda holds the timer and workerNs by reference, so it must not outlive this call.
    QObject::disconnect(end);
    return f;
}

} // namespace

// Runs the standalone table passes, reports and bare SQL unless the third argument is "window".
// After that comes the main-window table request. Each timed part runs three times and is printed
// as median and range.
int main(int argc, char **argv)
{
    // Offscreen is the default, so the windows need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings of this run stay in a scratch home.
    QTemporaryDir home;
    // Set before QApplication exists, so any settings or data paths derived from these variables
    // land in the scratch home.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toLocal8Bit());
    QApplication app(argc, argv);
    // Application and organization names decide where settings are stored, so they stay separate
    // from a real installation's.
    QCoreApplication::setApplicationName(QStringLiteral("VISTRELLA Statistics bench"));
    QCoreApplication::setOrganizationName(QStringLiteral("VISTRELLA"));
    // Queued connections copy their arguments, so the row-list type must be registered before
    // newDataReady can be queued.
    registerCoreMetaTypes();
    qRegisterMetaType<QList<OrderEntityInfo>>("QList<OrderEntityInfo>");
    const QStringList args = app.arguments();
    // The default is 100 objects. Each object adds 52,704 records plus their roll-ups, so the fill
    // time grows linearly with the count.
    const int objects = args.value(1, QStringLiteral("100")).toInt();
    // "window" runs the main window's table alone.
    const QString part = args.value(3, QStringLiteral("all"));
    // With a directory argument, the database goes into a new bench-XXXXXX folder inside it and is
    // removed with that folder at exit.
    QTemporaryDir dir(args.size() > 2 ? args.at(2) + QStringLiteral("/bench-XXXXXX") : QString());
    const QString file = dir.filePath(QStringLiteral("bench.vsdb"));
    // The database file is set before the DataManager below is made.
    Settings::instance()->load();
    Settings::instance()->setDatabaseName(file);
    Settings::instance()->setModeEnter(0);

    DataManager manager;
    DB *db = manager.dataBaseConnector();
    // The four upper levels are inserted one under another. Each id is looked up by name and
    // parent and then used as the next level's parent; the city's id becomes id_city of every
    // object.
    db->insertEntity(DB::Organization, QStringLiteral("Org"), QString(), QString());
    const QString org = db->entityId(DB::Organization, QStringLiteral("Org"), QString());
    db->insertEntity(DB::Country, QStringLiteral("Country"), org, QString());
    const QString country = db->entityId(DB::Country, QStringLiteral("Country"), org);
    db->insertEntity(DB::Region, QStringLiteral("Region"), country, QString());
    const QString region = db->entityId(DB::Region, QStringLiteral("Region"), country);
    db->insertEntity(DB::City, QStringLiteral("City"), region, QString());
    const QString city = db->entityId(DB::City, QStringLiteral("City"), region);
    // Times only populate; the four level inserts above are not included.
    QElapsedTimer fill;
    fill.start();
    if (!populate(*db, city, objects)) {
        std::fprintf(stderr, "could not fill the database\n");
        return 1;
    }
    std::printf("%d objects, database filled in %.0f s\n\n", objects, fill.elapsed() / 1000.0);

    QList<EntityInfo> objectList, sensorList;
    // Ids 1..objects match populate. Each colour comes from i × 2654435761 reduced to 32 bits and
    // masked to 24 bits, in six hex digits. For i = 1 this is 0x9E3779B1 & 0xffffff, giving
    // "#3779b1".
    for (int i = 1; i <= objects; ++i) {
        EntityInfo e;
        e.setId(QString::number(i));
        e.setName(QStringLiteral("Object %1").arg(i));
        e.setColor(QStringLiteral("#%1").arg((i * 2654435761u) & 0xffffff, 6, 16, QLatin1Char('0')));
        objectList << e;
        // The first ten entries are reused with sensor names. Their ids 1..10 are also device ids,
        // since populate gives object i device i.
        if (i <= 10) {
            e.setName(QStringLiteral("Door %1").arg(i));
            sensorList << e;
        }
    }

    // One worker and one table serve every standalone pass; runTable clears the table before each
    // one.
    DataExtractor worker;
    OrderTable table;
    table.resize(1400, 800);
    table.show();

    if (part != QLatin1String("window")) {
        std::printf("| table | rows | pass ms (rows appended) | worker alone ms | GUI append ms | "
                    "GUI colouring ms | bare SQL ms |\n");
        std::printf("|---|---|---|---|---|---|---|\n");
        QVector<double> passRuns, workerRuns, appendRuns, colourRuns, daySqlRuns;
        PassFigures day;
        // day keeps the last round's figures, so its row count comes from the third pass.
        for (int round = 0; round < 3; ++round) {
            day = runTable(worker, table, DB::MainObject, objectList, DB::Day,
                           QDateTime(QDate(2016, 1, 1), QTime(0, 0)),
                           QDateTime(QDate(2016, 12, 31), QTime(0, 0)));
            passRuns << day.passMs;
            workerRuns << day.workerMs;
            appendRuns << day.appendMs;
            colourRuns << day.colourMs;
            // A single grouped read of all devices' day totals with their cash and checks. It has
            // no date filter, so it also reads the 2017-01-01 day row that the last record
            // creates.
            daySqlRuns << bareSqlMs(file, QStringLiteral(
                "SELECT d.id_device, d.dateAndTime, d.inCounter, d.outCounter, c.cash, s.sum FROM allDay d "
                "LEFT JOIN cashday c ON c.id_mainobject = d.id_device AND c.dateAndTime = d.dateAndTime "
                "LEFT JOIN sumcheckday s ON s.id_mainobject = d.id_device AND s.dateAndTime = d.dateAndTime "
                "ORDER BY d.id_device, d.dateAndTime"));
        }
        std::printf("| %d objects by day, 2016 (median (range) of 3) | %d | %s | %s | %s | %s | %s |\n",
                    objects, day.rows, qPrintable(medianText(passRuns)),
                    qPrintable(medianText(workerRuns)), qPrintable(medianText(appendRuns)),
                    qPrintable(medianText(colourRuns)), qPrintable(medianText(daySqlRuns)));

        // Where the day pass spends its time: the queries of one object, one by one.
        {
            const QDateTime from(QDate(2016, 1, 1), QTime(0, 0));
            const QDateTime to(QDate(2016, 12, 31), QTime(0, 0));
            QElapsedTimer t;
            t.start();
            // One object's input series and its cash series, each timed alone, to show how much of
            // the day pass one object's queries take.
            manager.counterData(DB::MainObject, QStringLiteral("1"), DB::Day, DB::Input, from, to, false);
            const double counts = t.nsecsElapsed() / 1e6;
            t.restart();
            manager.marketingSum(0, DB::MainObject, QStringLiteral("1"), 0, DB::Day, from, to);
            const double cash = t.nsecsElapsed() / 1e6;
            std::printf("|   one object's day counts (`counterData`), one series | 366 | %.0f | | | | |\n", counts);
            std::printf("|   one object's daily cash (`marketingSum`) | 366 | %.0f | | | | |\n", cash);
        }

        // Reports of the day table with every offered column (HTML, CSV), then a PDF of 2,000 rows.
        ReportSaver saver;
        // The saver reads the table's own model and proxy. slotA2r is called by name through the
        // meta-object system before any report is written.
        saver.setModel(table.orderModel());
        saver.setProxyModel(table.proxyModel());
        QMetaObject::invokeMethod(&saver, "slotA2r");
        // Times any call in milliseconds with a fresh timer.
        auto timed = [](const std::function<void()> &call) {
            QElapsedTimer t;
            t.start();
            call();
            return t.nsecsElapsed() / 1e6;
        };
        // The source is read before the timer starts. Only writing the same bytes to a new file is
        // timed, giving a floor for each report's figure.
        auto plainWrite = [](const QString &from, const QString &to) {
            QFile in(from);
            in.open(QIODevice::ReadOnly);
            const QByteArray bytes = in.readAll();
            QElapsedTimer t;
            t.start();
            QFile out(to);
            out.open(QIODevice::WriteOnly);
            out.write(bytes);
            out.close();
            return t.nsecsElapsed() / 1e6;
        };
        const QString html = dir.filePath(QStringLiteral("report.html"));
        const QString csv = dir.filePath(QStringLiteral("report.csv"));
        // HTML and CSV of the same model and columns, each written to its own file, so the two
        // byte counts can be compared.
        const double htmlMs = timed([&] { saver.saveHtml(html); });
        const double csvMs = timed([&] { saver.saveCsv(csv); });
        std::printf("\n| report | rows | columns | bytes | ms | plain write of the same bytes, ms |\n|---|---|---|---|---|---|\n");
        std::printf("| HTML, day table | %d | %d | %lld | %.0f | %.1f |\n", table.orderModel()->rowCount(),
                    int(saver.columns().size()), QFileInfo(html).size(), htmlMs,
                    plainWrite(html, dir.filePath(QStringLiteral("plain.html"))));
        std::printf("| CSV, day table | %d | %d | %lld | %.0f | %.1f |\n", table.orderModel()->rowCount(),
                    int(saver.columns().size()), QFileInfo(csv).size(), csvMs,
                    plainWrite(csv, dir.filePath(QStringLiteral("plain.csv"))));

        // Never shown or filled by a worker. Its model gets the same parameters and is given the
        // first rows of the day table directly; mid returns fewer if the table has fewer than
        // 2,000.
        OrderTable small;
        small.orderModel()->setEntityType(DB::MainObject);
        small.orderModel()->setDateFormat(DB::Day);
        small.orderModel()->setCashMode(0);
        small.orderModel()->setDateFrom(QDateTime(QDate(2016, 1, 1), QTime(0, 0)));
        small.orderModel()->setDateTo(QDateTime(QDate(2016, 12, 31), QTime(0, 0)));
        small.orderModel()->addObjectList(table.orderModel()->objects().mid(0, 2000));
        // Colours are set before the PDF is made, as the big table had them after its passes.
        small.orderModel()->updateColors();
        // The saver is switched to the small model, and the columns are chosen again for it.
        saver.setModel(small.orderModel());
        saver.setProxyModel(small.proxyModel());
        QMetaObject::invokeMethod(&saver, "slotA2r");
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        const double pdfMs = timed([&] { saver.printPdf(pdf); });
        // Builds the HTML text alone, to show how much of the PDF's time goes to making the
        // document.
        const double pdfHtmlMs = timed([&] { saver.htmlDocument(); });
        std::printf("| PDF, 2,000 rows (its HTML text alone: %.0f ms) | %d | %d | %lld | %.0f | |\n", pdfHtmlMs,
                    small.orderModel()->rowCount(), int(saver.columns().size()), QFileInfo(pdf).size(), pdfMs);
        std::printf("\n");

        // Device level over January: at most 31 × 144 = 4,464 ten-minute slots per sensor.
        const PassFigures tenMinutes = runTable(worker, table, DB::Device, sensorList, DB::TenMinutes,
                                                QDateTime(QDate(2016, 1, 1), QTime(0, 0)),
                                                QDateTime(QDate(2016, 1, 31), QTime(23, 50)));
        // id_device <= 10 matches the ten entries of sensorList, and both bounds match the pass's
        // range.
        const double tenSql = bareSqlMs(file, QStringLiteral(
            "SELECT id_device, dateAndTime, inCounter, outCounter FROM logs WHERE id_device <= 10 "
            "AND dateAndTime BETWEEN '2016-01-01T00:00:00' AND '2016-01-31T23:50:00' "
            "ORDER BY id_device, dateAndTime"));
        std::printf("| 10 sensors by 10 minutes, January 2016 | %d | %.0f | %.0f | %.0f | %.0f | %.0f |\n",
                    tenMinutes.rows, tenMinutes.passMs, tenMinutes.workerMs, tenMinutes.appendMs,
                    tenMinutes.colourMs, tenSql);
    }

    // The table tab of the real window: 50 objects x 365 days with cash and checks.
    {
        // Saved before the window below is made, with FTP, the version check and autorun off.
        Settings *s = Settings::instance();
        s->setFtpUse(false);
        s->setCheckVersion(false);
        s->setAutorun(false);
        s->save();
        MainWindow::setTrayMode(MainWindow::TrayMode::Unavailable);
        // At most 50 objects, fewer if the database holds fewer.
        const int windowObjects = qMin(50, objects);
        const QDateTime from(QDate(2016, 1, 1), QTime(0, 0));
        // Ends on 2016-12-30, giving 365 days inclusive.
        const QDateTime to(QDate(2016, 12, 30), QTime(0, 0));
        auto window = std::make_unique<MainWindow>();
        window->resize(1400, 900);
        window->show();
        // Lets showing and layout finish before the first timed request.
        QCoreApplication::processEvents();
        QVector<double> workerRuns, totalRuns, bareRuns;
        WindowFigures w;
        for (int round = 0; round < 3; ++round) {
            w = runWindow(*window, objectList.mid(0, windowObjects), from, to);
            workerRuns << w.workerMs;
            totalRuns << w.totalMs;
            // The bare reference gets the same object count and the range's dates as ISO text,
            // matching allDay's day keys.
            bareRuns << bareObjectsMs(file, windowObjects, from.date().toString(Qt::ISODate),
                                      to.date().toString(Qt::ISODate));
        }
        std::printf("\n| window: %d objects x 365 days, cash and checks (median (range) of 3) | rows | "
                    "worker pass ms | filled, coloured and sized ms | bare SQL, one statement per object ms |\n"
                    "|---|---|---|---|---|\n| | %d | %s | %s | %s |\n",
                    windowObjects, w.rows, qPrintable(medianText(workerRuns)),
                    qPrintable(medianText(totalRuns)), qPrintable(medianText(bareRuns)));
        // The window is destroyed while the application object still exists.
        window.reset();
    }
    return 0;
}

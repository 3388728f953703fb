// One fill of each chart tab through the real main window, on a database of many sensors with
// a year of 10-minute logs and their hour, day, month and year totals, built by the same bulk
// statements as the import benchmark's stored days.
//
//   bench_chartfeeding [days=365] [sensors=100] [rounds=3]
//
// The window runs offscreen with temporary settings, a temporary database and no update check
// or synchronisation. Timed, each beside the bare count statements of the same request run on a
// plain connection to the same file:
// 1. the line graph of 20 objects x 3 lines (in, out, average) by day, smoothed;
// 2. the analytics day view of the whole period with three types (one curve per day and type);
// 3. the spectrogram day profile of the whole period, and its days view;
// 4. a pie of every object (one per sensor) over the year.
// Then the line graph of 1, 5 and 20 objects x 3 lines by day, smoothed, each the median of the
// rounds, beside a bare Qwt plot of the same canvas size holding copies of the line graph's
// curves (its smooth curves and its dots, with the same pens and symbols), attached and replotted
// once, then painted once.

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_symbol.h>

#include "chartbench.h"
#include "controlpanel.h"
#include "databaseconnector.h"
#include "mainwindow.h"
#include "objecttable.h"
#include "objecttablemodel.h"
#include "plotanalytics.h"
#include "plotpiechart.h"
#include "heatmapplot.h"
#include "graph.h"
#include "plotvisitors.h"
#include "tabwidget.h"
#include "toolbox.h"

using namespace ChartBench;

namespace {

// Runs one prepared count statement per binding set and reads every row.
int bareCounts(QSqlDatabase &db, const QString &sql, const QList<QVariantList> &bindings)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    int rows = 0;
    for (const QVariantList &b : bindings) {
        for (const QVariant &v : b)
            q.addBindValue(v);
        q.exec();
        while (q.next()) {
            volatile double sink = q.value(1).toDouble();
            (void)sink;
            ++rows;
        }
    }
    return rows;
}

// A copy of a curve's look and points in a bare Qwt curve.
QwtPlotCurve *bareCopy(const Graph *g)
{
    auto *c = new QwtPlotCurve;
    c->setPen(g->pen());
    c->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    c->setPaintAttribute(QwtPlotCurve::ClipPolygons, true);
    // A bare plot shows no legend: its curves are not announced to one.
    c->setItemAttribute(QwtPlotItem::Legend, false);
    if (const QwtSymbol *sym = g->symbol()) {
        auto *copy = new QwtSymbol(sym->style(), sym->brush(), sym->pen(), sym->size());
        c->setSymbol(copy);
    }
    QVector<QPointF> points;
    points.reserve(int(g->dataSize()));
    for (size_t i = 0; i < g->dataSize(); ++i)
        points << g->sample(int(i));
    c->setSamples(points);
    return c;
}

// A bare plot of the line graph's canvas size holding copies of all its curves and dots:
// attached and replotted once, then the canvas painted once. Returns {attach and replot, paint}.
QPair<double, double> bareLineGraph(const PlotVisitors *plot)
{
    QList<QwtPlotCurve *> copies;
    for (const Graph *g : plot->pointCurves())
        copies << bareCopy(g);
    for (const Graph *g : plot->graphs())
        copies << bareCopy(g);
    QwtPlot bare;
    bare.resize(plot->size());
    bare.setAxisScaleDiv(QwtPlot::xBottom, plot->axisScaleDiv(QwtPlot::xBottom));
    bare.setAxisScaleDiv(QwtPlot::yLeft, plot->axisScaleDiv(QwtPlot::yLeft));
    bare.show();
    QCoreApplication::processEvents();
    const double attach = timed([&] {
        for (QwtPlotCurve *c : qAsConst(copies))
            c->attach(&bare);
        bare.replot();
    });
    const double paint = timed([&] {
        bare.canvas()->repaint();
        QCoreApplication::processEvents();
    });
    return {attach, paint};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const ScratchHome home;
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VISTRELLA Statistics bench"));
    QCoreApplication::setOrganizationName(QStringLiteral("VISTRELLA"));
    const int days = argc > 1 ? std::max(2, QString::fromLocal8Bit(argv[1]).toInt()) : 365;
    const int sensors = argc > 2 ? std::max(20, QString::fromLocal8Bit(argv[2]).toInt()) : 100;
    const int rounds = argc > 3 ? std::max(1, QString::fromLocal8Bit(argv[3]).toInt()) : 3;
    QTextStream out(stdout);

    const QString path = home.filePath(QStringLiteral("bench.vsdb"));
    useBenchSettings(path);

    QStringList objectIds, sensorIds;
    if (!buildChain(path, sensors, &objectIds, &sensorIds)) {
        out << "could not build the hierarchy\n";
        return 1;
    }
    QElapsedTimer fillTimer;
    fillTimer.start();
    if (!prefillFile(path, sensorIds, days)) {
        out << "could not fill the database\n";
        return 1;
    }
    out << sensors << " sensors x " << days << " days of 10-minute logs built in "
        << fillTimer.elapsed() << " ms\n";

    const QDate lastDay = kFirstDay.addDays(days - 1);
    QSqlDatabase bare = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_bare"));
    bare.setDatabaseName(path);
    bare.open();
    const QString from = kFirstDay.toString(Qt::ISODate);
    const QString to = lastDay.toString(Qt::ISODate);

    auto window = std::make_unique<MainWindow>();
    window->resize(1200, 800);
    window->show();
    QCoreApplication::processEvents();

    // 1. Line graph: 20 objects x in, out and average by day, smoothed.
    const QList<EntityInfo> twenty = lineEntities(objectIds, 20);
    const double lineMs = timed([&] {
        window->slotCustomRange(DataBaseConnector::MainObject, twenty, DataBaseConnector::Day, at(kFirstDay),
                                at(lastDay));
    });
    const int lineCurves = window->plotGraph()->graphs().size();
    QList<QVariantList> lineBinds;
    for (int i = 0; i < 20; ++i)
        for (int k = 0; k < 3; ++k)
            lineBinds << QVariantList{sensorIds[i].toInt(), from, to};
    const double lineBare = timed([&] {
        bareCounts(bare, QStringLiteral("SELECT dateAndTime, SUM(inCounter), SUM(outCounter) FROM allDay "
                                        "WHERE id_device = ? AND dateAndTime BETWEEN ? AND ? "
                                        "GROUP BY dateAndTime ORDER BY dateAndTime"),
                   lineBinds);
    });

    // 2. Analytics day view of the period with in, out and average ticked on the organization.
    ObjectTable *table = window->analyticsPanel()->toolBox()->currentTable();
    if (table && table->currentIndex().isValid()) {
        const int row = table->currentIndex().row();
        for (int column : {ObjectTableModel::InColumn, ObjectTableModel::OutColumn, ObjectTableModel::AverageColumn})
            table->model()->setData(table->model()->index(row, column), 1, Qt::EditRole);
    }
    const double analyticsMs = timed([&] {
        emit window->analyticsPanel()->showButtonClicked(DataBaseConnector::Organization, {},
                                                         DataBaseConnector::Day, at(kFirstDay), at(lastDay));
    });
    const int analyticsCurves = window->plotAnalytics()->graphs().size();
    // The same with the analytics tab in front, so that its plot is painted while the fill runs.
    window->tabWidget()->setCurrentWidget(window->analyticsPage());
    const double analyticsShownMs = timed([&] {
        emit window->analyticsPanel()->showButtonClicked(DataBaseConnector::Organization, {},
                                                         DataBaseConnector::Day, at(kFirstDay), at(lastDay));
    });
    window->tabWidget()->setCurrentWidget(window->graphPage());
    QList<QVariantList> dayBinds;
    for (int d = 0; d < days; ++d) {
        const QString day = kFirstDay.addDays(d).toString(Qt::ISODate);
        for (int k = 0; k < 3; ++k)
            dayBinds << QVariantList{day + QStringLiteral("T00"), day + QStringLiteral("T23")};
    }
    const QString hourSql = QStringLiteral("SELECT dateAndTime, SUM(inCounter), SUM(outCounter) FROM allHour "
                                           "WHERE dateAndTime BETWEEN ? AND ? GROUP BY dateAndTime");
    const double analyticsBare = timed([&] { bareCounts(bare, hourSql, dayBinds); });

    // 3. Spectrogram: the day profile of the period, then its days view.
    const double profileMs = timed([&] {
        window->spectogramPanel()->slotDataQuery(DataBaseConnector::Day, at(kFirstDay), at(lastDay));
    });
    const int profileDivisor = window->plotSpectogram()->divisor();
    QList<QVariantList> profileBinds;
    for (int d = 0; d < days; ++d) {
        const QString day = kFirstDay.addDays(d).toString(Qt::ISODate);
        profileBinds << QVariantList{day + QStringLiteral("T00"), day + QStringLiteral("T23")};
    }
    const double profileBare = timed([&] { bareCounts(bare, hourSql, profileBinds); });
    const double daysMs = timed([&] {
        window->spectogramPanel()->slotDataQuery(DataBaseConnector::Days, at(kFirstDay), at(lastDay));
    });
    const int daysBins = window->plotSpectogram()->binSums().size();
    const double daysBare = timed([&] {
        bareCounts(bare, QStringLiteral("SELECT dateAndTime, SUM(inCounter), SUM(outCounter) FROM allDay "
                                        "WHERE dateAndTime BETWEEN ? AND ? GROUP BY dateAndTime"),
                   {QVariantList{from, to}});
    });

    // 4. Pie of every object over the year.
    QList<EntityInfo> all;
    for (int i = 0; i < sensors; ++i) {
        EntityInfo e;
        e.setId(objectIds[i]);
        e.setName(QStringLiteral("Object %1").arg(i + 1));
        e.setColor(QColor::fromHsv(i * 17 % 360, 200, 200).name());
        e.setInCheck(1);
        all << e;
    }
    const double pieMs = timed([&] {
        window->slotPieChartRange(DataBaseConnector::MainObject, all, DataBaseConnector::Year, at(kFirstDay),
                                  at(lastDay));
    });
    const int pieSectors = window->plotPieChart()->pies().size();
    QList<QVariantList> pieBinds;
    for (int i = 0; i < sensors; ++i)
        pieBinds << QVariantList{sensorIds[i].toInt(), QString::number(kFirstDay.year())};
    const double pieBare = timed([&] {
        bareCounts(bare, QStringLiteral("SELECT dateAndTime, SUM(inCounter) FROM allYear "
                                        "WHERE id_device = ? AND dateAndTime = ? GROUP BY dateAndTime"),
                   pieBinds);
    });

    out << "one fill each, ms  | bare count statements of the same request on a plain connection, ms\n";
    out << "line graph, 20 objects x 3 lines by day, smoothed (" << lineCurves << " curves): " << lineMs
        << "  | " << lineBare << "\n";
    out << "analytics day view, 3 types (" << analyticsCurves << " curves): " << analyticsMs << "  | "
        << analyticsBare << "\n";
    out << "analytics day view, its tab in front: " << analyticsShownMs << "  | " << analyticsBare << "\n";
    out << "spectrogram day profile (divisor " << profileDivisor << "): " << profileMs << "  | " << profileBare
        << "\n";
    out << "spectrogram days view (" << daysBins << " bins): " << daysMs << "  | " << daysBare << "\n";
    out << "pie of " << sensors << " objects, year (" << pieSectors << " sectors): " << pieMs << "  | "
        << pieBare << "\n";

    // Line graph by the number of objects, in, out and average ticked, medians of the rounds.
    window->tabWidget()->setCurrentIndex(0);
    out << "line graph by day, smoothed, in/out/average, median of " << rounds
        << " rounds, ms | bare Qwt plot of the same canvas (" << window->plotGraph()->canvas()->width() << " x "
        << window->plotGraph()->canvas()->height() << "), same points and dots: attach + replot, then paint\n";
    double oneFill = 0;
    for (int count : {1, 5, 20}) {
        const QList<EntityInfo> entities = twenty.mid(0, count);
        std::vector<double> fills, attaches, paints;
        int curves = 0, dots = 0;
        for (int r = 0; r < rounds; ++r) {
            fills.push_back(timed([&] {
                window->slotCustomRange(DataBaseConnector::MainObject, entities, DataBaseConnector::Day,
                                        at(kFirstDay), at(lastDay));
            }));
            curves = window->plotGraph()->graphs().size();
            dots = 0;
            for (const Graph *g : window->plotGraph()->pointCurves())
                dots += int(g->dataSize());
            const QPair<double, double> b = bareLineGraph(window->plotGraph());
            attaches.push_back(b.first);
            paints.push_back(b.second);
        }
        const double fill = median(fills);
        if (count == 1)
            oneFill = fill;
        const double bareAll = median(attaches) + median(paints);
        out << count << " objects (" << curves << " curves, " << dots << " dots): " << fill << "  | "
            << median(attaches) << " + " << median(paints) << "; fill / bare " << fill / bareAll
            << ", fill / 1 object " << fill / oneFill << "\n";
    }
    window->tabWidget()->setCurrentWidget(window->histogramPage());
    for (int count : {1, 20}) {
        const QList<EntityInfo> entities = twenty.mid(0, count);
        std::vector<double> fills;
        for (int r = 0; r < rounds; ++r)
            fills.push_back(timed([&] {
                window->slotHistogramRange(DataBaseConnector::MainObject, entities, DataBaseConnector::Day,
                                           at(kFirstDay), at(lastDay));
            }));
        out << "histogram by day, in, its tab in front, " << count << " objects ("
            << window->plotHistogram()->histograms().size() << " series), median ms: " << median(fills) << "\n";
    }
    window.reset();
    bare.close();
    return 0;
}

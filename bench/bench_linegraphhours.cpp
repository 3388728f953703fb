// The line graph of a year by hour through the real main window: 1, 5 and 20 objects with in,
// out and average ticked, smoothed (8,760 values a curve), on a database of objects with one
// sensor each and a year of 10-minute logs with their totals.
//
//   bench_linegraphhours [objects=1,5,20] [rounds=1]
//
// For each number of objects: the fill (from the request until it returns, the plot painted),
// then a bare QwtPlot of the plot's canvas size holding the same curves, built in the same run:
// per curve a QwtPlotCurve of the same samples and pen, and per smoothed curve one more
// QwtPlotCurve of its values in the Dots style with the same 7-pixel symbol on every value;
// built, attached, replotted and painted once. Beside both, the peak resident memory of the
// process (VmHWM) during the fill, set back to the current use before each fill (the heap freed
// by the previous round handed back first), and the peak of the round with its bare plot. Last,
// one hover search of the canvas picker over the filled plot (a mouse move in the canvas).
//
// With VISTRELLA_BENCH_GRAB set to a folder, the window of each number of objects is saved there
// as graph_year_by_hour_<objects>_<language>.png, in the language VISTRELLA_BENCH_LANGUAGE names
// (0 English, the default; 1 Russian).

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTextStream>

#include <malloc.h>

#include <memory>
#include <vector>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_symbol.h>

#include "chartbench.h"
#include "graph.h"
#include "language.h"
#include "plotvisitors.h"
#include "tabwidget.h"

using namespace ChartBench;

namespace {

// A line of /proc/self/status in MB (its figures are kB).
double statusMb(const QByteArray &key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Sets the peak resident memory back to the current use (Linux 4.0 and later), after handing
// the free heap back to the system.
bool resetPeak()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

QwtPlotCurve *bareCurve(const QPen &pen)
{
    auto *c = new QwtPlotCurve;
    c->setPen(pen);
    c->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    c->setPaintAttribute(QwtPlotCurve::ClipPolygons, true);
    // A bare plot shows no legend: its curves are not announced to one.
    c->setItemAttribute(QwtPlotItem::Legend, false);
    return c;
}

// The bare plot of the section above: built, attached, replotted and painted, in ms.
double bareLineGraph(const PlotVisitors *plot)
{
    QwtPlot bare;
    bare.resize(plot->size());
    bare.setAxisScaleDiv(QwtPlot::xBottom, plot->axisScaleDiv(QwtPlot::xBottom));
    bare.setAxisScaleDiv(QwtPlot::yLeft, plot->axisScaleDiv(QwtPlot::yLeft));
    bare.show();
    QCoreApplication::processEvents();
    return timed([&] {
        for (const Graph *g : plot->graphs()) {
            const QColor colour = g->pen().color();
            const auto symbol = [&] {
                return new QwtSymbol(QwtSymbol::Ellipse, QBrush(colour), QPen(colour), QSize(7, 7));
            };
            QwtPlotCurve *curve = bareCurve(g->pen());
            QVector<QPointF> points(int(g->dataSize()));
            for (int i = 0; i < points.size(); ++i)
                points[i] = g->sample(i);
            curve->setSamples(points);
            if (g->symbol()) {
                curve->setSymbol(symbol());
            } else {
                QwtPlotCurve *dots = bareCurve(g->pen());
                dots->setStyle(QwtPlotCurve::Dots);
                dots->setSymbol(symbol());
                dots->setSamples(g->xData(), g->yData());
                dots->attach(&bare);
            }
            curve->attach(&bare);
        }
        bare.replot();
        bare.canvas()->repaint();
        QCoreApplication::processEvents();
    });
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
    QList<int> counts{1, 5, 20};
    if (argc > 1) {
        counts.clear();
        for (const QString &n : QString::fromLocal8Bit(argv[1]).split(QLatin1Char(',')))
            counts << std::max(1, std::min(20, n.toInt()));
    }
    const int rounds = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 1;
    QTextStream out(stdout);

    const int days = 365;
    const QString path = home.filePath(QStringLiteral("bench.vsdb"));
    useBenchSettings(path);
    const QString grabDir = qEnvironmentVariable("VISTRELLA_BENCH_GRAB");
    const int language = qEnvironmentVariableIntValue("VISTRELLA_BENCH_LANGUAGE");
    Language::createInstance();
    Language::instance()->setLanguage(language);
    QStringList objectIds, sensorIds;
    if (!buildChain(path, 20, &objectIds, &sensorIds) || !prefillFile(path, sensorIds, days)) {
        out << "could not build the database\n";
        return 1;
    }

    auto window = std::make_unique<MainWindow>();
    window->resize(1200, 800);
    window->show();
    window->tabWidget()->setCurrentWidget(window->graphPage());
    QCoreApplication::processEvents();
    PlotVisitors *plot = window->plotGraph();
    const QDateTime from = at(kFirstDay), to = at(kFirstDay.addDays(days - 1), 23);

    out << "line graph, a year by hour (" << from.toString(Qt::ISODate) << " to " << to.toString(Qt::ISODate)
        << "), in/out/average, smoothed, canvas " << plot->canvas()->width() << " x " << plot->canvas()->height()
        << "; median of " << rounds << " round(s)\n";
    out << "objects | curves | values a curve | fill ms | fill peak MB | bare QwtPlot ms | fill / bare"
           " | peak MB with the bare plot | hover ms\n";
    out.flush();
    for (int count : counts) {
        const QList<EntityInfo> entities = lineEntities(objectIds, count);
        std::vector<double> fills, bares, hovers;
        double fillPeak = 0, barePeak = 0;
        int curves = 0, values = 0;
        for (int r = 0; r < rounds; ++r) {
            // The previous request's curves go first, so that the peak is this request's.
            window->slotCustomRange(DataBaseConnector::MainObject, {}, DataBaseConnector::Hour, from, to);
            const bool reset = resetPeak();
            fills.push_back(timed([&] {
                window->slotCustomRange(DataBaseConnector::MainObject, entities, DataBaseConnector::Hour, from,
                                        to);
            }));
            fillPeak = std::max(fillPeak, statusMb("VmHWM"));
            if (!reset)
                out << "(the peak could not be set back: it is the process's peak so far)\n";
            curves = plot->graphs().size();
            values = curves ? plot->graphs().first()->yData().size() : 0;
            const QPoint p(plot->canvas()->width() / 2, plot->canvas()->height() / 2);
            QMouseEvent move(QEvent::MouseMove, p, plot->canvas()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            hovers.push_back(timed([&] { QApplication::sendEvent(plot->canvas(), &move); }));
            bares.push_back(bareLineGraph(plot));
            barePeak = std::max(barePeak, statusMb("VmHWM"));
        }
        if (!grabDir.isEmpty()) {
            QCoreApplication::processEvents();
            window->grab().save(QStringLiteral("%1/graph_year_by_hour_%2_%3.png").arg(grabDir).arg(count).arg(language));
        }
        const double fill = median(fills), bareMs = median(bares);
        out << count << " | " << curves << " | " << values << " | " << QString::number(fill, 'f', 0) << " | "
            << QString::number(fillPeak, 'f', 0) << " | " << QString::number(bareMs, 'f', 0) << " | "
            << QString::number(fill / bareMs, 'f', 2) << " | " << QString::number(barePeak, 'f', 0) << " | "
            << QString::number(median(hovers), 'f', 0) << "\n";
        out.flush();
    }
    window.reset();
    return 0;
}

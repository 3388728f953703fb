// The line graph with large requests.
//
// 1. A year of 10-minute values (52,560 points) as one straight curve: showGraph with its replot,
//    against a bare QwtPlotCurve of the same points attached to a bare QwtPlot and replotted, in
//    the same run and at the same size.
// 2. 20 entities x 3 lines x a year of days, smoothed (23,297 samples and 365 dots per curve):
//    adding all curves (each showGraph replots, as the main window's fill does), one repaint,
//    one hover search of the canvas picker, clearGraph. For clearing, the same items removed with
//    one event pass per item are timed as a reference.
//
// bench_plotvisitors [rounds=3]

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTextStream>
#include <QtTest/QTest>

#include <qwt_plot_curve.h>
#include <qwt_symbol.h>

#include <algorithm>
#include <functional>

#include "canvaspicker.h"
#include "graph.h"
#include "plotvisitors.h"
#include "timescaledraw.h"

namespace {

// Runs f once and returns its wall time in milliseconds, from the nanosecond count divided by 1e6.
// Paint events forced synchronously by repaint inside f are included.
double ms(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// Takes the vector by value, so sorting leaves the caller's samples in order. It picks the element
// at size/2: for 3 rounds that is index 1, the middle one, and for 4 rounds it is the upper of the
// two middle values. Rounds is clamped to at least 1, so each vector holds at least one value.
QString median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return QString::number(v[v.size() / 2], 'f', 1);
}

} // namespace

int main(int argc, char **argv)
{
    // Without a platform set, the benchmark uses offscreen so it runs without a display; a
    // platform given in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // toInt yields 0 for text such as "abc", and std::max raises that, and any negative count, to
    // 1 round.
    const int rounds = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 3;
    QTextStream out(stdout);

    const QDateTime from(QDate(2016, 1, 1), QTime(0, 0));
    const QDateTime yearEnd(QDate(2016, 12, 31), QTime(0, 0));

    // 1. One straight curve of a year of 10-minute values.
    QVector<double> x10, y10;
    // Each y is 20 plus (i*37)%60, so it stays within 20..79 and inside the bare plots' 0..96
    // axis. For example, i=2 gives 74%60=14 and y=34.
    for (int i = 0; i < 52560; ++i) {
        x10.append(i);
        y10.append(20 + (i * 37) % 60);
    }
    QVector<double> showGraphMs, bareMs, bareDotsMs;
    // Every round builds new widgets, so no curve from an earlier round is still attached when the
    // next one is timed.
    for (int r = 0; r < rounds; ++r) {
        PlotVisitors plot;
        plot.setPlotMode(PlotVisitors::CurveMode);
        plot.setGraphType(false);
        plot.resize(1200, 600);
        plot.show();
        plot.timeScaleDraw()->setTimeRange(from, yearEnd);
        plot.timeScaleDraw()->setDateFormat(DataBaseConnector::TenMinutes);
        // The range ends 52,559 ten-minute steps after the start, one step per gap between the
        // 52,560 points indexed 0..52559.
        plot.setDateRange(from, from.addSecs(600LL * 52559));
        (void)QTest::qWaitForWindowExposed(&plot);
        // The explicit repaint forces the canvas to paint inside the timed block, so drawing is
        // measured together with showGraph's replot.
        showGraphMs.append(ms([&] {
            plot.showGraph("1", "Shop", Qt::red, x10, y10, Qt::SolidLine);
            plot.canvas()->repaint();
        }));

        QwtPlot bare;
        bare.resize(plot.size());
        // Fixed axis scales keep the timed replot from autoscaling, which matches the fixed date
        // range set on the graph plot.
        bare.setAxisScale(QwtPlot::xBottom, 0, 52559.1, 1.0);
        bare.setAxisScale(QwtPlot::yLeft, 0, 96);
        bare.show();
        (void)QTest::qWaitForWindowExposed(&bare);
        // The first replot happens before timing, so layout and the empty canvas are not counted.
        bare.replot();
        bareMs.append(ms([&] {
            auto *c = new QwtPlotCurve;
            c->setPen(QPen(Qt::red, 3));
            c->setSamples(x10, y10);
            c->attach(&bare);
            bare.replot();
            bare.canvas()->repaint();
        }));

        QwtPlot dotted;
        dotted.resize(plot.size());
        dotted.setAxisScale(QwtPlot::xBottom, 0, 52559.1, 1.0);
        dotted.setAxisScale(QwtPlot::yLeft, 0, 96);
        dotted.show();
        (void)QTest::qWaitForWindowExposed(&dotted);
        dotted.replot();
        bareDotsMs.append(ms([&] {
            auto *c = new QwtPlotCurve;
            c->setPen(QPen(Qt::red, 3));
            // This curve adds antialiasing and a 7-pixel ellipse on each of the 52,560 values,
            // which isolates the cost of drawing a dot per point.
            c->setRenderHint(QwtPlotItem::RenderAntialiased, true);
            auto *symbol = new QwtSymbol(QwtSymbol::Ellipse, QBrush(Qt::red), QPen(Qt::red), QSize(7, 7));
            c->setSymbol(symbol);
            c->setSamples(x10, y10);
            c->attach(&dotted);
            dotted.replot();
            dotted.canvas()->repaint();
        }));
    }
    out << "10-minute year, one straight curve (52,560 points), ms (median of " << rounds << "):\n";
    out << "  showGraph with its replot and the canvas repaint: " << median(showGraphMs) << "\n";
    out << "  bare QwtPlotCurve: attach, replot and the canvas repaint: " << median(bareMs) << "\n";
    out << "  the same bare curve antialiased with a 7-pixel dot on every value: " << median(bareDotsMs) << "\n";

    // 2. 20 entities x 3 lines x a year of days, smoothed.
    QVector<double> xd;
    for (int i = 0; i < 365; ++i)
        xd.append(i);
    QVector<double> addMs, repaintMs, curvesOnlyMs, hoverMs, clearMs, perItemClearMs;
    int samples = 0, dots = 0;
    for (int r = 0; r < rounds; ++r) {
        PlotVisitors plot;
        plot.setPlotMode(PlotVisitors::CurveMode);
        plot.setGraphType(true);
        plot.resize(1200, 600);
        plot.show();
        plot.timeScaleDraw()->setTimeRange(from, yearEnd);
        plot.timeScaleDraw()->setDateFormat(DataBaseConnector::Day);
        plot.setDateRange(from, from.addDays(364));
        (void)QTest::qWaitForWindowExposed(&plot);
        // The fill makes 20 entities times 3 lines, that is 60 showGraph calls, with pen styles
        // 1..3 taken from the line number. Each y lies within 50..199. For example, e=0, line=1,
        // i=1 gives 1*4*13=52, so y=102.
        const auto fill = [&] {
            for (int e = 0; e < 20; ++e) {
                for (int line = 1; line <= 3; ++line) {
                    QVector<double> y;
                    for (int i = 0; i < 365; ++i)
                        y.append(50 + ((i + e * 7) * (line + 3) * 13) % 150);
                    plot.showGraph(QString::number(e), QStringLiteral("[%1] Shop").arg(e + 1),
                                   QColor::fromHsv(e * 17, 200, 200), xd, y, Qt::PenStyle(line));
                }
            }
        };
        addMs.append(ms(fill));
        // The counts are read after the fill from the first curve and the first dot curve. They
        // label the output and size the reference items.
        samples = int(plot.graphs().first()->dataSize());
        dots = int(plot.pointCurves().first()->dataSize());
        repaintMs.append(ms([&] { plot.replot(); plot.canvas()->repaint(); }));
        // The dots are hidden for one replot to time the 60 curves alone. They are made visible
        // again so the hover search and clearGraph see the full set.
        for (Graph *p : plot.pointCurves())
            p->setVisible(false);
        curvesOnlyMs.append(ms([&] { plot.replot(); plot.canvas()->repaint(); }));
        for (Graph *p : plot.pointCurves())
            p->setVisible(true);
        // The position is in canvas coordinates, and the global position is mapped from it.
        // sendEvent delivers the event synchronously, so the handling of the move falls inside the
        // timer.
        const QPoint p(600, 300);
        QMouseEvent move(QEvent::MouseMove, p, plot.canvas()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        hoverMs.append(ms([&] { QApplication::sendEvent(plot.canvas(), &move); }));
        clearMs.append(ms([&] { plot.clearGraph(); }));

        // Reference: as many items of the same sizes on a bare plot, removed with one event
        // pass per item.
        QwtPlot bare;
        bare.resize(plot.size());
        bare.show();
        QList<QwtPlotCurve *> items;
        QVector<double> sx, sy;
        // Reference curves get the same sample count as a graph, spaced 1/64 apart at a constant
        // height.
        for (int i = 0; i < samples; ++i) {
            sx.append(i / 64.0);
            sy.append(100);
        }
        // There are 60 curves, each followed by one single-point curve per dot. With 365 dots that
        // makes 60*(1+365)=21,960 items.
        for (int c = 0; c < 60; ++c) {
            auto *curve = new QwtPlotCurve;
            curve->setSamples(sx, sy);
            curve->attach(&bare);
            items.append(curve);
            for (int i = 0; i < dots; ++i) {
                auto *dot = new QwtPlotCurve;
                dot->setSamples(QVector<double>{double(i)}, QVector<double>{100});
                dot->attach(&bare);
                items.append(dot);
            }
        }
        // One processEvents call before each detach and delete gives the one-event-pass-per-item
        // removal that clearGraph is compared against.
        perItemClearMs.append(ms([&] {
            for (QwtPlotCurve *c : items) {
                QCoreApplication::processEvents();
                c->detach();
                delete c;
            }
        }));
    }
    out << "20 entities x 3 lines x 365 days, smoothed (" << samples << " samples and " << dots
        << " dots per curve), ms (median of " << rounds << "):\n";
    out << "  adding all 60 curves (one replot each, painting deferred): " << median(addMs) << "\n";
    out << "  one replot with the canvas repaint: " << median(repaintMs) << "\n";
    out << "  the same with the dots hidden (the 60 smooth curves alone): " << median(curvesOnlyMs) << "\n";
    out << "  one hover search: " << median(hoverMs) << "\n";
    out << "  clearGraph (events every 30 ms): " << median(clearMs) << "\n";
    out << "  reference: same removal with an event pass per item: " << median(perItemClearMs) << "\n";
    return 0;
}

// The analytics, heat map and pie chart views under a year of data.
//
//   bench_chartviews [rounds=3]
//
// 1. A year of days (365) x 3 counter types = 1,095 smoothed analytics curves of 24 hours, added
//    one by one (each add replots), then painted once; beside it the same 1,095 spline samples
//    put into bare Qwt curves and painted once.
//    Then the same adds as the analytics pass makes them with its tab in front: events let
//    through after every day, once with every add replotting (as the pass did) and once with
//    the plot's replots held until the end (as it does now), each ending with its paint.
// 2. One addData with its paint of a 366-bin days view at 1000 x 400; beside it a bare Qwt
//    spectrogram over the same 366 values (bilinear matrix raster) painted at the same size.
// 3. 1,095 addData of a day profile (24 hours each), then one paint; beside it the bare sums,
//    means and rounding of the same series.
// Run under QT_QPA_PLATFORM=offscreen; prints the median of the rounds.

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <qwt_matrix_raster_data.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_spectrogram.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "akima.h"
#include "plotanalytics.h"
#include "heatmapplot.h"
#include "heatmapdata.h"
#include "timescaledraw.h"

namespace {

constexpr int kDays = 365;
constexpr int kTypes = 3;

QVector<double> dayValues(int day, int type)
{
    QVector<double> v(24);
    for (int h = 0; h < 24; ++h)
        v[h] = std::round(40 + 30 * std::sin((h + day % 7) / 3.0) + 5 * type + (day % 11));
    return v;
}

// Paints the widget's canvas now (a replot only asks for a paint).
void paintNow(QwtPlot &plot)
{
    plot.canvas()->repaint();
    QCoreApplication::processEvents();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timed(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

void analytics(std::vector<double> *adds, std::vector<double> *paint, std::vector<double> *bare)
{
    PlotAnalytics plot;
    plot.resize(1000, 400);
    plot.show();
    QCoreApplication::processEvents();
    plot.timeScaleDraw()->setDateFormat(DataBaseConnector::Hour);
    plot.setDateRange(QDateTime(QDate(2016, 1, 1), QTime(0, 0)), QDateTime(QDate(2016, 1, 1), QTime(0, 0)));
    const Qt::PenStyle styles[kTypes] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};
    adds->push_back(timed([&] {
        for (int d = 0; d < kDays; ++d)
            for (int t = 0; t < kTypes; ++t)
                plot.addGraph(true, QString::number(d % 7), QColor::fromHsv((d * 7) % 360, 200, 200),
                              dayValues(d, t), styles[t], QDateTime(QDate(2016, 1, 1).addDays(d), QTime(0, 0)),
                              3, 0, 1);
    }));
    paint->push_back(timed([&] { paintNow(plot); }));

    QwtPlot ref;
    ref.resize(1000, 400);
    ref.setAxisScale(QwtPlot::xBottom, 0, 23.1, 1);
    ref.show();
    QCoreApplication::processEvents();
    QVector<double> xs(24);
    for (int i = 0; i < 24; ++i)
        xs[i] = i;
    bare->push_back(timed([&] {
        double top = 0;
        for (int d = 0; d < kDays; ++d)
            for (int t = 0; t < kTypes; ++t) {
                auto *c = new QwtPlotCurve;
                c->setPen(QColor::fromHsv((d * 7) % 360, 200, 200), 1, styles[t]);
                c->setSamples(AkimaSpline::sampled(xs, dayValues(d, t)));
                c->attach(&ref);
                top = std::max(top, c->boundingRect().bottom());
            }
        ref.setAxisScale(QwtPlot::yLeft, 0, 1.2 * top);
        ref.replot();
        paintNow(ref);
    }));
}

// The analytics pass's adds, events let through between the days, with or without the plot's
// replots held until the end; then the plot is painted.
double analyticsPass(bool held)
{
    PlotAnalytics plot;
    plot.resize(1000, 400);
    plot.show();
    QCoreApplication::processEvents();
    plot.timeScaleDraw()->setDateFormat(DataBaseConnector::Hour);
    plot.setDateRange(QDateTime(QDate(2016, 1, 1), QTime(0, 0)), QDateTime(QDate(2016, 1, 1), QTime(0, 0)));
    const Qt::PenStyle styles[kTypes] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};
    return timed([&] {
        if (held)
            plot.holdReplots();
        for (int d = 0; d < kDays; ++d) {
            QCoreApplication::processEvents();
            for (int t = 0; t < kTypes; ++t)
                plot.addGraph(true, QString::number(d % 7), QColor::fromHsv((d * 7) % 360, 200, 200),
                              dayValues(d, t), styles[t], QDateTime(QDate(2016, 1, 1).addDays(d), QTime(0, 0)),
                              3, 0, 1);
        }
        if (held)
            plot.releaseReplots();
        paintNow(plot);
    });
}

void daysView(std::vector<double> *ours, std::vector<double> *bare)
{
    QVector<double> values(366);
    for (int i = 0; i < 366; ++i)
        values[i] = std::round(200 + 150 * std::sin(i / 20.0) + (i % 7 >= 5 ? 80 : 0));
    PlotSpectogram plot;
    plot.resize(1000, 400);
    plot.show();
    QCoreApplication::processEvents();
    plot.clear(366);
    QDateTime from(QDate(2016, 1, 1), QTime(0, 0));
    QDateTime to(QDate(2016, 12, 31), QTime(0, 0));
    plot.timeScaleDraw()->setDateFormat(DataBaseConnector::Day);
    plot.timeScaleDraw()->setTimeRange(from, to);
    plot.setDateRange(from, to);
    paintNow(plot);
    ours->push_back(timed([&] {
        plot.addData(values, DataBaseConnector::Days, 0, 366);
        paintNow(plot);
    }));

    QwtPlot ref;
    ref.resize(1000, 400);
    ref.setAxisScale(QwtPlot::xBottom, 0, 365, 1);
    ref.setAxisScale(QwtPlot::yLeft, 0, 20);
    auto *item = new QwtPlotSpectrogram;
    item->setRenderThreadCount(0);
    item->attach(&ref);
    ref.show();
    QCoreApplication::processEvents();
    bare->push_back(timed([&] {
        auto *data = new QwtMatrixRasterData;
        QVector<double> matrix = values + values; // two rows: the band does not depend on y
        data->setValueMatrix(matrix, 366);
        data->setInterval(Qt::XAxis, QwtInterval(0, 365));
        data->setInterval(Qt::YAxis, QwtInterval(0, 20));
        data->setInterval(Qt::ZAxis, QwtInterval(0, 500));
        data->setResampleMode(QwtMatrixRasterData::BilinearInterpolation);
        item->setColorMap(new ColorMap);
        item->setData(data);
        ref.replot();
        paintNow(ref);
    }));
}

void dayProfile(std::vector<double> *ours, std::vector<double> *bare)
{
    PlotSpectogram plot;
    plot.resize(1000, 400);
    plot.show();
    QCoreApplication::processEvents();
    ours->push_back(timed([&] {
        plot.clear(24);
        for (int d = 0; d < kDays; ++d)
            for (int t = 0; t < kTypes; ++t)
                plot.addData(dayValues(d, t), DataBaseConnector::Day, 0, 0);
        paintNow(plot);
    }));
    bare->push_back(timed([&] {
        QVector<double> sums(24, 0.0);
        int count = 0;
        QVector<double> profile(24);
        for (int d = 0; d < kDays; ++d)
            for (int t = 0; t < kTypes; ++t) {
                const QVector<double> v = dayValues(d, t);
                for (int h = 0; h < 24; ++h)
                    sums[h] += v[h];
                ++count;
                for (int h = 0; h < 24; ++h)
                    profile[h] = qRound(sums[h] / count);
            }
        volatile double sink = profile[0];
        (void)sink;
    }));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    std::vector<double> adds, paint, bareCurves, days, bareDays, profile, bareProfile, passEach, passHeld;
    for (int r = 0; r < rounds; ++r) {
        analytics(&adds, &paint, &bareCurves);
        passEach.push_back(analyticsPass(false));
        passHeld.push_back(analyticsPass(true));
        daysView(&days, &bareDays);
        dayProfile(&profile, &bareProfile);
    }
    QTextStream out(stdout);
    out << "median of " << rounds << " rounds, ms\n";
    out << "1,095 smoothed analytics curves added one by one: " << median(adds)
        << "  then one paint: " << median(paint)
        << "  | bare Qwt curves of the same samples, one replot and paint: " << median(bareCurves) << "\n";
    out << "the same adds with events between the days, each add replotting, with the paint: " << median(passEach)
        << "  replots held until the end: " << median(passHeld)
        << "  | bare: " << median(bareCurves) << "\n";
    out << "addData + paint of a 366-bin days view at 1000x400: " << median(days)
        << "  | bare Qwt spectrogram, bilinear matrix, same size: " << median(bareDays) << "\n";
    out << "1,095 addData of a day profile + one paint: " << median(profile)
        << "  | bare sums, means and rounding: " << median(bareProfile) << "\n";
    return 0;
}

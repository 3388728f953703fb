/*
 * Tests PlotVisitors, a time plot that shows series either as curves or as histogram bars. Curves
 * are straight with symbols, or Akima-smoothed with a separate dots curve per line. The tests also
 * cover block markers, the interval line, hover and pinned tips, and a zoom history driven by
 * clicks on axis labels. A click emits scaleClicked as a request for new data, which serveRequests
 * answers the way the control panel would. Each test gets a fresh shown 900 by 500 plot in
 * straight curve mode. cleanup checks the global histogramCount and resets it.
 */
#include <QtTest>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>

#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>

#include "akima.h"
#include "canvaspicker.h"
#include "graph.h"
#include "histogram.h"
#include "plotpanner.h"
#include "plottipwidget.h"
#include "plotvisitors.h"
#include "resourceinit.h"
#include "testenv.h"
#include "timescaledraw.h"

using DC = DataBaseConnector;
using Values = QVector<double>;


namespace {

// Parses a local time in the form the rows use, such as 2016-09-01T00:00.
QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddThh:mm"));
}

// Returns n consecutive numbers starting at from: range(3, 2) is {2, 3, 4}.
Values range(int n, double from = 0)
{
    Values v;
    for (int i = 0; i < n; ++i)
        v.append(from + i);
    return v;
}

// Counts the attached items of one Qwt rtti, to prove that nothing was left attached.
int countItems(const QwtPlot &plot, int rtti)
{
    int n = 0;
    for (const QwtPlotItem *item : plot.itemList())
        n += item->rtti() == rtti;
    return n;
}

// Copies every sample, so two curves can be compared as lists.
QVector<QPointF> samplesOf(const QwtPlotCurve *curve)
{
    QVector<QPointF> points;
    for (size_t i = 0; i < curve->dataSize(); ++i)
        points.append(curve->sample(i));
    return points;
}

} // namespace

class TestPlotVisitors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void construction();
    void dateRange_data();
    void dateRange();
    void dateRangeOnClockChangeDay();
    void leftAxisAndCursor();
    void curves_data();
    void curves();
    void curveColoursAndRebuild();
    void dotsWithoutLegendWalk_data();
    void dotsWithoutLegendWalk();
    void histogramsCountAndIndexes();
    void histogramFit();
    void histogramFitOnHiddenPlot();
    void lookupsAndRecolouring();
    void labelZoom_data();
    void labelZoom();
    void labelZoomWithoutMidnight_data();
    void labelZoomWithoutMidnight();
    void zoomHistory();
    void clicksDuringZoomDropped();
    void blockMarkers();
    void intervalLine();
    void curveTips();
    void barTips();
    void arrowBlinks();
    void refillInsideClearing();
    void refillInsideBlocks();
    void refillInsideHistogramFit();
    void englishTexts();
    void dotsPicture();
    void pictures();

private:
    // The control panel's part: a scale click becomes a new show request of the plot.
    void serveRequests(PlotVisitors *plot);
    // A click at `click` on an axis of `format` from `base`: the zoom to `next` from `from` to
    // `to`, or none when `next` is 0.
    void checkZoom(int format, const QString &base, double click, int next, const QString &from, const QString &to);
    // A fresh plot for each test, deleted in cleanup.
    PlotVisitors *m_plot = nullptr;
    // Each served request, stored as format, from and to.
    QList<QList<QVariant>> m_requests;
};

void TestPlotVisitors::initTestCase()
{
    qRegisterMetaType<DC::DateFormat>();
}

void TestPlotVisitors::init()
{
    m_requests.clear();
    m_plot = new PlotVisitors;
    m_plot->resize(900, 500);
    // Every test starts in curve mode with straight lines unless it switches.
    m_plot->setPlotMode(PlotVisitors::CurveMode);
    m_plot->setGraphType(false);
    m_plot->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_plot));
}

void TestPlotVisitors::cleanup()
{
    delete m_plot;
    m_plot = nullptr;
    // histogramCount is a global the plot maintains. It must not fall below 1, and it is reset so
    // each test starts from the value an empty plot has.
    QCOMPARE(histogramCount >= 1, true);
    histogramCount = 1;
}

void TestPlotVisitors::dotsWithoutLegendWalk_data()
{
    QTest::addColumn<bool>("legend");
    QTest::newRow("no legend") << false;
    QTest::newRow("legend beside the plot") << true;
}

// Every legend announcement makes the plot walk all its items, so announcing each item (and
// each removal) grew with the square of the items. Without a legend the items are removed
// unannounced; with one, the legend still lists every item, the dots of a stretch as one.
void TestPlotVisitors::dotsWithoutLegendWalk()
{
    QFETCH(bool, legend);
    auto *box = legend ? new QwtLegend : nullptr;
    if (box)
        m_plot->insertLegend(box);
    // Legend labels of removed items are deleted later, so pending deletions are flushed before
    // counting.
    const auto listed = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return box->contentsWidget()->findChildren<QwtLegendLabel *>().size();
    };
    m_plot->setGraphType(true);
    const int dots = 40;
    QSignalSpy announced(m_plot, &QwtPlot::legendDataChanged);
    // 40 smoothed values make a smooth curve and one dots curve; a second line style of the same
    // series adds another pair, for four legend entries.
    m_plot->showGraph("A", "[1] A", Qt::red, range(dots), range(dots, 5), Qt::SolidLine);
    m_plot->showGraph("A", "[1] A", Qt::red, range(dots), range(dots, 5), Qt::DashLine);
    QCOMPARE(m_plot->pointCurves().size(), 2);
    if (box)
        QCOMPARE(listed(), 4);
    // The number is the pen style value; 2 is Qt::DashLine, so this removes that line and its dots
    // curve.
    m_plot->detachGraph("A", 2);
    QCOMPARE(m_plot->pointCurves().size(), 1);
    if (box)
        QCOMPARE(listed(), 2);
    m_plot->detachGraph(m_plot->graphs().first());
    m_plot->showGraph("A", "[1] A", Qt::red, range(dots), range(dots, 5), Qt::SolidLine);
    m_plot->clearGraph();
    QVERIFY(m_plot->pointCurves().isEmpty());
    if (box)
        QCOMPARE(listed(), 0);
    else
        QVERIFY2(announced.count() < dots, qPrintable(QString::number(announced.count())));
}

void TestPlotVisitors::serveRequests(PlotVisitors *plot)
{
    // Clears the content of the current mode, then sets the scale draw's range and format before
    // the plot's date range, because setDateRange counts periods in that format.
    connect(plot, &PlotVisitors::scaleClicked, plot,
            [this, plot](DC::DateFormat f, QDateTime from, QDateTime to) {
                m_requests.append({int(f), from, to});
                if (plot->plotMode() == PlotVisitors::HistogramMode)
                    plot->clearHistogram();
                else
                    plot->clearGraph();
                plot->timeScaleDraw()->setTimeRange(from, to);
                plot->timeScaleDraw()->setDateFormat(f);
                plot->setDateRange(from, to);
            });
}

void TestPlotVisitors::construction()
{
    // The back arrow sits in the canvas's top-left corner from the start; the forward arrow stays
    // hidden until showArrowForward.
    QVERIFY(m_plot->backButton()->isVisible());
    QCOMPARE(m_plot->backButton()->pos(), QPoint(0, 0));
    QCOMPARE(m_plot->backButton()->parentWidget(), m_plot->canvas());
    QVERIFY(!m_plot->backButton()->icon().isNull());
    QVERIFY(m_plot->forwardButton()->isHidden());
    QVERIFY(!m_plot->valueTip()->isVisible());
    QVERIFY(!m_plot->intervalTip()->isVisible());
    QVERIFY(!m_plot->panner()->isEnabled());
    QCOMPARE(m_plot->timeScaleDraw()->dateFormat(), DC::Day);
    // The base time defaults to midnight of today.
    QCOMPARE(m_plot->timeScaleDraw()->baseTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    QCOMPARE(m_plot->backgroundColor(), QColor(QStringLiteral("#6389AE")));
    QVERIFY(m_plot->canvas()->hasMouseTracking());
    QCOMPARE(m_plot->axisScaleDraw(QwtPlot::xBottom)->labelRotation(), -90.0);
    QVERIFY(dynamic_cast<YLeftScaleDraw *>(m_plot->axisScaleDraw(QwtPlot::yLeft)));

    // The gradient runs from the background colour at the top to white at the bottom.
    m_plot->setBackgroundColor(QColor(10, 20, 200));
    // setBackgroundColor alone leaves the old canvas gradient; the gradient is rebuilt on the next
    // replot.
    QCOMPARE(m_plot->canvas()->palette().brush(QPalette::Window).gradient()->stops().first().second,
             QColor(QStringLiteral("#6389AE")));
    m_plot->replot();
    const QGradient *g = m_plot->canvas()->palette().brush(QPalette::Window).gradient();
    QVERIFY(g);
    QCOMPARE(g->stops().first().second, QColor(10, 20, 200));
    QCOMPARE(g->stops().last().second, QColor(Qt::white));
    m_plot->resize(900, 600);
    QCoreApplication::processEvents();
    m_plot->replot();
    const auto *lg = static_cast<const QLinearGradient *>(m_plot->canvas()->palette().brush(QPalette::Window).gradient());
    // After a resize, the next replot stretches the gradient over the new canvas height.
    QCOMPARE(int(lg->finalStop().y()), m_plot->canvas()->contentsRect().height());
}

void TestPlotVisitors::dateRange_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<double>("xMax");

    // xMax counts the periods of the format between the bounds: curves end at periods - 1 + 0.1
    // and bars at periods + 0.1. For example, 2016-09-01 to 2016-09-07 by days is 7 periods, so
    // bars end at 7.1.
    QTest::newRow("one day, curves") << 4 << int(DC::Day) << "2016-09-01T00:00" << "2016-09-01T23:50" << 0.1;
    QTest::newRow("one day, bars") << 7 << int(DC::Day) << "2016-09-01T00:00" << "2016-09-01T23:50" << 1.1;
    // 15 January to 3 March touches January, February and March, which is 3 periods and 2.1 for
    // curves. 09:00 to 09:35 holds 4 ten-minute periods, giving 3.1.
    QTest::newRow("months") << 4 << int(DC::Month) << "2016-01-15T00:00" << "2016-03-03T00:00" << 2.1;
    QTest::newRow("ten minutes") << 4 << int(DC::TenMinutes) << "2016-09-01T09:00" << "2016-09-01T09:35" << 3.1;
    QTest::newRow("years") << 4 << int(DC::Year) << "2014-05-20T00:00" << "2016-02-01T00:00" << 2.1;
    QTest::newRow("seven days, bars") << 7 << int(DC::Day) << "2016-09-01T00:00" << "2016-09-07T00:00" << 7.1;
    // Format 0 and the unknown format 8 each count one period.
    QTest::newRow("no period") << 4 << 0 << "2016-09-01T00:00" << "2016-09-07T00:00" << 0.1;
    QTest::newRow("unknown period") << 7 << 8 << "2016-09-01T00:00" << "2016-09-07T00:00" << 1.1;
    // An end before the start counts no period: curves get -1 + 0.1 = -0.9 and bars get 0.1.
    QTest::newRow("end before start, curves") << 4 << int(DC::Hour) << "2016-09-01T12:00" << "2016-09-01T09:00" << -0.9;
    QTest::newRow("end before start, bars") << 7 << int(DC::Hour) << "2016-09-01T12:00" << "2016-09-01T09:00" << 0.1;
}

void TestPlotVisitors::dateRange()
{
    QFETCH(int, mode);
    QFETCH(int, format);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(double, xMax);

    m_plot->setPlotMode(mode);
    m_plot->timeScaleDraw()->setDateFormat(DC::DateFormat(format));
    m_plot->setDateRange(at(from), at(to));
    QCOMPARE(m_plot->xMin(), 0.0);
    // qFuzzyCompare cannot compare values near 0, so both sides are shifted by 10.
    QVERIFY(qFuzzyCompare(m_plot->xMax() + 10, xMax + 10));
    const QwtScaleDiv &div = m_plot->axisScaleDiv(QwtPlot::xBottom);
    QVERIFY(qFuzzyCompare(div.upperBound() + 10, xMax + 10));

    // A null date counts one period too.
    m_plot->setDateRange(QDateTime(), at(to));
    QVERIFY(qFuzzyCompare(m_plot->xMax() + 10, (mode == 7 ? 1.1 : 0.1) + 10));
}

void TestPlotVisitors::dateRangeOnClockChangeDay()
{
    // Every ten-minute period of the day counts once, also where the clocks jump at midnight.
    for (const QByteArray &zone : {QByteArray("UTC0"), QByteArray("<-04>4<-03>,M10.1.0/0,M3.4.0/0")}) {
        TestEnv::ZoneGuard guard(zone);
        m_plot->timeScaleDraw()->setDateFormat(DC::TenMinutes);
        // Midnight of that day does not exist in the zone, but it is how the range is asked for.
        m_plot->setDateRange(QDateTime(QDate(2016, 10, 2), QTime(0, 0)), at("2016-10-02T23:50"));
        // A day of ten-minute periods is 144 periods, giving 143.1, and an hourly day is 24
        // periods, giving 23.1, in both zones.
        QVERIFY2(qFuzzyCompare(m_plot->xMax(), 143.1), zone.constData());
        m_plot->timeScaleDraw()->setDateFormat(DC::Hour);
        m_plot->setDateRange(at("2017-03-25T00:00"), at("2017-03-25T23:00"));
        QVERIFY2(qFuzzyCompare(m_plot->xMax(), 23.1), zone.constData());
    }
}

void TestPlotVisitors::leftAxisAndCursor()
{
    // Without data the left axis ends at 20, and all-zero values keep it there.
    m_plot->replot();
    QCOMPARE(m_plot->axisScaleDiv(QwtPlot::yLeft).upperBound(), 20.0);
    m_plot->showGraph("1", "Shop", Qt::red, {0, 1}, {0, 0}, Qt::SolidLine);
    QCOMPARE(m_plot->axisScaleDiv(QwtPlot::yLeft).upperBound(), 20.0);
    m_plot->showGraph("1", "Shop", Qt::red, {0, 1}, {10, 50.7}, Qt::DashLine);
    // A maximum of 50.7 lifts the axis to 60.
    QCOMPARE(m_plot->axisScaleDiv(QwtPlot::yLeft).upperBound(), 60.0);

    // Bars set the left axis only on the bar plot.
    m_plot->addHistogram("2", "Other", Qt::blue, {500}, Qt::SolidLine);
    QCOMPARE(m_plot->axisScaleDiv(QwtPlot::yLeft).upperBound(), 60.0);
    m_plot->setPlotMode(PlotVisitors::HistogramMode);
    m_plot->replot();
    // Bars reaching 500 set the axis to 600, but only in bar mode and after a replot.
    QCOMPARE(m_plot->axisScaleDiv(QwtPlot::yLeft).upperBound(), 600.0);

    m_plot->timeScaleDraw()->setDateFormat(DC::TenMinutes);
    m_plot->replot();
    // Ten-minute labels do not zoom, so the axis shows an arrow cursor; hour labels zoom, so it
    // shows a pointing hand.
    QCOMPARE(m_plot->axisWidget(QwtPlot::xBottom)->cursor().shape(), Qt::ArrowCursor);
    m_plot->timeScaleDraw()->setDateFormat(DC::Hour);
    m_plot->replot();
    QCOMPARE(m_plot->axisWidget(QwtPlot::xBottom)->cursor().shape(), Qt::PointingHandCursor);
}

void TestPlotVisitors::curves_data()
{
    QTest::addColumn<bool>("interpolated");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("pointCurves");

    for (bool smooth : {false, true}) {
        const char *mode = smooth ? "smoothed" : "straight";
        QTest::addRow("%s, 1 value", mode) << smooth << 1 << 1 << 0;
        QTest::addRow("%s, 2 values", mode) << smooth << 2 << 2 << 0;
        // Smoothing needs at least 3 values and samples 64 steps per gap. So 3 values give 64 * 2
        // + 1 = 129 samples and 5 give 64 * 4 + 1 = 257, plus one dots curve. With 1 or 2 values a
        // straight curve with symbols is drawn.
        QTest::addRow("%s, 3 values", mode) << smooth << 3 << (smooth ? 129 : 3) << (smooth ? 1 : 0);
        QTest::addRow("%s, 5 values", mode) << smooth << 5 << (smooth ? 257 : 5) << (smooth ? 1 : 0);
    }
}

void TestPlotVisitors::curves()
{
    QFETCH(bool, interpolated);
    QFETCH(int, points);
    QFETCH(int, samples);
    QFETCH(int, pointCurves);

    m_plot->setGraphType(interpolated);
    const Values y{4, 10, 0, 7, 3};
    m_plot->showGraph("7", "[1] Shop", QColor(200, 0, 0), range(points, 2), y.mid(0, points), Qt::DashLine);
    QCOMPARE(m_plot->graphs().size(), 1);
    Graph *g = m_plot->graphs().first();
    QCOMPARE(int(g->dataSize()), samples);
    QCOMPARE(g->sample(0).x(), 2.0);
    // The first and last samples sit on the first and last x, which are 2 and 2 + points - 1.
    QCOMPARE(g->sample(samples - 1).x(), 2.0 + points - 1);
    QCOMPARE(g->pen().style(), Qt::DashLine);
    QCOMPARE(g->name(), QStringLiteral("7"));
    QCOMPARE(m_plot->pointCurves().size(), pointCurves);
    QCOMPARE(countItems(*m_plot, QwtPlotItem::Rtti_PlotCurve), 1 + pointCurves);
    // The smooth curve carries no symbol; its values are the dots of one symbol-only curve,
    // attached before it.
    if (pointCurves) {
        QVERIFY(!g->symbol());
        const Graph *p = m_plot->pointCurves().first();
        QCOMPARE(int(p->dataSize()), points);
        QCOMPARE(p->QwtPlotCurve::style(), QwtPlotCurve::NoCurve);
        QCOMPARE(p->symbol()->size(), QSize(7, 7));
        QCOMPARE(p->name(), QStringLiteral("7"));
        QCOMPARE(p->pen().style(), Qt::DashLine);
        // The dots curve is attached before its smooth curve.
        QVERIFY(m_plot->itemList().indexOf(const_cast<Graph *>(p)) < m_plot->itemList().indexOf(g));
        for (int i = 0; i < points; ++i) {
            // Every 64th sample passes through an input value, raised to 0 if it is below.
            QCOMPARE(g->sample(64 * i).y(), std::max(0.0, y[i]));
            QCOMPARE(p->sample(i), QPointF(2 + i, y[i]));
        }
        // The samples equal AkimaSpline::sampled of the inputs, and none of them is negative.
        QCOMPARE(samplesOf(g), AkimaSpline::sampled(range(points, 2), y.mid(0, points)));
        for (size_t i = 0; i < g->dataSize(); ++i)
            QVERIFY(g->sample(int(i)).y() >= 0.0);
    } else {
        QVERIFY(g->symbol());
        QCOMPARE(g->symbol()->style(), QwtSymbol::Ellipse);
        QCOMPARE(g->symbol()->size(), QSize(7, 7));
    }
    // clearGraph detaches every curve, including the dots curves.
    m_plot->clearGraph();
    QCOMPARE(m_plot->graphs().size(), 0);
    QCOMPARE(m_plot->pointCurves().size(), 0);
    QCOMPARE(countItems(*m_plot, QwtPlotItem::Rtti_PlotCurve), 0);
}

void TestPlotVisitors::curveColoursAndRebuild()
{
    m_plot->setGraphType(true);
    m_plot->showGraph("7", "Shop", QColor(0, 0, 255, 100), {0, 1, 2, 3}, {5, 9, 2, 6}, Qt::DotLine);
    m_plot->showGraph("7", "Shop", QColor(0, 0, 255), {}, {}, Qt::SolidLine);
    // The empty series adds no curve. After both calls the pen and the dot symbols are opaque,
    // even though the first colour had alpha 100.
    QCOMPARE(m_plot->graphs().size(), 1);
    Graph *g = m_plot->graphs().first();
    QCOMPARE(g->pen().color().alpha(), 255);
    for (const Graph *p : m_plot->pointCurves()) {
        QCOMPARE(p->symbol()->brush().color().alpha(), 255);
        QCOMPARE(p->symbol()->pen().color().alpha(), 255);
    }
    const QVector<QPointF> before = samplesOf(g);

    // Rebuilt from what it was built from, as after a change of the graph type.
    const QString name = g->name(), title = g->title();
    const QColor colour = g->color();
    // xData and yData keep the raw inputs rather than the smoothed samples, so the curve can be
    // rebuilt from them.
    const Values x = g->xData(), y = g->yData();
    const Qt::PenStyle style = g->pen().style();
    QCOMPARE(y, Values({5, 9, 2, 6}));
    // Detaching a curve also detaches its dots curve.
    m_plot->detachGraph(g);
    QCOMPARE(m_plot->pointCurves().size(), 0);
    QCOMPARE(countItems(*m_plot, QwtPlotItem::Rtti_PlotCurve), 0);
    m_plot->showGraph(name, title, colour, x, y, style);
    // Rebuilding from the stored inputs reproduces the same samples exactly.
    QCOMPARE(samplesOf(m_plot->graphs().first()), before);

    m_plot->setGraphType(false);
    g = m_plot->graphs().first();
    m_plot->detachGraph(g);
    m_plot->showGraph(name, title, colour, x, y, style);
    // After switching the type, a rebuild gives a straight curve with 4 samples and no dots curve.
    QCOMPARE(int(m_plot->graphs().first()->dataSize()), 4);
    QCOMPARE(m_plot->pointCurves().size(), 0);
}

void TestPlotVisitors::histogramsCountAndIndexes()
{
    m_plot->setPlotMode(PlotVisitors::HistogramMode);
    m_plot->clearHistogram();
    // After clearHistogram the count is 1 and histogramIndex is -1; each added series adds one to
    // the count.
    QCOMPARE(histogramCount, 1);
    QCOMPARE(m_plot->histogramIndex(), -1);
    m_plot->addHistogram("a", "[1] A", Qt::red, {1, 2, 3}, Qt::SolidLine);
    m_plot->addHistogram("b", "[2] B", Qt::green, {4, 5, 6}, Qt::SolidLine);
    m_plot->addHistogram("c", "[3] C", Qt::blue, {7, 8, 9}, Qt::DashLine);
    QCOMPARE(histogramCount, 4);
    QCOMPARE(m_plot->histograms().size(), 3);
    // Bars are numbered from 0 in the order they were added.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(m_plot->histograms()[i]->index(), i);
    // Bar colours get alpha 180.
    QCOMPARE(m_plot->histograms()[0]->color().alpha(), 180);
    QCOMPARE(m_plot->histograms()[2]->pen().style(), Qt::DashLine);
    // The item's Qwt title holds the name, not the caption.
    QCOMPARE(m_plot->histograms()[1]->QwtPlotItem::title().text(), QStringLiteral("b"));

    // Removing b renumbers c to 1 and drops the count to 3.
    m_plot->detachHistogram("b");
    QCOMPARE(histogramCount, 3);
    QCOMPARE(m_plot->histograms().size(), 2);
    QCOMPARE(m_plot->histograms()[0]->index(), 0);
    QCOMPARE(m_plot->histograms()[1]->index(), 1);
    QCOMPARE(m_plot->histograms()[1]->name(), QStringLiteral("c"));
    QCOMPARE(countItems(*m_plot, QwtPlotItem::Rtti_PlotHistogram), 2);

    // An empty series adds no bars but one more slot; a removal counts the slots from the items.
    m_plot->addHistogram("d", "[4] D", Qt::black, {}, Qt::SolidLine);
    QCOMPARE(histogramCount, 4);
    // histogramIndex stays at count - 2 throughout: 1 gives -1, 4 gives 2 and 3 gives 1.
    QCOMPARE(m_plot->histogramIndex(), 2);
    QCOMPARE(m_plot->histograms().size(), 2);
    m_plot->detachHistogram("unknown");
    // Two bar items are left, so the recount gives 3 even though no series was found.
    QCOMPARE(histogramCount, 3);
    QCOMPARE(m_plot->histogramIndex(), 1);

    m_plot->clearHistogram();
    QCOMPARE(histogramCount, 1);
    QCOMPARE(m_plot->histogramIndex(), -1);
    QCOMPARE(countItems(*m_plot, QwtPlotItem::Rtti_PlotHistogram), 0);
}

void TestPlotVisitors::histogramFit()
{
    m_plot->setPlotMode(PlotVisitors::HistogramMode);
    m_plot->timeScaleDraw()->setDateFormat(DC::Day);
    // The time scale's length in pixels; the fit checks below assume more than 600.
    const double length = m_plot->timeScaleDraw()->length();
    QVERIFY(length > 600);

    // Wide bars (9 pixels or more): the axis stays, the panner stays off.
    m_plot->setDateRange(at("2016-09-01T00:00"), at("2016-09-10T00:00"));
    m_plot->addHistogram("a", "A", Qt::red, range(10, 1), Qt::SolidLine);
    // Ten daily bars on this axis are wide enough, so the axis keeps the full range.
    QCOMPARE(m_plot->axisScaleDiv(QwtPlot::xBottom).upperBound(), m_plot->xMax());
    QVERIFY(!m_plot->panner()->isEnabled());

    // A year of days: cut from the right until the bars are 7 pixels wide.
    m_plot->clearHistogram();
    m_plot->setDateRange(at("2016-01-01T00:00"), at("2016-12-31T00:00"));
    m_plot->addHistogram("a", "A", Qt::red, range(366, 1), Qt::SolidLine);
    const QwtScaleDiv &div = m_plot->axisScaleDiv(QwtPlot::xBottom);
    const double span = div.upperBound() - div.lowerBound();
    QVERIFY(span < 366);
    // The bar width is the length divided by span times histogramCount, which is 2 for one series.
    // The range plus an eighth of a bin must still give bars of 7 or 8 pixels, while a quarter of
    // a bin more drops them below 7.
    const int w = int(length / ((span + 0.125) * histogramCount));
    QVERIFY2(w == 7 || w == 8, qPrintable(QString::number(w)));
    QVERIFY(int(length / ((span + 0.25) * histogramCount)) < 7);
    // A cut range enables the panner, and showArrowForward then starts its timer.
    QVERIFY(m_plot->panner()->isEnabled());
    m_plot->showArrowForward();
    QVERIFY(m_plot->arrowTimer()->isActive());

    // Bars of exactly 7 or 8 pixels without cutting: panner on; 9 pixels: off.
    for (int width : {7, 8, 9}) {
        m_plot->clearHistogram();
        // Sets a range of length / (2 * width) bins, minus a hair, so that one series gets bars
        // exactly width pixels wide; addHistogram leaves such a range uncut.
        m_plot->setAxisScale(QwtPlot::xBottom, 0, length / (2.0 * width) - 0.01, 1.0);
        m_plot->replot();
        const double upper = m_plot->axisScaleDiv(QwtPlot::xBottom).upperBound();
        m_plot->addHistogram("a", "A", Qt::red, range(20, 1), Qt::SolidLine);
        QCOMPARE(m_plot->axisScaleDiv(QwtPlot::xBottom).upperBound(), upper);
        // Bars of 7 and 8 pixels enable the panner; 9 pixels do not.
        QCOMPARE(m_plot->panner()->isEnabled(), width < 9);
    }
}

void TestPlotVisitors::histogramFitOnHiddenPlot()
{
    // A plot that was never shown is laid out at its default size: the fit ends there.
    PlotVisitors hidden;
    hidden.setPlotMode(PlotVisitors::HistogramMode);
    hidden.setDateRange(at("2016-01-01T00:00"), at("2016-12-31T00:00"));
    hidden.addHistogram("a", "A", Qt::red, range(366), Qt::SolidLine);
    // Never shown, the fit still runs on the default layout, keeping the range between 1 bin and
    // the full 366.1.
    QVERIFY(hidden.axisScaleDiv(QwtPlot::xBottom).upperBound() < 366.1);
    QVERIFY(hidden.axisScaleDiv(QwtPlot::xBottom).upperBound() >= 1.0);

    // An axis too short for 7-pixel bars (Qwt's shortest, 10 pixels): the cut stops at one bin.
    PlotVisitors shortAxis;
    shortAxis.setPlotMode(PlotVisitors::HistogramMode);
    shortAxis.setDateRange(at("2016-01-01T00:00"), at("2016-12-31T00:00"));
    // A length of 0 is raised to 10.
    shortAxis.timeScaleDraw()->setLength(0);
    QCOMPARE(shortAxis.timeScaleDraw()->length(), 10.0);
    shortAxis.addHistogram("a", "A", Qt::red, range(366), Qt::SolidLine);
    const QwtScaleDiv &div = shortAxis.axisScaleDiv(QwtPlot::xBottom);
    // 10 pixels cannot hold 7-pixel bars for 366 bins. The cut keeps at least one bin and less
    // than one and an eighth, and the panner stays off.
    QVERIFY(div.upperBound() - div.lowerBound() >= 1.0);
    QVERIFY(div.upperBound() - div.lowerBound() < 1.125);
    QVERIFY(!shortAxis.panner()->isEnabled());
}

void TestPlotVisitors::lookupsAndRecolouring()
{
    m_plot->setPlotMode(PlotVisitors::HistogramMode);
    m_plot->addHistogram("5", "Shop", QColor(0, 128, 0), {3, 12.7, 4}, Qt::DashLine);
    m_plot->addHistogram("5", "Shop", QColor(0, 128, 0), {1, 2, 3}, Qt::SolidLine);
    // A lookup needs both the name and the pen style.
    QVERIFY(m_plot->histogram("5", Qt::DashLine));
    QVERIFY(!m_plot->histogram("5", Qt::DotLine));
    QVERIFY(!m_plot->histogram("6", Qt::DashLine));

    // Recolouring sets the bar colour and the window colour of its symbol's palette.
    m_plot->setColorHistogram("5", QColor(10, 20, 30));
    Histogram *out = m_plot->histogram("5", Qt::DashLine);
    QVERIFY(out);
    QCOMPARE(out->color(), QColor(10, 20, 30));
    QCOMPARE(out->symbol()->palette().color(QPalette::Window), QColor(10, 20, 30));
    QString title, msg;
    QVERIFY(m_plot->generateTitleMsgString(&title, &msg, 1, out));
    // The dash style reads as "Выход.", and 12.7 is shown truncated as 12.
    QCOMPARE(title, QStringLiteral("Shop. Выход. 12"));

    m_plot->setPlotMode(PlotVisitors::CurveMode);
    // Block markers for "9" are added before its curve exists; setColorGraph still recolours them.
    m_plot->showBlocks({0, 1}, "9", DC::BlockOff, Qt::red);
    m_plot->showGraph("9", "Other", Qt::red, {0, 1}, {1, 2}, Qt::DotLine);
    QVERIFY(m_plot->graph("9", Qt::DotLine));
    QVERIFY(!m_plot->graph("9", Qt::SolidLine));
    QVERIFY(!m_plot->graph("x", Qt::DotLine));
    m_plot->setColorGraph("9", QColor(1, 2, 3));
    // The recolour keeps the pen style and also sets the symbol brush.
    QCOMPARE(m_plot->graph("9", Qt::DotLine)->pen().color(), QColor(1, 2, 3));
    QCOMPARE(m_plot->graph("9", Qt::DotLine)->pen().style(), Qt::DotLine);
    QCOMPARE(m_plot->graph("9", Qt::DotLine)->symbol()->brush().color(), QColor(1, 2, 3));
    QCOMPARE(m_plot->blockMarkers().first()->linePen().color(), QColor(1, 2, 3));

    // Line 4 is no line of a curve; unknown names change nothing.
    m_plot->detachGraph("9", 4);
    m_plot->detachGraph("nobody", 3);
    QCOMPARE(m_plot->graphs().size(), 1);
    // 3 is Qt::DotLine, the style of the only curve.
    m_plot->detachGraph("9", 3);
    QCOMPARE(m_plot->graphs().size(), 0);
}

void TestPlotVisitors::labelZoom_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("base");
    QTest::addColumn<double>("click");
    QTest::addColumn<int>("next");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");

    // With base year 2014, a click on label 2 zooms to 2016 by months, ending at the year's last
    // ten-minute slot, 23:50 on 31 December.
    QTest::newRow("year") << int(DC::Year) << "2014-01-01T00:00" << 2.0 << int(DC::Month) << "2016-01-01T00:00" << "2016-12-31T23:50";
    // From a base of 15 January, 1.1 reads as label 1 and zooms to February 2016, all 29 days.
    QTest::newRow("month from the 15th") << int(DC::Month) << "2016-01-15T00:00" << 1.1 << int(DC::Day) << "2016-02-01T00:00" << "2016-02-29T23:50";
    // 4.9 counts as label 5, the sixth day, while 4.3 in the between row does not zoom.
    QTest::newRow("day near label 5") << int(DC::Day) << "2016-09-01T00:00" << 4.9 << int(DC::Hour) << "2016-09-06T00:00" << "2016-09-06T23:00";
    // An hour label zooms to ten-minute periods from 10 past that hour to the next full hour,
    // which for hour 23 lies on the next day.
    QTest::newRow("hour 09") << int(DC::Hour) << "2016-09-01T00:00" << 9.0 << int(DC::TenMinutes) << "2016-09-01T09:10" << "2016-09-01T10:00";
    QTest::newRow("hour 23 ends next day") << int(DC::Hour) << "2016-09-01T00:00" << 23.0 << int(DC::TenMinutes) << "2016-09-01T23:10" << "2016-09-02T00:00";
    QTest::newRow("between labels") << int(DC::Day) << "2016-09-01T00:00" << 4.3 << 0 << "" << "";
    // Ten-minute, days and week scales have no finer step, so their clicks do nothing.
    QTest::newRow("ten minutes") << int(DC::TenMinutes) << "2016-09-01T00:00" << 3.0 << 0 << "" << "";
    QTest::newRow("days") << int(DC::Days) << "2016-09-01T00:00" << 3.0 << 0 << "" << "";
    QTest::newRow("week") << int(DC::Week) << "2016-09-01T00:00" << 3.0 << 0 << "" << "";
}

void TestPlotVisitors::labelZoom()
{
    QFETCH(int, format);
    QFETCH(QString, base);
    QFETCH(double, click);
    QFETCH(int, next);
    QFETCH(QString, from);
    QFETCH(QString, to);
    checkZoom(format, base, click, next, from, to);
}

void TestPlotVisitors::labelZoomWithoutMidnight_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("base");
    QTest::addColumn<double>("click");
    QTest::addColumn<int>("next");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // 1 October 2017 has no 00:00 where the clocks jump at midnight: a zoom bound there stays
    // on the wall clock, so that the zoom asks for the keys of that day's first hour.
    for (const QByteArray &zone : {QByteArray("UTC"), TestEnv::zoneWithoutMidnight()}) {
        // Each row runs both in UTC and in a zone with no 00:00 on 1 October 2017; the results
        // must match on the wall clock.
        QTest::addRow("%s, day", zone.constData()) << zone << int(DC::Day) << "2017-09-28T00:00" << 3.0 << int(DC::Hour) << "2017-10-01T00:00" << "2017-10-01T23:00";
        QTest::addRow("%s, month", zone.constData()) << zone << int(DC::Month) << "2017-08-01T00:00" << 2.0 << int(DC::Day) << "2017-10-01T00:00" << "2017-10-31T23:50";
        QTest::addRow("%s, hour before", zone.constData()) << zone << int(DC::Hour) << "2017-09-30T00:00" << 23.0 << int(DC::TenMinutes) << "2017-09-30T23:10" << "2017-10-01T00:00";
        QTest::addRow("%s, first hour", zone.constData()) << zone << int(DC::Hour) << "2017-10-01T00:00" << 0.0 << int(DC::TenMinutes) << "2017-10-01T00:10" << "2017-10-01T01:00";
        QTest::addRow("%s, second hour", zone.constData()) << zone << int(DC::Hour) << "2017-10-01T00:00" << 1.0 << int(DC::TenMinutes) << "2017-10-01T01:10" << "2017-10-01T02:00";
    }
}

void TestPlotVisitors::labelZoomWithoutMidnight()
{
    QFETCH(QByteArray, zone);
    QFETCH(int, format);
    QFETCH(QString, base);
    QFETCH(double, click);
    QFETCH(int, next);
    QFETCH(QString, from);
    QFETCH(QString, to);
    TestEnv::ZoneGuard guard(zone);
    checkZoom(format, base, click, next, from, to);
}

void TestPlotVisitors::checkZoom(int format, const QString &base, double click, int next, const QString &from,
                                 const QString &to)
{
    // A time that the local clocks skip is given, and expected, on the wall clock.
    const auto expected = [](const QString &text) {
        // Builds a local time from the date and time parts. When that local time is invalid, as
        // for a time the clocks skip, a UTC value with the same reading is used instead.
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        const QTime time = QTime::fromString(text.mid(11), QStringLiteral("hh:mm"));
        const QDateTime local(date, time);
        return local.isValid() ? local : QDateTime(date, time, Qt::UTC);
    };
    const QDateTime baseTime = expected(base);
    serveRequests(m_plot);
    // The scale draw and the plot both get the base range and format, as a served request would
    // set them.
    m_plot->timeScaleDraw()->setTimeRange(baseTime, baseTime);
    m_plot->timeScaleDraw()->setDateFormat(DC::DateFormat(format));
    // The visible range is ten periods from the base.
    m_plot->setDateRange(baseTime, DC::addPeriod(DC::DateFormat(format), baseTime, 10));
    QSignalSpy clicked(m_plot, &PlotVisitors::scaleClicked);
    m_plot->slotIntervalChanged(QwtPlot::xBottom, click);
    if (next == 0) {
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(m_plot->zoomHistoryDepth(), 0);
        // A click that does not zoom emits nothing, stores no history and keeps the format.
        QCOMPARE(int(m_plot->timeScaleDraw()->dateFormat()), format);
    } else {
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().at(0).value<DC::DateFormat>(), DC::DateFormat(next));
        // Each bound reads as its clock time; one that exists is a local moment.
        const QDateTime start = clicked.first().at(1).toDateTime();
        const QDateTime end = clicked.first().at(2).toDateTime();
        QVERIFY(start.isValid());
        QCOMPARE(start, expected(from));
        QCOMPARE(end, expected(to));
        // Comparing wall-clock readings proves that the bound shows the asked clock time even when
        // one side is a UTC value.
        QCOMPARE(DC::wallClockReading(start), DC::wallClockReading(expected(from)));
        QCOMPARE(DC::wallClockReading(end), DC::wallClockReading(expected(to)));
        // serveRequests answered the click, so the zoom left exactly one history entry.
        QCOMPARE(m_plot->zoomHistoryDepth(), 1);
    }
    // Clicks on the value axis never zoom; the zoom stays usable.
    m_plot->slotIntervalChanged(QwtPlot::yLeft, 3.0);
    QCOMPARE(clicked.count(), next == 0 ? 0 : 1);
}

void TestPlotVisitors::zoomHistory()
{
    serveRequests(m_plot);
    QSignalSpy clicked(m_plot, &PlotVisitors::scaleClicked);
    // An empty history: nothing, and the back arrow keeps working.
    m_plot->slotPop();
    QCOMPARE(clicked.count(), 0);
    QVERIFY(!m_plot->backButton()->signalsBlocked());

    const QDateTime from = at("2014-01-01T00:00"), to = at("2016-06-01T00:00");
    m_plot->timeScaleDraw()->setTimeRange(from, to);
    m_plot->timeScaleDraw()->setDateFormat(DC::Year);
    m_plot->setDateRange(from, to);
    m_plot->slotIntervalChanged(QwtPlot::xBottom, 1.0); // 2015 by months
    m_plot->slotIntervalChanged(QwtPlot::xBottom, 3.0); // April 2015 by days
    QCOMPARE(clicked.count(), 2);
    // Two zooms leave two history entries.
    QCOMPARE(m_plot->zoomHistoryDepth(), 2);
    QCOMPARE(m_plot->timeScaleDraw()->dateFormat(), DC::Day);

    // Right-button release on the plot goes back; other buttons do nothing.
    QTest::mouseRelease(m_plot, Qt::LeftButton, Qt::NoModifier, QPoint(400, 20));
    QCOMPARE(clicked.count(), 2);
    // Going back re-emits the stored range with format Month. The stored end, 2015-12-01, is the
    // start of the last month, not its last slot.
    QTest::mouseRelease(m_plot, Qt::RightButton, Qt::NoModifier, QPoint(400, 20));
    QCOMPARE(clicked.count(), 3);
    QCOMPARE(clicked.last().at(0).value<DC::DateFormat>(), DC::Month);
    QCOMPARE(clicked.last().at(1).toDateTime(), at("2015-01-01T00:00"));
    QCOMPARE(clicked.last().at(2).toDateTime(), at("2015-12-01T00:00"));

    // While the window is in the tray nothing is pushed or popped.
    m_plot->setWindowShown(false);
    // Both calls are ignored, so the depth stays 1.
    m_plot->slotPop();
    m_plot->slotPush();
    QCOMPARE(clicked.count(), 3);
    QCOMPARE(m_plot->zoomHistoryDepth(), 1);
    m_plot->setWindowShown(true);

    // The back button pops just like the right release. The year range comes back ending on
    // 2016-01-01, the start of its last year, not the 2016-06-01 it was set to.
    m_plot->backButton()->click();
    QCOMPARE(clicked.count(), 4);
    QCOMPARE(clicked.last().at(0).value<DC::DateFormat>(), DC::Year);
    QCOMPARE(clicked.last().at(1).toDateTime(), from);
    QCOMPARE(clicked.last().at(2).toDateTime(), at("2016-01-01T00:00"));
    // The history is empty again, so nothing is emitted.
    m_plot->slotPop();
    QCOMPARE(clicked.count(), 4);

    // A histogram over 7 days and curves over the same days store the same end.
    for (int mode : {7, 4}) {
        m_plot->setPlotMode(mode);
        m_plot->timeScaleDraw()->setTimeRange(at("2016-09-01T00:00"), at("2016-09-07T00:00"));
        m_plot->timeScaleDraw()->setDateFormat(DC::Day);
        m_plot->setDateRange(at("2016-09-01T00:00"), at("2016-09-07T00:00"));
        // A push and a pop store and re-emit the range. Bars, with xMax 7.1, and curves, with 6.1,
        // store the same end, 7 September.
        m_plot->slotPush();
        m_plot->slotPop();
        QCOMPARE(clicked.last().at(2).toDateTime(), at("2016-09-07T00:00"));
    }
}

void TestPlotVisitors::clicksDuringZoomDropped()
{
    // While a zoom's request is filled, further label clicks, back steps and axis moves are dropped.
    int requests = 0;
    // Inside the request handler a nested zoom and a pop are attempted; both must be dropped.
    connect(m_plot, &PlotVisitors::scaleClicked, m_plot, [&] {
        ++requests;
        m_plot->slotIntervalChanged(QwtPlot::xBottom, 2.0);
        m_plot->slotPop();
        QVERIFY(m_plot->backButton()->signalsBlocked() || requests == 1);
    });
    m_plot->timeScaleDraw()->setTimeRange(at("2016-09-01T00:00"), at("2016-09-10T00:00"));
    m_plot->timeScaleDraw()->setDateFormat(DC::Day);
    m_plot->setDateRange(at("2016-09-01T00:00"), at("2016-09-10T00:00"));
    m_plot->slotIntervalChanged(QwtPlot::xBottom, 1.0);
    // The nested calls emitted nothing and stored no second entry.
    QCOMPARE(requests, 1);
    QCOMPARE(m_plot->zoomHistoryDepth(), 1);
    // Afterwards both work again.
    m_plot->slotPop();
    // The pop emits the second request, and its nested calls are dropped as well.
    QCOMPARE(requests, 2);
}

void TestPlotVisitors::blockMarkers()
{
    m_plot->showGraph("5", "Shop", Qt::red, {0, 1, 2, 3}, {1, 2, 3, 4}, Qt::SolidLine);
    m_plot->showGraph("5", "Shop", Qt::red, {0, 1, 2, 3}, {1, 2, 3, 4}, Qt::DashLine);
    // Nonzero entries mark their index: 3 at index 1 and 1 at index 3 give two off markers. All
    // zeros give none, and -2 adds an on marker.
    m_plot->showBlocks({0, 3, 0, 1}, "5", DC::BlockOff, Qt::red);
    m_plot->showBlocks({0, 0, 0, 0}, "5", DC::BlockOn, Qt::red);
    m_plot->showBlocks({-2, 0, 0, 0}, "5", DC::BlockOn, Qt::blue);
    QCOMPARE(m_plot->blockMarkers().size(), 3);
    const QwtPlotMarker *m = m_plot->blockMarkers()[0];
    QCOMPARE(m->xValue(), 1.0);
    QCOMPARE(m_plot->blockMarkers()[1]->xValue(), 3.0);
    QCOMPARE(m->title().text(), QStringLiteral("5"));
    QCOMPARE(m->label().text(), QStringLiteral("Блок выкл."));
    QCOMPARE(m->labelAlignment(), Qt::AlignTop | Qt::AlignRight);
    QCOMPARE(m->labelOrientation(), Qt::Vertical);
    QCOMPARE(m->lineStyle(), QwtPlotMarker::VLine);
    QCOMPARE(m->linePen().style(), Qt::DashLine);
    QCOMPARE(m->linePen().widthF(), 2.0);
    const QwtPlotMarker *on = m_plot->blockMarkers()[2];
    QCOMPARE(on->label().text(), QStringLiteral("Блок вкл."));
    QCOMPARE(on->labelAlignment(), Qt::AlignTop | Qt::AlignLeft);

    // One of two curves removed: still shown; the last one: hidden; a new curve: shown again.
    m_plot->detachGraph("5", 1);
    QVERIFY(m->isVisible());
    m_plot->detachGraph("5", 2);
    QVERIFY(!m->isVisible());
    // Hidden markers stay attached.
    QCOMPARE(m_plot->blockMarkers().size(), 3);
    m_plot->showGraph("5", "Shop", Qt::red, {0}, {1}, Qt::DotLine);
    QVERIFY(m->isVisible());
    // clearGraph detaches every marker as well.
    m_plot->clearGraph();
    QCOMPARE(m_plot->blockMarkers().size(), 0);
    QCOMPARE(countItems(*m_plot, QwtPlotItem::Rtti_PlotMarker), 0);
}

void TestPlotVisitors::intervalLine()
{
    m_plot->setDateRange(at("2016-09-01T00:00"), at("2016-09-20T00:00"));
    // Positions near a whole period snap to it: 4.9 to 5, 4.12 to 4 and 0.1 to 0.
    const QList<QPair<double, double>> cases{{4.9, 5}, {4.12, 4}, {0.1, 0}};
    for (const auto &c : cases) {
        m_plot->slotShowLineInterval(QwtPlot::xBottom, c.first, QPoint(10, 10));
        QVERIFY(m_plot->intervalMarker());
        QCOMPARE(m_plot->intervalMarker()->xValue(), c.second);
        QCOMPARE(m_plot->intervalMarker()->lineStyle(), QwtPlotMarker::VLine);
        QCOMPARE(m_plot->intervalMarker()->linePen().color(), QColor(QStringLiteral("#888888")));
        // Only one interval marker exists at a time.
        QCOMPARE(countItems(*m_plot, QwtPlotItem::Rtti_PlotMarker), 1);
    }
    // 4.5, midway between periods, and -0.01, before the range, leave no marker.
    m_plot->slotShowLineInterval(QwtPlot::xBottom, 4.5, QPoint(10, 10));
    QVERIFY(!m_plot->intervalMarker());
    QCOMPARE(countItems(*m_plot, QwtPlotItem::Rtti_PlotMarker), 0);
    m_plot->slotShowLineInterval(QwtPlot::xBottom, -0.01, QPoint(10, 10));
    QVERIFY(!m_plot->intervalMarker());

    // On the value axis the line is horizontal at the exact value. The tip shows the value
    // truncated, 37.8 as 37, with a grey title.
    m_plot->slotShowLineInterval(QwtPlot::yLeft, 37.8, QPoint(20, 100));
    QVERIFY(m_plot->intervalMarker());
    QCOMPARE(m_plot->intervalMarker()->lineStyle(), QwtPlotMarker::HLine);
    QCOMPARE(m_plot->intervalMarker()->yValue(), 37.8);
    QVERIFY(m_plot->intervalTip()->isVisible());
    QCOMPARE(m_plot->intervalTip()->msgLabel()->text(), QStringLiteral("37"));
    QCOMPARE(m_plot->intervalTip()->titleLabel()->palette().color(QPalette::Active, QPalette::WindowText),
             QColor(QStringLiteral("#888888")));
    // Hiding removes both the marker and the tip.
    m_plot->slotHideLineInterval();
    QVERIFY(!m_plot->intervalMarker());
    QVERIFY(!m_plot->intervalTip()->isVisible());
}

void TestPlotVisitors::curveTips()
{
    m_plot->timeScaleDraw()->setTimeRange(at("2016-09-01T00:00"), at("2016-09-05T00:00"));
    m_plot->setDateRange(at("2016-09-01T00:00"), at("2016-09-05T00:00"));
    m_plot->showGraph("5", "Shop", QColor(0, 0, 200), {0, 1, 2}, {3, 12.7, 8}, Qt::DashLine);
    Graph *g = m_plot->graphs().first();

    QString title, msg;
    // Index 1 of a dash line reads "Выход." with 12.7 truncated. The message is the date of period
    // 1: 2 September 2016, one day after the base of the 1st.
    QVERIFY(m_plot->generateTitleMsgString(&title, &msg, 1, g));
    QCOMPARE(title, QStringLiteral("Shop. Выход. 12"));
    QCOMPARE(msg, QStringLiteral("Friday 2 Sep 2016г."));
    // Indexes outside 0 to 2 return false and leave the texts as they were.
    QVERIFY(!m_plot->generateTitleMsgString(&title, &msg, -1, g));
    QVERIFY(!m_plot->generateTitleMsgString(&title, &msg, 3, g));
    QCOMPARE(title, QStringLiteral("Shop. Выход. 12"));

    const QPoint p1(int(m_plot->transform(QwtPlot::xBottom, 1)), int(m_plot->transform(QwtPlot::yLeft, 12.7)));
    m_plot->slotShowTip(p1, 1, g, true);
    QVERIFY(m_plot->valueTip()->isVisible());
    QCOMPARE(m_plot->valueTip()->titleLabel()->text(), QStringLiteral("Shop. Выход. 12"));
    QCOMPARE(m_plot->valueTip()->titleLabel()->palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 0, 200));

    // One label per point, none for indexes outside the series.
    m_plot->slotFixatedTip(p1, 1, g);
    m_plot->slotFixatedTip(p1, 1, g);
    m_plot->slotFixatedTip(p1, 7, g);
    QCOMPARE(m_plot->pinnedTips().size(), 1);
    PlotTipWidget *label = m_plot->pinnedTips().first();
    // The pinned label holds the truncated value, and pinning hides the hover tip.
    QCOMPARE(label->msgLabel()->text(), QStringLiteral("12"));
    QVERIFY(!m_plot->valueTip()->isVisible());
    // Hovering the labelled point hides its label; leaving shows it again.
    m_plot->slotShowTip(p1, 1, g, true);
    QVERIFY(!label->isVisible());
    m_plot->slotShowTip(p1, 1, g, false);
    QVERIFY(label->isVisible());
    QVERIFY(!m_plot->valueTip()->isVisible());

    // Show-all on: one label per point (the clicked one is not doubled); off: none.
    m_plot->graphHideShowAllValues();
    QVERIFY(m_plot->isShowAllValues());
    QCOMPARE(m_plot->pinnedTips().size(), 3);
    m_plot->slotFixatedTip(p1, 1, g);
    // A click on a point that already has a label adds nothing.
    QCOMPARE(m_plot->pinnedTips().size(), 3);
    m_plot->graphHideShowAllValues();
    QCOMPARE(m_plot->pinnedTips().size(), 0);

    // Smoothed: the smooth curve answers with its first sample alone, the dots with every
    // value; show-all labels every dot and the first sample.
    m_plot->clearGraph();
    m_plot->setGraphType(true);
    m_plot->showGraph("5", "Shop", QColor(0, 0, 200), {0, 1, 2, 3, 4}, {3, 12.7, 8, 1, 5}, Qt::SolidLine);
    g = m_plot->graphs().first();
    Graph *dots = m_plot->pointCurves().first();
    m_plot->slotShowTip(QPoint(50, 50), 5, g, true);
    QVERIFY(!m_plot->valueTip()->isVisible());
    m_plot->slotFixatedTip(QPoint(50, 50), 5, g);
    QCOMPARE(m_plot->pinnedTips().size(), 0);
    m_plot->slotShowTip(QPoint(50, 50), 1, dots, true);
    // Dots of a solid line read "Вход.".
    QCOMPARE(m_plot->valueTip()->titleLabel()->text(), QStringLiteral("Shop. Вход. 12"));
    QCOMPARE(m_plot->valueTip()->msgLabel()->text(), QStringLiteral("Friday 2 Sep 2016г."));
    m_plot->slotShowTip(QPoint(50, 50), 1, dots, false);
    // A pinned dot's label hides while the dot is hovered and comes back when the picker
    // reports the leaving at another dot.
    m_plot->slotFixatedTip(QPoint(60, 60), 3, dots);
    m_plot->slotFixatedTip(QPoint(60, 60), 3, dots);
    QCOMPARE(m_plot->pinnedTips().size(), 1);
    // The label of dot 3 holds its value, 1.
    QCOMPARE(m_plot->pinnedTips().first()->msgLabel()->text(), QStringLiteral("1"));
    m_plot->slotShowTip(QPoint(60, 60), 3, dots, true);
    QVERIFY(!m_plot->pinnedTips().first()->isVisible());
    m_plot->slotShowTip(QPoint(60, 60), 4, dots, false);
    QVERIFY(m_plot->pinnedTips().first()->isVisible());
    m_plot->removePinnedTips();
    // With the labels removed and the flag off, the toggle turns show-all on: 5 dots plus the
    // first sample make 6 labels.
    m_plot->graphHideShowAllValues();
    QCOMPARE(m_plot->pinnedTips().size(), 6);
    // A resize pins them again at the new places; a new curve removes them.
    m_plot->resize(800, 450);
    QCoreApplication::processEvents();
    QCOMPARE(m_plot->pinnedTips().size(), 6);
    // Any new curve drops all labels.
    m_plot->showGraph("6", "Other", Qt::red, {0}, {1}, Qt::SolidLine);
    QCOMPARE(m_plot->pinnedTips().size(), 0);
}

void TestPlotVisitors::barTips()
{
    m_plot->setPlotMode(PlotVisitors::HistogramMode);
    m_plot->timeScaleDraw()->setTimeRange(at("2016-09-01T00:00"), at("2016-09-03T00:00"));
    m_plot->setDateRange(at("2016-09-01T00:00"), at("2016-09-03T00:00"));
    m_plot->addHistogram("5", "Shop", QColor(0, 150, 0), {4, 9.9, 2}, Qt::DotLine);
    m_plot->addHistogram("6", "Other", QColor(150, 0, 0), {1, 2, 3}, Qt::SolidLine);
    Histogram *h = m_plot->histograms().first();
    m_plot->slotShowTip(QPoint(30, 30), 1, h, true);
    // The dotted style reads "Среднее.", 9.9 shows as 9, and the title takes the bar colour.
    QCOMPARE(m_plot->valueTip()->titleLabel()->text(), QStringLiteral("Shop. Среднее. 9"));
    QCOMPARE(m_plot->valueTip()->msgLabel()->text(), QStringLiteral("Friday 2 Sep 2016г."));
    QCOMPARE(m_plot->valueTip()->titleLabel()->palette().color(QPalette::Active, QPalette::WindowText),
             h->color());
    m_plot->slotFixatedTip(QPoint(30, 30), 1, h);
    // Index 3 lies past the three bars, so it pins nothing.
    m_plot->slotFixatedTip(QPoint(30, 30), 3, h);
    QCOMPARE(m_plot->pinnedTips().size(), 1);
    // The pinned message text is black.
    QCOMPARE(m_plot->pinnedTips().first()->msgLabel()->palette().color(QPalette::Active, QPalette::WindowText),
             QColor(Qt::black));
    m_plot->histHideShowAllValues();
    // Show-all labels all 3 bars of both series, and removing one series takes away its 3 labels.
    QCOMPARE(m_plot->pinnedTips().size(), 6);
    m_plot->detachHistogram("6");
    QCOMPARE(m_plot->pinnedTips().size(), 3);
    m_plot->histHideShowAllValues();
    QCOMPARE(m_plot->pinnedTips().size(), 0);
}

void TestPlotVisitors::arrowBlinks()
{
    // With the panner off, showArrowForward starts no timer.
    m_plot->showArrowForward();
    QVERIFY(!m_plot->arrowTimer()->isActive());

    m_plot->panner()->setEnabled(true);
    m_plot->showArrowForward();
    QVERIFY(m_plot->arrowTimer()->isActive());
    QCOMPARE(m_plot->arrowTimer()->interval(), 500);
    QList<bool> shown;
    QObject::connect(m_plot->arrowTimer(), &QTimer::timeout, m_plot,
                     [&] { shown.append(!m_plot->forwardButton()->isHidden()); });
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 6, 10000);
    // A 500 ms timer toggles the arrow six times, shown first. It then stops with the arrow
    // hidden, 100 pixels from the plot's right edge.
    QCOMPARE(shown, QList<bool>({true, false, true, false, true, false}));
    QVERIFY(!m_plot->arrowTimer()->isActive());
    QVERIFY(m_plot->forwardButton()->isHidden());
    QCOMPARE(m_plot->forwardButton()->pos(), QPoint(m_plot->width() - 100, 0));
}

void TestPlotVisitors::refillInsideClearing()
{
    m_plot->setGraphType(true);
    for (int e = 0; e < 4; ++e)
        m_plot->showGraph(QString::number(e), "Old", Qt::red, range(6), {1, 5, 2, 8, 3, 4}, Qt::SolidLine);
    m_plot->showBlocks({1, 0, 1}, "0", DC::BlockOff, Qt::red);
    int refills = 0;
    // This zero-delay refill is expected to run while clearGraph is still working, and clearGraph
    // must still end with only the new content.
    QTimer::singleShot(0, m_plot, [&] {
        ++refills;
        m_plot->clearGraph();
        m_plot->showGraph("new", "New", Qt::blue, {0, 1, 2}, {1, 2, 3}, Qt::DashLine);
        m_plot->showBlocks({0, 1}, "new", DC::BlockOn, Qt::blue);
    });
    m_plot->clearGraph();
    // The refill ran exactly once, inside the call.
    QCOMPARE(refills, 1);
    QCOMPARE(m_plot->graphs().size(), 1);
    QCOMPARE(m_plot->graphs().first()->name(), QStringLiteral("new"));
    QCOMPARE(m_plot->pointCurves().size(), 1);
    QCOMPARE(m_plot->blockMarkers().size(), 1);
    QCOMPARE(countItems(*m_plot, QwtPlotItem::Rtti_PlotCurve), 2);
    QCOMPARE(countItems(*m_plot, QwtPlotItem::Rtti_PlotMarker), 1);
    // No item of the old series "0" survives, not even its block marker.
    for (const QwtPlotItem *item : m_plot->itemList())
        QVERIFY(item->title().text() != QStringLiteral("0"));
}

void TestPlotVisitors::refillInsideBlocks()
{
    m_plot->showGraph("old", "Old", Qt::red, {0, 1}, {1, 2}, Qt::SolidLine);
    // Runs while showBlocks is still working.
    QTimer::singleShot(0, m_plot, [&] {
        m_plot->clearGraph();
        m_plot->showGraph("new", "New", Qt::blue, {0, 1}, {1, 2}, Qt::DashLine);
    });
    // The old request's markers must not land on the new content.
    m_plot->showBlocks({1, 1, 1, 1}, "old", DC::BlockOff, Qt::red);
    QCOMPARE(m_plot->blockMarkers().size(), 0);
    QCOMPARE(countItems(*m_plot, QwtPlotItem::Rtti_PlotMarker), 0);
    QCOMPARE(m_plot->graphs().size(), 1);
    QCOMPARE(m_plot->graphs().first()->name(), QStringLiteral("new"));
}

void TestPlotVisitors::refillInsideHistogramFit()
{
    m_plot->setPlotMode(PlotVisitors::HistogramMode);
    m_plot->setDateRange(at("2016-01-01T00:00"), at("2016-12-31T00:00"));
    double upperAfterRefill = 0;
    // Runs during the fit of the old 366 bars.
    QTimer::singleShot(0, m_plot, [&] {
        m_plot->clearHistogram();
        m_plot->timeScaleDraw()->setDateFormat(DC::Day);
        m_plot->setDateRange(at("2016-09-01T00:00"), at("2016-09-03T00:00"));
        m_plot->addHistogram("new", "New", Qt::blue, {1, 2, 3}, Qt::SolidLine);
        upperAfterRefill = m_plot->axisScaleDiv(QwtPlot::xBottom).upperBound();
    });
    m_plot->addHistogram("old", "Old", Qt::red, range(366, 1), Qt::SolidLine);
    QCOMPARE(m_plot->histograms().size(), 1);
    QCOMPARE(m_plot->histograms().first()->name(), QStringLiteral("new"));
    // One series leaves the count at 2.
    QCOMPARE(histogramCount, 2);
    // No axis cut of the old bars on the new ones.
    QCOMPARE(m_plot->axisScaleDiv(QwtPlot::xBottom).upperBound(), upperAfterRefill);
    // Three daily bars, 1 to 3 September, end at 3 + 0.1.
    QCOMPARE(upperAfterRefill, 3.1);
}

void TestPlotVisitors::englishTexts()
{
    // Loads the resources that hold the translation file.
    initVistrellaResources();
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/qt_en.qm")));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    m_plot->timeScaleDraw()->setTimeRange(at("2016-09-01T00:00"), at("2016-09-05T00:00"));
    m_plot->timeScaleDraw()->setDateFormat(DC::Day);
    m_plot->showGraph("5", "Shop", Qt::red, {0, 1}, {3, 4}, Qt::DashLine);
    m_plot->showBlocks({1}, "5", DC::BlockOn, Qt::red);
    QString title, msg;
    QVERIFY(m_plot->generateTitleMsgString(&title, &msg, 1, m_plot->graphs().first()));
    // With the translation, dash reads "Out" and the date has no "г." suffix.
    QCOMPARE(title, QStringLiteral("Shop. Out. 4"));
    QCOMPARE(msg, QStringLiteral("Friday 2 Sep 2016"));
    QCOMPARE(m_plot->blockMarkers().first()->label().text(), QStringLiteral("Blocking on"));
    // Removed so that later tests see the default texts.
    QCoreApplication::removeTranslator(&translator);
}

// The dots of a smoothed stretch are one curve; the canvas shows what it showed with a dot item
// per value attached before the stretch's smooth curve: dense dots that overlap (a year by hour
// is about one per pixel), stretches of several colours crossing each other, and a recolouring
// to a translucent colour.
void TestPlotVisitors::dotsPicture()
{
    m_plot->setGraphType(true);
    m_plot->resize(900, 500);
    const QDateTime from = at("2016-01-01T00:00"), to = at("2016-01-17T15:00");
    m_plot->timeScaleDraw()->setTimeRange(from, to);
    m_plot->timeScaleDraw()->setDateFormat(DC::Hour);
    m_plot->setDateRange(from, to);
    const QList<QColor> colours{QColor(220, 40, 40), QColor(30, 170, 60)};
    for (int e = 0; e < 2; ++e) {
        for (int line = 1; line <= 3; ++line) {
            // Two stretches: 150 hours, a gap of two, 248 hours.
            for (const auto &stretch : {qMakePair(0, 150), qMakePair(152, 248)}) {
                Values x, y;
                for (int i = stretch.first; i < stretch.first + stretch.second; ++i) {
                    x.append(i);
                    // A sine plus a fixed irregular term that differs per line and per series, so
                    // the dots overlap unevenly.
                    y.append(40 + 30 * std::sin(i * 0.3 + e) + (i * 37 % 23) * (4 - line) + e * 15);
                }
                // Qt::PenStyle(line) gives solid, dash and dot lines, so each series has three
                // lines, each made of two stretches.
                m_plot->showGraph(QString::number(e), QStringLiteral("[%1] Shop").arg(e + 1), colours[e], x, y,
                                  Qt::PenStyle(line));
            }
        }
    }
    // Series "1" gets a translucent colour, so any difference in blending where dots overlap would
    // show.
    m_plot->setColorGraph("1", QColor(20, 20, 200, 110));
    QCoreApplication::processEvents();
    const QImage shown = m_plot->canvas()->grab().toImage();

    // The same stretches drawn the former way, on the same plot with its own items hidden.
    const QList<Graph *> curves = m_plot->graphs();
    const QList<Graph *> dots = m_plot->pointCurves();
    // There is one dots curve for each smooth curve.
    QCOMPARE(dots.size(), curves.size());
    for (QwtPlotItem *item : m_plot->itemList())
        item->setVisible(false);
    for (int k = 0; k < curves.size(); ++k) {
        QCOMPARE(int(dots[k]->dataSize()), curves[k]->xData().size());
        for (int i = 0; i < int(dots[k]->dataSize()); ++i) {
            auto *p = new Graph;
            // Each old-style dot item takes the symbol that setCurveSymbol gives for the dots'
            // brush colour, with the dots' pen style.
            m_plot->setCurveSymbol(p, dots[k]->symbol()->brush().color());
            p->setSamples(QVector<QPointF>{dots[k]->sample(i)});
            p->setStyle(dots[k]->pen().style());
            p->attach(m_plot);
        }
        auto *smooth = new Graph;
        smooth->setColor(curves[k]->color());
        smooth->setStyle(curves[k]->pen().style());
        // The smooth curve is drawn again from the raw values and attached after its dots.
        smooth->setSamples(AkimaSpline::sampled(curves[k]->xData(), curves[k]->yData()));
        smooth->attach(m_plot);
    }
    m_plot->replot();
    QCoreApplication::processEvents();
    const QImage former = m_plot->canvas()->grab().toImage();
    QCOMPARE(shown.size(), former.size());
    int differing = 0;
    for (int yy = 0; yy < shown.height(); ++yy) {
        for (int xx = 0; xx < shown.width(); ++xx)
            differing += shown.pixel(xx, yy) != former.pixel(xx, yy);
    }
    // Any pixel that differs fails the test.
    QCOMPARE(differing, 0);
}

void TestPlotVisitors::pictures()
{
    // Pictures are written to the build directory for viewing, and every save must succeed.
    const QString dir = QStringLiteral(VISTRELLA_TEST_BINARY_DIR) + QStringLiteral("/pictures/");
    QDir().mkpath(dir);
    const QDateTime from = at("2016-09-01T00:00"), to = at("2016-09-14T00:00");
    const QList<QColor> colours{QColor(220, 40, 40), QColor(30, 170, 60), QColor(240, 190, 0)};
    const QList<Values> in{{120, 180, 160, 90, 60, 200, 230, 210, 170, 150, 80, 70, 190, 220},
                           {60, 80, 75, 40, 30, 95, 110, 100, 85, 70, 35, 30, 90, 100},
                           {20, 35, 30, 15, 10, 40, 45, 40, 35, 30, 12, 10, 38, 42}};
    for (bool smooth : {true, false}) {
        m_plot->clearGraph();
        m_plot->setGraphType(smooth);
        m_plot->timeScaleDraw()->setTimeRange(from, to);
        m_plot->timeScaleDraw()->setDateFormat(DC::Day);
        m_plot->setDateRange(from, to);
        for (int e = 0; e < 3; ++e) {
            Values out;
            for (double v : in[e])
                out.append(v * 0.8);
            const QString name = QString::number(e + 1);
            const QString title = QStringLiteral("[%1] Shop %1").arg(e + 1);
            m_plot->showGraph(name, title, colours[e], range(14), in[e], Qt::SolidLine);
            m_plot->showGraph(name, title, colours[e], range(14), out, Qt::DashLine);
        }
        m_plot->showBlocks({0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "1", DC::BlockOff, colours[0]);
        m_plot->showBlocks({0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}, "2", DC::BlockOn, colours[1]);
        Graph *g = m_plot->graph("1", Qt::SolidLine);
        for (int i : {6, 12}) {
            const QPoint p(int(m_plot->transform(QwtPlot::xBottom, i)), int(m_plot->transform(QwtPlot::yLeft, in[0][i])));
            // When smoothed, labels are pinned on the dots curve, which answers at every index.
            m_plot->slotFixatedTip(p, i, smooth ? m_plot->pointCurves().first() : static_cast<QwtPlotCurve *>(g));
        }
        QCOMPARE(m_plot->pinnedTips().size(), 2);
        // A short wait lets pending paint events run before the grab.
        QTest::qWait(30);
        QVERIFY(m_plot->grab().save(dir + (smooth ? "graph-smoothed.png" : "graph-straight.png")));
    }

    PlotVisitors bars;
    bars.setPlotMode(PlotVisitors::HistogramMode);
    bars.resize(900, 500);
    bars.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bars));
    bars.clearHistogram();
    bars.timeScaleDraw()->setTimeRange(from, to);
    bars.timeScaleDraw()->setDateFormat(DC::Day);
    bars.setDateRange(from, to);
    for (int e = 0; e < 3; ++e)
        bars.addHistogram(QString::number(e + 1), QStringLiteral("[%1] Shop %1").arg(e + 1), colours[e], in[e], Qt::SolidLine);
    bars.showArrowForward();
    QTest::qWait(30);
    QVERIFY(bars.grab().save(dir + "histogram.png"));
    // 14 daily bars fit without a cut, so the panner stays off and showArrowForward does not
    // blink.
    QVERIFY(!bars.panner()->isEnabled());
}

QTEST_MAIN(TestPlotVisitors)
#include "tst_plotvisitors.moc"

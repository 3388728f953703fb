/*
 * Tests Histogram, a column series that places several series side by side within each bin. The
 * layout depends on two globals: histogramCount, the slots per bin, which the tests set, and
 * histogramColumnWidth, the bin width in pixels, which columnRect writes. cleanup resets both
 * after every test. columnRect is protected, so the Bars probe exposes it and the tests call it
 * with hand-built scale maps. closestPoint is checked on a real shown plot whose bottom axis is
 * tuned to 40 pixels per bin.
 */
#include <QtTest>

#include <qwt_plot.h>
#include <qwt_scale_map.h>
#include <qwt_column_symbol.h>

#include "histogram.h"

namespace {

// columnRect is what the plot asks while it paints; the probe makes it callable.
struct Bars : Histogram
{
    using Histogram::Histogram;
    using Histogram::columnRect;
};

// Maps the scale interval s1..s2 onto the paint interval p1..p2, in place of the canvas maps the
// plot passes while painting.
QwtScaleMap map(double s1, double s2, double p1, double p2)
{
    QwtScaleMap m;
    m.setScaleInterval(s1, s2);
    m.setPaintInterval(p1, p2);
    return m;
}

} // namespace

class TestHistogram : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void slotGeometry_data();
    void slotGeometry();
    void barDirection();
    void invalidInterval();
    void values();
    void colourAndPen();
    void closestPoint();
};

// Both globals are shared across tests, so each test starts from one slot and width 0.
void TestHistogram::cleanup()
{
    histogramCount = 1;
    histogramColumnWidth = 0;
}

void TestHistogram::slotGeometry_data()
{
    // A slot is 40 / count pixels wide. Slot 0 keeps its full width, while later slots end 2
    // pixels short. With count 4, slot 1 covers 110 to 118 rather than 110 to 120. With count 2,
    // slot 1 covers 120 to 138.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");

    // A bin from pixel 100 to 140.
    QTest::newRow("N 4, slot 0") << 4 << 0 << 100.0 << 110.0;
    QTest::newRow("N 4, slot 1") << 4 << 1 << 110.0 << 118.0;
    QTest::newRow("N 4, slot 2") << 4 << 2 << 120.0 << 128.0;
    QTest::newRow("N 2, one series fills the left half") << 2 << 0 << 100.0 << 120.0;
    QTest::newRow("N 2, slot 1") << 2 << 1 << 120.0 << 138.0;
    QTest::newRow("N 1 fills the bin") << 1 << 0 << 100.0 << 140.0;
}

void TestHistogram::slotGeometry()
{
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(double, left);
    QFETCH(double, right);

    histogramCount = count;
    Bars bars(index);
    // The value 50 on a y map from 0..100 to 300..0 puts the bar top at pixel 150 and its base at
    // 300.
    const QwtIntervalSample sample(50, QwtInterval(0, 1, QwtInterval::ExcludeMinimum));
    const QwtColumnRect r = bars.columnRect(sample, map(0, 1, 100, 140), map(0, 100, 300, 0));
    QCOMPARE(r.hInterval.minValue(), left);
    QCOMPARE(r.hInterval.maxValue(), right);
    QCOMPARE(r.hInterval.borderFlags(), QwtInterval::BorderFlags(QwtInterval::ExcludeMinimum));
    QCOMPARE(r.vInterval.minValue(), 300.0);
    QCOMPARE(r.vInterval.maxValue(), 150.0);
    QCOMPARE(r.direction, QwtColumnRect::BottomToTop);
    // The whole bin width, 140 - 100, is recorded in the global, not the slot width.
    QCOMPARE(histogramColumnWidth, 40);
}

void TestHistogram::barDirection()
{
    histogramCount = 2;
    Bars bars(0);
    const QwtScaleMap x = map(0, 1, 100, 140);
    const QwtScaleMap y = map(-100, 100, 400, 0);
    // On y -100..100 mapped to 400..0 the baseline sits at pixel 200, so a zero value gives a
    // column with no height.
    const QwtColumnRect zero = bars.columnRect(QwtIntervalSample(0, QwtInterval(0, 1)), x, y);
    QCOMPARE(zero.vInterval.minValue(), zero.vInterval.maxValue());
    // -50 maps to pixel 300, so the bar hangs down from the baseline, from 200 to 300.
    const QwtColumnRect negative = bars.columnRect(QwtIntervalSample(-50, QwtInterval(0, 1)), x, y);
    QCOMPARE(negative.direction, QwtColumnRect::TopToBottom);
    QCOMPARE(negative.vInterval.minValue(), 200.0);
    QCOMPARE(negative.vInterval.maxValue(), 300.0);
}

void TestHistogram::invalidInterval()
{
    histogramColumnWidth = 17;
    Bars bars(1);
    const QwtScaleMap x = map(0, 1, 100, 140);
    const QwtScaleMap y = map(0, 100, 300, 0);
    // An interval with min above max, and one that excludes its only point, both give invalid
    // column rectangles.
    for (const QwtInterval &iv : {QwtInterval(2, 1), QwtInterval(1, 1, QwtInterval::ExcludeMinimum)}) {
        const QwtColumnRect r = bars.columnRect(QwtIntervalSample(10, iv), x, y);
        QVERIFY(!r.hInterval.isValid());
        QVERIFY(!r.vInterval.isValid());
    }
    // No rectangle was laid out, so the width stored beforehand, 17, is kept.
    QCOMPARE(histogramColumnWidth, 17);
}

void TestHistogram::values()
{
    Histogram bars(0);
    // Value i becomes the interval [i, i + 1) with its minimum excluded, the bin shape columnRect
    // works with.
    bars.setValues({3, 0, 7, 1, 9});
    QCOMPARE(int(bars.dataSize()), 5);
    for (int i = 0; i < 5; ++i) {
        const QwtIntervalSample s = bars.sample(i);
        QCOMPARE(s.interval.minValue(), double(i));
        QCOMPARE(s.interval.maxValue(), i + 1.0);
        QCOMPARE(s.interval.borderFlags(), QwtInterval::BorderFlags(QwtInterval::ExcludeMinimum));
    }
    QCOMPARE(bars.sample(2).value, 7.0);
    bars.setValues({});
    QCOMPARE(int(bars.dataSize()), 0);
    // With no samples, closestPoint returns -1 and leaves dist as it was, so a caller's sentinel
    // survives.
    double dist = 123;
    QCOMPARE(bars.closestPoint(QPoint(1, 1), &dist), -1);
    QCOMPARE(dist, 123.0);
}

void TestHistogram::colourAndPen()
{
    Histogram bars(2);
    QCOMPARE(bars.index(), 2);
    QCOMPARE(bars.orientation(), Qt::Vertical);
    QCOMPARE(bars.style(), QwtPlotHistogram::Columns);
    const QColor c(10, 120, 200, 180);
    bars.setColor(c);
    QCOMPARE(bars.color(), c);
    QVERIFY(bars.symbol());
    QCOMPARE(bars.symbol()->style(), QwtColumnSymbol::Box);
    QCOMPARE(bars.symbol()->frameStyle(), QwtColumnSymbol::Raised);
    QCOMPARE(bars.symbol()->lineWidth(), 2);
    bars.setPenStyle(Qt::DashLine);
    QCOMPARE(bars.pen().style(), Qt::DashLine);
    QCOMPARE(bars.pen().width(), 3);
    bars.setTitle(QStringLiteral("[1] Shop"));
    QCOMPARE(bars.title(), QStringLiteral("[1] Shop"));
    // The title set above is held by the histogram itself; the base item's title stays empty.
    QVERIFY(bars.QwtPlotItem::title().isEmpty());
}

void TestHistogram::closestPoint()
{
    QwtPlot plot;
    plot.resize(900, 500);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    // 40 pixels per period (the axis labels change the canvas width, so settle it).
    plot.setAxisScale(QwtPlot::yLeft, 0, 100);
    QwtScaleMap xMap;
    // Each pass rescales the axis to the current canvas width over 40 units. Because the axis
    // labels change that width, three passes let it settle at 40 pixels per unit.
    for (int i = 0; i < 3; ++i) {
        xMap = plot.canvasMap(QwtPlot::xBottom);
        plot.setAxisScale(QwtPlot::xBottom, 0, (xMap.p2() - xMap.p1()) / 40.0);
        plot.replot();
        plot.updateLayout();
    }
    xMap = plot.canvasMap(QwtPlot::xBottom);
    QVERIFY(std::fabs(xMap.transform(1) - xMap.transform(0) - 40) < 0.01);
    const QwtScaleMap yMap = plot.canvasMap(QwtPlot::yLeft);

    // Four slots per bin with three series, so each slot takes about 10 pixels of a 40 pixel bin.
    histogramCount = 4;
    QList<Histogram *> series;
    for (int k = 0; k < 3; ++k) {
        auto *h = new Histogram(k);
        h->setValues({20, 60, 40});
        h->attach(&plot);
        series.append(h);
    }
    // Slot k of bin 1 is measured from 5, 15 and 25 pixels right of the bin's left edge.
    const double left = xMap.transform(1.0);
    const int top = qRound(yMap.transform(60));
    for (int k = 0; k < 3; ++k) {
        double dist = -1;
        const QPoint at(qRound(left + 5 + 10 * k), top);
        QCOMPARE(series[k]->closestPoint(at, &dist), 1);
        // At the bar top the distance is under a pixel, and 30 pixels straight below it is about
        // 30, so the distance is measured to the column's top.
        QVERIFY2(dist < 0.75, qPrintable(QString::number(dist)));
        QCOMPARE(series[k]->closestPoint(at + QPoint(0, 30), &dist), 1);
        QVERIFY(std::fabs(dist - 30) < 0.8);
    }
    // dist may be null. A point over bin 2 at its height of 40 returns index 2.
    QCOMPARE(series[0]->closestPoint(QPoint(qRound(xMap.transform(2.1)), qRound(yMap.transform(40))), nullptr), 2);
}

QTEST_MAIN(TestHistogram)
#include "tst_histogram.moc"

/*
 * Exercises PlotSpectogram, a heat-map plot that adds each series into bins and shows each bin as
 * its sum divided by a divisor and rounded, with halves going up. Each test builds a fresh plot.
 * clear(n) sets the bin count and leaves the divisor at 0, and the addData calls that follow add
 * into those bins. The profile helper reads what the raster actually displays, so tests check both
 * the raw bin sums and the rounded means. Tests that hover, pin or resize show the plot and wait
 * for it to be exposed before they act.
 */
#include <QtTest>

#include <QLabel>

#include <qwt_plot_marker.h>
#include <qwt_plot_spectrogram.h>
#include <qwt_scale_widget.h>

#include "heatmapplot.h"
#include "plottipwidget.h"
#include "heatmapdata.h"
#include "timescaledraw.h"

namespace {

// Reads the raster value at (i, 0) for every point, which is the per-bin mean after division and
// rounding, so a test can compare the whole displayed profile at once.
QVector<double> profile(const PlotSpectogram &plot)
{
    QVector<double> values;
    const SpectrogramData *data = plot.raster();
    for (int i = 0; i < data->pointCount(); ++i)
        values.append(data->value(i, 0));
    return values;
}

// Returns the bottom axis bounds; dateRange expects them to be (0, n).
QPair<double, double> bottomScale(const PlotSpectogram &plot)
{
    const QwtScaleDiv div = plot.axisScaleDiv(QwtPlot::xBottom);
    return {div.lowerBound(), div.upperBound()};
}

} // namespace

class TestPlotSpectogram : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void meansAreRounded_data();
    void meansAreRounded();
    void weekOffsetAndDivisor();
    void daysViewBinsFixedByFirstCall();
    void valuesOutsideTheBinsAreDropped();
    void emptySeriesAndClear();
    void dateRange_data();
    void dateRange();
    void hoverLine_data();
    void hoverLine();
    void noLineWithoutABin_data();
    void noLineWithoutABin();
    void pinning();
    void showAllValues();
};

// Pins the state later tests start from: no bin sums, divisor 1, the mean title, labels off, the
// hour format, a spectrogram attached with render thread count 0, an empty raster, and a colour
// bar and left axis spanning 0 to 20 that weekOffsetAndDivisor later widens.
void TestPlotSpectogram::construction()
{
    PlotSpectogram plot;
    QVERIFY(plot.binSums().isEmpty());
    QCOMPARE(plot.divisor(), 1);
    QCOMPARE(plot.valueTitleText(), QStringLiteral("Среднее "));
    QVERIFY(!plot.isShowAll());
    QCOMPARE(plot.timeScaleDraw()->dateFormat(), DataBaseConnector::Hour);
    QCOMPARE(plot.spectrogramItem()->plot(), &plot);
    QCOMPARE(plot.spectrogramItem()->renderThreadCount(), 0u);
    QCOMPARE(plot.raster()->pointCount(), 0);
    QVERIFY(plot.axisWidget(QwtPlot::yLeft)->isColorBarEnabled());
    QCOMPARE(plot.axisWidget(QwtPlot::yLeft)->colorBarInterval(), QwtInterval(0, 20));
    QCOMPARE(plot.axisScaleDiv(QwtPlot::yLeft).upperBound(), 20.0);
    QCOMPARE(plot.canvasBackground().color(), QColor(QStringLiteral("#5571B6")));
}

// Each row lists the series to add after clear(24) and the leading displayed values; the other
// bins must stay 0. For example, "mean of two" sums to {30, 41, 30} with divisor 2, giving 15,
// 20.5 shown as 21, and 15. "4 over 3" gives 1.33 shown as 1.
void TestPlotSpectogram::meansAreRounded_data()
{
    QTest::addColumn<QList<QVector<double>>>("series");
    QTest::addColumn<QVector<double>>("expected");
    QTest::newRow("one series") << QList<QVector<double>>{{1.4, 2.5, 3.6, 0}} << QVector<double>{1, 3, 4, 0};
    QTest::newRow("5 over 2 rounds up") << QList<QVector<double>>{{2, 0}, {3, 1}} << QVector<double>{3, 1};
    QTest::newRow("4 over 3") << QList<QVector<double>>{{4}, {0}, {0}} << QVector<double>{1};
    QTest::newRow("mean of two") << QList<QVector<double>>{{10, 20, 30}, {20, 21, 0}}
                                 << QVector<double>{15, 21, 15};
}

void TestPlotSpectogram::meansAreRounded()
{
    QFETCH(QList<QVector<double>>, series);
    QFETCH(QVector<double>, expected);
    PlotSpectogram plot;
    // clear(24) fixes the bin count before any series arrives; each non-empty series here then
    // raises the divisor by one, which is why it must equal the row's series count.
    plot.clear(24);
    for (const QVector<double> &values : series)
        plot.addData(values, DataBaseConnector::Day, 0, 0);
    QCOMPARE(plot.binSums().size(), 24);
    QCOMPARE(plot.divisor(), series.size());
    const QVector<double> shown = profile(plot);
    QCOMPARE(shown.size(), 24);
    QCOMPARE(shown.mid(0, expected.size()), expected);
    for (int i = expected.size(); i < 24; ++i)
        QCOMPARE(shown[i], 0.0);
}

void TestPlotSpectogram::weekOffsetAndDivisor()
{
    PlotSpectogram plot;
    plot.clear(7);
    plot.addData({10, 10, 10, 10, 10, 10, 10}, DataBaseConnector::Week, 0, 0);
    // Thursday to Sunday only; the divisor grows for every bin.
    plot.addData({30, 30, 30, 30}, DataBaseConnector::Week, 3, 0);
    // With divisor 2 the first three bins show 10 / 2 = 5 and the rest 40 / 2 = 20, even though
    // the second series never touched bins 0 to 2.
    QCOMPARE(plot.binSums(), QVector<double>({10, 10, 10, 40, 40, 40, 40}));
    QCOMPARE(profile(plot), QVector<double>({5, 5, 5, 20, 20, 20, 20}));
    QCOMPARE(plot.valueTitleText(), QStringLiteral("Среднее "));
    // Large values widen the colour scale and the left axis.
    plot.addData({0, 0, 0, 0, 0, 0, 300}, DataBaseConnector::Week, 0, 0);
    // Bin 6 now sums 340 with divisor 3, and 340 / 3 = 113.33 rounds to 113, which becomes the top
    // of the z interval, the left axis and the colour bar alike.
    QCOMPARE(plot.raster()->interval(Qt::ZAxis).maxValue(), 113.0);
    QCOMPARE(plot.axisScaleDiv(QwtPlot::yLeft).upperBound(), 113.0);
    QCOMPARE(plot.axisWidget(QwtPlot::yLeft)->colorBarInterval(), QwtInterval(0, 113));
    // The canvas background also moves away from its default colour once the scale is widened.
    QCOMPARE(plot.canvasBackground().color(), QColor(99, 137, 174));
    // clear() keeps the scale until the next series.
    plot.clear(24);
    QCOMPARE(plot.axisScaleDiv(QwtPlot::yLeft).upperBound(), 113.0);
    // The raster follows the new bin count at once while the divisor drops to 0.
    QCOMPARE(plot.raster()->pointCount(), 24);
    QCOMPARE(plot.divisor(), 0);
}

void TestPlotSpectogram::daysViewBinsFixedByFirstCall()
{
    PlotSpectogram plot;
    plot.clear(10);
    // In the Days format the last argument, 10 here, sets the number of bins, and the value title
    // becomes empty.
    plot.addData(QVector<double>(10, 7.0), DataBaseConnector::Days, 0, 10);
    QCOMPARE(plot.binSums().size(), 10);
    QCOMPARE(plot.valueTitleText(), QString());
    // A later call asking for 30 does not resize the 10 bins the first call created, either in the
    // sums or in the raster.
    plot.addData({1, 1}, DataBaseConnector::Days, 0, 30);
    QCOMPARE(plot.binSums().size(), 10);
    QCOMPARE(profile(plot).size(), 10);
    // Back to a profile: the title returns with the first series after clear().
    plot.clear(24);
    plot.addData({1}, DataBaseConnector::Day, 0, 0);
    QCOMPARE(plot.valueTitleText(), QStringLiteral("Среднее "));
}

void TestPlotSpectogram::valuesOutsideTheBinsAreDropped()
{
    PlotSpectogram plot;
    plot.clear(12);
    // With offset 10 the three values target bins 10, 11 and 12; only 10 and 11 exist among 12
    // bins, so the third value is dropped.
    plot.addData({5, 5, 5}, DataBaseConnector::Year, 10, 0);
    QCOMPARE(plot.binSums().size(), 12);
    QCOMPARE(plot.binSums()[10], 5.0);
    QCOMPARE(plot.binSums()[11], 5.0);
    // With offset -1 the value 1 would go to bin -1 and is dropped, while 2 lands in bin 0; the
    // series still raises the divisor to 2.
    plot.addData({1, 2}, DataBaseConnector::Year, -1, 0);
    QCOMPARE(plot.binSums()[0], 2.0);
    QCOMPARE(plot.divisor(), 2);

    // A format without bins writes nothing, but a non-empty series still counts.
    PlotSpectogram none;
    none.clear(5);
    none.addData({3, 4, 5}, DataBaseConnector::Month, 0, 0);
    QVERIFY(none.binSums().isEmpty());
    QCOMPARE(none.divisor(), 1);
    // No bins were created for this format, so the raster stays at 0 points.
    QCOMPARE(none.raster()->pointCount(), 0);
}

void TestPlotSpectogram::emptySeriesAndClear()
{
    PlotSpectogram plot;
    plot.clear(24);
    QCOMPARE(plot.divisor(), 0);
    // While the divisor is 0 every displayed value is simply 0.
    QCOMPARE(profile(plot), QVector<double>(24, 0.0));
    // An empty series lifts the divisor from 0 to 1, but a second empty one leaves it at 1.
    plot.addData({}, DataBaseConnector::Day, 0, 0);
    QCOMPARE(plot.divisor(), 1);
    QCOMPARE(profile(plot), QVector<double>(24, 0.0));
    plot.addData({}, DataBaseConnector::Day, 0, 0);
    QCOMPARE(plot.divisor(), 1);
    // The first non-empty series then makes it 2, so bin 0 shows 8 / 2 = 4.
    plot.addData({8}, DataBaseConnector::Day, 0, 0);
    QCOMPARE(plot.divisor(), 2);
    QCOMPARE(profile(plot)[0], 4.0);
}

void TestPlotSpectogram::dateRange_data()
{
    // The format column is cast to DataBaseConnector::DateFormat. n is the expected upper bound of
    // the bottom axis, whose lower bound is 0. fromAfter and toAfter are the values setDateRange
    // is expected to leave in the from and to it was given.
    QTest::addColumn<int>("format");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<double>("n");
    QTest::addColumn<QDateTime>("fromAfter");
    QTest::addColumn<QDateTime>("toAfter");
    const QDateTime d2001(QDate(2001, 1, 1), QTime(0, 0));
    QTest::newRow("ten minutes") << 1 << d2001 << d2001 << 5.0 << d2001 << d2001;
    QTest::newRow("day profile") << 2 << d2001 << d2001 << 23.0 << d2001 << d2001;
    QTest::newRow("week profile") << 5 << d2001 << QDateTime(QDate(2001, 1, 8), QTime(0, 0)) << 6.0 << d2001
                                  << QDateTime(QDate(2001, 1, 8), QTime(0, 0));
    QTest::newRow("year profile") << 6 << d2001 << QDateTime(QDate(2001, 12, 1), QTime(0, 0)) << 11.0
                                  << d2001 << QDateTime(QDate(2001, 12, 1), QTime(0, 0));
    QTest::newRow("months, to null") << 6 << d2001 << QDateTime() << 11.0 << d2001 << QDateTime();
    QTest::newRow("one day") << 3 << d2001 << d2001 << 1.0 << d2001 << d2001;
    // From Mar 1 to Mar 10 the axis runs to 9, one unit per day, and both dates are kept.
    QTest::newRow("ten days") << 3 << QDateTime(QDate(2016, 3, 1), QTime(0, 0))
                              << QDateTime(QDate(2016, 3, 10), QTime(0, 0)) << 9.0
                              << QDateTime(QDate(2016, 3, 1), QTime(0, 0))
                              << QDateTime(QDate(2016, 3, 10), QTime(0, 0));
    // The count stays in calendar days across the skipped midnight: Sep 29 to Oct 3 gives 4, and
    // both dates stay at midnight.
    QTest::newRow("days over a midnight the clocks skip") << 3 << QDateTime(QDate(2017, 9, 29), QTime(0, 0))
                                                         << QDateTime(QDate(2017, 10, 3), QTime(0, 0)) << 4.0
                                                         << QDateTime(QDate(2017, 9, 29), QTime(0, 0))
                                                         << QDateTime(QDate(2017, 10, 3), QTime(0, 0));
    // A null to with a mid-month from widens the range to the whole month. From moves to Feb 1 at
    // midnight, to becomes Mar 1, and the axis ends at 28 for leap-year 2016.
    QTest::newRow("february") << 3 << QDateTime(QDate(2016, 2, 17), QTime(9, 30)) << QDateTime() << 28.0
                              << QDateTime(QDate(2016, 2, 1), QTime(0, 0))
                              << QDateTime(QDate(2016, 3, 1), QTime(0, 0));
    // In this format n counts months, Jan to Apr giving 3, and to is moved onto the day of from,
    // so Apr 2 becomes Apr 15.
    QTest::newRow("months take the day of from") << 6 << QDateTime(QDate(2016, 1, 15), QTime(0, 0))
                                                 << QDateTime(QDate(2016, 4, 2), QTime(0, 0)) << 3.0
                                                 << QDateTime(QDate(2016, 1, 15), QTime(0, 0))
                                                 << QDateTime(QDate(2016, 4, 15), QTime(0, 0));
    // When the month has no such day, the 31st is clamped to the month's last day, Apr 30.
    QTest::newRow("the 31st in a short month") << 6 << QDateTime(QDate(2016, 1, 31), QTime(0, 0))
                                               << QDateTime(QDate(2016, 4, 2), QTime(0, 0)) << 3.0
                                               << QDateTime(QDate(2016, 1, 31), QTime(0, 0))
                                               << QDateTime(QDate(2016, 4, 30), QTime(0, 0));
    // Mar 2014 to Jan 2016 counts 2 years, with to moved to Mar 5 2016.
    QTest::newRow("years") << 7 << QDateTime(QDate(2014, 3, 5), QTime(0, 0))
                           << QDateTime(QDate(2016, 1, 1), QTime(0, 0)) << 2.0
                           << QDateTime(QDate(2014, 3, 5), QTime(0, 0))
                           << QDateTime(QDate(2016, 3, 5), QTime(0, 0));
    // These two formats leave the axis at 0 to 0 and the dates untouched.
    QTest::newRow("days view") << 4 << d2001 << d2001 << 0.0 << d2001 << d2001;
    QTest::newRow("none") << 0 << d2001 << d2001 << 0.0 << d2001 << d2001;
}

void TestPlotSpectogram::dateRange()
{
    QFETCH(int, format);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(double, n);
    QFETCH(QDateTime, fromAfter);
    QFETCH(QDateTime, toAfter);
    PlotSpectogram plot;
    // Only the format differs between rows that share dates, so it must be on the scale draw
    // before setDateRange runs.
    plot.timeScaleDraw()->setDateFormat(DataBaseConnector::DateFormat(format));
    // setDateRange takes from and to by reference and may rewrite them, which the comparisons
    // below read back.
    plot.setDateRange(from, to);
    QCOMPARE(bottomScale(plot), qMakePair(0.0, n));
    QCOMPARE(from, fromAfter);
    QCOMPARE(to, toAfter);
}

void TestPlotSpectogram::hoverLine_data()
{
    // The hovered bottom-axis value, where bins sit on whole numbers. 4.0, 4.1 and 4.9 snap to the
    // nearest bin. 4.2, 4.5 and a negative value are too far from a bin and show no line.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("line"); // -1: no line
    QTest::newRow("4.1") << 4.1 << 4;
    QTest::newRow("4.5") << 4.5 << -1;
    QTest::newRow("4.9") << 4.9 << 5;
    QTest::newRow("4.0") << 4.0 << 4;
    QTest::newRow("4.2") << 4.2 << -1;
    QTest::newRow("negative") << -0.1 << -1;
}

void TestPlotSpectogram::hoverLine()
{
    QFETCH(double, value);
    QFETCH(int, line);
    PlotSpectogram plot;
    plot.resize(600, 300);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    plot.clear(24);
    QVector<double> values;
    for (int i = 0; i < 24; ++i)
        values.append(i * 10);
    plot.addData(values, DataBaseConnector::Day, 0, 0);
    plot.slotShowLineInterval(QwtPlot::xBottom, value, QPoint(50, 5));
    if (line < 0) {
        QVERIFY(!plot.movingLine());
        QVERIFY(plot.movingTip()->isHidden());
    } else {
        QVERIFY(plot.movingLine());
        QCOMPARE(plot.movingLine()->xValue(), double(line));
        QCOMPARE(plot.movingLine()->plot(), &plot);
        QVERIFY(!plot.movingTip()->isHidden());
        QCOMPARE(plot.movingTip()->msgLabel()->text(), QStringLiteral("Среднее %1").arg(line * 10));
        // Only the message label carries text; the tip's title label stays hidden.
        QVERIFY(plot.movingTip()->titleLabel()->isHidden());
    }
    // The left axis never shows a line; leaving hides everything.
    plot.slotShowLineInterval(QwtPlot::yLeft, 4.0, QPoint(5, 50));
    QVERIFY(!plot.movingLine());
    // Hovering the bottom axis again restores a line, so the hide call below has something to
    // remove.
    plot.slotShowLineInterval(QwtPlot::xBottom, 3.0, QPoint(5, 50));
    QVERIFY(plot.movingLine());
    plot.slotHideLineInterval();
    QVERIFY(!plot.movingLine());
    QVERIFY(plot.movingTip()->isHidden());
}

void TestPlotSpectogram::noLineWithoutABin_data()
{
    // Rows with fewer than 3 bins use the Days format, whose tips have no title prefix and read
    // just the number. 23.9 snaps to 24, one past the last of 24 bins, and 1.0 with a single bin
    // is likewise past the end.
    QTest::addColumn<int>("bins"); // -1: the plot as constructed
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("tip"); // empty: no line
    QTest::newRow("right after construction") << -1 << QVector<double>{} << 0.0 << QString();
    QTest::newRow("after clear(0)") << 0 << QVector<double>{} << 0.0 << QString();
    QTest::newRow("past the last bin") << 24 << QVector<double>{5} << 23.9 << QString();
    QTest::newRow("last bin") << 24 << QVector<double>(24, 5) << 23.1 << QStringLiteral("Среднее 5");
    QTest::newRow("one day") << 1 << QVector<double>{12} << 0.0 << QStringLiteral("12");
    QTest::newRow("one day, next") << 1 << QVector<double>{12} << 1.0 << QString();
    QTest::newRow("two days, first") << 2 << QVector<double>{12, 30} << 0.1 << QStringLiteral("12");
    QTest::newRow("two days, second") << 2 << QVector<double>{12, 30} << 0.9 << QStringLiteral("30");
}

void TestPlotSpectogram::noLineWithoutABin()
{
    QFETCH(int, bins);
    QFETCH(QVector<double>, values);
    QFETCH(double, value);
    QFETCH(QString, tip);
    PlotSpectogram plot;
    if (bins >= 0) {
        plot.clear(bins);
        if (!values.isEmpty()) {
            const bool days = bins < 3;
            // In the Days format the bin count is also passed as the last argument, matching
            // clear(bins).
            plot.addData(values, days ? DataBaseConnector::Days : DataBaseConnector::Day, 0, bins);
        }
    }
    // Both hover and click run in every row, so rows without a bin show that neither one creates a
    // line or tip.
    plot.slotShowLineInterval(QwtPlot::xBottom, value, QPoint(10, 0));
    plot.slotFixatedLineInterval(QwtPlot::xBottom, value, QPoint(10, 0));
    if (tip.isEmpty()) {
        QVERIFY(!plot.movingLine());
        QVERIFY(plot.movingTip()->isHidden());
        QVERIFY(plot.pinnedTips().isEmpty());
        QVERIFY(plot.pinnedLines().isEmpty());
    } else {
        // The click hides the moving line and pins its own.
        QCOMPARE(plot.pinnedTips().size(), 1);
        QCOMPARE(plot.pinnedTips().first()->msgLabel()->text(), tip);
    }
}

void TestPlotSpectogram::pinning()
{
    PlotSpectogram plot;
    plot.resize(600, 300);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    plot.clear(24);
    QVector<double> values;
    for (int i = 0; i < 24; ++i)
        values.append(i);
    // Bin i holds i with divisor 1, so bin 3 reads the mean title followed by 3.
    plot.addData(values, DataBaseConnector::Day, 0, 0);

    plot.slotFixatedLineInterval(QwtPlot::xBottom, 2.9, QPoint(40, 0));
    // 2.95 snaps to the same bin as 2.9 and adds no second tip or line.
    plot.slotFixatedLineInterval(QwtPlot::xBottom, 2.95, QPoint(40, 0));
    QCOMPARE(plot.pinnedTips().size(), 1);
    QCOMPARE(plot.pinnedLines().size(), 1);
    QCOMPARE(plot.pinnedLines().first()->xValue(), 3.0);
    QCOMPARE(plot.pinnedTips().first()->fixIndex(), 2);
    QCOMPARE(plot.pinnedTips().first()->msgLabel()->text(), QStringLiteral("Среднее 3"));
    // The same bin again under another index.
    plot.slotFixatedLineInterval(QwtPlot::xBottom, 3.05, QPoint(40, 0));
    QCOMPARE(plot.pinnedTips().size(), 2);
    // Between bins nothing is pinned.
    plot.slotFixatedLineInterval(QwtPlot::xBottom, 5.5, QPoint(40, 0));
    QCOMPARE(plot.pinnedTips().size(), 2);

    // Clicking the first tip unpins it and removes its line; the bin can be pinned again.
    PlotTipWidget *first = plot.pinnedTips().first();
    // Clicking a pinned tip hides it, and only that tip's line goes away; the line pinned at 3.05
    // stays.
    QTest::mouseClick(first, Qt::LeftButton);
    QVERIFY(first->isHidden());
    QCOMPARE(plot.pinnedLines().size(), 1);
    plot.slotFixatedLineInterval(QwtPlot::xBottom, 2.9, QPoint(40, 0));
    QCOMPARE(plot.pinnedLines().size(), 2);

    // A new series removes the pinned tips and lines.
    plot.addData(values, DataBaseConnector::Day, 0, 0);
    QVERIFY(plot.pinnedTips().isEmpty());
    QVERIFY(plot.pinnedLines().isEmpty());
}

void TestPlotSpectogram::showAllValues()
{
    PlotSpectogram plot;
    plot.resize(700, 300);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    plot.clear(7);
    // The week format and a one-week range match the 7 bins, giving one label per bin once labels
    // are on.
    plot.timeScaleDraw()->setDateFormat(DataBaseConnector::Week);
    QDateTime from(QDate(2001, 1, 1), QTime(0, 0));
    QDateTime to(QDate(2001, 1, 8), QTime(0, 0));
    plot.setDateRange(from, to);
    plot.addData({1, 2, 3, 4, 5, 6, 7}, DataBaseConnector::Week, 0, 0);

    plot.showAllValues(); // off: nothing
    QVERIFY(plot.pinnedTips().isEmpty());
    // The toggle switches labels on and pins one tip per bin, 7 here; the last bin shows 7 because
    // the divisor is 1.
    plot.spectHideShowAllValues();
    QVERIFY(plot.isShowAll());
    QCOMPARE(plot.pinnedTips().size(), 7);
    QCOMPARE(plot.pinnedTips().last()->msgLabel()->text(), QStringLiteral("Среднее 7"));
    // Calling it again relabels without duplicates; so does a resize.
    plot.showAllValues();
    QCOMPARE(plot.pinnedTips().size(), 7);
    plot.resize(800, 320);
    // qWait lets the resize event reach the plot before the tips are counted.
    QTest::qWait(20);
    QCOMPARE(plot.pinnedTips().size(), 7);
    QCOMPARE(plot.pinnedLines().size(), 7);

    // Switching off removes every pinned tip and line together.
    plot.spectHideShowAllValues();
    QVERIFY(!plot.isShowAll());
    QVERIFY(plot.pinnedTips().isEmpty());
    QVERIFY(plot.pinnedLines().isEmpty());
    // With labels off a resize drops pinned tips.
    plot.slotFixatedLineInterval(QwtPlot::xBottom, 1.0, QPoint(40, 0));
    QCOMPARE(plot.pinnedTips().size(), 1);
    plot.resize(700, 300);
    // The resize is delivered before checking that the manually pinned tip is gone.
    QTest::qWait(20);
    QVERIFY(plot.pinnedTips().isEmpty());
}

QTEST_MAIN(TestPlotSpectogram)
#include "tst_heatmapplot.moc"

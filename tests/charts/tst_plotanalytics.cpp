/*
 * Tests PlotAnalytics, a QwtPlot that turns value vectors into Graph curves over a time axis and
 * shows hover lines, tips and pinned tips on top of them. Each slot builds its own plot, calls
 * addGraph, detachGraph, attachGraph, setDateRange, setColorGraph or the hover slots in order,
 * then checks axis bounds, curve samples, Qwt item lists and tip texts. The helpers in the
 * anonymous namespace read back axis bounds, build name-only EntityInfo rows and look up curve
 * samples. The expected month names depend on the system locale, so russian() picks between
 * Russian and English texts.
 */
#include <QtTest>

#include <QLabel>
#include <QTranslator>

#include <qwt_plot_marker.h>

#include "graph.h"
#include "plotanalytics.h"
#include "plottipwidget.h"
#include "resourceinit.h"
#include "timescaledraw.h"

namespace {

// Reads the axis's current scale division as a lower/upper pair, so a whole range can be checked
// with one qMakePair comparison.
QPair<double, double> scale(const QwtPlot &plot, int axis)
{
    const QwtScaleDiv div = plot.axisScaleDiv(axis);
    return {div.lowerBound(), div.upperBound()};
}

// detachGraph and attachGraph take an EntityInfo, and these tests fill in only its name, which is
// what the curves are matched by.
EntityInfo row(const QString &name)
{
    EntityInfo e;
    e.setName(name);
    return e;
}

// The value of a curve's samples at x, or NaN when no sample lies there.
double sampleAt(const Graph *g, double x)
{
    // Exact floating-point equality is enough here because the probed x values fall on sample
    // points exactly: with 64 steps per unit, 0.5, 1.25 or 1.5 are exact binary fractions.
    for (size_t i = 0; i < g->dataSize(); ++i) {
        if (g->sample(int(i)).x() == x)
            return g->sample(int(i)).y();
    }
    // A NaN makes qAbs(NaN - y) < 1e-9 false, so probing an x with no sample fails the check
    // rather than passing.
    return std::nan("");
}

// The test run may use a Russian or another system locale, and the expected month names in the tip
// texts follow it.
bool russian()
{
    return QLocale::system().language() == QLocale::Russian;
}

} // namespace

class TestPlotAnalytics : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void construction();
    void leftAxis_data();
    void leftAxis();
    void hidingRescales();
    void dateRange_data();
    void dateRange();
    void smoothing_data();
    void smoothing();
    void curveKeepsItsArguments();
    void emptyAndHiddenCurves();
    void rebuildGivesTheSameSamples();
    void firstMatchRemoval();
    void colours();
    void hoverLine_data();
    void hoverLine();
    void tipTexts();
    void englishWeekTip();
    void tipsAndPins();
    void eventsDuringDeletion();
};

// Runs once before every other slot, so a run started with a Russian LC_ALL but not getting a
// Russian QLocale stops here and not later with confusing text mismatches.
void TestPlotAnalytics::initTestCase()
{
    // The Russian run must really read Russian month names.
    if (qgetenv("LC_ALL").startsWith("ru"))
        QVERIFY(russian());
}

// Checks a fresh plot's defaults: no curves, smoothing on, the day format, today's midnight as
// base time, a 0 to 20 left axis, vertical bottom labels, a hidden counter tip and no interval
// line.
void TestPlotAnalytics::construction()
{
    PlotAnalytics plot;
    QVERIFY(plot.graphs().isEmpty());
    QVERIFY(plot.smoothCurves());
    QCOMPARE(plot.backgroundColor(), QColor(99, 137, 174));
    QCOMPARE(plot.timeScaleDraw()->dateFormat(), DataBaseConnector::Day);
    QCOMPARE(plot.timeScaleDraw()->baseTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    QCOMPARE(scale(plot, QwtPlot::yLeft), qMakePair(0.0, 20.0));
    QCOMPARE(plot.axisScaleDraw(QwtPlot::xBottom)->labelRotation(), -90.0);
    QVERIFY(plot.counterTip()->isHidden());
    QVERIFY(!plot.intervalLine());
    // The canvas shows a gradient from the background colour at the top to white.
    const QBrush brush = plot.canvas()->palette().brush(QPalette::Window);
    QVERIFY(brush.gradient());
    QCOMPARE(brush.gradient()->stops().first().second, QColor(99, 137, 174));
    QCOMPARE(brush.gradient()->stops().last().second, QColor(Qt::white));
    // The brush is read after replot, and its top stop must by then show the new background
    // colour.
    plot.setBackgroundColor(Qt::darkRed);
    plot.replot();
    QCOMPARE(plot.canvas()->palette().brush(QPalette::Window).gradient()->stops().first().second,
             QColor(Qt::darkRed));
}

// Each row gives the expected left-axis top. With no curve, a hidden curve, or a largest value
// below 1, the default 20 stays; otherwise the top is 1.2 times the largest value, so 250 gives
// 300 and 1 gives 1.2.
void TestPlotAnalytics::leftAxis_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<double>("top");
    QTest::newRow("no curve") << QVector<double>{} << true << 20.0;
    QTest::newRow("hidden curve") << QVector<double>{0, 250} << false << 20.0;
    QTest::newRow("largest 0.9") << QVector<double>{0.2, 0.9, 0.5} << true << 20.0;
    QTest::newRow("largest 250") << QVector<double>{12, 250, 3} << true << 300.0;
    QTest::newRow("largest 1") << QVector<double>{1, 0} << true << 1.2;
}

void TestPlotAnalytics::leftAxis()
{
    QFETCH(QVector<double>, values);
    QFETCH(bool, visible);
    QFETCH(double, top);
    PlotAnalytics plot;
    // Smoothing is off so the samples are the raw values and only the largest value decides the
    // top.
    plot.setSmoothCurves(false);
    // Arguments are, in order: shown, name, colour, values, pen style, start date, line, index and
    // pen width, as curveKeepsItsArguments reads them back.
    plot.addGraph(visible, QStringLiteral("Понедельник"), Qt::red, values, Qt::SolidLine,
                  QDateTime(QDate(2016, 3, 7), QTime(0, 0)), 3, 0, 1);
    QCOMPARE(scale(plot, QwtPlot::yLeft), qMakePair(0.0, top));
}

// Two curves share the name Mon, so hiding by name removes both. The top falls from 120 (1.2 ×
// 100) to 60 (1.2 × 50 from Tue) and comes back to 120 once Mon is shown again.
void TestPlotAnalytics::hidingRescales()
{
    PlotAnalytics plot;
    plot.setSmoothCurves(false);
    const QDateTime day(QDate(2016, 3, 7), QTime(0, 0));
    plot.addGraph(true, QStringLiteral("Mon"), Qt::red, {10, 100}, Qt::SolidLine, day, 3, 0, 1);
    plot.addGraph(true, QStringLiteral("Mon"), Qt::red, {10, 90}, Qt::DashLine, day, 3, 0, 1);
    plot.addGraph(true, QStringLiteral("Tue"), Qt::blue, {10, 50}, Qt::SolidLine, day.addDays(1), 3, 0, 1);
    QCOMPARE(scale(plot, QwtPlot::yLeft).second, 120.0);
    plot.detachGraph(row(QStringLiteral("Mon")));
    QCOMPARE(scale(plot, QwtPlot::yLeft).second, 60.0);
    // Hiding by EntityInfo keeps the curves in graphs(); it only takes them off the plot and marks
    // them not shown.
    QCOMPARE(plot.graphs().size(), 3);
    QVERIFY(!plot.graphs().first()->isShown());
    QVERIFY(!plot.graphs().first()->plot());
    plot.attachGraph(row(QStringLiteral("Mon")));
    QCOMPARE(scale(plot, QwtPlot::yLeft).second, 120.0);
    QVERIFY(plot.graphs().at(1)->isShown());
    QCOMPARE(plot.graphs().at(1)->plot(), &plot);
}

// Each row sets a date format and a range, and expects the bottom axis to run from 0 to a step
// count plus 0.1. For example, 10 February 2016 with a null end gives 28.1, and 2016 to 2019 in
// years gives 3.1.
void TestPlotAnalytics::dateRange_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<double>("top");
    const QDateTime d(QDate(2016, 3, 31), QTime(0, 0));
    QTest::newRow("ten minutes") << 1 << d << d << 5.1;
    QTest::newRow("hour") << 2 << d << d << 23.1;
    QTest::newRow("month of days") << 3 << QDateTime(QDate(2016, 2, 10), QTime(0, 0)) << QDateTime() << 28.1;
    QTest::newRow("days") << 3 << d << d.addDays(5) << 5.1;
    QTest::newRow("one day") << 3 << d << d << 1.1;
    // From 29 September to 3 October 2017 is four whole days, so the top must be 4.1 even if a
    // clock change makes one day shorter or longer.
    QTest::newRow("days over a skipped midnight") << 3 << QDateTime(QDate(2017, 9, 29), QTime(0, 0))
                                                  << QDateTime(QDate(2017, 10, 3), QTime(0, 0)) << 4.1;
    QTest::newRow("week") << 5 << d << d << 6.1;
    QTest::newRow("year view") << 6 << d << d.addMonths(11) << 11.1;
    QTest::newRow("months, to null") << 6 << d << QDateTime() << 11.1;
    QTest::newRow("months, same month") << 6 << d << d << 1.1;
    QTest::newRow("years") << 7 << d << QDateTime(QDate(2019, 1, 1), QTime(0, 0)) << 3.1;
    // Formats 4 and 0 give no steps at all, only the 0.1 margin.
    QTest::newRow("days format") << 4 << d << d << 0.1;
    QTest::newRow("none") << 0 << d << d << 0.1;
}

void TestPlotAnalytics::dateRange()
{
    QFETCH(int, format);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(double, top);
    PlotAnalytics plot;
    plot.timeScaleDraw()->setDateFormat(DataBaseConnector::DateFormat(format));
    plot.setDateRange(from, to);
    const QPair<double, double> s = scale(plot, QwtPlot::xBottom);
    QCOMPARE(s.first, 0.0);
    // The top is computed in double arithmetic, so a fuzzy comparison is used, and the message
    // prints the value actually found.
    QVERIFY2(qFuzzyCompare(s.second, top), qPrintable(QString::number(s.second)));
}

// Smoothing puts 64 samples in each interval between values, plus one for the end: 3 values give 2
// × 64 + 1 = 129, 5 give 257 and 24 give 1473. Two values, or smoothing off, keep one sample per
// value.
void TestPlotAnalytics::smoothing_data()
{
    QTest::addColumn<bool>("smooth");
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("samples");
    QTest::addColumn<QVector<double>>("xs");
    QTest::addColumn<QVector<double>>("ys");
    QTest::newRow("peak") << true << QVector<double>{0, 10, 0} << 0 << 129 << QVector<double>{0.5, 1, 1.5}
                          << QVector<double>{7.5, 10, 7.5};
    // Interpolating 0, 0, 10 would dip below zero between the first two values. The row expects 0
    // at 0.5 and 3.75 at 1.5, and the smoothing slot checks that every sample is non-negative.
    QTest::newRow("negative raised to 0") << true << QVector<double>{0, 0, 10} << 0 << 129
                                          << QVector<double>{0.5, 1.5, 2} << QVector<double>{0, 3.75, 10};
    QTest::newRow("flat") << true << QVector<double>{5, 5, 5, 5} << 0 << 193 << QVector<double>{0, 1.25, 3}
                          << QVector<double>{5, 5, 5};
    QTest::newRow("two values") << true << QVector<double>{3, 8} << 0 << 2 << QVector<double>{0, 1}
                                << QVector<double>{3, 8};
    QTest::newRow("straight") << false << QVector<double>{0, 10, 0} << 0 << 3 << QVector<double>{0, 1, 2}
                              << QVector<double>{0, 10, 0};
    // Index 2 moves the curve's start to x = 2, so five values span x 2 to 6.
    QTest::newRow("week from Wednesday") << true << QVector<double>{1, 2, 3, 4, 5} << 2 << 257
                                         << QVector<double>{2, 6} << QVector<double>{1, 5};
    QTest::newRow("day") << true << QVector<double>(24, 1.0) << 0 << 1473 << QVector<double>{23}
                         << QVector<double>{1};
}

void TestPlotAnalytics::smoothing()
{
    QFETCH(bool, smooth);
    QFETCH(QVector<double>, values);
    QFETCH(int, index);
    QFETCH(int, samples);
    QFETCH(QVector<double>, xs);
    QFETCH(QVector<double>, ys);
    PlotAnalytics plot;
    plot.setSmoothCurves(smooth);
    plot.addGraph(true, QStringLiteral("Mon"), Qt::red, values, Qt::SolidLine,
                  QDateTime(QDate(2016, 3, 7), QTime(0, 0)), 3, index, 1);
    const Graph *g = plot.graphs().first();
    QCOMPARE(int(g->dataSize()), samples);
    // The first sample sits at x = index and the last at index + count − 1, for example 2 and 6 in
    // the Wednesday row.
    QCOMPARE(g->sample(0).x(), double(index));
    QCOMPARE(g->sample(samples - 1).x(), double(index + values.size() - 1));
    for (int i = 0; i < xs.size(); ++i)
        QVERIFY2(qAbs(sampleAt(g, xs[i]) - ys[i]) < 1e-9, qPrintable(QString::number(xs[i])));
    for (size_t i = 0; i < g->dataSize(); ++i)
        QVERIFY(g->sample(int(i)).y() >= 0);
    // yData keeps the raw values, not the smoothed samples, and the rebuild test depends on this
    // to recreate a curve.
    QCOMPARE(g->yData(), values);
}

// Every addGraph argument can be read back, and the width and style also reach the curve's pen.
void TestPlotAnalytics::curveKeepsItsArguments()
{
    PlotAnalytics plot;
    const QDateTime when(QDate(2016, 3, 2), QTime(0, 0));
    plot.addGraph(true, QStringLiteral("Март"), QColor(1, 2, 3), {1, 2, 3}, Qt::DotLine, when, 5, 2, 2);
    const Graph *g = plot.graphs().first();
    QVERIFY(g->isShown());
    QCOMPARE(g->plot(), &plot);
    QCOMPARE(g->index(), 2);
    QCOMPARE(g->width(), 2);
    QCOMPARE(g->dateTime(), when);
    QCOMPARE(g->line(), 5);
    QCOMPARE(g->name(), QStringLiteral("Март"));
    QCOMPARE(g->QwtPlotItem::title().text(), QStringLiteral("Март"));
    QCOMPARE(g->pen().color(), QColor(1, 2, 3));
    QCOMPARE(g->pen().style(), Qt::DotLine);
    QCOMPARE(g->pen().width(), 2);
}

// A curve with no values, or one added hidden, is listed in graphs() but not attached.
// deleteAllGraphs empties both the list and the plot's curve items.
void TestPlotAnalytics::emptyAndHiddenCurves()
{
    PlotAnalytics plot;
    const QDateTime when(QDate(2016, 3, 7), QTime(0, 0));
    plot.addGraph(true, QStringLiteral("Mon"), Qt::red, {}, Qt::SolidLine, when, 3, 0, 1);
    plot.addGraph(false, QStringLiteral("Tue"), Qt::red, {1, 2, 3}, Qt::SolidLine, when, 3, 0, 1);
    QCOMPARE(plot.graphs().size(), 2);
    QVERIFY(!plot.graphs().at(0)->plot());
    QCOMPARE(int(plot.graphs().at(0)->dataSize()), 0);
    QVERIFY(!plot.graphs().at(1)->plot());
    QVERIFY(!plot.graphs().at(1)->isShown());
    plot.attachGraph(row(QStringLiteral("Tue")));
    QCOMPARE(plot.graphs().at(1)->plot(), &plot);
    QVERIFY(plot.graphs().at(1)->isShown());
    plot.deleteAllGraphs();
    QVERIFY(plot.graphs().isEmpty());
    QVERIFY(plot.itemList(QwtPlotItem::Rtti_PlotCurve).isEmpty());
}

void TestPlotAnalytics::rebuildGivesTheSameSamples()
{
    // A change of curve type removes each curve and adds it again from its kept values.
    PlotAnalytics plot;
    const QDateTime when(QDate(2016, 3, 7), QTime(0, 0));
    plot.addGraph(true, QStringLiteral("Mon"), Qt::red, {3, 9, 4, 7}, Qt::SolidLine, when, 3, 0, 1);
    const QVector<QPointF> smooth = static_cast<QwtPointSeriesData *>(plot.graphs().first()->data())->samples();
    // For each curve the lambda saves its kept arguments, detaches it by name and pen style, and
    // adds it again, so the current smoothing setting applies.
    auto rebuild = [&plot](bool smoothCurves) {
        plot.setSmoothCurves(smoothCurves);
        for (Graph *g : plot.graphs()) {
            const QString name = g->name();
            const QVector<double> values = g->yData();
            const QColor colour = g->color();
            const Qt::PenStyle style = g->style();
            const QDateTime date = g->dateTime();
            const int line = g->line(), index = g->index(), width = g->width();
            const bool shown = g->isShown();
            // Qt::PenStyle values are passed as ints: SolidLine is 1 and DashLine is 2.
            plot.detachGraph(name, int(style));
            plot.addGraph(shown, name, colour, values, style, date, line, index, width);
        }
    };
    rebuild(false);
    QCOMPARE(int(plot.graphs().first()->dataSize()), 4);
    rebuild(true);
    QCOMPARE(plot.graphs().size(), 1);
    // Smoothing depends only on the kept values, so smoothing again gives exactly the samples of
    // the first build.
    QCOMPARE(static_cast<QwtPointSeriesData *>(plot.graphs().first()->data())->samples(), smooth);
}

// Three solid Mon curves and one dashed Mon curve are added. The pen-style overload of detachGraph
// removes only the first match from graphs(), unlike the EntityInfo overload, which only hides.
void TestPlotAnalytics::firstMatchRemoval()
{
    PlotAnalytics plot;
    const QDateTime when(QDate(2016, 3, 7), QTime(0, 0));
    for (int k = 0; k < 3; ++k)
        plot.addGraph(true, QStringLiteral("Mon"), Qt::red, {1, 2, double(k)}, Qt::SolidLine, when.addDays(7 * k), 3, 0, 1);
    plot.addGraph(true, QStringLiteral("Mon"), Qt::red, {1, 2, 3}, Qt::DashLine, when, 3, 0, 1);
    const QList<Graph *> before = plot.graphs();
    plot.detachGraph(QStringLiteral("Mon"), 1);
    // Style 1 takes out the first solid curve. The two other solid curves stay in graphs() and
    // stay on the plot.
    QCOMPARE(plot.graphs(), before.mid(1));
    QCOMPARE(plot.graphs().at(0)->plot(), &plot);
    QCOMPARE(plot.graphs().at(1)->plot(), &plot);
    plot.detachGraph(QStringLiteral("Mon"), 2);
    // Style 2 takes out the dashed curve, which leaves before[1] and before[2].
    QCOMPARE(plot.graphs(), before.mid(1, 2));
    // Another line value or an unknown name does nothing.
    plot.detachGraph(QStringLiteral("Mon"), 4);
    // Style 0 is NoPen, and 4 matches no curve here either.
    plot.detachGraph(QStringLiteral("Mon"), 0);
    plot.detachGraph(QStringLiteral("Tue"), 1);
    QCOMPARE(plot.graphs().size(), 2);
}

// Recolouring by name also reaches a hidden curve of that name, and leaves curves with other names
// alone.
void TestPlotAnalytics::colours()
{
    PlotAnalytics plot;
    const QDateTime when(QDate(2016, 3, 7), QTime(0, 0));
    plot.addGraph(true, QStringLiteral("Mon"), Qt::red, {1, 2}, Qt::SolidLine, when, 3, 0, 1);
    plot.addGraph(false, QStringLiteral("Mon"), Qt::red, {1, 2}, Qt::DashLine, when, 3, 0, 1);
    plot.addGraph(true, QStringLiteral("Tue"), Qt::red, {1, 2}, Qt::SolidLine, when, 3, 0, 1);
    plot.setColorGraph(QStringLiteral("Mon"), Qt::green);
    QCOMPARE(plot.graphs().at(0)->pen().color(), QColor(Qt::green));
    QCOMPARE(plot.graphs().at(1)->pen().color(), QColor(Qt::green));
    QCOMPARE(plot.graphs().at(2)->pen().color(), QColor(Qt::red));
}

void TestPlotAnalytics::hoverLine_data()
{
    // Axis numbers follow QwtPlot::Axis: 0 is yLeft, 1 is yRight and 2 is xBottom.
    QTest::addColumn<int>("axis");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("x"); // NaN: no line
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("counter"); // empty: no counter tip
    const double none = std::nan("");
    // On the bottom axis the line snaps to the nearest whole step, 3.15 to 3 and 3.85 to 4. A
    // value exactly halfway, like 3.5, gets no line.
    QTest::newRow("bottom 3.15") << 2 << 3.15 << 3.0 << 0.0 << QString();
    QTest::newRow("bottom 3.85") << 2 << 3.85 << 4.0 << 0.0 << QString();
    QTest::newRow("bottom 3.5") << 2 << 3.5 << none << none << QString();
    // On the left axis the line keeps the exact value, and the counter tip shows only its integer
    // part.
    QTest::newRow("left 123.7") << 0 << 123.7 << 0.0 << 123.7 << QStringLiteral("123");
    QTest::newRow("negative") << 0 << -2.0 << none << none << QString();
    QTest::newRow("right axis") << 1 << 5.0 << none << none << QString();
}

void TestPlotAnalytics::hoverLine()
{
    QFETCH(int, axis);
    QFETCH(double, value);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, counter);
    PlotAnalytics plot;
    // The plot is shown and exposed before hovering, so the line and counter tip are checked on a
    // widget that is really on screen.
    plot.resize(600, 400);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    plot.slotShowLineInterval(axis, value, QPoint(5, 40));
    QwtPlotMarker *line = plot.intervalLine();
    if (std::isnan(x)) {
        QVERIFY(!line);
    } else {
        QVERIFY(line);
        QCOMPARE(line->plot(), &plot);
        QCOMPARE(line->xValue(), x);
        QCOMPARE(line->yValue(), y);
        // A left-axis value draws a horizontal line; a bottom-axis value draws a vertical one.
        QCOMPARE(line->lineStyle(), axis == 0 ? QwtPlotMarker::HLine : QwtPlotMarker::VLine);
        QCOMPARE(line->linePen().color(), QColor(QStringLiteral("#888888")));
    }
    if (counter.isEmpty()) {
        QVERIFY(plot.counterTip()->isHidden());
    } else {
        QVERIFY(!plot.counterTip()->isHidden());
        QCOMPARE(plot.counterTip()->msgLabel()->text(), counter);
    }
    // Only one line at a time; leaving removes it and the counter tip.
    plot.slotShowLineInterval(2, 1.0, QPoint(5, 5));
    plot.slotShowLineInterval(0, 10.0, QPoint(5, 5));
    QCOMPARE(plot.itemList(QwtPlotItem::Rtti_PlotMarker).size(), 1);
    plot.slotHideLineInterval();
    QVERIFY(!plot.intervalLine());
    QVERIFY(plot.itemList(QwtPlotItem::Rtti_PlotMarker).isEmpty());
    QVERIFY(plot.counterTip()->isHidden());
}

// generateTitleMsgString takes a sample index into the curve. With smoothing on, the five-value
// March curve has 257 samples, so index 0 is its start.
void TestPlotAnalytics::tipTexts()
{
    PlotAnalytics plot;
    plot.addGraph(true, QStringLiteral("Март"), Qt::red, {1, 2, 3, 4, 5}, Qt::DashLine,
                  QDateTime(QDate(2016, 3, 2), QTime(0, 0)), 5, 2, 2);
    plot.addGraph(true, QStringLiteral("2016"), Qt::red, QVector<double>(12, 1.0), Qt::SolidLine,
                  QDateTime(QDate(2016, 1, 1), QTime(0, 0)), 7, 0, 2);
    plot.addGraph(true, QStringLiteral("Среда"), Qt::red, QVector<double>(24, 1.0), Qt::DotLine,
                  QDateTime(QDate(2016, 3, 2), QTime(0, 0)), 3, 0, 1);
    plot.addGraph(true, QStringLiteral("Февраль"), Qt::red, {1, 2}, Qt::SolidLine,
                  QDateTime(QDate(2016, 2, 29), QTime(0, 0)), 5, 0, 2);
    const QList<Graph *> g = plot.graphs();
    QString title;
    QString msg;
    // The word after the name follows the pen style: g[0] is dashed, g[1] solid and g[2] dotted,
    // and each gives a different word.
    QVERIFY(plot.generateTitleMsgString(&title, &msg, 0, g[0]));
    QCOMPARE(title, QStringLiteral("Март. Выход"));
    const QString march = russian() ? QStringLiteral("марта") : QStringLiteral("March");
    QCOMPARE(msg, QStringLiteral("Неделя с 02 %1 по 06 %1 2016 года").arg(march));
    // A week that runs into the next month names both months.
    QVERIFY(plot.generateTitleMsgString(&title, &msg, 1, g[3]));
    const QString february = russian() ? QStringLiteral("февраля") : QStringLiteral("February");
    QCOMPARE(msg, QStringLiteral("Неделя с 29 %1 по 06 %2 2016 года").arg(february, march));
    // The year view has a title only.
    msg.clear();
    QVERIFY(plot.generateTitleMsgString(&title, &msg, 11, g[1]));
    QCOMPARE(title, QStringLiteral("2016. Вход"));
    QVERIFY(msg.isEmpty());
    // 23 × 64 = 1472 is the last of the 1473 samples of the 24-value day curve.
    QVERIFY(plot.generateTitleMsgString(&title, &msg, 23 * 64, g[2]));
    QCOMPARE(title, QStringLiteral("Среда. Среднее"));
    QCOMPARE(msg, QStringLiteral("02-03-2016"));
    // An index outside the samples gives nothing.
    title = msg = QStringLiteral("keep");
    QVERIFY(!plot.generateTitleMsgString(&title, &msg, 257, g[0]));
    QVERIFY(!plot.generateTitleMsgString(&title, &msg, -1, g[0]));
    QCOMPARE(title, QStringLiteral("keep"));
    QCOMPARE(msg, QStringLiteral("keep"));
}

void TestPlotAnalytics::englishWeekTip()
{
    // Month names come from the system locale, so the English week text can only be checked
    // outside a Russian locale.
    if (russian())
        QSKIP("English texts use English month names");
    // Registers the resources so the English translation file can be loaded from them.
    initVistrellaResources();
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/qt_en.qm")));
    QCoreApplication::installTranslator(&translator);
    PlotAnalytics plot;
    plot.addGraph(true, QStringLiteral("March"), Qt::red, {1, 2, 3, 4, 5}, Qt::SolidLine,
                  QDateTime(QDate(2016, 3, 2), QTime(0, 0)), 5, 2, 2);
    QString title;
    QString msg;
    QVERIFY(plot.generateTitleMsgString(&title, &msg, 0, plot.graphs().first()));
    // The translator is removed before any check can return early, so later slots run without it.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(title, QStringLiteral("March. In"));
    QCOMPARE(msg, QStringLiteral("Week from 02 March to 06 March 2016"));
}

// Shows a hover tip and then hides it, then pins tips by click. Each curve keeps at most one
// pinned tip, a second click moves it, and clearing is checked for several calls.
void TestPlotAnalytics::tipsAndPins()
{
    PlotAnalytics plot;
    plot.resize(600, 400);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    const QDateTime when(QDate(2016, 3, 7), QTime(0, 0));
    plot.setSmoothCurves(false);
    plot.addGraph(true, QStringLiteral("Mon"), Qt::red, {1, 2, 3}, Qt::SolidLine, when, 3, 0, 1);
    plot.addGraph(true, QStringLiteral("Tue"), Qt::blue, {1, 2, 3}, Qt::SolidLine, when.addDays(1), 3, 0, 1);
    Graph *mon = plot.graphs().at(0);
    Graph *tue = plot.graphs().at(1);

    // With smoothing off, sample 1 of Mon still shows the curve's start date.
    plot.slotShowTip(QPoint(10, 10), 1, mon, true);
    QVERIFY(!plot.hoverTip()->isHidden());
    QCOMPARE(plot.hoverTip()->titleLabel()->text(), QStringLiteral("Mon. Вход"));
    QCOMPARE(plot.hoverTip()->msgLabel()->text(), QStringLiteral("07-03-2016"));
    plot.slotShowTip(QPoint(10, 10), 1, mon, false);
    QVERIFY(plot.hoverTip()->isHidden());

    // Two clicks on one curve leave one pinned tip, at the second point.
    plot.slotFixatedTip(QPoint(10, 10), 0, mon);
    plot.slotFixatedTip(QPoint(50, 50), 2, mon);
    QCOMPARE(plot.fixedTips().size(), 1);
    QCOMPARE(plot.fixedTips().first()->fixIndex(), 2);
    plot.slotFixatedTip(QPoint(80, 20), 1, tue);
    QCOMPARE(plot.fixedTips().size(), 2);
    // A click outside the samples still removes that curve's pinned tip.
    plot.slotFixatedTip(QPoint(80, 20), 99, tue);
    QCOMPARE(plot.fixedTips().size(), 1);
    // Showing or hiding any list entry removes every pinned tip.
    plot.slotFixatedTip(QPoint(80, 20), 1, tue);
    // No curve is named Wed, yet the call still drops every pinned tip.
    plot.detachGraph(row(QStringLiteral("Wed")));
    QVERIFY(plot.fixedTips().isEmpty());
    plot.slotFixatedTip(QPoint(80, 20), 1, tue);
    plot.deleteAllGraphs();
    QVERIFY(plot.fixedTips().isEmpty());
}

// QTimer::singleShot(0) fires only when events are processed, and nothing else in this slot runs
// the event loop. So the lambda runs from inside deleteAllGraphs or setColorGraph while they are
// still going through curves.
void TestPlotAnalytics::eventsDuringDeletion()
{
    // Events run between the curves of deleteAllGraphs and setColorGraph: a new query or another
    // colour change in the middle must not meet a curve that is already gone.
    PlotAnalytics plot;
    const QDateTime when(QDate(2016, 3, 7), QTime(0, 0));
    for (int k = 0; k < 6; ++k)
        plot.addGraph(true, QStringLiteral("Mon"), Qt::red, {1, 2, 3}, Qt::SolidLine, when, 3, 0, 1);
    int reentered = 0;
    QTimer::singleShot(0, &plot, [&] {
        ++reentered;
        plot.setColorGraph(QStringLiteral("Mon"), Qt::blue);
        plot.deleteAllGraphs();
        plot.addGraph(true, QStringLiteral("Tue"), Qt::red, {4, 5, 6}, Qt::SolidLine, when, 3, 0, 1);
    });
    plot.deleteAllGraphs();
    // One run shows that deleteAllGraphs processed events; afterwards only the Tue curve added
    // inside the lambda is left, both in graphs() and on the plot.
    QCOMPARE(reentered, 1);
    QCOMPARE(plot.graphs().size(), 1);
    QCOMPARE(plot.graphs().first()->name(), QStringLiteral("Tue"));
    QCOMPARE(plot.itemList(QwtPlotItem::Rtti_PlotCurve).size(), 1);

    // A colour change during which the curves are deleted recolours nothing that is gone.
    for (int k = 0; k < 4; ++k)
        plot.addGraph(true, QStringLiteral("Mon"), Qt::red, {1, 2, 3}, Qt::SolidLine, when, 3, 0, 1);
    // This timer can only fire while setColorGraph processes events, so the empty list shows the
    // deletion happened during the recolouring.
    QTimer::singleShot(0, &plot, [&] { plot.deleteAllGraphs(); });
    plot.setColorGraph(QStringLiteral("Mon"), Qt::green);
    QVERIFY(plot.graphs().isEmpty());
}

// Because the Q_OBJECT test class is declared in this .cpp file, the moc output must be included
// after it.
QTEST_MAIN(TestPlotAnalytics)
#include "tst_plotanalytics.moc"

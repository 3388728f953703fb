/*
 * Exercises PlotPieChart, a Qwt plot whose addPie reduces each series to its rounded mean and
 * turns it into one PieMarker sector. Sectors are kept sorted by value in ascending order. Every
 * addition or removal recomputes the total, each share and each sector's start angle and span: the
 * first sector starts at 4320 and each next one starts where the previous one ended. Tip texts
 * come from generateTitleMsgString, and hover and click labels come from slotShowTip and
 * slotFixatedTip. The show-all flag toggled by pieHideShowAllValues survives a refill, but its
 * labels do not.
 */
#include <QtTest>

#include <QLabel>

#include <qwt_plot_curve.h>
#include <qwt_scale_widget.h>

#include "piemarker.h"
#include "plotpiechart.h"
#include "plottipwidget.h"

namespace {

// Lists the sector values in the chart's own order, so one comparison checks both the rounding and
// the sort.
QList<double> valuesOf(const PlotPieChart &chart)
{
    QList<double> values;
    for (PieMarker *p : chart.pies())
        values << p->value();
    return values;
}

// Joins title and message with a bar, so a single string comparison covers both texts that
// generateTitleMsgString fills.
QString title(PlotPieChart &chart, PieMarker *p)
{
    QString t;
    QString m;
    chart.generateTitleMsgString(&t, &m, p);
    return t + QLatin1Char('|') + m;
}

} // namespace

class TestPlotPieChart : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void orderSharesAndAngles();
    void rounding_data();
    void rounding();
    void firstValueBelowHalf();
    void removals();
    void removalsDownToZero();
    void tipTexts_data();
    void tipTexts();
    void colours();
    void labels();
};

void TestPlotPieChart::construction()
{
    PlotPieChart chart;
    QCOMPARE(chart.total(), 0.0);
    QVERIFY(chart.pies().isEmpty());
    QCOMPARE(chart.backgroundColor(), QColor(99, 137, 174));
    // Both axes must carry an EmptyScaleDraw; a plain scale draw would fail these casts.
    QVERIFY(dynamic_cast<EmptyScaleDraw *>(chart.axisWidget(QwtPlot::xBottom)->scaleDraw()));
    QVERIFY(dynamic_cast<EmptyScaleDraw *>(chart.axisWidget(QwtPlot::yLeft)->scaleDraw()));
    // With no data the left axis still reaches 20.
    QCOMPARE(chart.axisScaleDiv(QwtPlot::yLeft).upperBound(), 20.0);
    // The average of an empty list is 0, not a division by zero; {1, 2, 6} gives 9 / 3 = 3.
    QCOMPARE(PlotPieChart::average({}), 0.0);
    QCOMPARE(PlotPieChart::average({1, 2, 6}), 3.0);
    // The empty axes keep their place: their extent is the inherited one.
    EmptyScaleDraw empty;
    QwtScaleDraw plain;
    QFont font;
    QCOMPARE(empty.extent(font), plain.extent(font));
}

void TestPlotPieChart::orderSharesAndAngles()
{
    PlotPieChart chart;
    // Means: a's 3.6 rounds to 4, b's (1.0 + 1.4) / 2 = 1.2 rounds to 1, and c stays 2. So the
    // total is 7 and the order is b, c, a.
    chart.addPie(QStringLiteral("a"), QStringLiteral("[1] A"), Qt::red, {3.6}, 1, false, 3);
    chart.addPie(QStringLiteral("b"), QStringLiteral("[2] B"), Qt::green, {1.0, 1.4}, 1, true, 3);
    chart.addPie(QStringLiteral("c"), QStringLiteral("[3] C"), Qt::blue, {2.0}, 1, false, 3);
    QCOMPARE(chart.total(), 7.0);
    QCOMPARE(valuesOf(chart), QList<double>({1, 2, 4}));
    const QList<PieMarker *> p = chart.pies();
    QCOMPARE(p[0]->name(), QStringLiteral("b"));
    QCOMPARE(p[2]->name(), QStringLiteral("a"));
    // Each share is value * 100 / total, here 1, 2 and 4 out of 7.
    QCOMPARE(p[0]->percent(), 100.0 / 7);
    QCOMPARE(p[1]->percent(), 200.0 / 7);
    QCOMPARE(p[2]->percent(), 400.0 / 7);
    // Each span is the share of 5760, truncated: 5760 / 7 = 822.9 gives 822, 2 * 5760 / 7 = 1645.7
    // gives 1645, and 4 * 5760 / 7 = 3291.4 gives 3291.
    QCOMPARE(p[0]->span(), 822);
    QCOMPARE(p[1]->span(), 1645);
    QCOMPARE(p[2]->span(), 3291);
    // Starts chain: 4320 + 822 = 5142 and 5142 + 1645 = 6787, and a ends at 6787 + 3291 = 10078.
    // The truncations leave 5760 - 5758 = 2 units uncovered.
    QCOMPARE(p[0]->startAngle(), 4320);
    QCOMPARE(p[1]->startAngle(), 5142);
    QCOMPARE(p[2]->startAngle(), 6787);
    QCOMPARE(p[2]->endAngle(), 10078);
    // Only the sector sorted last is flagged as last.
    QVERIFY(!p[0]->isLast());
    QVERIFY(!p[1]->isLast());
    QVERIFY(p[2]->isLast());
    // The opaque Qt::red is stored with alpha 200.
    QCOMPARE(p[0]->color().alpha(), 200);
    // isAverage carries the flag passed to addPie, which is true only for b.
    QCOMPARE(p[0]->isAverage(), true);
    QCOMPARE(p[0]->plot(), &chart);
    QVERIFY(chart.containsPie(QStringLiteral("c")));
    // pie(name) finds c at its sorted position, in the middle.
    QCOMPARE(chart.pie(QStringLiteral("c")), p[1]);

    // Hit ranges [0, 52), [52, 154) and [154, 359) degrees: the gap the truncated spans leave
    // below 12 o'clock belongs to no sector.
    chart.resize(400, 400);
    // Hit testing needs a real layout, so the chart is shown and exposed first.
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    int cx = 0, cy = 0, radius = 0;
    // canvasCircle reports the drawn centre and radius; a radius above 100 keeps the probe points
    // inside the disc.
    QVERIFY(p[0]->canvasCircle(&cx, &cy, &radius));
    QVERIFY(radius > 100);
    // Probes a point 100 pixels from the centre at a clock angle. 0 is 12 o'clock and angles grow
    // clockwise, because x adds the sine and y subtracts the cosine. Returns the first sector
    // whose contains() accepts the point, or -1.
    auto hit = [&](double degrees) {
        const double a = degrees * M_PI / 180.0;
        const QPoint at(qRound(cx + 100 * std::sin(a)), qRound(cy - 100 * std::cos(a)));
        for (int i = 0; i < p.size(); ++i) {
            int where = 2;
            if (p[i]->contains(at, &where))
                return i;
        }
        return -1;
    };
    // The boundaries follow the spans: 822 of 5760 units is 51.4 degrees, so 51 falls in b and 53
    // in c.
    QCOMPARE(hit(1), 0);
    QCOMPARE(hit(51), 0);
    QCOMPARE(hit(53), 1);
    QCOMPARE(hit(153), 1);
    QCOMPARE(hit(155), 2);
    QCOMPARE(hit(358), 2);
    QCOMPARE(hit(359.5), -1);
    // For an unknown name, containsPie is false and pie() returns null.
    QVERIFY(!chart.containsPie(QStringLiteral("d")));
    QVERIFY(!chart.pie(QStringLiteral("d")));
}

void TestPlotPieChart::rounding_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<double>("value");
    // A single value rounds half up: 2.5 becomes 3 and 2.4 becomes 2.
    QTest::newRow("2.5") << QVector<double>{2.5} << 3.0;
    QTest::newRow("2.4") << QVector<double>{2.4} << 2.0;
    // Rounding comes after averaging: (2 + 3) / 2 = 2.5 gives 3, and (1 + 2 + 2) / 3 = 1.67 gives
    // 2.
    QTest::newRow("mean 2.5") << QVector<double>{2, 3} << 3.0;
    QTest::newRow("mean 1.67") << QVector<double>{1, 2, 2} << 2.0;
}

void TestPlotPieChart::rounding()
{
    QFETCH(QVector<double>, values);
    QFETCH(double, value);
    PlotPieChart chart;
    chart.addPie(QStringLiteral("x"), QString(), Qt::red, values, 1, false, 3);
    QCOMPARE(chart.pies().size(), 1);
    QCOMPARE(chart.pies().first()->value(), value);
    // The only sector holds the whole 100 percent.
    QCOMPARE(chart.pies().first()->percent(), 100.0);
}

void TestPlotPieChart::firstValueBelowHalf()
{
    PlotPieChart chart;
    // 0.4 rounds to 0 while the total is still 0, so no sector is made; the empty series e adds
    // none either.
    chart.addPie(QStringLiteral("a"), QString(), Qt::red, {0.4}, 1, false, 3);
    chart.addPie(QStringLiteral("e"), QString(), Qt::red, {}, 1, false, 3);
    QVERIFY(chart.pies().isEmpty());
    QCOMPARE(chart.total(), 0.0);
    chart.addPie(QStringLiteral("b"), QString(), Qt::red, {5}, 1, false, 3);
    // Average 0 with a positive total: a sector of 0 %, placed first, spanning nothing.
    chart.addPie(QStringLiteral("c"), QString(), Qt::red, {0, 0}, 1, false, 3);
    QCOMPARE(chart.pies().size(), 2);
    // Sorting puts the zero sector c ahead of b, and a, dropped earlier, does not come back.
    PieMarker *zero = chart.pies().first();
    QCOMPARE(zero->name(), QStringLiteral("c"));
    QCOMPARE(zero->percent(), 0.0);
    // A 0 percent sector ends where it starts, at 4320, and b begins at the same angle.
    QCOMPARE(zero->endAngle(), 4320);
    QCOMPARE(chart.pies().last()->startAngle(), 4320);
}

void TestPlotPieChart::removals()
{
    PlotPieChart chart;
    chart.addPie(QStringLiteral("a"), QString(), Qt::red, {4}, 1, false, 3);
    chart.addPie(QStringLiteral("b"), QString(), Qt::red, {1}, 1, false, 3);
    chart.addPie(QStringLiteral("c"), QString(), Qt::red, {2}, 1, false, 3);
    PieMarker *first = chart.pie(QStringLiteral("b"));
    // Removing c re-lays out the rest: the total becomes 4 + 1 = 5, b takes 1 / 5 = 20 percent
    // from 4320, and a starts at b's end and becomes last.
    chart.detachPie(QStringLiteral("c"));
    QCOMPARE(chart.total(), 5.0);
    QCOMPARE(valuesOf(chart), QList<double>({1, 4}));
    QCOMPARE(chart.pies().first(), first);
    QCOMPARE(first->startAngle(), 4320);
    QCOMPARE(first->percent(), 20.0);
    QCOMPARE(chart.pies().last()->startAngle(), first->endAngle());
    QVERIFY(chart.pies().last()->isLast());
    // An unknown name changes nothing.
    chart.detachPie(QStringLiteral("zz"));
    QCOMPARE(chart.pies().size(), 2);
    // deleteAllPie detaches every item from the plot, not just the sector list.
    chart.deleteAllPie();
    QVERIFY(chart.pies().isEmpty());
    QCOMPARE(chart.total(), 0.0);
    QCOMPARE(chart.itemList().size(), 0);

    // Removing the only sector also resets the total to 0.
    chart.addPie(QStringLiteral("a"), QString(), Qt::red, {4}, 1, false, 3);
    chart.detachPie(QStringLiteral("a"));
    QVERIFY(chart.pies().isEmpty());
    QCOMPARE(chart.total(), 0.0);
}

void TestPlotPieChart::removalsDownToZero()
{
    PlotPieChart chart;
    chart.resize(400, 400);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // a makes the total 6, so the zero means of z1 and z2 (0.2 rounds to 0) are kept as sectors.
    chart.addPie(QStringLiteral("a"), QStringLiteral("[1] A"), Qt::red, {6}, 1, false, 3);
    chart.addPie(QStringLiteral("z1"), QStringLiteral("[2] Z"), Qt::red, {0}, 1, false, 3);
    chart.addPie(QStringLiteral("z2"), QStringLiteral("[3] Z"), Qt::red, {0.2}, 2, false, 3);
    // Turning show-all on labels all three sectors.
    chart.pieHideShowAllValues();
    QCOMPARE(chart.fixedTips().size(), 3);
    chart.detachPie(QStringLiteral("a"));
    // Only sectors of value 0 are left and the total is 0: every share is 0, never 0/0.
    QCOMPARE(chart.total(), 0.0);
    QCOMPARE(chart.pies().size(), 2);
    for (PieMarker *p : chart.pies()) {
        QCOMPARE(p->percent(), 0.0);
        QCOMPARE(p->startAngle(), 4320);
        QCOMPARE(p->endAngle(), 4320);
    }
    QVERIFY(chart.pies().last()->isLast());
    // Counter type 1 gives "Вход." and date format 3 gives "день". The share prints as 0.0%
    // instead of dividing 0 by 0.
    QCOMPARE(title(chart, chart.pies().first()), QStringLiteral("[2] Z. Вход.  0 : 0.0%|интервал: день"));
    // a's label goes away with a; the two zero sectors keep theirs.
    QCOMPARE(chart.fixedTips().size(), 2);
    QCOMPARE(chart.fixedTips().first()->msgLabel()->text(), QStringLiteral("0 : 0.0%"));
    chart.grab(); // draws without trouble
}

void TestPlotPieChart::tipTexts_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("counterType");
    QTest::addColumn<bool>("average");
    QTest::addColumn<int>("dateFormat");
    QTest::addColumn<QString>("expected");
    QTest::newRow("entrance, average") << QStringLiteral("[3] Entrance") << 1 << true << 3
                                       << QStringLiteral("[3] Entrance. Вход. Среднее  120 : 37.5%|интервал: день");
    QTest::newRow("out, month") << QStringLiteral("[12345] Door") << 2 << false << 6
                                << QStringLiteral("[12345] Door. Выход.  120 : 37.5%|интервал: месяц");
    QTest::newRow("average, year") << QStringLiteral("[1] 100% shop") << 3 << true << 7
                                   << QStringLiteral("[1] 100% shop. Среднее. Среднее  120 : 37.5%|интервал: год");
    QTest::newRow("other") << QStringLiteral("[1] X") << 9 << false << 2 << QStringLiteral("[1] X. .  120 : 37.5%|интервал: ");
}

void TestPlotPieChart::tipTexts()
{
    QFETCH(QString, caption);
    QFETCH(int, counterType);
    QFETCH(bool, average);
    QFETCH(int, dateFormat);
    QFETCH(QString, expected);
    PlotPieChart chart;
    // The other sector makes the total 200 + 120 = 320, since 119.6 rounds to 120, and 120 / 320
    // gives 37.5 percent.
    chart.addPie(QStringLiteral("other"), QStringLiteral("[1] O"), Qt::red, {200}, 1, false, 3);
    chart.addPie(QStringLiteral("x"), caption, Qt::red, {119.6}, counterType, average, dateFormat);
    PieMarker *p = chart.pie(QStringLiteral("x"));
    // The title is the caption, the counter type word (type 9 gives none), then "Среднее" when the
    // average flag is set, then value : share. The date format picks the interval word, and format
    // 2 gives an empty one.
    QCOMPARE(title(chart, p), expected);
    QString msg;
    // A null title pointer is accepted; only the message is filled.
    chart.generateTitleMsgString(nullptr, &msg, p);
    QCOMPARE(msg, QStringLiteral("120 : 37.5%"));
    // An item that is not a sector gives no texts.
    QwtPlotCurve curve;
    QString t = QStringLiteral("keep");
    chart.generateTitleMsgString(&t, &msg, &curve);
    QCOMPARE(t, QStringLiteral("keep"));
}

void TestPlotPieChart::colours()
{
    PlotPieChart chart;
    chart.addPie(QStringLiteral("a"), QString(), QColor(10, 20, 30), {5}, 1, false, 3);
    // A second addPie with the same name adds a second sector instead of replacing the first.
    chart.addPie(QStringLiteral("a"), QString(), QColor(40, 50, 60), {6}, 1, false, 3);
    // The smaller value 5 sorts first, and its colour is stored with alpha 200.
    QCOMPARE(chart.pies().first()->color(), QColor(10, 20, 30, 200));
    chart.setColorPie(QStringLiteral("a"), QColor(1, 2, 3));
    // The first sector of the name takes the colour as given.
    QCOMPARE(chart.pies().first()->color(), QColor(1, 2, 3, 255));
    // Only one sector of the name is recoloured; the other keeps its colour and alpha.
    QCOMPARE(chart.pies().last()->color(), QColor(40, 50, 60, 200));
    // An unknown name recolours nothing.
    chart.setColorPie(QStringLiteral("none"), Qt::red);
    chart.setBackgroundColor(Qt::darkGreen);
    QCOMPARE(chart.backgroundColor(), QColor(Qt::darkGreen));
}

void TestPlotPieChart::labels()
{
    PlotPieChart chart;
    chart.resize(500, 400);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.addPie(QStringLiteral("a"), QStringLiteral("[1] A"), Qt::red, {30}, 1, false, 3);
    chart.addPie(QStringLiteral("b"), QStringLiteral("[2] B"), Qt::blue, {10}, 1, false, 3);
    PieMarker *a = chart.pie(QStringLiteral("a"));

    // Hovering and clicking a sector.
    chart.slotShowTip(QPoint(10, 10), 0, a, true);
    QVERIFY(!chart.hoverTip()->isHidden());
    QCOMPARE(chart.hoverTip()->titleLabel()->text(), QStringLiteral("[1] A. Вход.  30 : 75.0%"));
    chart.slotShowTip(QPoint(10, 10), 0, a, false);
    QVERIFY(chart.hoverTip()->isHidden());
    chart.slotFixatedTip(QPoint(10, 10), 0, a);
    // A second click on a sector that already has a label adds no label.
    chart.slotFixatedTip(QPoint(20, 20), 0, a);
    QCOMPARE(chart.fixedTips().size(), 1);
    QCOMPARE(chart.fixedTips().first()->msgLabel()->text(), QStringLiteral("30 : 75.0%"));
    chart.slotFixatedTip(QPoint(30, 30), 0, chart.pie(QStringLiteral("b")));
    QCOMPARE(chart.fixedTips().size(), 2);

    // A double click labels every sector and drops the clicked labels; again removes all.
    chart.showAllValues(); // flag clear: nothing
    QCOMPARE(chart.fixedTips().size(), 2);
    // Turning show-all on gives one label per sector and drops the two clicked labels instead of
    // doubling them.
    chart.pieHideShowAllValues();
    QVERIFY(chart.isShowAllValues());
    QCOMPARE(chart.fixedTips().size(), 2);
    // Repeated calls rebuild the labels instead of adding more, and a resize relabels at the same
    // count.
    chart.showAllValues();
    QCOMPARE(chart.fixedTips().size(), 2);
    chart.resize(600, 450);
    QTest::qWait(20);
    QCOMPARE(chart.fixedTips().size(), 2);
    // Adding a sector drops all labels even with the flag on; the caller's showAllValues then puts
    // one on each of the three sectors.
    chart.addPie(QStringLiteral("c"), QString(), Qt::green, {20}, 1, false, 3);
    QCOMPARE(chart.fixedTips().size(), 0); // a refill ends with showAllValues()
    chart.showAllValues();
    QCOMPARE(chart.fixedTips().size(), 3);
    // Removing a sector removes only its own label.
    chart.detachPie(QStringLiteral("b"));
    QCOMPARE(chart.fixedTips().size(), 2);
    chart.pieHideShowAllValues();
    QVERIFY(chart.fixedTips().isEmpty());
    // The flag survives a refill.
    chart.pieHideShowAllValues();
    // deleteAllPie removes the labels but leaves the flag on.
    chart.deleteAllPie();
    QVERIFY(chart.isShowAllValues());
    QVERIFY(chart.fixedTips().isEmpty());
}

QTEST_MAIN(TestPlotPieChart)
#include "tst_plotpiechart.moc"

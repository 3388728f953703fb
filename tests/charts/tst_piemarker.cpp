#include <QtTest>

#include <qwt_plot.h>

#include "piemarker.h"

#include <cmath>

namespace {

// A canvas of a fixed size: the plot is never shown, so no layout resizes it.
struct PiePlot
{
    QwtPlot plot;
    QList<PieMarker *> sectors;

    explicit PiePlot(const QSize &canvas) { plot.canvas()->resize(canvas); }

    // Sectors as the chart lays them out: each starts where the one before ends.
    void add(const QList<double> &percents)
    {
        int start = 4320;
        for (double p : percents) {
            auto *s = new PieMarker;
            s->setPercent(p);
            s->setStartAngle(start);
            s->attach(&plot);
            start = s->endAngle();
            sectors.append(s);
        }
        sectors.last()->setLast(true);
    }

    QPoint centre() const
    {
        const QWidget *c = plot.canvas();
        return QPoint((c->width() - 4) / 2, (c->height() - 4) / 2);
    }
    int radius() const { return centre().y() - 9; }

    // The canvas point at `degrees` clockwise from 12 o'clock and `distance` from the centre.
    QPoint at(double degrees, double distance) const
    {
        const double rad = degrees * 3.14159265358979323846 / 180.0;
        return centre() + QPoint(qRound(distance * std::sin(rad)), qRound(-distance * std::cos(rad)));
    }

    // Index of the sector hit, -1 inside the circle but in no sector, -2 outside.
    int hit(const QPoint &pos) const
    {
        int found = -1;
        for (int i = 0; i < sectors.size(); ++i) {
            int where = -5;
            const bool inside = sectors[i]->contains(pos, &where);
            if (where == 2)
                return -2;
            if (inside != (where == 1))
                return -99;
            if (inside)
                found = i;
        }
        return found;
    }
};

} // namespace

class TestPieMarker : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void spans_data();
    void spans();
    void hitRanges();
    void circleEdge();
    void labelPoint();
};

void TestPieMarker::defaults()
{
    PieMarker s;
    QCOMPARE(s.rtti(), int(QwtPlotItem::Rtti_PlotUserItem));
    QCOMPARE(s.startAngle(), 4320);
    QCOMPARE(s.color(), QColor(QStringLiteral("#FFFFFF")));
    QCOMPARE(s.counterType(), 1);
    QCOMPARE(s.dateFormat(), 3);
    QCOMPARE(s.z(), 1000.0);
    QVERIFY(s.testRenderHint(QwtPlotItem::RenderAntialiased));
    QVERIFY(!s.boundingRect().isValid());
    // Not on a plot: no canvas, so every point is outside.
    int where = -1;
    QVERIFY(!s.contains(QPoint(10, 10), &where));
    QCOMPARE(where, 2);
    QPoint p(-7, -7);
    QVERIFY(!s.labelPoint(&p));
    QCOMPARE(p, QPoint(-7, -7));
}

void TestPieMarker::spans_data()
{
    QTest::addColumn<QList<double>>("percents");
    QTest::addColumn<QList<int>>("starts");
    QTest::addColumn<int>("lastEnd");

    QTest::newRow("quarter") << QList<double>{25, 75} << QList<int>{4320, 5760} << 10080;
    QTest::newRow("a third") << QList<double>{33.33, 66.67} << QList<int>{4320, 6239} << 10079;
    QTest::newRow("zero share") << QList<double>{0, 100} << QList<int>{4320, 4320} << 10080;
    // Values 3.6, 1.2 and 2.0: the truncated spans leave one sixteenth before 12 o'clock.
    QTest::newRow("3.6, 1.2, 2.0") << QList<double>{3.6 / 6.8 * 100, 1.2 / 6.8 * 100, 2.0 / 6.8 * 100}
                                   << QList<int>{4320, 7369, 8385} << 10079;
}

void TestPieMarker::spans()
{
    QFETCH(QList<double>, percents);
    QFETCH(QList<int>, starts);
    QFETCH(int, lastEnd);

    PiePlot pie(QSize(401, 300));
    pie.add(percents);
    for (int i = 0; i < starts.size(); ++i)
        QCOMPARE(pie.sectors[i]->startAngle(), starts[i]);
    QCOMPARE(pie.sectors.last()->endAngle(), lastEnd);
    QCOMPARE(pie.centre(), QPoint(198, 148));
}

void TestPieMarker::hitRanges()
{
    PiePlot pie(QSize(401, 300));
    pie.add({3.6 / 6.8 * 100, 1.2 / 6.8 * 100, 2.0 / 6.8 * 100});
    // Degree ranges [0, 190), [190, 254), [254, 359).
    const int r = pie.radius() - 3;
    const QList<QPair<double, int>> cases{{1, 0},     {90, 0},    {189.3, 0}, {190.7, 1},
                                          {253.3, 1}, {254.7, 2}, {358.3, 2}, {359.6, -1}};
    for (const auto &c : cases)
        QVERIFY2(pie.hit(pie.at(c.first, r)) == c.second,
                 qPrintable(QString("%1 degrees: %2").arg(c.first).arg(pie.hit(pie.at(c.first, r)))));
    // Straight above the centre measures just under 360: the gap, never the first sector.
    QCOMPARE(pie.hit(pie.centre() - QPoint(0, r)), -1);
    // The centre itself is no point of the pie.
    QCOMPARE(pie.hit(pie.centre()), -2);

    PiePlot quarter(QSize(401, 300));
    quarter.add({25, 75});
    QCOMPARE(quarter.hit(quarter.at(45, r)), 0);
    QCOMPARE(quarter.hit(quarter.at(90, r)), 1); // 90 degrees is where the quarter ends
    QCOMPARE(quarter.hit(quarter.centre() - QPoint(0, r)), 1);

    PiePlot empty(QSize(401, 300));
    empty.add({0, 100});
    QCOMPARE(empty.hit(empty.at(10, r)), 1);
}

void TestPieMarker::circleEdge()
{
    PiePlot pie(QSize(300, 260));
    pie.add({100});
    const QPoint c = pie.centre();
    const int r = pie.radius();
    QCOMPARE(pie.hit(c + QPoint(0, r)), 0);
    QCOMPARE(pie.hit(c + QPoint(0, r + 1)), -2);
    QCOMPARE(pie.hit(c + QPoint(-r, 0)), 0);
    QCOMPARE(pie.hit(c + QPoint(-r - 1, 0)), -2);
}

void TestPieMarker::labelPoint()
{
    PiePlot pie(QSize(401, 300));
    pie.add({100});
    const QPoint c = pie.centre();
    const int r = pie.radius();
    QPoint p;
    QVERIFY(pie.sectors[0]->labelPoint(&p));
    // The bisector of a whole pie is 180 degrees: straight below the centre at 0.85 R.
    QCOMPARE(p, QPoint(c.x(), int(c.y() + (r - 0.15 * r))));

    PiePlot quarter(QSize(401, 300));
    quarter.add({25, 75});
    QVERIFY(quarter.sectors[0]->labelPoint(&p));
    const double d = r - 0.15 * r;
    QVERIFY(std::abs(p.x() - int(c.x() + d * std::sqrt(0.5))) <= 1);
    QVERIFY(std::abs(p.y() - int(c.y() - d * std::sqrt(0.5))) <= 1);
}

QTEST_MAIN(TestPieMarker)
#include "tst_piemarker.moc"

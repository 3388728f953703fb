/*
 * Checks AkimaSpline against fixed numbers: its tangents and values, that it passes through every
 * point, and the sample lists that the static sampled() and the member sample() produce. Most
 * inputs are y values on x = 0, 1, 2, … from xs(), so sample index 64·k falls on point k. Every
 * sample count in the tables, apart from the empty case, is 64 per unit of x plus one; for
 * example, 3 points give 2·64+1 = 129. Each data-driven slot fetches the rows of its _data()
 * table. near() compares hand-derived values with an absolute tolerance, and same() compares
 * recorded results with a relative one.
 */
#include <QtTest>

#include "akima.h"

using Values = QVector<double>;
using Samples = QVector<QPair<int, double>>;
// Registering both vector types lets QTest data columns carry them.
Q_DECLARE_METATYPE(Values)
Q_DECLARE_METATYPE(Samples)

namespace {

// Unit-spaced x values 0 … n−1, so each x equals the index of its point.
Values xs(int n)
{
    Values x;
    for (int i = 0; i < n; ++i)
        x.append(i);
    return x;
}

bool near(double a, double b)
{
    // Absolute tolerance, meant for values worked out by hand from small integers.
    return std::fabs(a - b) < 1e-9;
}

// Equal up to the rounding of a few operations.
bool same(double a, double b)
{
    // The tolerance grows with the expected value: it allows 1e-6 for 1e6, but stays at 1e-12
    // below magnitude 1.
    return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b));
}

// A year by hour: rough daily waves of values between 0 and about 290.
Values yearByHour()
{
    Values y;
    for (int i = 0; i < 8760; ++i)
        y.append(std::fmod(i * 7919.0, 211.0) + (i % 24) * 3.5);
    return y;
}

} // namespace

class TestAkima : public QObject
{
    Q_OBJECT

private slots:
    void tangentsAndValues_data();
    void tangentsAndValues();
    void passesThroughPoints();
    void sampling_data();
    void sampling();
    void sampledValues_data();
    void sampledValues();
    void fewPointsAndOutside_data();
    void fewPointsAndOutside();
};

void TestAkima::tangentsAndValues_data()
{
    QTest::addColumn<Values>("y");
    QTest::addColumn<Values>("tangents");
    QTest::addColumn<Values>("at");
    QTest::addColumn<Values>("expected");

    QTest::newRow("straight line") << Values{0, 10, 20, 30} << Values{10, 10, 10, 10}
                                   << Values{1.5, 0.25} << Values{15, 2.5};
    QTest::newRow("flat, equal weights") << Values{5, 5, 5} << Values{0, 0, 0}
                                         << Values{0.3, 1.7} << Values{5, 5};
    // The expected values follow the cubic Hermite form on a unit segment. For the step at 0.5,
    // with y 0 and 0 and tangents −5 and 5, the value is 0.125·(−5) − 0.125·5 = −1.25, a dip below
    // zero that value() keeps.
    QTest::newRow("step") << Values{0, 0, 10, 10} << Values{-5, 5, 5, -5}
                          << Values{0.5, 1.5} << Values{-1.25, 5};
    // At 0.5 the peak gives 10·0.5 from the rise plus 0.125·20 from the start tangent, which is
    // 7.5.
    QTest::newRow("peak") << Values{0, 10, 0} << Values{20, 0, -20}
                          << Values{0.5, 1, 1.5} << Values{7.5, 10, 7.5};
    QTest::newRow("rise at the end") << Values{0, 0, 10} << Values{-5, 5, 15}
                                     << Values{0.5, 1.5} << Values{-1.25, 3.75};
    // An empty list of positions checks the tangents only.
    QTest::newRow("plateau") << Values{0, 10, 40, 40, 10} << Values{0, 18, 18, -15, -45}
                             << Values{} << Values{};
}

void TestAkima::tangentsAndValues()
{
    QFETCH(Values, y);
    QFETCH(Values, tangents);
    QFETCH(Values, at);
    QFETCH(Values, expected);

    const AkimaSpline spline(xs(y.size()), y);
    const Values t = spline.tangents();
    // tangents() returns one tangent per point.
    QCOMPARE(t.size(), tangents.size());
    for (int i = 0; i < t.size(); ++i)
        QVERIFY2(near(t[i], tangents[i]), qPrintable(QString("tangent %1: %2").arg(i).arg(t[i])));
    for (int i = 0; i < at.size(); ++i)
        QVERIFY2(near(spline.value(at[i]), expected[i]),
                 qPrintable(QString("value at %1: %2").arg(at[i]).arg(spline.value(at[i]))));
}

void TestAkima::passesThroughPoints()
{
    // At each integer x the spline must return its own point, across the repeated 9 and the sharp
    // changes.
    const Values y{3, 17, 4, 0, 22, 9, 9, 1};
    const AkimaSpline spline(xs(y.size()), y);
    for (int i = 0; i < y.size(); ++i)
        QVERIFY(near(spline.value(i), y[i]));
}

void TestAkima::sampling_data()
{
    QTest::addColumn<Values>("y");
    QTest::addColumn<int>("count");

    // 129 = 2 segments · 64 + 1, and the rows with 24 and 4 points follow the same rule.
    QTest::newRow("three points") << Values{0, 10, 0} << 129;
    Values day;
    for (int i = 0; i < 24; ++i)
        day.append((i * 37) % 11);
    QTest::newRow("24 points") << day << 1473;
    QTest::newRow("dip below zero") << Values{0, 0, 10, 10} << 193;
}

void TestAkima::sampling()
{
    QFETCH(Values, y);
    QFETCH(int, count);

    const QVector<QPointF> samples = AkimaSpline::sampled(xs(y.size()), y);
    QCOMPARE(samples.size(), count);
    QCOMPARE(samples.first().x(), 0.0);
    // The last sample lands exactly on the last x, so the step divides each unit evenly.
    QCOMPARE(samples.last().x(), double(y.size() - 1));
    for (int i = 0; i < samples.size(); ++i) {
        QVERIFY(samples[i].y() >= 0.0);
        // Every 64th sample sits on point i/64, and its value is clamped at 0 like all the other
        // samples.
        if (i % 64 == 0)
            QVERIFY(near(samples[i].y(), std::max(0.0, y[i / 64])));
    }
    // The dip of the step is raised to 0 in the samples, not in the evaluation.
    if (y == Values{0, 0, 10, 10})
        QCOMPARE(samples[32].y(), 0.0);
}

void TestAkima::sampledValues_data()
{
    QTest::addColumn<Values>("x");
    QTest::addColumn<Values>("y");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("sum");
    QTest::addColumn<Samples>("samples");

    // Recorded from the spline that searched each sample's segment from the first one; every
    // 64th sample lies on a point, the samples around it on both of its segments.
    QTest::newRow("peak") << xs(3) << Values{0, 10, 0} << 129 << 853.28125
                          << Samples{{1, 0.31005859375}, {63, 9.99755859375}, {64, 10},
                                     {65, 9.99755859375}, {127, 0.31005859375}, {128, 0}};
    Values day;
    for (int i = 0; i < 24; ++i)
        day.append((i * 37) % 11);
    QTest::newRow("24 hours") << xs(24) << day << 1473 << 7142.9059772491455
                              << Samples{{1, 0.0625}, {63, 3.9375}, {64, 4}, {65, 4.0625},
                                         {127, 7.9375}, {129, 8.0545272827148438}, {200, 1.5},
                                         {321, 9.0545272827148438}, {736, 2}, {1409, 0},
                                         {1471, 3.8529052734375}};
    QTest::newRow("dip raised to 0") << xs(4) << Values{0, 0, 10, 10} << 193 << 1018.3203125
                                     << Samples{{1, 0}, {63, 0}, {64, 0}, {65, 0.08174896240234375},
                                                {96, 5}, {127, 9.9182510375976562},
                                                {129, 10.076904296875}, {191, 10.076904296875}};
    QTest::newRow("plateau") << xs(5) << Values{0, 10, 40, 40, 10} << 257 << 6324.94140625
                             << Samples{{1, 0.00292205810546875}, {63, 9.7202224731445312},
                                        {64, 10}, {65, 10.289947509765625}, {127, 39.710052490234375},
                                        {128, 40}, {129, 40.276134490966797}, {193, 39.761962890625},
                                        {200, 37.890625}, {255, 10.699462890625}};
    Values late;
    for (int i = 0; i < 8; ++i)
        late.append(100 + i);
    // x starts at 100, so this row checks that samples run from the first x and not from 0. The
    // jump to 1e6 relies on the relative tolerance of same().
    QTest::newRow("from x 100, a jump at the end")
        << late << Values{12.5, 3.25, 80, 80.5, 0, 0, 7, 1e6} << 449 << 24513209.730446499
        << Samples{{1, 11.693470800602565}, {63, 2.6940315317115728}, {64, 3.25},
                   {65, 3.8467353270574622}, {127, 79.385583489346587}, {129, 80.577232218893926},
                   {200, 73.405527507289165}, {224, 36.187686901913878},
                   {321, 0.0017175272743307276}, {385, 371.51384660918291},
                   {447, 976564.62775419955}, {448, 1e6}};
    // Segments wider than one unit: at the point x 7 the sample is the end of the segment
    // before it, a rounding step above 6.
    QTest::newRow("uneven spacing") << Values{0, 1, 3, 4, 7, 8} << Values{5, 9, 2, 6, 6, 1} << 513
                                    << 3013.1340884787637
                                    << Samples{{1, 5.12017822265625}, {63, 8.99517822265625}, {64, 9},
                                               {65, 9.0024018805959951}, {127, 5.3031779268513555},
                                               {129, 5.126309218613998}, {192, 2},
                                               {200, 2.2831521739130434}, {256, 6},
                                               {321, 7.2163818736135221}, {448, 6.0000000000000009},
                                               {449, 5.9645328521728516}, {511, 1.1166439056396493}};
    // 8759 segments · 64 + 1 = 560577 samples, which checks a long input.
    QTest::newRow("a year by hour") << xs(8760) << yearByHour() << 560577 << 81418220.929231286
                                    << Samples{{1, 3.4273681640625}, {63, 115.3179931640625},
                                               {64, 115.5}, {65, 115.57978439331055}, {127, 19.920215606689453},
                                               {128, 20}, {129, 20.232715606689453}, {200, 132.216796875},
                                               {321, 155.57978439331055}, {4097, 259.5078125},
                                               {280288, 180.25}, {560513, 245.1304931640625},
                                               {560575, 152.6148681640625}, {560576, 149.5}};
}

void TestAkima::sampledValues()
{
    QFETCH(Values, x);
    QFETCH(Values, y);
    QFETCH(int, count);
    QFETCH(double, sum);
    QFETCH(Samples, samples);

    const QVector<QPointF> points = AkimaSpline::sampled(x, y);
    QCOMPARE(points.size(), count);
    double total = 0;
    for (int i = 0; i < points.size(); ++i) {
        // A sample's x is the first x plus i steps, even when the points are unevenly spaced.
        QCOMPARE(points[i].x(), x.first() + i * AkimaSpline::SampleStep);
        total += points[i].y();
    }
    // The sum over all samples catches a change at any index, not only at the listed ones.
    QVERIFY2(same(total, sum), qPrintable(QString::number(total, 'g', 17)));
    for (const auto &s : samples) {
        const double v = points[s.first].y();
        QVERIFY2(same(v, s.second), qPrintable(QString("sample %1: %2").arg(s.first).arg(v, 0, 'g', 17)));
    }
}

void TestAkima::fewPointsAndOutside_data()
{
    QTest::addColumn<Values>("y");
    QTest::addColumn<Values>("at");
    QTest::addColumn<Values>("expected");
    QTest::addColumn<int>("samples");

    // With no points value() gives 0 and there are no samples. One point gives a constant and a
    // single sample.
    QTest::newRow("no points") << Values{} << Values{-1, 0, 5} << Values{0, 0, 0} << 0;
    QTest::newRow("one point") << Values{7} << Values{-3, 0, 4} << Values{7, 7, 7} << 1;
    // Two points give a straight line: 2 + 4·0.25 = 3 inside, and the end values 2 and 6 outside.
    QTest::newRow("two points") << Values{2, 6} << Values{0.25, -2, 3} << Values{3, 2, 6} << 65;
    // Beyond both ends x is held at the end point.
    QTest::newRow("outside, three points") << Values{0, 10, 0} << Values{-0.5, -100, 2.5, 1e9}
                                           << Values{0, 0, 0, 0} << 129;
    QTest::newRow("outside, rise") << Values{0, 0, 10} << Values{-5, 7} << Values{0, 10} << 129;
}

void TestAkima::fewPointsAndOutside()
{
    QFETCH(Values, y);
    QFETCH(Values, at);
    QFETCH(Values, expected);
    QFETCH(int, samples);

    // Default construction followed by build() is the second way to fill a spline, and size()
    // reports the point count.
    AkimaSpline spline;
    spline.build(xs(y.size()), y);
    QCOMPARE(spline.size(), y.size());
    for (int i = 0; i < at.size(); ++i)
        QVERIFY2(near(spline.value(at[i]), expected[i]),
                 qPrintable(QString("value at %1: %2").arg(at[i]).arg(spline.value(at[i]))));
    // The member sample() gives the same counts as the rule for sampled(): 64 per unit plus one,
    // or 0 when there are no points.
    QCOMPARE(spline.sample().size(), samples);
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestAkima)
#include "tst_akima.moc"

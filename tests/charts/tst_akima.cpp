#include <QtTest>

#include "akima.h"

using Values = QVector<double>;
Q_DECLARE_METATYPE(Values)

namespace {

Values xs(int n)
{
    Values x;
    for (int i = 0; i < n; ++i)
        x.append(i);
    return x;
}

bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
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
    QTest::newRow("step") << Values{0, 0, 10, 10} << Values{-5, 5, 5, -5}
                          << Values{0.5, 1.5} << Values{-1.25, 5};
    QTest::newRow("peak") << Values{0, 10, 0} << Values{20, 0, -20}
                          << Values{0.5, 1, 1.5} << Values{7.5, 10, 7.5};
    QTest::newRow("rise at the end") << Values{0, 0, 10} << Values{-5, 5, 15}
                                     << Values{0.5, 1.5} << Values{-1.25, 3.75};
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
    QCOMPARE(t.size(), tangents.size());
    for (int i = 0; i < t.size(); ++i)
        QVERIFY2(near(t[i], tangents[i]), qPrintable(QString("tangent %1: %2").arg(i).arg(t[i])));
    for (int i = 0; i < at.size(); ++i)
        QVERIFY2(near(spline.value(at[i]), expected[i]),
                 qPrintable(QString("value at %1: %2").arg(at[i]).arg(spline.value(at[i]))));
}

void TestAkima::passesThroughPoints()
{
    const Values y{3, 17, 4, 0, 22, 9, 9, 1};
    const AkimaSpline spline(xs(y.size()), y);
    for (int i = 0; i < y.size(); ++i)
        QVERIFY(near(spline.value(i), y[i]));
}

void TestAkima::sampling_data()
{
    QTest::addColumn<Values>("y");
    QTest::addColumn<int>("count");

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
    QCOMPARE(samples.last().x(), double(y.size() - 1));
    for (int i = 0; i < samples.size(); ++i) {
        QVERIFY(samples[i].y() >= 0.0);
        if (i % 64 == 0)
            QVERIFY(near(samples[i].y(), std::max(0.0, y[i / 64])));
    }
    // The dip of the step is raised to 0 in the samples, not in the evaluation.
    if (y == Values{0, 0, 10, 10})
        QCOMPARE(samples[32].y(), 0.0);
}

void TestAkima::fewPointsAndOutside_data()
{
    QTest::addColumn<Values>("y");
    QTest::addColumn<Values>("at");
    QTest::addColumn<Values>("expected");
    QTest::addColumn<int>("samples");

    QTest::newRow("no points") << Values{} << Values{-1, 0, 5} << Values{0, 0, 0} << 0;
    QTest::newRow("one point") << Values{7} << Values{-3, 0, 4} << Values{7, 7, 7} << 1;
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

    AkimaSpline spline;
    spline.build(xs(y.size()), y);
    QCOMPARE(spline.size(), y.size());
    for (int i = 0; i < at.size(); ++i)
        QVERIFY2(near(spline.value(at[i]), expected[i]),
                 qPrintable(QString("value at %1: %2").arg(at[i]).arg(spline.value(at[i]))));
    QCOMPARE(spline.sample().size(), samples);
}

QTEST_APPLESS_MAIN(TestAkima)
#include "tst_akima.moc"

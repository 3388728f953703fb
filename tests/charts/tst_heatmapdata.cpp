/*
 * Tests SpectrogramData and ColorMap. SpectrogramData fits a cubic Hermite spline through one
 * value per integer x and ignores y when it is read. Its intervals span x from 0 to n - 1, while z
 * and y share a value range of at least 0..20. Reads past either end give the end values, and a
 * NaN x gives 0. ColorMap turns a value in an interval into colour-stop colours, and the test
 * compares them within one step per channel.
 */
#include <QtTest>

#include "heatmapdata.h"

namespace {

// An absolute tolerance, so values near zero are compared in the same way as large ones.
bool near(double a, double b, double eps = 1e-9)
{
    return std::fabs(a - b) <= eps;
}

bool nearColour(QRgb a, const QColor &b, int tolerance = 1)
{
    // Alpha is not compared, only the three colour channels.
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance
           && std::abs(qBlue(a) - b.blue()) <= tolerance;
}

} // namespace

class TestSpectrogramData : public QObject
{
    Q_OBJECT

private slots:
    void spline_data();
    void spline();
    void intervals_data();
    void intervals();
    void fewValues();
    void beyondTheEnds();
    void colours_data();
    void colours();
};

void TestSpectrogramData::spline_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<QVector<double>>("tangents");
    QTest::addColumn<QVector<double>>("xs");
    QTest::addColumn<QVector<double>>("expected");
    QTest::newRow("straight") << QVector<double>{0, 10, 20, 30} << QVector<double>{10, 10, 10, 10}
                              << QVector<double>{1.5, 0.25, 3} << QVector<double>{15, 2.5, 30};
    QTest::newRow("flat") << QVector<double>{5, 5, 5} << QVector<double>{0, 0, 0}
                          << QVector<double>{0, 0.3, 1.7, 2} << QVector<double>{5, 5, 5, 5};
    // At x 0.5 the Hermite basis gives 0.125 × (-5) - 0.125 × 5 = -1.25, which undershoots the
    // flat start.
    QTest::newRow("step") << QVector<double>{0, 0, 10, 10} << QVector<double>{-5, 5, 5, -5}
                          << QVector<double>{0.5, 1.5, 2} << QVector<double>{-1.25, 5, 10};
    // Reading at each integer x gives back the value stored there.
    QTest::newRow("peak") << QVector<double>{0, 10, 40, 40, 10} << QVector<double>{0, 18, 18, -15, -45}
                          << QVector<double>{0, 1, 2, 3, 4} << QVector<double>{0, 10, 40, 40, 10};
}

void TestSpectrogramData::spline()
{
    QFETCH(QVector<double>, values);
    QFETCH(QVector<double>, tangents);
    QFETCH(QVector<double>, xs);
    QFETCH(QVector<double>, expected);
    SpectrogramData data(values);
    QCOMPARE(data.pointCount(), values.size());
    const QVector<double> t = data.tangents();
    QCOMPARE(t.size(), tangents.size());
    for (int i = 0; i < t.size(); ++i)
        QVERIFY2(near(t[i], tangents[i]), qPrintable(QString::number(t[i])));
    for (int i = 0; i < xs.size(); ++i) {
        // y is ignored.
        for (double y : {0.0, 7.0, -3.0})
            QVERIFY2(near(data.value(xs[i], y), expected[i]), qPrintable(QString::number(xs[i])));
    }
}

void TestSpectrogramData::intervals_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<double>("zMin");
    QTest::addColumn<double>("zMax");
    QTest::newRow("none") << QVector<double>{} << 0.0 << 20.0;
    // With no values, all zeros, or a maximum under 20, the range is 0..20. Otherwise it is the
    // data's own minimum and maximum, as with -4..25.
    QTest::newRow("zeros") << QVector<double>(24, 0.0) << 0.0 << 20.0;
    QTest::newRow("small") << QVector<double>{3, 7, 19} << 0.0 << 20.0;
    QTest::newRow("large") << QVector<double>{0, 10, 40, 40, 10} << 0.0 << 40.0;
    QTest::newRow("negative") << QVector<double>{-4, 2, 25} << -4.0 << 25.0;
}

void TestSpectrogramData::intervals()
{
    QFETCH(QVector<double>, values);
    QFETCH(double, zMin);
    QFETCH(double, zMax);
    SpectrogramData data(values);
    QCOMPARE(data.interval(Qt::ZAxis).minValue(), zMin);
    QCOMPARE(data.interval(Qt::ZAxis).maxValue(), zMax);
    QCOMPARE(data.interval(Qt::YAxis).minValue(), zMin);
    QCOMPARE(data.interval(Qt::YAxis).maxValue(), zMax);
    QCOMPARE(data.interval(Qt::XAxis).minValue(), 0.0);
    // The x range is 0..n - 1, and an empty list gives 0..0.
    QCOMPARE(data.interval(Qt::XAxis).maxValue(), double(std::max(0, values.size() - 1)));
}

void TestSpectrogramData::fewValues()
{
    // No values: nothing to read, the band is 0.
    SpectrogramData none({});
    QCOMPARE(none.value(0, 0), 0.0);
    QCOMPARE(none.value(3, 0), 0.0);
    // One day: the value everywhere.
    SpectrogramData one({42});
    QCOMPARE(one.value(0, 0), 42.0);
    QCOMPARE(one.value(0.4, 0), 42.0);
    // Two days: the straight line between them, exact at the bins.
    SpectrogramData two({10, 30});
    QCOMPARE(two.value(0, 0), 10.0);
    QCOMPARE(two.value(1, 0), 30.0);
    // With two points the tangents make the curve a straight line, so the midpoint is 20.
    QCOMPARE(two.value(0.5, 0), 20.0);
}

void TestSpectrogramData::beyondTheEnds()
{
    SpectrogramData data({0, 10, 40, 40, 10});
    // Values before 0 take the first value and values past the end take the last; NaN gives 0.
    QCOMPARE(data.value(-2, 0), 0.0);
    QCOMPARE(data.value(4, 0), 10.0);
    QCOMPARE(data.value(5, 0), 10.0);
    QCOMPARE(data.value(1e9, 0), 10.0);
    QCOMPARE(data.value(std::nan(""), 0), 0.0);
}

void TestSpectrogramData::colours_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("bottom") << 0.0 << QColor(QStringLiteral("#5571B6"));
    // 3.2 and 12.8 lie at 0.16 and 0.64 of the 0..20 interval, at colour stops.
    QTest::newRow("stop 0.16") << 3.2 << QColor(QStringLiteral("#2496E5"));
    // 10 lies midway between stops, where the map blends colours.
    QTest::newRow("middle") << 10.0 << QColor(159, 228, 154);
    QTest::newRow("stop 0.64") << 12.8 << QColor(QStringLiteral("#FFD400"));
    QTest::newRow("top") << 20.0 << QColor(QStringLiteral("#FF4112"));
}

void TestSpectrogramData::colours()
{
    QFETCH(double, value);
    QFETCH(QColor, colour);
    ColorMap map;
    const QRgb rgb = map.rgb(QwtInterval(0.0, 20.0), value);
    QVERIFY2(nearColour(rgb, colour), qPrintable(QColor(rgb).name()));
}

QTEST_GUILESS_MAIN(TestSpectrogramData)
#include "tst_heatmapdata.moc"

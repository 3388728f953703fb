/*
 * Builds the fixed heat-map colour scale and the raster behind it. SpectrogramData copies the
 * values into its own arrays at x = 0, 1, ..., n - 1. It takes the unit-step differences and the
 * Akima tangents once, in the constructor. evaluate() then reads them as one cubic segment per
 * unit interval, and value() ignores y, so every raster row is the same. The four arrays belong to
 * the object and are freed in the destructor.
 */
#include "heatmapdata.h"

#include "akima.h"

#include <QColor>

#include <algorithm>
#include <cmath>

ColorMap::ColorMap()
    : QwtLinearColorMap(QColor(QStringLiteral("#5571B6")), QColor(QStringLiteral("#FF4112")),
                        QwtColorMap::RGB)
{
    addColorStop(0.16, QColor(QStringLiteral("#2496E5")));
    addColorStop(0.32, QColor(QStringLiteral("#90C9E7")));
    addColorStop(0.48, QColor(QStringLiteral("#91E6B0")));
    addColorStop(0.64, QColor(QStringLiteral("#FFD400")));
    addColorStop(0.90, QColor(QStringLiteral("#FF7F32")));
}

ColorMap::~ColorMap() = default;

SpectrogramData::SpectrogramData(QVector<double> values)
    : m_pointCount(values.size())
{
    const int n = m_pointCount;
    // The value range starts as [0, 20] and only grows. Values 3 and 7 give [0, 20]; values -5 and
    // 30 give [-5, 30].
    double zMin = 0.0;
    double zMax = 20.0;
    for (double v : values) {
        if (v > zMax)
            zMax = v;
        if (v <= zMin)
            zMin = v;
    }
    // With no values the x interval is [0, 0], not [0, -1].
    setInterval(Qt::XAxis, QwtInterval(0.0, std::max(0, n - 1)));
    setInterval(Qt::YAxis, QwtInterval(zMin, zMax));
    setInterval(Qt::ZAxis, QwtInterval(zMin, zMax));

    // Each buffer has at least one slot, so an empty input still allocates. m_slopes has n + 3
    // slots: the slope of segment k sits at k + 2, with extra slots on both sides.
    m_xValues = new double[std::max(n, 1)];
    m_yValues = new double[std::max(n, 1)];
    m_tangents = new double[std::max(n, 1)];
    m_slopes = new double[n + 3];
    QVector<double> xs(n);
    for (int i = 0; i < n; ++i) {
        m_xValues[i] = i;
        m_yValues[i] = values[i];
        xs[i] = i;
    }
    std::fill(m_slopes, m_slopes + n + 3, 0.0);
    std::fill(m_tangents, m_tangents + std::max(n, 1), 0.0);
    if (n >= 2) {
        // The points are one unit apart, so each slope is just the difference of neighbouring
        // values.
        for (int k = 0; k <= n - 2; ++k)
            m_slopes[k + 2] = m_yValues[k + 1] - m_yValues[k];
    }
    if (n >= 3) {
        // The slopes are carried two places past each end in a straight line. Segment slopes 1 and
        // 3 give 5 and 7 after them and -1 and -3 before them.
        m_slopes[n + 1] = 2.0 * m_slopes[n] - m_slopes[n - 1];
        m_slopes[n + 2] = 2.0 * m_slopes[n + 1] - m_slopes[n];
        m_slopes[1] = 2.0 * m_slopes[2] - m_slopes[3];
        m_slopes[0] = 2.0 * m_slopes[1] - m_slopes[2];
        // The same spline as the analytics curves.
        const QVector<double> t = AkimaSpline(xs, values).tangents();
        // With fewer than three points the tangents stay 0, and evaluate() uses the constant or
        // the straight line instead.
        for (int i = 0; i < n; ++i)
            m_tangents[i] = t[i];
    }
}

SpectrogramData::~SpectrogramData()
{
    delete[] m_xValues;
    delete[] m_yValues;
    delete[] m_tangents;
    delete[] m_slopes;
}

QVector<double> SpectrogramData::tangents() const
{
    QVector<double> t;
    if (m_pointCount >= 3) {
        for (int i = 0; i < m_pointCount; ++i)
            t.append(m_tangents[i]);
    }
    return t;
}

double SpectrogramData::value(double x, double) const
{
    return evaluate(x);
}

double SpectrogramData::evaluate(double x) const
{
    const int n = m_pointCount;
    if (n == 0)
        return 0.0;
    // The negated test also catches NaN, which fails every comparison.
    if (n == 1 || !(x > 0.0)) // also NaN
        return m_yValues[0];
    if (x >= n - 1)
        return m_yValues[n - 1];
    // The points lie at 0, 1, ..., n - 1: the segment is the whole part of x.
    const int l = std::min(int(x), n - 2);
    const double h = x - m_xValues[l];
    if (n == 2)
        return m_yValues[0] + (m_yValues[1] - m_yValues[0]) * h;
    const double s = m_slopes[l + 2];
    const double t0 = m_tangents[l];
    const double t1 = m_tangents[l + 1];
    // Cubic Hermite form for unit spacing. At h = 0 it gives y[l] with slope t0. At h = 1 the
    // terms sum to y[l] + s, which is y[l + 1].
    return m_yValues[l] + t0 * h + (3.0 * s - 2.0 * t0 - t1) * h * h + (t0 + t1 - 2.0 * s) * h * h * h;
}

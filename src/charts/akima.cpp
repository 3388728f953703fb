/*
 * Builds an Akima spline from point arrays and evaluates or samples it. build keeps the points up
 * to the shorter array's length, pads the chord slopes with two linearly extrapolated slopes at
 * each end, then turns each point's four surrounding slopes into one weighted tangent.
 * segmentValue evaluates one segment's cubic Hermite from those tangents. value clamps x and finds
 * its segment by bisection, while sampleValues walks the segments in order along the fixed step
 * grid, and sample pairs those values with their x.
 */
#include "akima.h"

#include <algorithm>
#include <cmath>

void AkimaSpline::clear()
{
    m_x.clear();
    m_y.clear();
    m_m.clear();
    m_t.clear();
}

void AkimaSpline::build(const QVector<double> &x, const QVector<double> &y)
{
    clear();
    const int n = std::min(x.size(), y.size());
    m_x = x.mid(0, n);
    m_y = y.mid(0, n);
    if (n < 3)
        return;

    // Slot i + 2 holds the chord slope of segment i; the two slots at each end continue the slope
    // trend, e.g. end slopes 1 then 3 give 5 and then 7.
    m_m.fill(0.0, n + 3);
    for (int i = 0; i <= n - 2; ++i)
        m_m[i + 2] = (m_y[i + 1] - m_y[i]) / (m_x[i + 1] - m_x[i]);
    m_m[n + 1] = 2.0 * m_m[n] - m_m[n - 1];
    m_m[n + 2] = 2.0 * m_m[n + 1] - m_m[n];
    m_m[1] = 2.0 * m_m[2] - m_m[3];
    m_m[0] = 2.0 * m_m[1] - m_m[2];

    m_t.fill(0.0, n);
    for (int i = 0; i < n; ++i) {
        const double w1 = std::fabs(m_m[i + 3] - m_m[i + 2]);
        const double w2 = std::fabs(m_m[i + 1] - m_m[i]);
        // Both weights are zero when the two slopes on each side are equal, e.g. slopes 1, 1 and
        // 2, 2 give the mean 1.5.
        if (w1 + w2 == 0.0)
            m_t[i] = (m_m[i + 1] + m_m[i + 2]) * 0.5;
        else
            m_t[i] = (w1 * m_m[i + 1] + w2 * m_m[i + 2]) / (w1 + w2);
    }
}

int AkimaSpline::segmentOf(double x) const
{
    // The first of x1 .. xn-2 not below x; past them the last segment.
    const auto it = std::lower_bound(m_x.cbegin() + 1, m_x.cend() - 1, x);
    // Searching x1 .. xn-2 yields an index from 1 to n-1, so the segment is 0 .. n-2; with x 0, 1,
    // 2, 3, x = 1.5 gives segment 1 and x = 3 gives segment 2.
    return int(it - m_x.cbegin()) - 1;
}

double AkimaSpline::segmentValue(int l, double x) const
{
    const double h = x - m_x[l];
    const double d = m_x[l + 1] - m_x[l];
    const double s = m_m[l + 2];
    const double t0 = m_t[l];
    const double t1 = m_t[l + 1];
    return m_y[l] + t0 * h + (3.0 * s - 2.0 * t0 - t1) * h * h / d
           + (t0 + t1 - 2.0 * s) * h * h * h / (d * d);
}

double AkimaSpline::value(double x) const
{
    const int n = m_x.size();
    if (n == 0)
        return 0.0;
    if (n == 1)
        return m_y[0];
    x = std::max(m_x[0], std::min(x, m_x[n - 1]));
    if (n == 2) {
        const double d = m_x[1] - m_x[0];
        if (d == 0.0)
            return m_y[0];
        return m_y[0] + (m_y[1] - m_y[0]) * (x - m_x[0]) / d;
    }
    return segmentValue(segmentOf(x), x);
}

int AkimaSpline::sampleCount() const
{
    const int n = m_x.size();
    if (n == 0)
        return 0;
    const double first = m_x[0];
    const double last = m_x[n - 1];
    // Floating division can land one step off, so the loops settle on the last k whose x stays at
    // or below xn-1; x0 = 0 and xn-1 = 1 give k = 64 and 65 samples.
    int k = int(std::floor((last - first) / SampleStep));
    while (k > 0 && first + k * SampleStep > last)
        --k;
    while (first + (k + 1) * SampleStep <= last)
        ++k;
    return k + 1;
}

QVector<double> AkimaSpline::sampleValues() const
{
    QVector<double> values;
    const int n = m_x.size();
    const int count = sampleCount();
    values.reserve(count);
    int l = 0;
    for (int k = 0; k < count; ++k) {
        const double u = m_x[0] + k * SampleStep;
        if (n < 3) {
            values.append(std::max(0.0, value(u)));
            continue;
        }
        // u only grows, so l only moves forward and each segment is entered once.
        while (l < n - 2 && u > m_x[l + 1])
            ++l;
        values.append(std::max(0.0, segmentValue(l, u)));
    }
    return values;
}

QVector<QPointF> AkimaSpline::sample() const
{
    const QVector<double> values = sampleValues();
    QVector<QPointF> points;
    points.reserve(values.size());
    for (int k = 0; k < values.size(); ++k)
        points.append(QPointF(m_x[0] + k * SampleStep, values[k]));
    return points;
}

QVector<QPointF> AkimaSpline::sampled(const QVector<double> &x, const QVector<double> &y)
{
    return AkimaSpline(x, y).sample();
}

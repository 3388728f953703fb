#pragma once

#include <QPointF>
#include <QVector>

// Akima spline through points with strictly increasing x: a piecewise cubic Hermite curve whose
// slope at each point is a weighted mean of the neighbouring chord slopes. Serves the smoothed
// line-graph and analytics curves and the colour band of the spectrogram.
//
// Fewer than three points are handled too: none gives 0, one the constant, two the straight line.
// Evaluation outside [x0, xn-1] uses the end segment, with x held at the nearest end point, so
// nothing is ever read outside the arrays. Once built, evaluation only reads the spline, so
// several threads may evaluate one spline at the same time.
class AkimaSpline
{
public:
    AkimaSpline() = default;
    AkimaSpline(const QVector<double> &x, const QVector<double> &y) { build(x, y); }

    // Builds the spline from the points; x and y must have the same length (the shorter one wins).
    void build(const QVector<double> &x, const QVector<double> &y);
    void clear();

    int size() const { return m_x.size(); }
    // The value at x; between points it may overshoot them, and it may be negative. The segment
    // of x is found by bisection.
    double value(double x) const;
    // The point tangents (one per point; empty below three points).
    QVector<double> tangents() const { return m_t; }

    // The curve sampled every 1/64 of an x unit from x0 to xn-1, both ends included, with
    // negative values raised to 0: sample k lies at x0 + k/64. The samples walk the segments
    // in order, so the whole curve costs time linear in its samples.
    QVector<QPointF> sample() const;
    // The y of the samples of sample() alone, and their number.
    QVector<double> sampleValues() const;
    int sampleCount() const;

    // Step of sample().
    static constexpr double SampleStep = 0.015625;

    // Builds a spline through the points and samples it (see sample()).
    static QVector<QPointF> sampled(const QVector<double> &x, const QVector<double> &y);

private:
    // The segment of x (within [x0, xn-1]): 0 up to x1, else the first l with x <= x(l+1).
    int segmentOf(double x) const;
    // The cubic of segment l at x, for three points or more.
    double segmentValue(int l, double x) const;

    QVector<double> m_x;
    QVector<double> m_y;
    QVector<double> m_m; // chord slopes, positions 0 .. n + 2
    QVector<double> m_t; // point tangents
};

/*
 * Draws one series as columns over unit intervals, where value i belongs to the interval from i to
 * i + 1. histogramCount series share each interval: columnRect gives series m_index its own slice,
 * and closestPoint measures from the centre of that slice. Both globals are shared by every
 * Histogram. histogramCount is only read here, and histogramColumnWidth takes the pixel width of
 * the last vertical interval laid out.
 */
#include "histogram.h"

#include <QPalette>

#include <qwt_column_symbol.h>
#include <qwt_plot.h>
#include <qwt_scale_map.h>
#include <qwt_series_data.h>

#include <cmath>

// The number of series drawn side by side. A value of 0 or below is treated as 1.
int histogramCount = 1;
int histogramColumnWidth = 0;

Histogram::Histogram(int index)
    : QwtPlotHistogram(QString())
    , m_pen(Qt::black, 3, Qt::SolidLine)
    , m_index(index)
{
    setOrientation(Qt::Vertical);
    setStyle(QwtPlotHistogram::Columns);
}

Histogram::~Histogram() = default;

void Histogram::setPenStyle(Qt::PenStyle style)
{
    m_pen.setStyle(style);
    setPen(m_pen);
}

QColor Histogram::color() const
{
    return brush().color();
}

void Histogram::setColor(const QColor &color)
{
    // Only the colour changes: the pen keeps its style, which tells the entity's line (and by
    // which the plot finds the series again).
    setPen(m_pen);
    setBrush(QBrush(color));
    auto *symbol = new QwtColumnSymbol(QwtColumnSymbol::Box);
    symbol->setFrameStyle(QwtColumnSymbol::Raised);
    symbol->setLineWidth(2);
    symbol->setPalette(QPalette(color));
    setSymbol(symbol);
}

void Histogram::setValues(const QVector<double> &values)
{
    QVector<QwtIntervalSample> samples;
    samples.reserve(values.size());
    for (int i = 0; i < values.size(); ++i)
        samples.append(QwtIntervalSample(values[i],
                                         QwtInterval(i, i + 1.0, QwtInterval::ExcludeMinimum)));
    setData(new QwtIntervalSeriesData(samples));
}

int Histogram::closestPoint(const QPoint &pos, double *dist) const
{
    const QwtPlot *p = plot();
    if (!p || dataSize() == 0)
        return -1;
    const QwtScaleMap xMap = p->canvasMap(xAxis());
    const QwtScaleMap yMap = p->canvasMap(yAxis());
    const double n = histogramCount > 0 ? histogramCount : 1;
    // The centre of this series' slice. With n = 3 and index 1 it is 1/3 + 1/6 = 0.5 into the
    // interval.
    const double offset = m_index / n + 1.0 / (2.0 * n);

    int best = -1;
    // The start bound is 1e10 squared pixels, so only columns closer than 1e5 pixels can be found.
    double bestDist2 = 1e10;
    for (size_t i = 0; i < dataSize(); ++i) {
        const QwtIntervalSample s = sample(int(i));
        const double px = xMap.transform(s.interval.minValue() + offset);
        const double py = yMap.transform(s.value);
        const double d2 = (px - pos.x()) * (px - pos.x()) + (py - pos.y()) * (py - pos.y());
        if (d2 < bestDist2) {
            bestDist2 = d2;
            best = int(i);
        }
    }
    if (dist && best >= 0)
        *dist = std::sqrt(bestDist2);
    return best;
}

QwtColumnRect Histogram::columnRect(const QwtIntervalSample &sample, const QwtScaleMap &xMap,
                                    const QwtScaleMap &yMap) const
{
    QwtColumnRect rect;
    const QwtInterval &iv = sample.interval;
    if (!iv.isValid())
        return rect;

    if (orientation() == Qt::Horizontal) {
        const double x0 = xMap.transform(baseline());
        const double x = xMap.transform(sample.value);
        const double y1 = yMap.transform(iv.minValue());
        const double y2 = yMap.transform(iv.maxValue());
        rect.hInterval = QwtInterval(x0, x);
        rect.vInterval = QwtInterval(y1, y2, iv.borderFlags());
        rect.direction = x < x0 ? QwtColumnRect::RightToLeft : QwtColumnRect::LeftToRight;
        return rect;
    }

    const double x1 = xMap.transform(iv.minValue());
    const double x2 = xMap.transform(iv.maxValue());
    // The width is truncated to whole pixels, and the slice edges use integer division. With w =
    // 90 and n = 3, index 0 spans x1 to x2 - 60. Index 1 spans x1 + 30 to x2 - 32. Index 2 spans
    // x1 + 60 to x2 - 2. Every slice but the first leaves a 2 pixel gap at its right.
    const int w = int(x2 - x1);
    histogramColumnWidth = w;
    const int n = histogramCount > 0 ? histogramCount : 1;
    const int k = m_index;
    if (k == 0)
        rect.hInterval = QwtInterval(x1, x2 - (w * (n - 1)) / n, iv.borderFlags());
    else
        rect.hInterval = QwtInterval(x1 + (k * w) / n, x2 - ((n - 1 - k) * w) / n - 2.0,
                                     iv.borderFlags());

    const double y0 = yMap.transform(baseline());
    const double y = yMap.transform(sample.value);
    rect.vInterval = QwtInterval(y0, y);
    // Screen y grows downward, so a value above the baseline maps to a smaller y and grows bottom
    // to top.
    rect.direction = y < y0 ? QwtColumnRect::BottomToTop : QwtColumnRect::TopToBottom;
    return rect;
}

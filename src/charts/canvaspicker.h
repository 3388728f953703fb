#pragma once

#include <QObject>
#include <QPoint>

class QwtPlot;
class QwtPlotCurve;
class QwtPlotItem;
class Histogram;

// Event filter on a plot's canvas: finds the curve point, bar or pie sector under the pointer and
// reports hovering, clicking and double clicks. Positions are canvas coordinates; index is the
// sample index in the curve or bar series (0 for pie sectors).
class CanvasPicker : public QObject
{
    Q_OBJECT
public:
    explicit CanvasPicker(QwtPlot *plot);

    QwtPlot *plot();
    const QwtPlot *plot() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Hit radius of curve points, in pixels (a distance must be below it).
    static constexpr double CurveRadius = 5.0;
    // Hit radius of bars: half a slot, from the program-wide bin width and slot count.
    static double histogramRadius();

signals:
    void selected(QPoint pos, int index, QwtPlotCurve *curve, bool entering);
    void fixated(QPoint pos, int index, QwtPlotCurve *curve);
    void fixated(QPoint pos, int index, Histogram *histogram);
    void fixated(QPoint pos, int index, QwtPlotItem *item);
    void selectedHistogram(QPoint pos, int index, Histogram *histogram, bool entering);
    void selectedPlotItem(QPoint pos, int index, QwtPlotItem *item, bool inside);
    void mouseDblClicked();

private:
    void select(const QPoint &pos);
    void fixate(const QPoint &pos);

    bool m_hovering = false;
};

#pragma once

#include <QColor>
#include <qwt_plot.h>

class TimeScaleDraw;

// The analytics chart: one curve per day, week or year of a range.
// Minimal form: axis, background and smoothing flag; no curves yet.
class PlotAnalytics : public QwtPlot
{
    Q_OBJECT
public:
    explicit PlotAnalytics(QWidget *parent = nullptr);

    TimeScaleDraw *timeScaleDraw() const { return m_timeScaleDraw; }
    void setSmoothCurves(bool smooth) { m_smooth = smooth; }
    bool smoothCurves() const { return m_smooth; }
    void setBackgroundColor(const QColor &color) { m_background = color; }
    QColor backgroundColor() const { return m_background; }
    void deleteAllGraphs();

private:
    TimeScaleDraw *m_timeScaleDraw = nullptr;
    QColor m_background = QColor(99, 137, 174);
    bool m_smooth = true;
};

#pragma once

#include <qwt_plot.h>

class TimeScaleDraw;

// The heat map of an entity's average day, week or year profile.
// Minimal form: axis and the bin count of the last clear().
class PlotSpectogram : public QwtPlot
{
    Q_OBJECT
public:
    explicit PlotSpectogram(QWidget *parent = nullptr);

    TimeScaleDraw *timeScaleDraw() const { return m_timeScaleDraw; }
    void clear(int bins);
    int binCount() const { return m_bins; }

private:
    TimeScaleDraw *m_timeScaleDraw = nullptr;
    int m_bins = 0;
};

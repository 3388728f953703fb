/*
 * Sets up a QwtPlot whose bottom axis is drawn by a TimeScaleDraw; clear() keeps a non-negative
 * bin count and spans that axis over at least one bin.
 */
#include "plotspectogram.h"

#include "timescaledraw.h"

PlotSpectogram::PlotSpectogram(QWidget *parent)
    : QwtPlot(parent)
{
    m_timeScaleDraw = new TimeScaleDraw(QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
    setAxisScaleDraw(QwtPlot::xBottom, m_timeScaleDraw);
}

void PlotSpectogram::clear(int bins)
{
    m_bins = qMax(0, bins);
    setAxisScale(QwtPlot::xBottom, 0.0, qMax(1, m_bins), 1.0);
    replot();
}

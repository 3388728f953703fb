#include "plotvisitors.h"

#include "canvaspicker.h"
#include "timescaledraw.h"

PlotVisitors::PlotVisitors(QWidget *parent)
    : QwtPlot(parent)
{
    m_timeScaleDraw = new TimeScaleDraw(QDateTime(QDate::currentDate(), QTime(0, 0)));
    setAxisScaleDraw(QwtPlot::xBottom, m_timeScaleDraw);
    m_canvasPicker = new CanvasPicker(this);
}

void PlotVisitors::setDateRange(const QDateTime &from, const QDateTime &to)
{
    const int n = qMax(0, DataBaseConnector::periodCount(m_timeScaleDraw->dateFormat(), from, to) - 1);
    setAxisScale(QwtPlot::xBottom, 0.0, n + (m_plotMode == 7 ? 1.1 : 0.1), 1.0);
    replot();
}

void PlotVisitors::clearGraph()
{
    detachItems(QwtPlotItem::Rtti_PlotCurve, true);
}

void PlotVisitors::setColorGraph(QString, QColor)
{
}

void PlotVisitors::setColorHistogram(QString, QColor)
{
}

void PlotVisitors::detachGraph(QString, int)
{
}

void PlotVisitors::detachHistogram(QString)
{
}

void PlotVisitors::clearHistogram()
{
    detachItems(QwtPlotItem::Rtti_PlotHistogram, true);
    replot();
}

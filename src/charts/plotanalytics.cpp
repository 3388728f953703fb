#include "plotanalytics.h"

#include "timescaledraw.h"

PlotAnalytics::PlotAnalytics(QWidget *parent)
    : QwtPlot(parent)
{
    m_timeScaleDraw = new TimeScaleDraw(QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
    setAxisScaleDraw(QwtPlot::xBottom, m_timeScaleDraw);
}

void PlotAnalytics::deleteAllGraphs()
{
    detachItems(QwtPlotItem::Rtti_PlotCurve, true);
    replot();
}

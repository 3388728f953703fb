#include "plotpiechart.h"

PlotPieChart::PlotPieChart(QWidget *parent)
    : QwtPlot(parent)
{
}

void PlotPieChart::detachPie(const QString &)
{
}

void PlotPieChart::setColorPie(const QString &, const QColor &)
{
}

void PlotPieChart::deleteAllPie()
{
    detachItems(QwtPlotItem::Rtti_PlotUserItem, true);
    replot();
}

#include "plotpiechart.h"

PlotPieChart::PlotPieChart(QWidget *parent)
    : QwtPlot(parent)
{
}

void PlotPieChart::deleteAllPie()
{
    detachItems(QwtPlotItem::Rtti_PlotUserItem, true);
    replot();
}

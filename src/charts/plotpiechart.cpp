#include "plotpiechart.h"

PlotPieChart::PlotPieChart(QWidget *parent)
    : QwtPlot(parent)
{
}

void PlotPieChart::addPie(QString name, QString, QColor, QVector<double> values,
                          DataBaseConnector::CounterType, bool, DataBaseConnector::DateFormat)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    m_total += values.isEmpty() ? 0 : qRound(sum / values.size());
    if (m_total > 0)
        m_names << name;
}

void PlotPieChart::detachPie(const QString &name)
{
    m_names.removeAll(name);
}

void PlotPieChart::setColorPie(const QString &, const QColor &)
{
}

void PlotPieChart::deleteAllPie()
{
    m_names.clear();
    m_total = 0;
    detachItems(QwtPlotItem::Rtti_PlotUserItem, true);
    replot();
}

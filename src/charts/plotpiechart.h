#pragma once

#include "databaseconnector.h"

#include <QColor>
#include <QStringList>
#include <QVector>
#include <qwt_plot.h>

// The pie chart of the entities' average values.
// Minimal form: keeps the names and sizes of its sectors; draws nothing.
class PlotPieChart : public QwtPlot
{
    Q_OBJECT
public:
    explicit PlotPieChart(QWidget *parent = nullptr);

    void setBackgroundColor(const QColor &color) { m_background = color; }
    QColor backgroundColor() const { return m_background; }
    void deleteAllPie();
    void addPie(QString name, QString title, QColor color, QVector<double> values,
                DataBaseConnector::CounterType counter, bool severalPeriods,
                DataBaseConnector::DateFormat format);
    bool containsPie(QString name) const { return m_names.contains(name); }
    void showAllValues() {}
    void detachPie(const QString &name);
    void setColorPie(const QString &name, const QColor &color);

private:
    QColor m_background = QColor(99, 137, 174);
    QStringList m_names;
    double m_total = 0;
};

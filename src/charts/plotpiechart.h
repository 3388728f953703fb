#pragma once

#include <QColor>
#include <qwt_plot.h>

// The pie chart of the entities' average values.
// Minimal form: background only; no sectors yet.
class PlotPieChart : public QwtPlot
{
    Q_OBJECT
public:
    explicit PlotPieChart(QWidget *parent = nullptr);

    void setBackgroundColor(const QColor &color) { m_background = color; }
    QColor backgroundColor() const { return m_background; }
    void deleteAllPie();
    void detachPie(const QString &name);
    void setColorPie(const QString &name, const QColor &color);

private:
    QColor m_background = QColor(99, 137, 174);
};

#pragma once

#include "databaseconnector.h"

#include <QColor>
#include <QDateTime>
#include <qwt_plot.h>

class CanvasPicker;
class TimeScaleDraw;

// The chart of the line-graph and histogram tabs.
// Minimal form: axes, background and the signals the main window wires; no items yet.
class PlotVisitors : public QwtPlot
{
    Q_OBJECT
public:
    explicit PlotVisitors(QWidget *parent = nullptr);

    TimeScaleDraw *timeScaleDraw() const { return m_timeScaleDraw; }
    void setGraphType(bool interpolated) { m_interpolated = interpolated; }
    bool isInterpolated() const { return m_interpolated; }
    void setPlotMode(int mode) { m_plotMode = mode; }
    int plotMode() const { return m_plotMode; }
    void setWindowShown(bool shown) { m_windowShown = shown; }
    bool isWindowShown() const { return m_windowShown; }
    void setDateRange(const QDateTime &from, const QDateTime &to);
    void clearGraph();
    void clearHistogram();
    void setColorGraph(QString graphName, QColor color);
    void setColorHistogram(QString histogramName, QColor color);
    void detachGraph(QString graphName, int line);
    void detachHistogram(QString histogramName);

signals:
    void scaleClicked(DataBaseConnector::DateFormat dateFormat, const QDateTime &dateFrom,
                      const QDateTime &dateTo);

public slots:
    void setBackgroundColor(const QColor &color) { m_background = color; }
    QColor backgroundColor() const { return m_background; }
    CanvasPicker *canvasPicker() const { return m_canvasPicker; }
    void graphHideShowAllValues() { m_showAllValues = !m_showAllValues; }
    void histHideShowAllValues() { m_showAllValues = !m_showAllValues; }

private:
    TimeScaleDraw *m_timeScaleDraw = nullptr;
    CanvasPicker *m_canvasPicker = nullptr;
    QColor m_background = QColor(99, 137, 174);
    int m_plotMode = 4;
    bool m_interpolated = true;
    bool m_windowShown = true;
    bool m_showAllValues = false;
};

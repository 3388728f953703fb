#pragma once

#include "entityinfo.h"
#include "replotgate.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QString>
#include <QVector>

#include <qwt_plot.h>

class CanvasPicker;
class Graph;
class PlotTipWidget;
class QwtPlotCurve;
class QwtPlotMarker;
class ScalePicker;
class TimeScaleDraw;

// Chart of the analytics tab: compares the periods of one entity, one curve per day (over its 24
// hours), per week part (over its weekdays) or per year (over its months) and counter type. The
// curves carry the name of their row in the weekday, month or year list beside the plot; all
// curves of one name are shown, hidden and recoloured together.
class PlotAnalytics : public QwtPlot
{
    Q_OBJECT
public:
    explicit PlotAnalytics(QWidget *parent = nullptr);
    ~PlotAnalytics() override;

    TimeScaleDraw *timeScaleDraw() const { return m_timeScaleDraw; }
    // Interpolated curves for the curves added from now on.
    void setSmoothCurves(bool smooth) { m_smooth = smooth; }
    bool smoothCurves() const { return m_smooth; }
    QColor backgroundColor() const { return m_backgroundColor; }
    QList<Graph *> graphs() const { return m_graphs; }
    QList<PlotTipWidget *> fixedTips() const { return m_fixedTips; }
    PlotTipWidget *hoverTip() const { return m_tip; }
    PlotTipWidget *counterTip() const { return m_counterTip; }
    QwtPlotMarker *intervalLine() const { return m_intervalLine; }

    // Sets the x range [0, N + 0.1] by the time scale's period and replots.
    void setDateRange(QDateTime from, QDateTime to);

    // Adds one curve of values at x = index + i; an Akima curve sampled every 1/64 when smoothing
    // and there are three values or more. Attached only when visible and not empty.
    void addGraph(bool visible, const QString &name, const QColor &color, const QVector<double> &values,
                  Qt::PenStyle style, const QDateTime &dateTime, int line, int index, int width);
    // Removes everything that was drawn.
    void deleteAllGraphs();

    void replot() override;
    // While held, a replot only notes that one is due; every release carries a due one out. A
    // pass that adds a curve per period holds the plot, so that it is painted once at its end
    // instead of with all curves so far whenever events run between the periods.
    void holdReplots();
    void releaseReplots();

public slots:
    void setBackgroundColor(QColor color) { m_backgroundColor = color; }
    void attachGraph(EntityInfo row);
    void detachGraph(EntityInfo row);
    void detachGraph(QString graphName, int line);
    void setColorGraph(QString graphName, QColor color);

    void slotShowLineInterval(int axis, double value, QPoint pos);
    void slotHideLineInterval();
    void slotShowScaleCounter(QPoint pos, int idx);
    void slotShowTip(QPoint pos, int idx, QwtPlotCurve *c, bool selected);
    void slotFixatedTip(QPoint pos, int idx, QwtPlotCurve *c);
    bool generateTitleMsgString(QString *title, QString *msg, int idx, QwtPlotCurve *c);
    void clearFixedTips();

private:
    void updateAxisScale();
    void replotNow();
    void setCanvasGradient(const QColor &color);
    void removeIntervalLine();
    QwtPlotMarker *newIntervalLine(double x, double y, int style) const;

    QList<Graph *> m_graphs;
    QList<PlotTipWidget *> m_fixedTips;
    TimeScaleDraw *m_timeScaleDraw = nullptr;
    PlotTipWidget *m_tip = nullptr;
    PlotTipWidget *m_counterTip = nullptr;
    ScalePicker *m_scalePicker = nullptr;
    CanvasPicker *m_canvasPicker = nullptr;
    bool m_smooth = true;
    QColor m_backgroundColor;
    QwtPlotMarker *m_intervalLine = nullptr;
    ReplotGate m_replotGate;
};

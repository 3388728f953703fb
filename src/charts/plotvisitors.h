#pragma once

#include "databaseconnector.h"
#include "replotgate.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QStack>
#include <QString>
#include <QVariant>
#include <QVector>

#include <qwt_plot.h>

class CanvasPicker;
class Graph;
class Histogram;
class PlotPanner;
class PlotTipWidget;
class QPushButton;
class QTimer;
class QwtPlotCurve;
class QwtPlotMarker;
class ScalePicker;
class TimeScaleDraw;

// The chart of the line-graph tab (plot mode 4, curves) and of the histogram tab (plot mode 7,
// bars): counts of the selected entities over a time axis whose unit is one period, with block
// markers, hover and pinned value tips, a zoom history with back and forward arrows, and a
// horizontal panner.
//
// Clearing, block markers and the bar fit let pending events run, so a new request may run in
// the middle of them: lists are taken over before their items are deleted, and work that was
// started before a clearing stops when it finds that the plot was cleared meanwhile.
class PlotVisitors : public QwtPlot
{
    Q_OBJECT
public:
    // Plot modes: the items the plot shows.
    enum PlotMode { CurveMode = 4, HistogramMode = 7 };

    explicit PlotVisitors(QWidget *parent = nullptr);
    ~PlotVisitors() override;

    TimeScaleDraw *timeScaleDraw() const { return m_timeScaleDraw; }

    void setGraphType(bool interpolated) { m_interpolated = interpolated; }
    bool isInterpolated() const { return m_interpolated; }
    void setPlotMode(int mode) { m_plotMode = mode; }
    int plotMode() const { return m_plotMode; }
    void setWindowShown(bool shown) { m_windowShown = shown; }
    bool isWindowShown() const { return m_windowShown; }

    // While held, a replot only notes that one is due; every release carries a due one out.
    // A fill that adds many items holds the plot, so that it is laid out and painted once
    // when it ends instead of after every curve.
    void holdReplots();
    void releaseReplots();

    void setCanvasGradient(const QColor &color);
    // x scale for the periods from `from` to `to` in the time axis's period, then replot.
    void setDateRange(const QDateTime &from, const QDateTime &to);
    double xMin() const { return m_xMin; }
    double xMax() const { return m_xMax; }

    void clearGraph();
    void clearHistogram();
    void removePinnedTips();

    QList<Graph *> graphs() const { return m_graphList; }
    // The dots of the smoothed stretches: one symbol-only curve of a stretch's values each.
    QList<Graph *> pointCurves() const { return m_pointList; }
    QList<Histogram *> histograms() const { return m_histogramList; }
    QList<QwtPlotMarker *> blockMarkers() const { return m_blockMarkers; }
    QList<PlotTipWidget *> pinnedTips() const { return m_pinnedTips; }
    int histogramIndex() const { return m_histogramIndex; }
    bool isShowAllValues() const { return m_showAllValues; }
    int zoomHistoryDepth() const { return m_zoomStack.size() / 3; }
    QwtPlotMarker *intervalMarker() const { return m_intervalMarker; }
    PlotTipWidget *valueTip() const { return m_valueTip; }
    PlotTipWidget *intervalTip() const { return m_intervalTip; }
    QPushButton *backButton() const { return m_backButton; }
    QPushButton *forwardButton() const { return m_forwardButton; }
    PlotPanner *panner() const { return m_panner; }
    QTimer *arrowTimer() const { return m_arrowTimer; }

    // One unbroken stretch of one series: x holds period indexes, y the values.
    void showGraph(const QString &name, const QString &title, const QColor &color,
                   const QVector<double> &x, const QVector<double> &y, Qt::PenStyle style);
    void setCurveSymbol(Graph *curve, const QColor &color);

    // One bar series of an entity's line; also fits the time axis so that bars are at least
    // 7 pixels wide.
    void addHistogram(const QString &name, const QString &title, const QColor &color,
                      const QVector<double> &data, Qt::PenStyle penStyle);

    // Hides the entity's block markers once it has no curve left.
    void detachBlocks(const QString &name);
    // Start or end of the request of the next finer period around dt.
    static QDateTime intervalOfValue(bool isEnd, int dateFormat, const QDateTime &dt);

    void showAllGraphValues();
    void showAllHistogramValues();
    // Left axis from 0 to 1.2 times the highest item of that run-time type, or 0 to 20.
    void updateAxisScale(int rtti);

    // Every replot: no minor ticks, fresh axis labels, left axis from the items, axis cursor,
    // canvas gradient and the place of the forward arrow.
    void replot() override;

signals:
    void scaleClicked(DataBaseConnector::DateFormat dateFormat, QDateTime dateFrom, QDateTime dateTo);

public slots:
    void slotIntervalChanged(int axis, double i);
    void slotShowLineInterval(int axis, double value, QPoint pos);
    void slotHideLineInterval();
    void slotShowScaleCounter(QPoint pos, int idx);
    void slotPush();
    void slotPop();
    void slotShowTip(QPoint pos, int idx, QwtPlotCurve *curve, bool selected);
    void slotShowTip(QPoint pos, int idx, Histogram *histogram, bool selected);
    bool generateTitleMsgString(QString *title, QString *msg, int idx, QwtPlotCurve *curve);
    bool generateTitleMsgString(QString *title, QString *msg, int idx, Histogram *histogram);
    void slotFixatedTip(QPoint pos, int idx, QwtPlotCurve *curve);
    void slotFixatedTip(QPoint pos, int idx, Histogram *histogram);
    void setColorGraph(QString graphName, QColor color);
    Graph *graph(QString graphName, Qt::PenStyle penStyle);
    Histogram *histogram(QString histogramName, Qt::PenStyle penStyle);
    void showBlocks(QVector<double> data, QString name, int line, QColor color);
    void detachGraph(QString graphName, int line);
    void detachGraph(Graph *graph);
    void mouseReleaseEvent(QMouseEvent *event) override;
    void setBackgroundColor(QColor color) { m_background = color; }
    QColor backgroundColor() const { return m_background; }
    void setColorHistogram(QString histogramName, QColor color);
    void detachHistogram(QString histogramName);
    void showArrowF();
    void showArrowForward();
    void histHideShowAllValues();
    void graphHideShowAllValues();
    CanvasPicker *canvasPicker() const { return m_canvasPicker; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Lets pending events run now and then while many items are removed (about every 30 ms).
    class EventSlices;
    static QString lineName(Qt::PenStyle style);
    QPoint tipPoint(const QPoint &canvasPos) const;
    QRect tipRect() const;
    void pinTip(const QPoint &pos, const QString &msg, const QColor &color);
    void deleteIntervalMarker();
    // Cuts the time axis from the right until the bars are at least 7 pixels wide; lets events
    // run once to settle the layout when asked to.
    void fitHistogramAxis(bool letEventsRun);
    // Fits the bars again from the whole requested range when the axis length changed since
    // the last fit.
    void refitHistogramAxis();
    void stopArrowForward();
    // True for a curve of m_pointList, which carries the dots of a smoothed stretch.
    bool isDotCurve(const QwtPlotCurve *curve) const;
    // Whether point idx of the curve shows a tip: in smoothed mode the smooth curves answer
    // with their first sample alone, the dot curves with every value.
    bool answersAt(const QwtPlotCurve *curve, int idx) const;
    // True when a legend shows this plot's items, inside the plot or beside it.
    bool legendListening() const;
    void deleteItem(QwtPlotItem *item, bool quiet);
    void replotNow();

    QList<Graph *> m_graphList;
    QList<Graph *> m_pointList;
    QList<Histogram *> m_histogramList;
    QList<QwtPlotMarker *> m_blockMarkers;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_forwardButton = nullptr;
    TimeScaleDraw *m_timeScaleDraw = nullptr;
    PlotTipWidget *m_valueTip = nullptr;
    PlotTipWidget *m_intervalTip = nullptr;
    ScalePicker *m_scalePicker = nullptr;
    bool m_zoomReady = true;
    bool m_interpolated = true;
    QColor m_background = QColor(99, 137, 174);
    int m_plotMode = 0;
    int m_histogramIndex = -1;
    PlotPanner *m_panner = nullptr;
    int m_blinkCount = 0;
    QTimer *m_arrowTimer = nullptr;
    QwtPlotMarker *m_intervalMarker = nullptr;
    CanvasPicker *m_canvasPicker = nullptr;
    bool m_windowShown = true;
    double m_xMax = 1.0;
    double m_xMin = 0.0;
    double m_fitLength = -1.0;
    bool m_fitting = false;
    QStack<QVariant> m_zoomStack;
    QList<PlotTipWidget *> m_pinnedTips;
    bool m_showAllValues = false;
    // Raised by every clearing, so that work which lets events run can tell that its items
    // went away meanwhile.
    quint64 m_clearCount = 0;
    ReplotGate m_replotGate;
};

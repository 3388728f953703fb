#pragma once

#include "databaseconnector.h"

#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QString>
#include <QVector>

#include <qwt_plot.h>

class CanvasPicker;
class PlotTipWidget;
class QwtPlotMarker;
class QwtPlotSpectrogram;
class ScalePicker;
class SpectrogramData;
class TimeScaleDraw;

// Heat map of one entity's average profile: a colour band along x over the hours of a day, the
// days of a week, the months of a year or the days of a range, with a colour bar on the left
// axis. Series added with addData are summed bin by bin and shown as their rounded mean.
// Hovering the bottom axis shows the value of the bin under the pointer, a click pins it, and a
// double click on the canvas labels every bin.
class PlotSpectogram : public QwtPlot
{
    Q_OBJECT
public:
    explicit PlotSpectogram(QWidget *parent = nullptr);
    ~PlotSpectogram() override;

    TimeScaleDraw *timeScaleDraw() const { return timeScale; }

    // Empties the profile and shows binCount zero values.
    void clear(int binCount);
    // Adds one series: values[i] goes to bin offset + i. The first call after clear() fixes the
    // bins by its format (3: 24 hours, 5: 7 weekdays, 7: 12 months, 4: count days); values whose
    // bin does not exist are dropped.
    void addData(QVector<double> values, DataBaseConnector::DateFormat format, int offset, int count);
    // Sets the bottom scale to [0, n] by the time scale's format; may rewrite from and to.
    void setDateRange(QDateTime &from, QDateTime &to);
    // With the show-all mode on, pins a value label on every bin.
    void showAllValues();

    // State for callers and tests.
    QVector<double> binSums() const { return sums; }
    int divisor() const { return seriesCount; }
    QString valueTitleText() const { return valueTitle; }
    bool isShowAll() const { return showAll; }
    const SpectrogramData *raster() const;
    QwtPlotSpectrogram *spectrogramItem() const { return spectrogram; }
    QwtPlotMarker *movingLine() const { return lineMarker; }
    PlotTipWidget *movingTip() const { return lineTip; }
    QList<PlotTipWidget *> pinnedTips() const { return fixedTips; }
    QList<QwtPlotMarker *> pinnedLines() const { return fixedMarkers; }

    void replot() override;

public slots:
    void slotShowLineInterval(int axis, double value, QPoint pos);
    void slotFixatedLineInterval(int axis, double value, QPoint pos);
    void slotHideLineInterval();
    void spectHideShowAllValues();
    void slotHideLineInterval(QwtPlotMarker *marker);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void clearMarkers();
    void clearFixedTips();
    bool checkLineInterval(int axis, double &value);
    void showLineIntervalTip(QPoint pos, int value);
    void showTip(PlotTipWidget *tip, QPoint pos, int value);
    void setBinBackground();
    // Whether the raster has a value at the whole x (pointers past its last bin get none).
    bool rasterHasBin(int x) const;
    QwtPlotMarker *newLine(int x) const;

    QwtPlotSpectrogram *spectrogram = nullptr;
    TimeScaleDraw *timeScale = nullptr;
    QVector<double> sums;
    int seriesCount = 0;
    ScalePicker *scalePicker = nullptr;
    CanvasPicker *canvasPicker = nullptr;
    QwtPlotMarker *lineMarker = nullptr;
    PlotTipWidget *lineTip = nullptr;
    QString valueTitle;
    QList<PlotTipWidget *> fixedTips;
    QList<QwtPlotMarker *> fixedMarkers;
    bool showAll = false;
};

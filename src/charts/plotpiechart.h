#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QString>
#include <QVector>

#include <qwt_plot.h>
#include <qwt_scale_draw.h>

class CanvasPicker;
class PieMarker;
class PlotTipWidget;
class QwtPlotItem;
class ScalePicker;

// A scale draw that draws nothing; the axis keeps its place in the layout.
class EmptyScaleDraw : public QwtScaleDraw
{
public:
    EmptyScaleDraw() = default;
    ~EmptyScaleDraw() override;

protected:
    void drawTick(QPainter *painter, double value, double len) const override;
    void drawBackbone(QPainter *painter) const override;
    void drawLabel(QPainter *painter, double value) const override;
};

// Pie chart of the entities' average values: one sector per entity, ordered from the smallest to
// the largest clockwise from 12 o'clock. Hovering a sector shows its entity, counter type, value
// and share; a click pins a value label to it; a double click labels every sector.
class PlotPieChart : public QwtPlot
{
    Q_OBJECT
public:
    explicit PlotPieChart(QWidget *parent = nullptr);
    ~PlotPieChart() override;

    // Adds one entity's sector sized by the rounded average of values (see the source).
    void addPie(const QString &name, const QString &caption, QColor color, QVector<double> values,
                int counterType, bool average, int dateFormat);
    bool containsPie(const QString &name) const;
    // The first sector of that name, or null.
    PieMarker *pie(const QString &name) const;
    QList<PieMarker *> pies() const { return sectors; }
    double total() const { return m_total; }
    QList<PlotTipWidget *> fixedTips() const { return m_fixedTips; }
    PlotTipWidget *hoverTip() const { return tip; }
    bool isShowAllValues() const { return showAll; }

    // With the show-all flag set, pins a value label to every sector.
    void showAllValues();

    // The mean of the values; 0 for none.
    static double average(QVector<double> values);

    void replot() override;

signals:
    void intervalChanged(int);
    void plotZoommed(int, int);
    void newInterval(int);
    void scaleClicked(int, QDateTime);

public slots:
    void deleteAllPie();
    void slotShowTip(QPoint pos, int idx, QwtPlotItem *p, bool selected);
    void generateTitleMsgString(QString *title, QString *msg, QwtPlotItem *p);
    void slotFixatedTip(QPoint pos, int idx, QwtPlotItem *p, bool isCentralPosition);
    void slotFixatedTip(QPoint pos, int idx, QwtPlotItem *p);
    void setColorPie(QString pieName, QColor color);
    void setBackgroundColor(QColor color);
    QColor backgroundColor();
    void detachPie(QString name);
    void pieHideShowAllValues();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();
    void sortSectors();
    void removeFixedTips();

    PlotTipWidget *tip = nullptr;
    ScalePicker *scalePicker = nullptr;
    QColor m_backgroundColor;
    CanvasPicker *canvasPicker = nullptr;
    QList<PieMarker *> sectors;
    double m_total = 0.0;
    QList<PlotTipWidget *> m_fixedTips;
    bool showAll = false;
};

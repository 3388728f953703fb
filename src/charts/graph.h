#pragma once

#include <QColor>
#include <QDateTime>
#include <QPen>
#include <QString>
#include <QVector>

#include <qwt_plot_curve.h>
#include <qwt_series_data.h>

#include "akima.h"

// Curve of the line graph and of the analytics plot. Keeps what it was built from (entity key,
// display title, pen, x and y values) so that it can be found by entity and line, recoloured,
// described in tips and rebuilt; plus a date and two integers for the owning plot.
class Graph : public QwtPlotCurve
{
public:
    Graph();
    ~Graph() override;

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    // Display text for tips; the curve item's own (Qwt) title stays empty.
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QVector<double> xData() const { return m_xData; }
    void setXData(const QVector<double> &x) { m_xData = x; }
    QVector<double> yData() const { return m_yData; }
    void setYData(const QVector<double> &y) { m_yData = y; }
    QDateTime dateTime() const { return m_dateTime; }
    void setDateTime(const QDateTime &dateTime) { m_dateTime = dateTime; }
    int line() const { return m_line; }
    void setLine(int line) { m_line = line; }
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    bool isShown() const { return m_shown; }
    void setShown(bool shown) { m_shown = shown; }

    // Pen setters: change the kept pen and give it to the curve.
    int width() const { return m_pen.width(); }
    void setWidth(int width);
    Qt::PenStyle style() const { return m_pen.style(); }
    void setStyle(Qt::PenStyle style);
    QColor color() const { return m_pen.color(); }
    void setColor(const QColor &color);

protected:
    // Draws the line through at most about one point per pixel and in one piece, so that a
    // dashed or dotted line keeps its pattern and a densely sampled smooth curve stays cheap.
    void drawLines(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                   const QRectF &canvasRect, int from, int to) const override;

private:
    QString m_name;
    QPen m_pen;
    QVector<double> m_xData;
    QVector<double> m_yData;
    QDateTime m_dateTime;
    int m_line = 3;
    QString m_title;
    int m_index = 0;
    bool m_shown = true;
};

// The samples of a smoothed curve, those of AkimaSpline::sample(), holding their y alone: the x
// of sample i is x0 + i/64, computed when it is read, so a curve keeps half the bytes of its
// points.
class SplineSamples : public QwtSeriesData<QPointF>
{
public:
    SplineSamples(const QVector<double> &x, const QVector<double> &y);

    size_t size() const override;
    QPointF sample(size_t i) const override;
    QRectF boundingRect() const override;

private:
    double m_first = 0.0;
    QVector<double> m_values;
};

#pragma once

#include <QColor>
#include <QPen>
#include <QPoint>
#include <QString>
#include <QVector>

#include <qwt_plot_histogram.h>

// Slots per bin shared by every bar series of the program: one more than the series that share
// a bin, so the last slot of each bin stays empty as the gap. Kept by the owning plot.
extern int histogramCount;
// Pixel width of a whole bin, written whenever a bar is laid out. Read by the canvas picker and
// the value labels.
extern int histogramColumnWidth;

// One entity's bar series: one bar per period, drawn in its own slot (index) of each bin as a
// raised box in the entity's colour.
class Histogram : public QwtPlotHistogram
{
public:
    explicit Histogram(int index);
    ~Histogram() override;

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    // Caption of the bar tips; the Qwt item title is set apart through QwtPlotItem::setTitle.
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

    void setPenStyle(Qt::PenStyle style);
    Qt::PenStyle penStyle() const { return m_pen.style(); }
    QColor color() const;
    void setColor(const QColor &color);

    // One bar per value: value i spans the interval (i, i + 1].
    void setValues(const QVector<double> &values);

    // Index of the bar whose top centre is nearest to pos (canvas pixels), or -1; *dist gets the
    // distance when a bar was found.
    int closestPoint(const QPoint &pos, double *dist) const;

protected:
    QwtColumnRect columnRect(const QwtIntervalSample &sample, const QwtScaleMap &xMap,
                             const QwtScaleMap &yMap) const override;

private:
    QString m_name;
    QPen m_pen;
    QString m_title;
    int m_index = 0;
};

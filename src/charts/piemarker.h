#pragma once

#include <QColor>
#include <QPoint>
#include <QString>

#include <qwt_plot_item.h>

// One sector of the pie chart. Angles are sixteenths of a degree; 4320 is 12 o'clock and
// angles grow clockwise; a chart closes its circle at 10080 (4320 + 5760).
class PieMarker : public QwtPlotItem
{
public:
    PieMarker();
    ~PieMarker() override;

    // Sectors are told from other items by this run-time type.
    int rtti() const override { return QwtPlotItem::Rtti_PlotUserItem; }

    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    double percent() const { return m_percent; }
    void setPercent(double percent) { m_percent = percent; }
    int startAngle() const { return m_startAngle; }
    void setStartAngle(int angle) { m_startAngle = angle; }
    double value() const { return m_value; }
    void setValue(double value) { m_value = value; }
    int counterType() const { return m_counterType; }
    void setCounterType(int type) { m_counterType = type; }
    bool isAverage() const { return m_average; }
    void setAverage(bool average) { m_average = average; }
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    bool isLast() const { return m_last; }
    void setLast(bool last) { m_last = last; }
    int dateFormat() const { return m_dateFormat; }
    void setDateFormat(int format) { m_dateFormat = format; }

    // Span of the sector: percent x 5760 / 100, truncated toward zero.
    int span() const;
    int endAngle() const;

    void draw(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
              const QRectF &canvasRect) const override;

    // Anchor of the sector's value label at 0.85 of the radius on the bisector, in canvas
    // coordinates; false (and nothing written) when it falls outside the circle.
    bool labelPoint(QPoint *point) const;
    // Hit test: *where is 2 outside the circle (or at its centre), 0 inside the circle but
    // outside this sector, 1 inside this sector (then the result is true).
    bool contains(const QPoint &pos, int *where) const;

    // Centre and radius of the hit circle, from the canvas size.
    bool canvasCircle(int *cx, int *cy, int *radius) const;

private:
    QColor m_color;
    QString m_name;
    double m_percent = 0.0;
    int m_startAngle = 4320;
    QColor m_outlineColor;
    double m_value = 0.0;
    int m_counterType = 1;
    bool m_average = false;
    QString m_caption;
    bool m_last = false;
    int m_dateFormat = 3;
};

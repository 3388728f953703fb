#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

class QwtPlot;
class QwtScaleWidget;

// Event filter on a plot's four axis widgets: turns the pointer position into the axis's scale
// value and reports moves, leaving, left clicks and right-button releases. Axis ids are Qwt's
// (0 yLeft, 1 yRight, 2 xBottom, 3 xTop); pos is in the axis widget's coordinates. Values are
// not clamped to the scale's range.
class ScalePicker : public QObject
{
    Q_OBJECT
public:
    explicit ScalePicker(QwtPlot *plot);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The tick band of an axis widget.
    static QRect scaleRect(const QwtScaleWidget *scale);

    // Margins around the tick band within which moves and clicks count.
    static constexpr int MoveZone = 150;
    static constexpr int ClickZone = 80;

signals:
    void clicked(int axis, double value);
    void back();
    void mouseMove(int axis, double value, QPoint pos);
    void mouseLeave();
    void mouseFixated(int axis, double value, QPoint pos);

private:
    void mouseClicked(const QwtScaleWidget *scale, const QPoint &pos);
    void mouseMoved(const QwtScaleWidget *scale, const QPoint &pos);
    static bool axisValue(const QwtScaleWidget *scale, const QPoint &pos, int *axis, double *value);
};

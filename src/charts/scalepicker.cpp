/*
 * Turns mouse events on a plot's axis widgets into scale values and reports them as signals. The
 * constructor installs this object as event filter on each axis widget and turns on mouse
 * tracking. eventFilter consumes the presses, releases, moves and leaves on those widgets, so the
 * widgets never get them. A move or press counts only inside the tick band from scaleRect, widened
 * by MoveZone or ClickZone. axisValue then maps the pointer's coordinate along the axis through
 * the scale draw's map.
 */
#include "scalepicker.h"

#include <QEvent>
#include <QMouseEvent>

#include <qwt_plot.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

ScalePicker::ScalePicker(QwtPlot *plot)
    : QObject(plot)
{
    // Axes for which the plot has no widget are skipped. Mouse tracking makes moves arrive with no
    // button held, so mouseMove fires on plain hovering.
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
        if (QwtScaleWidget *w = plot->axisWidget(axis)) {
            w->installEventFilter(this);
            w->setAttribute(Qt::WA_MouseTracking, true);
        }
    }
}

bool ScalePicker::eventFilter(QObject *watched, QEvent *event)
{
    // Any watched object that is not a scale widget gets the default handling.
    auto *scale = qobject_cast<QwtScaleWidget *>(watched);
    if (!scale)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton)
            mouseClicked(scale, me->pos());
        // A press with any button is consumed, but only a left press reports a click; the right
        // button acts on its release, through back().
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            emit back();
        return true;
    case QEvent::MouseMove:
        mouseMoved(scale, static_cast<QMouseEvent *>(event)->pos());
        return true;
    case QEvent::Leave:
        emit mouseLeave();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

// The band runs along the axis between the two border distances and is one major tick deep, at the
// margin from the side the ticks are drawn on. Example: a bottom axis 400 wide with s=10, e=20,
// m=2, t=8 gives QRect(10, 2, 370, 8).
QRect ScalePicker::scaleRect(const QwtScaleWidget *scale)
{
    const int m = scale->margin();
    const int t = int(scale->scaleDraw()->tickLength(QwtScaleDiv::MajorTick));
    const int s = scale->startBorderDist();
    const int e = scale->endBorderDist();
    const int w = scale->width();
    const int h = scale->height();
    switch (scale->alignment()) {
    case QwtScaleDraw::BottomScale: return QRect(s, m, w - s - e, t);
    case QwtScaleDraw::TopScale: return QRect(s, h - m - t, w - s - e, t);
    case QwtScaleDraw::LeftScale: return QRect(w - m - t, s, t, h - s - e);
    case QwtScaleDraw::RightScale: return QRect(m, s, t, h - s - e);
    }
    // An unknown alignment gives an empty rectangle; axisValue returns false for the same case, so
    // no signal follows.
    return QRect();
}

bool ScalePicker::axisValue(const QwtScaleWidget *scale, const QPoint &pos, int *axis, double *value)
{
    // Horizontal axes read the x coordinate and vertical ones read y; invTransform turns that
    // widget pixel into a scale value.
    const QwtScaleMap map = scale->scaleDraw()->scaleMap();
    switch (scale->alignment()) {
    case QwtScaleDraw::BottomScale: *axis = QwtPlot::xBottom; *value = map.invTransform(pos.x()); return true;
    case QwtScaleDraw::TopScale: *axis = QwtPlot::xTop; *value = map.invTransform(pos.x()); return true;
    case QwtScaleDraw::LeftScale: *axis = QwtPlot::yLeft; *value = map.invTransform(pos.y()); return true;
    case QwtScaleDraw::RightScale: *axis = QwtPlot::yRight; *value = map.invTransform(pos.y()); return true;
    }
    return false;
}

void ScalePicker::mouseMoved(const QwtScaleWidget *scale, const QPoint &pos)
{
    // With the band QRect(10, 2, 370, 8), MoveZone 150 widens it to x from -140 to 529 and y from
    // -148 to 159, which usually covers the whole widget.
    const QRect zone = scaleRect(scale).adjusted(-MoveZone, -MoveZone, MoveZone, MoveZone);
    int axis = 0;
    double value = 0.0;
    if (zone.contains(pos) && axisValue(scale, pos, &axis, &value))
        emit mouseMove(axis, value, pos);
}

void ScalePicker::mouseClicked(const QwtScaleWidget *scale, const QPoint &pos)
{
    const QRect zone = scaleRect(scale).adjusted(-ClickZone, -ClickZone, ClickZone, ClickZone);
    int axis = 0;
    double value = 0.0;
    // Both signals carry the same axis and value and are emitted in this order; mouseFixated also
    // passes the position.
    if (zone.contains(pos) && axisValue(scale, pos, &axis, &value)) {
        emit clicked(axis, value);
        emit mouseFixated(axis, value, pos);
    }
}

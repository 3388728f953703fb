#include "canvaspicker.h"

#include <QEvent>
#include <qwt_plot.h>

CanvasPicker::CanvasPicker(QwtPlot *plot)
    : QObject(plot)
    , m_plot(plot)
{
    plot->canvas()->installEventFilter(this);
}

bool CanvasPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_plot->canvas() && event->type() == QEvent::MouseButtonDblClick)
        emit mouseDblClicked();
    return QObject::eventFilter(watched, event);
}

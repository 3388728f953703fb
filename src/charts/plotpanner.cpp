/*
 * Horizontal-only QwtPanner for a plot canvas. It connects its panned signal to the empty
 * moveCanvas and shapes the dragged picture with contentsMask, which reads the canvas border
 * through canvas().
 */
#include "plotpanner.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <qwt_plot_canvas.h>

PlotPanner::PlotPanner(QWidget *canvas)
    : QwtPanner(canvas)
{
    setOrientations(Qt::Horizontal);
    connect(this, &QwtPanner::panned, this, &PlotPanner::moveCanvas);
}

QwtPlotCanvas *PlotPanner::canvas()
{
    // Returns null when the parent is not a QwtPlotCanvas; contentsMask then keeps the base mask.
    return qobject_cast<QwtPlotCanvas *>(parentWidget());
}

const QwtPlotCanvas *PlotPanner::canvas() const
{
    return qobject_cast<const QwtPlotCanvas *>(parentWidget());
}

void PlotPanner::moveCanvas(int, int)
{
}

QBitmap PlotPanner::contentsMask() const
{
    const QwtPlotCanvas *c = canvas();
    if (!c)
        return QwtPanner::contentsMask();

    // The dragged picture keeps the canvas outline (rounded borders), as the canvas draws it.
    const QRect r(0, 0, width(), height());
    const QPainterPath border = c->borderPath(r);
    if (border.isEmpty()) {
        // With no border path and no frame inside the widget, a null bitmap applies no mask.
        if (c->contentsRect() == c->rect())
            return QBitmap();
        QBitmap mask(size());
        mask.fill(Qt::color0);
        QPainter painter(&mask);
        // Only the contents rectangle is kept; the frame around it is masked out.
        painter.fillRect(c->contentsRect(), Qt::color1);
        return mask;
    }
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::color0);
    QPainter painter(&image);
    painter.setClipPath(border);
    painter.fillRect(r, Qt::color1);
    painter.end();
    // MaskOutColor keeps the pixels painted inside the border path and drops the rest.
    return QBitmap::fromImage(image.createMaskFromColor(QColor(Qt::color1).rgb(), Qt::MaskOutColor));
}

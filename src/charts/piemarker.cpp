/*
 * Draws one pie sector as a Qwt plot item and answers geometry questions about it. draw sizes the
 * pie from the pixel position of y = 0 on the left axis and centres it on the canvas.
 * canvasCircle, labelPoint and contains instead work from the canvas widget size, so the drawn pie
 * and the hit circle are computed separately. All of these methods turn sixteenth-degree angles
 * into the same frame: 4320 is 12 o'clock and angles grow clockwise.
 */
#include "piemarker.h"

#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

#include <qwt_plot.h>
#include <qwt_scale_map.h>

#include <cmath>

namespace {
constexpr double Pi = 3.14159265358979323846;
}

PieMarker::PieMarker()
    : QwtPlotItem(QwtText())
    , m_color(QStringLiteral("#FFFFFF"))
    , m_outlineColor(QStringLiteral("#888888"))
{
    // Qwt paints items in ascending z order, so this high z puts sectors above the other plot
    // items.
    setZ(1000);
    setRenderHint(QwtPlotItem::RenderAntialiased, true);
}

PieMarker::~PieMarker() = default;

int PieMarker::span() const
{
    // 5760 sixteenths make a full turn. For example, 25 percent gives 1440, and 33.3 percent gives
    // 1918.08, truncated to 1918, so a chart's sectors can fall a little short of the full circle.
    return int(std::trunc(5760.0 * m_percent / 100.0));
}

int PieMarker::endAngle() const
{
    return m_startAngle + span();
}

void PieMarker::draw(QPainter *painter, const QwtScaleMap &, const QwtScaleMap &,
                     const QRectF &canvasRect) const
{
    const QwtPlot *p = plot();
    if (!p)
        return;
    const double w = canvasRect.width();
    const double hgt = canvasRect.height();
    // The pixel row of y = 0 on the left axis serves as the pie's diameter d. The square below is
    // d - 10 wide and centred on the canvas.
    const int d = int(std::floor(p->canvasMap(QwtPlot::yLeft).transform(0.0) + 0.5));
    const int h = d / 2;
    const int x1 = int(w / 2 - h + 5);
    const int y1 = int(hgt / 2 + h - 5);
    const int x2 = int(w / 2 + h - 5);
    const int y2 = int(hgt / 2 - h + 5);
    // y1 lies below y2, so the rectangle has a negative height until normalized() below. For
    // example, d = 400 on a 600 x 400 canvas spans x 105..495 and y 5..395.
    const QRectF pieRect(QRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1));

    // The last sector sweeps to 10080 whatever its percent, which closes the gap left by truncated
    // spans.
    const int sweep = m_last ? 10080 - m_startAngle : span();

    QLinearGradient gradient(0, 0, w, hgt);
    gradient.setSpread(QGradient::RepeatSpread);
    gradient.setColorAt(0.0, Qt::white);
    gradient.setColorAt(0.5, m_color);
    gradient.setColorAt(1.0, Qt::gray);

    painter->save();
    QPen outline(m_outlineColor);
    outline.setCosmetic(true);
    painter->setPen(outline);
    painter->setBrush(gradient);
    // Qt counts angles counterclockwise from 3 o'clock. Negating both start and sweep turns the
    // clockwise angles into Qt's: 4320 becomes -270 degrees, which is 12 o'clock.
    painter->drawPie(pieRect.normalized(), -m_startAngle, -sweep);
    painter->restore();

    painter->save();
    painter->setPen(QColor(QStringLiteral("#4D4D4D")));
    const int cy = int(hgt / 2);
    // Draws a two-pixel dark mark from the top edge down to the canvas centre, along the 12
    // o'clock radius.
    for (int x : {int(w / 2), int(w / 2 + 1)})
        painter->drawLine(x, 0, x, cy);
    painter->restore();
}

bool PieMarker::canvasCircle(int *cx, int *cy, int *radius) const
{
    const QwtPlot *p = plot();
    if (!p || !p->canvas())
        return false;
    const QWidget *canvas = p->canvas();
    *cx = (canvas->width() - 4) / 2;
    *cy = (canvas->height() - 4) / 2;
    *radius = *cy - 9;
    return true;
}

bool PieMarker::labelPoint(QPoint *point) const
{
    int cx = 0, cy = 0, radius = 0;
    if (!canvasCircle(&cx, &cy, &radius))
        return false;
    const double r = radius - 0.15 * radius;
    const double s = m_startAngle;
    const double e = endAngle();
    // (a - 5760) / 16 + 90 turns sixteenths into degrees with 0 at 12 o'clock, so 4320 gives 0.
    // The mean of start and end is the bisector: start 4320 and end 5760 give 45 degrees, up and
    // to the right, since sin moves x right and cos moves y up.
    const double theta = (((s - 5760.0) / 16.0 + 90.0) + ((e - 5760.0) / 16.0 + 90.0)) / 2.0;
    const double rad = theta * Pi / 180.0;
    const double px = cx + r * std::sin(rad);
    const double py = cy - r * std::cos(rad);
    if ((px - cx) * (px - cx) + (py - cy) * (py - cy) > double(radius) * radius)
        return false;
    if (point)
        *point = QPoint(int(px), int(py));
    return true;
}

bool PieMarker::contains(const QPoint &pos, int *where) const
{
    int state = 2;
    bool inside = false;
    int cx = 0, cy = 0, radius = 0;
    if (canvasCircle(&cx, &cy, &radius) && radius > 0 && pos != QPoint(cx, cy)) {
        const double dx = pos.x() - cx;
        const double dy = pos.y() - cy;
        const double cos90 = 6.123233995736766e-17;
        // Rotating by 90 degrees (cos90 is cos(pi/2) in doubles, with sin taken as 1) puts angle 0
        // straight above the centre and makes it grow clockwise on screen, matching the degrees of
        // labelPoint.
        const double x = dx * cos90 - dy;
        const double y = dy * cos90 + dx;
        double a = 0.0;
        // These are the quadrant cases of a full-turn atan. For example, a point 10 px right of
        // and 10 px below the centre gives x about -10 and y about 10, hence 135 degrees.
        if (x > 0 && y > 0)
            a = std::atan(y / x) * 180.0 / Pi;
        else if (x < 0)
            a = std::atan(y / x) * 180.0 / Pi + 180.0;
        else if (x > 0 && y < 0)
            a = std::atan(y / x) * 180.0 / Pi + 360.0;
        else if (x > 0)
            a = 0.0; // on the 3 o'clock ray
        else
            a = y > 0 ? 90.0 : 270.0;
        // Straight above the centre is just under a full turn; in doubles the sum rounds to 360.
        if (a >= 360.0)
            a = std::nextafter(360.0, 0.0);
        if (dx * dx + dy * dy <= double(radius) * radius) {
            state = 0;
            // Degrees become whole numbers by integer division. The sector covers [start, end), so
            // a point on a shared edge belongs to the later sector.
            const int startDegree = (m_startAngle - 5760) / 16 + 90;
            const int endDegree = (m_startAngle - 5760 + span()) / 16 + 90;
            if (startDegree <= a && a < endDegree) {
                state = 1;
                inside = true;
            }
        }
    }
    if (where)
        *where = state;
    return inside;
}

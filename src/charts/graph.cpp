#include "graph.h"

#include <QPainter>
#include <QPolygonF>

#include <qwt_clipper.h>
#include <qwt_scale_map.h>

#include <cmath>

Graph::Graph()
    : QwtPlotCurve(QString())
    , m_pen(QBrush(Qt::black), 3, Qt::SolidLine, Qt::RoundCap)
{
    setRenderHint(QwtPlotItem::RenderAntialiased, true);
    setPaintAttribute(QwtPlotCurve::ClipPolygons, true);
}

Graph::~Graph() = default;

SplineSamples::SplineSamples(const QVector<double> &x, const QVector<double> &y)
    : m_first(x.isEmpty() ? 0.0 : x.first())
    , m_values(AkimaSpline(x, y).sampleValues())
{
}

size_t SplineSamples::size() const
{
    return size_t(m_values.size());
}

QPointF SplineSamples::sample(size_t i) const
{
    // As AkimaSpline::sample() places sample i.
    const int k = int(i);
    return QPointF(m_first + k * AkimaSpline::SampleStep, m_values[k]);
}

QRectF SplineSamples::boundingRect() const
{
    if (d_boundingRect.width() < 0.0)
        d_boundingRect = qwtBoundingRect(*this);
    return d_boundingRect;
}

void Graph::setWidth(int width)
{
    m_pen.setWidth(width);
    setPen(m_pen);
}

void Graph::setStyle(Qt::PenStyle style)
{
    m_pen.setStyle(style);
    setPen(m_pen);
}

void Graph::setColor(const QColor &color)
{
    m_pen.setColor(color);
    setPen(m_pen);
}

void Graph::drawLines(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                      const QRectF &canvasRect, int from, int to) const
{
    if (from > to)
        return;
    // Solid and filled curves are left to Qwt (a filled one is closed against the baseline).
    if (brush().style() != Qt::NoBrush || pen().style() == Qt::SolidLine) {
        QwtPlotCurve::drawLines(painter, xMap, yMap, canvasRect, from, to);
        return;
    }
    QPolygonF polyline;
    polyline.reserve(std::min(to - from + 1, 4 * int(canvasRect.width()) + 16));
    QPointF last;
    for (int i = from; i <= to; ++i) {
        const QPointF s = sample(i);
        const QPointF p(xMap.transform(s.x()), yMap.transform(s.y()));
        // Points within half a pixel of the last one drawn add nothing visible.
        if (!polyline.isEmpty() && i != to && std::fabs(p.x() - last.x()) < 0.5
            && std::fabs(p.y() - last.y()) < 0.5)
            continue;
        polyline.append(p);
        last = p;
    }
    if (testPaintAttribute(QwtPlotCurve::ClipPolygons)) {
        const qreal pw = std::max(qreal(1.0), painter->pen().widthF());
        polyline = QwtClipper::clipPolygonF(canvasRect.adjusted(-pw, -pw, pw, pw), polyline, false);
    }
    // Drawn in short pieces (one long antialiased polyline is very slow to stroke), with the dash
    // pattern carried on from piece to piece so that dashed and dotted lines keep it.
    const int piece = 32;
    QPen pen = painter->pen();
    const QPen original = pen;
    const qreal unit = pen.widthF() > 0 ? pen.widthF() : 1.0;
    const bool patterned = pen.style() != Qt::SolidLine && pen.style() != Qt::NoPen;
    qreal offset = pen.dashOffset();
    if (polyline.size() == 1)
        painter->drawPolyline(polyline.constData(), 1);
    for (int i = 0; i + 1 < polyline.size(); i += piece) {
        const int n = std::min(piece + 1, int(polyline.size()) - i);
        if (patterned) {
            pen.setDashOffset(offset);
            painter->setPen(pen);
            for (int j = i; j < i + n - 1; ++j)
                offset += QLineF(polyline[j], polyline[j + 1]).length() / unit;
        }
        painter->drawPolyline(polyline.constData() + i, n);
    }
    painter->setPen(original);
}

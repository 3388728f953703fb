#include "graph.h"

Graph::Graph()
    : QwtPlotCurve(QString())
    , m_pen(QBrush(Qt::black), 3, Qt::SolidLine, Qt::RoundCap)
{
    setRenderHint(QwtPlotItem::RenderAntialiased, true);
    setPaintAttribute(QwtPlotCurve::ClipPolygons, true);
}

Graph::~Graph() = default;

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

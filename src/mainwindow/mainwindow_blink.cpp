// Blinking an entity's items: its curves on the line graph, its bars on the histogram, its
// sector on the pie chart. The window keeps working meanwhile; a step never touches an item
// that a later request has replaced.

#include "mainwindow.h"

#include "graph.h"
#include "histogram.h"
#include "piemarker.h"
#include "plotpiechart.h"
#include "plotvisitors.h"
#include "tabwidget.h"

#include <QElapsedTimer>

namespace {

constexpr int BlinkDuration = 1375;
constexpr int BlinkStep = 125;

// Lets events run until `ms` have passed since `start`.
void waitStep(const QElapsedTimer &start, int ms)
{
    const qint64 left = ms - start.elapsed();
    if (left > 0)
        MainWindow::letEventsRun(int(left));
}

QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

} // namespace

void MainWindow::flickerGraph(EntityInfo &entity)
{
    if (m_tabWidget->currentWidget() != m_graphPage)
        return;
    QList<Graph *> curves;
    for (Qt::PenStyle style : {Qt::SolidLine, Qt::DashLine, Qt::DotLine}) {
        for (Graph *g : m_plotGraph->graphs()) {
            if (g->name() == entity.id() && g->style() == style)
                curves << g;
        }
    }
    const quint64 request = m_graphRequest;
    // Still on the plot and from the same request: a new curve may sit at a freed address.
    const auto alive = [&](Graph *g) { return request == m_graphRequest && m_plotGraph->graphs().contains(g); };
    QElapsedTimer clock;
    clock.start();
    int alpha = 0;
    while (clock.elapsed() < BlinkDuration) {
        QElapsedTimer step;
        step.start();
        for (Graph *g : qAsConst(curves)) {
            if (alive(g))
                g->setColor(withAlpha(g->color(), alpha));
        }
        m_plotGraph->replot();
        alpha = (alpha + 64) % 256;
        waitStep(step, BlinkStep);
    }
    for (Graph *g : qAsConst(curves)) {
        if (alive(g))
            g->setColor(withAlpha(g->color(), 255));
    }
    m_plotGraph->replot();
}

void MainWindow::flickerHistogram(EntityInfo &entity)
{
    if (m_tabWidget->currentWidget() != m_histogramPage)
        return;
    QList<Histogram *> bars;
    for (Qt::PenStyle style : {Qt::SolidLine, Qt::DashLine, Qt::DotLine}) {
        if (Histogram *h = m_plotHistogram->histogram(entity.id(), style))
            bars << h;
    }
    const quint64 request = m_histogramRequest;
    const auto alive = [&](Histogram *h) {
        return request == m_histogramRequest && m_plotHistogram->histograms().contains(h);
    };
    QElapsedTimer clock;
    clock.start();
    int alpha = 0;
    while (clock.elapsed() < BlinkDuration) {
        QElapsedTimer step;
        step.start();
        for (Histogram *h : qAsConst(bars)) {
            if (alive(h))
                h->setColor(withAlpha(h->color(), alpha));
        }
        m_plotHistogram->replot();
        alpha = (alpha + 64) % 256;
        waitStep(step, BlinkStep);
    }
    // Bars are drawn half transparent.
    for (Histogram *h : qAsConst(bars)) {
        if (alive(h))
            h->setColor(withAlpha(h->color(), 180));
    }
    m_plotHistogram->replot();
}

void MainWindow::flickerPieChart(EntityInfo &entity)
{
    PieMarker *sector = m_plotPieChart->pie(entity.id());
    if (!sector)
        return;
    const quint64 request = m_pieRequest;
    const auto alive = [&] { return request == m_pieRequest && m_plotPieChart->pies().contains(sector); };
    QElapsedTimer clock;
    clock.start();
    int alpha = 64;
    while (clock.elapsed() < BlinkDuration) {
        QElapsedTimer step;
        step.start();
        if (alive())
            sector->setColor(withAlpha(sector->color(), alpha));
        m_plotPieChart->replot();
        alpha += 64;
        if (alpha >= 256)
            alpha = 64;
        waitStep(step, BlinkStep - 1);
    }
    if (alive())
        sector->setColor(withAlpha(sector->color(), 255));
    m_plotPieChart->replot();
}

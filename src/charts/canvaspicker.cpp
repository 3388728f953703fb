/*
 * Finds the plot item under the pointer on a plot's canvas. The constructor installs the picker as
 * the canvas's event filter with mouse tracking on; eventFilter sends presses to fixate, moves to
 * select and left double clicks to mouseDblClicked. select and fixate walk the plot's items,
 * testing curves, Histogram bars and PieMarker sectors. For curves and bars the closest distance
 * found so far carries across items, so a later item counts only if it is nearer. select reports
 * curve and bar hovering only when the single m_hovering flag changes, and fixate reports the
 * first curve or bar within reach and stops.
 */
#include "canvaspicker.h"

#include "histogram.h"
#include "piemarker.h"

#include <QMouseEvent>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>

CanvasPicker::CanvasPicker(QwtPlot *plot)
    : QObject(plot)
{
    QWidget *canvas = plot->canvas();
    canvas->installEventFilter(this);
    canvas->setFocusPolicy(Qt::StrongFocus);
    canvas->setCursor(Qt::ArrowCursor);
    // Hovering reports moves without a pressed button.
    canvas->setMouseTracking(true);
    if (auto *plotCanvas = qobject_cast<QwtPlotCanvas *>(canvas))
        plotCanvas->setFocusIndicator(QwtPlotCanvas::ItemFocusIndicator);
    canvas->setFocus();
}

QwtPlot *CanvasPicker::plot()
{
    return qobject_cast<QwtPlot *>(parent());
}

const QwtPlot *CanvasPicker::plot() const
{
    return qobject_cast<const QwtPlot *>(parent());
}

double CanvasPicker::histogramRadius()
{
    const int slotCount = 2 * histogramCount;
    // With no histograms the radius is 0, so no bar can be hit; e.g. a width of 40 and 2
    // histograms give 4 slots and a radius of 10.
    return slotCount > 0 ? double(histogramColumnWidth / slotCount) : 0.0;
}

bool CanvasPicker::eventFilter(QObject *watched, QEvent *event)
{
    QwtPlot *p = plot();
    // Events of other objects pass through; press, double click and move return true, so the
    // canvas itself never receives them.
    if (!p || watched != p->canvas())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        fixate(static_cast<QMouseEvent *>(event)->pos());
        return true;
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            emit mouseDblClicked();
        return true;
    case QEvent::MouseMove:
        select(static_cast<QMouseEvent *>(event)->pos());
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

void CanvasPicker::select(const QPoint &pos)
{
    // The start distance is far beyond any pixel distance; bestDist, bestIndex and the best items
    // persist across the loop, so each hover check after an item judges the best hit found so far,
    // which may belong to an earlier item.
    double bestDist = 1e11;
    int bestIndex = -1;
    QwtPlotCurve *bestCurve = nullptr;
    Histogram *bestHist = nullptr;

    // Signals may change the item list (tips, replots); walk a copy.
    const QwtPlotItemList items = plot()->itemList();
    for (QwtPlotItem *item : items) {
        const int rtti = item->rtti();
        if (rtti == QwtPlotItem::Rtti_PlotCurve) {
            auto *curve = static_cast<QwtPlotCurve *>(item);
            double d = 1e11;
            const int idx = curve->closestPoint(pos, &d);
            // Hidden curves are measured but never become the best hit.
            if (idx >= 0 && d < bestDist && curve->isVisible()) {
                bestDist = d;
                bestIndex = idx;
                bestCurve = curve;
            }
            // Only a change of m_hovering emits, so moving within the radius sends no repeated
            // entering signal; the leaving signal may carry a null curve and index -1 when nothing
            // was near.
            if (bestCurve && bestDist < CurveRadius) {
                if (!m_hovering) {
                    m_hovering = true;
                    emit selected(pos, bestIndex, bestCurve, true);
                }
            } else if (m_hovering) {
                m_hovering = false;
                emit selected(pos, bestIndex, bestCurve, false);
            }
        } else if (rtti == QwtPlotItem::Rtti_PlotHistogram) {
            auto *hist = dynamic_cast<Histogram *>(item);
            if (!hist)
                continue;
            double d = 1e11;
            const int idx = hist->closestPoint(pos, &d);
            if (idx >= 0 && d < bestDist && hist->isVisible()) {
                bestDist = d;
                bestIndex = idx;
                bestHist = hist;
            }
            if (bestHist && bestDist < histogramRadius()) {
                if (!m_hovering) {
                    m_hovering = true;
                    emit selectedHistogram(pos, bestIndex, bestHist, true);
                }
            } else if (m_hovering) {
                m_hovering = false;
                emit selectedHistogram(pos, bestIndex, bestHist, false);
            }
        } else if (rtti == QwtPlotItem::Rtti_PlotUserItem) {
            auto *sector = dynamic_cast<PieMarker *>(item);
            if (!sector)
                continue;
            // The state starts at 2; only a miss that leaves it at 2 reports leaving. Sector
            // signals are sent on every move and do not touch m_hovering.
            int state = 2;
            if (sector->contains(pos, &state))
                emit selectedPlotItem(pos, 0, sector, true);
            else if (state == 2)
                emit selectedPlotItem(pos, 0, sector, false);
        }
    }
}

void CanvasPicker::fixate(const QPoint &pos)
{
    double bestDist = 1e11;
    int bestIndex = -1;
    QwtPlotCurve *bestCurve = nullptr;
    Histogram *bestHist = nullptr;

    const QwtPlotItemList items = plot()->itemList();
    for (QwtPlotItem *item : items) {
        const int rtti = item->rtti();
        if (rtti == QwtPlotItem::Rtti_PlotCurve) {
            auto *curve = static_cast<QwtPlotCurve *>(item);
            double d = 1e11;
            const int idx = curve->closestPoint(pos, &d);
            if (idx >= 0 && d < bestDist && curve->isVisible()) {
                bestDist = d;
                bestIndex = idx;
                bestCurve = curve;
            }
            // The first curve within the radius ends the search, so later items are not examined
            // even if nearer.
            if (bestCurve && bestDist < CurveRadius) {
                emit fixated(pos, bestIndex, bestCurve);
                return;
            }
        } else if (rtti == QwtPlotItem::Rtti_PlotHistogram) {
            auto *hist = dynamic_cast<Histogram *>(item);
            if (!hist)
                continue;
            double d = 1e11;
            const int idx = hist->closestPoint(pos, &d);
            if (idx >= 0 && d < bestDist && hist->isVisible()) {
                bestDist = d;
                bestIndex = idx;
                bestHist = hist;
            }
            if (bestHist && bestDist < histogramRadius()) {
                emit fixated(pos, bestIndex, bestHist);
                return;
            }
        } else if (rtti == QwtPlotItem::Rtti_PlotUserItem) {
            auto *sector = dynamic_cast<PieMarker *>(item);
            if (!sector)
                continue;
            int state = 2;
            // Sectors do not end the loop, so every sector containing the point is reported.
            if (sector->contains(pos, &state))
                emit fixated(pos, 0, static_cast<QwtPlotItem *>(sector));
        }
    }
}

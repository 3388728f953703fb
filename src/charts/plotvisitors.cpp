/*
 * Draws time series on a QwtPlot either as curves or as grouped histogram bars, with dashed
 * vertical block markers per series name. Items live in m_graphList, m_pointList, m_histogramList
 * and m_blockMarkers. Clears take these lists over and delete their items while letting events run
 * in slices, and m_clearCount lets any loop that let events run notice a clear and stop. Clicking
 * an x-axis label zooms one date format finer by emitting scaleClicked, after pushing the old
 * range on m_zoomStack for the back button or a right click. Histogram axes are cut until bars
 * reach 7 pixels, which enables panning, and pinned value tips are dropped on every layout change.
 */
#include "plotvisitors.h"

#include "canvaspicker.h"
#include "graph.h"
#include "histogram.h"
#include "plotpanner.h"
#include "plottipwidget.h"
#include "scalepicker.h"
#include "timescaledraw.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <qwt_plot_canvas.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>

#include <algorithm>
#include <cmath>

namespace {

// Milliseconds of work between two event runs inside the long delete and marker loops.
constexpr int EventSliceMs = 30;

// Run-time type of the items a plot mode shows.
int itemRtti(int plotMode)
{
    // Any mode other than curves or histograms gives -1, which matches no item, so updateAxisScale
    // falls back to the default 0 to 20 range.
    switch (plotMode) {
    case PlotVisitors::CurveMode: return QwtPlotItem::Rtti_PlotCurve;
    case PlotVisitors::HistogramMode: return QwtPlotItem::Rtti_PlotHistogram;
    default: return -1;
    }
}

int truncated(double v)
{
    // Truncates toward zero and clamps into int range: -3.7 gives -3, 1e12 gives 2147483647, and
    // NaN or infinity gives 0.
    if (!std::isfinite(v))
        return 0;
    return int(std::max(-2147483647.0, std::min(2147483647.0, std::trunc(v))));
}

QPen blockPen(const QColor &color)
{
    // Block markers are 2-pixel dashed lines in the series colour; setColorGraph rebuilds them
    // through this too.
    return QPen(QBrush(color, Qt::SolidPattern), 2.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
}

Qt::PenStyle penStyleOfLine(int line)
{
    // Line numbers 1 to 3 match the pen styles that lineName labels; any other number gives NoPen,
    // which detachGraph treats as nothing to remove.
    switch (line) {
    case 1: return Qt::SolidLine;
    case 2: return Qt::DashLine;
    case 3: return Qt::DotLine;
    default: return Qt::NoPen;
    }
}

} // namespace

void PlotVisitors::deleteItem(QwtPlotItem *item, bool quiet)
{
    // Taking an item off announces that its legend entry is gone, and the plot answers by
    // walking all its items; when no legend listens the announcement is left out, so that
    // removing many items does not grow with their square.
    const QSignalBlocker blocker(quiet ? this : nullptr);
    // With quiet false the blocker holds no object and blocks nothing; when quiet, signals stay
    // blocked only until this function returns.
    item->detach();
    delete item;
}

bool PlotVisitors::legendListening() const
{
    // A legend counts as listening even if no item asks for one.
    if (legend())
        return true;
    const QwtPlotItemList items = itemList();
    return std::any_of(items.cbegin(), items.cend(), [](const QwtPlotItem *item) {
        return item->testItemInterest(QwtPlotItem::LegendInterest);
    });
}

class PlotVisitors::EventSlices
{
public:
    EventSlices() { m_clock.start(); }
    // Lets events run on the first call and then whenever a slice has passed.
    void next()
    {
        // The first call always lets events run, so a long clear reacts at once; after that events
        // run only once 30 ms have passed.
        if (m_first || m_clock.elapsed() >= EventSliceMs) {
            m_first = false;
            QCoreApplication::processEvents();
            m_clock.restart();
        }
    }

private:
    QElapsedTimer m_clock;
    bool m_first = true;
};

PlotVisitors::PlotVisitors(QWidget *parent)
    : QwtPlot(parent)
{
    // The timer drives the blinking of the forward arrow in showArrowF.
    m_arrowTimer = new QTimer(this);
    connect(m_arrowTimer, &QTimer::timeout, this, &PlotVisitors::showArrowF);

    // Axis fonts copy the parent's font, or this widget's when there is no parent, at 10 points.
    QFont axisFont = parent ? parent->font() : font();
    axisFont.setPointSize(10);
    axisFont.setWeight(QFont::Normal);
    setAxisFont(xBottom, axisFont);
    setAxisFont(yLeft, axisFont);

    m_timeScaleDraw = new TimeScaleDraw(QDateTime(QDate::currentDate(), QTime(0, 0)));
    setAxisScaleDraw(xBottom, m_timeScaleDraw);
    setAxisScaleDraw(yLeft, new YLeftScaleDraw);
    setAxisLabelRotation(xBottom, -90.0);
    setAxisLabelAlignment(xBottom, Qt::AlignLeft | Qt::AlignHCenter);

    QWidget *c = canvas();
    QPalette palette = c->palette();
    palette.setBrush(QPalette::Window, QBrush(Qt::white));
    c->setPalette(palette);
    c->setMouseTracking(true);
    if (auto *plotCanvas = qobject_cast<QwtPlotCanvas *>(c))
        plotCanvas->setPaintAttribute(QwtPlotCanvas::Opaque, true);
    c->setCursor(Qt::ArrowCursor);

    // Both buttons are children of the canvas so they sit over the plot area; back steps through
    // the zoom history.
    m_backButton = new QPushButton(QIcon(QStringLiteral(":images/back_plot.png")), QString(), c);
    m_backButton->setFlat(true);
    m_backButton->setIconSize(QSize(32, 32));
    m_backButton->setToolTip(tr("Назад"));
    connect(m_backButton, &QPushButton::clicked, this, &PlotVisitors::slotPop);

    m_forwardButton = new QPushButton(QIcon(QStringLiteral(":images/forward_plot.png")), QString(), c);
    m_forwardButton->setFlat(true);
    m_forwardButton->setIconSize(QSize(32, 32));
    m_forwardButton->setToolTip(tr("Перетащите график мышью вправо"));
    // The forward arrow stays hidden until showArrowForward blinks it.
    m_forwardButton->hide();

    setAxisAutoScale(xBottom, true);
    setAxisAutoScale(yLeft, true);

    m_scalePicker = new ScalePicker(this);
    connect(m_scalePicker, &ScalePicker::clicked, this, &PlotVisitors::slotIntervalChanged);
    connect(m_scalePicker, &ScalePicker::back, this, &PlotVisitors::slotPop);
    connect(m_scalePicker, &ScalePicker::mouseMove, this, &PlotVisitors::slotShowLineInterval);
    connect(m_scalePicker, &ScalePicker::mouseLeave, this, &PlotVisitors::slotHideLineInterval);

    // Two separate tips: one for the axis reading beside the pointer and one for the hovered
    // value.
    m_intervalTip = new PlotTipWidget(this);
    m_intervalTip->layout()->setContentsMargins(2, 2, 2, 2);
    m_intervalTip->hide();
    m_valueTip = new PlotTipWidget(this);
    m_valueTip->layout()->setContentsMargins(3, 3, 3, 3);

    m_canvasPicker = new CanvasPicker(this);
    connect(m_canvasPicker, &CanvasPicker::selected, this,
            QOverload<QPoint, int, QwtPlotCurve *, bool>::of(&PlotVisitors::slotShowTip));
    connect(m_canvasPicker, &CanvasPicker::selectedHistogram, this,
            QOverload<QPoint, int, Histogram *, bool>::of(&PlotVisitors::slotShowTip));
    connect(m_canvasPicker, QOverload<QPoint, int, QwtPlotCurve *>::of(&CanvasPicker::fixated), this,
            QOverload<QPoint, int, QwtPlotCurve *>::of(&PlotVisitors::slotFixatedTip));
    connect(m_canvasPicker, QOverload<QPoint, int, Histogram *>::of(&CanvasPicker::fixated), this,
            QOverload<QPoint, int, Histogram *>::of(&PlotVisitors::slotFixatedTip));

    m_panner = new PlotPanner(c);
    // Panning stays off until a histogram fit cuts the axis.
    m_panner->setEnabled(false);

    replot();
}

PlotVisitors::~PlotVisitors()
{
    // The window around the plot is being torn down: no events run here.
    ++m_clearCount;
    // Lists are taken over before deleting, so the members never hold deleted items.
    const QList<Graph *> graphs = std::exchange(m_graphList, {});
    const QList<Graph *> points = std::exchange(m_pointList, {});
    const QList<Histogram *> bars = std::exchange(m_histogramList, {});
    const QList<QwtPlotMarker *> markers = std::exchange(m_blockMarkers, {});
    // Whether a legend listens is decided once, before any item goes.
    const bool quiet = !legendListening();
    for (Graph *g : graphs)
        deleteItem(g, quiet);
    for (Graph *g : points)
        deleteItem(g, quiet);
    for (Histogram *h : bars)
        deleteItem(h, quiet);
    for (QwtPlotMarker *m : markers)
        deleteItem(m, quiet);
    const QList<PlotTipWidget *> tips = std::exchange(m_pinnedTips, {});
    qDeleteAll(tips);
    delete std::exchange(m_intervalMarker, nullptr);
}

// Both gradient points share x = width, so the colour fades only from top to bottom; the size is
// read at call time, so later resizes need a new call, which replotNow makes.
void PlotVisitors::setCanvasGradient(const QColor &color)
{
    QWidget *c = canvas();
    const QRect r = c->contentsRect();
    QLinearGradient gradient(r.width(), 0, r.width(), r.height());
    gradient.setColorAt(0.0, color);
    gradient.setColorAt(1.0, Qt::white);
    QPalette palette = c->palette();
    palette.setBrush(QPalette::Window, QBrush(gradient));
    c->setPalette(palette);
}

void PlotVisitors::setDateRange(const QDateTime &from, const QDateTime &to)
{
    // The bottom axis counts periods from 0: n is the index of the last period.
    const auto f = m_timeScaleDraw->dateFormat();
    int n;
    if (!DataBaseConnector::isValidDateFormat(f) || !from.date().isValid() || !to.date().isValid()) {
        // No step to count with: one period.
        n = 0;
    } else {
        // Wall-clock periods, as the axis labels and the series count them.
        n = DataBaseConnector::periodCount(f, QDateTime(from.date(), from.time(), Qt::UTC),
                                           QDateTime(to.date(), to.time(), Qt::UTC))
            - 1;
    }
    // Example: a range of 24 periods gives n = 23, so curves end at 23.1 while histograms end at
    // 24.1, leaving room for the last bar's width after its position.
    m_xMax = m_plotMode == HistogramMode ? n + 1.1 : n + 0.1;
    m_xMin = 0.0;
    setAxisScale(xBottom, m_xMin, m_xMax, 1.0);
    replot();
}

void PlotVisitors::clearGraph()
{
    // Counts as a clear, so a showBlocks or histogram fit paused inside processEvents stops
    // instead of working on items that are gone.
    ++m_clearCount;
    // Taken over first: a request that runs while events are let through fills the lists anew.
    const QList<Graph *> graphs = std::exchange(m_graphList, {});
    const QList<Graph *> points = std::exchange(m_pointList, {});
    const QList<QwtPlotMarker *> markers = std::exchange(m_blockMarkers, {});
    // Histograms are not touched by this clear.
    const bool quiet = !legendListening();
    EventSlices slices;
    for (Graph *g : graphs) {
        slices.next();
        deleteItem(g, quiet);
    }
    for (Graph *g : points) {
        slices.next();
        deleteItem(g, quiet);
    }
    for (QwtPlotMarker *m : markers) {
        slices.next();
        deleteItem(m, quiet);
    }
    // Pinned tips point at the deleted curves, so they go too.
    removePinnedTips();
}

void PlotVisitors::clearHistogram()
{
    const quint64 clears = ++m_clearCount;
    const QList<Histogram *> bars = std::exchange(m_histogramList, {});
    // Counters are reset before events run, so a bar added meanwhile is numbered from the start.
    histogramCount = 1;
    m_histogramIndex = -1;
    EventSlices slices;
    // Bars are detached and deleted directly here, without the signal blocking of deleteItem.
    for (Histogram *h : bars) {
        slices.next();
        h->detach();
        delete h;
    }
    if (clears == m_clearCount) {
        // No new request ran meanwhile: the counters start afresh.
        histogramCount = 1;
        m_histogramIndex = -1;
    }
    removePinnedTips();
    replot();
}

void PlotVisitors::removePinnedTips()
{
    const QList<PlotTipWidget *> tips = std::exchange(m_pinnedTips, {});
    for (PlotTipWidget *tip : tips) {
        tip->hide();
        delete tip;
    }
}

// ---- Curves ----------------------------------------------------------------------------------

void PlotVisitors::setCurveSymbol(Graph *curve, const QColor &color)
{
    // Each value dot is a 7×7 ellipse outlined in the series colour.
    auto *symbol = new QwtSymbol(QwtSymbol::Ellipse);
    symbol->setSize(7, 7);
    symbol->setPen(QPen(color));
    // The fill keeps the brush style of the curve's pen with the new colour; a pen without a brush
    // still gives a solid dot.
    QBrush brush = curve->pen().brush();
    brush.setColor(color);
    if (brush.style() == Qt::NoBrush)
        brush.setStyle(Qt::SolidPattern);
    symbol->setBrush(brush);
    curve->setSymbol(symbol);
    curve->setColor(color);
}

void PlotVisitors::showGraph(const QString &name, const QString &title, const QColor &color,
                             const QVector<double> &x, const QVector<double> &y, Qt::PenStyle style)
{
    // A series without values adds nothing and leaves pinned tips and the plot as they were.
    if (y.isEmpty())
        return;
    // Only the first n pairs are drawn when x and y differ in length; setXData and setYData still
    // keep the full vectors.
    const int n = std::min(x.size(), y.size());
    QColor c = color;
    // Curves are always opaque, whatever alpha the caller passed.
    c.setAlpha(255);

    auto *g = new Graph;
    g->setTitle(title);
    g->setName(name);
    g->setColor(c);
    g->setStyle(style);
    g->setYData(y);
    g->setXData(x);

    // Without interpolation, or with two points or fewer, the curve itself carries the dots and
    // its straight line.
    if (!m_interpolated || n <= 2) {
        setCurveSymbol(g, c);
        g->setSamples(x.mid(0, n), y.mid(0, n));
    } else {
        // The values are drawn by a curve of their own that carries only the dots, attached
        // before the smooth curve, which carries no symbol and keeps the y of its samples alone:
        // the dots cost the values, not an item each.
        auto *dots = new Graph;
        setCurveSymbol(dots, c);
        dots->QwtPlotCurve::setStyle(QwtPlotCurve::NoCurve);
        // Every dot is drawn, also one on the pixel of the dot before it, as a dot item of its
        // own was: a second antialiased dot darkens the first one's edge.
        dots->setPaintAttribute(QwtPlotCurve::FilterPoints, false);
        dots->setSamples(x.mid(0, n), y.mid(0, n));
        dots->setName(name);
        dots->setTitle(title);
        dots->setStyle(style);
        dots->attach(this);
        m_pointList.append(dots);
        g->setData(new SplineSamples(x.mid(0, n), y.mid(0, n)));
    }
    m_graphList.append(g);
    // Block markers of this name, hidden by an earlier detachBlocks, show again with the curve.
    for (QwtPlotMarker *m : qAsConst(m_blockMarkers)) {
        if (m->title().text() == name)
            m->show();
    }
    g->attach(this);
    // A new curve can change the scale, so pinned tips are dropped rather than left at stale
    // positions.
    removePinnedTips();
    replot();
}

Graph *PlotVisitors::graph(QString graphName, Qt::PenStyle penStyle)
{
    for (Graph *g : qAsConst(m_graphList)) {
        // Name and pen style together identify a curve; the same name can have input, output and
        // average lines.
        if (g->name() == graphName && g->pen().style() == penStyle)
            return g;
    }
    return nullptr;
}

void PlotVisitors::setColorGraph(QString graphName, QColor color)
{
    for (QwtPlotMarker *m : qAsConst(m_blockMarkers)) {
        if (m->title().text() == graphName)
            m->setLinePen(blockPen(color));
    }
    // With interpolation the separate dot curves take the new colour in their symbols.
    if (m_interpolated) {
        for (Graph *p : qAsConst(m_pointList)) {
            if (p->name() == graphName)
                setCurveSymbol(p, color);
        }
    }
    for (Graph *g : qAsConst(m_graphList)) {
        if (g->name() != graphName)
            continue;
        g->setColor(color);
        // The curve's own symbol is recoloured only when it carries the dots itself, which matches
        // the choice in showGraph.
        if (!(m_interpolated && g->xData().size() > 2))
            setCurveSymbol(g, color);
    }
    replot();
}

void PlotVisitors::detachGraph(QString graphName, int line)
{
    const Qt::PenStyle style = penStyleOfLine(line);
    if (style == Qt::NoPen)
        return;
    // Both the curve and its dot curve match, since showGraph gives them the same name and style.
    const auto matches = [&](Graph *g) { return g->name() == graphName && g->pen().style() == style; };
    QList<Graph *> gone;
    // Items are first collected and taken out of the lists, then deleted, so no list is iterated
    // while items are deleted.
    for (QList<Graph *> *list : {&m_graphList, &m_pointList}) {
        for (auto it = list->begin(); it != list->end();) {
            if (matches(*it)) {
                gone.append(*it);
                it = list->erase(it);
            } else {
                ++it;
            }
        }
    }
    const bool quiet = !legendListening();
    for (Graph *g : qAsConst(gone))
        deleteItem(g, quiet);
    removePinnedTips();
    // Block markers are hidden only when no curve of that name is left; removing one line of a
    // name keeps the markers of its other lines.
    detachBlocks(graphName);
    replot();
    // Removal can rescale the plot, so with show-all on the labels are pinned again at the new
    // positions.
    if (m_showAllValues)
        showAllGraphValues();
}

void PlotVisitors::detachGraph(Graph *graph)
{
    if (!graph)
        return;
    const QString name = graph->name();
    const Qt::PenStyle style = graph->pen().style();
    QList<Graph *> gone;
    // The dot curves with the same name and style go first, as in the other detachGraph.
    for (auto it = m_pointList.begin(); it != m_pointList.end();) {
        if ((*it)->name() == name && (*it)->pen().style() == style) {
            gone.append(*it);
            it = m_pointList.erase(it);
        } else {
            ++it;
        }
    }
    const bool quiet = !legendListening();
    for (Graph *g : qAsConst(gone))
        deleteItem(g, quiet);
    // Only a curve of this plot is deleted here.
    const bool ours = m_graphList.removeAll(graph) > 0;
    removePinnedTips();
    // A pointer not in m_graphList is left alone; its dot curves with the same name and style are
    // still removed.
    if (ours)
        deleteItem(graph, quiet);
}

// ---- Bars ------------------------------------------------------------------------------------

void PlotVisitors::addHistogram(const QString &name, const QString &title, const QColor &color,
                                const QVector<double> &data, Qt::PenStyle penStyle)
{
    // Counters advance even for empty data, so an empty series still takes a column slot in the
    // group and the width fit.
    ++histogramCount;
    ++m_histogramIndex;
    if (!data.isEmpty()) {
        // The Histogram gets its column index at construction, numbered from 0 in order of adding.
        auto *h = new Histogram(m_histogramIndex);
        h->attach(this);
        h->setName(name);
        // Histogram's own title gets the caption, which the value tips show, while the plot item's
        // title gets the name.
        h->setTitle(title);
        h->QwtPlotItem::setTitle(name);
        QColor c = color;
        c.setAlpha(180);
        h->setColor(c);
        h->setPenStyle(penStyle);
        h->setValues(data);
        m_histogramList.append(h);
    }
    // Each new bar can narrow the columns, so the axis is fitted again with events allowed to run.
    fitHistogramAxis(true);
}

void PlotVisitors::fitHistogramAxis(bool letEventsRun)
{
    // Width of one bar in pixels: the axis length split over the span and over histogramCount bars
    // per period, e.g. 600 px, span 24.1 and count 3 give truncated(600 / 72.3) = 8.
    const auto subColumn = [](double length, double span) {
        return truncated(length / (span * std::max(1, histogramCount)));
    };
    // Panning is turned off first and comes back only if this fit cuts the axis.
    m_panner->setEnabled(false);

    double length = m_timeScaleDraw->length();
    double lower = axisScaleDiv(xBottom).lowerBound();
    double upper = axisScaleDiv(xBottom).upperBound();
    // The length the fit was made for: a plot that gets another size is fitted again.
    m_fitLength = length;
    // A plot not yet laid out has an axis without length: nothing to fit.
    if (length > 0 && upper - lower > 0) {
        int w = subColumn(length, upper - lower);
        double d = 0.0;
        bool fitted = true;
        // Example cut: length 300, span 24.1 and count 3 give w = 4. The estimate is k = ceil(8 ×
        // (24.1 − 14.29)) = 79, and widthAt(79) = truncated(300 / 42.675) = 7 while widthAt(78) =
        // 6. So d = 80 / 8 = 10, the axis ends at 14.1 and panning is enabled.
        if (w < 7) {
            if (letEventsRun) {
                const quint64 clears = m_clearCount;
                // A resize meanwhile does not fit again: this fit reads the new length below.
                m_fitting = true;
                // Running events lets a pending layout settle, which is why the length and bounds
                // are read again below.
                QCoreApplication::processEvents();
                m_fitting = false;
                if (clears != m_clearCount)
                    return; // the plot was cleared meanwhile: the fit belongs to the old bars
            }
            length = m_timeScaleDraw->length();
            m_fitLength = length;
            lower = axisScaleDiv(xBottom).lowerBound();
            upper = axisScaleDiv(xBottom).upperBound();
            const double span = upper - lower;
            if (length <= 0 || span <= 0) {
                fitted = false;
            } else {
                // The first step k of 1/8 period at which the sub-columns reach 7 pixels; the
                // axis is then cut by one more step. Steps never leave less than one bin.
                const int maxStep = truncated((span - 1.0) * 8.0);
                const auto widthAt = [&](int k) { return subColumn(length, span - k / 8.0); };
                // A span of 1.125 or less leaves no step to cut, and the axis stays as it is.
                if (maxStep < 1) {
                    fitted = false;
                } else {
                    // The starting guess is where length / (7 × count) equals the remaining span;
                    // the two loops correct the error that truncation adds to the guess.
                    int k = std::max(0, int(std::ceil(8.0 * (span - length / (7.0 * std::max(1, histogramCount))))));
                    k = std::min(k, maxStep);
                    while (k > 0 && widthAt(k - 1) >= 7)
                        --k;
                    while (k < maxStep && widthAt(k) < 7)
                        ++k;
                    if (k + 1 <= maxStep) {
                        w = widthAt(k);
                        d = (k + 1) / 8.0;
                    } else {
                        w = widthAt(maxStep);
                        d = maxStep / 8.0;
                    }
                }
            }
        }
        if (fitted) {
            // Panning is offered only when the cut brought bars to 7 or 8 pixels; a fit that
            // needed no cut leaves it off.
            if (w == 7 || w == 8)
                m_panner->setEnabled(true);
            setAxisScale(xBottom, lower, upper - d, 1.0);
        }
    }
    if (!m_panner->isEnabled())
        stopArrowForward(); // nothing is left to pan to: an arrow of an earlier fit goes
    replot();
    removePinnedTips();
}

void PlotVisitors::refitHistogramAxis()
{
    // Skipped while a fit is running, outside histogram mode, without bars, or when the axis
    // length equals the one the last fit used.
    if (m_fitting || m_plotMode != HistogramMode || m_histogramList.isEmpty()
        || m_timeScaleDraw->length() == m_fitLength)
        return;
    // The fit starts again from the whole requested range, laid out at the new size.
    setAxisScale(xBottom, m_xMin, m_xMax, 1.0);
    // Axes and layout are updated first so that the fit reads the length for the full range at the
    // current size.
    updateAxes();
    updateLayout();
    const bool wasCut = m_panner->isEnabled();
    fitHistogramAxis(false);
    // The arrow blinks only when this refit newly cut the axis, not when it was cut before.
    if (m_panner->isEnabled() && !wasCut)
        showArrowForward();
}

Histogram *PlotVisitors::histogram(QString histogramName, Qt::PenStyle penStyle)
{
    for (Histogram *h : qAsConst(m_histogramList)) {
        // Same name-and-style match as graph().
        if (h->name() == histogramName && h->pen().style() == penStyle)
            return h;
    }
    return nullptr;
}

void PlotVisitors::setColorHistogram(QString histogramName, QColor color)
{
    for (Histogram *h : qAsConst(m_histogramList)) {
        if (h->name() != histogramName)
            continue;
        // The pen style is read before setColor and set again afterwards, so the line kind that
        // histogram() matches on is kept.
        const Qt::PenStyle style = h->pen().style();
        h->setColor(color);
        h->setPenStyle(style);
    }
    replot();
}

void PlotVisitors::detachHistogram(QString histogramName)
{
    QList<Histogram *> gone;
    for (auto it = m_histogramList.begin(); it != m_histogramList.end();) {
        if ((*it)->name() == histogramName) {
            gone.append(*it);
            it = m_histogramList.erase(it);
        } else {
            ++it;
        }
    }
    // Only the matching bars are deleted; unknown names delete nothing but still renumber.
    qDeleteAll(gone);
    m_histogramIndex = -1;
    histogramCount = 1;
    // The remaining bars are renumbered in list order: with bars at 0, 1 and 2, removing the
    // middle one leaves indices 0 and 1 and histogramCount 3.
    for (Histogram *h : qAsConst(m_histogramList)) {
        ++histogramCount;
        ++m_histogramIndex;
        h->setIndex(m_histogramIndex);
    }
    removePinnedTips();
    replot();
    if (m_showAllValues)
        showAllHistogramValues();
}

// ---- Zoom history, arrows, replot -----------------------------------------------------------

void PlotVisitors::slotPush()
{
    // History is kept only once the window has been shown.
    if (!m_windowShown)
        return;
    // For histograms xMax is n + 1.1, so the last value is n + 0.1, the same as for curves.
    const double last = m_plotMode == HistogramMode ? m_xMax - 1.0 : m_xMax;
    // Three entries per step: start, end and date format; slotPop takes them off in reverse.
    m_zoomStack.push(QVariant(m_timeScaleDraw->dateTimeOfValue(m_xMin)));
    m_zoomStack.push(QVariant(m_timeScaleDraw->dateTimeOfValue(last)));
    m_zoomStack.push(QVariant(int(m_timeScaleDraw->dateFormat())));
}

void PlotVisitors::slotPop()
{
    // m_zoomReady stops a second pop from starting while the handler of scaleClicked still runs.
    if (!m_windowShown || !m_zoomReady)
        return;
    m_zoomReady = false;
    // Clicks on the back button are ignored while the previous range is being emitted.
    m_backButton->blockSignals(true);
    // With fewer than three entries there is nothing to go back to and nothing is emitted.
    if (m_zoomStack.size() >= 3) {
        const int period = m_zoomStack.pop().toInt();
        const QDateTime end = m_zoomStack.pop().toDateTime();
        const QDateTime start = m_zoomStack.pop().toDateTime();
        emit scaleClicked(DataBaseConnector::DateFormat(period), start, end);
    }
    m_zoomReady = true;
    m_backButton->blockSignals(false);
}

void PlotVisitors::mouseReleaseEvent(QMouseEvent *event)
{
    // A right-button release steps back like the back button; other buttons do nothing here.
    if (event->button() == Qt::RightButton)
        slotPop();
}

void PlotVisitors::showArrowForward()
{
    // The arrow blinks only when panning is on, i.e. when the axis was cut and there is more to
    // pan to.
    if (m_panner->isEnabled())
        m_arrowTimer->start(500);
}

void PlotVisitors::stopArrowForward()
{
    m_arrowTimer->stop();
    m_blinkCount = 0;
    m_forwardButton->hide();
}

void PlotVisitors::showArrowF()
{
    ++m_blinkCount;
    // Odd ticks show the arrow and even ticks hide it; at the sixth tick, after 3 seconds at 500
    // ms, it stops hidden, giving three blinks.
    m_forwardButton->setVisible(m_blinkCount % 2 == 1);
    if (m_blinkCount >= 6) {
        m_blinkCount = 0;
        m_arrowTimer->stop();
        m_forwardButton->hide();
    }
}

void PlotVisitors::updateAxisScale(int rtti)
{
    // Starting at 0 means items lying wholly below zero do not lower the scale.
    int max = 0;
    const QwtPlotItemList items = itemList();
    for (const QwtPlotItem *item : items) {
        if (item->rtti() != rtti)
            continue;
        const QRectF r = item->boundingRect();
        max = std::max(max, truncated(r.y() + r.height()));
    }
    // The top gets 20% headroom, e.g. a highest value of 50 gives 0 to 60; with no value above 0
    // the scale is 0 to 20.
    if (max != 0)
        setAxisScale(yLeft, 0.0, 1.2 * max);
    else
        setAxisScale(yLeft, 0.0, 20.0);
}

void PlotVisitors::holdReplots()
{
    m_replotGate.hold();
}

void PlotVisitors::releaseReplots()
{
    // A due replot is carried out by every release, also one inside another fill's hold: the
    // fill that ends reads the finished layout (its value labels) right afterwards.
    if (m_replotGate.release())
        replotNow();
}

void PlotVisitors::replot()
{
    // The drawing runs now only when the gate's pass() allows it; otherwise a release later
    // carries it out.
    if (m_replotGate.pass())
        replotNow();
}

void PlotVisitors::replotNow()
{
    setAxisMaxMinor(xBottom, 0);
    // Label caches are reset, so a changed date format or range never shows stale labels.
    m_timeScaleDraw->resetLabelCache();
    m_timeScaleDraw->clearCache();
    updateAxisScale(itemRtti(m_plotMode));
    setCanvasBackground(QBrush(Qt::white));
    // The pointing hand marks labels that can be clicked to zoom; ten-minute labels have no finer
    // format, as slotIntervalChanged confirms.
    if (QwtScaleWidget *axis = axisWidget(xBottom))
        axis->setCursor(m_timeScaleDraw->dateFormat() == DataBaseConnector::TenMinutes
                            ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setCanvasGradient(m_background);
    QwtPlot::replot();
    // The forward arrow is kept 100 px from the right edge after every size change.
    m_forwardButton->move(width() - 100, 0);
}

void PlotVisitors::resizeEvent(QResizeEvent *event)
{
    // Pinned tips are removed before the resize, since their pixel positions belong to the old
    // size; with show-all on they are pinned again after the refit.
    removePinnedTips();
    QwtPlot::resizeEvent(event);
    // Bars fitted at another size (for instance while the tab was never shown) are fitted
    // again for the size the plot has now.
    refitHistogramAxis();
    if (m_showAllValues) {
        showAllGraphValues();
        showAllHistogramValues();
    }
}

void PlotVisitors::showEvent(QShowEvent *event)
{
    QwtPlot::showEvent(event);
    // A plot fitted while hidden may have had another axis length, so the fit is checked again on
    // show.
    refitHistogramAxis();
}

// ---- Value tips ------------------------------------------------------------------------------

QString PlotVisitors::lineName(Qt::PenStyle style)
{
    switch (style) {
    case Qt::SolidLine: return tr("Вход");
    case Qt::DashLine: return tr("Выход");
    case Qt::DotLine: return tr("Среднее");
    default: return QString();
    }
}

QPoint PlotVisitors::tipPoint(const QPoint &canvasPos) const
{
    return canvas()->pos() + canvasPos;
}

QRect PlotVisitors::tipRect() const
{
    return canvas()->geometry();
}

bool PlotVisitors::generateTitleMsgString(QString *title, QString *msg, int idx, QwtPlotCurve *curve)
{
    // A null curve or an index outside its samples gives false and leaves the strings unchanged.
    if (!curve || idx < 0 || idx >= int(curve->dataSize()))
        return false;
    const QPointF s = curve->sample(idx);
    const int value = truncated(s.y());
    // Halves round down: only a fraction above 0.5 goes to the next period.
    const double x = s.x();
    // Example: x = 3.5 gives period 3, while x = 3.6 gives 4.
    const int period = truncated(x) + (x - std::trunc(x) > 0.5 ? 1 : 0);
    if (title) {
        const auto *g = dynamic_cast<const Graph *>(curve);
        // A Graph shows its caption title; any other curve shows its plot-item title.
        const QString caption = g ? g->title() : curve->title().text();
        *title = QStringLiteral("%1. %2. %3").arg(caption, lineName(curve->pen().style())).arg(value);
        if (msg)
            *msg = m_timeScaleDraw->dateText(period);
    } else if (msg) {
        *msg = QString::number(value);
    }
    return true;
}

bool PlotVisitors::generateTitleMsgString(QString *title, QString *msg, int idx, Histogram *histogram)
{
    if (!histogram || histogram->dataSize() == 0 || idx < 0 || idx >= int(histogram->dataSize()))
        return false;
    const int value = truncated(histogram->sample(idx).value);
    if (title) {
        *title = QStringLiteral("%1. %2. %3")
                     .arg(histogram->title(), lineName(histogram->pen().style()))
                     .arg(value);
        if (msg)
            *msg = m_timeScaleDraw->dateText(idx);
    } else if (msg) {
        *msg = QString::number(value);
    }
    return true;
}

bool PlotVisitors::isDotCurve(const QwtPlotCurve *curve) const
{
    return std::any_of(m_pointList.cbegin(), m_pointList.cend(),
                       [curve](const Graph *p) { return static_cast<const QwtPlotCurve *>(p) == curve; });
}

bool PlotVisitors::answersAt(const QwtPlotCurve *curve, int idx) const
{
    // With interpolation, a curve that is not a dot curve answers only at index 0 or below; dot
    // curves answer at any index, and so does every curve without interpolation.
    return !m_interpolated || idx <= 0 || isDotCurve(curve);
}

void PlotVisitors::slotShowTip(QPoint pos, int idx, QwtPlotCurve *curve, bool selected)
{
    if (!answersAt(curve, idx))
        return;
    if (selected) {
        // A pinned tip on the hovered point is hidden, so the value does not show twice.
        for (PlotTipWidget *tip : qAsConst(m_pinnedTips)) {
            if (tip->isFixTip() && tip->fixCurvePtr() == curve && tip->fixIndex() == idx) {
                tip->hide();
                break;
            }
        }
        QString title, msg;
        if (generateTitleMsgString(&title, &msg, idx, curve))
            m_valueTip->showTip(title, msg, tipPoint(pos), tipRect(), curve->pen().color(), Qt::black, 0, false);
    } else {
        // A label hidden while a point was hovered shows again, whichever point the picker
        // reports on leaving.
        m_valueTip->hide();
        for (PlotTipWidget *tip : qAsConst(m_pinnedTips)) {
            if (tip->isFixTip())
                tip->show();
        }
    }
}

void PlotVisitors::slotShowTip(QPoint pos, int idx, Histogram *histogram, bool selected)
{
    if (selected) {
        for (PlotTipWidget *tip : qAsConst(m_pinnedTips)) {
            if (tip->isFixTip() && tip->fixHistogramPtr() == histogram && tip->fixIndex() == idx) {
                tip->hide();
                break;
            }
        }
        QString title, msg;
        if (generateTitleMsgString(&title, &msg, idx, histogram))
            m_valueTip->showTip(title, msg, tipPoint(pos), tipRect(), histogram->color(), Qt::black, 0, false);
    } else {
        m_valueTip->hide();
        // Leaving a bar shows every pinned tip, whether or not it is flagged as pinned.
        for (PlotTipWidget *tip : qAsConst(m_pinnedTips))
            tip->show();
    }
}

void PlotVisitors::pinTip(const QPoint &pos, const QString &msg, const QColor &color)
{
    // The hover tip is hidden so it does not cover the pinned one.
    m_valueTip->hide();
    auto *tip = new PlotTipWidget(this);
    tip->layout()->setContentsMargins(3, 3, 3, 3);
    tip->showTip(QString(), msg, tipPoint(pos), tipRect(), color, Qt::black, 0, false);
    // The caller takes the new tip from the end of the list to record what it is pinned to.
    m_pinnedTips.append(tip);
}

void PlotVisitors::slotFixatedTip(QPoint pos, int idx, QwtPlotCurve *curve)
{
    if (!answersAt(curve, idx))
        return;
    // A point that already has a pinned tip gets no second one.
    for (PlotTipWidget *tip : qAsConst(m_pinnedTips)) {
        if (tip->isFixTip() && tip->fixCurvePtr() == curve && tip->fixIndex() == idx)
            return;
    }
    QString msg;
    if (!generateTitleMsgString(nullptr, &msg, idx, curve))
        return;
    pinTip(pos, msg, curve->pen().color());
    m_pinnedTips.last()->setFixTip(true, curve, idx);
}

void PlotVisitors::slotFixatedTip(QPoint pos, int idx, Histogram *histogram)
{
    for (PlotTipWidget *tip : qAsConst(m_pinnedTips)) {
        if (tip->isFixTip() && tip->fixHistogramPtr() == histogram && tip->fixIndex() == idx)
            return;
    }
    QString msg;
    if (!generateTitleMsgString(nullptr, &msg, idx, histogram))
        return;
    pinTip(pos, msg, histogram->pen().color());
    m_pinnedTips.last()->setFixTip(true, histogram, idx);
}

void PlotVisitors::showAllGraphValues()
{
    if (!m_showAllValues)
        return;
    const QwtPlotItemList items = itemList();
    for (QwtPlotItem *item : items) {
        if (item->rtti() != QwtPlotItem::Rtti_PlotCurve)
            continue;
        auto *curve = static_cast<QwtPlotCurve *>(item);
        // Curves that answer at every index get a tip per sample; a smooth curve without its own
        // dots gets at most one, for index 0.
        const int count = answersAt(curve, 1) ? int(curve->dataSize()) : std::min<int>(1, int(curve->dataSize()));
        for (int i = 0; i < count; ++i) {
            const QPointF s = curve->sample(i);
            // Sample coordinates are mapped to canvas pixels, the same space the picker reports.
            const QPoint p(truncated(transform(xBottom, s.x())), truncated(transform(yLeft, s.y())));
            slotFixatedTip(p, i, curve);
        }
    }
}

void PlotVisitors::showAllHistogramValues()
{
    if (!m_showAllValues)
        return;
    const QwtPlotItemList items = itemList();
    int j = 0;
    for (QwtPlotItem *item : items) {
        if (item->rtti() != QwtPlotItem::Rtti_PlotHistogram)
            continue;
        auto *h = dynamic_cast<Histogram *>(item);
        if (!h)
            continue;
        // Each bar in a period is shifted by its group position j times the slot width; with
        // histogramCount not above 0 there is no shift.
        const int slot = histogramCount > 0 ? histogramColumnWidth / histogramCount : 0;
        for (int i = 0; i < int(h->dataSize()); ++i) {
            const QPoint p(truncated(transform(xBottom, i) + j * slot),
                           truncated(transform(yLeft, h->sample(i).value)));
            slotFixatedTip(p, i, h);
        }
        ++j;
    }
}

void PlotVisitors::graphHideShowAllValues()
{
    removePinnedTips();
    // Each call flips the flag and removes the tips, so a second call leaves the plot without
    // value labels.
    m_showAllValues = !m_showAllValues;
    if (m_showAllValues)
        showAllGraphValues();
}

void PlotVisitors::histHideShowAllValues()
{
    removePinnedTips();
    m_showAllValues = !m_showAllValues;
    if (m_showAllValues)
        showAllHistogramValues();
}

// ---- Block markers, interval line, label zoom -----------------------------------------------

void PlotVisitors::showBlocks(QVector<double> data, QString name, int line, QColor color)
{
    // Off markers carry their label on the right of the line and on markers on the left.
    const bool off = line == DataBaseConnector::BlockOff;
    const QString text = off ? tr("Блок выкл.") : tr("Блок вкл.");
    const Qt::Alignment side = off ? Qt::AlignRight : Qt::AlignLeft;
    const quint64 clears = m_clearCount;
    EventSlices slices;
    for (int i = 0; i < data.size(); ++i) {
        slices.next();
        // Checked after every event run, so a clear during the loop ends it before any more
        // markers are added to the new contents.
        if (clears != m_clearCount)
            return; // cleared meanwhile: these markers belong to the old content
        // Zero entries mean no block; any other value gets a marker at that index.
        if (data[i] == 0.0)
            continue;
        // The series name is the marker title, which showGraph, setColorGraph and detachBlocks
        // match against.
        auto *marker = new QwtPlotMarker(name);
        marker->setLineStyle(QwtPlotMarker::VLine);
        marker->setLinePen(blockPen(color));
        marker->setXValue(i);
        marker->setYValue(0.0);
        marker->setLabel(QwtText(text));
        marker->setLabelOrientation(Qt::Vertical);
        marker->setLabelAlignment(Qt::AlignTop | side);
        marker->attach(this);
        m_blockMarkers.append(marker);
    }
    replot();
}

void PlotVisitors::detachBlocks(const QString &name)
{
    // Markers stay visible while any curve of this name remains.
    for (const Graph *g : qAsConst(m_graphList)) {
        if (g->name() == name)
            return;
    }
    for (QwtPlotMarker *m : qAsConst(m_blockMarkers)) {
        if (m->title().text() == name)
            m->hide();
    }
}

void PlotVisitors::deleteIntervalMarker()
{
    if (QwtPlotMarker *m = std::exchange(m_intervalMarker, nullptr)) {
        m->detach();
        delete m;
        // The plot is redrawn only when there was a line to remove.
        replot();
    }
}

void PlotVisitors::slotShowLineInterval(int axis, double value, QPoint pos)
{
    if (QwtScaleWidget *w = axisWidget(xBottom))
        w->setCursor(Qt::ArrowCursor);
    // Negative values and NaN both hide the line.
    if (!(value >= 0.0)) {
        slotHideLineInterval();
        return;
    }
    const QPen pen(QBrush(QColor(QStringLiteral("#888888")), Qt::SolidPattern), 1.0, Qt::SolidLine,
                   Qt::SquareCap, Qt::BevelJoin);
    if (axis == xBottom) {
        // f is the fraction of the value in thousandths; from 0.15 to 0.85 the pointer is between
        // labels and no line shows.
        const int f = truncated(std::fmod(std::trunc(value * 1000.0), 1000.0));
        if (f >= 150 && f <= 850) {
            slotHideLineInterval();
            return;
        }
        deleteIntervalMarker();
        // Near a label the line snaps to the nearest whole value: 4.9 gives f = 900 and a line at
        // 5, while 4.1 gives f = 100 and a line at 4.
        if (f > 500)
            value += 1.0;
        m_intervalMarker = new QwtPlotMarker;
        m_intervalMarker->setLineStyle(QwtPlotMarker::VLine);
        m_intervalMarker->setLinePen(pen);
        m_intervalMarker->setValue(std::trunc(value), 0.0);
        m_intervalMarker->attach(this);
        replot();
    } else if (axis == yLeft) {
        deleteIntervalMarker();
        m_intervalMarker = new QwtPlotMarker;
        m_intervalMarker->setLineStyle(QwtPlotMarker::HLine);
        m_intervalMarker->setLinePen(pen);
        m_intervalMarker->setValue(0.0, value);
        m_intervalMarker->attach(this);
        replot();
        // The label goes next to the pointer: pos is in the axis widget's coordinates.
        const QWidget *w = axisWidget(yLeft);
        slotShowScaleCounter(w ? w->mapTo(this, pos) : pos, truncated(value));
    }
}

void PlotVisitors::slotHideLineInterval()
{
    // The pointer is cleared before anything else, so a re-entrant call finds no marker to delete
    // twice.
    if (QwtPlotMarker *m = std::exchange(m_intervalMarker, nullptr)) {
        m->detach();
        replot();
        delete m;
    }
    m_intervalTip->hide();
}

void PlotVisitors::slotShowScaleCounter(QPoint pos, int idx)
{
    m_intervalTip->show();
    m_intervalTip->showTip(QString(), QString::number(idx), pos, tipRect(), QColor(QStringLiteral("#888888")),
                           Qt::black, 0, false);
}

QDateTime PlotVisitors::intervalOfValue(bool isEnd, int dateFormat, const QDateTime &dt)
{
    // An invalid date has no interval and gives an invalid QDateTime.
    if (!dt.date().isValid())
        return QDateTime();
    const QDate d = dt.date();
    // Bounds are read on the wall clock and given dt's time zone setting; a bound that the
    // clocks skip (00:00 of a day on which they jump at midnight) stays a wall-clock value, so
    // that the zoom covers the keys of the clicked interval from its 00:00 and no others.
    const auto bound = [&dt](const QDate &date, const QTime &time) {
        return DataBaseConnector::momentOrWallClock(QDateTime(date, time, Qt::UTC), dt);
    };
    switch (dateFormat) {
    case DataBaseConnector::TenMinutes: {
        if (!isEnd)
            return bound(d, QTime(dt.time().hour(), 10));
        // The end is the next full hour, e.g. a value in hour 23 ends at 00:00 of the next day,
        // since addSecs rolls the date.
        const QDateTime next = QDateTime(d, QTime(dt.time().hour(), 0), Qt::UTC).addSecs(3600);
        return bound(next.date(), next.time());
    }
    case DataBaseConnector::Hour:
        // An hour-format zoom covers the clicked day from 00:00 to its last hour, 23:00.
        return bound(d, isEnd ? QTime(23, 0) : QTime(0, 0));
    case DataBaseConnector::Day:
        // Day and month zooms end at 23:50 of the last day, the last ten-minute mark.
        return isEnd ? bound(QDate(d.year(), d.month(), d.daysInMonth()), QTime(23, 50))
                     : bound(QDate(d.year(), d.month(), 1), QTime(0, 0));
    case DataBaseConnector::Month:
        return isEnd ? bound(QDate(d.year(), 12, 31), QTime(23, 50)) : bound(QDate(d.year(), 1, 1), QTime(0, 0));
    default:
        // Formats with no bounds here give an invalid QDateTime.
        return QDateTime();
    }
}

void PlotVisitors::slotIntervalChanged(int axis, double i)
{
    int k;
    // Rounds to the nearest integer on both sides of zero: 2.5 gives 3, -0.3 gives 0 and -0.7
    // gives -1.
    if (i >= 0) {
        k = truncated(i + 0.5);
    } else {
        const int t = truncated(i - 1);
        k = truncated(i - t + 0.5) + t;
    }
    // A zoom already in progress makes further clicks do nothing.
    if (!m_zoomReady)
        return;
    m_zoomReady = false;
    // Picker signals are blocked so the replot and handlers below cannot start a second zoom.
    m_scalePicker->blockSignals(true);

    if (axis == xBottom) {
        const int f = truncated(std::fmod(std::trunc(i * 1000.0), 1000.0));
        if (!(f >= 150 && f <= 850)) {
            // The date is read under the current format, before setDateFormat changes how values
            // map to dates.
            const QDateTime dt = m_timeScaleDraw->dateTimeOfValue(k);
            int next = 0;
            switch (m_timeScaleDraw->dateFormat()) {
            // Each click zooms one format finer; ten-minute and other formats have no finer step
            // and do nothing.
            case DataBaseConnector::Year: next = DataBaseConnector::Month; break;
            case DataBaseConnector::Month: next = DataBaseConnector::Day; break;
            case DataBaseConnector::Day: next = DataBaseConnector::Hour; break;
            case DataBaseConnector::Hour: next = DataBaseConnector::TenMinutes; break;
            default: break;
            }
            if (next != 0 && dt.date().isValid()) {
                slotHideLineInterval();
                // The current range is pushed before the format changes, so the back button
                // restores it.
                slotPush();
                m_timeScaleDraw->setDateFormat(DataBaseConnector::DateFormat(next));
                const QDateTime end = intervalOfValue(true, next, dt);
                const QDateTime start = intervalOfValue(false, next, dt);
                // The end is computed before the start, but the two are independent; both come
                // from the finer format and the clicked date.
                emit scaleClicked(DataBaseConnector::DateFormat(next), start, end);
                replot();
            }
        }
    }

    m_zoomReady = true;
    m_scalePicker->blockSignals(false);
}

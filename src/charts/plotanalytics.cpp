/*
 * Line chart that compares the periods of one entity, built on QwtPlot. addGraph turns each value
 * list into a curve kept in m_graphs, and the attach, detach and colour slots act on every curve
 * that matches a name. Every change goes through replot, which ReplotGate may defer; the actual
 * replot clears the time scale caches, fits the y axis to the attached curves and repaints the
 * canvas gradient. A ScalePicker drives a guide line and a counter tip over the axes. A
 * CanvasPicker drives the hover tip and the fixed tips, and the fixed tips are dropped whenever
 * the curve set changes.
 */
#include "plotanalytics.h"

#include "akima.h"
#include "canvaspicker.h"
#include "databaseconnector.h"
#include "graph.h"
#include "plottipwidget.h"
#include "scalepicker.h"
#include "timescaledraw.h"

#include <QCoreApplication>
#include <QLayout>
#include <QLinearGradient>
#include <QLocale>

#include <qwt_plot_canvas.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_widget.h>

#include <algorithm>
#include <cmath>

namespace {

const QColor LineColor(QStringLiteral("#888888"));

// Truncates toward zero into int range and maps NaN and infinities to 0. For example, 59.9 gives
// 59 and 1e12 gives 2147483647.
int truncated(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::max(-2147483647.0, std::min(2147483647.0, std::trunc(v))));
}

} // namespace

PlotAnalytics::PlotAnalytics(QWidget *parent)
    : QwtPlot(parent)
    , m_backgroundColor(99, 137, 174)
{
    QFont titleFont = font();
    // Weights 75 and 50 are Qt's bold and normal.
    titleFont.setWeight(75);
    titleFont.setPointSize(14);
    // The left axis gets an empty title that carries the bold 14 pt font.
    QwtText axisTitle{QString()};
    axisTitle.setFont(titleFont);
    setAxisTitle(QwtPlot::yLeft, axisTitle);
    QFont axisFont = font();
    axisFont.setPointSize(10);
    axisFont.setWeight(50);
    setAxisFont(QwtPlot::xBottom, axisFont);
    setAxisFont(QwtPlot::yLeft, axisFont);

    // The time scale counts in days from today's midnight. setDateRange later reads its dateFormat
    // to size the x axis.
    m_timeScaleDraw = new TimeScaleDraw(QDateTime(QDate::currentDate(), QTime(0, 0)));
    m_timeScaleDraw->setDateFormat(DataBaseConnector::Day);
    m_timeScaleDraw->setShowYear(true);
    setAxisScaleDraw(QwtPlot::xBottom, m_timeScaleDraw);
    setAxisScaleDraw(QwtPlot::yLeft, new YLeftScaleDraw);
    setAxisLabelRotation(QwtPlot::xBottom, -90.0);
    setAxisLabelAlignment(QwtPlot::xBottom, Qt::AlignLeft | Qt::AlignHCenter);

    setCanvasBackground(QBrush(Qt::white, Qt::SolidPattern));
    // Mouse tracking lets the canvas picker receive move events with no button pressed, which the
    // hover tip needs.
    canvas()->setAttribute(Qt::WA_MouseTracking, true);
    if (auto *plotCanvas = qobject_cast<QwtPlotCanvas *>(canvas()))
        plotCanvas->setPaintAttribute(QwtPlotCanvas::Opaque, true);
    canvas()->setCursor(Qt::ArrowCursor);
    setAxisAutoScale(QwtPlot::xBottom, true);
    setAxisAutoScale(QwtPlot::yLeft, true);

    m_scalePicker = new ScalePicker(this);
    connect(m_scalePicker, &ScalePicker::mouseMove, this, &PlotAnalytics::slotShowLineInterval);
    connect(m_scalePicker, &ScalePicker::mouseLeave, this, &PlotAnalytics::slotHideLineInterval);

    // The counter tip shows the value under the horizontal guide line; it starts hidden.
    m_counterTip = new PlotTipWidget(this);
    m_counterTip->hide();
    m_counterTip->layout()->setMargin(2);

    m_canvasPicker = new CanvasPicker(this);

    m_tip = new PlotTipWidget(this);
    m_tip->layout()->setMargin(3);

    connect(m_canvasPicker, &CanvasPicker::selected, this, &PlotAnalytics::slotShowTip);
    connect(m_canvasPicker, QOverload<QPoint, int, QwtPlotCurve *>::of(&CanvasPicker::fixated), this,
            &PlotAnalytics::slotFixatedTip);

    replot();
}

PlotAnalytics::~PlotAnalytics()
{
    // Frees the curves without letting other events run: the plot is going away.
    const QList<Graph *> gone = m_graphs;
    m_graphs.clear();
    for (Graph *graph : gone) {
        graph->detach();
        delete graph;
    }
    const QList<PlotTipWidget *> tips = m_fixedTips;
    m_fixedTips.clear();
    qDeleteAll(tips);
}

void PlotAnalytics::holdReplots()
{
    m_replotGate.hold();
}

void PlotAnalytics::releaseReplots()
{
    if (m_replotGate.release())
        replotNow();
}

void PlotAnalytics::replot()
{
    if (m_replotGate.pass())
        replotNow();
}

void PlotAnalytics::replotNow()
{
    // Turns off minor ticks on the x axis. The label caches are cleared so that labels are rebuilt
    // with the current date format and start.
    setAxisMaxMinor(QwtPlot::xBottom, 0);
    m_timeScaleDraw->resetLabelCache();
    m_timeScaleDraw->clearCache();
    // The y range is fitted to the attached curves before Qwt lays out the axes.
    updateAxisScale();
    setCanvasBackground(QBrush(Qt::white, Qt::SolidPattern));
    axisWidget(QwtPlot::xBottom)->setCursor(Qt::ArrowCursor);
    // setCanvasGradient replaces the Window brush that setCanvasBackground just set. It is redone
    // on each replot because it is sized from the canvas's current contents rect.
    setCanvasGradient(m_backgroundColor);
    QwtPlot::replot();
}

void PlotAnalytics::updateAxisScale()
{
    int top = 0;
    const QwtPlotItemList items = itemList();
    for (const QwtPlotItem *item : items) {
        // Only items with the curve run-time type count, so markers such as the guide line do not
        // stretch the axis.
        if (item->rtti() != QwtPlotItem::Rtti_PlotCurve)
            continue;
        const QRectF r = item->boundingRect();
        // The top edge of the bounding rectangle is the curve's largest value.
        top = std::max(top, truncated(r.y() + r.height()));
    }
    // Leaves 20 percent headroom: a top of 50 gives 0..60. With no curve, or none above 0, the
    // range is 0..20.
    if (top > 0)
        setAxisScale(QwtPlot::yLeft, 0.0, 1.2 * top);
    else
        setAxisScale(QwtPlot::yLeft, 0.0, 20.0);
}

void PlotAnalytics::setCanvasGradient(const QColor &color)
{
    const QRect r = canvas()->contentsRect();
    // Builds a vertical gradient: the chosen colour at the top fading to white at the bottom.
    QLinearGradient gradient(r.width(), 0, r.width(), r.height());
    gradient.setColorAt(0.0, color);
    gradient.setColorAt(1.0, Qt::white);
    QPalette palette = canvas()->palette();
    // Every colour group gets the gradient, so the canvas looks the same when the window is
    // inactive or disabled.
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        palette.setBrush(QPalette::ColorGroup(group), QPalette::Window, QBrush(gradient));
    canvas()->setPalette(palette);
}

void PlotAnalytics::setDateRange(QDateTime from, QDateTime to)
{
    // n is the index of the last x tick: six ten-minute slots give 0..5, 24 hours give 0..23, and
    // so on.
    int n = 0;
    switch (m_timeScaleDraw->dateFormat()) {
    case DataBaseConnector::TenMinutes: n = 5; break;
    case DataBaseConnector::Hour: n = 23; break;
    case DataBaseConnector::Day:
        if (to.isNull()) {
            const QDate first(from.date().year(), from.date().month(), 1);
            // Without an end, there is one tick per day of from's month, so a 30-day month gives
            // 29.
            n = int(first.daysTo(first.addMonths(1))) - 1;
        } else {
            // Read as UTC, so that steps count calendar days whatever the zone.
            QDateTime step = DataBaseConnector::wallClockReading(from);
            const QDateTime end = DataBaseConnector::wallClockReading(to);
            if (step.isValid() && end.isValid()) {
                // Counts the day steps needed to reach or pass the end: from 00:00 on the 1st to
                // 00:00 on the 4th counts 3. An invalid bound leaves 0, which is raised to 1
                // below.
                while (step < end) {
                    step = step.addDays(1);
                    ++n;
                }
            }
            n = std::max(n, 1);
        }
        break;
    case DataBaseConnector::Week: n = 6; break;
    case DataBaseConnector::Month:
        if (to.isNull())
            n = 11;
        else
            n = std::max(1, 12 * (to.date().year() - from.date().year())
                                + (to.date().month() - from.date().month()));
        break;
    case DataBaseConnector::Year:
        // Only the year numbers are compared, with at least 1.
        n = std::max(1, to.date().year() - from.date().year());
        break;
    default: n = 0; break;
    }
    // The extra 0.1 keeps the tick at n inside the range, and step 1 puts a tick on each whole x.
    setAxisScale(QwtPlot::xBottom, 0.0, n + 0.1, 1.0);
    replot();
}

void PlotAnalytics::addGraph(bool visible, const QString &name, const QColor &color,
                             const QVector<double> &values, Qt::PenStyle style, const QDateTime &dateTime,
                             int line, int index, int width)
{
    // m_graphs owns the curve. It is freed by detachGraph(name, line), deleteAllGraphs or the
    // destructor.
    auto *graph = new Graph;
    // A hidden or empty curve stays detached but is kept in the list, so attachGraph can show it
    // later.
    if (!values.isEmpty() && visible)
        graph->attach(this);
    graph->setShown(visible);
    graph->setIndex(index);
    graph->setWidth(width);
    graph->setDateTime(dateTime);
    graph->setLine(line);
    graph->setName(name);
    // Sets the Qwt item title, which generateTitleMsgString reads through c->title().
    graph->QwtPlotItem::setTitle(name);
    graph->setColor(color);
    graph->setStyle(style);
    graph->setYData(values);

    const int n = values.size();
    QVector<double> xs(n);
    // Example: index 2 with three values puts points at x 2, 3 and 4.
    for (int i = 0; i < n; ++i)
        xs[i] = index + i;
    // Akima needs at least three points; shorter lists are drawn as given.
    if (m_smooth && n >= 3)
        graph->setSamples(AkimaSpline::sampled(xs, values));
    else
        graph->setSamples(xs, values);
    m_graphs.append(graph);
    replot();
    // Every change to the curve set drops the fixed tips.
    clearFixedTips();
}

void PlotAnalytics::deleteAllGraphs()
{
    // The list is taken over first: events that run between the curves (another query, a colour
    // change) see an empty list and never a curve that is already gone.
    const QList<Graph *> gone = m_graphs;
    m_graphs.clear();
    for (Graph *graph : gone) {
        // Lets pending events run before each curve is freed.
        QCoreApplication::processEvents();
        graph->detach();
        delete graph;
    }
    clearFixedTips();
}

void PlotAnalytics::attachGraph(EntityInfo row)
{
    // Shows every curve with the row's name, with one replot per match, iterating over a copy of
    // the list.
    const QList<Graph *> graphs = m_graphs;
    for (Graph *graph : graphs) {
        if (graph->name() == row.name()) {
            graph->setShown(true);
            graph->attach(this);
            replot();
        }
    }
    clearFixedTips();
}

void PlotAnalytics::detachGraph(EntityInfo row)
{
    const QList<Graph *> graphs = m_graphs;
    for (Graph *graph : graphs) {
        if (graph->name() == row.name()) {
            // Hidden curves stay in m_graphs, unlike with detachGraph(name, line), which deletes
            // them.
            graph->setShown(false);
            graph->detach();
            replot();
        }
    }
    clearFixedTips();
}

void PlotAnalytics::detachGraph(QString graphName, int line)
{
    Qt::PenStyle style;
    // Line numbers 1..3 stand for the solid, dash and dotted pen styles. Any other value returns
    // with no replot and keeps the fixed tips.
    switch (line) {
    case 1: style = Qt::SolidLine; break;
    case 2: style = Qt::DashLine; break;
    case 3: style = Qt::DotLine; break;
    default: return;
    }
    for (int i = 0; i < m_graphs.size(); ++i) {
        Graph *graph = m_graphs[i];
        // Only the first curve that matches both name and style is removed.
        if (graph->name() == graphName && graph->style() == style) {
            graph->detach();
            m_graphs.removeAt(i);
            delete graph;
            break;
        }
    }
    replot();
    clearFixedTips();
}

void PlotAnalytics::setColorGraph(QString graphName, QColor color)
{
    const QList<Graph *> graphs = m_graphs;
    for (Graph *graph : graphs) {
        // Events run between the curves; a curve deleted meanwhile has left the list.
        if (!m_graphs.contains(graph) || graph->name() != graphName)
            continue;
        graph->setColor(color);
        // Events run after each recolour, which is why the loop checks the list again above.
        QCoreApplication::processEvents();
    }
    replot();
}

QwtPlotMarker *PlotAnalytics::newIntervalLine(double x, double y, int style) const
{
    // The caller owns the marker; the slots keep it in m_intervalLine and free it from there.
    auto *marker = new QwtPlotMarker;
    marker->setValue(x, y);
    marker->setLineStyle(QwtPlotMarker::LineStyle(style));
    marker->setLabelAlignment(Qt::AlignRight | Qt::AlignBottom);
    marker->setLinePen(QPen(QBrush(LineColor), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    return marker;
}

void PlotAnalytics::removeIntervalLine()
{
    if (m_intervalLine) {
        m_intervalLine->detach();
        delete m_intervalLine;
        m_intervalLine = nullptr;
        replot();
    }
}

void PlotAnalytics::slotShowLineInterval(int axis, double value, QPoint pos)
{
    axisWidget(QwtPlot::xBottom)->setCursor(Qt::ArrowCursor);
    // Negative axis values hide the guide line and the counter tip.
    if (value < 0) {
        slotHideLineInterval();
        return;
    }
    // On the left axis the guide is a horizontal line at the value, and the counter tip shows the
    // value truncated.
    if (axis == QwtPlot::yLeft) {
        removeIntervalLine();
        m_intervalLine = newIntervalLine(0.0, value, QwtPlotMarker::HLine);
        m_intervalLine->attach(this);
        replot();
        slotShowScaleCounter(pos, truncated(value));
    } else if (axis == QwtPlot::xBottom) {
        // r is the fractional part in thousandths. The min keeps the product inside qint64.
        const qint64 r = qint64(std::trunc(std::min(value, 1e15) * 1000.0)) % 1000;
        // The vertical guide snaps to a whole x only within 0.2 of it: 3.125 gives r 125 and a
        // line at 3, 3.875 gives 875 and a line at 4, while 3.5 hides the guide.
        if (r >= 200 && r <= 800) {
            slotHideLineInterval();
            return;
        }
        removeIntervalLine();
        // Adding 1 before truncating rounds up: 3.875 becomes 4.875 and then 4.
        if (r > 500)
            value += 1.0;
        m_intervalLine = newIntervalLine(truncated(value), 0.0, QwtPlotMarker::VLine);
        m_intervalLine->attach(this);
        replot();
    }
}

void PlotAnalytics::slotHideLineInterval()
{
    if (m_intervalLine) {
        m_intervalLine->detach();
        // The marker is detached before it is deleted, so the plot no longer lists it once it is
        // freed.
        replot();
        delete m_intervalLine;
        m_intervalLine = nullptr;
    }
    m_counterTip->hide();
}

void PlotAnalytics::slotShowScaleCounter(QPoint pos, int idx)
{
    // Shows only the number, passing the guide line's colour and the canvas geometry.
    m_counterTip->showTip(QString(), QString::number(idx), pos, canvas()->geometry(), LineColor,
                          QColor(Qt::black), 0, false);
    m_counterTip->setVisible(true);
}

bool PlotAnalytics::generateTitleMsgString(QString *title, QString *msg, int idx, QwtPlotCurve *c)
{
    // No curve, or an index outside the curve's samples, yields false and leaves title and msg
    // unset.
    if (!c || idx < 0 || idx >= int(c->dataSize()))
        return false;
    QString lineName;
    // The pen style names the counter: solid, dash and dotted each have a caption, and any other
    // style leaves it empty.
    switch (c->pen().style()) {
    case Qt::SolidLine: lineName = tr("Вход"); break;
    case Qt::DashLine: lineName = tr("Выход"); break;
    case Qt::DotLine: lineName = tr("Среднее"); break;
    default: break;
    }
    if (title)
        *title = QStringLiteral("%1. %2").arg(c->title().text(), lineName);
    const auto *graph = dynamic_cast<const Graph *>(c);
    // A curve that is not a Graph is treated as a daily curve with a null start date.
    const int line = graph ? graph->line() : DataBaseConnector::Day;
    const QDateTime start = graph ? graph->dateTime() : QDateTime();
    // Year curves and a null msg return after the title alone, with msg left as it was.
    if (!msg || line == DataBaseConnector::Year)
        return true;
    if (line == DataBaseConnector::Week) {
        const QDate first = start.date();
        // dayOfWeek runs from 1 on Monday to 7 on Sunday, so last is the Sunday that ends first's
        // week: Wednesday the 13th gives Sunday the 17th.
        const QDate last = first.addDays(7 - first.dayOfWeek());
        // Qt's long month name is the one a date reads with: "марта" in Russian, "March" in English.
        const QLocale locale = QLocale::system();
        *msg = tr("Неделя с %1 %2 по %3 %4 %5 года")
                   .arg(first.toString(QStringLiteral("dd")), locale.monthName(first.month()),
                        last.toString(QStringLiteral("dd")), locale.monthName(last.month()),
                        last.toString(QStringLiteral("yyyy")));
    } else {
        *msg = start.toString(QStringLiteral("dd-MM-yyyy"));
    }
    return true;
}

void PlotAnalytics::slotShowTip(QPoint pos, int idx, QwtPlotCurve *c, bool selected)
{
    // Deselecting only hides the hover tip.
    if (!selected) {
        m_tip->hide();
        return;
    }
    QString title;
    QString msg;
    if (generateTitleMsgString(&title, &msg, idx, c))
        m_tip->showTip(title, msg, canvas()->pos() + pos, canvas()->geometry(), c->pen().color(),
                       QColor(QStringLiteral("#5b5b5b")), 0, false);
}

void PlotAnalytics::slotFixatedTip(QPoint pos, int idx, QwtPlotCurve *c)
{
    // A curve holds at most one fixed tip: an earlier tip for the same curve is removed first, so
    // fixing again on an invalid index only unpins it.
    for (int i = 0; i < m_fixedTips.size(); ++i) {
        PlotTipWidget *tip = m_fixedTips[i];
        if (tip->fixCurvePtr() == c && tip->isFixTip()) {
            tip->hide();
            m_fixedTips.removeAt(i);
            delete tip;
            break;
        }
    }
    QString title;
    QString msg;
    if (!generateTitleMsgString(&title, &msg, idx, c))
        return;
    // The hover tip is hidden in favour of the pinned copy.
    m_tip->hide();
    auto *tip = new PlotTipWidget(this);
    tip->layout()->setMargin(3);
    tip->showTip(title, msg, canvas()->pos() + pos, canvas()->geometry(), c->pen().color(),
                 QColor(Qt::black), 0, false);
    // The tip records its curve and index, and the lookup above matches on that curve.
    tip->setFixTip(true, c, idx);
    m_fixedTips.append(tip);
}

void PlotAnalytics::clearFixedTips()
{
    // The list is emptied before any tip is freed, so nothing reached through fixedTips() is a
    // deleted tip.
    const QList<PlotTipWidget *> tips = m_fixedTips;
    m_fixedTips.clear();
    for (PlotTipWidget *tip : tips) {
        tip->hide();
        delete tip;
    }
}

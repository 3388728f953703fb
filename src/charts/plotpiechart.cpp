/*
 * Draws a pie chart on a QwtPlot whose axes are drawn empty. addPie turns each entity's values
 * into one PieMarker sector, sized by their rounded mean. The sectors are kept sorted from
 * smallest to largest value, and relayout() gives each one its share of m_total and chains their
 * start angles. The CanvasPicker signals drive the hover tip, the pinned value labels in
 * m_fixedTips, and the double-click show-all toggle. Pinned labels are deleted whenever sectors or
 * the size change, and they are pinned again when the show-all flag is set.
 */
#include "plotpiechart.h"

#include "canvaspicker.h"
#include "piemarker.h"
#include "plottipwidget.h"
#include "scalepicker.h"

#include <QLayout>
#include <QLinearGradient>

#include <qwt_plot_canvas.h>

#include <cmath>

EmptyScaleDraw::~EmptyScaleDraw() = default;

// The three draw steps do nothing, so ticks, backbone and labels are never painted.
void EmptyScaleDraw::drawTick(QPainter *, double, double) const {}
void EmptyScaleDraw::drawBackbone(QPainter *) const {}
void EmptyScaleDraw::drawLabel(QPainter *, double) const {}

PlotPieChart::PlotPieChart(QWidget *parent)
    : QwtPlot(parent)
    , m_backgroundColor(99, 137, 174)
{
    // Both visible axes get an EmptyScaleDraw, so the pie stands on a canvas with no readable
    // scale.
    setAxisScaleDraw(QwtPlot::xBottom, new EmptyScaleDraw);
    setAxisScaleDraw(QwtPlot::yLeft, new EmptyScaleDraw);

    setCanvasBackground(QBrush(Qt::white, Qt::SolidPattern));
    // Tracking lets the canvas receive mouse moves with no button held, which the hover tip
    // depends on.
    canvas()->setMouseTracking(true);
    if (auto *plotCanvas = qobject_cast<QwtPlotCanvas *>(canvas()))
        plotCanvas->setPaintAttribute(QwtPlotCanvas::Opaque, true);
    canvas()->setCursor(Qt::ArrowCursor);

    // The scale picker is created here, but no signal of it is connected in this class.
    scalePicker = new ScalePicker(this);
    // One hover tip is reused for every sector; pinned labels are separate widgets created per
    // click.
    tip = new PlotTipWidget(this);
    tip->layout()->setMargin(3);

    canvasPicker = new CanvasPicker(this);
    // Hover, click-to-pin and double-click are the only picker signals this chart answers.
    connect(canvasPicker, &CanvasPicker::selectedPlotItem, this, &PlotPieChart::slotShowTip);
    connect(canvasPicker, QOverload<QPoint, int, QwtPlotItem *>::of(&CanvasPicker::fixated), this,
            QOverload<QPoint, int, QwtPlotItem *>::of(&PlotPieChart::slotFixatedTip));
    connect(canvasPicker, &CanvasPicker::mouseDblClicked, this, &PlotPieChart::pieHideShowAllValues);

    replot();
}

PlotPieChart::~PlotPieChart()
{
    // Like deleteAllPie(), without a replot of a plot that is going away.
    const QList<PieMarker *> gone = sectors;
    sectors.clear();
    for (PieMarker *sector : gone) {
        sector->detach();
        delete sector;
    }
    // Pinned labels are deleted after the sectors they point at.
    removeFixedTips();
}

// Sums in order and divides by the count, e.g. {1, 2, 4} gives 7 / 3 = 2.333…; an empty vector
// gives 0 rather than dividing by zero.
double PlotPieChart::average(QVector<double> values)
{
    if (values.isEmpty())
        return 0.0;
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return sum / values.size();
}

void PlotPieChart::addPie(const QString &name, const QString &caption, QColor color,
                          QVector<double> values, int counterType, bool average, int dateFormat)
{
    // The mean is rounded to a whole number with qRound: 2.333 becomes 2 and 2.5 becomes 3.
    const double v = double(qRound(PlotPieChart::average(values)));
    // The running total takes the value before the check, and no sector is made while that total
    // is not positive, e.g. for a first entity whose mean rounds to 0.
    m_total += v;
    if (!(m_total > 0))
        return;
    // Alpha 200 of 255 leaves the sector colour slightly translucent over the gradient canvas.
    color.setAlpha(200);
    auto *sector = new PieMarker;
    sector->setName(name);
    sector->setCaption(caption);
    sector->setColor(color);
    sector->setCounterType(counterType);
    sector->setValue(v);
    sector->setAverage(average);
    sector->setDateFormat(dateFormat);
    sector->attach(this);
    sectors.append(sector);
    // Sorting comes before relayout because start angles are chained in list order; existing
    // pinned labels are then dropped because their points belong to the old angles.
    sortSectors();
    relayout();
    replot();
    removeFixedTips();
}

void PlotPieChart::sortSectors()
{
    // Selection sort in ascending value; a later sector replaces the candidate only when strictly
    // smaller, so among equal values the first one found is moved forward.
    for (int i = 0; i < sectors.size(); ++i) {
        int smallest = i;
        for (int j = i + 1; j < sectors.size(); ++j) {
            if (sectors[j]->value() < sectors[smallest]->value())
                smallest = j;
        }
        if (smallest != i)
            sectors.swapItemsAt(i, smallest);
    }
}

void PlotPieChart::relayout()
{
    // Shares are value / total × 100, e.g. values 10 and 30 with total 40 give 25 and 75.
    for (int i = 0; i < sectors.size(); ++i) {
        PieMarker *sector = sectors[i];
        sector->setLast(false);
        // No share of a total that is not positive (sectors of value 0 left after removals).
        sector->setPercent(m_total > 0 ? sector->value() / m_total * 100.0 : 0.0);
        // The first sector starts at the fixed angle 4320, and each later one starts at the end
        // angle of the sector before it, so the order of sectors is the order around the pie.
        sector->setStartAngle(i == 0 ? 4320 : sectors[i - 1]->endAngle());
    }
    // Only the final sector is flagged last; every flag was cleared above.
    if (!sectors.isEmpty())
        sectors.last()->setLast(true);
}

// Removes only the first sector with that name and subtracts its value from the total. An unknown
// name still causes a relayout, a replot and the removal of pinned labels.
void PlotPieChart::detachPie(QString name)
{
    for (int i = 0; i < sectors.size(); ++i) {
        PieMarker *sector = sectors[i];
        if (sector->name() == name) {
            m_total -= sector->value();
            sector->detach();
            sectors.removeAt(i);
            delete sector;
            break;
        }
    }
    relayout();
    removeFixedTips();
    replot();
    // With show-all on, labels are pinned again for the sectors that remain.
    if (showAll)
        showAllValues();
}

void PlotPieChart::deleteAllPie()
{
    // The total restarts at 0, so the next addPie counts from nothing.
    m_total = 0.0;
    const QList<PieMarker *> gone = sectors;
    sectors.clear();
    for (PieMarker *sector : gone) {
        sector->detach();
        delete sector;
    }
    removeFixedTips();
    replot();
}

bool PlotPieChart::containsPie(const QString &name) const
{
    // Uses the same first-match lookup as pie().
    return pie(name) != nullptr;
}

PieMarker *PlotPieChart::pie(const QString &name) const
{
    for (PieMarker *sector : sectors) {
        if (sector->name() == name)
            return sector;
    }
    return nullptr;
}

void PlotPieChart::setColorPie(QString pieName, QColor color)
{
    // An unknown name changes nothing but still replots.
    if (PieMarker *sector = pie(pieName))
        sector->setColor(color);
    replot();
}

void PlotPieChart::setBackgroundColor(QColor color)
{
    // Only stored; the new colour shows at the next replot(), which builds the gradient from it.
    m_backgroundColor = color;
}

QColor PlotPieChart::backgroundColor()
{
    return m_backgroundColor;
}

// Every replot fixes the left scale at 0 to 20 and rebuilds the canvas gradient from the current
// canvas size. The gradient runs from m_backgroundColor at the top to white at the bottom and is
// put on the Window brush of every colour group.
void PlotPieChart::replot()
{
    setAxisMaxMinor(QwtPlot::xBottom, 0);
    setAxisScale(QwtPlot::yLeft, 0.0, 20.0);
    setCanvasBackground(QBrush(Qt::white, Qt::SolidPattern));
    const QRect r = canvas()->contentsRect();
    // Both gradient points share x = width, so the colour changes only along y.
    QLinearGradient gradient(r.width(), 0, r.width(), r.height());
    gradient.setColorAt(0.0, m_backgroundColor);
    gradient.setColorAt(1.0, Qt::white);
    QPalette palette = canvas()->palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        palette.setBrush(QPalette::ColorGroup(group), QPalette::Window, QBrush(gradient));
    canvas()->setPalette(palette);
    QwtPlot::replot();
}

// Fills the strings only for user items that are PieMarkers; for anything else title and msg are
// left as passed.
void PlotPieChart::generateTitleMsgString(QString *title, QString *msg, QwtPlotItem *p)
{
    if (!p || p->rtti() != QwtPlotItem::Rtti_PlotUserItem)
        return;
    auto *sector = dynamic_cast<PieMarker *>(p);
    if (!sector)
        return;
    QString counter;
    // Counter types 1 to 3 get a label; any other value leaves it empty.
    switch (sector->counterType()) {
    case 1: counter = tr("Вход"); break;
    case 2: counter = tr("Выход"); break;
    case 3: counter = tr("Среднее"); break;
    default: break;
    }
    const QString averageText = sector->isAverage() ? tr("Среднее ") : QString();
    QString period;
    // Only date formats 3, 6 and 7 name a period; any other leaves it empty.
    switch (sector->dateFormat()) {
    case 3: period = tr("день"); break;
    case 6: period = tr("месяц"); break;
    case 7: period = tr("год"); break;
    default: break;
    }
    // The share has one decimal, e.g. 12.345 gives "12.3".
    const QString percent = QString::number(sector->percent(), 'f', 1);
    // The hover form reads "caption. counter. average-prefix value : share%", with the value
    // without decimals, and puts the period in msg.
    if (title) {
        *title = tr("%1. %2. %3 %4 : %5%")
                     .arg(sector->caption(), counter, averageText,
                          QString::number(sector->value(), 'f', 0), percent);
        if (msg)
            *msg = tr("интервал: ") + period;
    } else if (msg) {
        *msg = QStringLiteral("%1 : %2%").arg(QString::number(sector->value(), 'g', 6), percent);
    }
}

void PlotPieChart::slotShowTip(QPoint pos, int, QwtPlotItem *p, bool selected)
{
    // Deselecting, i.e. leaving a sector, hides the hover tip.
    if (!selected) {
        tip->hide();
        return;
    }
    QString title;
    QString msg;
    generateTitleMsgString(&title, &msg, p);
    // The picker position is relative to the canvas; adding the canvas position places the tip in
    // this widget's coordinates, kept inside the canvas geometry.
    tip->showTip(title, msg, canvas()->pos() + pos, canvas()->geometry(), QColor(QStringLiteral("#000000")),
                 QColor(Qt::black), 0, false);
}

void PlotPieChart::slotFixatedTip(QPoint pos, int idx, QwtPlotItem *p)
{
    // A click pins the label beside the point rather than centred on it.
    slotFixatedTip(pos, idx, p, false);
}

void PlotPieChart::slotFixatedTip(QPoint pos, int, QwtPlotItem *p, bool isCentralPosition)
{
    // A pinned label for the same item is deleted first, so clicking a sector again replaces its
    // label instead of stacking a second one.
    for (int i = 0; i < m_fixedTips.size(); ++i) {
        PlotTipWidget *fixed = m_fixedTips[i];
        if (fixed->fixPiePtr() == p && fixed->isFixTip()) {
            fixed->hide();
            m_fixedTips.removeAt(i);
            delete fixed;
            break;
        }
    }
    QString msg;
    generateTitleMsgString(nullptr, &msg, p);
    // The hover tip is hidden so it does not cover the new label.
    tip->hide();
    auto *label = new PlotTipWidget(this);
    label->layout()->setMargin(3);
    label->showTip(QString(), msg, canvas()->pos() + pos, canvas()->geometry(),
                   QColor(QStringLiteral("#000000")), QColor(Qt::black), 0, isCentralPosition);
    // Recording the item lets the next click on the same sector find and replace this label.
    label->setFixTip(true, p);
    m_fixedTips.append(label);
}

void PlotPieChart::showAllValues()
{
    // Does nothing unless the show-all flag is set; pieHideShowAllValues sets it before calling.
    if (!showAll)
        return;
    const QwtPlotItemList items = itemList();
    for (QwtPlotItem *item : items) {
        if (item->rtti() != QwtPlotItem::Rtti_PlotUserItem)
            continue;
        auto *sector = dynamic_cast<PieMarker *>(item);
        QPoint point;
        // Sectors whose labelPoint() reports no point get no label; the label is centred on the
        // point it gives.
        if (sector && sector->labelPoint(&point))
            slotFixatedTip(point, 0, sector, true);
    }
}

void PlotPieChart::pieHideShowAllValues()
{
    // Labels are removed in both directions of the toggle, so switching off leaves none and
    // switching on pins a fresh set.
    removeFixedTips();
    if (showAll) {
        showAll = false;
    } else {
        showAll = true;
        showAllValues();
    }
}

void PlotPieChart::resizeEvent(QResizeEvent *event)
{
    // Labels are removed before the resize because their positions belong to the old size; with
    // show-all on they are pinned again afterwards at the new geometry.
    removeFixedTips();
    QwtPlot::resizeEvent(event);
    if (showAll)
        showAllValues();
}

void PlotPieChart::removeFixedTips()
{
    // The list is copied and emptied before deleting, so m_fixedTips never holds a deleted widget.
    const QList<PlotTipWidget *> tips = m_fixedTips;
    m_fixedTips.clear();
    for (PlotTipWidget *fixed : tips) {
        fixed->hide();
        delete fixed;
    }
}

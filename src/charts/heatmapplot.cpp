/*
 * Shows one entity's averaged profile as a colour band. addData sums each series into sums bin by
 * bin. It divides by seriesCount, rounds, and hands the result to the spectrogram item as a new
 * SpectrogramData, with fresh colour maps for the item and the left axis. setDateRange sizes the
 * bottom scale from the time scale's format. ScalePicker signals drive a moving line and tip, or
 * pin a line and tip kept in fixedMarkers and fixedTips. A canvas double click toggles showAll.
 * Every profile change and every resize drops the pinned items, since they hold pixel positions
 * and bin indices.
 */
#include "heatmapplot.h"

#include "canvaspicker.h"
#include "databaseconnector.h"
#include "plottipwidget.h"
#include "scalepicker.h"
#include "heatmapdata.h"
#include "timescaledraw.h"

#include <QLayout>
#include <QPen>
#include <QResizeEvent>

#include <qwt_plot_canvas.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_spectrogram.h>
#include <qwt_scale_widget.h>

#include <cmath>

namespace {

const QColor LineColor(QStringLiteral("#888888"));
const QColor EmptyBackground(QStringLiteral("#5571B6"));
const QColor BinBackground(99, 137, 174);

// x truncated toward zero, held to the int range.
int truncated(double v)
{
    if (!std::isfinite(v))
        return 0;
    // The value is clamped before the cast, because converting an out-of-range double to int is
    // undefined. 3e9 becomes 2147483647.
    return int(std::max(-2147483647.0, std::min(2147483647.0, std::trunc(v))));
}

// The date of `date` with the day moved to `day`, held to the length of its month.
QDate withDay(const QDate &date, int day)
{
    // Day 31 in a 30-day month gives day 30.
    return QDate(date.year(), date.month(), std::min(day, date.daysInMonth()));
}

} // namespace

PlotSpectogram::PlotSpectogram(QWidget *parent)
    : QwtPlot(parent)
    , valueTitle(tr("Среднее "))
{
    canvas()->setCursor(Qt::ArrowCursor);

    QFont axisFont = parent ? parent->font() : font();
    axisFont.setPointSize(10);
    axisFont.setWeight(QFont::Normal);
    setAxisFont(QwtPlot::xBottom, axisFont);
    setAxisFont(QwtPlot::yLeft, axisFont);

    timeScale = new TimeScaleDraw(QDateTime(QDate::currentDate(), QTime(0, 0)));
    timeScale->setShowYear(true);
    setAxisScaleDraw(QwtPlot::xBottom, timeScale);
    setAxisScaleDraw(QwtPlot::yLeft, new YLeftScaleDraw);
    setAxisLabelRotation(QwtPlot::xBottom, -90.0);
    setAxisLabelAlignment(QwtPlot::xBottom, Qt::AlignLeft | Qt::AlignHCenter);
    timeScale->setDateFormat(DataBaseConnector::Hour);

    spectrogram = new QwtPlotSpectrogram(QString());
    // 0 lets Qwt choose the thread count itself, which is why the raster data is never changed
    // after it is built.
    spectrogram->setRenderThreadCount(0);
    axisWidget(QwtPlot::yLeft)->setColorBarEnabled(true);

    scalePicker = new ScalePicker(this);
    connect(scalePicker, &ScalePicker::mouseMove, this, &PlotSpectogram::slotShowLineInterval);
    connect(scalePicker, &ScalePicker::mouseFixated, this, &PlotSpectogram::slotFixatedLineInterval);
    connect(scalePicker, &ScalePicker::mouseLeave, this,
            QOverload<>::of(&PlotSpectogram::slotHideLineInterval));
    canvasPicker = new CanvasPicker(this);
    connect(canvasPicker, &CanvasPicker::mouseDblClicked, this, &PlotSpectogram::spectHideShowAllValues);

    lineTip = new PlotTipWidget(this);
    lineTip->hide();
    lineTip->layout()->setMargin(2);

    // Hour fixes no bins. The plot therefore starts with an empty raster attached, a divisor of 1
    // and a [0, 20] colour bar.
    addData(QVector<double>(), DataBaseConnector::Hour, 0, 0);
    replot();
    showAll = false;
}

PlotSpectogram::~PlotSpectogram()
{
    // The raster item, the lines and the markers are attached: the plot deletes them.
    if (!spectrogram->plot())
        delete spectrogram;
}

const SpectrogramData *PlotSpectogram::raster() const
{
    // Null when the item holds no data or data of another type.
    return dynamic_cast<const SpectrogramData *>(spectrogram->data());
}

void PlotSpectogram::clear(int binCount)
{
    // With sums emptied, the next addData fixes the bins again. Until then the raster shows
    // binCount zeros; a negative count shows none.
    sums.clear();
    seriesCount = 0;
    spectrogram->setData(new SpectrogramData(QVector<double>(std::max(0, binCount), 0.0)));
    replot();
    // replot() paints the empty background, so the bin colour is set again after it.
    setCanvasBackground(BinBackground);
    clearFixedTips();
    clearMarkers();
}

void PlotSpectogram::addData(QVector<double> values, DataBaseConnector::DateFormat format, int offset,
                             int count)
{
    // Only the first call after clear() sets the bin count; later formats are ignored. Day gives
    // 24 bins, and Days with count 10 gives 10. Any unlisted format leaves sums empty, so the
    // profile stays empty.
    if (sums.isEmpty()) {
        int bins = 0;
        switch (format) {
        case DataBaseConnector::Day: bins = 24; break;
        case DataBaseConnector::Week: bins = 7; break;
        case DataBaseConnector::Year: bins = 12; break;
        case DataBaseConnector::Days: bins = std::max(0, count); break;
        default: bins = -1; break;
        }
        if (bins >= 0) {
            sums.fill(0.0, bins);
            valueTitle = format == DataBaseConnector::Days ? QString() : tr("Среднее ");
        }
    }

    if (values.isEmpty()) {
        // An empty series counts only when nothing has counted yet, so the divisor is never 0.
        if (seriesCount == 0)
            seriesCount = 1;
    } else {
        // A value whose bin does not exist is dropped; the series still counts.
        for (int i = 0; i < values.size(); ++i) {
            // Computed in 64 bits so offset + i cannot overflow. With 24 bins, offset 22 and four
            // values, bins 22 and 23 take two values and the other two are dropped.
            const qint64 bin = qint64(offset) + i;
            if (bin >= 0 && bin < sums.size())
                sums[int(bin)] += values[i];
        }
        ++seriesCount;
    }

    QVector<double> profile(sums.size());
    for (int i = 0; i < sums.size(); ++i)
        profile[i] = double(qRound(sums[i] / seriesCount));

    auto *data = new SpectrogramData(profile);
    // The same interval sets the colour bar and the left scale, so both match the raster's range.
    const QwtInterval zInterval = data->interval(Qt::ZAxis);
    spectrogram->setColorMap(new ColorMap);
    spectrogram->setData(data);
    // Only the first call attaches the item; later calls only swap its data.
    if (!spectrogram->plot())
        spectrogram->attach(this);

    axisWidget(QwtPlot::yLeft)->setColorMap(zInterval, new ColorMap);
    setAxisScale(QwtPlot::yLeft, zInterval.minValue(), zInterval.maxValue());

    replot();
    setCanvasBackground(BinBackground);
    // Pinned tips and lines refer to the old profile, so they are dropped.
    clearFixedTips();
    clearMarkers();
}

void PlotSpectogram::setDateRange(QDateTime &from, QDateTime &to)
{
    int n = 0;
    // n ends as the last bin on the bottom scale [0, n]. A Day range with a null end becomes the
    // whole month of from, so a 30-day month gives n = 29.
    int unit = 0; // 3 day, 6 month, 7 year steps
    switch (timeScale->dateFormat()) {
    case DataBaseConnector::TenMinutes: n = 5; break;
    case DataBaseConnector::Hour: n = 23; break;
    case DataBaseConnector::Day:
        if (to.isNull()) {
            from = QDateTime(QDate(from.date().year(), from.date().month(), 1), QTime(0, 0));
            to = QDateTime(from.date().addMonths(1), QTime(0, 0));
            n = from.date().daysTo(to.date()) - 1;
        } else {
            unit = DataBaseConnector::Day;
        }
        break;
    case DataBaseConnector::Week: n = 6; break;
    case DataBaseConnector::Month:
        if (to.isNull()) {
            n = 11;
        } else {
            // The day of `from` in the month of `to` (the month's last day where it is shorter).
            to = QDateTime(withDay(to.date(), from.date().day()), QTime(0, 0));
            unit = DataBaseConnector::Month;
        }
        break;
    case DataBaseConnector::Year: {
        const QDate d = from.date();
        const QDate month(to.date().year(), d.month(), 1);
        to = QDateTime(withDay(month, d.day()), QTime(0, 0));
        unit = DataBaseConnector::Year;
        break;
    }
    default: n = 0; break;
    }

    // The loop counts steps until a step from start reaches end. Ends three days apart give n = 3.
    // Equal or invalid ends give 0, which is raised to 1 so the scale stays [0, 1].
    if (unit != 0) {
        // Each step is taken from `from` itself, so a day late in the month does not drift
        // back through the shorter months.
        // Read as UTC, so that steps count calendar days whatever the zone.
        const QDateTime start = DataBaseConnector::wallClockReading(from);
        const QDateTime end = DataBaseConnector::wallClockReading(to);
        if (start.isValid() && end.isValid()) {
            QDateTime step = start;
            while (step < end) {
                ++n;
                step = unit == DataBaseConnector::Day ? start.addDays(n)
                     : unit == DataBaseConnector::Month ? start.addMonths(n) : start.addYears(n);
            }
        }
        if (n == 0)
            n = 1;
    }
    // A step of 1 puts one major tick on each bin.
    setAxisScale(QwtPlot::xBottom, 0.0, n, 1.0);
    replot();
}

void PlotSpectogram::showAllValues()
{
    if (!showAll)
        return;
    clearFixedTips();
    clearMarkers();
    // The pixel map of the bottom axis as last laid out, so resizes are honoured.
    const QwtScaleMap map = axisScaleDraw(QwtPlot::xBottom)->scaleMap();
    for (int i = 0; i < sums.size(); ++i) {
        int px = truncated(map.transform(i));
        if (i == 0)
            px += 25;
        // A whole value has no fraction, so checkLineInterval always accepts it.
        slotFixatedLineInterval(QwtPlot::xBottom, i, QPoint(px, 0));
    }
    replot();
}

void PlotSpectogram::replot()
{
    // Minor ticks are turned off and the label caches are emptied, so the labels follow the
    // current format. Every replot resets the canvas to the empty background.
    setAxisMaxMinor(QwtPlot::xBottom, 0);
    timeScale->resetLabelCache();
    timeScale->clearCache();
    setCanvasBackground(QBrush(EmptyBackground, Qt::SolidPattern));
    axisWidget(QwtPlot::xBottom)->setCursor(Qt::ArrowCursor);
    QwtPlot::replot();
}

void PlotSpectogram::resizeEvent(QResizeEvent *event)
{
    // Pinned tips sit at pixel positions, so a resize drops them. With show-all on, they are
    // pinned again at the new size.
    clearFixedTips();
    clearMarkers();
    QwtPlot::resizeEvent(event);
    if (showAll)
        showAllValues();
}

void PlotSpectogram::setBinBackground()
{
    setCanvasBackground(sums.isEmpty() ? EmptyBackground : BinBackground);
}

bool PlotSpectogram::checkLineInterval(int axis, double &value)
{
    // A pointer counts as on a bin only within 0.2 of a whole x on the bottom axis. 3.85 has
    // fraction 850, is near, and is raised to 4.85, which truncates to bin 4. 3.1 stays bin 3. 3.5
    // is between bins. The 1e15 cap keeps the scaled value inside 64 bits.
    bool near = false;
    if (value >= 0 && axis == QwtPlot::xBottom) {
        const qint64 r = qint64(std::trunc(std::min(value, 1e15) * 1000.0)) % 1000;
        if (r < 200 || r > 800) {
            near = true;
            if (r > 500)
                value += 1.0;
        }
    }
    setBinBackground();
    return near;
}

bool PlotSpectogram::rasterHasBin(int x) const
{
    const SpectrogramData *data = raster();
    return data && x >= 0 && x < data->pointCount();
}

QwtPlotMarker *PlotSpectogram::newLine(int x) const
{
    auto *marker = new QwtPlotMarker;
    marker->setLineStyle(QwtPlotMarker::VLine);
    marker->setValue(x, 0.0);
    marker->setLinePen(QPen(LineColor, 1.0, Qt::SolidLine));
    return marker;
}

void PlotSpectogram::slotShowLineInterval(int axis, double value, QPoint pos)
{
    axisWidget(QwtPlot::xBottom)->setCursor(Qt::ArrowCursor);
    if (!checkLineInterval(axis, value)) {
        slotHideLineInterval();
        return;
    }
    const int x = truncated(value);
    // Past the last bin there is no value: nothing is shown, as between bins.
    if (!rasterHasBin(x)) {
        slotHideLineInterval();
        return;
    }
    // The spline passes through its points, so at a whole x this is the bin's rounded mean.
    const int v = truncated(raster()->value(x, 0.0));
    showLineIntervalTip(pos, v);
    // The previous moving line is freed before a new one is made, so only one moving line exists
    // at a time.
    if (lineMarker) {
        lineMarker->detach();
        delete lineMarker;
        lineMarker = nullptr;
        replot();
    }
    lineMarker = newLine(x);
    lineMarker->attach(this);
    replot();
}

void PlotSpectogram::showTip(PlotTipWidget *tip, QPoint pos, int value)
{
    const QPoint canvasPos = canvas()->pos();
    tip->showTip(QString(), valueTitle + QString::number(value),
                 QPoint(canvasPos.x() + pos.x(), 2 * canvasPos.y() + 35), canvas()->geometry(),
                 LineColor, QColor(Qt::black), 0, true);
}

void PlotSpectogram::showLineIntervalTip(QPoint pos, int value)
{
    showTip(lineTip, pos, value);
    lineTip->setVisible(true);
}

void PlotSpectogram::slotHideLineInterval()
{
    if (lineMarker) {
        lineMarker->detach();
        replot();
        delete lineMarker;
        lineMarker = nullptr;
    }
    lineTip->hide();
    setBinBackground();
}

void PlotSpectogram::slotFixatedLineInterval(int axis, double value, QPoint pos)
{
    axisWidget(QwtPlot::xBottom)->setCursor(Qt::ArrowCursor);
    const int idx = truncated(value);
    // A bin whose index already has a pinned tip is not pinned again. The index comes from the
    // value before checkLineInterval may round it up.
    for (PlotTipWidget *tip : qAsConst(fixedTips)) {
        if (tip->fixIndex() == idx && tip->isFixTip())
            return;
    }
    if (!checkLineInterval(axis, value))
        return;
    const int x = truncated(value);
    if (!rasterHasBin(x))
        return;
    // The moving line and tip are hidden so that the pinned pair replaces them.
    slotHideLineInterval();

    QwtPlotMarker *marker = newLine(x);
    marker->attach(this);
    fixedMarkers.append(marker);

    auto *tip = new PlotTipWidget(this);
    tip->layout()->setMargin(3);
    showTip(tip, pos, truncated(raster()->value(x, 0.0)));
    // The tip keeps its bin index and its line. Its hideTip signal passes the line back to the
    // overload below, which removes just that line.
    tip->setFixTip(true, idx, marker);
    connect(tip, &PlotTipWidget::hideTip, this,
            QOverload<QwtPlotMarker *>::of(&PlotSpectogram::slotHideLineInterval));
    fixedTips.append(tip);
}

void PlotSpectogram::slotHideLineInterval(QwtPlotMarker *marker)
{
    // Only a line still in fixedMarkers is freed, so one already freed by clearMarkers is not
    // deleted again.
    if (marker && fixedMarkers.removeOne(marker)) {
        marker->hide();
        marker->detach();
        delete marker;
    }
    replot();
}

void PlotSpectogram::spectHideShowAllValues()
{
    clearFixedTips();
    clearMarkers();
    // Turning show-all on pins every bin; turning it off leaves the bins cleared.
    if (!showAll) {
        showAll = true;
        showAllValues();
    } else {
        showAll = false;
    }
    replot();
}

void PlotSpectogram::clearMarkers()
{
    // The member list is emptied before the items are freed, so it never holds freed pointers.
    const QList<QwtPlotMarker *> markers = fixedMarkers;
    fixedMarkers.clear();
    for (QwtPlotMarker *marker : markers) {
        marker->hide();
        marker->detach();
        delete marker;
    }
}

void PlotSpectogram::clearFixedTips()
{
    // Emptied first for the same reason as in clearMarkers.
    const QList<PlotTipWidget *> tips = fixedTips;
    fixedTips.clear();
    for (PlotTipWidget *tip : tips) {
        tip->hide();
        delete tip;
    }
}

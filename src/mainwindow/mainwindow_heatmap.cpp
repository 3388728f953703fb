// The spectrogram tab: the average day, week or year profile of the selected entity, or its
// days side by side, as a heat map.

#include "mainwindow.h"

#include "controlpanel.h"
#include "daymonthanalyticmodel.h"
#include "objecttable.h"
#include "objecttablemodel.h"
#include "heatmapplot.h"
#include "timescaledraw.h"
#include "toolbox.h"

#include <QCoreApplication>
#include <QTableView>

// Sets the spectrogram's day/month list to the request's period kind first, so the chunk loop
// reads the checked rows for that kind.
void MainWindow::slotShowSpectogram(DataBaseConnector::EntityType type, const QList<EntityInfo> &list,
                                    DataBaseConnector::DateFormat format, const QDateTime &from,
                                    const QDateTime &to)
{
    fillDayMonthTable(format, m_dayMonthTableSpectogram, m_dayMonthModelSpectogram, from, to);
    slotSpectogramRange(type, list, format, from, to);
}

// Redraws from the panel's current settings without rebuilding the list. With no table, the type
// falls back to Organization.
void MainWindow::slotShowSpectogram()
{
    const ObjectTable *table = m_spectogramPanel->toolBox()->currentTable();
    const DataBaseConnector::EntityType type = table ? table->entityType() : DataBaseConnector::Organization;
    slotSpectogramRange(type, QList<EntityInfo>(), m_spectogramPanel->dateFormat(),
                        m_spectogramPanel->dateFrom(), m_spectogramPanel->dateTo());
}

// Adds one data chunk per period and per checked counter for the selected entity to the heat map.
// The map is first cleared to the bin count of the period kind: one per day of the range, 24, 7 or
// 12. Request numbers and the stop flag end a stale run in the same way as on the analytics tab.
void MainWindow::slotSpectogramRange(DataBaseConnector::EntityType type, const QList<EntityInfo> &,
                                     DataBaseConnector::DateFormat format, const QDateTime &from,
                                     const QDateTime &to)
{
    if (format != DataBaseConnector::Day && format != DataBaseConnector::Days
        && format != DataBaseConnector::Week && format != DataBaseConnector::Year)
        return;   // the panel offers no other period
    const quint64 request = ++m_spectogramRequest;
    QProgressBar *bar = m_spectogramProgressBar;
    resetProgressBar(bar);
    if (request != m_spectogramRequest)
        return;   // a newer request redraws the plot
    bar->setValue(1);
    showCurrentProgressBar(bar);

    const ObjectTable *table = m_spectogramPanel->toolBox()->currentTable();
    const QDateTime ref(QDate(2001, 1, 1), QTime(0, 0));
    TimeScaleDraw *scale = m_plotSpectogram->timeScaleDraw();
    // The chunks are walked on the wall clock, as the count queries walk them: a day on which
    // the clocks jump at midnight is still one day with 24 hours.
    QDateTime wall;
    DataBaseConnector::DateFormat seriesFormat = DataBaseConnector::Day;
    int firstBin = 0;
    QDateTime axisFrom = ref;
    QDateTime axisTo = ref;
    switch (format) {
    case DataBaseConnector::Days:
        // One bin per day, both ends included. A range from the 1st to the 10th gives daysTo 9, so
        // 10 bins; the series stays daily.
        m_plotSpectogram->clear(int(from.date().daysTo(to.date())) + 1);
        scale->setTimeRange(from, to);
        scale->setDateFormat(DataBaseConnector::Day);
        axisFrom = from;
        axisTo = to;
        // Whole days: the first one from its midnight on the wall clock.
        wall = QDateTime(from.date(), QTime(0, 0), Qt::UTC);
        break;
    case DataBaseConnector::Day:
        m_plotSpectogram->clear(24);
        scale->setTimeRange(ref, ref);
        scale->setDateFormat(DataBaseConnector::Hour);
        // Every chunk holds the 24 hours of its day.
        wall = QDateTime(from.date(), QTime(0, 0), Qt::UTC);
        seriesFormat = DataBaseConnector::Hour;
        break;
    case DataBaseConnector::Week:
        m_plotSpectogram->clear(7);
        scale->setTimeRange(ref, ref.addDays(7));
        scale->setDateFormat(DataBaseConnector::Week);
        axisTo = ref.addDays(7);
        wall = QDateTime(QDate(from.date().year(), from.date().month(), 1), QTime(0, 0), Qt::UTC);
        // The first week chunk starts at this weekday's bin: a month that begins on a Sunday
        // starts at bin 6.
        firstBin = wall.date().dayOfWeek() - 1;
        break;
    // Only Year reaches here, since the check at the top lets just four kinds through.
    default:
        m_plotSpectogram->clear(12);
        scale->setTimeRange(ref, ref.addMonths(11));
        scale->setDateFormat(DataBaseConnector::Month);
        axisTo = ref.addMonths(11);
        wall = QDateTime(QDate(from.date().year(), 1, 1), QTime(0, 0), Qt::UTC);
        seriesFormat = DataBaseConnector::Month;
        break;
    }
    m_plotSpectogram->setDateRange(axisFrom, axisTo);
    const QDateTime wallTo = DataBaseConnector::wallClockReading(to);
    // Measured from the chunk start, not from `from`, so Week and Year runs that start before
    // `from` get a longer bar.
    bar->setRange(0, int(wall.date().daysTo(wallTo.date())));

    const QModelIndex current = table ? table->currentIndex() : QModelIndex();
    if (current.isValid() && wall.isValid() && wallTo.isValid()) {
        const EntityInfo entity = table->model()->object(current.row());
        while (wall <= wallTo) {
            QCoreApplication::processEvents();
            if (m_stopSpectogram || request != m_spectogramRequest)
                return;
            QString name;
            QColor color;
            bool shown = false;
            QDateTime wallEnd;
            // Here the return value decides: a period whose list row is unchecked or missing adds
            // no data but still moves the walk on. Days always counts.
            const bool counted = prepareAnalyticRange(format, m_dayMonthModelSpectogram, name, color,
                                                      shown, wall, wallTo, wallEnd);
            if (counted) {
                // Days in the chunk, both ends included: a Monday-to-Sunday week gives 7.
                const int days = int(wall.date().daysTo(wallEnd.date())) + 1;
                for (int counter = 1; counter <= 3; ++counter) {
                    const int checked = counter == 1 ? entity.inCheck()
                                        : counter == 2 ? entity.outCheck() : entity.averageCheck();
                    if (!checked)
                        continue;
                    const QVector<double> values = m_spectogramDataManager->counterData(
                        type, entity.id(), seriesFormat, DataBaseConnector::CounterType(counter),
                        wall, wallEnd, true);
                    m_plotSpectogram->addData(values, format, firstBin, days);
                }
            }
            // Only the first chunk of a week run may start mid-week; the Week case below sets it
            // again for every later week.
            firstBin = 0;
            switch (format) {
            case DataBaseConnector::Week:
                wall = QDateTime(wallEnd.date().addDays(1), QTime(0, 0), Qt::UTC);
                firstBin = wall.date().dayOfWeek() - 1;
                break;
            case DataBaseConnector::Day:
                wall = wall.addDays(1);
                break;
            case DataBaseConnector::Year:
                wall = wall.addYears(1);
                break;
            default:
                // Days is a single chunk that ends at `wallTo`, so the walk jumps past the end to
                // leave the loop.
                wall = QDateTime(wallTo.date().addDays(1), QTime(0, 0), Qt::UTC);
                break;
            }
            bar->setValue(bar->maximum() - int(wall.date().daysTo(wallTo.date())));
        }
    }
    bar->setValue(bar->maximum());
    resetProgressBar(bar);
    // A newer request has cleared the plot for itself, so an outdated run does not show its
    // values.
    if (request == m_spectogramRequest)
        m_plotSpectogram->showAllValues();
}

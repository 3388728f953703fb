// The analytics tab: the periods of a range laid over one another for one entity, and the
// day/month lists over the analytics and spectrogram plots.

#include "mainwindow.h"

#include "controlpanel.h"
#include "daymonthanalyticmodel.h"
#include "objecttable.h"
#include "objecttablemodel.h"
#include "plotanalytics.h"
#include "replothold.h"
#include "timescaledraw.h"
#include "toolbox.h"
#include "userdialogs.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTableView>

namespace {

// Maps the three counters to the entity's check columns: 1 reads inCheck, 2 reads outCheck, and
// any other value reads averageCheck. The callers skip a counter when this gives zero.
int checkState(const EntityInfo &entity, int counter)
{
    return counter == 1 ? entity.inCheck() : counter == 2 ? entity.outCheck() : entity.averageCheck();
}

// The last day of the week that begins on `start`: its Sunday, the last day of its month or
// `rangeEnd`, whichever comes first (dates only, so a change of the clocks plays no part).
QDate weekEnd(const QDate &start, const QDate &rangeEnd)
{
    // Dates only, stepping one day at a time. Example: a start on a Wednesday the 29th of a 30-day
    // month stops on Thursday the 30th, because the 31st would be in the next month. A start on a
    // Monday in mid-month stops on its Sunday.
    QDate end = start;
    while (end.dayOfWeek() != 7 && end != rangeEnd && end.addDays(1).month() == start.month())
        end = end.addDays(1);
    return end;
}

} // namespace

// Finds the end of the period that begins at `periodStart` and the day/month list row that names
// and colours it. It returns whether that period is checked in the list. Days returns true at once
// and leaves name, color and shown as they were. A format it does not handle, or a row outside the
// list, gives false.
bool MainWindow::prepareAnalyticRange(DataBaseConnector::DateFormat format,
                                      const DayMonthAnalyticModel *model, QString &name,
                                      QColor &color, bool &shown, const QDateTime &periodStart,
                                      const QDateTime &rangeEnd, QDateTime &periodEnd)
{
    int row = -1;
    switch (format) {
    case DataBaseConnector::Days:
        periodEnd = rangeEnd;
        return true;
    case DataBaseConnector::Week:
        // Built on the wall clock and given the time zone setting of the start: a week that
        // ends on a day without 00:00 ends at that day's first moment.
        periodEnd = DataBaseConnector::fromWallClock(
            QDateTime(weekEnd(periodStart.date(), rangeEnd.date()), periodStart.time(), Qt::UTC),
            periodStart);
        // The week list holds one row per month, so every week of March takes row 2.
        row = periodStart.date().month() - 1;
        break;
    case DataBaseConnector::Year: {
        // Twelve monthly points: from January 1 the end falls on December 1 of the same year.
        periodEnd = periodStart.addMonths(11);
        const QString year = periodStart.toString(QStringLiteral("yyyy"));
        // The list is searched by the year's text. With no match the row stays -1 and the call
        // returns false; if several rows match, the last one wins.
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->entityAt(r).name() == year)
                row = r;
        }
        break;
    }
    case DataBaseConnector::Day:
        // The day's last hour by the wall clock: a day on which the clocks change still has
        // its 24 hours.
        periodEnd = DataBaseConnector::fromWallClock(QDateTime(periodStart.date(), QTime(23, 0), Qt::UTC),
                                                     periodStart);
        // Qt counts Monday as 1, so Monday takes row 0 and Sunday takes row 6.
        row = periodStart.date().dayOfWeek() - 1;
        break;
    default:
        return false;
    }
    if (row < 0 || row >= model->rowCount())
        return false;
    const EntityInfo entry = model->entityAt(row);
    name = entry.name();
    color = QColor(entry.color());
    // An unchecked row gives false as well. The spectrogram uses this to skip the period; the
    // analytics plot only passes `shown` on.
    shown = entry.inCheck() != 0;
    return shown;
}

// Sets the day/month list beside a plot to the period kind of the request and sizes it. Only Year
// rebuilds the rows: one per calendar year in the range, with the check state of the previous year
// list kept by name. The list is hidden for Days.
void MainWindow::fillDayMonthTable(DataBaseConnector::DateFormat format, QTableView *view,
                                   DayMonthAnalyticModel *model, const QDateTime &from,
                                   const QDateTime &to)
{
    if (format == DataBaseConnector::Year) {
        QList<EntityInfo> years;
        for (int year = from.date().year(); year <= to.date().year(); ++year) {
            EntityInfo entry;
            entry.setName(QString::number(year));
            // Each new year gets a random colour, each channel from 0 to 255. The year list is
            // then read back from the database rather than taken from `years`.
            entry.setColor(QColor(DataManager::randomInt(0, 255), DataManager::randomInt(0, 255),
                                  DataManager::randomInt(0, 255)).name());
            years << entry;
        }
        DataBaseConnector *db = m_mainDataManager->dataBaseConnector();
        db->insertYearDisplayOptions(years);
        QList<EntityInfo> stored = db->displayOptions(DataBaseConnector::Year, from, to);
        const QList<EntityInfo> previous = model->list(DataBaseConnector::Year);
        // Only the check state is carried over from the old list. A year with no earlier entry
        // keeps the state it was read back with.
        for (EntityInfo &entry : stored) {
            for (const EntityInfo &old : previous) {
                if (old.name() == entry.name())
                    entry.setInCheck(old.inCheck());
            }
        }
        // Away from the year list first: switching keeps the shown rows as their period's list.
        if (model->dateFormat() == DataBaseConnector::Year)
            model->setDateFormat(DataBaseConnector::Day);
        model->setYearList(stored);
        // 21 pixels per row plus 23 for the header, with at most 12 rows visible. Three years give
        // 135×86; fifteen years give 135×275, the same as the week list.
        view->setFixedSize(135, qMin(stored.size(), 12) * 21 + 23);
    } else if (format == DataBaseConnector::Week) {
        view->setFixedSize(135, 275);
    } else if (format == DataBaseConnector::Day) {
        view->setFixedSize(156, 170);
    }
    model->setDateFormat(format);
    view->setVisible(format != DataBaseConnector::Days);
    view->resizeColumnToContents(0);
    view->resizeRowsToContents();
}

// Draws one curve per period and per checked counter for the entity selected in the analytics tool
// box. The periods are laid over one another on a common axis that starts at `ref`. Each call
// takes a new request number. The loop stops as soon as a newer request exists or the stop flag is
// set.
void MainWindow::slotAnalyticRange(DataBaseConnector::EntityType type, const QList<EntityInfo> &,
                                   DataBaseConnector::DateFormat format, const QDateTime &from,
                                   const QDateTime &to)
{
    const quint64 request = ++m_analyticsRequest;
    QProgressBar *bar = m_analyticsProgressBar;
    resetProgressBar(bar);
    // Checked again after the reset, so a request that began meanwhile is left to draw alone.
    if (request != m_analyticsRequest)
        return;   // a newer request redraws the plot
    // One step per calendar day, plus one. A range whose ends are 10 days apart gives a maximum of
    // 11, and the bar starts at 1.
    const int days = int(from.date().daysTo(to.date()));
    bar->setRange(0, days + 1);
    bar->setValue(1);
    showCurrentProgressBar(bar);

    const ObjectTable *table = m_analyticsPanel->toolBox()->currentTable();
    fillDayMonthTable(format, m_dayMonthTableAnalytics, m_dayMonthModelAnalytics, from, to);
    m_plotAnalytics->deleteAllGraphs();

    // A fixed date on which every period is drawn, so periods from different months or years share
    // one axis.
    const QDateTime ref(QDate(2001, 1, 1), QTime(0, 0));
    TimeScaleDraw *scale = m_plotAnalytics->timeScaleDraw();
    // The periods are walked on the wall clock, as the count queries walk them: a day on which
    // the clocks jump at midnight is still one day with 24 hours.
    QDateTime wall;
    DataBaseConnector::DateFormat seriesFormat;
    int offset = 0;
    switch (format) {
    case DataBaseConnector::Year:
        scale->setTimeRange(ref, ref.addMonths(11));
        scale->setDateFormat(DataBaseConnector::Month);
        m_plotAnalytics->setDateRange(from, from.addMonths(11));
        wall = QDateTime(QDate(from.date().year(), 1, 1), QTime(0, 0), Qt::UTC);
        seriesFormat = DataBaseConnector::Month;
        break;
    case DataBaseConnector::Week:
        scale->setTimeRange(ref, ref.addDays(7));
        scale->setDateFormat(DataBaseConnector::Week);
        m_plotAnalytics->setDateRange(ref, ref.addDays(7));
        // A week run starts on the first of `from`'s month. `offset` is that day's weekday index:
        // a month that begins on a Thursday gives 3, so its first curve starts at the fourth slot
        // of the week axis.
        wall = QDateTime(QDate(from.date().year(), from.date().month(), 1), QTime(0, 0), Qt::UTC);
        seriesFormat = DataBaseConnector::Day;
        offset = wall.date().dayOfWeek() - 1;
        break;
    case DataBaseConnector::Day:
        scale->setTimeRange(ref, ref);
        scale->setDateFormat(DataBaseConnector::Hour);
        m_plotAnalytics->setDateRange(from, to);
        // Every curve holds the 24 hours of its day.
        wall = QDateTime(from.date(), QTime(0, 0), Qt::UTC);
        seriesFormat = DataBaseConnector::Hour;
        break;
    default:
        resetProgressBar(bar);
        return;
    }
    const QDateTime wallTo = DataBaseConnector::wallClockReading(to);

    // With no table or no selected row, the loop is skipped and the plot stays empty after
    // deleteAllGraphs.
    const QModelIndex current = table ? table->currentIndex() : QModelIndex();
    // The returns inside the loop leave through `hold`'s destructor, without the release() call
    // below.
    ReplotHold<PlotAnalytics> hold(m_plotAnalytics);
    if (current.isValid() && wall.isValid() && wallTo.isValid()) {
        const EntityInfo entity = table->model()->object(current.row());
        // Day curves are drawn 1 pixel wide; week and year curves are 2 pixels wide.
        const int width = format == DataBaseConnector::Day ? 1 : 2;
        while (wall <= wallTo) {
            // Lets the stop control and new requests be handled between periods. The check right
            // after this acts on them before any more data is read.
            QCoreApplication::processEvents();
            if (m_stopAnalytics || request != m_analyticsRequest)
                return;
            // The period's first moment in the time zone setting of the request, for the
            // curve's tips.
            const QDateTime periodStart = DataBaseConnector::fromWallClock(wall, from);
            QString name;
            QColor color;
            bool shown = true;
            QDateTime wallEnd;
            // The return value is not used here: an unchecked period is still added, with `shown`
            // false.
            prepareAnalyticRange(format, m_dayMonthModelAnalytics, name, color, shown, wall, wallTo,
                                 wallEnd);
            // Qt::PenStyle(1), (2) and (3) are the solid, dash and dot lines, so the in, out and
            // average counters differ by line style.
            for (int counter = 1; counter <= 3; ++counter) {
                if (!checkState(entity, counter))
                    continue;
                const QVector<double> values = m_analyticsDataManager->counterData(
                    type, entity.id(), seriesFormat, DataBaseConnector::CounterType(counter), wall,
                    wallEnd, true);
                m_plotAnalytics->addGraph(shown, name, color, values, Qt::PenStyle(counter),
                                          periodStart, format, offset, width);
            }
            switch (format) {
            case DataBaseConnector::Day:
                wall = wall.addDays(1);
                offset = 0;
                break;
            case DataBaseConnector::Week:
                // The next week starts the day after this one ended. Example: a week that ends on
                // a Tuesday the 30th at the month's end is followed by Wednesday the 1st, with
                // offset 2.
                wall = QDateTime(wallEnd.date().addDays(1), QTime(0, 0), Qt::UTC);
                offset = wall.date().dayOfWeek() - 1;
                break;
            default:
                wall = wall.addYears(1);
                offset = 0;
                break;
            }
            // The bar shows the maximum minus the days left. With a maximum of 11 and `to` 10 days
            // after `from`, the first Day step leaves 9 days, so the bar shows 2.
            bar->setValue(bar->maximum() - int(wall.date().daysTo(wallTo.date())));
        }
    }
    hold.release();
    resetProgressBar(bar);
}

// Shows or hides the curves named by the list row. The column is ignored.
void MainWindow::showHideGraphAnalytics(int row, int, bool checked)
{
    const EntityInfo entry = m_dayMonthModelAnalytics->entityAt(row);
    if (checked)
        m_plotAnalytics->attachGraph(entry);
    else
        m_plotAnalytics->detachGraph(entry);
}

// Toggles the list that belongs to the panel which sent the signal; any other sender does nothing.
void MainWindow::slotShowHideDayMounthTable()
{
    QTableView *view = nullptr;
    if (sender() == m_analyticsPanel)
        view = m_dayMonthTableAnalytics;
    else if (sender() == m_spectogramPanel)
        view = m_dayMonthTableSpectogram;
    if (view)
        view->setVisible(view->isHidden());
}

// Only the name column opens the colour dialog, and a cancelled dialog (an invalid colour) changes
// nothing. The new colour goes to the analytics list, the analytics curves with that name, and the
// stored display option for the list's current period kind.
void MainWindow::changeColorDayMonthTable(const QModelIndex &index)
{
    if (!index.isValid() || index.column() != 0)
        return;
    const QString name = index.data(Qt::DisplayRole).toString();
    const QColor current = index.data(Qt::DecorationRole).value<QColor>();
    const QColor chosen = UserDialogs::instance()->getColor(current, nullptr, tr("Выберите цвет"));
    if (!chosen.isValid())
        return;
    m_dayMonthModelAnalytics->setData(index, chosen, Qt::DecorationRole);
    m_plotAnalytics->setColorGraph(name, chosen);
    const EntityInfo entry = m_dayMonthModelAnalytics->entityAt(index.row());
    m_mainDataManager->dataBaseConnector()->setDisplayOptionColor(
        entry.id(), DataBaseConnector::DateFormat(m_dayMonthModelAnalytics->dateFormat()), chosen);
}

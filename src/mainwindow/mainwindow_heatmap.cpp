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

void MainWindow::slotShowSpectogram(DataBaseConnector::EntityType type, const QList<EntityInfo> &list,
                                    DataBaseConnector::DateFormat format, const QDateTime &from,
                                    const QDateTime &to)
{
    fillDayMonthTable(format, m_dayMonthTableSpectogram, m_dayMonthModelSpectogram, from, to);
    slotSpectogramRange(type, list, format, from, to);
}

void MainWindow::slotShowSpectogram()
{
    const ObjectTable *table = m_spectogramPanel->toolBox()->currentTable();
    const DataBaseConnector::EntityType type = table ? table->entityType() : DataBaseConnector::Organization;
    slotSpectogramRange(type, QList<EntityInfo>(), m_spectogramPanel->dateFormat(),
                        m_spectogramPanel->dateFrom(), m_spectogramPanel->dateTo());
}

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
    QDateTime periodStart;
    DataBaseConnector::DateFormat seriesFormat = DataBaseConnector::Day;
    int firstBin = 0;
    QDateTime axisFrom = ref;
    QDateTime axisTo = ref;
    switch (format) {
    case DataBaseConnector::Days:
        m_plotSpectogram->clear(int(from.date().daysTo(to.date())) + 1);
        scale->setTimeRange(from, to);
        scale->setDateFormat(DataBaseConnector::Day);
        axisFrom = from;
        axisTo = to;
        periodStart = from;
        break;
    case DataBaseConnector::Day:
        m_plotSpectogram->clear(24);
        scale->setTimeRange(ref, ref);
        scale->setDateFormat(DataBaseConnector::Hour);
        periodStart = from;
        seriesFormat = DataBaseConnector::Hour;
        break;
    case DataBaseConnector::Week:
        m_plotSpectogram->clear(7);
        scale->setTimeRange(ref, ref.addDays(7));
        scale->setDateFormat(DataBaseConnector::Week);
        axisTo = ref.addDays(7);
        periodStart = QDateTime(QDate(from.date().year(), from.date().month(), 1), QTime(0, 0));
        firstBin = periodStart.date().dayOfWeek() - 1;
        break;
    default:
        m_plotSpectogram->clear(12);
        scale->setTimeRange(ref, ref.addMonths(11));
        scale->setDateFormat(DataBaseConnector::Month);
        axisTo = ref.addMonths(11);
        periodStart = QDateTime(QDate(from.date().year(), 1, 1), QTime(0, 0));
        seriesFormat = DataBaseConnector::Month;
        break;
    }
    m_plotSpectogram->setDateRange(axisFrom, axisTo);
    bar->setRange(0, int(periodStart.date().daysTo(to.date())));

    const QModelIndex current = table ? table->currentIndex() : QModelIndex();
    if (current.isValid()) {
        const EntityInfo entity = table->model()->object(current.row());
        while (periodStart <= to) {
            QCoreApplication::processEvents();
            if (m_stopSpectogram || request != m_spectogramRequest)
                return;
            QString name;
            QColor color;
            bool shown = false;
            QDateTime periodEnd;
            if (prepareAnalyticRange(format, m_dayMonthModelSpectogram, name, color, shown, periodStart,
                                     to, periodEnd)) {
                const int days = int(periodStart.date().daysTo(periodEnd.date())) + 1;
                for (int counter = 1; counter <= 3; ++counter) {
                    const int checked = counter == 1 ? entity.inCheck()
                                        : counter == 2 ? entity.outCheck() : entity.averageCheck();
                    if (!checked)
                        continue;
                    const QVector<double> values = m_spectogramDataManager->counterData(
                        type, entity.id(), seriesFormat, DataBaseConnector::CounterType(counter),
                        periodStart, periodEnd, true);
                    m_plotSpectogram->addData(values, format, firstBin, days);
                }
            }
            firstBin = 0;
            switch (format) {
            case DataBaseConnector::Week:
                periodStart = QDateTime(periodEnd.date().addDays(1), periodStart.time());
                firstBin = periodStart.date().dayOfWeek() - 1;
                break;
            case DataBaseConnector::Day:
                periodStart = QDateTime(periodStart.date().addDays(1), periodStart.time());
                break;
            case DataBaseConnector::Year:
                periodStart = periodStart.addYears(1);
                break;
            default:
                periodStart = QDateTime(to.date().addDays(1), periodStart.time());
                break;
            }
            bar->setValue(bar->maximum() - int(periodStart.date().daysTo(to.date())));
        }
    }
    bar->setValue(bar->maximum());
    resetProgressBar(bar);
    if (request == m_spectogramRequest)
        m_plotSpectogram->showAllValues();
}

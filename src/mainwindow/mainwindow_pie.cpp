// The pie chart tab: one sector per entity, sized by its average count per period.

#include "mainwindow.h"

#include "controlpanel.h"
#include "plotpiechart.h"
#include "toolbox.h"

// Builds the sector title "[label] name". The label is the entity's address, or its 1-based
// position in the list when the address is empty, so the entity at index 2 with no address gets
// "[3] name".
QString MainWindow::entityTitle(const EntityInfo &entity, int position)
{
    const QString label = entity.address().isEmpty() ? QString::number(position + 1) : entity.address();
    return QStringLiteral("[") + label + QStringLiteral("] ") + entity.name();
}

void MainWindow::slotPieChartRange(DataBaseConnector::EntityType type, const QList<EntityInfo> &list,
                                   DataBaseConnector::DateFormat format, const QDateTime &from,
                                   const QDateTime &to)
{
    // Each range request takes a new number. fillPieChart compares it with m_pieRequest after the
    // events it lets run, and it stops once a later request has taken over.
    const quint64 request = ++m_pieRequest;
    // All sectors are cleared first, so that the containsPie check in fillPieChart skips nothing
    // left over from an earlier range.
    m_plotPieChart->deleteAllPie();
    fillPieChart(type, list, format, from, to, request);
}

void MainWindow::slotShowHidePieChart(DataBaseConnector::EntityType type, const QList<EntityInfo> &list,
                                      DataBaseConnector::DateFormat format, const QDateTime &from,
                                      const QDateTime &to, bool show)
{
    // Hiding only detaches the listed entities' sectors and starts no fill.
    if (!show) {
        for (const EntityInfo &entity : list)
            m_plotPieChart->detachPie(entity.id());
        return;
    }
    // Showing refills with the current request number rather than a new one. Sectors still on the
    // plot are skipped, so only the missing ones are added.
    fillPieChart(type, list, format, from, to, m_pieRequest);
}

void MainWindow::fillPieChart(DataBaseConnector::EntityType type, const QList<EntityInfo> &list,
                              DataBaseConnector::DateFormat format, const QDateTime &from,
                              const QDateTime &to, quint64 request)
{
    QString pattern;
    // The pattern only serves to compare the two bounds. Any format other than Day, Month or Year
    // returns before the bar is touched, so the chart stays as it was.
    switch (format) {
    case DataBaseConnector::Day:
        pattern = QStringLiteral("dd-MM-yyyy");
        break;
    case DataBaseConnector::Month:
        pattern = QStringLiteral("MM-yyyy");
        break;
    case DataBaseConnector::Year:
        pattern = QStringLiteral("yyyy");
        break;
    default:
        return;
    }
    // Two moments in the same month give the same "MM-yyyy" text under Month, so severalPeriods is
    // false for them.
    const bool severalPeriods = from.toString(pattern) != to.toString(pattern);
    // The bar's maximum is the product of the two counts: 3 series over 4 periods gives the range
    // 0 to 12.
    const int total = countSeries(list, false) * DataBaseConnector::periodCount(format, from, to);

    // resetProgressBar lets events run for 100 ms, and a newer call can raise m_pieRequest during
    // that time. The check right after it ends this older fill before the bar is set up.
    resetProgressBar(m_pieChartProgressBar);
    if (request != m_pieRequest)
        return;   // a newer request rebuilt the pie meanwhile
    m_pieChartProgressBar->setRange(0, total);
    // The value starts at 1, not 0, because showCurrentProgressBar only shows a bar whose value is
    // nonzero.
    m_pieChartProgressBar->setValue(1);
    showCurrentProgressBar(m_pieChartProgressBar);

    // The toolbox's check box type picks both the flag that gates a sector and the counter type
    // that is requested: 1 is in, 2 is out, 3 is average. Any other value leaves checked at 0, so
    // no sector is added.
    const int counter = m_pieChartPanel->toolBox()->checkBoxType();
    for (int p = 0; p < list.size(); ++p) {
        // Checked before each entity, so a stop or a newer request ends the loop between two
        // sectors.
        if (m_stopPieChart || request != m_pieRequest)
            return;
        const EntityInfo &entity = list[p];
        // Sectors already on the plot are kept, which is what lets a show after a hide add only
        // the entities that were detached.
        if (m_plotPieChart->containsPie(entity.id()))
            continue;
        int checked = 0;
        switch (counter) {
        case 1:
            checked = entity.inCheck();
            break;
        case 2:
            checked = entity.outCheck();
            break;
        case 3:
            checked = entity.averageCheck();
            break;
        default:
            break;
        }
        if (!checked)
            continue;
        const QVector<double> values = m_pieChartDataManager->counterData(
            type, entity.id(), format, DataBaseConnector::CounterType(counter), from, to, true);
        m_plotPieChart->addPie(entity.id(), entityTitle(entity, p), QColor(entity.color()), values,
                               DataBaseConnector::CounterType(counter), severalPeriods, format);
    }
    // The bar is pushed to its maximum and then reset, even when some entities were skipped.
    m_plotPieChart->showAllValues();
    m_pieChartProgressBar->setValue(total);
    resetProgressBar(m_pieChartProgressBar);
}

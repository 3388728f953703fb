// Entity changes kept in step across the six tool boxes and the views: new entities from a
// synchronisation, deletions, colours, the chart background and device notices.

#include "mainwindow.h"

#include "controlpanel.h"
#include "deviceinfo.h"
#include "devicemonitordialog.h"
#include "objecttable.h"
#include "ordertable.h"
#include "ordertablemodel.h"
#include "plotanalytics.h"
#include "plotpiechart.h"
#include "heatmapplot.h"
#include "plotvisitors.h"
#include "settings.h"
#include "toolbox.h"
#include "viewimagetab.h"

// Counts the series the entities give: one per checked counter, plus two more per entity when
// `blocks` is set. Example: an entity with in and average checked gives 2, or 4 with blocks; two
// such entities give 8.
int MainWindow::countSeries(const QList<EntityInfo> &list, bool blocks)
{
    int count = 0;
    for (const EntityInfo &entity : list) {
        count += (entity.inCheck() ? 1 : 0) + (entity.outCheck() ? 1 : 0) + (entity.averageCheck() ? 1 : 0);
        if (blocks)
            count += 2;
    }
    return count;
}

void MainWindow::addnewEntity(const QString &parentId, const EntityInfo &entity,
                              DataBaseConnector::EntityType type)
{
    for (ControlPanel *panel : qAsConst(m_controlPanels)) {
        // Each tool box is handed a fresh copy, so all of them start from the same entity.
        EntityInfo copy = entity;
        panel->toolBox()->addNewEntity(parentId, copy, type);
    }
    // Only a visible device monitor gets the new device; a hidden one is left alone.
    if (type == DataBaseConnector::Device && m_deviceMonitorDialog->isVisible())
        addDeviceToMonitor(entity.id());
}

void MainWindow::addDeviceToMonitor(const QString &deviceId)
{
    const DeviceInfo device = m_mainDataManager->checkDeviceState(deviceId);
    // An address shorter than 4 characters is listed as a wired device; any other goes to the
    // wireless list.
    if (device.address().size() < 4)
        m_deviceMonitorDialog->addWiredDevice(device);
    else
        m_deviceMonitorDialog->addWirelessDevice(device);
}

void MainWindow::slotDeleteDataFromObjectTable(DataBaseConnector::EntityType type, int row,
                                               const QString &id)
{
    for (ControlPanel *panel : qAsConst(m_controlPanels))
        panel->toolBox()->deleteDataFromObjectTable(type, row, id);

    // Only the view of the tab whose tool box deleted the entity lets it go.
    const QObject *from = sender();
    if (from == m_graphPanel->toolBox()) {
        // One curve per counter, numbered 1 to 3 as in the analytics drawing.
        for (int line = 1; line <= 3; ++line)
            m_plotGraph->detachGraph(id, line);
    } else if (from == m_histogramPanel->toolBox()) {
        m_plotHistogram->detachHistogram(id);
    } else if (from == m_tablePanel->toolBox()) {
        m_orderTable->orderModel()->removeObject(id);
    } else if (from == m_analyticsPanel->toolBox()) {
        // The analytics and spectrogram views hold the curves of one entity only, so they are
        // cleared as a whole instead of by id.
        m_plotAnalytics->deleteAllGraphs();
    } else if (from == m_spectogramPanel->toolBox()) {
        m_plotSpectogram->clear(0);
    } else if (from == m_pieChartPanel->toolBox()) {
        m_plotPieChart->detachPie(id);
    }
}

// True only when the panel's current table shows entities of `type`. A panel with no table gives
// false.
bool MainWindow::showsLevel(const ControlPanel *panel, DataBaseConnector::EntityType type)
{
    const ObjectTable *table = panel->toolBox()->currentTable();
    return table && table->entityType() == type;
}

void MainWindow::slotChangeColor(DataBaseConnector::EntityType type, int row, const QString &id,
                                 const QColor &color)
{
    // All six tool boxes take the colour. Of the views, only the four below are recoloured;
    // analytics and the spectrogram are not.
    for (ControlPanel *panel : {m_graphPanel, m_histogramPanel, m_tablePanel, m_pieChartPanel,
                                m_analyticsPanel, m_spectogramPanel})
        panel->toolBox()->slotChangeColor(type, row, id, color);
    // A view of another level may hold an entity with the same id: it keeps its colours.
    if (showsLevel(m_graphPanel, type))
        m_plotGraph->setColorGraph(id, color);
    if (showsLevel(m_histogramPanel, type))
        m_plotHistogram->setColorHistogram(id, color);
    if (showsLevel(m_tablePanel, type))
        m_orderTable->setObjectColor(id, color);
    if (showsLevel(m_pieChartPanel, type))
        m_plotPieChart->setColorPie(id, color);
}

void MainWindow::slotUpdateBackgroundColor()
{
    // An invalid colour in the settings falls back to a fixed blue. The image tab gets the colour
    // without a replot call here.
    QColor color(m_settings->backgroundColor());
    if (!color.isValid())
        color = QColor(QStringLiteral("#6389AE"));
    m_plotGraph->setBackgroundColor(color);
    m_plotGraph->replot();
    m_plotHistogram->setBackgroundColor(color);
    m_plotHistogram->replot();
    m_plotAnalytics->setBackgroundColor(color);
    m_plotAnalytics->replot();
    m_plotPieChart->setBackgroundColor(color);
    m_plotPieChart->replot();
    m_viewImageTab->setBackgroundColor(color);
}

void MainWindow::setDeviceNotice(bool enable)
{
    m_mainDataManager->dataBaseConnector()->setDeviceMonitoring(enable, QString());
}

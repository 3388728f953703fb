// The program as a whole: first queries, exit, a new database file, the language switch and
// the two ways of starting a synchronisation.

#include "mainwindow.h"

#include "controlpanel.h"
#include "csvmanager.h"
#include "dataextractor.h"
#include "language.h"
#include "ordertable.h"
#include "plotanalytics.h"
#include "plotpiechart.h"
#include "heatmapplot.h"
#include "plotvisitors.h"
#include "programrestart.h"
#include "settings.h"
#include "synchronizationftp.h"
#include "tabwidget.h"
#include "toolbox.h"
#include "viewimagetab.h"

#include <QAction>
#include <QCoreApplication>
#include <QRadioButton>
#include <QSystemTrayIcon>
#include <qwt_scale_div.h>

#include <cmath>

// Each method here drives the whole window rather than one view. The data query runs only on tab
// pages that match a known view. Shutdown goes in a fixed order: it raises the stop flags, cancels
// the data managers, stops and joins the worker threads, saves each view's tool box path and tab
// position, then leaves the event loop. A new database file, a language switch and an FTP restart
// all stop the worker they affect and wait for it before going on.
void MainWindow::loadAllLastData()
{
    // Views are queried in their tab order, and only for the first m_tabCount tabs. A view whose
    // page is not among them is not queried.
    for (int i = 0; i < m_tabCount; ++i) {
        QWidget *page = m_tabWidget->widget(i);
        if (!page)
            continue;
        if (page == m_analyticsPage)
            m_analyticsPanel->slotPrepareDataQuery();
        if (page == m_spectogramPage)
            m_spectogramPanel->slotPrepareDataQuery();
        if (page == m_pieChartPage)
            m_pieChartPanel->slotPrepareDataQuery();
        if (page == m_graphPage)
            m_graphPanel->slotPrepareDataQuery();
        if (page == m_tablePage)
            m_tablePanel->slotPrepareDataQuery();
        if (page == m_histogramPage)
            m_histogramPanel->slotPrepareDataQuery();
    }
}

void MainWindow::stopWorkers()
{
    // All three workers are told to stop before any is waited on, so they wind down together
    // rather than one after another. Each wait then blocks until that thread has ended.
    m_dataExtractor->stop();
    m_csvManager->stopExport();
    m_synchronizationFTP->stop();
    m_dataExtractor->wait();
    m_csvManager->wait();
    m_synchronizationFTP->wait();
}

void MainWindow::exit()
{
    // The fill loops check these flags after each step that lets events run, so a fill that is
    // still running when exit is requested returns early.
    m_stopAnalytics = true;
    m_stopSpectogram = true;
    m_stopPieChart = true;
    m_stopGraph = true;
    m_stopHistogram = true;

    // The four data managers are cancelled before the workers are joined, so an operation that is
    // still running does not hold up shutdown.
    m_mainDataManager->cancelOperation();
    m_analyticsDataManager->cancelOperation();
    m_spectogramDataManager->cancelOperation();
    m_pieChartDataManager->cancelOperation();

    stopWorkers();

    hide();
    m_trayIcon->hide();

    // Each of the six views keeps its own tool box path under its own settings keys, so the same
    // company-to-subobject chain is read six times, once per panel.
    Settings *s = m_settings;
    const ToolBox *box = m_graphPanel->toolBox();
    s->setOrganization(box->currentCompanyName());
    s->setCountry(box->currentCountryName());
    s->setRegion(box->currentRegionName());
    s->setCity(box->currentCityName());
    s->setObject(box->currentObjectName());
    s->setSubobject(box->currentSubobjectName());
    box = m_histogramPanel->toolBox();
    s->setOrganizationHistogram(box->currentCompanyName());
    s->setCountryHistogram(box->currentCountryName());
    s->setRegionHistogram(box->currentRegionName());
    s->setCityHistogram(box->currentCityName());
    s->setObjectHistogram(box->currentObjectName());
    s->setSubobjectHistogram(box->currentSubobjectName());
    box = m_tablePanel->toolBox();
    s->setOrganizationTable(box->currentCompanyName());
    s->setCountryTable(box->currentCountryName());
    s->setRegionTable(box->currentRegionName());
    s->setCityTable(box->currentCityName());
    s->setObjectTable(box->currentObjectName());
    s->setSubobjectTable(box->currentSubobjectName());
    box = m_analyticsPanel->toolBox();
    s->setOrganizationAnalytics(box->currentCompanyName());
    s->setCountryAnalytics(box->currentCountryName());
    s->setRegionAnalytics(box->currentRegionName());
    s->setCityAnalytics(box->currentCityName());
    s->setObjectAnalytics(box->currentObjectName());
    s->setSubobjectAnalytics(box->currentSubobjectName());
    box = m_spectogramPanel->toolBox();
    s->setOrganizationSpectogram(box->currentCompanyName());
    s->setCountrySpectogram(box->currentCountryName());
    s->setRegionSpectogram(box->currentRegionName());
    s->setCitySpectogram(box->currentCityName());
    s->setObjectSpectogram(box->currentObjectName());
    s->setSubobjectSpectogram(box->currentSubobjectName());
    box = m_pieChartPanel->toolBox();
    s->setOrganizationPieChart(box->currentCompanyName());
    s->setCountryPieChart(box->currentCountryName());
    s->setRegionPieChart(box->currentRegionName());
    s->setCityPieChart(box->currentCityName());
    s->setObjectPieChart(box->currentObjectName());
    s->setSubobjectPieChart(box->currentSubobjectName());

    // A tab position is stored only for a page that is found among the tabs. The image tab's
    // position is stored only while that tab is enabled in the settings.
    for (int i = 0; i < m_tabCount; ++i) {
        QWidget *page = m_tabWidget->widget(i);
        if (!page)
            continue;
        if (page == m_graphPage)
            s->setTabGraph(i);
        if (page == m_tablePage)
            s->setTabTable(i);
        if (page == m_histogramPage)
            s->setTabHistogram(i);
        if (page == m_analyticsPage)
            s->setTabAnalytics(i);
        if (page == m_spectogramPage)
            s->setTabSpectogram(i);
        if (page == m_pieChartPage)
            s->setTabPieChart(i);
        if (page == m_viewImageTab && s->viewImageEnable())
            s->setTabViewImage(i);
    }

    // Everything set above is written in a single save, just before the event loop ends with exit
    // code 0.
    s->save();
    QCoreApplication::exit(0);
}

void MainWindow::changeDatabaseName()
{
    // The table worker and the FTP synchronisation are stopped and joined before the new file's
    // tables are created.
    stopTableWorker();
    m_synchronizationFTP->stop();
    m_synchronizationFTP->wait();

    m_mainDataManager->dataBaseConnector()->createTables();

    m_plotGraph->clearGraph();
    m_orderTable->clear();
    m_plotHistogram->clearHistogram();
    m_plotAnalytics->deleteAllGraphs();
    m_plotPieChart->deleteAllPie();
    // The spectrogram is cleared to as many columns as its bottom axis reaches, rounded to the
    // nearest whole number. For example, an upper bound of 23.6 gives 24.
    const double bins = m_plotSpectogram->axisScaleDiv(QwtPlot::xBottom).upperBound();
    m_plotSpectogram->clear(int(std::lround(bins)));

    // Empty strings clear the selected path in every control panel's tool box.
    for (ControlPanel *panel : qAsConst(m_controlPanels))
        panel->toolBox()->selectPath(QString(), QString(), QString(), QString(), QString(), QString());
}

void MainWindow::switchLanguage()
{
    // Only two languages are told apart: 1 while the Russian action is checked, 0 otherwise.
    const int language = m_russianAction->isChecked() ? 1 : 0;
    if (Language::instance())
        Language::instance()->setLanguage(language);
    m_settings->setLanguage(language);
    m_settings->save();
    // The workers are joined before the event loop is left, so no thread is still running when the
    // restart begins.
    stopWorkers();
    // The entry point starts the new instance once this one has let go of its lock.
    m_restartRequested = true;
    QCoreApplication::quit();
}

bool MainWindow::restartProgram(const QString &program, const QStringList &arguments)
{
    return ProgramRestart::instance()->startDetached(program, arguments);
}

void MainWindow::resetFtpSynchronization()
{
    // The FTP setting decides only whether the action is enabled and the lamp is shown.
    // Synchronisation is started again whatever the setting says.
    const bool use = m_settings->ftpUse();
    m_synchronizationAction->setEnabled(use);
    m_ftpLamp->setVisible(use);
    // A synchronisation that is not ready is stopped and joined first, so the new run does not
    // start on top of the old one.
    if (!m_synchronizationFTP->isReady()) {
        m_synchronizationFTP->stop();
        m_synchronizationFTP->wait();
    }
    m_synchronizationFTP->startSynchronization();
}

void MainWindow::customSynchronization()
{
    // Unlike resetFtpSynchronization, this does not wait for the running loop to end before
    // starting again.
    m_synchronizationFTP->quit();
    m_synchronizationFTP->startSynchronization();
}

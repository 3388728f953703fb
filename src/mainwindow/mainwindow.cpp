/*
 * Builds and wires the application's main window. The constructor creates six data managers, the
 * progress bars, the FTP lamp and the synchronisation object, then setupWindow builds the menus,
 * tabs, control panels and status bar. After that it connects the signals between panels, plots,
 * workers and the image viewer, and only then starts the synchronisation timer. Tabs are placed by
 * positions kept in the settings. Each of the six chart and table pages has a control panel, and
 * pagesInKeyOrder fixes the page order that the lookup helpers at the end rely on.
 */
#include "mainwindow.h"

#include "checkboxdelegate.h"
#include "controlpanel.h"
#include "csvmanager.h"
#include "csvmanagerwidget.h"
#include "dataextractor.h"
#include "daymonthanalyticmodel.h"
#include "devicemonitordialog.h"
#include "ordertable.h"
#include "plotanalytics.h"
#include "plotpiechart.h"
#include "heatmapplot.h"
#include "plotvisitors.h"
#include "canvaspicker.h"
#include "reportsaver.h"
#include "selecttablecolumnwidget.h"
#include "settings.h"
#include "settingswidget.h"
#include "synchronizationftp.h"
#include "tabwidget.h"
#include "timescaledraw.h"
#include "toolbox.h"
#include "viewimagecontrolpanel.h"
#include "viewimagemanager.h"
#include "viewimagetab.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Chart background when the stored colour cannot be read.
const char DefaultBackground[] = "#6389AE";

// Falls back to DefaultBackground whenever the stored string does not parse as a colour.
QColor storedBackground(const Settings *settings)
{
    // QColor built from a string is invalid when the text is not a colour name or hex form it
    // understands, and that is what the check below tests.
    const QColor color(settings->backgroundColor());
    return color.isValid() ? color : QColor(QLatin1String(DefaultBackground));
}

} // namespace

// The order of steps matters. Progress bars and the lamp must exist before setupWindow, which
// places them in the status bar. setupWindow must run before anything that connects to the tabs,
// panels or settings widget it creates.
MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setMouseTracking(true);

    m_settings = Settings::instance();
    m_settings->load();

    // The number of tab positions createTabs scans, so it must be set before setupWindow. A page
    // whose stored position is 7 or more is never inserted.
    m_tabCount = 7;
    m_stopAnalytics = m_stopGraph = m_stopHistogram = m_stopSpectogram = m_stopPieChart = false;

    // Owned by the window. The destructor stops it and waits for it.
    m_dataExtractor = new DataExtractor(this);

    // Each view gets a manager of its own. Only the main one reports messages and starts the
    // version check below.
    m_mainDataManager = new DataManager(this);
    m_graphDataManager = new DataManager(this);
    m_histogramDataManager = new DataManager(this);
    m_analyticsDataManager = new DataManager(this);
    m_spectogramDataManager = new DataManager(this);
    m_pieChartDataManager = new DataManager(this);

    connect(m_mainDataManager, &DataManager::message, this, &MainWindow::slotMessenger);
    connect(m_mainDataManager, &DataManager::messageToTray, this, &MainWindow::slotShowTrayMessage);
    // Only the graph, spectrogram and pie-chart connectors report loading progress. Each drives
    // its own bar through its own slot.
    connect(m_graphDataManager->dataBaseConnector(), &DataBaseConnector::currentDataProgress, this,
            &MainWindow::updateProgreeBar);
    connect(m_spectogramDataManager->dataBaseConnector(), &DataBaseConnector::currentDataProgress,
            this, &MainWindow::updateProgreeBarSpectogram);
    connect(m_pieChartDataManager->dataBaseConnector(), &DataBaseConnector::currentDataProgress,
            this, &MainWindow::updateProgreeBarPieChart);

    m_graphProgressBar = new QProgressBar(this);
    m_histogramProgressBar = new QProgressBar(this);
    m_tableProgressBar = new QProgressBar(this);
    m_analyticsProgressBar = new QProgressBar(this);
    m_spectogramProgressBar = new QProgressBar(this);
    m_pieChartProgressBar = new QProgressBar(this);
    m_viewImageProgressBar = new QProgressBar(this);
    // The list order matches pagesInKeyOrder, so progressBarOfPage can map a page to its bar by
    // position.
    m_progressBars << m_graphProgressBar << m_histogramProgressBar << m_tableProgressBar
                   << m_analyticsProgressBar << m_spectogramProgressBar << m_pieChartProgressBar
                   << m_viewImageProgressBar;
    // Every bar starts from the reset state before it is shown.
    for (QProgressBar *bar : qAsConst(m_progressBars))
        resetProgressBar(bar);

    // The lamp is created even when FTP is off. It is then only hidden, and createStatusBar still
    // adds it to the status bar.
    m_ftpLamp = new QRadioButton(this);
    m_ftpLamp->setVisible(m_settings->ftpUse());

    // Schedules nothing until restartTimer() below, once every signal of it is connected.
    m_synchronizationFTP = new SynchronizationFTP(this);

    // Creates the tabs, panels, settings widget, device dialog and day/month models.
    // fillDayMonthLists and every connect below use these objects, so this call comes first.
    setupWindow();
    fillDayMonthLists();

    // These connections come after setupWindow only by choice. The receivers are methods of this
    // window.
    connect(m_synchronizationFTP, &SynchronizationFTP::newStateFTP, this, &MainWindow::showStateFTP);
    connect(m_synchronizationFTP, &SynchronizationFTP::newEntityAdd, this, &MainWindow::addnewEntity);

    // It must exist before connectConstructorSignals, which wires its export signals to the
    // settings widget's export page.
    m_csvManager = new CSVManager(m_settings, this);
    connectConstructorSignals();

    m_mainDataManager->startVersionCheck();
    // connectViews ties hideButton to currentChanged only after the tabs were inserted. The
    // handler would therefore miss the first current tab, so it is run once here for index 0.
    hideButton(0);

    // Created after setupWindow, because its connections need the viewer tab and the viewer
    // control panel made there.
    m_viewImageManager = new ViewImageManager(this);
    // Image viewer.
    connect(m_viewImageManager, &ViewImageManager::loading, this, &MainWindow::showViewImageProgressBar);
    // The panel passes its chosen directory's files to the manager. The manager answers with
    // camera lists, filtered lists, an index or one of the empty-state signals.
    connect(m_viewImageControlPanel, &ViewImageControlPanel::setFileList, m_viewImageManager,
            &ViewImageManager::setFileList);
    connect(m_viewImageManager, &ViewImageManager::fileListIsEmpty, m_viewImageControlPanel,
            &ViewImageControlPanel::disableAll);
    connect(m_viewImageManager, &ViewImageManager::sendCameraList, m_viewImageControlPanel,
            &ViewImageControlPanel::setCameraList);
    connect(m_viewImageManager, &ViewImageManager::sendFilteredList, m_viewImageControlPanel,
            &ViewImageControlPanel::setList);
    connect(m_viewImageManager, &ViewImageManager::dirIsNotExists, m_viewImageControlPanel,
            &ViewImageControlPanel::disableAll);
    connect(m_viewImageManager, &ViewImageManager::filteredListIsEmpty, m_viewImageControlPanel,
            &ViewImageControlPanel::disable);
    connect(m_viewImageManager, &ViewImageManager::filteredListIsNotEmpty, m_viewImageControlPanel,
            &ViewImageControlPanel::enableAll);
    connect(m_viewImageManager, &ViewImageManager::sendIndex, m_viewImageControlPanel,
            &ViewImageControlPanel::setIndex);
    // The manager steps its own slide show (incIndex), so its position reaches the panel
    // through sendIndex; there is no separate "next" relay.
    connect(m_viewImageManager, &ViewImageManager::slideShowStop, m_viewImageControlPanel,
            QOverload<>::of(&ViewImageControlPanel::stopSlideShow));
    // Pictures the manager loads go straight to the tab. A picture it refuses shows only its size
    // as a notice.
    connect(m_viewImageManager, &ViewImageManager::sendPixmap, m_viewImageTab, &ViewImageTab::setPixmap);
    connect(m_viewImageManager, &ViewImageManager::pictureRefused, m_viewImageTab,
            &ViewImageTab::showRefusedPicture);
    // Each of the three empty conditions blanks the picture, so a stale image never stays on
    // screen.
    connect(m_viewImageManager, &ViewImageManager::dirIsNotExists, m_viewImageTab, &ViewImageTab::clearScene);
    connect(m_viewImageManager, &ViewImageManager::fileListIsEmpty, m_viewImageTab, &ViewImageTab::clearScene);
    connect(m_viewImageManager, &ViewImageManager::filteredListIsEmpty, m_viewImageTab,
            &ViewImageTab::clearScene);
    connect(m_viewImageControlPanel, &ViewImageControlPanel::sendIndex, m_viewImageManager,
            &ViewImageManager::setIndex);
    connect(m_viewImageControlPanel, &ViewImageControlPanel::loopSwitched, m_viewImageManager,
            &ViewImageManager::switchLoop);
    connect(m_viewImageControlPanel, &ViewImageControlPanel::prevImage, m_viewImageManager,
            &ViewImageManager::decIndex);
    connect(m_viewImageControlPanel, &ViewImageControlPanel::slideShowSwitched, m_viewImageManager,
            &ViewImageManager::switchSlideShow);
    connect(m_viewImageControlPanel, &ViewImageControlPanel::nextImage, m_viewImageManager,
            &ViewImageManager::incIndex);
    connect(m_viewImageControlPanel, &ViewImageControlPanel::sendSpeed, m_viewImageManager,
            &ViewImageManager::setInterval);
    // A directory chosen in the tab's list reaches the panel twice: once as the directory to load
    // and once as the name it saves.
    connect(m_viewImageTab, &ViewImageTab::sendDir, m_viewImageControlPanel,
            &ViewImageControlPanel::setCurrentDir);
    connect(m_viewImageTab, &ViewImageTab::sendNameOfDir, m_viewImageControlPanel,
            &ViewImageControlPanel::saveCurrentDir);
    connect(m_viewImageTab, &ViewImageTab::noDirs, m_viewImageControlPanel,
            &ViewImageControlPanel::disableAll);

    // Settings dialog effects on the viewer and the synchronisation.
    connect(m_synchronizationFTP, &SynchronizationFTP::sendPath, m_viewImageTab, &ViewImageTab::addPath);
    // displayDataChanged and settingsIsChanged both make the synchronisation re-read its settings.
    connect(m_settingsWidget, &SettingsWidget::displayDataChanged, m_synchronizationFTP,
            &SynchronizationFTP::setSettings);
    connect(m_settingsWidget, &SettingsWidget::settingsIsChanged, m_synchronizationFTP,
            &SynchronizationFTP::setSettings);
    connect(m_settingsWidget, &SettingsWidget::settingsIsChanged, this,
            &MainWindow::resetFtpSynchronization);
    connect(m_settingsWidget, &SettingsWidget::synchroTimeRangeIsChanged, m_synchronizationFTP,
            &SynchronizationFTP::restartTimer);
    // New paths from the settings dialog and from the synchronisation both go through the same
    // ViewImageTab::addPath slot.
    connect(m_settingsWidget, &SettingsWidget::sendPath, m_viewImageTab, &ViewImageTab::addPath);
    connect(m_settingsWidget, &SettingsWidget::clearAll, m_viewImageControlPanel,
            &ViewImageControlPanel::disableAll);
    // Clearing all data disables the panel and the tab and blanks the picture.
    connect(m_settingsWidget, &SettingsWidget::clearAll, m_viewImageTab, &ViewImageTab::setDisabled);
    connect(m_settingsWidget, &SettingsWidget::clearAll, m_viewImageTab, &ViewImageTab::clearScene);
    // Both the panel and the manager receive the new default begin date, so they keep the same
    // range.
    connect(m_settingsWidget, &SettingsWidget::displayDataChanged, m_viewImageControlPanel,
            &ViewImageControlPanel::setDefaultBeginDate);
    connect(m_settingsWidget, &SettingsWidget::displayDataChanged, m_viewImageManager,
            &ViewImageManager::setDefaultBeginDate);

    // What closes the viewer's directory list and stops its slide show.
    connect(m_mainMenu, &QMenu::aboutToShow, m_viewImageTab, QOverload<>::of(&ViewImageTab::hideTableView));
    // Every press signal of the panel closes the tab's list, matching each overload with the one
    // of the same argument type.
    connect(m_viewImageControlPanel, QOverload<>::of(&ViewImageControlPanel::pressed), m_viewImageTab,
            QOverload<>::of(&ViewImageTab::hideTableView));
    connect(m_viewImageControlPanel, QOverload<int>::of(&ViewImageControlPanel::pressed), m_viewImageTab,
            QOverload<int>::of(&ViewImageTab::hideTableView));
    connect(m_viewImageControlPanel, QOverload<const QDate &>::of(&ViewImageControlPanel::pressed),
            m_viewImageTab, QOverload<const QDate &>::of(&ViewImageTab::hideTableView));
    connect(m_viewImageControlPanel, QOverload<const QModelIndex &>::of(&ViewImageControlPanel::pressed),
            m_viewImageTab, QOverload<const QModelIndex &>::of(&ViewImageTab::hideTableView));
    connect(m_tabWidget, &QTabWidget::currentChanged, m_viewImageTab,
            QOverload<int>::of(&ViewImageTab::hideTableView));
    connect(m_mainMenu, &QMenu::aboutToShow, m_viewImageControlPanel,
            QOverload<>::of(&ViewImageControlPanel::stopSlideShow));
    connect(m_viewImageTab, &ViewImageTab::isOpen, m_viewImageControlPanel,
            QOverload<>::of(&ViewImageControlPanel::stopSlideShow));
    connect(m_tabWidget, &QTabWidget::currentChanged, m_viewImageControlPanel,
            QOverload<int>::of(&ViewImageControlPanel::stopSlideShow));
    connect(this, &MainWindow::toStop, m_viewImageControlPanel,
            QOverload<>::of(&ViewImageControlPanel::stopSlideShow));
    connect(this, &MainWindow::pressed, m_viewImageTab, QOverload<>::of(&ViewImageTab::hideTableView));
    // A tab switch also makes the viewer tab re-fit itself through its own resize(int) slot.
    connect(m_tabWidget, &QTabWidget::currentChanged, m_viewImageTab, &ViewImageTab::resize);

    // Every connection to the synchronisation thread exists now: its first scheduling.
    m_synchronizationFTP->restartTimer();

    // An empty stored directory means nothing was viewed before, so no file list is requested at
    // start.
    if (!m_settings->lastDir().isEmpty())
        m_viewImageManager->setFileList();

    // The lamp and tooltip show the outcome of the last stored synchronisation. A failed one is
    // retried at once, while a successful one lets the first graph query run if the window has not
    // yet been shown.
    if (m_settings->ftpUse()) {
        const bool success = m_settings->syncStatus();
        setLampColor(QColor(success ? "#99FF99" : "#F7590A"));
        m_ftpLamp->setToolTip(lampResultTip(m_settings->lastSynchroDateTime(), success));
        if (!success)
            m_synchronizationFTP->start();
        else if (!isVisible())
            firstGraphQuery();
    }

    // Only direct widget children present at this point get the filter. Widgets created later, and
    // widgets nested inside other widgets, are not covered.
    for (QObject *child : children()) {
        if (child->isWidgetType())
            child->installEventFilter(this);
    }
}

// All three workers are asked to stop before any is waited on, so they wind down side by side
// rather than one after another.
MainWindow::~MainWindow()
{
    // The workers may still run when the window goes without exit() (tests, a failed start).
    m_dataExtractor->stop();
    // stopExport is called first so that the wait below can return once the export ends.
    m_csvManager->stopExport();
    m_synchronizationFTP->stop();
    m_dataExtractor->wait();
    m_csvManager->wait();
    m_synchronizationFTP->wait();
    // The monitoring window has no parent.
    delete m_deviceMonitorDialog;
}

// Needs m_settingsWidget, its CSV page and m_deviceMonitorDialog, all of which createTabs makes,
// and m_csvManager, made just before the call.
void MainWindow::connectConstructorSignals()
{
    connect(m_csvManager, &CSVManager::serviceMessage, this, &MainWindow::slotMessenger);
    connect(m_csvManager, &CSVManager::finishExportManual, this, &MainWindow::showMessageExportToTray);
    // The export page belongs to the settings widget. Progress range, current step and the end of
    // an export all update its bar.
    CSVManagerWidget *exportPage = m_settingsWidget->csvManagerWidget();
    connect(m_csvManager, &CSVManager::rangeProgressBar, exportPage, &CSVManagerWidget::setProgressBarRange);
    connect(m_csvManager, &CSVManager::currentProgress, exportPage,
            &CSVManagerWidget::setProgressBarCurrentProgress);
    connect(m_csvManager, &CSVManager::finishExport, exportPage, &CSVManagerWidget::initProgressBar);
    connect(m_settingsWidget, &SettingsWidget::startManualExport, m_csvManager, &CSVManager::startManualExport);
    connect(m_settingsWidget, &SettingsWidget::stopExport, m_csvManager, &CSVManager::stopExport);
    // Saving the export settings restarts the CSV manager's timer, so a new schedule applies
    // without a restart.
    connect(exportPage, &CSVManagerWidget::settingsSaved, m_csvManager, &CSVManager::resetTimer);
    connect(m_settingsWidget, &SettingsWidget::testFtpConnection, this, &MainWindow::testFtpConnection);
    connect(m_settingsWidget, &SettingsWidget::databaseNameChange, this, &MainWindow::changeDatabaseName);
    connect(m_settingsWidget, &SettingsWidget::noticeDeviceChanged, this, &MainWindow::setDeviceNotice);

    // The table worker's signals are connected per request (slotTableRange).

    connect(m_deviceMonitorDialog, &DeviceMonitorDialog::clickedErrorMessageColumn, m_mainDataManager,
            &DataManager::setDeviceMonitoring);
}

// createActions and createMenus run before createTabs, so the menu objects exist when the
// constructor connects to m_mainMenu.
void MainWindow::setupWindow()
{
    setWindowIcon(QIcon(QStringLiteral(":/images/Chart.png")));
    setWindowTitle(tr("VISTRELLA Статистика"));
    resize(950, 500);
    createActions();
    createMenus();
    createTabs();
    createStatusBar();
    createTray();
    // Writes the stored autorun choice back through its setter, so the autorun state matches the
    // settings each time the window is built.
    m_settings->setAutorun(m_settings->autorun());
}

// The status bar is right-to-left, so the lamp, added first, sits at the right edge. Each bar is
// switched back to left-to-right so it still fills from the left.
void MainWindow::createStatusBar()
{
    setLampColor(QColor("#99FF99"));
    m_ftpLamp->setCheckable(false);
    // Fusion fills the radio indicator with the Base colour, so the lamp shows it.
    QStyle *lampStyle = QStyleFactory::create(QStringLiteral("Fusion"));
    // QStyleFactory returns null for an unknown style name. The lamp then keeps the default style.
    if (lampStyle) {
        // Parenting the style to the lamp frees it together with the lamp.
        lampStyle->setParent(m_ftpLamp);
        m_ftpLamp->setStyle(lampStyle);
    }
    statusBar()->addWidget(m_ftpLamp, 0);
    // Bars get stretch 1 and the lamp stretch 0, so the bars share the free width.
    for (QProgressBar *bar : qAsConst(m_progressBars)) {
        statusBar()->addWidget(bar, 1);
        bar->setLayoutDirection(Qt::LeftToRight);
        bar->setMaximumHeight(10);
    }
    statusBar()->setLayoutDirection(Qt::RightToLeft);
    statusBar()->setContentsMargins(0, 0, 0, 0);
    statusBar()->setMaximumHeight(18);
}

void MainWindow::createTabs()
{
    // No parent, so the destructor deletes it by hand.
    m_deviceMonitorDialog = new DeviceMonitorDialog;
    m_messageBox = new QMessageBox(this);
    m_messageBox->setModal(true);
    m_tabWidget = new TabWidget(this);
    m_tabWidget->setMovable(true);
    QWidget *central = new QWidget(this);
    setCentralWidget(central);

    // Pages are made without a parent. insertTab below reparents each page that gets a tab.
    m_graphPage = new QWidget;
    m_graphPage->setLayout(new QHBoxLayout);
    m_histogramPage = new QWidget;
    m_histogramPage->setLayout(new QHBoxLayout);
    m_tablePage = new QWidget;
    m_analyticsPage = new QWidget;
    m_analyticsPage->setLayout(new QHBoxLayout);
    m_spectogramPage = new QWidget;
    m_spectogramPage->setLayout(new QHBoxLayout);
    m_pieChartPage = new QWidget;
    m_pieChartPage->setLayout(new QHBoxLayout);
    m_viewImageTab = new ViewImageTab;

    // Pages in the stored order. Each page is tested on its own: two pages with one position
    // both appear (the later in front), a position outside the tabs leaves its page out.
    const QList<QPair<QWidget *, int>> pages = {
        {m_graphPage, m_settings->tabGraph()},
        {m_histogramPage, m_settings->tabHistogram()},
        {m_tablePage, m_settings->tabTable()},
        {m_analyticsPage, m_settings->tabAnalytics()},
        {m_spectogramPage, m_settings->tabSpectogram()},
        {m_pieChartPage, m_settings->tabPieChart()},
        {m_viewImageTab, m_settings->tabViewImage()},
    };
    const QStringList titles = {tr("Графики"), tr("Гистограммы"), tr("Таблицы"), tr("Аналитика"),
                                tr("Плотность"), tr("Круговые"), tr("Videoanalytics")};
    // Example: with only two pages stored at positions 0 and 5, the first insert gives index 0.
    // The second, insertTab(5), appends at index 1, which is the index coloured.
    for (int i = 0; i < m_tabCount; ++i) {
        for (int p = 0; p < pages.size(); ++p) {
            if (pages[p].second != i)
                continue;
            // An index past the last tab appends: colour the tab where the page went.
            const int index = m_tabWidget->insertTab(i, pages[p].first, titles[p]);
            m_tabWidget->setTabTextColor(index, QColor("#000000"));
        }
    }

    // The table page is left out. These pages get a fresh default palette and paint their own
    // background.
    for (QWidget *page : {m_graphPage, m_histogramPage, m_analyticsPage, m_spectogramPage,
                          m_pieChartPage, static_cast<QWidget *>(m_viewImageTab)}) {
        page->setPalette(QPalette());
        page->setAutoFillBackground(true);
    }

    // Read once and given to the graph, histogram, analytics and pie-chart plots. The spectrogram
    // is not given it.
    const QColor background = storedBackground(m_settings);
    m_plotGraph = new PlotVisitors(this);
    connect(m_plotGraph->canvasPicker(), &CanvasPicker::mouseDblClicked, m_plotGraph,
            &PlotVisitors::graphHideShowAllValues);
    m_plotGraph->setPlotMode(4);
    m_plotGraph->setBackgroundColor(background);
    m_plotHistogram = new PlotVisitors(this);
    connect(m_plotHistogram->canvasPicker(), &CanvasPicker::mouseDblClicked, m_plotHistogram,
            &PlotVisitors::histHideShowAllValues);
    m_plotHistogram->setPlotMode(7);
    m_plotHistogram->setBackgroundColor(background);
    m_histogramPage->layout()->addWidget(m_plotHistogram);
    m_plotAnalytics = new PlotAnalytics(this);
    m_plotAnalytics->timeScaleDraw()->setDateFormat(DataBaseConnector::Hour);
    m_plotAnalytics->setBackgroundColor(background);
    m_analyticsPage->layout()->addWidget(m_plotAnalytics);
    m_plotSpectogram = new PlotSpectogram(this);
    m_plotSpectogram->timeScaleDraw()->setDateFormat(DataBaseConnector::Day);
    m_spectogramPage->layout()->addWidget(m_plotSpectogram);
    m_plotPieChart = new PlotPieChart(this);
    m_plotPieChart->setBackgroundColor(background);
    m_pieChartPage->layout()->addWidget(m_plotPieChart);

    // Builds the six chart panels and the viewer panel. The column layout below needs all of them.
    createControlPanels();

    QHBoxLayout *mainLayout = new QHBoxLayout(central);
    QVBoxLayout *panelColumn = new QVBoxLayout;
    for (ControlPanel *panel : {m_graphPanel, m_histogramPanel, m_tablePanel, m_analyticsPanel,
                                m_spectogramPanel, m_pieChartPanel})
        panelColumn->addWidget(panel);
    // The viewer panel is in the column but starts hidden.
    panelColumn->addWidget(m_viewImageControlPanel);
    mainLayout->addLayout(panelColumn, 0);
    mainLayout->addWidget(m_tabWidget);
    m_viewImageControlPanel->hide();
    // Only the six chart and table panels are listed. The per-panel connections in connectViews
    // and panelOfPage cover no others.
    m_controlPanels << m_graphPanel << m_histogramPanel << m_tablePanel << m_analyticsPanel
                    << m_spectogramPanel << m_pieChartPanel;
    m_graphPage->layout()->addWidget(m_plotGraph);

    // Each day/month table is a child of its plot's canvas, so it is drawn over the plot.
    m_dayMonthTableAnalytics = new QTableView(m_plotAnalytics->canvas());
    m_dayMonthModelAnalytics = new DayMonthAnalyticModel(this);
    createDayMonthTable(m_dayMonthTableAnalytics, m_dayMonthModelAnalytics);
    m_dayMonthTableSpectogram = new QTableView(m_plotSpectogram->canvas());
    m_dayMonthModelSpectogram = new DayMonthAnalyticModel(this);
    // The spectrogram's list does not show colours. The analytics one keeps them, and
    // double-clicking it changes a colour.
    m_dayMonthModelSpectogram->setColorEnabled(false);
    createDayMonthTable(m_dayMonthTableSpectogram, m_dayMonthModelSpectogram);

    m_plotGraph->setGraphType(m_settings->typeOfGraph() == Settings::InterpolatedGraph);
    m_plotAnalytics->setSmoothCurves(m_settings->typeOfGraphAnalytics() == Settings::InterpolatedGraph);

    m_orderTable = new OrderTable(this);
    m_orderTable->horizontalHeader()->setHighlightSections(false);
    QHBoxLayout *tableLayout = new QHBoxLayout(m_tablePage);
    tableLayout->addWidget(m_orderTable);

    m_settingsWidget = new SettingsWidget(this);
    m_reportSaver = new ReportSaver(this);
    m_selectTableColumnWidget = new SelectTableColumnWidget(this);

    // Runs last, because it connects the tables, delegates, panels and the settings widget created
    // above.
    connectViews();
}

// Column 1 gets a CheckBoxDelegate. connectViews casts that delegate back to this type, so the
// column number must stay the same in both places.
void MainWindow::createDayMonthTable(QTableView *view, DayMonthAnalyticModel *model)
{
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setModel(model);
    view->setVisible(true);
    view->setItemDelegateForColumn(1, new CheckBoxDelegate(view));
    view->resizeRowsToContents();
    view->resizeColumnToContents(1);
    // Column 0 takes the spare width, and the check column keeps the width it was just sized to.
    view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    view->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    view->horizontalHeader()->setSectionsClickable(false);
}

// One row per panel. A field of -1 means its setter is never called, so the panel keeps its own
// default there.
void MainWindow::createControlPanels()
{
    struct PanelConfig
    {
        ControlPanel **panel;
        // When set, the panel shows times in its dates and its automatic day range is turned off.
        bool showTime;              // and no automatic day range
        bool hideDisplayOptions;
        QList<int> formats;
        int current;
        int checkAll;               // -1 not called
        bool showCheckColumns;
        bool showColor;
        int tablesMode;             // -1 not called
        bool menuColor, menuFigures;
        int singleCheckBoxType;     // -1 not called
        int hideStatisticButtons;   // -1 not called
        int hideAllButton;          // -1 not called
        int hideGraphTypeButton;    // -1 not called
        int graphType;              // -1 not called
        bool showExportButton;
        bool hideStatisticColumns;
        // Six levels, passed in order to ToolBox::selectPath.
        QStringList path;
    };
    Settings *s = m_settings;
    const int analyticsType = s->typeOfGraphAnalytics();
    const int graphType = s->typeOfGraph();
    const PanelConfig configs[] = {
        {&m_graphPanel, true, true, {3, 6, 7}, 3, 1, false, true, -1, true, true, 0, 0, 0, 0,
         graphType, false, false,
         {s->organization(), s->country(), s->region(), s->city(), s->object(), s->subobject()}},
        {&m_histogramPanel, true, true, {3, 6, 7}, 3, 1, false, true, -1, true, true, 1, 0, 1, -1,
         -1, false, false,
         {s->organizationHistogram(), s->countryHistogram(), s->regionHistogram(),
          s->cityHistogram(), s->objectHistogram(), s->subobjectHistogram()}},
        {&m_tablePanel, false, false, {1, 2, 3, 6, 7}, 3, -1, true, true, -1, true, true, -1, 1,
         -1, 1, graphType, true, true,
         {s->organizationTable(), s->countryTable(), s->regionTable(), s->cityTable(),
          s->objectTable(), s->subobjectTable()}},
        {&m_analyticsPanel, false, false, {3, 5, 7}, 3, -1, false, false, 1, false, false, -1, -1,
         -1, 0, analyticsType, false, false,
         {s->organizationAnalytics(), s->countryAnalytics(), s->regionAnalytics(),
          s->cityAnalytics(), s->objectAnalytics(), s->subobjectAnalytics()}},
        {&m_spectogramPanel, false, false, {3, 4, 5, 7}, 4, -1, false, false, 1, false, false, -1,
         -1, -1, -1, -1, false, false,
         {s->organizationSpectogram(), s->countrySpectogram(), s->regionSpectogram(),
          s->citySpectogram(), s->objectSpectogram(), s->subobjectSpectogram()}},
        {&m_pieChartPanel, false, true, {3, 6, 7}, 3, 1, false, true, 0, true, false, 1, 0, 1, -1,
         -1, false, false,
         {s->organizationPieChart(), s->countryPieChart(), s->regionPieChart(),
          s->cityPieChart(), s->objectPieChart(), s->subobjectPieChart()}},
    };

    for (const PanelConfig &c : configs) {
        ControlPanel *panel = new ControlPanel;
        *c.panel = panel;
        ToolBox *box = panel->toolBox();
        if (c.showTime) {
            panel->setShowTimeInDateFormat(true);
            panel->setAutoDayRange(false);
        }
        panel->hideDisplayOptionsButton(c.hideDisplayOptions);
        panel->setDateFormats(c.formats, c.current);
        // checkAll 1 checks all entities, 0 unchecks them, and -1 leaves them as they are.
        if (c.checkAll >= 0)
            box->setCheckAllEntities(c.checkAll != 0);
        if (c.showCheckColumns)
            box->showCheckColumns();
        box->setShowColor(c.showColor);
        if (c.tablesMode >= 0)
            box->setTablesMode(c.tablesMode);
        box->createContextMenus(c.menuColor, c.menuFigures);
        if (c.singleCheckBoxType >= 0)
            box->setSingleCheckBoxType(c.singleCheckBoxType != 0);
        if (c.hideStatisticButtons >= 0)
            panel->hideStatisticButtons(c.hideStatisticButtons != 0);
        if (c.hideAllButton >= 0)
            panel->hideAllButton(c.hideAllButton != 0);
        if (c.hideGraphTypeButton >= 0)
            panel->hideGraphTypeButton(c.hideGraphTypeButton != 0);
        // The graph-type value is cast to Settings::GraphType as stored, here the typeOfGraph or
        // typeOfGraphAnalytics setting.
        if (c.graphType >= 0)
            panel->setGraphTypeText(Settings::GraphType(c.graphType));
        if (c.showExportButton)
            panel->hideExportButton(false);
        if (c.hideStatisticColumns)
            panel->hideStatisticColumns(true);
        box->selectPath(c.path[0], c.path[1], c.path[2], c.path[3], c.path[4], c.path[5]);

        // The viewer panel is created right after the graph panel, during that row's turn of the
        // loop.
        if (c.panel == &m_graphPanel)
            m_viewImageControlPanel = new ViewImageControlPanel(this);
    }
}

void MainWindow::connectViews()
{
    // In the order the connections are numbered.
    connect(m_dayMonthTableAnalytics, &QTableView::doubleClicked, this, &MainWindow::changeColorDayMonthTable);
    // The cast relies on createDayMonthTable having set a CheckBoxDelegate on column 1 of both
    // tables.
    connect(static_cast<CheckBoxDelegate *>(m_dayMonthTableAnalytics->itemDelegateForColumn(1)),
            &CheckBoxDelegate::clicked, this, &MainWindow::showHideGraphAnalytics);
    connect(static_cast<CheckBoxDelegate *>(m_dayMonthTableSpectogram->itemDelegateForColumn(1)),
            &CheckBoxDelegate::clicked, this, QOverload<>::of(&MainWindow::slotShowSpectogram));
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &MainWindow::hideButton);
    connect(m_orderTable, &OrderTable::newComment, this, &MainWindow::addComment);
    connect(m_orderTable, &OrderTable::newCash, this, &MainWindow::addCash);
    connect(m_orderTable, &OrderTable::newSumCheck, this, &MainWindow::addSumCheck);
    connect(m_orderTable, &OrderTable::newMarketing, this, &MainWindow::addMarketing);
    connect(m_settingsWidget, &SettingsWidget::modeEnterChange, m_tablePanel,
            &ControlPanel::slotPrepareDataQuery);
    connect(m_settingsWidget, &SettingsWidget::ftpUseChange, this, &MainWindow::resetFtpSynchronization);
    connect(m_settingsWidget, &SettingsWidget::needUpdateBackgroundColor, this,
            &MainWindow::slotUpdateBackgroundColor);
    connect(m_graphPanel, &ControlPanel::showButtonClicked, this, &MainWindow::slotCustomRange);
    connect(m_histogramPanel, &ControlPanel::showButtonClicked, this, &MainWindow::slotHistogramRange);
    connect(m_tablePanel, &ControlPanel::showButtonClicked, this, &MainWindow::slotTableRange);
    connect(m_analyticsPanel, &ControlPanel::showButtonClicked, this, &MainWindow::slotAnalyticRange);
    connect(m_spectogramPanel, &ControlPanel::showButtonClicked, this,
            QOverload<DataBaseConnector::EntityType, const QList<EntityInfo> &,
                      DataBaseConnector::DateFormat, const QDateTime &, const QDateTime &>::of(
                &MainWindow::slotShowSpectogram));
    connect(m_pieChartPanel, &ControlPanel::showButtonClicked, this, &MainWindow::slotPieChartRange);
    connect(m_graphPanel, &ControlPanel::clickedCheckBox, this, &MainWindow::slotShowHideGraph);
    connect(m_histogramPanel, &ControlPanel::clickedCheckBox, this, &MainWindow::slotShowHideHistogram);
    connect(m_pieChartPanel, &ControlPanel::clickedCheckBox, this, &MainWindow::slotShowHidePieChart);
    // The trailing check state is not passed: the view is redrawn from the panel's request.
    connect(m_analyticsPanel, &ControlPanel::clickedCheckBox, this,
            [this](DataBaseConnector::EntityType type, const QList<EntityInfo> &list,
                   DataBaseConnector::DateFormat format, const QDateTime &from, const QDateTime &to,
                   bool) { slotAnalyticRange(type, list, format, from, to); });
    connect(m_spectogramPanel, &ControlPanel::clickedCheckBox, this,
            [this](DataBaseConnector::EntityType type, const QList<EntityInfo> &list,
                   DataBaseConnector::DateFormat format, const QDateTime &from, const QDateTime &to,
                   bool) { slotSpectogramRange(type, list, format, from, to); });
    connect(m_histogramPanel, &ControlPanel::statisticSButtonClick, this, &MainWindow::showHistogram);
    connect(m_pieChartPanel, &ControlPanel::statisticSButtonClick, m_pieChartPanel,
            &ControlPanel::slotPrepareDataQuery);
    connect(m_graphPanel, &ControlPanel::chageTypeGraph, this, &MainWindow::changeTypeLineGraph);
    connect(m_analyticsPanel, &ControlPanel::chageTypeGraph, this, &MainWindow::changeTypeLineGraph);
    connect(m_analyticsPanel, &ControlPanel::displayOptionsButtonClick, this,
            &MainWindow::slotShowHideDayMounthTable);
    connect(m_spectogramPanel, &ControlPanel::displayOptionsButtonClick, this,
            &MainWindow::slotShowHideDayMounthTable);
    connect(m_graphPanel->toolBox(), &ToolBox::blinkEntity, this, &MainWindow::flickerGraph);
    connect(m_histogramPanel->toolBox(), &ToolBox::blinkEntity, this, &MainWindow::flickerHistogram);
    connect(m_pieChartPanel->toolBox(), &ToolBox::blinkEntity, this, &MainWindow::flickerPieChart);
    // Clicking a plot's scale makes its own panel repeat its data query.
    connect(m_plotGraph, &PlotVisitors::scaleClicked, m_graphPanel, &ControlPanel::slotDataQuery);
    connect(m_plotHistogram, &PlotVisitors::scaleClicked, m_histogramPanel, &ControlPanel::slotDataQuery);
    connect(m_tablePanel, &ControlPanel::displayOptionsButtonClick, this, &MainWindow::showSelectTableDialog);
    connect(m_tablePanel, &ControlPanel::orderButtonClck, this, &MainWindow::slotCreateReport);
    connect(m_tablePanel->toolBox(), &ToolBox::changeTableColumnIsEnableState, this,
            &MainWindow::showHideEntityInOrderTable);
    // The delete, colour and message hooks are shared by the six chart and table panels. The
    // viewer panel has no tool box among them.
    for (ControlPanel *panel : qAsConst(m_controlPanels)) {
        ToolBox *box = panel->toolBox();
        connect(box, &ToolBox::entityDeleted, this, &MainWindow::slotDeleteDataFromObjectTable);
        connect(box,
                QOverload<DataBaseConnector::EntityType, int, const QString &, const QColor &>::of(
                    &ToolBox::changeColor),
                this, &MainWindow::slotChangeColor);
        connect(box, &ToolBox::message, this, &MainWindow::slotMessenger);
    }
}

// The lists are queried again for each model, so the two models receive separate copies. Years are
// taken for the current moment, while weeks and days use null date-times. The week list fills the
// middle, month argument of setLists.
void MainWindow::fillDayMonthLists()
{
    DataBaseConnector *db = m_mainDataManager->dataBaseConnector();
    const QDateTime now = QDateTime::currentDateTime();
    for (DayMonthAnalyticModel *model : {m_dayMonthModelAnalytics, m_dayMonthModelSpectogram}) {
        const QList<EntityInfo> years = db->displayOptions(DataBaseConnector::Year, now, now);
        const QList<EntityInfo> months = db->displayOptions(DataBaseConnector::Week, QDateTime(), QDateTime());
        const QList<EntityInfo> days = db->displayOptions(DataBaseConnector::Day, QDateTime(), QDateTime());
        model->setLists(days, months, years);
    }
}

// Fixes the page order that progressBarOfPage and panelOfPage index into. It matches the order of
// m_progressBars and m_controlPanels.
QList<QWidget *> MainWindow::pagesInKeyOrder() const
{
    return {m_graphPage, m_histogramPage, m_tablePage, m_analyticsPage, m_spectogramPage,
            m_pieChartPage, m_viewImageTab};
}

QProgressBar *MainWindow::progressBarOfPage(QWidget *page) const
{
    const QList<QWidget *> pages = pagesInKeyOrder();
    const int index = pages.indexOf(page);
    // Only the first six positions map, so the viewer page and any page not in the list give null.
    return index >= 0 && index < 6 ? m_progressBars.value(index) : nullptr;
}

ControlPanel *MainWindow::panelOfPage(QWidget *page) const
{
    const int index = pagesInKeyOrder().indexOf(page);
    // QList::value returns null past the end as well, so an index past the six panels never reads
    // outside the list.
    return index >= 0 && index < 6 ? m_controlPanels.value(index) : nullptr;
}

#pragma once

#include "databaseconnector.h"
#include "datamanager.h"
#include "entityinfo.h"
#include "objecttable.h"
#include "orderentityinfo.h"
#include "settings.h"

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QModelIndex>
#include <QPair>
#include <QProgressBar>
#include <QString>
#include <QStringList>
#include <QSystemTrayIcon>

class ControlPanel;
class CSVManager;
class DataExtractor;
class DayMonthAnalyticModel;
class DeviceMonitorDialog;
class OrderTable;
class PlotAnalytics;
class PlotPieChart;
class PlotSpectogram;
class PlotVisitors;
class QAction;
class QMenu;
class QMessageBox;
class QRadioButton;
class QTableView;
class ReportSaver;
class SelectTableColumnWidget;
class Settings;
class SettingsWidget;
class SynchronizationFTP;
class TabWidget;
class ViewImageControlPanel;
class ViewImageManager;
class ViewImageTab;

// The program's main window.
//
// It builds every view, data manager and worker thread of the program and wires them: seven
// movable tabs (line graph, histogram, order table, analytics, heat map, pie chart, camera
// images) in the order the user left them, one query panel per view in a column to their
// left of which only the current tab's is shown, the status bar with one progress bar per
// view and the FTP state lamp, the menu, the tray icon and its balloons.
//
// Closing the window hides it to the tray (minimises it where the desktop has no tray); only
// "Выход" ends the program, after the worker threads have stopped. A language switch ends
// the event loop and asks the entry point for a restart (restartRequested()), which starts
// the new process once this one has released its single-instance lock.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Whether close hides to the tray: Auto asks the desktop; the others decide (tests).
    enum class TrayMode { Auto, Available, Unavailable };

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    static void setTrayMode(TrayMode mode);
    static bool isTrayAvailable();

    // True once a language switch has ended the event loop for a restart.
    bool restartRequested() const { return m_restartRequested; }
    // Starts the program again, after the event loop and the single-instance lock are gone.
    static bool restartProgram(const QString &program, const QStringList &arguments);

    // The state last shown on the FTP lamp: 0..5, or -1 before any.
    int lampState() const { return m_lampState; }
    // Kind of the last tray balloon requested (0..3), -1 before the first.
    int trayBalloonKind() const { return m_trayBalloonKind; }
    bool stopFlagsRaised() const
    {
        return m_stopGraph && m_stopHistogram && m_stopAnalytics && m_stopSpectogram && m_stopPieChart;
    }

    // Parts, for the tests and the views' own wiring.
    TabWidget *tabWidget() const { return m_tabWidget; }
    QList<ControlPanel *> controlPanels() const { return m_controlPanels; }
    ControlPanel *graphPanel() const { return m_graphPanel; }
    ControlPanel *histogramPanel() const { return m_histogramPanel; }
    ControlPanel *tablePanel() const { return m_tablePanel; }
    ControlPanel *analyticsPanel() const { return m_analyticsPanel; }
    ControlPanel *spectogramPanel() const { return m_spectogramPanel; }
    ControlPanel *pieChartPanel() const { return m_pieChartPanel; }
    ViewImageControlPanel *viewImageControlPanel() const { return m_viewImageControlPanel; }
    ViewImageTab *viewImageTab() const { return m_viewImageTab; }
    ViewImageManager *viewImageManager() const { return m_viewImageManager; }
    QWidget *graphPage() const { return m_graphPage; }
    QWidget *histogramPage() const { return m_histogramPage; }
    QWidget *tablePage() const { return m_tablePage; }
    QWidget *analyticsPage() const { return m_analyticsPage; }
    QWidget *spectogramPage() const { return m_spectogramPage; }
    QWidget *pieChartPage() const { return m_pieChartPage; }
    PlotVisitors *plotGraph() const { return m_plotGraph; }
    PlotVisitors *plotHistogram() const { return m_plotHistogram; }
    PlotAnalytics *plotAnalytics() const { return m_plotAnalytics; }
    PlotSpectogram *plotSpectogram() const { return m_plotSpectogram; }
    PlotPieChart *plotPieChart() const { return m_plotPieChart; }
    QTableView *dayMonthTableAnalytics() const { return m_dayMonthTableAnalytics; }
    QTableView *dayMonthTableSpectogram() const { return m_dayMonthTableSpectogram; }
    DayMonthAnalyticModel *dayMonthModelAnalytics() const { return m_dayMonthModelAnalytics; }
    DayMonthAnalyticModel *dayMonthModelSpectogram() const { return m_dayMonthModelSpectogram; }
    OrderTable *orderTable() const { return m_orderTable; }
    SettingsWidget *settingsWidget() const { return m_settingsWidget; }
    ReportSaver *reportSaver() const { return m_reportSaver; }
    SelectTableColumnWidget *selectTableColumnWidget() const { return m_selectTableColumnWidget; }
    DeviceMonitorDialog *deviceMonitorDialog() const { return m_deviceMonitorDialog; }
    QMessageBox *messageBox() const { return m_messageBox; }
    QMenu *mainMenu() const { return m_mainMenu; }
    QMenu *trayMenu() const { return m_trayMenu; }
    QMenu *languageMenu() const { return m_languageMenu; }
    QSystemTrayIcon *trayIcon() const { return m_trayIcon; }
    QRadioButton *ftpLamp() const { return m_ftpLamp; }
    QProgressBar *waitProgressBar() { return &m_waitProgressBar; }
    QList<QProgressBar *> progressBars() const { return m_progressBars; }
    QAction *synchronizationAction() const { return m_synchronizationAction; }
    QAction *monitoringAction() const { return m_monitoringAction; }
    QAction *settingsAction() const { return m_settingsAction; }
    QAction *helpAction() const { return m_helpAction; }
    QAction *aboutAction() const { return m_aboutAction; }
    QAction *languageAction() const { return m_languageAction; }
    QAction *englishAction() const { return m_englishAction; }
    QAction *russianAction() const { return m_russianAction; }
    QAction *exitAction() const { return m_exitAction; }
    QAction *restoreAction() const { return m_restoreAction; }
    QAction *checkUpdateAction() const { return m_checkUpdateAction; }
    DataManager *mainDataManager() const { return m_mainDataManager; }
    DataManager *graphDataManager() const { return m_graphDataManager; }
    DataManager *histogramDataManager() const { return m_histogramDataManager; }
    DataManager *analyticsDataManager() const { return m_analyticsDataManager; }
    DataManager *spectogramDataManager() const { return m_spectogramDataManager; }
    DataManager *pieChartDataManager() const { return m_pieChartDataManager; }
    DataExtractor *dataExtractor() const { return m_dataExtractor; }
    SynchronizationFTP *synchronizationFTP() const { return m_synchronizationFTP; }
    CSVManager *csvManager() const { return m_csvManager; }

    // The page of each stored tab position key, in the order the tab order is rebuilt.
    QList<QWidget *> pagesInKeyOrder() const;

    // The addresses that the help action, a click on an update balloon and the about box open.
    static QString helpPageAddress();
    static QString updatePageAddress();
    static QString siteAddress();

signals:
    // A click, activation, move or resize: the image viewer closes its directory list.
    void pressed();
    // The window hides or loses activation: the image viewer stops its slide show.
    void toStop();

public slots:
    // Lets the query panel of every tab, from left to right, issue its request.
    void loadAllLastData();

    // Messages, balloons and the FTP lamp. A message that comes before the window has first
    // been shown (the data managers report an unusable database folder while the window is
    // still being built) is kept and shown in the message box once the window appears.
    void slotMessenger(const QString &message, DataManager::ViewMessage viewMessage);
    void showMessageExportToTray();
    void showWhenMessageClick();
    void showStateFTP(int state);
    void slotShowTrayMessage(const QString &header, const QString &message);

    // Window, tray and dialogs.
    void createTray();
    void showMainWindow(const QString &message);
    void showHide();
    void hideToTray();
    void iconTrigger(QSystemTrayIcon::ActivationReason reason);
    void about();
    void slotShowHelp();
    void slotCheckUpdate();
    void showSettingDialog();
    void showMonitoringDevices();
    void updateDataDialogMonitoringDevices();
    void testFtpConnection(const QString &host, const QString &port, const QString &login,
                           const QString &password);
    void slotCreateReport();
    void showSelectTableDialog();

    // Tabs and progress bars.
    void hideButton(int currentTab);
    void updateProgreeBar(int);
    void updateProgreeBarSpectogram(int);
    void updateProgreeBarPieChart(int);
    void updateProgreeBarTable(int);
    void hideProgreeBarTable();
    void showViewImageProgressBar(bool visible);
    void showWaitProgressBar();

    // The program as a whole.
    void exit();
    void changeDatabaseName();
    void switchLanguage();
    void resetFtpSynchronization();
    void customSynchronization();

    // Entity changes across the tool boxes and views.
    void addnewEntity(const QString &parentId, const EntityInfo &entity,
                      DataBaseConnector::EntityType type);
    void slotDeleteDataFromObjectTable(DataBaseConnector::EntityType type, int row, const QString &id);
    void slotChangeColor(DataBaseConnector::EntityType type, int row, const QString &id,
                         const QColor &color);
    void slotUpdateBackgroundColor();
    void setDeviceNotice(bool enable);

    // The line graph and histogram tabs.
    void slotCustomRange(DataBaseConnector::EntityType entityType, const QList<EntityInfo> &entityList,
                         DataBaseConnector::DateFormat dateFormat, const QDateTime &dateFrom,
                         const QDateTime &dateTo);
    void slotShowHideGraph(DataBaseConnector::EntityType entityType, const QList<EntityInfo> &entityList,
                           DataBaseConnector::DateFormat dateFormat, const QDateTime &dateFrom,
                           const QDateTime &dateTo, bool checked);
    void slotHistogramRange(DataBaseConnector::EntityType entityType, const QList<EntityInfo> &entityList,
                            DataBaseConnector::DateFormat dateFormat, const QDateTime &dateFrom,
                            const QDateTime &dateTo);
    void slotShowHideHistogram(DataBaseConnector::EntityType entityType,
                               const QList<EntityInfo> &entityList,
                               DataBaseConnector::DateFormat dateFormat, const QDateTime &dateFrom,
                               const QDateTime &dateTo, bool checked);
    void showHistogram(ObjectTable::CheckBoxType type);
    void changeTypeLineGraph(Settings::GraphType graphType);

    // The analytics tab and the day/month lists over the analytics and spectrogram plots.
    void slotAnalyticRange(DataBaseConnector::EntityType type, const QList<EntityInfo> &list,
                           DataBaseConnector::DateFormat format, const QDateTime &from,
                           const QDateTime &to);
    void showHideGraphAnalytics(int row, int column, bool checked);
    void slotShowHideDayMounthTable();
    void changeColorDayMonthTable(const QModelIndex &index);

    // The spectrogram tab: a show request (the day/month list first), a click in that list
    // (the panel's current request), and the pass itself.
    void slotShowSpectogram(DataBaseConnector::EntityType type, const QList<EntityInfo> &list,
                            DataBaseConnector::DateFormat format, const QDateTime &from,
                            const QDateTime &to);
    void slotShowSpectogram();
    void slotSpectogramRange(DataBaseConnector::EntityType type, const QList<EntityInfo> &list,
                             DataBaseConnector::DateFormat format, const QDateTime &from,
                             const QDateTime &to);

    // Blink an entity's curves, bars or sector for about 1.4 s so that the user finds them.
    void flickerGraph(EntityInfo &entity);
    void flickerHistogram(EntityInfo &entity);
    void flickerPieChart(EntityInfo &entity);

    // The pie chart tab.
    void slotPieChartRange(DataBaseConnector::EntityType type, const QList<EntityInfo> &list,
                           DataBaseConnector::DateFormat format, const QDateTime &from,
                           const QDateTime &to);
    void slotShowHidePieChart(DataBaseConnector::EntityType type, const QList<EntityInfo> &list,
                              DataBaseConnector::DateFormat format, const QDateTime &from,
                              const QDateTime &to, bool show);

    // The table tab: requests, rows from the table worker, entity rows shown or hidden, and
    // the figures typed into the table.
    void slotTableRange(DataBaseConnector::EntityType entityType, const QList<EntityInfo> &entityList,
                        DataBaseConnector::DateFormat dateFormat, const QDateTime &dateFrom,
                        const QDateTime &dateTo);
    void slotUpdateOrderTable(const QList<OrderEntityInfo> &dataList);
    void updateOrderTable();
    void showHideEntityInOrderTable(const QString &name, int row, bool state);
    void addCash(const QString &id, const QDateTime &dateTime, double cash);
    void addSumCheck(const QString &id, const QDateTime &dateTime, int sumCheck);
    void addMarketing(const QString &id, const QDateTime &dateTime, double value);
    void addComment(const QString &id, const QDateTime &dateTime, const QString &comments);

private slots:
    void monitorDevices();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

public:
    // Lets events run for about 100 ms, then makes the bar an idle busy indicator (hidden,
    // range 0..0, value 0; the viewer's bar keeps its value).
    void resetProgressBar(QProgressBar *bar);
    // Shows the bar when it belongs to the current tab and is loading; hides the other bars.
    void showCurrentProgressBar(QProgressBar *bar);
    void showControlPanel(ControlPanel *panel);
    void showTrayBalloon(const QString &title, const QString &text, int kind);
    // Handles pending events again and again until `ms` milliseconds have passed.
    static void letEventsRun(int ms);
    // The number of series a list asks for: its ticked in, out and average columns, and two
    // block series per entity when `blocks` is set.
    static int countSeries(const QList<EntityInfo> &list, bool blocks);
    // Title of an entity's chart items: "[" + address, or the position from 1 when there is
    // none, + "] " + name.
    static QString entityTitle(const EntityInfo &entity, int position);
    // Sets the end of the period that begins at periodStart and, when the list has the
    // period's row, its name, colour and check state; true when the period is to be drawn.
    // Period and range of the graph tab's first query at `now`, read from the period of the
    // graph's time axis: the current hour by ten minutes, today by hours, else the last
    // displayDataFor days by days.
    static void firstGraphRange(int axisFormat, const QDateTime &now, int displayDataFor,
                                DataBaseConnector::DateFormat &period, QDateTime &from, QDateTime &to);
    static bool prepareAnalyticRange(DataBaseConnector::DateFormat format,
                                     const DayMonthAnalyticModel *model, QString &name,
                                     QColor &color, bool &shown, const QDateTime &periodStart,
                                     const QDateTime &rangeEnd, QDateTime &periodEnd);

private:
    void setupWindow();
    void createActions();
    void createMenus();
    void createTabs();
    void createStatusBar();
    void createControlPanels();
    void createDayMonthTable(QTableView *view, DayMonthAnalyticModel *model);
    void connectViews();
    void connectConstructorSignals();
    void fillDayMonthLists();
    // The request the graph tab issues at start and after a synchronisation while hidden.
    void firstGraphQuery();
    void setLampColor(const QColor &color);
    // Puts a sensor that a synchronisation has just added into the open monitoring window.
    void addDeviceToMonitor(const QString &deviceId);
    // Whether the panel's tool box currently shows the level.
    static bool showsLevel(const ControlPanel *panel, DataBaseConnector::EntityType type);
    // Adds the sectors of the listed entities the pie does not show yet. `request` is the
    // number of the pie request the fill belongs to: a newer request that begins while the
    // fill lets events run ends it quietly.
    // Add the curves (and block markers) or bars of every listed entity without clearing; a
    // newer request for the view ends them quietly, as the pie's fill.
    void fillLineGraph(DataBaseConnector::EntityType entityType, const QList<EntityInfo> &entityList,
                       bool showBlocks, DataBaseConnector::DateFormat dateFormat,
                       const QDateTime &dateFrom, const QDateTime &dateTo, quint64 request);
    void fillHistogram(DataBaseConnector::EntityType entityType, const QList<EntityInfo> &entityList,
                       DataBaseConnector::DateFormat dateFormat, const QDateTime &dateFrom,
                       const QDateTime &dateTo, quint64 request);
    // Shows the list of `format` in the view (the year list rebuilt for the range) and sizes it.
    void fillDayMonthTable(DataBaseConnector::DateFormat format, QTableView *view,
                           DayMonthAnalyticModel *model, const QDateTime &from, const QDateTime &to);
    void fillPieChart(DataBaseConnector::EntityType type, const QList<EntityInfo> &list,
                      DataBaseConnector::DateFormat format, const QDateTime &from,
                      const QDateTime &to, quint64 request);

    // Order table columns: shown or hidden by the column settings, the table panel's level and
    // period and the cash entry mode; widths in characters of "X".
    void setupOrderTableColumns();
    void setOrderTableColumnVisible(bool visible, int column);
    void resizeOrderTableColumns(int column, int minChars);
    void setOrderTableColumnWidths();
    // Stops the table worker, waits for it and drops what its pass has sent but the window has
    // not received yet (rows, progress steps, its end).
    void stopTableWorker();
    // Connects the worker's signals of the pass about to start to the window.
    void connectTableWorker();

    QString lampResultTip(const QDateTime &time, bool success) const;
    // Shows the messages kept until the window's first showing, in the order they came.
    void showHeldMessages();
    // Stops the table, export and synchronisation threads and waits for them.
    void stopWorkers();
    // The bar and panel of a page; null for a page without one.
    QProgressBar *progressBarOfPage(QWidget *page) const;
    ControlPanel *panelOfPage(QWidget *page) const;

    Settings *m_settings = nullptr;
    int m_tabCount = 7;
    bool m_stopAnalytics = false;
    bool m_stopGraph = false;
    bool m_stopHistogram = false;
    bool m_stopSpectogram = false;
    bool m_stopPieChart = false;
    bool m_restartRequested = false;
    int m_lampState = -1;
    int m_trayBalloonKind = -1;
    // False until the window is first shown; until then messages wait in m_heldMessages
    // (each text and kind once), since neither the message box nor the tray can show them.
    bool m_shownOnce = false;
    QList<QPair<QString, DataManager::ViewMessage>> m_heldMessages;
    // Numbers of the requests that rebuilt each view.
    quint64 m_pieRequest = 0;
    quint64 m_graphRequest = 0;
    quint64 m_analyticsRequest = 0;
    quint64 m_spectogramRequest = 0;
    quint64 m_histogramRequest = 0;
    // Receives the table worker's signals of the current pass; replaced at each request.
    QObject *m_tableRelay = nullptr;

    DataExtractor *m_dataExtractor = nullptr;
    DataManager *m_mainDataManager = nullptr;
    DataManager *m_graphDataManager = nullptr;
    DataManager *m_histogramDataManager = nullptr;
    DataManager *m_analyticsDataManager = nullptr;
    DataManager *m_spectogramDataManager = nullptr;
    DataManager *m_pieChartDataManager = nullptr;
    SynchronizationFTP *m_synchronizationFTP = nullptr;
    CSVManager *m_csvManager = nullptr;
    ViewImageManager *m_viewImageManager = nullptr;

    QProgressBar *m_graphProgressBar = nullptr;
    QProgressBar *m_histogramProgressBar = nullptr;
    QProgressBar *m_tableProgressBar = nullptr;
    QProgressBar *m_analyticsProgressBar = nullptr;
    QProgressBar *m_spectogramProgressBar = nullptr;
    QProgressBar *m_pieChartProgressBar = nullptr;
    QProgressBar *m_viewImageProgressBar = nullptr;
    QList<QProgressBar *> m_progressBars;
    QProgressBar m_waitProgressBar;
    QRadioButton *m_ftpLamp = nullptr;

    QAction *m_aboutAction = nullptr;
    QAction *m_helpAction = nullptr;
    QAction *m_settingsAction = nullptr;
    QAction *m_checkUpdateAction = nullptr;
    QAction *m_synchronizationAction = nullptr;
    QAction *m_exitAction = nullptr;
    QAction *m_restoreAction = nullptr;
    QAction *m_monitoringAction = nullptr;
    QAction *m_languageAction = nullptr;
    QAction *m_englishAction = nullptr;
    QAction *m_russianAction = nullptr;
    QMenu *m_languageMenu = nullptr;
    QMenu *m_mainMenu = nullptr;
    QMenu *m_trayMenu = nullptr;
    QSystemTrayIcon *m_trayIcon = nullptr;

    DeviceMonitorDialog *m_deviceMonitorDialog = nullptr;
    QMessageBox *m_messageBox = nullptr;
    TabWidget *m_tabWidget = nullptr;
    QWidget *m_graphPage = nullptr;
    QWidget *m_histogramPage = nullptr;
    QWidget *m_tablePage = nullptr;
    QWidget *m_analyticsPage = nullptr;
    QWidget *m_spectogramPage = nullptr;
    QWidget *m_pieChartPage = nullptr;
    ViewImageTab *m_viewImageTab = nullptr;
    PlotVisitors *m_plotGraph = nullptr;
    PlotVisitors *m_plotHistogram = nullptr;
    PlotAnalytics *m_plotAnalytics = nullptr;
    PlotSpectogram *m_plotSpectogram = nullptr;
    PlotPieChart *m_plotPieChart = nullptr;
    ControlPanel *m_graphPanel = nullptr;
    ControlPanel *m_histogramPanel = nullptr;
    ControlPanel *m_tablePanel = nullptr;
    ControlPanel *m_analyticsPanel = nullptr;
    ControlPanel *m_spectogramPanel = nullptr;
    ControlPanel *m_pieChartPanel = nullptr;
    ViewImageControlPanel *m_viewImageControlPanel = nullptr;
    QList<ControlPanel *> m_controlPanels;
    QTableView *m_dayMonthTableAnalytics = nullptr;
    QTableView *m_dayMonthTableSpectogram = nullptr;
    DayMonthAnalyticModel *m_dayMonthModelAnalytics = nullptr;
    DayMonthAnalyticModel *m_dayMonthModelSpectogram = nullptr;
    OrderTable *m_orderTable = nullptr;
    SettingsWidget *m_settingsWidget = nullptr;
    ReportSaver *m_reportSaver = nullptr;
    SelectTableColumnWidget *m_selectTableColumnWidget = nullptr;
};

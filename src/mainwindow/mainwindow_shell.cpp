// The window's command surface and its life beside the tray: actions, menus, tray icon,
// close/hide/show, the event filter and the dialogs the menu opens.

#include "mainwindow.h"

#include "appinfo.h"
#include "devicemonitordialog.h"
#include "ordertable.h"
#include "plotvisitors.h"
#include "reportsaver.h"
#include "selecttablecolumnwidget.h"
#include "settings.h"
#include "settingswidget.h"
#include "userdialogs.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QUrl>

namespace {
// The tray mode shared by every window, set through setTrayMode. Auto leaves the answer to the
// platform's tray check.
MainWindow::TrayMode s_trayMode = MainWindow::TrayMode::Auto;
}

void MainWindow::setTrayMode(TrayMode mode)
{
    s_trayMode = mode;
}

bool MainWindow::isTrayAvailable()
{
    // Available and Unavailable force the answer; only Auto asks QSystemTrayIcon.
    switch (s_trayMode) {
    case TrayMode::Available:
        return true;
    case TrayMode::Unavailable:
        return false;
    case TrayMode::Auto:
        break;
    }
    return QSystemTrayIcon::isSystemTrayAvailable();
}

QString MainWindow::helpPageAddress()
{
    return tr("https://vistrella.example/ru/statistics/help/");
}

QString MainWindow::updatePageAddress()
{
    return tr("https://vistrella.example/ru/statistics/update/");
}

QString MainWindow::siteAddress()
{
    return tr("https://vistrella.example/ru/");
}

void MainWindow::createActions()
{
    // Settings are loaded before any action reads them, since the synchronization action's enabled
    // state comes from ftpUse.
    m_settings->load();

    m_aboutAction = new QAction(tr("О программе"), this);
    m_aboutAction->setStatusTip(tr("О программе"));
    connect(m_aboutAction, &QAction::triggered, this, &MainWindow::about);

    m_helpAction = new QAction(tr("Справка"), this);
    m_helpAction->setStatusTip(tr("Справка"));
    connect(m_helpAction, &QAction::triggered, this, &MainWindow::slotShowHelp);

    m_settingsAction = new QAction(tr("Настройки"), this);
    m_settingsAction->setStatusTip(tr("Настройки программы"));
    connect(m_settingsAction, &QAction::triggered, this, &MainWindow::showSettingDialog);

    m_checkUpdateAction = new QAction(tr("Проверить обновления"), this);
    m_checkUpdateAction->setStatusTip(tr("Проверить обновления программы"));
    connect(m_checkUpdateAction, &QAction::triggered, this, &MainWindow::slotCheckUpdate);

    m_synchronizationAction = new QAction(tr("Синхронизация"), this);
    m_synchronizationAction->setStatusTip(tr("Загрузить данные c FTP сервера"));
    // Synchronization can only be triggered while the settings use FTP.
    m_synchronizationAction->setEnabled(m_settings->ftpUse());
    connect(m_synchronizationAction, &QAction::triggered, this, &MainWindow::customSynchronization);

    m_exitAction = new QAction(tr("Выход"), this);
    m_exitAction->setShortcuts(QKeySequence::Quit);
    m_exitAction->setStatusTip(tr("Выход из программы"));
    m_exitAction->setIconVisibleInMenu(true);
    connect(m_exitAction, &QAction::triggered, this, &MainWindow::exit);

    m_restoreAction = new QAction(tr("Восстановить"), this);
    m_restoreAction->setIconVisibleInMenu(false);
    // Restore shares showHide with a tray click, so it toggles the window rather than only showing
    // it.
    connect(m_restoreAction, &QAction::triggered, this, &MainWindow::showHide);

    m_monitoringAction = new QAction(tr("Мониторинг"), this);
    m_monitoringAction->setStatusTip(tr("Мониторинг состояния счетчиков"));
    connect(m_monitoringAction, &QAction::triggered, this, &MainWindow::showMonitoringDevices);

    // The language entry and the two language names are plain text, not translated, so they read
    // the same in either language.
    m_languageAction = new QAction(QStringLiteral("Language"), this);
    m_languageMenu = new QMenu(this);
    m_englishAction = new QAction(QStringLiteral("English"), this);
    m_englishAction->setCheckable(true);
    m_russianAction = new QAction(QStringLiteral("Русский"), this);
    m_russianAction->setCheckable(true);
    m_languageMenu->addAction(m_englishAction);
    m_languageMenu->addAction(m_russianAction);
    m_languageAction->setMenu(m_languageMenu);
    connect(m_englishAction, &QAction::triggered, this, &MainWindow::switchLanguage);
    connect(m_russianAction, &QAction::triggered, this, &MainWindow::switchLanguage);

    // Settings are loaded again before the language is read. Language 0 counts as English, so only
    // the action for the other language stays enabled.
    m_settings->load();
    const bool english = m_settings->language() == 0;
    m_russianAction->setEnabled(english);
    m_englishAction->setEnabled(!english);
}

void MainWindow::createMenus()
{
    m_mainMenu = menuBar()->addMenu(tr("Меню"));
    m_mainMenu->addAction(m_synchronizationAction);
    m_mainMenu->addAction(m_monitoringAction);
    m_mainMenu->addAction(m_settingsAction);
    m_mainMenu->addAction(m_helpAction);
    m_mainMenu->addAction(m_aboutAction);
    m_mainMenu->addAction(m_languageAction);
    m_mainMenu->addAction(m_exitAction);

    // The tray menu reuses the main menu's exit action, so both lead to the same exit slot.
    m_trayMenu = new QMenu(this);
    m_trayMenu->addAction(m_restoreAction);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(m_exitAction);
}

void MainWindow::createTray()
{
    m_trayIcon = new QSystemTrayIcon(this);
    connect(m_trayIcon, &QSystemTrayIcon::messageClicked, this, &MainWindow::showWhenMessageClick);
    m_trayIcon->setContextMenu(m_trayMenu);
    m_trayIcon->setToolTip(tr("VISTRELLA  Статистика"));
    m_trayIcon->setIcon(QIcon(QStringLiteral(":/images/TrayIcon.png")));
    // The icon starts hidden. hideToTray and showHide show it only while the window itself is
    // hidden.
    m_trayIcon->hide();
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &MainWindow::iconTrigger);
}

void MainWindow::showTrayBalloon(const QString &title, const QString &text, int kind)
{
    // The kind is stored before the visibility check, so it changes even when no balloon appears.
    m_trayBalloonKind = kind;
    if (m_trayIcon->isVisible())
        m_trayIcon->showMessage(title, text, QSystemTrayIcon::Information, 1500);
}

void MainWindow::slotShowTrayMessage(const QString &header, const QString &message)
{
    // Only messages emitted by the main data manager are shown. Direct calls, where sender() is
    // null, and other senders are dropped.
    if (sender() != m_mainDataManager)
        return;
    showTrayBalloon(header, message, 1);
}

// Closing never closes the window. The event is ignored and the window goes to the tray or is
// minimized, and toStop and pressed are emitted as for any hide.
void MainWindow::closeEvent(QCloseEvent *event)
{
    hideToTray();
    event->ignore();
    emit toStop();
    emit pressed();
}

void MainWindow::hideToTray()
{
    // The plots are told the window is no longer shown, before the hide itself, which runs later.
    m_plotGraph->setWindowShown(false);
    m_plotHistogram->setWindowShown(false);
    if (!isTrayAvailable()) {
        // Without a tray a hidden window could not be brought back.
        QTimer::singleShot(0, this, &QWidget::showMinimized);
        return;
    }
    // The hide is queued with a zero timer, so it runs once control is back in the event loop,
    // after this close event has finished.
    QTimer::singleShot(0, this, &QWidget::hide);
    m_trayIcon->show();
}

void MainWindow::showMainWindow(const QString &message)
{
    Q_UNUSED(message)
    m_trayIcon->hide();
    m_plotGraph->setWindowShown(true);
    m_plotHistogram->setWindowShown(true);
    // Only the minimized flag is cleared, so a maximized or full-screen state is kept.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
}

void MainWindow::showHide()
{
    m_plotGraph->setWindowShown(true);
    m_plotHistogram->setWindowShown(true);
    // Only a window that is visible and not minimized counts as shown; a minimized one is restored
    // instead of hidden.
    if (isVisible() && !isMinimized()) {
        if (isTrayAvailable()) {
            hide();
            m_trayIcon->show();
        } else {
            showMinimized();
        }
        // toStop is emitted only on the hiding branch, not when the window is brought back.
        emit toStop();
    } else {
        m_trayIcon->hide();
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
    }
}

void MainWindow::iconTrigger(QSystemTrayIcon::ActivationReason reason)
{
    // Only a plain click toggles the window; double clicks and context menu requests do nothing
    // here.
    if (reason == QSystemTrayIcon::Trigger)
        showHide();
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    emit pressed();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    emit pressed();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Hiding and deactivation emit toStop as well as pressed, while a mouse press only emits
    // pressed. The base result is returned, so no event is consumed here.
    switch (event->type()) {
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        emit toStop();
        emit pressed();
        break;
    case QEvent::MouseButtonPress:
        emit pressed();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::about()
{
    // The site address is HTML-escaped before it goes into both the href and the link text.
    const QString text = tr("Модуль статистики. Версия ") + AppInfo::versionText()
                         + QStringLiteral("<br>") + tr("© VISTRELLA. Все права защищены.")
                         + QStringLiteral("<br><a href=\"%1\">%1</a>").arg(siteAddress().toHtmlEscaped());
    UserDialogs::instance()->about(this, tr("О программе"), text);
}

void MainWindow::slotShowHelp()
{
    UserDialogs::instance()->openUrl(QUrl(helpPageAddress()));
}

void MainWindow::slotCheckUpdate()
{
    m_mainDataManager->slotCheckNewVersion();
}

void MainWindow::showSettingDialog()
{
    m_settingsWidget->show();
}

void MainWindow::showMonitoringDevices()
{
    // The column widths and device lists are rebuilt each time the dialog is opened, before it is
    // raised and shown.
    updateDataDialogMonitoringDevices();
    m_deviceMonitorDialog->raise();
    m_deviceMonitorDialog->activateWindow();
    m_deviceMonitorDialog->show();
}

void MainWindow::updateDataDialogMonitoringDevices()
{
    DataBaseConnector *db = m_mainDataManager->dataBaseConnector();
    m_deviceMonitorDialog->setColumnWidths(
        db->maxNameLength(DataBaseConnector::Organization), db->maxNameLength(DataBaseConnector::Country),
        db->maxNameLength(DataBaseConnector::Region), db->maxNameLength(DataBaseConnector::City),
        db->maxNameLength(DataBaseConnector::MainObject), db->maxNameLength(DataBaseConnector::Object),
        db->maxNameLength(DataBaseConnector::Device));
    // monitorDevices is asked with 1, 2 and 3 for the wired, wireless and video lists.
    m_deviceMonitorDialog->setWiredDevices(m_mainDataManager->monitorDevices(1));
    m_deviceMonitorDialog->setWirelessDevices(m_mainDataManager->monitorDevices(2));
    m_deviceMonitorDialog->setVideoDevices(m_mainDataManager->monitorDevices(3));
}

void MainWindow::testFtpConnection(const QString &host, const QString &port, const QString &login,
                                   const QString &password)
{
    // The wait bar is shown before the test is started, so it is already visible while the test
    // runs.
    showWaitProgressBar();
    m_mainDataManager->testFtpConnection(host, port, login, password);
}

void MainWindow::slotCreateReport()
{
    // The saver gets both the order table's source model and its proxy model before it is shown.
    m_reportSaver->setModel(m_orderTable->orderModel());
    m_reportSaver->setProxyModel(m_orderTable->proxyModel());
    m_reportSaver->show();
}

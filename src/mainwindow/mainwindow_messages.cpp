// How the window tells the user what happens: message boxes, tray balloons and the FTP lamp.

#include "mainwindow.h"

#include "controlpanel.h"
#include "deviceinfo.h"
#include "devicemonitordialog.h"
#include "plotvisitors.h"
#include "settings.h"
#include "timescaledraw.h"
#include "userdialogs.h"

#include <QMessageBox>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>

void MainWindow::slotMessenger(const QString &message, DataManager::ViewMessage viewMessage)
{
    m_waitProgressBar.hide();
    if (!m_shownOnce || !m_heldMessages.isEmpty()) {
        // The window is still being built (its progress bars let events run before the
        // message box and the tray icon exist) or has not been shown yet: a balloon of the
        // hidden tray icon would be lost. A message that comes while older ones still wait
        // joins them, so that they keep their order. Each data manager reports the same
        // unusable database folder, so a message that waits already is not kept twice.
        const QPair<QString, DataManager::ViewMessage> held(message, viewMessage);
        if (!m_heldMessages.contains(held))
            m_heldMessages.append(held);
        return;
    }
    if (!isVisible()) {
        showTrayBalloon(QString(), message, 1);
        return;
    }
    switch (viewMessage) {
    case DataManager::InformationMessage:
        m_messageBox->setWindowTitle(tr("Сообщение"));
        m_messageBox->setIcon(QMessageBox::Information);
        break;
    case DataManager::WarningMessage:
        m_messageBox->setWindowTitle(tr("Внимание"));
        m_messageBox->setIcon(QMessageBox::Warning);
        break;
    case DataManager::ErrorMessage:
        m_messageBox->setWindowTitle(tr("Ошибка"));
        m_messageBox->setIcon(QMessageBox::Critical);
        break;
    default:
        // Other kinds keep the box's title and icon.
        break;
    }
    m_messageBox->setText(message);
    m_messageBox->setStandardButtons(QMessageBox::Ok);
    m_messageBox->show();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // From the event loop, once the window itself is on the screen, so that the box opens
    // above it.
    if (!m_heldMessages.isEmpty())
        QTimer::singleShot(0, this, &MainWindow::showHeldMessages);
}

void MainWindow::showHeldMessages()
{
    const QList<QPair<QString, DataManager::ViewMessage>> messages = m_heldMessages;
    m_heldMessages.clear();
    for (const auto &message : messages)
        slotMessenger(message.first, message.second);
}

void MainWindow::showMessageExportToTray()
{
    slotMessenger(tr("Выгрузка завершена"), DataManager::InformationMessage);
    showTrayBalloon(QString(), tr("VISTRELLA: выгрузка завершена"), 2);
}

void MainWindow::showWhenMessageClick()
{
    switch (m_trayBalloonKind) {
    case 0:
    case 2:
        showHide();
        break;
    case 1:
        showHide();
        UserDialogs::instance()->openUrl(QUrl(updatePageAddress()));
        break;
    case 3:
        showHide();
        m_deviceMonitorDialog->show();
        break;
    default:
        break;
    }
}

void MainWindow::setLampColor(const QColor &color)
{
    QPalette palette = m_ftpLamp->palette();
    palette.setBrush(QPalette::All, QPalette::Base, QBrush(color));
    palette.setBrush(QPalette::All, QPalette::Text, QBrush(color));
    m_ftpLamp->setPalette(palette);
}

QString MainWindow::lampResultTip(const QDateTime &time, bool success) const
{
    return tr("Время последней синхронизации ") + time.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"))
           + QStringLiteral(".\n") + (success ? tr("Результат: успешно") : tr("Результат: неуспешно"));
}

void MainWindow::showStateFTP(int state)
{
    static const char *const colours[] = {"#FFFF33", "#469DF4", "#ff00ff", "#ffffff", "#F7590A", "#99FF99"};
    if (state < 0 || state > 5)
        return;
    m_lampState = state;
    setLampColor(QColor(colours[state]));
    switch (state) {
    case 0:
    case 1:
        m_ftpLamp->setToolTip(tr("Идет синхронизация базы данных с сервером FTP"));
        break;
    case 2:
    case 3:
        m_ftpLamp->setToolTip(tr("Synchronization of videoanalytics data from the FTP server"));
        break;
    default:
        m_ftpLamp->setToolTip(lampResultTip(QDateTime::currentDateTime(), state == 5));
        break;
    }
    if (state != 5)
        return;
    if (!isVisible())
        firstGraphQuery();
    showTrayBalloon(QString(), tr("VISTRELLA: Синхронизация выполнена"), 0);
    updateDataDialogMonitoringDevices();
    monitorDevices();
}

void MainWindow::monitorDevices()
{
    if (!m_settings->noticeDevice())
        return;
    QList<DeviceInfo> devices;
    for (int kind = 1; kind <= 3; ++kind)
        devices += m_mainDataManager->monitorDevices(kind);
    for (const DeviceInfo &device : qAsConst(devices)) {
        if (!device.isOk() && device.isNotify()) {
            showTrayBalloon(QString(), tr("VISTRELLA: Требуется диагностика счетчиков"), 3);
            return;
        }
    }
}

void MainWindow::firstGraphRange(int axisFormat, const QDateTime &now, int displayDataFor,
                                 DataBaseConnector::DateFormat &period, QDateTime &from, QDateTime &to)
{
    const QDate today = now.date();
    switch (axisFormat) {
    case DataBaseConnector::TenMinutes:
        period = DataBaseConnector::TenMinutes;
        from = QDateTime(today, QTime(now.time().hour(), 0));
        to = QDateTime(today, QTime(now.time().hour(), 59));
        break;
    case DataBaseConnector::Hour:
        period = DataBaseConnector::Hour;
        // The day's first moment: on a day whose clocks jump at midnight 00:00 does not exist.
        from = today.startOfDay();
        to = QDateTime(today, QTime(23, 59));
        break;
    default:
        period = DataBaseConnector::Day;
        from = now.addDays(-(qMax(1, displayDataFor) - 1));
        to = now;
        break;
    }
}

void MainWindow::firstGraphQuery()
{
    DataBaseConnector::DateFormat period = DataBaseConnector::Day;
    QDateTime from;
    QDateTime to;
    firstGraphRange(m_plotGraph->timeScaleDraw()->dateFormat(), QDateTime::currentDateTime(),
                    m_settings->displayDataFor(), period, from, to);
    m_graphPanel->slotDataQuery(period, from, to);
}

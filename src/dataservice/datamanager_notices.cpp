// Device notices: the state of each counter as the monitoring window shows it, and the
// counter's notify flag.

#include "datamanager.h"

#include "settings.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

const QString kLastLogFormat = QStringLiteral("dd.MM.yyyy/hh:mm");
const QString kLastLogDayFormat = QStringLiteral("dd.MM.yyyy");
const QString kLastLogTimeFormat = QStringLiteral("hh:mm");
const QString kOkStatusFormat = QStringLiteral("dd.MM.yy_hh:mm");

// Below this battery charge (in percent) a wireless counter is reported.
constexpr double kLowBatteryPercent = 15.0;

} // namespace

QString DataManager::noDataNotice(int days)
{
    // Russian takes the singular after a last digit 1, the paucal after 2..4 and the plural
    // otherwise, except that numbers ending in 10..20 always take the plural (11 дней, 21 день).
    const int lastDigit = qAbs(days) % 10;
    const int lastTwoDigits = qAbs(days) % 100;
    QString word;
    if (lastDigit == 1)
        word = tr("день");
    else if (lastDigit >= 2 && lastDigit <= 4)
        word = tr("дня");
    else
        word = tr("дней");
    if (lastTwoDigits >= 10 && lastTwoDigits <= 20)
        word = tr("дней");
    return tr("Нет данных за последние %1 %2").arg(days).arg(word);
}

DeviceInfo DataManager::checkDeviceState(const QString &deviceId)
{
    DeviceInfo info = m_dataBaseConnector->deviceInfo(deviceId);
    info.setPath(m_dataBaseConnector->devicePath(deviceId));

    const QString lastLog = m_dataBaseConnector->lastLogDateTime(deviceId);
    info.setStatusDatabase(lastLog);

    const int lostDays = m_settings->amountLostDay();
    int days = lostDays;
    if (!lastLog.isEmpty()) {
        // Read on the wall clock, as the counter wrote it: a last count in the hour that the
        // clocks skip at midnight is no local time, but it is still the time of that count.
        const QDate lastDay = QDate::fromString(lastLog.left(10), kLastLogDayFormat);
        const QTime lastClock = QTime::fromString(lastLog.mid(11), kLastLogTimeFormat);
        const QDateTime lastTime(lastDay, lastClock, Qt::UTC);
        if (lastLog.size() == kLastLogFormat.size() && lastTime.isValid()) {
            days = static_cast<int>(lastDay.daysTo(QDate::currentDate()));
            if (!info.hasNineCharAddress())
                info.setStatus(QStringLiteral("OK_") + lastTime.toString(kOkStatusFormat));
        }
    }

    QString notice;
    if (days >= lostDays) {
        info.setOk(false);
        notice = noDataNotice(days);
    }
    if (info.hasNineCharAddress() && info.batteryPercent() < kLowBatteryPercent) {
        info.setOk(false);
        if (!notice.isEmpty())
            notice += QStringLiteral(" | ");
        notice += tr("Низкий уровень заряда");
    }
    info.setMonitoringMessage(notice);
    return info;
}

QList<DeviceInfo> DataManager::monitorDevices(int kind)
{
    QList<DeviceInfo> states;
    if (kind < 1 || kind > 3)
        return states;
    const QStringList ids = m_dataBaseConnector->deviceIdsByAddressLength(kind);
    for (const QString &id : ids) {
        states << checkDeviceState(id);
        // A long list must not freeze the window; other slots may run here.
        QCoreApplication::processEvents();
        if (isCancelled())
            break;
    }
    return states;
}

bool DataManager::setDeviceMonitoring(const QString &deviceId, bool isEnable)
{
    return m_dataBaseConnector->setDeviceMonitoring(isEnable, deviceId);
}

#include "datamanager.h"

#include "ftpconnector.h"
#include "logimportqueue.h"
#include "textcodec.h"
#include "viewimagetree.h"

#include <QHash>
#include <QVector>

#include <cmath>
#include <mutex>

// Synchronisation steps of a subobject directory: the sensor list "devices", the status files
// "rdevice_*" and the sensors' daily logs "<address>_<yyyy-MM-dd>".

namespace {

const QString kDeviceListFile = QStringLiteral("devices");
const QString kStatusFilePrefix = QStringLiteral("rdevice_");
const QString kDayPattern = QStringLiteral("yyyy-MM-dd");

constexpr int kMaxAddressLength = 8;
constexpr int kStatusFields = 7;
// A stored log's "EOF" line and digest trailer, which the database does not account for.
constexpr qint64 kLogEndSize = 36;
// The fourth time-out of one directory ends its log step.
constexpr int kMaxLogTimeouts = 3;

// The content's lines, each with its line feed; no empty piece after a final line feed.
QList<QByteArray> linesOf(const QByteArray &content)
{
    QList<QByteArray> lines;
    int start = 0;
    while (start < content.size()) {
        const int end = content.indexOf('\n', start);
        const int next = end < 0 ? content.size() : end + 1;
        lines << content.mid(start, next - start);
        start = next;
    }
    return lines;
}

// The line up to its first NUL byte, decoded.
QString decodeLine(const QByteArray &line)
{
    const int nul = line.indexOf('\0');
    return TextCodec::fromCp1251(nul < 0 ? line : line.left(nul));
}

// A status field read as a decimal number after dropping its unit; 0 when it is none. Values
// are held to a range whose conversions to the device table's integers stay defined.
double decimalField(QString field, int unitLength)
{
    field.chop(unitLength);
    bool ok = false;
    const double value = field.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0.0;
    return qBound(-1.0e6, value, 1.0e6);
}

int integerField(const QString &field)
{
    bool ok = false;
    const int value = field.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

bool DataManager::deviceListRecord(const QByteArray &line, DeviceInfo *record)
{
    QString text = decodeLine(line);
    text.remove(QLatin1Char('\n'));
    const int blank = text.indexOf(QLatin1Char(' '));
    const QString address = blank < 0 ? text : text.left(blank);
    // A blank line (or the empty piece after a final line end) names no sensor.
    if (address.trimmed().isEmpty() || address.size() > kMaxAddressLength)
        return false;
    *record = DeviceInfo();
    record->setAddress(address);
    record->setName(blank < 0 ? QString() : text.mid(blank + 1));
    return true;
}

bool DataManager::statusRecord(const QByteArray &line, DeviceInfo *record)
{
    const QStringList fields = decodeLine(line).split(QLatin1Char('\t'), Qt::KeepEmptyParts);
    if (fields.size() != kStatusFields)
        return false;

    *record = DeviceInfo();
    record->setAddress(fields.at(0));
    record->setName(fields.at(1));
    record->setBatteryPercent(decimalField(fields.at(2), 1));
    record->setTemperature(decimalField(fields.at(3), 1));
    QString radio = fields.at(4);
    radio.chop(2);
    record->setRadioPower(integerField(radio));
    record->setStatus(fields.at(5));

    // "a.b.c": the byte holds b in its high and c in its low four bits.
    const QStringList version = fields.at(6).split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (version.size() == 3) {
        // In 64 bits: any two int parts fit, and the low byte is the value modulo 256.
        const qint64 value = qint64(integerField(version.at(1))) * 16 + integerField(version.at(2));
        record->setSoftwareVersion(static_cast<quint8>(value & 0xFF));
    }
    return true;
}

bool DataManager::isStatusFile(const QString &nameOrEntry)
{
    // The entry begins with the name.
    return nameOrEntry.startsWith(kStatusFilePrefix);
}

QList<DeviceInfo> DataManager::loadDeviceStates(QStringList listing)
{
    return loadDeviceStates(listing, true);
}

QList<DeviceInfo> DataManager::loadDeviceStates(const QStringList &listing, bool withDeviceList)
{
    QList<DeviceInfo> records;
    // A stop is looked at before every download: the cancel of the FTP client ends only the
    // command that waits when it comes, and the next one would wait out its whole time.
    if (isCancelled())
        return records;

    bool timedOut = false;
    // Fetched by its name, listed or not: a subobject without one has no sensor list yet.
    QByteArray list = withDeviceList ? fetchFile(kDeviceListFile, FileOrigin::Named, &timedOut) : QByteArray();
    if (withDeviceList && !timedOut && checkFile(list)) {
        for (const QByteArray &line : linesOf(list)) {
            DeviceInfo record;
            if (deviceListRecord(line, &record))
                records << record;
        }
    }

    for (const QString &entry : qAsConst(listing)) {
        if (!isStatusFile(entry))
            continue;
        // A session that is gone for good fetches nothing more.
        if (isCancelled() || isCursorLost())
            return records;
        const QString name = FtpConnector::entryName(entry);
        if (!ViewImageTree::isSafeName(name))
            continue;
        QByteArray content = fetchFile(name, FileOrigin::Listed, nullptr, FtpConnector::entrySize(entry));
        if (content.isEmpty() || !checkFile(content)) {
            if (isCancelled())
                return records;
            continue;
        }
        for (const QByteArray &line : linesOf(content)) {
            DeviceInfo record;
            if (!statusRecord(line, &record))
                continue;
            records << record;
            if (isCancelled())
                return records;
        }
        if (isCancelled())
            return records;
    }
    return records;
}

bool DataManager::storeDevice(QString parentId, DeviceInfo device)
{
    if (device.address().trimmed().isEmpty())
        return false;

    // Every write below concerns a sensor that was looked up just before: when one is refused,
    // the database failed, and the run cannot report that it stored everything.
    QString id = m_dataBaseConnector->entityId(DataBaseConnector::Device, device.address(), parentId);
    if (!id.isEmpty()) {
        if (!m_dataBaseConnector->updateDeviceState(id, device))
            m_storeFailed = true;
        // Known, and not announced again; it gets the colour an earlier run could not store.
        colorOf(DataBaseConnector::Device, id);
        return true;
    }

    if (!m_dataBaseConnector->insertDevice(parentId, device.address(), device.name(), device.batteryCode(),
                                           device.temperatureRaw(), device.radioPowerIndex(),
                                           device.softwareVersion()))
        m_storeFailed = true;
    id = m_dataBaseConnector->entityId(DataBaseConnector::Device, device.address(), parentId);
    if (id.isEmpty()) {
        m_storeFailed = true;
        return false;
    }
    if (!m_dataBaseConnector->updateDeviceStatus(id, device.status()))
        m_storeFailed = true;

    EntityInfo info;
    info.setId(id);
    info.setName(device.name());
    info.setAddress(device.address());
    // The colour the database holds, none when it refused it.
    info.setColor(colorOf(DataBaseConnector::Device, id));
    emit newEntityAdd(parentId, info, DataBaseConnector::Device);
    return true;
}

LogImportQueue &DataManager::logImportQueue()
{
    if (!m_logImports) {
        m_logImports = std::make_unique<LogImportQueue>(
            m_dataBaseConnector, [this] { return isCancelled(); },
            [this](DataBaseConnector *connector) {
                std::lock_guard<std::mutex> lock(m_importMutex);
                m_importConnector = connector;
                if (connector && isCancelled())
                    connector->cancel();
            });
    }
    return *m_logImports;
}

void DataManager::downloadDeviceData(QString parentId, QStringList listing)
{
    if (listing.isEmpty() || isCancelled())
        return;

    // The day logs of the directory's known sensors from the start date on, in listing order.
    struct DayLog { QString fileName; QString deviceId; QString day; qint64 size; qint64 listedSize; };
    QVector<DayLog> dayLogs;
    QString firstDay;
    QString lastDay;
    const QDate beginDate = downloadBeginDate();
    // The ids of the directory's sensors, looked up once per address.
    QHash<QString, QString> deviceIds;
    for (const QString &entry : qAsConst(listing)) {
        if (isCancelled())
            return;
        const QString fileName = FtpConnector::entryName(entry);
        const qint64 listedSize = FtpConnector::entrySize(entry);
        const qint64 size = qMax<qint64>(0, listedSize);
        if (!ViewImageTree::isSafeName(fileName))
            continue;

        const int underscore = fileName.indexOf(QLatin1Char('_'));
        if (underscore < 0)
            continue;
        const QString address = fileName.left(underscore);
        const QString dayText = fileName.mid(underscore + 1);
        const QDate date = QDate::fromString(dayText, kDayPattern);
        if (!date.isValid() || date.toString(kDayPattern) != dayText)
            continue;
        if (date < beginDate)
            continue;

        auto known = deviceIds.constFind(address);
        if (known == deviceIds.constEnd())
            known = deviceIds.insert(address, m_dataBaseConnector->entityId(DataBaseConnector::Device, address, parentId));
        const QString deviceId = known.value();
        if (deviceId.isEmpty())
            continue;

        dayLogs.push_back({ fileName, deviceId, dayText, size, listedSize });
        if (firstDay.isEmpty() || dayText < firstDay)
            firstDay = dayText;
        if (lastDay.isEmpty() || dayText > lastDay)
            lastDay = dayText;
    }
    if (dayLogs.isEmpty())
        return;

    // What is stored of each of those days, read at once for the whole directory.
    const QHash<QPair<QString, QString>, qint64> stored =
        m_dataBaseConnector->storedLogSizes(parentId, firstDay, lastDay);

    LogImportQueue &imports = logImportQueue();
    // Whichever way the step ends, every file handed over is imported (or dropped after a stop)
    // before it returns; a log that the database did not take means the run did not store all
    // it fetched.
    struct ImportsDone {
        LogImportQueue &imports;
        bool &storeFailed;
        ~ImportsDone()
        {
            imports.waitUntilImported();
            if (imports.takeFailures() > 0)
                storeFailed = true;
        }
    } importsDone { imports, m_storeFailed };
    int timeouts = 0;
    for (const DayLog &dayLog : qAsConst(dayLogs)) {
        // A stop ends the step between two files (the first was checked above already), and so
        // does a session that is gone for good.
        if (isCancelled() || isCursorLost())
            return;
        // A file whose records are all stored is as long as they are plus its end.
        if (dayLog.size - kLogEndSize == stored.value({ dayLog.deviceId, dayLog.day }, 0))
            continue;

        bool timedOut = false;
        // A transfer cut short fails here, before its digest is looked at.
        QByteArray content = fetchFile(dayLog.fileName, FileOrigin::Listed, &timedOut, dayLog.listedSize);
        if (timedOut) {
            if (++timeouts > kMaxLogTimeouts)
                return;
            continue;
        }
        if (checkFile(content)) {
            // Times may be written "hh.mm" on the server; the import reads "hh:mm".
            content.replace('.', ':');
            imports.add(dayLog.deviceId, dayLog.day, content);
        }
    }
}

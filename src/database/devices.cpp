/*
 * Reads and writes sensors in the device table, whose name deviceTableName supplies at each call,
 * plus their lock rows in deviceStateLock. insertDevice stores a newly met sensor with fixed
 * starting values and the current notify setting. Most single-field changes go through
 * updateColumn, which binds the value and the id and splices in only a column name taken from a
 * literal. deviceInfo reads one row back into a DeviceInfo. The lock methods treat the presence of
 * a deviceStateLock row as the lock.
 */
#include "databaseconnector.h"

#include "settings.h"

// The device store: sensors with the state they last reported, their notify flag and locks.

namespace {

// Fixed values of a sensor the synchronisation has just met.
constexpr int kNewColorCode = 2;
// kNewColorCode is written to the direction column, and deviceInfo reads that column back as the
// colour code.
constexpr int kNewFrequence = 0;
constexpr int kNewSensitivity = 400;
constexpr int kNewDetectionType = 0;

// A NULL column, such as an unset status, becomes a null QString rather than text.
QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

bool DataBaseConnector::insertDevice(const QString &objectId, const QString &address,
                                     const QString &name, int batteryCode, int temperatureRaw,
                                     int radioPowerIndex, quint8 firmwareVersion)
{
    // The notify flag is read from the settings at insert time and stored as 1 or 0 in monitoring.
    const bool notify = Settings::instance()->noticeDevice();
    const QString text = QStringLiteral(
        "INSERT INTO %1 (name, id_object, address, direction, download_name, battery, temperature, "
        "radio_power, monitoring, firmware_version, frequence, sensitivity, detection_type) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(deviceTableName());
    // The 13 values follow the 13 columns in order. statusDatabase and statusFTP are not listed
    // and stay NULL, and download_name starts at 0. Inserting an address that already exists under
    // the same object violates UNIQUE (id_object, address).
    return executeStatement(SqlStatement(text, {
        sqlTextValue(name), sqlIdValue(objectId), sqlTextValue(address), kNewColorCode, 0, batteryCode, temperatureRaw,
        radioPowerIndex, notify ? 1 : 0, int(firmwareVersion), kNewFrequence, kNewSensitivity,
        kNewDetectionType }));
}

namespace {

// UPDATE of one column of one sensor.
bool updateColumn(DataBaseConnector &db, const QString &deviceId, const char *column,
                  const QVariant &value)
{
    // Only the value and the id are bound. The column name is written into the text, so it must be
    // a known column name.
    const QString text = QStringLiteral("UPDATE %1 SET %2 = ? WHERE id_device = ?")
                             .arg(db.deviceTableName(), QLatin1String(column));
    return db.executeStatement(SqlStatement(text, { value, sqlIdValue(deviceId) }));
}

} // namespace

bool DataBaseConnector::updateDeviceBattery(const QString &deviceId, int batteryCode)
{
    return updateColumn(*this, deviceId, "battery", batteryCode);
}

bool DataBaseConnector::updateDeviceName(const QString &deviceId, const QString &name)
{
    const QString text = QStringLiteral("UPDATE %1 SET name = ?, download_name = ? WHERE id_device = ?")
                             .arg(deviceTableName());
    // Renaming also resets download_name to 0.
    return executeStatement(SqlStatement(text, { sqlTextValue(name), 0, sqlIdValue(deviceId) }));
}

bool DataBaseConnector::updateDeviceStatus(const QString &deviceId, const QString &status)
{
    return updateColumn(*this, deviceId, "status", status);
}

bool DataBaseConnector::updateDeviceFirmwareVersion(const QString &deviceId, quint8 version)
{
    return updateColumn(*this, deviceId, "firmware_version", int(version));
}

bool DataBaseConnector::updateDeviceRadioPower(const QString &deviceId, int radioPowerIndex)
{
    return updateColumn(*this, deviceId, "radio_power", radioPowerIndex);
}

bool DataBaseConnector::updateDeviceTemperature(const QString &deviceId, int temperatureRaw)
{
    return updateColumn(*this, deviceId, "temperature", temperatureRaw);
}

DeviceInfo DataBaseConnector::deviceInfo(const QString &deviceId)
{
    DeviceInfo info;
    // The id is set whatever the database answers: a record without it would make a later
    // notify switch of that record address every sensor (empty id).
    info.setDeviceId(deviceId);

    const QString text = QStringLiteral("SELECT * FROM %1 WHERE id_device = ?").arg(deviceTableName());
    QSqlQuery query;
    QSqlDatabase database;
    // On a failed query the result carries only the id.
    if (!executeQuery(SqlStatement(text, { sqlIdValue(deviceId) }), &query, &database))
        return info;
    // id_device is the primary key, so at most one row matches. When none does, every field except
    // the id keeps its default.
    if (query.next()) {
        info.setAddress(textOf(query.value(QStringLiteral("address"))));
        info.setName(textOf(query.value(QStringLiteral("name"))));
        info.setColorCode(query.value(QStringLiteral("direction")).toInt());
        info.setDownloadName(query.value(QStringLiteral("download_name")).toInt() != 0);
        info.setStatus(textOf(query.value(QStringLiteral("status"))));
        info.setStatusDatabase(textOf(query.value(QStringLiteral("statusDatabase"))));
        info.setStatusFTP(textOf(query.value(QStringLiteral("statusFTP"))));
        info.setBatteryCode(query.value(QStringLiteral("battery")).toInt());
        info.setTemperatureRaw(query.value(QStringLiteral("temperature")).toInt());
        info.setRadioPowerIndex(query.value(QStringLiteral("radio_power")).toInt());
        info.setNotify(query.value(QStringLiteral("monitoring")).toInt() != 0);
        // The stored integer is cut to 8 bits: 300 reads back as 44.
        info.setSoftwareVersion(static_cast<quint8>(query.value(QStringLiteral("firmware_version")).toUInt()));
    }
    query.clear();
    return info;
}

bool DataBaseConnector::setDeviceMonitoring(bool enabled, const QString &deviceId)
{
    const int value = enabled ? 1 : 0;
    // An empty id updates every sensor, because this UPDATE has no WHERE clause.
    if (deviceId.isEmpty()) {
        const QString text = QStringLiteral("UPDATE %1 SET monitoring = ?").arg(deviceTableName());
        return executeStatement(SqlStatement(text, { value }));
    }
    return updateColumn(*this, deviceId, "monitoring", value);
}

bool DataBaseConnector::setDeviceStateLock(const QString &deviceId, bool locked)
{
    if (locked) {
        // Locking an already locked sensor leaves its single row as it is, because of UNIQUE
        // (id_device).
        return executeStatement(SqlStatement(
            QStringLiteral("INSERT OR IGNORE INTO deviceStateLock (id_device, stateLock) VALUES (?, ?)"),
            { sqlIdValue(deviceId), 1 }));
    }
    // Unlocking removes the row; a sensor with no row counts as unlocked.
    return executeStatement(SqlStatement(QStringLiteral("DELETE FROM deviceStateLock WHERE id_device = ?"),
                                         { sqlIdValue(deviceId) }));
}

bool DataBaseConnector::isDeviceLocked(const QString &deviceId)
{
    QSqlQuery query;
    QSqlDatabase database;
    if (!executeQuery(SqlStatement(QStringLiteral("SELECT stateLock FROM deviceStateLock WHERE id_device = ?"),
                                   { sqlIdValue(deviceId) }),
                      &query, &database))
        return false;
    // A missing row, like a failed query, reads as unlocked.
    const bool locked = query.next() && query.value(QStringLiteral("stateLock")).toInt() != 0;
    query.clear();
    return locked;
}

QStringList DataBaseConnector::deviceIdsByAddressLength(int kind)
{
    int shortest = 0;
    int longest = 0;
    // kind chooses an inclusive range of address lengths. For example, kind 2 matches only
    // 9-character addresses, and kind 1 matches 0 to 3.
    switch (kind) {
    case 1: shortest = 0; longest = 3; break;   // wired
    case 2: shortest = 9; longest = 9; break;   // wireless
    case 3: shortest = 4; longest = 4; break;   // video
    // An unknown kind returns an empty list without querying.
    default: return QStringList();
    }
    const QString text = QStringLiteral("SELECT id_device FROM %1 WHERE length(address) BETWEEN ? AND ?")
                             .arg(deviceTableName());
    QStringList ids;
    QSqlQuery query;
    QSqlDatabase database;
    if (!executeQuery(SqlStatement(text, { shortest, longest }), &query, &database))
        return ids;
    // Ids come back as text, in the form the other methods take as deviceId.
    while (query.next())
        ids.append(query.value(QStringLiteral("id_device")).toString());
    query.clear();
    return ids;
}

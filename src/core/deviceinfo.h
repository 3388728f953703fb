#pragma once

#include <QMetaType>
#include <QString>

// Names of a sensor's place in the hierarchy, organization down to subobject, and the sensor's
// own entry (its id as text when filled from the database path query).
struct DeviceLocation
{
    QString organization;
    QString country;
    QString region;
    QString city;
    QString object;     // level DataBaseConnector::MainObject
    QString subobject;  // level DataBaseConnector::Object
    QString device;

    bool operator==(const DeviceLocation &other) const;
    bool operator!=(const DeviceLocation &other) const { return !(*this == other); }
};

// One sensor as the monitoring sees it. Measured values are kept in the raw form of the device
// table and converted to volts, percent, degrees Celsius, dBm and a version text on request.
class DeviceInfo
{
public:
    DeviceInfo() = default;

    QString address() const { return m_address; }
    void setAddress(const QString &address) { m_address = address; }

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    DeviceLocation path() const { return m_path; }
    void setPath(const DeviceLocation &path) { m_path = path; }

    // Stored colour code: 0 blue, 1 red; a sensor added by the synchronisation has 2.
    int colorCode() const { return m_colorCode; }
    void setColorCode(int code) { m_colorCode = code; }

    QString status() const { return m_status; }
    void setStatus(const QString &status) { m_status = status; }

    QString monitoringMessage() const { return m_monitoringMessage; }
    void setMonitoringMessage(const QString &message) { m_monitoringMessage = message; }

    QString statusDatabase() const { return m_statusDatabase; }
    void setStatusDatabase(const QString &status) { m_statusDatabase = status; }

    QString statusFTP() const { return m_statusFTP; }
    void setStatusFTP(const QString &status) { m_statusFTP = status; }

    bool isOk() const { return m_ok; }
    void setOk(bool ok) { m_ok = ok; }

    QString deviceId() const { return m_deviceId; }
    void setDeviceId(const QString &id) { m_deviceId = id; }

    // No operation changes it: every record is active.
    bool isActive() const { return m_active; }

    // Raw radio power index 0..7, -1 when none was reported.
    int radioPowerIndex() const { return m_radioPowerIndex; }
    void setRadioPowerIndex(int index) { m_radioPowerIndex = index; }

    // Raw battery code; negative means no reading.
    int batteryCode() const { return m_batteryCode; }
    void setBatteryCode(int code) { m_batteryCode = code; }

    // Raw temperature; -273 means no reading.
    int temperatureRaw() const { return m_temperatureRaw; }
    void setTemperatureRaw(int raw) { m_temperatureRaw = raw; }

    bool downloadName() const { return m_downloadName; }
    void setDownloadName(bool download) { m_downloadName = download; }

    bool isNotify() const { return m_notify; }
    void setNotify(bool notify) { m_notify = notify; }

    // Firmware byte: major version in the high four bits, minor in the low four; 0 = none.
    quint8 softwareVersion() const { return m_softwareVersion; }
    void setSoftwareVersion(quint8 version) { m_softwareVersion = version; }

    double batteryVoltage() const;
    double batteryPercent() const;
    void setBatteryPercent(double percent);

    // Degrees Celsius; callers test temperatureRaw() for -273 first.
    double temperature() const;
    void setTemperature(double celsius);

    // dBm of the stored index, -1 for an index outside 0..7.
    int radioPower() const;
    // Maps 1, 2, 5, 8, 11, 14, 17, 20 dBm to index 0..7; any other value to -1.
    void setRadioPower(int dbm);

    // "major.minor", empty when no version was reported.
    QString softwareVersionText() const;

    // True for a wireless counter, whose address has exactly 9 characters.
    bool hasNineCharAddress() const;

private:
    QString m_address;
    QString m_name;
    DeviceLocation m_path;
    int m_colorCode = 0;
    QString m_status;
    QString m_monitoringMessage;
    QString m_statusDatabase;
    QString m_statusFTP;
    bool m_ok = true;
    QString m_deviceId;
    bool m_active = true;
    int m_radioPowerIndex = -1;
    int m_batteryCode = -1;
    int m_temperatureRaw = -273;
    bool m_downloadName = false;
    bool m_notify = true;
    quint8 m_softwareVersion = 0;
};

Q_DECLARE_METATYPE(DeviceLocation)
Q_DECLARE_METATYPE(DeviceInfo)

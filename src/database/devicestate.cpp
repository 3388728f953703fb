#include "databaseconnector.h"

// The state a sensor reported, written over its stored row in one batch.

bool DataBaseConnector::updateDeviceState(const QString &deviceId, const DeviceInfo &state)
{
    const QString table = deviceTableName();
    const QVariant id = sqlIdValue(deviceId);
    const auto column = [&](const char *name, const QVariant &value) {
        return SqlStatement(QStringLiteral("UPDATE %1 SET %2 = ? WHERE id_device = ?")
                                .arg(table, QLatin1String(name)),
                            { value, id });
    };

    // One statement per column, as the single updates do, so that one refused value does not
    // cost the others; the name also clears the download flag.
    const SqlStatementList statements {
        column("battery", state.batteryCode()),
        column("radio_power", state.radioPowerIndex()),
        column("temperature", state.temperatureRaw()),
        column("status", sqlTextValue(state.status())),
        SqlStatement(QStringLiteral("UPDATE %1 SET name = ?, download_name = ? WHERE id_device = ?").arg(table),
                     { sqlTextValue(state.name()), 0, id }),
        column("firmware_version", int(state.softwareVersion())),
    };
    return executeQueries(statements);
}

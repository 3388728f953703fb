#include "databaseconnector.h"

// The state a sensor reported, written over its stored row in one batch.

namespace {

// Ids travel as decimal text and are bound as integers; anything else is bound as it came.
QVariant idValue(const QString &id)
{
    bool ok = false;
    const qlonglong number = id.toLongLong(&ok);
    return ok ? QVariant(number) : QVariant(id);
}

// Never NULL: an empty text stays an empty text.
QVariant textValue(const QString &text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

} // namespace

bool DataBaseConnector::updateDeviceState(const QString &deviceId, const DeviceInfo &state)
{
    const QString table = deviceTableName();
    const QVariant id = idValue(deviceId);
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
        column("status", textValue(state.status())),
        SqlStatement(QStringLiteral("UPDATE %1 SET name = ?, download_name = ? WHERE id_device = ?").arg(table),
                     { textValue(state.name()), 0, id }),
        column("firmware_version", int(state.softwareVersion())),
    };
    return executeQueries(statements);
}

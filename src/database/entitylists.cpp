#include "databaseconnector.h"

// Per-level entity lists with colours and lock marks, and the sensors that make up an entity.
//
// The counted flags are computed inside the list statement itself (one EXISTS per row on the
// lock table), so that a page of a large city costs one statement instead of one per sensor.

namespace {

// True when the lock table marks the sensor whose id is `deviceIdExpr` as locked.
QString sensorLockedExpr(const QString &deviceIdExpr)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM deviceStateLock l WHERE l.id_device = %1 "
                          "AND l.stateLock <> 0)")
        .arg(deviceIdExpr);
}

// The locked-sensor test of one entity `e` of the level, or empty text for the levels whose
// lists are not marked.
QString lockedExpr(DataBaseConnector::EntityType type, const QString &deviceTable)
{
    switch (type) {
    case DataBaseConnector::Device:
        return sensorLockedExpr(QStringLiteral("e.id_device"));
    case DataBaseConnector::Object:
        return QStringLiteral("EXISTS (SELECT 1 FROM %1 d WHERE d.id_object = e.id_object AND %2)")
            .arg(deviceTable, sensorLockedExpr(QStringLiteral("d.id_device")));
    case DataBaseConnector::MainObject:
        return QStringLiteral("EXISTS (SELECT 1 FROM object o JOIN %1 d ON d.id_object = o.id_object "
                              "WHERE o.id_mainObject = e.id_mainObject AND %2)")
            .arg(deviceTable, sensorLockedExpr(QStringLiteral("d.id_device")));
    default:
        return QString();
    }
}

// One list statement: the level's rows under the parent with their colour and, when asked,
// whether a locked sensor lies at or below each row.
QList<EntityInfo> readEntities(DataBaseConnector &db, DataBaseConnector::EntityType type,
                               const QString &parentId, bool markLocks)
{
    QList<EntityInfo> list;
    if (!DataBaseConnector::isValidEntityType(type))
        return list;

    const QString table = db.levelTable(type);
    const QString idColumn = DataBaseConnector::levelIdColumn(type);
    const QString locked = markLocks ? lockedExpr(type, db.deviceTableName()) : QString();
    const bool isDevice = type == DataBaseConnector::Device;

    QString text = QStringLiteral("SELECT e.%1 AS id, e.name AS name, c.color AS color")
                       .arg(idColumn);
    if (isDevice)
        text += QStringLiteral(", e.address AS address");
    if (!locked.isEmpty())
        text += QStringLiteral(", %1 AS locked").arg(locked);
    text += QStringLiteral(" FROM %1 e LEFT OUTER JOIN %2 c ON c.%3 = e.%3")
                .arg(table, DataBaseConnector::levelColorTable(type), idColumn);

    QVariantList values;
    if (type != DataBaseConnector::Organization) {
        text += QStringLiteral(" WHERE e.%1 = ?").arg(DataBaseConnector::levelParentColumn(type));
        values << sqlIdValue(parentId);
    }

    QSqlQuery query;
    QSqlDatabase database;
    if (!db.executeQuery(SqlStatement(text, values), &query, &database))
        return list;
    while (query.next()) {
        EntityInfo info;
        info.setId(query.value(QStringLiteral("id")).toString());
        info.setName(query.value(QStringLiteral("name")).toString());
        const QVariant color = query.value(QStringLiteral("color"));
        info.setColor(color.isNull() ? QString() : color.toString());
        if (isDevice)
            info.setAddress(query.value(QStringLiteral("address")).toString());
        if (!locked.isEmpty() && query.value(QStringLiteral("locked")).toInt() != 0)
            info.setCounted(false);
        list.append(info);
    }
    query.clear();
    return list;
}

// Whether any locked sensor lies below the entity of the level (Object or MainObject).
bool hasLockBelow(DataBaseConnector &db, DataBaseConnector::EntityType type, const QString &id)
{
    const QString text = QStringLiteral("SELECT %1 AS locked FROM %2 e WHERE e.%3 = ?")
                             .arg(lockedExpr(type, db.deviceTableName()), db.levelTable(type),
                                  DataBaseConnector::levelIdColumn(type));
    QSqlQuery query;
    QSqlDatabase database;
    if (!db.executeQuery(SqlStatement(text, { sqlIdValue(id) }), &query, &database))
        return false;
    const bool locked = query.next() && query.value(QStringLiteral("locked")).toInt() != 0;
    query.clear();
    return locked;
}

} // namespace

QList<EntityInfo> DataBaseConnector::entities(EntityType type, const QString &parentId)
{
    return readEntities(*this, type, parentId, false);
}

QList<EntityInfo> DataBaseConnector::organizations()
{
    return entities(Organization, QString());
}

QList<EntityInfo> DataBaseConnector::countries(const QString &organizationId)
{
    return entities(Country, organizationId);
}

QList<EntityInfo> DataBaseConnector::regions(const QString &countryId)
{
    return entities(Region, countryId);
}

QList<EntityInfo> DataBaseConnector::cities(const QString &regionId)
{
    return entities(City, regionId);
}

QList<EntityInfo> DataBaseConnector::mainObjects(const QString &cityId)
{
    return readEntities(*this, MainObject, cityId, true);
}

QList<EntityInfo> DataBaseConnector::objects(const QString &mainObjectId)
{
    return readEntities(*this, Object, mainObjectId, true);
}

QList<EntityInfo> DataBaseConnector::devices(const QString &objectId)
{
    return readEntities(*this, Device, objectId, true);
}

bool DataBaseConnector::hasLockedDevice(const QString &objectId)
{
    return hasLockBelow(*this, Object, objectId);
}

bool DataBaseConnector::mainObjectHasLockedDevice(const QString &mainObjectId)
{
    return hasLockBelow(*this, MainObject, mainObjectId);
}

QStringList DataBaseConnector::deviceIds(EntityType type, const QString &id)
{
    if (type == Device)
        return QStringList { id };
    if (!isValidEntityType(type))
        return QStringList();

    // From the sensors up through the subobjects to the entity's own level.
    QString text = QStringLiteral("SELECT d.id_device AS id_device FROM %1 d "
                                  "JOIN object ON object.id_object = d.id_object")
                       .arg(deviceTableName());
    for (int level = Object - 1; level >= type; --level) {
        const auto upper = static_cast<EntityType>(level);
        const auto lower = static_cast<EntityType>(level + 1);
        text += QStringLiteral(" JOIN %1 ON %1.%2 = %3.%2")
                    .arg(levelTable(upper), levelIdColumn(upper), levelTable(lower));
    }
    text += QStringLiteral(" WHERE %1.%2 = ? AND NOT EXISTS "
                           "(SELECT 1 FROM deviceStateLock l WHERE l.id_device = d.id_device)")
                .arg(levelTable(type), levelIdColumn(type));

    QStringList ids;
    QSqlQuery query;
    QSqlDatabase database;
    if (!executeQuery(SqlStatement(text, { sqlIdValue(id) }), &query, &database))
        return ids;
    while (query.next())
        ids.append(query.value(QStringLiteral("id_device")).toString());
    query.clear();
    return ids;
}

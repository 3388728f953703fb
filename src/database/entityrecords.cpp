/*
 * Adds, deletes and looks up single rows of the entity hierarchy, building each statement from the
 * level's table, id and parent column names and running it through executeStatement or
 * executeQuery. Writes return the executor's result, while reads give an empty string or 0 when
 * the statement fails or matches nothing. devicePath climbs from one sensor through each parent
 * table to its organization in one joined statement.
 */
#include "databaseconnector.h"

// Single entities of the hierarchy: adding, deleting, finding by name, the longest name of a
// level and a sensor's path.

bool DataBaseConnector::insertEntity(EntityType type, const QString &name, const QString &parentId,
                                     const QString &address)
{
    // Organizations are the top level and have no parent column, so a parent id here is refused
    // rather than ignored.
    if (type == Organization) {
        if (!parentId.isEmpty())
            return false;
        return executeStatement(SqlStatement(QStringLiteral("INSERT INTO organization (name) VALUES (?)"),
                                             { sqlTextValue(name) }));
    }
    // Sensors are added by insertDevice, with their state.
    if (type < Country || type > Object || parentId.isEmpty() || !address.isEmpty())
        return false;
    // Only Country through Object reach this point, each stored with its name and its parent's id;
    // an address is refused at these levels.
    const QString text = QStringLiteral("INSERT INTO %1 (name, %2) VALUES (?, ?)")
                             .arg(levelTable(type), levelParentColumn(type));
    return executeStatement(SqlStatement(text, { sqlTextValue(name), sqlIdValue(parentId) }));
}

bool DataBaseConnector::deleteEntity(EntityType type, const QString &id)
{
    if (!isValidEntityType(type))
        return false;
    // Any valid level, sensors and organizations included, is deleted through its own id column.
    const QString text = QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                             .arg(levelTable(type), levelIdColumn(type));
    return executeStatement(SqlStatement(text, { sqlIdValue(id) }));
}

QString DataBaseConnector::entityId(EntityType type, const QString &nameOrAddress,
                                    const QString &parentId)
{
    if (!isValidEntityType(type))
        return QString();

    const QString idColumn = levelIdColumn(type);
    QString text;
    QVariantList values { sqlTextValue(nameOrAddress) };
    if (type == Organization) {
        text = QStringLiteral("SELECT id_organization AS id FROM organization WHERE name = ?");
    } else {
        // Sensors are found by address within their parent, every other level below the top by
        // name within its parent; organizations are found by name alone.
        const QString keyColumn = type == Device ? QStringLiteral("address") : QStringLiteral("name");
        text = QStringLiteral("SELECT %1 AS id FROM %2 WHERE %3 = ? AND %4 = ?")
                   .arg(idColumn, levelTable(type), keyColumn, levelParentColumn(type));
        values << sqlIdValue(parentId);
    }

    QSqlQuery query;
    QSqlDatabase database;
    if (!executeQuery(SqlStatement(text, values), &query, &database))
        return QString();
    QString id;
    // When several rows match, the last one read wins; no match or a failed statement leaves the
    // id empty.
    while (query.next())
        id = query.value(QStringLiteral("id")).toString();
    query.clear();
    return id;
}

int DataBaseConnector::maxNameLength(EntityType type)
{
    if (!isValidEntityType(type))
        return 0;
    const QString text = QStringLiteral("SELECT MAX(length(name)) AS size FROM %1").arg(levelTable(type));
    QSqlQuery query;
    QSqlDatabase database;
    if (!executeQuery(SqlStatement(text), &query, &database))
        return 0;
    // An empty table makes MAX return NULL, which toInt reads as 0, the same result as a failed
    // statement.
    const int size = query.next() ? query.value(QStringLiteral("size")).toInt() : 0;
    query.clear();
    return size;
}

DeviceLocation DataBaseConnector::devicePath(const QString &deviceId)
{
    DeviceLocation path;
    path.device = deviceId;
    if (deviceId.isEmpty())
        return path;

    // The joins are inner joins, so a sensor missing any ancestor row gives no result, and the
    // path then holds only the sensor id.
    const QString text = QStringLiteral(
        "SELECT object.name AS object, mainObject.name AS mainObject, city.name AS city, "
        "region.name AS region, country.name AS country, organization.name AS organization "
        "FROM %1 d "
        "JOIN object ON object.id_object = d.id_object "
        "JOIN mainObject ON mainObject.id_mainObject = object.id_mainObject "
        "JOIN city ON city.id_city = mainObject.id_city "
        "JOIN region ON region.id_region = city.id_region "
        "JOIN country ON country.id_country = region.id_country "
        "JOIN organization ON organization.id_organization = country.id_organization "
        "WHERE d.id_device = ?").arg(deviceTableName());

    QSqlQuery query;
    QSqlDatabase database;
    // Text that is not a whole number looks up id 0, which no sensor has.
    if (!executeQuery(SqlStatement(text, { deviceId.toLongLong() }), &query, &database))
        return path;
    while (query.next()) {
        path.organization = query.value(QStringLiteral("organization")).toString();
        path.country = query.value(QStringLiteral("country")).toString();
        path.region = query.value(QStringLiteral("region")).toString();
        path.city = query.value(QStringLiteral("city")).toString();
        // The mainObject level fills the object field and the object level fills the subobject
        // field.
        path.object = query.value(QStringLiteral("mainObject")).toString();
        path.subobject = query.value(QStringLiteral("object")).toString();
    }
    query.clear();
    return path;
}

#pragma once

// Helpers shared by the tests that need a database with the whole schema: a connector on a
// scratch file, and entities and sensors added through the connector itself.
// Header only: vs_testsupport does not link the database library, the tests that use it do.

#include <QString>

#include <memory>

#include "databaseconnector.h"
#include "settings.h"

namespace SchemaDb {

// A connector on `path` under its own connection name; the settings name the same file, since
// every batch opens the file the settings name. The schema is not created yet.
inline std::unique_ptr<DataBaseConnector> connector(const QString &path, const QString &connectionPrefix)
{
    static int serial = 0;
    Settings::instance()->setDatabaseName(path);
    std::unique_ptr<DataBaseConnector> db(new DataBaseConnector);
    db->setConnectionName(QStringLiteral("%1_%2").arg(connectionPrefix).arg(++serial));
    db->setDatabaseName(path);
    return db;
}

// Adds an entity of levels 0..5 and returns its id (empty when the insert failed).
inline QString addEntity(DataBaseConnector &db, DataBaseConnector::EntityType type,
                         const QString &name, const QString &parent = QString())
{
    if (!db.insertEntity(type, name, parent, QString()))
        return QString();
    return db.entityId(type, name, parent);
}

// Adds a sensor with a fixed reported state and returns its id (empty when the insert failed).
inline QString addSensor(DataBaseConnector &db, const QString &subobjectId, const QString &address,
                         const QString &name)
{
    if (!db.insertDevice(subobjectId, address, name, 25, 40, 3, 0x12))
        return QString();
    return db.entityId(DataBaseConnector::Device, address, subobjectId);
}

} // namespace SchemaDb

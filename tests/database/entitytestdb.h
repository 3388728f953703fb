#pragma once

// A fresh database with the whole schema in a temporary folder and a connector on it, with
// helpers that add entities and sensors through the connector and run raw SQL on the side.

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "databaseconnector.h"
#include "schemadb.h"
#include "settings.h"

class EntityTestDb
{
public:
    // `prepare` runs on the empty file before the schema is created.
    explicit EntityTestDb(const QStringList &prepare = {})
    {
        path = dir.filePath(QStringLiteral("entities.vsdb"));
        connector = SchemaDb::connector(path, QStringLiteral("entityTest"));
        for (const QString &statement : prepare)
            exec(statement);
        connector->createTables();
    }

    DataBaseConnector &db() { return *connector; }

    bool exec(const QString &text, const QVariantList &values = {})
    {
        return connector->executeStatement(SqlStatement(text, values));
    }

    // The first column of every row.
    QStringList column(const QString &text, const QVariantList &values = {})
    {
        QStringList out;
        QSqlQuery query;
        if (connector->executeQuery(SqlStatement(text, values), &query)) {
            while (query.next())
                out << query.value(0).toString();
        }
        query.clear();
        return out;
    }

    int count(const QString &table) { return column(QStringLiteral("SELECT COUNT(*) FROM ") + table).value(0).toInt(); }

    // Adds an entity of levels 0..5 and returns its id (empty when the insert failed).
    QString add(DataBaseConnector::EntityType type, const QString &name, const QString &parent = {})
    {
        return SchemaDb::addEntity(*connector, type, name, parent);
    }

    // Organization, country, region and city, each named after its level plus `suffix`; the
    // ids in that order.
    QStringList addCityChain(const QString &suffix = {})
    {
        QStringList ids;
        const QString org = add(DataBaseConnector::Organization, QStringLiteral("Org") + suffix);
        ids << org;
        ids << add(DataBaseConnector::Country, QStringLiteral("Country") + suffix, ids.last());
        ids << add(DataBaseConnector::Region, QStringLiteral("Region") + suffix, ids.last());
        ids << add(DataBaseConnector::City, QStringLiteral("City") + suffix, ids.last());
        return ids;
    }

    QString addDevice(const QString &subobjectId, const QString &address,
                      const QString &name = QStringLiteral("sensor"))
    {
        return SchemaDb::addSensor(*connector, subobjectId, address, name);
    }

    static QStringList sorted(QStringList list)
    {
        std::sort(list.begin(), list.end());
        return list;
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<DataBaseConnector> connector;
};

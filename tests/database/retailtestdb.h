#pragma once

// A fresh database with the whole schema in a temporary folder, a connector on it and small
// helpers to put hierarchy rows in and read single values back.

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "databaseconnector.h"
#include "schemadb.h"
#include "settings.h"

class RetailTestDb
{
public:
    RetailTestDb()
    {
        const QString path = dir.filePath(QStringLiteral("test.vsdb"));
        connector = SchemaDb::connector(path, QStringLiteral("retailTest"));
        connector->createTables();
    }

    DataBaseConnector *db() const { return connector.get(); }

    bool exec(const QString &text, const QVariantList &values = {})
    {
        return connector->executeStatement(SqlStatement(text, values));
    }

    // First column of the first row, or an invalid value when there is none.
    QVariant scalar(const QString &text, const QVariantList &values = {})
    {
        QSqlQuery query;
        QSqlDatabase database;
        QVariant result;
        if (connector->executeQuery(SqlStatement(text, values), &query, &database)
            && query.next())
            result = query.value(0);
        query.clear();
        return result;
    }

    int rowCount(const QString &table)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }

    // Adds one row under `parentId` at the level and returns its id as text.
    QString add(DataBaseConnector::EntityType level, const QString &name,
                const QString &parentId = QString())
    {
        const QString table = connector->levelTable(level);
        const QString parent = DataBaseConnector::levelParentColumn(level);
        bool ok = parent.isEmpty()
            ? exec(QStringLiteral("INSERT INTO %1 (name) VALUES (?)").arg(table), { name })
            : exec(QStringLiteral("INSERT INTO %1 (%2, name) VALUES (?, ?)").arg(table, parent),
                   { parentId.toLongLong(), name });
        if (!ok)
            return QString();
        return scalar(QStringLiteral("SELECT MAX(%1) FROM %2")
                          .arg(DataBaseConnector::levelIdColumn(level), table))
            .toString();
    }

    // Organization, country, region and city, one each; returns their ids in level order.
    QStringList addCityChain(const QString &suffix = QString())
    {
        QStringList ids;
        ids << add(DataBaseConnector::Organization, QStringLiteral("Org") + suffix);
        ids << add(DataBaseConnector::Country, QStringLiteral("Country"), ids.last());
        ids << add(DataBaseConnector::Region, QStringLiteral("Region"), ids.last());
        ids << add(DataBaseConnector::City, QStringLiteral("City"), ids.last());
        return ids;
    }

private:

    QTemporaryDir dir;
    std::unique_ptr<DataBaseConnector> connector;
};

#pragma once

// A fresh database with the whole schema in a temporary folder and a connector on it, with
// helpers to write rows directly and to read tables back as text, for the tests of the log
// import and the count queries.

#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "databaseconnector.h"
#include "schemadb.h"
#include "settings.h"

class CountTestDb
{
public:
    CountTestDb()
    {
        const QString path = m_dir.filePath(QStringLiteral("counts.vsdb"));
        m_connector = SchemaDb::connector(path, QStringLiteral("countTest"));
        m_connector->createTables();
    }

    DataBaseConnector *db() const { return m_connector.get(); }

    bool exec(const QString &text, const QVariantList &values = {})
    {
        return m_connector->executeStatement(SqlStatement(text, values));
    }

    // Every row of the statement, its columns joined by a blank, rows by "|".
    QString rows(const QString &text, const QVariantList &values = {})
    {
        QSqlQuery query;
        QSqlDatabase database;
        QStringList lines;
        if (m_connector->executeQuery(SqlStatement(text, values), &query, &database)) {
            const int columns = query.record().count();
            while (query.next()) {
                QStringList fields;
                for (int i = 0; i < columns; ++i)
                    fields << query.value(i).toString();
                lines << fields.join(QLatin1Char(' '));
            }
        }
        query.clear();
        return lines.join(QLatin1Char('|'));
    }

    // "device key in out" of every row of a count table, in key order.
    QString counts(const QString &table)
    {
        return rows(QStringLiteral("SELECT id_device, dateAndTime, inCounter, outCounter FROM %1 "
                                   "ORDER BY id_device, dateAndTime")
                        .arg(table));
    }

    void addRecord(int device, const QString &key, int in, int out)
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO logs (id_device, dateAndTime, inCounter, outCounter) "
                                    "VALUES (?, ?, ?, ?)"),
                     { device, key, in, out }));
    }

    void addTotal(const QString &table, int device, const QString &key, int in, int out)
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO %1 (id_device, dateAndTime, inCounter, outCounter) "
                                    "VALUES (?, ?, ?, ?)").arg(table),
                     { device, key, in, out }));
    }

    void addBlock(int device, const QString &key, const QString &type)
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO blocks (id_device, dateAndTime, type) VALUES (?, ?, ?)"),
                     { device, key, type }));
    }

private:

    QTemporaryDir m_dir;
    std::unique_ptr<DataBaseConnector> m_connector;
};

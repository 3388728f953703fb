#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <atomic>

#include "databaseconnector.h"
#include "settings.h"

// Helpers shared by the database tests. Checks read the file through a connection of their own,
// so that they see only what a batch really committed.
namespace DbTest {

// Names the database file in the settings, which every connector opens at its next batch.
inline void useDatabaseFile(DataBaseConnector &connector, const QString &path)
{
    connector.setDatabaseName(path);
    Settings::instance()->setDatabaseName(path);
}

// Runs one statement on its own short-lived connection and returns all rows, each as a list
// of its values. Fails the calling test's expectations through an empty result and `ok`.
inline QList<QVariantList> rows(const QString &file, const QString &sql,
                                const QVariantList &values = QVariantList(), bool *ok = nullptr)
{
    static std::atomic<int> counter { 0 };
    const QString name = QStringLiteral("dbtest_check_%1").arg(counter.fetch_add(1));
    QList<QVariantList> result;
    bool success = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.prepare(sql)) {
                for (int i = 0; i < values.size(); ++i)
                    query.bindValue(i, values.at(i));
                success = query.exec();
                while (success && query.next()) {
                    QVariantList row;
                    for (int c = 0; c < query.record().count(); ++c)
                        row << query.value(c);
                    result << row;
                }
            }
            query.clear();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (ok)
        *ok = success;
    return result;
}

// The first value of the first row, or an invalid variant.
inline QVariant scalar(const QString &file, const QString &sql, const QVariantList &values = QVariantList())
{
    const QList<QVariantList> r = rows(file, sql, values);
    return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
}

inline QStringList column(const QString &file, const QString &sql, const QVariantList &values = QVariantList())
{
    QStringList out;
    for (const QVariantList &row : rows(file, sql, values))
        out << row.value(0).toString();
    return out;
}

} // namespace DbTest

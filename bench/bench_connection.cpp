// Cost of the connector's own machinery, compared with the plain way of doing the same work:
//  - many small batches on a connection kept open while the file name is unchanged, against
//    opening and closing the connection around every batch;
//  - one large batch whose statements share a few texts, prepared once per batch, against
//    preparing every statement afresh;
//  - createTables on a database that already has the schema (it runs at every construction of
//    a data manager).
//
//   bench_connection [batches=2000] [rows=50000] [directory]
//
// The database is a file on disk with SQLite's default journal and synchronous settings.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "databaseconnector.h"
#include "settings.h"

namespace {

const QString kCreate = QStringLiteral("CREATE TABLE IF NOT EXISTS t (id INTEGER PRIMARY KEY, a INTEGER, b TEXT)");
const QString kInsert = QStringLiteral("INSERT OR REPLACE INTO t (id, a, b) VALUES (?, ?, ?)");
const QString kSelect = QStringLiteral("SELECT a, b FROM t WHERE id = ?");

// The plain batch: open, one transaction, every statement prepared on its own, commit, close.
bool plainBatch(const QString &path, const SqlStatementList &statements, QVariant *firstValue = nullptr)
{
    bool any = false;
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("plain"), false);
        if (!db.isValid())
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
        db.setDatabaseName(path);
        if (!db.open())
            return false;
        db.transaction();
        for (const SqlStatement &s : statements) {
            QSqlQuery q(db);
            q.prepare(s.text);
            for (int i = 0; i < s.values.size(); ++i)
                q.bindValue(i, s.values.at(i));
            if (q.exec()) {
                any = true;
                if (firstValue && q.next())
                    *firstValue = q.value(0);
            }
        }
        db.commit();
        db.close();
    }
    return any;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template<typename F>
double timeMs(F &&f)
{
    QElapsedTimer timer;
    timer.start();
    f();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int batches = args.size() > 1 ? args.at(1).toInt() : 2000;
    const int rows = args.size() > 2 ? args.at(2).toInt() : 50000;
    QTemporaryDir tmp(args.size() > 3 ? args.at(3) + QStringLiteral("/bench-XXXXXX") : QString());
    if (!tmp.isValid())
        return 1;
    const QString path = tmp.filePath(QStringLiteral("bench.vsdb"));
    Settings::instance()->setDatabaseName(path);

    std::printf("cores: %d, batches: %d, rows: %d\n", QThread::idealThreadCount(), batches, rows);

    {
        DataBaseConnector connector;
        connector.executeStatement(SqlStatement(kCreate));
        SqlStatementList fill;
        for (int i = 0; i < 1000; ++i)
            fill << SqlStatement(kInsert, { i, i * 3, QStringLiteral("row %1").arg(i) });
        connector.executeQueries(fill);

        // Small reads, one batch each (what every list, name and figure lookup does).
        std::vector<double> kept, reopened;
        for (int round = 0; round < 5; ++round) {
            kept.push_back(timeMs([&] {
                for (int i = 0; i < batches; ++i) {
                    QSqlQuery q;
                    connector.executeQuery(SqlStatement(kSelect, { i % 1000 }), &q);
                    q.next();
                    q.clear();
                }
            }));
            reopened.push_back(timeMs([&] {
                QVariant v;
                for (int i = 0; i < batches; ++i)
                    plainBatch(path, { SqlStatement(kSelect, { i % 1000 }) }, &v);
            }));
        }
        std::printf("%d single-read batches: connection kept open %.1f ms, reopened per batch %.1f ms\n",
                    batches, median(kept), median(reopened));

        // Small writes, one batch each (settings of colours, figures, comments).
        kept.clear();
        reopened.clear();
        for (int round = 0; round < 3; ++round) {
            kept.push_back(timeMs([&] {
                for (int i = 0; i < batches / 10; ++i)
                    connector.executeStatement(SqlStatement(kInsert, { i % 1000, round, QStringLiteral("w") }));
            }));
            reopened.push_back(timeMs([&] {
                for (int i = 0; i < batches / 10; ++i)
                    plainBatch(path, { SqlStatement(kInsert, { i % 1000, round, QStringLiteral("w") }) });
            }));
        }
        std::printf("%d single-write batches: connection kept open %.1f ms, reopened per batch %.1f ms\n",
                    batches / 10, median(kept), median(reopened));

        // One large batch of a few statement texts (as a log import with its roll-ups).
        SqlStatementList big;
        big.reserve(rows);
        for (int i = 0; i < rows; ++i)
            big << SqlStatement(kInsert, { 1000 + i, i, QStringLiteral("big %1").arg(i) });
        kept.clear();
        reopened.clear();
        for (int round = 0; round < 3; ++round) {
            kept.push_back(timeMs([&] { connector.executeQueries(big); }));
            reopened.push_back(timeMs([&] { plainBatch(path, big); }));
        }
        std::printf("one batch of %d inserts: prepared once per batch %.1f ms, prepared per statement %.1f ms\n",
                    rows, median(kept), median(reopened));
    }

    {
        DataBaseConnector connector;
        connector.createTables();
        std::vector<double> times;
        for (int round = 0; round < 12; ++round)
            times.push_back(timeMs([&] { connector.createTables(); }));
        std::vector<double> fresh;
        for (int round = 0; round < 12; ++round) {
            fresh.push_back(timeMs([&] {
                DataBaseConnector other;
                other.createTables();
            }));
        }
        std::printf("createTables on an existing schema: same connector %.2f ms, new connector %.2f ms\n",
                    median(times), median(fresh));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));
    return 0;
}

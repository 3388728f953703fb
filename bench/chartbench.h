#pragma once

// Pieces shared by the benchmarks that fill the chart tabs of the real main window: a scratch
// home with the window's settings, a database of objects with one part and one sensor each
// whose stored days (10-minute logs and their hour, day, month and year totals from 1 January
// 2016) are written by the same bulk statements as the import benchmark's, and timing helpers.

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <vector>

#include "databaseconnector.h"
#include "entityinfo.h"
#include "mainwindow.h"
#include "rollups.h"
#include "settings.h"

namespace ChartBench {

const QDate kFirstDay(2016, 1, 1);

inline double timed(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline QDateTime at(const QDate &day, int hour = 0) { return QDateTime(day, QTime(hour, 0)); }

// Settings and data of the run stay in a scratch home; made before the application object.
class ScratchHome
{
public:
    ScratchHome()
    {
        qputenv("HOME", m_home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + "/config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", (m_home.path() + "/data").toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (m_home.path() + "/cache").toLocal8Bit());
    }
    QString filePath(const QString &name) const { return m_home.filePath(name); }

private:
    QTemporaryDir m_home;
};

// The window's settings for a run on the database at `path`: no synchronisation, update check,
// autorun or block markers, smoothed curves, and no tray.
inline void useBenchSettings(const QString &path)
{
    Settings *s = Settings::instance();
    s->load();
    s->setDatabaseName(path);
    s->setFtpUse(false);
    s->setCheckVersion(false);
    s->setAutorun(false);
    s->setShowBlock(false);
    s->setTypeOfGraph(Settings::InterpolatedGraph);
    s->save();
    MainWindow::setTrayMode(MainWindow::TrayMode::Unavailable);
}

// One organization > country > region > city, then per sensor an object with one part holding
// it. Returns false when an entity could not be made.
inline bool buildChain(const QString &path, int sensors, QStringList *objectIds, QStringList *sensorIds)
{
    DataBaseConnector db;
    db.setDatabaseName(path);
    db.setConnectionName(QStringLiteral("bench_setup"));
    db.createTables();
    auto add = [&](DataBaseConnector::EntityType type, const QString &name, const QString &parent) {
        db.insertEntity(type, name, parent, QString());
        return db.entityId(type, name, parent);
    };
    const QString org = add(DataBaseConnector::Organization, QStringLiteral("Org"), QString());
    const QString country = add(DataBaseConnector::Country, QStringLiteral("Country"), org);
    const QString region = add(DataBaseConnector::Region, QStringLiteral("Region"), country);
    const QString city = add(DataBaseConnector::City, QStringLiteral("City"), region);
    for (int i = 1; i <= sensors; ++i) {
        const QString name = QStringLiteral("Object %1").arg(i, 3, 10, QLatin1Char('0'));
        const QString object = add(DataBaseConnector::MainObject, name, city);
        const QString part = add(DataBaseConnector::Object, name + QStringLiteral(" part"), object);
        const QString address = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        db.insertDevice(part, address, address, 25, 40, 3, 0x12);
        objectIds->append(object);
        sensorIds->append(db.entityId(DataBaseConnector::Device, address, part));
    }
    return !sensorIds->contains(QString()) && !objectIds->contains(QString());
}

// The import benchmark's bulk fill of stored days, over the given sensor ids.
inline bool prefill(QSqlDatabase &db, const QStringList &ids, int days)
{
    QSqlQuery q(db);
    db.transaction();
    bool ok = q.exec(QStringLiteral("CREATE TEMP TABLE bench_ids (id INTEGER)"));
    q.prepare(QStringLiteral("INSERT INTO bench_ids (id) VALUES (?)"));
    for (const QString &id : ids) {
        q.addBindValue(id.toInt());
        ok = ok && q.exec();
    }
    q.prepare(QStringLiteral(
        "WITH RECURSIVE s(id) AS (SELECT id FROM bench_ids), "
        "n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? * 144 - 1) "
        "INSERT INTO logs (id_device, dateAndTime, inCounter, outCounter) "
        "SELECT id, strftime('%Y-%m-%dT%H:%M:%S', '2016-01-01', '+' || (i * 600) || ' seconds'), "
        "(id * 7 + i) % 97, (id * 5 + i) % 89 FROM s, n"));
    q.addBindValue(days);
    ok = ok && q.exec();
    ok = ok && BenchRollups::sumTotals(q)
        && q.exec(QStringLiteral("DROP TABLE bench_ids"));
    q.clear();
    return db.commit() && ok;
}

// Fills the database at `path` through a connection of its own; false when it failed.
inline bool prefillFile(const QString &path, const QStringList &ids, int days)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_fill"));
        db.setDatabaseName(path);
        ok = db.open() && prefill(db, ids, days);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_fill"));
    return ok;
}

// The first `count` objects as the line graph's entities, in, out and average ticked.
inline QList<EntityInfo> lineEntities(const QStringList &objectIds, int count)
{
    QList<EntityInfo> entities;
    for (int i = 0; i < count && i < objectIds.size(); ++i) {
        EntityInfo e;
        e.setId(objectIds[i]);
        e.setName(QStringLiteral("Object %1").arg(i + 1));
        e.setColor(QColor::fromHsv(i * 17 % 360, 200, 200).name());
        e.setInCheck(1);
        e.setOutCheck(1);
        e.setAverageCheck(1);
        entities << e;
    }
    return entities;
}

} // namespace ChartBench

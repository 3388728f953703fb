// Import of a year of 10-minute counter logs for many sensors, one day file at a time, each
// with its roll-ups in one transaction; compared with the raw limit of the same rows inserted
// by one prepared INSERT in a single transaction.
//
//   bench_logimport [sensors=100] [days=365] [directory]
//
// The database is created in a temporary folder (or in the directory given), as the program
// would: a file on disk with SQLite's default journal and synchronous settings.

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

#include "databaseconnector.h"
#include "settings.h"

namespace {

// The day's log of one sensor: 144 lines "hh:mm iiiii ooooo" and the end line.
QByteArray dayLog(int sensor, int dayIndex)
{
    QByteArray log;
    log.reserve(144 * 18 + 3);
    char line[32];
    for (int slot = 0; slot < 144; ++slot) {
        const int in = (sensor * 7 + dayIndex * 3 + slot) % 97;
        const int out = (sensor * 5 + dayIndex + slot * 2) % 89;
        std::snprintf(line, sizeof line, "%02d:%02d %05d %05d\n", slot / 6, (slot % 6) * 10, in, out);
        log += line;
    }
    log += "EOF";
    return log;
}

double rawInsertSeconds(const QString &path, int sensors, int days, const QDate &first)
{
    double seconds = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        if (!db.open())
            return -1;
        QSqlQuery schema(db);
        schema.exec(QStringLiteral("CREATE TABLE logs (id_log INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                   "id_device INTEGER NOT NULL, dateAndTime DATETIME NOT NULL, "
                                   "inCounter INTEGER NOT NULL, outCounter INTEGER NOT NULL, "
                                   "UNIQUE (id_device, dateAndTime))"));
        QElapsedTimer timer;
        timer.start();
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT OR IGNORE INTO logs (id_device, dateAndTime, inCounter, "
                                      "outCounter) VALUES (?, ?, ?, ?)"));
        for (int d = 0; d < days; ++d) {
            const QString day = first.addDays(d).toString(QStringLiteral("yyyy-MM-dd"));
            for (int sensor = 1; sensor <= sensors; ++sensor) {
                for (int slot = 0; slot < 144; ++slot) {
                    insert.bindValue(0, sensor);
                    insert.bindValue(1, QStringLiteral("%1T%2:%3:00")
                                            .arg(day)
                                            .arg(slot / 6, 2, 10, QLatin1Char('0'))
                                            .arg((slot % 6) * 10, 2, 10, QLatin1Char('0')));
                    insert.bindValue(2, (sensor * 7 + d * 3 + slot) % 97);
                    insert.bindValue(3, (sensor * 5 + d + slot * 2) % 89);
                    insert.exec();
                }
            }
        }
        db.commit();
        seconds = timer.nsecsElapsed() / 1e9;
        insert.clear();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int sensors = args.size() > 1 ? args.at(1).toInt() : 100;
    const int days = args.size() > 2 ? args.at(2).toInt() : 365;
    QTemporaryDir tmp(args.size() > 3 ? args.at(3) + QStringLiteral("/bench-XXXXXX") : QString());
    if (sensors <= 0 || days <= 0 || !tmp.isValid()) {
        std::fprintf(stderr, "usage: bench_logimport [sensors] [days] [directory]\n");
        return 2;
    }
    const QDate first(2016, 1, 1);

    const QString path = tmp.filePath(QStringLiteral("import.vsdb"));
    Settings::instance()->setDatabaseName(path);
    DataBaseConnector connector;
    connector.setDatabaseName(path);
    connector.setConnectionName(QStringLiteral("bench_import"));
    connector.createTables();

    QElapsedTimer timer;
    timer.start();
    int failed = 0;
    for (int d = 0; d < days; ++d) {
        const QString day = first.addDays(d).toString(QStringLiteral("yyyy-MM-dd"));
        for (int sensor = 1; sensor <= sensors; ++sensor) {
            if (!connector.importLogFile(QString::number(sensor), day, dayLog(sensor, d)))
                ++failed;
        }
    }
    const double importSeconds = timer.nsecsElapsed() / 1e9;
    const int files = sensors * days;

    const double rawSeconds = rawInsertSeconds(tmp.filePath(QStringLiteral("raw.vsdb")), sensors, days, first);

    std::printf("cores: %d\n", QThread::idealThreadCount());
    std::printf("day files: %d (%d sensors x %d days, %d records each), failed: %d\n", files, sensors,
                days, 144, failed);
    std::printf("import with roll-ups: %.1f s, %.0f day files/s, %.3f ms per file\n", importSeconds,
                files / importSeconds, importSeconds * 1000 / files);
    std::printf("raw limit (one prepared INSERT, one transaction): %.1f s, %.0f day files/s\n",
                rawSeconds, files / rawSeconds);
    return failed == 0 ? 0 : 1;
}

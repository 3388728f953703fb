// Import of 10-minute counter logs, one day file at a time, each with its roll-ups in one
// transaction, into databases that hold the data of more and more sensors; compared with the
// raw limit: the same records inserted by one prepared INSERT in a single transaction, into a
// database that holds the same records beforehand.
//
//   bench_logimport [files=2000] [sensor counts=20,500,2000] [directory] [days stored before=7]
//
// For each sensor count a new database is made (in a temporary folder, or in the directory
// given), as the program makes it. It first receives, by bulk statements, the records and
// totals of every sensor for the days stored before (from 1 January 2016 on). Then the same
// number of day files is imported for every sensor count, day after day and sensor after
// sensor, starting with the day after the stored ones: with many sensors the files are fewer
// days of more sensors.

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <ctime>
#include <vector>

#include "databaseconnector.h"
#include "rollups.h"
#include "settings.h"

namespace {

const QDate kFirstDay(2016, 1, 1);

int inCount(int sensor, int dayIndex, int slot) { return (sensor * 7 + dayIndex * 3 + slot) % 97; }
int outCount(int sensor, int dayIndex, int slot) { return (sensor * 5 + dayIndex + slot * 2) % 89; }

// The day's log of one sensor: 144 lines "hh:mm iiiii ooooo" and the end line.
QByteArray dayLog(int sensor, int dayIndex)
{
    QByteArray log;
    log.reserve(144 * 18 + 3);
    char line[32];
    for (int slot = 0; slot < 144; ++slot) {
        std::snprintf(line, sizeof line, "%02d:%02d %05d %05d\n", slot / 6, (slot % 6) * 10,
                      inCount(sensor, dayIndex, slot), outCount(sensor, dayIndex, slot));
        log += line;
    }
    log += "EOF";
    return log;
}

// The records of the days stored before, for every sensor, and (with totals) their hour, day,
// month and year totals.
bool prefill(QSqlDatabase &db, int sensors, int days, bool totals)
{
    QSqlQuery q(db);
    db.transaction();
    q.prepare(QStringLiteral(
        "WITH RECURSIVE s(id) AS (SELECT 1 UNION ALL SELECT id + 1 FROM s WHERE id < ?), "
        "n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? * 144 - 1) "
        "INSERT INTO logs (id_device, dateAndTime, inCounter, outCounter) "
        "SELECT id, strftime('%Y-%m-%dT%H:%M:%S', '2016-01-01', '+' || (i * 600) || ' seconds'), "
        "(id * 7 + i) % 97, (id * 5 + i) % 89 FROM s, n"));
    q.addBindValue(sensors);
    q.addBindValue(days);
    bool ok = q.exec();
    if (totals)
        ok = ok && BenchRollups::sumTotals(q);
    q.clear();
    return db.commit() && ok;
}

struct FileRef { int sensor; int dayIndex; };

// Processor time of this process: on a machine shared with other work it swings less than the
// elapsed time.
double cpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

struct Timing { double wall = -1; double cpu = -1; };

// The files imported: day after day from the first day not stored, every sensor of a day.
std::vector<FileRef> fileList(int files, int sensors, int storedDays)
{
    std::vector<FileRef> list;
    for (int i = 0; i < files; ++i)
        list.push_back({ 1 + i % sensors, storedDays + i / sensors });
    return list;
}

// Opens a plain connection, runs `work` on it, and closes it again.
template<typename Work>
bool withConnection(const QString &path, const QString &name, Work &&work)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open() && work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

Timing importTiming(const QString &path, int sensors, int storedDays, const std::vector<FileRef> &files,
                   int *failed)
{
    Settings::instance()->setDatabaseName(path);
    DataBaseConnector connector;
    connector.setDatabaseName(path);
    connector.setConnectionName(QStringLiteral("bench_import"));
    connector.createTables();
    // As the import thread of a synchronisation has it.
    connector.setImportConnection(true);
    if (!withConnection(path, QStringLiteral("fill"),
                        [&](QSqlDatabase &db) { return prefill(db, sensors, storedDays, true); }))
        return Timing();

    // The logs are built beforehand: only the import is timed.
    std::vector<QByteArray> logs;
    std::vector<QString> days;
    for (const FileRef &f : files) {
        logs.push_back(dayLog(f.sensor, f.dayIndex));
        days.push_back(kFirstDay.addDays(f.dayIndex).toString(QStringLiteral("yyyy-MM-dd")));
    }
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuSeconds();
    for (size_t i = 0; i < files.size(); ++i) {
        if (!connector.importLogFile(QString::number(files[i].sensor), days[i], logs[i]))
            ++*failed;
    }
    Timing t;
    t.cpu = cpuSeconds() - cpuStart;
    t.wall = timer.nsecsElapsed() / 1e9;
    return t;
}

Timing rawTiming(const QString &path, int sensors, int storedDays, const std::vector<FileRef> &files)
{
    Timing t;
    withConnection(path, QStringLiteral("raw"), [&](QSqlDatabase &db) {
        QSqlQuery schema(db);
        schema.exec(QStringLiteral("CREATE TABLE logs (id_log INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                   "id_device INTEGER NOT NULL, dateAndTime DATETIME NOT NULL, "
                                   "inCounter INTEGER NOT NULL, outCounter INTEGER NOT NULL, "
                                   "UNIQUE (id_device, dateAndTime))"));
        schema.clear();
        if (!prefill(db, sensors, storedDays, false))
            return false;
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = cpuSeconds();
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT OR IGNORE INTO logs (id_device, dateAndTime, inCounter, "
                                      "outCounter) VALUES (?, ?, ?, ?)"));
        for (const FileRef &f : files) {
            const QString day = kFirstDay.addDays(f.dayIndex).toString(QStringLiteral("yyyy-MM-dd"));
            for (int slot = 0; slot < 144; ++slot) {
                insert.bindValue(0, f.sensor);
                insert.bindValue(1, QStringLiteral("%1T%2:%3:00")
                                        .arg(day)
                                        .arg(slot / 6, 2, 10, QLatin1Char('0'))
                                        .arg((slot % 6) * 10, 2, 10, QLatin1Char('0')));
                insert.bindValue(2, inCount(f.sensor, f.dayIndex, slot));
                insert.bindValue(3, outCount(f.sensor, f.dayIndex, slot));
                insert.exec();
            }
        }
        insert.clear();
        db.commit();
        t.cpu = cpuSeconds() - cpuStart;
        t.wall = timer.nsecsElapsed() / 1e9;
        return true;
    });
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int files = args.size() > 1 ? args.at(1).toInt() : 2000;
    QList<int> sweep;
    for (const QString &n : args.value(2, QStringLiteral("20,500,2000")).split(QLatin1Char(',')))
        sweep << n.toInt();
    QTemporaryDir tmp(args.size() > 3 && !args.at(3).isEmpty() ? args.at(3) + QStringLiteral("/bench-XXXXXX")
                                                                : QString());
    const int storedDays = args.size() > 4 ? args.at(4).toInt() : 7;
    if (files <= 0 || storedDays < 0 || !tmp.isValid() || sweep.contains(0)) {
        std::fprintf(stderr, "usage: bench_logimport [files] [sensor counts, comma-separated] [directory] "
                             "[days stored before]\n");
        return 2;
    }

    std::printf("cores: %d\n", QThread::idealThreadCount());
    std::printf("%d day files of 144 records per sensor count; %d days of every sensor stored before\n\n",
                files, storedDays);
    std::printf("| sensors | import with roll-ups, ms per file | raw limit, ms per file | ratio "
                "| import, processor ms per file | raw limit, processor ms per file | ratio |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    int failed = 0;
    for (int sensors : sweep) {
        const std::vector<FileRef> list = fileList(files, sensors, storedDays);
        const QString dbPath = tmp.filePath(QStringLiteral("import_%1.vsdb").arg(sensors));
        const QString rawPath = tmp.filePath(QStringLiteral("raw_%1.vsdb").arg(sensors));
        const Timing import = importTiming(dbPath, sensors, storedDays, list, &failed);
        const Timing raw = rawTiming(rawPath, sensors, storedDays, list);
        QFile::remove(dbPath);
        QFile::remove(rawPath);
        std::printf("| %d | %.3f | %.3f | %.2f | %.3f | %.3f | %.2f |\n", sensors, import.wall * 1000 / files,
                    raw.wall * 1000 / files, import.wall / raw.wall, import.cpu * 1000 / files,
                    raw.cpu * 1000 / files, import.cpu / raw.cpu);
        std::fflush(stdout);
    }
    if (failed)
        std::printf("failed imports: %d\n", failed);
    return failed == 0 ? 0 : 1;
}

#include "datamanager.h"
#include "deaddataservers.h"
#include "fakeftpservers.h"
#include "floodingservers.h"
#include "ftpclient.h"
#include "ftpconnector.h"
#include "ftptestserver.h"
#include "settings.h"
#include "synctestutil.h"
#include "testenv.h"
#include "tmpfsmount.h"
#include "textcodec.h"

#include <QDir>
#include <QSqlQuery>
#include <QtTest>

#include <cstdio>
#include <memory>

#include <unistd.h>

using SyncTest::signedFile;

namespace {

const char *const kLevelFiles[] = { "organization", "country", "region", "city", "object", "subject" };

// Builds entity directories on the test server.
struct ServerTree
{
    FtpTestServer &server;

    void entity(const QString &path, int level, const QString &name)
    {
        QVERIFY(server.makeDir(path));
        QVERIFY(server.writeFile(path + QLatin1Char('/') + QLatin1String(kLevelFiles[level]),
                                 signedFile(TextCodec::toCp1251(name))));
    }
    // One entity per level from `firstLevel` down under `root` ("" for the server root), each
    // in a directory "l<level>"; returns the path of the last one.
    QString chain(const QString &root, const QStringList &names, int firstLevel = 0)
    {
        QString path = root;
        for (int i = 0; i < names.size(); ++i) {
            const int level = firstLevel + i;
            path += (path.isEmpty() ? QString() : QStringLiteral("/")) + QStringLiteral("l%1").arg(level);
            entity(path, level, names.at(i));
        }
        return path;
    }
    void file(const QString &path, const QByteArray &content)
    {
        QVERIFY(server.writeFile(path, signedFile(content)));
    }
};

// A log of 10-minute records "hh:mm in out" ending in "EOF" (no trailer).
QByteArray dayLog(const QList<int> &inCounts)
{
    QByteArray log;
    int minutes = 10 * 60;
    for (int in : inCounts) {
        log += QStringLiteral("%1:%2 %3 00001\n")
                   .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                   .arg(minutes % 60, 2, 10, QLatin1Char('0'))
                   .arg(in, 5, 10, QLatin1Char('0'))
                   .toLatin1();
        minutes += 10;
    }
    return log + "EOF";
}

// The most memory this test program has held resident so far, in KiB; -1 when unknown.
qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// What the whole program may hold at its peak while a run meets the largest folders.
constexpr qint64 kMemoryBoundKiB = 512 * 1024;

} // namespace

class TestSyncWalk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void firstRunImportsWholeTree();
    void secondRunDownloadsNoStoredLog();
    void emptyRootWalksNothing();
    void refusedLoginEntersNothing();
    void refusedEntryKeepsTheCursor();
    void refusedReturnBreaksTheRunOff();
    void cancelledRunStopsWalking();
    void lateEntryIsAwaited_data();
    void lateEntryIsAwaited();
    void stopDuringSensorListEndsTheRun();
    void onlyPlainNamesAreEntered_data();
    void onlyPlainNamesAreEntered();
    void lostSessionFailsTheRun_data();
    void lostSessionFailsTheRun();
    void refusedStoreFailsTheRun_data();
    void refusedStoreFailsTheRun();
    void fullDiskFailsTheRunAndKeepsFilesWhole();
    void dayLogWithoutRecordsFailsNoRun_data();
    void dayLogWithoutRecordsFailsNoRun();
    void refusedColourIsGivenOnTheNextRun_data();
    void refusedColourIsGivenOnTheNextRun();
    void deadDataConnectionsFailTheRun_data();
    void deadDataConnectionsFailTheRun();
    void failedDownloadsFailTheRun_data();
    void failedDownloadsFailTheRun();
    void oversizedReplyFailsTheRun_data();
    void oversizedReplyFailsTheRun();
    void floodingServerIsGivenUp_data();
    void floodingServerIsGivenUp();
    void namesInAnyCodePageAreWalked_data();
    void namesInAnyCodePageAreWalked();
    void linkedFolderKeepsTheWalksPlace_data();
    void linkedFolderKeepsTheWalksPlace();
    void listingCutShortFailsTheRun_data();
    void listingCutShortFailsTheRun();
    void missingFilesFailNoRun_data();
    void missingFilesFailNoRun();
    void largeFolderIsWalked();
    void refusedListedFileFailsTheRun_data();
    void refusedListedFileFailsTheRun();
    void stalledFilesCostOnlyThemselves();
    void serverThatLosesEverySessionEndsTheRun();
    void walkStartsAtTheLoginFolder();
    void serverSilentOnEveryFileEndsTheRunAtItsBound();
    void entityFolderRefusedAfterItsProbeFailsTheRun();
    void refusalsByListedSizeKeepNothingElseOut();
    void tricklingListingCostsOneWait_data();
    void tricklingListingCostsOneWait();
    void slowFoldersWaitForTheRestOfTheTree_data();
    void slowFoldersWaitForTheRestOfTheTree();
    void foldersSlowToEnterWaitForTheRestOfTheTree();
    void placesOutliveARunWhoseLoginFolderListingFails();
    void stopDuringTheRetryOfAPlaceKeepsIt();
    void placesBelowAFailedFolderKeepTheirTurn();
    void statusFileTriedLastLeavesTheNewestState_data();
    void statusFileTriedLastLeavesTheNewestState();
    void parentSlowToEnterKeepsNoSubjectOut_data();
    void parentSlowToEnterKeepsNoSubjectOut();

private:
    std::unique_ptr<DataManager> newManager();
    QString child(DataBaseConnector *db, DataBaseConnector::EntityType type, const QString &parent,
                  const QString &name);
    // Day totals of the in counts of one sensor on 2016-09-22 and 23.
    QVector<double> dayTotals(DataBaseConnector *db, const QString &deviceId);
    // The chain Org/Country/Region/City/Mall/Entrance on the server, with the sensor "101
    // Door" in its devices file; returns the entrance's path.
    static QString entranceWithDoor(ServerTree &tree);
    // The same chain, with a day log of the sensor, on a server whose data connections fail.
    static void entranceWithDoor(DeadDataFtpServer &server);
    // A manager whose FTP waits are short, pointed at that server.
    std::unique_ptr<DataManager> newManager(DeadDataFtpServer &server);
    // With the server's data connections working again, the next run imports the entrance,
    // its sensor and its day log, and succeeds.
    void nextRunImportsTheDoor(DeadDataFtpServer &server);
    // The stored ids of that entrance and of its sensor 101; empty when not stored.
    QString entranceId(DataBaseConnector *db);
    QString doorId(DataBaseConnector *db);
    // The 10-minute records stored.
    static int logRecords(DataBaseConnector *db);
    // Two organizations "o1" and "o2" under `root`, each down to an entrance whose devices file
    // and status file name one sensor (101 and 201) with day logs of 2016-09-22 (two records)
    // and 2016-09-23 (one record): six records in all. Returns the two entrances' paths.
    static QStringList twoOrganizations(ServerTree &tree, const QString &root = QString());
    // The chain Org/Country/Region/City/Mall with `slow` entrance folders "a<n>" listed before
    // `fast` ones "b<n>" ("Entrance <n>", n from 1), each with one sensor and a day log of three
    // records. Returns the absolute paths of the "a" folders, in listing order.
    static QStringList entrancesOfOneMall(ServerTree &tree, int slow, int fast);
    // The stored id of that mall; empty when not stored.
    QString mallId(DataBaseConnector *db);
    // The entrances "Entrance <from>" to "Entrance <to>" of the mall that are not stored.
    QStringList missingEntrances(DataBaseConnector *db, int from, int to);
    // The chain Org/Country/Region/City/Mall/Entrance with the sensors 001 and 002 in its
    // devices file, a day log of 001 and two status files: "rdevice_2024-03-01" gives both
    // sensors a state, "rdevice_2024-03-02" a newer one to 001. Returns the entrance's path.
    static QString entranceWithTwoStatusFiles(ServerTree &tree);
    // The stored state of every sensor of that entrance, one text each, by address.
    QStringList sensorStates(DataBaseConnector *db);

    SyncTest::ScratchDatabase m_database;
};

void TestSyncWalk::initTestCase()
{
    Settings::instance()->setDownloadRange(0); // the logs below are from 2016
}

void TestSyncWalk::init()
{
    m_database.renew();
}

std::unique_ptr<DataManager> TestSyncWalk::newManager()
{
    auto manager = std::make_unique<DataManager>();
    manager->setConnectPauseStep(0);
    return manager;
}

QString TestSyncWalk::child(DataBaseConnector *db, DataBaseConnector::EntityType type,
                            const QString &parent, const QString &name)
{
    return db->entityId(type, name, parent);
}

QVector<double> TestSyncWalk::dayTotals(DataBaseConnector *db, const QString &deviceId)
{
    return db->counterValues(DataBaseConnector::Input, DataBaseConnector::Day, { deviceId },
                             QDateTime(QDate(2016, 9, 22), QTime(0, 0)),
                             QDateTime(QDate(2016, 9, 23), QTime(23, 50)), true);
}

QString TestSyncWalk::entranceWithDoor(ServerTree &tree)
{
    const QString sub = tree.chain(QString(), { "Org", "Country", "Region", "City", "Mall", "Entrance" });
    tree.file(sub + "/devices", "101 Door\n");
    return sub;
}

void TestSyncWalk::entranceWithDoor(DeadDataFtpServer &server)
{
    const QStringList names { "Org", "Country", "Region", "City", "Mall", "Entrance" };
    QString path;
    for (int level = 0; level < names.size(); ++level) {
        path += QStringLiteral("%1l%2").arg(level ? "/" : "").arg(level);
        server.addFile(path + "/" + kLevelFiles[level], signedFile(names.at(level).toLatin1()));
    }
    server.addFile(path + "/devices", signedFile("101 Door\n"));
    server.addFile(path + "/101_2016-09-22", signedFile(dayLog({ 1, 3 })));
}

std::unique_ptr<DataManager> TestSyncWalk::newManager(DeadDataFtpServer &server)
{
    SyncTest::useServer(server.portText(), QStringLiteral("user"), QStringLiteral("password"));
    auto manager = newManager();
    manager->ftpConnector()->setTimeout(200);
    return manager;
}

void TestSyncWalk::nextRunImportsTheDoor(DeadDataFtpServer &server)
{
    server.setFault(DeadDataFtpServer::Working);
    auto again = newManager(server);
    QVERIFY(again->downloadFiles());
    QVERIFY(!again->isTransferFailed());
    const QString door = doorId(again->dataBaseConnector());
    QVERIFY(!door.isEmpty());
    QCOMPARE(dayTotals(again->dataBaseConnector(), door), QVector<double>({ 4 }));
}

QString TestSyncWalk::entranceId(DataBaseConnector *db)
{
    const DataBaseConnector::EntityType levels[] = {
        DataBaseConnector::Organization, DataBaseConnector::Country, DataBaseConnector::Region,
        DataBaseConnector::City, DataBaseConnector::MainObject, DataBaseConnector::Object };
    const QStringList names { "Org", "Country", "Region", "City", "Mall", "Entrance" };
    QString id;
    for (int level = 0; level < names.size(); ++level)
        id = child(db, levels[level], id, names.at(level));
    return id;
}

QString TestSyncWalk::doorId(DataBaseConnector *db)
{
    return child(db, DataBaseConnector::Device, entranceId(db), "101");
}

int TestSyncWalk::logRecords(DataBaseConnector *db)
{
    QSqlQuery rows;
    QSqlDatabase database;
    if (!db->executeQuery(SqlStatement(QStringLiteral("SELECT COUNT(*) FROM logs")), &rows, &database) || !rows.next())
        return -1;
    return rows.value(0).toInt();
}

void TestSyncWalk::firstRunImportsWholeTree()
{
    FtpTestServer server;
    ServerTree tree { server };
    const QString mall = tree.chain(QString(), { "Org", "Страна", "Region", "City", "Mall" });
    tree.entity(mall + "/in", 5, "Entrance");
    tree.entity(mall + "/out", 5, "Exit");
    tree.file(mall + "/in/devices", "101 Door A\n102 Door B\n");
    tree.file(mall + "/in/rdevice_1", "101\tDoor A\t85%\t23C\t20dB\tOK\t3.1.5\n");
    tree.file(mall + "/in/101_2016-09-22", dayLog({ 1, 3 }));
    tree.file(mall + "/in/101_2016-09-23", dayLog({ 7 }));
    tree.file(mall + "/in/102_2016-09-22", dayLog({ 5 }));
    // A country with a damaged level file is skipped with everything below it; a directory
    // without a level file and a plain file are passed over.
    QVERIFY(server.writeFile("l0/bad/country", SyncTest::badlySignedFile("Broken")));
    tree.chain("l0/bad", { "Region B" }, 2);
    QVERIFY(server.makeDir("l0/nolevel"));
    QVERIFY(server.writeFile("l0/plain", "text"));
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    auto manager = newManager();
    SyncTest::NewEntities added(manager.get());
    QVERIFY(manager->downloadFiles());
    QVERIFY(!manager->ftpConnector()->hasConnection());

    DataBaseConnector *db = manager->dataBaseConnector();
    QCOMPARE(db->organizations().size(), 1);
    const QString org = child(db, DataBaseConnector::Organization, QString(), "Org");
    QCOMPARE(db->countries(org).size(), 1);
    const QString country = child(db, DataBaseConnector::Country, org, QStringLiteral("Страна"));
    const QString region = child(db, DataBaseConnector::Region, country, "Region");
    const QString city = child(db, DataBaseConnector::City, region, "City");
    const QString mallId = child(db, DataBaseConnector::MainObject, city, "Mall");
    QVERIFY(!mallId.isEmpty());
    QCOMPARE(db->objects(mallId).size(), 2);
    const QString entrance = child(db, DataBaseConnector::Object, mallId, "Entrance");
    QCOMPARE(db->devices(entrance).size(), 2);

    const QString door = db->entityId(DataBaseConnector::Device, "101", entrance);
    const QString doorB = db->entityId(DataBaseConnector::Device, "102", entrance);
    QVERIFY(!door.isEmpty() && !doorB.isEmpty());
    QCOMPARE(db->deviceInfo(door).batteryCode(), 29);
    QCOMPARE(db->deviceInfo(door).status(), QStringLiteral("OK"));
    QCOMPARE(db->deviceInfo(doorB).batteryCode(), -1);
    QCOMPARE(dayTotals(db, door), QVector<double>({ 4, 7 }));
    QCOMPARE(dayTotals(db, doorB), QVector<double>({ 5 }));

    // Org, country, region, city, mall, two subobjects and two sensors, each once, each under
    // the parent the walk was in.
    QCOMPARE(added.entries.size(), 9);
    QCOMPARE(added.entries.at(0).type, DataBaseConnector::Organization);
    QVERIFY(added.entries.at(0).parentId.isEmpty());
    for (const auto &entry : added.entries) {
        if (entry.type == DataBaseConnector::Device)
            QCOMPARE(entry.parentId, entrance);
        else if (entry.type == DataBaseConnector::Object)
            QCOMPARE(entry.parentId, mallId);
    }
}

void TestSyncWalk::secondRunDownloadsNoStoredLog()
{
    FtpTestServer server;
    ServerTree tree { server };
    const QString sub = entranceWithDoor(tree);
    tree.file(sub + "/101_2016-09-22", dayLog({ 1, 3 }));
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    QString door;
    {
        auto first = newManager();
        QVERIFY(first->downloadFiles());
        door = doorId(first->dataBaseConnector());
        QVERIFY(!door.isEmpty());
    }

    // Same size, other counts: a download would change the totals. A new day is fetched.
    tree.file(sub + "/101_2016-09-22", dayLog({ 9, 9 }));
    tree.file(sub + "/101_2016-09-23", dayLog({ 2 }));

    auto second = newManager();
    SyncTest::NewEntities added(second.get());
    QVERIFY(second->downloadFiles());
    QVERIFY(added.entries.isEmpty());
    QCOMPARE(dayTotals(second->dataBaseConnector(), door), QVector<double>({ 4, 2 }));
}

void TestSyncWalk::emptyRootWalksNothing()
{
    FtpTestServer server;
    // A directory without the level file, and a plain file named like one.
    QVERIFY(server.writeFile("org/readme", "x"));
    QVERIFY(server.writeFile("organization", signedFile("Org")));
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    auto manager = newManager();
    SyncTest::FtpStates states(manager.get());
    QVERIFY(manager->downloadFiles());
    QVERIFY(!manager->ftpConnector()->hasConnection());
    QVERIFY(manager->dataBaseConnector()->organizations().isEmpty());
    QVERIFY(states.waits() > 0);
}

void TestSyncWalk::refusedLoginEntersNothing()
{
    FtpTestServer server;
    ServerTree tree { server };
    tree.chain(QString(), { "Org" });
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), QStringLiteral("wrong"));

    auto manager = newManager();
    SyncTest::FtpStates states(manager.get());
    QVERIFY(!manager->downloadFiles());
    QCOMPARE(states.waits(), 1); // the login only
    QVERIFY(manager->dataBaseConnector()->organizations().isEmpty());
}

// An entity directory that can no longer be entered when its turn comes: the walk stays in
// the parent and goes on with the next sibling, and the run, which left the probed entity out,
// fails; a later run no longer lists it.
void TestSyncWalk::refusedEntryKeepsTheCursor()
{
    FtpTestServer server;
    ServerTree tree { server };
    tree.entity("o", 0, "Org");
    for (const char *name : { "a", "b", "c" }) {
        const QString path = QStringLiteral("o/") + QLatin1String(name);
        tree.entity(path, 1, QStringLiteral("Country ") + QLatin1String(name));
        tree.chain(path, { "Region" }, 2);
    }
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    auto manager = newManager();
    QString blocked;
    QString expected;
    // Once the first country is in, the next one in the server's listing order becomes a
    // plain file; the one after it must still be walked.
    connect(manager.get(), &DataManager::newEntityAdd, this,
            [&](const QString &, const EntityInfo &info, DataBaseConnector::EntityType type) {
                if (type != DataBaseConnector::Country || !blocked.isEmpty())
                    return;
                const QString done = info.name().right(1);
                QStringList rest;
                for (const QString &entry : QDir(server.localPath("o")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
                    if (entry != done)
                        rest << entry;
                }
                QCOMPARE(rest.size(), 2);
                blocked = rest.at(0);
                expected = rest.at(1);
                QVERIFY(QDir(server.localPath(QStringLiteral("o/") + blocked)).removeRecursively());
                QVERIFY(server.writeFile(QStringLiteral("o/") + blocked, "no directory"));
            });

    QVERIFY(!manager->downloadFiles());
    QVERIFY(manager->isTransferFailed());
    QVERIFY(!manager->isCursorLost());
    QVERIFY(!blocked.isEmpty());
    DataBaseConnector *db = manager->dataBaseConnector();
    const QString org = db->entityId(DataBaseConnector::Organization, "Org", QString());
    const QString country = db->entityId(DataBaseConnector::Country, QStringLiteral("Country ") + expected, org);
    QVERIFY2(!country.isEmpty(), "the sibling after the refused directory was skipped");
    QVERIFY(!db->entityId(DataBaseConnector::Region, "Region", country).isEmpty());
    QVERIFY(db->entityId(DataBaseConnector::Country, QStringLiteral("Country ") + blocked, org).isEmpty());
    QCOMPARE(db->countries(org).size(), 2);

    QVERIFY(newManager()->downloadFiles());
}

// The directory above the cursor vanishes: the change back fails and the run is broken off;
// what was imported stays, and the connection is left to the manager's destructor.
void TestSyncWalk::refusedReturnBreaksTheRunOff()
{
    FtpTestServer server;
    ServerTree tree { server };
    const QString sub = tree.chain(QString(), { "Org", "Country", "Region", "City", "Mall", "Entrance" });
    tree.file(sub + "/devices", "101 Door\n");
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    auto manager = newManager();
    const QString mallPath = server.localPath(sub.section(QLatin1Char('/'), 0, -2));
    connect(manager.get(), &DataManager::newEntityAdd, this,
            [&](const QString &, const EntityInfo &, DataBaseConnector::EntityType type) {
                if (type == DataBaseConnector::Object)
                    QVERIFY(QDir(mallPath).removeRecursively());
            });

    QVERIFY(!manager->downloadFiles());
    QVERIFY(manager->ftpConnector()->hasConnection());
    DataBaseConnector *db = manager->dataBaseConnector();
    QCOMPARE(db->organizations().size(), 1);
    QCOMPARE(db->organizations().at(0).name(), QStringLiteral("Org"));
}

void TestSyncWalk::cancelledRunStopsWalking()
{
    FtpTestServer server;
    ServerTree tree { server };
    for (int i = 0; i < 5; ++i) {
        tree.entity(QStringLiteral("org%1").arg(i), 0, QStringLiteral("Org %1").arg(i));
        tree.chain(QStringLiteral("org%1").arg(i), { "Country" }, 1);
    }
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    auto manager = newManager();
    SyncTest::FtpStates states(manager.get());
    int added = 0;
    int waitsAtStop = -1;
    connect(manager.get(), &DataManager::newEntityAdd, this, [&] {
        if (++added == 1) {
            manager->cancelOperation();
            waitsAtStop = states.waits();
        }
    });

    QVERIFY(!manager->downloadFiles());
    QCOMPARE(added, 1);
    QCOMPARE(newManager()->dataBaseConnector()->organizations().size(), 1);
    QCOMPARE(states.waits(), waitsAtStop); // not a single command after the stop
    QVERIFY(!manager->ftpConnector()->hasConnection());
}

void TestSyncWalk::lateEntryIsAwaited_data()
{
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("countries");
    // The waits of the connection are 1.5 s. A change that answers within a second wait is
    // followed to its end; one that does not leaves the cursor unknown and ends the run.
    QTest::newRow("answer after the first wait") << 2200 << true << 3;
    QTest::newRow("answer after the second wait") << 6000 << false << 0;
}

// The first change into a country directory answers only after its wait has run out. The
// server still carries it out, so the walk must know that it is in that directory.
void TestSyncWalk::lateEntryIsAwaited()
{
    QFETCH(int, lateMs);
    QFETCH(bool, result);
    QFETCH(int, countries);

    FtpTestServer server;
    ServerTree tree { server };
    tree.entity("o", 0, "Org");
    for (const char *name : { "a", "b", "c" })
        tree.entity(QStringLiteral("o/") + QLatin1String(name), 1, QStringLiteral("Country ") + QLatin1String(name));
    server.addLateCommand(QStringLiteral("CWD"), QStringLiteral("[abc]"), lateMs);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    auto manager = newManager();
    manager->ftpConnector()->setTimeout(1500);
    QCOMPARE(manager->downloadFiles(), result);

    DataBaseConnector *db = manager->dataBaseConnector();
    const QString org = db->entityId(DataBaseConnector::Organization, "Org", QString());
    QVERIFY(!org.isEmpty());
    QCOMPARE(db->countries(org).size(), countries);
}

// A stop while the sensor list "devices" downloads ends the run within that one wait: no
// status file, no log and no change back are waited for afterwards.
void TestSyncWalk::stopDuringSensorListEndsTheRun()
{
    FtpTestServer server;
    ServerTree tree { server };
    const QString sub = tree.chain(QString(), { "Org", "Country", "Region", "City", "Mall", "Entrance" });
    tree.file(sub + "/devices", "101 Door\n");
    tree.file(sub + "/rdevice_1", "101\tDoor\t85%\t23C\t20dB\tOK\t3.1.5\n");
    tree.file(sub + "/rdevice_2", "101\tDoor\t80%\t23C\t20dB\tOK\t3.1.5\n");
    tree.file(sub + "/101_2016-09-22", dayLog({ 1, 3 }));
    server.addLateCommand(QStringLiteral("RETR"), QStringLiteral("devices"), 3000);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    auto manager = newManager();
    manager->ftpConnector()->setTimeout(1000);
    SyncTest::FtpStates states(manager.get());
    // The subobject is announced, then its directory is listed (one wait) and the sensor list
    // is fetched (the next wait): the stop comes as that download starts waiting.
    int waitsSinceSubobject = -1;
    int waitsAtStop = -1;
    connect(manager.get(), &DataManager::newEntityAdd, this,
            [&](const QString &, const EntityInfo &, DataBaseConnector::EntityType type) {
                if (type == DataBaseConnector::Object)
                    waitsSinceSubobject = 0;
            });
    connect(manager.get(), &DataManager::stateFTP, this, [&](int state) {
        if (state != 0 || waitsSinceSubobject < 0)
            return;
        if (++waitsSinceSubobject == 2) {
            manager->cancelOperation();
            waitsAtStop = states.waits();
        }
    });

    QVERIFY(!manager->downloadFiles());
    QVERIFY(waitsAtStop > 0);
    QCOMPARE(states.waits(), waitsAtStop);
    // The stopped manager's connector takes no more statements: look with a fresh one.
    auto reader = newManager();
    DataBaseConnector *db = reader->dataBaseConnector();
    const QString entrance = entranceId(db);
    QVERIFY(!entrance.isEmpty());
    QVERIFY(db->devices(entrance).isEmpty());
}

void TestSyncWalk::onlyPlainNamesAreEntered_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("parent path") << QByteArray("../x");
    QTest::newRow("absolute path") << QByteArray("/abs");
    QTest::newRow("backslash") << QByteArray("a\\b");
    QTest::newRow("zero byte") << QByteArray("a\0b", 3);
    QTest::newRow("control character") << QByteArray("a\x01" "b");
    QTest::newRow("dot") << QByteArray(".");
}

// Every listing of the scripted server offers the odd name beside a plain directory "ok" (with
// no level file in it): the walk probes "ok" and sends neither the odd name nor a part of it.
void TestSyncWalk::onlyPlainNamesAreEntered()
{
    QFETCH(QByteArray, name);
    ScriptedFtpServer server;
    server.setListing("drwxr-xr-x 1 ftp ftp 0 Sep 22 10:00 " + name + "\r\n"
                      "drwxr-xr-x 1 ftp ftp 0 Sep 22 10:00 ok\r\n");
    QVERIFY(server.start());
    SyncTest::useServer(server.portText(), QStringLiteral("user"), QStringLiteral("pw"));

    auto manager = newManager();
    QVERIFY(manager->downloadFiles());
    QList<QByteArray> changes;
    for (const QByteArray &line : server.commands()) {
        if (line.startsWith("CWD ") || line.startsWith("RETR "))
            changes << line;
    }
    QCOMPARE(changes, QList<QByteArray>({ "CWD /", "CWD ok", "CWD /" }));
    QVERIFY(manager->dataBaseConnector()->organizations().isEmpty());
}

void TestSyncWalk::lostSessionFailsTheRun_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("listing the root") << "LIST" << "*";
    QTest::newRow("probing an organization") << "CWD" << "o*";
    QTest::newRow("fetching a log") << "RETR" << "101_*";
}

// The server drops the session somewhere in a tree of two organizations: the run fails, it
// never reports success with part of the tree unwalked.
void TestSyncWalk::lostSessionFailsTheRun()
{
    QFETCH(QString, verb);
    QFETCH(QString, pattern);
    FtpTestServer server;
    ServerTree tree { server };
    for (const char *org : { "o1", "o2" }) {
        tree.entity(org, 0, QLatin1String(org));
        const QString sub = tree.chain(QLatin1String(org), { "Country", "Region", "City", "Mall", "Entrance" }, 1);
        tree.file(sub + "/devices", "101 Door\n");
        tree.file(sub + "/101_2016-09-22", dayLog({ 1 }));
    }
    server.addDroppedCommand(verb, pattern);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    auto manager = newManager();
    QVERIFY(!manager->downloadFiles());
}


void TestSyncWalk::refusedStoreFailsTheRun_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<bool>("knownSensor");
    QTest::newRow("a new subobject") << "BEFORE INSERT ON object" << false;
    QTest::newRow("a new sensor") << "BEFORE INSERT ON device" << false;
    QTest::newRow("a known sensor's state") << "BEFORE UPDATE ON device" << true;
    QTest::newRow("a day log") << "BEFORE INSERT ON logs" << false;
}

// Whatever the database refuses to store, the walk goes on with the rest but the run is no
// success; once the database takes it, the next run stores it and succeeds.
void TestSyncWalk::refusedStoreFailsTheRun()
{
    QFETCH(QString, trigger);
    QFETCH(bool, knownSensor);
    FtpTestServer server;
    ServerTree tree { server };
    const QString sub = entranceWithDoor(tree);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());
    if (knownSensor)
        QVERIFY(newManager()->downloadFiles());
    tree.file(sub + "/101_2016-09-22", dayLog({ 1, 3 }));

    // The transaction is lost, as a full disk or an I/O error loses it.
    const SqlStatement refuse(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ROLLBACK, 'refused'); END").arg(trigger));
    {
        auto manager = newManager();
        QVERIFY(manager->dataBaseConnector()->executeStatement(refuse));
        QVERIFY(!manager->downloadFiles());
        QVERIFY(manager->isStoreFailed());
        // The levels above were stored.
        QVERIFY(!manager->dataBaseConnector()->entityId(DataBaseConnector::Organization, "Org", QString()).isEmpty());
        QVERIFY(manager->dataBaseConnector()->executeStatement(SqlStatement(QStringLiteral("DROP TRIGGER refuse"))));
    }

    auto next = newManager();
    QVERIFY(next->downloadFiles());
    DataBaseConnector *db = next->dataBaseConnector();
    const QString door = doorId(db);
    QVERIFY(!door.isEmpty());
    QCOMPARE(dayTotals(db, door), QVector<double>({ 4 }));
}

// The disk fills while the logs are imported: the run is no success, every day log is stored
// whole or not at all, and the next run with room completes the days and succeeds.
void TestSyncWalk::fullDiskFailsTheRunAndKeepsFilesWhole()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    TmpfsMount disk;
    if (geteuid() != 0)
        QSKIP("a small full file system needs a tmpfs, which only root may mount");
    if (!disk.mount(scratch.filePath(QStringLiteral("disk")), QStringLiteral("4m")))
        QSKIP("mounting a tmpfs was refused");
    Settings::instance()->setDatabaseName(disk.folder() + QStringLiteral("/statistics.vsdb"));

    FtpTestServer server;
    ServerTree tree { server };
    const QString sub = entranceWithDoor(tree);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());
    QString door;
    {
        auto first = newManager();
        QVERIFY(first->downloadFiles());
        door = doorId(first->dataBaseConnector());
        QVERIFY(!door.isEmpty());
    }

    // Thirty days of 80 records each; the disk keeps room for a few of them.
    const QDate firstDay(2016, 9, 1);
    constexpr int days = 30;
    constexpr int records = 80;
    for (int day = 0; day < days; ++day)
        tree.file(sub + "/101_" + firstDay.addDays(day).toString("yyyy-MM-dd"), dayLog(QVector<int>(records, day + 1).toList()));
    const QString filler = disk.folder() + QStringLiteral("/filler");
    TestEnv::fillUp(filler);
    QFile room(filler);
    QVERIFY(room.resize(room.size() - 256 * 1024));

    const auto storedDays = [&](DataBaseConnector *db) {
        int whole = 0;
        for (int day = 0; day < days; ++day) {
            const int size = db->expectedLogFileSize(door, firstDay.addDays(day).toString("yyyy-MM-dd"));
            if (size != 0 && size != records * 18)
                return -1; // a day stored in part
            whole += size != 0;
        }
        return whole;
    };
    {
        auto full = newManager();
        QVERIFY(!full->downloadFiles());
        QVERIFY(full->isStoreFailed());
        const int whole = storedDays(full->dataBaseConnector());
        QVERIFY2(whole >= 0 && whole < days, qPrintable(QString::number(whole)));
    }

    QVERIFY(QFile::remove(filler));
    auto next = newManager();
    QVERIFY(next->downloadFiles());
    QVERIFY(!next->isStoreFailed());
    QCOMPARE(storedDays(next->dataBaseConnector()), days);
    QCOMPARE(next->dataBaseConnector()->counterValues(
                 DataBaseConnector::Input, DataBaseConnector::Day, { door }, QDateTime(firstDay, QTime(0, 0)),
                 QDateTime(firstDay.addDays(days - 1), QTime(0, 0)), false).last(),
             double(days * records));
}

void TestSyncWalk::dayLogWithoutRecordsFailsNoRun_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    // Each beside three days of three sensors; sensor 104 has no other log.
    QTest::newRow("empty, beside stored days") << "101_2016-09-25" << QByteArray();
    QTest::newRow("empty, of a sensor without logs") << "104_2016-09-22" << QByteArray();
    QTest::newRow("unreadable lines, of a sensor without logs") << "104_2016-09-22" << QByteArray("no record\nEOF");
}

// A verified day log that holds no record stores nothing and is refused by nobody: it fails
// no run, neither the first nor the next one that fetches it again, and everything else of
// the tree is stored once.
void TestSyncWalk::dayLogWithoutRecordsFailsNoRun()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    FtpTestServer server;
    ServerTree tree { server };
    const QString sub = tree.chain(QString(), { "Org", "Country", "Region", "City", "Mall", "Entrance" });
    tree.file(sub + "/devices", "101 A\n102 B\n103 C\n104 D\n");
    const QStringList sensors { "101", "102", "103" };
    for (int sensor = 0; sensor < sensors.size(); ++sensor) {
        for (int day = 22; day <= 24; ++day)
            tree.file(sub + QStringLiteral("/%1_2016-09-%2").arg(sensors.at(sensor)).arg(day),
                      dayLog({ sensor + 1, day }));
    }
    tree.file(sub + QLatin1Char('/') + fileName, content);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    for (int run = 1; run <= 2; ++run) {
        auto manager = newManager();
        QVERIFY2(manager->downloadFiles(), qPrintable(QStringLiteral("run %1").arg(run)));
        QVERIFY(!manager->isStoreFailed());
        DataBaseConnector *db = manager->dataBaseConnector();
        const QString entrance = entranceId(db);
        for (int sensor = 0; sensor < sensors.size(); ++sensor) {
            const QString id = db->entityId(DataBaseConnector::Device, sensors.at(sensor), entrance);
            QVERIFY(!id.isEmpty());
            QCOMPARE(db->counterValues(DataBaseConnector::Input, DataBaseConnector::Day, { id },
                                       QDateTime(QDate(2016, 9, 22), QTime(0, 0)),
                                       QDateTime(QDate(2016, 9, 25), QTime(23, 50)), true),
                     QVector<double>({ sensor + 1.0 + 22, sensor + 1.0 + 23, sensor + 1.0 + 24 }));
        }
        QCOMPARE(logRecords(db), 18);
    }
}

void TestSyncWalk::refusedColourIsGivenOnTheNextRun_data()
{
    QTest::addColumn<QStringList>("refusedTables");
    QTest::newRow("subobject and sensor") << QStringList { "objectColor", "deviceColor" };
    QTest::newRow("every level") << QStringList { "organizationColor", "countryColor", "regionColor", "cityColor",
                                                  "mainObjectColor", "objectColor", "deviceColor" };
}

// The entities and sensors are stored but their colours are refused: that run fails and
// announces no colour the database does not hold; the next run, with colours taken again,
// gives each of them a colour and keeps every colour that exists, a user's choice included.
void TestSyncWalk::refusedColourIsGivenOnTheNextRun()
{
    QFETCH(QStringList, refusedTables);
    FtpTestServer server;
    ServerTree tree { server };
    entranceWithDoor(tree);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    const DataBaseConnector::EntityType levels[] = {
        DataBaseConnector::Organization, DataBaseConnector::Country, DataBaseConnector::Region,
        DataBaseConnector::City, DataBaseConnector::MainObject, DataBaseConnector::Object,
        DataBaseConnector::Device };
    // Every stored entity and sensor by its level and id, with its colour (empty for none).
    const auto colours = [&](DataBaseConnector *db) {
        QMap<QString, QString> result;
        for (DataBaseConnector::EntityType level : levels) {
            const QString id = DataBaseConnector::levelIdColumn(level);
            QSqlQuery rows;
            QSqlDatabase database;
            if (!db->executeQuery(SqlStatement(QStringLiteral("SELECT e.%1, c.color FROM %2 e LEFT JOIN %3 c ON c.%1 = e.%1")
                                                   .arg(id, db->levelTable(level), DataBaseConnector::levelColorTable(level))),
                                  &rows, &database))
                return QMap<QString, QString>();
            while (rows.next())
                result.insert(QStringLiteral("%1/%2").arg(int(level)).arg(rows.value(0).toString()), rows.value(1).toString());
        }
        return result;
    };

    QMap<QString, QString> afterRefusal;
    {
        auto manager = newManager();
        DataBaseConnector *db = manager->dataBaseConnector();
        for (const QString &table : refusedTables)
            QVERIFY(db->executeStatement(SqlStatement(QStringLiteral("CREATE TRIGGER refuse%1 BEFORE INSERT ON %1 "
                                                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(table))));
        SyncTest::NewEntities added(manager.get());
        QVERIFY(!manager->downloadFiles());
        QVERIFY(manager->isStoreFailed());
        for (const QString &table : refusedTables)
            QVERIFY(db->executeStatement(SqlStatement(QStringLiteral("DROP TRIGGER refuse%1").arg(table))));
        afterRefusal = colours(db);
        QCOMPARE(afterRefusal.size(), 7);
        QCOMPARE(added.entries.size(), 7);
        for (const auto &entry : added.entries)
            QCOMPARE(entry.info.color(), afterRefusal.value(QStringLiteral("%1/%2").arg(int(entry.type)).arg(entry.info.id())));
        // The user picks a colour for the mall meanwhile.
        const QStringList malls = afterRefusal.keys().filter(QRegularExpression(QStringLiteral("^4/")));
        QCOMPARE(malls.size(), 1);
        QVERIFY(db->setEntityColor(DataBaseConnector::MainObject, malls.at(0).mid(2), QStringLiteral("#123456")));
        afterRefusal = colours(db);
    }

    auto next = newManager();
    SyncTest::NewEntities added(next.get());
    QVERIFY(next->downloadFiles());
    QVERIFY(added.entries.isEmpty());
    const QMap<QString, QString> after = colours(next->dataBaseConnector());
    QCOMPARE(after.keys(), afterRefusal.keys());
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        QVERIFY2(QRegularExpression(QStringLiteral("^#[0-9a-f]{6}$")).match(it.value()).hasMatch(), qPrintable(it.key()));
        if (!afterRefusal.value(it.key()).isEmpty())
            QCOMPARE(it.value(), afterRefusal.value(it.key()));
    }
    QVERIFY(after.values().contains(QStringLiteral("#123456")));
}

void TestSyncWalk::deadDataConnectionsFailTheRun_data()
{
    QTest::addColumn<DeadDataFtpServer::Fault>("fault");
    QTest::addColumn<bool>("tree");
    QTest::addColumn<int>("timeouts");
    QTest::addColumn<bool>("result");
    QTest::newRow("accepted and silent") << DeadDataFtpServer::SilentData << true << 1 << false;
    QTest::newRow("nothing listens at the passive port") << DeadDataFtpServer::NothingListens << true << 0 << false;
    QTest::newRow("dropped") << DeadDataFtpServer::DroppedData << true << 0 << false;
    // A root without organizations that lists fine walks nothing and succeeds.
    QTest::newRow("working, empty root") << DeadDataFtpServer::Working << false << 0 << true;
}

// The control connection answers, the root's listing never comes through: the run fails
// after a bounded number of waits, and the next run against a working server imports the
// tree and succeeds.
void TestSyncWalk::deadDataConnectionsFailTheRun()
{
    QFETCH(DeadDataFtpServer::Fault, fault);
    QFETCH(bool, tree);
    QFETCH(int, timeouts);
    QFETCH(bool, result);
    DeadDataFtpServer server(fault);
    if (tree)
        entranceWithDoor(server);
    QVERIFY(server.start());

    auto manager = newManager(server);
    SyncTest::FtpStates states(manager.get());
    QCOMPARE(manager->downloadFiles(), result);
    QCOMPARE(manager->isTransferFailed(), !result);
    // A wait that ran out reports no end.
    QCOMPARE(states.waits() - states.states.count(1), timeouts);
    QCOMPARE(server.commandCount("LIST"), fault == DeadDataFtpServer::NothingListens ? 0 : 1);
    QCOMPARE(server.commandCount("RETR"), 0);
    QVERIFY(manager->dataBaseConnector()->organizations().isEmpty());
    if (tree)
        nextRunImportsTheDoor(server);
}

void TestSyncWalk::failedDownloadsFailTheRun_data()
{
    QTest::addColumn<DeadDataFtpServer::Fault>("fault");
    QTest::addColumn<QString>("files");
    QTest::addColumn<int>("retrs");
    QTest::addColumn<int>("timeouts");
    QTest::addColumn<int>("logins");
    // The organization's level file waits out its time-out; the server owes the answer to the
    // transfer that was ended, so the session is lost: the run logs in again, goes back to the
    // root and goes on without that organization.
    QTest::newRow("level file silent") << DeadDataFtpServer::SilentData << "organization" << 1 << 1 << 2;
    QTest::newRow("level file dropped") << DeadDataFtpServer::DroppedData << "organization" << 1 << 0 << 1;
    QTest::newRow("day log dropped") << DeadDataFtpServer::DroppedData << "101_*" << 8 << 0 << 1;
}

// Listings work, downloads fail: the entity or log is skipped as before, but the run is
// reported failed; the next run against a working server imports everything and succeeds.
void TestSyncWalk::failedDownloadsFailTheRun()
{
    QFETCH(DeadDataFtpServer::Fault, fault);
    QFETCH(QString, files);
    QFETCH(int, retrs);
    QFETCH(int, timeouts);
    QFETCH(int, logins);
    DeadDataFtpServer server(fault);
    server.setFaultScope({ "RETR" }, files);
    entranceWithDoor(server);
    QVERIFY(server.start());

    auto manager = newManager(server);
    SyncTest::FtpStates states(manager.get());
    QVERIFY(!manager->downloadFiles());
    QVERIFY(manager->isTransferFailed());
    QCOMPARE(states.waits() - states.states.count(1), timeouts);
    QCOMPARE(server.commandCount("RETR"), retrs);
    QCOMPARE(server.logins(), logins);
    QCOMPARE(server.spoiledTransfers(), 1);
    nextRunImportsTheDoor(server);
}

void TestSyncWalk::oversizedReplyFailsTheRun_data()
{
    QTest::addColumn<QByteArray>("name"); // below the entrance; empty for the entrance itself
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("logStored");  // the failed run stored the day log all the same
    QTest::addColumn<bool>("owed");       // the server never answers the transfer that was ended

    const int endless = FloodingFtpServer::EndlessFile;
    QTest::newRow("an endless day log") << QByteArray("101_2016-09-22") << endless << false << false;
    // The status file names the sensor as well.
    QTest::newRow("an endless devices file") << QByteArray("devices") << endless << true << false;
    QTest::newRow("an endless level name file") << QByteArray("subject") << endless << false << false;
    QTest::newRow("a status file listed and sent as 2 GiB") << QByteArray("rdevice_1") << int(FloodingFtpServer::HugeFile)
                                                            << true << false;
    QTest::newRow("an endless listing") << QByteArray() << int(FloodingFtpServer::EndlessListing) << false << false;
    QTest::newRow("an endless listing line") << QByteArray() << int(FloodingFtpServer::EndlessListingLine) << false
                                             << false;
    QTest::newRow("an endless reply to entering") << QByteArray() << int(FloodingFtpServer::EndlessReplyLine) << false
                                                  << false;
    // The session is lost after the devices file: the run logs in again, goes back to the
    // subject and fetches the rest of it.
    QTest::newRow("an endless devices file, never answered") << QByteArray("devices") << endless << true << true;
    QTest::newRow("an endless day log, never answered") << QByteArray("101_2016-09-22") << endless << false << true;
}

// The server sends one file, listing or reply without end or past its ceiling: the run ends
// failed with the memory it holds bounded, stores nothing of what was refused, and the next run
// against the mended server stores it and succeeds.
void TestSyncWalk::oversizedReplyFailsTheRun()
{
    QFETCH(QByteArray, name);
    QFETCH(int, kind);
    QFETCH(bool, logStored);
    QFETCH(bool, owed);

    FloodingFtpServer server;
    QByteArray path;
    const QStringList names { "Org", "Country", "Region", "City", "Mall", "Entrance" };
    for (int level = 0; level < names.size(); ++level) {
        path += (level ? "/" : "") + QByteArray("l") + QByteArray::number(level);
        server.addFile(path + '/' + kLevelFiles[level], signedFile(names.at(level).toLatin1()));
    }
    server.addFile(path + "/devices", signedFile("101 Door\n"));
    server.addFile(path + "/rdevice_1", signedFile("101\tDoor\t85%\t23C\t20dB\tOK\t3.1.5\n"));
    server.addFile(path + "/101_2016-09-22", signedFile(dayLog({ 1, 3 })));
    const QByteArray floodPath = name.isEmpty() ? path : path + '/' + name;
    server.setFlood(floodPath, FloodingFtpServer::FloodKind(kind));
    server.setOwesFinalReply(owed);
    QVERIFY(server.start());
    SyncTest::useServer(server.portText(), QStringLiteral("user"), QStringLiteral("pw"));

    {
        auto manager = newManager();
        SyncTest::FtpStates states(manager.get());
        QVERIFY(!manager->downloadFiles());
        if (owed) {
            // The reply that never comes costs no wait that runs out; the file is not asked
            // for again on the second session.
            QCOMPARE(states.waits() - states.states.count(1), 0);
            QCOMPARE(server.commands().count("RETR " + name), 1);
            QCOMPARE(server.sessions(), 2);
        }
        QVERIFY2(manager->ftpConnector()->peakHeld() <= FtpConnector::MaxFileSize + FtpClient::MaxReplyLength,
                 qPrintable(QString::number(manager->ftpConnector()->peakHeld())));
        const qint64 peak = peakResidentKiB();
        QVERIFY2(peak > 0 && peak < kMemoryBoundKiB, qPrintable(QString::number(peak)));
        if (kind == FloodingFtpServer::HugeFile)
            QVERIFY(!server.commands().contains("RETR " + name)); // refused by its listed size
        else
            QTRY_COMPARE(server.floodsEnded(), 1);
        const QString door = doorId(manager->dataBaseConnector());
        QCOMPARE(!door.isEmpty() && !dayTotals(manager->dataBaseConnector(), door).isEmpty(), logStored);
    }

    server.clearFlood();
    server.setOwesFinalReply(false);
    auto next = newManager();
    QVERIFY(next->downloadFiles());
    DataBaseConnector *db = next->dataBaseConnector();
    const QString door = doorId(db);
    QVERIFY(!door.isEmpty());
    QCOMPARE(db->deviceInfo(door).status(), QStringLiteral("OK"));
    QCOMPARE(dayTotals(db, door), QVector<double>({ 4 }));
}

void TestSyncWalk::floodingServerIsGivenUp_data()
{
    QTest::addColumn<QByteArray>("name"); // below each entrance; empty for the entrance itself
    QTest::addColumn<int>("kind");
    QTest::newRow("an endless devices file in every entrance") << QByteArray("devices")
                                                               << int(FloodingFtpServer::EndlessFile);
    QTest::newRow("an endless listing of every entrance") << QByteArray() << int(FloodingFtpServer::EndlessListing);
}

// A server that floods the same file or listing in each of six entrances: the second refusal
// gives the session up, so the run ends failed after two floods whatever the size of the tree,
// and the next run against the mended server stores every entrance.
void TestSyncWalk::floodingServerIsGivenUp()
{
    QFETCH(QByteArray, name);
    QFETCH(int, kind);
    FloodingFtpServer server;
    QByteArray mall;
    const QStringList names { "Org", "Country", "Region", "City", "Mall" };
    for (int level = 0; level < names.size(); ++level) {
        mall += (level ? "/" : "") + QByteArray("l") + QByteArray::number(level);
        server.addFile(mall + '/' + kLevelFiles[level], signedFile(names.at(level).toLatin1()));
    }
    for (int i = 1; i <= 6; ++i) {
        const QByteArray entrance = mall + "/e" + QByteArray::number(i);
        server.addFile(entrance + "/subject", signedFile("Entrance " + QByteArray::number(i)));
        server.addFile(entrance + "/devices", signedFile(QByteArray::number(100 + i) + " Door\n"));
        server.addFile(entrance + '/' + QByteArray::number(100 + i) + "_2016-09-22", signedFile(dayLog({ 1, 3 })));
    }
    server.setFlood(mall + "/e*" + (name.isEmpty() ? QByteArray() : '/' + name), FloodingFtpServer::FloodKind(kind));
    QVERIFY(server.start());
    SyncTest::useServer(server.portText(), QStringLiteral("user"), QStringLiteral("pw"));

    {
        auto manager = newManager();
        QVERIFY(!manager->downloadFiles());
        QCOMPARE(manager->ftpConnector()->oversizedReplies(), 2);
        QTRY_COMPARE(server.floodsEnded(), 2);
    }

    server.clearFlood();
    auto next = newManager();
    QVERIFY(next->downloadFiles());
    QCOMPARE(logRecords(next->dataBaseConnector()), 6 * 2);
}

void TestSyncWalk::namesInAnyCodePageAreWalked_data()
{
    QTest::addColumn<bool>("utf8");
    QTest::newRow("UTF-8") << true;
    QTest::newRow("CP-1251") << false;
}

// Directory names in Cyrillic at every level, in the code page of a Linux server (UTF-8, where
// "бар" holds the byte 0x80) or of an older one: each directory is entered by the bytes the
// listing gave, and both organizations are stored with their logs.
void TestSyncWalk::namesInAnyCodePageAreWalked()
{
    QFETCH(bool, utf8);
    const auto encoded = [utf8](const QString &name) { return utf8 ? name.toUtf8() : TextCodec::toCp1251(name); };
    const QStringList dirs { "Страна", "Регион", "Город", "Объект", "Под объект" };
    FtpTestServer server;
    for (const QString &org : { QStringLiteral("база"), QStringLiteral("бар") }) {
        QByteArray path = encoded(org);
        QVERIFY(server.writeFile(path + "/organization", signedFile(TextCodec::toCp1251(org))));
        for (int level = 1; level <= 5; ++level) {
            path += '/' + encoded(dirs.at(level - 1));
            QVERIFY(server.writeFile(path + '/' + kLevelFiles[level], signedFile(TextCodec::toCp1251(dirs.at(level - 1)))));
        }
        QVERIFY(server.writeFile(path + "/devices", signedFile("101 Door\n")));
        QVERIFY(server.writeFile(path + "/101_2016-09-22", signedFile(dayLog({ 1, 3 }))));
    }
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    auto manager = newManager();
    QVERIFY(manager->downloadFiles());
    DataBaseConnector *db = manager->dataBaseConnector();
    QCOMPARE(db->organizations().size(), 2);
    QCOMPARE(logRecords(db), 4);
}

void TestSyncWalk::linkedFolderKeepsTheWalksPlace_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("subject") << 5;
    QTest::newRow("city") << 3;
}

// Of three entities "a", "b" and "c" of one level, "b" is a symbolic link to a folder outside the
// tree, on a server that takes "CWD .." from a link's real folder, as vsftpd, pure-ftpd and
// proftpd do. The walk goes back by the parent's path: all three are stored with their logs.
void TestSyncWalk::linkedFolderKeepsTheWalksPlace()
{
    QFETCH(int, level);
    FtpTestServer server;
    ServerTree tree { server };
    const QStringList names { "Org", "Country", "Region", "City", "Mall", "Entrance" };
    const QString parent = tree.chain(QString(), names.mid(0, level));
    for (const char *tag : { "a", "b", "c" }) {
        // "b" lies in "store" beside the tree, and the tree holds a link to it.
        const QString dir = *tag == 'b' ? QStringLiteral("store/b") : parent + QLatin1Char('/') + QLatin1String(tag);
        tree.entity(dir, level, names.at(level) + QLatin1Char(' ') + QLatin1String(tag));
        const QString sub = level < 5 ? tree.chain(dir, names.mid(level + 1), level + 1) : dir;
        tree.file(sub + "/devices", "101 Door\n");
        tree.file(sub + "/101_2016-09-22", dayLog({ 1, 3 }));
    }
    QVERIFY(server.makeLink(parent.toLatin1() + "/b", QByteArray("../").repeated(level) + "store/b"));
    server.resolveLinksOnCwd();
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    auto manager = newManager();
    QVERIFY(manager->downloadFiles());
    QCOMPARE(logRecords(manager->dataBaseConnector()), 6);
}

void TestSyncWalk::listingCutShortFailsTheRun_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("records");
    // The entrance lists three day logs, "devices", "subject" and four other files, in this order.
    QTest::newRow("cut after the level file") << 6 << 6;
    QTest::newRow("cut before the level file") << 4 << 0;
}

// A server that lists at most `limit` entries and says so in its final reply, as pure-ftpd
// does: the run fails, and what the listing gave is stored all the same.
void TestSyncWalk::listingCutShortFailsTheRun()
{
    QFETCH(int, limit);
    QFETCH(int, records);
    FtpTestServer server;
    ServerTree tree { server };
    const QString sub = entranceWithDoor(tree);
    for (int day = 20; day <= 22; ++day)
        tree.file(sub + QStringLiteral("/101_2016-09-%1").arg(day), dayLog({ 1, 3 }));
    for (int i = 1; i <= 4; ++i)
        tree.file(sub + QStringLiteral("/x%1").arg(i), "other");
    server.setListingLimit(limit);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    auto manager = newManager();
    QVERIFY(!manager->downloadFiles());
    QVERIFY(manager->isTransferFailed());
    QCOMPARE(logRecords(manager->dataBaseConnector()), records);
}

void TestSyncWalk::missingFilesFailNoRun_data()
{
    QTest::addColumn<bool>("statusFile"); // a status file names the sensor, and its day log is there
    QTest::newRow("no devices file, the sensor named by its status file") << true;
    QTest::newRow("a subject just set up: its level file only") << false;
}

// pyftpdlib in its own words ("550 No such file or directory."): the devices file, fetched
// without being listed, is missing. That fails nothing, and what is there is stored.
void TestSyncWalk::missingFilesFailNoRun()
{
    QFETCH(bool, statusFile);
    FtpTestServer server;
    server.useOwnWording();
    ServerTree tree { server };
    const QString sub = tree.chain(QString(), { "Org", "Country", "Region", "City", "Mall", "Entrance" });
    if (statusFile) {
        tree.file(sub + "/rdevice_1", "101\tDoor\t85%\t23C\t20dB\tOK\t3.1.5\n");
        tree.file(sub + "/101_2016-09-22", dayLog({ 1, 3 }));
    }
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    auto manager = newManager();
    QVERIFY(manager->downloadFiles());
    QVERIFY(!manager->isTransferFailed());
    DataBaseConnector *db = manager->dataBaseConnector();
    QVERIFY(!entranceId(db).isEmpty());
    const QString door = doorId(db);
    QCOMPARE(!door.isEmpty(), statusFile);
    if (statusFile) {
        QCOMPARE(db->deviceInfo(door).status(), QStringLiteral("OK"));
        QCOMPARE(dayTotals(db, door), QVector<double>({ 4 }));
    }
}

// A subject whose folder holds 300,000 entries (pictures kept beside the day logs) is
// recognised and its logs are stored, with the program's peak memory bounded.
void TestSyncWalk::largeFolderIsWalked()
{
    FtpTestServer server;
    ServerTree tree { server };
    const QString sub = entranceWithDoor(tree);
    tree.file(sub + "/101_2016-09-22", dayLog({ 1, 3 }));
    tree.file(sub + "/101_2016-09-23", dayLog({ 7 }));
    const QByteArray folder = QFile::encodeName(server.localPath(sub)) + '/';
    for (int i = 0; i < 300000; ++i) {
        const QByteArray name = folder + "DN_01_" + QByteArray::number(100000 + i) + "_220916_abcde.jpg";
        FILE *file = std::fopen(name.constData(), "wb");
        QVERIFY(file);
        std::fclose(file);
    }
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    auto manager = newManager();
    QVERIFY(manager->downloadFiles());
    const QString door = doorId(manager->dataBaseConnector());
    QVERIFY(!door.isEmpty());
    QCOMPARE(dayTotals(manager->dataBaseConnector(), door), QVector<double>({ 4, 7 }));

    const qint64 peak = peakResidentKiB();
    QVERIFY2(peak > 0 && peak < kMemoryBoundKiB, qPrintable(QString::number(peak)));
}

// pyftpdlib in its own words lists two day logs of the first entrance at 5 MiB, past the ceiling:
// they are not asked for, which fails the run but costs no transfer and gives nothing up, so
// every other record of the tree is stored in the same run.
void TestSyncWalk::refusalsByListedSizeKeepNothingElseOut()
{
    FtpTestServer server;
    server.useOwnWording();
    ServerTree tree { server };
    const QString mall = tree.chain(QString(), { "Org", "Country", "Region", "City", "Mall" });
    for (int i = 1; i <= 3; ++i) {
        const QString entrance = mall + QStringLiteral("/e%1").arg(i);
        tree.entity(entrance, 5, QStringLiteral("Entrance %1").arg(i));
        tree.file(entrance + "/devices", "101 Door\n");
        tree.file(entrance + "/101_2016-09-22", dayLog({ 1, 3 }));
    }
    for (const char *day : { "20", "21" }) {
        const QString big = mall + "/e1/101_2016-09-" + day;
        tree.file(big, dayLog({ 5 }));
        QFile file(server.localPath(big));
        QVERIFY(file.resize(5 * 1024 * 1024)); // sparse: listed at 5 MiB, holding next to nothing
    }
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    auto manager = newManager();
    QVERIFY(!manager->downloadFiles());
    QVERIFY(manager->isTransferFailed());
    QCOMPARE(logRecords(manager->dataBaseConnector()), 3 * 2);
    QCOMPARE(manager->ftpConnector()->oversizedReplies(), 0);
}

void TestSyncWalk::tricklingListingCostsOneWait_data()
{
    QTest::addColumn<QString>("trickling"); // pattern of the subjects whose listings trickle
    QTest::addColumn<int>("timeouts");
    QTest::addColumn<int>("records");
    QTest::newRow("one subject") << "e1" << 1 << 3 * 2;
    // The second listing that trickles past its longest wait gives the session up.
    QTest::newRow("every subject") << "e*" << 2 << 0;
}

// Subjects whose listings trickle a byte every 40 ms, each time they are listed, beside ones
// that list at once: such a listing is ended when its longest wait runs out, and the walk comes
// back and stores the other subjects. One wait runs out for each, not one for every command
// queued behind it; a server that trickles every listing costs two.
void TestSyncWalk::tricklingListingCostsOneWait()
{
    QFETCH(QString, trickling);
    QFETCH(int, timeouts);
    QFETCH(int, records);
    FtpTestServer server;
    ServerTree tree { server };
    const QString mall = tree.chain(QString(), { "Org", "Country", "Region", "City", "Mall" });
    for (const char *name : { "e1", "e2", "e3", "e4" }) {
        const QString entrance = mall + '/' + name;
        tree.entity(entrance, 5, QLatin1String(name));
        tree.file(entrance + "/devices", "101 Door\n");
        tree.file(entrance + "/101_2016-09-22", dayLog({ 1, 3 }));
        // Enough entries that the listing outlasts three longest waits.
        for (int i = 0; i < 20; ++i)
            tree.file(entrance + QStringLiteral("/notes-%1.txt").arg(i), "x");
    }
    server.trickleListing(trickling, 40);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    auto manager = newManager();
    manager->ftpConnector()->setTimeout(400);
    SyncTest::FtpStates states(manager.get());
    QVERIFY(!manager->downloadFiles());
    QVERIFY(manager->isTransferFailed());
    QCOMPARE(states.waits() - states.states.count(1), timeouts);
    QCOMPARE(logRecords(manager->dataBaseConnector()), records);
}

QStringList TestSyncWalk::twoOrganizations(ServerTree &tree, const QString &root)
{
    QStringList entrances;
    for (const char *org : { "o1", "o2" }) {
        const QString dir = root.isEmpty() ? QLatin1String(org) : root + QLatin1Char('/') + QLatin1String(org);
        tree.entity(dir, 0, QLatin1String(org));
        const QString sub = tree.chain(dir, { "Country", "Region", "City", "Mall", "Entrance" }, 1);
        const QByteArray sensor = org[1] == '1' ? "101" : "201";
        tree.file(sub + "/devices", sensor + " Door\n");
        tree.file(sub + "/rdevice_1", sensor + "\tDoor\t85%\t23C\t20dB\tOK\t3.1.5\n");
        tree.file(sub + '/' + sensor + "_2016-09-22", dayLog({ 1, 3 }));
        tree.file(sub + '/' + sensor + "_2016-09-23", dayLog({ 7 }));
        entrances << sub;
    }
    return entrances;
}

void TestSyncWalk::refusedListedFileFailsTheRun_data()
{
    QTest::addColumn<QString>("file");   // below the organization "o2"
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("records");    // of six, stored by the run that met the refusal
    QTest::addColumn<QStringList>("places"); // that the next run leaves for last
    QTest::newRow("a listed day log") << "l1/l2/l3/l4/l5/201_2016-09-23" << false << 5
                                      << QStringList { "/o2/l1/l2/l3/l4/l5/201_2016-09-23" };
    QTest::newRow("a listed status file") << "l1/l2/l3/l4/l5/rdevice_1" << false << 6
                                          << QStringList { "/o2/l1/l2/l3/l4/l5/rdevice_1" };
    // Without its level file the organization is not walked: its folder waits.
    QTest::newRow("an organization's level file") << "organization" << false << 3 << QStringList { "/o2" };
    // Fetched by its name: the walk cannot tell a refusal from a subobject that has none yet.
    QTest::newRow("the devices file, fetched by its name") << "l1/l2/l3/l4/l5/devices" << true << 6
                                                           << QStringList();
}

// pyftpdlib refuses a file that it lists ("550 Permission denied.", its mode grants no
// reading): the run fails and stores everything else; a second run, which tries the refused
// place after the rest of the tree, fails alike and stores nothing twice; once the file is
// readable, the next run fetches it there and succeeds, and nothing is left to try again.
void TestSyncWalk::refusedListedFileFailsTheRun()
{
    QFETCH(QString, file);
    QFETCH(bool, result);
    QFETCH(int, records);
    QFETCH(QStringList, places);
    FtpTestServer server;
    server.useOwnWording();
    server.refuseUnreadableFiles();
    ServerTree tree { server };
    twoOrganizations(tree);
    const QString refused = server.localPath(QStringLiteral("o2/") + file);
    const QFileDevice::Permissions readable = QFile::permissions(refused);
    QVERIFY(QFile::setPermissions(refused, QFileDevice::Permissions()));
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    QStringList retried;
    {
        auto manager = newManager();
        QCOMPARE(manager->downloadFiles(), result);
        QCOMPARE(manager->isTransferFailed(), !result);
        QCOMPARE(logRecords(manager->dataBaseConnector()), records);
        QVERIFY(manager->reachedWholeTree());
        QCOMPARE(manager->placesToRetry(), places);

        QCOMPARE(manager->downloadFiles(), result);
        QCOMPARE(logRecords(manager->dataBaseConnector()), records);
        QCOMPARE(manager->placesToRetry(), places);
        retried = manager->placesToRetry();
    }

    QVERIFY(QFile::setPermissions(refused, readable));
    auto next = newManager();
    next->setPlacesToRetry(retried);
    QVERIFY(next->downloadFiles());
    QVERIFY(next->placesToRetry().isEmpty());
    DataBaseConnector *db = next->dataBaseConnector();
    QCOMPARE(db->organizations().size(), 2);
    QCOMPARE(logRecords(db), 6);
    const QString o2 = child(db, DataBaseConnector::Organization, QString(), "o2");
    QString entrance = o2;
    const DataBaseConnector::EntityType levels[] = { DataBaseConnector::Country, DataBaseConnector::Region,
                                                     DataBaseConnector::City, DataBaseConnector::MainObject,
                                                     DataBaseConnector::Object };
    const QStringList names { "Country", "Region", "City", "Mall", "Entrance" };
    for (int level = 0; level < names.size(); ++level)
        entrance = child(db, levels[level], entrance, names.at(level));
    const QString door = child(db, DataBaseConnector::Device, entrance, "201");
    QVERIFY(!door.isEmpty());
    QCOMPARE(db->deviceInfo(door).status(), QStringLiteral("OK"));
}

// Two files in different organizations (the first devices file, the last day log) keep the
// server silent past their wait and past the answer owed for the ended transfer, so that each
// loses the session: the run logs in again after each, goes back to the folder it was in and
// stores every other record; it fails, and the next run stores the rest.
void TestSyncWalk::stalledFilesCostOnlyThemselves()
{
    constexpr int kTimeout = 1000;
    constexpr int kStall = 4 * kTimeout + FtpClient::CutReplyWait + 2000;
    FtpTestServer server;
    ServerTree tree { server };
    twoOrganizations(tree);
    server.addLateCommand(QStringLiteral("RETR"), QStringLiteral("devices"), kStall);
    server.addLateCommand(QStringLiteral("RETR"), QStringLiteral("201_2016-09-23"), kStall);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    QStringList retried;
    {
        auto manager = newManager();
        manager->ftpConnector()->setTimeout(kTimeout);
        QVERIFY(!manager->downloadFiles());
        QVERIFY(manager->isTransferFailed());
        QCOMPARE(manager->sessionResumes(), 2);
        DataBaseConnector *db = manager->dataBaseConnector();
        QCOMPARE(db->organizations().size(), 2);
        QCOMPARE(logRecords(db), 5);
        retried = manager->placesToRetry();
        QCOMPARE(retried, QStringList({ "/o1/l1/l2/l3/l4/l5/devices", "/o2/l1/l2/l3/l4/l5/201_2016-09-23" }));
    }

    // The next run takes the sensor lists and the log at the end of the tree, the logs that
    // only a sensor list names with them.
    auto next = newManager();
    next->setPlacesToRetry(retried);
    QVERIFY(next->downloadFiles());
    DataBaseConnector *db = next->dataBaseConnector();
    QCOMPARE(logRecords(db), 6);
    QVERIFY(next->placesToRetry().isEmpty());
    // The sensor list's records do not leave the sensors with the states of no status file:
    // each has that of its status line ("85%", "23C", "3.1.5", "OK").
    for (const char *org : { "o1", "o2" }) {
        QString entrance = child(db, DataBaseConnector::Organization, QString(), QLatin1String(org));
        const DataBaseConnector::EntityType levels[] = { DataBaseConnector::Country, DataBaseConnector::Region,
                                                         DataBaseConnector::City, DataBaseConnector::MainObject,
                                                         DataBaseConnector::Object };
        const QStringList names { "Country", "Region", "City", "Mall", "Entrance" };
        for (int level = 0; level < names.size(); ++level)
            entrance = child(db, levels[level], entrance, names.at(level));
        const QString door = child(db, DataBaseConnector::Device, entrance, org[1] == '1' ? "101" : "201");
        QVERIFY(!door.isEmpty());
        const DeviceInfo state = db->deviceInfo(door);
        QCOMPARE(state.status(), QStringLiteral("OK"));
        QCOMPARE(state.batteryCode(), 29);
        QCOMPARE(state.temperatureRaw(), -82);
        QCOMPARE(int(state.softwareVersion()), 21);
    }
}

// A server that stalls every day log of a tree of six entrances loses every session: the run
// logs in again a fixed number of times and then ends failed, whatever the rest of the tree.
void TestSyncWalk::serverThatLosesEverySessionEndsTheRun()
{
    DeadDataFtpServer server(DeadDataFtpServer::SilentData);
    server.setFaultScope({ "RETR" }, QStringLiteral("10*_*"));
    const QStringList names { "Org", "Country", "Region", "City", "Mall" };
    QString mall;
    for (int level = 0; level < names.size(); ++level) {
        mall += QStringLiteral("%1l%2").arg(level ? "/" : "").arg(level);
        server.addFile(mall + "/" + kLevelFiles[level], signedFile(names.at(level).toLatin1()));
    }
    for (int i = 1; i <= 6; ++i) {
        const QString entrance = mall + QStringLiteral("/e%1").arg(i);
        server.addFile(entrance + "/subject", signedFile("Entrance " + QByteArray::number(i)));
        server.addFile(entrance + "/devices", signedFile(QByteArray::number(100 + i) + " Door\n"));
        server.addFile(entrance + QStringLiteral("/%1_2016-09-22").arg(100 + i), signedFile(dayLog({ 1, 3 })));
    }
    QVERIFY(server.start());

    auto manager = newManager(server);
    QVERIFY(!manager->downloadFiles());
    QVERIFY(manager->isCursorLost());
    QCOMPARE(manager->sessionResumes(), DataManager::MaxSessionResumes);
    QCOMPARE(server.logins(), DataManager::MaxSessionResumes + 1);
    QCOMPARE(server.spoiledTransfers(), DataManager::MaxSessionResumes + 1);
    QCOMPARE(logRecords(manager->dataBaseConnector()), 0);
}

// The login starts below the server's root (pure-ftpd's home in its chroot, a vsftpd user
// without one): the walk takes the tree from there, stores every record and succeeds, and an
// organization beside the login folder stays out.
void TestSyncWalk::walkStartsAtTheLoginFolder()
{
    FtpTestServer server;
    ServerTree tree { server };
    twoOrganizations(tree, QStringLiteral("srv/data"));
    tree.entity(QStringLiteral("outside"), 0, QStringLiteral("Outside"));
    server.setLoginFolder(FtpTestServer::readOnlyUser(), QStringLiteral("/srv/data"));
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    auto manager = newManager();
    QVERIFY(manager->downloadFiles());
    DataBaseConnector *db = manager->dataBaseConnector();
    QCOMPARE(db->organizations().size(), 2);
    QVERIFY(child(db, DataBaseConnector::Organization, QString(), "Outside").isEmpty());
    QCOMPARE(logRecords(db), 6);
}

// A server that falls silent in every day log of four entrances, three in each, but answers
// each transfer the run ends, as pyftpdlib does: no folder reaches its fourth time-out and no
// session is lost, yet the run ends failed at its bound of waits instead of waiting out every
// file of the tree.
void TestSyncWalk::serverSilentOnEveryFileEndsTheRunAtItsBound()
{
    constexpr int kTimeout = 200;
    constexpr int kEntrances = 4;
    constexpr int kSensors = 3;
    FtpTestServer server;
    server.useOwnWording();
    ServerTree tree { server };
    const QString mall = tree.chain(QString(), { "Org", "Country", "Region", "City", "Mall" });
    for (int e = 1; e <= kEntrances; ++e) {
        const QString entrance = mall + QStringLiteral("/l5e%1").arg(e);
        tree.entity(entrance, 5, QStringLiteral("Entrance %1").arg(e));
        QByteArray devices;
        for (int s = 1; s <= kSensors; ++s) {
            const QByteArray sensor = QByteArray::number(e * 100 + s);
            devices += sensor + " Door\n";
            tree.file(entrance + QLatin1Char('/') + QString::fromLatin1(sensor) + QStringLiteral("_2016-09-22"),
                      dayLog({ 1 }));
        }
        tree.file(entrance + "/devices", devices);
    }
    // A byte, then silence past the download's wait.
    server.trickleDownloads(QStringLiteral("*_2016-09-22"), 4 * kTimeout + 1500);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    auto manager = newManager();
    manager->ftpConnector()->setTimeout(kTimeout);
    QVERIFY(!manager->downloadFiles());
    QCOMPARE(manager->ftpConnector()->waitsRunOut(), DataManager::MaxWaitsRunOut);
    QVERIFY(manager->ftpConnector()->sessionGivenUp());
    QCOMPARE(manager->sessionResumes(), 0);
    QCOMPARE(logRecords(manager->dataBaseConnector()), 0);
}

// The probe enters the organization "o2" and sees its level file, but the server refuses the
// walk's own change into it: that organization is left out of this run, which must not read as
// a success; the other organization is stored.
void TestSyncWalk::entityFolderRefusedAfterItsProbeFailsTheRun()
{
    FtpTestServer server;
    server.useOwnWording();
    ServerTree tree { server };
    twoOrganizations(tree);
    server.refuseLaterChanges(QStringLiteral("o2"), 1);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    auto manager = newManager();
    QVERIFY(!manager->downloadFiles());
    QVERIFY(manager->isTransferFailed());
    QVERIFY(!manager->isCursorLost());
    DataBaseConnector *db = manager->dataBaseConnector();
    QCOMPARE(db->organizations().size(), 1);
    QCOMPARE(logRecords(db), 3);
}

void TestSyncWalk::slowFoldersWaitForTheRestOfTheTree_data()
{
    QTest::addColumn<int>("slow");       // entrances, first in the walk, silent before listing
    QTest::addColumn<int>("fast");
    QTest::addColumn<int>("timeout");    // ms of a wait
    QTest::addColumn<int>("silence");    // ms
    QTest::addColumn<int>("waits");      // that run out in each run
    QTest::addColumn<int>("resumes");    // new logins in each run
    // Each listing's wait runs out and the server answers the ended listing in time: the
    // eighth wait of a run gives the server up.
    QTest::newRow("eight of twelve silent past their wait")
        << 8 << 4 << 500 << 900 << DataManager::MaxWaitsRunOut << 0;
    // The ended listing is answered too late: each costs the session, the fourth loss ends the
    // run. The new login is answered within its wait.
    QTest::newRow("four of eight silent past the answer owed")
        << 4 << 4 << 2000 << 2000 + FtpClient::CutReplyWait + 1000 << DataManager::MaxSessionResumes + 1
        << DataManager::MaxSessionResumes;
    // A server slow everywhere still ends each run at its bound, however large the tree.
    QTest::newRow("all ten silent") << 10 << 0 << 500 << 900 << DataManager::MaxWaitsRunOut << 0;
}

// A server that falls silent before it lists some entrance folders, every time (as one that
// reads and sorts a folder of many thousand entries from slow storage), whichever connection
// asks: the first run meets them first and ends at a bound with nothing stored; the second
// leaves them for the end of the tree, stores every other entrance and ends at the same bound.
void TestSyncWalk::slowFoldersWaitForTheRestOfTheTree()
{
    QFETCH(int, slow);
    QFETCH(int, fast);
    QFETCH(int, timeout);
    QFETCH(int, silence);
    QFETCH(int, waits);
    QFETCH(int, resumes);
    FtpTestServer server;
    server.useOwnWording();
    ServerTree tree { server };
    const QStringList slowPlaces = entrancesOfOneMall(tree, slow, fast);
    server.silenceBeforeListing(QStringLiteral("a*"), silence);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    auto manager = newManager();
    manager->ftpConnector()->setTimeout(timeout);
    DataBaseConnector *db = manager->dataBaseConnector();

    QVERIFY(!manager->downloadFiles());
    QVERIFY(!manager->reachedWholeTree());
    QVERIFY(manager->runStatus().startsWith(QLatin1String("The run ended before it reached the whole tree")));
    QCOMPARE(manager->ftpConnector()->waitsRunOut(), waits);
    QCOMPARE(manager->sessionResumes(), resumes);
    QCOMPARE(logRecords(db), 0);
    // What the run met is tried last by the next one.
    const QStringList first = manager->placesToRetry();
    QCOMPARE(first, slowPlaces.mid(0, first.size()));
    QVERIFY(!first.isEmpty());

    QVERIFY(!manager->downloadFiles());
    QVERIFY(!manager->reachedWholeTree());
    QCOMPARE(manager->ftpConnector()->waitsRunOut(), waits);
    QCOMPARE(manager->sessionResumes(), resumes);
    QCOMPARE(logRecords(db), 3 * fast);
    QCOMPARE(db->objects(mallId(db)).size(), fast);
    // Every slow entrance is still to be tried, none lost from the list.
    QStringList second = manager->placesToRetry();
    QStringList sorted = second;
    sorted.sort();
    QCOMPARE(sorted, slowPlaces.mid(0, sorted.size()));
    QVERIFY(second.size() >= first.size());
}

QStringList TestSyncWalk::entrancesOfOneMall(ServerTree &tree, int slow, int fast)
{
    const QString mall = tree.chain(QString(), { "Org", "Country", "Region", "City", "Mall" });
    QStringList slowPlaces;
    for (int e = 1; e <= slow + fast; ++e) {
        // The listing is sorted: "a..." before "b...".
        const bool isSlow = e <= slow;
        const QString entrance = mall + (isSlow ? QStringLiteral("/a%1") : QStringLiteral("/b%1")).arg(e, 2, 10, QLatin1Char('0'));
        if (isSlow)
            slowPlaces << QLatin1Char('/') + entrance;
        tree.entity(entrance, 5, QStringLiteral("Entrance %1").arg(e));
        const QByteArray sensor = QByteArray::number(100 + e);
        tree.file(entrance + "/devices", sensor + " Door\n");
        tree.file(entrance + QLatin1Char('/') + QString::fromLatin1(sensor) + QStringLiteral("_2016-09-22"),
                  dayLog({ 1, 2, 3 }));
    }
    return slowPlaces;
}

QString TestSyncWalk::mallId(DataBaseConnector *db)
{
    QString id;
    const DataBaseConnector::EntityType levels[] = { DataBaseConnector::Organization, DataBaseConnector::Country,
                                                     DataBaseConnector::Region, DataBaseConnector::City,
                                                     DataBaseConnector::MainObject };
    const QStringList names { "Org", "Country", "Region", "City", "Mall" };
    for (int level = 0; level < names.size(); ++level)
        id = child(db, levels[level], id, names.at(level));
    return id;
}

QStringList TestSyncWalk::missingEntrances(DataBaseConnector *db, int from, int to)
{
    const QString mall = mallId(db);
    QStringList missing;
    for (int e = from; e <= to; ++e) {
        const QString name = QStringLiteral("Entrance %1").arg(e);
        if (child(db, DataBaseConnector::Object, mall, name).isEmpty())
            missing << name;
    }
    return missing;
}

// Five entrance folders that the server enters only after the change's wait has run out, every
// time (each such change costs one of the run's waits), listed before eleven healthy ones: the
// first run remembers every one of them, and by the end of the second every entrance is stored.
void TestSyncWalk::foldersSlowToEnterWaitForTheRestOfTheTree()
{
    constexpr int kTimeout = 500;
    constexpr int kSlow = 5;
    constexpr int kFast = 11;
    FtpTestServer server;
    server.useOwnWording();
    ServerTree tree { server };
    const QStringList slowPlaces = entrancesOfOneMall(tree, kSlow, kFast);
    server.silenceBeforeEntering(QStringLiteral("a*"), 900);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    QStringList retried;
    {
        auto manager = newManager();
        manager->ftpConnector()->setTimeout(kTimeout);
        manager->downloadFiles();
        retried = manager->placesToRetry();
        QCOMPARE(retried, slowPlaces);
    }

    auto next = newManager();
    next->ftpConnector()->setTimeout(kTimeout);
    next->setPlacesToRetry(retried);
    next->downloadFiles();
    DataBaseConnector *db = next->dataBaseConnector();
    QCOMPARE(missingEntrances(db, kSlow + 1, kSlow + kFast), QStringList());
    const QString mall = mallId(db);
    QCOMPARE(db->objects(mall).size(), kSlow + kFast);
    QCOMPARE(logRecords(db), 3 * (kSlow + kFast));
}

// More folders slow to enter than a run has waits; then a run whose listing of the login folder
// is refused ("550", the login may enter folders but not list them), which walks nothing and
// must neither claim the whole tree nor forget what waits; then the same folders again: the
// third run stores every healthy entrance.
void TestSyncWalk::placesOutliveARunWhoseLoginFolderListingFails()
{
    constexpr int kTimeout = 500;
    constexpr int kSlow = DataManager::MaxWaitsRunOut + 2;
    constexpr int kFast = 4;
    FtpTestServer server;
    server.useOwnWording();
    const QString blind = QStringLiteral("blind");
    server.addUser(blind, FtpTestServer::password(), QStringLiteral("er"));
    ServerTree tree { server };
    const QStringList slowPlaces = entrancesOfOneMall(tree, kSlow, kFast);
    server.silenceBeforeEntering(QStringLiteral("a*"), 900);
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());
    QStringList first;
    {
        auto manager = newManager();
        manager->ftpConnector()->setTimeout(kTimeout);
        QVERIFY(!manager->downloadFiles());
        QVERIFY(!manager->reachedWholeTree());
        first = manager->placesToRetry();
        QVERIFY(!first.isEmpty());
        QCOMPARE(first, slowPlaces.mid(0, first.size()));
    }

    SyncTest::useServer(server.portText(), blind, FtpTestServer::password());
    QStringList second;
    {
        auto manager = newManager();
        manager->ftpConnector()->setTimeout(kTimeout);
        manager->setPlacesToRetry(first);
        QVERIFY(!manager->downloadFiles());
        QVERIFY(manager->isTransferFailed());
        QVERIFY(!manager->reachedWholeTree());
        QVERIFY2(!manager->runStatus().startsWith(QLatin1String("The run reached the whole tree")),
                 qPrintable(manager->runStatus()));
        second = manager->placesToRetry();
        QCOMPARE(second, first);
    }

    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());
    auto third = newManager();
    third->ftpConnector()->setTimeout(kTimeout);
    third->setPlacesToRetry(second);
    third->downloadFiles();
    DataBaseConnector *db = third->dataBaseConnector();
    QCOMPARE(missingEntrances(db, kSlow + 1, kSlow + kFast), QStringList());
}

// A stop while a run retries the place that failed in the run before (the organization "o2",
// whose level file was refused) counts nothing as failed and forgets nothing: the place is
// still left for last, and the next run stores it.
void TestSyncWalk::stopDuringTheRetryOfAPlaceKeepsIt()
{
    FtpTestServer server;
    server.useOwnWording();
    server.refuseUnreadableFiles();
    ServerTree tree { server };
    twoOrganizations(tree);
    const QString refused = server.localPath(QStringLiteral("o2/organization"));
    const QFileDevice::Permissions readable = QFile::permissions(refused);
    QVERIFY(QFile::setPermissions(refused, QFileDevice::Permissions()));
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    QStringList first;
    {
        auto manager = newManager();
        QVERIFY(!manager->downloadFiles());
        first = manager->placesToRetry();
        QCOMPARE(first, QStringList { "/o2" });
    }
    QVERIFY(QFile::setPermissions(refused, readable));

    QStringList second;
    {
        auto manager = newManager();
        manager->setPlacesToRetry(first);
        bool stopped = false;
        connect(manager.get(), &DataManager::newEntityAdd, this,
                [&](const QString &, const EntityInfo &info, DataBaseConnector::EntityType type) {
                    if (type == DataBaseConnector::Organization && info.name() == QLatin1String("o2")) {
                        manager->cancelOperation();
                        stopped = true;
                    }
                });
        QVERIFY(!manager->downloadFiles());
        QVERIFY(stopped);
        QVERIFY(!manager->reachedWholeTree());
        second = manager->placesToRetry();
        QCOMPARE(second, first);
    }

    auto next = newManager();
    next->setPlacesToRetry(second);
    QVERIFY(next->downloadFiles());
    QCOMPARE(logRecords(next->dataBaseConnector()), 6);
    QVERIFY(next->placesToRetry().isEmpty());
}

// A status file refused in one run waits for the end of the next; in that one its organization's
// level file is refused, so the walk never comes near it: it keeps its place in the list, before
// the organization that failed, and the run after stores both.
void TestSyncWalk::placesBelowAFailedFolderKeepTheirTurn()
{
    FtpTestServer server;
    server.useOwnWording();
    server.refuseUnreadableFiles();
    ServerTree tree { server };
    twoOrganizations(tree);
    const QString statusFile = server.localPath(QStringLiteral("o2/l1/l2/l3/l4/l5/rdevice_1"));
    const QString levelFile = server.localPath(QStringLiteral("o2/organization"));
    const QFileDevice::Permissions readable = QFile::permissions(levelFile);
    QVERIFY(QFile::setPermissions(statusFile, QFileDevice::Permissions()));
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    QStringList places { "/o2/l1/l2/l3/l4/l5/rdevice_1" };
    {
        auto manager = newManager();
        QVERIFY(!manager->downloadFiles());
        QCOMPARE(manager->placesToRetry(), places);
    }
    QVERIFY(QFile::setPermissions(statusFile, readable));
    QVERIFY(QFile::setPermissions(levelFile, QFileDevice::Permissions()));
    {
        auto manager = newManager();
        manager->setPlacesToRetry(places);
        QVERIFY(!manager->downloadFiles());
        places << "/o2";
        QCOMPARE(manager->placesToRetry(), places);
    }
    QVERIFY(QFile::setPermissions(levelFile, readable));
    auto next = newManager();
    next->setPlacesToRetry(places);
    QVERIFY(next->downloadFiles());
    QVERIFY(next->placesToRetry().isEmpty());
    QCOMPARE(logRecords(next->dataBaseConnector()), 6);
}

QString TestSyncWalk::entranceWithTwoStatusFiles(ServerTree &tree)
{
    const QString sub = tree.chain(QString(), { "Org", "Country", "Region", "City", "Mall", "Entrance" });
    tree.file(sub + "/devices", "001 Door A\n002 Door B\n");
    tree.file(sub + "/rdevice_2024-03-01", "001\tDoor A\t85%\t21.5C\t20dB\tOK\t1.2.3\n"
                                           "002\tDoor B\t70%\t20.0C\t14dB\tOK\t1.2.3\n");
    tree.file(sub + "/rdevice_2024-03-02", "001\tDoor A\t40%\t25.0C\t20dB\tLOW\t1.2.4\n");
    tree.file(sub + "/001_2016-09-22", dayLog({ 1, 3 }));
    return sub;
}

QStringList TestSyncWalk::sensorStates(DataBaseConnector *db)
{
    QStringList states;
    for (const EntityInfo &sensor : db->devices(entranceId(db))) {
        const DeviceInfo state = db->deviceInfo(sensor.id());
        states << QStringLiteral("%1 %2: %3, battery %4, temperature %5, radio %6, firmware %7")
                      .arg(state.address(), state.name(), state.status())
                      .arg(state.batteryCode())
                      .arg(state.temperatureRaw())
                      .arg(state.radioPowerIndex())
                      .arg(int(state.softwareVersion()));
    }
    states.sort();
    return states;
}

void TestSyncWalk::statusFileTriedLastLeavesTheNewestState_data()
{
    QTest::addColumn<QString>("file"); // the status file that fails in the first run
    QTest::addColumn<bool>("stalled"); // past its wait and the answer owed; else refused
    QTest::newRow("the older one stalled") << "rdevice_2024-03-01" << true;
    QTest::newRow("the older one refused") << "rdevice_2024-03-01" << false;
    QTest::newRow("the newer one refused") << "rdevice_2024-03-02" << false;
}

// One of a subject's two status files fails in the first run: it stalls (the session is lost
// and resumed), or pyftpdlib lists it but refuses it ("550 Permission denied.", its mode grants
// no reading) until its mode is given back. The second run, chained to the first as the
// synchronisation thread chains them, tries it after the rest of the tree: it succeeds, and
// every sensor has the state that two healthy runs leave, the newer file's for sensor 001, not
// that of the file tried last.
void TestSyncWalk::statusFileTriedLastLeavesTheNewestState()
{
    QFETCH(QString, file);
    QFETCH(bool, stalled);
    constexpr int kTimeout = 1000;
    constexpr int kStall = 4 * kTimeout + FtpClient::CutReplyWait + 2000;

    QStringList healthy;
    {
        FtpTestServer server;
        ServerTree tree { server };
        entranceWithTwoStatusFiles(tree);
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());
        QStringList retried;
        for (int run = 1; run <= 2; ++run) {
            auto manager = newManager();
            manager->setPlacesToRetry(retried);
            QVERIFY(manager->downloadFiles());
            retried = manager->placesToRetry();
            QVERIFY(retried.isEmpty());
            healthy = sensorStates(manager->dataBaseConnector());
            QCOMPARE(logRecords(manager->dataBaseConnector()), 2);
        }
    }
    QCOMPARE(healthy, QStringList({ "001 Door A: LOW, battery 23, temperature -78, radio 7, firmware 36",
                                    "002 Door B: OK, battery 27, temperature -88, radio 5, firmware 35" }));

    m_database.renew();
    FtpTestServer server;
    server.useOwnWording();
    ServerTree tree { server };
    const QString sub = entranceWithTwoStatusFiles(tree);
    const QString failing = server.localPath(sub + QLatin1Char('/') + file);
    const QFileDevice::Permissions readable = QFile::permissions(failing);
    if (stalled) {
        server.addLateCommand(QStringLiteral("RETR"), file, kStall);
    } else {
        server.refuseUnreadableFiles();
        QVERIFY(QFile::setPermissions(failing, QFileDevice::Permissions()));
    }
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    QStringList retried;
    {
        auto manager = newManager();
        manager->ftpConnector()->setTimeout(kTimeout);
        QVERIFY(!manager->downloadFiles());
        retried = manager->placesToRetry();
        QCOMPARE(retried, QStringList { QLatin1Char('/') + sub + QLatin1Char('/') + file });
    }
    QVERIFY(QFile::setPermissions(failing, readable));

    auto next = newManager();
    next->ftpConnector()->setTimeout(kTimeout);
    next->setPlacesToRetry(retried);
    QVERIFY(next->downloadFiles());
    QVERIFY(next->placesToRetry().isEmpty());
    QCOMPARE(sensorStates(next->dataBaseConnector()), healthy);
    QCOMPARE(logRecords(next->dataBaseConnector()), 2);
}

void TestSyncWalk::parentSlowToEnterKeepsNoSubjectOut_data()
{
    QTest::addColumn<int>("subjects");
    QTest::addColumn<bool>("link"); // the second subject is a link to a folder outside the tree
    QTest::newRow("four subjects") << 4 << false;
    QTest::newRow("seven subjects") << 7 << false;
    // On a server that takes "CWD .." from a link's real folder.
    QTest::newRow("four subjects, one of them a link") << 4 << true;
}

// The mall above the subjects is one that the server enters only after the change's wait has
// run out, every time: each change into it, by its name or by its path, costs one of the run's
// waits. It is walked at the end of the tree; by the end of the second run, chained to the
// first, every subject is stored with its logs, and that run's only wait is its one entry into
// the mall.
void TestSyncWalk::parentSlowToEnterKeepsNoSubjectOut()
{
    QFETCH(int, subjects);
    QFETCH(bool, link);
    constexpr int kTimeout = 500;
    FtpTestServer server;
    server.useOwnWording();
    ServerTree tree { server };
    entrancesOfOneMall(tree, 0, subjects);
    if (link) {
        // The mall of entrancesOfOneMall, five levels below the root.
        const QString linked = QStringLiteral("l0/l1/l2/l3/l4/b02");
        QVERIFY(server.makeDir(QStringLiteral("store")));
        QVERIFY(QDir().rename(server.localPath(linked), server.localPath(QStringLiteral("store/b02"))));
        QVERIFY(server.makeLink(linked.toLatin1(), QByteArray("../").repeated(5) + "store/b02"));
        server.resolveLinksOnCwd();
    }
    server.silenceBeforeEntering(QStringLiteral("l4"), 900);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());

    QStringList retried;
    {
        auto manager = newManager();
        manager->ftpConnector()->setTimeout(kTimeout);
        manager->downloadFiles();
        retried = manager->placesToRetry();
    }

    auto next = newManager();
    next->ftpConnector()->setTimeout(kTimeout);
    next->setPlacesToRetry(retried);
    next->downloadFiles();
    DataBaseConnector *db = next->dataBaseConnector();
    QCOMPARE(missingEntrances(db, 1, subjects), QStringList());
    QCOMPARE(db->objects(mallId(db)).size(), subjects);
    QCOMPARE(logRecords(db), 3 * subjects);
    QCOMPARE(next->ftpConnector()->waitsRunOut(), 1);
}

QTEST_GUILESS_MAIN(TestSyncWalk)
#include "tst_syncwalk.moc"

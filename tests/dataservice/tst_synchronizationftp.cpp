/*
 * Tests SynchronizationFTP, the run that mirrors an FTP tree into the database on its own thread.
 * The runs go against local test FTP servers and a scratch database. The tests check its lamp
 * signal newStateFTP, its entity announcements, the stored sync status and last-run time, and its
 * period timer. The pure rules isDue and intervalToNextRun are tested from tables; every other
 * test starts a real run and polls with waitForRun until the thread has finished, reports ready
 * and its queued signals have reached the spies. init renews the database and resets Settings
 * before each test, and each server points Settings at itself through SyncTest::useServer before
 * the SynchronizationFTP object is built.
 */
#include "datamanager.h"
#include "floodingservers.h"
#include "ftptestserver.h"
#include "settings.h"
#include "testenv.h"
#include "tmpfsmount.h"
#include "synchronizationftp.h"
#include "synctestutil.h"
#include "textcodec.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <climits>
#include <unistd.h>
#include <memory>

namespace {

// Fixed reference day for the rule tables, so their rows never depend on the wall clock.
const QDate kDay(2016, 9, 22);

// Builds a moment relative to kDay: at(-1, 23, 55) is five to midnight on the day before, and
// at(0, 0, 5) is five past midnight on kDay itself.
QDateTime at(int dayOffset, int hour, int minute, int second = 0)
{
    return QDateTime(kDay.addDays(dayOffset), QTime(hour, minute, second));
}

// Takes the first argument of every newStateFTP emission the spy recorded, in order, giving the
// lamp sequence the tests compare.
QList<int> states(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &args : spy)
        values << args.at(0).toInt();
    return values;
}

// How many outcomes (4 failed or stopped, 5 succeeded) a run showed on the lamp.
int outcomeCount(const QList<int> &values)
{
    return values.count(4) + values.count(5);
}

// Organizations "Org 0".."Org n-1", each with one country.
void writeTree(FtpTestServer &server, int organizations)
{
    // Each directory orgN holds a signed organization file naming it and a subdirectory c with a
    // signed country file, so each organization yields two entities.
    for (int i = 0; i < organizations; ++i) {
        const QString dir = QStringLiteral("org%1").arg(i);
        // QVERIFY returns only from this helper, not from the calling test: a failed write is
        // recorded, but the caller carries on.
        QVERIFY(server.writeFile(dir + "/organization", SyncTest::signedFile(QStringLiteral("Org %1").arg(i).toLatin1())));
        QVERIFY(server.writeFile(dir + "/c/country", SyncTest::signedFile("Country")));
    }
}

// One organization down to a subobject with sensor 101 and a day log of yesterday: a run
// that walks it stores entities, a sensor and counts.
void writeSensorTree(FtpTestServer &server)
{
    // Directory lN holds the level file for level N, and each lN sits inside the one before it, so
    // the deepest directory is l0/l1/l2/l3/l4/l5/.
    const char *const levels[] = { "organization", "country", "region", "city", "object", "subject" };
    QString path;
    for (int level = 0; level < 6; ++level) {
        path += QStringLiteral("l%1/").arg(level);
        QVERIFY(server.writeFile(path + levels[level], SyncTest::signedFile(QByteArray("Level ") + QByteArray::number(level))));
    }
    // The devices file lists the single sensor 101, whose day log is named by that number, an
    // underscore and the date.
    QVERIFY(server.writeFile(path + "devices", SyncTest::signedFile("101 Door\n")));
    QByteArray log;
    // Slots 1 to 143 are the ten-minute marks after midnight: slot 7 gives 01:10 (7 / 6 = 1 hour,
    // 7 % 6 * 10 = 10 minutes), and slot 143 gives 23:50 (23 hours, 5 * 10 minutes).
    for (int slot = 1; slot < 144; ++slot)
        log += QStringLiteral("%1:%2 00001 00002\n").arg(slot / 6, 2, 10, QLatin1Char('0')).arg(slot % 6 * 10, 2, 10, QLatin1Char('0')).toLatin1();
    // The log is dated yesterday by the real clock, not by kDay, and the date is formatted
    // yyyy-MM-dd for the file name.
    const QString day = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    // The log ends with an EOF line after its last slot and is then signed as a whole.
    QVERIFY(server.writeFile(path + "101_" + day, SyncTest::signedFile(log + "EOF")));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // Returns an empty array when the file cannot be opened, so a missing file compares equal to
    // an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// QtTest runs these private slots in declaration order and calls init before each one; all of them
// share m_database.
class TestSynchronizationFtp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void dueRule_data();
    void dueRule();
    void timerInterval_data();
    void timerInterval();

    void constructionWithRecentRunTimesTheNext();
    void constructionWithFtpOffDoesNothing();
    void dueRunStartsFromTheEventLoopAndReportsFailure();
    void successfulRunLampSequence();
    void stopDuringRunEndsItPromptly();
    void stopBeforeRunBeginsIsKept();
    void destructionStopsAndWaits();
    void unusableDatabaseFailsTheRun_data();
    void unusableDatabaseFailsTheRun();
    void portOutOfRangeFailsTheRun();
    void endlessDayLogFailsTheRunUntilMended();
    void failedPlacesWaitForTheNextRunsEnd();

private:
    // Builds a server holding writeTree(organizations), starts it and points Settings at it with
    // the read-only user. A failed start is only warned about, so the run under test meets it as a
    // failed connection.
    std::unique_ptr<FtpTestServer> startServer(int organizations);
    // Waits until the thread has finished and its queued signals have arrived.
    bool waitForRun(SynchronizationFTP &sync, int ms = 20000);

    // Scratch database the runs write into; init renews it, so each test starts empty.
    SyncTest::ScratchDatabase m_database;
};

void TestSynchronizationFtp::initTestCase()
{
    // The first load reads the whole store; the thread's own loads keep what the tests set.
    Settings::instance()->load();
    // A period of 60 minutes, against which every interval and due check below is measured.
    Settings::instance()->setTimeSynchronization(60);
}

void TestSynchronizationFtp::init()
{
    m_database.renew();
    Settings *settings = Settings::instance();
    settings->setFtpUse(true);
    // A last run of just now is not due, so a newly built SynchronizationFTP starts no run by
    // itself unless a test moves this time back.
    settings->setLastSynchroDateTime(QDateTime::currentDateTime());
    // Starts each test with the status false; a successful run must set it true, and failure tests
    // set it true first to see it drop.
    settings->setSyncStatus(false);
    // Image mirror and config-file switches off, so a run fetches only the data tree.
    settings->setViewImageEnable(false);
    settings->setConfigFilesEnable(false);
}

std::unique_ptr<FtpTestServer> TestSynchronizationFtp::startServer(int organizations)
{
    auto server = std::make_unique<FtpTestServer>();
    writeTree(*server, organizations);
    if (!server->start())
        qWarning("%s", qPrintable(server->errorString()));
    SyncTest::useServer(server->portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());
    return server;
}

bool TestSynchronizationFtp::waitForRun(SynchronizationFTP &sync, int ms)
{
    QElapsedTimer clock;
    clock.start();
    // Each round runs the event loop for up to 20 ms, so that queued signals from the run's thread
    // arrive, then sleeps 5 ms. The wait gives up with false once ms has passed.
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The thread must have finished and the object must also report ready before the run
        // counts as over.
        if (sync.isFinished() && sync.isReady()) {
            QCoreApplication::processEvents(); // the run's queued signals
            return true;
        }
        QThread::msleep(5);
    }
    return false;
}

void TestSynchronizationFtp::dueRule_data()
{
    QTest::addColumn<QDateTime>("last");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("due");

    // Crossing midnight makes a run due even though only ten minutes of the 60-minute period have
    // passed.
    QTest::newRow("yesterday late, just after midnight") << at(-1, 23, 55) << at(0, 0, 5) << 60 << true;
    QTest::newRow("a week ago") << at(-7, 12, 0) << at(0, 9, 0) << 60 << true;
    QTest::newRow("30 minutes ago") << at(0, 10, 0) << at(0, 10, 30) << 60 << false;
    // Exactly one period gone is not yet due, while one second more is, so the comparison is
    // strict.
    QTest::newRow("exactly one period ago") << at(0, 10, 0) << at(0, 11, 0) << 60 << false;
    QTest::newRow("one period and a second ago") << at(0, 10, 0) << at(0, 11, 0, 1) << 60 << true;
    QTest::newRow("now") << at(0, 10, 0) << at(0, 10, 0) << 60 << false;
    // A last run later than now, whether later today or on a later day, is never due.
    QTest::newRow("later today") << at(0, 18, 0) << at(0, 10, 0) << 60 << false;
    QTest::newRow("a later day") << at(1, 8, 0) << at(0, 10, 0) << 60 << false;
    // An invalid last time means never run, which is always due.
    QTest::newRow("never") << QDateTime() << at(0, 10, 0) << 60 << true;
}

void TestSynchronizationFtp::dueRule()
{
    QFETCH(QDateTime, last);
    QFETCH(QDateTime, now);
    QFETCH(int, period);
    QFETCH(bool, due);
    QCOMPARE(SynchronizationFTP::isDue(last, now, period), due);
}

void TestSynchronizationFtp::timerInterval_data()
{
    QTest::addColumn<QDateTime>("last");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("interval");

    // The interval is what remains of the period, in milliseconds: 60 - 30 = 30 minutes, which is
    // 1,800,000 ms.
    QTest::newRow("30 of 60 minutes gone") << at(0, 10, 0) << at(0, 10, 30) << 60 << 30 * 60000;
    QTest::newRow("just now") << at(0, 10, 0) << at(0, 10, 0) << 60 << 60 * 60000;
    // A last run ten minutes ahead of now adds those ten minutes to the full period, giving 70
    // minutes.
    QTest::newRow("clock set back 10 minutes") << at(0, 10, 10) << at(0, 10, 0) << 60 << 70 * 60000;
    // Two hours gone against a one-hour period gives 0, so the timer fires at once.
    QTest::newRow("overdue") << at(0, 8, 0) << at(0, 10, 0) << 60 << 0;
    // Results too large for an int are clamped to INT_MAX. That covers a last run centuries ahead,
    // and a period of 100000 minutes with nothing elapsed (6,000,000,000 ms, beyond INT_MAX).
    QTest::newRow("far in the future") << QDateTime(QDate(2300, 1, 1), QTime(0, 0)) << at(0, 10, 0) << 60 << INT_MAX;
    QTest::newRow("period beyond the int range") << at(0, 10, 0) << at(0, 10, 0) << 100000 << INT_MAX;
}

void TestSynchronizationFtp::timerInterval()
{
    QFETCH(QDateTime, last);
    QFETCH(QDateTime, now);
    QFETCH(int, period);
    QFETCH(int, interval);
    QCOMPARE(SynchronizationFTP::intervalToNextRun(last, now, period), interval);
}

void TestSynchronizationFtp::constructionWithRecentRunTimesTheNext()
{
    // Some minutes ago, but not before midnight (that would make a run due).
    const QDateTime now = QDateTime::currentDateTime();
    // back is 1800 seconds, or fewer when less time has passed since midnight, so the last run
    // stays on today's date.
    const int back = qMin(1800, now.time().msecsSinceStartOfDay() / 1000);
    Settings::instance()->setLastSynchroDateTime(now.addSecs(-back));

    SynchronizationFTP sync;
    QTest::qWait(50);
    QVERIFY(sync.isReady());
    QVERIFY(!sync.isRunning());
    QVERIFY(sync.periodTimer()->isActive());
    // A coarse timer may fire up to 5 % late.
    const int expected = 60 * 60000 - back * 1000;
    QVERIFY2(sync.periodTimer()->remainingTime() <= expected + expected / 20
                 && sync.periodTimer()->remainingTime() > expected - 5000,
             qPrintable(QString::number(sync.periodTimer()->remainingTime())));

    // After a stop the timer stays off until the next run.
    sync.stop();
    QVERIFY(!sync.periodTimer()->isActive());
    // Neither call rearms the timer while the stop request stands.
    sync.startTimer();
    sync.restartTimer();
    QVERIFY(!sync.periodTimer()->isActive());
}

void TestSynchronizationFtp::constructionWithFtpOffDoesNothing()
{
    Settings::instance()->setFtpUse(false);
    // A last run years back would be due, so only the FTP switch keeps both the timer and the
    // explicit start from running.
    Settings::instance()->setLastSynchroDateTime(QDateTime(QDate(2010, 1, 1), QTime(0, 0)));
    SynchronizationFTP sync;
    QSignalSpy spy(&sync, &SynchronizationFTP::newStateFTP);
    QTest::qWait(100);
    QVERIFY(!sync.periodTimer()->isActive());
    sync.startSynchronization();
    QTest::qWait(50);
    QVERIFY(!sync.isRunning());
    // Not even a failure state is shown when FTP is off.
    QVERIFY(spy.isEmpty());
}

void TestSynchronizationFtp::dueRunStartsFromTheEventLoopAndReportsFailure()
{
    auto server = startServer(1);
    // Overrides the password, so the login is refused and the run ends as a failure.
    SyncTest::useServer(server->portText(), FtpTestServer::readOnlyUser(), QStringLiteral("wrong"));
    const QDateTime before = QDateTime::currentDateTime();
    // One day back lies across midnight, so the run is due as soon as the object is built.
    Settings::instance()->setLastSynchroDateTime(before.addDays(-1));
    // Starts true, so the check below proves that the failed run cleared it.
    Settings::instance()->setSyncStatus(true);

    SynchronizationFTP sync;
    // Not from the constructor: the owner connects first.
    QVERIFY(!sync.isRunning());
    QSignalSpy stateSpy(&sync, &SynchronizationFTP::newStateFTP);
    QSignalSpy finishedSpy(&sync, &SynchronizationFTP::synchroIsFinished);

    QVERIFY(waitForRun(sync));
    // One command starts (0) and ends (1), then the failure outcome (4) follows.
    QCOMPARE(states(stateSpy), QList<int>({ 0, 1, 4 }));
    QCOMPARE(finishedSpy.count(), 1);
    QVERIFY(!Settings::instance()->syncStatus());
    // Even a failed run stores its time as the last synchronisation, and the object keeps the same
    // value.
    QVERIFY(Settings::instance()->lastSynchroDateTime() >= before);
    QCOMPARE(sync.lastSynchronization(), Settings::instance()->lastSynchroDateTime());
    // synchroIsFinished restarted the timer with the full period.
    QVERIFY(sync.periodTimer()->isActive());
    QVERIFY(sync.periodTimer()->remainingTime() > 59 * 60000);
}

void TestSynchronizationFtp::successfulRunLampSequence()
{
    auto server = startServer(1);
    // A data run: the image switches are off (runs with the image mirror: tst_imagesyncrun).
    SynchronizationFTP sync;
    QSignalSpy stateSpy(&sync, &SynchronizationFTP::newStateFTP);
    QSignalSpy entitySpy(&sync, &SynchronizationFTP::newEntityAdd);
    QSignalSpy finishedSpy(&sync, &SynchronizationFTP::synchroIsFinished);

    sync.startSynchronization();
    // isReady drops as soon as the run is started, which is what makes the second start below a
    // no-op.
    QVERIFY(!sync.isReady());
    sync.startSynchronization(); // dropped while a run is under way
    QVERIFY(waitForRun(sync));

    // Every command of the run starts (0) and ends (1) in turn; the outcome comes last, once.
    const QList<int> values = states(stateSpy);
    QVERIFY(values.size() > 2);
    QCOMPARE(values.last(), 5);
    // Even positions must hold 0 and odd ones 1, up to the final 5.
    for (int i = 0; i + 1 < values.size(); ++i)
        QCOMPARE(values.at(i), i % 2);
    QCOMPARE(values.count(5), 1);
    QCOMPARE(finishedSpy.count(), 1);
    QVERIFY(Settings::instance()->syncStatus());

    // One organization and its country give exactly two announcements.
    QCOMPARE(entitySpy.count(), 2);
    // Argument 1 of an announcement carries the EntityInfo, argument 2 the entity type and
    // argument 0 the parent id. The country's parent must therefore equal the organization's id.
    QCOMPARE(entitySpy.at(0).at(1).value<EntityInfo>().name(), QStringLiteral("Org 0"));
    QCOMPARE(entitySpy.at(1).at(2).value<DataBaseConnector::EntityType>(), DataBaseConnector::Country);
    QCOMPARE(entitySpy.at(1).at(0).toString(), entitySpy.at(0).at(1).value<EntityInfo>().id());
}

void TestSynchronizationFtp::stopDuringRunEndsItPromptly()
{
    // Twenty organizations give a run long enough to be stopped partway.
    auto server = startServer(20);
    SynchronizationFTP sync;
    QSignalSpy stateSpy(&sync, &SynchronizationFTP::newStateFTP);
    QSignalSpy finishedSpy(&sync, &SynchronizationFTP::synchroIsFinished);

    // The run waits in its first announcement until this thread has asked it to stop.
    QSemaphore stopped;
    int announced = 0;
    // Queued into this thread: the first announcement requests the stop, and only then releases
    // the run's thread.
    connect(&sync, &SynchronizationFTP::newEntityAdd, this, [&] {
        if (++announced == 1) {
            sync.stop();
            stopped.release();
        }
    });
    std::atomic<int> seen{0};
    // A direct connection runs in the run's own thread, so the first announcement blocks there on
    // the semaphore until the stop has been requested; later calls pass straight through.
    connect(&sync, &SynchronizationFTP::newEntityAdd, &sync, [&] {
        if (seen.fetch_add(1) == 0)
            stopped.acquire();
    }, Qt::DirectConnection);

    sync.startSynchronization();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(waitForRun(sync, 10000));
    // With nineteen organizations still unwalked, the stop must end the run within 5 seconds.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));

    // Only the announcement in progress at the stop was made; the run announced nothing after it.
    QCOMPARE(seen.load(), 1);
    QCOMPARE(states(stateSpy).last(), 4);
    QVERIFY(!states(stateSpy).contains(5));
    // The outcome of the run is decided once and shown once.
    QCOMPARE(outcomeCount(states(stateSpy)), 1);
    // A stopped run emits no synchroIsFinished, so the timer is not restarted and the stop request
    // stays set.
    QCOMPARE(finishedSpy.count(), 0);
    QVERIFY(!Settings::instance()->syncStatus());
    QVERIFY(sync.isReady());
    QVERIFY(sync.isStopRequested());
    QVERIFY(!sync.periodTimer()->isActive());
}

void TestSynchronizationFtp::stopBeforeRunBeginsIsKept()
{
    auto server = startServer(3);
    SynchronizationFTP sync;
    QSignalSpy stateSpy(&sync, &SynchronizationFTP::newStateFTP);
    QSignalSpy entitySpy(&sync, &SynchronizationFTP::newEntityAdd);

    sync.startSynchronization();
    // The stop is requested before the thread has announced anything, and it still holds once the
    // run begins: the run announces nothing and ends as a failure.
    sync.stop();
    // wait blocks on the thread itself; waitForRun then delivers the signals it queued.
    QVERIFY(sync.wait(10000));
    QVERIFY(waitForRun(sync));

    QCOMPARE(entitySpy.count(), 0);
    QCOMPARE(states(stateSpy).last(), 4);
    QVERIFY(!states(stateSpy).contains(5));
    QCOMPARE(outcomeCount(states(stateSpy)), 1);
    QVERIFY(!Settings::instance()->syncStatus());
}

void TestSynchronizationFtp::destructionStopsAndWaits()
{
    auto server = startServer(20);
    const QDateTime before = QDateTime::currentDateTime();
    auto sync = std::make_unique<SynchronizationFTP>();
    int announced = 0;
    connect(sync.get(), &SynchronizationFTP::newEntityAdd, this, [&] { ++announced; });
    sync->startSynchronization();
    // QTRY_VERIFY_WITH_TIMEOUT spins the event loop until the first queued announcement arrives,
    // so the run is known to be partway through the tree.
    QTRY_VERIFY_WITH_TIMEOUT(announced > 0, 10000);

    QElapsedTimer clock;
    clock.start();
    // Destroying the object mid-run must stop the thread and wait for it, all within 5 seconds.
    sync.reset();
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    // The run came to its end: it stored its time.
    QVERIFY(Settings::instance()->lastSynchroDateTime() >= before);
}



void TestSynchronizationFtp::unusableDatabaseFailsTheRun_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("random bytes") << "random";
    QTest::newRow("a real database cut to half its length") << "half";
    QTest::newRow("a read-only folder") << "readonly";
    QTest::newRow("a folder that cannot be made") << "nofolder";
}

// A database that cannot be opened, or that takes nothing the run fetches, makes the run a
// failure like a failed connection; the user's file stays as it was, never replaced.
void TestSynchronizationFtp::unusableDatabaseFailsTheRun()
{
    QFETCH(QString, kind);
    // Every file of this test lives in a temporary directory that is removed when the test ends.
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    TmpfsMount mount;
    QString file = scratch.filePath(QStringLiteral("db/statistics.vsdb"));
    QVERIFY(QDir().mkpath(scratch.filePath(QStringLiteral("db"))));
    if (kind == QLatin1String("readonly") && geteuid() == 0) {
        // Permissions do not stop root: a read-only mount does.
        if (!mount.mount(scratch.filePath(QStringLiteral("ro")), QStringLiteral("4m")))
            QSKIP("mounting a tmpfs was refused");
        // For root the database then lives on the tmpfs mount, which is turned read-only further
        // down.
        file = mount.folder() + QStringLiteral("/statistics.vsdb");
    } else if (kind == QLatin1String("nofolder")) {
        // A plain file stands where the folder plain must be, so the path plain/db can never be
        // created.
        QFile plain(scratch.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        file = scratch.filePath(QStringLiteral("plain/db/statistics.vsdb"));
    }
    Settings::instance()->setDatabaseName(file);

    if (kind == QLatin1String("random")) {
        QByteArray bytes(16384, '\0');
        // Seed 40 gives the same 16 KB of noise on every run of the test.
        QRandomGenerator generator(40);
        for (char &byte : bytes)
            byte = char(generator.bounded(256));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(bytes), qint64(bytes.size()));
    } else if (kind != QLatin1String("nofolder")) {
        // A real database with the program's tables, closed (written back whole).
        { DataManager maker; }
        // No write-ahead log may remain beside the file, or the snapshot below would miss pages
        // held there.
        QVERIFY(!QFile::exists(file + QStringLiteral("-wal")));
        if (kind == QLatin1String("half")) {
            QFile cut(file);
            // The file must be over 8 KB before it is cut, so that its first half still holds a
            // real header and pages.
            QVERIFY(cut.size() > 8192);
            QVERIFY(cut.resize(cut.size() / 2));
        } else if (geteuid() == 0) {
            // Root ignores folder permissions, so the mount itself is made read-only.
            QVERIFY(mount.makeReadOnly());
        } else {
            // The owner may read and enter the folder but not write to it, so no file or journal
            // can be created there.
            QVERIFY(QFile::setPermissions(QFileInfo(file).path(), QFile::ReadOwner | QFile::ExeOwner));
        }
    }
    // Snapshot of the user's file before the run, for comparison once the run has ended.
    const QByteArray before = readAll(file);

    auto server = std::make_unique<FtpTestServer>();
    writeSensorTree(*server);
    QVERIFY2(server->start(), qPrintable(server->errorString()));
    SyncTest::useServer(server->portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());
    // Range 0 means no limit, so the day log is fetched whatever its date.
    Settings::instance()->setDownloadRange(0);
    Settings::instance()->setSyncStatus(true);
    {
        // The inner scope destroys the synchronisation before the file checks below.
        SynchronizationFTP sync;
        QSignalSpy stateSpy(&sync, &SynchronizationFTP::newStateFTP);
        sync.startSynchronization();
        QVERIFY(waitForRun(sync));
        const QList<int> values = states(stateSpy);
        QVERIFY(!values.isEmpty());
        QCOMPARE(values.last(), 4);
        QCOMPARE(outcomeCount(values), 1);
        QVERIFY(!Settings::instance()->syncStatus());
    }

    if (kind == QLatin1String("nofolder")) {
        // The failed run must not have created the folder either.
        QVERIFY(!QFileInfo::exists(scratch.filePath(QStringLiteral("plain/db"))));
    } else if (kind == QLatin1String("half")) {
        // Damaged, but still the user's file: neither replaced by a new one nor cut further.
        QVERIFY(readAll(file).startsWith(QByteArray("SQLite format 3\0", 16)));
        QVERIFY(QFileInfo(file).size() >= before.size());
    } else {
        QCOMPARE(readAll(file), before);
    }
    // Gives write permission back, so QTemporaryDir can remove the folder.
    if (kind == QLatin1String("readonly") && geteuid() != 0)
        QFile::setPermissions(QFileInfo(file).path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A port beyond 65535 would reach the port of its low 16 bits, here the test server's: the
// run connects nowhere, the image mirror included, and fails.
void TestSynchronizationFtp::portOutOfRangeFailsTheRun()
{
    auto server = startServer(1);
    SyncTest::useServer(QString::number(server->port() + 65536), FtpTestServer::readOnlyUser(),
                        FtpTestServer::password());
    QTemporaryDir images;
    QVERIFY(images.isValid());
    // Image mirror switched on with a real folder, so the check also covers the mirror's
    // connection.
    Settings::instance()->setViewImageDir(images.path() + QLatin1Char('/'));
    Settings::instance()->setViewImageEnable(true);
    Settings::instance()->setSyncStatus(true);

    SynchronizationFTP sync;
    QSignalSpy stateSpy(&sync, &SynchronizationFTP::newStateFTP);
    QSignalSpy entitySpy(&sync, &SynchronizationFTP::newEntityAdd);
    sync.startSynchronization();
    QVERIFY(waitForRun(sync));
    // Only the failure, with no command start before it: the port is rejected before any
    // connection is tried.
    QCOMPARE(states(stateSpy), QList<int>({ 4 }));
    QVERIFY(entitySpy.isEmpty());
    QVERIFY(!Settings::instance()->syncStatus());
}

// A server that sends one day log without end: the run in its thread ends, with the failure
// stored and shown; once the server is mended, the next run succeeds and stores the log.
void TestSynchronizationFtp::endlessDayLogFailsTheRunUntilMended()
{
    FloodingFtpServer server;
    const char *const levels[] = { "organization", "country", "region", "city", "object", "subject" };
    QByteArray path;
    for (int level = 0; level < 6; ++level) {
        path += "l" + QByteArray::number(level) + "/";
        server.addFile(path + levels[level], SyncTest::signedFile("Level " + QByteArray::number(level)));
    }
    server.addFile(path + "devices", SyncTest::signedFile("101 Door\n"));
    const QByteArray log = path + "101_" + QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    server.addFile(log, SyncTest::signedFile("10:00 00001 00002\nEOF"));
    // From now on the server sends this log without end until the flood is cleared.
    server.setFlood(log, FloodingFtpServer::EndlessFile);
    QVERIFY(server.start());
    SyncTest::useServer(server.portText(), QStringLiteral("user"), QStringLiteral("pw"));
    Settings::instance()->setSyncStatus(true);

    {
        SynchronizationFTP sync;
        QSignalSpy stateSpy(&sync, &SynchronizationFTP::newStateFTP);
        sync.startSynchronization();
        QVERIFY(waitForRun(sync));
        QCOMPARE(states(stateSpy).last(), 4);
        QCOMPARE(outcomeCount(states(stateSpy)), 1);
        QVERIFY(!Settings::instance()->syncStatus());
        // The server saw the flooding transfer end exactly once, so the run closed it rather than
        // leaving it open.
        QTRY_COMPARE(server.floodsEnded(), 1);
    }

    // With the flood cleared, a new SynchronizationFTP on the same database walks the whole tree.
    server.clearFlood();
    SynchronizationFTP again;
    QSignalSpy stateSpy(&again, &SynchronizationFTP::newStateFTP);
    again.startSynchronization();
    QVERIFY(waitForRun(again));
    QCOMPARE(states(stateSpy).last(), 5);
    QVERIFY(Settings::instance()->syncStatus());
}

// Two endless day logs in the first organization give the server up at the second flood, before
// the other organization is reached. The next run of the same thread leaves them for the end
// of the tree: it stores the other organization's counts before it meets the floods again.
void TestSynchronizationFtp::failedPlacesWaitForTheNextRunsEnd()
{
    FloodingFtpServer server;
    const char *const levels[] = { "organization", "country", "region", "city", "object", "subject" };
    const QDate yesterday = QDate::currentDate().addDays(-1);
    const QByteArray day = yesterday.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    // Organizations a and b each get a chain of five levels, two sensors and a one-line day log
    // for each sensor.
    for (const QByteArray &org : { QByteArray("a"), QByteArray("b") }) {
        QByteArray path = org + "/";
        server.addFile(path + levels[0], SyncTest::signedFile("Org " + org));
        for (int level = 1; level < 6; ++level) {
            path += "l" + QByteArray::number(level) + "/";
            server.addFile(path + levels[level], SyncTest::signedFile("Level " + QByteArray::number(level)));
        }
        server.addFile(path + "devices", SyncTest::signedFile("101 Door\n102 Gate\n"));
        for (const char *sensor : { "101", "102" })
            server.addFile(path + sensor + "_" + day, SyncTest::signedFile("10:00 00001 00002\nEOF"));
    }
    // The wildcard floods the day logs of both sensors under a and of none under b.
    server.setFlood("a/l1/l2/l3/l4/l5/10*_" + day, FloodingFtpServer::EndlessFile);
    QVERIFY(server.start());
    SyncTest::useServer(server.portText(), QStringLiteral("user"), QStringLiteral("pw"));

    SynchronizationFTP sync;
    QSignalSpy stateSpy(&sync, &SynchronizationFTP::newStateFTP);
    sync.startSynchronization();
    QVERIFY(waitForRun(sync));
    QCOMPARE(states(stateSpy).last(), 4);
    // Two floods ended: the run gave up at the second without reaching b, so only organization a
    // is stored.
    QCOMPARE(server.floodsEnded(), 2);
    DataManager reader;
    DataBaseConnector *db = reader.dataBaseConnector();
    QCOMPARE(db->organizations().size(), 1);

    stateSpy.clear();
    // The same object runs again; this time it stores b before reaching a's floods, which end
    // twice more.
    sync.startSynchronization();
    QVERIFY(waitForRun(sync));
    QCOMPARE(states(stateSpy).last(), 4);
    QCOMPARE(server.floodsEnded(), 4);
    QCOMPARE(db->organizations().size(), 2);
    // Follows names down from Org b, looking each level's name up under the id found one level
    // higher.
    QString entrance = db->entityId(DataBaseConnector::Organization, QStringLiteral("Org b"), QString());
    const DataBaseConnector::EntityType types[] = { DataBaseConnector::Country, DataBaseConnector::Region,
                                                    DataBaseConnector::City, DataBaseConnector::MainObject,
                                                    DataBaseConnector::Object };
    for (int level = 1; level < 6; ++level)
        entrance = db->entityId(types[level - 1], QStringLiteral("Level %1").arg(level), entrance);
    QVERIFY(!entrance.isEmpty());
    for (const char *sensor : { "101", "102" }) {
        const QString id = db->entityId(DataBaseConnector::Device, QLatin1String(sensor), entrance);
        QVERIFY(!id.isEmpty());
        // Each sensor's input value for yesterday is 1, as its single log line gives.
        QCOMPARE(db->counterValues(DataBaseConnector::Input, DataBaseConnector::Day, { id },
                                   QDateTime(yesterday, QTime(0, 0)), QDateTime(yesterday, QTime(23, 50)), true),
                 QVector<double>({ 1 }));
    }
}

QTEST_GUILESS_MAIN(TestSynchronizationFtp)
#include "tst_synchronizationftp.moc"

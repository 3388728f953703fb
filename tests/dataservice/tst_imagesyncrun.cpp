#include "deaddataservers.h"
#include "floodingservers.h"
#include "ftptestserver.h"
#include "imagetreefixture.h"
#include "settings.h"
#include "synchronizationftp.h"
#include "synctestutil.h"
#include "tmpfsmount.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>

using ImageTreeTest::signedFile;

namespace {

QList<int> states(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &args : spy)
        values << args.at(0).toInt();
    return values;
}

// Subjects org/cty/reg/town/obj/s<i>, each with one camera and one picture of today (listing
// form), written through `write`.
void writeTree(const std::function<bool(const QString &, const QByteArray &)> &write, int subjects)
{
    const QStringList dirs { "org", "cty", "reg", "town", "obj" };
    QString path;
    for (int i = 0; i < dirs.size(); ++i) {
        path += (i ? "/" : "") + dirs.at(i);
        const QString level = ViewImageTree::structureLevels().at(i);
        QVERIFY(write(path + "/" + level, signedFile(level.toLatin1())));
    }
    const QString picture = QStringLiteral("DN_01_0000_%1_abcde.jpg").arg(QDate::currentDate().toString("ddMMyy"));
    for (int s = 0; s < subjects; ++s) {
        const QString subject = path + QStringLiteral("/s%1").arg(s);
        QVERIFY(write(subject + "/subject", signedFile("Door " + QByteArray::number(s))));
        QVERIFY(write(subject + "/devices", signedFile("0103 cam\n")));
        QVERIFY(write(subject + "/" + picture, "jpeg"));
    }
}

void writeTree(FtpTestServer &server, int subjects)
{
    writeTree([&server](const QString &path, const QByteArray &bytes) { return server.writeFile(path, bytes); },
              subjects);
}

} // namespace

// Synchronisation runs with the image mirror: the lamp states, the outcome and a stop.
class TestImageSyncRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void runWithImagesReportsMirrorStates_data();
    void runWithImagesReportsMirrorStates();
    void stopDuringWalkEndsRun();
    void settingsChangedDuringWalkReachTheMirror();
    void lostSessionIsNoSuccess_data();
    void lostSessionIsNoSuccess();
    void unwritableMirrorIsNoSuccess();
    void deadDataConnectionsAreNoSuccess_data();
    void deadDataConnectionsAreNoSuccess();
    void failedPicturesWaitForTheNextRunsEnd();

private:
    // `prepare` adds the server's faults before it starts.
    std::unique_ptr<FtpTestServer> startServer(int subjects,
                                               const std::function<void(FtpTestServer &)> &prepare = {});
    bool waitForRun(SynchronizationFTP &sync, int ms = 60000);

    SyncTest::ScratchDatabase m_database;
    QTemporaryDir m_images;
    int m_roots = 0;
};

void TestImageSyncRun::initTestCase()
{
    QVERIFY(m_images.isValid());
    Settings::instance()->load();
    Settings::instance()->setTimeSynchronization(60);
}

void TestImageSyncRun::init()
{
    m_database.renew();
    ImageTreeTest::clearRegister();
    Settings *settings = Settings::instance();
    settings->setFtpUse(true);
    settings->setLastSynchroDateTime(QDateTime::currentDateTime());
    settings->setSyncStatus(false);
    settings->setViewImageEnable(true);
    settings->setConfigFilesEnable(false);
    settings->setDownloadRange(1);
    const QString root = m_images.filePath(QStringLiteral("run%1/").arg(++m_roots));
    QVERIFY(QDir().mkpath(root));
    settings->setViewImageDir(root);
}

std::unique_ptr<FtpTestServer> TestImageSyncRun::startServer(int subjects,
                                                              const std::function<void(FtpTestServer &)> &prepare)
{
    auto server = std::make_unique<FtpTestServer>();
    writeTree(*server, subjects);
    if (prepare)
        prepare(*server);
    if (!server->start())
        qWarning("%s", qPrintable(server->errorString()));
    SyncTest::useServer(server->portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());
    return server;
}

bool TestImageSyncRun::waitForRun(SynchronizationFTP &sync, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (sync.isFinished() && sync.isReady()) {
            QCoreApplication::processEvents();
            return true;
        }
        QThread::msleep(5);
    }
    return false;
}

void TestImageSyncRun::runWithImagesReportsMirrorStates_data()
{
    QTest::addColumn<bool>("ownWords");
    QTest::newRow("missing files worded \"File not found\"") << false;
    // "550 No such file or directory.": the cameras have no schedule file.
    QTest::newRow("missing files in pyftpdlib's own words") << true;
}

void TestImageSyncRun::runWithImagesReportsMirrorStates()
{
    QFETCH(bool, ownWords);
    auto server = startServer(2, [ownWords](FtpTestServer &s) {
        if (ownWords)
            s.useOwnWording();
    });
    SynchronizationFTP sync;
    QSignalSpy stateSpy(&sync, &SynchronizationFTP::newStateFTP);
    QSignalSpy pathSpy(&sync, &SynchronizationFTP::sendPath);
    QSignalSpy finishedSpy(&sync, &SynchronizationFTP::synchroIsFinished);

    sync.startSynchronization();
    QVERIFY(waitForRun(sync));

    // The data run's commands (0, 1), then the mirror's (2, 3), then the outcome, once.
    const QList<int> values = states(stateSpy);
    QCOMPARE(values.last(), 5);
    QCOMPARE(values.count(5), 1);
    QVERIFY(!values.contains(4));
    const int firstImageState = values.indexOf(2);
    QVERIFY(firstImageState > 0);
    for (int i = 0; i < firstImageState; ++i)
        QVERIFY(values.at(i) == 0 || values.at(i) == 1);
    for (int i = firstImageState; i + 1 < values.size(); ++i)
        QVERIFY(values.at(i) == 2 || values.at(i) == 3);
    QVERIFY(values.contains(3));
    QCOMPARE(finishedSpy.count(), 1);
    QVERIFY(Settings::instance()->syncStatus());

    QCOMPARE(pathSpy.count(), 2);
    QCOMPARE(pathSpy.at(0).at(0).toString(), QString("organization \\ country \\ region \\ city \\ object \\ Door 0"));
    QCOMPARE(Settings::instance()->dirList().size(), 2);
    QCOMPARE(Settings::instance()->pathList().size(), 2);
}

void TestImageSyncRun::stopDuringWalkEndsRun()
{
    auto server = startServer(12);
    SynchronizationFTP sync;
    QSignalSpy stateSpy(&sync, &SynchronizationFTP::newStateFTP);
    QSignalSpy finishedSpy(&sync, &SynchronizationFTP::synchroIsFinished);

    // The walk waits in its first registration until this thread has asked the run to stop.
    // (The queued receiver comes first: it is posted before the direct one blocks.)
    QSemaphore stopped;
    int announced = 0;
    connect(&sync, &SynchronizationFTP::sendPath, this, [&] {
        if (++announced == 1) {
            sync.stop();
            stopped.release();
        }
    });
    std::atomic<int> registered { 0 };
    connect(&sync, &SynchronizationFTP::sendPath, &sync, [&] {
        if (registered.fetch_add(1) == 0)
            stopped.acquire();
    }, Qt::DirectConnection);

    sync.startSynchronization();
    QVERIFY(waitForRun(sync));

    QCOMPARE(registered.load(), 1);
    QCOMPARE(states(stateSpy).last(), 4);
    QVERIFY(!states(stateSpy).contains(5));
    QCOMPARE(finishedSpy.count(), 0);
    QVERIFY(!Settings::instance()->syncStatus());
    QCOMPARE(Settings::instance()->dirList().size(), 1);
    QVERIFY(sync.isStopRequested());
}

void TestImageSyncRun::settingsChangedDuringWalkReachTheMirror()
{
    auto server = startServer(6);
    SynchronizationFTP sync;
    QSignalSpy stateSpy(&sync, &SynchronizationFTP::newStateFTP);

    // While the walk waits in its first registration, the images are switched off and the
    // run is told so; the mirror takes the change at its next wait.
    QSemaphore changed;
    int announced = 0;
    connect(&sync, &SynchronizationFTP::sendPath, this, [&] {
        if (++announced == 1) {
            Settings::instance()->setViewImageEnable(false);
            sync.setSettings();
            changed.release();
        }
    });
    std::atomic<int> registered { 0 };
    connect(&sync, &SynchronizationFTP::sendPath, &sync, [&] {
        if (registered.fetch_add(1) == 0)
            changed.acquire();
    }, Qt::DirectConnection);

    sync.startSynchronization();
    QVERIFY(waitForRun(sync));

    QCOMPARE(registered.load(), 1);
    QCOMPARE(states(stateSpy).last(), 5);
    // The later subjects are mirrored as directories without pictures.
    const QString object = Settings::instance()->viewImageDir() + "org/cty/reg/town/obj/";
    QCOMPARE(QDir(object + "s0").entryList({ "*.jpg" }, QDir::Files).size(), 1);
    QVERIFY(QFileInfo(object + "s5").isDir());
    QVERIFY(QDir(object + "s5").entryList({ "*.jpg" }, QDir::Files).isEmpty());
}

void TestImageSyncRun::lostSessionIsNoSuccess_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("drops");
    QTest::addColumn<int>("outcome");
    // The first listing is the data walk's, of the root; the pictures are the mirror's.
    QTest::newRow("data walk, root listing") << "LIST" << "*" << 1 << 4;
    QTest::newRow("mirror, a picture once") << "RETR" << "DN_*" << 1 << 5;
    QTest::newRow("mirror, a picture twice") << "RETR" << "DN_*" << 2 << 4;
}

// The server drops the session once or twice: the run goes on with a new login and mirrors
// both subjects, or it ends as failed; never a success with part of the tree unwalked.
void TestImageSyncRun::lostSessionIsNoSuccess()
{
    QFETCH(QString, verb);
    QFETCH(QString, pattern);
    QFETCH(int, drops);
    QFETCH(int, outcome);
    auto server = startServer(2, [&](FtpTestServer &s) {
        for (int i = 0; i < drops; ++i)
            s.addDroppedCommand(verb, pattern);
    });
    SynchronizationFTP sync;
    QSignalSpy stateSpy(&sync, &SynchronizationFTP::newStateFTP);
    sync.startSynchronization();
    QVERIFY(waitForRun(sync));

    QCOMPARE(states(stateSpy).last(), outcome);
    QCOMPARE(Settings::instance()->syncStatus(), outcome == 5);
    if (outcome == 5)
        QCOMPARE(Settings::instance()->dirList().size(), 2);
}

// The image folder is read-only: no picture can be stored, so the run is no success.
void TestImageSyncRun::unwritableMirrorIsNoSuccess()
{
    auto server = startServer(2);
    TmpfsMount disk;
    const QString root = Settings::instance()->viewImageDir();
    if (TmpfsMount::mayMount()) {
        // Permissions do not stop root: a read-only mount does.
        if (!disk.mount(root, "256k") || !disk.makeReadOnly())
            QSKIP("mounting a read-only tmpfs was refused");
    } else {
        QVERIFY(QFile::setPermissions(root, QFile::ReadOwner | QFile::ExeOwner));
    }
    SynchronizationFTP sync;
    QSignalSpy stateSpy(&sync, &SynchronizationFTP::newStateFTP);
    sync.startSynchronization();
    QVERIFY(waitForRun(sync));
    if (!TmpfsMount::mayMount())
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(states(stateSpy).last(), 4);
    QVERIFY(!states(stateSpy).contains(5));
    QVERIFY(!Settings::instance()->syncStatus());
    QVERIFY(Settings::instance()->dirList().isEmpty());
}

void TestImageSyncRun::deadDataConnectionsAreNoSuccess_data()
{
    QTest::addColumn<DeadDataFtpServer::Fault>("fault");
    QTest::addColumn<QList<QByteArray>>("verbs");
    QTest::newRow("nothing listens at the passive port") << DeadDataFtpServer::NothingListens << QList<QByteArray>();
    QTest::newRow("listings dropped") << DeadDataFtpServer::DroppedData << QList<QByteArray>({ "LIST" });
    QTest::newRow("pictures dropped") << DeadDataFtpServer::DroppedData << QList<QByteArray>({ "RETR" });
}

// The control connection answers, the data connections fail: the run ends as failed, and the
// next run, once they work, mirrors the pictures and succeeds.
void TestImageSyncRun::deadDataConnectionsAreNoSuccess()
{
    QFETCH(DeadDataFtpServer::Fault, fault);
    QFETCH(QList<QByteArray>, verbs);
    DeadDataFtpServer server(fault);
    server.setFaultScope(verbs, QStringLiteral("DN_*"));
    writeTree([&server](const QString &path, const QByteArray &bytes) {
        server.addFile(path, bytes);
        return true;
    }, 2);
    QVERIFY(server.start());
    SyncTest::useServer(server.portText(), QStringLiteral("user"), QStringLiteral("password"));

    SynchronizationFTP sync;
    QSignalSpy stateSpy(&sync, &SynchronizationFTP::newStateFTP);
    sync.startSynchronization();
    QVERIFY(waitForRun(sync));
    QCOMPARE(states(stateSpy).last(), 4);
    QVERIFY(!states(stateSpy).contains(5));
    QVERIFY(!Settings::instance()->syncStatus());
    QVERIFY(Settings::instance()->dirList().isEmpty());

    server.setFault(DeadDataFtpServer::Working);
    stateSpy.clear();
    sync.startSynchronization();
    QVERIFY(waitForRun(sync));
    QCOMPARE(states(stateSpy).last(), 5);
    QVERIFY(Settings::instance()->syncStatus());
    QCOMPARE(Settings::instance()->dirList().size(), 2);
}

// Two pictures of the first organization that the server sends without end give the mirror up
// at the second, before the other organization is reached. The next run of the same thread
// leaves them for the end of the tree: it mirrors the other organization's picture first.
void TestImageSyncRun::failedPicturesWaitForTheNextRunsEnd()
{
    FloodingFtpServer server;
    const QStringList dirs { "cty", "reg", "town", "obj" };
    const QString day = QDate::currentDate().toString("ddMMyy");
    for (const QString &org : { QStringLiteral("a"), QStringLiteral("b") }) {
        QString path = org;
        server.addFile((path + "/organization").toLatin1(), signedFile("organization"));
        for (int i = 0; i < dirs.size(); ++i) {
            path += "/" + dirs.at(i);
            const QString level = ViewImageTree::structureLevels().at(i + 1);
            server.addFile((path + "/" + level).toLatin1(), signedFile(level.toLatin1()));
        }
        path += "/s0";
        server.addFile((path + "/subject").toLatin1(), signedFile(("Door " + org).toLatin1()));
        server.addFile((path + "/devices").toLatin1(), signedFile("0103 cam\n"));
        for (const char *time : { "0000", "0010" })
            server.addFile((path + QStringLiteral("/DN_01_%1_%2_abcde.jpg").arg(QLatin1String(time), day)).toLatin1(), "jpeg");
    }
    server.setFlood("a/cty/reg/town/obj/s0/DN_*", FloodingFtpServer::EndlessFile);
    QVERIFY(server.start());
    SyncTest::useServer(server.portText(), QStringLiteral("user"), QStringLiteral("pw"));

    SynchronizationFTP sync;
    QSignalSpy stateSpy(&sync, &SynchronizationFTP::newStateFTP);
    sync.startSynchronization();
    QVERIFY(waitForRun(sync));
    QCOMPARE(states(stateSpy).last(), 4);
    QCOMPARE(server.floodsEnded(), 2);
    QVERIFY(Settings::instance()->dirList().isEmpty());

    stateSpy.clear();
    sync.startSynchronization();
    QVERIFY(waitForRun(sync));
    QCOMPARE(states(stateSpy).last(), 4);
    QCOMPARE(server.floodsEnded(), 4);
    const QString subject = Settings::instance()->viewImageDir() + QStringLiteral("b/cty/reg/town/obj/s0");
    QCOMPARE(Settings::instance()->dirList(), QStringList { ViewImageTree::registerForm(subject) });
    QCOMPARE(QDir(subject).entryList({ "*.jpg" }).size(), 2);
}

QTEST_GUILESS_MAIN(TestImageSyncRun)
#include "tst_imagesyncrun.moc"

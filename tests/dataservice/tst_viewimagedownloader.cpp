#include "deaddataservers.h"
#include "fakeftpservers.h"
#include "floodingservers.h"
#include "ftpclient.h"
#include "ftptestserver.h"
#include "imagetreefixture.h"
#include "settings.h"
#include "synctestutil.h"
#include "testenv.h"
#include "tmpfsmount.h"
#include "textcodec.h"
#include "viewimagedownloader.h"
#include "viewimagerestore.h"

#include <QDirIterator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <thread>

#include <time.h>
#include <unistd.h>

using namespace ImageTreeTest;

namespace {

const QDate kToday(2016, 9, 22);
const QDateTime kNow(kToday, QTime(11, 10));
const QStringList kDirs { "org", "cty", "reg", "town", "obj", "subj" };

QList<int> states(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &args : spy)
        values << args.at(0).toInt();
    return values;
}

QString scheduledName(const char *type, const QDate &day, int hour, int minute, const QString &camera = "01")
{
    return QStringLiteral("%1_%2_%3_%4%5.jpg")
        .arg(QLatin1String(type), camera, day.toString("yyMMdd"))
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'));
}

// The 27-character listing form: hhmm at 6, ddMMyy at 11.
QString listingName(const char *type, const QDate &day, int hour, int minute, const QString &camera = "01")
{
    return QStringLiteral("%1_%2_%3%4_%5_abcde.jpg")
        .arg(QLatin1String(type), camera)
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(day.toString("ddMMyy"));
}

QStringList jpgFiles(const QString &dir)
{
    return QDir(dir).entryList({ "*.jpg" }, QDir::Files, QDir::Name);
}

QByteArray schedule(const QByteArray &body)
{
    return signedFile("Entrance\t" + body);
}

// The wait of the tests with slow folders, and the silence of such a folder: somewhat longer,
// and short enough for the new login after it to be answered within a wait.
constexpr int kSlowWait = 1500;
constexpr int kSlowListing = 2400;

// The last names of the registered directories, in the order they were registered.
QStringList registeredFolders()
{
    QStringList names;
    for (const QString &dir : Settings::instance()->dirList())
        names << QDir::fromNativeSeparators(dir).section(QLatin1Char('/'), -1);
    return names;
}

void setZone(const char *zone)
{
    qputenv("TZ", zone);
    tzset();
}

} // namespace

class TestViewImageDownloader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rangeStart_data();
    void rangeStart();
    void parameters();

    void scheduledCamera_data();
    void scheduledCamera();
    void rejectedScheduleFallsBackToListing_data();
    void rejectedScheduleFallsBackToListing();
    void listingOfTheWholeRange();
    void listingFilter();
    void logFilesInOrder();
    void camerasWithAndWithoutSchedule();

    void exceptionSubjectUntouched_data();
    void exceptionSubjectUntouched();
    void missingLevelNameFileDropsDirectory();
    void presentPicturesAreSkipped();
    void emptyServerFileRemovesLocalFile();
    void missingKeptFileKeepsLocalCopy();
    void tenthFileMakesProgressPause();

    void unsafeNamesStayInsideRoot();
    void nameWithZeroByteIsRefused();
    void unwritableMirrorFailsWalk_data();
    void unwritableMirrorFailsWalk();
    void cutPictureIsFetchedAgain_data();
    void cutPictureIsFetchedAgain();
    void oversizedPictureFailsTheWalk_data();
    void oversizedPictureFailsTheWalk();
    void floodingServerEndsTheWalk();
    void missingFilesFailNoWalk_data();
    void missingFilesFailNoWalk();
    void pictureThatKeepsArrivingIsWhole();
    void tricklingPictureIsEnded();
    void lostSessionIsResumed_data();
    void lostSessionIsResumed();
    void failedLoginOrServerEndsWalkFalse_data();
    void failedLoginOrServerEndsWalkFalse();
    void otherLoginRefusalIsNotFatal();
    void refusedListingIsNotFatal();
    void emptyServerIsSuccess();
    void silentServerEndsWalkAfterFourTimeouts();
    void deadDataConnectionsFailTheWalk_data();
    void deadDataConnectionsFailTheWalk();
    void failedPicturesFailTheWalk_data();
    void failedPicturesFailTheWalk();
    void emptyWorkingDirectoryIsSuccess();
    void abortBeforeWalkIsKept();
    void abortedWaitEmitsOnlyTwo();
    void clientErrorTextBeforeAnyFailure();
    void oddNamesAreMirroredWhole_data();
    void oddNamesAreMirroredWhole();
    void listingCutShortFailsTheWalk();
    void linkedSubjectIsMirrored();
    void foldersBearTheServersNames_data();
    void foldersBearTheServersNames();
    void refusalsByListedSizeKeepNothingElseOut();
    void refusedListedPictureFailsTheWalk_data();
    void refusedListedPictureFailsTheWalk();
    void slowFoldersAreTriedAfterTheRest_data();
    void slowFoldersAreTriedAfterTheRest();
    void slowServerEverywhereKeepsTheBound();
    void failedPlacesComeLastAndClear();
    void stoppedWalkFailsNoPlace();
    void stalledScheduleLeavesTheSubjectForLast_data();
    void stalledScheduleLeavesTheSubjectForLast();
    void foldersSlowToEnterAreTriedLast();
    void failedListingKeepsTheList_data();
    void failedListingKeepsTheList();
    void stopDuringRetryKeepsThePlace();
    void olderMirrorIsTakenOver_data();
    void olderMirrorIsTakenOver();
    void siblingReadingAlikeMovesNothing_data();
    void siblingReadingAlikeMovesNothing();
    void bothEarlierMirrorsUseTheReadableFolder_data();
    void bothEarlierMirrorsUseTheReadableFolder();
    void namesDifferingInCaseAreTwoRows_data();
    void namesDifferingInCaseAreTwoRows();
    void ownerRecordHoldsOnlyFoldersThatExist();
    void ownersSurviveAMovedImageFolder_data();
    void ownersSurviveAMovedImageFolder();
    void accentedNamesInBothEncodingsKeepTheirFolders_data();
    void accentedNamesInBothEncodingsKeepTheirFolders();
    void recordedFolderOfAGoneNameStaysItsOwn();
    void runStoppedAfterARenameKeepsTheOwner();

private:
    // `prepare` adds the server's faults before it starts.
    std::unique_ptr<FtpTestServer> startServer(const std::function<void(FtpTestServer &)> &prepare = {});
    // Writes org<tag>/.../subj with level name files and a devices file; returns the path.
    QString serverSubject(FtpTestServer &server, const QString &tag, const QByteArray &devices = "0103 cam\n");
    // The same on a server whose data connections fail; points the settings at it.
    QString serverSubject(DeadDataFtpServer &server, const QString &tag);
    static QString serverSubject(const std::function<bool(const QString &, const QByteArray &)> &write,
                                 const QString &tag, const QByteArray &devices);
    // One subject per name below org<org>/cty/reg/town/obj, each with a camera without a
    // schedule and the pictures `pictures` (found by listing); returns their paths.
    static QStringList listedSubjects(FtpTestServer &server, const QString &org, const QStringList &subjects,
                                      const QStringList &pictures);
    // A subject below the organization folder named by the bytes `org`, its level name files
    // telling it by `tag`, with the cameras of `devices`; returns its path as the server's bytes.
    static QByteArray bytesSubject(FtpTestServer &server, const QByteArray &org, int tag,
                                   const QByteArray &devices = "0103 cam\n");
    // The same written by `write` (path from the organization folder, content).
    static QByteArray bytesSubject(const std::function<bool(const QByteArray &, const QByteArray &)> &write,
                                   const QByteArray &org, int tag, const QByteArray &devices);
    // The same subject as an earlier run mirrored it below the image root, the organization
    // folder named `org`; returns its path below the root.
    QString mirroredSubject(const QString &org, int tag, const QByteArray &devices) const;
    std::unique_ptr<ViewImageDownloader> downloader(int rangeCode = 1);
    QString root() const { return m_root; }
    // Every picture below the image root, by its path below it.
    QStringList allPictures() const;

    QTemporaryDir m_dir;
    QString m_root;
    int m_roots = 0;
    QByteArray m_zone;
};

void TestViewImageDownloader::initTestCase()
{
    QVERIFY(m_dir.isValid());
    Settings::instance()->load();
    m_zone = qgetenv("TZ");
}

void TestViewImageDownloader::init()
{
    clearRegister();
    m_root = m_dir.filePath(QStringLiteral("images%1/").arg(++m_roots));
    QVERIFY(QDir().mkpath(m_root));
    Settings *settings = Settings::instance();
    settings->setViewImageDir(m_root);
    settings->setViewImageEnable(true);
    settings->setConfigFilesEnable(false);
    settings->setDownloadRange(1);
}

void TestViewImageDownloader::cleanup()
{
    setZone(m_zone.isEmpty() ? "UTC" : m_zone.constData());
}

std::unique_ptr<FtpTestServer> TestViewImageDownloader::startServer(const std::function<void(FtpTestServer &)> &prepare)
{
    auto server = std::make_unique<FtpTestServer>();
    if (prepare)
        prepare(*server);
    if (!server->start())
        qWarning("%s", qPrintable(server->errorString()));
    Settings *settings = Settings::instance();
    settings->setFtpHost(server->host());
    settings->setFtpPort(server->portText());
    settings->setFtpLogin(FtpTestServer::readOnlyUser());
    settings->setFtpPassword(FtpTestServer::password());
    return server;
}

QString TestViewImageDownloader::serverSubject(FtpTestServer &server, const QString &tag, const QByteArray &devices)
{
    return serverSubject([&server](const QString &path, const QByteArray &bytes) { return server.writeFile(path, bytes); },
                         tag, devices);
}

QString TestViewImageDownloader::serverSubject(DeadDataFtpServer &server, const QString &tag)
{
    Settings *settings = Settings::instance();
    settings->setFtpHost("127.0.0.1");
    settings->setFtpPort(server.portText());
    return serverSubject([&server](const QString &path, const QByteArray &bytes) {
        server.addFile(path, bytes);
        return true;
    }, tag, "0103 cam\n");
}

QString TestViewImageDownloader::serverSubject(const std::function<bool(const QString &, const QByteArray &)> &write,
                                               const QString &tag, const QByteArray &devices)
{
    QString path;
    for (int i = 0; i < kDirs.size(); ++i) {
        path += (i ? "/" : "") + kDirs.at(i) + (i == 0 ? tag : QString());
        const QString level = ViewImageTree::structureLevels().at(i);
        if (!write(path + "/" + level, signedFile(level.toUpper().toLatin1() + tag.toLatin1())))
            return QString();
    }
    if (!devices.isNull() && !write(path + "/devices", signedFile(devices)))
        return QString();
    return path;
}

QByteArray TestViewImageDownloader::bytesSubject(FtpTestServer &server, const QByteArray &org, int tag,
                                                 const QByteArray &devices)
{
    return bytesSubject([&server](const QByteArray &path, const QByteArray &bytes) { return server.writeFile(path, bytes); },
                        org, tag, devices);
}

QByteArray TestViewImageDownloader::bytesSubject(const std::function<bool(const QByteArray &, const QByteArray &)> &write,
                                                 const QByteArray &org, int tag, const QByteArray &devices)
{
    QByteArray path = org;
    for (int level = 0; level < kDirs.size(); ++level) {
        if (level)
            path += '/' + kDirs.at(level).toLatin1();
        const QString levelName = ViewImageTree::structureLevels().at(level);
        if (!write(path + '/' + levelName.toLatin1(), signedFile(levelName.toLatin1() + QByteArray::number(tag))))
            return QByteArray();
    }
    return write(path + "/devices", signedFile(devices)) ? path : QByteArray();
}

QString TestViewImageDownloader::mirroredSubject(const QString &org, int tag, const QByteArray &devices) const
{
    const QString root = m_root;
    return QString::fromUtf8(bytesSubject([&root](const QByteArray &path, const QByteArray &bytes) {
        return writeRaw(root + QString::fromUtf8(path), bytes);
    }, org.toUtf8(), tag, devices));
}

QStringList TestViewImageDownloader::listedSubjects(FtpTestServer &server, const QString &org,
                                                    const QStringList &subjects, const QStringList &pictures)
{
    QString base;
    for (int i = 0; i + 1 < kDirs.size(); ++i) {
        base += (i ? "/" : "") + kDirs.at(i) + (i == 0 ? org : QString());
        const QString level = ViewImageTree::structureLevels().at(i);
        if (!server.writeFile(base + "/" + level, signedFile(level.toUpper().toLatin1() + org.toLatin1())))
            return QStringList();
    }
    QStringList paths;
    for (const QString &subject : subjects) {
        const QString path = base + "/" + subject;
        if (!server.writeFile(path + "/subject", signedFile("SUBJECT " + subject.toLatin1()))
            || !server.writeFile(path + "/devices", signedFile("0103 cam\n")))
            return QStringList();
        for (const QString &name : pictures) {
            if (!server.writeFile(path + "/" + name, subject.toLatin1() + " " + name.toLatin1()))
                return QStringList();
        }
        paths << path;
    }
    return paths;
}

std::unique_ptr<ViewImageDownloader> TestViewImageDownloader::downloader(int rangeCode)
{
    Settings::instance()->setDownloadRange(rangeCode);
    auto d = std::make_unique<ViewImageDownloader>();
    d->setTimeout(10000);
    d->setClock([] { return kNow; });
    d->setParameters();
    return d;
}

QStringList TestViewImageDownloader::allPictures() const
{
    QStringList found;
    QDirIterator pictures(m_root, { "*.jpg" }, QDir::Files, QDirIterator::Subdirectories);
    while (pictures.hasNext())
        found << pictures.next().mid(m_root.size());
    found.sort();
    return found;
}

void TestViewImageDownloader::rangeStart_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<int>("code");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("start");

    for (const char *zone : { "UTC", "America/Asuncion" }) {
        const auto row = [zone](const char *tag, int code, QDate today, QDate start) {
            QTest::addRow("%s %s", zone, tag) << QByteArray(zone) << code << today << start;
        };
        for (int code : { 13, 0, 14, -1 })
            row(qPrintable(QStringLiteral("code %1").arg(code)), code, kToday, QDate(2015, 1, 1));
        row("code 1", 1, kToday, QDate(2016, 9, 21));
        row("code 2", 2, kToday, QDate(2016, 9, 19));
        row("code 4", 4, kToday, QDate(2016, 9, 8));
        row("code 7", 7, kToday, QDate(2016, 3, 22));
        row("code 12 floor", 12, QDate(2019, 6, 30), QDate(2015, 1, 1));
        row("code 12", 12, QDate(2021, 3, 1), QDate(2016, 3, 1));
        row("code 8 no floor", 8, QDate(2015, 6, 1), QDate(2014, 6, 1));
        row("code 5 month end", 5, QDate(2016, 3, 31), QDate(2016, 2, 29));
        // Asuncion's clocks jump from 00:00 to 01:00 on this day.
        row("code 1 after clock change", 1, QDate(2016, 10, 3), QDate(2016, 10, 2));
    }
}

void TestViewImageDownloader::rangeStart()
{
    QFETCH(QByteArray, zone);
    QFETCH(int, code);
    QFETCH(QDate, today);
    setZone(zone.constData());
    const QDateTime start = ViewImageDownloader::downloadRangeStart(code, today);
    QTEST(start.date(), "start");
    if (zone == "UTC")
        QCOMPARE(start.time(), QTime(0, 0));
}

void TestViewImageDownloader::parameters()
{
    Settings *settings = Settings::instance();
    settings->setFtpHost("example.invalid");
    for (const auto &port : { std::make_pair(QString("2121"), 2121), std::make_pair(QString(), 0),
                              std::make_pair(QString("21x"), 0) }) {
        settings->setFtpPort(port.first);
        ViewImageDownloader d;
        QCOMPARE(d.port(), port.second);
        QCOMPARE(d.host(), QString("example.invalid"));
        QCOMPARE(d.viewImageDir(), m_root);
    }

    // The range ends when setParameters runs; a second call moves both ends.
    settings->setDownloadRange(3);
    ViewImageDownloader d;
    QDateTime now = kNow;
    d.setClock([&now] { return now; });
    d.setParameters();
    QCOMPARE(d.beginDateTime(), QDateTime(QDate(2016, 9, 15), QTime(0, 0)));
    QCOMPARE(d.endDateTime(), kNow);
    now = kNow.addDays(2);
    d.setParameters();
    QCOMPARE(d.beginDateTime(), QDateTime(QDate(2016, 9, 17), QTime(0, 0)));
    QCOMPARE(d.endDateTime(), now);

    // Called from another thread, the reload happens in the downloader's thread.
    settings->setViewImageEnable(false);
    std::thread other([&d] { d.setParameters(); });
    other.join();
    QVERIFY(d.viewImageEnable());
    QCoreApplication::processEvents();
    QVERIFY(!d.viewImageEnable());
}

void TestViewImageDownloader::scheduledCamera_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("expected");

    const QDate y = kToday.addDays(-1);
    const QDate t = kToday;
    QStringList both;
    for (const auto &moment : { std::make_pair(y, QTime(10, 0)), std::make_pair(y, QTime(10, 30)),
                                std::make_pair(y, QTime(11, 0)), std::make_pair(y, QTime(11, 30)),
                                std::make_pair(t, QTime(10, 0)), std::make_pair(t, QTime(10, 30)),
                                std::make_pair(t, QTime(11, 0)) }) {
        both << scheduledName("DN", moment.first, moment.second.hour(), moment.second.minute())
             << scheduledName("TD", moment.first, moment.second.hour(), moment.second.minute());
    }
    // Every row in UTC and in a zone whose clocks jump at midnight; the last one on the day
    // of the jump (2016-10-02 00:00 does not exist in Asuncion).
    for (const char *zone : { "UTC", "America/Asuncion" }) {
        const auto row = [zone](const char *tag) -> QTestData & {
            return QTest::addRow("%s %s", zone, tag) << QByteArray(zone);
        };
        row("10:00-11:30 every 30") << kNow << QByteArray("videocount\t1000\t1130\t11\t30\t") << both;

        row("begin 09:10 rounds to 10:00")
            << kNow << QByteArray("videocount\t0910\t1230\t10\t60\t")
            << QStringList { scheduledName("DN", y, 10, 0), scheduledName("DN", y, 11, 0), scheduledName("DN", y, 12, 0),
                             scheduledName("DN", t, 10, 0), scheduledName("DN", t, 11, 0) };

        row("22:00-02:00 over midnight")
            << QDateTime(t, QTime(23, 0)) << QByteArray("videocount\t2200\t0200\t01\t120\t")
            << QStringList { scheduledName("TD", y, 22, 0), scheduledName("TD", t, 0, 0), scheduledName("TD", t, 2, 0),
                             scheduledName("TD", t, 22, 0) };

        QStringList wrapped;
        for (const QDate &day : { y, t }) {
            for (int h = 0; h <= 20; h += 4)
                wrapped << scheduledName("DN", day, h, 0);
        }
        row("begin wraps to 00:00")
            << QDateTime(t, QTime(23, 59)) << QByteArray("videocount\t2010\t2330\t10\t240\t") << wrapped;
        const QDate jump(2016, 10, 2);
        row("over midnight on the day of the jump")
            << QDateTime(jump, QTime(23, 0)) << QByteArray("videocount\t2200\t0200\t01\t120\t")
            << QStringList { scheduledName("TD", jump.addDays(-1), 22, 0), scheduledName("TD", jump, 0, 0),
                             scheduledName("TD", jump, 2, 0), scheduledName("TD", jump, 22, 0) };
    }
}

void TestViewImageDownloader::scheduledCamera()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, now);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, expected);
    expected.sort();
    setZone(zone.constData());

    auto server = startServer();
    const QString subject = serverSubject(*server, "1", "0103 cam\n");
    QVERIFY(server->writeFile(subject + "/vdevice_01", schedule(body)));
    // Pictures at every quarter hour of both days; only the scheduled ones may arrive.
    for (const QDate &day : { now.date().addDays(-1), now.date() }) {
        for (int minute = 0; minute < 24 * 60; minute += 15) {
            for (const char *type : { "DN", "TD" })
                QVERIFY(server->writeFile(subject + "/" + scheduledName(type, day, minute / 60, minute % 60), "jpeg"));
        }
    }

    Settings::instance()->setDownloadRange(1);
    ViewImageDownloader d;
    d.setClock([now] { return now; });
    d.setParameters();
    QSignalSpy paths(&d, &ViewImageDownloader::sendPath);
    QVERIFY(d.downloadStructures());
    QCOMPARE(jpgFiles(m_root + subject), expected);
    QCOMPARE(d.schedule().cameraNumber, QString("01"));
    QCOMPARE(paths.count(), 1);
    QCOMPARE(paths.at(0).at(0).toString(), QString("ORGANIZATION1 \\ COUNTRY1 \\ REGION1 \\ CITY1 \\ OBJECT1 \\ SUBJECT1"));
    QCOMPARE(Settings::instance()->dirList(), QStringList { QDir::toNativeSeparators(m_root + subject) });
    // Level name files, devices and schedule are in the mirror as the server has them.
    QCOMPARE(readRaw(m_root + subject + "/vdevice_01"), schedule(body));
    QCOMPARE(readRaw(m_root + kDirs.at(0) + "1/organization"), server->readFile(kDirs.at(0) + "1/organization"));
}

void TestViewImageDownloader::rejectedScheduleFallsBackToListing_data()
{
    QTest::addColumn<QByteArray>("vdevice");
    QTest::newRow("no schedule file") << QByteArray();
    QTest::newRow("kind in other case") << schedule("Videocount\t1000\t1130\t11\t30\t");
    QTest::newRow("flags off") << schedule("videocount\t1000\t1130\t00\t30\t");
    QTest::newRow("period 15") << schedule("videocount\t1000\t1130\t11\t15\t");
    QTest::newRow("two hours") << schedule("videocount\t1000\t1200\t11\t30\t");
    QTest::newRow("end in five characters") << schedule("videocount\t1000\t11300\t11\t30\t");
}

void TestViewImageDownloader::rejectedScheduleFallsBackToListing()
{
    QFETCH(QByteArray, vdevice);
    auto server = startServer();
    const QString subject = serverSubject(*server, "1");
    if (!vdevice.isNull())
        QVERIFY(server->writeFile(subject + "/vdevice_01", vdevice));
    const QDate y = kToday.addDays(-1);
    const QStringList due { listingName("DN", y, 0, 0), listingName("TD", kToday, 10, 15),
                            listingName("DN", kToday, 11, 10) };
    const QStringList notDue { listingName("DN", y.addDays(-1), 23, 59), listingName("DN", kToday, 11, 11),
                               "DN_01_xxxx_xxxxxx_abcde.jpg", "DN_01_1000_220916_abcde.JPG" };
    for (const QString &name : due + notDue)
        QVERIFY(server->writeFile(subject + "/" + name, "jpeg"));

    auto d = downloader(1);
    QVERIFY(d->downloadStructures());
    QStringList expected = due;
    expected.sort();
    QCOMPARE(jpgFiles(m_root + subject), expected);
    QCOMPARE(Settings::instance()->dirList().size(), 1);
}

void TestViewImageDownloader::listingOfTheWholeRange()
{
    auto server = startServer();
    const QString first = serverSubject(*server, "1");
    const QString second = serverSubject(*server, "2");
    for (const QString &name : { listingName("DN", QDate(2010, 1, 1), 10, 0), QString("DN_01_xxxx_xxxxxx_abcde.jpg") })
        QVERIFY(server->writeFile(first + "/" + name, "jpeg"));
    QVERIFY(server->writeFile(second + "/TD_ABC.jpg", "v1"));
    auto d = downloader(13);
    QVERIFY(d->downloadStructures());
    QCOMPARE(jpgFiles(m_root + first), QStringList({ "DN_01_1000_010110_abcde.jpg", "DN_01_xxxx_xxxxxx_abcde.jpg" }));
    // A name of neither length is fetched, marks nothing and is fetched again next time.
    QCOMPARE(readRaw(m_root + second + "/TD_ABC.jpg"), QByteArray("v1"));
    QCOMPARE(Settings::instance()->dirList(), QStringList { QDir::toNativeSeparators(m_root + first) });
    QVERIFY(server->writeFile(second + "/TD_ABC.jpg", "v2"));
    auto again = downloader(13);
    QVERIFY(again->downloadStructures());
    QCOMPARE(readRaw(m_root + second + "/TD_ABC.jpg"), QByteArray("v2"));
    QCOMPARE(Settings::instance()->dirList().size(), 1);
}

void TestViewImageDownloader::listingFilter()
{
    auto server = startServer();
    for (const char *name : { "d/DN_05_160921_1200.jpg", "d/TD_05_160921_1200.jpg", "d/dn_05_160921_1200.jpg",
                              "d/DN_05_160921_1200.JPG", "d/vdevice_05" })
        QVERIFY(server->writeFile(name, "x"));
    QVERIFY(server->makeDir("d/DN_dir.jpg"));
    QVERIFY(server->makeDir("d/sub"));
    auto d = downloader();
    QVERIFY(d->connectToServer());
    d->setListDirectories(false);
    QStringList images = d->listDirectory("d");
    images.sort();
    QCOMPARE(images, QStringList({ "DN_05_160921_1200.jpg", "TD_05_160921_1200.jpg" }));
    d->setListDirectories(true);
    QStringList dirs = d->listDirectory("d");
    dirs.sort();
    QCOMPARE(dirs, QStringList({ "DN_dir.jpg", "sub" }));
}

void TestViewImageDownloader::logFilesInOrder()
{
    ScriptedFtpServer server;
    QVERIFY(server.start());
    server.setFile("log");
    Settings *settings = Settings::instance();
    settings->setFtpHost("127.0.0.1");
    settings->setFtpPort(server.portText());
    settings->setConfigFilesEnable(true);
    QVERIFY(writeRaw(m_root + "s/devices", signedFile("0103 a\n0205 b\n")));

    auto d = downloader(2); // three days back: four days of logs
    QVERIFY(d->readDevicesFile(m_root + "s/devices"));
    QVERIFY(d->connectToServer());
    QVERIFY(d->downloadLogFiles("s"));
    QStringList retrieved;
    for (const QByteArray &line : server.commands()) {
        if (line.startsWith("RETR "))
            retrieved << QString::fromLatin1(line.mid(5).trimmed());
    }
    QCOMPARE(retrieved, QStringList({ "s/device_01", "s/0103_2016-09-19", "s/0103_2016-09-20", "s/0103_2016-09-21",
                                      "s/0103_2016-09-22", "s/device_02", "s/0205_2016-09-19", "s/0205_2016-09-20",
                                      "s/0205_2016-09-21", "s/0205_2016-09-22" }));
    QCOMPARE(readRaw(m_root + "s/0205_2016-09-22"), QByteArray("log"));
}

void TestViewImageDownloader::camerasWithAndWithoutSchedule()
{
    auto server = startServer();
    Settings::instance()->setConfigFilesEnable(true);
    // Camera 01 without schedule, 02 with one: the listing serves both, 02's schedule is never
    // fetched. Another subject the other way round: 01 scheduled, 02 listed.
    const QString first = serverSubject(*server, "1", "0101 a\n0202 b\n");
    const QString second = serverSubject(*server, "2", "0101 a\n0202 b\n");
    const QByteArray plan = schedule("videocount\t1000\t1130\t10\t30\t");
    QVERIFY(server->writeFile(first + "/vdevice_02", plan));
    QVERIFY(server->writeFile(second + "/vdevice_01", plan));
    const QString listed = listingName("TD", kToday, 9, 0).replace(3, 2, "02");
    for (const QString &subject : { first, second }) {
        QVERIFY(server->writeFile(subject + "/" + listed, "jpeg"));
        QVERIFY(server->writeFile(subject + "/" + scheduledName("DN", kToday, 10, 30), "jpeg"));
        QVERIFY(server->writeFile(subject + "/0101_2016-09-22", "log"));
        QVERIFY(server->writeFile(subject + "/device_02", "log"));
    }
    auto d = downloader(1);
    QVERIFY(d->downloadStructures());
    QVERIFY(!QFile::exists(m_root + first + "/vdevice_02"));
    QCOMPARE(jpgFiles(m_root + first), QStringList({ listed }));
    QCOMPARE(jpgFiles(m_root + second), QStringList({ scheduledName("DN", kToday, 10, 30), listed }));
    for (const QString &subject : { first, second }) {
        QCOMPARE(readRaw(m_root + subject + "/0101_2016-09-22"), QByteArray("log"));
        QCOMPARE(readRaw(m_root + subject + "/device_02"), QByteArray("log"));
    }
    QCOMPARE(Settings::instance()->dirList().size(), 2);
}

void TestViewImageDownloader::exceptionSubjectUntouched_data()
{
    QTest::addColumn<QByteArray>("tag");   // in the organizations' names as the server has them
    QTest::addColumn<QString>("readTag");  // the same as the local folders read
    QTest::newRow("ASCII") << QByteArray("x") << QString("x");
    QTest::newRow("UTF-8") << QByteArray("Вход") << QString::fromUtf8("Вход");
    QTest::newRow("windows-1251") << TextCodec::toCp1251(QString::fromUtf8("Вход")) << QString::fromUtf8("Вход");
}

// The exception list holds local folders: a subject is skipped by its folder as its name reads.
void TestViewImageDownloader::exceptionSubjectUntouched()
{
    QFETCH(QByteArray, tag);
    QFETCH(QString, readTag);
    auto server = startServer();
    const auto write = [&server](const QString &path, const QByteArray &bytes) {
        return server->writeFile(path.toLatin1(), bytes);
    };
    const QString skipped = serverSubject(write, QString::fromLatin1(tag + "1"), "0103 cam\n");
    const QString walked = serverSubject(write, QString::fromLatin1(tag + "2"), "0103 cam\n");
    for (const QString &subject : { skipped, walked })
        QVERIFY(write(subject + "/" + listingName("DN", kToday, 9, 0), "jpeg"));
    const QString localSkipped = QString(skipped).replace(QString::fromLatin1(tag), readTag);
    const QString localWalked = QString(walked).replace(QString::fromLatin1(tag), readTag);
    Settings::instance()->setExceptionDirList({ QDir::toNativeSeparators(m_root + localSkipped) });
    auto d = downloader(1);
    QVERIFY(d->downloadStructures());
    Settings::instance()->setExceptionDirList(QStringList(QString()));
    QVERIFY(!QFileInfo::exists(m_root + localSkipped));
    QVERIFY(QFileInfo(m_root + localSkipped.section(QLatin1Char('/'), 0, -2)).isDir());   // its object is mirrored
    QCOMPARE(jpgFiles(m_root + localWalked).size(), 1);
    QDirIterator pictures(m_root, { "*.jpg" }, QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    for (; pictures.hasNext(); pictures.next())
        ++count;
    QCOMPARE(count, 1);
}

void TestViewImageDownloader::missingLevelNameFileDropsDirectory()
{
    auto server = startServer();
    QVERIFY(server->makeDir("lonely/cty"));
    auto d = downloader(1);
    QVERIFY(d->downloadStructures());
    // The only organization is dropped; the image root stays.
    QVERIFY(QFileInfo(m_root).isDir());
    QVERIFY(!QFileInfo::exists(m_root + "lonely"));

    const QString subject = serverSubject(*server, "1");
    QVERIFY(server->writeFile(subject + "/" + listingName("DN", kToday, 9, 0), "jpeg"));
    QVERIFY(server->makeDir("org1/other/reg"));   // a country without its level name file
    auto again = downloader(1);
    QVERIFY(again->downloadStructures());
    QVERIFY(!QFileInfo::exists(m_root + "lonely"));
    QVERIFY(!QFileInfo::exists(m_root + "org1/other"));
    QVERIFY(QFileInfo::exists(m_root + "org1/organization"));
    QCOMPARE(jpgFiles(m_root + subject).size(), 1);
}

void TestViewImageDownloader::presentPicturesAreSkipped()
{
    auto server = startServer();
    const QString subject = serverSubject(*server, "1");
    const QString kept = listingName("DN", kToday, 9, 0);
    const QString empty = listingName("TD", kToday, 9, 0);
    QVERIFY(server->writeFile(subject + "/" + kept, "server"));
    QVERIFY(server->writeFile(subject + "/" + empty, "server"));
    QVERIFY(writeRaw(m_root + subject + "/" + kept, "local"));
    QVERIFY(writeRaw(m_root + subject + "/" + empty, QByteArray()));
    auto d = downloader(1);
    QVERIFY(d->downloadStructures());
    QCOMPARE(readRaw(m_root + subject + "/" + kept), QByteArray("local"));
    QCOMPARE(readRaw(m_root + subject + "/" + empty), QByteArray("server"));
    QVERIFY(d->imagesPresent());
}

void TestViewImageDownloader::emptyServerFileRemovesLocalFile()
{
    auto server = startServer();
    QVERIFY(server->writeFile("s/0103_2016-09-22", QByteArray()));
    QVERIFY(writeRaw(m_root + "s/0103_2016-09-22", "old log"));
    auto d = downloader(1);
    QVERIFY(d->connectToServer());
    QVERIFY(d->downloadFile("s", "0103_2016-09-22"));
    QVERIFY(!QFileInfo::exists(m_root + "s/0103_2016-09-22"));
}

void TestViewImageDownloader::missingKeptFileKeepsLocalCopy()
{
    auto server = startServer();
    QVERIFY(server->makeDir("s"));
    QVERIFY(writeRaw(m_root + "s/devices", "old devices"));
    auto d = downloader(1);
    QVERIFY(d->connectToServer());
    // "File not found": a failure for a kept name, none for a picture or a daily log.
    QVERIFY(!d->downloadFile("s", "devices"));
    QVERIFY(d->fileNotFound());
    QVERIFY(!d->isError());
    QCOMPARE(readRaw(m_root + "s/devices"), QByteArray("old devices"));
    QVERIFY(d->downloadFile("s", scheduledName("DN", kToday, 10, 0)));
    QVERIFY(d->downloadFile("s", "0103_2016-09-22"));
    QVERIFY(!QFileInfo::exists(m_root + "s/0103_2016-09-22"));
    QVERIFY(!d->isAborted());

    // A local file that cannot be written: the transfer fails, the old file stays.
    QVERIFY(server->writeFile("s/devices", "new devices"));
    QVERIFY(QFile::setPermissions(m_root + "s", QFile::ReadOwner | QFile::ExeOwner));
    const bool written = d->downloadFile("s", "devices");
    QFile::setPermissions(m_root + "s", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (::geteuid() != 0) {   // the superuser writes anyway
        QVERIFY(!written);
        QVERIFY(d->isError());
        QCOMPARE(readRaw(m_root + "s/devices"), QByteArray("old devices"));
    }
}

void TestViewImageDownloader::tenthFileMakesProgressPause()
{
    auto server = startServer();
    QVERIFY(server->makeDir("s"));
    auto d = downloader(1);
    QVERIFY(d->connectToServer());
    QSignalSpy spy(d.get(), &ViewImageDownloader::stateFTP);
    for (int i = 0; i < 10; ++i)
        QVERIFY(d->downloadFile("s", QStringLiteral("0103_2016-09-%1").arg(i + 10)));
    // Ten waits (2, 3) and the pause's own 3 after the tenth.
    QList<int> expected;
    for (int i = 0; i < 10; ++i)
        expected << 2 << 3;
    expected << 3;
    QCOMPARE(states(spy), expected);
    // Present pictures count as well, without any command.
    spy.clear();
    QVERIFY(QDir().mkpath(m_root + "p"));
    for (int i = 0; i < 10; ++i) {
        const QString name = scheduledName("DN", kToday, 10, i);
        QVERIFY(writeRaw(m_root + "p/" + name, "x"));
        QVERIFY(d->downloadFile("p", name));
    }
    QCOMPARE(states(spy), QList<int>({ 3 }));
}

void TestViewImageDownloader::unsafeNamesStayInsideRoot()
{
    // The walk on a scripted server whose every listing offers "..", a picture name with a
    // path in it and one plain directory, and whose every file is a devices file with a
    // camera called "..".
    ScriptedFtpServer server;
    QVERIFY(server.start());
    server.setListing("drwxr-xr-x 1 ftp ftp 0 Sep 22 10:00 ..\r\n"
                      "-rw-r--r-- 1 ftp ftp 4 Sep 22 10:00 DN_/../../evil.jpg\r\n"
                      "drwxr-xr-x 1 ftp ftp 0 Sep 22 10:00 a\r\n");
    server.setFile(signedFile("../x cam\n"));
    Settings *settings = Settings::instance();
    settings->setFtpHost("127.0.0.1");
    settings->setFtpPort(server.portText());
    settings->setConfigFilesEnable(true);
    const QString outside = QDir(m_root + "..").absolutePath();
    const QStringList before = QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    auto d = downloader(1);
    QVERIFY(d->downloadStructures());
    QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(QFileInfo::exists(m_root + "a/a/a/a/a/a/devices"));
    QVERIFY(d->deviceList().isEmpty());
    for (const QByteArray &line : server.commands())
        QVERIFY2(!line.contains("evil") && !line.contains("/../") && !line.contains("vdevice_.."), line.constData());

    // In image mode the listing drops the picture name with a path in it.
    ScriptedFtpServer images;
    QVERIFY(images.start());
    images.setListing("-rw-r--r-- 1 ftp ftp 4 Sep 22 10:00 DN_/../../evil.jpg\r\n"
                      "-rw-r--r-- 1 ftp ftp 4 Sep 22 10:00 DN_01_160922_1000.jpg\r\n");
    settings->setFtpPort(images.portText());
    auto lister = downloader(1);
    QVERIFY(lister->connectToServer());
    lister->setListDirectories(false);
    QCOMPARE(lister->listDirectory("a"), QStringList { "DN_01_160922_1000.jpg" });
    QVERIFY(!d->makeLocalDir(".."));
    QVERIFY(!d->removeLocalDir("a/../.."));
    QVERIFY(!d->downloadFile("..", "organization"));
}

void TestViewImageDownloader::nameWithZeroByteIsRefused()
{
    // Cut at its zero byte, the name would be "a", a directory the server never offered.
    ScriptedFtpServer server;
    server.setListing(QByteArray("drwxr-xr-x 1 ftp ftp 0 Sep 22 10:00 a\0b\r\n", 41));
    QVERIFY(server.start());
    Settings *settings = Settings::instance();
    settings->setFtpHost("127.0.0.1");
    settings->setFtpPort(server.portText());
    auto d = downloader(1);
    QVERIFY(d->downloadStructures());
    for (const QByteArray &line : server.commands())
        QVERIFY2(!line.startsWith("RETR") && !line.startsWith("LIST "), line.constData());
    QVERIFY(QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void TestViewImageDownloader::unwritableMirrorFailsWalk_data()
{
    QTest::addColumn<int>("room");   // KiB left free on a full disk; -1: a read-only folder
    QTest::newRow("full disk, room for a few pictures") << 96;
    QTest::newRow("full disk, no room for a level name file") << 0;
    QTest::newRow("read-only folder") << -1;
}

// The mirror cannot store all it fetches: the walk fails, what is in the mirror is whole and
// nothing half written is left; the next walk with room fetches what is missing.
void TestViewImageDownloader::unwritableMirrorFailsWalk()
{
    QFETCH(int, room);
    const bool readOnly = room < 0;
    if (!readOnly && !TmpfsMount::mayMount())
        QSKIP("a small full file system needs a tmpfs, which only root may mount");

    auto server = startServer();
    const QString subject = serverSubject(*server, "1");
    QStringList pictures;
    for (int hour = 8; hour < 24; ++hour) {
        const QString name = listingName("DN", kToday.addDays(-1), hour, 0);
        QVERIFY(server->writeFile(subject + "/" + name, QByteArray(16 * 1024, char('a' + pictures.size()))));
        pictures << name;
    }

    TmpfsMount disk;
    const QString folder = m_dir.filePath(QStringLiteral("disk%1").arg(m_roots));
    const QString filler = folder + "/filler";
    if (TmpfsMount::mayMount()) {
        if (!disk.mount(folder, "1m"))
            QSKIP("mounting a tmpfs was refused");
    } else {
        QVERIFY(QDir().mkpath(folder));
    }
    const QString imageRoot = folder + "/images/";
    QVERIFY(QDir().mkpath(imageRoot));
    Settings::instance()->setViewImageDir(imageRoot);
    if (readOnly) {
        if (TmpfsMount::mayMount())
            QVERIFY(disk.makeReadOnly());
        else
            QVERIFY(QFile::setPermissions(imageRoot, QFile::ReadOwner | QFile::ExeOwner));
    } else {
        TmpfsMount::fillUp(filler);
        QFile fill(filler);
        QVERIFY(fill.resize(qMax<qint64>(0, fill.size() - room * 1024)));
    }

    auto d = downloader(1);
    QVERIFY(!d->downloadStructures());
    QVERIFY(d->storeFailures() > 0);
    const QStringList stored = jpgFiles(imageRoot + subject);
    QVERIFY2(stored.size() < pictures.size(), qPrintable(stored.join(' ')));
    if (room <= 0)
        QVERIFY(stored.isEmpty());
    for (const QString &name : stored)
        QCOMPARE(readRaw(imageRoot + subject + "/" + name), server->readFile(subject + "/" + name));
    QDirIterator all(imageRoot, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QFileInfo file(all.next());
        QVERIFY2(file.size() > 0 && (ViewImageTree::structureLevels().contains(file.fileName())
                                     || file.fileName() == "devices"
                                     || pictures.contains(file.fileName())),
                 qPrintable(file.filePath()));
    }

    // Room again: everything arrives.
    if (readOnly) {
        if (TmpfsMount::mayMount())
            disk.unmount();
        else
            QVERIFY(QFile::setPermissions(imageRoot, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QDir().mkpath(imageRoot));
    } else {
        QVERIFY(QFile::remove(filler));
    }
    auto again = downloader(1);
    QVERIFY(again->downloadStructures());
    QCOMPARE(again->storeFailures(), 0);
    QCOMPARE(jpgFiles(imageRoot + subject), pictures);
    for (const QString &name : pictures)
        QCOMPARE(readRaw(imageRoot + subject + "/" + name), server->readFile(subject + "/" + name));
    QCOMPARE(Settings::instance()->dirList(), QStringList { QDir::toNativeSeparators(imageRoot + subject) });
}

void TestViewImageDownloader::cutPictureIsFetchedAgain_data()
{
    QTest::addColumn<bool>("reset");
    QTest::newRow("reset, then 226") << true;
    QTest::newRow("closed early, then 226") << false;
}

// Half a listed picture followed by "226 Transfer complete": nothing lands under the picture's
// name and the walk fails, so the next run fetches it whole.
void TestViewImageDownloader::cutPictureIsFetchedAgain()
{
    QFETCH(bool, reset);
    QByteArray picture;
    for (int i = 0; i < 10246; ++i)
        picture.append(static_cast<char>(i * 31));
    const QString name = listingName("DN", kToday, 10, 0);
    auto server = startServer([&](FtpTestServer &s) { s.addCutTransfer(name, 5123, reset); });
    const QString subject = serverSubject(*server, "1");
    QVERIFY(server->writeFile(subject + "/" + name, picture));

    auto d = downloader(1);
    QVERIFY(!d->downloadStructures());
    QCOMPARE(d->transferFailures(), 1);
    QVERIFY(!d->isAborted());
    QCOMPARE(QDir(m_root + subject).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({ "devices", "subject" }));
    QVERIFY(Settings::instance()->dirList().isEmpty());

    auto again = downloader(1);
    QVERIFY(again->downloadStructures());
    QCOMPARE(readRaw(m_root + subject + "/" + name), picture);
}

void TestViewImageDownloader::lostSessionIsResumed_data()
{
    QTest::addColumn<int>("drops");
    QTest::addColumn<bool>("result");
    QTest::newRow("dropped once: logs in again and goes on") << 1 << true;
    QTest::newRow("dropped again at once: the walk fails") << 2 << false;
}

// The server drops the session in the middle of the first organization's picture; the second
// organization is walked on a new login, or the walk reports its failure.
void TestViewImageDownloader::lostSessionIsResumed()
{
    QFETCH(int, drops);
    QFETCH(bool, result);
    const QString first = listingName("DN", kToday, 10, 0);
    const QString second = listingName("DN", kToday, 10, 30);
    auto server = startServer([&](FtpTestServer &s) {
        for (int i = 0; i < drops; ++i)
            s.addDroppedCommand("RETR", first);
    });
    const QString one = serverSubject(*server, "1");
    const QString two = serverSubject(*server, "2");
    QVERIFY(server->writeFile(one + "/" + first, "first picture"));
    QVERIFY(server->writeFile(two + "/" + second, "second picture"));

    auto d = downloader(1);
    QCOMPARE(d->downloadStructures(), result);
    QCOMPARE(d->connectionCount(), 2); // a second login, and no third one
    if (result) {
        QCOMPARE(readRaw(m_root + one + "/" + first), QByteArray("first picture"));
        QCOMPARE(readRaw(m_root + two + "/" + second), QByteArray("second picture"));
    } else {
        QVERIFY(d->isAborted());
        QVERIFY(!QFileInfo::exists(m_root + one + "/" + first));
        QVERIFY(!d->reachedWholeTree());
        QCOMPARE(d->placesToRetry(), QStringList({ one + "/" + first }));
        // The next walk fetches the picture after the rest of the tree, the server sending it now.
        QVERIFY(d->downloadStructures());
        QCOMPARE(readRaw(m_root + one + "/" + first), QByteArray("first picture"));
        QCOMPARE(readRaw(m_root + two + "/" + second), QByteArray("second picture"));
        QVERIFY(d->placesToRetry().isEmpty());
    }
}

void TestViewImageDownloader::failedLoginOrServerEndsWalkFalse_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("wrong password") << "password";
    QTest::newRow("unreachable server") << "closed port";
    // Cut to 16 bits it would be the server's own port.
    QTest::newRow("port past the range") << "port past the range";
}

void TestViewImageDownloader::failedLoginOrServerEndsWalkFalse()
{
    QFETCH(QString, failure);
    auto server = startServer();
    serverSubject(*server, "1");
    if (failure == "password")
        Settings::instance()->setFtpPassword("wrong");
    else if (failure == "closed port")
        Settings::instance()->setFtpPort(QString::number(TestEnv::closedPort()));
    else
        Settings::instance()->setFtpPort(QString::number(server->portText().toInt() + 65536));
    auto d = downloader(1);
    QVERIFY(!d->downloadStructures());
    QVERIFY(d->isAborted());
    QVERIFY(!QFileInfo::exists(m_root + "org1"));
}

void TestViewImageDownloader::otherLoginRefusalIsNotFatal()
{
    ScriptedFtpServer server;
    QVERIFY(server.start());
    server.setReply("PASS", "530 Not today.\r\n");
    Settings *settings = Settings::instance();
    settings->setFtpHost("127.0.0.1");
    settings->setFtpPort(server.portText());
    auto d = downloader(1);
    QVERIFY(!d->connectToServer());
    QVERIFY(!d->isAborted());
}

void TestViewImageDownloader::refusedListingIsNotFatal()
{
    ScriptedFtpServer server;
    QVERIFY(server.start());
    Settings *settings = Settings::instance();
    settings->setFtpHost("127.0.0.1");
    settings->setFtpPort(server.portText());
    auto d = downloader(1);
    QVERIFY(d->connectToServer());
    server.setReply("LIST", "550 Permission denied.\r\n");
    d->setListDirectories(true);
    QVERIFY(d->listDirectory("x").isEmpty());
    QVERIFY(!d->isAborted());
    QVERIFY(!d->isError());
    server.setReply("LIST", "425 Can't open data connection for transfer of \"/x\"\r\n");
    QVERIFY(d->listDirectory("x").isEmpty());
    QVERIFY(d->isAborted());
}

void TestViewImageDownloader::emptyServerIsSuccess()
{
    auto server = startServer();
    auto d = downloader(1);
    QVERIFY(d->downloadStructures());
    QVERIFY(Settings::instance()->dirList().isEmpty());
}

void TestViewImageDownloader::silentServerEndsWalkAfterFourTimeouts()
{
    SilentTcpServer server;
    QVERIFY(server.start());
    Settings *settings = Settings::instance();
    settings->setFtpHost("127.0.0.1");
    settings->setFtpPort(server.portText());
    auto d = downloader(1);
    d->setTimeout(150);
    QSignalSpy spy(d.get(), &ViewImageDownloader::stateFTP);
    QVERIFY(!d->downloadStructures());
    QVERIFY(d->isAborted());
    QCOMPARE(d->reconnectCount(), 0);
    QCOMPARE(d->connectionCount(), 4);
    QCOMPARE(server.connectionCount(), 4);
    QCOMPARE(states(spy), QList<int>({ 2, 2, 2, 2 }));
}

void TestViewImageDownloader::deadDataConnectionsFailTheWalk_data()
{
    QTest::addColumn<DeadDataFtpServer::Fault>("fault");
    QTest::addColumn<int>("timeouts");
    QTest::addColumn<bool>("aborted");
    // A listing that never ends costs one time-out; the rest of the tree (none) is walked.
    QTest::newRow("accepted and silent") << DeadDataFtpServer::SilentData << 1 << false;
    // The data connection that cannot be opened ends the walk at once.
    QTest::newRow("nothing listens at the passive port") << DeadDataFtpServer::NothingListens << 0 << true;
    QTest::newRow("dropped") << DeadDataFtpServer::DroppedData << 0 << false;
}

// The control connection answers, no listing comes through: the walk fails, and once the
// data connections work the next walk fetches the pictures and succeeds.
void TestViewImageDownloader::deadDataConnectionsFailTheWalk()
{
    QFETCH(DeadDataFtpServer::Fault, fault);
    QFETCH(int, timeouts);
    QFETCH(bool, aborted);
    DeadDataFtpServer server(fault);
    QVERIFY(server.start());
    const QString subject = serverSubject(server, "1");
    const QString picture = listingName("DN", kToday, 10, 0);
    server.addFile(subject + "/" + picture, "jpeg");

    auto d = downloader(1);
    d->setTimeout(200);
    QVERIFY(!d->downloadStructures());
    QCOMPARE(d->isAborted(), aborted);
    QCOMPARE(d->connectionCount(), 1 + timeouts); // every time-out logs in again
    QCOMPARE(server.commandCount("LIST"), fault == DeadDataFtpServer::NothingListens ? 0 : 1);
    QCOMPARE(server.commandCount("RETR"), 0);
    QVERIFY(!QFileInfo::exists(m_root + "org1"));

    server.setFault(DeadDataFtpServer::Working);
    auto again = downloader(1);
    QVERIFY(again->downloadStructures());
    QCOMPARE(again->transferFailures(), 0);
    QCOMPARE(readRaw(m_root + subject + "/" + picture), QByteArray("jpeg"));
}

void TestViewImageDownloader::failedPicturesFailTheWalk_data()
{
    QTest::addColumn<DeadDataFtpServer::Fault>("fault");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("tried");
    QTest::addColumn<int>("connections");
    QTest::addColumn<bool>("aborted");
    // Each silent picture waits out its time-out and logs in again; the fourth time-out of
    // the walk ends it, however many pictures remain.
    QTest::newRow("silent, 3 pictures") << DeadDataFtpServer::SilentData << 3 << 3 << 4 << false;
    QTest::newRow("silent, 6 pictures") << DeadDataFtpServer::SilentData << 6 << 4 << 4 << true;
    QTest::newRow("silent, 30 pictures") << DeadDataFtpServer::SilentData << 30 << 4 << 4 << true;
    // A dropped picture fails at once, without a time-out.
    QTest::newRow("dropped, 6 pictures") << DeadDataFtpServer::DroppedData << 6 << 6 << 1 << false;
}

// Listings work, the pictures' data connections do not: no picture counts as fetched, none is
// kept in part, and the walk fails; the next walk against a working server fetches them.
void TestViewImageDownloader::failedPicturesFailTheWalk()
{
    QFETCH(DeadDataFtpServer::Fault, fault);
    QFETCH(int, pictures);
    QFETCH(int, tried);
    QFETCH(int, connections);
    QFETCH(bool, aborted);
    DeadDataFtpServer server(fault);
    server.setFaultScope({ "RETR" }, "*.jpg");
    QVERIFY(server.start());
    const QString subject = serverSubject(server, "1");
    QStringList names;
    for (int i = 0; i < pictures; ++i) {
        names << listingName("DN", kToday, i / 60, i % 60);
        server.addFile(subject + "/" + names.last(), "jpeg" + QByteArray::number(i));
    }

    auto d = downloader(1);
    d->setTimeout(200);
    QVERIFY(!d->downloadStructures());
    QCOMPARE(d->isAborted(), aborted);
    QCOMPARE(server.spoiledTransfers(), tried);
    QCOMPARE(d->connectionCount(), connections);
    QCOMPARE(d->transferFailures(), aborted ? tried - 1 : tried);
    QVERIFY(jpgFiles(m_root + subject).isEmpty());
    QVERIFY(Settings::instance()->dirList().isEmpty());
    // Every picture tried failed, the one at the bound too.
    QStringList failed;
    for (int i = 0; i < tried; ++i)
        failed << subject + "/" + names.at(i);
    QCOMPARE(d->placesToRetry(), failed);

    server.setFault(DeadDataFtpServer::Working);
    auto again = downloader(1);
    again->setPlacesToRetry(d->placesToRetry());
    QVERIFY(again->downloadStructures());
    QVERIFY(again->placesToRetry().isEmpty());
    names.sort();
    QCOMPARE(jpgFiles(m_root + subject), names);
    QCOMPARE(readRaw(m_root + subject + "/" + names.first()), QByteArray("jpeg0"));
}

// A login directory without organizations that lists fine is a walk without work.
void TestViewImageDownloader::emptyWorkingDirectoryIsSuccess()
{
    DeadDataFtpServer server(DeadDataFtpServer::Working);
    QVERIFY(server.start());
    Settings::instance()->setFtpHost("127.0.0.1");
    Settings::instance()->setFtpPort(server.portText());
    auto d = downloader(1);
    QVERIFY(d->downloadStructures());
    QCOMPARE(d->transferFailures(), 0);
    QCOMPARE(server.commandCount("LIST"), 1);
}

void TestViewImageDownloader::abortBeforeWalkIsKept()
{
    auto server = startServer();
    serverSubject(*server, "1");
    auto d = downloader(1);
    d->abortAll();
    d->abortAll();   // a second request changes nothing
    QVERIFY(!d->downloadStructures());
    QVERIFY(!QFileInfo::exists(m_root + "org1"));
    // Still kept for a second walk of the same downloader.
    QVERIFY(!d->downloadStructures());
}

void TestViewImageDownloader::abortedWaitEmitsOnlyTwo()
{
    auto d = downloader(1);
    QSignalSpy spy(d.get(), &ViewImageDownloader::stateFTP);
    d->abortAll();
    QVERIFY(!d->waitForDone());
    QCOMPARE(states(spy), QList<int>({ 2 }));
}

void TestViewImageDownloader::clientErrorTextBeforeAnyFailure()
{
    // The walk treats a failure report without a text of its own as fatal: the client's text
    // is "Unknown error" until one of its commands fails.
    auto server = startServer();
    FtpClient client;
    QCOMPARE(client.errorString(), QString("Unknown error"));
    QSignalSpy done(&client, &FtpClient::done);
    client.connectToHost(server->host(), server->port());
    client.login(FtpTestServer::readOnlyUser(), FtpTestServer::password());
    QVERIFY(done.wait(10000));
    QCOMPARE(done.at(0).at(0).toBool(), false);
    QCOMPARE(client.errorString(), QString("Unknown error"));
    client.get("missing");
    QVERIFY(done.wait(10000));
    QCOMPARE(client.errorString(), QString("Downloading file failed:\nFile not found."));
}

void TestViewImageDownloader::oversizedPictureFailsTheWalk_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("owed"); // the server never answers the transfer that was ended
    QTest::newRow("an endless picture") << int(FloodingFtpServer::EndlessFile) << false;
    QTest::newRow("a picture listed and sent as 2 GiB") << int(FloodingFtpServer::HugeFile) << false;
    QTest::newRow("an endless picture, never answered") << int(FloodingFtpServer::EndlessFile) << true;
}

// A picture past the mirror's ceiling is ended (or, listed so, never asked for): nothing lands
// under its name, the walk fails but goes on with the next picture, and the next walk against
// the mended server fetches it. A server that never answers the ended transfer costs a new
// login, not a wait that runs out.
void TestViewImageDownloader::oversizedPictureFailsTheWalk()
{
    QFETCH(int, kind);
    QFETCH(bool, owed);
    FloodingFtpServer server;
    QByteArray subject;
    for (int i = 0; i < kDirs.size(); ++i) {
        subject += (i ? "/" : "") + kDirs.at(i).toLatin1() + (i == 0 ? "1" : "");
        const QByteArray level = ViewImageTree::structureLevels().at(i).toLatin1();
        server.addFile(subject + "/" + level, signedFile(level.toUpper() + "1"));
    }
    server.addFile(subject + "/devices", signedFile("0103 cam\n"));
    const QByteArray name = listingName("DN", kToday, 10, 0).toLatin1();
    const QByteArray picture(5000, 'p');
    server.addFile(subject + "/" + name, picture);
    const QByteArray next = listingName("DN", kToday, 10, 30).toLatin1();
    server.addFile(subject + "/" + next, picture);
    server.setFlood(subject + "/" + name, FloodingFtpServer::FloodKind(kind));
    server.setOwesFinalReply(owed);
    QVERIFY(server.start());
    SyncTest::useServer(server.portText(), QStringLiteral("user"), QStringLiteral("pw"));

    auto d = downloader(1);
    QVERIFY(!d->downloadStructures());
    // Refused for its listed size, the picture was never sent: nothing came past the ceiling.
    QCOMPARE(d->oversizedReplies(), kind == FloodingFtpServer::HugeFile ? 0 : 1);
    QCOMPARE(d->transferFailures(), 1);
    QVERIFY(!QFileInfo::exists(m_root + subject + "/" + name));
    QCOMPARE(readRaw(m_root + subject + "/" + next), picture);
    if (kind != FloodingFtpServer::HugeFile)
        QTRY_COMPARE(server.floodsEnded(), 1);
    QCOMPARE(server.sessions(), owed ? 2 : 1);
    QCOMPARE(d->reconnectCount(), 0); // no wait ran out
    QCOMPARE(server.commands().count("RETR " + subject + "/" + name), kind == FloodingFtpServer::HugeFile ? 0 : 1);

    server.clearFlood();
    server.setOwesFinalReply(false);
    auto again = downloader(1);
    QVERIFY(again->downloadStructures());
    QCOMPARE(readRaw(m_root + subject + "/" + name), picture);
}

// A server that floods a picture in each of six subjects: the second refusal ends the walk,
// failed, so the floods cost two pictures' ceilings whatever the size of the tree.
void TestViewImageDownloader::floodingServerEndsTheWalk()
{
    FloodingFtpServer server;
    QByteArray parent;
    for (int i = 0; i + 1 < kDirs.size(); ++i) {
        parent += (i ? "/" : "") + kDirs.at(i).toLatin1() + (i == 0 ? "1" : "");
        const QByteArray level = ViewImageTree::structureLevels().at(i).toLatin1();
        server.addFile(parent + "/" + level, signedFile(level.toUpper() + "1"));
    }
    const QByteArray subjectLevel = ViewImageTree::structureLevels().at(kDirs.size() - 1).toLatin1();
    const QByteArray name = listingName("DN", kToday, 10, 0).toLatin1();
    for (int s = 1; s <= 6; ++s) {
        const QByteArray subject = parent + "/" + kDirs.last().toLatin1() + QByteArray::number(s);
        server.addFile(subject + "/" + subjectLevel, signedFile(subjectLevel.toUpper() + QByteArray::number(s)));
        server.addFile(subject + "/devices", signedFile("0103 cam\n"));
        server.addFile(subject + "/" + name, QByteArray(5000, 'p'));
    }
    server.setFlood(parent + "/" + kDirs.last().toLatin1() + "*/" + name, FloodingFtpServer::EndlessFile);
    QVERIFY(server.start());
    SyncTest::useServer(server.portText(), QStringLiteral("user"), QStringLiteral("pw"));

    auto d = downloader(1);
    QVERIFY(!d->downloadStructures());
    QCOMPARE(d->oversizedReplies(), 2);
    QTRY_COMPARE(server.floodsEnded(), 2);
    int asked = 0;
    for (const QByteArray &command : server.commands())
        asked += command.startsWith("RETR ") && command.endsWith(name);
    QCOMPARE(asked, 2);
}

void TestViewImageDownloader::oddNamesAreMirroredWhole_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("blank") << QByteArray("Org One");
    QTest::newRow("brackets") << QByteArray("Org[1]");
    QTest::newRow("leading dash") << QByteArray("-Org1");
    QTest::newRow("UTF-8 with the byte 0x80") << QStringLiteral("бар").toUtf8();
}

// An organization directory `name` beside a plain one, on a server that reads a LIST argument
// as shell patterns and options, as pure-ftpd and vsftpd do: both are mirrored whole, the odd
// name under the name its bytes spell in UTF-8.
void TestViewImageDownloader::oddNamesAreMirroredWhole()
{
    QFETCH(QByteArray, name);
    auto server = startServer([](FtpTestServer &s) { s.readListArgumentsAsPatterns(); });
    const QStringList pictures { listingName("DN", kToday, 10, 0), listingName("TD", kToday, 10, 10) };
    QStringList subjects;
    for (const QByteArray &org : { name, QByteArray("org2") }) {
        QByteArray path = org;
        for (int i = 0; i < kDirs.size(); ++i) {
            path += i ? '/' + kDirs.at(i).toLatin1() : QByteArray();
            const QByteArray level = ViewImageTree::structureLevels().at(i).toLatin1();
            QVERIFY(server->writeFile(path + '/' + level, signedFile(level.toUpper())));
        }
        QVERIFY(server->writeFile(path + "/devices", signedFile("0103 cam\n")));
        for (const QString &picture : pictures)
            QVERIFY(server->writeFile(path + '/' + picture.toLatin1(), "jpeg"));
        subjects << QString::fromUtf8(path);
    }

    auto d = downloader(1);
    QVERIFY(d->downloadStructures());
    QCOMPARE(d->transferFailures(), 0);
    for (const QString &subject : subjects)
        QCOMPARE(jpgFiles(m_root + subject), pictures);
}

// A server that lists at most three entries and says so in its final reply, as pure-ftpd does:
// the walk fails, and the pictures of the shortened listing are mirrored all the same.
void TestViewImageDownloader::listingCutShortFailsTheWalk()
{
    auto server = startServer([](FtpTestServer &s) { s.setListingLimit(3); });
    const QString subject = serverSubject(*server, "1");
    QStringList pictures;
    for (int minute = 0; minute < 5; ++minute)
        pictures << listingName("DN", kToday, 10, minute);
    for (const QString &picture : pictures)
        QVERIFY(server->writeFile(subject + "/" + picture, "jpeg"));

    auto d = downloader(1);
    QVERIFY(!d->downloadStructures());
    QCOMPARE(d->transferFailures(), 1);
    QCOMPARE(jpgFiles(m_root + subject), pictures.mid(0, 3));
}

// A subject folder that is a symbolic link to a folder elsewhere, between two siblings, is mirrored
// like them; a link to a file costs its probe only.
void TestViewImageDownloader::linkedSubjectIsMirrored()
{
    auto server = startServer();
    const QString subject = serverSubject(*server, "1");
    const QString parent = subject.section('/', 0, -2);
    const QString picture = listingName("DN", kToday, 10, 0);
    const QStringList subjects { parent + "/a", parent + "/b", parent + "/c" };
    for (const QString &path : { subjects.at(0), subjects.at(2), QString("store/b") }) {
        QVERIFY(server->writeFile(path + "/subject", signedFile("SUBJECT")));
        QVERIFY(server->writeFile(path + "/devices", signedFile("0103 cam\n")));
        QVERIFY(server->writeFile(path + "/" + picture, "jpeg"));
    }
    QVERIFY(QFile::link(server->localPath("store/b"), server->localPath(subjects.at(1))));
    QVERIFY(QFile::link(server->localPath(subjects.at(0) + "/devices"), server->localPath(parent + "/file")));

    auto d = downloader(1);
    QVERIFY(d->downloadStructures());
    QCOMPARE(d->transferFailures(), 0);
    for (const QString &path : subjects)
        QCOMPARE(jpgFiles(m_root + path), QStringList { picture });
    QVERIFY(!QFileInfo::exists(m_root + parent + "/file"));
}

void TestViewImageDownloader::foldersBearTheServersNames_data()
{
    QTest::addColumn<QByteArrayList>("organizations");   // as the server names them
    QTest::addColumn<QStringList>("folders");            // as the mirror names them; empty: none
    const QByteArray gallery1251 = TextCodec::toCp1251(QString::fromUtf8("Галерея"));
    const QString galleryLatin1 = QString::fromLatin1(gallery1251);
    const QString galleryUtf8Latin1 = QString::fromLatin1(QByteArray("Галерея"));
    QTest::newRow("UTF-8 and windows-1251")
        << QByteArrayList { QByteArray("Организация"), gallery1251 }
        << QStringList { QString::fromUtf8("Организация"), QString::fromUtf8("Галерея") };
    // The same text in both code pages: both keep the folders they have always had, their bytes
    // read as Latin-1.
    QTest::newRow("one text in both code pages")
        << QByteArrayList { gallery1251, QByteArray("Галерея") }
        << QStringList { galleryLatin1, galleryUtf8Latin1 };
    // A third name reads as the bytes of the name in windows-1251: that one has no folder of
    // its own and is left out, and the walk fails.
    QTest::newRow("one text in both code pages and the kept bytes in UTF-8")
        << QByteArrayList { gallery1251, QByteArray("Галерея"), galleryLatin1.toUtf8() }
        << QStringList { QString(), galleryUtf8Latin1, galleryLatin1 };
}

// Organizations and subjects named in UTF-8 and in windows-1251 on a server that passes the
// names' bytes through: the local folders read as the names do, each holds its own pictures
// only, a second walk fetches nothing again, and the register and its rebuild point at them.
void TestViewImageDownloader::foldersBearTheServersNames()
{
    QFETCH(QByteArrayList, organizations);
    QFETCH(QStringList, folders);
    auto server = startServer();
    QStringList subjects;   // local, below the image root
    QByteArrayList serverPictures;
    for (int i = 0; i < organizations.size(); ++i) {
        const QByteArray org = organizations.at(i);
        // The subject is named in its organization's code page.
        const bool inUtf8 = QString::fromUtf8(org).toUtf8() == org;
        const QByteArray subject = inUtf8 ? QByteArray("Вход") : TextCodec::toCp1251(QString::fromUtf8("Вход"));
        QByteArray path = org;
        for (int level = 0; level < kDirs.size(); ++level) {
            if (level > 0)
                path += '/' + (level == kDirs.size() - 1 ? subject : kDirs.at(level).toLatin1());
            const QString levelName = ViewImageTree::structureLevels().at(level);
            QVERIFY(server->writeFile(path + '/' + levelName.toLatin1(),
                                      signedFile(TextCodec::toCp1251(QString::fromUtf8("Имя %1").arg(i)))));
        }
        QVERIFY(server->writeFile(path + "/devices", signedFile("0103 cam\n")));
        serverPictures << path + '/' + listingName("DN", kToday, 10, i).toLatin1();
        QVERIFY(server->writeFile(serverPictures.last(), "jpeg"));
        subjects << (folders.at(i).isEmpty() ? QString() : folders.at(i) + "/cty/reg/town/obj/" + QString::fromUtf8("Вход"));
    }
    const int leftOut = folders.count(QString());

    auto d = downloader(1);
    QCOMPARE(d->downloadStructures(), leftOut == 0);
    QCOMPARE(d->transferFailures(), leftOut);
    QStringList expectedFolders = folders;
    expectedFolders.removeAll(QString());
    expectedFolders.sort();
    const auto localFolders = [this] {
        QStringList found = QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        found.sort();
        return found;
    };
    QCOMPARE(localFolders(), expectedFolders);
    QStringList registered;
    for (int i = 0; i < subjects.size(); ++i) {
        if (subjects.at(i).isEmpty())
            continue;
        QCOMPARE(jpgFiles(m_root + subjects.at(i)), QStringList { listingName("DN", kToday, 10, i) });
        registered << QDir::toNativeSeparators(m_root + subjects.at(i));
    }
    registered.sort();
    const auto registerNow = [] {
        QStringList dirs = Settings::instance()->dirList();
        dirs.sort();
        return dirs;
    };
    QCOMPARE(registerNow(), registered);

    // The server's pictures change, their names and sizes stay: the mirror keeps its copies.
    for (const QByteArray &picture : qAsConst(serverPictures))
        QVERIFY(server->writeFile(picture, "JPEG"));
    auto again = downloader(1);
    QCOMPARE(again->downloadStructures(), leftOut == 0);
    QCOMPARE(localFolders(), expectedFolders);
    for (int i = 0; i < subjects.size(); ++i) {
        if (!subjects.at(i).isEmpty())
            QCOMPARE(readRaw(m_root + subjects.at(i) + "/" + listingName("DN", kToday, 10, i)), QByteArray("jpeg"));
    }
    QCOMPARE(registerNow(), registered);

    // The rebuild of the register from the disk finds the same folders.
    ViewImageRestore().restore(m_root);
    QCOMPARE(registerNow(), registered);
}

void TestViewImageDownloader::olderMirrorIsTakenOver_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("readable names free") << QString();
    QTest::newRow("a readable name taken") << QStringLiteral("taken");
    QTest::newRow("a disk that renames nothing") << QStringLiteral("read-only");
}

// A mirror as the version before readable names left it: every non-ASCII folder under its
// name's bytes read as Latin-1, a subject named in UTF-8 and one in windows-1251 with pictures
// and register rows, the second switched off. One run takes the folders over: it renames them
// to their readable names where it can and leaves them where they are where it cannot; no
// picture is fetched again, no row doubled, no switch lost, nothing deleted.
void TestViewImageDownloader::olderMirrorIsTakenOver()
{
    QFETCH(QString, obstacle);
    TmpfsMount disk;
    if (obstacle == "read-only") {
        const QString folder = m_dir.filePath(QStringLiteral("disk%1").arg(m_roots));
        if (TmpfsMount::mayMount() && !disk.mount(folder, "1m"))
            QSKIP("mounting a tmpfs was refused");
        m_root = folder + "/images/";
        QVERIFY(QDir().mkpath(m_root));
        Settings::instance()->setViewImageDir(m_root);
    }
    const QString entrance = QString::fromUtf8("Вход");
    // Organization and subject of each: the first in UTF-8, the second in windows-1251.
    const QList<QByteArrayList> names {
        { QByteArray("Север"), QByteArray("Вход") },
        { TextCodec::toCp1251(QString::fromUtf8("Юг")), TextCodec::toCp1251(entrance) },
    };
    const QStringList readOrgs { QString::fromUtf8("Север"), QString::fromUtf8("Юг") };
    const QString kept = listingName("DN", kToday.addDays(-1), 9, 0);   // mirrored before
    const QString added = listingName("DN", kToday, 9, 0);              // new on the server
    auto server = startServer();
    QStringList oldSubjects;   // below the image root
    for (int i = 0; i < names.size(); ++i) {
        QByteArray remote;
        QString local;
        for (int level = 0; level < kDirs.size(); ++level) {
            const QByteArray dir = level == 0 ? names.at(i).at(0)
                : level == kDirs.size() - 1 ? names.at(i).at(1) : kDirs.at(level).toLatin1();
            remote += (level ? "/" : "") + dir;
            local += (level ? "/" : "") + QString::fromLatin1(dir);
            const QString levelName = ViewImageTree::structureLevels().at(level);
            const QByteArray content = signedFile(TextCodec::toCp1251(QString::fromUtf8("Имя %1 %2").arg(i).arg(level)));
            QVERIFY(server->writeFile(remote + '/' + levelName.toLatin1(), content));
            QVERIFY(writeRaw(m_root + local + '/' + levelName, content));
        }
        QVERIFY(server->writeFile(remote + "/devices", signedFile("0103 cam\n")));
        QVERIFY(writeRaw(m_root + local + "/devices", signedFile("0103 cam\n")));
        // The server's copy has changed since: a picture fetched again would show it.
        QVERIFY(server->writeFile(remote + '/' + kept.toLatin1(), "JPEG"));
        QVERIFY(server->writeFile(remote + '/' + added.toLatin1(), "jpeg"));
        QVERIFY(writeRaw(m_root + local + '/' + kept, "old!"));
        QVERIFY(ViewImageTree::registerImageDir(m_root + local, Qt::CaseInsensitive, nullptr));
        oldSubjects << local;
    }
    Settings *settings = Settings::instance();
    const QString switchedOff = ViewImageTree::registerForm(m_root + oldSubjects.at(1));
    const QStringList displayPaths = settings->pathList();
    QCOMPARE(displayPaths.size(), 2);
    settings->setExceptionDirList({ switchedOff });
    settings->setExceptionPathList({ displayPaths.at(1) });
    settings->setLastDir(switchedOff);
    settings->setLastPath(displayPaths.at(1));

    // Where each subject is after the run.
    QStringList subjects;
    for (int i = 0; i < names.size(); ++i)
        subjects << readOrgs.at(i) + "/cty/reg/town/obj/" + entrance;
    if (obstacle == "taken") {
        // A folder of the user's own holds the first organization's readable name: that
        // organization stays under its bytes, its subject is renamed inside it.
        QVERIFY(writeRaw(m_root + readOrgs.at(0) + "/notes.txt", "mine"));
        subjects[0] = oldSubjects.at(0).section('/', 0, -2) + '/' + entrance;
    } else if (obstacle == "read-only") {
        subjects = oldSubjects;
        if (TmpfsMount::mayMount())
            QVERIFY(disk.makeReadOnly());
        else
            QVERIFY(QFile::setPermissions(m_root, QFile::ReadOwner | QFile::ExeOwner));
    }
    const auto restore = qScopeGuard([this, &disk] {
        disk.unmount();
        QFile::setPermissions(m_root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });

    auto d = downloader(1);
    // A disk that takes nothing fails the run; nothing else does.
    QCOMPARE(d->downloadStructures(), obstacle != "read-only");
    QStringList pictures { subjects.at(0) + '/' + kept, subjects.at(1) + '/' + kept };
    if (obstacle != "read-only")
        pictures << subjects.at(0) + '/' + added;   // the switched-off subject gets nothing
    pictures.sort();
    QCOMPARE(allPictures(), pictures);
    for (const QString &subject : subjects)
        QCOMPARE(readRaw(m_root + subject + '/' + kept), QByteArray("old!"));
    QStringList organizations = QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    organizations.sort();
    QStringList expectedOrganizations;
    for (const QString &subject : subjects)
        expectedOrganizations << subject.section('/', 0, 0);
    if (obstacle == "taken") {
        expectedOrganizations << readOrgs.at(0);
        QCOMPARE(readRaw(m_root + readOrgs.at(0) + "/notes.txt"), QByteArray("mine"));
    }
    expectedOrganizations.sort();
    QCOMPARE(organizations, expectedOrganizations);

    // One row per server folder, pointing where its pictures are, with its switch.
    QStringList registered;
    for (const QString &subject : subjects)
        registered << ViewImageTree::registerForm(m_root + subject);
    QCOMPARE(settings->dirList(), registered);
    QCOMPARE(settings->pathList(), displayPaths);
    QCOMPARE(settings->exceptionDirList(), QStringList { registered.at(1) });
    QCOMPARE(settings->exceptionPathList(), QStringList { displayPaths.at(1) });
    QCOMPARE(settings->lastDir(), registered.at(1));
    for (const QString &dir : registered)
        QVERIFY(!jpgFiles(QDir::fromNativeSeparators(dir)).isEmpty());
    if (obstacle == "read-only")
        return;

    // The next run finds everything in place.
    auto again = downloader(1);
    QVERIFY(again->downloadStructures());
    QCOMPARE(allPictures(), pictures);
    QCOMPARE(settings->dirList(), registered);
    QCOMPARE(settings->exceptionDirList(), QStringList { registered.at(1) });
}

// A folder named in UTF-8 keeps its local folder when a folder of the same text in
// windows-1251 appears beside it on the server, and again when that goes.
void TestViewImageDownloader::siblingReadingAlikeMovesNothing_data()
{
    QTest::addColumn<bool>("utf8First");
    QTest::newRow("UTF-8 mirrored first") << true;
    QTest::newRow("windows-1251 mirrored first") << false;
}

void TestViewImageDownloader::siblingReadingAlikeMovesNothing()
{
    QFETCH(bool, utf8First);
    const QString gallery = QString::fromUtf8("Галерея");
    // The folder mirrored first, and the sibling that comes to read like it.
    const QByteArray firstName = utf8First ? gallery.toUtf8() : TextCodec::toCp1251(gallery);
    const QByteArray secondName = utf8First ? TextCodec::toCp1251(gallery) : gallery.toUtf8();
    auto server = startServer();
    const QByteArray first = bytesSubject(*server, firstName, 1);
    QVERIFY(!first.isEmpty());
    const QString picture = listingName("DN", kToday, 9, 0);
    QVERIFY(server->writeFile(first + '/' + picture.toLatin1(), "jpeg"));
    const QString firstLocal = gallery + "/cty/reg/town/obj/subj";
    QVERIFY(downloader(1)->downloadStructures());
    QCOMPARE(allPictures(), QStringList { firstLocal + '/' + picture });
    Settings *settings = Settings::instance();
    const QStringList firstRow { ViewImageTree::registerForm(m_root + firstLocal) };
    QCOMPARE(settings->dirList(), firstRow);

    // The sibling arrives; the first one's picture changes on the server, a copy fetched
    // again would show it.
    QVERIFY(server->writeFile(first + '/' + picture.toLatin1(), "JPEG"));
    const QByteArray second = bytesSubject(*server, secondName, 2);
    QVERIFY(!second.isEmpty());
    const QString secondPicture = listingName("DN", kToday, 10, 0);
    QVERIFY(server->writeFile(second + '/' + secondPicture.toLatin1(), "jpeg"));
    const QString secondLocal = QString::fromLatin1(secondName) + "/cty/reg/town/obj/subj";
    QVERIFY(downloader(1)->downloadStructures());
    QStringList pictures { firstLocal + '/' + picture, secondLocal + '/' + secondPicture };
    pictures.sort();
    QCOMPARE(allPictures(), pictures);
    QCOMPARE(readRaw(m_root + firstLocal + '/' + picture), QByteArray("jpeg"));
    QCOMPARE(readRaw(m_root + gallery + "/organization"), signedFile("organization1"));
    const QStringList rows { firstRow.at(0), ViewImageTree::registerForm(m_root + secondLocal) };
    QCOMPARE(settings->dirList(), rows);
    const QStringList displayPaths = settings->pathList();

    // The first one's download switched off, the sibling gone from the server: nothing is
    // fetched for the first, nothing moves and nothing is deleted.
    settings->setExceptionDirList({ firstRow.at(0) });
    settings->setExceptionPathList({ displayPaths.at(0) });
    QVERIFY(server->writeFile(first + '/' + listingName("DN", kToday, 11, 0).toLatin1(), "jpeg"));
    QVERIFY(server->removeTree(secondName));
    QVERIFY(downloader(1)->downloadStructures());
    QCOMPARE(allPictures(), pictures);
    QCOMPARE(settings->dirList(), rows);
    QCOMPARE(settings->pathList(), displayPaths);
    QCOMPARE(settings->exceptionDirList(), QStringList { firstRow.at(0) });

    // Switched on again, the first one's new picture goes into its own folder.
    settings->setExceptionDirList(QStringList(QString()));
    settings->setExceptionPathList(QStringList(QString()));
    QVERIFY(downloader(1)->downloadStructures());
    pictures << firstLocal + '/' + listingName("DN", kToday, 11, 0);
    pictures.sort();
    QCOMPARE(allPictures(), pictures);
    QCOMPARE(settings->dirList(), rows);
}

namespace {

// The owner record's entries whose folder is not there: relative ones below `root`.
QStringList ownersWithoutFolder(const QString &root)
{
    QStringList missing;
    for (const QString &entry : Settings::instance()->folderOwners()) {
        const QString place = QDir::fromNativeSeparators(entry.section(QLatin1Char('\t'), 1));
        const QString folder = QDir::isRelativePath(place) ? root + place : place;
        if (!QFileInfo(folder).isDir())
            missing << entry;
    }
    return missing;
}

// The folder of each owner entry relative to `root`, or as written when it is elsewhere.
QStringList ownerPlaces(const QString &root)
{
    QStringList places;
    for (const QString &entry : Settings::instance()->folderOwners()) {
        QString place = QDir::fromNativeSeparators(entry.section(QLatin1Char('\t'), 1));
        if (place.startsWith(root))
            place = place.mid(root.size());
        places << place;
    }
    places.sort();
    return places;
}

} // namespace

void TestViewImageDownloader::bothEarlierMirrorsUseTheReadableFolder_data()
{
    QTest::addColumn<bool>("bytesFolderOff");   // which folder of the second one the user switched off
    QTest::newRow("switched off on the readable folder") << false;
    QTest::newRow("switched off on the folder under the bytes") << true;
}

// An image folder that both earlier versions mirrored: the one that named folders by their
// bytes read as Latin-1, then the one that read names, which fetched everything again beside
// the old folders. Each of two server folders has both folders and a row for each; the user
// switched one of them off. A run fetches nothing for that one anywhere and the other one's
// new picture once, into its readable folder; nothing is fetched again, nothing moves or goes.
void TestViewImageDownloader::bothEarlierMirrorsUseTheReadableFolder()
{
    QFETCH(bool, bytesFolderOff);
    const QString entrance = QString::fromUtf8("Вход");
    // Organization and subject of each: the first in UTF-8, the second in windows-1251.
    const QList<QByteArrayList> names {
        { QByteArray("Север"), QByteArray("Вход") },
        { TextCodec::toCp1251(QString::fromUtf8("Юг")), TextCodec::toCp1251(entrance) },
    };
    const QString kept = listingName("DN", kToday.addDays(-1), 9, 0);   // mirrored by both
    const QString added = listingName("DN", kToday, 9, 0);              // new on the server
    auto server = startServer();
    QStringList bytesSubjects;      // below the image root, per server folder
    QStringList readableSubjects;
    for (int i = 0; i < names.size(); ++i) {
        QByteArray remote;
        QString bytesLocal;
        QString readableLocal;
        for (int level = 0; level < kDirs.size(); ++level) {
            const QByteArray dir = level == 0 ? names.at(i).at(0)
                : level == kDirs.size() - 1 ? names.at(i).at(1) : kDirs.at(level).toLatin1();
            remote += (level ? "/" : "") + dir;
            bytesLocal += (level ? "/" : "") + QString::fromLatin1(dir);
            readableLocal += (level ? "/" : "") + ViewImageTree::readableName(QString::fromLatin1(dir));
            const QString levelName = ViewImageTree::structureLevels().at(level);
            const QByteArray content = signedFile(TextCodec::toCp1251(QString::fromUtf8("Имя %1 %2").arg(i).arg(level)));
            QVERIFY(server->writeFile(remote + '/' + levelName.toLatin1(), content));
            QVERIFY(writeRaw(m_root + bytesLocal + '/' + levelName, content));
            QVERIFY(writeRaw(m_root + readableLocal + '/' + levelName, content));
        }
        QVERIFY(server->writeFile(remote + "/devices", signedFile("0103 cam\n")));
        // The server's copy has changed since: a picture fetched again would show it.
        QVERIFY(server->writeFile(remote + '/' + kept.toLatin1(), "JPEG"));
        QVERIFY(server->writeFile(remote + '/' + added.toLatin1(), "jpeg"));
        for (const QString &local : { bytesLocal, readableLocal }) {
            QVERIFY(writeRaw(m_root + local + "/devices", signedFile("0103 cam\n")));
            QVERIFY(writeRaw(m_root + local + '/' + kept, "old!"));
        }
        bytesSubjects << bytesLocal;
        readableSubjects << readableLocal;
    }
    // The rows in the order the two versions made them.
    for (const QString &local : bytesSubjects + readableSubjects)
        QVERIFY(ViewImageTree::registerImageDir(m_root + local, Qt::CaseInsensitive, nullptr));
    Settings *settings = Settings::instance();
    const QStringList rows = settings->dirList();
    const QStringList displayPaths = settings->pathList();
    QCOMPARE(rows.size(), 4);
    const int off = bytesFolderOff ? 1 : 3;
    settings->setExceptionDirList({ rows.at(off) });
    settings->setExceptionPathList({ displayPaths.at(off) });

    auto d = downloader(1);
    QVERIFY(d->downloadStructures());
    QStringList pictures;
    for (const QString &local : bytesSubjects + readableSubjects)
        pictures << local + '/' + kept;
    pictures << readableSubjects.at(0) + '/' + added;
    pictures.sort();
    QCOMPARE(allPictures(), pictures);
    for (const QString &local : bytesSubjects + readableSubjects)
        QCOMPARE(readRaw(m_root + local + '/' + kept), QByteArray("old!"));
    QCOMPARE(settings->dirList(), rows);
    QCOMPARE(settings->pathList(), displayPaths);
    QCOMPARE(settings->exceptionDirList(), QStringList { rows.at(off) });

    // The next run finds everything in place.
    QVERIFY(downloader(1)->downloadStructures());
    QCOMPARE(allPictures(), pictures);
    QCOMPARE(settings->dirList(), rows);
}

void TestViewImageDownloader::namesDifferingInCaseAreTwoRows_data()
{
    QTest::addColumn<bool>("sameDisplayNames");
    QTest::newRow("display names as the folders") << false;
    QTest::newRow("display names that repeat") << true;
}

// Two server folders whose names differ only in letter case, in windows-1251: on a disk that
// tells case apart, each has its folder, its row with its display path (numbered where the
// paths repeat) and its download switch.
void TestViewImageDownloader::namesDifferingInCaseAreTwoRows()
{
    if (ViewImageTree::fileNameCase() == Qt::CaseInsensitive)
        QSKIP("the disk of this platform ignores case");
    QFETCH(bool, sameDisplayNames);
    const QStringList orgs { QString::fromUtf8("Ромашка"), QString::fromUtf8("РОМАШКА") };
    auto server = startServer();
    QStringList subjects;   // local, below the image root
    QByteArrayList remotes;
    for (int i = 0; i < orgs.size(); ++i) {
        QByteArray remote;
        for (int level = 0; level < kDirs.size(); ++level) {
            remote += level ? '/' + kDirs.at(level).toLatin1() : TextCodec::toCp1251(orgs.at(i));
            const QString levelName = ViewImageTree::structureLevels().at(level);
            const QString display = level == 0 && !sameDisplayNames ? orgs.at(i) : levelName;
            QVERIFY(server->writeFile(remote + '/' + levelName.toLatin1(), signedFile(TextCodec::toCp1251(display))));
        }
        QVERIFY(server->writeFile(remote + "/devices", signedFile("0103 cam\n")));
        QVERIFY(server->writeFile(remote + '/' + listingName("DN", kToday, 9, i).toLatin1(), "jpeg"));
        remotes << remote;
        subjects << orgs.at(i) + "/cty/reg/town/obj/subj";
    }

    QVERIFY(downloader(1)->downloadStructures());
    Settings *settings = Settings::instance();
    // The rows in the order the server lists the folders.
    QStringList rows = settings->dirList();
    QCOMPARE(rows.size(), 2);
    QStringList expectedRows;
    for (const QString &subject : subjects)
        expectedRows << ViewImageTree::registerForm(m_root + subject);
    if (rows.first() != expectedRows.first())
        std::reverse(expectedRows.begin(), expectedRows.end());
    QCOMPARE(rows, expectedRows);
    QStringList displayPaths;
    for (const QString &row : rows)
        displayPaths << ViewImageTree::displayPath(row);
    if (sameDisplayNames) {
        QCOMPARE(displayPaths.at(0), displayPaths.at(1));
        displayPaths[1] += "_1";
    }
    QCOMPARE(settings->pathList(), displayPaths);
    // Each row opens its own camera's pictures.
    for (int i = 0; i < subjects.size(); ++i)
        QCOMPARE(jpgFiles(m_root + subjects.at(i)), QStringList { listingName("DN", kToday, 9, i) });

    // The second one switched off: only the first one's new picture comes.
    const int off = rows.indexOf(ViewImageTree::registerForm(m_root + subjects.at(1)));
    settings->setExceptionDirList({ rows.at(off) });
    settings->setExceptionPathList({ displayPaths.at(off) });
    for (int i = 0; i < remotes.size(); ++i)
        QVERIFY(server->writeFile(remotes.at(i) + '/' + listingName("DN", kToday, 10, i).toLatin1(), "jpeg"));
    QVERIFY(downloader(1)->downloadStructures());
    QCOMPARE(jpgFiles(m_root + subjects.at(0)),
             QStringList({ listingName("DN", kToday, 9, 0), listingName("DN", kToday, 10, 0) }));
    QCOMPARE(jpgFiles(m_root + subjects.at(1)), QStringList { listingName("DN", kToday, 9, 1) });
    QCOMPARE(settings->dirList(), rows);
}

// Hundreds of server folders with names in UTF-8 and windows-1251 that never get a local
// folder (no level name file) come and go over two runs, beside one that is mirrored: the
// owner record holds an entry for the mirrored folder and none for a folder that is not there.
void TestViewImageDownloader::ownerRecordHoldsOnlyFoldersThatExist()
{
    auto server = startServer();
    const QString gallery = QString::fromUtf8("Галерея");
    QByteArray remote = TextCodec::toCp1251(gallery);
    for (int level = 0; level < kDirs.size(); ++level) {
        if (level)
            remote += '/' + kDirs.at(level).toLatin1();
        const QString levelName = ViewImageTree::structureLevels().at(level);
        QVERIFY(server->writeFile(remote + '/' + levelName.toLatin1(), signedFile(levelName.toLatin1())));
    }
    QVERIFY(server->writeFile(remote + "/devices", signedFile("0103 cam\n")));
    QVERIFY(server->writeFile(remote + '/' + listingName("DN", kToday, 9, 0).toLatin1(), "jpeg"));
    // Stale entries of folders that are gone, as the version before left them.
    Settings *settings = Settings::instance();
    settings->setFolderOwners({ QStringLiteral("d0\t") + m_root + QString::fromUtf8("Нет"),
                                QStringLiteral("d0\t") + QString::fromUtf8("Нет/Тоже") });
    const auto passers = [](int run) {
        QByteArrayList folders;
        for (int i = 0; i < 150; ++i) {
            const QString name = QString::fromUtf8("Проход %1 %2").arg(run).arg(i);
            folders << name.toUtf8() << TextCodec::toCp1251(name + QString::fromUtf8(" б"));
        }
        return folders;
    };
    for (int run = 0; run < 2; ++run) {
        for (const QByteArray &folder : passers(run))
            QVERIFY(server->writeFile(folder + "/notes", "no level name file"));
        auto d = downloader(1);
        QVERIFY(d->downloadStructures());
        QCOMPARE(ownersWithoutFolder(m_root), QStringList());
        QCOMPARE(ownerPlaces(m_root), QStringList { gallery });
        for (const QByteArray &folder : passers(run))
            QVERIFY(server->removeTree(folder));
    }
    QCOMPARE(QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList { gallery });
    QCOMPARE(allPictures(), QStringList { gallery + "/cty/reg/town/obj/subj/" + listingName("DN", kToday, 9, 0) });
    // Saved as it is.
    QSettings store(settings->storeFileName(), QSettings::IniFormat);
    QCOMPARE(store.value("/ViewImage/folderOwners").toStringList(), settings->folderOwners());
}

void TestViewImageDownloader::ownersSurviveAMovedImageFolder_data()
{
    QTest::addColumn<bool>("recordedBefore");   // the record as the version before wrote it
    QTest::newRow("recorded by this version") << false;
    QTest::newRow("recorded by the version before, one run before the move") << true;
}

// A folder mirrored under its read name, its owner recorded; the user moves the image folder
// and points the settings at it (the settings dialog rebuilds the register); then a second
// server folder that reads the same appears. The folder keeps its own camera's pictures only,
// the newcomer gets the other reading, and nothing is fetched again.
void TestViewImageDownloader::ownersSurviveAMovedImageFolder()
{
    QFETCH(bool, recordedBefore);
    const QString gallery = QString::fromUtf8("Галерея");
    auto server = startServer();
    const QByteArray first = bytesSubject(*server, TextCodec::toCp1251(gallery), 1);
    QVERIFY(!first.isEmpty());
    const QString picture = listingName("DN", kToday, 9, 0);
    QVERIFY(server->writeFile(first + '/' + picture.toLatin1(), "jpeg"));
    const QString firstLocal = gallery + "/cty/reg/town/obj/subj";
    QVERIFY(downloader(1)->downloadStructures());
    QCOMPARE(allPictures(), QStringList { firstLocal + '/' + picture });
    Settings *settings = Settings::instance();
    QCOMPARE(settings->folderOwners().size(), 1);
    if (recordedBefore) {
        // The absolute form of the version before; the next run writes it relative.
        const QString hex = settings->folderOwners().first().section('\t', 0, 0);
        settings->setFolderOwners({ hex + '\t' + ViewImageTree::registerForm(m_root + gallery) });
        QVERIFY(downloader(1)->downloadStructures());
        QCOMPARE(settings->folderOwners(), QStringList { hex + '\t' + gallery });
    }

    // The image folder moves; the settings point at its new place.
    const QString moved = m_dir.filePath(QStringLiteral("moved%1/").arg(m_roots));
    QVERIFY(QDir().rename(m_root, moved));
    m_root = moved;
    settings->setViewImageDir(m_root);
    ViewImageRestore().restore(m_root);
    const QStringList rows { ViewImageTree::registerForm(m_root + firstLocal) };
    QCOMPARE(settings->dirList(), rows);

    // The twin in UTF-8 arrives; the first one's picture changes on the server, a copy
    // fetched again would show it.
    QVERIFY(server->writeFile(first + '/' + picture.toLatin1(), "JPEG"));
    const QByteArray second = bytesSubject(*server, gallery.toUtf8(), 2);
    QVERIFY(!second.isEmpty());
    const QString secondPicture = listingName("DN", kToday, 10, 0);
    QVERIFY(server->writeFile(second + '/' + secondPicture.toLatin1(), "jpeg"));
    QVERIFY(downloader(1)->downloadStructures());
    const QString secondLocal = QString::fromLatin1(gallery.toUtf8()) + "/cty/reg/town/obj/subj";
    QStringList pictures { firstLocal + '/' + picture, secondLocal + '/' + secondPicture };
    pictures.sort();
    QCOMPARE(allPictures(), pictures);
    QCOMPARE(readRaw(m_root + firstLocal + '/' + picture), QByteArray("jpeg"));
    QCOMPARE(readRaw(m_root + gallery + "/organization"), signedFile("organization1"));
    QCOMPARE(settings->dirList(), QStringList({ rows.at(0), ViewImageTree::registerForm(m_root + secondLocal) }));
}

void TestViewImageDownloader::accentedNamesInBothEncodingsKeepTheirFolders_data()
{
    QTest::addColumn<QStringList>("folders");       // the organization folders of cameras 11 and 12 before the run
    QTest::addColumn<bool>("recorded");             // their owners recorded, as this version records them
    QTest::addColumn<bool>("secondOff");            // camera 12's download switched off
    QTest::addColumn<QStringList>("foldersAfter");  // where their pictures are after the run

    // "Café" in UTF-8 (43 61 66 C3 A9) and in one byte (43 61 66 E9): the UTF-8 name reads as
    // the one-byte name's bytes read as Latin-1.
    const QString utf8Read = QString::fromUtf8("Café");
    const QString utf8Bytes = QString::fromLatin1("Caf\xC3\xA9");
    const QString byteRead = TextCodec::fromCp1251("Caf\xE9");
    const QString byteBytes = QString::fromLatin1("Caf\xE9");
    QVERIFY(utf8Read == byteBytes);
    for (bool off : { false, true }) {
        const QByteArray switched = off ? ", camera 12 switched off" : "";
        QTest::newRow(("this version's folders" + switched).constData())
            << QStringList { utf8Read, byteRead } << true << off << QStringList { utf8Read, byteRead };
        // The one-byte name's folder under its bytes is its own: it moves to its reading, the
        // UTF-8 name keeps its folder under its bytes.
        QTest::newRow(("the byte-named version's folders" + switched).constData())
            << QStringList { utf8Bytes, byteBytes } << false << off << QStringList { utf8Bytes, byteRead };
    }
}

// A server that lists "Café" in UTF-8 (camera 11) beside "Café" in one byte (camera 12), as
// mirrored by this version or by the one that named folders by their bytes, with a row for
// each and one new picture per camera: a run fetches the new pictures only, each into its own
// camera's folder; a switch set on camera 12's row holds back camera 12's picture only. The
// next run fetches nothing again.
void TestViewImageDownloader::accentedNamesInBothEncodingsKeepTheirFolders()
{
    QFETCH(QStringList, folders);
    QFETCH(bool, recorded);
    QFETCH(bool, secondOff);
    QFETCH(QStringList, foldersAfter);
    const QByteArrayList orgs { QByteArray("Caf\xC3\xA9"), QByteArray("Caf\xE9") };
    const QStringList cameras { "11", "12" };
    const QString below = "/cty/reg/town/obj/subj/";
    auto server = startServer();
    QStringList kept;    // mirrored before, per camera
    QStringList added;   // new on the server
    QStringList owners;
    for (int i = 0; i < orgs.size(); ++i) {
        const QByteArray devices = cameras.at(i).toLatin1() + "03 cam\n";
        const QByteArray remote = bytesSubject(*server, orgs.at(i), i + 1, devices);
        QVERIFY(!remote.isEmpty());
        const QString local = mirroredSubject(folders.at(i), i + 1, devices);
        QCOMPARE(local + '/', folders.at(i) + below);
        kept << listingName("DN", kToday.addDays(-1), 9, 0, cameras.at(i));
        added << listingName("DN", kToday, 9, 0, cameras.at(i));
        // The server's copy has changed since: a picture fetched again would show it.
        QVERIFY(server->writeFile(remote + '/' + kept.last().toLatin1(), "JPEG"));
        QVERIFY(server->writeFile(remote + '/' + added.last().toLatin1(), "jpeg"));
        QVERIFY(writeRaw(m_root + local + '/' + kept.last(), "old!"));
        QVERIFY(ViewImageTree::registerImageDir(m_root + local, ViewImageTree::fileNameCase(), nullptr));
        owners << QString::fromLatin1(orgs.at(i).toHex()) + '\t' + folders.at(i);
    }
    Settings *settings = Settings::instance();
    if (recorded)
        settings->setFolderOwners(owners);
    const QStringList displayPaths = settings->pathList();
    QCOMPARE(displayPaths.size(), 2);
    if (secondOff) {
        settings->setExceptionDirList({ settings->dirList().at(1) });
        settings->setExceptionPathList({ displayPaths.at(1) });
    }

    QVERIFY(downloader(1)->downloadStructures());
    QStringList pictures;
    QStringList rows;
    for (int i = 0; i < orgs.size(); ++i) {
        pictures << foldersAfter.at(i) + below + kept.at(i);
        if (i == 0 || !secondOff)
            pictures << foldersAfter.at(i) + below + added.at(i);
        rows << ViewImageTree::registerForm(m_root + foldersAfter.at(i) + below.chopped(1));
    }
    pictures.sort();
    QCOMPARE(allPictures(), pictures);
    for (int i = 0; i < orgs.size(); ++i)
        QCOMPARE(readRaw(m_root + foldersAfter.at(i) + below + kept.at(i)), QByteArray("old!"));
    QCOMPARE(settings->dirList(), rows);
    QCOMPARE(settings->pathList(), displayPaths);
    QCOMPARE(settings->exceptionDirList(), secondOff ? QStringList { rows.at(1) } : QStringList(QString()));

    // The next run fetches nothing again and keeps the cameras apart, wherever their folders
    // are now (a folder under its bytes goes to its reading once that is free).
    QVERIFY(downloader(1)->downloadStructures());
    const QStringList again = allPictures();
    QCOMPARE(again.size(), pictures.size());
    QStringList folderOfCamera { QString(), QString() };
    for (const QString &picture : again) {
        const int camera = cameras.indexOf(picture.section('/', -1).mid(3, 2));
        QVERIFY(camera >= 0);
        QCOMPARE(readRaw(m_root + picture), QByteArray(picture.endsWith(kept.at(camera)) ? "old!" : "jpeg"));
        if (folderOfCamera.at(camera).isEmpty())
            folderOfCamera[camera] = picture.section('/', 0, -2);
        QCOMPARE(picture.section('/', 0, -2), folderOfCamera.at(camera));
    }
    QVERIFY(folderOfCamera.at(0) != folderOfCamera.at(1));
    QCOMPARE(settings->dirList().size(), 2);
    for (int i = 0; i < cameras.size(); ++i)
        QCOMPARE(settings->dirList().at(i), ViewImageTree::registerForm(m_root + folderOfCamera.at(i)));
}

// "Café" in UTF-8 (camera 11) mirrored by this version, its owner recorded; then the server
// lists "Café" in one byte (camera 12) in its place, whose bytes read as Latin-1 are that
// folder's name. The newcomer gets a folder of its own; the first one's folder, pictures and
// row stay as they are.
void TestViewImageDownloader::recordedFolderOfAGoneNameStaysItsOwn()
{
    const QByteArray inUtf8("Caf\xC3\xA9");
    const QByteArray inOneByte("Caf\xE9");
    const QString below = "/cty/reg/town/obj/subj";
    auto server = startServer();
    // A subject below `org` with `camera` and one picture of it; returns the picture's name.
    const auto serve = [&server](const QByteArray &org, int tag, const QString &camera) {
        const QByteArray subject = bytesSubject(*server, org, tag, camera.toLatin1() + "03 cam\n");
        const QString picture = listingName("DN", kToday, 9, 0, camera);
        return !subject.isEmpty() && server->writeFile(subject + '/' + picture.toLatin1(), "jpeg") ? picture : QString();
    };
    const QString picture = serve(inUtf8, 1, "11");
    QVERIFY(!picture.isEmpty());
    QVERIFY(downloader(1)->downloadStructures());
    const QString firstLocal = QString::fromUtf8(inUtf8) + below;
    QCOMPARE(allPictures(), QStringList { firstLocal + '/' + picture });

    QVERIFY(server->removeTree(inUtf8));
    const QString secondPicture = serve(inOneByte, 2, "12");
    QVERIFY(!secondPicture.isEmpty());
    QVERIFY(downloader(1)->downloadStructures());
    const QString secondLocal = TextCodec::fromCp1251(inOneByte) + below;
    QStringList pictures { firstLocal + '/' + picture, secondLocal + '/' + secondPicture };
    pictures.sort();
    QCOMPARE(allPictures(), pictures);
    QCOMPARE(readRaw(m_root + QString::fromUtf8(inUtf8) + "/organization"), signedFile("organization1"));
    QCOMPARE(Settings::instance()->dirList(), QStringList({ ViewImageTree::registerForm(m_root + firstLocal),
                                                            ViewImageTree::registerForm(m_root + secondLocal) }));
}

// A first run after the version that named folders by their bytes renames a camera's folder to
// its read name and is ended right after the rename, before the end of its walk (a log-out's
// SIGTERM, a crash): the folder's owner is in the settings file already. When the same name in
// UTF-8 appears on the server, the next run keeps the two cameras apart and fetches nothing again.
void TestViewImageDownloader::runStoppedAfterARenameKeepsTheOwner()
{
    const QString gallery = QString::fromUtf8("Галерея");
    const QByteArray gallery1251 = TextCodec::toCp1251(gallery);
    const QString below = "/cty/reg/town/obj/subj";
    const QByteArray devices = "1003 cam\n";
    auto server = startServer();
    const QByteArray remote = bytesSubject(*server, gallery1251, 1, devices);
    QVERIFY(!remote.isEmpty());
    const QString bytesLocal = mirroredSubject(QString::fromLatin1(gallery1251), 1, devices);
    QVERIFY(!bytesLocal.isEmpty());
    QStringList kept;
    for (int minute = 0; minute < 3; ++minute) {
        kept << listingName("DN", kToday.addDays(-1), 9, minute * 10, "10");
        // The server's copy has changed since: a picture fetched again would show it.
        QVERIFY(server->writeFile(remote + '/' + kept.last().toLatin1(), "JPEG"));
        QVERIFY(writeRaw(m_root + bytesLocal + '/' + kept.last(), "old!"));
    }
    QVERIFY(ViewImageTree::registerImageDir(m_root + bytesLocal, Qt::CaseInsensitive, nullptr));
    Settings *settings = Settings::instance();
    const QString store = settings->storeFileName();

    // The run ends at the rename: what is on disk then is all the next run has.
    auto first = downloader(1);
    bool renamed = false;
    QStringList ownersOnDisk;
    QByteArray storeAtStop;
    QObject watcher;
    connect(ViewImageTree::MirrorEvents::instance(), &ViewImageTree::MirrorEvents::moved, &watcher,
            [&](const QString &, const QString &to) {
                if (renamed || QFileInfo(to).fileName() != gallery)
                    return;
                renamed = true;
                ownersOnDisk = QSettings(store, QSettings::IniFormat).value("/ViewImage/folderOwners").toStringList();
                storeAtStop = readRaw(store);
                first->abortAll();
            }, Qt::DirectConnection);
    QVERIFY(!first->downloadStructures());
    QVERIFY(renamed);
    QVERIFY(QFileInfo(m_root + gallery + below).isDir());
    QVERIFY(!QFileInfo::exists(m_root + QString::fromLatin1(gallery1251)));
    // The owner, and that the folder came from its bytes' name (a stop before the rename would
    // leave the next run to finish it).
    QCOMPARE(ownersOnDisk, QStringList { QString::fromLatin1(gallery1251.toHex()) + '\t' + gallery + "\trenamed\t"
                                         + QString::fromLatin1(gallery1251) });
    // The end of the walk never came: the settings are as the file had them at the rename.
    QVERIFY(!storeAtStop.isEmpty());
    QVERIFY(writeRaw(store, storeAtStop));
    settings->load();
    QCOMPARE(settings->folderOwners(), ownersOnDisk);

    // The twin in UTF-8 (camera 01) arrives, and a new picture of camera 10.
    const QByteArray twin = bytesSubject(*server, gallery.toUtf8(), 2);
    QVERIFY(!twin.isEmpty());
    const QString twinPicture = listingName("DN", kToday, 10, 0);
    QVERIFY(server->writeFile(twin + '/' + twinPicture.toLatin1(), "jpeg"));
    const QString added = listingName("DN", kToday, 9, 0, "10");
    QVERIFY(server->writeFile(remote + '/' + added.toLatin1(), "jpeg"));
    const QString twinLocal = QString::fromLatin1(gallery.toUtf8()) + below;
    QStringList pictures { gallery + below + '/' + added, twinLocal + '/' + twinPicture };
    for (const QString &picture : qAsConst(kept))
        pictures << gallery + below + '/' + picture;
    pictures.sort();
    const QStringList rows { ViewImageTree::registerForm(m_root + gallery + below),
                             ViewImageTree::registerForm(m_root + twinLocal) };
    for (int run = 0; run < 2; ++run) {
        QVERIFY(downloader(1)->downloadStructures());
        QCOMPARE(allPictures(), pictures);
        for (const QString &picture : qAsConst(kept))
            QCOMPARE(readRaw(m_root + gallery + below + '/' + picture), QByteArray("old!"));
        QCOMPARE(settings->dirList(), rows);
    }
}

void TestViewImageDownloader::missingFilesFailNoWalk_data()
{
    QTest::addColumn<QString>("missing");
    QTest::newRow("scheduled pictures that were not taken") << "pictures";
    QTest::newRow("today's camera log, not written yet") << "log";
    QTest::newRow("a camera without a schedule file") << "schedule";
    QTest::newRow("a folder at the root without its organization file") << "organization";
}

// pyftpdlib in its own words ("550 No such file or directory."): files that are normally
// missing fail nothing, and everything that is there is mirrored.
void TestViewImageDownloader::missingFilesFailNoWalk()
{
    QFETCH(QString, missing);
    auto server = startServer([](FtpTestServer &s) { s.useOwnWording(); });
    const QString subject = serverSubject(*server, "1", "0103 cam\n");
    const QDate y = kToday.addDays(-1);
    QStringList pictures;
    QStringList others;
    if (missing == "pictures") {
        // Fourteen moments are scheduled, two were taken.
        QVERIFY(server->writeFile(subject + "/vdevice_01", schedule("videocount\t1000\t1130\t11\t30\t")));
        pictures << scheduledName("DN", y, 10, 0) << scheduledName("TD", kToday, 11, 0);
    } else if (missing == "log") {
        Settings::instance()->setViewImageEnable(false);
        Settings::instance()->setConfigFilesEnable(true);
        others << "device_01" << "0103_" + y.toString("yyyy-MM-dd");
    } else {
        pictures << listingName("DN", kToday, 9, 0);
        if (missing == "organization")
            QVERIFY(server->makeDir("stray/cty"));
    }
    for (const QString &name : pictures + others)
        QVERIFY(server->writeFile(subject + "/" + name, "content"));

    auto d = downloader(1);
    QVERIFY(d->downloadStructures());
    QCOMPARE(d->transferFailures(), 0);
    pictures.sort();
    QCOMPARE(jpgFiles(m_root + subject), pictures);
    for (const QString &name : others)
        QCOMPARE(readRaw(m_root + subject + "/" + name), QByteArray("content"));
    QVERIFY(!QFileInfo::exists(m_root + "stray"));
}

// The wait measures silence: a picture that takes longer than the wait limit but keeps
// arriving (in bursts of about 1 KiB two seconds apart) is mirrored whole.
void TestViewImageDownloader::pictureThatKeepsArrivingIsWhole()
{
    auto server = startServer([](FtpTestServer &s) { s.setThrottle(512); });
    const QString subject = serverSubject(*server, "1");
    const QString name = listingName("DN", kToday, 9, 0);
    QByteArray picture;
    for (int i = 0; i < 3000; ++i)
        picture.append(char(i * 7));
    QVERIFY(server->writeFile(subject + "/" + name, picture));

    auto d = downloader(1);
    d->setTimeout(3000);
    QVERIFY(d->downloadStructures());
    QCOMPARE(readRaw(m_root + subject + "/" + name), picture);
    QCOMPARE(d->reconnectCount(), 0);
    QCOMPARE(d->connectionCount(), 1);
}

// A picture that trickles without end is never silent for a whole wait limit: the longest wait
// ends it, long before its ceiling, as a time-out; the walk fails and goes on with a new login.
void TestViewImageDownloader::tricklingPictureIsEnded()
{
    FloodingFtpServer server;
    const QString subject = serverSubject([&server](const QString &path, const QByteArray &bytes) {
        server.addFile(path.toLatin1(), bytes);
        return true;
    }, "1", "0103 cam\n");
    const QByteArray name = (subject + "/" + listingName("DN", kToday, 10, 0)).toLatin1();
    server.addFile(name, "x");
    server.setFlood(name, FloodingFtpServer::EndlessFile, 20);
    QVERIFY(server.start());
    Settings *settings = Settings::instance();
    settings->setFtpHost(QStringLiteral("127.0.0.1"));
    settings->setFtpPort(server.portText());

    auto d = downloader(1);
    d->setTimeout(150);
    QVERIFY(!d->downloadStructures());
    QCOMPARE(d->transferFailures(), 1);
    QCOMPARE(d->reconnectCount(), 1);
    QCOMPARE(d->oversizedReplies(), 0);
    QCOMPARE(server.sessions(), 2);
    QTRY_COMPARE(server.floodsEnded(), 1);
    QVERIFY(server.floodBytes() < ViewImageDownloader::MaxFileSize / 16);
    QVERIFY(!QFileInfo::exists(m_root + QString::fromLatin1(name)));
}

// pyftpdlib in its own words lists two pictures of the first subject at 130 MiB, past the
// mirror's ceiling: they are not asked for, which fails the walk but costs no transfer and
// ends nothing, so every other picture of both subjects is mirrored in the same walk.
void TestViewImageDownloader::refusalsByListedSizeKeepNothingElseOut()
{
    auto server = startServer([](FtpTestServer &s) { s.useOwnWording(); });
    const QString first = serverSubject(*server, "1");
    const QString second = serverSubject(*server, "2");
    QStringList expected;
    for (int minute : { 0, 10, 20, 30 }) {
        const QString name = listingName("DN", kToday, 10, minute);
        QVERIFY(server->writeFile(first + "/" + name, "jpeg"));
        QVERIFY(server->writeFile(second + "/" + name, "jpeg"));
        if (minute == 0 || minute == 20) {
            QFile big(server->localPath(first + "/" + name));
            QVERIFY(big.resize(130 * 1024 * 1024)); // sparse: listed at 130 MiB, holding next to nothing
        } else {
            expected << name;
        }
    }

    auto d = downloader(1);
    QVERIFY(!d->downloadStructures());
    QCOMPARE(jpgFiles(m_root + first), expected);
    QCOMPARE(jpgFiles(m_root + second).size(), 4);
    QCOMPARE(d->transferFailures(), 2);
    QCOMPARE(d->oversizedReplies(), 0);
    QCOMPARE(d->connectionCount(), 1);
}

void TestViewImageDownloader::refusedListedPictureFailsTheWalk_data()
{
    QTest::addColumn<QString>("refused");
    QTest::addColumn<bool>("result");
    QTest::newRow("a listed picture") << "listed" << false;
    // Fetched by their names: the walk cannot tell a refusal from a file that is not there.
    QTest::newRow("a scheduled picture") << "scheduled" << true;
    QTest::newRow("the camera's schedule") << "schedule" << true;
}

// pyftpdlib refuses one file ("550 Permission denied.", its mode grants no reading). A picture
// the walk has just listed fails the walk, everything else is mirrored, and once readable the
// next walk fetches it; a file fetched by its name is taken as missing, as before.
void TestViewImageDownloader::refusedListedPictureFailsTheWalk()
{
    QFETCH(QString, refused);
    QFETCH(bool, result);
    auto server = startServer([](FtpTestServer &s) {
        s.useOwnWording();
        s.refuseUnreadableFiles();
    });
    const QString subject = serverSubject(*server, "1");
    QStringList pictures;
    if (refused == "scheduled") {
        QVERIFY(server->writeFile(subject + "/vdevice_01", schedule("videocount\t1000\t1130\t11\t30\t")));
        pictures << scheduledName("DN", kToday.addDays(-1), 10, 0) << scheduledName("DN", kToday, 10, 30)
                 << scheduledName("TD", kToday, 11, 0);
    } else {
        if (refused == "schedule")
            QVERIFY(server->writeFile(subject + "/vdevice_01", schedule("videocount\t1000\t1130\t11\t30\t")));
        pictures << listingName("DN", kToday, 9, 0) << listingName("DN", kToday, 9, 10)
                 << listingName("TD", kToday, 9, 20);
    }
    for (const QString &name : qAsConst(pictures))
        QVERIFY(server->writeFile(subject + "/" + name, "picture " + name.toLatin1()));
    const QString refusedName = refused == "schedule" ? QStringLiteral("vdevice_01") : pictures.at(1);
    const QString refusedPath = server->localPath(subject + "/" + refusedName);
    const QFileDevice::Permissions readable = QFile::permissions(refusedPath);
    QVERIFY(QFile::setPermissions(refusedPath, QFileDevice::Permissions()));

    auto d = downloader(1);
    QCOMPARE(d->downloadStructures(), result);
    QCOMPARE(d->transferFailures(), result ? 0 : 1);
    QVERIFY(!d->isAborted());
    QStringList mirrored = pictures;
    mirrored.removeOne(refusedName);
    mirrored.sort();
    QCOMPARE(jpgFiles(m_root + subject), mirrored);

    QVERIFY(QFile::setPermissions(refusedPath, readable));
    auto again = downloader(1);
    QVERIFY(again->downloadStructures());
    for (const QString &name : qAsConst(pictures))
        QCOMPARE(readRaw(m_root + subject + "/" + name), "picture " + name.toLatin1());
}

void TestViewImageDownloader::slowFoldersAreTriedAfterTheRest_data()
{
    QTest::addColumn<bool>("handedOver");
    QTest::newRow("the same downloader walks again") << false;
    // As the synchronisation thread does: a new downloader per run.
    QTest::newRow("a new downloader is handed the list") << true;
}

// Six subjects whose pictures are found by listing; the whole server falls silent for longer
// than a wait before it lists each of the first organization's four, as a server that reads
// huge folders from slow storage. The fourth wait that runs out ends every walk, failed. The
// first walk ends at the fourth slow subject; the next one tries the four after the rest of
// the tree, so the other organization's pictures are mirrored and registered by its end.
void TestViewImageDownloader::slowFoldersAreTriedAfterTheRest()
{
    QFETCH(bool, handedOver);
    auto server = startServer([](FtpTestServer &s) { s.silenceBeforeListing("slow*", kSlowListing); });
    QStringList pictures;
    for (int minute : { 0, 10, 20, 30 })
        pictures << listingName("DN", kToday, 10, minute);
    const QStringList slow = listedSubjects(*server, "A", { "slow1", "slow2", "slow3", "slow4" }, pictures);
    const QStringList fast = listedSubjects(*server, "B", { "fast1", "fast2" }, pictures);
    QCOMPARE(slow.size(), 4);
    QCOMPARE(fast.size(), 2);

    auto first = downloader(1);
    first->setTimeout(kSlowWait);
    QVERIFY(!first->downloadStructures());
    QVERIFY(first->isAborted());
    QCOMPARE(first->connectionCount(), 4);
    QVERIFY(!QFileInfo::exists(m_root + "orgB"));
    QVERIFY(!first->reachedWholeTree());
    QCOMPARE(first->placesToRetry(), slow);

    std::unique_ptr<ViewImageDownloader> next;
    ViewImageDownloader *second = first.get();
    if (handedOver) {
        next = downloader(1);
        next->setTimeout(kSlowWait);
        next->setPlacesToRetry(first->placesToRetry());
        second = next.get();
    }
    const int connections = second->connectionCount();
    QVERIFY(!second->downloadStructures());
    QVERIFY(second->isAborted());
    QCOMPARE(second->connectionCount() - connections, 4);
    QStringList sorted = pictures;
    sorted.sort();
    for (const QString &subject : fast) {
        QCOMPARE(jpgFiles(m_root + subject), sorted);
        QCOMPARE(readRaw(m_root + subject + "/" + pictures.first()), subject.section('/', -1).toLatin1() + " " + pictures.first().toLatin1());
    }
    QCOMPARE(registeredFolders(), QStringList({ "fast1", "fast2" }));
    for (const QString &subject : slow)
        QVERIFY(jpgFiles(m_root + subject).isEmpty());
    QVERIFY(!second->reachedWholeTree());
    QCOMPARE(second->placesToRetry(), slow);
}

// Every subject is slow: each walk still ends at its fourth wait that runs out, however many
// places wait for their turn. The places a walk did not reach keep theirs at the front; those
// tried again and failing again go behind them, so every slow place is tried over the runs.
void TestViewImageDownloader::slowServerEverywhereKeepsTheBound()
{
    auto server = startServer([](FtpTestServer &s) { s.silenceBeforeListing("slow*", kSlowListing); });
    const QStringList pictures { listingName("DN", kToday, 10, 0) };
    const QStringList subjects = listedSubjects(*server, "A", { "slow1", "slow2", "slow3", "slow4" }, pictures)
        + listedSubjects(*server, "B", { "slow5", "slow6" }, pictures);
    QCOMPARE(subjects.size(), 6);
    const auto at = [&subjects](std::initializer_list<int> numbers) {
        QStringList places;
        for (int number : numbers)
            places << subjects.at(number - 1);
        return places;
    };
    // The first walk does not reach 5 and 6, which thus are no failed places; the second
    // walks them first, then 1 and 2 of the deferred ones; the third only deferred ones.
    const QList<QStringList> expected { at({ 1, 2, 3, 4 }), at({ 3, 4, 5, 6, 1, 2 }), at({ 1, 2, 3, 4, 5, 6 }) };

    auto d = downloader(1);
    d->setTimeout(kSlowWait);
    for (const QStringList &places : expected) {
        const int connections = d->connectionCount();
        QVERIFY(!d->downloadStructures());
        QVERIFY(d->isAborted());
        QCOMPARE(d->connectionCount() - connections, 4);
        QVERIFY(!d->reachedWholeTree());
        QCOMPARE(d->placesToRetry(), places);
    }
    for (const QString &subject : subjects)
        QVERIFY(jpgFiles(m_root + subject).isEmpty());
}

// A subject whose one picture the server refuses although it lists it, a slow subject and a
// fine one: the first walk goes through the whole tree and fails with the two places to try
// again. On the next run the server lists the slow subject fast and sends the picture: the
// walk takes both after the rest, in the order they failed, and ends green with nothing left.
// Places no longer on the server drop out.
void TestViewImageDownloader::failedPlacesComeLastAndClear()
{
    const QString refused = listingName("DN", kToday, 9, 0);
    const QStringList pictures { listingName("DN", kToday, 10, 0), listingName("TD", kToday, 10, 10) };
    const auto build = [&](FtpTestServer &server) {
        QStringList paths = listedSubjects(server, "A", { "lone" }, { refused });
        paths += listedSubjects(server, "A", { "slow", "zfast" }, pictures);
        return paths;
    };
    auto server = startServer([](FtpTestServer &s) {
        s.silenceBeforeListing("slow", kSlowListing);
        s.useOwnWording();
        s.refuseUnreadableFiles();
    });
    const QStringList subjects = build(*server);
    QCOMPARE(subjects.size(), 3);
    const QString lone = subjects.at(0);
    const QString slow = subjects.at(1);
    const QString fast = subjects.at(2);
    QVERIFY(QFile::setPermissions(server->localPath(lone + "/" + refused), QFileDevice::Permissions()));

    auto first = downloader(1);
    first->setTimeout(kSlowWait);
    QVERIFY(!first->downloadStructures());
    QVERIFY(!first->isAborted());
    QCOMPARE(first->connectionCount(), 2);
    QCOMPARE(first->transferFailures(), 2);
    QVERIFY(jpgFiles(m_root + lone).isEmpty());
    QVERIFY(jpgFiles(m_root + slow).isEmpty());
    QCOMPARE(jpgFiles(m_root + fast).size(), 2);
    QVERIFY(first->reachedWholeTree());
    QCOMPARE(first->placesToRetry(), QStringList({ lone + "/" + refused, slow }));

    // The next run: the slow folder is fast again and the picture readable.
    server.reset();
    auto again = startServer();
    QCOMPARE(build(*again), subjects);
    clearRegister(); // the order of registration shows the order of the walk
    auto second = downloader(1);
    second->setTimeout(kSlowWait);
    const QString stale = fast.section('/', 0, -2) + "/gone";
    second->setPlacesToRetry(first->placesToRetry() << stale << fast + "/" + listingName("DN", kToday, 8, 0)
                             << "orgZ/cty");
    QVERIFY(second->downloadStructures());
    QCOMPARE(second->transferFailures(), 0);
    QCOMPARE(second->connectionCount(), 1);
    QVERIFY(second->reachedWholeTree());
    QVERIFY(second->placesToRetry().isEmpty());
    QCOMPARE(registeredFolders(), QStringList({ "zfast", "lone", "slow" }));
    QCOMPARE(readRaw(m_root + lone + "/" + refused), "lone " + refused.toLatin1());
    QStringList sorted = pictures;
    sorted.sort();
    QCOMPARE(jpgFiles(m_root + slow), sorted);
    QCOMPARE(jpgFiles(m_root + fast), sorted);
}

// The user stops the walk while the server is silent before a listing: what the stop cut off
// did not fail and is walked in its turn next time; the deferred place not reached keeps its.
void TestViewImageDownloader::stoppedWalkFailsNoPlace()
{
    auto server = startServer([](FtpTestServer &s) { s.silenceBeforeListing("aslow", 3000); });
    const QStringList subjects = listedSubjects(*server, "A", { "aslow", "zlater" }, { listingName("DN", kToday, 10, 0) });
    QCOMPARE(subjects.size(), 2);

    auto d = downloader(1);
    d->setPlacesToRetry({ subjects.at(1) });
    QTimer::singleShot(300, d.get(), &ViewImageDownloader::abortAll);
    QVERIFY(!d->downloadStructures());
    QVERIFY(d->isAborted());
    QVERIFY(!d->reachedWholeTree());
    QCOMPARE(d->placesToRetry(), QStringList({ subjects.at(1) }));
    QCOMPARE(d->connectionCount(), 1);
}

void TestViewImageDownloader::stalledScheduleLeavesTheSubjectForLast_data()
{
    QTest::addColumn<QString>("stalled");
    QTest::newRow("first camera's schedule") << QString("vdevice_01");
    QTest::newRow("second camera's schedule") << QString("vdevice_02");
}

// A subject with two scheduled cameras; one schedule file stalls in the first walk (answered
// after the wait ran out). The next walk, handed the places of the first, leaves the subject
// for last and then serves it as its own turn would: every scheduled picture of both cameras
// is there, and the walk that reports success has left none out.
void TestViewImageDownloader::stalledScheduleLeavesTheSubjectForLast()
{
    QFETCH(QString, stalled);
    auto server = startServer([&stalled](FtpTestServer &s) { s.addLateCommand("RETR", stalled, kSlowListing); });
    const QString subject = serverSubject(*server, "1", "0101 a\n0202 b\n");
    const QString other = serverSubject(*server, "2");
    QVERIFY(!subject.isEmpty() && !other.isEmpty());
    const QByteArray plan = schedule("videocount\t1000\t1130\t10\t30\t");
    QStringList expected;
    for (const QString &camera : { QString("01"), QString("02") }) {
        QVERIFY(server->writeFile(subject + "/vdevice_" + camera, plan));
        for (const QDate &day : { kToday.addDays(-1), kToday }) {
            for (int minute = 10 * 60; minute <= 11 * 60 + 30; minute += 30) {
                const QString name = scheduledName("DN", day, minute / 60, minute % 60, camera);
                QVERIFY(server->writeFile(subject + "/" + name, "jpeg"));
                if (QDateTime(day, QTime(minute / 60, minute % 60)) <= kNow)
                    expected << name;
            }
        }
    }
    expected.sort();
    QCOMPARE(expected.size(), 14);
    const QString listed = listingName("DN", kToday, 9, 0);
    QVERIFY(server->writeFile(other + "/" + listed, "jpeg"));

    auto first = downloader(1);
    first->setTimeout(kSlowWait);
    QVERIFY(!first->downloadStructures());
    QVERIFY(!first->isAborted());
    QCOMPARE(first->placesToRetry(), QStringList { subject });

    auto second = downloader(1);
    second->setTimeout(kSlowWait);
    second->setPlacesToRetry(first->placesToRetry());
    const bool green = second->downloadStructures();
    QCOMPARE(jpgFiles(m_root + subject), expected);
    QVERIFY(green);
    QVERIFY(second->reachedWholeTree());
    QVERIFY(second->placesToRetry().isEmpty());
    QCOMPARE(jpgFiles(m_root + other), QStringList { listed });
}

// Five subjects whose folders the server is slow to enter (it answers the change of folder
// after the wait ran out, every time), listed before eleven fine ones. Every wait that runs
// out is a place remembered: the first walk ends at the fourth, the second tries those four
// after the rest, so every fine subject is mirrored by its end.
void TestViewImageDownloader::foldersSlowToEnterAreTriedLast()
{
    auto server = startServer([](FtpTestServer &s) { s.silenceBeforeEntering("slow*", kSlowListing); });
    const QStringList pictures { listingName("DN", kToday, 10, 0), listingName("TD", kToday, 10, 10) };
    const QStringList slow = listedSubjects(*server, "A", { "slow1", "slow2", "slow3", "slow4", "slow5" }, pictures);
    QStringList names;
    for (int i = 1; i <= 11; ++i)
        names << QStringLiteral("fine%1").arg(i, 2, 10, QLatin1Char('0'));
    const QStringList fine = listedSubjects(*server, "B", names, pictures);
    QCOMPARE(slow.size(), 5);
    QCOMPARE(fine.size(), 11);

    auto first = downloader(1);
    first->setTimeout(kSlowWait);
    QVERIFY(!first->downloadStructures());
    QVERIFY(!first->reachedWholeTree());
    QCOMPARE(first->placesToRetry(), slow.mid(0, 4));

    auto second = downloader(1);
    second->setTimeout(kSlowWait);
    second->setPlacesToRetry(first->placesToRetry());
    QVERIFY(!second->downloadStructures());
    QVERIFY(!second->reachedWholeTree());
    QStringList sorted = pictures;
    sorted.sort();
    for (const QString &subject : fine)
        QCOMPARE(jpgFiles(m_root + subject), sorted);
    QCOMPARE(registeredFolders(), names);
    QStringList kept = second->placesToRetry();
    kept.sort();
    QCOMPARE(kept, slow);
}

void TestViewImageDownloader::failedListingKeepsTheList_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("the login folder's listing runs out of time") << QString("login listing");
    QTest::newRow("an organization's listing is refused") << QString("organization listing");
    QTest::newRow("an organization's level name file runs out of time") << QString("organization file");
}

// More slow folders than a walk's bound: the first walk ends at the fourth. In the second walk
// the listing of the login folder fails, or the listing or level name file of the slow
// folders' organization: the walk says that it did not reach the whole tree and keeps the
// places it was to try last, those below the folder it could not go into included. The third walk, against the slow folders
// again, still tries them last, and mirrors every other subject.
void TestViewImageDownloader::failedListingKeepsTheList()
{
    QFETCH(QString, fault);
    const bool loginFolder = fault == "login listing";
    const QStringList pictures { listingName("DN", kToday, 10, 0) };
    QStringList slow;
    QStringList fine;
    const auto build = [&](FtpTestServer &server) {
        slow = listedSubjects(server, "A", { "slow1", "slow2", "slow3", "slow4", "slow5" }, pictures);
        fine = listedSubjects(server, "B", { "fine1", "fine2" }, pictures);
        return slow.size() == 5 && fine.size() == 2;
    };
    const auto slowServer = [](FtpTestServer &s) { s.silenceBeforeListing("slow*", kSlowListing); };

    auto server = startServer(slowServer);
    QVERIFY(build(*server));
    auto first = downloader(1);
    first->setTimeout(kSlowWait);
    QVERIFY(!first->downloadStructures());
    QCOMPARE(first->placesToRetry(), slow.mid(0, 4));

    server.reset();
    server = startServer([&fault](FtpTestServer &s) {
        if (fault == "login listing")
            s.addLateCommand("LIST", "*", kSlowListing); // the walk's first listing
        else if (fault == "organization listing")
            s.refuseLaterChanges("orgA", 0);
        else
            s.addLateCommand("RETR", "organization", kSlowListing); // orgA's, the first
    });
    QVERIFY(build(*server));
    auto second = downloader(1);
    second->setTimeout(kSlowWait);
    second->setPlacesToRetry(first->placesToRetry());
    QVERIFY(!second->downloadStructures());
    QVERIFY(!second->isAborted());
    QVERIFY(!second->reachedWholeTree());
    QCOMPARE(second->placesToRetry(), slow.mid(0, 4) + (loginFolder ? QStringList() : QStringList { "orgA" }));

    server.reset();
    server = startServer(slowServer);
    QVERIFY(build(*server));
    clearRegister();
    auto third = downloader(1);
    third->setTimeout(kSlowWait);
    third->setPlacesToRetry(second->placesToRetry());
    QVERIFY(!third->downloadStructures());
    QCOMPARE(registeredFolders(), QStringList({ "fine1", "fine2" }));
    for (const QString &subject : fine)
        QCOMPARE(jpgFiles(m_root + subject), pictures);
}

// The user stops the walk while it tries a place left for last: the place did not fail and is
// not forgotten; the next walk tries it after the rest again.
void TestViewImageDownloader::stopDuringRetryKeepsThePlace()
{
    auto server = startServer([](FtpTestServer &s) { s.silenceBeforeListing("aslow", 3000); });
    const QStringList pictures { listingName("DN", kToday, 10, 0) };
    const QStringList subjects = listedSubjects(*server, "A", { "aslow", "zlater" }, pictures);
    QCOMPARE(subjects.size(), 2);

    auto first = downloader(1);
    first->setPlacesToRetry({ subjects.at(0) });
    // The other subject is the last of the first pass: the retry follows at once.
    connect(first.get(), &ViewImageDownloader::sendPath, first.get(),
            [&first] { QTimer::singleShot(300, first.get(), &ViewImageDownloader::abortAll); });
    QVERIFY(!first->downloadStructures());
    QVERIFY(first->isAborted());
    QCOMPARE(registeredFolders(), QStringList { "zlater" });
    QVERIFY(QFileInfo::exists(m_root + subjects.at(0) + "/devices")); // its retry had begun
    QVERIFY(jpgFiles(m_root + subjects.at(0)).isEmpty());
    QVERIFY(!first->reachedWholeTree());
    QCOMPARE(first->placesToRetry(), QStringList { subjects.at(0) });

    clearRegister();
    auto second = downloader(1);
    second->setPlacesToRetry(first->placesToRetry());
    QVERIFY(second->downloadStructures());
    QCOMPARE(registeredFolders(), QStringList({ "zlater", "aslow" }));
    QCOMPARE(jpgFiles(m_root + subjects.at(0)), pictures);
    QVERIFY(second->placesToRetry().isEmpty());
}

QTEST_GUILESS_MAIN(TestViewImageDownloader)
#include "tst_viewimagedownloader.moc"

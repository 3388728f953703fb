#include "ftptestserver.h"
#include "scratchstore.h"
#include "imagefoldermap.h"
#include "imagetreefixture.h"
#include "settings.h"
#include "textcodec.h"
#include "viewimagedownloader.h"
#include "viewimagetree.h"

#include <QDirIterator>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using namespace ImageTreeTest;

// The image mirror's folders over updates, stops and twins: a server lists two folders whose
// names read alike in some way (one text in UTF-8 and in one byte), each with its own camera.
// Earlier versions of the mirror left their folders for one or both; the twin appears before
// or after the first run of this version; a run is stopped (as a crash stops it) after any
// write of the folder map and after any rename or creation of a folder, and the settings file
// is what it was at that moment; the
// user switches either camera's row off. After the next runs, with new pictures each time:
// every picture is fetched once and lies in its camera's folder alone, every switch holds back
// its own camera only, and the settings file records the owner of every folder whose name is
// not its server name's bytes.
class TestMirrorFolders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void updatePaths_data();
    void updatePaths();
    void unwritableSettingsMixNothing_data();
    void unwritableSettingsMixNothing();
    void foldersNeverMadeCostNoWrite();

private:
    struct Scenario;
    // Runs the scenario, stopped after event `stopEvent` of run `stopRun` (none: -1), then the
    // last run: as it is, or with `switches` once with either camera switched off.
    void runScenario(const Scenario &scenario, int stopRun, int stopEvent, bool switches, QVector<int> *events);
};

namespace {

const QDate kToday(2016, 9, 22);
const QDateTime kNow(kToday, QTime(11, 10));
const QStringList kBelow { "cty", "reg", "town", "obj", "subj" };
const QStringList kCameras { "11", "12" };

// The 27-character listing form of a picture: hhmm at 6, ddMMyy at 11.
QString picture(const QString &camera, const QDate &day, int minutes)
{
    return QStringLiteral("DN_%1_%2%3_%4_abcde.jpg")
        .arg(camera)
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'))
        .arg(day.toString("ddMMyy"));
}

// Pictures an earlier version mirrored, per camera.
QStringList keptPictures(const QString &camera)
{
    return { picture(camera, kToday.addDays(-1), 9 * 60), picture(camera, kToday.addDays(-1), 9 * 60 + 10) };
}

// The picture that is new on the server before run `run`.
QString newPicture(const QString &camera, int run)
{
    return picture(camera, kToday, 9 * 60 + 10 * run);
}

QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// The folders and files below one organization folder, as the server and the mirror hold
// them: level name files telling the organization by its camera, and the devices file.
QList<QPair<QString, QByteArray>> subjectFiles(const QString &camera)
{
    QList<QPair<QString, QByteArray>> files;
    QString path;
    const QStringList &levels = ViewImageTree::structureLevels();
    for (int level = 0; level < levels.size(); ++level) {
        if (level)
            path += kBelow.at(level - 1) + '/';
        files << qMakePair(path + levels.at(level), signedFile(levels.at(level).toLatin1() + ' ' + camera.toLatin1()));
    }
    files << qMakePair(path + "devices", signedFile(camera.toLatin1() + "03 cam\n"));
    return files;
}

QString subjectPath()
{
    return kBelow.join('/');
}

QStringList allFiles(const QString &root, const QStringList &filters = QStringList())
{
    QStringList found;
    QDirIterator files(root, filters, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        found << files.next().mid(root.size());
    found.sort();
    return found;
}

// Puts the settings file back as it was, as a process that ends finds it at its next start.
// Its time is set apart, so that no reader in this process takes it for the file it last read.
bool restoreStore(const QByteArray &bytes)
{
    static int restores = 0;
    const QString file = Settings::instance()->storeFileName();
    QFile store(file);
    if (!writeRaw(file, bytes) || !store.open(QIODevice::ReadWrite))
        return false;
    const bool stamped = store.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0)).addSecs(++restores),
                                           QFileDevice::FileModificationTime);
    store.close();
    Settings::instance()->load();
    return stamped;
}

void useServer(const FtpTestServer &server, const QString &root)
{
    Settings *settings = Settings::instance();
    clearRegister();
    settings->setFolderOwners(QStringList());
    settings->setViewImageDir(root);
    settings->setViewImageEnable(true);
    settings->setConfigFilesEnable(false);
    settings->setDownloadRange(1);
    settings->setFtpHost(server.host());
    settings->setFtpPort(server.portText());
    settings->setFtpLogin(FtpTestServer::readOnlyUser());
    settings->setFtpPassword(FtpTestServer::password());
}

bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator entries(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        const QString target = to + entry.filePath().mid(from.size());
        if (entry.isDir() ? !QDir().mkpath(target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

} // namespace

// One update path.
struct TestMirrorFolders::Scenario
{
    QByteArrayList names;     // the first name and its twin, as the server's bytes
    QStringList earlier;      // the folders an earlier version left for them ("" none)
    bool recordedBefore = false;   // the version before recorded the folders' owners (absolute paths)
    bool twinLater = false;   // the twin appears after this version's first run
    bool reverse = false;     // the server lists folders in the reverse order
    std::unique_ptr<FtpTestServer> server;
};

void TestMirrorFolders::initTestCase()
{
    Settings::instance()->load();
}

void TestMirrorFolders::updatePaths_data()
{
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("twinLater");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<bool>("stops");

    // Every stop is tried for one name whose one byte sorts after its UTF-8 form, one whose byte
    // sorts before it, and the Cyrillic pair, in the server's order; the others end the same
    // paths without stops.
    struct Family
    {
        const char *tag;
        QByteArray utf8;
        QByteArray other;
        bool stops;
    };
    const QList<Family> families {
        { "Café", QByteArray("Caf\xC3\xA9"), QByteArray("Caf\xE9"), true },
        { "Ñandú", QByteArray("\xC3\x91" "and\xC3\xBA"), QByteArray("\xD1" "and\xFA"), false },
        { "Straße", QByteArray("Stra\xC3\x9F" "e"), QByteArray("Stra\xDF" "e"), false },
        { "Ángel", QByteArray("\xC3\x81ngel"), QByteArray("\xC1ngel"), true },
        { "Галерея", QByteArray("Галерея"), TextCodec::toCp1251(QString::fromUtf8("Галерея")), true },
    };
    for (const Family &family : families) {
        for (bool utf8First : { false, true }) {
            const QByteArrayList names = utf8First ? QByteArrayList { family.utf8, family.other }
                                                   : QByteArrayList { family.other, family.utf8 };
            const QString order = utf8First ? " UTF-8 first" : " one-byte first";
            for (const QString &state : { QStringLiteral("none"), QStringLiteral("byte-named, first"),
                                          QStringLiteral("byte-named, both"), QStringLiteral("readable-name, first"),
                                          QStringLiteral("readable-name, both"), QStringLiteral("recorded before, first") }) {
                for (bool twinLater : { false, true }) {
                    if (twinLater && state.endsWith("both"))
                        continue;   // both were there before the update
                    for (bool reverse : { false, true }) {
                        const QString tag = QString::fromUtf8(family.tag) + order + ", " + state
                            + (twinLater ? ", twin later" : ", twin before") + (reverse ? ", reversed" : "");
                        QTest::newRow(tag.toUtf8().constData())
                            << names << state << twinLater << reverse << (family.stops && !reverse);
                    }
                }
            }
        }
    }
}

void TestMirrorFolders::updatePaths()
{
    QFETCH(QByteArrayList, names);
    QFETCH(QString, state);
    QFETCH(bool, twinLater);
    QFETCH(bool, reverse);
    QFETCH(bool, stops);

    Scenario scenario;
    scenario.server = std::make_unique<FtpTestServer>();
    if (reverse)
        scenario.server->reverseListings();
    QVERIFY2(scenario.server->start(), qPrintable(scenario.server->errorString()));
    scenario.names = names;
    scenario.twinLater = twinLater;
    scenario.reverse = reverse;
    scenario.recordedBefore = state.startsWith("recorded before");
    const auto readable = [](const QByteArray &bytes) { return ViewImageTree::readableName(QString::fromLatin1(bytes)); };
    if (state.startsWith("byte-named"))
        scenario.earlier = QStringList { QString::fromLatin1(names.at(0)), QString::fromLatin1(names.at(1)) };
    else if (state.startsWith("readable-name") || scenario.recordedBefore)
        scenario.earlier = QStringList { readable(names.at(0)), readable(names.at(1)) };
    if (scenario.earlier.size() == 2 && readable(names.at(0)) == readable(names.at(1)) && !state.startsWith("byte-named"))
        scenario.earlier = QStringList { QString::fromLatin1(names.at(0)), QString::fromLatin1(names.at(1)) }; // both keep their bytes
    if (!state.endsWith("both") && !scenario.earlier.isEmpty())
        scenario.earlier[1].clear();
    if (scenario.earlier.isEmpty())
        scenario.earlier = QStringList { QString(), QString() };

    // Without a stop first, with either camera switched off in the last run: how many writes of
    // the map, renames and creations each run makes.
    QVector<int> events;
    runScenario(scenario, -1, -1, true, &events);
    if (QTest::currentTestFailed() || !stops)
        return;
    // Then stopped after each of them.
    for (int run = 0; run < events.size(); ++run) {
        for (int event = 1; event <= events.at(run); ++event) {
            runScenario(scenario, run, event, false, nullptr);
            if (QTest::currentTestFailed()) {
                qWarning("stopped in run %d after event %d", run + 1, event);
                return;
            }
        }
    }
}

void TestMirrorFolders::runScenario(const Scenario &given, int stopRun, int stopEvent, bool switches, QVector<int> *events)
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString root = scratch.filePath("images/");
    QVERIFY(QDir().mkpath(root));
    Settings *settings = Settings::instance();
    FtpTestServer &server = *given.server;
    useServer(server, root);
    for (const QByteArray &name : given.names) {
        if (server.exists(name) && !server.removeTree(name))
            QFAIL("the server's folder stays");
    }
    const auto serve = [&](int which) {
        for (const auto &file : subjectFiles(kCameras.at(which))) {
            if (!server.writeFile(given.names.at(which) + '/' + file.first.toLatin1(), file.second))
                return false;
        }
        for (const QString &name : keptPictures(kCameras.at(which))) {
            // Changed since the earlier version fetched it: a copy fetched again would show.
            if (!server.writeFile(given.names.at(which) + '/' + subjectPath().toLatin1() + '/' + name.toLatin1(), "JPEG"))
                return false;
        }
        return true;
    };
    QVERIFY(serve(0));
    if (!given.twinLater)
        QVERIFY(serve(1));

    // What the earlier version left: its folders with their pictures and rows.
    for (int which = 0; which < 2; ++which) {
        const QString folder = given.earlier.at(which);
        if (folder.isEmpty())
            continue;
        for (const auto &file : subjectFiles(kCameras.at(which)))
            QVERIFY(writeRaw(root + folder + '/' + file.first, file.second));
        for (const QString &name : keptPictures(kCameras.at(which)))
            QVERIFY(writeRaw(root + folder + '/' + subjectPath() + '/' + name, "old!"));
        QVERIFY(ViewImageTree::registerImageDir(root + folder + '/' + subjectPath(), ViewImageTree::fileNameCase(), nullptr));
        if (given.recordedBefore)
            settings->setFolderOwners(settings->folderOwners()
                                      << hexOf(given.names.at(which)) + '\t' + QDir::toNativeSeparators(root + folder));
    }
    QVERIFY(settings->save());
    // The pictures each camera is to have in the end: all its server has in the range.
    QHash<QString, QStringList> expected;
    const auto expect = [&](const QString &camera, const QString &name) {
        if (!expected.value(camera).contains(name))
            expected[camera] << name;
    };
    for (int which = 0; which < 2; ++which) {
        if (server.exists(given.names.at(which))) {
            for (const QString &name : keptPictures(kCameras.at(which)))
                expect(kCameras.at(which), name);
        }
    }

    int run = 0;
    const int runs = given.twinLater ? 2 : 1;
    const auto walk = [&](bool stop) {
        for (int which = 0; which < 2; ++which) {
            if (!server.exists(given.names.at(which)))
                continue;
            const QString name = newPicture(kCameras.at(which), run);
            const QByteArray path = given.names.at(which) + '/' + subjectPath().toLatin1() + '/' + name.toLatin1();
            if (!server.exists(path) && !server.writeFile(path, "jpeg"))
                return false;
            for (const QString &kept : keptPictures(kCameras.at(which)))
                expect(kCameras.at(which), kept);
            expect(kCameras.at(which), name);
        }
        ViewImageDownloader downloader;
        downloader.setTimeout(10000);
        downloader.setClock([] { return kNow; });
        downloader.setParameters();
        int count = 0;
        QByteArray storeAtStop;
        QObject watcher;
        const auto event = [&] {
            ++count;
            if (stop && count == stopEvent && storeAtStop.isNull()) {
                storeAtStop = readRaw(settings->storeFileName());
                downloader.abortAll();
            }
        };
        connect(ViewImageTree::MirrorEvents::instance(), &ViewImageTree::MirrorEvents::moved, &watcher, event,
                Qt::DirectConnection);
        connect(ViewImageTree::MirrorEvents::instance(), &ViewImageTree::MirrorEvents::made, &watcher, event,
                Qt::DirectConnection);
        connect(ViewImageTree::MirrorEvents::instance(), &ViewImageTree::MirrorEvents::recorded, &watcher, event,
                Qt::DirectConnection);
        const bool green = downloader.downloadStructures();
        if (events && run < runs)
            events->append(count);
        // The process ends there: the settings file is as the stop left it, nothing else.
        if (stop)
            return !storeAtStop.isNull() && restoreStore(storeAtStop);
        return green;
    };

    for (; run < runs; ++run) {
        if (run == 1)
            QVERIFY(serve(1));
        if (run == stopRun)
            QVERIFY2(walk(true), qPrintable(QString("stop at %1").arg(stopEvent)));
        QVERIFY2(walk(false), qPrintable(QString("run %1").arg(run + 1)));
    }

    // Where each camera's pictures are now: a switch goes on the row of that folder.
    QHash<QString, QString> folderOf;
    for (const QString &file : allFiles(root, { "*.jpg" }))
        folderOf.insert(file.section('/', -1).mid(3, 2), file.section('/', 0, -2));
    QCOMPARE(folderOf.size(), 2);

    // The last run: as it is, or once with either camera switched off.
    const QString saved = scratch.filePath("saved/");
    QVERIFY(copyTree(root, saved));
    const QByteArray store = readRaw(settings->storeFileName());
    const QHash<QString, QStringList> expectedBefore = expected;
    const QStringList switchedOff = switches ? kCameras : QStringList { QString() };
    for (const QString &off : switchedOff) {
        QVERIFY(QDir(root).removeRecursively());
        QVERIFY(copyTree(saved, root));
        QVERIFY(restoreStore(store));
        expected = expectedBefore;
        if (!off.isEmpty()) {
            const QString row = ViewImageTree::registerForm(root + folderOf.value(off));
            const int index = settings->dirList().indexOf(row);
            QVERIFY2(index >= 0, qPrintable(row));
            settings->setExceptionDirList({ row });
            settings->setExceptionPathList({ settings->pathList().at(index) });
            QVERIFY(settings->save());
        }
        QVERIFY(walk(false));
        if (!off.isEmpty())
            expected[off].removeAll(newPicture(off, run));

        // Every picture once, in its camera's folder alone; what was mirrored before untouched.
        const QStringList files = allFiles(root, { "*.jpg" });
        QHash<QString, QStringList> byCamera;
        QHash<QString, QString> cameraOfFolder;
        for (const QString &file : files) {
            const QString name = file.section('/', -1);
            const QString camera = name.mid(3, 2);
            const QString folder = file.section('/', 0, -2);
            QVERIFY2(cameraOfFolder.value(folder, camera) == camera, qPrintable("two cameras in " + folder));
            cameraOfFolder.insert(folder, camera);
            QVERIFY2(!byCamera.value(camera).contains(name), qPrintable("fetched again: " + file));
            byCamera[camera] << name;
            if (keptPictures(camera).contains(name)) {
                QVERIFY2(readRaw(root + file) == "old!" || given.earlier.at(kCameras.indexOf(camera)).isEmpty(),
                         qPrintable("fetched again: " + file));
            }
        }
        for (const QString &camera : kCameras) {
            QStringList have = byCamera.value(camera);
            QStringList want = expected.value(camera);
            have.sort();
            want.sort();
            QCOMPARE(have, want);
            QCOMPARE(cameraOfFolder.keys(camera).size(), 1);
        }
        // One row per camera, naming its folder; the switch stays on its row.
        QStringList rows;
        for (const QString &camera : kCameras)
            rows << ViewImageTree::registerForm(root + cameraOfFolder.key(camera));
        QStringList registered = settings->dirList();
        rows.sort();
        registered.sort();
        QCOMPARE(registered, rows);
        if (!off.isEmpty())
            QCOMPARE(settings->exceptionDirList(), QStringList { ViewImageTree::registerForm(root + cameraOfFolder.key(off)) });
        // The settings file gives each folder that is not its server name's bytes to its name.
        const QStringList owners = QSettings(settings->storeFileName(), QSettings::IniFormat)
                                       .value("/ViewImage/folderOwners").toStringList();
        for (const QString &camera : kCameras) {
            const QString top = cameraOfFolder.key(camera).section('/', 0, 0);
            const QByteArray name = given.names.at(kCameras.indexOf(camera));
            bool recorded = false;
            for (const QString &owner : owners) {
                const QStringList fields = owner.split('\t');
                if (fields.value(1) == top) {
                    QVERIFY2(fields.value(0) == hexOf(name), qPrintable(top + " recorded for another name"));
                    recorded = true;
                }
            }
            QVERIFY2(recorded || top == QString::fromLatin1(name), qPrintable(top + " not recorded"));
        }
    }
}

namespace {

// A downloader for the fixed clock, as a synchronisation run makes it.
std::unique_ptr<ViewImageDownloader> downloader()
{
    auto d = std::make_unique<ViewImageDownloader>();
    d->setTimeout(10000);
    d->setClock([] { return kNow; });
    d->setParameters();
    return d;
}

// The settings file's identity: a save replaces the file, so a new one means it was written.
ino_t storeInode()
{
    struct stat info {};
    return stat(QFile::encodeName(Settings::instance()->storeFileName()).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

void TestMirrorFolders::unwritableSettingsMixNothing_data()
{
    QTest::addColumn<int>("from");   // the runs during which the settings file takes nothing
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("utf8First");
    for (bool utf8First : { true, false }) {
        const QByteArray first = utf8First ? ", UTF-8 first" : ", one-byte first";
        QTest::newRow(("when the first name comes" + first).constData()) << 0 << 0 << utf8First;
        QTest::newRow(("when the twin comes" + first).constData()) << 2 << 2 << utf8First;
        QTest::newRow(("while both come" + first).constData()) << 0 << 2 << utf8First;
    }
}

// "Café" in one encoding, then its twin in the other; during some runs the settings file cannot
// be written. Those runs make no folder whose owner they could not record, fail, and say so;
// once the file can be written again, every picture comes once, each camera in its own
// folder.
void TestMirrorFolders::unwritableSettingsMixNothing()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, utf8First);
    ScratchStore store;
    if (!store.isValid())
        QSKIP("no scratch folder for the settings file");
    QTemporaryDir scratch;
    const QString root = scratch.filePath("images/");
    QVERIFY(QDir().mkpath(root));
    FtpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    useServer(server, root);
    QVERIFY(Settings::instance()->save());
    const QByteArrayList names = utf8First ? QByteArrayList { QByteArray("Caf\xC3\xA9"), QByteArray("Caf\xE9") }
                                           : QByteArrayList { QByteArray("Caf\xE9"), QByteArray("Caf\xC3\xA9") };
    const auto serve = [&](int which, int run) {
        for (const auto &file : subjectFiles(kCameras.at(which))) {
            if (!server.writeFile(names.at(which) + '/' + file.first.toLatin1(), file.second))
                return false;
        }
        return server.writeFile(names.at(which) + '/' + subjectPath().toLatin1() + '/'
                                    + newPicture(kCameras.at(which), run).toLatin1(), "jpeg");
    };

    QStringList expected;
    for (int run = 0; run < 4; ++run) {
        // The first name from the first run on, the twin from the third.
        QVERIFY(serve(0, run));
        expected << newPicture(kCameras.at(0), run);
        if (run >= 2) {
            QVERIFY(serve(1, run));
            expected << newPicture(kCameras.at(1), run);
        }
        const bool unwritable = run >= from && run <= to;
        if (run == from)
            QVERIFY(store.setWritable(false));
        const QStringList before = allFiles(root);
        auto d = downloader();
        const bool green = d->downloadStructures();
        if (run == to)
            QVERIFY(store.setWritable(true));
        if (unwritable) {
            QVERIFY(!green);
            QVERIFY(d->recordFailures() > 0);
            // Only the folder already recorded gets anything: none for a name whose owner
            // could not be written.
            QString recorded;
            for (const QString &file : before) {
                if (file.endsWith(".jpg"))
                    recorded = file.section('/', 0, 0) + '/';
            }
            for (const QString &file : allFiles(root)) {
                QVERIFY2(before.contains(file) || (!recorded.isEmpty() && file.startsWith(recorded)),
                         qPrintable("made without its owner: " + file));
            }
        } else {
            QVERIFY2(green, qPrintable(QString("run %1").arg(run + 1)));
        }
    }
    // Every picture once, each camera's in one folder of its own.
    QHash<QString, QString> folderOf;
    QStringList pictures;
    for (const QString &file : allFiles(root, { "*.jpg" })) {
        const QString name = file.section('/', -1);
        const QString camera = name.mid(3, 2);
        QVERIFY2(!pictures.contains(name), qPrintable("fetched again: " + file));
        pictures << name;
        QCOMPARE(folderOf.value(camera, file.section('/', 0, -2)), file.section('/', 0, -2));
        folderOf.insert(camera, file.section('/', 0, -2));
    }
    expected.sort();
    pictures.sort();
    QCOMPARE(pictures, expected);
    QCOMPARE(folderOf.size(), 2);
    QVERIFY(folderOf.value(kCameras.at(0)) != folderOf.value(kCameras.at(1)));
}

// A hundred objects, each with a folder that holds no level name file ("Архив") beside its
// subject, names in UTF-8 and in windows-1251: once the first run has mirrored the tree, the
// next run does not write the settings file at all, and nothing was ever made or recorded
// for the archives.
void TestMirrorFolders::foldersNeverMadeCostNoWrite()
{
    QTemporaryDir scratch;
    const QString root = scratch.filePath("images/");
    QVERIFY(QDir().mkpath(root));
    FtpTestServer server;
    const QStringList &levels = ViewImageTree::structureLevels();
    QByteArray base;
    for (int level = 0; level < 4; ++level) {
        base += (level ? "/" : "") + kBelow.value(level - 1, "org").toLatin1();
        QVERIFY(server.writeFile(base + '/' + levels.at(level).toLatin1(), signedFile(levels.at(level).toLatin1())));
    }
    for (int i = 0; i < 100; ++i) {
        const QString name = QString::fromUtf8("Объект %1").arg(i);
        const QByteArray object = base + '/' + (i % 2 ? name.toUtf8() : TextCodec::toCp1251(name));
        QVERIFY(server.writeFile(object + "/object", signedFile("object")));
        QVERIFY(server.writeFile(object + "/subj/subject", signedFile("subject")));
        QVERIFY(server.writeFile(object + "/subj/devices", signedFile("0103 cam\n")));
        QVERIFY(server.writeFile(object + "/subj/" + picture("01", kToday, 9 * 60).toLatin1(), "jpeg"));
        QVERIFY(server.writeFile(object + '/' + QByteArray("Архив") + "/notes", "no level name file"));
    }
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    useServer(server, root);
    QVERIFY(Settings::instance()->save());

    QVERIFY(downloader()->downloadStructures());
    QCOMPARE(allFiles(root, { "*.jpg" }).size(), 100);
    QCOMPARE(Settings::instance()->folderOwners().size(), 100);
    for (const QString &entry : Settings::instance()->folderOwners())
        QVERIFY2(!entry.contains(QString::fromUtf8("Архив")), qPrintable(entry));
    QVERIFY(allFiles(root, { QString::fromUtf8("*Архив*") }).isEmpty());
    const ino_t before = storeInode();
    QVERIFY(before != 0);
    QVERIFY(downloader()->downloadStructures());
    QCOMPARE(storeInode(), before);
    QCOMPARE(allFiles(root, { "*.jpg" }).size(), 100);
}

QTEST_GUILESS_MAIN(TestMirrorFolders)
#include "tst_mirrorfolders.moc"

/*
 * Exercises ViewImageManager against pictures written into a fresh temporary directory, covering
 * listing, cleaning, filtering, sorting, stepping, slide shows and the size check made before
 * decoding. init() fixes the viewer's today and resets the shared Settings. Each test builds a
 * manager and calls setFileList(), often through listDay, before stepping, because steps act on
 * the filtered list that a listing leaves. A SignalLog attached to the manager records every
 * signal by name and keeps its payloads, so a test can compare the exact sequence one call
 * produces. cleanup() deletes the directory and clears the fixed today.
 */
#include <QtTest>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "imagename.h"
#include "imagetestutil.h"
#include "settings.h"
#include "viewerclock.h"
#include "viewimagemanager.h"

#include <algorithm>
#include <random>

using namespace ImageTest;

namespace {

// Records the manager's signals by name, in the order they come.
class SignalLog : public QObject
{
public:
    // Each connection uses the log as its context, so the connections end when the log is
    // destroyed. Every signal appends its name, and signals with a payload also keep that payload.
    explicit SignalLog(ViewImageManager *m)
    {
        connect(m, &ViewImageManager::loading, this,
                [this](bool on) { names << (on ? QStringLiteral("loading(true)") : QStringLiteral("loading(false)")); });
        connect(m, &ViewImageManager::dirIsNotExists, this, [this] { names << QStringLiteral("dirIsNotExists"); });
        connect(m, &ViewImageManager::fileListIsEmpty, this, [this] { names << QStringLiteral("fileListIsEmpty"); });
        connect(m, &ViewImageManager::sendCameraList, this, [this](const QStringList &l) {
            names << QStringLiteral("sendCameraList");
            cameras = l;
            // Reads the setting at the moment of emission, so a test can check that a corrected
            // camera filter was stored before the list went out.
            cameraFilterWhenSent = Settings::instance()->cameraFilter();
        });
        connect(m, &ViewImageManager::filteredListIsEmpty, this, [this] { names << QStringLiteral("filteredListIsEmpty"); });
        connect(m, &ViewImageManager::filteredListIsNotEmpty, this, [this] { names << QStringLiteral("filteredListIsNotEmpty"); });
        connect(m, &ViewImageManager::sendFilteredList, this, [this](const QStringList &l) {
            names << QStringLiteral("sendFilteredList");
            filtered = l;
        });
        connect(m, &ViewImageManager::sendPixmap, this, [this](const QPixmap &p) {
            names << QStringLiteral("sendPixmap");
            pixmaps << p;
        });
        connect(m, &ViewImageManager::sendIndex, this, [this](int i) {
            names << QStringLiteral("sendIndex");
            indexes << i;
        });
        connect(m, &ViewImageManager::slideShowStop, this, [this] { names << QStringLiteral("slideShowStop"); });
        connect(m, &ViewImageManager::pictureRefused, this, [this](const QSize &size) {
            names << QStringLiteral("pictureRefused");
            refused << size;
        });
    }
    // Clears only the per-call records. cameras, filtered and cameraFilterWhenSent keep the last
    // sent values until a later emission replaces them.
    void clear()
    {
        names.clear();
        pixmaps.clear();
        indexes.clear();
        refused.clear();
    }

    // Names in emission order; loading is recorded as "loading(true)" or "loading(false)" so both
    // ends of a call can be told apart.
    QStringList names;
    QStringList cameras;
    QStringList filtered;
    QString cameraFilterWhenSent;
    // These lists collect one entry per emission since the last clear().
    QList<QPixmap> pixmaps;
    QList<int> indexes;
    QList<QSize> refused;
};

// Reduces file infos to bare names, so fileList() and filteredList() compare directly with the
// names written and with sendFilteredList.
QStringList namesOf(const QList<QFileInfo> &list)
{
    QStringList out;
    for (const QFileInfo &info : list)
        out << info.fileName();
    return out;
}

// Day is the fixed today set in init(). Nine and Eleven hold 09:00 and 23:00, the default time
// window stored in Settings and used by listDay.
const QDate Day(2016, 9, 22);
const QTime Nine(9, 0);
const QTime Eleven(23, 0);

} // namespace

// QtTest runs these slots in declaration order, with each one, and each data row, bracketed by
// init() and cleanup().
class tst_ViewImageManager : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void filterExampleAndSignalOrder();
    void nothingPassesAndMissingDirectory();
    void cleaningOfTheListing();
    void nothingDeletedOutsideTheImageFolder_data();
    void nothingDeletedOutsideTheImageFolder();
    void fallbackFilters_data();
    void fallbackFilters();
    void cameraFilterNotFound();
    void emptyDirArgumentTakesTheLastDirectory();
    void windowsAreInclusive();
    void sortAcrossNameForms();
    void sortSmallLists_data();
    void sortSmallLists();
    void sortManyEntries();

    void steppingAtBothEnds();
    void onePicture();
    void slideShow();
    void speedTable_data();
    void speedTable();
    void setIndexLoadsWithoutEcho();
    void removedFileGivesNullPixmap();
    void pictureSizes_data();
    void pictureSizes();

private:
    QString write(const QString &name, const QByteArray &bytes = QByteArray());
    // Lists the directory with the day of Day, 09:00-23:00, DN, camera 01.
    void listDay(ViewImageManager &m, const QString &camera = QStringLiteral("01"));

    // Created in init() and deleted in cleanup(), so every test function and data row starts with
    // an empty directory.
    QTemporaryDir *m_dir = nullptr;
    // Default picture bytes. jpeg() makes them once, and later tests reuse them because init()
    // only fills the array while it is empty.
    QByteArray m_jpeg;
};

void tst_ViewImageManager::init()
{
    // Fixes the manager's today, so default date windows are counted back from Day rather than
    // from the real date.
    ViewerClock::setToday(Day);
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    if (m_jpeg.isEmpty())
        m_jpeg = jpeg();
    Settings *s = Settings::instance();
    // Settings is one shared instance that outlives each test, so after load() the values the
    // tests rely on are set again here instead of being left from the previous test.
    s->load();
    // Makes the temporary directory the image folder. That is why cleaningOfTheListing sees empty
    // files deleted, while nothingDeletedOutsideTheImageFolder moves the folder elsewhere.
    s->setViewImageDir(m_dir->path() + QLatin1Char('/'));
    s->setLastDir(m_dir->path());
    // A value of 7 gives a default date window from six days before Day through Day, as
    // fallbackFilters and emptyDirArgumentTakesTheLastDirectory expect.
    s->setDisplayDataFor(7);
    s->setBeginTimeFilter(Nine);
    s->setEndTimeFilter(Eleven);
    s->setTypeFilter(QStringLiteral("DN"));
    s->setCameraFilter(QStringLiteral("01"));
    // Loop starts on; tests that need the ends to stop call switchLoop(false).
    s->setLoopSwitch(true);
    s->setInterval(250);
}

void tst_ViewImageManager::cleanup()
{
    delete m_dir;
    m_dir = nullptr;
    // An invalid date clears the fixed today for whatever runs next.
    ViewerClock::setToday(QDate());
}

QString tst_ViewImageManager::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    // bytes.isNull() tells the default argument apart from an explicit QByteArray(""). The default
    // writes the cached picture, while the explicit empty array writes a zero-byte file, which the
    // cleaning tests need. A failed write only warns, and the intended path is still returned.
    if (!writeFile(path, bytes.isNull() ? m_jpeg : bytes))
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

void tst_ViewImageManager::listDay(ViewImageManager &m, const QString &camera)
{
    m.setFileList(m_dir->path(), Day, Day, Nine, Eleven, QStringLiteral("DN"), camera);
}

void tst_ViewImageManager::filterExampleAndSignalOrder()
{
    // The names are written out of time order, so the expected filtered order shows sorting by
    // time rather than by writing order.
    write(QStringLiteral("DN_01_160922_1240.jpg"));
    write(QStringLiteral("DN_01_160922_1230.jpg"));
    // A different type and camera keep this file out of the filtered list. Its camera still
    // appears in the camera list, so cameras are gathered from every listed file.
    write(QStringLiteral("TD_02_160922_1230.jpg"));
    // Camera 01 has a schedule file whose first field names it; camera 02 has none.
    writeFile(m_dir->filePath(QStringLiteral("vdevice_01")),
              QByteArray("Entrance\tvideocount\t0900\t2300\t11\t10\t").append('\0').append("junk"));

    ViewImageManager m;
    SignalLog log(&m);
    listDay(m);

    // The camera list goes out first. The first picture is then loaded and sent before the
    // non-empty signal, the filtered list and the end of loading.
    QCOMPARE(log.names, (QStringList{"loading(true)", "sendCameraList", "sendPixmap",
                                     "filteredListIsNotEmpty", "sendFilteredList", "loading(false)"}));
    QCOMPARE(log.filtered, (QStringList{"DN_01_160922_1230.jpg", "DN_01_160922_1240.jpg"}));
    QCOMPARE(namesOf(m.filteredList()), log.filtered);
    // Camera 02 has no schedule file and gets the label videocount, the same label
    // cameraFilterNotFound sees for every camera without one.
    QCOMPARE(log.cameras, (QStringList{"01 Entrance", "02 videocount"}));
    QCOMPARE(m.index(), 0);
    // The first filtered picture holds the cached default bytes, which this test expects at 8 x 6.
    QCOMPARE(log.pixmaps.first().size(), QSize(8, 6));
}

void tst_ViewImageManager::nothingPassesAndMissingDirectory()
{
    write(QStringLiteral("DN_01_160922_1230.jpg"));
    write(QStringLiteral("DN_01_160922_1240.jpg"));
    ViewImageManager m;
    SignalLog log(&m);
    listDay(m);
    QCOMPARE(m.index(), 0);

    // Nothing passes: a date window whose first day lies after its last.
    m.setIndex(1);
    log.clear();
    m.setFileList(m_dir->path(), Day, Day.addDays(-1), Nine, Eleven, QStringLiteral("DN"),
                  QStringLiteral("01"));
    // No picture and no filtered list are sent; only filteredListIsEmpty marks the outcome, after
    // the camera list.
    QCOMPARE(log.names, (QStringList{"loading(true)", "sendCameraList", "filteredListIsEmpty",
                                     "loading(false)"}));
    QCOMPARE(m.index(), -1);
    QVERIFY(m.filteredList().isEmpty());

    // A missing directory empties the filtered list of the last listing, so that no step
    // reaches its pictures, and ends a running slide show.
    listDay(m);
    m.setIndex(1);
    m.switchSlideShow(true);
    QVERIFY(m.isSlideShowRunning());
    log.clear();
    m.setFileList(m_dir->filePath(QStringLiteral("gone")), Day, Day, Nine, Eleven,
                  QStringLiteral("DN"), QStringLiteral("01"));
    // For a missing directory the show is stopped before dirIsNotExists, and no camera list is
    // sent.
    QCOMPARE(log.names, (QStringList{"loading(true)", "slideShowStop", "dirIsNotExists", "loading(false)"}));
    QVERIFY(!m.isSlideShowRunning());
    QVERIFY(m.filteredList().isEmpty());
    QCOMPARE(m.index(), -1);
    QVERIFY(m.fileList().isEmpty());
    log.clear();
    // With an empty filtered list none of these steps emits anything, not even setIndex(0).
    m.incIndex();
    m.decIndex();
    m.setIndex(0);
    QVERIFY(log.names.isEmpty());

    // An empty directory argument with no last directory.
    Settings::instance()->setLastDir(QString());
    log.clear();
    // With no arguments the manager falls back to the last directory; once that is cleared, the
    // call reports dirIsNotExists.
    m.setFileList();
    QCOMPARE(log.names, (QStringList{"loading(true)", "dirIsNotExists", "loading(false)"}));

    // A directory without pictures empties the filtered list as well.
    QTemporaryDir empty;
    // Listing the pictures again first gives the empty directory a non-empty filtered list to
    // clear.
    listDay(m);
    QCOMPARE(m.filteredList().size(), 2);
    log.clear();
    m.setFileList(empty.path(), Day, Day, Nine, Eleven, QStringLiteral("DN"), QStringLiteral("01"));
    QCOMPARE(log.names, (QStringList{"loading(true)", "fileListIsEmpty", "loading(false)"}));
    QVERIFY(m.filteredList().isEmpty());
    QCOMPARE(m.index(), -1);
}

void tst_ViewImageManager::cleaningOfTheListing()
{
    // QByteArray("") is empty but not null, so write() stores zero bytes here instead of the
    // default picture.
    const QString emptyPicture = write(QStringLiteral("DN_01_160922_1250.jpg"), QByteArray(""));
    const QString emptyPhoto = write(QStringLiteral("photo.jpg"), QByteArray(""));
    const QString photo = write(QStringLiteral("photo.jpg2"));
    const QString otherPhoto = write(QStringLiteral("holiday.jpg"));
    const QString lowerCase = write(QStringLiteral("dn_01_160922_1230.jpg"));
    const QString upperSuffix = write(QStringLiteral("DN_01_160922_1200.JPG"));
    // A directory that carries a picture's name must not be listed.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("DN_01_160922_1300.jpg")));   // a directory

    ViewImageManager m;
    SignalLog log(&m);
    listDay(m);

    // Inside the image folder, empty files are deleted while listing, with or without a picture
    // name. Non-empty files with other names, or with the lower-case type, stay on disk.
    QVERIFY(!QFile::exists(emptyPicture));
    QVERIFY(!QFile::exists(emptyPhoto));
    QVERIFY(QFile::exists(photo));
    QVERIFY(QFile::exists(otherPhoto));
    QVERIFY(QFile::exists(lowerCase));
    // Of all entries only the upper-case suffix on an otherwise valid name reaches the listing,
    // and it is the one filtered picture.
    QCOMPARE(namesOf(m.fileList()), QStringList{"DN_01_160922_1200.JPG"});
    QCOMPARE(log.filtered, QStringList{"DN_01_160922_1200.JPG"});
    Q_UNUSED(upperSuffix)

    // With the one picture gone only non-pictures are left.
    QVERIFY(QFile::remove(upperSuffix));
    log.clear();
    listDay(m);
    // Only non-pictures remain, so the result is fileListIsEmpty rather than filteredListIsEmpty,
    // and no camera list is sent.
    QCOMPARE(log.names, (QStringList{"loading(true)", "fileListIsEmpty", "loading(false)"}));
}

void tst_ViewImageManager::nothingDeletedOutsideTheImageFolder_data()
{
    QTest::addColumn<bool>("asLastDir");   // reached as the last directory, or chosen
    QTest::addColumn<bool>("throughLink");   // by a link inside the image folder
    QTest::newRow("last directory") << true << false;
    QTest::newRow("chosen directory") << false << false;
    // All three rows reach m_dir while the image folder is a separate temporary directory.
    QTest::newRow("link inside the image folder") << false << true;
}

// A directory outside the image folder (settings edited by hand or stale) is shown as it is:
// its empty files are passed over and stay on the disk.
void tst_ViewImageManager::nothingDeletedOutsideTheImageFolder()
{
    QFETCH(bool, asLastDir);
    QFETCH(bool, throughLink);
    QTemporaryDir imageFolder;
    QVERIFY(imageFolder.isValid());
    Settings *s = Settings::instance();
    // Moves the image folder away, so m_dir lies outside it in every row, even when reached
    // through the link inside it.
    s->setViewImageDir(imageFolder.path() + QLatin1Char('/'));
    const QString picture = write(QStringLiteral("DN_01_160922_1000.jpg"));
    const QString emptyPicture = write(QStringLiteral("DN_01_160922_1010.jpg"), QByteArray(""));
    const QString emptyPhoto = write(QStringLiteral("photo.jpg"), QByteArray(""));
    QString dir = m_dir->path();
    if (throughLink) {
        dir = imageFolder.filePath(QStringLiteral("cameras"));
        // The link's path lies inside the image folder but its target does not; the row expects
        // the target's location to decide.
        QVERIFY(QFile::link(m_dir->path(), dir));
    }

    ViewImageManager m;
    SignalLog log(&m);
    if (asLastDir) {
        // Stores the last directory with native separators, so this row reaches m_dir through the
        // stored path in that form.
        s->setLastDir(QDir::toNativeSeparators(dir));
        m.setFileList();
    } else {
        m.setFileList(dir, Day, Day, Nine, Eleven, QStringLiteral("DN"), QStringLiteral("01"));
    }
    // In every row both empty files survive, and only the real picture is listed and filtered.
    QVERIFY(QFile::exists(emptyPicture));
    QVERIFY(QFile::exists(emptyPhoto));
    QCOMPARE(namesOf(m.fileList()), QStringList{QFileInfo(picture).fileName()});
    QCOMPARE(log.filtered, QStringList{QFileInfo(picture).fileName()});
}

void tst_ViewImageManager::fallbackFilters_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("camera");
    QTest::addColumn<QDate>("begin");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<QString>("cameraAfter");

    // In the rows marked true, every date, time and type filter is replaced by the stored
    // defaults. A lower-case type, the out-of-range cameras 100 and -1, and an invalid begin date
    // each cause this.
    QTest::newRow("lower-case type") << "dn" << "01" << Day << true << "01";
    QTest::newRow("camera 100") << "DN" << "100" << Day << true << "01";
    QTest::newRow("camera -1") << "DN" << "-1" << Day << true << "01";
    QTest::newRow("invalid date") << "DN" << "01" << QDate() << true << "01";
    // Texts that are not numbers count as camera 0, pass, and then match no camera.
    QTest::newRow("camera ab") << "DN" << "ab" << Day << false << "01";
    QTest::newRow("empty camera") << "DN" << "" << Day << false << "01";
    // The valid row selects the other file: TD from camera 02 at 12:30 lies inside 10:00 to 20:00.
    QTest::newRow("valid") << "TD" << "02" << Day << false << "02";
}

void tst_ViewImageManager::fallbackFilters()
{
    QFETCH(QString, type);
    QFETCH(QString, camera);
    QFETCH(QDate, begin);
    QFETCH(bool, fallback);
    QFETCH(QString, cameraAfter);

    write(QStringLiteral("DN_01_160922_1230.jpg"));
    write(QStringLiteral("TD_02_160922_1230.jpg"));
    ViewImageManager m;
    // Arguments that differ from every fallback value.
    m.setFileList(m_dir->path(), begin, Day, QTime(10, 0), QTime(20, 0), type, camera);
    if (fallback) {
        // Fallback window: a displayDataFor of 7 gives six days before Day through Day, with the
        // stored 09:00 and 23:00.
        QCOMPARE(m.beginDateFilter(), Day.addDays(-6));
        QCOMPARE(m.endDateFilter(), Day);
        QCOMPARE(m.beginTimeFilter(), Nine);
        QCOMPARE(m.endTimeFilter(), Eleven);
        QCOMPARE(m.typeFilter(), QStringLiteral("DN"));
    } else {
        QCOMPARE(m.beginDateFilter(), begin);
        QCOMPARE(m.beginTimeFilter(), QTime(10, 0));
        QCOMPARE(m.typeFilter(), type);
    }
    // Every row except the valid one ends with camera 01, the first camera found. That is why
    // exactly one file passes each row.
    QCOMPARE(m.cameraFilter(), cameraAfter);
    // For example, the row with camera ab keeps Day, 10:00 to 20:00 and DN, then camera 01 lets
    // DN_01 at 12:30 through.
    QCOMPARE(m.filteredList().size(), 1);
}

void tst_ViewImageManager::cameraFilterNotFound()
{
    write(QStringLiteral("DN_01_160922_1230.jpg"));
    write(QStringLiteral("DN_02_160922_1230.jpg"));
    write(QStringLiteral("TD_01_160922_1230.jpg"));
    ViewImageManager m;
    SignalLog log(&m);
    // No file comes from camera 07, so the filter is replaced by the first camera found.
    listDay(m, QStringLiteral("07"));

    QCOMPARE(log.cameras, (QStringList{"01 videocount", "02 videocount"}));
    // The replacement is made before sendCameraList and is written back to Settings.
    QCOMPARE(log.cameraFilterWhenSent, QStringLiteral("01"));
    QCOMPARE(Settings::instance()->cameraFilter(), QStringLiteral("01"));
    // TD_01 matches the camera but is left out by the type filter.
    QCOMPARE(log.filtered, QStringList{"DN_01_160922_1230.jpg"});

    // A filter that names a camera which is not the first is kept.
    listDay(m, QStringLiteral("02"));
    QCOMPARE(m.cameraFilter(), QStringLiteral("02"));
    QCOMPARE(log.filtered, QStringList{"DN_02_160922_1230.jpg"});
}

void tst_ViewImageManager::emptyDirArgumentTakesTheLastDirectory()
{
    // The stored filters and the default window: seven days up to today.
    write(scheduledName(QStringLiteral("DN"), QStringLiteral("01"), at(2016, 9, 16, 9, 0)));
    write(scheduledName(QStringLiteral("DN"), QStringLiteral("01"), at(2016, 9, 15, 12, 0)));
    write(scheduledName(QStringLiteral("DN"), QStringLiteral("01"), at(2016, 9, 22, 8, 50)));
    ViewImageManager m;
    SignalLog log(&m);
    // With no arguments, the last directory set in init() and the stored filters apply, giving a
    // window from six days before Day through Day. The file seven days back falls before the
    // window, and the one on Day at 08:50 falls before 09:00, so only the first file passes.
    m.setFileList();
    QCOMPARE(m.beginDateFilter(), QDate(2016, 9, 16));
    QCOMPARE(m.endDateFilter(), Day);
    QCOMPARE(log.filtered, QStringList{"DN_01_160916_0900.jpg"});
}

void tst_ViewImageManager::windowsAreInclusive()
{
    const QString dn = QStringLiteral("DN");
    const QString cam = QStringLiteral("01");
    // Files at 11:00 and 23:00 on three consecutive days.
    for (int day : {20, 21, 22}) {
        write(scheduledName(dn, cam, at(2016, 9, day, 11, 0)));
        write(scheduledName(dn, cam, at(2016, 9, day, 23, 0)));
    }
    // Extra files: 13:00 and 09:00 fall outside the second call's hours, 23:10 lies past the end,
    // and the day before and the day after fall outside both date windows.
    write(scheduledName(dn, cam, at(2016, 9, 20, 13, 0)));
    write(scheduledName(dn, cam, at(2016, 9, 22, 23, 10)));
    write(scheduledName(dn, cam, at(2016, 9, 19, 11, 0)));
    write(scheduledName(dn, cam, at(2016, 9, 23, 11, 0)));
    write(scheduledName(dn, cam, at(2016, 9, 20, 9, 0)));

    ViewImageManager m;
    SignalLog log(&m);
    m.setFileList(m_dir->path(), QDate(2016, 9, 22), QDate(2016, 9, 22), Nine, Eleven, dn, cam);
    // Both ends count: 23:00 equals the end time and passes, while 23:10 and the other days do
    // not.
    QCOMPARE(log.filtered, (QStringList{"DN_01_160922_1100.jpg", "DN_01_160922_2300.jpg"}));

    // The hours select the same span on every day of the window.
    m.setFileList(m_dir->path(), QDate(2016, 9, 20), QDate(2016, 9, 22), QTime(10, 0),
                  QTime(12, 0), dn, cam);
    // The hours apply on each day, not as one span from the first day's start to the last day's
    // end; such a span would also admit the 13:00 and 23:00 entries.
    QCOMPARE(log.filtered, (QStringList{"DN_01_160920_1100.jpg", "DN_01_160921_1100.jpg",
                                        "DN_01_160922_1100.jpg"}));
}

void tst_ViewImageManager::sortAcrossNameForms()
{
    const QString dn = QStringLiteral("DN");
    const QString cam = QStringLiteral("01");
    // Listing names come first in the directory order; the timestamps interleave.
    const QStringList expected = {
        scheduledName(dn, cam, at(2016, 9, 21, 9, 0)),
        listingName(dn, cam, at(2016, 9, 21, 9, 30)),
        scheduledName(dn, cam, at(2016, 9, 21, 10, 0)),
        listingName(dn, cam, at(2016, 9, 22, 8, 0)),
        scheduledName(dn, cam, at(2016, 9, 22, 8, 10)),
    };
    for (const QString &name : expected)
        write(name);
    // Confirms that listingName produces the listing form, so both name lengths really mix here.
    QCOMPARE(expected.at(1).size(), ImageName::ListingLength);

    ViewImageManager m;
    SignalLog log(&m);
    m.setFileList(m_dir->path(), QDate(2016, 9, 1), Day, QTime(0, 0), QTime(23, 59), dn, cam);
    // The filtered order follows the timestamps across both name forms, not directory or name
    // order.
    QCOMPARE(log.filtered, expected);
}

void tst_ViewImageManager::sortSmallLists_data()
{
    // Entry i of the listing is taken at 10 + i o'clock on the given day of September.
    QTest::addColumn<QList<int>>("days");
    QTest::newRow("one") << QList<int>{5};
    QTest::newRow("two in order") << QList<int>{5, 6};
    QTest::newRow("two reversed") << QList<int>{6, 5};
    QTest::newRow("three reversed") << QList<int>{7, 6, 5};
    QTest::newRow("three mixed") << QList<int>{6, 7, 5};
    // Days 6, 5, 5 at 10, 11 and 12 o'clock sort to day 5 at 11, day 5 at 12, then day 6 at 10, so
    // equal days are ordered by hour.
    QTest::newRow("three, equal days") << QList<int>{6, 5, 5};
}

void tst_ViewImageManager::sortSmallLists()
{
    // Listing names begin with the time of day, so the directory lists them by hour while
    // their timestamps order them by day first.
    QFETCH(QList<int>, days);
    QList<QDateTime> times;
    for (int i = 0; i < days.size(); ++i)
        times << at(2016, 9, days.at(i), 10 + i, 0);
    for (const QDateTime &t : times)
        write(listingName(QStringLiteral("DN"), QStringLiteral("01"), t));

    ViewImageManager m;
    SignalLog log(&m);
    m.setFileList(m_dir->path(), QDate(2016, 9, 1), QDate(2016, 9, 30), QTime(0, 0),
                  QTime(23, 59), QStringLiteral("DN"), QStringLiteral("01"));

    // QDateTime order builds the expected list; the names themselves are never sorted.
    std::sort(times.begin(), times.end());
    QStringList expected;
    for (const QDateTime &t : times)
        expected << listingName(QStringLiteral("DN"), QStringLiteral("01"), t);
    QCOMPARE(log.filtered, expected);
}

void tst_ViewImageManager::sortManyEntries()
{
    // Listing names order by hour in the directory; the timestamps run over many days.
    std::mt19937 random(7);
    QList<QDateTime> times;
    for (int i = 0; i < 200; ++i) {
        // There are 300 * 24 * 6 = 43200 ten-minute steps of 600 s each, so times spread over 300
        // days at whole ten minutes, all inside the year-long window used below.
        QDateTime t = at(2016, 1, 1, 0, 0).addSecs(qint64(random() % (300 * 24 * 6)) * 600);
        // Skipping duplicates keeps every name unique, so the strict < check below can hold.
        if (t.time() > QTime(23, 50) || times.contains(t))
            continue;
        times << t;
    }
    for (int i = 0; i < times.size(); ++i) {
        // Alternating forms make entries that are next to each other in time differ in name
        // length.
        const QString name = (i % 2) ? listingName(QStringLiteral("DN"), QStringLiteral("01"), times.at(i))
                                     : scheduledName(QStringLiteral("DN"), QStringLiteral("01"), times.at(i));
        write(name);
    }
    ViewImageManager m;
    m.setFileList(m_dir->path(), QDate(2016, 1, 1), QDate(2016, 12, 31), QTime(0, 0),
                  QTime(23, 59), QStringLiteral("DN"), QStringLiteral("01"));
    // Every written file must pass the whole-year, whole-day window.
    QCOMPARE(m.filteredList().size(), times.size());
    QDateTime previous;
    for (const QFileInfo &info : m.filteredList()) {
        const QDateTime t(ImageName::date(info.fileName()), ImageName::time(info.fileName()));
        // Timestamps parsed back through ImageName must rise strictly from one entry to the next.
        QVERIFY2(!previous.isValid() || previous < t, qPrintable(info.fileName()));
        previous = t;
    }
}

void tst_ViewImageManager::steppingAtBothEnds()
{
    for (int minute = 0; minute < 50; minute += 10)
        write(scheduledName(QStringLiteral("DN"), QStringLiteral("01"), at(2016, 9, 22, 12, minute)),
              jpeg(10 + minute, 6));
    ViewImageManager m;
    SignalLog log(&m);
    listDay(m);
    QCOMPARE(m.filteredList().size(), 5);

    // Forward at the last picture.
    m.setIndex(4);
    m.switchLoop(false);
    // switchLoop writes through to Settings.
    QCOMPARE(Settings::instance()->loopSwitch(), false);
    log.clear();
    m.incIndex();
    // Without loop, a step past the last picture sends only the unchanged index and no picture.
    QCOMPARE(log.names, QStringList{"sendIndex"});
    QCOMPARE(log.indexes, QList<int>{4});
    m.switchLoop(true);
    log.clear();
    m.incIndex();
    // With loop the step wraps to index 0 and loads that picture, width 10.
    QCOMPARE(log.names, (QStringList{"sendPixmap", "sendIndex"}));
    QCOMPARE(log.indexes, QList<int>{0});
    QCOMPARE(log.pixmaps.first().width(), 10);

    // Back at the first picture.
    m.switchLoop(false);
    log.clear();
    m.decIndex();
    QCOMPARE(log.names, QStringList{"sendIndex"});
    QCOMPARE(log.indexes, QList<int>{0});
    m.switchLoop(true);
    log.clear();
    m.decIndex();
    QCOMPARE(log.names, (QStringList{"sendPixmap", "sendIndex"}));
    // The backward wrap goes to index 4, width 50.
    QCOMPARE(log.indexes, QList<int>{4});
    QCOMPARE(log.pixmaps.first().width(), 50);

    // In the middle.
    log.clear();
    m.decIndex();
    m.incIndex();
    // In the middle each step sends its new index.
    QCOMPARE(log.indexes, (QList<int>{3, 4}));
    QCOMPARE(m.index(), 4);
}

void tst_ViewImageManager::onePicture()
{
    write(QStringLiteral("DN_01_160922_1230.jpg"));
    ViewImageManager m;
    SignalLog log(&m);
    listDay(m);
    log.clear();
    m.incIndex();
    m.decIndex();
    // With one picture, steps in either direction emit nothing, even with loop on.
    QVERIFY(log.names.isEmpty());
    m.switchSlideShow(true);
    // A show over one picture refuses to start and reports that.
    QCOMPARE(log.names, QStringList{"slideShowStop"});
    QVERIFY(!m.isSlideShowRunning());
}

void tst_ViewImageManager::slideShow()
{
    for (int minute = 0; minute < 30; minute += 10)
        write(scheduledName(QStringLiteral("DN"), QStringLiteral("01"), at(2016, 9, 22, 12, minute)));
    ViewImageManager m;
    SignalLog log(&m);
    listDay(m);

    // At the last picture without repeat the show does not start.
    m.switchLoop(false);
    // Index 2 is the last of the three pictures.
    m.setIndex(2);
    log.clear();
    m.switchSlideShow(true);
    QCOMPARE(log.names, QStringList{"slideShowStop"});
    QVERIFY(!m.isSlideShowRunning());

    // Elsewhere it starts silently; its steps run to the last picture and stop there.
    m.setIndex(0);
    log.clear();
    m.switchSlideShow(true);
    QVERIFY(m.isSlideShowRunning());
    QVERIFY(log.names.isEmpty());
    // Calling slideShow() directly drives the steps without waiting for the timer.
    m.slideShow();
    m.slideShow();
    QCOMPARE(log.indexes, (QList<int>{1, 2}));
    QVERIFY(m.isSlideShowRunning());
    log.clear();
    m.slideShow();
    // The third step starts at the last picture without loop, so it stops the show instead of
    // stepping.
    QCOMPARE(log.names, QStringList{"slideShowStop"});
    QVERIFY(!m.isSlideShowRunning());

    // With repeat the show goes on from the first picture; switching off stops the timer.
    m.switchLoop(true);
    m.switchSlideShow(true);
    QVERIFY(m.isSlideShowRunning());
    log.clear();
    // With loop the step from the last picture wraps to index 0.
    m.slideShow();
    QCOMPARE(log.indexes, QList<int>{0});
    m.switchSlideShow(false);
    QVERIFY(!m.isSlideShowRunning());

    // The timer drives the steps.
    m.setInterval(9);
    m.switchSlideShow(true);
    log.clear();
    QTRY_VERIFY(log.indexes.size() >= 2);
    m.switchSlideShow(false);
}

void tst_ViewImageManager::speedTable_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("period");
    // The array index is the speed. Speeds 0 and 10 map to 3000, as does the negative row; speed 3
    // also gives 3000.
    const int periods[] = {3000, 5000, 4000, 3000, 2500, 2000, 1500, 1000, 500, 250, 3000};
    for (int speed = 0; speed <= 10; ++speed)
        QTest::addRow("speed %d", speed) << speed << periods[speed];
    QTest::newRow("negative") << -3 << 3000;
}

void tst_ViewImageManager::speedTable()
{
    QFETCH(int, speed);
    QFETCH(int, period);
    ViewImageManager m;
    m.setInterval(speed);
    QCOMPARE(m.slideShowInterval(), period);
    // The resulting period is also stored in Settings.
    QCOMPARE(Settings::instance()->interval(), period);
}

void tst_ViewImageManager::setIndexLoadsWithoutEcho()
{
    for (int minute = 0; minute < 30; minute += 10)
        write(scheduledName(QStringLiteral("DN"), QStringLiteral("01"), at(2016, 9, 22, 12, minute)),
              jpeg(20 + minute, 6));
    ViewImageManager m;
    SignalLog log(&m);
    listDay(m);
    log.clear();
    m.setIndex(2);
    // setIndex loads and sends the picture but sends no index back; a width of 20 + 20 = 40
    // confirms index 2.
    QCOMPARE(log.names, QStringList{"sendPixmap"});
    QCOMPARE(log.pixmaps.first().width(), 40);
    QCOMPARE(m.index(), 2);
    log.clear();
    // With three pictures valid indexes run 0 to 2, so -1 and 3 are ignored silently and the index
    // stays 2.
    m.setIndex(-1);
    m.setIndex(3);
    QVERIFY(log.names.isEmpty());
    QCOMPARE(m.index(), 2);
}

void tst_ViewImageManager::removedFileGivesNullPixmap()
{
    write(QStringLiteral("DN_01_160922_1230.jpg"));
    const QString second = write(QStringLiteral("DN_01_160922_1240.jpg"));
    // A file that is no picture at all is sent as a null pixmap as well.
    write(QStringLiteral("DN_01_160922_1250.jpg"), QByteArray("not a picture"));
    ViewImageManager m;
    SignalLog log(&m);
    listDay(m);
    // The file is removed after listing, so it stays in the list but can no longer be read.
    QVERIFY(QFile::remove(second));
    log.clear();
    m.setIndex(1);
    m.setIndex(2);
    // The missing file and the undecodable file each produce one null pixmap.
    QCOMPARE(log.pixmaps.size(), 2);
    QVERIFY(log.pixmaps.at(0).isNull());
    QVERIFY(log.pixmaps.at(1).isNull());
}

void tst_ViewImageManager::pictureSizes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QSize>("size");

    // Read from the header before decoding: what is declared decides.
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    // declaredJpeg sets the dimensions in the header. The rows place the boundary between refusing
    // and accepting between 40000 x 1001 and 40000 x 1000.
    QTest::newRow("declares 16000 x 16000") << declaredJpeg(16000, 16000) << "pictureRefused"
                                            << QSize(16000, 16000);
    QTest::newRow("declares 40000 x 1001") << declaredJpeg(40000, 1001) << "pictureRefused"
                                           << QSize(40000, 1001);
    QTest::newRow("declares 40000 x 1000, the limit") << declaredJpeg(40000, 1000) << "sendPixmap"
                                                      << QSize(40000, 1000).scaled(screen, Qt::KeepAspectRatio);
    QTest::newRow("larger than the screen") << jpeg(screen.width() * 2 + 10, screen.height() + 1)
                                            << "sendPixmap"
                                            << QSize(screen.width() * 2 + 10, screen.height() + 1)
                                                   .scaled(screen, Qt::KeepAspectRatio);
    // A picture exactly the screen's size is expected unchanged, and the camera picture at its own
    // size.
    QTest::newRow("the screen's size") << jpeg(screen.width(), screen.height()) << "sendPixmap" << screen;
    QTest::newRow("camera picture") << jpeg(704, 464) << "sendPixmap" << QSize(704, 464);
}

void tst_ViewImageManager::pictureSizes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, signal);
    QFETCH(QSize, size);
    // An empty array would be written as a zero-byte file and deleted by the listing, so the row
    // would test nothing.
    QVERIFY(!bytes.isEmpty());
    write(QStringLiteral("DN_01_160922_1230.jpg"), bytes);
    write(QStringLiteral("DN_01_160922_1240.jpg"));
    ViewImageManager m;
    SignalLog log(&m);
    QElapsedTimer clock;
    clock.start();
    // The time bound requires the refusal to come from the header rather than from a full decode.
    listDay(m);
    // Decoding 16000 x 16000 took 6 to 7 s.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    // Position 2 follows loading(true) and sendCameraList, so it is the first signal about the
    // picture itself.
    QCOMPARE(log.names.at(2), signal);
    if (signal == QLatin1String("pictureRefused"))
        QCOMPARE(log.refused, QList<QSize>{size});
    else
        QCOMPARE(log.pixmaps.first().size(), size);

    // Stepping away and back reads the picture again, with the same outcome.
    m.incIndex();
    log.clear();
    m.incIndex();
    QCOMPARE(log.names, (QStringList{signal, "sendIndex"}));
}

// QTEST_MAIN creates the GUI application that primaryScreen() and QPixmap need. The moc include is
// required because the Q_OBJECT test class is declared in this .cpp.
QTEST_MAIN(tst_ViewImageManager)
#include "tst_viewimagemanager.moc"

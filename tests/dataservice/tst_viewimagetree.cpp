/*
 * Tests the ViewImageTree helpers with Qt Test. It covers reading signed devices and device-info
 * files, checking names for safety, building display paths from per-level name files, choosing a
 * suffix for a duplicate display path, and adding picture directories to the register kept by the
 * Settings singleton. Data-driven tests write raw bytes into one temporary directory through the
 * fixture's writeRaw and signedFile, then compare the helper's return value and output. Settings
 * is loaded once for the whole run, and the fixture's clearRegister runs before every test
 * function. The last test races a registering thread against locked edits and checks that the
 * directory and path lists keep equal lengths.
 */
#include "imagetreefixture.h"
#include "settings.h"
#include "viewimagetree.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace ImageTreeTest;

class TestViewImageTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void devicesFile_data();
    void devicesFile();
    void devicesFileOfRebuild_data();
    void devicesFileOfRebuild();
    void schedule_data();
    void schedule();
    void safeNames_data();
    void safeNames();

    void displayPath();
    void suffixRule_data();
    void suffixRule();

    void registrationIntoEmptyRegister();
    void registrationComparesDirectories();
    void knownDirectoryIsNotSaved();
    void currentPairFollowsEmptyLastDir();
    void registrationsRacingEditsStayPaired();

private:
    // Maps a bare file name into the temporary directory. Rows that reuse a name such as "devices"
    // overwrite the previous row's file.
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // One directory serves the whole test case, so files written by earlier tests stay in it until
    // the object is destroyed.
    QTemporaryDir m_dir;
};

void TestViewImageTree::initTestCase()
{
    // Every test writes into this directory, so a failed creation stops the run here rather than
    // producing misleading failures later.
    QVERIFY(m_dir.isValid());
    // Registration tests read and write the shared Settings instance, so it is loaded before any
    // of them runs.
    Settings::instance()->load();
}

void TestViewImageTree::init()
{
    clearRegister();
}

void TestViewImageTree::devicesFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("valid");

    // "0101" and "0105" share their first two digits, so the second line counts as the same camera
    // and is dropped, while "0201" is kept.
    QTest::newRow("first line of a camera wins")
        << signedFile("0101 door\n0201 hall\n0105 back\n")
        << QStringList { "0101 door", "0201 hall" } << true;
    // The lines "12 a" and "0000 b" are still placed in the list although the result is false, so
    // a caller must check the return value and not the list.
    QTest::newRow("no four-digit identifier")
        << signedFile("12 a\n0000 b\n12ab c\n") << QStringList { "12 a", "0000 b" } << false;
    QTest::newRow("identifier without blank") << signedFile("0101\n") << QStringList { "0101" } << true;
    QTest::newRow("last line without line feed is lost")
        << signedFile("0101 a\n0202 b") << QStringList { "0101 a" } << true;
    QTest::newRow("only the trailer") << signedFile("") << QStringList() << false;
    QTest::newRow("shorter than a trailer") << QByteArray("0101 a\n") << QStringList() << false;
    // Only "0303 f" survives. A path fragment, a leading slash and a control byte in the number
    // each cause their line to be skipped.
    QTest::newRow("unsafe camera numbers skipped")
        << signedFile("../x cam\n/abc d\n0\x01" "01 e\n0303 f\n") << QStringList { "0303 f" } << true;
    // The explicit length 8 keeps the leading zero byte: one zero byte plus the seven bytes of
    // "0202 x\n". The line after the zero byte is not returned.
    QTest::newRow("code page 1251 up to the zero byte")
        << (signedFile("0101 \xc4\xe2\xe5\xf0\xfc\n") + QByteArray("\0" "0202 x\n", 8))
        << QStringList { QString::fromUtf8("0101 Дверь") } << true;
}

void TestViewImageTree::devicesFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, lines);
    QFETCH(bool, valid);
    QVERIFY(writeRaw(file("devices"), content));
    // The list starts non-empty so that each row proves the reader replaces the list contents
    // instead of appending to them.
    QStringList list { "stale" };
    QCOMPARE(ViewImageTree::readDevicesFile(file("devices"), &list), valid);
    QCOMPARE(list, lines);
}

void TestViewImageTree::devicesFileOfRebuild_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("valid");
    // A file whose only identifier is "0000" does not list a camera.
    QTest::newRow("0000 only") << signedFile("0000 a\n0000 b\n") << false;
    QTest::newRow("0001 and a blank") << signedFile("0001 cam\n") << true;
    QTest::newRow("last line without line feed counts") << signedFile("xx\n0102") << true;
    QTest::newRow("only the trailer") << signedFile("") << false;
}

void TestViewImageTree::devicesFileOfRebuild()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, valid);
    QVERIFY(writeRaw(file("devices"), content));
    QCOMPARE(ViewImageTree::devicesFileListsCamera(file("devices")), valid);
    // A file that does not exist gives false rather than an error.
    QVERIFY(!ViewImageTree::devicesFileListsCamera(file("missing")));
}

void TestViewImageTree::schedule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QTime>("begin");
    QTest::addColumn<QTime>("end");
    QTest::addColumn<bool>("dn");
    QTest::addColumn<bool>("td");
    QTest::addColumn<int>("period");

    // Every body is prefixed with a camera caption and a tab and then signed. Rows that are
    // expected to be rejected leave the schedule columns at their null and zero defaults.
    const auto row = [](const char *tag, const char *name, const QByteArray &body, bool accepted,
                        QTime begin = QTime(), QTime end = QTime(), bool dn = false, bool td = false,
                        int period = 0) {
        QTest::newRow(tag) << QString::fromLatin1(name) << signedFile("Entrance camera\t" + body)
                           << accepted << begin << end << dn << td << period;
    };
    row("10:00-11:30", "vdevice_01", "videocount\t1000\t1130\t11\t30\t", true,
        QTime(10, 0), QTime(11, 30), true, true, 30);
    row("10:00-13:00 stereo", "vdevice_02", "stereocount\t1000\t1300\t01\t60\t", true,
        QTime(10, 0), QTime(13, 0), false, true, 60);
    row("22:00-06:00 over midnight", "vdevice_03", "videocount\t2200xx\t0600\t10\t120\t", true,
        QTime(22, 0), QTime(6, 0), true, false, 120);
    // Each of these windows is rejected with the same kind, flags and period that the 10:00-11:30
    // row accepts, so acceptance depends on the window together with the period.
    for (const char *window : { "1000\t1129", "1000\t1200", "1030\t1200", "1000\t1259", "1000\t1000" })
        row(window, "vdevice_01", QByteArray("videocount\t") + window + "\t11\t30\t", false);
    // The kind is matched with letter case, so "Videocount" is refused.
    row("kind in other case", "vdevice_01", "Videocount\t1000\t1130\t11\t30\t", false);
    // At least one of the two flags must be set.
    row("both flags off", "vdevice_01", "videocount\t1000\t1130\t00\t30\t", false);
    // Period 15 is refused, while 30, 60 and 120 are accepted in the rows above.
    row("period 15", "vdevice_01", "videocount\t1000\t1130\t11\t15\t", false);
    // The period field must end with a tab.
    row("period without tab", "vdevice_01", "videocount\t1000\t1130\t11\t30", false);
    row("end in five characters", "vdevice_01", "videocount\t1000\t11300\t11\t30\t", false);
    row("hour 24", "vdevice_01", "videocount\t2400\t1130\t11\t30\t", false);
    // The camera number is taken from the file name. Here its last two characters are "-1", and
    // the file is refused.
    row("camera number -1", "vdevice-1", "videocount\t1000\t1130\t11\t30\t", false);
    // "xx00" gives begin 00:00. The camera number "ab" is accepted even though it is not digits.
    row("letters in the hour read as 0", "vdevice_ab", "videocount\txx00\t0400\t11\t30\t", true,
        QTime(0, 0), QTime(4, 0), true, true, 30);
}

void TestViewImageTree::schedule()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, accepted);
    QVERIFY(writeRaw(file(name), content));
    ViewImageTree::CameraSchedule schedule;
    QCOMPARE(ViewImageTree::readDeviceInfoFile(file(name), &schedule), accepted);
    if (!accepted)
        return;
    // The accepted camera number equals the last two characters of the file name, for example "01"
    // from "vdevice_01".
    QCOMPARE(schedule.cameraNumber, name.right(2));
    QTEST(schedule.beginTime, "begin");
    QTEST(schedule.endTime, "end");
    QTEST(schedule.dnEnabled, "dn");
    QTEST(schedule.tdEnabled, "td");
    QTEST(schedule.period, "period");
}

void TestViewImageTree::safeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "DN_01_160922_1230.jpg" << true;
    QTest::newRow("cyrillic") << QString::fromUtf8("Магазин 1") << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    // Only exactly "." and ".." are refused, so "..." counts as an ordinary name.
    QTest::newRow("three dots") << "..." << true;
    QTest::newRow("slash") << "DN_/../../evil.jpg" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("zero") << QString::fromLatin1("a\0b", 3) << false;
    QTest::newRow("line feed") << "a\nb" << false;
    QTest::newRow("carriage return") << "a\rb" << false;
    QTest::newRow("tab") << "a\tb" << false;
    QTest::newRow("escape") << "a\x1b" << false;
    // DEL (0x7f) passes, while ESC and the other codes below 0x20 shown above are refused.
    QTest::newRow("delete") << "a\x7f" << true;
    // Names from a listing carry their bytes as Latin-1 characters: in UTF-8, "Страна" holds the
    // bytes 0x80 and 0x82, "бар" 0x80, which read so are characters of the C1 control range.
    QTest::newRow("UTF-8 bytes") << QString::fromLatin1(QString::fromUtf8("Страна").toUtf8()) << true;
    QTest::newRow("UTF-8 bytes with a blank") << QString::fromLatin1(QString::fromUtf8("Под объект бар").toUtf8()) << true;
}

void TestViewImageTree::safeNames()
{
    QFETCH(QString, name);
    QTEST(ViewImageTree::isSafeName(name), "safe");
}

void TestViewImageTree::displayPath()
{
    const QString base = m_dir.filePath("tree/");
    // Builds six nested levels, each with its own name file. The returned path is relative to
    // base, and an empty string means creation failed.
    const QString subject = writeChain(base, { "o", "c", "r", "t", "b", "s" },
                                       { "North", "Land", "Coast", "Harbour", "Mall", "Main_Entrance" });
    QVERIFY(!subject.isEmpty());
    QCOMPARE(ViewImageTree::displayPath(base + subject),
             QString("North \\ Land \\ Coast \\ Harbour \\ Mall \\ Main Entrance"));

    // A level name file of no more than a trailer gives an empty name; the separator stays.
    QVERIFY(writeRaw(base + "o/c/r/t/b/object", signedFile("")));
    QCOMPARE(ViewImageTree::displayPath(base + subject),
             QString("North \\ Land \\ Coast \\ Harbour \\  \\ Main Entrance"));

    // Without the object's file the levels above are looked for in the subject directory.
    QVERIFY(QFile::remove(base + "o/c/r/t/b/object"));
    // Only the subject's own name remains once the file at level b is gone.
    QCOMPARE(ViewImageTree::displayPath(base + subject), QString("Main Entrance"));
    // A directory that does not exist gives an empty string.
    QCOMPARE(ViewImageTree::displayPath(base + "nowhere"), QString());
}

void TestViewImageTree::suffixRule_data()
{
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<QString>("expected");

    // The path itself is taken, so the first free suffix "_1" is added.
    QTest::newRow("equal") << QStringList { "A \\ B" } << "A \\ B" << false << "A \\ B_1";
    QTest::newRow("equal and _1") << QStringList { "A \\ B", "A \\ B_1" } << "A \\ B" << false << "A \\ B_2";
    // Only "_2" is taken, yet the result is "_1", not the bare path.
    QTest::newRow("only _2") << QStringList { "A \\ B_2" } << "A \\ B" << false << "A \\ B_1";
    // With only "_1" taken, the bare path is still free and comes back unchanged.
    QTest::newRow("only _1") << QStringList { "A \\ B_1" } << "A \\ B" << false << "A \\ B";
    // A taken entry that differs only by a trailing blank still counts as taken.
    QTest::newRow("with a blank") << QStringList { "A \\ B " } << "A \\ B" << false << "A \\ B_1";
    QTest::newRow("mirror ignores case") << QStringList { "a \\ b_1" } << "A \\ B" << true << "A \\ B_1";
    QTest::newRow("rebuild respects case") << QStringList { "a \\ b_1" } << "A \\ B" << false << "A \\ B";
    QTest::newRow("free") << QStringList { "X" } << "A \\ B" << false << "A \\ B";
    QTest::newRow("nothing taken") << QStringList() << "A" << false << "A";
    // "A", "A_1" and "A_2" are taken, so the next suffix is "_3". The entry "A_1_1" does not
    // change that choice.
    QTest::newRow("suffix taken as well")
        << QStringList { "A", "A_1", "A_1_1", "A_2" } << "A" << false << "A_3";
}

void TestViewImageTree::suffixRule()
{
    QFETCH(QStringList, taken);
    QFETCH(QString, path);
    QFETCH(bool, ignoreCase);
    QTEST(ViewImageTree::uniqueDisplayPath(path, taken, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive),
          "expected");
}

void TestViewImageTree::registrationIntoEmptyRegister()
{
    Settings *settings = Settings::instance();
    // The placeholder state the settings dialog leaves before a rebuild.
    settings->setDirList(QStringList(QString()));
    settings->setPathList(QStringList(QString()));

    const QString base = m_dir.filePath("reg/");
    const QString subject = writeChain(base, { "o", "c", "r", "t", "b", "s" }, { "O", "C", "R", "T", "B", "S" });
    QString display;
    // A newly added directory returns true and writes its display path through the last argument.
    QVERIFY(ViewImageTree::registerImageDir(base + subject, Qt::CaseInsensitive, &display));
    QCOMPARE(display, QString("O \\ C \\ R \\ T \\ B \\ S"));
    // The directory is expected in the register in native separator form.
    const QString stored = QDir::toNativeSeparators(base + subject);
    // The one-entry placeholder is replaced, not kept next to the new entry, so the list has
    // exactly one element.
    QCOMPARE(settings->dirList(), QStringList { stored });
    QCOMPARE(settings->pathList(), QStringList { display });
    // The first real entry also becomes the current directory and path pair.
    QCOMPARE(settings->lastDir(), stored);
    QCOMPARE(settings->lastPath(), display);

    // Saved at once.
    QSettings store(settings->storeFileName(), QSettings::IniFormat);
    QCOMPARE(store.value("/ViewImage/dirList").toStringList(), QStringList { stored });
    QCOMPARE(store.value("/ViewImage/pathList").toStringList(), QStringList { display });

    // A second directory with the same display path is appended with a suffix; the current
    // pair stays.
    const QString second = writeChain(base, { "o2", "c", "r", "t", "b", "s" }, { "O", "C", "R", "T", "B", "S" });
    // The second directory's levels carry the same names, so its display path collides and gets
    // "_1".
    QVERIFY(ViewImageTree::registerImageDir(base + second, Qt::CaseInsensitive, &display));
    QCOMPARE(display, QString("O \\ C \\ R \\ T \\ B \\ S_1"));
    QCOMPARE(settings->dirList().size(), 2);
    QCOMPARE(settings->pathList().size(), 2);
    QCOMPARE(settings->lastDir(), stored);
}

void TestViewImageTree::registrationComparesDirectories()
{
    Settings *settings = Settings::instance();
    const QString dir = m_dir.filePath("cmp/Subject");
    // A null display pointer is accepted when the caller does not need the display path.
    QVERIFY(ViewImageTree::registerImageDir(dir, Qt::CaseInsensitive, nullptr));
    // The same directory again, also with doubled or native separators.
    QVERIFY(!ViewImageTree::registerImageDir(dir, Qt::CaseSensitive, nullptr));
    QVERIFY(!ViewImageTree::registerImageDir(QDir::toNativeSeparators(dir), Qt::CaseSensitive, nullptr));
    // Other letter case: the same for the mirror, a second entry for the rebuild.
    QVERIFY(!ViewImageTree::registerImageDir(dir.toUpper(), Qt::CaseInsensitive, nullptr));
    QCOMPARE(settings->dirList().size(), 1);
    // With a case-sensitive comparison, the upper-case spelling is a new directory, and both lists
    // grow together.
    QVERIFY(ViewImageTree::registerImageDir(dir.toUpper(), Qt::CaseSensitive, nullptr));
    QCOMPARE(settings->dirList().size(), 2);
    QCOMPARE(settings->pathList().size(), 2);
}

void TestViewImageTree::knownDirectoryIsNotSaved()
{
    Settings *settings = Settings::instance();
    const QString dir = m_dir.filePath("known/s");
    QVERIFY(ViewImageTree::registerImageDir(dir, Qt::CaseInsensitive, nullptr));
    // The search word changes in memory only, so it shows whether the next call writes the store.
    settings->setSearchWord("not saved yet");
    // Registering a directory that is already present returns false, and the settings are not
    // written out.
    QVERIFY(!ViewImageTree::registerImageDir(dir, Qt::CaseInsensitive, nullptr));
    QSettings store(settings->storeFileName(), QSettings::IniFormat);
    QVERIFY(store.value("/ViewImage/searchWord").toString() != "not saved yet");
    // Clears the search word so the shared singleton does not carry this value into later tests.
    settings->setSearchWord(QString());
}

void TestViewImageTree::currentPairFollowsEmptyLastDir()
{
    // The viewer emptied the current pair while entries remained: the new entry becomes
    // current, so that lastDir and lastPath name one entry.
    Settings *settings = Settings::instance();
    QVERIFY(ViewImageTree::registerImageDir(m_dir.filePath("cur/a"), Qt::CaseSensitive, nullptr));
    settings->setLastDir(QString());
    settings->setLastPath(QString());
    QString display;
    QVERIFY(ViewImageTree::registerImageDir(m_dir.filePath("cur/b"), Qt::CaseSensitive, &display));
    // The new entry must be the current one: its index in dirList points at lastPath in pathList.
    const int index = settings->dirList().indexOf(settings->lastDir());
    QCOMPARE(index, 1);
    QCOMPARE(settings->pathList().at(index), settings->lastPath());
    QCOMPARE(settings->lastPath(), display);
}

namespace {

// Adds m_count distinct directories, named m_base followed by 0, 1, 2 and so on, from its own
// thread.
class Registrar : public QThread
{
public:
    Registrar(const QString &base, int count) : m_base(base), m_count(count) {}
    void run() override
    {
        for (int i = 0; i < m_count; ++i)
            ViewImageTree::registerImageDir(m_base + QString::number(i), Qt::CaseInsensitive, nullptr, i % 10 == 0);
    }

private:
    QString m_base;
    int m_count;
};

} // namespace

void TestViewImageTree::registrationsRacingEditsStayPaired()
{
    Settings *settings = Settings::instance();
    Registrar registrar(m_dir.filePath("race/dir"), 300);
    registrar.start();
    int edits = 0;
    bool paired = true;
    // Keeps editing until the thread finishes and at least 50 edits have run, so the two threads
    // overlap.
    while (!registrar.isFinished() || edits < 50) {
        // The viewer's deletion of the first entry, as one locked update.
        settings->updateImageRegister([&](Settings::ImageRegister &reg) {
            // Checked inside the locked update, where both lists are seen in one consistent state.
            paired = paired && reg.dirList.size() == reg.pathList.size();
            if (reg.dirList.size() < 2)
                return false;
            reg.dirList.removeFirst();
            reg.pathList.removeFirst();
            return true;
        }, false);
        ++edits;
        QThread::yieldCurrentThread();
    }
    // Waits up to 60 seconds for the 300 registrations to finish.
    QVERIFY(registrar.wait(60000));
    QVERIFY(paired);
    QCOMPARE(settings->dirList().size(), settings->pathList().size());
    QVERIFY(!settings->dirList().isEmpty());
}

// The helpers tested here need no widgets, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestViewImageTree)
#include "tst_viewimagetree.moc"

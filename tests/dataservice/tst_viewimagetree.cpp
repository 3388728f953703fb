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
    void localNames_data();
    void localNames();
    void placeNames_data();
    void placeNames();
    void bothEarlierFoldersOfOneName_data();
    void bothEarlierFoldersOfOneName();
    void folderUnderBytesStaysWithItsName_data();
    void folderUnderBytesStaysWithItsName();
    void registerFollowsMovedFolder();
    void recordedOwnerKeepsItsFolder();

    void displayPath();
    void suffixRule_data();
    void suffixRule();

    void registrationIntoEmptyRegister();
    void registrationComparesDirectories();
    void knownDirectoryIsNotSaved();
    void currentPairFollowsEmptyLastDir();
    void registrationsRacingEditsStayPaired();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestViewImageTree::initTestCase()
{
    QVERIFY(m_dir.isValid());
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

    QTest::newRow("first line of a camera wins")
        << signedFile("0101 door\n0201 hall\n0105 back\n")
        << QStringList { "0101 door", "0201 hall" } << true;
    QTest::newRow("no four-digit identifier")
        << signedFile("12 a\n0000 b\n12ab c\n") << QStringList { "12 a", "0000 b" } << false;
    QTest::newRow("identifier without blank") << signedFile("0101\n") << QStringList { "0101" } << true;
    QTest::newRow("last line without line feed is lost")
        << signedFile("0101 a\n0202 b") << QStringList { "0101 a" } << true;
    QTest::newRow("only the trailer") << signedFile("") << QStringList() << false;
    QTest::newRow("shorter than a trailer") << QByteArray("0101 a\n") << QStringList() << false;
    QTest::newRow("unsafe camera numbers skipped")
        << signedFile("../x cam\n/abc d\n0\x01" "01 e\n0303 f\n") << QStringList { "0303 f" } << true;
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
    QStringList list { "stale" };
    QCOMPARE(ViewImageTree::readDevicesFile(file("devices"), &list), valid);
    QCOMPARE(list, lines);
}

void TestViewImageTree::devicesFileOfRebuild_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("valid");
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
    for (const char *window : { "1000\t1129", "1000\t1200", "1030\t1200", "1000\t1259", "1000\t1000" })
        row(window, "vdevice_01", QByteArray("videocount\t") + window + "\t11\t30\t", false);
    row("kind in other case", "vdevice_01", "Videocount\t1000\t1130\t11\t30\t", false);
    row("both flags off", "vdevice_01", "videocount\t1000\t1130\t00\t30\t", false);
    row("period 15", "vdevice_01", "videocount\t1000\t1130\t11\t15\t", false);
    row("period without tab", "vdevice_01", "videocount\t1000\t1130\t11\t30", false);
    row("end in five characters", "vdevice_01", "videocount\t1000\t11300\t11\t30\t", false);
    row("hour 24", "vdevice_01", "videocount\t2400\t1130\t11\t30\t", false);
    row("camera number -1", "vdevice-1", "videocount\t1000\t1130\t11\t30\t", false);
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
    QTest::newRow("three dots") << "..." << true;
    QTest::newRow("slash") << "DN_/../../evil.jpg" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("zero") << QString::fromLatin1("a\0b", 3) << false;
    QTest::newRow("line feed") << "a\nb" << false;
    QTest::newRow("carriage return") << "a\rb" << false;
    QTest::newRow("tab") << "a\tb" << false;
    QTest::newRow("escape") << "a\x1b" << false;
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

namespace {

QByteArray utf8(const char *text)
{
    return QByteArray(text);
}

QByteArray cp1251(const char *text)
{
    return TextCodec::toCp1251(QString::fromUtf8(text));
}

// A listed name carries the bytes of the server's name as Latin-1 characters.
QString listed(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

// The names of a listing of these bytes.
QStringList listedNames(const QByteArrayList &listing)
{
    QStringList names;
    for (const QByteArray &bytes : listing)
        names << listed(bytes);
    return names;
}

// The local names placeNames() gives, and the folders they are renamed from.
QStringList placedNames(const QVector<ViewImageTree::LocalPlace> &places)
{
    QStringList names;
    for (const ViewImageTree::LocalPlace &place : places)
        names << place.name;
    return names;
}

QStringList formerNames(const QVector<ViewImageTree::LocalPlace> &places)
{
    QStringList names;
    for (const ViewImageTree::LocalPlace &place : places)
        names << place.formerName;
    return names;
}

} // namespace

void TestViewImageTree::localNames_data()
{
    QTest::addColumn<QByteArrayList>("listing");
    QTest::addColumn<bool>("caseInsensitive");
    QTest::addColumn<QStringList>("expected");

    const QString gallery = QString::fromUtf8("Галерея");
    QTest::newRow("UTF-8, windows-1251 and ASCII side by side")
        << QByteArrayList { utf8("Организация"), cp1251("Галерея"), "org 1" } << false
        << QStringList { QString::fromUtf8("Организация"), gallery, "org 1" };
    // Read as UTF-8 by the rule, though a counter may have meant "Рѕ".
    QTest::newRow("windows-1251 bytes that are valid UTF-8")
        << QByteArrayList { cp1251("Рѕ") } << false << QStringList { QString::fromUtf8("о") };
    // Both keep their bytes, whichever was there first.
    QTest::newRow("one text in both code pages")
        << QByteArrayList { utf8("Галерея"), cp1251("Галерея"), "org" } << false
        << QStringList { listed(utf8("Галерея")), listed(cp1251("Галерея")), "org" };
    QTest::newRow("one text in both code pages, the other order")
        << QByteArrayList { cp1251("Галерея"), utf8("Галерея") } << false
        << QStringList { listed(cp1251("Галерея")), listed(utf8("Галерея")) };
    QTest::newRow("texts that differ in case only, disk ignoring case")
        << QByteArrayList { utf8("Галерея"), cp1251("ГАЛЕРЕЯ") } << true
        << QStringList { listed(utf8("Галерея")), listed(cp1251("ГАЛЕРЕЯ")) };
    // As before: ASCII names have no other reading to keep.
    QTest::newRow("ASCII names that differ in case only, disk ignoring case")
        << QByteArrayList { "Shop", "shop" } << true << QStringList { "Shop", "shop" };
    QTest::newRow("texts that differ in case only, disk minding case")
        << QByteArrayList { utf8("Галерея"), cp1251("ГАЛЕРЕЯ") } << false
        << QStringList { gallery, QString::fromUtf8("ГАЛЕРЕЯ") };
    // The windows-1251 name's bytes read as Latin-1 are the third name's reading: it has no
    // place, and neither other name gives its folder up.
    QTest::newRow("kept bytes that meet another reading")
        << QByteArrayList { utf8("Галерея"), cp1251("Галерея"), listed(cp1251("Галерея")).toUtf8() } << false
        << QStringList { listed(utf8("Галерея")), QString(), listed(cp1251("Галерея")) };
    // Overlong forms of "/" and "." are no UTF-8: read in windows-1251 they are letters.
    QTest::newRow("overlong slash") << QByteArrayList { "a\xc0\xaf" "b" } << false
                                    << QStringList { QString::fromUtf8("aАЇb") };
    QTest::newRow("overlong dot dot") << QByteArrayList { "\xc0\xae\xc0\xae" } << false
                                      << QStringList { QString::fromUtf8("А®А®") };
    QTest::newRow("division slash") << QByteArrayList { utf8("a∕b") } << false
                                    << QStringList { QString::fromUtf8("a∕b") };
    QTest::newRow("unsafe names have no place")
        << QByteArrayList { "..", "a/b", "a\\b", "a\x01", "ok" } << false
        << QStringList { QString(), QString(), QString(), QString(), "ok" };
}

// How the mirror names the folders of one listing locally.
void TestViewImageTree::localNames()
{
    QFETCH(QByteArrayList, listing);
    QFETCH(bool, caseInsensitive);
    QFETCH(QStringList, expected);
    const QStringList names = listedNames(listing);
    const QStringList locals = ViewImageTree::localNames(names, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    QCOMPARE(locals, expected);
    for (int i = 0; i < names.size(); ++i) {
        if (!locals.at(i).isEmpty())
            QVERIFY2(ViewImageTree::isSafeName(locals.at(i)), qPrintable(locals.at(i)));
    }
}

void TestViewImageTree::placeNames_data()
{
    QTest::addColumn<QByteArrayList>("listing");
    QTest::addColumn<QStringList>("present");        // what the local folder holds
    QTest::addColumn<bool>("caseInsensitive");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("formerNames");

    const QString gallery = QString::fromUtf8("Галерея");
    const QString entrance = QString::fromUtf8("Вход");
    const QString south = QString::fromUtf8("Юг");
    QTest::newRow("folders under their bytes move to their readings")
        << QByteArrayList { utf8("Вход"), cp1251("Юг"), "org" }
        << QStringList { listed(utf8("Вход")), listed(cp1251("Юг")), "org" } << false
        << QStringList { entrance, south, "org" }
        << QStringList { listed(utf8("Вход")), listed(cp1251("Юг")), QString() };
    QTest::newRow("a folder under its reading stays")
        << QByteArrayList { utf8("Вход") } << QStringList { entrance, "notes.txt" } << false
        << QStringList { entrance } << QStringList { QString() };
    QTest::newRow("a reading that is taken leaves the folder under its bytes")
        << QByteArrayList { utf8("Вход") } << QStringList { listed(utf8("Вход")), entrance } << false
        << QStringList { listed(utf8("Вход")) } << QStringList { QString() };
    QTest::newRow("a sibling that reads alike takes the other reading")
        << QByteArrayList { cp1251("Галерея"), utf8("Галерея") } << QStringList { gallery } << false
        << QStringList { listed(cp1251("Галерея")), gallery } << QStringList { QString(), QString() };
    QTest::newRow("the sibling's folder stays when the first one goes")
        << QByteArrayList { cp1251("Галерея") } << QStringList { gallery, listed(cp1251("Галерея")) } << false
        << QStringList { listed(cp1251("Галерея")) } << QStringList { QString() };
    QTest::newRow("the first one stays when the sibling comes back")
        << QByteArrayList { utf8("Галерея"), cp1251("Галерея") } << QStringList { gallery, listed(cp1251("Галерея")) } << false
        << QStringList { gallery, listed(cp1251("Галерея")) } << QStringList { QString(), QString() };
    QTest::newRow("names that read alike stay under their bytes")
        << QByteArrayList { utf8("Галерея"), cp1251("Галерея") }
        << QStringList { listed(utf8("Галерея")), listed(cp1251("Галерея")) } << false
        << QStringList { listed(utf8("Галерея")), listed(cp1251("Галерея")) } << QStringList { QString(), QString() };
    // The new one is named as new names that read alike are.
    QTest::newRow("one of two that read alike mirrored under its bytes")
        << QByteArrayList { utf8("Галерея"), cp1251("Галерея") } << QStringList { listed(cp1251("Галерея")) } << false
        << QStringList { listed(utf8("Галерея")), listed(cp1251("Галерея")) } << QStringList { QString(), QString() };
    QTest::newRow("new names as ever")
        << QByteArrayList { utf8("Галерея"), cp1251("Галерея"), cp1251("Юг") } << QStringList() << false
        << QStringList { listed(utf8("Галерея")), listed(cp1251("Галерея")), south }
        << QStringList { QString(), QString(), QString() };
    QTest::newRow("the folder as a disk ignoring case spells it")
        << QByteArrayList { utf8("Галерея") } << QStringList { QString::fromUtf8("ГАЛЕРЕЯ") } << true
        << QStringList { QString::fromUtf8("ГАЛЕРЕЯ") } << QStringList { QString() };
    QTest::newRow("unsafe names have no place")
        << QByteArrayList { "..", "a/b", "ok" } << QStringList { "..", "ok" } << false
        << QStringList { QString(), QString(), "ok" } << QStringList { QString(), QString(), QString() };
}

// Where the names of a listing go in a local folder that holds folders already.
void TestViewImageTree::placeNames()
{
    QFETCH(QByteArrayList, listing);
    QFETCH(QStringList, present);
    QFETCH(bool, caseInsensitive);
    const QStringList names = listedNames(listing);
    const auto places = ViewImageTree::placeNames(names, present, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    QTEST(placedNames(places), "names");
    QTEST(formerNames(places), "formerNames");
}

void TestViewImageTree::bothEarlierFoldersOfOneName_data()
{
    QTest::addColumn<QByteArrayList>("listing");
    QTest::addColumn<QStringList>("mirrorFolders");   // present folders the mirror made
    QTest::addColumn<QByteArray>("recordedFor");      // the owner recorded for the readable folder
    QTest::addColumn<QStringList>("names");

    const QString south = QString::fromUtf8("Юг");
    const QString southBytes = listed(cp1251("Юг"));
    QTest::newRow("the readable folder the mirror made is used")
        << QByteArrayList { cp1251("Юг") } << QStringList { south, southBytes } << QByteArray()
        << QStringList { south };
    QTest::newRow("the readable folder recorded for the name is used")
        << QByteArrayList { cp1251("Юг") } << QStringList() << cp1251("Юг") << QStringList { south };
    QTest::newRow("a folder of the user's own under the reading is not")
        << QByteArrayList { cp1251("Юг") } << QStringList { southBytes } << QByteArray()
        << QStringList { southBytes };
    QTest::newRow("nor one recorded for another name")
        << QByteArrayList { cp1251("Юг") } << QStringList { south, southBytes } << utf8("Юг")
        << QStringList { southBytes };
    QTest::newRow("one that another listed name reads as goes to that name")
        << QByteArrayList { cp1251("Юг"), utf8("Юг") } << QStringList { south, southBytes } << QByteArray()
        << QStringList { southBytes, south };
    // The folder under the bytes stays the old name's: a name that reads as those bytes takes
    // its own bytes rather than mixing into it.
    QTest::newRow("the folder under the bytes is given to no other name")
        << QByteArrayList { cp1251("Юг"), southBytes.toUtf8() } << QStringList { south, southBytes } << QByteArray()
        << QStringList { south, listed(southBytes.toUtf8()) };
}

// A name with a folder under its bytes (the version that named folders so) and one under its
// reading (the version that read names, which fetched everything again beside the old folder).
void TestViewImageTree::bothEarlierFoldersOfOneName()
{
    QFETCH(QByteArrayList, listing);
    QFETCH(QStringList, mirrorFolders);
    QFETCH(QByteArray, recordedFor);
    const QString south = QString::fromUtf8("Юг");
    const QStringList names = listedNames(listing);
    QHash<QString, QString> owners;
    if (!recordedFor.isEmpty())
        owners.insert(south, listed(recordedFor));
    const auto places = ViewImageTree::placeNames(names, { listed(cp1251("Юг")), south }, Qt::CaseSensitive,
                                                  owners, mirrorFolders);
    QStringList placed;
    for (const ViewImageTree::LocalPlace &place : places) {
        placed << place.name;
        QVERIFY(place.formerName.isEmpty());   // nothing is renamed
    }
    QTEST(placed, "names");
}

void TestViewImageTree::folderUnderBytesStaysWithItsName_data()
{
    QTest::addColumn<QByteArrayList>("listing");
    QTest::addColumn<QStringList>("present");           // folders the mirror made
    QTest::addColumn<QByteArrayList>("recordedFor");    // the name each is recorded for; none when empty
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("formerNames");

    // "Café" in UTF-8 reads as "Café" in one byte read as Latin-1; the latter reads "Cafй".
    const QByteArray inUtf8("Caf\xC3\xA9");
    const QByteArray inOneByte("Caf\xE9");
    const QString utf8Read = QString::fromUtf8(inUtf8);
    const QString byteRead = TextCodec::fromCp1251(inOneByte);
    QTest::newRow("this version's folders")
        << QByteArrayList { inUtf8, inOneByte } << QStringList { utf8Read, byteRead }
        << QByteArrayList { inUtf8, inOneByte }
        << QStringList { utf8Read, byteRead } << QStringList { QString(), QString() };
    QTest::newRow("this version's folders, listed the other way round")
        << QByteArrayList { inOneByte, inUtf8 } << QStringList { byteRead, utf8Read }
        << QByteArrayList { inOneByte, inUtf8 }
        << QStringList { byteRead, utf8Read } << QStringList { QString(), QString() };
    // Each has its folder under its bytes; the one-byte name's is no readable folder of the
    // other name: it moves to its own reading.
    QTest::newRow("the byte-named version's folders")
        << QByteArrayList { inUtf8, inOneByte } << QStringList { listed(inUtf8), listed(inOneByte) }
        << QByteArrayList()
        << QStringList { listed(inUtf8), byteRead } << QStringList { QString(), listed(inOneByte) };
    QTest::newRow("the byte-named version's folders, listed the other way round")
        << QByteArrayList { inOneByte, inUtf8 } << QStringList { listed(inOneByte), listed(inUtf8) }
        << QByteArrayList()
        << QStringList { byteRead, listed(inUtf8) } << QStringList { listed(inOneByte), QString() };
    // The UTF-8 name's folder, recorded for it, is no folder under the one-byte name's bytes,
    // also while the UTF-8 name is not listed.
    QTest::newRow("a recorded folder of a name no longer listed")
        << QByteArrayList { inOneByte } << QStringList { utf8Read } << QByteArrayList { inUtf8 }
        << QStringList { byteRead } << QStringList { QString() };
}

// A folder under a listed name's bytes belongs to that name, whatever it reads as: no other
// name takes it for its readable folder; a folder recorded for a name stays that name's.
void TestViewImageTree::folderUnderBytesStaysWithItsName()
{
    QFETCH(QByteArrayList, listing);
    QFETCH(QStringList, present);
    QFETCH(QByteArrayList, recordedFor);
    const QStringList names = listedNames(listing);
    QHash<QString, QString> owners;
    for (int i = 0; i < recordedFor.size(); ++i)
        owners.insert(present.at(i), listed(recordedFor.at(i)));
    const auto places = ViewImageTree::placeNames(names, present, Qt::CaseSensitive, owners, present);
    QTEST(placedNames(places), "names");
    QTEST(formerNames(places), "formerNames");
}

// A folder renamed in the mirror takes its register rows, its switch and the current
// directory with it, also those of folders below it; display paths stay.
void TestViewImageTree::registerFollowsMovedFolder()
{
    const QString root = QStringLiteral("/images/");
    const QString old = root + QString::fromLatin1(utf8("Север"));
    const QString moved = root + QString::fromUtf8("Север");
    Settings *settings = Settings::instance();
    const auto stored = [](const QString &dir) { return ViewImageTree::registerForm(dir); };
    settings->setDirList({ stored(old + "/a/s"), stored(root + "other/s"), stored(old + "x/s"), stored(old) });
    settings->setPathList({ "A", "B", "C", "D" });
    settings->setExceptionDirList({ stored(old + "/a/s") });
    settings->setExceptionPathList({ "A" });
    settings->setLastDir(stored(old + "/a/s"));
    settings->setLastPath("A");
    QVERIFY(ViewImageTree::moveRegisteredDirs(old, moved, Qt::CaseSensitive));
    QCOMPARE(settings->dirList(), QStringList({ stored(moved + "/a/s"), stored(root + "other/s"), stored(old + "x/s"), stored(moved) }));
    QCOMPARE(settings->pathList(), QStringList({ "A", "B", "C", "D" }));
    QCOMPARE(settings->exceptionDirList(), QStringList { stored(moved + "/a/s") });
    QCOMPARE(settings->exceptionPathList(), QStringList { "A" });
    QCOMPARE(settings->lastDir(), stored(moved + "/a/s"));
    QCOMPARE(settings->lastPath(), QString("A"));
    // Saved with it.
    QSettings store(settings->storeFileName(), QSettings::IniFormat);
    QCOMPARE(store.value("/ViewImage/dirList").toStringList().value(0), stored(moved + "/a/s"));
    // Nothing below a folder that is not registered: nothing changes.
    QVERIFY(!ViewImageTree::moveRegisteredDirs(root + "none", root + "new", Qt::CaseSensitive));
}

// A folder under a read name belongs to the server name it was recorded for: a sibling that
// reads the same, in either encoding, gets the other reading; the record moves with the folder.
void TestViewImageTree::recordedOwnerKeepsItsFolder()
{
    const QString gallery = QString::fromUtf8("Галерея");
    const QString root = m_dir.filePath(QStringLiteral("owners/"));
    const QString folder = root + gallery;
    QVERIFY(QDir().mkpath(folder));
    const auto folderOwner = [&root](const QString &dir) {
        return ViewImageTree::folderOwners(root, Qt::CaseSensitive)
            .value(ViewImageTree::ownerKey(root, dir, Qt::CaseSensitive));
    };
    Settings::instance()->setFolderOwners(QStringList());
    QVERIFY(folderOwner(folder).isEmpty());

    for (const QByteArray &first : { cp1251("Галерея"), utf8("Галерея") }) {
        const QByteArray second = first == utf8("Галерея") ? cp1251("Галерея") : utf8("Галерея");
        QVERIFY(ViewImageTree::keepFolderOwners(root, { { gallery, listed(first) } }, Qt::CaseSensitive));
        QCOMPARE(folderOwner(folder), listed(first));
        QCOMPARE(Settings::instance()->folderOwners().size(), 1);
        const QHash<QString, QString> owners { { gallery, listed(first) } };
        for (const QStringList &names : { QStringList { listed(utf8("Галерея")), listed(cp1251("Галерея")) },
                                          QStringList { listed(cp1251("Галерея")), listed(utf8("Галерея")) } }) {
            const auto places = ViewImageTree::placeNames(names, { gallery }, Qt::CaseSensitive, owners);
            for (int i = 0; i < names.size(); ++i) {
                QCOMPARE(places.at(i).name, names.at(i) == listed(first) ? gallery : listed(second));
                QVERIFY(places.at(i).formerName.isEmpty());
            }
        }
    }

    // Renamed with its folder, saved with it.
    const QString moved = root + QStringLiteral("elsewhere/") + gallery;
    QVERIFY(ViewImageTree::moveRegisteredDirs(root, root + QStringLiteral("elsewhere"), Qt::CaseSensitive, root));
    QVERIFY(folderOwner(folder).isEmpty());
    QCOMPARE(folderOwner(moved), listed(utf8("Галерея")));
    QSettings store(Settings::instance()->storeFileName(), QSettings::IniFormat);
    QCOMPARE(store.value("/ViewImage/folderOwners").toStringList(), Settings::instance()->folderOwners());
}

void TestViewImageTree::displayPath()
{
    const QString base = m_dir.filePath("tree/");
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
    QCOMPARE(ViewImageTree::displayPath(base + subject), QString("Main Entrance"));
    QCOMPARE(ViewImageTree::displayPath(base + "nowhere"), QString());
}

void TestViewImageTree::suffixRule_data()
{
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<QString>("expected");

    QTest::newRow("equal") << QStringList { "A \\ B" } << "A \\ B" << false << "A \\ B_1";
    QTest::newRow("equal and _1") << QStringList { "A \\ B", "A \\ B_1" } << "A \\ B" << false << "A \\ B_2";
    QTest::newRow("only _2") << QStringList { "A \\ B_2" } << "A \\ B" << false << "A \\ B_1";
    QTest::newRow("only _1") << QStringList { "A \\ B_1" } << "A \\ B" << false << "A \\ B";
    QTest::newRow("with a blank") << QStringList { "A \\ B " } << "A \\ B" << false << "A \\ B_1";
    QTest::newRow("mirror ignores case") << QStringList { "a \\ b_1" } << "A \\ B" << true << "A \\ B_1";
    QTest::newRow("rebuild respects case") << QStringList { "a \\ b_1" } << "A \\ B" << false << "A \\ B";
    QTest::newRow("free") << QStringList { "X" } << "A \\ B" << false << "A \\ B";
    QTest::newRow("nothing taken") << QStringList() << "A" << false << "A";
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
    QVERIFY(ViewImageTree::registerImageDir(base + subject, Qt::CaseInsensitive, &display));
    QCOMPARE(display, QString("O \\ C \\ R \\ T \\ B \\ S"));
    const QString stored = QDir::toNativeSeparators(base + subject);
    QCOMPARE(settings->dirList(), QStringList { stored });
    QCOMPARE(settings->pathList(), QStringList { display });
    QCOMPARE(settings->lastDir(), stored);
    QCOMPARE(settings->lastPath(), display);

    // Saved at once.
    QSettings store(settings->storeFileName(), QSettings::IniFormat);
    QCOMPARE(store.value("/ViewImage/dirList").toStringList(), QStringList { stored });
    QCOMPARE(store.value("/ViewImage/pathList").toStringList(), QStringList { display });

    // A second directory with the same display path is appended with a suffix; the current
    // pair stays.
    const QString second = writeChain(base, { "o2", "c", "r", "t", "b", "s" }, { "O", "C", "R", "T", "B", "S" });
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
    QVERIFY(ViewImageTree::registerImageDir(dir, Qt::CaseInsensitive, nullptr));
    // The same directory again, also with doubled or native separators.
    QVERIFY(!ViewImageTree::registerImageDir(dir, Qt::CaseSensitive, nullptr));
    QVERIFY(!ViewImageTree::registerImageDir(QDir::toNativeSeparators(dir), Qt::CaseSensitive, nullptr));
    // Other letter case: the same for the mirror, a second entry for the rebuild.
    QVERIFY(!ViewImageTree::registerImageDir(dir.toUpper(), Qt::CaseInsensitive, nullptr));
    QCOMPARE(settings->dirList().size(), 1);
    QVERIFY(ViewImageTree::registerImageDir(dir.toUpper(), Qt::CaseSensitive, nullptr));
    QCOMPARE(settings->dirList().size(), 2);
    QCOMPARE(settings->pathList().size(), 2);
}

void TestViewImageTree::knownDirectoryIsNotSaved()
{
    Settings *settings = Settings::instance();
    const QString dir = m_dir.filePath("known/s");
    QVERIFY(ViewImageTree::registerImageDir(dir, Qt::CaseInsensitive, nullptr));
    settings->setSearchWord("not saved yet");
    QVERIFY(!ViewImageTree::registerImageDir(dir, Qt::CaseInsensitive, nullptr));
    QSettings store(settings->storeFileName(), QSettings::IniFormat);
    QVERIFY(store.value("/ViewImage/searchWord").toString() != "not saved yet");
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
    const int index = settings->dirList().indexOf(settings->lastDir());
    QCOMPARE(index, 1);
    QCOMPARE(settings->pathList().at(index), settings->lastPath());
    QCOMPARE(settings->lastPath(), display);
}

namespace {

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
    while (!registrar.isFinished() || edits < 50) {
        // The viewer's deletion of the first entry, as one locked update.
        settings->updateImageRegister([&](Settings::ImageRegister &reg) {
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
    QVERIFY(registrar.wait(60000));
    QVERIFY(paired);
    QCOMPARE(settings->dirList().size(), settings->pathList().size());
    QVERIFY(!settings->dirList().isEmpty());
}

QTEST_GUILESS_MAIN(TestViewImageTree)
#include "tst_viewimagetree.moc"

#include "imagefoldermap.h"
#include "imagetreefixture.h"
#include "scratchstore.h"
#include "settings.h"
#include "textcodec.h"
#include "viewimagetree.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace ImageTreeTest;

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

QStringList listedNames(const QByteArrayList &listing)
{
    QStringList names;
    for (const QByteArray &bytes : listing)
        names << listed(bytes);
    return names;
}

// "Café" in UTF-8 (43 61 66 C3 A9) reads as "Café" in one byte (43 61 66 E9) read as Latin-1;
// the one-byte name reads "Cafй" in windows-1251.
const QByteArray kCafeUtf8("Caf\xC3\xA9");
const QByteArray kCafeByte("Caf\xE9");
const QString kCafe = QString::fromUtf8("Café");
const QString kCafeRead1251 = QString::fromUtf8("Cafй");

// A map entry of a placement's folder: "<listed bytes>=<local name>", "...=<local>=old" or
// "...=<local>=renamed=<from>".
struct MapEntry
{
    QByteArray name;
    QString local;
    QString kind;
    QString from;
};

QVector<ImageFolderMap::Recorded> recordOf(const QList<MapEntry> &entries)
{
    QVector<ImageFolderMap::Recorded> record;
    for (const MapEntry &given : entries) {
        ImageFolderMap::Recorded entry;
        entry.serverName = listed(given.name);
        entry.localName = given.local;
        entry.old = given.kind == "old";
        entry.renamedFrom = given.from;
        record << entry;
    }
    return record;
}

} // namespace

Q_DECLARE_METATYPE(QList<MapEntry>)

class TestImageFolderMap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void newNames_data();
    void newNames();
    void place_data();
    void place();
    void placementIgnoresListingOrder();

    void writtenEntriesReachTheFile();
    void unsavedEntriesAreNotKept();
    void movedFolderTakesRowsAndEntriesBelowIt();
    void tidyKeepsWhatTheDiskHas();

private:
    QTemporaryDir m_dir;
};

void TestImageFolderMap::initTestCase()
{
    QVERIFY(m_dir.isValid());
    Settings::instance()->load();
}

void TestImageFolderMap::init()
{
    clearRegister();
    Settings::instance()->setFolderOwners(QStringList());
}

void TestImageFolderMap::newNames_data()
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
    // Both keep their bytes, whichever comes first.
    QTest::newRow("one text in both code pages")
        << QByteArrayList { utf8("Галерея"), cp1251("Галерея"), "org" } << false
        << QStringList { listed(utf8("Галерея")), listed(cp1251("Галерея")), "org" };
    QTest::newRow("texts that differ in case only, disk ignoring case")
        << QByteArrayList { utf8("Галерея"), cp1251("ГАЛЕРЕЯ") } << true
        << QStringList { listed(utf8("Галерея")), listed(cp1251("ГАЛЕРЕЯ")) };
    // As before: ASCII names have no other reading to keep.
    QTest::newRow("ASCII names that differ in case only, disk ignoring case")
        << QByteArrayList { "Shop", "shop" } << true << QStringList { "Shop", "shop" };
    QTest::newRow("texts that differ in case only, disk minding case")
        << QByteArrayList { utf8("Галерея"), cp1251("ГАЛЕРЕЯ") } << false
        << QStringList { gallery, QString::fromUtf8("ГАЛЕРЕЯ") };
    // The windows-1251 name's bytes read as Latin-1 are the third name's reading: the third
    // reads as it alone and takes it; the second has no place.
    QTest::newRow("kept bytes that meet another reading")
        << QByteArrayList { utf8("Галерея"), cp1251("Галерея"), listed(cp1251("Галерея")).toUtf8() } << false
        << QStringList { listed(utf8("Галерея")), QString(), listed(cp1251("Галерея")) };
    // "Café" in both forms: different readings, each its own.
    QTest::newRow("accented names in both encodings")
        << QByteArrayList { kCafeUtf8, kCafeByte } << false << QStringList { kCafe, kCafeRead1251 };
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

// Names of a listing into a folder that holds nothing yet.
void TestImageFolderMap::newNames()
{
    QFETCH(QByteArrayList, listing);
    QFETCH(bool, caseInsensitive);
    QFETCH(QStringList, expected);
    const QStringList names = listedNames(listing);
    const auto places = ImageFolderMap::place(names, {}, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    QStringList locals;
    for (int i = 0; i < places.size(); ++i) {
        locals << places.at(i).name;
        QVERIFY(places.at(i).formerName.isEmpty());
        // Plain names need no entry; every other placed one does, when its folder is made.
        const bool plain = ViewImageTree::readableName(names.at(i)) == names.at(i);
        QCOMPARE(places.at(i).recorded, places.at(i).name.isEmpty() || plain);
        if (!places.at(i).name.isEmpty())
            QVERIFY2(ViewImageTree::isSafeName(places.at(i).name), qPrintable(places.at(i).name));
    }
    QCOMPARE(locals, expected);
}

void TestImageFolderMap::place_data()
{
    QTest::addColumn<QByteArrayList>("listing");
    QTest::addColumn<QStringList>("present");         // folders the mirror made
    QTest::addColumn<QStringList>("userFolders");     // folders of the user's own
    QTest::addColumn<QList<MapEntry>>("record");
    QTest::addColumn<QList<MapEntry>>("holds");      // whose level name file a folder holds; none: no answers
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("formerNames");
    QTest::addColumn<QStringList>("oldNames");        // per name, joined by "|"
    QTest::addColumn<QList<bool>>("recorded");

    const QString gallery = QString::fromUtf8("Галерея");
    const QString entrance = QString::fromUtf8("Вход");
    const QString south = QString::fromUtf8("Юг");
    const QString southBytes = listed(cp1251("Юг"));
    const QString cafeUtf8Bytes = listed(kCafeUtf8);   // "CafÃ©"
    const QString cafeByteBytes = listed(kCafeByte);   // "Café", the UTF-8 name's reading
    QVERIFY(cafeByteBytes == kCafe);
    const QList<MapEntry> none;
    const QString n;

    // Earlier versions' folders, first met.
    QTest::newRow("folders under their bytes move to their readings")
        << QByteArrayList { utf8("Вход"), cp1251("Юг"), "org" }
        << QStringList { listed(utf8("Вход")), southBytes, "org" } << QStringList() << none << none
        << QStringList { entrance, south, "org" } << QStringList { listed(utf8("Вход")), southBytes, n }
        << QStringList { n, n, n } << QList<bool> { false, false, true };
    QTest::newRow("a folder under its reading is the name's")
        << QByteArrayList { utf8("Вход") } << QStringList { entrance } << QStringList { "notes.txt" } << none << none
        << QStringList { entrance } << QStringList { n } << QStringList { n } << QList<bool> { false };
    QTest::newRow("a reading taken by a folder of the user's own leaves the folder under its bytes")
        << QByteArrayList { utf8("Вход") } << QStringList { listed(utf8("Вход")) } << QStringList { entrance } << none << none
        << QStringList { listed(utf8("Вход")) } << QStringList { n } << QStringList { n } << QList<bool> { false };
    QTest::newRow("names that read alike stay under their bytes")
        << QByteArrayList { utf8("Галерея"), cp1251("Галерея") }
        << QStringList { listed(utf8("Галерея")), listed(cp1251("Галерея")) } << QStringList() << none << none
        << QStringList { listed(utf8("Галерея")), listed(cp1251("Галерея")) } << QStringList { n, n }
        << QStringList { n, n } << QList<bool> { false, false };
    QTest::newRow("of two that read alike, the one with a folder keeps it, the other takes its bytes")
        << QByteArrayList { utf8("Галерея"), cp1251("Галерея") } << QStringList { listed(cp1251("Галерея")) }
        << QStringList() << none << none
        << QStringList { listed(utf8("Галерея")), listed(cp1251("Галерея")) } << QStringList { n, n }
        << QStringList { n, n } << QList<bool> { false, false };
    // One folder under the reading of two names: its level name file tells whose it is.
    QTest::newRow("a folder two names read as, without an answer: the UTF-8 one's")
        << QByteArrayList { cp1251("Галерея"), utf8("Галерея") } << QStringList { gallery } << QStringList() << none << none
        << QStringList { listed(cp1251("Галерея")), gallery } << QStringList { n, n } << QStringList { n, n }
        << QList<bool> { false, false };
    QTest::newRow("a folder two names read as, holding the windows-1251 one's file")
        << QByteArrayList { cp1251("Галерея"), utf8("Галерея") } << QStringList { gallery } << QStringList() << none
        << QList<MapEntry> { { cp1251("Галерея"), gallery, n, n } }
        << QStringList { gallery, listed(utf8("Галерея")) } << QStringList { n, n } << QStringList { n, n }
        << QList<bool> { false, false };
    QTest::newRow("a sibling's folder under the reading is not taken for the name's own")
        << QByteArrayList { cp1251("Галерея") } << QStringList { gallery, listed(cp1251("Галерея")) } << QStringList()
        << none << QList<MapEntry> { { cp1251("Галерея"), listed(cp1251("Галерея")), n, n } }
        << QStringList { listed(cp1251("Галерея")) } << QStringList { n } << QStringList { n } << QList<bool> { false };
    QTest::newRow("the first one stays when the sibling comes back")
        << QByteArrayList { utf8("Галерея"), cp1251("Галерея") } << QStringList { gallery, listed(cp1251("Галерея")) }
        << QStringList() << none << none
        << QStringList { gallery, listed(cp1251("Галерея")) } << QStringList { n, n } << QStringList { n, n }
        << QList<bool> { false, false };

    // Both earlier versions left a folder for one name.
    QTest::newRow("both earlier folders: the read one is used, the other kept")
        << QByteArrayList { cp1251("Юг") } << QStringList { south, southBytes } << QStringList() << none << none
        << QStringList { south } << QStringList { n } << QStringList { southBytes } << QList<bool> { false };
    QTest::newRow("a folder of the user's own under the reading is not")
        << QByteArrayList { cp1251("Юг") } << QStringList { southBytes } << QStringList { south } << none << none
        << QStringList { southBytes } << QStringList { n } << QStringList { n } << QList<bool> { false };
    QTest::newRow("nor one the map gives to another name")
        << QByteArrayList { cp1251("Юг") } << QStringList { south, southBytes } << QStringList()
        << QList<MapEntry> { { utf8("Юг"), south, n, n } } << none
        << QStringList { southBytes } << QStringList { n } << QStringList { n } << QList<bool> { false };
    QTest::newRow("one that another listed name reads as goes to that name")
        << QByteArrayList { cp1251("Юг"), utf8("Юг") } << QStringList { south, southBytes } << QStringList() << none << none
        << QStringList { southBytes, south } << QStringList { n, n } << QStringList { n, n }
        << QList<bool> { false, false };
    // The folder under the bytes stays the old name's: a name that reads as those bytes takes
    // its own bytes rather than mixing into it.
    QTest::newRow("the folder under the bytes is given to no other name")
        << QByteArrayList { cp1251("Юг"), southBytes.toUtf8() } << QStringList { south, southBytes } << QStringList()
        << none << none
        << QStringList { south, listed(southBytes.toUtf8()) } << QStringList { n, n } << QStringList { southBytes, n }
        << QList<bool> { false, false };
    QTest::newRow("a name in the map keeps an earlier version's folder under its bytes as old")
        << QByteArrayList { cp1251("Юг") } << QStringList { south, southBytes } << QStringList()
        << QList<MapEntry> { { cp1251("Юг"), south, n, n } } << none
        << QStringList { south } << QStringList { n } << QStringList { southBytes } << QList<bool> { true };

    // "Café" in both encodings.
    QTest::newRow("this version's folders")
        << QByteArrayList { kCafeUtf8, kCafeByte } << QStringList { kCafe, kCafeRead1251 } << QStringList()
        << QList<MapEntry> { { kCafeUtf8, kCafe, n, n }, { kCafeByte, kCafeRead1251, n, n } } << none
        << QStringList { kCafe, kCafeRead1251 } << QStringList { n, n } << QStringList { n, n }
        << QList<bool> { true, true };
    QTest::newRow("the byte-named version's folders")
        << QByteArrayList { kCafeUtf8, kCafeByte } << QStringList { cafeUtf8Bytes, cafeByteBytes } << QStringList()
        << none << none
        << QStringList { cafeUtf8Bytes, kCafeRead1251 } << QStringList { n, cafeByteBytes } << QStringList { n, n }
        << QList<bool> { false, false };
    QTest::newRow("the byte-named version's folder of the one-byte name, the UTF-8 name new")
        << QByteArrayList { kCafeUtf8, kCafeByte } << QStringList { cafeByteBytes } << QStringList() << none
        << QList<MapEntry> { { kCafeByte, cafeByteBytes, n, n } }
        << QStringList { kCafe, kCafeRead1251 } << QStringList { n, cafeByteBytes } << QStringList { n, n }
        << QList<bool> { false, false };
    QTest::newRow("the readable-name version's folder of the UTF-8 name, the one-byte name new")
        << QByteArrayList { kCafeUtf8, kCafeByte } << QStringList { kCafe } << QStringList() << none
        << QList<MapEntry> { { kCafeUtf8, kCafe, n, n } }
        << QStringList { kCafe, kCafeRead1251 } << QStringList { n, n } << QStringList { n, n }
        << QList<bool> { false, false };
    QTest::newRow("the readable-name version's folders of both")
        << QByteArrayList { kCafeUtf8, kCafeByte } << QStringList { kCafe, kCafeRead1251 } << QStringList() << none
        << QList<MapEntry> { { kCafeUtf8, kCafe, n, n }, { kCafeByte, kCafeRead1251, n, n } }
        << QStringList { kCafe, kCafeRead1251 } << QStringList { n, n } << QStringList { n, n }
        << QList<bool> { false, false };
    QTest::newRow("a folder in the map of a name no longer listed")
        << QByteArrayList { kCafeByte } << QStringList { kCafe } << QStringList()
        << QList<MapEntry> { { kCafeUtf8, kCafe, n, n } } << none
        << QStringList { kCafeRead1251 } << QStringList { n } << QStringList { n } << QList<bool> { false };
    // A run stopped between the map's write and the rename: the next one renames, and the name
    // the rename frees goes to the name that was to have it.
    QTest::newRow("a rename under way")
        << QByteArrayList { kCafeUtf8, kCafeByte } << QStringList { cafeByteBytes } << QStringList()
        << QList<MapEntry> { { kCafeByte, kCafeRead1251, "renamed", cafeByteBytes } } << none
        << QStringList { kCafe, kCafeRead1251 } << QStringList { n, cafeByteBytes } << QStringList { n, n }
        << QList<bool> { false, true };
    QTest::newRow("a rename done, its mark not yet gone")
        << QByteArrayList { kCafeUtf8, kCafeByte } << QStringList { kCafe, kCafeRead1251 } << QStringList()
        << QList<MapEntry> { { kCafeByte, kCafeRead1251, "renamed", cafeByteBytes }, { kCafeUtf8, kCafe, n, n } } << none
        << QStringList { kCafe, kCafeRead1251 } << QStringList { n, n } << QStringList { n, n }
        << QList<bool> { true, true };
    // The version before wrote its entry before the rename, without a mark.
    QTest::newRow("an entry of the version before whose rename did not happen")
        << QByteArrayList { kCafeByte } << QStringList { cafeByteBytes } << QStringList()
        << QList<MapEntry> { { kCafeByte, kCafeRead1251, n, n } } << none
        << QStringList { kCafeRead1251 } << QStringList { cafeByteBytes } << QStringList { n } << QList<bool> { false };

    QTest::newRow("the folder as a disk ignoring case spells it")
        << QByteArrayList { utf8("Галерея") } << QStringList { QString::fromUtf8("ГАЛЕРЕЯ") } << QStringList() << none
        << none << QStringList { QString::fromUtf8("ГАЛЕРЕЯ") } << QStringList { n } << QStringList { n }
        << QList<bool> { false };
    QTest::newRow("unsafe names have no place")
        << QByteArrayList { "..", "a/b", "ok" } << QStringList { "ok" } << QStringList { ".." } << none << none
        << QStringList { n, n, "ok" } << QStringList { n, n, n } << QStringList { n, n, n }
        << QList<bool> { true, true, true };
}

// Where the names of a listing go in a local folder that holds folders already.
void TestImageFolderMap::place()
{
    QFETCH(QByteArrayList, listing);
    QFETCH(QStringList, present);
    QFETCH(QStringList, userFolders);
    QFETCH(QList<MapEntry>, record);
    QFETCH(QList<MapEntry>, holds);
    const QStringList names = listedNames(listing);
    ImageFolderMap::Folder folder;
    folder.present = present + userFolders;
    folder.mirrorFolders = present;
    folder.record = recordOf(record);
    ImageFolderMap::ContentCheck check;
    if (!holds.isEmpty()) {
        check = [&](int index, const QString &local) {
            for (const MapEntry &hold : qAsConst(holds)) {
                if (hold.local == local)
                    return listed(hold.name) == names.at(index) ? ImageFolderMap::Match::Same
                                                                : ImageFolderMap::Match::Differs;
            }
            return ImageFolderMap::Match::Differs;
        };
    }
    const bool caseInsensitive = QString(QTest::currentDataTag()).contains("ignoring case");
    const auto places = ImageFolderMap::place(names, folder, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive,
                                              check);
    QStringList placed;
    QStringList former;
    QStringList old;
    QList<bool> recorded;
    for (const ImageFolderMap::Place &place : places) {
        placed << place.name;
        former << place.formerName;
        old << place.oldNames.join('|');
        recorded << place.recorded;
        QVERIFY(!place.undecided);
    }
    QTEST(placed, "names");
    QTEST(former, "formerNames");
    QTEST(old, "oldNames");
    QTEST(recorded, "recorded");
}

// Every placement of a doubt between two names gives each the same folder in either order of
// the listing, with answers and without, and leaves both undecided when no answer comes.
void TestImageFolderMap::placementIgnoresListingOrder()
{
    const QStringList names { listed(kCafeUtf8), listed(kCafeByte) };
    ImageFolderMap::Folder folder;
    folder.present = folder.mirrorFolders = QStringList { listed(kCafeUtf8), listed(kCafeByte), kCafeRead1251 };
    const auto placedBy = [&](const QStringList &order, const ImageFolderMap::ContentCheck &check) {
        const auto places = ImageFolderMap::place(order, folder, Qt::CaseSensitive, check);
        QHash<QString, QString> byName;
        for (int i = 0; i < order.size(); ++i)
            byName.insert(order.at(i), places.at(i).name + '<' + places.at(i).formerName + '|'
                                           + places.at(i).oldNames.join(',') + (places.at(i).undecided ? "?" : ""));
        return byName;
    };
    const QStringList reversed { names.at(1), names.at(0) };
    const ImageFolderMap::ContentCheck same = [](int, const QString &) { return ImageFolderMap::Match::Same; };
    for (const ImageFolderMap::ContentCheck &check : { ImageFolderMap::ContentCheck(), same })
        QCOMPARE(placedBy(names, check), placedBy(reversed, check));
    // No answer from the server: nothing of the doubt is decided.
    const ImageFolderMap::ContentCheck silent = [](int, const QString &) { return ImageFolderMap::Match::Unknown; };
    for (const QStringList &order : { names, reversed }) {
        const auto places = ImageFolderMap::place(order, folder, Qt::CaseSensitive, silent);
        for (const ImageFolderMap::Place &place : places) {
            QVERIFY(place.undecided);
            QVERIFY(place.name.isEmpty());
        }
    }
}

// Entries reach the settings file in one write, each in place of its folder's and of the
// name's other folder; a rename's write moves the register's rows and the entries below.
void TestImageFolderMap::writtenEntriesReachTheFile()
{
    const QString root = m_dir.filePath(QStringLiteral("written/"));
    Settings *settings = Settings::instance();
    const QString hexByte = QString::fromLatin1(kCafeByte.toHex());
    const QString hexUtf8 = QString::fromLatin1(kCafeUtf8.toHex());
    settings->setFolderOwners({ hexByte + "\torg/" + kCafe, hexByte + "\torg/" + kCafe + "/x/" + kCafe });
    settings->setDirList({ QDir::toNativeSeparators(root + "org/" + kCafe + "/x/s") });
    settings->setPathList({ "P" });

    ImageFolderMap map(root, Qt::CaseSensitive);
    QCOMPARE(map.recordedIn("org").size(), 1);
    QCOMPARE(map.recordedIn("org").first().localName, kCafe);
    ImageFolderMap::Change rename;
    rename.parent = "org";
    rename.serverName = listed(kCafeByte);
    rename.localName = kCafeRead1251;
    rename.movedFrom = kCafe;
    rename.renaming = true;
    QVERIFY(map.write({ rename }));
    const QStringList expected { hexByte + "\torg/" + kCafeRead1251 + "/x/" + kCafe,
                                 hexByte + "\torg/" + kCafeRead1251 + "\trenamed\t" + kCafe };
    QCOMPARE(settings->folderOwners(), expected);
    QCOMPARE(settings->dirList(), QStringList { QDir::toNativeSeparators(root + "org/" + kCafeRead1251 + "/x/s") });
    QCOMPARE(QSettings(settings->storeFileName(), QSettings::IniFormat).value("/ViewImage/folderOwners").toStringList(),
             expected);
    // The name's place in the map is the new one; the old name is free for another.
    const auto entries = map.recordedIn("org");
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().localName, kCafeRead1251);
    QCOMPARE(entries.first().renamedFrom, kCafe);
    ImageFolderMap::Change twin;
    twin.parent = "org";
    twin.serverName = listed(kCafeUtf8);
    twin.localName = kCafe;
    QVERIFY(map.write({ twin }));
    QCOMPARE(settings->folderOwners(), expected + QStringList { hexUtf8 + "\torg/" + kCafe });
    QVERIFY(map.write({}));
}

// A settings file that cannot be written: write() says so, and the entries are neither in
// memory nor in what this process reads of the file afterwards, nor written by a later save.
void TestImageFolderMap::unsavedEntriesAreNotKept()
{
    ScratchStore store;
    if (!store.isValid())
        QSKIP("no scratch folder for the settings file");
    const QString root = m_dir.filePath(QStringLiteral("unsaved/"));
    Settings *settings = Settings::instance();
    const QStringList before { QString::fromLatin1(kCafeByte.toHex()) + '\t' + kCafeRead1251 };
    settings->setFolderOwners(before);
    QVERIFY(settings->save());
    const QByteArray fileBefore = readRaw(store.file());

    QVERIFY(store.setWritable(false));
    ImageFolderMap map(root, Qt::CaseSensitive);
    ImageFolderMap::Change change;
    change.serverName = listed(kCafeUtf8);
    change.localName = kCafe;
    QVERIFY(!map.write({ change }));
    QCOMPARE(settings->folderOwners(), before);
    QCOMPARE(map.recordedIn(QString()).size(), 1);
    settings->load();
    QCOMPARE(settings->folderOwners(), before);
    QCOMPARE(QSettings(store.file(), QSettings::IniFormat).value("/ViewImage/folderOwners").toStringList(), before);

    // Writable again: another save does not bring the lost entry back.
    QVERIFY(store.setWritable(true));
    QCOMPARE(readRaw(store.file()), fileBefore);
    settings->setSearchWord(QStringLiteral("shop"));
    QVERIFY(settings->save());
    QCOMPARE(QSettings(store.file(), QSettings::IniFormat).value("/ViewImage/folderOwners").toStringList(), before);
    QVERIFY(map.write({ change }));
    QCOMPARE(QSettings(store.file(), QSettings::IniFormat).value("/ViewImage/folderOwners").toStringList(),
             before + QStringList { QString::fromLatin1(kCafeUtf8.toHex()) + '\t' + kCafe });
}

// A folder renamed in the mirror takes its register rows, its switch and the current
// directory with it, also those of folders below it, and the map's entries below it; the
// entry of its old name, now another name's, stays. Display paths stay; the viewer is told.
void TestImageFolderMap::movedFolderTakesRowsAndEntriesBelowIt()
{
    const QString root = QStringLiteral("/images/");
    const QString old = root + listed(utf8("Север"));
    const QString moved = root + QString::fromUtf8("Север");
    Settings *settings = Settings::instance();
    const auto stored = [](const QString &dir) { return ViewImageTree::registerForm(dir); };
    settings->setDirList({ stored(old + "/a/s"), stored(root + "other/s"), stored(old + "x/s"), stored(old) });
    settings->setPathList({ "A", "B", "C", "D" });
    settings->setExceptionDirList({ stored(old + "/a/s") });
    settings->setExceptionPathList({ "A" });
    settings->setLastDir(stored(old + "/a/s"));
    settings->setLastPath("A");
    const QString hex = QString::fromLatin1(QByteArray("\xff").toHex());
    const QString oldName = listed(utf8("Север"));
    settings->setFolderOwners({ hex + '\t' + oldName, hex + '\t' + oldName + "/a", hex + '\t' + old + "/b",
                                hex + '\t' + oldName + "x" });
    QSignalSpy moves(ViewImageTree::MirrorEvents::instance(), &ViewImageTree::MirrorEvents::moved);
    QVERIFY(ImageFolderMap::moveFolder(old, moved, Qt::CaseSensitive, root));
    QCOMPARE(settings->dirList(), QStringList({ stored(moved + "/a/s"), stored(root + "other/s"), stored(old + "x/s"), stored(moved) }));
    QCOMPARE(settings->pathList(), QStringList({ "A", "B", "C", "D" }));
    QCOMPARE(settings->exceptionDirList(), QStringList { stored(moved + "/a/s") });
    QCOMPARE(settings->exceptionPathList(), QStringList { "A" });
    QCOMPARE(settings->lastDir(), stored(moved + "/a/s"));
    QCOMPARE(settings->lastPath(), QString("A"));
    QCOMPARE(settings->folderOwners(),
             QStringList({ hex + '\t' + oldName, hex + "\t" + QString::fromUtf8("Север") + "/a",
                           hex + "\t" + QString::fromUtf8("Север") + "/b", hex + '\t' + oldName + "x" }));
    QCOMPARE(moves.count(), 1);
    // Saved with it.
    QSettings store(settings->storeFileName(), QSettings::IniFormat);
    QCOMPARE(store.value("/ViewImage/dirList").toStringList().value(0), stored(moved + "/a/s"));
    // Nothing below a folder that is not registered: nothing changes.
    QVERIFY(!ImageFolderMap::moveFolder(root + "none", root + "new", Qt::CaseSensitive, root));
}

// After a walk the map holds entries of folders that exist, renames under way and nothing
// else; entries below the root are written relative to it; a map in step with the disk is
// not written at all.
void TestImageFolderMap::tidyKeepsWhatTheDiskHas()
{
    const QString root = m_dir.filePath(QStringLiteral("tidy/"));
    for (const QString &folder : { kCafe, kCafeRead1251, QString("a/") + kCafe, QString("pending") })
        QVERIFY(QDir().mkpath(root + folder));
    const QString hex = QString::fromLatin1(kCafeByte.toHex());
    Settings *settings = Settings::instance();
    settings->setFolderOwners({
        hex + '\t' + kCafe,                                   // there
        hex + '\t' + QDir::toNativeSeparators(root + "a/" + kCafe),   // there, written absolute
        hex + "\tgone",                                       // not there
        hex + '\t' + kCafeRead1251 + "\trenamed\t" + kCafe,   // renamed: the mark goes
        hex + "\tnew\trenamed\tpending",                      // under way: stays
        hex + "\tgone2\trenamed\tnothing",                    // neither there
        hex + '\t' + kCafe + "\told",                         // a second entry of one folder
        "not an entry",
    });
    QVERIFY(settings->save());
    ImageFolderMap map(root, Qt::CaseSensitive);
    QVERIFY(map.tidy());
    const QStringList tidy { hex + '\t' + kCafe, hex + "\ta/" + kCafe, hex + '\t' + kCafeRead1251,
                             hex + "\tnew\trenamed\tpending" };
    QCOMPARE(settings->folderOwners(), tidy);

    // In step: the file is not written again.
    struct stat before {};
    QVERIFY(stat(QFile::encodeName(settings->storeFileName()).constData(), &before) == 0);
    QVERIFY(!ImageFolderMap(root, Qt::CaseSensitive).tidy());
    struct stat after {};
    QVERIFY(stat(QFile::encodeName(settings->storeFileName()).constData(), &after) == 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(settings->folderOwners(), tidy);

    // A root that is not there says nothing of its folders.
    QVERIFY(!ImageFolderMap(m_dir.filePath("missing/"), Qt::CaseSensitive).tidy());
    QCOMPARE(settings->folderOwners(), tidy);
}

QTEST_GUILESS_MAIN(TestImageFolderMap)
#include "tst_imagefoldermap.moc"

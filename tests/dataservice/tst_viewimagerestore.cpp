/*
 * Tests how ViewImageRestore rebuilds the image register in Settings from a directory tree on
 * disk. Each test builds a tree under its own fresh root with the fixture helpers, calls restore()
 * and then checks the register lists in Settings and the sendPath signals. init() clears the
 * register before every test, and initTestCase() loads the settings once, so tests do not depend
 * on each other's results. Qualification rules (image file names, devices contents, organization
 * file) are pinned through data-driven rows.
 */
#include "imagetreefixture.h"
#include "settings.h"
#include "viewimagerestore.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace ImageTreeTest;

namespace {

// Level directory names from top to bottom; addSubject appends a tag to the first, so tag "B"
// gives "orgB" and several subjects can share one root.
const QStringList kDirs { "org", "cty", "reg", "town", "obj", "subj" };

// A qualifying subject directory below `root` at org<tag>/.../subj, named by `names`.
QString addSubject(const QString &root, const QString &tag, const QStringList &names,
                   const QStringList &files = { "DN_01_160922_1200.jpg" },
                   const QByteArray &devices = signedFile("0101 cam\n"))
{
    // Copied so that kDirs itself keeps its untagged names for later calls.
    QStringList dirs = kDirs;
    dirs[0] += tag;
    const QString rel = writeChain(root, dirs, names);
    if (rel.isEmpty())
        return QString();
    // A null QByteArray skips the devices file entirely, which is how the "no devices file" row
    // produces a directory without one.
    if (!devices.isNull() && !writeRaw(root + rel + "/devices", devices))
        return QString();
    for (const QString &name : files) {
        if (!writeRaw(root + rel + "/" + name, "jpeg"))
            return QString();
    }
    // Returns the subject directory; any failed write returns an empty string instead, which the
    // tests check for.
    return root + rel;
}

QStringList names(const QString &last)
{
    return { "O", "C", "R", "T", "B", last };
}

} // namespace

class TestViewImageRestore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void emptyRootEmptiesRegister();
    void qualifyingDirectories_data();
    void qualifyingDirectories();
    void missingOrganizationFileSkipsBranch();
    void equalDisplayPathsInNameOrder();
    void emptyRootArgumentUsesSetting();

private:
    QString freshRoot();
    QTemporaryDir m_dir;
    // Incremented by freshRoot so every call gives a new root1/, root2/, … and trees from earlier
    // tests cannot leak into later ones.
    int m_roots = 0;
};

void TestViewImageRestore::initTestCase()
{
    QVERIFY(m_dir.isValid());
    Settings::instance()->load();
}

void TestViewImageRestore::init()
{
    clearRegister();
}

QString TestViewImageRestore::freshRoot()
{
    // The trailing slash matters because addSubject concatenates root and the relative chain
    // directly.
    const QString root = m_dir.filePath(QStringLiteral("root%1/").arg(++m_roots));
    QDir().mkpath(root);
    return root;
}

void TestViewImageRestore::emptyRootEmptiesRegister()
{
    Settings *settings = Settings::instance();
    // Seeds all six register fields with stale values so the test can show that restore() clears
    // every one of them.
    settings->updateImageRegister([](Settings::ImageRegister &reg) {
        reg.dirList = QStringList { "/old/a" };
        reg.pathList = QStringList { "A" };
        reg.lastDir = "/old/a";
        reg.lastPath = "A";
        reg.exceptionDirList = QStringList { "/old/a" };
        reg.exceptionPathList = QStringList { "A" };
        return true;
    }, false);
    ViewImageRestore restore;
    QSignalSpy paths(&restore, &ViewImageRestore::sendPath);
    // The fresh root has no subdirectories at all.
    restore.restore(freshRoot());
    QVERIFY(settings->dirList().isEmpty());
    QVERIFY(settings->pathList().isEmpty());
    QVERIFY(settings->exceptionDirList().isEmpty());
    QVERIFY(settings->exceptionPathList().isEmpty());
    QVERIFY(settings->lastDir().isEmpty());
    QVERIFY(settings->lastPath().isEmpty());
    QCOMPARE(paths.count(), 0);

    // A root that does not exist leaves it empty as well.
    restore.restore(m_dir.filePath("no such root/"));
    QVERIFY(settings->dirList().isEmpty());
}

void TestViewImageRestore::qualifyingDirectories_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("devices");
    QTest::addColumn<bool>("registered");

    const QByteArray good = signedFile("0101 cam\n");
    QTest::newRow("scheduled name") << QStringList { "DN_01_160922_1200.jpg" } << good << true;
    // This listing-style name is 27 characters long and qualifies, while the 28-character name
    // below with "abcdef" does not.
    QTest::newRow("listing name") << QStringList { "TD_01_1200_220916_abcde.jpg" } << good << true;
    QTest::newRow("lower case") << QStringList { "dn_01_160922_1200.jpg" } << good << false;
    // Only 9 characters, against 21 for the scheduled name above.
    QTest::newRow("too short") << QStringList { "DN_01.jpg" } << good << false;
    QTest::newRow("28 characters") << QStringList { "DN_01_1200_220916_abcdef.jpg" } << good << false;
    QTest::newRow("no devices file") << QStringList { "DN_01_160922_1200.jpg" } << QByteArray() << false;
    // A devices file whose entries all use code 0000 does not qualify the directory, while a
    // single 0001 entry does.
    QTest::newRow("devices with 0000 only")
        << QStringList { "DN_01_160922_1200.jpg" } << signedFile("0000 a\n0000 b\n") << false;
    QTest::newRow("devices with 0001") << QStringList { "DN_01_160922_1200.jpg" } << signedFile("0001 cam\n") << true;
}

void TestViewImageRestore::qualifyingDirectories()
{
    QFETCH(QStringList, files);
    QFETCH(QByteArray, devices);
    QFETCH(bool, registered);
    const QString root = freshRoot();
    const QString subject = addSubject(root, "1", names("S"), files, devices);
    QVERIFY(!subject.isEmpty());

    ViewImageRestore restore;
    QSignalSpy paths(&restore, &ViewImageRestore::sendPath);
    restore.restore(root);
    Settings *settings = Settings::instance();
    if (!registered) {
        QVERIFY(settings->dirList().isEmpty());
        QCOMPARE(paths.count(), 0);
        return;
    }
    // The register stores paths with native separators, so expectations are converted the same
    // way.
    const QString stored = QDir::toNativeSeparators(subject);
    QCOMPARE(settings->dirList(), QStringList { stored });
    QCOMPARE(settings->pathList(), QStringList { "O \\ C \\ R \\ T \\ B \\ S" });
    QCOMPARE(settings->lastDir(), stored);
    QCOMPARE(settings->lastPath(), QString("O \\ C \\ R \\ T \\ B \\ S"));
    QCOMPARE(paths.count(), 1);
    QCOMPARE(paths.at(0).at(0).toString(), QString("O \\ C \\ R \\ T \\ B \\ S"));
    // Saved once the rebuild is over.
    QSettings store(settings->storeFileName(), QSettings::IniFormat);
    QCOMPARE(store.value("/ViewImage/dirList").toStringList(), QStringList { stored });
}

void TestViewImageRestore::missingOrganizationFileSkipsBranch()
{
    const QString root = freshRoot();
    const QString subject = addSubject(root, "1", names("S"));
    // Without org1's organization file the whole branch is expected to be dropped, even though the
    // subject keeps valid images and devices.
    QVERIFY(QFile::remove(root + "org1/organization"));
    // A folder that is no level directory at all, with images deep inside.
    QVERIFY(writeRaw(root + "loose/a/b/DN_01_160922_1200.jpg", "jpeg"));
    ViewImageRestore restore;
    restore.restore(root);
    QVERIFY(Settings::instance()->dirList().isEmpty());
}

void TestViewImageRestore::equalDisplayPathsInNameOrder()
{
    const QString root = freshRoot();
    // Created in reverse order: the rebuild goes by name, ignoring case.
    const QString third = addSubject(root, "c", names("Door"));
    const QString second = addSubject(root, "B", names("Door"));
    const QString first = addSubject(root, "a", names("Door"));
    const QString other = addSubject(root, "d", names("Gate"));
    ViewImageRestore restore;
    QSignalSpy paths(&restore, &ViewImageRestore::sendPath);
    restore.restore(root);

    Settings *settings = Settings::instance();
    QCOMPARE(settings->dirList(), (QStringList { QDir::toNativeSeparators(first), QDir::toNativeSeparators(second),
                                                 QDir::toNativeSeparators(third), QDir::toNativeSeparators(other) }));
    const QString door = "O \\ C \\ R \\ T \\ B \\ Door";
    const QStringList expected { door, door + "_1", door + "_2", "O \\ C \\ R \\ T \\ B \\ Gate" };
    QCOMPARE(settings->pathList(), expected);
    QCOMPARE(paths.count(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(paths.at(i).at(0).toString(), expected.at(i));
    // After the rebuild, the last directory and last path point at the first register entry.
    QCOMPARE(settings->lastDir(), settings->dirList().first());
    QCOMPARE(settings->lastPath(), settings->pathList().first());
}

void TestViewImageRestore::emptyRootArgumentUsesSetting()
{
    const QString root = freshRoot();
    const QString subject = addSubject(root, "1", names("S"));
    Settings *settings = Settings::instance();
    // restore() with an empty argument is expected to fall back to this stored directory.
    settings->setViewImageDir(root);
    ViewImageRestore restore;
    restore.restore(QString());
    QCOMPARE(settings->dirList(), QStringList { QDir::toNativeSeparators(subject) });
}

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestViewImageRestore)
#include "tst_viewimagerestore.moc"

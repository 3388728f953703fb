/*
 * Tests SaveFile::writeWhole and SaveFile::commitWhole on real files. replacesOnlyWhenWhole mounts
 * a 128 KiB tmpfs, writes an earlier file, fills the disk for two rows, then checks that the file
 * is replaced only when there was room and that no extra file stays in the folder.
 * closedFileIsNoSuccess needs no mount.
 */
#include "savefile.h"

#include "tmpfsmount.h"

#include <QtTest>

#include <QSaveFile>
#include <QTemporaryDir>

// A file written aside replaces the earlier one only when all of it reached the disk.
class TestSaveFile : public QObject
{
    Q_OBJECT
private slots:
    void replacesOnlyWhenWhole_data();
    void replacesOnlyWhenWhole();
    void closedFileIsNoSuccess();

private:
    // Parent folder for each row's mount point and for the unopened file; removed with the test
    // object.
    QTemporaryDir m_scratch;
};

void TestSaveFile::replacesOnlyWhenWhole_data()
{
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<int>("size");

    QTest::newRow("room") << false << 3000;
    // Small enough to stay in the write buffer until the commit: the write itself succeeds.
    QTest::newRow("full disk, small file") << true << 100;
    // Too large to stay in the write buffer, so the full disk can already show while writing.
    QTest::newRow("full disk, larger file") << true << 40000;
}

void TestSaveFile::replacesOnlyWhenWhole()
{
    QFETCH(bool, diskFull);
    QFETCH(int, size);
    if (!TmpfsMount::mayMount())
        QSKIP("A full disk needs a tmpfs, which only root may mount");
    TmpfsMount disk;
    // Each data row mounts at its own folder, named after the data tag.
    QVERIFY(disk.mount(m_scratch.filePath(QString::fromLatin1(QTest::currentDataTag())),
                       QStringLiteral("128k")));
    const QString path = disk.folder() + QStringLiteral("/export.csv");
    const QByteArray earlier("earlier;file;\n");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(earlier), qint64(earlier.size()));
    }
    if (diskFull)
        TmpfsMount::fillUp(disk.folder() + QStringLiteral("/filler"));

    const QByteArray bytes(size, 'n');
    // Success is expected only when the disk had room.
    QCOMPARE(SaveFile::writeWhole(path, bytes), !diskFull);

    QFile result(path);
    QVERIFY(result.open(QIODevice::ReadOnly));
    // After a failure the earlier contents must still be in place.
    QCOMPARE(result.readAll(), diskFull ? earlier : bytes);
    // Nothing half written is left beside it.
    const QStringList expected = diskFull ? QStringList{QStringLiteral("export.csv"), QStringLiteral("filler")}
                                          : QStringList{QStringLiteral("export.csv")};
    QCOMPARE(QDir(disk.folder()).entryList(QDir::Files, QDir::Name), expected);
}

void TestSaveFile::closedFileIsNoSuccess()
{
    const QString path = m_scratch.filePath(QStringLiteral("never.csv"));
    QSaveFile file(path);
    // A QSaveFile that was never opened cannot be committed, and trying creates no file.
    QVERIFY(!SaveFile::commitWhole(file));
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"

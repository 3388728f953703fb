/*
 * Checks that FtpListParser::parseLine turns one raw line of an FTP directory listing, in Unix ls
 * form or DOS form, into an FtpUrlInfo with name, size, kind and modification time, or into an
 * invalid one for lines that are not entries. Every parse is given the fixed kNow, so Unix dates
 * without a year resolve the same on every run. A data table drives the common fields, and two
 * further tests cover permission bits with owner and group, and a year-only date in a zone whose
 * clocks skip midnight.
 */
#include "ftplistparser.h"
#include "testenv.h"

#include <QtTest>

class TestFtpListParser : public QObject
{
    Q_OBJECT
private slots:
    void parseLine_data();
    void parseLine();
    void unixPermissions();
    void dayWithoutMidnight();
};

namespace {
// Year-less Unix dates take their year from this: Sep 21 12:00 is not after 2016-09-22 12:00, so
// it stays in 2016, while Dec 25 would be later and falls back to 2015.
const QDateTime kNow(QDate(2016, 9, 22), QTime(12, 0));
}

void TestFtpListParser::parseLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    // Each valid row must make exactly one of isDir, isFile and isSymLink true.
    QTest::addColumn<QString>("kind"); // "file", "dir" or "link"
    QTest::addColumn<QDateTime>("modified");

    const QDateTime sep21(QDate(2016, 9, 21), QTime(12, 0));
    QTest::newRow("unix with group") << QByteArray("-rw-r--r--   1 owner    group        1234 Sep 21 12:00 devices")
                                     << true << "devices" << qint64(1234) << "file" << sep21;
    // Only one name column before the size: the parser must still find size and date when the
    // group is absent.
    QTest::newRow("unix without group") << QByteArray("-rw-r--r--   1 owner        1234 Sep 21 12:00 devices")
                                        << true << "devices" << qint64(1234) << "file" << sep21;
    // The trailing CRLF must not end up in the name.
    QTest::newRow("numeric owner and group, CRLF") << QByteArray("-rw-------    1 1000     1000           33 Sep 21 12:00 country\r\n")
                                                   << true << "country" << qint64(33) << "file" << sep21;
    // A year in place of a time gives midnight, and the name is everything after the date, inner
    // blank included.
    QTest::newRow("directory with year, blanks in name") << QByteArray("drwxr-xr-x   2 owner group 4096 Jan 05  2015 org one")
                                                         << true << "org one" << qint64(4096) << "dir"
                                                         << QDateTime(QDate(2015, 1, 5), QTime(0, 0));
    // Unlike the CRLF row, trailing blanks are part of the name and must not be trimmed.
    QTest::newRow("blanks kept inside and at the end") << QByteArray("-rw-r--r-- 1 u g 5 Sep 21 12:00 a  b ")
                                                       << true << "a  b " << qint64(5) << "file" << sep21;
    QTest::newRow("date later than now is last year") << QByteArray("-rw-r--r-- 1 u g 5 Dec 25 10:00 x")
                                                      << true << "x" << qint64(5) << "file"
                                                      << QDateTime(QDate(2015, 12, 25), QTime(10, 0));
    // The name stops before " -> ", and the size is the link's own 7.
    QTest::newRow("symbolic link") << QByteArray("lrwxrwxrwx 1 u g 7 Sep 21 12:00 link -> target dir")
                                   << true << "link" << qint64(7) << "link" << sep21;
    // Bytes above 0x7F come out one Latin-1 character per byte, with no decoding.
    QTest::newRow("code page bytes pass unchanged") << QByteArray("-rw-r--r-- 1 u g 9 Sep 21 12:00 \xcf\xf0\xe8 \xe2\xe5\xf2")
                                                    << true << QString::fromLatin1("\xcf\xf0\xe8 \xe2\xe5\xf2") << qint64(9)
                                                    << "file" << sep21;
    // The explicit length 35 keeps the zero byte and the final "b"; without it the QByteArray
    // would end at the zero.
    QTest::newRow("zero byte stays in the name") << QByteArray("drwxr-xr-x 1 u g 0 Sep 21 12:00 a\0b", 35)
                                                 << true << QString::fromLatin1("a\0b", 3) << qint64(0) << "dir" << sep21;
    // Above 2^32, so the size must be read into a 64-bit value.
    QTest::newRow("size beyond 32 bits") << QByteArray("-rw-r--r-- 1 u g 5000000000 Sep 21 12:00 big.bin")
                                         << true << "big.bin" << qint64(5000000000LL) << "file" << sep21;
    QTest::newRow("dot entry") << QByteArray("drwxr-xr-x 3 u g 4096 Sep 21 12:00 ..")
                               << true << ".." << qint64(4096) << "dir" << sep21;
    // <DIR> gives kind dir and size 0; "16" reads as 2016 and 01:05PM as 13:05.
    QTest::newRow("dos directory, two-digit year, PM") << QByteArray("09-21-16  01:05PM       <DIR>          Camera 1")
                                                       << true << "Camera 1" << qint64(0) << "dir"
                                                       << QDateTime(QDate(2016, 9, 21), QTime(13, 5));
    // 12AM is hour 0, so 12:05AM gives 00:05.
    QTest::newRow("dos file, four-digit year, 12 AM") << QByteArray("09-21-2016  12:05AM                 1234 log.txt\r\n")
                                                      << true << "log.txt" << qint64(1234) << "file"
                                                      << QDateTime(QDate(2016, 9, 21), QTime(0, 5));
    // 12PM stays hour 12, and Feb 29 is valid in 2016.
    QTest::newRow("dos 12 PM is noon") << QByteArray("02-29-16  12:30PM  10 a b")
                                       << true << "a b" << qint64(10) << "file"
                                       << QDateTime(QDate(2016, 2, 29), QTime(12, 30));
    // "99" reads as 1999, not 2099; without AM or PM the time is taken as 24-hour.
    QTest::newRow("dos 24-hour, last century") << QByteArray("01-02-99  23:59  77 old.txt")
                                               << true << "old.txt" << qint64(77) << "file"
                                               << QDateTime(QDate(1999, 1, 2), QTime(23, 59));
    // Invalid rows carry placeholder values in the other columns; parseLine never reads them.
    QTest::newRow("total line") << QByteArray("total 12") << false << QString() << qint64(0) << QString() << QDateTime();
    QTest::newRow("empty line") << QByteArray("\r\n") << false << QString() << qint64(0) << QString() << QDateTime();
    QTest::newRow("unknown month") << QByteArray("-rw-r--r-- 1 u g 5 Foo 21 12:00 x")
                                   << false << QString() << qint64(0) << QString() << QDateTime();
    QTest::newRow("server message") << QByteArray("ls: cannot access x: No such file or directory")
                                    << false << QString() << qint64(0) << QString() << QDateTime();
}

void TestFtpListParser::parseLine()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);

    const FtpUrlInfo info = FtpListParser::parseLine(line, kNow);
    QCOMPARE(info.isValid(), valid);
    // For an invalid line nothing but isValid is checked.
    if (!valid)
        return;
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(QString, kind);
    QFETCH(QDateTime, modified);
    QCOMPARE(info.name(), name);
    QCOMPARE(info.size(), size);
    QCOMPARE(info.isDir(), kind == QLatin1String("dir"));
    QCOMPARE(info.isFile(), kind == QLatin1String("file"));
    QCOMPARE(info.isSymLink(), kind == QLatin1String("link"));
    QCOMPARE(info.lastModified(), modified);
}

void TestFtpListParser::unixPermissions()
{
    // Expected 0750: rwx gives 7, r-s counts s as execute for 5, --T counts T as no execute for 0;
    // the setgid and sticky bits are not part of the result.
    const FtpUrlInfo info = FtpListParser::parseLine("-rwxr-s--T 1 owner staff 1 Sep 21 12:00 run", kNow);
    QVERIFY(info.isValid());
    QCOMPARE(info.permissions(), 0750);
    QCOMPARE(info.owner(), QStringLiteral("owner"));
    QCOMPARE(info.group(), QStringLiteral("staff"));
}


// An entry dated with a year only, on a day whose clocks skip midnight, keeps its date.
void TestFtpListParser::dayWithoutMidnight()
{
    // The parse below runs under the zone TestEnv::zoneWithoutMidnight() gives, so local midnight
    // of the listed date does not exist.
    TestEnv::ZoneGuard zone(TestEnv::zoneWithoutMidnight());
    const FtpUrlInfo info = FtpListParser::parseLine("drwxr-xr-x 2 u g 4096 Oct 01  2017 camera", kNow);
    QVERIFY(info.isValid());
    // A QDateTime built at the missing midnight could be invalid; the entry must still get a valid
    // time on Oct 1.
    QVERIFY(info.lastModified().isValid());
    QCOMPARE(info.lastModified().date(), QDate(2017, 10, 1));
}

// Runs the tests under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestFtpListParser)
#include "tst_ftplistparser.moc"

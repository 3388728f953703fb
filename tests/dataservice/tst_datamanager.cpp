/*
 * Checks how the data manager is built and what its helpers do. Each instance gets a new number
 * and its own connection named after it. Construction creates the directories, schema and palette
 * of the database that Settings names. createDirectories reports paths it cannot make, and
 * randomInt covers its whole closed range. cancelOperation raises the stop flags of the manager,
 * its database connector and its FTP connector. Settings is process-wide, so initTestCase points
 * it into a temporary folder and any test that moves it sets it back.
 */
#include "datamanager.h"
#include "ftpconnector.h"
#include "ftptestserver.h"
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

// The schema (name and statement of every table, index and trigger) and the palette rows,
// read through a connection of the test's own.
QStringList databaseContents(const QString& file)
{
    QStringList contents;
    {
        // A connection of its own, so the check does not depend on any manager's connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(file);
        // A file that cannot be opened gives an empty list.
        if (db.open()) {
            QSqlQuery query(db);
            // Ordered so that two reads of an unchanged database compare equal.
            query.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
            while (query.next())
                contents << query.value(0).toString() + QLatin1Char(' ') + query.value(1).toString() + QLatin1Char(' ')
                                + query.value(2).toString();
            query.exec(QStringLiteral("SELECT * FROM displayOptions"));
            while (query.next())
                contents << QStringLiteral("row %1 %2").arg(query.value(0).toString(), query.value(1).toString());
        }
    }
    // The braces above end the QSqlDatabase and QSqlQuery first, as Qt needs before a connection
    // is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return contents;
}

} // namespace

class TestDataManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void instanceNumbersAreNeverReused();
    void concurrentConstructionGetsDistinctNumbers();
    void constructionCreatesSchemaAndPaletteOnce();
    void directoryThatCannotBeMadeIsReported();
    void createDirectories_data();
    void createDirectories();
    void randomIntStaysInRange_data();
    void randomIntStaysInRange();
    void cancelRaisesEveryStopFlag();

private:
    QTemporaryDir m_dir;
    // The directories above the file do not exist at the start, so the first manager must create
    // them.
    QString m_database;
};

void TestDataManager::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_database = m_dir.path() + QStringLiteral("/databases/main/database.vsdb");
    Settings::instance()->setDatabaseName(m_database);
}

void TestDataManager::instanceNumbersAreNeverReused()
{
    DataManager first;
    const quint32 base = first.instanceNumber();
    QVERIFY(base >= 1);
    QCOMPARE(first.connectionName(), QStringLiteral("dataManager_%1").arg(base));
    QCOMPARE(first.dataBaseConnector()->connectionName(), first.connectionName());
    QVERIFY(QSqlDatabase::contains(first.connectionName()));

    // Hundreds of short-lived instances later, numbers still grow and the older live
    // instance keeps its connection.
    for (quint32 i = 1; i <= 300; ++i) {
        DataManager temporary;
        // Consecutive because no other manager is made meanwhile; a reused number would repeat an
        // earlier one.
        QCOMPARE(temporary.instanceNumber(), base + i);
    }
    QVERIFY(QSqlDatabase::contains(first.connectionName()));
    // Each temporary drops its connection when it is destroyed.
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("dataManager_%1").arg(base + 300)));
    QVERIFY(first.dataBaseConnector()->createTables());
}

void TestDataManager::concurrentConstructionGetsDistinctNumbers()
{
    QList<quint32> numbers[2];
    QList<QThread*> threads;
    // Each thread appends only to its own list, so the two lists are never written by both.
    for (QList<quint32>& list : numbers) {
        threads << QThread::create([&list] {
            for (int i = 0; i < 20; ++i) {
                DataManager manager;
                list << manager.instanceNumber();
            }
        });
    }
    for (QThread* thread : threads)
        thread->start();
    for (QThread* thread : threads) {
        QVERIFY(thread->wait(60000));
        delete thread;
    }
    QSet<quint32> all;
    for (const QList<quint32>& list : numbers)
        for (quint32 n : list)
            all.insert(n);
    // 40 distinct numbers from 2 x 20 constructions.
    QCOMPARE(all.size(), 40);
}

void TestDataManager::constructionCreatesSchemaAndPaletteOnce()
{
    // Without the file, the first construction builds schema and palette from nothing.
    QFile::remove(m_database);
    {
        DataManager manager;
        QVERIFY(QFile::exists(m_database));
    }
    const QStringList created = databaseContents(m_database);
    QCOMPARE(created.filter(QRegularExpression(QStringLiteral("^row "))).size(), 19);
    QVERIFY(created.filter(QRegularExpression(QStringLiteral("^table displayOptions "), QRegularExpression::CaseInsensitiveOption)).size() == 1);

    // A second construction on the existing file must add no palette rows and change no statement.
    DataManager again;
    QCOMPARE(databaseContents(m_database), created);
}

void TestDataManager::directoryThatCannotBeMadeIsReported()
{
    // A plain file where a directory is needed makes every directory below it impossible to
    // create.
    const QString blocker = m_dir.path() + QStringLiteral("/plain file");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString dir = blocker + QStringLiteral("/db");
    Settings::instance()->setDatabaseName(dir + QStringLiteral("/database.vsdb"));

    DataManager manager;
    QSignalSpy spy(&manager, &DataManager::message);
    QVERIFY(spy.wait(5000)); // delivered once the owner could connect
    // Set back before the checks, so a failing comparison does not leave Settings on the blocked
    // path.
    Settings::instance()->setDatabaseName(m_database);

    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Невозможно создать каталог '%1'").arg(dir));
    QCOMPARE(spy.at(0).at(1).value<DataManager::ViewMessage>(), DataManager::ErrorMessage);
    QVERIFY(!QFile::exists(dir));
}

void TestDataManager::createDirectories_data()
{
    QTest::addColumn<QString>("path");     // below the scratch folder; "|" is the scratch folder
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("mustExist"); // below the scratch folder, empty for none
    QTest::addColumn<QString>("mustNotExist");

    QTest::newRow("existing path") << "|" << true << "" << "";
    QTest::newRow("three missing levels") << "|/a/b/c" << true << "a/b/c" << "";
    QTest::newRow("trailing and doubled separators") << "|/d//e/" << true << "d/e" << "";
    QTest::newRow("plain file on the way") << "|/blocked/x/y" << false << "" << "blocked/x";
    // An empty path counts as success and creates nothing.
    QTest::newRow("empty path") << "" << true << "" << "";
}

void TestDataManager::createDirectories()
{
    QFETCH(QString, path);
    QFETCH(bool, result);
    QFETCH(QString, mustExist);
    QFETCH(QString, mustNotExist);

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QFile blocker(scratch.path() + QStringLiteral("/blocked"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QStringList before = QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    DataManager manager;
    QCOMPARE(manager.createDirectories(QString(path).replace(QLatin1Char('|'), scratch.path())), result);
    if (!mustExist.isEmpty())
        QVERIFY(QDir(scratch.path() + QLatin1Char('/') + mustExist).exists());
    if (!mustNotExist.isEmpty())
        QVERIFY(!QFileInfo::exists(scratch.path() + QLatin1Char('/') + mustNotExist));
    // Rows that must create nothing also check that the scratch folder still lists only the
    // blocker, so a failed call leaves no partial directories.
    if (mustExist.isEmpty())
        QCOMPARE(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TestDataManager::randomIntStaysInRange_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::newRow("colour byte") << 0 << 255;
    QTest::newRow("single value") << 5 << 5;
    QTest::newRow("negative range") << -3 << 3;
}

void TestDataManager::randomIntStaysInRange()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QSet<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int value = DataManager::randomInt(min, max);
        QVERIFY(value >= min && value <= max);
        seen.insert(value);
    }
    // 20000 draws over the 256 values of 0-255 give each value about 78 times on average, so every
    // value should come up.
    QCOMPARE(seen.size(), max - min + 1); // both ends and everything between come up
}

void TestDataManager::cancelRaisesEveryStopFlag()
{
    FtpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    DataManager manager;
    QSignalSpy states(&manager, &DataManager::stateFTP);
    FtpConnector* ftp = manager.ftpConnector();
    ftp->setHost(server.host());
    ftp->setPort(server.portText());
    ftp->setLogin(FtpTestServer::readOnlyUser());
    ftp->setPassword(FtpTestServer::password());
    QVERIFY(ftp->connectToHost());
    QCOMPARE(states.count(), 2); // the client's 0 and 1, passed on

    QVERIFY(!manager.isCancelled());
    manager.cancelOperation();
    QVERIFY(manager.isCancelled());
    // The same cancel reaches the database connector.
    QVERIFY(manager.dataBaseConnector()->isStopRequested());
    states.clear();
    QVERIFY(!ftp->cd(QStringLiteral("/"))); // the waiting command gives up at once
    // The failed command reports exactly one state change.
    QCOMPARE(states.count(), 1);
    manager.cancelOperation(); // again: harmless
    QVERIFY(manager.isCancelled());
}

QTEST_GUILESS_MAIN(TestDataManager)
#include "tst_datamanager.moc"

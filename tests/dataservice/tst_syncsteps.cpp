/*
 * Tests, one at a time, the steps a synchronisation run is built from, calling them directly on a
 * DataManager logged in to a local FtpTestServer. The steps are the signature check on downloads,
 * the download start date, random colours, login retries and their pauses, listing and loading
 * entity directories, and a depth-first walk of a whole tree. init gives every test a renewed
 * scratch database, a fresh server and a fresh manager with a 100 ms connect pause step; cleanup
 * drops the manager before the server. Tests write the server's files first and then call
 * connectToServer, which starts the server and logs in. NewEntities records announcements and
 * FtpStates counts waits around each call.
 */
#include "datamanager.h"
#include "fakeftpservers.h"
#include "ftpconnector.h"
#include "ftptestserver.h"
#include "testenv.h"
#include "settings.h"
#include "synctestutil.h"
#include "textcodec.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QtTest>

#include <memory>

using namespace SyncTest;

namespace {

// Level file names indexed by level, 0 to 5; the walk asks for kLevelFiles[level] at each depth.
const char *const kLevelFiles[] = { "organization", "country", "region", "city", "object", "subject" };


// Names of the entries of the current directory of the manager's connection.
QStringList currentEntries(DataManager &manager)
{
    // Keeps each entry's text before the first backslash and sorts the names, so two listings
    // compare regardless of order.
    QStringList names;
    for (const QString &entry : manager.ftpConnector()->list())
        names << entry.section(QLatin1Char('\\'), 0, 0);
    names.sort();
    return names;
}

} // namespace

class tst_SyncSteps : public QObject
{
    Q_OBJECT

    ScratchDatabase m_database;
    // Reset in init and cleanup; cleanup drops the manager before the server it is connected to.
    std::unique_ptr<FtpTestServer> m_server;
    std::unique_ptr<DataManager> m_manager;

    // A manager logged in to the test server and standing at its root.
    void connectToServer()
    {
        // QVERIFY returns only from this helper, so the calling test goes on after a failed start
        // or login.
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
        useServer(m_server->portText(), FtpTestServer::fullUser(), FtpTestServer::password());
        QVERIFY(m_manager->connectFtp());
        QVERIFY(m_manager->ftpConnector()->cd(QStringLiteral("/")));
    }

    // The walk over the tree as a synchronisation run makes it: depth first, back up with "..".
    void walk(int level, const QString &parentId, QStringList *imported)
    {
        // On a successful load, id becomes the parent of the next level, and the walk descends
        // while level is below DataBaseConnector::Object, the deepest level.
        for (const QString &name : m_manager->listEntityFiles(QString::fromLatin1(kLevelFiles[level]))) {
            QString id;
            if (m_manager->loadEntityFiles(level, name, id, parentId)) {
                *imported << name;
                if (level < DataBaseConnector::Object)
                    walk(level + 1, id, imported);
            }
            // Runs after every name, loaded or not, because loadEntityFiles leaves the connection
            // inside any directory it could enter.
            QVERIFY(m_manager->ftpConnector()->cd(QStringLiteral("..")));
        }
    }

private slots:
    void initTestCase()
    {
        // Registers the announcement argument types, so queued signals and spies can carry them.
        qRegisterMetaType<EntityInfo>("EntityInfo");
        qRegisterMetaType<DataBaseConnector::EntityType>("DataBaseConnector::EntityType");
    }

    void init()
    {
        m_database.renew();
        m_server.reset(new FtpTestServer);
        m_manager.reset(new DataManager);
        // A 100 ms step keeps the three-attempt cases near 600 ms.
        m_manager->setConnectPauseStep(100);
    }

    void cleanup()
    {
        m_manager.reset();
        m_server.reset();
    }

    void checkFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("remaining");

        const QByteArray digest = QCryptographicHash::hash("12:00 00001 00002\nEOF", QCryptographicHash::Md5).toHex();
        // A signed download is the content, one separator byte and a 32-character hex MD5 of the
        // content. On success checkFile leaves only the content.
        QTest::newRow("line feed separator") << signedFile("12:00 00001 00002\nEOF") << true
                                             << QByteArray("12:00 00001 00002\nEOF");
        QTest::newRow("any separator byte") << signedFile("name", '\0') << true << QByteArray("name");
        // The digest matches only in lower case: the upper-case trailer fails the check, yet it is
        // still removed.
        QTest::newRow("upper-case digest")
            << QByteArray("12:00 00001 00002\nEOF\n" + digest.toUpper()) << false
            << QByteArray("12:00 00001 00002\nEOF");
        QTest::newRow("wrong digest, trailer still removed") << badlySignedFile("name") << false
                                                             << QByteArray("name");
        // An empty content still checks, against the MD5 of no bytes.
        QTest::newRow("only a trailer: digest of nothing") << signedFile(QByteArray()) << true << QByteArray();
        // Exactly 32 bytes leave no room for a separator, so nothing is removed and the check
        // fails.
        QTest::newRow("32 bytes stay") << QByteArray(32, 'a') << false << QByteArray(32, 'a');
        QTest::newRow("empty download") << QByteArray() << false << QByteArray();
    }

    void checkFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, valid);
        QFETCH(QByteArray, remaining);
        QCOMPARE(m_manager->checkFile(file), valid);
        QCOMPARE(file, remaining);
    }

    void downloadBeginDate_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("first");

        const QDate day(2016, 9, 22);
        // No limit is given as 500 years before today.
        const QDate noLimit = day.addYears(-500);
        QTest::newRow("0 no limit") << 0 << day << noLimit;
        // Codes 1 to 6 step back 1, 3, 7 and 14 days, one month and three months; 8 and 12 step
        // back one and five years; 0, 7, 13, negative and larger codes mean no limit.
        QTest::newRow("1 one day") << 1 << day << QDate(2016, 9, 21);
        QTest::newRow("2 three days") << 2 << day << QDate(2016, 9, 19);
        QTest::newRow("3 a week") << 3 << day << QDate(2016, 9, 15);
        QTest::newRow("4 two weeks") << 4 << day << QDate(2016, 9, 8);
        QTest::newRow("5 a month") << 5 << day << QDate(2016, 8, 22);
        // A month back from a day the earlier month lacks lands on that month's last day.
        QTest::newRow("5 from a day the month before lacks") << 5 << QDate(2016, 3, 31) << QDate(2016, 2, 29);
        QTest::newRow("6 three months") << 6 << day << QDate(2016, 6, 22);
        QTest::newRow("7 no limit, not six months") << 7 << day << noLimit;
        QTest::newRow("8 a year") << 8 << day << QDate(2015, 9, 22);
        QTest::newRow("12 five years") << 12 << day << QDate(2011, 9, 22);
        QTest::newRow("13 no limit") << 13 << day << noLimit;
        QTest::newRow("negative") << -1 << day << noLimit;
        QTest::newRow("out of table") << 99 << day << noLimit;
    }

    void downloadBeginDate()
    {
        QFETCH(int, code);
        QFETCH(QDate, today);
        QFETCH(QDate, first);
        QCOMPARE(DataManager::downloadBeginDate(code, today), first);

        // The instance counts back from today by the stored code.
        Settings::instance()->setDownloadRange(code);
        // Given only the stored code, the instance counts back from the real today.
        QCOMPARE(m_manager->downloadBeginDate(), DataManager::downloadBeginDate(code, QDate::currentDate()));
    }

    void randomColorsAreLowerCaseHex()
    {
        const QRegularExpression pattern(QStringLiteral("^#[0-9a-f]{6}$"));
        QSet<QString> seen;
        for (int i = 0; i < 300; ++i) {
            const QString color = DataManager::randomColorName();
            QVERIFY2(pattern.match(color).hasMatch(), qPrintable(color));
            seen.insert(color);
        }
        // Over 250 distinct values in 300 draws, so the colours come neither from one value nor
        // from a small set.
        QVERIFY(seen.size() > 250);
    }

    // How many attempts each kind of failure costs, with the pauses between them.
    void connectAttempts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("attempts");

        // A refused password and a 530 syntax error end the login after one attempt; any other 530
        // reply, a closed port or a silent server is tried three times.
        QTest::newRow("login accepted") << "ok" << true << 1;
        QTest::newRow("wrong password ends at once") << "wrong password" << false << 1;
        QTest::newRow("syntax error ends at once") << "syntax error" << false << 1;
        QTest::newRow("other refusal is tried again") << "other refusal" << false << 3;
        QTest::newRow("unreachable server") << "closed port" << false << 3;
        QTest::newRow("server that never answers") << "silent" << false << 3;
    }

    void connectAttempts()
    {
        QFETCH(QString, kind);
        QFETCH(bool, connected);
        QFETCH(int, attempts);

        ScriptedFtpServer scripted;
        SilentTcpServer silent;
        if (kind == QLatin1String("ok") || kind == QLatin1String("wrong password")) {
            QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
            useServer(m_server->portText(), FtpTestServer::fullUser(),
                      kind == QLatin1String("ok") ? FtpTestServer::password() : QStringLiteral("nope"));
        } else if (kind == QLatin1String("syntax error") || kind == QLatin1String("other refusal")) {
            // The scripted server answers PASS with the given refusal line.
            scripted.setReply("PASS", kind == QLatin1String("syntax error") ? "530 Syntax error\r\n"
                                                                            : "530 Not now\r\n");
            QVERIFY(scripted.start());
            useServer(scripted.portText(), QStringLiteral("user"), QStringLiteral("pw"));
        } else if (kind == QLatin1String("closed port")) {
            useServer(QString::number(TestEnv::closedPort()), QStringLiteral("user"), QStringLiteral("pw"));
        } else {
            QVERIFY(silent.start());
            useServer(silent.portText(), QStringLiteral("user"), QStringLiteral("pw"));
            // A 200 ms timeout lets each attempt against the silent server fail quickly.
            m_manager->ftpConnector()->setTimeout(200);
        }

        FtpStates states(m_manager.get());
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(m_manager->connectFtp(), connected);
        QCOMPARE(states.waits(), attempts);
        // A failed third attempt is followed by its pause too: 1 + 2 + 3 steps in all.
        if (attempts == 3)
            QVERIFY(clock.elapsed() >= 6 * m_manager->connectPauseStep());
    }

    void stopDuringPauseEndsAtOnce()
    {
        useServer(QString::number(TestEnv::closedPort()), QStringLiteral("user"), QStringLiteral("pw"));
        // A 10 s step makes the first pause long enough for the cancel after 100 ms to cut it
        // short.
        m_manager->setConnectPauseStep(10000);
        FtpStates states(m_manager.get());
        QTimer::singleShot(100, m_manager.get(), &DataManager::cancelOperation);

        QElapsedTimer clock;
        clock.start();
        QVERIFY(!m_manager->connectFtp());
        // Far below the 10 s pause, so the cancel ended the wait instead of letting it run out.
        QVERIFY(clock.elapsed() < 9000);
        // Only one wait is counted, so no second attempt followed the cancel.
        QCOMPARE(states.waits(), 1);
        QVERIFY(!m_manager->ftpConnector()->hasConnection());
    }

    // Entries that cannot be entered or lack the level file are left out; a level file is
    // not checked here. The directory is the same afterwards.
    void listEntityFiles()
    {
        m_server->writeFile("organization", signedFile("plain file at the root"));
        m_server->writeFile("alpha/organization", signedFile("Alpha"));
        m_server->writeFile("beta/country", signedFile("not this level"));
        m_server->makeDir("gamma");
        m_server->writeFile("delta/organization", badlySignedFile("Delta"));
        connectToServer();
        const QStringList before = currentEntries(*m_manager);

        QStringList found = m_manager->listEntityFiles(QStringLiteral("organization"));
        found.sort();
        QCOMPARE(found, (QStringList { QStringLiteral("alpha"), QStringLiteral("delta") }));
        QCOMPARE(currentEntries(*m_manager), before);
        // Names match case-sensitively: the capitalised request finds nothing.
        QVERIFY(m_manager->listEntityFiles(QStringLiteral("Organization")).isEmpty());
    }

    // The name is the whole CP-1251 content before the trailer, blanks and line ends included.
    void entityNameIsTheWholeContent_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::newRow("latin") << QByteArray("North") << QStringLiteral("North");
        // The name is stored as CP-1251 bytes on the server and read back as the same text.
        QTest::newRow("cyrillic") << TextCodec::toCp1251(QStringLiteral("Торговый центр «Юг»"))
                                  << QStringLiteral("Торговый центр «Юг»");
        QTest::newRow("blanks and line end kept") << QByteArray(" Store 5 \r\n")
                                                  << QStringLiteral(" Store 5 \r\n");
    }

    void entityNameIsTheWholeContent()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        m_server->writeFile("org/organization", signedFile(content));
        connectToServer();
        NewEntities added(m_manager.get());

        QString id;
        // Level 0 with an empty parent id enters org, reads its level file and hands the new id
        // back through id.
        QVERIFY(m_manager->loadEntityFiles(DataBaseConnector::Organization, QStringLiteral("org"), id, QString()));
        QVERIFY(!id.isEmpty());
        // The stored entity is found by its full name, blanks and line end included.
        QCOMPARE(m_manager->dataBaseConnector()->entityId(DataBaseConnector::Organization, name, QString()), id);
        QCOMPARE(added.entries.size(), 1);
        QCOMPARE(added.entries.first().info.name(), name);
        QCOMPARE(added.entries.first().info.id(), id);
        QCOMPARE(added.entries.first().parentId, QString());
        QCOMPARE(added.entries.first().type, DataBaseConnector::Organization);

        // The colour announced is the one stored.
        const QList<EntityInfo> stored = m_manager->dataBaseConnector()->organizations();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().color(), added.entries.first().info.color());
    }

    // Failures: nothing stored, nothing announced; the directory is the entity's one whenever
    // it could be entered; no FTP command at all for a cancelled object or a bad level.
    void entityFailures_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("entered");
        QTest::addColumn<int>("waits");

        // waits is 2 when the directory was entered, 1 when it could not be entered and 0 when no
        // command was sent.
        QTest::newRow("wrong digest") << 0 << "bad" << false << true << 2;
        // Level 1 asks for a country file, but good holds only an organization file.
        QTest::newRow("level file of another level") << 1 << "good" << false << true << 2;
        QTest::newRow("no such directory") << 0 << "missing" << false << false << 1;
        QTest::newRow("plain file") << 0 << "notes" << false << false << 1;
        // Levels outside 0 to 5 are refused before any FTP command is sent.
        QTest::newRow("level below 0") << -1 << "good" << false << false << 0;
        QTest::newRow("level 6") << 6 << "good" << false << false << 0;
        QTest::newRow("cancelled") << 0 << "good" << true << false << 0;
    }

    void entityFailures()
    {
        QFETCH(int, level);
        QFETCH(QString, directory);
        QFETCH(bool, cancelled);
        QFETCH(bool, entered);
        QFETCH(int, waits);

        m_server->writeFile("bad/organization", badlySignedFile("Bad"));
        m_server->writeFile("good/organization", signedFile("Good"));
        m_server->writeFile("notes", signedFile("text"));
        connectToServer();
        const QStringList root = currentEntries(*m_manager);
        NewEntities added(m_manager.get());
        FtpStates states(m_manager.get());
        if (cancelled)
            m_manager->cancelOperation();

        QString id;
        QVERIFY(!m_manager->loadEntityFiles(level, directory, id, QString()));
        QCOMPARE(states.waits(), waits);
        QVERIFY(id.isEmpty());
        QVERIFY(added.entries.isEmpty());
        QVERIFY(m_manager->dataBaseConnector()->organizations().isEmpty());
        if (!cancelled)
            QCOMPARE(currentEntries(*m_manager) == root, !entered);
    }

    // Organizations are matched by name alone, the other levels by name under their parent.
    void entityIdentity()
    {
        m_server->writeFile("o1/organization", signedFile("Org"));
        m_server->writeFile("o1/c/country", signedFile("Same"));
        m_server->writeFile("o2/organization", signedFile("Org"));
        m_server->writeFile("o3/organization", signedFile("Other"));
        m_server->writeFile("o3/c/country", signedFile("Same"));
        connectToServer();
        NewEntities added(m_manager.get());
        FtpConnector *ftp = m_manager->ftpConnector();

        QString org1, org2, org3, country1, country3, again;
        QVERIFY(m_manager->loadEntityFiles(0, QStringLiteral("o1"), org1, QString()));
        QVERIFY(m_manager->loadEntityFiles(1, QStringLiteral("c"), country1, org1));
        QVERIFY(ftp->cd(QStringLiteral("/")));
        QVERIFY(m_manager->loadEntityFiles(0, QStringLiteral("o2"), org2, QString()));
        // o2 holds the same organization name as o1, so the existing id comes back.
        QCOMPARE(org2, org1);
        QVERIFY(ftp->cd(QStringLiteral("/")));
        QVERIFY(m_manager->loadEntityFiles(0, QStringLiteral("o3"), org3, QString()));
        QVERIFY(m_manager->loadEntityFiles(1, QStringLiteral("c"), country3, org3));
        // The same country name under a different organization makes a new entity.
        QVERIFY(country3 != country1);
        QVERIFY(ftp->cd(QStringLiteral("/o1")));
        QVERIFY(m_manager->loadEntityFiles(1, QStringLiteral("c"), again, org1));
        // Loading o1's country again returns its first id.
        QCOMPARE(again, country1);

        // Four announcements, for org1, its country, org3 and its country; loads that find an
        // existing entity announce nothing.
        QCOMPARE(added.entries.size(), 4);
        QCOMPARE(added.entries.at(1).parentId, org1);
        QCOMPARE(added.entries.at(1).type, DataBaseConnector::Country);
        QCOMPARE(added.entries.at(3).parentId, org3);
        QCOMPARE(added.entries.at(3).info.name(), QStringLiteral("Same"));
    }

    // A tree of all six levels: a country whose level file is damaged is left out with
    // everything below it, its siblings are walked; a second walk adds nothing.
    void walkOfAllLevels()
    {
        const QByteArray chain[] = { "region", "city", "object", "subject" };
        m_server->writeFile("o/organization", signedFile("Org"));
        m_server->writeFile("o/k1/country", signedFile("Country 1"));
        m_server->writeFile("o/k2/country", badlySignedFile("Country 2"));
        m_server->writeFile("o/k3/country", signedFile("Country 3"));
        for (const QByteArray country : { "o/k1", "o/k2", "o/k3" }) {
            QByteArray path = country;
            for (const QByteArray &level : chain) {
                // Directory names are the first three letters of each level file, so the chain
                // runs o/k1/reg/cit/obj/sub.
                path += "/" + level.left(3);
                // Each entity's name is its path plus its level file, which makes it unique per
                // country.
                m_server->writeFile(path + "/" + level, signedFile(path + " " + level));
            }
        }
        // Stray plain files have no level file behind them, so the listing skips them.
        m_server->writeFile("o/k3/reg/camera.jpg", "not an entity");
        m_server->writeFile("readme", "not an entity");
        connectToServer();
        NewEntities added(m_manager.get());

        QStringList imported;
        walk(0, QString(), &imported);
        // One organization plus five levels each under k1 and k3 gives 11; k2 fails its check, so
        // nothing under it is walked.
        QCOMPARE(imported.size(), 1 + 2 * 5);
        QCOMPARE(added.entries.size(), 11);

        DataBaseConnector *db = m_manager->dataBaseConnector();
        QVERIFY(db->entityId(DataBaseConnector::Country, QStringLiteral("Country 2"),
                             db->entityId(DataBaseConnector::Organization, QStringLiteral("Org"), QString()))
                    .isEmpty());
        QString parent = db->entityId(DataBaseConnector::Organization, QStringLiteral("Org"), QString());
        parent = db->entityId(DataBaseConnector::Country, QStringLiteral("Country 3"), parent);
        QByteArray path = "o/k3";
        for (int level = DataBaseConnector::Region; level <= DataBaseConnector::Object; ++level) {
            // chain starts at Region, so level - Region indexes it: Region gives region, Object
            // gives subject.
            const QByteArray file = chain[level - DataBaseConnector::Region];
            path += "/" + file.left(3);
            const QString name = QString::fromLatin1(path + " " + file);
            const QString id = db->entityId(static_cast<DataBaseConnector::EntityType>(level), name, parent);
            QVERIFY2(!id.isEmpty(), qPrintable(name));
            parent = id;
        }
        for (const NewEntities::Entry &entry : added.entries)
            QVERIFY2(!entry.info.name().startsWith(QLatin1String("o/k2")), qPrintable(entry.info.name()));

        imported.clear();
        added.entries.clear();
        // The second walk loads all eleven again, but finds each one stored already and so
        // announces nothing.
        walk(0, QString(), &imported);
        QCOMPARE(imported.size(), 11);
        QVERIFY(added.entries.isEmpty());
    }
};

QTEST_MAIN(tst_SyncSteps)
#include "tst_syncsteps.moc"

/*
 * Exercises DataManager::testFtpConnection against a local FtpTestServer, plus scripted and silent
 * fake servers for protocol edge cases. init gives each test function a fresh server seeded with a
 * file and a folder, and a new manager; cleanup destroys them again. Each test collects the
 * manager's message signal through Messages and snapshots the served tree with tree() before the
 * call. It then compares the emitted texts, their kind and the tree afterwards. initTestCase
 * registers the message kind as a metatype and points the settings at a database inside the
 * temporary directory.
 */
#include <QtTest>

#include <QDir>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

#include "datamanager.h"
#include "fakeftpservers.h"
#include "ftpconnector.h"
#include "ftptestserver.h"
#include "testenv.h"
#include "resourceinit.h"
#include "settings.h"

namespace {

// Name of the folder the connection test creates on the server; tests add it to the expected tree
// when a failed run leaves it behind.
const QString kFolder = QStringLiteral("TEST_KLT_VISTRELLA");
// Suffix of every permission-related error; refusedConnection checks that plain connection
// failures never carry it.
const QString kHint = QStringLiteral("\nПроверьте свой уровень прав на FTP сервере");

QString testFileName()
{
    // Name of the file the test uploads: "01_" followed by today's date in yyyy-MM-dd form, so
    // stepsOnServerListingDotEntries can predict the STOR and RETR arguments.
    return QStringLiteral("01_") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// Every message of one data manager, as text and kind.
struct Messages
{
    explicit Messages(DataManager *manager)
    {
        // The manager itself is the context object, so the connection is dropped with the manager;
        // the lambda captures this, so a Messages object must outlive every emission it records.
        QObject::connect(manager, &DataManager::message, manager,
                         [this](const QString &text, DataManager::ViewMessage kind) {
                             texts << text;
                             kinds << kind;
                         });
    }
    QStringList texts;
    QList<DataManager::ViewMessage> kinds;
};

// Names below a folder of the served tree, sorted, with "/" after folders.
QStringList tree(const QString &path)
{
    QStringList out;
    const QDir dir(path);
    // Hidden entries are included so dot-files are compared too, and QDir::Name sorting keeps the
    // order stable. A nested entry follows its folder, e.g. "org/" then "org/inner".
    for (const QFileInfo &info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                                    QDir::Name)) {
        out << info.fileName() + (info.isDir() ? QStringLiteral("/") : QString());
        if (info.isDir()) {
            for (const QString &inner : tree(info.filePath()))
                out << info.fileName() + QLatin1Char('/') + inner;
        }
    }
    return out;
}

} // namespace

class tst_FtpConnectionTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dataDir;
    // Held by pointer so init and cleanup can rebuild both for every test function and every data
    // row.
    std::unique_ptr<FtpTestServer> m_server;
    std::unique_ptr<DataManager> m_manager;

    // The default password is the one the server shares among its logins, so most callers vary
    // only the login.
    bool runTest(const QString &login, const QString &password = FtpTestServer::password())
    {
        return m_manager->testFtpConnection(m_server->host(), m_server->portText(), login, password);
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<DataManager::ViewMessage>("DataManager::ViewMessage");
        // The manager's database is created inside m_dataDir and is removed with it.
        Settings::instance()->setDatabaseName(m_dataDir.filePath(QStringLiteral("ftptest.vsdb")));
    }

    void init()
    {
        m_server.reset(new FtpTestServer);
        m_server->writeFile("devices", "sensor list\n");
        m_server->makeDir("org");
        // The server is seeded before it starts; if start fails, its error string becomes the
        // failure text.
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
        m_manager.reset(new DataManager);
    }

    void cleanup()
    {
        // The manager is destroyed before the server it talks to.
        m_manager.reset();
        m_server.reset();
    }

    // A login with every right, with or without what an earlier test left behind: the server
    // ends as it was, apart from the leftovers, which are gone.
    void fullRightsSucceed_data()
    {
        QTest::addColumn<QByteArrayList>("leftoverFiles");
        QTest::newRow("clean server") << QByteArrayList();
        // An empty name only creates the folder, because writing is skipped for it, leaving an
        // empty leftover folder.
        QTest::newRow("empty leftover folder") << QByteArrayList { "" };
        QTest::newRow("leftover with old test files")
            << QByteArrayList { "01_2016-09-21", "01_2016-09-22" };
    }

    void fullRightsSucceed()
    {
        QFETCH(QByteArrayList, leftoverFiles);
        const QStringList before = tree(m_server->rootPath());
        for (const QByteArray &file : leftoverFiles) {
            // Called once per entry, so the two-file row requires makeDir to return true for an
            // already existing folder.
            QVERIFY(m_server->makeDir("TEST_KLT_VISTRELLA"));
            if (!file.isEmpty())
                QVERIFY(m_server->writeFile("TEST_KLT_VISTRELLA/" + file, "12.00 00000 00000\n"));
        }
        Messages messages(m_manager.get());
        // Counts stateFTP emissions; the test expects none.
        QSignalSpy lamp(m_manager.get(), &DataManager::stateFTP);

        QVERIFY(runTest(FtpTestServer::fullUser()));

        QCOMPARE(messages.texts, QStringList { QStringLiteral("Успешное подключение") });
        QCOMPARE(messages.kinds.first(), DataManager::InformationMessage);
        // before was taken ahead of the leftovers, so equality means the leftovers were deleted
        // and nothing new stayed.
        QCOMPARE(tree(m_server->rootPath()), before);
        // The test ran on a connection of its own: the lamp and the synchronisation client
        // knew nothing of it.
        QCOMPARE(lamp.count(), 0);
        QVERIFY(!m_manager->ftpConnector()->hasConnection());
    }

    // Logins without some right: the first step they may not take is named, and what the
    // test created before it stays only where the login cannot delete it.
    void missingRightsNameTheStep_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("folderLeft");
        // A read-only login fails at folder creation, leaving nothing. The no-store login creates
        // the folder, fails at the file and cannot delete the folder, so it stays.
        QTest::newRow("read only") << FtpTestServer::readOnlyUser()
                                   << QStringLiteral("Невозможно создать папку") + kHint << false;
        QTest::newRow("no upload or delete") << FtpTestServer::noStoreUser()
                                             << QStringLiteral("Невозможно создать файл") + kHint << true;
    }

    void missingRightsNameTheStep()
    {
        QFETCH(QString, login);
        QFETCH(QString, message);
        QFETCH(bool, folderLeft);
        const QStringList before = tree(m_server->rootPath());
        Messages messages(m_manager.get());

        QVERIFY(!runTest(login));

        QCOMPARE(messages.texts, QStringList { message });
        QCOMPARE(messages.kinds.first(), DataManager::ErrorMessage);
        QStringList expected = before;
        if (folderLeft) {
            expected << kFolder + QLatin1Char('/');
            // With no nested entries here, a plain sort gives the same order tree() produces.
            expected.sort();
        }
        QCOMPARE(tree(m_server->rootPath()), expected);

        // The next test with every right clears up and succeeds.
        messages.texts.clear();
        // The following full-rights run removes what the restricted login left, which the final
        // comparison with before proves.
        QVERIFY(runTest(FtpTestServer::fullUser()));
        QCOMPARE(messages.texts, QStringList { QStringLiteral("Успешное подключение") });
        QCOMPARE(tree(m_server->rootPath()), before);
    }

    // A leftover that cannot be removed, or a file in the folder's place: the test still
    // runs in the start directory and the folder's creation decides the message.
    void leftoverThatStays_data()
    {
        QTest::addColumn<bool>("plainFile");
        QTest::newRow("folder holding a folder") << false;
        QTest::newRow("plain file of that name") << true;
    }

    void leftoverThatStays()
    {
        QFETCH(bool, plainFile);
        if (plainFile) {
            // A file with the folder's name makes folder creation fail.
            QVERIFY(m_server->writeFile("TEST_KLT_VISTRELLA", "not a folder"));
        } else {
            // A folder holding a non-empty subfolder; the unchanged tree afterwards shows none of
            // it is deleted.
            QVERIFY(m_server->makeDir("TEST_KLT_VISTRELLA/inner"));
            QVERIFY(m_server->writeFile("TEST_KLT_VISTRELLA/inner/data", "x"));
        }
        const QStringList before = tree(m_server->rootPath());
        Messages messages(m_manager.get());

        QVERIFY(!runTest(FtpTestServer::fullUser()));

        QCOMPARE(messages.texts, QStringList { QStringLiteral("Невозможно создать папку") + kHint });
        QCOMPARE(tree(m_server->rootPath()), before);
    }

    void refusedConnection_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("closedPort");
        QTest::addColumn<QString>("response");
        // Text the server sends on a rejected login. The "nothing listens" row's empty response
        // matches any text, so there only a non-empty server part is required.
        QTest::newRow("wrong password") << FtpTestServer::fullUser() << "wrong" << false
                                        << "Login or password incorrect!";
        QTest::newRow("unknown login") << "nobody" << FtpTestServer::password() << false
                                       << "Login or password incorrect!";
        QTest::newRow("nothing listens") << FtpTestServer::fullUser() << FtpTestServer::password() << true
                                         << "";
    }

    void refusedConnection()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(bool, closedPort);
        QFETCH(QString, response);
        QString port = m_server->portText();
        if (closedPort) {
            // A zero result means no closed port was found, and the row then fails.
            const quint16 unused = TestEnv::closedPort();
            QVERIFY(unused != 0);
            port = QString::number(unused);
        }
        const QStringList before = tree(m_server->rootPath());
        Messages messages(m_manager.get());

        QVERIFY(!m_manager->testFtpConnection(m_server->host(), port, login, password));

        QCOMPARE(messages.texts.size(), 1);
        const QString prefix = QStringLiteral("Ошибка подключения\nОтвет сервера: ");
        QVERIFY2(messages.texts.first().startsWith(prefix), qPrintable(messages.texts.first()));
        // What follows the prefix is the reported server response, which must be non-empty and
        // contain the row's response.
        const QString serverText = messages.texts.first().mid(prefix.size());
        QVERIFY2(!serverText.isEmpty() && serverText.contains(response), qPrintable(serverText));
        QVERIFY(!messages.texts.first().contains(kHint));
        // The password must never appear in the message.
        QVERIFY(!messages.texts.first().contains(password));
        QCOMPARE(messages.kinds.first(), DataManager::ErrorMessage);
        QCOMPARE(tree(m_server->rootPath()), before);
    }

    // A server that stops answering: the step that waits in vain is reported once its wait
    // has run out (a download waits four times as long as a command).
    void serverThatStopsAnswering_data()
    {
        QTest::addColumn<bool>("silentHost");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("minimumMs");
        QTest::newRow("host accepts but never greets")
            << true << QStringLiteral("Ошибка подключения\nОтвет сервера: timeout expired") << 300;
        QTest::newRow("download never answered")
            << false << QStringLiteral("Невозможно прочитать файл") + kHint << 1200;
    }

    void serverThatStopsAnswering()
    {
        QFETCH(bool, silentHost);
        QFETCH(QString, message);
        QFETCH(int, minimumMs);
        SilentTcpServer silent;
        ScriptedFtpServer scripted;
        // An empty reply makes the scripted server stay silent on the download.
        scripted.setReply("RETR", QByteArray()); // never answers
        QVERIFY(silentHost ? silent.start() : scripted.start());
        const QString port = silentHost ? silent.portText() : scripted.portText();
        // A 300 ms command timeout. A download waits four times as long, 1200 ms, which gives the
        // rows' minimumMs values.
        m_manager->setFtpTestTimeout(300);
        Messages messages(m_manager.get());

        QElapsedTimer clock;
        clock.start();
        QVERIFY(!m_manager->testFtpConnection(QStringLiteral("127.0.0.1"), port, QStringLiteral("user"),
                                              QStringLiteral("pass")));

        QVERIFY(clock.elapsed() >= minimumMs);
        QCOMPARE(messages.texts, QStringList { message });
        QCOMPARE(messages.kinds.first(), DataManager::ErrorMessage);
        if (!silentHost)
            QCOMPARE(scripted.stored(), QByteArray("12.00 00000 00000\n"));
    }

    // A second test asked for while one waits for the server is ignored.
    void secondTestWhileRunningIsIgnored()
    {
        Messages messages(m_manager.get());
        int innerCalls = 0;
        bool innerResult = true;
        // A zero-delay timer fires only once the event loop runs, i.e. while the outer run waits
        // for the server. The inner call must return false and add no message, since only one
        // success text is expected.
        QTimer::singleShot(0, m_manager.get(), [&] {
            ++innerCalls;
            innerResult = runTest(FtpTestServer::fullUser());
        });

        QVERIFY(runTest(FtpTestServer::fullUser()));

        QCOMPARE(innerCalls, 1);
        QVERIFY(!innerResult);
        QCOMPARE(messages.texts, QStringList { QStringLiteral("Успешное подключение") });
    }

    void englishTexts()
    {
        initVistrellaResources();
        QTranslator english;
        // The file comes from the resources registered just above. The translator is active only
        // around the runs, so texts are translated when they are emitted.
        QVERIFY(english.load(QStringLiteral(":/qt_en.qm")));
        QCoreApplication::installTranslator(&english);
        Messages messages(m_manager.get());

        // Results are ignored; only the order of the four messages matters: read-only, no-store,
        // full rights, wrong password.
        runTest(FtpTestServer::readOnlyUser());
        runTest(FtpTestServer::noStoreUser());
        runTest(FtpTestServer::fullUser());
        runTest(FtpTestServer::fullUser(), QStringLiteral("wrong"));
        QCoreApplication::removeTranslator(&english);

        const QString hint = QStringLiteral("\nPlease check your user permissions on FTP");
        QCOMPARE(messages.texts.mid(0, 3),
                 QStringList({ QStringLiteral("Unable to create folder") + hint,
                               QStringLiteral("Unable to create file") + hint,
                               QStringLiteral("Connection successful") }));
        // value(3) yields an empty string when fewer than four messages came, so the check fails
        // instead of crashing.
        QVERIFY2(messages.texts.value(3).startsWith(QStringLiteral("Connection failed\nServer response: ")),
                 qPrintable(messages.texts.value(3)));
    }

    // The steps on a server with canned answers: it lists the folder itself and its parent,
    // and hands the test file back empty.
    void stepsOnServerListingDotEntries()
    {
        ScriptedFtpServer server;
        // The same listing is returned for every LIST, including inside the folder, so the folder
        // appears to contain itself along with "." and "..".
        server.setListing("drwxr-xr-x 2 u g 4096 Sep 21 12:00 .\r\n"
                          "drwxr-xr-x 9 u g 4096 Sep 21 12:00 ..\r\n"
                          "drwxr-xr-x 2 u g 4096 Sep 21 12:00 TEST_KLT_VISTRELLA\r\n");
        // RETR hands back an empty file, which differs from the uploaded content and so yields the
        // read error.
        server.setFile(QByteArray());
        QVERIFY(server.start());
        Messages messages(m_manager.get());

        QVERIFY(!m_manager->testFtpConnection(QStringLiteral("127.0.0.1"), server.portText(),
                                              QStringLiteral("user"), QStringLiteral("pass")));

        QCOMPARE(messages.texts, QStringList { QStringLiteral("Невозможно прочитать файл") + kHint });
        QList<QByteArray> steps;
        for (const QByteArray &command : server.commands()) {
            // The first four bytes trimmed give the verb, e.g. "CWD " becomes "CWD". The filter
            // drops login and transfer-setup commands.
            const QByteArray verb = command.left(4).trimmed();
            if (verb == "CWD" || verb == "MKD" || verb == "RMD" || verb == "DELE" || verb == "STOR"
                || verb == "RETR" || verb == "LIST")
                steps << command;
        }
        const QByteArray file = testFileName().toLatin1();
        // Clean-up of the leftover (the server lists the same entries everywhere), then the
        // test up to the failed read; "." and ".." are never deleted.
        QCOMPARE(steps, QList<QByteArray>({ "LIST", "CWD TEST_KLT_VISTRELLA", "LIST",
                                            "DELE TEST_KLT_VISTRELLA", "CWD ..", "RMD TEST_KLT_VISTRELLA",
                                            "MKD TEST_KLT_VISTRELLA", "CWD TEST_KLT_VISTRELLA",
                                            "STOR " + file, "RETR " + file }));
        QCOMPARE(server.stored(), QByteArray("12.00 00000 00000\n"));
    }
};

// A class with Q_OBJECT defined in a .cpp needs its generated moc file included after the class.
QTEST_MAIN(tst_FtpConnectionTest)
#include "tst_ftpconnectiontest.moc"

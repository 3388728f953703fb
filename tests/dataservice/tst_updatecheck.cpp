/*
 * Tests the update check of DataManager against a local HTTP server. Each test serves an update
 * list, triggers a check and records the message and tray notices the manager emits through
 * Notices. It then compares them with text built by richItem and plainItem. init gives every test
 * a fresh server and a fresh manager whose list address points at that server, and cleanup
 * destroys both. Version parsing and built-in versions are checked through static calls, and
 * timing, translation, address overrides, broken replies and destruction mid-request each have a
 * test of their own.
 */
#include <QtTest>

#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

#include "datamanager.h"
#include "floodingservers.h"
#include "httptestserver.h"
#include "testenv.h"
#include "resourceinit.h"
#include "settings.h"

namespace {

const QByteArray kListPath = "/update/test.log";
// First line of both the rich and the plain notice text in the untranslated language.
const QString kHeader = QStringLiteral("Доступны следующие обновления:");
// Closing part of the rich notice only; the plain tray text ends after its last item.
const QString kLink = QStringLiteral("<br align\"right\"><a href='http://update.vistrella.example/update.html'>"
                                     "Подать заявку на получение пакета обновления</a></br>");

// Expected rich line for one product: kind 2 pairs with the statistics keyword, 1 with sensor and
// any other kind with firmware, as the data rows use them.
QString richItem(int kind, const QString &version)
{
    switch (kind) {
    case 2: return QStringLiteral("<br>- программа Vistrella Статистика версия ") + version + QStringLiteral("</br>");
    case 1: return QStringLiteral("<br>- программа Vistrella Сенсор версия ") + version + QStringLiteral("</br>");
    default: return QStringLiteral("<br>- программное обеспечение счетчика версия ") + version + QStringLiteral("</br>");
    }
}

// The same item as the tray shows it, with a leading newline in place of the br tags.
QString plainItem(int kind, const QString &version)
{
    switch (kind) {
    case 2: return QStringLiteral("\n- программа Vistrella Статистика версия ") + version;
    case 1: return QStringLiteral("\n- программа Vistrella Сенсор версия ") + version;
    default: return QStringLiteral("\n- программное обеспечение счетчика версия ") + version;
    }
}

// What the data manager told the user, in the order it was told.
struct Notices
{
    // Each signal is logged in events as well as in its own lists, so a test can check that the
    // message comes before the tray notice.
    explicit Notices(DataManager *manager)
    {
        QObject::connect(manager, &DataManager::message, manager,
                         [this](const QString &text, DataManager::ViewMessage kind) {
                             events << QStringLiteral("message");
                             rich << text;
                             kinds << kind;
                         });
        QObject::connect(manager, &DataManager::messageToTray, manager,
                         [this](const QString &header, const QString &text) {
                             events << QStringLiteral("tray");
                             trayHeaders << header;
                             plain << text;
                         });
    }
    QStringList events, rich, plain, trayHeaders;
    QList<DataManager::ViewMessage> kinds;
};

} // namespace

class tst_UpdateCheck : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dataDir;
    // Recreated in init and destroyed in cleanup for every test function, so no pending request or
    // list carries over.
    std::unique_ptr<HttpTestServer> m_server;
    std::unique_ptr<DataManager> m_manager;

    // Sends a request to the local server at once (the timer is tested on its own) and waits
    // until its reply has been evaluated.
    bool check()
    {
        m_manager->slotCheckNewVersion();
        // If the slot started no request, the method returns false at once instead of waiting out
        // the ten seconds.
        if (!m_manager->isVersionCheckPending())
            return false;
        // Returns false on time-out, so a check that never finishes fails the caller's QVERIFY.
        return QTest::qWaitFor([this] { return !m_manager->isVersionCheckPending(); }, 10000);
    }

private slots:
    void initTestCase()
    {
        // Registering the enum lets it travel as a queued signal argument.
        qRegisterMetaType<DataManager::ViewMessage>("DataManager::ViewMessage");
        // Keeps the database inside the temporary directory, which is removed with the test
        // object.
        Settings::instance()->setDatabaseName(m_dataDir.filePath(QStringLiteral("update.vsdb")));
    }

    void init()
    {
        // Switched back on for every test because requestTiming switches it off.
        Settings::instance()->setCheckVersion(true);
        m_server.reset(new HttpTestServer);
        QVERIFY(m_server->start());
        m_manager.reset(new DataManager);
        m_manager->setUpdateListUrl(m_server->url(QString::fromLatin1(kListPath)));
    }

    void cleanup()
    {
        // The manager goes first, so its request is gone before the server closes.
        m_manager.reset();
        m_server.reset();
    }

    void versionNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        // The first field is the integer part and the digits of all later fields are joined as the
        // fraction: 3, then 4 and 2969, gives 3.42969.
        QTest::newRow("built-in statistics") << "3.4.2969" << 3.42969;
        // A trailing zero adds nothing to the fraction, so 29690 compares equal to 2969.
        QTest::newRow("trailing zero") << "3.4.29690" << 3.42969;
        QTest::newRow("short") << "3.4.3" << 3.43;
        // 3.10 gives 3.1, below 3.4.3 = 3.43: fields are not compared as separate integers.
        QTest::newRow("two-digit field") << "3.10" << 3.1;
        QTest::newRow("sensor") << "2.2.13.03.18" << 2.2130318;
        QTest::newRow("one digit") << "4" << 4.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("dots only") << ".." << 0.0;
    }

    void versionNumbers()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QCOMPARE(DataManager::versionNumber(text), number);
    }

    void builtInVersions()
    {
        // Kinds 1 to 3 carry the built-in versions the list is compared against; any other kind
        // gives 0.
        QCOMPARE(DataManager::currentVersion(1), 2.2130318);
        QCOMPARE(DataManager::currentVersion(2), 3.42969);
        QCOMPARE(DataManager::currentVersion(3), 3.0);
        QCOMPARE(DataManager::currentVersion(0), 0.0);
        QCOMPARE(DataManager::currentVersion(4), 0.0);
    }

    // Lists and the products they announce; "2:3.4.3" means kind 2 with the version text 3.4.3,
    // in the order in which the notice lists them.
    void announcesNewerProducts_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QStringList>("newer");
        // 3.4.3011 gives 3.43011, above the built-in 3.42969; the sensor line equals its built-in
        // value and is left out.
        QTest::newRow("statistics and firmware newer, sensor equal")
            << QByteArray("statistics: 3.4.3011\nsensor: 2.2.13.03.18\nfirmware: 3.1\n")
            << QStringList { "2:3.4.3011", "3:3.1" };
        // Items come in the order statistics, sensor, firmware whatever order the list has, and
        // CRLF line ends are read like LF.
        QTest::newRow("listed in fixed order") << QByteArray("firmware: 3.2\r\nsensor: 2.3\r\nstatistics: 4.0\r\n")
                                               << QStringList { "2:4.0", "1:2.3", "3:3.2" };
        // 3.43 is above 3.42969 although 3 is below 2969 as whole numbers.
        QTest::newRow("fraction comparison") << QByteArray("statistics: 3.4.3\n") << QStringList { "2:3.4.3" };
        QTest::newRow("letters and brackets dropped") << QByteArray("sensor: v2.3.1 (beta)\n")
                                                      << QStringList { "1:2.3.1" };
        QTest::newRow("text before the keyword") << QByteArray("> sensor: 2.4\n") << QStringList { "1:2.4" };
        // Only the last line of a keyword counts, in either direction, as the row where a newer
        // line is overridden also shows.
        QTest::newRow("last line of a keyword counts") << QByteArray("firmware: 3.0\nfirmware: 3.5\n")
                                                       << QStringList { "3:3.5" };
        QTest::newRow("no final line break") << QByteArray("statistics: 3.5") << QStringList { "2:3.5" };
        QTest::newRow("equal") << QByteArray("statistics: 3.4.2969\nfirmware: 3.0\n") << QStringList();
        QTest::newRow("equal with trailing zero") << QByteArray("statistics: 3.4.29690\n") << QStringList();
        QTest::newRow("older") << QByteArray("statistics: 3.10\nsensor: 2.2.13\nfirmware: 2.9\n") << QStringList();
        QTest::newRow("newer line overridden by a later one")
            << QByteArray("statistics: 3.5\nstatistics: 3.4.2969\n") << QStringList();
        QTest::newRow("keyword without digits") << QByteArray("firmware: none\n") << QStringList();
        QTest::newRow("keyword case matters") << QByteArray("Statistics: 9.9\n") << QStringList();
        QTest::newRow("no keywords") << QByteArray("<html><body>maintenance</body></html>") << QStringList();
        QTest::newRow("empty") << QByteArray() << QStringList();
    }

    void announcesNewerProducts()
    {
        QFETCH(QByteArray, list);
        QFETCH(QStringList, newer);
        m_server->setDocument(kListPath, list);
        Notices notices(m_manager.get());

        QVERIFY(check());

        // Exactly one request to the list path, whether or not anything is announced.
        QCOMPARE(m_server->requests(), QList<QByteArray> { kListPath });
        if (newer.isEmpty()) {
            QVERIFY(notices.events.isEmpty());
            return;
        }
        // The expected texts are rebuilt from the kind:version pairs in the order the row gives
        // them.
        QString rich = kHeader;
        QString plain = kHeader;
        for (const QString &item : newer) {
            const int kind = item.section(QLatin1Char(':'), 0, 0).toInt();
            const QString version = item.section(QLatin1Char(':'), 1);
            rich += richItem(kind, version);
            plain += plainItem(kind, version);
        }
        rich += kLink;
        // One message, then one tray notice: the rich text goes to the message, the plain text to
        // the tray.
        QCOMPARE(notices.events, QStringList({ "message", "tray" }));
        QCOMPARE(notices.rich.first(), rich);
        QCOMPARE(notices.kinds.first(), DataManager::InformationMessage);
        // The tray header is a separate text, not kHeader.
        QCOMPARE(notices.trayHeaders.first(), QStringLiteral("Доступны новые обновления"));
        QCOMPARE(notices.plain.first(), plain);
    }

    // The list is judged whole, also when it arrives in two parts.
    void listInTwoDeliveries()
    {
        // The first delivery ends right after this line, whose version equals the built-in one.
        const QByteArray first = "statistics: 3.4.2969\n";
        m_server->setDocument(kListPath, first + "sensor: 2.2.13.03.18\nfirmware: 3.1\n");
        m_server->setSplit(first.size(), 300);
        Notices notices(m_manager.get());

        QVERIFY(check());

        // Only firmware 3.1 is above its built-in 3.0, so exactly one tray notice with that one
        // item is expected.
        QCOMPARE(notices.plain, QStringList { kHeader + plainItem(3, QStringLiteral("3.1")) });
    }

    void missingListOrServerShowsNothing_data()
    {
        QTest::addColumn<bool>("serverDown");
        QTest::newRow("not found") << false;
        QTest::newRow("nothing listens") << true;
    }

    void missingListOrServerShowsNothing()
    {
        QFETCH(bool, serverDown);
        QUrl url = m_server->url(QStringLiteral("/update/test.log"));
        if (serverDown) {
            // With the server destroyed, the address moves to a port from TestEnv::closedPort,
            // which must not be 0.
            m_server.reset();
            const quint16 unused = TestEnv::closedPort();
            QVERIFY(unused != 0);
            url.setPort(unused);
        }
        m_manager->setUpdateListUrl(url);
        Notices notices(m_manager.get());

        QVERIFY(check());
        QVERIFY(notices.events.isEmpty());
    }

    void oversizedOrMissingReplyEndsTheCheckQuietly_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("a list larger than the limit") << "large";
        QTest::newRow("a list without end") << "endless";
        QTest::newRow("no answer at all") << "silent";
    }

    // A reply that outgrows any update list, or that never comes, is broken off: the check ends
    // without a word, even where the part that arrived names a newer version.
    void oversizedOrMissingReplyEndsTheCheckQuietly()
    {
        QFETCH(QString, reply);
        std::unique_ptr<FloodingHttpServer> flooding;
        if (reply == QLatin1String("large")) {
            QByteArray list = "statistics: 9.9.9999\n";
            // Grown until it passes MaxUpdateListSize; the newer statistics line comes first, so
            // only the size limit keeps the notice back.
            while (list.size() <= DataManager::MaxUpdateListSize)
                list += "sensor: 2.2.13.03.18\n";
            m_server->setDocument(kListPath, list);
        } else {
            flooding.reset(new FloodingHttpServer(reply == QLatin1String("endless") ? FloodingHttpServer::Endless
                                                                                    : FloodingHttpServer::Silent));
            QVERIFY(flooding->start());
            m_manager->setUpdateListUrl(flooding->url(QString::fromLatin1(kListPath)));
            if (reply == QLatin1String("silent"))
                m_manager->setUpdateTimeout(500);
        }
        Notices notices(m_manager.get());

        QVERIFY(check());
        QVERIFY(notices.events.isEmpty());
        if (flooding) {
            QCOMPARE(flooding->requests(), 1);
            // The client side closes the single connection; QTRY waits for the server to notice.
            QTRY_COMPARE(flooding->closedByClient(), 1);
        }
    }

    // A manager that goes while its request is under way takes the request with it: nothing
    // is evaluated or shown afterwards.
    void destroyedWhileRequestRuns()
    {
        m_server->setDocument(kListPath, "statistics: 3.5\n");
        // The first 4 bytes come at once and the rest after 400 ms, so the request is still
        // running when the manager is destroyed.
        m_server->setSplit(4, 400);
        QStringList events;
        // No context object: destroying the manager removes these connections, and the events list
        // outlives it.
        QObject::connect(m_manager.get(), &DataManager::message, [&events] { events << QStringLiteral("message"); });
        QObject::connect(m_manager.get(), &DataManager::messageToTray, [&events] { events << QStringLiteral("tray"); });

        m_manager->slotCheckNewVersion();
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 1, 5000);
        QTest::qWait(100); // the head and the first bytes have arrived
        QVERIFY(m_manager->isVersionCheckPending());
        m_manager.reset();
        // 600 ms is past the 400 ms split, so any late evaluation would have added an event.
        QTest::qWait(600); // the rest of the body would have come by now

        QVERIFY(events.isEmpty());
    }

    // One request per start, 500 ms after the last start; none while checking is off.
    void requestTiming()
    {
        m_server->setDocument(kListPath, "statistics: 3.5\n");
        Notices notices(m_manager.get());

        QElapsedTimer clock;
        clock.start();
        m_manager->startVersionCheck();
        QTest::qWait(200);
        // The second start restarts the 500 ms timer, so the one request leaves no earlier than
        // 200 + 500 = 700 ms after the first start.
        m_manager->startVersionCheck(); // starts the 500 ms again
        QTRY_VERIFY_WITH_TIMEOUT(!m_manager->isVersionCheckPending(), 10000);
        QVERIFY(clock.elapsed() >= 700);
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(notices.events, QStringList({ "message", "tray" }));

        Settings::instance()->setCheckVersion(false);
        // With checking off, a start arms nothing: no pending check and no new request or notice
        // within 700 ms.
        m_manager->startVersionCheck();
        QVERIFY(!m_manager->isVersionCheckPending());
        QTest::qWait(700);
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(notices.events.size(), 2);
    }

    // The address: the translated text unless the environment or the setter names another.
    void listAddress()
    {
        // isNull later tells an unset variable from an empty one, so the environment is restored
        // as it was.
        const QByteArray saved = qgetenv("VISTRELLA_UPDATE_URL");
        qunsetenv("VISTRELLA_UPDATE_URL");
        // An empty URL clears the setter's address, leaving the translated default.
        m_manager->setUpdateListUrl(QUrl());
        QCOMPARE(m_manager->updateListUrl(), QUrl(QStringLiteral("http://update.vistrella.example/update/test.log")));

        initVistrellaResources();
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/qt_en.qm")));
        QCoreApplication::installTranslator(&english);
        const QUrl englishUrl = m_manager->updateListUrl();
        // Removed before the compare so a failing compare does not leave the translator installed.
        QCoreApplication::removeTranslator(&english);
        QCOMPARE(englishUrl, QUrl(QStringLiteral("http://update-en.vistrella.example/update/test.log")));

        // The environment variable takes precedence over the translated text, and the setter over
        // both.
        qputenv("VISTRELLA_UPDATE_URL", "http://127.0.0.1:1/update/test.log");
        QCOMPARE(m_manager->updateListUrl(), QUrl(QStringLiteral("http://127.0.0.1:1/update/test.log")));
        const QUrl local = m_server->url(QStringLiteral("/update/test.log"));
        m_manager->setUpdateListUrl(local);
        QCOMPARE(m_manager->updateListUrl(), local);

        if (saved.isNull())
            qunsetenv("VISTRELLA_UPDATE_URL");
        else
            qputenv("VISTRELLA_UPDATE_URL", saved);
    }

    void englishTexts()
    {
        initVistrellaResources();
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/qt_en.qm")));
        QCoreApplication::installTranslator(&english);
        m_server->setDocument(kListPath, "statistics: 3.5\nsensor: 2.3\nfirmware: 3.1\n");
        Notices notices(m_manager.get());

        const bool checked = check();
        // Removed before QVERIFY, which returns on failure and would otherwise leave English
        // installed for later tests.
        QCoreApplication::removeTranslator(&english);
        QVERIFY(checked);

        const QString header = QStringLiteral("Following updates are available:");
        QCOMPARE(notices.rich.value(0),
                 header + QStringLiteral("<br>- program Vistrella Statistics version 3.5</br>"
                                         "<br>- Vistrella Sensor version 2.3</br>"
                                         "<br>- sensor software version3.1</br>"
                                         "<br align\"right\"><a href='http://update-en.vistrella.example/update.html'>"
                                         "Apply for update</a></br>"));
        QCOMPARE(notices.trayHeaders.value(0), QStringLiteral("Update available"));
        QCOMPARE(notices.plain.value(0),
                 header + QStringLiteral("\n- program Vistrella Statistics version 3.5"
                                         "\n- Vistrella Sensor version 2.3"
                                         "\n- sensor sofware version 3.1"));
    }
};

QTEST_MAIN(tst_UpdateCheck)
#include "tst_updatecheck.moc"

#include "deaddataservers.h"
#include "fakeftpservers.h"
#include "ftpclient.h"
#include "floodingservers.h"
#include "ftpconnector.h"
#include "ftptestserver.h"
#include "testenv.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <atomic>

namespace {

QList<int> states(const QSignalSpy& spy)
{
    QList<int> values;
    for (const QList<QVariant>& args : spy)
        values << args.at(0).toInt();
    return values;
}

// Points the connector at a scripted server on 127.0.0.1, with a short time-out.
void aimAt(FtpConnector& ftp, const QString& port, int timeoutMs)
{
    ftp.setHost(QStringLiteral("127.0.0.1"));
    ftp.setPort(port);
    ftp.setTimeout(timeoutMs);
}

} // namespace

class TestFtpConnector : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void commandsSucceed();
    void commandFailures_data();
    void commandFailures();
    void loginRefused();
    void portTextThatIsNotANumber();
    void portOutOfRangeConnectsNowhere_data();
    void portOutOfRangeConnectsNowhere();
    void symbolicLinkEntryCarriesNoSize();
    void failedListingIsToldFromEmpty_data();
    void failedListingIsToldFromEmpty();
    void commandWithoutConnectionFailsAtOnce();
    void failedDownloadReturnsNothing_data();
    void failedDownloadReturnsNothing();

    void silentServerTimesOut();
    void downloadTimesOutAfterFourTimesTheWait();
    void timedOutCommandStaysQueued();
    void lateAnswerIsAwaited_data();
    void lateAnswerIsAwaited();
    void newConnectionIgnoresTheOldOne();
    void listingKeepsOutEntriesOfATimedOutOne();
    void timedOutDownloadStopsReceiving();
    void timedOutDownloadAlreadyAnswered();
    void downloadPastItsCeilingFails();
    void listingThatKeepsArrivingIsWhole();
    void tricklingDownloadIsEnded();
    void unansweredCutLosesTheSession();
    void cancelBeforeCommand();
    void cancelFromAnotherThread();
    void timedOutDownloadOwingItsReplyLosesTheSessionAtOnce();
    void tricklingListingIsEndedAlone();
    void secondTrickleGivesTheSessionUp();
    void refusalByListedSizeIsNotCounted();

private:
    void setUp(FtpConnector& connector, const QString& user);

    FtpTestServer m_server;
};

void TestFtpConnector::initTestCase()
{
    QVERIFY(m_server.writeFile(QStringLiteral("pub/devices"), "device list"));
    QVERIFY(m_server.makeDir(QStringLiteral("empty")));
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

void TestFtpConnector::setUp(FtpConnector& connector, const QString& user)
{
    connector.setHost(m_server.host());
    connector.setPort(m_server.portText());
    connector.setLogin(user);
    connector.setPassword(FtpTestServer::password());
}

void TestFtpConnector::commandsSucceed()
{
    FtpConnector ftp;
    QSignalSpy spy(&ftp, &FtpConnector::stateFTP);
    setUp(ftp, FtpTestServer::fullUser());
    QVERIFY(ftp.connectToHost());
    QCOMPARE(ftp.serverResponse(), QStringLiteral("all_right"));
    QCOMPARE(states(spy), QList<int>({0, 1}));

    const QByteArray bytes = TestEnv::allByteValues();
    QVERIFY(ftp.mkdir(QStringLiteral("sync test")));
    QVERIFY(ftp.cd(QStringLiteral("sync test")));
    QVERIFY(ftp.put(bytes, QStringLiteral("two  blanks.bin")));
    QCOMPARE(m_server.readFile(QStringLiteral("sync test/two  blanks.bin")), bytes);
    QCOMPARE(ftp.list(), QStringList({QStringLiteral("two  blanks.bin\\256")}));
    bool timedOut = true;
    QCOMPARE(ftp.get(QStringLiteral("two  blanks.bin"), &timedOut), bytes);
    QVERIFY(!timedOut);
    QVERIFY(ftp.remove(QStringLiteral("two  blanks.bin")));
    QVERIFY(ftp.cd(QStringLiteral("/")));
    QVERIFY(ftp.rmdir(QStringLiteral("sync test")));
    QVERIFY(!m_server.exists(QStringLiteral("sync test")));
    QCOMPARE(ftp.list(QStringLiteral("empty")), QStringList());
    QCOMPARE(ftp.serverResponse(), QStringLiteral("all_right"));

    // One 0 and one 1 per command, in turn.
    const QList<int> seen = states(spy);
    QCOMPARE(seen.size(), 2 * 10);
    for (int i = 0; i < seen.size(); ++i)
        QCOMPARE(seen.at(i), i % 2);
}

void TestFtpConnector::commandFailures_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("errorPrefix"); // empty: the command succeeds

    const QString full = FtpTestServer::fullUser();
    const QString reader = FtpTestServer::readOnlyUser();
    const QString maker = FtpTestServer::noStoreUser();
    QTest::newRow("cd to a missing directory") << full << "cd" << "missing" << "Changing directory failed:\n";
    QTest::newRow("upload without the right") << reader << "put" << "pub/new" << "Uploading file failed:\n";
    QTest::newRow("no-store login cannot upload") << maker << "put" << "pub/new" << "Uploading file failed:\n";
    QTest::newRow("no-store login makes directories") << maker << "mkdir" << "made by maker" << "";
    QTest::newRow("read-only login cannot make directories") << reader << "mkdir" << "x" << "Creating directory failed:\n";
    QTest::newRow("remove a missing file") << full << "remove" << "missing" << "Removing file failed:\n";
    QTest::newRow("read-only login cannot remove") << reader << "remove" << "pub/devices" << "Removing file failed:\n";
    QTest::newRow("remove a missing directory") << full << "rmdir" << "missing" << "Removing directory failed:\n";
    QTest::newRow("download a missing file") << full << "get" << "missing" << "Downloading file failed:\n";
    QTest::newRow("list a missing directory") << full << "list" << "missing" << "Listing directory failed:\n";
}

void TestFtpConnector::commandFailures()
{
    QFETCH(QString, user);
    QFETCH(QString, command);
    QFETCH(QString, argument);
    QFETCH(QString, errorPrefix);

    FtpConnector ftp;
    setUp(ftp, user);
    QVERIFY(ftp.connectToHost());
    QSignalSpy spy(&ftp, &FtpConnector::stateFTP);

    bool ok = false;
    if (command == QLatin1String("cd"))
        ok = ftp.cd(argument);
    else if (command == QLatin1String("put"))
        ok = ftp.put("data", argument);
    else if (command == QLatin1String("mkdir"))
        ok = ftp.mkdir(argument);
    else if (command == QLatin1String("remove"))
        ok = ftp.remove(argument);
    else if (command == QLatin1String("rmdir"))
        ok = ftp.rmdir(argument);
    else if (command == QLatin1String("get"))
        ok = !ftp.get(argument).isEmpty();
    else if (command == QLatin1String("list"))
        ok = !ftp.list(argument).isEmpty();

    QCOMPARE(states(spy), QList<int>({0, 1}));
    if (errorPrefix.isEmpty()) {
        QVERIFY(ok);
        QCOMPARE(ftp.serverResponse(), QStringLiteral("all_right"));
    } else {
        QVERIFY(!ok);
        QVERIFY2(ftp.serverResponse().startsWith(errorPrefix), qPrintable(ftp.serverResponse()));
        QVERIFY(ftp.serverResponse().size() > errorPrefix.size()); // the server's own words follow
    }
    // Only the download's 550 tells a file the server does not have.
    QCOMPARE(ftp.fileNotFound(), QTest::currentDataTag() == QByteArray("download a missing file"));
    if (command == QLatin1String("put"))
        QVERIFY(!m_server.exists(argument));
}

void TestFtpConnector::loginRefused()
{
    FtpConnector ftp;
    QSignalSpy spy(&ftp, &FtpConnector::stateFTP);
    setUp(ftp, FtpTestServer::fullUser());
    ftp.setPassword(QStringLiteral("not-the-password"));
    QVERIFY(!ftp.connectToHost());
    QCOMPARE(ftp.serverResponse(), QStringLiteral("Login failed:\nLogin or password incorrect!"));
    QCOMPARE(states(spy), QList<int>({0, 1}));
    // The connection object lives on until close; commands on it fail with its error.
    QVERIFY(ftp.hasConnection());
    QVERIFY(!ftp.cd(QStringLiteral("pub")));
}

void TestFtpConnector::portTextThatIsNotANumber()
{
    FtpConnector ftp;
    setUp(ftp, FtpTestServer::fullUser());
    ftp.setPort(QStringLiteral("21a"));
    QCOMPARE(ftp.port(), 0u);
    QVERIFY(!ftp.connectToHost());
    QVERIFY2(ftp.serverResponse().startsWith(QLatin1String("Connecting to host failed:\n")), qPrintable(ftp.serverResponse()));

    ftp.setPort(QStringLiteral("65557"));
    QCOMPARE(ftp.port(), 65557u);
}

// A port beyond 65535 is not cut to the port of its low 16 bits (here the server's own): no
// connection is made, without a wait.
void TestFtpConnector::portOutOfRangeConnectsNowhere_data()
{
    QTest::addColumn<QString>("port");
    QTest::newRow("server's port plus 65536") << QString::number(m_server.port() + 65536);
    QTest::newRow("0") << QStringLiteral("0");
}

void TestFtpConnector::portOutOfRangeConnectsNowhere()
{
    QFETCH(QString, port);
    FtpConnector ftp;
    setUp(ftp, FtpTestServer::fullUser());
    QVERIFY(!FtpConnector::isValidPort(port));
    ftp.setPort(port);
    QVERIFY(!ftp.hasValidPort());
    QSignalSpy spy(&ftp, &FtpConnector::stateFTP);
    QVERIFY(!ftp.connectToHost());
    QVERIFY(!ftp.hasConnection());
    QVERIFY(spy.isEmpty());
    QVERIFY2(ftp.serverResponse().startsWith(QLatin1String("Connecting to host failed:\n")), qPrintable(ftp.serverResponse()));

    ftp.setPort(m_server.portText());
    QVERIFY(ftp.hasValidPort());
    QVERIFY(ftp.connectToHost());
}

// A symbolic link is listed with its own size, which says nothing of its file: its entry
// carries no size, and its file comes whole.
void TestFtpConnector::symbolicLinkEntryCarriesNoSize()
{
    const QByteArray content(72, 'x');
    QVERIFY(m_server.writeFile(QStringLiteral("links/archive/real.log"), content));
    QVERIFY(m_server.makeDir(QStringLiteral("links/day")));
    QVERIFY(QFile::link(QStringLiteral("../archive/real.log"), m_server.localPath(QStringLiteral("links/day/linked"))));
    QVERIFY(m_server.writeFile(QStringLiteral("links/day/plain"), "abc"));

    FtpConnector ftp;
    setUp(ftp, FtpTestServer::fullUser());
    QVERIFY(ftp.connectToHost());
    QVERIFY(ftp.cd(QStringLiteral("links/day")));
    QStringList listing = ftp.list();
    listing.sort();
    QCOMPARE(listing, QStringList({QStringLiteral("linked\\"), QStringLiteral("plain\\3")}));
    QCOMPARE(ftp.get(QStringLiteral("linked")), content);
}

void TestFtpConnector::failedListingIsToldFromEmpty_data()
{
    QTest::addColumn<DeadDataFtpServer::Fault>("fault");
    QTest::addColumn<QString>("response");
    QTest::newRow("empty directory") << DeadDataFtpServer::Working << "all_right";
    QTest::newRow("data connection silent") << DeadDataFtpServer::SilentData << "timeout expired";
    QTest::newRow("nothing listens at the passive port") << DeadDataFtpServer::NothingListens
        << "Listing directory failed:\nCan't open data connection: Connection refused";
    QTest::newRow("data connection dropped") << DeadDataFtpServer::DroppedData
        << "Listing directory failed:\nConnection closed; transfer aborted.";
}

// Each failure gives the same empty list as an empty directory; the flag tells them apart.
void TestFtpConnector::failedListingIsToldFromEmpty()
{
    QFETCH(DeadDataFtpServer::Fault, fault);
    QFETCH(QString, response);
    DeadDataFtpServer server(fault);
    server.addDir(QStringLiteral("empty"));
    QVERIFY(server.start());
    FtpConnector ftp;
    aimAt(ftp, server.portText(), 200);
    QVERIFY(ftp.connectToHost());
    bool ok = fault != DeadDataFtpServer::Working;
    QCOMPARE(ftp.list(QStringLiteral("empty"), &ok), QStringList());
    QCOMPARE(ok, fault == DeadDataFtpServer::Working);
    QCOMPARE(ftp.serverResponse(), response);
    QCOMPARE(server.commandCount("LIST"), fault == DeadDataFtpServer::NothingListens ? 0 : 1);
}

void TestFtpConnector::commandWithoutConnectionFailsAtOnce()
{
    FtpConnector ftp;
    QSignalSpy spy(&ftp, &FtpConnector::stateFTP);
    bool timedOut = true;
    QVERIFY(!ftp.cd(QStringLiteral("x")));
    QVERIFY(!ftp.mkdir(QStringLiteral("x")));
    QVERIFY(!ftp.rmdir(QStringLiteral("x")));
    QVERIFY(!ftp.remove(QStringLiteral("x")));
    QVERIFY(!ftp.put("x", QStringLiteral("x")));
    QVERIFY(ftp.get(QStringLiteral("x"), &timedOut).isEmpty());
    QVERIFY(!timedOut);
    QVERIFY(ftp.list().isEmpty());

    // The same after a connection was closed.
    setUp(ftp, FtpTestServer::fullUser());
    QVERIFY(ftp.connectToHost());
    ftp.close();
    QVERIFY(!ftp.hasConnection());
    spy.clear();
    QVERIFY(!ftp.cd(QStringLiteral("pub")));
    QCOMPARE(spy.count(), 0);
}

void TestFtpConnector::failedDownloadReturnsNothing_data()
{
    QTest::addColumn<QString>("fault"); // "reset", "close" (a part, then 226) or "drop" (session lost)
    QTest::newRow("reset, then 226") << "reset";
    QTest::newRow("closed early, then 226") << "close";
    QTest::newRow("session dropped") << "drop";
}

// A failed download hands out nothing, not the part that arrived; a dropped session shows.
void TestFtpConnector::failedDownloadReturnsNothing()
{
    QFETCH(QString, fault);
    const QByteArray log(4000, 'l');
    FtpTestServer server;
    QVERIFY(server.writeFile("log", log));
    if (fault == QLatin1String("drop"))
        server.addDroppedCommand(QStringLiteral("RETR"), QStringLiteral("log"));
    else
        server.addCutTransfer(QStringLiteral("log"), 1000, fault == QLatin1String("reset"));
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    FtpConnector ftp;
    ftp.setHost(server.host());
    ftp.setPort(server.portText());
    ftp.setLogin(FtpTestServer::readOnlyUser());
    ftp.setPassword(FtpTestServer::password());
    QVERIFY(ftp.connectToHost());
    QVERIFY(!ftp.sessionLost());
    bool timedOut = true;
    QCOMPARE(ftp.get(QStringLiteral("log"), &timedOut, log.size()), QByteArray());
    QVERIFY(!timedOut);
    QVERIFY2(ftp.serverResponse().startsWith(QLatin1String("Downloading file failed:\n")), qPrintable(ftp.serverResponse()));
    QCOMPARE(ftp.sessionLost(), fault == QLatin1String("drop"));
    if (fault != QLatin1String("drop"))
        QCOMPARE(ftp.get(QStringLiteral("log"), &timedOut, log.size()), log);
}

void TestFtpConnector::silentServerTimesOut()
{
    SilentTcpServer silent;
    QVERIFY(silent.start());
    FtpConnector ftp;
    QSignalSpy spy(&ftp, &FtpConnector::stateFTP);
    aimAt(ftp, silent.portText(), 300);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(!ftp.connectToHost());
    QVERIFY(clock.elapsed() >= 300);
    QCOMPARE(ftp.serverResponse(), QStringLiteral("timeout expired"));
    QCOMPARE(states(spy), QList<int>({0}));
}

void TestFtpConnector::downloadTimesOutAfterFourTimesTheWait()
{
    ScriptedFtpServer server;
    server.setReply("RETR", QByteArray()); // never answers
    QVERIFY(server.start());
    FtpConnector ftp;
    aimAt(ftp, server.portText(), 100);
    QVERIFY(ftp.connectToHost());
    QSignalSpy spy(&ftp, &FtpConnector::stateFTP);

    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    QVERIFY(ftp.get(QStringLiteral("log"), &timedOut).isEmpty());
    QVERIFY(timedOut);
    QVERIFY(clock.elapsed() >= 400);
    QCOMPARE(ftp.serverResponse(), QStringLiteral("timeout expired"));
    QCOMPARE(states(spy), QList<int>({0}));
}

void TestFtpConnector::timedOutCommandStaysQueued()
{
    ScriptedFtpServer server;
    server.setDelay("CWD", 600);
    QVERIFY(server.start());
    FtpConnector ftp;
    aimAt(ftp, server.portText(), 200);
    QVERIFY(ftp.connectToHost());
    QSignalSpy spy(&ftp, &FtpConnector::stateFTP);

    QVERIFY(!ftp.cd(QStringLiteral("slow")));
    QCOMPARE(ftp.serverResponse(), QStringLiteral("timeout expired"));
    QVERIFY(!server.commands().contains("MKD next"));

    // The next wait covers the rest of the slow command, then its own.
    ftp.setTimeout(5000);
    QVERIFY(ftp.mkdir(QStringLiteral("next")));
    QCOMPARE(ftp.serverResponse(), QStringLiteral("all_right"));
    QCOMPARE(states(spy), QList<int>({0, 0, 1}));
    const QList<QByteArray> commands = server.commands();
    QVERIFY(commands.indexOf("CWD slow") >= 0);
    QVERIFY(commands.indexOf("MKD next") > commands.indexOf("CWD slow"));
}

void TestFtpConnector::lateAnswerIsAwaited_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("delay");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("status");
    QTest::newRow("late success") << QByteArray("250 ok\r\n") << 1300 << true << true << "all_right";
    QTest::newRow("late refusal") << QByteArray("550 no such directory\r\n") << 1300 << false << true
                                  << "Changing directory failed:\nno such directory";
    QTest::newRow("too late") << QByteArray("250 ok\r\n") << 4000 << false << false << "timeout expired";
}

// After a wait that ran out, the answer of the command still under way can be awaited.
void TestFtpConnector::lateAnswerIsAwaited()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, delay);
    QFETCH(bool, result);
    QFETCH(bool, answered);
    QFETCH(QString, status);

    ScriptedFtpServer server;
    server.setReply("CWD", reply);
    server.setDelay("CWD", delay);
    QVERIFY(server.start());
    FtpConnector ftp;
    aimAt(ftp, server.portText(), 1000);
    QVERIFY(ftp.connectToHost());
    QVERIFY(ftp.lastCommandAnswered());

    QVERIFY(!ftp.cd(QStringLiteral("slow")));
    QVERIFY(!ftp.lastCommandAnswered());
    QCOMPARE(ftp.serverResponse(), QStringLiteral("timeout expired"));

    QCOMPARE(ftp.finishPending(), result);
    QCOMPARE(ftp.lastCommandAnswered(), answered);
    QCOMPARE(ftp.serverResponse(), status);
    // Once answered, asking again changes nothing and waits for nothing.
    if (answered)
        QCOMPARE(ftp.finishPending(), result);
}

void TestFtpConnector::newConnectionIgnoresTheOldOne()
{
    // The old connection still owes the answer to a timed-out command when the client
    // connects anew; that late answer must not end the new connection's wait as a success.
    ScriptedFtpServer slow;
    slow.setDelay("CWD", 400);
    QVERIFY(slow.start());
    SilentTcpServer silent;
    QVERIFY(silent.start());

    FtpConnector ftp;
    aimAt(ftp, slow.portText(), 150);
    QVERIFY(ftp.connectToHost());
    QVERIFY(!ftp.cd(QStringLiteral("slow")));

    ftp.setPort(silent.portText());
    ftp.setTimeout(800);
    QVERIFY(!ftp.connectToHost());
    QCOMPARE(ftp.serverResponse(), QStringLiteral("timeout expired"));
}

void TestFtpConnector::listingKeepsOutEntriesOfATimedOutOne()
{
    // The first listing runs out of time and is answered while the second one waits: the
    // second returns its own entries only.
    ScriptedFtpServer server;
    server.setListing("-rw-r--r-- 1 u g 3 Sep 21 12:00 first\r\n-rw-r--r-- 1 u g 4 Sep 21 12:00 second\r\n");
    server.setDelay("LIST", 300);
    QVERIFY(server.start());
    FtpConnector ftp;
    aimAt(ftp, server.portText(), 100);
    QVERIFY(ftp.connectToHost());
    QCOMPARE(ftp.list(QStringLiteral("a")), QStringList());
    QCOMPARE(ftp.serverResponse(), QStringLiteral("timeout expired"));

    ftp.setTimeout(5000);
    QCOMPARE(ftp.list(QStringLiteral("b")), QStringList({QStringLiteral("first\\3"), QStringLiteral("second\\4")}));
    QCOMPARE(ftp.serverResponse(), QStringLiteral("all_right"));
    QList<QByteArray> listings;
    for (const QByteArray& command : server.commands())
        if (command.startsWith("LIST"))
            listings << command;
    QCOMPARE(listings, QList<QByteArray>({"LIST a", "LIST b"}));
}

// A download that runs out of time is ended: its data connection closes and nothing more
// arrives, and the next command runs on the same session.
void TestFtpConnector::timedOutDownloadStopsReceiving()
{
    FloodingFtpServer server;
    server.addFile("pub/log", "x");
    server.addFile("pub/devices", "101 Door\n");
    server.setFlood("pub/log", FloodingFtpServer::EndlessFile, 20); // slow, without end
    QVERIFY(server.start());
    FtpConnector ftp;
    aimAt(ftp, server.portText(), 50);
    QVERIFY(ftp.connectToHost());
    QVERIFY(ftp.cd(QStringLiteral("pub")));

    bool timedOut = false;
    QVERIFY(ftp.get(QStringLiteral("log"), &timedOut).isEmpty());
    QVERIFY(timedOut);
    QTRY_COMPARE(server.floodsEnded(), 1);

    ftp.setTimeout(5000);
    QCOMPARE(ftp.get(QStringLiteral("devices"), &timedOut), QByteArray("101 Door\n"));
    QVERIFY(!timedOut);
    QCOMPARE(ftp.serverResponse(), QStringLiteral("all_right"));
    QCOMPARE(server.sessions(), 1);
    QCOMPARE(ftp.oversizedReplies(), 0);
}

// The server said "complete" before its data, which trickles: the download that runs out of
// time ends at once, still as a time-out, and the next command follows on the same session.
void TestFtpConnector::timedOutDownloadAlreadyAnswered()
{
    ScriptedFtpServer server;
    server.setFile(QByteArray(1000, 'x'));
    server.setFinalReplyBeforeData(true, 100, 200); // 20 s of trickling data
    QVERIFY(server.start());
    FtpConnector ftp;
    aimAt(ftp, server.portText(), 50);
    QVERIFY(ftp.connectToHost());

    bool timedOut = false;
    QVERIFY(ftp.get(QStringLiteral("log"), &timedOut).isEmpty());
    QVERIFY(timedOut);
    QCOMPARE(ftp.serverResponse(), QStringLiteral("timeout expired"));

    ftp.setTimeout(5000);
    QVERIFY(ftp.cd(QStringLiteral("next")));
    QCOMPARE(ftp.serverResponse(), QStringLiteral("all_right"));
    QVERIFY(server.commands().contains("CWD next"));
}

// A file past the download ceiling fails as a transfer, not as a time-out, with no more than
// the ceiling held; it is counted, and the session goes on.
void TestFtpConnector::downloadPastItsCeilingFails()
{
    FloodingFtpServer server;
    server.addFile("log", "x");
    server.addFile("devices", "101 Door\n");
    server.setFlood("log", FloodingFtpServer::EndlessFile);
    QVERIFY(server.start());
    FtpConnector ftp;
    ftp.setHost(QStringLiteral("127.0.0.1"));
    ftp.setPort(server.portText());
    QVERIFY(ftp.connectToHost());

    bool timedOut = true;
    QVERIFY(ftp.get(QStringLiteral("log"), &timedOut).isEmpty());
    QVERIFY(!timedOut);
    QCOMPARE(ftp.serverResponse(), QStringLiteral("Downloading file failed:\nFile larger than %1 bytes")
                                       .arg(FtpConnector::MaxFileSize));
    QCOMPARE(ftp.oversizedReplies(), 1);
    QVERIFY(ftp.peakHeld() <= FtpConnector::MaxFileSize + FtpClient::MaxReplyLength);
    QCOMPARE(server.floodsEnded(), 1);

    QCOMPARE(ftp.get(QStringLiteral("devices"), &timedOut), QByteArray("101 Door\n"));
    QCOMPARE(server.sessions(), 1);
    ftp.close();
    QVERIFY(ftp.peakHeld() >= FtpConnector::MaxFileSize / 2); // kept past the connection's end
}

// The wait measures silence: a listing that takes longer than the time-out but keeps arriving
// (in bursts of about 1 KiB two seconds apart) is taken whole.
void TestFtpConnector::listingThatKeepsArrivingIsWhole()
{
    FtpTestServer server;
    server.setThrottle(512);
    QStringList names;
    for (int i = 0; i < 32; ++i) {
        names << QStringLiteral("101_2016-%1-picture-of-the-entrance").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY(server.writeFile(QStringLiteral("pub/") + names.last(), "x"));
    }
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    FtpConnector ftp;
    setUp(ftp, FtpTestServer::readOnlyUser());
    ftp.setPort(server.portText());
    ftp.setTimeout(3000);
    QVERIFY(ftp.connectToHost());
    QSignalSpy spy(&ftp, &FtpConnector::stateFTP);

    bool ok = false;
    const QStringList listing = ftp.list(QStringLiteral("pub"), &ok);
    QVERIFY2(ok, qPrintable(ftp.serverResponse()));
    QCOMPARE(listing.size(), names.size());
    QCOMPARE(states(spy), QList<int>({0, 1}));
}

// A download that trickles without end is never silent for a whole wait: the longest wait
// ends it, long before its ceiling, as a time-out.
void TestFtpConnector::tricklingDownloadIsEnded()
{
    FloodingFtpServer server;
    server.addFile("log", "x");
    server.setFlood("log", FloodingFtpServer::EndlessFile, 20);
    QVERIFY(server.start());
    FtpConnector ftp;
    aimAt(ftp, server.portText(), 50);
    QVERIFY(ftp.connectToHost());

    bool timedOut = false;
    QVERIFY(ftp.get(QStringLiteral("log"), &timedOut).isEmpty());
    QVERIFY(timedOut);
    QCOMPARE(ftp.serverResponse(), QStringLiteral("timeout expired"));
    QTRY_COMPARE(server.floodsEnded(), 1);
    QVERIFY(server.floodBytes() < FtpConnector::MaxFileSize);
    QCOMPARE(ftp.oversizedReplies(), 0);
}

// A download ended past its ceiling whose final reply never comes loses the session after a
// short wait rather than holding every later command: those fail at once, without a word to
// the server, and without a wait that runs out.
void TestFtpConnector::unansweredCutLosesTheSession()
{
    FloodingFtpServer server;
    server.addFile("log", "x");
    server.addDir("sub");
    server.setFlood("log", FloodingFtpServer::EndlessFile);
    server.setOwesFinalReply(true);
    QVERIFY(server.start());
    FtpConnector ftp;
    aimAt(ftp, server.portText(), 4 * FtpClient::CutReplyWait);
    QVERIFY(ftp.connectToHost());
    QSignalSpy spy(&ftp, &FtpConnector::stateFTP);

    bool timedOut = true;
    QVERIFY(ftp.get(QStringLiteral("log"), &timedOut).isEmpty());
    QVERIFY(!timedOut);
    QCOMPARE(ftp.oversizedReplies(), 1);
    QVERIFY(ftp.sessionLost());
    QVERIFY(!ftp.cd(QStringLiteral("sub")));
    QCOMPARE(states(spy), QList<int>({0, 1, 0, 1}));
    QCOMPARE(server.commands().last(), QByteArray("RETR log"));
    QCOMPARE(server.sessions(), 1);
}

void TestFtpConnector::cancelBeforeCommand()
{
    FtpConnector ftp;
    setUp(ftp, FtpTestServer::fullUser());
    QVERIFY(ftp.connectToHost());
    QVERIFY(!ftp.cd(QStringLiteral("missing")));
    const QString failure = ftp.serverResponse();
    QSignalSpy spy(&ftp, &FtpConnector::stateFTP);

    ftp.cancel();
    QVERIFY(!ftp.cd(QStringLiteral("pub")));
    QCOMPARE(ftp.serverResponse(), failure); // a cancelled wait leaves the text
    QCOMPARE(states(spy), QList<int>({0}));

    // The flag was used up: the next command runs normally.
    QVERIFY(ftp.cd(QStringLiteral("/")));
    QCOMPARE(ftp.serverResponse(), QStringLiteral("all_right"));
}

void TestFtpConnector::cancelFromAnotherThread()
{
    SilentTcpServer silent;
    QVERIFY(silent.start());
    const QString port = silent.portText();

    QSemaphore waiting;
    std::atomic<FtpConnector*> running{nullptr};
    bool result = true;
    QString status = QStringLiteral("unset");
    QList<int> seen;

    QScopedPointer<QThread> thread(QThread::create([&] {
        FtpConnector ftp; // the default 20 s wait
        ftp.setHost(QStringLiteral("127.0.0.1"));
        ftp.setPort(port);
        QObject::connect(&ftp, &FtpConnector::stateFTP, [&](int state) {
            seen << state;
            if (state == 0)
                waiting.release();
        });
        running = &ftp;
        result = ftp.connectToHost();
        running = nullptr;
        status = ftp.serverResponse();
    }));
    thread->start();
    QVERIFY(waiting.tryAcquire(1, 10000));
    running.load()->cancel();
    QVERIFY(thread->wait(10000)); // long before the 20 s wait would end
    QVERIFY(!result);
    QCOMPARE(status, QString());
    QCOMPARE(seen, QList<int>({0}));
}

// A listing that trickles without end is ended as a download is when its longest wait runs
// out: the change of directory queued next is answered at once, on the same session, without a
// second wait that runs out behind the listing's bytes.
void TestFtpConnector::tricklingListingIsEndedAlone()
{
    FloodingFtpServer server;
    server.addDir("sub");
    server.addDir("next");
    server.setFlood("sub", FloodingFtpServer::EndlessListing, 20);
    QVERIFY(server.start());
    FtpConnector ftp;
    aimAt(ftp, server.portText(), 100);
    QVERIFY(ftp.connectToHost());
    QSignalSpy spy(&ftp, &FtpConnector::stateFTP);

    bool ok = true;
    ftp.list(QStringLiteral("sub"), &ok);
    QVERIFY(!ok);
    QCOMPARE(ftp.serverResponse(), QStringLiteral("timeout expired"));
    QTRY_COMPARE(server.floodsEnded(), 1);

    QVERIFY2(ftp.cd(QStringLiteral("next")), qPrintable(ftp.serverResponse()));
    QCOMPARE(states(spy), QList<int>({0, 0, 1})); // the listing's wait ran out, the change's did not
    QCOMPARE(server.commands().last(), QByteArray("CWD next"));
    QCOMPARE(server.sessions(), 1);
}

// A server that trickles every file is past the ceiling of time with each: the second download
// still arriving when its longest wait runs out gives the session up, as a second flood does,
// so the third is not asked for. Neither counts as a reply past its size.
void TestFtpConnector::secondTrickleGivesTheSessionUp()
{
    FloodingFtpServer server;
    for (const char* name : {"log1", "log2", "log3"})
        server.addFile(name, "x");
    server.setFlood("log*", FloodingFtpServer::EndlessFile, 20);
    QVERIFY(server.start());
    FtpConnector ftp;
    aimAt(ftp, server.portText(), 50);
    QVERIFY(ftp.connectToHost());

    bool timedOut = false;
    QVERIFY(ftp.get(QStringLiteral("log1"), &timedOut).isEmpty());
    QVERIFY(timedOut);
    QVERIFY(!ftp.sessionLost());
    QVERIFY(ftp.get(QStringLiteral("log2"), &timedOut).isEmpty());
    QVERIFY(timedOut);
    QVERIFY(ftp.sessionLost());
    QVERIFY(ftp.get(QStringLiteral("log3"), &timedOut).isEmpty());
    QVERIFY(!timedOut);
    QTRY_COMPARE(server.floodsEnded(), 2);
    QVERIFY(!server.commands().contains("RETR log3"));
    QCOMPARE(ftp.oversizedReplies(), 0);
}

// A file that its listing gives as larger than the ceiling is not asked for: it fails, but no
// byte came past a ceiling, so any number of them leave the session and the flood count alone;
// the files beside them are fetched.
void TestFtpConnector::refusalByListedSizeIsNotCounted()
{
    FloodingFtpServer server;
    server.addFile("devices", "101 Door\n");
    QVERIFY(server.start());
    FtpConnector ftp;
    aimAt(ftp, server.portText(), 5000);
    QVERIFY(ftp.connectToHost());

    for (int i = 0; i < FtpClient::MaxOversizedReplies + 1; ++i) {
        bool timedOut = true;
        QVERIFY(ftp.get(QStringLiteral("devices"), &timedOut, FtpConnector::MaxFileSize + 1).isEmpty());
        QVERIFY(!timedOut);
        QCOMPARE(ftp.serverResponse(), QStringLiteral("Downloading file failed:\nFile larger than %1 bytes")
                                           .arg(FtpConnector::MaxFileSize));
        QVERIFY(!ftp.fileNotFound());
    }
    QCOMPARE(ftp.oversizedReplies(), 0);
    QVERIFY(!ftp.sessionLost());
    QCOMPARE(ftp.get(QStringLiteral("devices")), QByteArray("101 Door\n"));
    QCOMPARE(server.commands().count("RETR devices"), 1); // the refused ones were never asked for
}

// A download that runs out of time and whose final reply never comes: the session is lost by
// the time get() returns, so the loss is the download's own and the next command is never
// queued behind the reply the server owes.
void TestFtpConnector::timedOutDownloadOwingItsReplyLosesTheSessionAtOnce()
{
    FloodingFtpServer server;
    server.addFile("log", "x");
    server.addDir("sub");
    server.setFlood("log", FloodingFtpServer::EndlessFile, 20); // slow, without end
    server.setOwesFinalReply(true);
    QVERIFY(server.start());
    FtpConnector ftp;
    aimAt(ftp, server.portText(), 50);
    QVERIFY(ftp.connectToHost());

    bool timedOut = false;
    QVERIFY(ftp.get(QStringLiteral("log"), &timedOut).isEmpty());
    QVERIFY(timedOut);
    QCOMPARE(ftp.serverResponse(), QStringLiteral("timeout expired"));
    QVERIFY(ftp.sessionLost());
    QVERIFY(!ftp.sessionGivenUp());
    QVERIFY(!ftp.cd(QStringLiteral("sub")));
    QCOMPARE(server.commands().last(), QByteArray("RETR log"));
    QCOMPARE(server.sessions(), 1);
}

QTEST_GUILESS_MAIN(TestFtpConnector)
#include "tst_ftpconnector.moc"

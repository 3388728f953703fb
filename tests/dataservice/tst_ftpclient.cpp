/*
 * Runs FtpClient against local servers: FtpTestServer with files and users, ScriptedFtpServer with
 * set replies and a record of commands received, FloodingFtpServer that sends without end, and
 * SilentTcpServer. Each client call only queues a command and returns its id; commands run one by
 * one once the event loop turns, each signalling commandStarted and commandFinished, and a batch
 * ends in one done. Recorder turns the signals into comparable text and waitDone spins the loop
 * until done. A failed command drops the rest of the queue.
 */
#include "fakeftpservers.h"
#include "floodingservers.h"
#include "ftpclient.h"
#include "ftptestserver.h"
#include "testenv.h"

#include <QBuffer>
#include <QTcpServer>
#include <QtTest>

#include <utility>

namespace {

// Every signal of a client, in the order it came, as short texts.
class Recorder : public QObject
{
public:
    // Connects before any command runs, so every signal of the client's work is recorded; the
    // lambdas append to the public lists below.
    explicit Recorder(FtpClient* ftp)
    {
        connect(ftp, &FtpClient::commandStarted, this, [this](int id) { events << QStringLiteral("start %1").arg(id); });
        connect(ftp, &FtpClient::commandFinished, this, [this](int id, bool error) {
            events << QStringLiteral("finish %1 %2").arg(id).arg(error ? "error" : "ok");
        });
        connect(ftp, &FtpClient::done, this, [this](bool error) {
            events << QStringLiteral("done %1").arg(error ? "error" : "ok");
            ++doneCount;
        });
        connect(ftp, &FtpClient::stateChanged, this, [this](int state) { states << state; });
        connect(ftp, &FtpClient::listInfo, this, [this](const FtpUrlInfo& info) { entries << info; });
    }

    // Texts like "start 3", "finish 3 error" and "done ok" in signal order; tests clear it to look
    // at one batch.
    QStringList events;
    QList<int> states;
    QList<FtpUrlInfo> entries;
    // Tests expect 1 after a failed batch: one done per batch, not one per command.
    int doneCount = 0;
};

bool waitDone(FtpClient& ftp, int ms = 15000)
{
    // The spy is made before waiting; since queued commands run only in the event loop, a done for
    // commands queued earlier is not missed.
    QSignalSpy spy(&ftp, &FtpClient::done);
    // False after ms milliseconds without a done; true as soon as one arrives.
    return spy.wait(ms);
}

// Queues the connection to the server at `port` on 127.0.0.1 and the login as user "user".
void queueLogin(FtpClient& ftp, quint16 port)
{
    // Only queues; the caller waits with waitDone or queues more behind it.
    ftp.connectToHost(QStringLiteral("127.0.0.1"), port);
    ftp.login(QStringLiteral("user"), QStringLiteral("pw"));
}

// Logs in on the server at `port`, queues the download of `file` and a change into `dir`
// behind it, and returns the ids of both once the first bytes of the download arrived (0 and
// 0 when they did not).
std::pair<int, int> downloadUnderWay(FtpClient& ftp, quint16 port, const QString& file, const QString& dir)
{
    // Waits for the login's done so the spy below sees only the download's progress.
    queueLogin(ftp, port);
    if (!waitDone(ftp))
        return {0, 0};
    // Made before get; the wait below spins the loop that starts the download.
    QSignalSpy progress(&ftp, &FtpClient::dataTransferProgress);
    const int getId = ftp.get(file);
    const int cdId = ftp.cd(dir);
    // Ids start at 1 (multiLineRepliesAreJoined finishes ids 1 and 2), so {0, 0} stays distinct
    // for the callers' getId != 0 checks.
    if (!progress.wait(5000))
        return {0, 0};
    return {getId, cdId};
}

} // namespace

class TestFtpClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void loginReportsCommandsAndStates();
    void connectionAndLoginFailures_data();
    void connectionAndLoginFailures();
    void fileCommandsChangeTheServer();
    void failedCommandDropsTheQueue();
    void namesPassByteForByte();
    void readAllKeepsDownloadUntilNextCommand();
    void downloadOfAnotherSizeFails_data();
    void downloadOfAnotherSizeFails();

    void multiLineRepliesAreJoined();
    void loginWithoutPassword();
    void dosListing();
    void binaryTypeOncePerSession();
    void finalReplyBeforeDataEnds();
    void lineBreakInNameIsRefused();
    void abortStopsTransferAndQueue();
    void abortFromAHandler_data();
    void abortFromAHandler();
    void commandWithoutConnectionFails();
    void replyPastItsCeilingFails_data();
    void replyPastItsCeilingFails();
    void cutTransferKeepsTheQueue();
    void listingCutShortFails();
    void pwdNamesTheDirectory_data();
    void pwdNamesTheDirectory();
    void unansweredCutGivesTheSessionUp_data();
    void unansweredCutGivesTheSessionUp();
    void missingFileIsToldByItsCode_data();
    void missingFileIsToldByItsCode();
    void progressCountsOnlyTheWaitsOwnCommands();

private:
    // Started once in initTestCase; tests needing a listing limit, a cut transfer or their own
    // wording start their own FtpTestServer instead.
    FtpTestServer m_server;
};

void TestFtpClient::initTestCase()
{
    // readme.txt holds 6 bytes, the count readAllKeepsDownloadUntilNextCommand expects.
    QVERIFY(m_server.writeFile(QStringLiteral("pub/readme.txt"), "hello\n"));
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

void TestFtpClient::loginReportsCommandsAndStates()
{
    FtpClient ftp;
    Recorder rec(&ftp);
    // Ids come back at once though nothing runs yet.
    const int connectId = ftp.connectToHost(m_server.host(), m_server.port());
    const int loginId = ftp.login(FtpTestServer::fullUser(), FtpTestServer::password());
    QCOMPARE(ftp.state(), FtpClient::Unconnected); // nothing happens before the event loop runs
    QVERIFY(waitDone(ftp));

    // Commands run strictly one after another: the login starts only after the connection
    // finished.
    QCOMPARE(rec.events, QStringList({QStringLiteral("start %1").arg(connectId), QStringLiteral("finish %1 ok").arg(connectId),
                                      QStringLiteral("start %1").arg(loginId), QStringLiteral("finish %1 ok").arg(loginId),
                                      QStringLiteral("done ok")}));
    // Four states in one batch from Unconnected: HostLookup, Connecting, Connected, then LoggedIn.
    QCOMPARE(rec.states, QList<int>({FtpClient::HostLookup, FtpClient::Connecting, FtpClient::Connected, FtpClient::LoggedIn}));
    QCOMPARE(ftp.state(), FtpClient::LoggedIn);
    QCOMPARE(ftp.error(), FtpClient::NoError);

    ftp.close();
    QVERIFY(waitDone(ftp));
    QCOMPARE(ftp.state(), FtpClient::Unconnected);
    // mid(4) skips the four login states, leaving what close added.
    QCOMPARE(rec.states.mid(4), QList<int>({FtpClient::Closing, FtpClient::Unconnected}));
}

void TestFtpClient::connectionAndLoginFailures_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port"); // 0: the test server's
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<int>("finishedCommands");

    const QString refused = QStringLiteral("Connecting to host failed:\nConnection refused to host 127.0.0.1");
    // Wrong password: the connection finishes ok and the login with an error, so two finish
    // events.
    QTest::newRow("wrong password") << "127.0.0.1" << 0 << FtpTestServer::fullUser() << "wrong-pw-123"
                                    << "Login failed:\nLogin or password incorrect!" << int(FtpClient::UnknownError) << 2;
    QTest::newRow("unknown user") << "127.0.0.1" << 0 << "nobody" << FtpTestServer::password()
                                  << "Login failed:\nLogin or password incorrect!" << int(FtpClient::UnknownError) << 2;
    // Refused connection: only the connection finishes; the queued login is dropped without a
    // finish of its own.
    QTest::newRow("refused, login dropped") << "127.0.0.1" << int(TestEnv::closedPort()) << FtpTestServer::fullUser()
                                            << FtpTestServer::password() << refused << int(FtpClient::ConnectionRefused) << 1;
    // An empty host name leaves two blanks in "Host  not found".
    QTest::newRow("empty host") << QString() << 0 << FtpTestServer::fullUser() << FtpTestServer::password()
                                << "Connecting to host failed:\nHost  not found" << int(FtpClient::HostNotFound) << 1;
}

void TestFtpClient::connectionAndLoginFailures()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, errorText);
    QFETCH(int, errorCode);
    QFETCH(int, finishedCommands);

    FtpClient ftp;
    Recorder rec(&ftp);
    // Port 0 in the data means the shared server's own port.
    ftp.connectToHost(host, static_cast<quint16>(port ? port : m_server.port()));
    ftp.login(user, password);
    QVERIFY(waitDone(ftp));

    QCOMPARE(ftp.errorString(), errorText);
    QCOMPARE(int(ftp.error()), errorCode);
    // The error text must not carry the password back.
    QVERIFY(!ftp.errorString().contains(password));
    // Counting finishes tells a failed login (2) from a dropped one (1).
    QCOMPARE(rec.events.filter(QStringLiteral("finish")).size(), finishedCommands);
    QCOMPARE(rec.events.last(), QStringLiteral("done error"));
    QCOMPARE(rec.doneCount, 1);
    QVERIFY(ftp.state() != FtpClient::LoggedIn);
}

void TestFtpClient::fileCommandsChangeTheServer()
{
    // Every byte value is uploaded; the listing's size check below expects 256 of them.
    const QByteArray bytes = TestEnv::allByteValues();
    FtpClient ftp;
    Recorder rec(&ftp);
    QBuffer download;
    download.open(QIODevice::WriteOnly);

    ftp.connectToHost(m_server.host(), m_server.port());
    ftp.login(FtpTestServer::fullUser(), FtpTestServer::password());
    ftp.mkdir(QStringLiteral("work dir"));
    ftp.cd(QStringLiteral("work dir"));
    ftp.put(bytes, QStringLiteral("all bytes.bin"));
    // An empty upload must still create a file, of size 0.
    ftp.put(QByteArray(), QStringLiteral("empty"));
    ftp.cd(QStringLiteral(".."));
    // Lists work dir from its parent after cd "..", then gets the file by a relative path holding
    // blanks.
    ftp.list(QStringLiteral("work dir"));
    ftp.get(QStringLiteral("work dir/all bytes.bin"), &download);
    QVERIFY(waitDone(ftp));
    QCOMPARE(rec.events.last(), QStringLiteral("done ok"));
    QCOMPARE(rec.events.filter(QStringLiteral(" error")), QStringList());

    // The server's copy, the download and the listing must all agree with what was sent.
    QCOMPARE(m_server.readFile(QStringLiteral("work dir/all bytes.bin")), bytes);
    QVERIFY(m_server.exists(QStringLiteral("work dir/empty")));
    QCOMPARE(download.data(), bytes);
    QCOMPARE(rec.entries.size(), 2);
    QCOMPARE(rec.entries.at(0).name(), QStringLiteral("all bytes.bin"));
    QCOMPARE(rec.entries.at(0).size(), qint64(256));
    QVERIFY(rec.entries.at(0).isFile());
    QCOMPARE(rec.entries.at(1).name(), QStringLiteral("empty"));
    QCOMPARE(rec.entries.at(1).size(), qint64(0));

    // Files first, then the directory; the last check shows work dir gone from the shared server.
    ftp.remove(QStringLiteral("work dir/all bytes.bin"));
    ftp.remove(QStringLiteral("work dir/empty"));
    ftp.rmdir(QStringLiteral("work dir"));
    QVERIFY(waitDone(ftp));
    QCOMPARE(rec.events.last(), QStringLiteral("done ok"));
    QVERIFY(!m_server.exists(QStringLiteral("work dir")));
}

void TestFtpClient::failedCommandDropsTheQueue()
{
    FtpClient ftp;
    Recorder rec(&ftp);
    ftp.connectToHost(m_server.host(), m_server.port());
    // A read-only user, so the writes below fail.
    ftp.login(FtpTestServer::readOnlyUser(), FtpTestServer::password());
    QVERIFY(waitDone(ftp));
    rec.events.clear();

    // cd of a missing directory fails, and the mkdir queued behind it must never start.
    const int cdId = ftp.cd(QStringLiteral("no such dir"));
    ftp.mkdir(QStringLiteral("never made"));
    QVERIFY(ftp.hasPendingCommands());
    QVERIFY(waitDone(ftp));
    // No start for the mkdir: the failed cd dropped the queue without finishing the rest.
    QCOMPARE(rec.events, QStringList({QStringLiteral("start %1").arg(cdId), QStringLiteral("finish %1 error").arg(cdId),
                                      QStringLiteral("done error")}));
    QVERIFY2(ftp.errorString().startsWith(QLatin1String("Changing directory failed:\n")), qPrintable(ftp.errorString()));
    QVERIFY(!ftp.hasPendingCommands());
    QVERIFY(!m_server.exists(QStringLiteral("never made")));

    // The connection stays usable, and the next command's error text is its own.
    rec.events.clear();
    // Upload refused to the read-only user; its prefix shows the error text belongs to the latest
    // failure, not the cd.
    ftp.put("x", QStringLiteral("pub/upload"));
    QVERIFY(waitDone(ftp));
    QVERIFY2(ftp.errorString().startsWith(QLatin1String("Uploading file failed:\n")), qPrintable(ftp.errorString()));
    QVERIFY(!m_server.exists(QStringLiteral("pub/upload")));
}

void TestFtpClient::namesPassByteForByte()
{
    // Names in the server's own code page (here CP-1251 and UTF-8 bytes) come back from the
    // listing as Latin-1 text and reach the same files when sent back.
    const QByteArray cp1251 = "\xcf\xf0\xe8\xe2\xe5\xf2 log.txt";
    const QByteArray utf8 = QStringLiteral("Объект 1").toUtf8();
    // Names are built from raw bytes here, so the server stores exactly those bytes.
    QVERIFY(m_server.writeFile("names/" + cp1251, "cp1251 content"));
    // Two blanks in a row must survive the listing's parsing.
    QVERIFY(m_server.writeFile("names/two  blanks.txt", "blanks"));
    QVERIFY(m_server.writeFile("names/" + utf8 + "/object", "utf8 content"));

    FtpClient ftp;
    Recorder rec(&ftp);
    ftp.connectToHost(m_server.host(), m_server.port());
    ftp.login(FtpTestServer::readOnlyUser(), FtpTestServer::password());
    ftp.cd(QStringLiteral("names"));
    ftp.list();
    QVERIFY(waitDone(ftp));
    QCOMPARE(rec.events.last(), QStringLiteral("done ok"));

    QStringList names;
    for (const FtpUrlInfo& entry : rec.entries)
        names << entry.name();
    // Sorted on both sides, so the server's listing order plays no part.
    names.sort();
    QStringList expected = {QString::fromLatin1(cp1251), QStringLiteral("two  blanks.txt"), QString::fromLatin1(utf8)};
    expected.sort();
    QCOMPARE(names, expected);

    const QList<QPair<QString, QByteArray>> files = {{QString::fromLatin1(cp1251), "cp1251 content"},
                                                     {QStringLiteral("two  blanks.txt"), "blanks"},
                                                     {QString::fromLatin1(utf8) + QStringLiteral("/object"), "utf8 content"}};
    // Each name as listed is sent back with get; reaching the right content proves the Latin-1
    // text maps back to the same bytes.
    for (const auto& file : files) {
        ftp.get(file.first);
        QVERIFY(waitDone(ftp));
        QCOMPARE(ftp.readAll(), file.second);
    }
}

void TestFtpClient::readAllKeepsDownloadUntilNextCommand()
{
    FtpClient ftp;
    // readyRead must come at least once for a download without a device.
    QSignalSpy readyRead(&ftp, &FtpClient::readyRead);
    ftp.connectToHost(m_server.host(), m_server.port());
    ftp.login(FtpTestServer::readOnlyUser(), FtpTestServer::password());
    ftp.get(QStringLiteral("pub/readme.txt"));
    QVERIFY(waitDone(ftp));
    QVERIFY(readyRead.count() >= 1);
    // All 6 bytes of "hello\n" stay in the client after done until read or dropped.
    QCOMPARE(ftp.bytesAvailable(), qint64(6));

    // A new command drops what was not read.
    ftp.cd(QStringLiteral("pub"));
    QVERIFY(waitDone(ftp));
    QCOMPARE(ftp.bytesAvailable(), qint64(0));
}

void TestFtpClient::downloadOfAnotherSizeFails_data()
{
    QTest::addColumn<int>("sent");   // bytes the server sends of the file, -1 all
    QTest::addColumn<bool>("reset"); // the data connection is reset rather than closed
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<QString>("errorText"); // empty: the download succeeds

    // 5123 of the file's 10246 bytes arrive before the cut; the size handed to get turns the
    // shortfall into an error.
    const QString cut = QStringLiteral("Downloading file failed:\nReceived 5123 of 10246 bytes");
    QTest::newRow("reset, then 226") << 5123 << true << qint64(10246) << cut;
    QTest::newRow("closed early, then 226") << 5123 << false << qint64(10246) << cut;
    QTest::newRow("whole file") << -1 << false << qint64(10246) << QString();
    // All 10246 bytes against a stated 10000: too many bytes fail as well.
    QTest::newRow("longer than listed") << -1 << false << qint64(10000)
                                        << QStringLiteral("Downloading file failed:\nReceived 10246 of 10000 bytes");
}

// The server answers "226 Transfer complete" whatever it sent: only the size tells.
void TestFtpClient::downloadOfAnotherSizeFails()
{
    QFETCH(int, sent);
    QFETCH(bool, reset);
    QFETCH(qint64, expected);
    QFETCH(QString, errorText);

    QByteArray picture;
    // 10246 bytes of a varying pattern, so a truncated or shifted copy compares unequal.
    for (int i = 0; i < 10246; ++i)
        picture.append(static_cast<char>(i * 13));
    FtpTestServer server;
    QVERIFY(server.writeFile("pic.jpg", picture));
    // sent -1 adds no cut, so the server sends the whole file.
    if (sent >= 0)
        server.addCutTransfer(QStringLiteral("pic.jpg"), sent, reset);
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    FtpClient ftp;
    Recorder rec(&ftp);
    ftp.connectToHost(server.host(), server.port());
    ftp.login(FtpTestServer::readOnlyUser(), FtpTestServer::password());
    // No device, so the bytes stay for readAll; the third argument is the size the download must
    // reach exactly.
    ftp.get(QStringLiteral("pic.jpg"), nullptr, expected);
    QVERIFY(waitDone(ftp));
    if (errorText.isEmpty()) {
        QCOMPARE(rec.events.last(), QStringLiteral("done ok"));
        QCOMPARE(ftp.readAll(), picture);
    } else {
        QCOMPARE(rec.events.last(), QStringLiteral("done error"));
        QCOMPARE(ftp.errorString(), errorText);
    }
    // The control connection is fine: the next download brings the whole file.
    ftp.get(QStringLiteral("pic.jpg"), nullptr, picture.size());
    QVERIFY(waitDone(ftp));
    QCOMPARE(rec.events.last(), QStringLiteral("done ok"));
    QCOMPARE(ftp.readAll(), picture);
}

void TestFtpClient::multiLineRepliesAreJoined()
{
    ScriptedFtpServer server;
    // The connection must still finish ok after a greeting of three lines.
    server.setGreeting("220-Welcome\r\n220-second line\r\n220 ready\r\n");
    // Continuation lines with and without the 530- prefix, ended by the final "530 " line.
    server.setReply("PASS", "530-Denied\r\n plain continuation\r\n530-coded continuation\r\n530 end\r\n");
    QVERIFY(server.start());

    FtpClient ftp;
    Recorder rec(&ftp);
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("user"), QStringLiteral("pw"));
    QVERIFY(waitDone(ftp));
    QCOMPARE(rec.events.filter(QStringLiteral("finish")), QStringList({QStringLiteral("finish 1 ok"), QStringLiteral("finish 2 error")}));
    // The joined text drops each line's 530 code and separator, keeps the plain continuation with
    // its leading blank, joins lines with CR LF and leaves out the last line end.
    QCOMPARE(ftp.errorString(), QStringLiteral("Login failed:\nDenied\r\n plain continuation\r\ncoded continuation\r\nend"));
}

void TestFtpClient::loginWithoutPassword()
{
    ScriptedFtpServer server;
    // 230 to USER already means logged in, so the client must not send PASS.
    server.setReply("USER", "230 no password needed\r\n");
    QVERIFY(server.start());

    FtpClient ftp;
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("user"), QStringLiteral("pw"));
    QVERIFY(waitDone(ftp));
    QCOMPARE(ftp.state(), FtpClient::LoggedIn);
    QCOMPARE(server.commands(), QList<QByteArray>({"USER user"}));
}

void TestFtpClient::dosListing()
{
    ScriptedFtpServer server;
    // A DOS listing: <DIR> marks a directory, sizes stand in their own column, years come in two
    // or four digits and times in AM/PM.
    server.setListing("09-21-16  01:05PM       <DIR>          Camera 1\r\n"
                      "09-21-2016  10:00AM                 1234 devices\r\n"
                      "09-22-16  12:00PM                   45 rdevice_1");
    QVERIFY(server.start());

    FtpClient ftp;
    Recorder rec(&ftp);
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("user"), QStringLiteral("pw"));
    ftp.list(QStringLiteral("some dir"));
    QVERIFY(waitDone(ftp));
    QCOMPARE(rec.events.last(), QStringLiteral("done ok"));
    // The binary type is set before the listing's data transfer as well.
    QVERIFY(server.commands().contains("TYPE I"));
    QVERIFY(server.commands().contains("LIST some dir"));

    QCOMPARE(rec.entries.size(), 3);
    QCOMPARE(rec.entries.at(0).name(), QStringLiteral("Camera 1"));
    QVERIFY(rec.entries.at(0).isDir());
    QCOMPARE(rec.entries.at(1).name(), QStringLiteral("devices"));
    QCOMPARE(rec.entries.at(1).size(), qint64(1234));
    QCOMPARE(rec.entries.at(2).name(), QStringLiteral("rdevice_1")); // last line without line end
    // 12:00PM reads as noon and the two-digit year 16 as 2016.
    QCOMPARE(rec.entries.at(2).lastModified(), QDateTime(QDate(2016, 9, 22), QTime(12, 0)));
}

void TestFtpClient::binaryTypeOncePerSession()
{
    ScriptedFtpServer servers[2];
    for (ScriptedFtpServer &server : servers) {
        server.setListing("-rw-r--r-- 1 u g 3 Sep 22 10:00 a\r\n");
        server.setFile("a\r\nb");
        QVERIFY(server.start());
    }

    // The type is asked for before the first transfer of a session and holds for the rest of
    // it; the next connection of the same client is a new session.
    FtpClient ftp;
    Recorder rec(&ftp);
    const QList<QByteArray> session = { "USER user", "PASS pw", "TYPE I", "PASV", "RETR a", "PASV", "LIST",
                                        "PASV", "RETR b", "QUIT" };
    for (ScriptedFtpServer &server : servers) {
        ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
        ftp.login(QStringLiteral("user"), QStringLiteral("pw"));
        ftp.get(QStringLiteral("a"));
        ftp.list();
        ftp.get(QStringLiteral("b"));
        ftp.close();
        QVERIFY(waitDone(ftp));
        QCOMPARE(rec.events.last(), QStringLiteral("done ok"));
        QCOMPARE(server.commands(), session);
    }
}

void TestFtpClient::finalReplyBeforeDataEnds()
{
    QByteArray file;
    for (int i = 0; i < 3000; ++i)
        file.append(static_cast<char>(i * 7));
    ScriptedFtpServer server;
    server.setFile(file);
    server.setListing("-rw-r--r-- 1 u g 1 Sep 21 12:00 first\r\n-rw-r--r-- 1 u g 2 Sep 21 12:00 second\r\n");
    // The server sends its final reply before the data finishes; the whole file must still arrive.
    server.setFinalReplyBeforeData(true, 5, 40);
    QVERIFY(server.start());

    FtpClient ftp;
    Recorder rec(&ftp);
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("user"), QStringLiteral("pw"));
    ftp.get(QStringLiteral("log"));
    QVERIFY(waitDone(ftp));
    QCOMPARE(rec.events.last(), QStringLiteral("done ok"));
    QCOMPARE(ftp.readAll(), file);

    // A listing after that early-replied download still parses both entries, the second included.
    ftp.list();
    QVERIFY(waitDone(ftp));
    QCOMPARE(rec.entries.size(), 2);
    QCOMPARE(rec.entries.at(1).name(), QStringLiteral("second"));
}

void TestFtpClient::lineBreakInNameIsRefused()
{
    ScriptedFtpServer server;
    QVERIFY(server.start());

    FtpClient ftp;
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("user"), QStringLiteral("pw"));
    QVERIFY(waitDone(ftp));
    // A name holding CR LF is refused in the client: no line of it reaches the server.
    ftp.cd(QStringLiteral("a\r\nDELE devices"));
    QVERIFY(waitDone(ftp));
    QCOMPARE(ftp.errorString(), QStringLiteral("Changing directory failed:\nInvalid character in name"));
    // Gives any bytes already sent time to reach the server before its command list is read.
    QTest::qWait(50);
    QCOMPARE(server.commands(), QList<QByteArray>({"USER user", "PASS pw"}));
}

void TestFtpClient::abortStopsTransferAndQueue()
{
    ScriptedFtpServer server;
    server.setFile(QByteArray(1000, 'x'));
    server.setFinalReplyBeforeData(true, 100, 200); // 20 s of trickling data
    QVERIFY(server.start());

    FtpClient ftp;
    Recorder rec(&ftp);
    // The slow download is under way and a cd into "dropped" waits behind it.
    const int getId = downloadUnderWay(ftp, server.port(), QStringLiteral("slow"), QStringLiteral("dropped")).first;
    QVERIFY(getId != 0);
    rec.events.clear();

    // Abort ends the running command with an error, drops the queue and closes the connection.
    ftp.abort();
    QVERIFY(waitDone(ftp));
    QCOMPARE(rec.events, QStringList({QStringLiteral("finish %1 error").arg(getId), QStringLiteral("done error")}));
    QCOMPARE(ftp.errorString(), QStringLiteral("Downloading file failed:\nOperation aborted"));
    QCOMPARE(ftp.state(), FtpClient::Unconnected);
    // The queued cd was never sent.
    QVERIFY(!server.commands().contains("CWD dropped"));
}

void TestFtpClient::abortFromAHandler_data()
{
    QTest::addColumn<bool>("listing");
    QTest::addColumn<int>("abortAt");
    // The final reply comes first, then the data; the listing's last line has no line end, so
    // it is handed out only when the data connection closes.
    QTest::newRow("listing, at the first entry") << true << 1;
    QTest::newRow("listing, at the last entry") << true << 4;
    QTest::newRow("download, at the first piece") << false << 1;
}

// A handler that aborts: nothing more of the transfer is handed out, and the command ends with
// its abort error even when the server had already reported the transfer complete.
void TestFtpClient::abortFromAHandler()
{
    QFETCH(bool, listing);
    QFETCH(int, abortAt);

    ScriptedFtpServer server;
    server.setListing("-rw-r--r-- 1 u g 1 Sep 21 12:00 one\r\n-rw-r--r-- 1 u g 2 Sep 21 12:00 two\r\n"
                      "-rw-r--r-- 1 u g 3 Sep 21 12:00 three\r\n-rw-r--r-- 1 u g 4 Sep 21 12:00 last");
    server.setFile(QByteArray(400, 'x'));
    server.setFinalReplyBeforeData(true, listing ? 1 : 4, 40);
    QVERIFY(server.start());

    FtpClient ftp;
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("user"), QStringLiteral("pw"));
    QVERIFY(waitDone(ftp));

    // Made after login so the events hold only the listing or the download.
    Recorder rec(&ftp);
    int pieces = 0;
    int afterAbort = 0;
    bool aborted = false;
    // Counts pieces from listInfo or readyRead; the abortAt-th one aborts, and any piece after it
    // lands in afterAbort, which must stay 0.
    auto handle = [&] {
        if (aborted) {
            ++afterAbort;
            return;
        }
        if (++pieces == abortAt) {
            aborted = true;
            ftp.abort();
        }
    };
    connect(&ftp, &FtpClient::listInfo, this, handle);
    connect(&ftp, &FtpClient::readyRead, this, handle);
    // Progress after the abort counts against the test as well.
    connect(&ftp, &FtpClient::dataTransferProgress, this, [&] {
        if (aborted)
            ++afterAbort;
    });

    const int id = listing ? ftp.list() : ftp.get(QStringLiteral("file"));
    QVERIFY(waitDone(ftp));
    QTest::qWait(200); // anything still on its way would arrive now
    QVERIFY(aborted);
    QCOMPARE(afterAbort, 0);
    QCOMPARE(rec.events, QStringList({ QStringLiteral("start %1").arg(id), QStringLiteral("finish %1 error").arg(id),
                                       QStringLiteral("done error") }));
    QCOMPARE(ftp.errorString(), listing ? QStringLiteral("Listing directory failed:\nOperation aborted")
                                        : QStringLiteral("Downloading file failed:\nOperation aborted"));
}

void TestFtpClient::commandWithoutConnectionFails()
{
    FtpClient ftp;
    Recorder rec(&ftp);
    // No connectToHost at all: the cd fails at once with NotConnected.
    ftp.cd(QStringLiteral("x"));
    QVERIFY(waitDone(ftp));
    QCOMPARE(ftp.errorString(), QStringLiteral("Changing directory failed:\nNot connected"));
    QCOMPARE(ftp.error(), FtpClient::NotConnected);

    // A server that drops the line before its greeting.
    SilentTcpServer dropper(SilentTcpServer::DropOnAccept);
    QVERIFY(dropper.start());
    // The same client connects again after its failure; a line dropped before any greeting must
    // read as a failed connection.
    ftp.connectToHost(QStringLiteral("127.0.0.1"), dropper.port());
    ftp.login(QStringLiteral("user"), QStringLiteral("pw"));
    QVERIFY(waitDone(ftp));
    QVERIFY2(ftp.errorString().startsWith(QLatin1String("Connecting to host failed:\n")), qPrintable(ftp.errorString()));
    QCOMPARE(ftp.state(), FtpClient::Unconnected);
}

void TestFtpClient::replyPastItsCeilingFails_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<qint64>("held");       // what the client may have held at most
    QTest::addColumn<bool>("sameSession");  // the next command runs on the same login

    // The 1 MiB ceiling passed to get in the test, shown as 1048576 in the error text.
    const qint64 ceiling = 1024 * 1024;
    const qint64 piece = 64 * 1024; // the most the client takes from a socket at once
    const QString tooLarge = QStringLiteral("Downloading file failed:\nFile larger than 1048576 bytes");
    QTest::newRow("endless file") << int(FloodingFtpServer::EndlessFile) << "get" << tooLarge
                                  << ceiling + FtpClient::MaxReplyLength << true;
    QTest::newRow("file listed and sent past the ceiling") << int(FloodingFtpServer::HugeFile) << "get listed"
                                                           << tooLarge << qint64(FtpClient::MaxReplyLength) << true;
    QTest::newRow("file sent past the ceiling, size unknown") << int(FloodingFtpServer::HugeFile) << "get"
                                                              << tooLarge << ceiling + FtpClient::MaxReplyLength << true;
    // A listing may hold one socket read, one unfinished listing line and one reply.
    QTest::newRow("endless listing") << int(FloodingFtpServer::EndlessListing) << "list"
                                     << "Listing directory failed:\nListing longer than 1000 entries"
                                     << piece + FtpClient::MaxListLineLength + FtpClient::MaxReplyLength << true;
    QTest::newRow("endless listing line") << int(FloodingFtpServer::EndlessListingLine) << "list"
                                          << "Listing directory failed:\nListing line longer than 8192 bytes"
                                          << piece + FtpClient::MaxListLineLength + FtpClient::MaxReplyLength << true;
    // These floods come on the control connection itself, so that session is given up: sameSession
    // false.
    QTest::newRow("endless reply line") << int(FloodingFtpServer::EndlessReplyLine) << "cd"
                                        << "Changing directory failed:\nReply line longer than 8192 bytes"
                                        << piece + FtpClient::MaxReplyLength << false;
    QTest::newRow("endless reply of many lines") << int(FloodingFtpServer::EndlessReplyLines) << "cd"
                                                 << "Changing directory failed:\nReply longer than 65536 bytes"
                                                 << piece + FtpClient::MaxReplyLength << false;
}

// A peer that sends without end, or more than the command's ceiling, gets the command failed
// with the client's memory bounded; the next command works, on the same session where the
// control connection stayed readable, on a new login where it did not.
void TestFtpClient::replyPastItsCeilingFails()
{
    QFETCH(int, kind);
    QFETCH(QString, command);
    QFETCH(QString, errorText);
    QFETCH(qint64, held);
    QFETCH(bool, sameSession);

    FloodingFtpServer server;
    server.addFile("pub/log", "10.00 00001 00000\nEOF");
    server.addFile("pub/sub/readme", "hello");
    // get rows flood pub/log; the others flood pub/sub through its listing or the cd's reply.
    server.setFlood(command.startsWith("get") ? "pub/log" : "pub/sub", FloodingFtpServer::FloodKind(kind));
    QVERIFY(server.start());

    FtpClient ftp;
    Recorder rec(&ftp);
    queueLogin(ftp, server.port());
    ftp.cd(QStringLiteral("pub"));
    QVERIFY(waitDone(ftp));

    const qint64 ceiling = 1024 * 1024;
    // -1 means size not known and the fourth argument is the ceiling; "get listed" states the huge
    // size, and "list" caps the entries at 1000.
    if (command == "get")
        ftp.get(QStringLiteral("log"), nullptr, -1, ceiling);
    else if (command == "get listed")
        ftp.get(QStringLiteral("log"), nullptr, FloodingFtpServer::HugeFileSize, ceiling);
    else if (command == "list")
        ftp.list(QStringLiteral("sub"), 1000);
    else
        ftp.cd(QStringLiteral("sub"));
    QVERIFY(waitDone(ftp));
    QCOMPARE(rec.events.last(), QStringLiteral("done error"));
    QCOMPARE(ftp.errorString(), errorText);
    // Refused for its listed size, nothing came past the ceiling: the error tells the two apart.
    QCOMPARE(ftp.error(), command == "get listed" ? FtpClient::ListedTooLarge : FtpClient::ReplyTooLarge);
    QCOMPARE(ftp.bytesAvailable(), qint64(0)); // nothing of it is kept
    // peakHeld is the most the client held at once; it must stay within the row's bound.
    QVERIFY2(ftp.peakHeld() <= held, qPrintable(QString::number(ftp.peakHeld())));
    // The 1000-entry cap also bounds what was reported.
    QVERIFY(rec.entries.size() <= 1000);
    // For every other row the server must see its flood end, waited for with QTRY_COMPARE.
    if (command == "get listed")
        QVERIFY(!server.commands().contains("RETR log")); // not even asked for
    else
        QTRY_COMPARE(server.floodsEnded(), 1);

    server.clearFlood();
    // When the control connection was flooded the client is Unconnected and logs in again;
    // otherwise the same session goes on.
    if (!sameSession) {
        QCOMPARE(ftp.state(), FtpClient::Unconnected);
        queueLogin(ftp, server.port());
        ftp.cd(QStringLiteral("pub"));
    }
    rec.entries.clear();
    // The next get has no ceiling and takes the small file whole.
    ftp.get(QStringLiteral("log"));
    QVERIFY(waitDone(ftp));
    QCOMPARE(rec.events.last(), QStringLiteral("done ok"));
    QCOMPARE(ftp.readAll(), QByteArray("10.00 00001 00000\nEOF"));
    ftp.list(QStringLiteral("sub"));
    QVERIFY(waitDone(ftp));
    QCOMPARE(rec.entries.size(), 1);
    QCOMPARE(rec.entries.at(0).name(), QStringLiteral("readme"));
    // One session after a data flood, two where the control connection had to be given up.
    QCOMPARE(server.sessions(), sameSession ? 1 : 2);
}

// A caller that gives up on a download ends it: its data connection closes, nothing more
// arrives, and the command queued behind it runs on the same session once the server has
// answered the cut transfer.
void TestFtpClient::cutTransferKeepsTheQueue()
{
    FloodingFtpServer server;
    server.addFile("log", "x");
    server.addDir("sub");
    server.setFlood("log", FloodingFtpServer::EndlessFile, 20);
    QVERIFY(server.start());

    FtpClient ftp;
    Recorder rec(&ftp);
    // The endless download runs and the cd into sub waits behind it.
    const auto [getId, cdId] = downloadUnderWay(ftp, server.port(), QStringLiteral("log"), QStringLiteral("sub"));
    QVERIFY(getId != 0);
    rec.events.clear();

    ftp.cutTransfer();
    // The bytes already received are dropped at once, before the event loop runs again.
    QCOMPARE(ftp.bytesAvailable(), qint64(0));
    QVERIFY(waitDone(ftp));
    // The download fails, then the queued cd runs and the batch ends ok, unlike after abort.
    QCOMPARE(rec.events, QStringList({QStringLiteral("finish %1 error").arg(getId), QStringLiteral("start %1").arg(cdId),
                                      QStringLiteral("finish %1 ok").arg(cdId), QStringLiteral("done ok")}));
    // floodsEnded counts the floods the server saw stop; here exactly one.
    QCOMPARE(server.floodsEnded(), 1);
    QCOMPARE(ftp.state(), FtpClient::LoggedIn);
    QCOMPARE(server.sessions(), 1);
}

// A server that lists at most two entries says in its final reply when it cut a listing short,
// as pure-ftpd does ("226 Output truncated to 2 matches"): that listing fails, after every entry
// that came was reported; a listing it did not cut succeeds.
void TestFtpClient::listingCutShortFails()
{
    FtpTestServer server;
    // The server lists at most two entries: "two" fits, "three" is cut.
    server.setListingLimit(2);
    for (const char* file : {"two/a", "two/b", "three/a", "three/b", "three/c"})
        QVERIFY(server.writeFile(file, "x"));
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    FtpClient ftp;
    Recorder rec(&ftp);
    ftp.connectToHost(server.host(), server.port());
    ftp.login(FtpTestServer::readOnlyUser(), FtpTestServer::password());
    ftp.cd(QStringLiteral("two"));
    ftp.list();
    QVERIFY(waitDone(ftp));
    QCOMPARE(rec.events.last(), QStringLiteral("done ok"));
    QCOMPARE(rec.entries.size(), 2);

    rec.entries.clear();
    // Absolute path, since the client is still inside two.
    ftp.cd(QStringLiteral("/three"));
    const int listId = ftp.list();
    QVERIFY(waitDone(ftp));
    QVERIFY(rec.events.contains(QStringLiteral("finish %1 error").arg(listId)));
    // Both entries that came are reported despite the failure.
    QCOMPARE(rec.entries.size(), 2);
    QVERIFY2(ftp.errorString().startsWith(QStringLiteral("Listing directory failed:\n"))
                 && ftp.errorString().contains(QStringLiteral("Output truncated to 2 matches")),
             qPrintable(ftp.errorString()));
}

void TestFtpClient::pwdNamesTheDirectory_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("path"); // empty: the command fails
    QTest::newRow("root") << QByteArray("257 \"/\" is the current directory\r\n") << "/";
    // Doubled quotes inside the path stand for one quote, and the blank stays.
    QTest::newRow("blank and doubled quotes") << QByteArray("257 \"/a \"\"b\"\"\" is current\r\n") << "/a \"b\"";
    // UTF-8 bytes come back as Latin-1 text, one character per byte, as in namesPassByteForByte.
    QTest::newRow("UTF-8 bytes") << QByteArray("257 \"/") + QStringLiteral("Страна").toUtf8() + "\"\r\n"
                                 << QString::fromLatin1("/" + QStringLiteral("Страна").toUtf8());
    // A 257 without a quoted path fails like the 502, and both leave workingDirectory empty.
    QTest::newRow("no path") << QByteArray("257 current directory unknown\r\n") << QString();
    QTest::newRow("unknown command") << QByteArray("502 not implemented\r\n") << QString();
}

void TestFtpClient::pwdNamesTheDirectory()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, path);
    ScriptedFtpServer server;
    server.setReply("PWD", reply);
    QVERIFY(server.start());
    FtpClient ftp;
    Recorder rec(&ftp);
    queueLogin(ftp, server.port());
    const int pwdId = ftp.pwd();
    QVERIFY(waitDone(ftp));
    QVERIFY(server.commands().contains("PWD"));
    // The pwd fails exactly when the row expects no path.
    QCOMPARE(rec.events.contains(QStringLiteral("finish %1 error").arg(pwdId)), path.isEmpty());
    QCOMPARE(ftp.workingDirectory(), path);
}

void TestFtpClient::unansweredCutGivesTheSessionUp_data()
{
    QTest::addColumn<bool>("byCaller"); // cut by the caller, else ended past its ceiling
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<int>("error");
    QTest::newRow("past its ceiling") << false << "Downloading file failed:\nFile larger than 1048576 bytes"
                                      << int(FtpClient::ReplyTooLarge);
    QTest::newRow("cut by the caller") << true << "Downloading file failed:\nTransfer cut off"
                                       << int(FtpClient::UnknownError);
}

// The client ends a download and the server never answers it: after a short wait the session
// is given up, the download fails with its own reason and the command queued behind it is
// never sent to a server that still owes a reply.
void TestFtpClient::unansweredCutGivesTheSessionUp()
{
    QFETCH(bool, byCaller);
    QFETCH(QString, errorText);
    QFETCH(int, error);

    FloodingFtpServer server;
    server.addFile("log", "x");
    server.addDir("sub");
    server.setFlood("log", FloodingFtpServer::EndlessFile, byCaller ? 20 : 0);
    // The server never answers the end of the transfer.
    server.setOwesFinalReply(true);
    QVERIFY(server.start());

    FtpClient ftp;
    Recorder rec(&ftp);
    queueLogin(ftp, server.port());
    QVERIFY(waitDone(ftp));
    QSignalSpy progress(&ftp, &FtpClient::dataTransferProgress);
    // 1 MiB ceiling; the ceiling row ends the download by it, the caller row cuts it first.
    const int getId = ftp.get(QStringLiteral("log"), nullptr, -1, 1024 * 1024);
    const int cdId = ftp.cd(QStringLiteral("sub"));
    if (byCaller) {
        QVERIFY(progress.wait(5000));
        ftp.cutTransfer();
    }
    // Up to three times the client's wait for the cut's reply, so the session must be given up
    // within that.
    QVERIFY(waitDone(ftp, 3 * FtpClient::CutReplyWait));
    QVERIFY(rec.events.contains(QStringLiteral("finish %1 error").arg(getId)));
    // The cd never starts: nothing goes to a server that still owes its reply.
    QVERIFY(!rec.events.contains(QStringLiteral("start %1").arg(cdId)));
    QCOMPARE(rec.events.last(), QStringLiteral("done error"));
    QCOMPARE(ftp.errorString(), errorText);
    QCOMPARE(int(ftp.error()), error);
    QCOMPARE(ftp.state(), FtpClient::Unconnected);
    QTRY_COMPARE(server.floodsEnded(), 1);
    // RETR log was the last line the server got; no QUIT or CWD followed.
    QCOMPARE(server.commands().last(), QByteArray("RETR log"));
    // A cut or overlong download is not a missing file.
    QVERIFY(!ftp.fileNotFound());

    // A new login works as usual.
    server.clearFlood();
    queueLogin(ftp, server.port());
    ftp.cd(QStringLiteral("sub"));
    QVERIFY(waitDone(ftp));
    QCOMPARE(rec.events.last(), QStringLiteral("done ok"));
    // The second login opens a second session.
    QCOMPARE(server.sessions(), 2);
}

void TestFtpClient::missingFileIsToldByItsCode_data()
{
    QTest::addColumn<QByteArray>("verb");  // the scripted server's verb answered by `reply`; empty: pyftpdlib
    QTest::addColumn<QByteArray>("reply"); // for pyftpdlib: "own" for its own words, else reworded
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("missing");

    QTest::newRow("pyftpdlib in its own words") << QByteArray() << QByteArray("own") << "get absent" << 550 << true;
    QTest::newRow("pyftpdlib reworded") << QByteArray() << QByteArray() << "get absent" << 550 << true;
    QTest::newRow("a file that is there") << QByteArray() << QByteArray("own") << "get pub/readme.txt" << 226 << false;
    QTest::newRow("a folder that is missing, listed") << QByteArray() << QByteArray("own") << "list absent" << 550
                                                      << false;
    QTest::newRow("vsftpd's words") << QByteArray("RETR") << QByteArray("550 Failed to open file.\r\n") << "get f"
                                    << 550 << true;
    QTest::newRow("a file busy for now") << QByteArray("RETR") << QByteArray("450 File unavailable.\r\n") << "get f"
                                         << 450 << false;
    QTest::newRow("no data connection") << QByteArray("RETR") << QByteArray("425 Can't open data connection.\r\n")
                                        << "get f" << 425 << false;
    QTest::newRow("550 to the passive request") << QByteArray("PASV") << QByteArray("550 File not found.\r\n")
                                                << "get f" << 550 << false;
}

// What a failed command means comes from its reply code: a 550 to a download is a file the
// server does not have, whatever the words; any other refusal, or a 550 to another line, is not.
void TestFtpClient::missingFileIsToldByItsCode()
{
    QFETCH(QByteArray, verb);
    QFETCH(QByteArray, reply);
    QFETCH(QString, command);
    QFETCH(int, code);
    QFETCH(bool, missing);

    FtpTestServer own;
    ScriptedFtpServer scripted;
    FtpClient ftp;
    // Empty verb: a file-backed server, the fresh one with its own wording for "own", otherwise
    // the shared m_server.
    if (verb.isEmpty()) {
        QVERIFY(own.writeFile(QStringLiteral("pub/readme.txt"), "hello\n"));
        if (reply == "own")
            own.useOwnWording();
        FtpTestServer &server = reply == "own" ? own : m_server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        ftp.connectToHost(server.host(), server.port());
        ftp.login(FtpTestServer::readOnlyUser(), FtpTestServer::password());
    } else {
        scripted.setReply(verb, reply);
        QVERIFY(scripted.start());
        queueLogin(ftp, scripted.port());
    }
    QVERIFY(waitDone(ftp));
    // 230 from the login first, so the next replyCode belongs to the command.
    QCOMPARE(ftp.replyCode(), 230);

    // The word after the first blank is the path: "get absent" gives "absent".
    const QString argument = command.section(QLatin1Char(' '), 1);
    if (command.startsWith("get"))
        ftp.get(argument);
    else
        ftp.list(argument);
    QVERIFY(waitDone(ftp));
    QCOMPARE(ftp.replyCode(), code);
    // Only a 550 to RETR counts as missing; the 550 to PASV and the 550 to a listing do not.
    QCOMPARE(ftp.fileNotFound(), missing);
    // Codes below 300 mean no error, as for the 226 of a file that is there.
    QCOMPARE(ftp.error() == FtpClient::NoError, code < 300);
}

// A download trickles while a change of directory waits behind it: the bytes of the download
// are no news of the change, which has heard something only once it has started.
void TestFtpClient::progressCountsOnlyTheWaitsOwnCommands()
{
    FloodingFtpServer server;
    server.addFile("log", "x");
    server.addDir("sub");
    server.setFlood("log", FloodingFtpServer::EndlessFile, 20);
    QVERIFY(server.start());
    FtpClient ftp;
    queueLogin(ftp, server.port());
    QVERIFY(waitDone(ftp));

    QSignalSpy progress(&ftp, &FtpClient::dataTransferProgress);
    const int getId = ftp.get(QStringLiteral("log"));
    const int cdId = ftp.cd(QStringLiteral("sub"));
    // One tracker per command id; the test expects the download's to advance with each progress
    // signal and the cd's not while the download runs.
    FtpCommandProgress ofDownload(getId);
    FtpCommandProgress ofChange(cdId);
    for (int piece = 0; piece < 3; ++piece) {
        QVERIFY(progress.wait(5000));
        QCOMPARE(ftp.currentId(), getId);
        QVERIFY(ofDownload.advanced(&ftp));
        QVERIFY(!ofChange.advanced(&ftp));
    }

    // Ending the download lets the queued cd start.
    ftp.cutTransfer();
    QSignalSpy started(&ftp, &FtpClient::commandStarted);
    QVERIFY(started.wait(5000));
    // The id carried by the first commandStarted after the cut.
    QCOMPARE(started.first().first().toInt(), cdId);
    // Once started, the cd has heard something.
    QVERIFY(ofChange.advanced(&ftp));
    QVERIFY(waitDone(ftp));
    QVERIFY(!ofChange.advanced(&ftp)); // nothing runs any more
}

QTEST_GUILESS_MAIN(TestFtpClient)
#include "tst_ftpclient.moc"

/*
 * Tests the device side of DataManager: turning device-list and status lines into DeviceInfo
 * records, reading a subobject directory's records over FTP, storing sensors, and fetching and
 * importing day logs. init gives each test a fresh scratch database, FTP test server and manager,
 * and cleanup drops them again. Server tests write files first, then call enter to log in and list
 * the directory, and pass that listing to loadDeviceStates or downloadDeviceData. Results are
 * checked through database queries, the records returned, and the FtpStates and NewEntities
 * recorders.
 */
#include "datamanager.h"
#include "fakeftpservers.h"
#include "ftpconnector.h"
#include "ftptestserver.h"
#include "settings.h"
#include "synctestutil.h"
#include "textcodec.h"

#include <QRegularExpression>
#include <QtTest>

#include <memory>

using namespace SyncTest;

namespace {

// Date text relative to today in yyyy-MM-dd form, the day part of log names such as "101_<date>";
// for example -1 gives yesterday's date.
QString dayKey(int daysFromToday)
{
    return QDate::currentDate().addDays(daysFromToday).toString(QStringLiteral("yyyy-MM-dd"));
}

// A day log: the lines given, "EOF" and the trailer.
QByteArray logFile(const QByteArray &lines)
{
    // The lines should end in "\n" so that "EOF" sits on its own line; an empty argument gives a
    // log holding only "EOF".
    return signedFile(lines + "EOF");
}

// Builds byte lines with Cyrillic text in the one-byte code page; tests then compare the parsed
// names with the QString text, so the parsers must decode that code page.
QByteArray cp1251(const QString &text)
{
    return TextCodec::toCp1251(text);
}

} // namespace

// Each test works against state rebuilt by init; m_subobject is the subobject under which deviceId
// looks up devices by default.
class tst_SyncDevices : public QObject
{
    Q_OBJECT

    ScratchDatabase m_database;
    std::unique_ptr<FtpTestServer> m_server;
    // Declared after m_server, so members are also destroyed manager first, the same order cleanup
    // uses.
    std::unique_ptr<DataManager> m_manager;
    QString m_subobject;

    // Reached through the current manager, so it refers to a new connector after each init and
    // must not be kept across tests.
    DataBaseConnector *db() { return m_manager->dataBaseConnector(); }

    // A manager logged in to the test server, standing in `directory`; returns its listing.
    QStringList enter(const QString &directory)
    {
        // Any failure to start, connect or change directory yields an empty list, which is why
        // callers check that the listing is not empty.
        if (!m_server->start()) {
            qWarning("%s", qPrintable(m_server->errorString()));
            return QStringList();
        }
        useServer(m_server->portText(), FtpTestServer::fullUser(), FtpTestServer::password());
        if (!m_manager->connectFtp() || !m_manager->ftpConnector()->cd(directory))
            return QStringList();
        QStringList listing = m_manager->ftpConnector()->list();
        // Sorting fixes the order that loadDeviceStates and downloadDeviceData follow, so the
        // expected record order in the tests does not depend on the server's listing order.
        listing.sort();
        return listing;
    }

    QString deviceId(const QString &address, const QString &parent = QString())
    {
        // Returns an empty id when no device with that address exists under the parent, as the
        // check for address 999 relies on.
        return db()->entityId(DataBaseConnector::Device, address, parent.isEmpty() ? m_subobject : parent);
    }

private slots:
    void initTestCase()
    {
        // Registered so that signals carrying these types can be queued or held in QVariant by the
        // recorders.
        qRegisterMetaType<EntityInfo>("EntityInfo");
        qRegisterMetaType<DataBaseConnector::EntityType>("DataBaseConnector::EntityType");
    }

    void init()
    {
        // The database is renewed before the manager is made, and makeSubobject runs after it
        // because it needs the manager's connector.
        m_database.renew();
        m_server.reset(new FtpTestServer);
        m_manager.reset(new DataManager);
        m_subobject = makeSubobject(db());
        QVERIFY(!m_subobject.isEmpty());
    }

    void cleanup()
    {
        // The manager, which may hold a session with the server, goes before the server.
        m_manager.reset();
        m_server.reset();
    }

    void deviceListLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");

        // An address is the text before the first blank and may have at most eight characters:
        // eight is accepted, nine rejects the line.
        QTest::newRow("eight characters and a name of two words")
            << cp1251(QStringLiteral("12345678 Вход главный\n")) << true << "12345678"
            << QStringLiteral("Вход главный");
        QTest::newRow("nine characters") << QByteArray("123456789 Door\n") << false << "" << "";
        // With no blank the whole line is the address and the name is empty.
        QTest::newRow("four characters, no blank") << QByteArray("ABCD") << true << "ABCD" << "";
        // Only the "\n" is removed, so a "\r" before it stays part of the name.
        QTest::newRow("carriage return stays") << QByteArray("7 Side\r\n") << true << "7" << "Side\r";
        // The explicit length 13 keeps the NUL and "junk\n" in the array; the constructor without
        // a length would stop at the NUL, and the parser must cut there itself.
        QTest::newRow("cut at NUL") << QByteArray("12 Gate\0junk\n", 13) << true << "12" << "Gate";
        QTest::newRow("blank line") << QByteArray("\n") << false << "" << "";
        QTest::newRow("empty piece after the last line end") << QByteArray() << false << "" << "";
        QTest::newRow("blank line with two-byte end") << QByteArray("\r\n") << false << "" << "";
        // A leading blank leaves an empty address, and the line is rejected.
        QTest::newRow("no address before the blank") << QByteArray(" Door\n") << false << "" << "";
    }

    void deviceListLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, accepted);
        QFETCH(QString, address);
        QFETCH(QString, name);

        DeviceInfo record;
        // Parses one line without a database or connection; the return value alone says whether
        // the line counts.
        QCOMPARE(DataManager::deviceListRecord(line, &record), accepted);
        if (!accepted)
            return;
        QCOMPARE(record.address(), address);
        QCOMPARE(record.name(), name);
        // Only address and name: the state keeps the "no reading" defaults.
        QCOMPARE(record.batteryCode(), -1);
        QCOMPARE(record.radioPowerIndex(), -1);
        QCOMPARE(record.temperatureRaw(), -273);
        QCOMPARE(int(record.softwareVersion()), 0);
    }

    void statusLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("battery");
        QTest::addColumn<int>("temperature");
        QTest::addColumn<int>("radio");
        QTest::addColumn<int>("firmware");

        // A status line needs exactly seven tab-separated fields. Expected values here: battery
        // 85% gives 29, 100% gives 31, 50% gives 25; temperature fits 2·t − 128 (23C gives −82,
        // 64C gives 0); radio 20dB gives 7, 5dB gives 2, 1dB gives 0.
        QTest::newRow("units dropped") << QByteArray("000012345\tDoor\t85%\t23C\t20dB\tOK\t3.1.5\n") << true
                                       << 29 << -82 << 7 << 21;
        QTest::newRow("full battery, two-byte line end")
            << QByteArray("000012345\tDoor\t100%\t64C\t1dB\tOK\t0.2.3\r\n") << true << 31 << 0 << 0 << 35;
        // Dropping the last character as the unit leaves "8", which gives 19, the same code as no
        // number at all.
        QTest::newRow("battery without its unit loses a digit")
            << QByteArray("000012345\tDoor\t85\t23C\t20dB\tOK\t3.1.5\n") << true << 19 << -82 << 7 << 21;
        // Both 0dB and a negative power map to −1, the same value as the "no reading" default.
        QTest::newRow("radio power of no step") << QByteArray("1\tn\t50%\t20C\t0dB\t\t1.0.1") << true << 25 << -88
                                                << -1 << 1;
        QTest::newRow("negative radio power") << QByteArray("1\tn\t50%\t20C\t-5dB\t\t1.0.1") << true << 25 << -88
                                              << -1 << 1;
        // Firmware values fit (16·middle + last) mod 256 with the first part dropping out, e.g.
        // 0.2.3 gives 35 and 3.1.5 gives 21; a version with only two parts gives 0.
        QTest::newRow("firmware of two parts") << QByteArray("1\tn\t50%\t20C\t5dB\t\t3.1\n") << true << 25 << -88
                                               << 2 << 0;
        // 16·16 + 1 = 257, which wraps to 1 in the byte.
        QTest::newRow("firmware byte wraps") << QByteArray("1\tn\t50%\t20C\t5dB\t\t0.16.1\n") << true << 25
                                             << -88 << 2 << 1;
        // The low bytes are 0x7FFFFFFF·16 → 0xF0 and 0x7FFFFFFF → 0xFF, summing to 0x1EF, which
        // leaves 0xEF; the parser must reach this without failing on values that overflow int.
        QTest::newRow("firmware parts beyond the int range of the byte sum")
            << QByteArray("1\tn\t50%\t20C\t5dB\t\t0.2147483647.2147483647\n") << true << 25 << -88 << 2 << 0xEF;
        // Unparsable numbers do not reject the line: battery falls to 19, temperature to −128,
        // radio to −1 and firmware to 0.
        QTest::newRow("no numbers") << QByteArray("1\tn\tx%\tyC\tzdB\t\ta.b.c\n") << true << 19 << -128 << -1 << 0;
        QTest::newRow("six fields") << QByteArray("1\tn\t50%\t20C\t5dB\tOK\n") << false << 0 << 0 << 0 << 0;
        QTest::newRow("eight fields") << QByteArray("1\tn\t50%\t20C\t5dB\tOK\t1.1.1\tx\n") << false << 0 << 0 << 0
                                      << 0;
    }

    void statusLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, accepted);
        QFETCH(int, battery);
        QFETCH(int, temperature);
        QFETCH(int, radio);
        QFETCH(int, firmware);

        DeviceInfo record;
        // The same static parse as above, for status files; the seven-field count decides
        // acceptance.
        QCOMPARE(DataManager::statusRecord(line, &record), accepted);
        if (!accepted)
            return;
        QCOMPARE(record.batteryCode(), battery);
        QCOMPARE(record.temperatureRaw(), temperature);
        QCOMPARE(record.radioPowerIndex(), radio);
        QCOMPARE(int(record.softwareVersion()), firmware);
    }

    void statusLineTextFields()
    {
        DeviceInfo record;
        QVERIFY(DataManager::statusRecord(cp1251(QStringLiteral("000012345\tВход 1\t85%\t23C\t20dB\tOK_12\t3.1.5\n")),
                                          &record));
        // The address keeps its leading zeros, the name is decoded from the code page and the
        // status field is kept as written.
        QCOMPARE(record.address(), QStringLiteral("000012345"));
        QCOMPARE(record.name(), QStringLiteral("Вход 1"));
        QCOMPARE(record.status(), QStringLiteral("OK_12"));
    }

    // The records of a subobject directory: the device list in file order, then the status
    // files in listing order; damaged files and other names are passed over.
    void loadDeviceStates()
    {
        // The subject file is not a record, and nothing from it appears in the results.
        m_server->writeFile("sub/subject", signedFile("Sub"));
        m_server->writeFile("sub/devices",
                            signedFile(cp1251(QStringLiteral("101 Вход главный\n\n123456789 Too long\n4444\n"))));
        m_server->writeFile("sub/rdevice_a", signedFile("101\tDoor\t85%\t23C\t20dB\tOK\t3.1.5\n"
                                                        "102\tSide\t50%\t20C\t5dB\tERR\n"
                                                        "103\tBack\t100%\t64C\t1dB\t\t0.2.3\n"));
        // A file whose signature check fails is dropped as a whole.
        m_server->writeFile("sub/rdevice_b", badlySignedFile("104\tLost\t85%\t23C\t20dB\tOK\t3.1.5\n"));
        // The capital R keeps this file out of the status files, so name matching is
        // case-sensitive.
        m_server->writeFile("sub/Rdevice_c", signedFile("105\tOther\t85%\t23C\t20dB\tOK\t3.1.5\n"));
        // The last line here has no line end and is still read.
        m_server->writeFile("sub/rdevice_d", signedFile("106\tLast\t50%\t20C\t5dB\tOK\t1.0.1"));
        const QStringList listing = enter(QStringLiteral("sub"));
        QVERIFY(!listing.isEmpty());

        const QList<DeviceInfo> records = m_manager->loadDeviceStates(listing);
        QStringList seen;
        for (const DeviceInfo &record : records)
            seen << record.address() + QLatin1Char(' ') + record.name();
        QCOMPARE(seen, (QStringList { QStringLiteral("101 Вход главный"), QStringLiteral("4444 "),
                                      QStringLiteral("101 Door"), QStringLiteral("103 Back"),
                                      QStringLiteral("106 Last") }));
        // Index 2 is the status record of 101; 85% gives 29, and the status field is kept.
        QCOMPARE(records.at(2).batteryCode(), 29);
        QCOMPARE(records.at(2).status(), QStringLiteral("OK"));
        // The device-list entry for 101 keeps its "no reading" battery, so the list and status
        // records of one address stay separate rather than merged.
        QCOMPARE(records.at(0).batteryCode(), -1);

        // Without a usable device list the status files are still read.
        m_server->writeFile("sub/devices", badlySignedFile("101 Door\n"));
        // The three are 101 Door, 103 Back and 106 Last from the status files.
        QCOMPARE(m_manager->loadDeviceStates(listing).size(), 3);
    }

    // A stop while status lines are read returns at once with what was gathered, the line
    // just read included.
    void stopWhileReadingStatusLines()
    {
        m_server->writeFile("sub/devices", signedFile("101 Door\n"));
        m_server->writeFile("sub/rdevice_a", signedFile("201\ta\t85%\t23C\t20dB\tOK\t3.1.5\n"
                                                        "202\tb\t85%\t23C\t20dB\tOK\t3.1.5\n"));
        m_server->writeFile("sub/rdevice_b", signedFile("203\tc\t85%\t23C\t20dB\tOK\t3.1.5\n"));
        const QStringList listing = enter(QStringLiteral("sub"));
        QVERIFY(!listing.isEmpty());

        // Stop when the second download (the first status file) is done.
        int done = 0;
        // State 1 is counted per finished download: the first is the device list and the second is
        // rdevice_a, so the stop comes before its lines are parsed.
        connect(m_manager.get(), &DataManager::stateFTP, m_manager.get(), [&](int state) {
            if (state == 1 && ++done == 2)
                m_manager->cancelOperation();
        });
        const QList<DeviceInfo> records = m_manager->loadDeviceStates(listing);
        // The 101 entry from the list plus 201; the 202 line and rdevice_b are never reached.
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(1).address(), QStringLiteral("201"));
        // Still 2, so no download finished after the stop.
        QCOMPARE(done, 2);
    }

    void storeNewAndKnownSensors()
    {
        NewEntities added(m_manager.get());
        const QString otherSubobject = makeSubobject(db(), QStringLiteral("other"));

        DeviceInfo fromList;
        QVERIFY(DataManager::deviceListRecord("00001234 Door one\n", &fromList));
        DeviceInfo fromStatus;
        // Both records carry the same address with different names, so the second store below must
        // find the first one.
        QVERIFY(DataManager::statusRecord("00001234\tDoor two\t85%\t23C\t20dB\tOK\t3.1.5\n", &fromStatus));

        // New: inserted with the record's state, a colour and one announcement.
        QVERIFY(m_manager->storeDevice(m_subobject, fromStatus));
        const QString id = deviceId(QStringLiteral("00001234"));
        QVERIFY(!id.isEmpty());
        DeviceInfo stored = db()->deviceInfo(id);
        QCOMPARE(stored.name(), QStringLiteral("Door two"));
        QCOMPARE(stored.status(), QStringLiteral("OK"));
        QCOMPARE(stored.batteryCode(), 29);
        QCOMPARE(stored.temperatureRaw(), -82);
        QCOMPARE(stored.radioPowerIndex(), 7);
        QCOMPARE(int(stored.softwareVersion()), 21);
        // The colour is given on insert, and the check on listed shows that the announcement
        // carries the same colour as the stored row.
        QCOMPARE(stored.colorCode(), 2);
        QCOMPARE(added.entries.size(), 1);
        const NewEntities::Entry entry = added.entries.first();
        QCOMPARE(entry.parentId, m_subobject);
        QCOMPARE(entry.type, DataBaseConnector::Device);
        QCOMPARE(entry.info.id(), id);
        QCOMPARE(entry.info.name(), QStringLiteral("Door two"));
        QCOMPARE(entry.info.address(), QStringLiteral("00001234"));
        const QList<EntityInfo> listed = db()->devices(m_subobject);
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().color(), entry.info.color());

        // Known: the record's state and name overwrite the stored ones (the download flag is
        // cleared with the name); nothing is announced.
        QVERIFY(db()->executeStatement(SqlStatement(QStringLiteral("UPDATE device SET download_name = 1"))));
        QVERIFY(m_manager->storeDevice(m_subobject, fromList));
        stored = db()->deviceInfo(id);
        QCOMPARE(stored.name(), QStringLiteral("Door one"));
        // fromList has only address and name, so storing it resets every state field to the "no
        // reading" defaults rather than keeping the stored readings.
        QCOMPARE(stored.status(), QString());
        QCOMPARE(stored.batteryCode(), -1);
        QCOMPARE(stored.temperatureRaw(), -273);
        QCOMPARE(stored.radioPowerIndex(), -1);
        QCOMPARE(int(stored.softwareVersion()), 0);
        QVERIFY(!stored.downloadName());
        QCOMPARE(added.entries.size(), 1);

        // The same address under another subobject is another sensor.
        QVERIFY(m_manager->storeDevice(otherSubobject, fromList));
        QCOMPARE(added.entries.size(), 2);
        // Devices are keyed by address together with parent, so this store makes a second row and
        // a second announcement.
        QVERIFY(deviceId(QStringLiteral("00001234"), otherSubobject) != id);

        // A record without address (a status line with an empty first field) stores nothing.
        DeviceInfo blank;
        // The parser accepts an empty address; it is storeDevice that refuses it, adding no row
        // and no announcement.
        QVERIFY(DataManager::statusRecord("\tNo address\t85%\t23C\t20dB\tOK\t3.1.5\n", &blank));
        QVERIFY(!m_manager->storeDevice(m_subobject, blank));
        QCOMPARE(db()->devices(m_subobject).size(), 1);
        QCOMPARE(added.entries.size(), 2);
    }

    // Day logs of the sensors: the start date, unknown addresses and the size rule decide
    // what is fetched; a fetched log with a good digest is imported with "." read as ":".
    void dayLogs()
    {
        Settings::instance()->setDownloadRange(3); // a week back
        // Only 101 and 102 are known; the 999 log must not create a device.
        QVERIFY(db()->insertDevice(m_subobject, QStringLiteral("101"), QStringLiteral("a"), -1, -273, -1, 0));
        QVERIFY(db()->insertDevice(m_subobject, QStringLiteral("102"), QStringLiteral("b"), -1, -273, -1, 0));
        const QString dev101 = deviceId(QStringLiteral("101"));
        const QString dev102 = deviceId(QStringLiteral("102"));

        // Each record line is 18 bytes ("08.10 00005 00003\n") and "@08.15\n" is 7, so a fully
        // imported file expects 2·18 + 7 = 43; "EOF" and the trailer are not counted.
        const QByteArray twoRecords = "08.10 00005 00003\n08.20 00001 00000\n@08.15\n";
        const auto path = [](const QString &name) { return QStringLiteral("sub/") + name; };
        m_server->writeFile(path("subject"), signedFile("Sub"));
        m_server->writeFile(path("devices"), signedFile("101 a\n102 b\n"));
        m_server->writeFile(path("rdevice_2016-01-01"), signedFile("101\ta\t85%\t23C\t20dB\tOK\t3.1.5\n"));
        m_server->writeFile(path("101_" + dayKey(-8)), logFile("10:00 00001 00001\n"));
        m_server->writeFile(path("101_" + dayKey(-7)), logFile(twoRecords));
        m_server->writeFile(path("101_" + dayKey(1)), logFile("10:00 00007 00007\n"));
        m_server->writeFile(path("999_" + dayKey(0)), logFile("10:00 00001 00001\n"));
        m_server->writeFile(path("102_" + dayKey(-1)), badlySignedFile("10:00 00001 00001\nEOF"));
        m_server->writeFile(path("102_" + dayKey(-2)), logFile(QByteArray()));
        const QStringList listing = enter(QStringLiteral("sub"));
        // Nine files: subject, devices, one status file and six day logs.
        QCOMPARE(listing.size(), 9);
        FtpStates states(m_manager.get());

        m_manager->downloadDeviceData(m_subobject, listing);
        QCOMPARE(states.waits(), 3); // start date, future day, bad digest
        QCOMPARE(db()->expectedLogFileSize(dev101, dayKey(-7)), 2 * 18 + 7);
        QCOMPARE(db()->expectedLogFileSize(dev101, dayKey(1)), 18);
        // Eight days back lies outside the download range, so nothing is recorded for that day.
        QCOMPARE(db()->expectedLogFileSize(dev101, dayKey(-8)), 0);
        // The badly signed log leaves no expected size, which lets a later step fetch it again.
        QCOMPARE(db()->expectedLogFileSize(dev102, dayKey(-1)), 0);
        QVERIFY(deviceId(QStringLiteral("999")).isEmpty());

        // Again: only the rejected file is fetched.
        states.clear();
        m_manager->downloadDeviceData(m_subobject, listing);
        QCOMPARE(states.waits(), 1);

        // A log that grew is fetched again and adds what is new.
        m_server->writeFile(path("101_" + dayKey(-7)), logFile(twoRecords + "08.30 00002 00002\n"));
        // A fresh listing from the still-open session shows the grown size; the old listing would
        // not show the change.
        QStringList grown = m_manager->ftpConnector()->list();
        states.clear();
        m_manager->downloadDeviceData(m_subobject, grown);
        QCOMPARE(states.waits(), 2);
        // One more 18-byte line: 3·18 + 7 = 61.
        QCOMPARE(db()->expectedLogFileSize(dev101, dayKey(-7)), 3 * 18 + 7);

        // Once stopped, nothing is fetched.
        m_server->writeFile(path("101_" + dayKey(-7)), logFile(twoRecords + "08.30 00002 00002\n08.40 00002 00002\n"));
        grown = m_manager->ftpConnector()->list();
        // The stop is requested before the call and still holds when downloadDeviceData starts, so
        // it is not cleared between steps.
        m_manager->cancelOperation();
        states.clear();
        m_manager->downloadDeviceData(m_subobject, grown);
        QCOMPARE(states.waits(), 0);
    }

    // A day log and a status file that the server lists as symbolic links (with the link's
    // own size) are fetched whole and judged by their digest, like the regular log beside them.
    void linkedDayLogAndStatusFile()
    {
        Settings::instance()->setDownloadRange(3);
        const auto path = [](const QString &name) { return QStringLiteral("sub/") + name; };
        const QString linkedDay = "101_" + dayKey(-1);
        const QString plainDay = "101_" + dayKey(-2);
        const QByteArray linkedLog = logFile("10.00 00001 00000\n10.10 00002 00000\n12.00 00004 00000\n");
        m_server->writeFile(path("subject"), signedFile("Sub"));
        m_server->writeFile(path("devices"), signedFile("101 a\n"));
        m_server->writeFile(QStringLiteral("archive/") + linkedDay + ".log", linkedLog);
        m_server->writeFile(QStringLiteral("archive/status"), signedFile("101\tDoor\t85%\t23C\t20dB\tOK\t3.1.5\n"));
        // Relative link targets resolve from the sub directory on the server's disk, so
        // "../archive" reaches the real files.
        QVERIFY(QFile::link("../archive/" + linkedDay + ".log", m_server->localPath(path(linkedDay))));
        QVERIFY(QFile::link(QStringLiteral("../archive/status"), m_server->localPath(path("rdevice_1"))));
        m_server->writeFile(path(plainDay), logFile("10.00 00005 00000\n"));
        const QStringList listing = enter(QStringLiteral("sub"));
        // Listing entries read as name, backslash, then a size field, as in the hand-made listing
        // below; here the linked log must appear with that field empty.
        QVERIFY(listing.contains(linkedDay + QLatin1Char('\\')));

        const QList<DeviceInfo> records = m_manager->loadDeviceStates(listing);
        // The device-list entry plus the linked status file rdevice_1, whose record is read in
        // full.
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(1).name(), QStringLiteral("Door"));
        QCOMPARE(records.at(1).batteryCode(), 29);
        for (const DeviceInfo &record : records)
            QVERIFY(m_manager->storeDevice(m_subobject, record));
        const QString dev101 = deviceId(QStringLiteral("101"));

        m_manager->downloadDeviceData(m_subobject, listing);
        // Three 18-byte lines, all received through the link: 3·18.
        QCOMPARE(db()->expectedLogFileSize(dev101, dayKey(-1)), 3 * 18);
        QCOMPARE(db()->expectedLogFileSize(dev101, dayKey(-2)), 18);
        QVERIFY(!m_manager->isStoreFailed());
    }

    // Every log of a directory is imported, in listing order, by the time the step returns; a
    // stop during an import ends it without a trace and imports no later file.
    void dayLogsImportedInOrderAndStopBetweenFiles()
    {
        Settings::instance()->setDownloadRange(0);
        QVERIFY(db()->insertDevice(m_subobject, QStringLiteral("101"), QStringLiteral("a"), -1, -273, -1, 0));
        const QString dev101 = deviceId(QStringLiteral("101"));
        const auto path = [](const QString &name) { return QStringLiteral("sub/") + name; };
        // Each day's 00:00 record closes hour 23 of the day before.
        for (int day = -5; day <= 0; ++day)
            m_server->writeFile(path("101_" + dayKey(day)), logFile("00.00 00001 00000\n23.10 00010 00000\n"));
        const QStringList listing = enter(QStringLiteral("sub"));
        QCOMPARE(listing.size(), 6);

        m_manager->downloadDeviceData(m_subobject, listing);
        for (int day = -5; day <= 0; ++day)
            QCOMPARE(db()->expectedLogFileSize(dev101, dayKey(day)), 2 * 18);
        // Each closed day holds its 23:10 and the next day's 00:00.
        QCOMPARE(db()->counterValues(DataBaseConnector::Input, DataBaseConnector::Day, { dev101 },
                                     QDateTime(QDate::currentDate().addDays(-5), QTime(0, 0)),
                                     QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)), false),
                 (QVector<double> { 11, 11, 11, 11, 11 }));

        // A second sensor: the stop comes while its first log is being parsed.
        QVERIFY(db()->insertDevice(m_subobject, QStringLiteral("102"), QStringLiteral("b"), -1, -273, -1, 0));
        const QString dev102 = deviceId(QStringLiteral("102"));
        for (int day = -5; day <= 0; ++day)
            m_server->writeFile(path("102_" + dayKey(day)), logFile("10.10 00001 00000\n"));
        const QStringList grown = m_manager->ftpConnector()->list();
        int parsed = 0;
        DataManager *manager = m_manager.get();
        // The direct connection runs the cancel inside the parse of the first 102 file, before
        // that parse returns.
        connect(db(), &DataBaseConnector::currentProgressFile, this, [&parsed, manager](int value, int) {
            if (value == 0 && ++parsed == 1)
                manager->cancelOperation();
        }, Qt::DirectConnection);
        m_manager->downloadDeviceData(m_subobject, grown);
        // Disconnected so no later progress signal runs the lambda, which refers to the local
        // parsed.
        disconnect(db(), &DataBaseConnector::currentProgressFile, this, nullptr);
        // Only one file began parsing, so no later file was started after the stop.
        QCOMPARE(parsed, 1);
        db()->clearStopRequest(); // the reads below
        for (int day = -5; day <= 0; ++day)
            QCOMPARE(db()->expectedLogFileSize(dev102, dayKey(day)), 0);
    }

    // A log transfer cut short fails as a transfer, whatever the server answers after it,
    // before its digest is looked at; the next step fetches the whole file.
    void cutLogTransferFails_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::newRow("reset, then 226") << true;
        QTest::newRow("closed early, then 226") << false;
    }

    void cutLogTransferFails()
    {
        QFETCH(bool, reset);
        Settings::instance()->setDownloadRange(0);
        QVERIFY(db()->insertDevice(m_subobject, QStringLiteral("101"), QStringLiteral("a"), -1, -273, -1, 0));
        const QString dev101 = deviceId(QStringLiteral("101"));
        const QString name = "101_" + dayKey(-1);
        const QByteArray log = logFile("10.00 00001 00000\n10.10 00002 00000\n");
        m_server->writeFile("sub/" + name, log);
        // The server sends only the first 20 bytes of this file, then resets the connection or
        // closes it early, and still answers 226.
        m_server->addCutTransfer(name, 20, reset);
        const QStringList listing = enter(QStringLiteral("sub"));
        QCOMPARE(listing.size(), 1);

        m_manager->downloadDeviceData(m_subobject, listing);
        QCOMPARE(m_manager->ftpConnector()->serverResponse(),
                 QStringLiteral("Downloading file failed:\nReceived 20 of %1 bytes").arg(log.size()));
        QCOMPARE(db()->expectedLogFileSize(dev101, dayKey(-1)), 0);
        m_manager->downloadDeviceData(m_subobject, listing);
        // The second pass receives the whole file, so the cut affects only the first transfer.
        QCOMPARE(db()->expectedLogFileSize(dev101, dayKey(-1)), 2 * 18);
    }

    // Downloads that time out skip their file; the fourth ends the directory, and the next
    // directory starts counting afresh. The server answers each download only after its wait
    // has run out, once it was ended, so the session goes on.
    void fourthTimeoutEndsTheDirectory()
    {
        ScriptedFtpServer stalling;
        stalling.setReply("RETR", "426 Transfer aborted.\r\n");
        // Each RETR is answered after 500 ms, long after the connector's 50 ms wait set below, so
        // every download times out.
        stalling.setDelay("RETR", 500);
        QVERIFY(stalling.start());
        useServer(stalling.portText(), QStringLiteral("user"), QStringLiteral("pw"));
        QVERIFY(m_manager->connectFtp());
        m_manager->ftpConnector()->setTimeout(50);
        Settings::instance()->setDownloadRange(0);
        QVERIFY(db()->insertDevice(m_subobject, QStringLiteral("101"), QStringLiteral("a"), -1, -273, -1, 0));

        QStringList listing;
        for (int day = 0; day < 6; ++day)
            listing << QStringLiteral("101_%1\\100").arg(dayKey(-day));
        FtpStates states(m_manager.get());
        m_manager->downloadDeviceData(m_subobject, listing);
        // Four timeouts out of six files: the fourth ends the directory and the last two are not
        // tried.
        QCOMPARE(states.waits(), 4);
        // No state 1 was reported, so no download finished.
        QVERIFY(!states.states.contains(1));

        states.clear();
        m_manager->downloadDeviceData(m_subobject, listing);
        // Four again, so the timeout count starts afresh with each call.
        QCOMPARE(states.waits(), 4);
    }
};

// The test class is declared in this source file, so its moc output is included at the end.
QTEST_MAIN(tst_SyncDevices)
#include "tst_syncdevices.moc"

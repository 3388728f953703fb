/*
 * Tests the sensor operations of the database connector: inserting sensors, reading them back,
 * updating them, notice flags, state locks, selecting sensors by address length, and working with
 * a sensor table named "devices". Each test builds its own EntityTestDb, so no rows carry over
 * from one test to the next. The notice setting is a process-wide singleton, so cleanup resets it
 * after every test. Several tests call cancel() to set the connector's stop request and then check
 * that later calls fail or return empty results; clearStopRequest() turns normal operation back
 * on.
 */
#include <QtTest>

#include "entitytestdb.h"

using DB = DataBaseConnector;

// Each slot works only through the connector (t.db()) and the helpers of EntityTestDb; raw SQL is
// used only to set up states or to read columns the records do not expose.
class tst_Devices : public QObject
{
    Q_OBJECT

    // A subobject under a fresh city chain.
    static QString subobject(EntityTestDb &t, const QString &name = QStringLiteral("Entrance"))
    {
        // The last entry of the chain is the city, so the mall is a main object of that city and
        // the returned subobject is one level below it.
        const QStringList chain = t.addCityChain();
        const QString mall = t.add(DB::MainObject, QStringLiteral("Mall"), chain.last());
        return t.add(DB::Object, name, mall);
    }

private slots:
    void cleanup()
    {
        // QtTest calls cleanup after every test function, so the "notices off" row cannot leave
        // notices disabled for the tests that follow.
        Settings::instance()->setNoticeDevice(true);
    }

    void insertedSensorReadsBack_data()
    {
        QTest::addColumn<bool>("notice");
        QTest::newRow("notices on") << true;
        QTest::newRow("notices off") << false;
    }

    void insertedSensorReadsBack()
    {
        QFETCH(bool, notice);
        EntityTestDb t;
        const QString sub = subobject(t);
        // The setting is changed after the hierarchy is built and before the insert; the new row's
        // notify flag must match it (checked below) whichever way it is set.
        Settings::instance()->setNoticeDevice(notice);
        // The four numbers read back unchanged below as battery code, raw temperature, radio power
        // index and software version.
        QVERIFY(t.db().insertDevice(sub, QStringLiteral("123456789"), QStringLiteral("Door"), 27, -20, 5, 200));
        const QString id = t.db().entityId(DB::Device, QStringLiteral("123456789"), sub);
        QVERIFY(!id.isEmpty());

        const DeviceInfo info = t.db().deviceInfo(id);
        QCOMPARE(info.deviceId(), id);
        QCOMPARE(info.address(), QStringLiteral("123456789"));
        QCOMPARE(info.name(), QStringLiteral("Door"));
        QCOMPARE(info.colorCode(), 2);
        QCOMPARE(info.downloadName(), false);
        QVERIFY(info.status().isEmpty() && info.statusDatabase().isEmpty() && info.statusFTP().isEmpty());
        QCOMPARE(info.isNotify(), notice);
        QCOMPARE(info.batteryCode(), 27);
        QCOMPARE(info.temperatureRaw(), -20);
        QCOMPARE(info.radioPowerIndex(), 5);
        QCOMPARE(int(info.softwareVersion()), 200);
        // The fixed columns that the record does not carry.
        QCOMPARE(t.column(QStringLiteral("SELECT frequence || '/' || sensitivity || '/' || detection_type "
                                         "FROM device WHERE id_device = ?"), { id.toInt() }),
                 QStringList { QStringLiteral("0/400/0") });
    }

    void addressIsUniqueWithinItsSubobject()
    {
        EntityTestDb t;
        const QString sub = subobject(t);
        // Only one main object exists at this point, so the first id from the column is the Mall,
        // and "Yard" becomes a second subobject beside the first one.
        const QString other = t.add(DB::Object, QStringLiteral("Yard"), t.column(QStringLiteral("SELECT id_mainObject FROM mainObject")).value(0));
        const QString id = t.addDevice(sub, QStringLiteral("12"), QStringLiteral("First"));
        // A second sensor with the same address in the same subobject is refused, and the first
        // row keeps its name; the same address is then accepted under the sibling subobject, so
        // uniqueness is per subobject and address.
        QVERIFY(!t.db().insertDevice(sub, QStringLiteral("12"), QStringLiteral("Second"), 1, 1, 1, 1));
        QCOMPARE(t.db().deviceInfo(id).name(), QStringLiteral("First"));
        QVERIFY(t.db().insertDevice(other, QStringLiteral("12"), QStringLiteral("Second"), 1, 1, 1, 1));
        QCOMPARE(t.count(QStringLiteral("device")), 2);
    }

    void updatesChangeOneColumn()
    {
        EntityTestDb t;
        const QString sub = subobject(t);
        const QString id = t.addDevice(sub, QStringLiteral("1234"), QStringLiteral("Cam"));
        const QString untouched = t.addDevice(sub, QStringLiteral("1"), QStringLiteral("Wire"));
        // Sets the download flag on every row, so the test can tell which update clears it.
        QVERIFY(t.exec(QStringLiteral("UPDATE device SET download_name = 1")));

        QVERIFY(t.db().updateDeviceBattery(id, 31));
        QVERIFY(t.db().updateDeviceTemperature(id, -273));
        QVERIFY(t.db().updateDeviceRadioPower(id, 7));
        // The status contains a semicolon, quotes, a percent sign and a newline, and must read
        // back exactly as written.
        QVERIFY(t.db().updateDeviceStatus(id, QStringLiteral("OK; 'fine' 100%\nnext")));
        QVERIFY(t.db().updateDeviceFirmwareVersion(id, 255));
        // None of the value updates above clear the download flag; only the name update does.
        QVERIFY(t.db().deviceInfo(id).downloadName());
        QVERIFY(t.db().updateDeviceName(id, QStringLiteral("Cam")));  // same name still clears the flag

        const DeviceInfo info = t.db().deviceInfo(id);
        QCOMPARE(info.batteryCode(), 31);
        QCOMPARE(info.temperatureRaw(), -273);
        QCOMPARE(info.radioPowerIndex(), 7);
        QCOMPARE(info.status(), QStringLiteral("OK; 'fine' 100%\nnext"));
        QCOMPARE(int(info.softwareVersion()), 255);
        QCOMPARE(info.name(), QStringLiteral("Cam"));
        QCOMPARE(info.downloadName(), false);

        // The second sensor shows none of these updates: its battery code is still 25, its flag is
        // still set and its status is still empty.
        const DeviceInfo other = t.db().deviceInfo(untouched);
        QCOMPARE(other.batteryCode(), 25);
        QCOMPARE(other.name(), QStringLiteral("Wire"));
        QVERIFY(other.downloadName());
        QVERIFY(other.status().isEmpty());

        // An id without a row: the statement runs and nothing changes.
        QVERIFY(t.db().updateDeviceBattery(QStringLiteral("999"), 1));
        // An unknown id still counts as success, so callers cannot use the return value to tell
        // that a row exists.
        QVERIFY(t.db().updateDeviceName(QStringLiteral("999"), QStringLiteral("Ghost")));
        QCOMPARE(t.column(QStringLiteral("SELECT name FROM device WHERE name = 'Ghost'")), QStringList());
    }

    // The reported state in one batch: every column written, the download flag cleared, and an
    // empty name or status stored as empty text (a NULL name would refuse the whole row update).
    void stateIsWrittenInOneBatch()
    {
        EntityTestDb t;
        const QString sub = subobject(t);
        const QString id = t.addDevice(sub, QStringLiteral("123456789"), QStringLiteral("Door"));
        const QString other = t.addDevice(sub, QStringLiteral("1"), QStringLiteral("Wire"));
        QVERIFY(t.exec(QStringLiteral("UPDATE device SET download_name = 1")));

        DeviceInfo state;
        state.setBatteryCode(30);
        state.setRadioPowerIndex(6);
        state.setTemperatureRaw(-5);
        state.setSoftwareVersion(0x21);
        // A default DeviceInfo has a null name and a null status; the quote() check below shows
        // they are stored as '' rather than NULL.
        QVERIFY(state.name().isNull() && state.status().isNull());
        QVERIFY(t.db().updateDeviceState(id, state));

        const DeviceInfo info = t.db().deviceInfo(id);
        QCOMPARE(info.batteryCode(), 30);
        QCOMPARE(info.radioPowerIndex(), 6);
        QCOMPARE(info.temperatureRaw(), -5);
        QCOMPARE(int(info.softwareVersion()), 0x21);
        QCOMPARE(info.downloadName(), false);
        // quote() prints NULL for a NULL column and '' for empty text, so "''/''" proves that both
        // columns hold empty text.
        QCOMPARE(t.column(QStringLiteral("SELECT quote(name) || '/' || quote(status) FROM device WHERE id_device = ?"),
                          { id.toInt() }),
                 QStringList { QStringLiteral("''/''") });
        // The other sensor keeps its row.
        QCOMPARE(t.db().deviceInfo(other).name(), QStringLiteral("Wire"));
        QVERIFY(t.db().deviceInfo(other).downloadName());

        // With the stop request set, the batch update fails and the stored battery code stays 30;
        // the request is cleared before the read-back so that the read itself runs normally.
        t.db().cancel();
        state.setBatteryCode(1);
        QVERIFY(!t.db().updateDeviceState(id, state));
        t.db().clearStopRequest();
        QCOMPARE(t.db().deviceInfo(id).batteryCode(), 30);
    }

    void missingSensorKeepsItsIdInTheRecord()
    {
        EntityTestDb t;
        // An id with no row still gives a record carrying that id, an empty address and name,
        // battery code -1, temperature -273 and notify on.
        const DeviceInfo info = t.db().deviceInfo(QStringLiteral("42"));
        QCOMPARE(info.deviceId(), QStringLiteral("42"));
        QVERIFY(info.address().isEmpty() && info.name().isEmpty());
        QCOMPARE(info.batteryCode(), -1);
        QCOMPARE(info.temperatureRaw(), -273);
        QVERIFY(info.isNotify());

        t.db().cancel();
        // Even with the stop request set, the returned record still carries the id that was asked
        // for.
        QCOMPARE(t.db().deviceInfo(QStringLiteral("7")).deviceId(), QStringLiteral("7"));
    }

    void notifyFlagForAllOrOne()
    {
        EntityTestDb t;
        const QString sub = subobject(t);
        const QStringList ids { t.addDevice(sub, QStringLiteral("1")), t.addDevice(sub, QStringLiteral("2")),
                                t.addDevice(sub, QStringLiteral("3")) };
        // An empty id switches monitoring for every sensor at once.
        QVERIFY(t.db().setDeviceMonitoring(false, QString()));
        for (const QString &id : ids)
            QVERIFY(!t.db().deviceInfo(id).isNotify());
        QVERIFY(t.db().setDeviceMonitoring(true, ids[1]));
        QCOMPARE(t.column(QStringLiteral("SELECT id_device FROM device WHERE monitoring = 1")),
                 QStringList { ids[1] });
        // Switching one record read back from a missing row touches no other sensor.
        QVERIFY(t.db().setDeviceMonitoring(true, t.db().deviceInfo(QStringLiteral("999")).deviceId()));
        QCOMPARE(t.column(QStringLiteral("SELECT id_device FROM device WHERE monitoring = 1")),
                 QStringList { ids[1] });
    }

    void locksAreRowsOfTheLockTable()
    {
        EntityTestDb t;
        const QString id = t.addDevice(subobject(t), QStringLiteral("1"));
        QVERIFY(!t.db().isDeviceLocked(id));
        // Unlocking a sensor that has no lock still succeeds. Locking twice leaves a single lock
        // row, and unlocking removes that row.
        QVERIFY(t.db().setDeviceStateLock(id, false));  // not locked: still fine
        QVERIFY(t.db().setDeviceStateLock(id, true));
        QVERIFY(t.db().setDeviceStateLock(id, true));
        QCOMPARE(t.count(QStringLiteral("deviceStateLock")), 1);
        QVERIFY(t.db().isDeviceLocked(id));
        QVERIFY(t.db().setDeviceStateLock(id, false));
        QVERIFY(!t.db().isDeviceLocked(id));
        QCOMPARE(t.count(QStringLiteral("deviceStateLock")), 0);

        // The lock row exists, yet once the stop request is set isDeviceLocked reports false and
        // both the unlock and the insert fail.
        t.db().setDeviceStateLock(id, true);
        t.db().cancel();
        QVERIFY(!t.db().isDeviceLocked(id));
        QVERIFY(!t.db().setDeviceStateLock(id, false));
        QVERIFY(!t.db().insertDevice(id, QStringLiteral("5"), QStringLiteral("x"), 1, 1, 1, 1));
    }

    void kindsByAddressLength_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("addresses");
        // Eight addresses of lengths 0, 1, 3, 4, 5, 8, 9 and 10 are inserted. Kind 1 matches
        // lengths 0, 1 and 3, kind 2 matches 9 and kind 3 matches 4. Lengths 5, 8 and 10 belong to
        // no kind, and kinds 0 and 4 match nothing.
        QTest::newRow("wired") << 1 << QStringList { QString(), QStringLiteral("1"), QStringLiteral("123") };
        QTest::newRow("wireless") << 2 << QStringList { QStringLiteral("123456789") };
        QTest::newRow("video") << 3 << QStringList { QStringLiteral("1234") };
        QTest::newRow("kind 0") << 0 << QStringList();
        QTest::newRow("kind 4") << 4 << QStringList();
    }

    void kindsByAddressLength()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, addresses);
        EntityTestDb t;
        const QString sub = subobject(t);
        // Maps each address to its sensor id, so the data rows can name sensors by address.
        QMap<QString, QString> idOf;
        for (const QString &address : { QString(), QStringLiteral("1"), QStringLiteral("123"), QStringLiteral("1234"),
                                        QStringLiteral("12345"), QStringLiteral("12345678"),
                                        QStringLiteral("123456789"), QStringLiteral("1234567890") })
            idOf.insert(address, t.addDevice(sub, address));
        QStringList expected;
        for (const QString &address : addresses)
            expected << idOf.value(address);
        // Both sides are sorted because the query does not fix the order of its results.
        QCOMPARE(EntityTestDb::sorted(t.db().deviceIdsByAddressLength(kind)), EntityTestDb::sorted(expected));
    }

    // A database of an older layout whose sensor table is called "devices".
    void pluralDeviceTableIsUsedEverywhere()
    {
        // The extra statement creates the sensor table as "devices" before the fixture builds its
        // schema, and the connector detects this name.
        EntityTestDb t({ QStringLiteral("CREATE TABLE devices (id_device INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                        "id_object INTEGER NOT NULL, address VARCHAR(20) NOT NULL, "
                                        "name VARCHAR(20) NOT NULL, UNIQUE (id_object, address))") });
        QCOMPARE(t.db().deviceTableName(), QStringLiteral("devices"));
        const QString sub = subobject(t);
        const QString id = t.addDevice(sub, QStringLiteral("1234"), QStringLiteral("Cam"));
        QVERIFY(!id.isEmpty());
        QVERIFY(t.db().updateDeviceStatus(id, QStringLiteral("ready")));
        QCOMPARE(t.db().deviceInfo(id).status(), QStringLiteral("ready"));
        QCOMPARE(t.db().devices(sub).value(0).address(), QStringLiteral("1234"));
        // The chain holds a single organization, so the first id of that column is the one above
        // the new sensor.
        QCOMPARE(t.db().deviceIds(DB::Organization, t.column(QStringLiteral("SELECT id_organization FROM organization")).value(0)),
                 QStringList { id });
        QCOMPARE(t.db().devicePath(id).subobject, QStringLiteral("Entrance"));
        // The four-character address "1234" is kind 3, the same as the four-character address in
        // the kindsByAddressLength data.
        QCOMPARE(t.db().deviceIdsByAddressLength(3), QStringList { id });
        // "Cam" is the only sensor name and has three characters.
        QCOMPARE(t.db().maxNameLength(DB::Device), 3);
        QVERIFY(t.db().deleteEntity(DB::Device, id));
        // The delete must reach the "devices" table, which is left with no rows.
        QCOMPARE(t.count(QStringLiteral("devices")), 0);
    }
};

QTEST_GUILESS_MAIN(tst_Devices)
#include "tst_devices.moc"

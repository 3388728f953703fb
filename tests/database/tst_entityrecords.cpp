/*
 * Qt Test cases for DataBaseConnector's entity records, each run against a fresh EntityTestDb so
 * no rows carry over from one slot to the next. The helpers add, addCityChain and addDevice return
 * the new row's id, and later calls pass that id as the parent, building the chain Organization,
 * Country, Region, City, MainObject, Object, Device. The slots check how insertEntity accepts or
 * refuses each level, how entityId finds a row by name or address under its parent, and that text
 * values round-trip unchanged. They also check that deleteEntity removes everything below a row,
 * that maxNameLength counts characters, and that devicePath returns a sensor's path.
 */
#include <QtTest>

#include "entitytestdb.h"

using DB = DataBaseConnector;

class tst_EntityRecords : public QObject
{
    Q_OBJECT

private slots:
    // Each row inserts under a parent that exists where one is wanted.
    void insertChecksTheArgumentsOfEachLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("withParent");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");

        // An organization is accepted only without a parent, and any address given for it is
        // dropped rather than refused.
        QTest::newRow("organization") << int(DB::Organization) << false << QString() << true;
        QTest::newRow("organization with parent") << int(DB::Organization) << true << QString() << false;
        QTest::newRow("organization ignores address") << int(DB::Organization) << false << QStringLiteral("12") << true;
        // Every level from Country to Object needs a parent and refuses an address.
        for (int level = DB::Country; level <= DB::Object; ++level) {
            const QByteArray name = QByteArray::number(level);
            QTest::newRow(("level " + name).constData()) << level << true << QString() << true;
            QTest::newRow(("level " + name + " without parent").constData()) << level << false << QString() << false;
            QTest::newRow(("level " + name + " with address").constData()) << level << true << QStringLiteral("12") << false;
        }
        // A device is refused through insertEntity even under a parent; devices are added with
        // addDevice.
        QTest::newRow("sensor") << int(DB::Device) << true << QString() << false;
        QTest::newRow("level 7") << 7 << true << QString() << false;
        QTest::newRow("level -1") << -1 << false << QString() << false;
    }

    void insertChecksTheArgumentsOfEachLevel()
    {
        QFETCH(int, level);
        QFETCH(bool, withParent);
        QFETCH(QString, address);
        QFETCH(bool, accepted);

        EntityTestDb t;
        // A parent of the level above (the city chain plus an object and a subobject).
        QStringList chain = t.addCityChain();
        // With the four ids of the city chain, the list holds six entries, one for each level from
        // Organization to Object.
        chain << t.add(DB::MainObject, QStringLiteral("Mall"), chain.last());
        chain << t.add(DB::Object, QStringLiteral("Entrance"), chain.last());
        // Index level - 1 gives the parent one level up, and qBound keeps it inside the list:
        // level 7 asks for index 6 and gets 5, the Entrance subobject.
        const QString parent = withParent ? chain.value(qBound(0, level - 1, chain.size() - 1)) : QString();
        const auto type = DB::EntityType(level);
        const int before = DB::isValidEntityType(level) ? t.count(t.db().levelTable(type)) : 0;

        QCOMPARE(t.db().insertEntity(type, QStringLiteral("New"), parent, address), accepted);
        if (DB::isValidEntityType(level))
            QCOMPARE(t.count(t.db().levelTable(type)), before + (accepted ? 1 : 0));
        if (accepted)
            QVERIFY(!t.db().entityId(type, QStringLiteral("New"), parent).isEmpty());
    }

    void namesAreUniqueUnderTheirParent()
    {
        EntityTestDb t;
        const QString org = t.add(DB::Organization, QStringLiteral("Org"));
        // A second organization with the same name is refused.
        QVERIFY(!t.db().insertEntity(DB::Organization, QStringLiteral("Org"), QString(), QString()));
        QCOMPARE(t.count(QStringLiteral("organization")), 1);
        // Organizations are looked up without their parent argument, so the unknown parent "77"
        // still finds Org.
        QCOMPARE(t.db().entityId(DB::Organization, QStringLiteral("Org"), QStringLiteral("77")), org);

        const QString other = t.add(DB::Organization, QStringLiteral("Other"));
        // One name may be used once under each parent: "Land" exists under both organizations with
        // different ids.
        const QString first = t.add(DB::Country, QStringLiteral("Land"), org);
        const QString second = t.add(DB::Country, QStringLiteral("Land"), other);
        QVERIFY(!first.isEmpty() && !second.isEmpty() && first != second);
        QVERIFY(!t.db().insertEntity(DB::Country, QStringLiteral("Land"), org, QString()));
        QCOMPARE(t.db().entityId(DB::Country, QStringLiteral("Land"), other), second);
        // Names are matched case-sensitively.
        QCOMPARE(t.db().entityId(DB::Country, QStringLiteral("land"), org), QString());
        QCOMPARE(t.db().entityId(DB::Country, QStringLiteral("Nowhere"), org), QString());
        // An out-of-range level finds nothing.
        QCOMPARE(t.db().entityId(DB::EntityType(7), QStringLiteral("Land"), org), QString());
    }

    void sensorsAreFoundByAddressWithinTheirSubobject()
    {
        EntityTestDb t;
        const QStringList chain = t.addCityChain();
        const QString mall = t.add(DB::MainObject, QStringLiteral("Mall"), chain.last());
        const QString a = t.add(DB::Object, QStringLiteral("A"), mall);
        const QString b = t.add(DB::Object, QStringLiteral("B"), mall);
        // One address under two subobjects gives two separate sensors.
        const QString inA = t.addDevice(a, QStringLiteral("123456789"));
        const QString inB = t.addDevice(b, QStringLiteral("123456789"));
        QVERIFY(!inA.isEmpty() && !inB.isEmpty() && inA != inB);
        QCOMPARE(t.db().entityId(DB::Device, QStringLiteral("123456789"), b), inB);
        // The address must match whole: a prefix of it finds nothing.
        QCOMPARE(t.db().entityId(DB::Device, QStringLiteral("12345678"), a), QString());
    }

    // Every value is bound: texts that mean something in SQL or in a CSV line stay as they are.
    void namesRoundTripUnchanged_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("apostrophe") << QStringLiteral("O'Brien's");
        QTest::newRow("double quote") << QStringLiteral("\"Big\" shop");
        QTest::newRow("statement end") << QStringLiteral("a; DROP TABLE organization; --");
        QTest::newRow("percent and underscore") << QStringLiteral("100% _x_");
        QTest::newRow("line ends") << QStringLiteral("first\nsecond\r\nthird");
        QTest::newRow("cyrillic") << QStringLiteral("Торговый центр «Юг»");
        // An empty name must reach the NOT NULL column as an empty text, not as NULL.
        QTest::newRow("empty") << QString();
    }

    void namesRoundTripUnchanged()
    {
        QFETCH(QString, name);
        EntityTestDb t;
        const QString org = t.add(DB::Organization, name);
        QVERIFY(!org.isEmpty());
        const QString country = t.add(DB::Country, name, org);
        QVERIFY(!country.isEmpty());
        // The name read back must equal the stored one character for character.
        QCOMPARE(t.db().organizations().value(0).name(), name);
        QCOMPARE(t.db().countries(org).value(0).name(), name);
        QCOMPARE(t.db().entityId(DB::Organization, QStringLiteral("100% _y_"), QString()), QString());
        // The statement-end text stayed a value: exactly one organization row exists.
        QCOMPARE(t.count(QStringLiteral("organization")), 1);
    }

    void deleteRemovesEverythingBelow()
    {
        EntityTestDb t;
        const QStringList chain = t.addCityChain();
        const QString mall = t.add(DB::MainObject, QStringLiteral("Mall"), chain.last());
        const QString sub = t.add(DB::Object, QStringLiteral("Entrance"), mall);
        const QString sensor = t.addDevice(sub, QStringLiteral("1"));
        QVERIFY(t.db().setDeviceStateLock(sensor, true));
        const QStringList keep = t.addCityChain(QStringLiteral("Kept"));

        // A missing id or a level outside the hierarchy changes nothing.
        QVERIFY(t.db().deleteEntity(DB::Organization, QStringLiteral("999")));
        // An out-of-range level is refused, and the count on the next line shows nothing was
        // removed.
        QVERIFY(!t.db().deleteEntity(DB::EntityType(7), chain[0]));
        QCOMPARE(t.count(QStringLiteral("device")), 1);

        QVERIFY(t.db().deleteEntity(DB::Device, sensor));
        QCOMPARE(t.count(QStringLiteral("device")), 0);
        QCOMPARE(t.count(QStringLiteral("deviceStateLock")), 0);
        // Deleting a device leaves its subobject in place.
        QCOMPARE(t.count(QStringLiteral("object")), 1);

        // A fresh device gives the organization delete something to remove at the deepest level.
        t.addDevice(sub, QStringLiteral("2"));
        // The delete reaches every level below the organization, while the second chain added
        // under "Kept" stays.
        QVERIFY(t.db().deleteEntity(DB::Organization, chain[0]));
        for (const char *table : { "country", "region", "city" })
            QCOMPARE(t.count(QLatin1String(table)), 1);  // the kept chain
        for (const char *table : { "mainObject", "object", "device" })
            QCOMPARE(t.count(QLatin1String(table)), 0);
        QCOMPARE(t.db().organizations().size(), 1);
        QCOMPARE(t.db().organizations().first().id(), keep[0]);
    }

    void maxNameLengthCountsCharacters()
    {
        EntityTestDb t;
        // A level with no rows gives 0.
        QCOMPARE(t.db().maxNameLength(DB::City), 0);
        const QStringList chain = t.addCityChain();
        t.add(DB::City, QStringLiteral("Екатеринбург"), chain[2]);  // 12 letters, 24 bytes
        QCOMPARE(t.db().maxNameLength(DB::City), 12);
        const QString mall = t.add(DB::MainObject, QStringLiteral("M"), chain.last());
        const QString sub = t.add(DB::Object, QStringLiteral("S"), mall);
        t.addDevice(sub, QStringLiteral("1"), QStringLiteral("Main door"));
        // Devices are measured by name: "Main door" has 9 characters, while its address "1" has 1.
        QCOMPARE(t.db().maxNameLength(DB::Device), 9);
        // Levels outside the enum give 0 instead of failing.
        QCOMPARE(t.db().maxNameLength(DB::EntityType(7)), 0);
        QCOMPARE(t.db().maxNameLength(DB::EntityType(-1)), 0);
    }

    void devicePathNamesTheWholeChain()
    {
        EntityTestDb t;
        const QStringList chain = t.addCityChain();
        const QString mall = t.add(DB::MainObject, QStringLiteral("Mall"), chain.last());
        const QString sub = t.add(DB::Object, QStringLiteral("Entrance"), mall);
        const QString sensor = t.addDevice(sub, QStringLiteral("1"));

        DeviceLocation expected;
        expected.organization = QStringLiteral("Org");
        expected.country = QStringLiteral("Country");
        expected.region = QStringLiteral("Region");
        expected.city = QStringLiteral("City");
        expected.object = QStringLiteral("Mall");
        expected.subobject = QStringLiteral("Entrance");
        // The device field holds the id that was asked for, not a name.
        expected.device = sensor;
        QCOMPARE(t.db().devicePath(sensor), expected);

        // Empty, unknown and non-numeric ids give a location with only the device field set.
        for (const QString &id : { QString(), QStringLiteral("999"), QStringLiteral("x") }) {
            DeviceLocation none;
            none.device = id;
            QCOMPARE(t.db().devicePath(id), none);
        }

        // A missing link on the way up leaves the names empty.
        QVERIFY(t.exec(QStringLiteral("UPDATE city SET id_region = 999")));
        DeviceLocation broken;
        broken.device = sensor;
        // Names that still resolve, such as the city, object and subobject, are empty too: the
        // path is returned whole or not at all.
        QCOMPARE(t.db().devicePath(sensor), broken);
    }
};

QTEST_GUILESS_MAIN(tst_EntityRecords)
#include "tst_entityrecords.moc"

/*
 * Tests the list queries of the database connector at each level of the hierarchy (organization,
 * country, region, city, main object, subobject, sensor) and the sensor ids collected below each
 * level. Every test calls build() on a fresh EntityTestDb; it returns the ids of a city whose
 * Entrance subobject holds one locked sensor, and adds a second chain whose only sensor is also
 * locked. The checks show that the counted flag on main objects, subobjects and sensors, and the
 * locked-sensor checks, follow the lock rows. deviceIds leaves out locked sensors unless the
 * locked sensor itself is asked for. After cancel(), every query returns an empty or false result.
 */
#include <QtTest>

#include "entitytestdb.h"

using DB = DataBaseConnector;

namespace {

// Name -> counted flag of a list.
QMap<QString, bool> countedByName(const QList<EntityInfo> &list)
{
    // Later entries with the same name overwrite earlier ones, so a list with repeated names is
    // compared by its last entry only.
    QMap<QString, bool> out;
    for (const EntityInfo &info : list)
        out.insert(info.name(), info.isCounted());
    return out;
}

} // namespace

// One city with two objects:
//   Mall / Entrance : sensors "1" (locked) and "2"
//   Mall / Yard     : sensor "3"
//   Shop / Hall     : sensor "4"
// and a second city whose only sensor is locked, to show that marks do not leak across.
class tst_EntityLists : public QObject
{
    Q_OBJECT

    struct City
    {
        QStringList chain;  // organization, country, region, city
        QString mall, shop, entrance, yard, hall;
        QString locked, sensor2, sensor3, sensor4;
    };

    // Built again in each test, so locking or unlocking in one test never affects another.
    City build(EntityTestDb &t)
    {
        City c;
        c.chain = t.addCityChain();
        c.mall = t.add(DB::MainObject, QStringLiteral("Mall"), c.chain.last());
        c.shop = t.add(DB::MainObject, QStringLiteral("Shop"), c.chain.last());
        c.entrance = t.add(DB::Object, QStringLiteral("Entrance"), c.mall);
        c.yard = t.add(DB::Object, QStringLiteral("Yard"), c.mall);
        c.hall = t.add(DB::Object, QStringLiteral("Hall"), c.shop);
        c.locked = t.addDevice(c.entrance, QStringLiteral("1"), QStringLiteral("Door A"));
        c.sensor2 = t.addDevice(c.entrance, QStringLiteral("2"), QStringLiteral("Door B"));
        c.sensor3 = t.addDevice(c.yard, QStringLiteral("3"));
        c.sensor4 = t.addDevice(c.hall, QStringLiteral("4"));
        // The lock is set only after all four sensors exist, so every sensor is present in the
        // table when the lock is applied.
        t.db().setDeviceStateLock(c.locked, true);

        // The second chain brings a second organization (the organization list below has two
        // entries) with its own locked sensor.
        const QStringList other = t.addCityChain(QStringLiteral("2"));
        const QString otherMall = t.add(DB::MainObject, QStringLiteral("Mall"), other.last());
        const QString otherSub = t.add(DB::Object, QStringLiteral("Entrance"), otherMall);
        t.db().setDeviceStateLock(t.addDevice(otherSub, QStringLiteral("1")), true);
        return c;
    }

private slots:
    void countedFlagsFollowTheLockOnEveryLevel()
    {
        EntityTestDb t;
        const City c = build(t);

        // Both organizations contain a locked sensor, yet every entry down to city level is
        // counted; the lock marks show only from main objects downward.
        for (const QList<EntityInfo> &upper : { t.db().organizations(), t.db().countries(c.chain[0]),
                                                t.db().regions(c.chain[1]), t.db().cities(c.chain[2]) }) {
            QVERIFY(!upper.isEmpty());
            for (const EntityInfo &info : upper)
                QVERIFY2(info.isCounted(), qPrintable(info.name()));
        }

        const QMap<QString, bool> expectedObjects { { QStringLiteral("Mall"), false }, { QStringLiteral("Shop"), true } };
        const QMap<QString, bool> expectedSubobjects { { QStringLiteral("Entrance"), false }, { QStringLiteral("Yard"), true } };
        const QMap<QString, bool> expectedSensors { { QStringLiteral("Door A"), false }, { QStringLiteral("Door B"), true } };
        // Mall is not counted because its Entrance holds the locked sensor, while Shop is. In the
        // same way Entrance is not counted and Yard is.
        QCOMPARE(countedByName(t.db().mainObjects(c.chain[3])), expectedObjects);
        QCOMPARE(countedByName(t.db().objects(c.mall)), expectedSubobjects);
        QCOMPARE(countedByName(t.db().devices(c.entrance)), expectedSensors);
        // Hall, the only subobject of Shop, contains no locked sensor and is counted.
        QVERIFY(t.db().objects(c.shop).first().isCounted());

        QVERIFY(t.db().hasLockedDevice(c.entrance));
        QVERIFY(!t.db().hasLockedDevice(c.yard));
        QVERIFY(!t.db().hasLockedDevice(c.hall));
        QVERIFY(t.db().mainObjectHasLockedDevice(c.mall));
        QVERIFY(!t.db().mainObjectHasLockedDevice(c.shop));
        // An id with no row reports no locked sensor instead of failing.
        QVERIFY(!t.db().hasLockedDevice(QStringLiteral("999")));

        // Unlocking makes everything counted on the next call.
        QVERIFY(t.db().setDeviceStateLock(c.locked, false));
        for (const QList<EntityInfo> &list : { t.db().mainObjects(c.chain[3]), t.db().objects(c.mall),
                                               t.db().devices(c.entrance) }) {
            for (const EntityInfo &info : list)
                QVERIFY2(info.isCounted(), qPrintable(info.name()));
        }
        QVERIFY(!t.db().hasLockedDevice(c.entrance));
        QVERIFY(!t.db().mainObjectHasLockedDevice(c.mall));
    }

    void listEntriesCarryIdsAddressesAndColours()
    {
        EntityTestDb t;
        const City c = build(t);
        // Colours come from separate tables keyed by id; sensors and main objects without a colour
        // row report an empty colour.
        QVERIFY(t.exec(QStringLiteral("INSERT INTO deviceColor (id_device, color) VALUES (?, ?)"),
                       { c.sensor2.toInt(), QStringLiteral("#12ab34") }));
        QVERIFY(t.exec(QStringLiteral("INSERT INTO mainObjectColor (id_mainObject, color) VALUES (?, ?)"),
                       { c.shop.toInt(), QStringLiteral("#ff0000") }));

        const QList<EntityInfo> sensors = t.db().devices(c.entrance);
        QCOMPARE(sensors.size(), 2);
        for (const EntityInfo &info : sensors) {
            const bool isSecond = info.id() == c.sensor2;
            QVERIFY(isSecond || info.id() == c.locked);
            QCOMPARE(info.address(), isSecond ? QStringLiteral("2") : QStringLiteral("1"));
            QCOMPARE(info.color(), isSecond ? QStringLiteral("#12ab34") : QString());
            QVERIFY(info.isEnabled());
            QCOMPARE(info.inCheck() + info.outCheck() + info.averageCheck(), 0);
        }

        for (const EntityInfo &info : t.db().mainObjects(c.chain[3])) {
            QCOMPARE(info.id(), info.name() == QLatin1String("Shop") ? c.shop : c.mall);
            QCOMPARE(info.color(), info.name() == QLatin1String("Shop") ? QStringLiteral("#ff0000") : QString());
            QVERIFY(info.address().isEmpty());
        }

        // The organization list takes no parent.
        QCOMPARE(t.db().entities(DB::Organization, c.chain[0]).size(), 2);
        // A parent id with no row gives an empty list.
        QCOMPARE(t.db().entities(DB::Country, QStringLiteral("999")).size(), 0);
    }

    void deviceIdsLeaveLockedSensorsOut_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("entity");  // index into the ids below
        QTest::addColumn<QStringList>("expected");  // names of City members

        // The second city's locked sensor is under its own organization, so it never appears in
        // these lists.
        const QStringList cityWide { QStringLiteral("sensor2"), QStringLiteral("sensor3"), QStringLiteral("sensor4") };
        QTest::newRow("organization") << int(DB::Organization) << 0 << cityWide;
        QTest::newRow("country") << int(DB::Country) << 1 << cityWide;
        QTest::newRow("region") << int(DB::Region) << 2 << cityWide;
        QTest::newRow("city") << int(DB::City) << 3 << cityWide;
        QTest::newRow("object") << int(DB::MainObject) << 4
                                << QStringList { QStringLiteral("sensor2"), QStringLiteral("sensor3") };
        QTest::newRow("subobject") << int(DB::Object) << 5 << QStringList { QStringLiteral("sensor2") };
        // Asking for the locked sensor by its own id returns it even while it is locked.
        QTest::newRow("locked sensor asked directly") << int(DB::Device) << 6 << QStringList { QStringLiteral("locked") };
    }

    void deviceIdsLeaveLockedSensorsOut()
    {
        QFETCH(int, level);
        QFETCH(int, entity);
        QFETCH(QStringList, expected);

        EntityTestDb t;
        const City c = build(t);
        // Indices 0 to 3 are the chain (organization through city), 4 is Mall, 5 is Entrance and 6
        // is the locked sensor. For example, row "object" asks at index 4 and expects sensor2 and
        // sensor3.
        const QStringList entities = c.chain + QStringList { c.mall, c.entrance, c.locked };
        const QMap<QString, QString> sensors { { QStringLiteral("locked"), c.locked },
                                               { QStringLiteral("sensor2"), c.sensor2 },
                                               { QStringLiteral("sensor3"), c.sensor3 },
                                               { QStringLiteral("sensor4"), c.sensor4 } };
        QStringList expectedIds;
        for (const QString &name : expected)
            expectedIds << sensors.value(name);

        const QStringList ids = t.db().deviceIds(DB::EntityType(level), entities.at(entity));
        QCOMPARE(EntityTestDb::sorted(ids), EntityTestDb::sorted(expectedIds));

        // Unlocked, the sensor counts again below every level.
        t.db().setDeviceStateLock(c.locked, false);
        const QStringList after = t.db().deviceIds(DB::EntityType(level), entities.at(entity));
        // The test assumes every hierarchy level compares at or below DB::Object and only the
        // sensor level above it. At those levels the unlocked sensor joins the result; asking for
        // the sensor itself still gives just that sensor.
        if (level <= DB::Object)
            QCOMPARE(EntityTestDb::sorted(after), EntityTestDb::sorted(expectedIds << c.locked));
        else
            QCOMPARE(after, QStringList { c.locked });
    }

    void deviceIdsOfEmptyOrMissingEntities()
    {
        EntityTestDb t;
        const City c = build(t);
        const QString empty = t.add(DB::Object, QStringLiteral("Empty"), c.shop);
        QVERIFY(t.db().deviceIds(DB::Object, empty).isEmpty());
        QVERIFY(t.db().deviceIds(DB::City, QStringLiteral("999")).isEmpty());
        // A non-numeric id gives an empty list rather than an error.
        QVERIFY(t.db().deviceIds(DB::Object, QStringLiteral("not a number")).isEmpty());
        // A lock row counts for the sum whatever its value, while the marks read the value.
        QVERIFY(t.exec(QStringLiteral("INSERT INTO deviceStateLock (id_device, stateLock) VALUES (?, 0)"),
                       { c.sensor3.toInt() }));
        // Sensor3 is under Mall through Yard. Its lock row holds 0, yet that row alone takes it
        // out of the ids, while hasLockedDevice still reads Yard as unlocked.
        QVERIFY(!t.db().deviceIds(DB::MainObject, c.mall).contains(c.sensor3));
        QVERIFY(!t.db().hasLockedDevice(c.yard));
    }

    void levelsOutsideTheHierarchyGiveNothing_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("7") << 7;
        QTest::newRow("-1") << -1;
    }

    void levelsOutsideTheHierarchyGiveNothing()
    {
        QFETCH(int, level);
        EntityTestDb t;
        build(t);
        // Levels 7 and -1 are outside the hierarchy, and both the entity list and the sensor ids
        // come back empty.
        QVERIFY(t.db().entities(DB::EntityType(level), QStringLiteral("1")).isEmpty());
        QVERIFY(t.db().deviceIds(DB::EntityType(level), QStringLiteral("1")).isEmpty());
    }

    void stopFlagEmptiesEveryList()
    {
        EntityTestDb t;
        const City c = build(t);
        // The stop request is never cleared here; the fixture ends with the test, so no later test
        // is affected.
        t.db().cancel();
        QVERIFY(t.db().organizations().isEmpty());
        QVERIFY(t.db().cities(c.chain[2]).isEmpty());
        QVERIFY(t.db().mainObjects(c.chain[3]).isEmpty());
        QVERIFY(t.db().objects(c.mall).isEmpty());
        QVERIFY(t.db().devices(c.entrance).isEmpty());
        QVERIFY(!t.db().hasLockedDevice(c.entrance));
        QVERIFY(!t.db().mainObjectHasLockedDevice(c.mall));
        QVERIFY(t.db().deviceIds(DB::City, c.chain[3]).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_EntityLists)
#include "tst_entitylists.moc"

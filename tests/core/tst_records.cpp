/*
 * Exercises the value records EntityInfo, CounterSeries, CorrectionEmployeeData and DeviceInfo:
 * their defaults, that a copy can be changed without touching the original, and the conversions
 * DeviceInfo makes between stored codes and readings. The data-driven pairs feed a code or a
 * reading into a fresh DeviceInfo and compare what comes out in both directions. The last test
 * sends an EntityInfo and a list of DeviceInfo through queued signals from a worker thread, after
 * registerCoreMetaTypes has run.
 */
#include <QtTest>

#include "correctionemployeedata.h"
#include "counterseries.h"
#include "deviceinfo.h"
#include "entityinfo.h"
#include "metatypes.h"

class tst_Records : public QObject
{
    Q_OBJECT

private slots:
    void entityInfo();
    void counterSeries();
    void correctionEmployeeData();
    void deviceDefaults();
    void battery_data();
    void battery();
    void setBatteryPercent_data();
    void setBatteryPercent();
    void temperature_data();
    void temperature();
    void radioPower_data();
    void radioPower();
    void softwareVersionText_data();
    void softwareVersionText();
    void nineCharAddress_data();
    void nineCharAddress();
    void deviceCopiesAreIndependent();
    void queuedSignalCarriesRecords();
};

void tst_Records::entityInfo()
{
    // A new entity is counted and enabled, with zero checks and empty texts.
    EntityInfo entity;
    QVERIFY(entity.isCounted());
    QVERIFY(entity.isEnabled());
    QCOMPARE(entity.inCheck(), 0);
    QCOMPARE(entity.outCheck(), 0);
    QCOMPARE(entity.averageCheck(), 0);
    QVERIFY(entity.id().isEmpty() && entity.name().isEmpty() && entity.color().isEmpty()
            && entity.address().isEmpty());

    entity.setId(QStringLiteral("7"));
    entity.setName(QStringLiteral("Вход 1"));
    entity.setColor(QStringLiteral("#a0b1c2"));
    entity.setCounted(false);
    entity.setInCheck(1);
    // Changing the copy below must leave every field of the original as set above, while fields
    // the copy does not touch carry over.
    EntityInfo copy = entity;
    copy.setName(QStringLiteral("other"));
    copy.setCounted(true);
    copy.setInCheck(0);
    QCOMPARE(entity.name(), QStringLiteral("Вход 1"));
    QVERIFY(!entity.isCounted());
    QCOMPARE(entity.inCheck(), 1);
    QCOMPARE(copy.id(), QStringLiteral("7"));
    QCOMPARE(copy.color(), QStringLiteral("#a0b1c2"));
}

void tst_Records::counterSeries()
{
    CounterSeries series;
    QVERIFY(series.periods().isEmpty());
    QVERIFY(series.values().isEmpty());

    series.setPeriods({3, 4, 5});
    series.setValues({10, 0, 7});
    // Replacing the copy's values leaves the original's three values and shares the periods.
    CounterSeries copy = series;
    copy.setValues({1});
    QCOMPARE(series.values(), QVector<double>({10, 0, 7}));
    QCOMPARE(copy.periods(), QVector<double>({3, 4, 5}));
    // A returned vector is a copy: changing it leaves the series alone.
    QVector<double> values = series.values();
    values[0] = 99;
    QCOMPARE(series.values().first(), 10.0);
}

void tst_Records::correctionEmployeeData()
{
    CorrectionEmployeeData correction;
    QVERIFY(correction.date().isNull());
    QCOMPARE(correction.count(), 0.0);
    QVERIFY(!correction.usePercent());
    QVERIFY(correction.idCorrection().isEmpty() && correction.idMainObject().isEmpty());

    correction.setIdMainObject(QStringLiteral("4"));
    correction.setCount(12.5);
    correction.setDate(QDate(2023, 1, 31));
    correction.setUsePercent(true);
    // The copy gets its own count and date; id and percent flag come from the original.
    CorrectionEmployeeData copy = correction;
    copy.setCount(1);
    copy.setDate(QDate(2020, 1, 1));
    QCOMPARE(correction.count(), 12.5);
    QCOMPARE(correction.date(), QDate(2023, 1, 31));
    QCOMPARE(copy.idMainObject(), QStringLiteral("4"));
    QVERIFY(copy.usePercent());
}

void tst_Records::deviceDefaults()
{
    const DeviceInfo device;
    QVERIFY(device.address().isEmpty() && device.name().isEmpty() && device.status().isEmpty()
            && device.monitoringMessage().isEmpty() && device.deviceId().isEmpty());
    // An unset path equals a default DeviceLocation.
    QCOMPARE(device.path(), DeviceLocation());
    QCOMPARE(device.colorCode(), 0);
    // -1 marks an unread radio power index and battery code.
    QCOMPARE(device.radioPowerIndex(), -1);
    QCOMPARE(device.batteryCode(), -1);
    QCOMPARE(device.temperatureRaw(), -273);
    QCOMPARE(device.softwareVersion(), quint8(0));
    QVERIFY(device.isOk() && device.isActive() && device.isNotify());
    QVERIFY(!device.downloadName());
    // What a record without readings converts to.
    QVERIFY(qFuzzyCompare(device.batteryVoltage(), 1.65));
    // By the battery rows' formula, code -1 gives 1.7 - 0.05 = 1.65 V, and the percent is floored
    // at 0.
    QCOMPARE(device.batteryPercent(), 0.0);
    // By the temperature rows' formula, raw -273 gives 64 - 136.5 = -72.5.
    QCOMPARE(device.temperature(), -72.5);
    QCOMPARE(device.radioPower(), -1);
    QCOMPARE(device.softwareVersionText(), QString());
}

void tst_Records::battery_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("volts");
    QTest::addColumn<double>("percent");
    // The rows fit volts = 1.7 + 0.05 × code and percent = (code - 19) / 12 × 100, floored at 0
    // but not capped: code 25 gives 2.95 V and 6/12 = 50 %, code 40 gives 3.7 V and 21/12 = 175 %.
    QTest::newRow("0") << 0 << 1.7 << 0.0;
    QTest::newRow("18 below the floor") << 18 << 2.6 << 0.0;
    QTest::newRow("19 empty") << 19 << 2.65 << 0.0;
    QTest::newRow("25 half") << 25 << 2.95 << 50.0;
    QTest::newRow("31 full") << 31 << 3.25 << 100.0;
    QTest::newRow("40 over full") << 40 << 3.7 << 175.0;
}

void tst_Records::battery()
{
    QFETCH(int, code);
    QFETCH(double, volts);
    QFETCH(double, percent);
    DeviceInfo device;
    device.setBatteryCode(code);
    // Checked within a small tolerance with the actual value printed on failure, since sums of
    // fractional steps need not come out exact in binary.
    QVERIFY2(qAbs(device.batteryVoltage() - volts) < 1e-9, qPrintable(QString::number(device.batteryVoltage())));
    QVERIFY2(qAbs(device.batteryPercent() - percent) < 1e-6, qPrintable(QString::number(device.batteryPercent())));
}

void tst_Records::setBatteryPercent_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<int>("code");
    // The inverse truncates: code = 19 + percent × 12 / 100 cut toward zero, so 15 % gives 20.8
    // and then 20, and 99 % gives 30.88 and then 30.
    QTest::newRow("0") << 0.0 << 19;
    QTest::newRow("15") << 15.0 << 20;
    QTest::newRow("50") << 50.0 << 25;
    QTest::newRow("99 cut toward zero") << 99.0 << 30;
    QTest::newRow("100") << 100.0 << 31;
}

void tst_Records::setBatteryPercent()
{
    QFETCH(double, percent);
    QFETCH(int, code);
    DeviceInfo device;
    device.setBatteryPercent(percent);
    QCOMPARE(device.batteryCode(), code);
}

void tst_Records::temperature_data()
{
    QTest::addColumn<double>("celsius");
    QTest::addColumn<int>("raw");
    QTest::addColumn<double>("readBack");
    // The rows fit celsius = 64 + raw / 2, and setting truncates the other way: 20.3 gives (20.3 -
    // 64) × 2 = -87.4, so -87, which reads back as 20.5; 70.2 gives 12.4, so 12, read back as
    // 70.0.
    QTest::newRow("20.5") << 20.5 << -87 << 20.5;
    QTest::newRow("20.3 cut toward zero") << 20.3 << -87 << 20.5;
    QTest::newRow("64") << 64.0 << 0 << 64.0;
    QTest::newRow("70.2") << 70.2 << 12 << 70.0;
    QTest::newRow("-10") << -10.0 << -148 << -10.0;
}

void tst_Records::temperature()
{
    QFETCH(double, celsius);
    QFETCH(int, raw);
    QFETCH(double, readBack);
    DeviceInfo device;
    device.setTemperature(celsius);
    QCOMPARE(device.temperatureRaw(), raw);
    QCOMPARE(device.temperature(), readBack);
}

void tst_Records::radioPower_data()
{
    QTest::addColumn<int>("dbm");
    QTest::addColumn<int>("index");
    // Only these eight levels are offered, each mapped to its position: 1 dBm to 0 up to 20 dBm to
    // 7.
    const int levels[] = {1, 2, 5, 8, 11, 14, 17, 20};
    for (int i = 0; i < 8; ++i)
        QTest::addRow("%d dBm", levels[i]) << levels[i] << i;
    // Values between, below and above the levels, and -1, are all refused.
    for (int other : {13, 0, 25, -1, 3})
        QTest::addRow("%d dBm not offered", other) << other << -1;
}

void tst_Records::radioPower()
{
    QFETCH(int, dbm);
    QFETCH(int, index);
    DeviceInfo device;
    // Starting from index 3 shows that a refused level resets the index to -1 instead of keeping
    // the old one.
    device.setRadioPowerIndex(3);
    device.setRadioPower(dbm);
    QCOMPARE(device.radioPowerIndex(), index);
    // With no valid index the dBm reading is -1 as well.
    QCOMPARE(device.radioPower(), index < 0 ? -1 : dbm);
}

void tst_Records::softwareVersionText_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("text");
    // The byte holds two four-bit numbers, high then low: 35 = 2 × 16 + 3 gives "2.3", 26 = 16 +
    // 10 gives "1.10", and 0 gives no text.
    QTest::newRow("none") << 0 << QString();
    QTest::newRow("2.3") << 35 << QStringLiteral("2.3");
    QTest::newRow("1.10") << 26 << QStringLiteral("1.10");
    QTest::newRow("0.5") << 5 << QStringLiteral("0.5");
    QTest::newRow("15.15") << 255 << QStringLiteral("15.15");
    QTest::newRow("1.0") << 16 << QStringLiteral("1.0");
}

void tst_Records::softwareVersionText()
{
    QFETCH(int, byte);
    QFETCH(QString, text);
    DeviceInfo device;
    device.setSoftwareVersion(quint8(byte));
    QCOMPARE(device.softwareVersionText(), text);
}

void tst_Records::nineCharAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("wireless");
    // True only for exactly nine characters; eight, ten or a short wired address give false.
    QTest::newRow("9") << QStringLiteral("123456789") << true;
    QTest::newRow("8") << QStringLiteral("12345678") << false;
    QTest::newRow("10") << QStringLiteral("1234567890") << false;
    QTest::newRow("wired") << QStringLiteral("12") << false;
}

void tst_Records::nineCharAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, wireless);
    DeviceInfo device;
    device.setAddress(address);
    QCOMPARE(device.hasNineCharAddress(), wireless);
}

void tst_Records::deviceCopiesAreIndependent()
{
    DeviceInfo device;
    DeviceLocation path;
    path.organization = QStringLiteral("Org");
    path.subobject = QStringLiteral("Shop");
    path.device = QStringLiteral("12");
    device.setPath(path);
    device.setStatus(QStringLiteral("OK_01.02.24_10:00"));
    device.setOk(false);

    // The copy's path is changed through a copy of its DeviceLocation and put back with setPath;
    // the original's path, status and flag must not follow.
    DeviceInfo copy = device;
    DeviceLocation changed = copy.path();
    changed.organization = QStringLiteral("Other");
    copy.setPath(changed);
    copy.setStatus(QString());
    copy.setOk(true);

    QCOMPARE(device.path(), path);
    QCOMPARE(device.status(), QStringLiteral("OK_01.02.24_10:00"));
    QVERIFY(!device.isOk());
    QCOMPARE(copy.path().subobject, QStringLiteral("Shop"));
}

// Emits the records from a worker thread to a receiver in this thread, as the synchronisation
// does with new entities.
class Sender : public QObject
{
    Q_OBJECT
signals:
    void entity(const EntityInfo &entity);
    void devices(const QList<DeviceInfo> &devices);
};

void tst_Records::queuedSignalCarriesRecords()
{
    // Queued signals carry their arguments through the meta-type system, so the record types are
    // registered before the connections are made.
    registerCoreMetaTypes();
    registerCoreMetaTypes();   // harmless twice
    QVERIFY(QMetaType::type("EntityInfo") != QMetaType::UnknownType);

    Sender sender;
    EntityInfo received;
    QList<DeviceInfo> receivedDevices;
    // Queued connections run these lambdas in this thread's event loop, so received and
    // receivedDevices are only written here.
    connect(&sender, &Sender::entity, this, [&](const EntityInfo &e) { received = e; }, Qt::QueuedConnection);
    connect(&sender, &Sender::devices, this, [&](const QList<DeviceInfo> &d) { receivedDevices = d; },
            Qt::QueuedConnection);

    // The worker builds both records, emits them and ends.
    QThread *worker = QThread::create([&sender] {
        EntityInfo entity;
        entity.setName(QStringLiteral("Магазин"));
        entity.setAddress(QStringLiteral("123456789"));
        emit sender.entity(entity);
        DeviceInfo device;
        device.setSoftwareVersion(35);
        emit sender.devices({device});
    });
    worker->start();
    // Waiting for the worker only ensures both signals were posted; the slots run once the event
    // loop turns.
    QVERIFY(worker->wait(10000));
    delete worker;
    // QTRY_COMPARE keeps the event loop running until the queued calls arrive or it times out.
    QTRY_COMPARE(received.name(), QStringLiteral("Магазин"));
    QCOMPARE(received.address(), QStringLiteral("123456789"));
    QTRY_COMPARE(receivedDevices.size(), 1);
    // Version byte 35 survives the trip between threads and still reads "2.3".
    QCOMPARE(receivedDevices.first().softwareVersionText(), QStringLiteral("2.3"));
}

QTEST_GUILESS_MAIN(tst_Records)
#include "tst_records.moc"

/*
 * Checks the monitoring notices that the data manager gives for counters. They cover the no-data
 * text and its day word, and one counter's verdict from its address, battery code and the calendar
 * day of its last count. They also cover the lists of counters by kind, cancelling such a list,
 * the notify flag and the English texts. Each test builds a NoticeDb, a fresh database with one
 * chain from organization to subobject, and adds counters and counts through its connector.
 * Settings is process-wide, so init resets the threshold to 5 days and turns notices on before
 * each test.
 */
#include <QtTest>

#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

#include "datamanager.h"
#include "resourceinit.h"
#include "settings.h"
#include "testenv.h"

using DB = DataBaseConnector;

namespace {

// A data manager on a fresh database with one subobject, and helpers that add counters and
// their counts through its connector.
struct NoticeDb
{
    // Settings must name the file before the manager is made, because construction opens the
    // database that Settings names.
    NoticeDb()
    {
        Settings::instance()->setDatabaseName(dir.filePath(QStringLiteral("notices.vsdb")));
        manager.reset(new DataManager);
        const QString org = add(DB::Organization, QStringLiteral("Org"), QString());
        const QString country = add(DB::Country, QStringLiteral("Country"), org);
        const QString region = add(DB::Region, QStringLiteral("Region"), country);
        const QString city = add(DB::City, QStringLiteral("City"), region);
        const QString object = add(DB::MainObject, QStringLiteral("Mall"), city);
        // Each level goes under the id of the one above; the organization has no parent.
        subobject = add(DB::Object, QStringLiteral("Entrance"), object);
    }

    DB *db() { return manager->dataBaseConnector(); }

    QString add(DB::EntityType type, const QString &name, const QString &parent)
    {
        // An empty id on a failed insert lets callers check with isEmpty.
        if (!db()->insertEntity(type, name, parent, QString()))
            return QString();
        return db()->entityId(type, name, parent);
    }

    QString addDevice(const QString &address, int batteryCode = 25)
    {
        // The id is found again by address under the subobject; the default code 25 raises no
        // battery notice in the rows below.
        if (!db()->insertDevice(subobject, address, QStringLiteral("Door ") + address, batteryCode, 40, 3, 0x12))
            return QString();
        return db()->entityId(DB::Device, address, subobject);
    }

    // One 10-minute count of the device ending at `time` ("hh:mm") of `day`.
    bool addCount(const QString &deviceId, const QDate &day, const QString &time)
    {
        const QByteArray log = time.toLatin1() + " 00003 00004\nEOF";
        // The day goes to the import separately, as yyyy-MM-dd.
        return db()->importLogFile(deviceId, day.toString(QStringLiteral("yyyy-MM-dd")), log);
    }

    // Declared before manager, so it is destroyed after it and the database file outlives the
    // manager using it.
    QTemporaryDir dir;
    std::unique_ptr<DataManager> manager;
    QString subobject;
};

// Untranslated low-battery text; englishTexts checks its English form.
QString lowBattery() { return QStringLiteral("Низкий уровень заряда"); }

} // namespace

class tst_DeviceNotices : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Settings::instance()->setAmountLostDay(5);
        Settings::instance()->setNoticeDevice(true);
    }

    void noticeWordFollowsNumber_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("word");
        const QString one = QStringLiteral("день");
        const QString few = QStringLiteral("дня");
        const QString many = QStringLiteral("дней");
        // The word follows the last two digits. 1, 21 and 101 take the first form, 2-4, 22 and 122
        // the second, and 5-20, 111 and 112 the third, since 11 to 14 take the third whatever
        // their last digit.
        QTest::newRow("1") << 1 << one;
        QTest::newRow("2") << 2 << few;
        QTest::newRow("4") << 4 << few;
        QTest::newRow("5") << 5 << many;
        QTest::newRow("10") << 10 << many;
        QTest::newRow("11") << 11 << many;
        QTest::newRow("12") << 12 << many;
        QTest::newRow("14") << 14 << many;
        QTest::newRow("20") << 20 << many;
        QTest::newRow("21") << 21 << one;
        QTest::newRow("22") << 22 << few;
        QTest::newRow("101") << 101 << one;
        QTest::newRow("111") << 111 << many;
        QTest::newRow("112") << 112 << many;
        QTest::newRow("122") << 122 << few;
    }

    void noticeWordFollowsNumber()
    {
        QFETCH(int, days);
        QFETCH(QString, word);
        QCOMPARE(DataManager::noDataNotice(days),
                 QStringLiteral("Нет данных за последние %1 %2").arg(days).arg(word));
    }

    // State of one counter: address decides the kind, battery and last count the verdict.
    void counterState_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("batteryCode");
        QTest::addColumn<int>("daysAgo");   // day of the last count; -1: no count at all
        QTest::addColumn<QString>("time");  // time of the last count
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("okStatus"); // status becomes "OK_" + time of the last count

        const QString noData5 = QStringLiteral("Нет данных за последние 5 дней");
        // Threshold of 5 days (the setting).
        QTest::newRow("wired, 4 days") << "12" << 25 << 4 << "12:00" << QString() << true;
        QTest::newRow("wired, 5 days") << "12" << 25 << 5 << "12:00" << noData5 << true;
        QTest::newRow("wired, 21 days") << "1" << 25 << 21 << "08:10"
                                        << QStringLiteral("Нет данных за последние 21 день") << true;
        // Battery: codes 25 (50 %) and 21 (16.7 %) pass, 20 (8.3 %), 19 (0 %) and none do not.
        QTest::newRow("wireless, code 25") << "123456789" << 25 << 0 << "00:10" << QString() << false;
        QTest::newRow("wireless, code 21") << "123456789" << 21 << 0 << "00:10" << QString() << false;
        QTest::newRow("wireless, code 20") << "123456789" << 20 << 0 << "00:10" << lowBattery() << false;
        QTest::newRow("wireless, code 19") << "123456789" << 19 << 0 << "00:10" << lowBattery() << false;
        QTest::newRow("wireless, no reading") << "123456789" << -1 << 0 << "00:10" << lowBattery() << false;
        QTest::newRow("wireless, both problems") << "123456789" << 19 << 6 << "12:00"
            << QStringLiteral("Нет данных за последние 6 дней | ") + lowBattery() << false;
        // A counter never counted gets the notice for the threshold itself, 5 days.
        QTest::newRow("wireless, never counted") << "123456789" << 25 << -1 << "" << noData5 << false;
        // Wired and video counters have no battery check.
        QTest::newRow("wired, code 19") << "123" << 19 << 0 << "00:10" << QString() << true;
        QTest::newRow("video, code 19") << "1234" << 19 << 1 << "12:00" << QString() << true;
        QTest::newRow("video, never counted") << "1234" << 19 << -1 << "" << noData5 << false;
    }

    void counterState()
    {
        QFETCH(QString, address);
        QFETCH(int, batteryCode);
        QFETCH(int, daysAgo);
        QFETCH(QString, time);
        QFETCH(QString, message);
        QFETCH(bool, okStatus);

        NoticeDb t;
        const QString id = t.addDevice(address, batteryCode);
        QVERIFY(!id.isEmpty());
        // The check must either replace this status with OK_ and the last count's time or leave it
        // unchanged.
        QVERIFY(t.db()->updateDeviceStatus(id, QStringLiteral("SETTINGS_7")));
        const QDate today = QDate::currentDate();
        QDateTime last;
        if (daysAgo >= 0) {
            // The count lies daysAgo calendar days back, at the row's time.
            last = QDateTime(today.addDays(-daysAgo), QTime::fromString(time, QStringLiteral("hh:mm")));
            QVERIFY(t.addCount(id, last.date(), time));
        }

        const DeviceInfo info = t.manager->checkDeviceState(id);
        // A date change between counting and checking would shift every day count by one.
        if (QDate::currentDate() != today)
            QSKIP("the date changed while the test ran");

        QCOMPARE(info.deviceId(), id);
        QCOMPARE(info.address(), address);
        QCOMPARE(info.monitoringMessage(), message);
        // A counter is OK exactly when it has no message.
        QCOMPARE(info.isOk(), message.isEmpty());
        QCOMPARE(info.statusDatabase(), last.isValid() ? last.toString(QStringLiteral("dd.MM.yyyy/hh:mm")) : QString());
        // Wired and counted video counters get OK_ with the last count even beside a no-data
        // message; wireless ones keep the old status.
        QCOMPARE(info.status(), okStatus ? QStringLiteral("OK_") + last.toString(QStringLiteral("dd.MM.yy_hh:mm"))
                                         : QStringLiteral("SETTINGS_7"));
        const DeviceLocation path = info.path();
        QCOMPARE(path.organization, QStringLiteral("Org"));
        QCOMPARE(path.city, QStringLiteral("City"));
        QCOMPARE(path.object, QStringLiteral("Mall"));
        QCOMPARE(path.subobject, QStringLiteral("Entrance"));
    }

    // The day count is by calendar days, not by 24-hour spans.
    void lateCountYesterdayIsOneDay()
    {
        Settings::instance()->setAmountLostDay(1);
        NoticeDb t;
        const QString id = t.addDevice(QStringLiteral("7"));
        const QDate today = QDate::currentDate();
        // With a threshold of 1, a count at 23:50 yesterday, less than 24 hours ago, already gives
        // the one-day notice.
        QVERIFY(t.addCount(id, today.addDays(-1), QStringLiteral("23:50")));

        const DeviceInfo info = t.manager->checkDeviceState(id);
        if (QDate::currentDate() != today)
            QSKIP("the date changed while the test ran");
        QCOMPARE(info.monitoringMessage(), QStringLiteral("Нет данных за последние 1 день"));
        QVERIFY(!info.isOk());
    }

    // A last count in the hour that the clocks skip at midnight still dates the counter.
    void lastCountInTheSkippedHour()
    {
        TestEnv::ZoneGuard zone(TestEnv::zoneWithoutMidnight());
        Settings::instance()->setAmountLostDay(5);
        NoticeDb t;
        const QString id = t.addDevice(QStringLiteral("12"));
        const QDate day(2017, 10, 1);
        QVERIFY(t.addCount(id, day, QStringLiteral("00:30")));

        const QDate today = QDate::currentDate();
        const DeviceInfo info = t.manager->checkDeviceState(id);
        if (QDate::currentDate() != today)
            QSKIP("the date changed while the test ran");
        // The stored time and the OK status must still read 00:30, though that time falls in the
        // zone's skipped hour.
        QCOMPARE(info.statusDatabase(), QStringLiteral("01.10.2017/00:30"));
        QCOMPARE(info.status(), QStringLiteral("OK_01.10.17_00:30"));
        // The days run by calendar from 1 October 2017 to today.
        QCOMPARE(info.monitoringMessage(), DataManager::noDataNotice(int(day.daysTo(today))));
    }

    void unknownCounterIsTreatedAsWired()
    {
        Settings::instance()->setAmountLostDay(3);
        NoticeDb t;
        // An id that is not in the database keeps the asked id and leaves everything else empty.
        // The notice has no battery part, and its threshold of 3 takes the second word form.
        const DeviceInfo info = t.manager->checkDeviceState(QStringLiteral("999"));
        QCOMPARE(info.deviceId(), QStringLiteral("999"));
        QVERIFY(info.address().isEmpty());
        QVERIFY(info.status().isEmpty());
        QVERIFY(info.statusDatabase().isEmpty());
        QCOMPARE(info.monitoringMessage(), QStringLiteral("Нет данных за последние 3 дня"));
    }

    void monitorDevicesByKind()
    {
        NoticeDb t;
        const QString wired1 = t.addDevice(QStringLiteral("1"));
        const QString wireless = t.addDevice(QStringLiteral("123456789"), 19);
        const QString video = t.addDevice(QStringLiteral("1234"));
        const QString wired2 = t.addDevice(QStringLiteral("123"));
        // Five digits match no kind, so this counter appears in no list.
        t.addDevice(QStringLiteral("12345")); // of no kind

        // Sorted, so the comparison ignores the order in which monitorDevices returns counters.
        auto ids = [](const QList<DeviceInfo> &states) {
            QStringList out;
            for (const DeviceInfo &state : states)
                out << state.deviceId();
            out.sort();
            return out;
        };
        QStringList wired { wired1, wired2 };
        wired.sort();
        QCOMPARE(ids(t.manager->monitorDevices(1)), wired);
        const QList<DeviceInfo> wirelessStates = t.manager->monitorDevices(2);
        QCOMPARE(ids(wirelessStates), QStringList { wireless });
        QVERIFY(wirelessStates.first().monitoringMessage().endsWith(lowBattery()));
        QCOMPARE(ids(t.manager->monitorDevices(3)), QStringList { video });
        // 0 and 4 lie outside the kinds and give empty lists.
        QVERIFY(t.manager->monitorDevices(0).isEmpty());
        QVERIFY(t.manager->monitorDevices(4).isEmpty());
    }

    // A cancel that arrives while the list is built ends it after the current counter.
    void cancelEndsListEarly()
    {
        NoticeDb t;
        for (const char *address : { "1", "2", "3", "4" })
            QVERIFY(!t.addDevice(QString::fromLatin1(address)).isEmpty());
        // A zero-delay timer fires only once control reaches an event loop, so the cancel lands
        // while monitorDevices runs, after its first counter.
        QTimer::singleShot(0, t.manager.get(), &DataManager::cancelOperation);

        const QList<DeviceInfo> states = t.manager->monitorDevices(1);
        QCOMPARE(states.size(), 1);
        QCOMPARE(states.first().address().size(), 1); // read whole before the cancel
        QVERIFY(t.manager->isCancelled());
    }

    void notifyFlagForOneOrAll()
    {
        NoticeDb t;
        const QString a = t.addDevice(QStringLiteral("1"));
        const QString b = t.addDevice(QStringLiteral("2"));

        QVERIFY(t.manager->setDeviceMonitoring(a, false));
        // New counters start with notify on; changing one leaves the other as it was.
        QCOMPARE(t.db()->deviceInfo(a).isNotify(), false);
        QCOMPARE(t.db()->deviceInfo(b).isNotify(), true);

        // An empty id applies the flag to every counter.
        QVERIFY(t.manager->setDeviceMonitoring(QString(), false));
        QCOMPARE(t.db()->deviceInfo(b).isNotify(), false);
        QVERIFY(t.manager->setDeviceMonitoring(QString(), true));
        QCOMPARE(t.db()->deviceInfo(a).isNotify(), true);
        QCOMPARE(t.db()->deviceInfo(b).isNotify(), true);
    }

    void englishTexts()
    {
        // The resources must be registered before the translation file can be loaded from them.
        initVistrellaResources();
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/qt_en.qm")));
        QCoreApplication::installTranslator(&english);

        QCOMPARE(DataManager::noDataNotice(1), QStringLiteral("No data for the last 1 day"));
        QCOMPARE(DataManager::noDataNotice(11), QStringLiteral("No data for the last 11 days"));
        NoticeDb t;
        const QString id = t.addDevice(QStringLiteral("123456789"), 19);
        // The message is read while the translator is installed, which is removed before comparing
        // so a failure leaves nothing translated.
        const QString message = t.manager->checkDeviceState(id).monitoringMessage();
        QCoreApplication::removeTranslator(&english);
        // Code 19 and no count give both parts, joined by " | ".
        QCOMPARE(message, QStringLiteral("No data for the last 5 days | Low battery"));
    }
};

QTEST_MAIN(tst_DeviceNotices)
#include "tst_devicenotices.moc"

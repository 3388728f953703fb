// Lists the objects of a large city with their counted flags.
//
// The city has 20 objects with 10 subobjects each (200 subobjects) and 10 sensors per subobject
// (2,000 sensors); in the first half of the objects every 10th sensor is locked (100 locks, one
// in each of their subobjects), the other half has no lock. The
// figures compare the joined list statements with the entry-by-entry marking that asks for
// each subobject's sensors and each sensor's lock on its own.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

#include "databaseconnector.h"
#include "settings.h"

namespace {

// With the numbers below: 20 objects × 10 subobjects × 10 sensors = 2,000 sensors.
constexpr int kObjects = 20;
constexpr int kSubobjectsPerObject = 10;
constexpr int kSensorsPerSubobject = 10;
constexpr int kLockEvery = 10;  // in the objects of the first half

// Builds the whole hierarchy in one batch with explicit ids, all chained to city 1. Sensor ids run
// from 1 to 2,000 across subobjects, so the sensors of subobject k are 10k−9 to 10k.
bool buildCity(DataBaseConnector &db, QString *cityId)
{
    SqlStatementList batch;
    batch << SqlStatement(QStringLiteral("INSERT INTO organization (id_organization, name) VALUES (1, 'Org')"))
          << SqlStatement(QStringLiteral("INSERT INTO country (id_country, id_organization, name) VALUES (1, 1, 'Country')"))
          << SqlStatement(QStringLiteral("INSERT INTO region (id_region, id_country, name) VALUES (1, 1, 'Region')"))
          << SqlStatement(QStringLiteral("INSERT INTO city (id_city, id_region, name) VALUES (1, 1, 'City')"));
    int subobject = 0;
    int sensor = 0;
    for (int o = 1; o <= kObjects; ++o) {
        batch << SqlStatement(QStringLiteral("INSERT INTO mainObject (id_mainObject, id_city, name) VALUES (?, 1, ?)"),
                              { o, QStringLiteral("Object %1").arg(o) });
        for (int s = 0; s < kSubobjectsPerObject; ++s) {
            ++subobject;
            batch << SqlStatement(QStringLiteral("INSERT INTO object (id_object, id_mainObject, name) VALUES (?, ?, ?)"),
                                  { subobject, o, QStringLiteral("Subobject %1").arg(subobject) });
            for (int d = 0; d < kSensorsPerSubobject; ++d) {
                ++sensor;
                batch << SqlStatement(QStringLiteral(
                    "INSERT INTO device (id_device, id_object, address, name, direction, download_name, status, "
                    "battery, temperature, radio_power, monitoring, firmware_version, frequence, sensitivity, "
                    "detection_type) VALUES (?, ?, ?, ?, 2, 0, NULL, 25, 40, 3, 1, 18, 0, 400, 0)"),
                    { sensor, subobject, QString::number(100000000 + sensor), QStringLiteral("Sensor %1").arg(sensor) });
                // Because the ids run on, the condition picks the last sensor of each subobject
                // (10, 20, …). In objects 1–10 that is subobjects 1–100, giving exactly 100 locks,
                // one in each subobject.
                if (o <= kObjects / 2 && sensor % kLockEvery == 0)
                    batch << SqlStatement(QStringLiteral("INSERT INTO deviceStateLock (id_device, stateLock) VALUES (?, 1)"),
                                          { sensor });
            }
        }
    }
    // Fails if any insert fails or if city 1 cannot be read back.
    if (!db.executeQueries(batch) || db.cities(QStringLiteral("1")).isEmpty())
        return false;
    *cityId = QStringLiteral("1");
    return true;
}

// The marking done one entry at a time through single lookups.
int objectsMarkedOneByOne(DataBaseConnector &db, const QString &cityId)
{
    int notCounted = 0;
    for (const EntityInfo &object : db.entities(DataBaseConnector::MainObject, cityId)) {
        bool locked = false;
        for (const EntityInfo &sub : db.entities(DataBaseConnector::Object, object.id())) {
            for (const EntityInfo &sensor : db.entities(DataBaseConnector::Device, sub.id())) {
                if (db.isDeviceLocked(sensor.id())) {
                    locked = true;
                    break;
                }
            }
            if (locked)
                break;
        }
        notCounted += locked ? 1 : 0;
    }
    return notCounted;
}

// Median and mean of `runs` timed calls, in milliseconds.
void measure(QTextStream &out, const QString &label, int runs, const std::function<int()> &call)
{
    // The result shown is from the last call. runs must be at least 1, because the median indexes
    // times.
    std::vector<double> times;
    int result = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        result = call();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    // A field width of −44 left-aligns the label and pads it to 44 characters. The median is the
    // element at size/2, so for 50 runs it is the 26th-fastest time.
    out << QStringLiteral("%1: median %2 ms, mean %3 ms over %4 runs (result %5)\n")
               .arg(label, -44)
               .arg(times[times.size() / 2], 0, 'f', 2)
               .arg(sum / times.size(), 0, 'f', 2)
               .arg(runs)
               .arg(result);
    // Each line is flushed as soon as it is measured, so slow rows show up as they finish.
    out.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.vsdb"));
    // The settings singleton and the connector are both pointed at the same file.
    Settings::instance()->setDatabaseName(path);
    DataBaseConnector db;
    db.setDatabaseName(path);
    db.setConnectionName(QStringLiteral("benchEntityLists"));
    // The tables must exist before buildCity inserts into them.
    db.createTables();

    QString cityId;
    QElapsedTimer build;
    build.start();
    if (!buildCity(db, &cityId)) {
        QTextStream(stderr) << "could not build the city in " << path << "\n";
        return 1;
    }
    // The locked count printed is 20 / 2 × 10 × 10 / 10 = 100, the same number buildCity inserts.
    out << QStringLiteral("city with %1 objects, %2 subobjects, %3 sensors, %4 locked built in %5 ms\n")
               .arg(kObjects)
               .arg(kObjects * kSubobjectsPerObject)
               .arg(kObjects * kSubobjectsPerObject * kSensorsPerSubobject)
               .arg(kObjects / 2 * kSubobjectsPerObject * kSensorsPerSubobject / kLockEvery)
               .arg(build.elapsed());

    // Counts the entries of a list for which isCounted is false.
    auto notCounted = [](const QList<EntityInfo> &list) {
        return int(std::count_if(list.begin(), list.end(), [](const EntityInfo &e) { return !e.isCounted(); }));
    };
    measure(out, QStringLiteral("mainObjects(city), joined"), 50,
            [&] { return notCounted(db.mainObjects(cityId)); });
    // Each run lists the 20 objects one by one and asks for each object's subobjects through the
    // joined statement.
    measure(out, QStringLiteral("objects of every object, joined"), 20, [&] {
        int n = 0;
        for (const EntityInfo &object : db.entities(DataBaseConnector::MainObject, cityId))
            n += notCounted(db.objects(object.id()));
        return n;
    });
    // Subobject 2 belongs to object 1 and holds sensors 11–20; sensor 20 is the locked one.
    measure(out, QStringLiteral("devices of one subobject, joined"), 50,
            [&] { return notCounted(db.devices(QStringLiteral("2"))); });
    // The result column shows the number of ids returned for the whole city.
    measure(out, QStringLiteral("deviceIds(City)"), 50,
            [&] { return db.deviceIds(DataBaseConnector::City, cityId).size(); });
    // This is the slow path, at up to 1,231 single lookups per run, so it gets only 3 runs. Its
    // result is the number of objects holding a lock.
    measure(out, QStringLiteral("mainObjects(city), entry by entry"), 3,
            [&] { return objectsMarkedOneByOne(db, cityId); });
    return 0;
}

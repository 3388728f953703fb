/*
 * Qt Test cases for hierarchyRows(depth), which returns one CsvExportRow per entity at the given
 * level whose chain reaches an existing organization. Each row names every level down to its own,
 * with the ids alongside. pathFields flattens a row into twelve fields, so the name of level i
 * sits at index i and its id at 6 + i. This lets one loop check that levels above the row match
 * the known chain, levels below are empty, and the counter fields stay empty.
 */
#include <QtTest>

#include "entitytestdb.h"
#include "csvexportrow.h"

using DB = DataBaseConnector;

namespace {

// The twelve path fields of a row: names then ids, organization first.
QStringList pathFields(const CsvExportRow &row)
{
    // The order is what the index arithmetic in rowsPerDepth depends on.
    return { row.companyName(), row.countryName(), row.regionName(), row.cityName(),
             row.objectName(), row.subobjectName(), row.companyId(), row.countryId(),
             row.regionId(), row.cityId(), row.objectId(), row.subobjectId() };
}

} // namespace

// Org / Country / Region / City with the objects Mall (subobjects Entrance and Yard) and Shop
// (no subobject), a sensor under Entrance, and a region whose country row is missing.
class tst_HierarchyRows : public QObject
{
    Q_OBJECT

private slots:
    void rowsPerDepth_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<QStringList>("lastNames");  // names at the depth's level, sorted

        QTest::newRow("organizations") << 0 << QStringList { QStringLiteral("Org") };
        QTest::newRow("countries") << 1 << QStringList { QStringLiteral("Country") };
        // The orphan region is left out at depth 2, and its city is left out at depth 3, because
        // neither reaches an organization.
        QTest::newRow("regions without the orphan") << 2 << QStringList { QStringLiteral("Region") };
        QTest::newRow("cities") << 3 << QStringList { QStringLiteral("City") };
        // Shop has no subobject but still gives a row at depth 4.
        QTest::newRow("objects with and without subobjects") << 4
            << QStringList { QStringLiteral("Mall"), QStringLiteral("Shop") };
        QTest::newRow("subobjects") << 5 << QStringList { QStringLiteral("Entrance"), QStringLiteral("Yard") };
    }

    void rowsPerDepth()
    {
        QFETCH(int, depth);
        QFETCH(QStringList, lastNames);

        EntityTestDb t;
        const QStringList chain = t.addCityChain();
        const QString mall = t.add(DB::MainObject, QStringLiteral("Mall"), chain.last());
        const QString shop = t.add(DB::MainObject, QStringLiteral("Shop"), chain.last());
        const QString entrance = t.add(DB::Object, QStringLiteral("Entrance"), mall);
        const QString yard = t.add(DB::Object, QStringLiteral("Yard"), mall);
        t.addDevice(entrance, QStringLiteral("1"));
        // Parent "999" is a country id that is never added, so the region hangs on nothing.
        const QString orphan = t.add(DB::Region, QStringLiteral("Orphan"), QStringLiteral("999"));
        t.add(DB::City, QStringLiteral("Lost city"), orphan);

        const QStringList names { QStringLiteral("Org"), QStringLiteral("Country"), QStringLiteral("Region"),
                                  QStringLiteral("City"), QStringLiteral("Mall"), QStringLiteral("Entrance") };
        // These are the ids along the path to Entrance, one for each of depths 0 to 5.
        const QStringList ids = chain + QStringList { mall, entrance };
        // Shop and Yard are off that path, so their own ids replace the path's id at their level.
        const QMap<QString, QString> idOfLast { { QStringLiteral("Shop"), shop }, { QStringLiteral("Yard"), yard } };

        const QList<CsvExportRow> rows = t.db().hierarchyRows(depth);
        QStringList got;
        for (const CsvExportRow &row : rows) {
            const QStringList fields = pathFields(row);
            // The row's own name sits at the index of the depth, for example cityName at depth 3.
            const QString last = fields.at(depth);
            got << last;
            for (int level = 0; level < 6; ++level) {
                if (level > depth) {
                    QVERIFY(fields.at(level).isEmpty());
                    QVERIFY(fields.at(6 + level).isEmpty());
                } else if (level < depth) {
                    QCOMPARE(fields.at(level), names.at(level));
                    QCOMPARE(fields.at(6 + level), ids.at(level));
                }
            }
            // At depth 4 the Mall row expects ids.at(4), the mall id, while Shop expects shop.
            QCOMPARE(fields.at(6 + depth), idOfLast.value(last, ids.at(depth)));
            QVERIFY(row.input().isEmpty() && row.output().isEmpty() && row.average().isEmpty()
                    && row.lock().isEmpty() && row.date().isEmpty());
        }
        // The rows are compared sorted, so their order is not part of the check.
        QCOMPARE(EntityTestDb::sorted(got), lastNames);
    }

    void depthsOutsideTheLevelsGiveNothing()
    {
        EntityTestDb t;
        t.addCityChain();
        QCOMPARE(t.db().hierarchyRows(3).size(), 1);
        // Depth 6 (devices) and depth -1 are outside the levels and give no rows.
        QVERIFY(t.db().hierarchyRows(6).isEmpty());
        QVERIFY(t.db().hierarchyRows(-1).isEmpty());
        // After cancel the same call that gave one row before returns nothing.
        t.db().cancel();
        QVERIFY(t.db().hierarchyRows(3).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_HierarchyRows)
#include "tst_hierarchyrows.moc"

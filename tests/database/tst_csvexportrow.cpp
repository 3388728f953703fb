/*
 * Checks how CsvExportRow behaves as a value. A default row has all twelve path texts and all five
 * period texts empty. Copies appended to a list keep their own values while the source row is
 * overwritten. Assigning a row that holds only path texts replaces every field, which empties the
 * five period texts. Each test sets fields through the setters and reads them back through the
 * getters gathered by the two helpers.
 */
#include <QtTest>

#include "csvexportrow.h"

namespace {

// The five texts that an export fills per period.
QStringList periodFields(const CsvExportRow &row)
{
    return {row.date(), row.input(), row.output(), row.average(), row.lock()};
}

QStringList pathFields(const CsvExportRow &row)
{
    // The names and ids of the six hierarchy levels, company down to subobject, in that order.
    return {row.companyName(), row.countryName(), row.regionName(), row.cityName(),
            row.objectName(), row.subobjectName(), row.companyId(), row.countryId(),
            row.regionId(), row.cityId(), row.objectId(), row.subobjectId()};
}

} // namespace

class tst_CsvExportRow : public QObject
{
    Q_OBJECT

private slots:
    void newRowIsEmpty()
    {
        const CsvExportRow row;
        for (const QString &text : pathFields(row) + periodFields(row))
            QVERIFY(text.isEmpty());
    }

    void listFilledFromOneWorkingRow()
    {
        // The way the hierarchy query fills its result: one working row, overwritten per entity.
        CsvExportRow working;
        QList<CsvExportRow> rows;
        for (int i = 1; i <= 2; ++i) {
            working.setCompanyName(QStringLiteral("Org %1").arg(i));
            working.setCompanyId(QString::number(i));
            working.setRegionName(QStringLiteral("Регион %1").arg(i));
            working.setRegionId(QString::number(10 + i));
            // Each append stores a copy. The next pass overwrites the working row, yet the first
            // copy keeps "Org 1" and region id 11.
            rows.append(working);
        }
        QCOMPARE(rows.at(0).companyName(), QStringLiteral("Org 1"));
        QCOMPARE(rows.at(0).regionId(), QStringLiteral("11"));
        QCOMPARE(rows.at(1).regionName(), QStringLiteral("Регион 2"));
        // Fields never set stay empty in the copies.
        QVERIFY(rows.at(0).cityName().isEmpty() && rows.at(0).subobjectId().isEmpty());
    }

    void assigningTemplateClearsPeriodFields()
    {
        CsvExportRow templ;
        templ.setObjectName(QStringLiteral("Shop; \"A\""));
        templ.setObjectId(QStringLiteral("5"));

        CsvExportRow row;
        row.setDate(QStringLiteral("2024-01-01"));
        row.setInput(QStringLiteral("12"));
        row.setOutput(QStringLiteral("10"));
        row.setAverage(QStringLiteral("11"));
        row.setLock(QStringLiteral("---"));
        const CsvExportRow earlier = row;

        // Assignment also copies the template's empty period texts, so nothing of the earlier date
        // or counters survives.
        row = templ;
        QCOMPARE(periodFields(row), QStringList({QString(), QString(), QString(), QString(), QString()}));
        // Semicolons and quotes are stored as given; no quoting happens when a field is set.
        QCOMPARE(row.objectName(), QStringLiteral("Shop; \"A\""));
        QCOMPARE(pathFields(row), pathFields(templ));
        QCOMPARE(earlier.input(), QStringLiteral("12"));   // the earlier copy keeps its values
    }
};

QTEST_GUILESS_MAIN(tst_CsvExportRow)
#include "tst_csvexportrow.moc"

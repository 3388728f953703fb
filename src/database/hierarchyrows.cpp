#include "databaseconnector.h"

#include "csvexportrow.h"

// The hierarchy row by row, down to one level, for the CSV export.

namespace {

using Setter = void (CsvExportRow::*)(const QString &);

// Per depth: the setters of the name and id fields that the level fills.
struct RowFields
{
    Setter name;
    Setter id;
};

const RowFields kFields[] = {
    { &CsvExportRow::setCompanyName, &CsvExportRow::setCompanyId },
    { &CsvExportRow::setCountryName, &CsvExportRow::setCountryId },
    { &CsvExportRow::setRegionName, &CsvExportRow::setRegionId },
    { &CsvExportRow::setCityName, &CsvExportRow::setCityId },
    { &CsvExportRow::setObjectName, &CsvExportRow::setObjectId },
    { &CsvExportRow::setSubobjectName, &CsvExportRow::setSubobjectId },
};

} // namespace

QList<CsvExportRow> DataBaseConnector::hierarchyRows(int depth)
{
    QList<CsvExportRow> rows;
    if (depth < Organization || depth > Object)
        return rows;

    // Each level's id under its own column name and its name under its table's name.
    QStringList columns;
    QString from = levelTable(Organization);
    for (int level = Organization; level <= depth; ++level) {
        const auto type = static_cast<EntityType>(level);
        const QString table = levelTable(type);
        columns << QStringLiteral("%1.%2 AS %2").arg(table, levelIdColumn(type))
                << QStringLiteral("%1.name AS %1").arg(table);
        if (level > Organization) {
            from += QStringLiteral(" JOIN %1 ON %1.%2 = %3.%2")
                        .arg(table, levelParentColumn(type),
                             levelTable(static_cast<EntityType>(level - 1)));
        }
    }
    const QString text = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), from);

    QSqlQuery query;
    QSqlDatabase database;
    if (!executeQuery(SqlStatement(text), &query, &database))
        return rows;
    while (query.next()) {
        CsvExportRow row;
        for (int level = Organization; level <= depth; ++level) {
            const auto type = static_cast<EntityType>(level);
            (row.*kFields[level].name)(query.value(levelTable(type)).toString());
            (row.*kFields[level].id)(query.value(levelIdColumn(type)).toString());
        }
        rows.append(row);
    }
    query.clear();
    return rows;
}

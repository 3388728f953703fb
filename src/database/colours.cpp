// Entity colours and the display palettes of the analytics views.

#include "databaseconnector.h"
#include "monthlabel.h"

#include <QDate>
#include <QLocale>
#include <QSqlRecord>

namespace {

// One default palette entry: the palette kind, its index within that kind (weekday or month,
// stored as the entry's name) and a colour text.
struct PaletteRow
{
    const char *type;
    int name;
    const char *color;
};

// Weekdays 0 (Monday) to 6 and months 0 (January) to 11.
const PaletteRow defaultPalette[] = {
    { "day", 0, "#0079D4" },   { "day", 1, "#008DDF" },   { "day", 2, "#09A8EB" },
    { "day", 3, "#49B9F0" },   { "day", 4, "#8BCFF4" },   { "day", 5, "#FF5857" },
    { "day", 6, "#FF3A31" },
    { "month", 0, "#005CC2" }, { "month", 1, "#008DDF" }, { "month", 2, "#8BCFF4" },
    { "month", 3, "#00AB51" }, { "month", 4, "#43D680" }, { "month", 5, "#B6F0C7" },
    { "month", 6, "#E30876" }, { "month", 7, "#F756AE" }, { "month", 8, "#FBB2E1" },
    { "month", 9, "#6836BD" }, { "month", 10, "#865DD0" }, { "month", 11, "#BAA1EA" },
};

// With OR IGNORE, a row whose insert would break a constraint of displayOptions is skipped instead
// of failing the statement.
const QString insertPaletteRow = QStringLiteral(
    "INSERT OR IGNORE INTO displayOptions (name, type, color) VALUES (?, ?, ?)");

// Palette kind of a period: Day the weekdays, Week the months, Year the years.
QString paletteType(DataBaseConnector::DateFormat format)
{
    switch (format) {
    case DataBaseConnector::Day:
        return QStringLiteral("day");
    case DataBaseConnector::Week:
        return QStringLiteral("month");
    case DataBaseConnector::Year:
        return QStringLiteral("year");
    default:
        return QString();
    }
}

} // namespace

// `conflict` decides what becomes of a colour the entity has already: "REPLACE" or "IGNORE".
bool DataBaseConnector::storeEntityColor(EntityType level, const QString &id, const QString &color,
                                         const QString &conflict)
{
    // Table and column come from the entity level and the conflict word is spliced into the SQL
    // text, while id and colour are bound; an unknown level (empty table or column) or an id that
    // is not an integer, such as "12a", returns false before any SQL runs.
    const QString table = levelColorTable(level);
    const QString column = levelIdColumn(level);
    bool isNumber = false;
    const qlonglong entityId = id.toLongLong(&isNumber);
    if (table.isEmpty() || column.isEmpty() || !isNumber)
        return false;

    return executeStatement(SqlStatement(
        QStringLiteral("INSERT OR %1 INTO %2 (%3, color) VALUES (?, ?)").arg(conflict, table, column),
        { entityId, color }));
}

bool DataBaseConnector::setEntityColor(EntityType level, QString id, QString color)
{
    // REPLACE overwrites a colour the entity already has.
    return storeEntityColor(level, id, color, QStringLiteral("REPLACE"));
}

bool DataBaseConnector::addEntityColor(EntityType level, QString id, QString color)
{
    // The colour table holds one row per entity: a row that exists keeps its colour.
    return storeEntityColor(level, id, color, QStringLiteral("IGNORE"));
}

QString DataBaseConnector::entityColor(EntityType level, QString id)
{
    const QString table = levelColorTable(level);
    const QString column = levelIdColumn(level);
    bool isNumber = false;
    const qlonglong entityId = id.toLongLong(&isNumber);
    if (table.isEmpty() || column.isEmpty() || !isNumber)
        return QString();

    QSqlQuery query;
    QSqlDatabase database;
    QString color;
    // No row for the entity, or a failed query, leaves the result empty.
    if (executeQuery(SqlStatement(QStringLiteral("SELECT color FROM %1 WHERE %2 = ?").arg(table, column),
                                  { entityId }),
                     &query, &database)
        && query.next())
        color = query.value(0).toString();
    // Locals are destroyed in reverse order, so database would go before query; clearing the query
    // first finishes it while its connection still exists.
    query.clear();
    return color;
}

bool DataBaseConnector::insertDefaultDisplayOptions()
{
    SqlStatementList statements;
    // Seven weekday rows and twelve month rows, each bound as name, type, colour to match the
    // statement's column order, go to the database in one executeQueries call.
    for (const PaletteRow &row : defaultPalette) {
        statements << SqlStatement(insertPaletteRow,
                                   { row.name, QString::fromLatin1(row.type),
                                     QString::fromLatin1(row.color) });
    }
    return executeQueries(statements);
}

bool DataBaseConnector::insertYearDisplayOptions(QList<EntityInfo> years)
{
    SqlStatementList statements;
    for (const EntityInfo &entry : years) {
        bool isNumber = false;
        // For example "2023" gives 2023, while "2023a" is skipped.
        const int year = entry.name().toInt(&isNumber);
        // A palette name is compared as a number; an entry that is no year cannot be listed.
        if (isNumber)
            statements << SqlStatement(insertPaletteRow,
                                       { year, QStringLiteral("year"), entry.color() });
        // A stop request ends the loop and returns false before any collected row is written.
        if (isStopRequested())
            return false;
    }
    return executeQueries(statements);
}

QList<EntityInfo> DataBaseConnector::displayOptions(DateFormat format, QDateTime from,
                                                    QDateTime to)
{
    QList<EntityInfo> result;
    const QString type = paletteType(format);
    if (type.isEmpty())
        return result;

    SqlStatement statement;
    if (format == Year) {
        // Year palettes are filtered by the years of the range: a range from May 2020 to January
        // 2022 lists the rows named 2020, 2021 and 2022.
        if (!from.isValid() || !to.isValid())
            return result;
        statement = SqlStatement(
            QStringLiteral("SELECT id_color, name, color FROM displayOptions "
                           "WHERE type = ? AND name >= ? AND name <= ? ORDER BY name ASC"),
            { type, from.date().year(), to.date().year() });
    } else {
        // Weekday and month palettes are listed whole, whatever the range.
        statement = SqlStatement(
            QStringLiteral("SELECT id_color, name, color FROM displayOptions "
                           "WHERE type = ? ORDER BY name ASC"),
            { type });
    }

    QSqlQuery query;
    QSqlDatabase database;
    if (!executeQuery(statement, &query, &database))
        return result;

    const QSqlRecord record = query.record();
    // Columns are looked up by name once, before the loop.
    const int idIndex = record.indexOf(QStringLiteral("id_color"));
    const int nameIndex = record.indexOf(QStringLiteral("name"));
    const int colorIndex = record.indexOf(QStringLiteral("color"));
    // 1 January 2001 is a Monday: day n after it is weekday n, month n after it is month n.
    const QDate reference(2001, 1, 1);
    // Display names come from the system locale, so they follow the user's language.
    const QLocale locale = QLocale::system();
    while (query.next()) {
        const int name = query.value(nameIndex).toInt();
        QString displayName;
        // Weekday name 2 is 3 January 2001, a Wednesday; month name 11 is December.
        if (format == Day)
            displayName = locale.toString(reference.addDays(name), QStringLiteral("dddd"));
        else if (format == Week)
            displayName = MonthLabel::format(reference.addMonths(name), QStringLiteral("MMMM"), locale);
        else
            displayName = QString::number(name);

        EntityInfo entry;
        entry.setId(query.value(idIndex).toString());
        entry.setName(displayName);
        entry.setColor(query.value(colorIndex).toString());
        entry.setInCheck(1);
        result << entry;
    }
    query.clear();
    return result;
}

bool DataBaseConnector::setDisplayOptionColor(QString idColor, DateFormat format, QColor color)
{
    // The format is only checked to be one of the three palette periods; the row is found by
    // id_color alone.
    bool isNumber = false;
    const qlonglong rowId = idColor.toLongLong(&isNumber);
    // An invalid colour (a dialog that was cancelled) would otherwise turn the entry black.
    if (paletteType(format).isEmpty() || !isNumber || !color.isValid())
        return false;

    // QColor::name() gives the #rrggbb form, so any alpha of the chosen colour is not stored.
    return executeStatement(SqlStatement(
        QStringLiteral("UPDATE displayOptions SET color = ? WHERE id_color = ?"),
        { color.name(), rowId }));
}

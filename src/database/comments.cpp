// Comments that users attach to an entity and a day, month or year of the order table.

#include "databaseconnector.h"

#include <QSqlRecord>

namespace {

const QString dayPattern = QStringLiteral("yyyy-MM-dd");

struct CommentTable
{
    QString table;
    QString column;
};

// Comment table of a level. Sensors have none: their comments are refused.
CommentTable commentTable(DataBaseConnector::EntityType type)
{
    switch (type) {
    case DataBaseConnector::Organization:
        return { QStringLiteral("commentsOrganization"), QStringLiteral("id_organization") };
    case DataBaseConnector::Country:
        return { QStringLiteral("commentsCountry"), QStringLiteral("id_country") };
    case DataBaseConnector::Region:
        return { QStringLiteral("commentsRegion"), QStringLiteral("id_region") };
    case DataBaseConnector::City:
        return { QStringLiteral("commentsCity"), QStringLiteral("id_city") };
    case DataBaseConnector::MainObject:
        return { QStringLiteral("commentsMainobject"), QStringLiteral("id_mainobject") };
    case DataBaseConnector::Object:
        return { QStringLiteral("commentsObject"), QStringLiteral("id_object") };
    default:
        return {};
    }
}

// Word stored in the `type` column for a period; empty for periods without comments.
QString periodWord(DataBaseConnector::DateFormat format)
{
    switch (format) {
    case DataBaseConnector::Day:
        return QStringLiteral("day");
    case DataBaseConnector::Month:
        return QStringLiteral("month");
    case DataBaseConnector::Year:
        return QStringLiteral("year");
    default:
        return QString();
    }
}

} // namespace

QString DataBaseConnector::commentKey(DateFormat format, QDateTime date)
{
    switch (format) {
    case Day:
        return date.toString(dayPattern);
    case Month:
        return date.toString(QStringLiteral("yyyy-MM"));
    case Year:
        return date.toString(QStringLiteral("yyyy"));
    default:
        return QString();
    }
}

bool DataBaseConnector::saveComment(EntityType type, DateFormat format, QString id,
                                    QDateTime date, QString text)
{
    const QString word = periodWord(format);
    const CommentTable target = commentTable(type);
    bool isNumber = false;
    const qlonglong entityId = id.toLongLong(&isNumber);
    if (word.isEmpty() || target.table.isEmpty() || !isNumber || !date.isValid())
        return false;

    // Every period stores the day key of the date; the period itself is in `type`. An empty
    // comment is stored as an empty text, never as NULL (a null QString would bind as NULL).
    const QVariant comment = text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
    return executeStatement(SqlStatement(
        QStringLiteral("INSERT OR REPLACE INTO %1 (%2, dateAndTime, comments, type) "
                       "VALUES (?, ?, ?, ?)")
            .arg(target.table, target.column),
        { entityId, date.toString(dayPattern), comment, word }));
}

QMap<QString, QString> DataBaseConnector::comments(EntityType type, DateFormat format,
                                                   QString id, QDateTime from, QDateTime to)
{
    QMap<QString, QString> result;
    const QString word = periodWord(format);
    const CommentTable source = commentTable(type);
    bool isNumber = false;
    const qlonglong entityId = id.toLongLong(&isNumber);
    if (word.isEmpty() || source.table.isEmpty() || !isNumber || !from.isValid()
        || !to.isValid())
        return result;

    const QString lower = commentKey(format, from);
    const QString upper = commentKey(format, to);
    const int keyLength = lower.size();
    const QString statement =
        QStringLiteral("SELECT comments, dateAndTime FROM %1 WHERE %2 = ? AND type = ? "
                       "AND substr(dateAndTime, 1, ?) >= ? AND substr(dateAndTime, 1, ?) <= ? "
                       "ORDER BY dateAndTime ASC")
            .arg(source.table, source.column);

    QSqlQuery query;
    QSqlDatabase database;
    if (!executeQuery(SqlStatement(statement,
                                   { entityId, word, keyLength, lower, keyLength, upper }),
                      &query, &database))
        return result;

    const QSqlRecord record = query.record();
    const int textIndex = record.indexOf(QStringLiteral("comments"));
    const int dateIndex = record.indexOf(QStringLiteral("dateAndTime"));
    while (query.next()) {
        // The key is read off the stored day key itself: a date made from it would fall into
        // the clock change on a day that has no midnight in this zone, and come out invalid.
        const QString key = query.value(dateIndex).toString().left(keyLength);
        if (key.size() != keyLength)
            continue;
        // Rows come in date order, so the latest comment of a period wins.
        result.insert(key, query.value(textIndex).toString());
    }
    query.clear();
    return result;
}

#include "databaseconnector.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

// Import of a counter's day log into `logs` and `blocks`, and the roll-ups into `allHour`,
// `allDay`, `allMonth` and `allYear`.
//
// Every total is an INSERT OR REPLACE of the sums over the level below. When a period has no
// source rows the sums are NULL, the NOT NULL count columns refuse the row and the statement
// fails: such a period gets no total and the batch goes on with the next statement.

namespace {

const QString kDayPattern = QStringLiteral("yyyy-MM-dd");

const QString kInsertRecord = QStringLiteral(
    "INSERT OR IGNORE INTO logs (id_device, dateAndTime, inCounter, outCounter) "
    "VALUES (?, ?, ?, ?)");
const QString kInsertBlock = QStringLiteral(
    "INSERT OR IGNORE INTO blocks (id_device, dateAndTime, type) VALUES (?, ?, ?)");

// Sums of the device's rows of `source` whose keys lie in [first, last], stored under one key
// of `target`. One aggregate row, both sums taken in one pass over the rows read through the
// index on sensor and time. Without source rows the sums are NULL and the row is refused.
// Bound: device, key, then device, first key and last key.
QString rollupText(const QString &target, const QString &source)
{
    return QStringLiteral("INSERT OR REPLACE INTO %1 (id_device, dateAndTime, inCounter, outCounter) "
                          "SELECT ?, ?, SUM(inCounter), SUM(outCounter) FROM %2 WHERE id_device = ? "
                          "AND dateAndTime >= ? AND dateAndTime <= ?")
        .arg(target, source);
}

QVariantList rollupValues(qlonglong id, const QString &key, const QString &first, const QString &last)
{
    return { id, key, id, first, last };
}

const QString kHourRollup = rollupText(QStringLiteral("allHour"), QStringLiteral("logs"));
const QString kDayRollup = rollupText(QStringLiteral("allDay"), QStringLiteral("allHour"));
const QString kMonthRollup = rollupText(QStringLiteral("allMonth"), QStringLiteral("allDay"));
const QString kYearRollup = rollupText(QStringLiteral("allYear"), QStringLiteral("allMonth"));

// The 24 hours of a day in one statement, from the device's records of the day read once in
// key order through the unique key of `logs`. Hour hh holds the records stamped hh:10:00 up to
// (hh+1):00:00, so ten minutes before a record's stamp lies in its hour; a record stamped from
// hh:00:01 to hh:09:59 lies in no hour. An hour without records gets no row and keeps a row
// stored for it before. Bound: device, device, first stamp, last stamp.
const QString kDayHoursRollup = QStringLiteral(
    "INSERT OR REPLACE INTO allHour (id_device, dateAndTime, inCounter, outCounter) "
    "SELECT ?, strftime('%Y-%m-%dT%H', dateAndTime, '-10 minutes') AS hourKey, SUM(inCounter), "
    "SUM(outCounter) FROM logs WHERE id_device = ? AND dateAndTime >= ? AND dateAndTime <= ? "
    "AND (substr(dateAndTime, 15) >= '10:00' OR substr(dateAndTime, 15) = '00:00') GROUP BY hourKey");

QDate parseDay(const QString &day)
{
    return QDate::fromString(day, kDayPattern);
}

// The day in its key form, empty when it is not a valid "yyyy-MM-dd" date.
QString dayKey(const QString &day)
{
    const QDate date = parseDay(day);
    return date.isValid() ? date.toString(kDayPattern) : QString();
}

// The device id as the integer that every row stores; false when it is not one.
bool parseDeviceId(const QString &deviceId, qlonglong *id)
{
    bool ok = false;
    *id = deviceId.trimmed().toLongLong(&ok);
    return ok;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "hh:mm" at `pos` of the line, hours 00..23 and minutes 00..59. The key is formed as text
// because a log's times are wall-clock times: no local-time conversion may move or drop one.
bool readTime(const QByteArray &line, int pos, QString *time)
{
    if (line.size() < pos + 5)
        return false;
    const char *t = line.constData() + pos;
    if (!isDigit(t[0]) || !isDigit(t[1]) || t[2] != ':' || !isDigit(t[3]) || !isDigit(t[4]))
        return false;
    const int hour = (t[0] - '0') * 10 + (t[1] - '0');
    const int minute = (t[3] - '0') * 10 + (t[4] - '0');
    if (hour > 23 || minute > 59)
        return false;
    *time = QString::fromLatin1(t, 5);
    return true;
}

// A five-character count field: a decimal number, blanks around the digits allowed.
bool readCount(const QByteArray &line, int pos, int *count)
{
    if (line.size() < pos + 5)
        return false;
    const QByteArray field = line.mid(pos, 5).trimmed();
    if (field.isEmpty())
        return false;
    for (char c : field) {
        if (!isDigit(c))
            return false;
    }
    *count = field.toInt();
    return true;
}

int countLines(const QByteArray &log)
{
    if (log.isEmpty())
        return 0;
    return log.count('\n') + (log.endsWith('\n') ? 0 : 1);
}

} // namespace

bool DataBaseConnector::importLogFile(const QString &deviceId, const QString &day,
                                      const QByteArray &log)
{
    qlonglong id = 0;
    if (deviceId.isEmpty() || !parseDeviceId(deviceId, &id))
        return false;
    const QDate date = parseDay(day);
    if (!date.isValid())
        return false;
    // A log that holds no record and no block event (an empty day on the server, only its end
    // line, or lines that are none) has nothing to store and nothing can refuse it. The totals
    // follow the stored records, which it leaves as they are.
    if (log.isEmpty())
        return true;
    const QString dayText = date.toString(kDayPattern);

    SqlStatementList statements = parseLogFile(deviceId, dayText, log);
    if (statements.isEmpty())
        return true;

    // The record 00:00 closes the last interval of the day before: it belongs to that day's
    // hour 23. Recompute that hour and the totals above it here, or they would miss it for
    // good when the day before was imported first.
    const QString midnightKey = dayText + QStringLiteral("T00:00:00");
    bool closesDayBefore = false;
    bool hasRecords = false;
    for (const SqlStatement &statement : qAsConst(statements)) {
        if (statement.text == kInsertRecord) {
            hasRecords = true;
            if (statement.values.at(1).toString() == midnightKey) {
                closesDayBefore = true;
                break;
            }
        }
    }

    // The hours are sums of the stored records and every import keeps them so: a log without
    // records leaves them as they are, and the levels above are recomputed from them.
    if (hasRecords)
        statements << hourRollupStatements(deviceId, dayText);
    const QDate before = date.addDays(-1);
    const QString beforeText = before.toString(kDayPattern);
    const bool otherMonth = before.month() != date.month();
    const bool otherYear = before.year() != date.year();
    if (closesDayBefore) {
        const QString hourKey = beforeText + QStringLiteral("T23");
        statements << SqlStatement(kHourRollup,
                                   rollupValues(id, hourKey, hourKey + QStringLiteral(":10:00"), midnightKey));
        statements << dayRollupStatement(deviceId, beforeText);
    }
    statements << dayRollupStatement(deviceId, dayText);
    // Each level reads the level below after both days have been recomputed.
    if (closesDayBefore && otherMonth)
        statements << monthRollupStatement(deviceId, beforeText);
    statements << monthRollupStatement(deviceId, dayText);
    if (closesDayBefore && otherYear)
        statements << yearRollupStatement(deviceId, beforeText);
    statements << yearRollupStatement(deviceId, dayText);

    return executeQueries(statements);
}

SqlStatementList DataBaseConnector::parseLogFile(const QString &deviceId, const QString &day,
                                                 const QByteArray &log)
{
    SqlStatementList statements;
    qlonglong id = 0;
    const bool validId = parseDeviceId(deviceId, &id);
    const QString dayText = dayKey(day);
    const bool validDay = !dayText.isEmpty();

    const int lineCount = countLines(log);
    emit currentProgressFile(0, lineCount);
    statements.reserve(lineCount);

    int handled = 0;
    int start = 0;
    while (start < log.size()) {
        int end = log.indexOf('\n', start);
        const int next = end < 0 ? log.size() : end + 1;
        if (end < 0)
            end = log.size();
        const QByteArray line = log.mid(start, end - start);
        start = next;

        if (end == log.size() && line == "EOF")
            break;

        // Lines without a valid time of day or counts store nothing.
        QString time;
        if (line.startsWith('@') || line.startsWith('#')) {
            if (validId && validDay && readTime(line, 1, &time)) {
                statements << SqlStatement(kInsertBlock,
                                           { id, dayText + QLatin1Char('T') + time + QStringLiteral(":00"),
                                             QString(QLatin1Char(line.at(0))) });
            }
        } else {
            int in = 0;
            int out = 0;
            if (validId && validDay && readTime(line, 0, &time) && readCount(line, 6, &in)
                && readCount(line, 12, &out)) {
                statements << SqlStatement(kInsertRecord,
                                           { id, dayText + QLatin1Char('T') + time + QStringLiteral(":00"),
                                             in, out });
            }
        }
        emit currentProgressFile(++handled, lineCount);
    }
    return statements;
}

SqlStatementList DataBaseConnector::hourRollupStatements(const QString &deviceId,
                                                         const QString &day)
{
    SqlStatementList statements;
    qlonglong id = 0;
    const QDate date = parseDay(day);
    if (!parseDeviceId(deviceId, &id) || !date.isValid())
        return statements;
    const QString dayText = date.toString(kDayPattern);
    // From the first stamp of hour 00 to the last stamp of hour 23 (the next day's 00:00).
    statements << SqlStatement(kDayHoursRollup,
                               { id, id, dayText + QStringLiteral("T00:10:00"),
                                 date.addDays(1).toString(kDayPattern) + QStringLiteral("T00:00:00") });
    return statements;
}

SqlStatement DataBaseConnector::dayRollupStatement(const QString &deviceId, const QString &day) const
{
    qlonglong id = 0;
    const QString dayText = dayKey(day);
    if (!parseDeviceId(deviceId, &id) || dayText.isEmpty())
        return SqlStatement();
    return SqlStatement(kDayRollup, rollupValues(id, dayText, dayText + QStringLiteral("T00"),
                                                 dayText + QStringLiteral("T23")));
}

SqlStatement DataBaseConnector::monthRollupStatement(const QString &deviceId,
                                                     const QString &day) const
{
    qlonglong id = 0;
    const QDate date = parseDay(day);
    if (!parseDeviceId(deviceId, &id) || !date.isValid())
        return SqlStatement();
    const QDate first(date.year(), date.month(), 1);
    const QDate last = first.addMonths(1).addDays(-1);
    return SqlStatement(kMonthRollup, rollupValues(id, date.toString(QStringLiteral("yyyy-MM")),
                                                   first.toString(kDayPattern), last.toString(kDayPattern)));
}

SqlStatement DataBaseConnector::yearRollupStatement(const QString &deviceId,
                                                    const QString &day) const
{
    qlonglong id = 0;
    const QDate date = parseDay(day);
    if (!parseDeviceId(deviceId, &id) || !date.isValid())
        return SqlStatement();
    const QString year = date.toString(QStringLiteral("yyyy"));
    return SqlStatement(kYearRollup, rollupValues(id, year, year + QStringLiteral("-01"),
                                                  year + QStringLiteral("-12")));
}

int DataBaseConnector::expectedLogFileSize(const QString &deviceId, const QString &day)
{
    qlonglong id = 0;
    const QDate date = parseDay(day);
    if (!parseDeviceId(deviceId, &id) || !date.isValid())
        return 0;
    // The day's keys as a key range, so that the (id_device, dateAndTime) keys serve it.
    const QString from = date.toString(kDayPattern);
    const QString to = date.addDays(1).toString(kDayPattern);
    const SqlStatement statement(
        QStringLiteral("SELECT 18 * (SELECT COUNT(id_log) FROM logs WHERE id_device = ? "
                       "AND dateAndTime >= ? AND dateAndTime < ?) "
                       "+ 7 * (SELECT COUNT(id_block) FROM blocks WHERE id_device = ? "
                       "AND dateAndTime >= ? AND dateAndTime < ?) AS file_size"),
        { id, from, to, id, from, to });

    QSqlQuery query;
    QSqlDatabase database;
    int size = 0;
    if (executeQuery(statement, &query, &database) && query.next())
        size = query.value(query.record().indexOf(QStringLiteral("file_size"))).toInt();
    query.clear();
    return size;
}

QHash<QPair<QString, QString>, qint64> DataBaseConnector::storedLogSizes(const QString &subobjectId,
                                                                         const QString &firstDay,
                                                                         const QString &lastDay)
{
    QHash<QPair<QString, QString>, qint64> sizes;
    const QDate first = parseDay(firstDay);
    const QDate last = parseDay(lastDay);
    if (!first.isValid() || !last.isValid() || last < first)
        return sizes;
    // The days as one key range read through the (id_device, dateAndTime) keys of every sensor
    // of the subobject, counted by sensor and day as expectedLogFileSize counts one of them.
    const QString from = first.toString(kDayPattern);
    const QString to = last.addDays(1).toString(kDayPattern);
    const QString sensors = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                .arg(levelIdColumn(Device), levelTable(Device), levelParentColumn(Device));
    const QString counted = QStringLiteral(
        "SELECT id_device, substr(dateAndTime, 1, 10) AS day, %1 * COUNT(%2) AS size FROM %3 "
        "WHERE id_device IN (%4) AND dateAndTime >= ? AND dateAndTime < ? GROUP BY id_device, day");
    const SqlStatement statement(
        QStringLiteral("SELECT id_device, day, SUM(size) AS file_size FROM (%1 UNION ALL %2) "
                       "GROUP BY id_device, day")
            .arg(counted.arg(QStringLiteral("18"), QStringLiteral("id_log"), QStringLiteral("logs"), sensors),
                 counted.arg(QStringLiteral("7"), QStringLiteral("id_block"), QStringLiteral("blocks"), sensors)),
        { sqlIdValue(subobjectId), from, to, sqlIdValue(subobjectId), from, to });

    QSqlQuery query;
    QSqlDatabase database;
    if (executeQuery(statement, &query, &database)) {
        const QSqlRecord record = query.record();
        const int device = record.indexOf(QStringLiteral("id_device"));
        const int day = record.indexOf(QStringLiteral("day"));
        const int size = record.indexOf(QStringLiteral("file_size"));
        while (query.next())
            sizes.insert({ query.value(device).toString(), query.value(day).toString() },
                         query.value(size).toLongLong());
    }
    query.clear();
    return sizes;
}

QString DataBaseConnector::lastLogDateTime(const QString &deviceId)
{
    qlonglong id = 0;
    if (!parseDeviceId(deviceId, &id))
        return QString();
    const SqlStatement statement(
        QStringLiteral("SELECT MAX(dateAndTime) AS dateAndTime FROM logs WHERE id_device = ?"),
        { id });

    QSqlQuery query;
    QSqlDatabase database;
    QString result;
    if (executeQuery(statement, &query, &database) && query.next()) {
        const QVariant value = query.value(query.record().indexOf(QStringLiteral("dateAndTime")));
        if (!value.isNull()) {
            // Read as wall-clock text: a key is never shifted by the local time zone.
            const QString key = value.toString();
            const QDate date = QDate::fromString(key.left(10), kDayPattern);
            const QTime time = QTime::fromString(key.mid(11, 5), QStringLiteral("hh:mm"));
            if (date.isValid() && time.isValid() && key.size() >= 16 && key.at(10) == QLatin1Char('T'))
                result = date.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('/')
                    + time.toString(QStringLiteral("hh:mm"));
        }
    }
    query.clear();
    return result;
}

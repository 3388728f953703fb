// Figures that users enter for an object (cash, checks, marketing, floor area, employees),
// their sums over the objects below an entity, and the employee corrections.

#include "databaseconnector.h"

#include <QHash>
#include <QSqlRecord>

#include <cmath>
#include <limits>

namespace {

const QString dayPattern = QStringLiteral("yyyy-MM-dd");
const QString monthPattern = QStringLiteral("yyyy-MM");

// Ids travel as decimal text and are bound as integers; anything else names no row.
bool toId(const QString &id, qlonglong *value)
{
    bool isNumber = false;
    *value = id.toLongLong(&isNumber);
    return isNumber;
}

// Key prefix that the rows of one day, month or year begin with; empty for other periods or
// an invalid date (an empty prefix would match every row).
QString periodPrefix(DataBaseConnector::DateFormat format, const QDateTime &date)
{
    if (!date.isValid())
        return QString();
    switch (format) {
    case DataBaseConnector::Day:
        return date.toString(dayPattern);
    case DataBaseConnector::Month:
        return date.toString(monthPattern);
    case DataBaseConnector::Year:
        return date.toString(QStringLiteral("yyyy"));
    default:
        return QString();
    }
}

} // namespace

// ---- Writes --------------------------------------------------------------------------------

bool DataBaseConnector::setCash(QString objectId, QDateTime date, double cash, int mode)
{
    qlonglong id = 0;
    if (!toId(objectId, &id) || !date.isValid())
        return false;
    const bool daily = mode == 0;
    return executeStatement(SqlStatement(
        QStringLiteral("INSERT OR REPLACE INTO %1 (id_mainobject, dateAndTime, cash) "
                       "VALUES (?, ?, ?)")
            .arg(daily ? QStringLiteral("cashday") : QStringLiteral("cashmonth")),
        { id, date.toString(daily ? dayPattern : monthPattern), cash }));
}

bool DataBaseConnector::setSumCheck(QString objectId, QDateTime date, int count, int mode)
{
    qlonglong id = 0;
    if (!toId(objectId, &id) || !date.isValid())
        return false;
    const bool daily = mode == 0;
    return executeStatement(SqlStatement(
        QStringLiteral("INSERT OR REPLACE INTO %1 (id_mainobject, dateAndTime, sum) "
                       "VALUES (?, ?, ?)")
            .arg(daily ? QStringLiteral("sumcheckday") : QStringLiteral("sumcheckmonth")),
        { id, date.toString(daily ? dayPattern : monthPattern), count }));
}

bool DataBaseConnector::setMarketingMonth(QString objectId, QDateTime date, double amount)
{
    qlonglong id = 0;
    if (!toId(objectId, &id) || !date.isValid())
        return false;
    return executeStatement(SqlStatement(
        QStringLiteral("INSERT OR REPLACE INTO marketingmonth (id_mainobject, dateAndTime, cash) "
                       "VALUES (?, ?, ?)"),
        { id, date.toString(monthPattern), amount }));
}

bool DataBaseConnector::setSquare(QString objectId, double square)
{
    qlonglong id = 0;
    if (!toId(objectId, &id))
        return false;
    return executeStatement(SqlStatement(
        QStringLiteral("INSERT OR REPLACE INTO square (id_mainobject, square) VALUES (?, ?)"),
        { id, square }));
}

bool DataBaseConnector::setCountEmployee(QString objectId, int count)
{
    qlonglong id = 0;
    if (!toId(objectId, &id))
        return false;
    return executeStatement(SqlStatement(
        QStringLiteral("INSERT OR REPLACE INTO countEmployee (id_mainobject, countEmployee) "
                       "VALUES (?, ?)"),
        { id, count }));
}

// ---- Employee corrections ------------------------------------------------------------------

bool DataBaseConnector::insertCorrectionEmployee(QString objectId, double count, QDate date,
                                                 bool usePercent)
{
    qlonglong id = 0;
    if (!toId(objectId, &id) || !date.isValid())
        return false;
    // A plain insert: the unique (object, date) key refuses a second correction of a day.
    return executeStatement(SqlStatement(
        QStringLiteral("INSERT INTO correctionEmployee (id_mainObject, count, date, usePercent) "
                       "VALUES (?, ?, ?, ?)"),
        { id, count, date.toString(dayPattern),
          usePercent ? QStringLiteral("1") : QStringLiteral("0") }));
}

bool DataBaseConnector::deleteCorrectionEmployee(QString objectId, QDate date)
{
    qlonglong id = 0;
    if (!toId(objectId, &id) || !date.isValid())
        return false;
    return executeStatement(SqlStatement(
        QStringLiteral("DELETE FROM correctionEmployee WHERE id_mainObject = ? AND date = ?"),
        { id, date.toString(dayPattern) }));
}

QList<CorrectionEmployeeData> DataBaseConnector::correctionEmployees(QString objectId)
{
    QList<CorrectionEmployeeData> result;
    qlonglong id = 0;
    if (!toId(objectId, &id))
        return result;

    QSqlQuery query;
    QSqlDatabase database;
    if (!executeQuery(SqlStatement(QStringLiteral(
                                       "SELECT id_correction, id_mainObject, count, date, "
                                       "usePercent FROM correctionEmployee "
                                       "WHERE id_mainObject = ? ORDER BY date ASC"),
                                   { id }),
                      &query, &database))
        return result;

    const QSqlRecord record = query.record();
    const int idIndex = record.indexOf(QStringLiteral("id_correction"));
    const int objectIndex = record.indexOf(QStringLiteral("id_mainObject"));
    const int countIndex = record.indexOf(QStringLiteral("count"));
    const int dateIndex = record.indexOf(QStringLiteral("date"));
    const int percentIndex = record.indexOf(QStringLiteral("usePercent"));
    while (query.next()) {
        CorrectionEmployeeData correction;
        correction.setIdCorrection(query.value(idIndex).toString());
        correction.setIdMainObject(query.value(objectIndex).toString());
        correction.setCount(query.value(countIndex).toDouble());
        correction.setDate(QDate::fromString(query.value(dateIndex).toString(), dayPattern));
        correction.setUsePercent(query.value(percentIndex).toString() == QLatin1String("1"));
        result << correction;
    }
    query.clear();
    return result;
}

// ---- Objects below an entity ---------------------------------------------------------------

QStringList DataBaseConnector::mainObjectIds(EntityType type, QString id)
{
    QStringList result;
    if (type == MainObject) {
        result << id;
        return result;
    }

    // Each level joins down from its own table to the objects of its cities.
    QString joins;
    switch (type) {
    case Organization:
        joins = QStringLiteral(
            " JOIN organization ON organization.id_organization = country.id_organization");
        Q_FALLTHROUGH();
    case Country:
        joins.prepend(QStringLiteral(" JOIN country ON country.id_country = region.id_country"));
        Q_FALLTHROUGH();
    case Region:
        joins.prepend(QStringLiteral(" JOIN region ON region.id_region = city.id_region"));
        Q_FALLTHROUGH();
    case City:
        joins.prepend(QStringLiteral(" JOIN city ON city.id_city = mainObject.id_city"));
        break;
    default:
        return result;
    }

    qlonglong entityId = 0;
    if (!toId(id, &entityId))
        return result;

    const QString statement =
        QStringLiteral("SELECT mainObject.id_mainObject AS id FROM mainObject%1 WHERE %2.%3 = ?")
            .arg(joins, levelTable(type), levelIdColumn(type));
    QSqlQuery query;
    QSqlDatabase database;
    if (!executeQuery(SqlStatement(statement, { entityId }), &query, &database))
        return result;
    const int idIndex = query.record().indexOf(QStringLiteral("id"));
    while (query.next())
        result << query.value(idIndex).toString();
    query.clear();
    return result;
}

// ---- Sums ----------------------------------------------------------------------------------

SqlStatement DataBaseConnector::mainObjectCondition(QStringList ids)
{
    SqlStatement condition;
    QStringList placeholders;
    for (const QString &id : ids) {
        qlonglong value = 0;
        if (!toId(id, &value))
            continue;
        placeholders << QStringLiteral("?");
        condition.values << value;
    }
    if (!placeholders.isEmpty())
        condition.text = QStringLiteral("id_mainobject IN (%1)").arg(placeholders.join(QLatin1Char(',')));
    return condition;
}

namespace {

// Runs one aggregate over the objects of `condition` and returns its value; null when no row
// matched, the statement failed or no object was given.
QVariant aggregate(DataBaseConnector *connector, const QString &expression, const QString &table,
                   const SqlStatement &condition, const QString &keyPrefix = QString())
{
    if (condition.isNull())
        return QVariant();

    QVariantList values = condition.values;
    QString text = QStringLiteral("SELECT %1 AS total FROM %2 WHERE %3")
                       .arg(expression, table, condition.text);
    if (!keyPrefix.isEmpty()) {
        // The rows of a period are summed in the order of the table, whichever index finds
        // them, so that sums of fractional values never change in their last bits.
        text = QStringLiteral("SELECT %1 AS total FROM (SELECT * FROM %2 WHERE %3 "
                              "AND dateAndTime LIKE ? ORDER BY rowid)")
                   .arg(expression, table, condition.text);
        values << QString(keyPrefix + QLatin1Char('%'));
    }

    QSqlQuery query;
    QSqlDatabase database;
    if (!connector->executeQuery(SqlStatement(text, values), &query, &database))
        return QVariant();
    QVariant total;
    if (query.next())
        total = query.value(query.record().indexOf(QStringLiteral("total")));
    query.clear();
    return total;
}

// A sum of checks as a whole number: the integer SQLite gives for whole entries exactly, any
// other value truncated toward zero. 64 bits, since the checks of a year or of many objects
// pass the int range that one entry keeps to.
qint64 wholeSum(const QVariant &total)
{
    bool isWhole = false;
    const int type = total.userType();
    const qint64 exact = type == QMetaType::LongLong || type == QMetaType::Int
        ? total.toLongLong(&isWhole)
        : 0;
    if (isWhole)
        return exact;
    const double value = std::trunc(total.toDouble());
    if (std::isnan(value))
        return 0;
    // 2^63 is the first double past the range; its negative is the range's lowest value.
    if (value >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    if (value <= double(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

// The employees of many objects, held to the int range rather than wrapped into a negative
// figure.
int clampedToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace

double DataBaseConnector::cashSum(QStringList ids, QDateTime date, int mode, DateFormat format)
{
    const bool daily = mode == 0;
    const QString key = periodPrefix(format, date);
    if ((!daily && format == Day) || ids.isEmpty() || key.isEmpty())
        return -1;
    const QVariant total = aggregate(this, QStringLiteral("SUM(cash)"),
                                     daily ? QStringLiteral("cashday")
                                           : QStringLiteral("cashmonth"),
                                     mainObjectCondition(ids), key);
    return total.isNull() ? -1 : total.toDouble();
}

qint64 DataBaseConnector::sumCheckSum(QStringList ids, QDateTime date, int mode, DateFormat format)
{
    const bool daily = mode == 0;
    const QString key = periodPrefix(format, date);
    if ((!daily && format == Day) || ids.isEmpty() || key.isEmpty())
        return -1;
    const QVariant total = aggregate(this, QStringLiteral("SUM(sum)"),
                                     daily ? QStringLiteral("sumcheckday")
                                           : QStringLiteral("sumcheckmonth"),
                                     mainObjectCondition(ids), key);
    return total.isNull() ? -1 : wholeSum(total);
}

double DataBaseConnector::marketingSum(QStringList ids, QDateTime date, DateFormat format)
{
    if (format != Month && format != Year)
        return -1;
    const QString key = periodPrefix(format, date);
    if (ids.isEmpty() || key.isEmpty())
        return -1;
    const QVariant total =
        aggregate(this, QStringLiteral("SUM(cash)"), QStringLiteral("marketingmonth"),
                  mainObjectCondition(ids), key);
    return total.isNull() ? -1 : total.toDouble();
}

double DataBaseConnector::squareSum(QStringList ids)
{
    if (ids.isEmpty())
        return 0;
    const QVariant total =
        aggregate(this, QStringLiteral("SUM(square)"), QStringLiteral("square"),
                  mainObjectCondition(ids));
    return total.isNull() ? 0 : total.toDouble();
}

int DataBaseConnector::employeeSum(QStringList ids)
{
    if (ids.isEmpty())
        return 0;
    const QVariant total = aggregate(this, QStringLiteral("SUM(countEmployee)"),
                                     QStringLiteral("countEmployee"), mainObjectCondition(ids));
    return total.isNull() ? 0 : clampedToInt(total.toDouble());
}

// The order table asks for a figure of every day of a range, often of a year. One statement
// per period, read by a scan of the whole table for its LIKE, made such a range cost seconds.
// A range of days or months is now read by one statement over the index on dateAndTime: the
// keys that begin with "2016-03" are exactly those from "2016-03" up to, not including,
// "2016-04", the prefix with its last digit raised (a stored number never begins with a digit
// run followed by '-', so no number is lost), so the range runs from the first period's key to
// the end of the last one's, and each row belongs to the period whose key its own key begins
// with. The rows of each period are summed in the order of the table, as the scan of one query
// per period did (a running SUM over the period's rows in rowid order; its value at the
// period's last row is that sum), so that sums of fractional values come out the same to the
// last bit. A year, one period of a range, keeps its own statement with the LIKE alone.
QVector<double> DataBaseConnector::retailSums(int kind, QStringList ids,
                                              const QVector<QDateTime> &periods, int mode,
                                              DateFormat format,
                                              const std::function<bool()> &stop)
{
    QVector<double> figures;
    figures.reserve(periods.size());

    const bool daily = mode == 0;
    QString table;
    QString column;
    bool known = true;
    switch (kind) {
    case 0:
        table = daily ? QStringLiteral("cashday") : QStringLiteral("cashmonth");
        column = QStringLiteral("cash");
        known = daily || format != Day;
        break;
    case 1:
        table = daily ? QStringLiteral("sumcheckday") : QStringLiteral("sumcheckmonth");
        column = QStringLiteral("sum");
        known = daily || format != Day;
        break;
    case 2:
        table = QStringLiteral("marketingmonth");
        column = QStringLiteral("cash");
        known = format == Month || format == Year;
        break;
    default:
        known = false;
        break;
    }

    const SqlStatement condition = mainObjectCondition(ids);
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery query;
    bool ready = known && !ids.isEmpty() && !condition.isNull() && openDatabase(db)
        && !isStopRequested() && db.transaction();

    QStringList keys;
    keys.reserve(periods.size());
    for (const QDateTime &date : periods)
        keys.append(periodPrefix(format, date));

    // Every key of a range has the same length, so a row's period is the start of its key.
    int keyLength = 0;
    QString first;
    QString last;
    bool ranged = (format == Day || format == Month) && !keys.isEmpty();
    for (const QString &key : keys) {
        if (key.isEmpty())
            continue;
        if (keyLength == 0)
            keyLength = key.size();
        ranged = ranged && key.size() == keyLength;
        if (first.isEmpty() || key < first)
            first = key;
        if (last.isEmpty() || key > last)
            last = key;
    }
    ranged = ranged && keyLength > 0;

    if (ready) {
        query = QSqlQuery(db);
        query.setForwardOnly(true);
        const QString text = ranged
            ? QStringLiteral("SELECT substr(dateAndTime, 1, ?) AS period, rowid AS row, "
                             "SUM(%1) OVER (PARTITION BY substr(dateAndTime, 1, ?) ORDER BY rowid) "
                             "AS total FROM %2 WHERE %3 AND dateAndTime >= ? AND dateAndTime < ?")
                  .arg(column, table, condition.text)
            : QStringLiteral("SELECT SUM(value) AS total FROM (SELECT %1 AS value FROM %2 "
                             "WHERE %3 AND dateAndTime LIKE ? ORDER BY rowid)")
                  .arg(column, table, condition.text);
        if (!query.prepare(text)) {
            db.rollback();
            ready = false;
        }
    }

    auto figureOf = [kind](const QVariant &total) {
        if (total.isNull())
            return -1.0;
        return kind == 1 ? double(wholeSum(total)) : total.toDouble();
    };

    // Range: the sum of each period, the running total at its last row.
    struct PeriodTotal {
        qlonglong row = std::numeric_limits<qlonglong>::min();
        QVariant total;
    };
    QHash<QString, PeriodTotal> totals;
    bool rangeRead = false;
    if (ready && ranged && !isStopRequested()) {
        QString end = last;
        end[end.size() - 1] = QChar(end.at(end.size() - 1).unicode() + 1);
        query.addBindValue(keyLength);
        query.addBindValue(keyLength);
        for (const QVariant &value : condition.values)
            query.addBindValue(value);
        query.addBindValue(first);
        query.addBindValue(end);
        if (query.exec()) {
            rangeRead = true;
            while (query.next()) {
                PeriodTotal &entry = totals[query.value(0).toString()];
                const qlonglong row = query.value(1).toLongLong();
                if (row >= entry.row) {
                    entry.row = row;
                    entry.total = query.value(2);
                }
            }
        }
        query.finish();
    }

    for (int k = 0; k < periods.size(); ++k) {
        double figure = -1;
        const QString &key = keys.at(k);
        if (ready && !key.isEmpty() && !isStopRequested()) {
            if (ranged) {
                const auto found = totals.constFind(key);
                if (rangeRead && found != totals.constEnd())
                    figure = figureOf(found->total);
            } else {
                int index = 0;
                for (const QVariant &value : condition.values)
                    query.bindValue(index++, value);
                query.bindValue(index, QString(key + QLatin1Char('%')));
                if (query.exec() && query.next())
                    figure = figureOf(query.value(0));
                query.finish();
            }
        }
        figures.append(figure);
        if (stop && stop())
            break;
    }

    if (ready) {
        query.clear();
        if (!db.commit())
            db.rollback();
    }
    return figures;
}

#include "databaseconnector.h"

#include <QDate>
#include <QLocale>
#include <QSqlRecord>

// Counts and block events by period. Each call runs one grouped, ordered statement on the
// table of its period and merges its rows with the walk over the periods of the range in one
// forward pass: one key per period, compared as text with the current row's key.

namespace {

bool isCountType(DataBaseConnector::CounterType type)
{
    return type == DataBaseConnector::Input || type == DataBaseConnector::Output
        || type == DataBaseConnector::Average;
}

bool isBlockType(DataBaseConnector::CounterType type)
{
    return type == DataBaseConnector::BlockOff || type == DataBaseConnector::BlockOn;
}

// Value of one stored row that the counts statement sums.
QString countExpression(DataBaseConnector::CounterType type)
{
    switch (type) {
    case DataBaseConnector::Input: return QStringLiteral("inCounter");
    case DataBaseConnector::Output: return QStringLiteral("outCounter");
    // ROUND rounds halves away from zero.
    case DataBaseConnector::Average: return QStringLiteral("ROUND((outCounter + inCounter) / 2.0)");
    default: return QString();
    }
}

// Length of the key prefix that names a period of block events: the period key (at ten
// minutes the ten-minute slot). 0 for a format without a table.
int blockPrefixLength(DataBaseConnector::DateFormat format)
{
    switch (format) {
    case DataBaseConnector::TenMinutes: return 15;
    case DataBaseConnector::Hour: return 13;
    case DataBaseConnector::Day: return 10;
    case DataBaseConnector::Month: return 7;
    case DataBaseConnector::Year: return 4;
    default: return 0;
    }
}

// Bounds of the block events of a range: from the start of the range start's period (at ten
// minutes its own minute) to the end of the range end's period (at ten minutes the end of its
// hour). The month's end names day 31; keys compare as text, so every day of a month is in.
QString blockLowerBound(DataBaseConnector::DateFormat format, const QDateTime &date)
{
    const QLocale c = QLocale::c();
    switch (format) {
    case DataBaseConnector::TenMinutes:
        return c.toString(date, QStringLiteral("yyyy-MM-ddThh:mm")) + QStringLiteral(":00");
    case DataBaseConnector::Hour:
        return c.toString(date, QStringLiteral("yyyy-MM-ddThh")) + QStringLiteral(":00:00");
    case DataBaseConnector::Day:
        return c.toString(date, QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00");
    case DataBaseConnector::Month:
        return c.toString(date, QStringLiteral("yyyy-MM")) + QStringLiteral("-01T00:00:00");
    case DataBaseConnector::Year:
        return c.toString(date, QStringLiteral("yyyy")) + QStringLiteral("-01-01T00:00:00");
    default:
        return QString();
    }
}

QString blockUpperBound(DataBaseConnector::DateFormat format, const QDateTime &date)
{
    const QLocale c = QLocale::c();
    switch (format) {
    case DataBaseConnector::TenMinutes:
    case DataBaseConnector::Hour:
        return c.toString(date, QStringLiteral("yyyy-MM-ddThh")) + QStringLiteral(":59:59");
    case DataBaseConnector::Day:
        return c.toString(date, QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T23:59:59");
    case DataBaseConnector::Month:
        return c.toString(date, QStringLiteral("yyyy-MM")) + QStringLiteral("-31T23:59:59");
    case DataBaseConnector::Year:
        return c.toString(date, QStringLiteral("yyyy")) + QStringLiteral("-12-31T23:59:59");
    default:
        return QString();
    }
}

// The keys of the periods of a walk, one after the other: the wall-clock date and time stepped
// by one period and written digit by digit, the same text as timeKey of addPeriod(start, k),
// without a date conversion or a formatting pass per period.
class PeriodKeys
{
public:
    PeriodKeys(DataBaseConnector::DateFormat format, const QDateTime &wallStart, bool tenMinuteSlot)
        : m_format(format)
        , m_date(wallStart.date())
        , m_seconds(wallStart.time().msecsSinceStartOfDay() / 1000)
        , m_slot(tenMinuteSlot)
        , m_start(wallStart)
    {
        switch (format) {
        case DataBaseConnector::TenMinutes: m_length = tenMinuteSlot ? 15 : 19; break;
        case DataBaseConnector::Hour: m_length = 13; break;
        case DataBaseConnector::Day: m_length = 10; break;
        case DataBaseConnector::Month: m_length = 7; break;
        case DataBaseConnector::Year: m_length = 4; break;
        default: m_length = 0; break;
        }
        // Only four-digit years on whole seconds are written here; any other date takes the
        // general way.
        m_fast = m_length > 0 && m_date.isValid() && m_date.year() >= 1000 && m_date.year() <= 9999
            && wallStart.time().msec() == 0;
        write();
    }

    // Whether the key is that of the current period.
    bool matches(const QString &key) const
    {
        return m_fast ? key == QLatin1String(m_text, m_length) : key == m_general;
    }

    void next()
    {
        ++m_index;
        if (m_fast) {
            switch (m_format) {
            case DataBaseConnector::TenMinutes: addSeconds(600); break;
            case DataBaseConnector::Hour: addSeconds(3600); break;
            case DataBaseConnector::Day: m_date = m_date.addDays(1); break;
            case DataBaseConnector::Month: m_date = m_date.addMonths(1); break;
            case DataBaseConnector::Year: m_date = m_date.addYears(1); break;
            default: break;
            }
            m_fast = m_date.year() <= 9999;
        }
        write();
    }

private:
    void addSeconds(int seconds)
    {
        m_seconds += seconds;
        while (m_seconds >= 86400) {
            m_seconds -= 86400;
            m_date = m_date.addDays(1);
        }
    }

    void put(int at, int value, int digits)
    {
        for (int i = digits - 1; i >= 0; --i) {
            m_text[at + i] = char('0' + value % 10);
            value /= 10;
        }
    }

    void write()
    {
        if (!m_fast) {
            m_general = DataBaseConnector::timeKey(
                m_format, DataBaseConnector::addPeriod(m_format, m_start, m_index), m_slot);
            return;
        }
        // "yyyy-MM-ddThh:mm:ss", of which the format keeps the first m_length characters.
        put(0, m_date.year(), 4);
        m_text[4] = '-';
        put(5, m_date.month(), 2);
        m_text[7] = '-';
        put(8, m_date.day(), 2);
        m_text[10] = 'T';
        put(11, m_seconds / 3600, 2);
        m_text[13] = ':';
        put(14, m_seconds / 60 % 60, 2);
        m_text[16] = ':';
        put(17, m_seconds % 60, 2);
    }

    DataBaseConnector::DateFormat m_format;
    QDate m_date;
    int m_seconds;
    bool m_slot;
    QDateTime m_start;
    int m_length = 0;
    bool m_fast = false;
    int m_index = 0;
    QString m_general;
    char m_text[20] = {};
};

} // namespace

SqlStatement DataBaseConnector::deviceCondition(const QStringList &deviceIds)
{
    QStringList marks;
    QVariantList values;
    marks.reserve(deviceIds.size());
    values.reserve(deviceIds.size());
    for (const QString &deviceId : deviceIds) {
        bool ok = false;
        const qlonglong id = deviceId.trimmed().toLongLong(&ok);
        marks << QStringLiteral("?");
        // A text that is no id matches no device.
        values << (ok ? QVariant(id) : QVariant(deviceId));
        if (isStopRequested())
            return SqlStatement();
    }
    return SqlStatement(QStringLiteral("id_device IN (%1)").arg(marks.join(QStringLiteral(", "))),
                        values);
}

SqlStatement DataBaseConnector::counterQuery(CounterType type, DateFormat format,
                                             const QStringList &deviceIds, const QDateTime &from,
                                             const QDateTime &to)
{
    const QString table = periodTable(format);
    if (table.isEmpty() || !isCountType(type))
        return SqlStatement();
    const SqlStatement condition = deviceCondition(deviceIds);
    if (condition.isNull())
        return SqlStatement();

    QVariantList values = condition.values;
    values << timeKey(format, from) << timeKey(format, to);
    return SqlStatement(QStringLiteral("SELECT dateAndTime, SUM(%1) AS count FROM %2 "
                                       "WHERE %3 AND dateAndTime >= ? AND dateAndTime <= ? "
                                       "GROUP BY dateAndTime ORDER BY dateAndTime")
                            .arg(countExpression(type), table, condition.text),
                        values);
}

SqlStatement DataBaseConnector::blocksQuery(CounterType type, DateFormat format,
                                            const QStringList &deviceIds, const QDateTime &from,
                                            const QDateTime &to)
{
    const int prefixLength = blockPrefixLength(format);
    if (prefixLength == 0 || !isBlockType(type))
        return SqlStatement();
    const SqlStatement condition = deviceCondition(deviceIds);
    if (condition.isNull())
        return SqlStatement();

    QVariantList values = condition.values;
    values << (type == BlockOff ? QStringLiteral("@") : QStringLiteral("#"))
           << blockLowerBound(format, from) << blockUpperBound(format, to);
    return SqlStatement(QStringLiteral("SELECT DISTINCT substr(blocks.dateAndTime, 1, %1) AS dateAndTime, "
                                       "1 AS count FROM blocks WHERE %2 AND blocks.type = ? "
                                       "AND blocks.dateAndTime >= ? AND blocks.dateAndTime <= ? "
                                       "ORDER BY 1")
                            .arg(QString::number(prefixLength), condition.text),
                        values);
}

template<typename Visit>
bool DataBaseConnector::walkCounter(CounterType type, DateFormat format,
                                    const QStringList &deviceIds, const QDateTime &from,
                                    const QDateTime &to, Visit &&visit)
{
    clearStopRequest();
    if (deviceIds.isEmpty())
        return false;

    const bool blocks = isBlockType(type);
    const SqlStatement statement = blocks ? blocksQuery(type, format, deviceIds, from, to)
                                          : counterQuery(type, format, deviceIds, from, to);
    if (statement.isNull()) {
        clearStopRequest();
        return false;
    }

    QSqlQuery query;
    QSqlDatabase database;
    if (!executeQuery(statement, &query, &database)) {
        query.clear();
        clearStopRequest();
        return false;
    }

    const QSqlRecord record = query.record();
    const int keyColumn = record.indexOf(QStringLiteral("dateAndTime"));
    const int countColumn = record.indexOf(QStringLiteral("count"));
    QString rowKey;
    double rowCount = 0;
    auto nextRow = [&]() {
        if (!query.next())
            return false;
        rowKey = query.value(keyColumn).toString();
        rowCount = query.value(countColumn).toDouble();
        return true;
    };

    // The walk visits the dates s, s + 1 period, ... up to the aligned range end, as
    // periodCount counts them. It steps the wall-clock date and time (the keys are
    // wall-clock text), which spares a local-time conversion per period.
    const QDateTime alignedStart = periodStart(from, format);
    const QDateTime start(alignedStart.date(), alignedStart.time(), Qt::UTC);
    const int periods = periodCount(format, from, to);
    PeriodKeys keys(format, start, blocks);
    bool hasRow = nextRow();
    for (int k = 0; k < periods; ++k, keys.next()) {
        emit currentDataProgress(k + 1);
        if (isStopRequested()) {
            // The flag stays set: the caller's later operations stop as well.
            query.clear();
            return false;
        }
        if (!hasRow)
            break;
        if (keys.matches(rowKey)) {
            visit(k, true, rowCount);
            hasRow = nextRow();
        } else {
            visit(k, false, 0.0);
        }
    }

    query.clear();
    clearStopRequest();
    return true;
}

QVector<double> DataBaseConnector::counterValues(CounterType type, DateFormat format,
                                                 const QStringList &deviceIds,
                                                 const QDateTime &from, const QDateTime &to,
                                                 bool zeroForMissing)
{
    const double missing = zeroForMissing ? 0.0 : -1.0;
    QVector<double> values;
    const bool walked = walkCounter(type, format, deviceIds, from, to,
                                    [&](int, bool hasRow, double count) {
                                        values.append(hasRow ? count : missing);
                                    });
    return walked ? values : QVector<double>();
}

QVector<CounterSeries> DataBaseConnector::counterSeries(CounterType type, DateFormat format,
                                                        const QStringList &deviceIds,
                                                        const QDateTime &from,
                                                        const QDateTime &to)
{
    QVector<CounterSeries> result;
    QVector<double> periods;
    QVector<double> values;
    auto closeRun = [&]() {
        if (periods.isEmpty())
            return;
        CounterSeries series;
        series.setPeriods(periods);
        series.setValues(values);
        result.append(series);
        periods.clear();
        values.clear();
    };

    const bool walked = walkCounter(type, format, deviceIds, from, to,
                                    [&](int period, bool hasRow, double count) {
                                        if (hasRow) {
                                            periods.append(period);
                                            values.append(count);
                                        } else {
                                            closeRun();
                                        }
                                    });
    if (!walked)
        return QVector<CounterSeries>();
    closeRun();
    return result;
}

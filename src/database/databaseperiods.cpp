#include "databaseconnector.h"

#include <QLocale>
#include <QTimeZone>

// Periods are stepped, aligned and counted on wall-clock values: the date and time of day as
// the user reads them, held with a UTC time zone setting so that no daylight-saving change adds,
// drops or repeats a period. Results come back with the time zone setting of the date handed in.

namespace {

QDateTime toWallClock(const QDateTime &date)
{
    return DataBaseConnector::wallClock(date);
}

// Seconds of one period for the formats that step by a fixed amount of wall-clock time.
qint64 fixedStepSeconds(DataBaseConnector::DateFormat format)
{
    switch (format) {
    case DataBaseConnector::TenMinutes: return 600;
    case DataBaseConnector::Hour: return 3600;
    case DataBaseConnector::Day:
    case DataBaseConnector::Days:
    case DataBaseConnector::Week: return 86400;
    default: return 0;
    }
}

QDateTime addWallClockPeriod(DataBaseConnector::DateFormat format, const QDateTime &wall, int n)
{
    switch (format) {
    case DataBaseConnector::TenMinutes: return wall.addSecs(600LL * n);
    case DataBaseConnector::Hour: return wall.addSecs(3600LL * n);
    case DataBaseConnector::Day:
    case DataBaseConnector::Days:
    case DataBaseConnector::Week: return wall.addDays(n);
    case DataBaseConnector::Month: return wall.addMonths(n);
    case DataBaseConnector::Year: return wall.addYears(n);
    default: return wall;
    }
}

QDateTime wallClockPeriodStart(const QDateTime &wall, DataBaseConnector::DateFormat format)
{
    const QDate d = wall.date();
    switch (format) {
    case DataBaseConnector::Month: return QDateTime(QDate(d.year(), d.month(), 1), QTime(0, 0), Qt::UTC);
    case DataBaseConnector::Year: return QDateTime(QDate(d.year(), 1, 1), QTime(0, 0), Qt::UTC);
    default: return wall;
    }
}

} // namespace

QDateTime DataBaseConnector::wallClock(const QDateTime &date)
{
    if (!date.isValid())
        return date;
    return wallClockReading(date);
}

QDateTime DataBaseConnector::wallClockReading(const QDateTime &date)
{
    return QDateTime(date.date(), date.time(), Qt::UTC);
}

// The wall-clock value with the time zone setting of `like`. A time that does not exist there (it lies
// in the gap of a change to summer time) becomes the time it reads after the clocks moved on.
QDateTime DataBaseConnector::fromWallClock(const QDateTime &wall, const QDateTime &like)
{
    QDateTime result;
    switch (like.timeSpec()) {
    case Qt::UTC:
        return wall;
    case Qt::OffsetFromUTC:
        return QDateTime(wall.date(), wall.time(), Qt::OffsetFromUTC, like.offsetFromUtc());
    case Qt::TimeZone:
        result = QDateTime(wall.date(), wall.time(), like.timeZone());
        break;
    case Qt::LocalTime:
        result = QDateTime(wall.date(), wall.time(), Qt::LocalTime);
        break;
    }
    if (result.isValid())
        return result;
    const qint64 wallMs = wall.toMSecsSinceEpoch();
    QDateTime dayBefore = QDateTime::fromMSecsSinceEpoch(wallMs - 86400000LL, Qt::UTC);
    dayBefore = like.timeSpec() == Qt::TimeZone ? dayBefore.toTimeZone(like.timeZone())
                                                : dayBefore.toLocalTime();
    const qint64 instant = wallMs - qint64(dayBefore.offsetFromUtc()) * 1000;
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC);
    return like.timeSpec() == Qt::TimeZone ? utc.toTimeZone(like.timeZone()) : utc.toLocalTime();
}

QDateTime DataBaseConnector::momentOrWallClock(const QDateTime &wall, const QDateTime &like)
{
    if (!wall.isValid())
        return wall;
    QDateTime result;
    switch (like.timeSpec()) {
    case Qt::OffsetFromUTC:
        return QDateTime(wall.date(), wall.time(), Qt::OffsetFromUTC, like.offsetFromUtc());
    case Qt::TimeZone:
        result = QDateTime(wall.date(), wall.time(), like.timeZone());
        break;
    case Qt::UTC:
    case Qt::LocalTime:
        result = QDateTime(wall.date(), wall.time(), Qt::LocalTime);
        break;
    }
    return result.isValid() ? result : wallClockReading(wall);
}

QString DataBaseConnector::periodTable(DateFormat format)
{
    switch (format) {
    case TenMinutes: return QStringLiteral("logs");
    case Hour: return QStringLiteral("allHour");
    case Day: return QStringLiteral("allDay");
    case Month: return QStringLiteral("allMonth");
    case Year: return QStringLiteral("allYear");
    default: return QString();
    }
}

QDateTime DataBaseConnector::addPeriod(DateFormat format, const QDateTime &date, int n)
{
    if (!isValidDateFormat(format) || n == 0 || !date.isValid())
        return date;
    return fromWallClock(addWallClockPeriod(format, toWallClock(date), n), date);
}

QDateTime DataBaseConnector::periodStart(const QDateTime &date, DateFormat format)
{
    if ((format != Month && format != Year) || !date.isValid())
        return date;
    return fromWallClock(wallClockPeriodStart(toWallClock(date), format), date);
}

int DataBaseConnector::periodCount(DateFormat format, const QDateTime &from, const QDateTime &to)
{
    // A format without a step would never reach the end.
    if (!isValidDateFormat(format) || !from.isValid() || !to.isValid())
        return 0;
    const QDateTime s = wallClockPeriodStart(toWallClock(from), format);
    const QDateTime e = wallClockPeriodStart(toWallClock(to), format);
    if (e < s)
        return 0;

    // The closed forms below count the dates s, s + 1 period, ... that are not later than e.
    if (const qint64 step = fixedStepSeconds(format))
        return int(s.secsTo(e) / step + 1);
    const QDate sd = s.date();
    const QDate ed = e.date();
    if (format == Month)
        return (ed.year() - sd.year()) * 12 + (ed.month() - sd.month()) + 1;
    return ed.year() - sd.year() + 1;
}

QString DataBaseConnector::timeKey(DateFormat format, const QDateTime &date, bool tenMinuteSlot)
{
    const QLocale c = QLocale::c();
    switch (format) {
    case TenMinutes:
        if (tenMinuteSlot)
            return c.toString(date, QStringLiteral("yyyy-MM-ddThh:mm")).left(15);
        return c.toString(date, QStringLiteral("yyyy-MM-ddThh:mm:ss"));
    case Hour: return c.toString(date, QStringLiteral("yyyy-MM-ddThh"));
    case Day: return c.toString(date, QStringLiteral("yyyy-MM-dd"));
    case Month: return c.toString(date, QStringLiteral("yyyy-MM"));
    case Year: return c.toString(date, QStringLiteral("yyyy"));
    default: return QString();
    }
}

QString DataBaseConnector::dateFormatString(DateFormat format, const QDateTime &date,
                                            bool tenMinuteSlot) const
{
    return timeKey(format, date, tenMinuteSlot);
}

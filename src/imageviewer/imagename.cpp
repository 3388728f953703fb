/*
 * Splits a picture name into two-character fields at fixed positions, the length choosing the
 * layout: scheduled names put year, month, day before hour and minute, listing names hour and
 * minute before day, month and year.
 */
#include "imagename.h"

namespace {

// The two characters at `pos` as a decimal number; 0 when they are not one.
int field(const QString &name, int pos)
{
    return name.midRef(pos, 2).toInt();
}

} // namespace

namespace ImageName {

QString type(const QString &name)
{
    return name.left(2);
}

QString camera(const QString &name)
{
    return name.mid(3, 2);
}

QDate date(const QString &name)
{
    // The header's example "DN_01_160922_1230.jpg" gives fields 16, 09 and 22 at 6, 8 and 10:
    // 2016-09-22.
    if (name.size() == ScheduledLength)
        return QDate(2000 + field(name, 6), field(name, 8), field(name, 10));
    if (name.size() == ListingLength)
        return QDate(2000 + field(name, 15), field(name, 13), field(name, 11));
    return QDate();
}

QTime time(const QString &name)
{
    if (name.size() == ScheduledLength)
        return QTime(field(name, 13), field(name, 15), 0);
    if (name.size() == ListingLength)
        return QTime(field(name, 6), field(name, 8), 0);
    return QTime();
}

qint64 timestampKey(const QDate &date, const QTime &time)
{
    return date.toJulianDay() * 86400000LL + time.msecsSinceStartOfDay();
}

} // namespace ImageName

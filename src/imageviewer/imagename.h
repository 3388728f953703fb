#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// What the viewer reads from the name of a camera picture.
//
// Two name forms exist: the scheduled name of 21 characters ("DN_01_160922_1230.jpg") and the
// listing name of 27 characters, whose time fields stand in another order. Every field is two
// characters read as a decimal number (text that is not a number reads as 0); fields that do
// not make a valid date or time give an invalid one, and a name of any other length has
// neither a date nor a time.
namespace ImageName {

constexpr int ScheduledLength = 21;
constexpr int ListingLength = 27;

// "DN" or "TD" for a picture; the first two characters of any name.
QString type(const QString &name);
// The two-digit camera number, characters 3 and 4.
QString camera(const QString &name);

QDate date(const QString &name);
QTime time(const QString &name);

// Milliseconds since the start of the Julian calendar, ordered by date, then time of day;
// valid only when both date() and time() are valid.
qint64 timestampKey(const QDate &date, const QTime &time);

} // namespace ImageName

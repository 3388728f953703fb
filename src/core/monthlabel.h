#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

// How the program names a month. Qt gives the form that follows a day number for "MMMM" and
// "MMM" ("1 мая", "1 апр."), which reads wrong where the month stands alone or before a year
// ("мая 2026" for "май 2026"); these helpers give the stand-alone form there and leave the
// locale's form after a day number. Month names are those of the system locale unless a locale
// is given; the year is written in digits. In English both forms are the same.
namespace MonthLabel {

// A month row: the stand-alone short name of the month without a point of its own, a point
// and the year ("нояб.2025", "май.2026", "Apr.2026"). Empty for an invalid date.
QString row(const QDate &date);

// The month row of the most characters in the system locale, for the room a column needs.
QString widestRow();

// The first month of a report's range, in the form that follows "С" ("from"): the month name
// of a date ("ноября 2025", "November 2025"). Empty for an invalid date.
QString rangeStart(const QDate &date);

// The last month of a report's range, in the nominative that follows "По" ("to"): the
// stand-alone month name ("декабрь 2026", "December 2026"). Empty for an invalid date.
QString rangeEnd(const QDate &date);

// Formats as QLocale::toString does with a date pattern, except for a month name ("MMMM",
// "MMM") that does not follow a day number ("d", "dd"): that one is the stand-alone name
// ("MMMM yyyy" gives "май 2026", "MMMM" gives "январь"). A short stand-alone name followed by
// a point of the pattern loses its own point ("MMM.yyyy" gives "янв.2016", "май.2016"). After a
// day number the locale's form stays ("dd MMMM yyyy" gives "01 мая 2026").
QString format(const QDateTime &dateTime, const QString &pattern, const QLocale &locale = QLocale::system());
QString format(const QDate &date, const QString &pattern, const QLocale &locale = QLocale::system());

// The pattern `pattern` with every month name that format() gives in the stand-alone form
// written out as quoted text for the month of `date`, for a caller that hands the pattern on
// to Qt itself. Other fields are left as they are.
QString standAlonePattern(const QDate &date, const QString &pattern, const QLocale &locale = QLocale::system());

} // namespace MonthLabel

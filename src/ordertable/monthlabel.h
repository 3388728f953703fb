#pragma once

#include <QDate>
#include <QString>

// How the order table and its reports name a month. Month names are those of the system locale,
// the one the table's other dates are written in; the year is written in digits.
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

} // namespace MonthLabel

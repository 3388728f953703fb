#pragma once

#include <QDate>

// The viewer's notion of "today".
//
// The default date windows of the image list and its control panel, and the end date of the
// panel's reset command, are taken from here so that tests can fix the day.
namespace ViewerClock {

// The current date, or the date set with setToday().
QDate today();
// Makes today() return `date`; a null date goes back to the system clock.
void setToday(const QDate &date);

// The date on which the program started; taken once, before the entry point runs, and not
// renewed when the program runs past midnight. setProgramStartDate() replaces it for tests.
QDate programStartDate();
void setProgramStartDate(const QDate &date);

} // namespace ViewerClock

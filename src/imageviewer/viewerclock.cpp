#include "viewerclock.h"

namespace {

QDate s_today;
// Taken during static initialisation, that is when the program starts.
QDate s_programStartDate = QDate::currentDate();

} // namespace

namespace ViewerClock {

QDate today()
{
    return s_today.isValid() ? s_today : QDate::currentDate();
}

void setToday(const QDate &date)
{
    s_today = date;
}

QDate programStartDate()
{
    return s_programStartDate;
}

void setProgramStartDate(const QDate &date)
{
    s_programStartDate = date.isValid() ? date : QDate::currentDate();
}

} // namespace ViewerClock

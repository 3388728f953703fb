#include "dateedit.h"

#include "databaseconnector.h"

#include <QKeyEvent>

DateEdit::DateEdit(QWidget *parent)
    : MonthDateEdit(parent)
{
    setTimeSpec(Qt::UTC);
    // The default range converted to the new time zone setting would be shifted by the local
    // offset; the whole range of dates the field can show, read on the wall clock.
    setDateTimeRange(QDateTime(QDate(100, 1, 1), QTime(0, 0), Qt::UTC),
                     QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC));
    MonthDateEdit::setDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
}

void DateEdit::setDateTime(const QDateTime &dateTime)
{
    if (!dateTime.date().isValid() || !dateTime.time().isValid())
        return;
    MonthDateEdit::setDateTime(DataBaseConnector::wallClockReading(dateTime));
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Handled here: the event must not travel on to a parent's default button.
        event->accept();
        emit keyEnterPressed();
        return;
    }
    MonthDateEdit::keyPressEvent(event);
}

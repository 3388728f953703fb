#pragma once

#include "monthdateedit.h"

// A date-time field of a query panel. It holds a wall-clock value: the date and time of day as
// the user reads them, kept with a UTC time zone setting, so that every day has its 00:00 and
// neither the calendar, the keys nor the mouse wheel can land on a time that the local clocks
// skip (where they jump at midnight, 1 October 2017 would otherwise have no value of its own).
// The panel turns the value into the moments of its requests.
//
// Return and Enter are reported instead of handled, so that the key issues the panel's request
// and reaches neither the field nor a default button.
class DateEdit : public MonthDateEdit
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

public slots:
    // Takes the date and time of day of any date-time as read, also of a local time that the
    // clocks skip.
    void setDateTime(const QDateTime &dateTime);

signals:
    void keyEnterPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

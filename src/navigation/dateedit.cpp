#include "dateedit.h"

#include "databaseconnector.h"

#include <QKeyEvent>

DateEdit::DateEdit(QWidget *parent)
    : QDateTimeEdit(parent)
{
}

void DateEdit::setDate(const QDate &date)
{
    if (!date.isValid())
        return;
    // A time of day that the last chosen day skipped is still the one meant for the next day.
    const QTime wanted = m_skippedTime.isValid() && time() == m_shownForSkipped ? m_skippedTime : time();
    const QDateTime kept(date, wanted);
    if (kept.isValid()) {
        m_skippedTime = QTime();
        setDateTime(kept);
        return;
    }
    // The clocks skip that time on this day: the time it reads after they moved on.
    const QDateTime moved = DataBaseConnector::fromWallClock(QDateTime(date, wanted, Qt::UTC), kept);
    setDateTime(moved);
    m_skippedTime = wanted;
    m_shownForSkipped = time();
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Handled here: the event must not travel on to a parent's default button.
        event->accept();
        emit keyEnterPressed();
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

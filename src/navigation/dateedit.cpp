#include "dateedit.h"

#include <QKeyEvent>

DateEdit::DateEdit(QWidget *parent)
    : QDateTimeEdit(parent)
{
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

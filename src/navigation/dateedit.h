#pragma once

#include <QDateTimeEdit>

// A date-time field that reports the Return and Enter keys instead of handling them, so that
// the key issues the panel's request and reaches neither the field nor a default button.
class DateEdit : public QDateTimeEdit
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

signals:
    void keyEnterPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

#pragma once

#include <QDateTimeEdit>

// A date-time field that reports the Return and Enter keys instead of handling them, so that
// the key issues the panel's request and reaches neither the field nor a default button.
class DateEdit : public QDateTimeEdit
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

public slots:
    // The date with the field's time of day where that time exists on it, else the date's
    // first moment: a day on which the clocks jump at midnight stays the chosen day instead of
    // becoming the evening before. The calendar pop-up picks its dates through this slot.
    void setDate(const QDate &date);

signals:
    void keyEnterPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The time of day that setDate could not keep on a day whose clocks skip it, and the time
    // shown instead.
    QTime m_skippedTime;
    QTime m_shownForSkipped;
};

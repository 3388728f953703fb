#pragma once

#include <QDateTimeEdit>
#include <QLocale>

// A date-time field that writes a month standing alone or before a year in its stand-alone
// form ("май 2026" where the locale's own form is "мая 2026"); after a day number the locale's
// form stays ("01 мая 2026"). It is edited as any date-time field: the keys, the mouse wheel,
// typing and the calendar change the month and the year.
//
// The field reads its text back through the sections of the display format, which know the
// month names only in the locale's own form. It therefore shows the stand-alone names and
// writes them in the locale's form again wherever the text is checked, completed or read back.
class MonthDateEdit : public QDateTimeEdit
{
    Q_OBJECT
public:
    explicit MonthDateEdit(QWidget *parent = nullptr);
    explicit MonthDateEdit(const QDateTime &dateTime, QWidget *parent = nullptr);

protected:
    QString textFromDateTime(const QDateTime &dateTime) const override;
    QDateTime dateTimeFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    // The kinds of month name (long, short) that the display format writes in the stand-alone
    // form where that form differs from the locale's own; none in English or after a day number.
    QList<QLocale::FormatType> standAloneNameTypes() const;
    // `text` with every whole month name of those kinds written in the other form; `pos`, a
    // place in the text, moves with the letters before it.
    QString withNames(const QString &text, bool standAlone, int *pos = nullptr) const;
};

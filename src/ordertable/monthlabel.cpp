/*
 * Builds month labels from the system locale's month names plus a four-digit year; row and
 * widestRow use the same stand-alone short name, so widestRow measures exactly the labels row
 * produces.
 */
#include "monthlabel.h"

#include <QLocale>

namespace {

QString year(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy"));
}

} // namespace

QString MonthLabel::row(const QDate &date)
{
    if (!date.isValid())
        return QString();
    // Some locales end a short name with a point of their own ("нояб."); the label has one point.
    QString name = QLocale::system().standaloneMonthName(date.month(), QLocale::ShortFormat);
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name + QLatin1Char('.') + year(date);
}

QString MonthLabel::widestRow()
{
    QString widest;
    // Every probe uses the same year, so only the month name's length decides; on a tie the
    // earlier month stays, as only a strictly longer label replaces it.
    for (int month = 1; month <= 12; ++month) {
        const QString label = row(QDate(2000, month, 1));
        if (label.length() > widest.length())
            widest = label;
    }
    return widest;
}

QString MonthLabel::rangeStart(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return QLocale::system().monthName(date.month(), QLocale::LongFormat) + QLatin1Char(' ') + year(date);
}

QString MonthLabel::rangeEnd(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return QLocale::system().standaloneMonthName(date.month(), QLocale::LongFormat) + QLatin1Char(' ')
        + year(date);
}

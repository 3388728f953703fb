/*
 * Builds month texts in the locale's month names: compact "month.year" rows, long texts for the
 * start and end of a range, and date patterns rewritten to use stand-alone month names.
 * standAlonePattern walks a pattern in runs of one field letter and copies quoted text and other
 * characters as they are. It swaps a three- or four-letter month field for the locale's
 * stand-alone name, except where the field follows a day number. The name is written as a quoted
 * literal, so QLocale::toString does not read its letters as fields. Both format overloads pass
 * the rewritten pattern to QLocale::toString.
 */
#include "monthlabel.h"

namespace {

QString year(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy"));
}

bool isFieldLetter(QChar c)
{
    // The letters that QLocale::toString reads as fields of a date or time.
    static const QString letters = QStringLiteral("dMyhHmszaApt");
    return letters.contains(c);
}

QString quoted(const QString &text)
{
    QString escaped = text;
    // Inner quotes are doubled: l'an becomes 'l''an'.
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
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
    // A short name "Nov" for 2016 gives "Nov.2016".
    return name + QLatin1Char('.') + year(date);
}

QString MonthLabel::widestRow()
{
    QString widest;
    for (int month = 1; month <= 12; ++month) {
        // Only the month varies here, and the year always has four digits. The widest row is
        // judged by character count, not by pixel width, and on a tie the earlier month is kept.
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
    // rangeStart takes the locale's format form of the month name, while rangeEnd takes the
    // stand-alone form; for languages without the distinction the two match.
    return QLocale::system().monthName(date.month(), QLocale::LongFormat) + QLatin1Char(' ') + year(date);
}

QString MonthLabel::rangeEnd(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return QLocale::system().standaloneMonthName(date.month(), QLocale::LongFormat) + QLatin1Char(' ')
        + year(date);
}

QString MonthLabel::standAlonePattern(const QDate &date, const QString &pattern, const QLocale &locale)
{
    // For an invalid date the pattern goes back unchanged, for toString to deal with.
    if (!date.isValid())
        return pattern;
    QString out;
    out.reserve(pattern.size() + 16);
    bool afterDayNumber = false;   // the last field before here was "d" or "dd"
    int i = 0;
    const int n = pattern.size();
    while (i < n) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            // Quoted text, with '' for a quote, is copied as it stands.
            int j = i + 1;
            while (j < n) {
                if (pattern.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < n && pattern.at(j + 1) == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed quote runs to the end of the pattern: j stops at n, qMin keeps the copy
            // in range, and i then passes n, which ends the loop.
            out += pattern.midRef(i, qMin(j + 1, n) - i);
            i = j + 1;
            continue;
        }
        // Separators leave afterDayNumber as it is, so in "d MMM" the month still counts as
        // following the day number and keeps the locale's own form.
        if (!isFieldLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        int run = 1;
        while (i + run < n && pattern.at(i + run) == c)
            ++run;
        // "M" and "MM" are numeric months and stay fields.
        if (c == QLatin1Char('M') && run >= 3 && !afterDayNumber) {
            // Qt reads "MMMMM" and longer as "MMMM" and more "M"s; take four at most here.
            const int taken = qMin(run, 4);
            // With "MMMMMM" the first four letters become the long name and the remaining "MM" is
            // copied next time round as a numeric month.
            const QLocale::FormatType type = taken == 4 ? QLocale::LongFormat : QLocale::ShortFormat;
            QString name = locale.standaloneMonthName(date.month(), type);
            // When the pattern puts its own point after a short name, a point that ends the name
            // is dropped, so "MMM.yyyy" gives one point.
            if (type == QLocale::ShortFormat && i + taken < n && pattern.at(i + taken) == QLatin1Char('.')
                && name.endsWith(QLatin1Char('.')))
                name.chop(1);
            out += quoted(name);
            i += taken;
            afterDayNumber = false;
            continue;
        }
        out += pattern.midRef(i, run);
        // "ddd" and "dddd" are weekday names, not day numbers, so they do not set the flag; any
        // other field clears it.
        afterDayNumber = c == QLatin1Char('d') && run <= 2;
        i += run;
    }
    return out;
}

QString MonthLabel::format(const QDateTime &dateTime, const QString &pattern, const QLocale &locale)
{
    // Only the date picks the month name; time fields are left for toString.
    return locale.toString(dateTime, standAlonePattern(dateTime.date(), pattern, locale));
}

QString MonthLabel::format(const QDate &date, const QString &pattern, const QLocale &locale)
{
    return locale.toString(date, standAlonePattern(date, pattern, locale));
}

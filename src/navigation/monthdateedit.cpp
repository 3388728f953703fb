/*
 * A QDateTimeEdit whose text is written by MonthLabel::format. Where that text differs from the
 * locale's own for some month, parsing, validation and fixup first swap stand-alone month names
 * for the locale's format names before the base class reads the text. After the base class has
 * worked on it, they swap them back, and the cursor position moves along through each replacement.
 */
#include "monthdateedit.h"

#include "monthlabel.h"

namespace {

// Picks between the locale's stand-alone and format month name of the same length.
QString monthName(const QLocale &locale, int month, QLocale::FormatType type, bool standAlone)
{
    return standAlone ? locale.standaloneMonthName(month, type) : locale.monthName(month, type);
}

bool isLetterAt(const QString &text, int index)
{
    // Out-of-range indexes count as no letter, so a name at the start or end of the text is a
    // whole word.
    return index >= 0 && index < text.size() && text.at(index).isLetter();
}

// Replaces every `from` in `text` that is not part of a longer word ("март" is also the start
// of "марта") by `to`, moving `pos` along.
void replaceWholeWord(QString &text, const QString &from, const QString &to, int *pos)
{
    int at = 0;
    while ((at = text.indexOf(from, at)) >= 0) {
        const int end = at + from.size();
        if (isLetterAt(text, at - 1) || isLetterAt(text, end)) {
            at = end;
            continue;
        }
        text.replace(at, from.size(), to);
        // The cursor shifts by the length change when it is after the word. In "1 март 2000" with
        // the cursor at 6 (after "март"), replacing by "марта" moves it to 7; a cursor inside the
        // word is clamped to the end of the new word.
        if (pos && *pos >= end)
            *pos += to.size() - from.size();
        else if (pos && *pos > at)
            *pos = qMin(*pos, at + to.size());
        // The search goes on after the inserted text, so the replacement itself is never matched
        // again.
        at += to.size();
    }
}

// The kinds of month name that a display format writes: long for "MMMM", short for "MMM".
// Quoted text is no field.
QList<QLocale::FormatType> monthNameTypes(const QString &format)
{
    QList<QLocale::FormatType> types;
    bool quoted = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            ++i;
            continue;
        }
        // The length of a run of the same character decides the field: "MMM" is short, "MMMM" or
        // more is long, and one or two M are numbers.
        int run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        if (!quoted && c == QLatin1Char('M') && run >= 3) {
            const QLocale::FormatType type = run >= 4 ? QLocale::LongFormat : QLocale::ShortFormat;
            // Each kind is listed once: "MMM d, MMMM" gives short, then long.
            if (!types.contains(type))
                types << type;
        }
        i += run;
    }
    return types;
}

} // namespace

MonthDateEdit::MonthDateEdit(QWidget *parent)
    : QDateTimeEdit(parent)
{
}

MonthDateEdit::MonthDateEdit(const QDateTime &dateTime, QWidget *parent)
    : QDateTimeEdit(dateTime, parent)
{
}

QList<QLocale::FormatType> MonthDateEdit::standAloneNameTypes() const
{
    const QString format = displayFormat();
    const QLocale here = locale();
    bool changed = false;
    // Each month of the year 2000 is formatted both ways; the loop stops at the first month whose
    // text differs.
    for (int month = 1; month <= 12 && !changed; ++month) {
        const QDate date(2000, month, 1);
        changed = MonthLabel::format(date, format, here) != here.toString(date, format);
    }
    // When MonthLabel writes nothing different, no names are swapped at all.
    return changed ? monthNameTypes(format) : QList<QLocale::FormatType>();
}

QString MonthDateEdit::withNames(const QString &text, bool standAlone, int *pos) const
{
    QString out = text;
    const QLocale here = locale();
    for (const QLocale::FormatType type : standAloneNameTypes()) {
        for (int month = 1; month <= 12; ++month) {
            // standAlone false turns stand-alone names into format names; true does the reverse.
            const QString from = monthName(here, month, type, !standAlone);
            const QString to = monthName(here, month, type, standAlone);
            if (from != to)
                replaceWholeWord(out, from, to, pos);
        }
    }
    return out;
}

QString MonthDateEdit::textFromDateTime(const QDateTime &dateTime) const
{
    return MonthLabel::format(dateTime, displayFormat(), locale());
}

QDateTime MonthDateEdit::dateTimeFromText(const QString &text) const
{
    // The base class parses the text only after stand-alone names are turned into format names.
    return QDateTimeEdit::dateTimeFromText(withNames(text, false));
}

QValidator::State MonthDateEdit::validate(QString &input, int &pos) const
{
    // The cursor position follows both swaps, so it stays at the same place in the text the user
    // sees.
    QString text = withNames(input, false, &pos);
    const QValidator::State state = QDateTimeEdit::validate(text, pos);
    input = withNames(text, true, &pos);
    return state;
}

void MonthDateEdit::fixup(QString &input) const
{
    // Fixup runs on format names and its result is turned back to stand-alone names.
    QString text = withNames(input, false);
    QDateTimeEdit::fixup(text);
    input = withNames(text, true);
}

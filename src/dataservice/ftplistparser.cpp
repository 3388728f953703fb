/*
 * Turns one line of an FTP LIST reply into an FtpUrlInfo. parseLine strips the line end, reads the
 * bytes as Latin-1, then tries the Unix pattern (with the group column, then without), then the
 * DOS pattern. A line that neither fits gives a default FtpUrlInfo. The Unix helpers map month
 * abbreviations to numbers, map permission letters to FtpUrlInfo bits, and place a time shown
 * without a year relative to `now`. The DOS parser widens two-digit years, converts 12-hour times
 * and fills in fixed permissions, since that layout has none. The static patterns are built once
 * and reused on every call.
 */
#include "ftplistparser.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

int monthNumber(const QString& name)
{
    static const QStringList months = {
        QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("apr"),
        QStringLiteral("may"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("aug"),
        QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
    // indexOf gives -1 for an unknown name, so adding one yields 0; matching ignores case, so
    // "Mar" gives 3.
    return months.indexOf(name.toLower()) + 1; // 0 when unknown
}

int permissionBits(const QString& rwx)
{
    // rwx holds nine characters: owner, group, other. s/t in an execute place mean
    // "executable and special", S/T "special, not executable".
    static const int bits[9] = {
        FtpUrlInfo::ReadOwner, FtpUrlInfo::WriteOwner, FtpUrlInfo::ExeOwner,
        FtpUrlInfo::ReadGroup, FtpUrlInfo::WriteGroup, FtpUrlInfo::ExeGroup,
        FtpUrlInfo::ReadOther, FtpUrlInfo::WriteOther, FtpUrlInfo::ExeOther};
    int result = 0;
    for (int i = 0; i < 9 && i < rwx.size(); ++i) {
        const QChar c = rwx.at(i);
        // In a read or write place any character but '-' sets the bit. In an execute place only x,
        // s and t do, so for "rwSr-xr--" the owner's execute bit stays clear.
        const bool set = (i % 3 == 2) ? (c == QLatin1Char('x') || c == QLatin1Char('s') || c == QLatin1Char('t'))
                                      : c != QLatin1Char('-');
        if (set)
            result |= bits[i];
    }
    return result;
}

// "Mon dd hh:mm" lies within the last year: take the year of `now`, or the one before when
// that would put the entry more than a day into the future.
QDateTime unixTime(int month, int day, const QString& timeOrYear, const QDateTime& now)
{
    if (timeOrYear.contains(QLatin1Char(':'))) {
        const QTime time = QTime::fromString(timeOrYear, QStringLiteral("h:mm"));
        if (!time.isValid())
            return QDateTime();
        const int year = now.date().year();
        // If `now` falls in January and the entry shows a December day, this year's December lies
        // months ahead, so last year's is taken.
        for (int y : {year, year - 1}) {
            const QDate date(y, month, day);
            // February 29 is skipped in a year that has none, so the entry may end with no time at
            // all.
            if (!date.isValid())
                continue;
            const QDateTime candidate(date, time);
            if (candidate <= now.addDays(1))
                return candidate;
        }
        return QDateTime();
    }
    const QDate date(timeOrYear.toInt(), month, day);
    // The day's first moment: where the clocks jump at midnight, 00:00 does not exist.
    return date.isValid() ? date.startOfDay() : QDateTime();
}

bool parseUnix(const QString& line, const QDateTime& now, FtpUrlInfo* info)
{
    // type, permissions, links, owner, [group,] size, month, day, time or year, name.
    // Fields are separated by blanks only: a name may hold any other byte.
    static const QRegularExpression withGroup(QStringLiteral(
        "^([-dlbcpsD])([-rwxsStTlL]{9})[.+@]?[ \\t]+(\\d+)[ \\t]+(\\S+)[ \\t]+(\\S+)[ \\t]+(\\d+)[ \\t]+"
        "([A-Za-z]{3})[ \\t]+(\\d{1,2})[ \\t]+(\\d{1,2}:\\d{2}|\\d{4})[ \\t](.+)$"));
    static const QRegularExpression withoutGroup(QStringLiteral(
        "^([-dlbcpsD])([-rwxsStTlL]{9})[.+@]?[ \\t]+(\\d+)[ \\t]+(\\S+)[ \\t]+(\\d+)[ \\t]+"
        "([A-Za-z]{3})[ \\t]+(\\d{1,2})[ \\t]+(\\d{1,2}:\\d{2}|\\d{4})[ \\t](.+)$"));

    // A line that fits the with-group pattern but has an unknown month or an unreadable size is
    // tried again without the group column.
    for (const QRegularExpression* pattern : {&withGroup, &withoutGroup}) {
        const QRegularExpressionMatch m = pattern->match(line);
        if (!m.hasMatch())
            continue;
        const bool hasGroup = pattern == &withGroup;
        // Without the group column, every capture after the owner moves down by one.
        const int sizeField = hasGroup ? 6 : 5;
        const int month = monthNumber(m.captured(sizeField + 1));
        if (month == 0)
            continue;
        bool sizeOk = false;
        // A size too large for qint64 makes toLongLong fail, so the pattern is rejected rather
        // than a wrong size reported.
        const qint64 size = m.captured(sizeField).toLongLong(&sizeOk);
        if (!sizeOk)
            continue;

        const QChar type = m.captured(1).at(0);
        QString name = m.captured(sizeField + 4);
        const bool symLink = type == QLatin1Char('l');
        if (symLink) {
            const int arrow = name.indexOf(QLatin1String(" -> "));
            // Only the first " -> " splits the name. A name that begins with it is kept whole,
            // since the position must be above 0.
            if (arrow > 0)
                name.truncate(arrow);
        }
        *info = FtpUrlInfo();
        info->setName(name);
        info->setSize(size);
        info->setDir(type == QLatin1Char('d'));
        // Types other than 'd' and '-' (devices, pipes, sockets, links) are marked as neither
        // directory nor file.
        info->setFile(type == QLatin1Char('-'));
        info->setSymLink(symLink);
        info->setOwner(m.captured(4));
        info->setGroup(hasGroup ? m.captured(5) : QString());
        info->setPermissions(permissionBits(m.captured(2)));
        info->setLastModified(unixTime(month, m.captured(sizeField + 2).toInt(), m.captured(sizeField + 3), now));
        return true;
    }
    return false;
}

bool parseDos(const QString& line, FtpUrlInfo* info)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{2})-(\\d{2})-(\\d{2}|\\d{4})[ \\t]+(\\d{1,2}):(\\d{2})[ \\t]*([AaPp][Mm])?[ \\t]+"
        "(<[Dd][Ii][Rr]>|\\d+)[ \\t]+(.+)$"));
    const QRegularExpressionMatch m = pattern.match(line);
    if (!m.hasMatch())
        return false;

    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += year < 70 ? 2000 : 1900;
    int hour = m.captured(4).toInt();
    const QString half = m.captured(6).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return false;
        // 12 AM becomes hour 0, 12 PM stays 12, and 3 PM becomes 15.
        hour %= 12;
        if (half == QLatin1String("PM"))
            hour += 12;
    }
    // A date or time that does not exist, such as month 13, keeps the entry but leaves its
    // last-modified time invalid.
    const QDate date(year, m.captured(1).toInt(), m.captured(2).toInt());
    const QTime time(hour, m.captured(5).toInt());

    // "<DIR>" in any case marks a directory, which is given size 0.
    const bool dir = m.captured(7).startsWith(QLatin1Char('<'));
    qint64 size = 0;
    if (!dir) {
        bool ok = false;
        size = m.captured(7).toLongLong(&ok);
        if (!ok)
            return false;
    }
    *info = FtpUrlInfo();
    info->setName(m.captured(8));
    info->setSize(size);
    info->setDir(dir);
    info->setFile(!dir);
    info->setSymLink(false);
    info->setLastModified(date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime());
    // The DOS layout carries no permissions; report what a plain entry allows.
    info->setPermissions(FtpUrlInfo::ReadOwner | FtpUrlInfo::WriteOwner | FtpUrlInfo::ReadGroup
                         | FtpUrlInfo::ReadOther | (dir ? FtpUrlInfo::ExeOwner | FtpUrlInfo::ExeGroup
                                                              | FtpUrlInfo::ExeOther
                                                        : 0));
    return true;
}

} // namespace

FtpUrlInfo FtpListParser::parseLine(const QByteArray& line, const QDateTime& now)
{
    QByteArray bytes = line;
    // Any run of CR and LF at the end is removed, whatever its order.
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    // Every byte counts, a zero byte too: a name is never cut short at one.
    const QString text = QString::fromLatin1(bytes.constData(), bytes.size());

    FtpUrlInfo info;
    // A DOS line starts with a digit, which no Unix type letter matches, so trying Unix first
    // never misreads one.
    if (parseUnix(text, now, &info) || parseDos(text, &info))
        return info;
    return FtpUrlInfo();
}

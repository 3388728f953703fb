#include "timescaledraw.h"

#include "monthlabel.h"

#include <QCoreApplication>
#include <QFont>
#include <QTimeZone>

#include <cmath>

namespace {

int truncated(double v)
{
    if (!std::isfinite(v))
        return 0;
    const double t = std::trunc(v);
    if (t > 2147483647.0)
        return 2147483647;
    if (t < -2147483647.0)
        return -2147483647;
    return int(t);
}

// A month that stands alone or before a year is named in its stand-alone form ("май.2016",
// "май 2016г."); after a day number in the locale's own ("01 мая").
QString formatted(const QDateTime &d, const QString &format)
{
    return MonthLabel::format(d, format);
}

// The date and time of day as read, in a UTC time zone setting, so that period steps are
// clock-face steps. A base in the gap of a change to summer time (midnight in some zones) is not
// a valid QDateTime but still reads as that date and time.
QDateTime wallClockOf(const QDateTime &date)
{
    if (!date.date().isValid())
        return QDateTime();
    return QDateTime(date.date(), date.time(), Qt::UTC);
}

} // namespace

TimeScaleDraw::TimeScaleDraw(const QDateTime &base)
    : m_baseTime(base)
    , m_endTime(base)
{
}

void TimeScaleDraw::setTimeRange(const QDateTime &base, const QDateTime &end)
{
    m_baseTime = base;
    m_endTime = end;
}

QDateTime TimeScaleDraw::wallClockOfPeriod(int n, bool weekAsDays) const
{
    const QDateTime wall = wallClockOf(m_baseTime);
    if (!wall.isValid())
        return QDateTime();
    switch (m_dateFormat) {
    case DataBaseConnector::TenMinutes:
    case DataBaseConnector::Hour:
    case DataBaseConnector::Day:
    case DataBaseConnector::Month:
    case DataBaseConnector::Year:
        return DataBaseConnector::addPeriod(DataBaseConnector::DateFormat(m_dateFormat), wall, n);
    case DataBaseConnector::Week:
        if (weekAsDays)
            return DataBaseConnector::addPeriod(DataBaseConnector::Day, wall, n);
        return QDateTime();
    default:
        return QDateTime();
    }
}

QDateTime TimeScaleDraw::dateTimeOfValue(double v) const
{
    const QDateTime wall = wallClockOfPeriod(truncated(v), false);
    if (!wall.isValid())
        return QDateTime();
    // A label on a time that the clocks skip (00:00 of a day on which they jump at midnight)
    // stays on the wall clock: zooming into it asks for its own keys, not those an hour later.
    return DataBaseConnector::momentOrWallClock(wall, m_baseTime);
}

QString TimeScaleDraw::dateText(double v) const
{
    const QDateTime d = wallClockOfPeriod(truncated(v), false);
    if (!d.isValid())
        return QString();
    switch (m_dateFormat) {
    case DataBaseConnector::TenMinutes:
        return formatted(d, QCoreApplication::translate("QObject", "hh:mm dddd d MMM yyyyг."));
    case DataBaseConnector::Hour:
        return formatted(d, QCoreApplication::translate("QObject", "hh:mm dddd dd MMM yyyyг."));
    case DataBaseConnector::Day:
        return formatted(d, QCoreApplication::translate("QObject", "dddd d MMM yyyyг."));
    case DataBaseConnector::Month:
        return formatted(d, QCoreApplication::translate("QObject", "MMMM yyyyг."));
    case DataBaseConnector::Year:
        return formatted(d, QCoreApplication::translate("QObject", "yyyyг."));
    default:
        return QString();
    }
}

QwtText TimeScaleDraw::label(double v) const
{
    QwtText text;
    text.setFont(QFont(QStringLiteral("Verdana"), 10));
    QColor colour(QStringLiteral("#0033FF"));

    const QDateTime d = wallClockOfPeriod(truncated(v), true);
    if (!d.isValid()) {
        text.setColor(colour);
        return text;
    }

    QString s;
    switch (m_dateFormat) {
    case DataBaseConnector::TenMinutes:
        s = d.time() == QTime(0, 0) ? formatted(d, QStringLiteral("dd.MM.yy ddd"))
                                    : formatted(d, QStringLiteral("hh:mm"));
        break;
    case DataBaseConnector::Hour:
        s = d.time().hour() == 0 && !m_showYear ? formatted(d, QStringLiteral("dd.MM.yy ddd"))
                                                 : formatted(d, QStringLiteral("hh:00"));
        break;
    case DataBaseConnector::Day:
        s = formatted(d, QStringLiteral("dd.MM.yy ddd"));
        break;
    case DataBaseConnector::Week:
        s = formatted(d, QStringLiteral("ddd"));
        break;
    case DataBaseConnector::Month:
        s = formatted(d, m_showYear ? QStringLiteral("MMMM") : QStringLiteral("MMM.yyyy"));
        break;
    case DataBaseConnector::Year:
        s = formatted(d, QStringLiteral("yyyy"));
        break;
    default:
        break;
    }

    if ((m_dateFormat == DataBaseConnector::Day || m_dateFormat == DataBaseConnector::Week)
        && d.date().dayOfWeek() >= 6)
        colour = QColor(QStringLiteral("#FF0033"));
    text.setColor(colour);

    if (!s.isEmpty() && !m_shownLabels.contains(s)) {
        m_shownLabels.insert(s);
        text.setText(s);
    }
    return text;
}

QwtText YLeftScaleDraw::label(double v) const
{
    QwtText text;
    text.setFont(QFont(QStringLiteral("Verdana"), 10));
    if (v - std::trunc(v) == 0.0)
        text.setText(QString::number(v, 'g', 6));
    return text;
}

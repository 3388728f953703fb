#pragma once

#include "databaseconnector.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <qwt_scale_draw.h>
#include <qwt_text.h>

// Bottom axis of the line graph, analytics and spectrogram plots. An axis value counts periods
// of the date format from the base date-time; the value is truncated toward zero first, so 2.9
// is period 2 and -0.7 period 0. Each label text is handed out only once between two
// clearCache() calls, so repeated texts (fractional ticks, the same time on later days) stay empty.
class TimeScaleDraw : public QwtScaleDraw
{
public:
    explicit TimeScaleDraw(const QDateTime &base);

    void setDateFormat(DataBaseConnector::DateFormat format) { m_dateFormat = format; }
    DataBaseConnector::DateFormat dateFormat() const { return DataBaseConnector::DateFormat(m_dateFormat); }

    // Profile plots: hour labels never turn into dates and month labels carry no year.
    void setShowYear(bool showYear) { m_showYear = showYear; }
    bool showYear() const { return m_showYear; }

    void setTimeRange(const QDateTime &base, const QDateTime &end);
    QDateTime baseTime() const { return m_baseTime; }
    QDateTime endTime() const { return m_endTime; }

    // Forgets the texts handed out since the last call.
    void clearCache() { m_shownLabels.clear(); }
    // Drops Qwt's cached tick labels, so the next paint asks label() again.
    void resetLabelCache() { invalidateCache(); }

    // The date-time of an axis value; null for the formats without one (0, Days, Week, other).
    QDateTime dateTimeOfValue(double v) const;
    // The long date text of an axis value for value tips; empty where there is no date-time.
    QString dateText(double v) const;

    QwtText label(double v) const override;

private:
    // The wall-clock date-time (UTC time zone setting) of period n, for labels.
    QDateTime wallClockOfPeriod(int n, bool weekAsDays) const;

    QDateTime m_baseTime;
    int m_dateFormat = DataBaseConnector::Day;
    QDateTime m_endTime;
    mutable QSet<QString> m_shownLabels;
    bool m_showYear = false;
};

// Left axis of the same plots: labels whole values only.
class YLeftScaleDraw : public QwtScaleDraw
{
public:
    YLeftScaleDraw() = default;
    QwtText label(double v) const override;
};

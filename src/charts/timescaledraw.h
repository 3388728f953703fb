#pragma once

#include "databaseconnector.h"

#include <QDateTime>
#include <qwt_scale_draw.h>

// Time axis of the line graph, analytics and spectrogram plots: axis value i is the i-th
// period of the current date format counted from the base time.
// Minimal form: period and range only; labels show the period start as a date.
class TimeScaleDraw : public QwtScaleDraw
{
public:
    explicit TimeScaleDraw(const QDateTime &base);

    DataBaseConnector::DateFormat dateFormat() const { return m_dateFormat; }
    void setDateFormat(DataBaseConnector::DateFormat format) { m_dateFormat = format; }
    void setTimeRange(const QDateTime &base, const QDateTime &end);
    QDateTime baseTime() const { return m_base; }
    QDateTime endTime() const { return m_end; }

    QwtText label(double value) const override;

private:
    QDateTime m_base;
    QDateTime m_end;
    DataBaseConnector::DateFormat m_dateFormat = DataBaseConnector::Day;
};

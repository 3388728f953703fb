#include "timescaledraw.h"

TimeScaleDraw::TimeScaleDraw(const QDateTime &base)
    : m_base(base)
    , m_end(base)
{
}

void TimeScaleDraw::setTimeRange(const QDateTime &base, const QDateTime &end)
{
    m_base = base;
    m_end = end;
}

QwtText TimeScaleDraw::label(double value) const
{
    const QDateTime start = DataBaseConnector::periodStart(m_base, m_dateFormat);
    return DataBaseConnector::addPeriod(m_dateFormat, start, int(value)).toString(QStringLiteral("dd.MM.yy"));
}

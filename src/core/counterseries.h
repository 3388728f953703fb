#pragma once

#include <QMetaType>
#include <QVector>

// One unbroken stretch of a counter curve: for each point the position of its period in the
// queried range (0 for the aligned start of the range) and the count of that period.
class CounterSeries
{
public:
    CounterSeries() = default;

    QVector<double> periods() const { return m_periods; }
    void setPeriods(const QVector<double> &periods) { m_periods = periods; }

    QVector<double> values() const { return m_values; }
    void setValues(const QVector<double> &values) { m_values = values; }

private:
    QVector<double> m_periods;
    QVector<double> m_values;
};

Q_DECLARE_METATYPE(CounterSeries)

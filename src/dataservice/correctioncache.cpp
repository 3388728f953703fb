#include "correctioncache.h"

#include <algorithm>

namespace {

// The start of a day as a wall-clock value (the connector's rule for keys and walks). A local
// midnight would be invalid on a day whose clocks jump at midnight, and that day's month or
// year would then read no counts at all.
QDateTime startOfDay(const QDate &date)
{
    return QDateTime(date, QTime(0, 0), Qt::UTC);
}

} // namespace

CorrectionCache::CorrectionCache(DataBaseConnector *connector, const QDate &first,
                                 const QDate &last)
    : m_connector(connector)
{
    if (first.isValid() && last.isValid() && first <= last) {
        m_first = first;
        m_last = last;
    }
}

void CorrectionCache::spanFor(DataBaseConnector::DateFormat format, const QDateTime &from,
                              const QDateTime &to, QDate *first, QDate *last)
{
    *first = QDate();
    *last = QDate();
    if (!from.isValid() || !to.isValid())
        return;
    const QDate a = from.date();
    const QDate b = to.date();
    switch (format) {
    case DataBaseConnector::Month:
        *first = QDate(a.year(), a.month(), 1);
        *last = QDate(b.year(), b.month(), 1).addMonths(1).addDays(-1);
        break;
    case DataBaseConnector::Year:
        *first = QDate(a.year(), 1, 1);
        *last = QDate(b.year(), 12, 31);
        break;
    default:
        break;
    }
}

const QList<CorrectionEmployeeData> &CorrectionCache::corrections(const QString &objectId)
{
    ObjectData &object = m_objects[objectId];
    if (!object.correctionsRead) {
        object.correctionsRead = true;
        object.corrections = m_connector->correctionEmployees(objectId);
        ++m_reads;
        // A later correction replaces an earlier one from its own date on, so the spans
        // follow the order of the dates, whatever order the rows come in.
        std::stable_sort(object.corrections.begin(), object.corrections.end(),
                         [](const CorrectionEmployeeData &a, const CorrectionEmployeeData &b) {
                             return a.date() < b.date();
                         });
    }
    return object.corrections;
}

const QStringList &CorrectionCache::counters(const QString &objectId)
{
    ObjectData &object = m_objects[objectId];
    if (!object.countersRead) {
        object.countersRead = true;
        object.counters = m_connector->deviceIds(DataBaseConnector::MainObject, objectId);
        ++m_reads;
    }
    return object.counters;
}

int CorrectionCache::periodIndex(DataBaseConnector::DateFormat format, const QDate &date) const
{
    if (format == DataBaseConnector::Month)
        return (date.year() - m_first.year()) * 12 + (date.month() - m_first.month());
    return static_cast<int>(m_first.daysTo(date));
}

QVector<double> CorrectionCache::values(DataBaseConnector::CounterType type,
                                        DataBaseConnector::DateFormat format,
                                        const QString &objectId, const QDate &first,
                                        const QDate &last)
{
    const QStringList &deviceIds = counters(objectId);
    if (deviceIds.isEmpty())
        return QVector<double>();

    const bool cacheable = (format == DataBaseConnector::Day || format == DataBaseConnector::Month)
        && m_first.isValid() && first.isValid() && last.isValid() && first <= last
        && first >= m_first && last <= m_last;
    if (!cacheable) {
        ++m_reads;
        return m_connector->counterValues(type, format, deviceIds, startOfDay(first),
                                          startOfDay(last), true);
    }

    ObjectData &object = m_objects[objectId];
    const int key = int(format) * 16 + int(type);
    auto span = object.spans.find(key);
    if (span == object.spans.end()) {
        ++m_reads;
        span = object.spans.insert(key, m_connector->counterValues(type, format, deviceIds,
                                                                   startOfDay(m_first),
                                                                   startOfDay(m_last), false));
    }
    const QVector<double> &all = span.value();

    // The cut ends with its last period that has data, as a query of its own would.
    const int begin = periodIndex(format, first);
    int end = std::min(periodIndex(format, last), all.size() - 1);
    while (end >= begin && all.at(end) < 0)
        --end;
    QVector<double> result;
    if (end < begin)
        return result;
    result.reserve(end - begin + 1);
    for (int i = begin; i <= end; ++i)
        result.append(all.at(i) < 0 ? 0.0 : all.at(i));
    return result;
}

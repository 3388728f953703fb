// Employee correction of counts: the staff of an object pass its counters too, so from the
// start date of each correction on a number of persons, or a percentage, is taken off every
// day's count. Months and years lose what their days lose on the object's own counters.

#include "datamanager.h"

#include "correctioncache.h"

#include <QtMath>

namespace {

// Spans end with the start of the next correction; the last one runs for a hundred years.
const int kLastSpanYears = 100;

// The corrected count of one day: persons taken off, or the percentage kept and rounded with
// halves up; never below 0. The marker -1 of a day without data is corrected too.
double correctedValue(const CorrectionEmployeeData &correction, double value)
{
    double result;
    if (correction.usePercent())
        result = qFloor((correction.count() / (-100.0) + 1.0) * value + 0.5);
    else
        result = value - correction.count();
    return result < 0 ? 0.0 : result;
}

// The sum of what the correction took off: the positions of `corrected` against `original`.
double reduction(const QVector<double> &original, const QVector<double> &corrected)
{
    double sum = 0;
    for (int i = 0; i < corrected.size() && i < original.size(); ++i)
        sum += original.at(i) - corrected.at(i);
    return sum;
}

// The start of a day as a wall-clock value (the connector's rule for keys and walks). A local
// midnight would be invalid on a day whose clocks jump at midnight, and that day's month or
// year would then read no counts at all.
QDateTime startOfDay(const QDate &date)
{
    return QDateTime(date, QTime(0, 0), Qt::UTC);
}

} // namespace

bool DataManager::isCorrected(DataBaseConnector::DateFormat dateFormat,
                              DataBaseConnector::CounterType counterType)
{
    const bool period = dateFormat == DataBaseConnector::Day
        || dateFormat == DataBaseConnector::Month || dateFormat == DataBaseConnector::Year;
    const bool series = counterType == DataBaseConnector::Input
        || counterType == DataBaseConnector::Output || counterType == DataBaseConnector::Average;
    return period && series;
}

// ---- Entry points: each call has a cache of its own ------------------------------------------

QVector<double> DataManager::correctEmployee(QString objectId, QVector<double> &data,
                                             QDateTime dateFrom, QDateTime dateTo,
                                             DataBaseConnector::DateFormat dateFormat,
                                             DataBaseConnector::CounterType counterType)
{
    QDate first;
    QDate last;
    CorrectionCache::spanFor(dateFormat, dateFrom, dateTo, &first, &last);
    CorrectionCache cache(m_dataBaseConnector, first, last);
    data = correctEmployee(cache, objectId, data, dateFrom, dateTo, dateFormat, counterType);
    return data;
}

QVector<double> DataManager::correctionByDays(QString objectId, QVector<double> data,
                                              QDateTime dateFrom, QDateTime dateTo)
{
    CorrectionCache cache(m_dataBaseConnector, QDate(), QDate());
    return correctionByDays(cache, objectId, data, dateFrom, dateTo);
}

QVector<double> DataManager::correctionByMonths(DataBaseConnector::CounterType counterType,
                                                QString objectId, QVector<double> data,
                                                QDateTime dateFrom, QDateTime dateTo)
{
    QDate first;
    QDate last;
    CorrectionCache::spanFor(DataBaseConnector::Month, dateFrom, dateTo, &first, &last);
    CorrectionCache cache(m_dataBaseConnector, first, last);
    return correctionByMonths(cache, counterType, objectId, data, dateFrom, dateTo);
}

QVector<double> DataManager::correctionByYears(DataBaseConnector::CounterType counterType,
                                               QString objectId, QVector<double> data,
                                               QDateTime dateFrom, QDateTime dateTo)
{
    QDate first;
    QDate last;
    CorrectionCache::spanFor(DataBaseConnector::Year, dateFrom, dateTo, &first, &last);
    CorrectionCache cache(m_dataBaseConnector, first, last);
    return correctionByYears(cache, counterType, objectId, data, dateFrom, dateTo);
}

// ---- The steps ---------------------------------------------------------------------------------

QVector<double> DataManager::correctEmployee(CorrectionCache &cache, const QString &objectId,
                                             const QVector<double> &data,
                                             const QDateTime &dateFrom, const QDateTime &dateTo,
                                             DataBaseConnector::DateFormat dateFormat,
                                             DataBaseConnector::CounterType counterType)
{
    switch (dateFormat) {
    case DataBaseConnector::Day:
        return correctionByDays(cache, objectId, data, dateFrom, dateTo);
    case DataBaseConnector::Month:
        return correctionByMonths(cache, counterType, objectId, data, dateFrom, dateTo);
    case DataBaseConnector::Year:
        return correctionByYears(cache, counterType, objectId, data, dateFrom, dateTo);
    default:
        return data;
    }
}

QVector<double> DataManager::correctionByDays(CorrectionCache &cache, const QString &objectId,
                                              const QVector<double> &data,
                                              const QDateTime &dateFrom,
                                              const QDateTime &dateTo)
{
    const QList<CorrectionEmployeeData> &corrections = cache.corrections(objectId);
    if (corrections.isEmpty())
        return data;

    // Start dates in ascending order, closed by the end of the last span.
    QVector<QDate> bounds;
    bounds.reserve(corrections.size() + 1);
    for (const CorrectionEmployeeData &correction : corrections)
        bounds.append(correction.date());
    bounds.append(bounds.last().addYears(kLastSpanYears));

    QVector<double> result;
    result.reserve(data.size());
    // Days are stepped on the wall clock: only the calendar date of a period counts.
    QDateTime day = DataBaseConnector::wallClock(dateFrom);
    const QDateTime end = DataBaseConnector::wallClock(dateTo);
    for (int position = 0; day.isValid() && day <= end && position < data.size(); ++position) {
        const QDate date = day.date();
        int span = -1;
        for (int j = 0; j < corrections.size(); ++j) {
            if (bounds.at(j) <= date && date < bounds.at(j + 1)) {
                span = j;
                break;
            }
            if (isCancelled())
                return result;
        }
        const double value = data.at(position);
        result.append(span < 0 ? value : correctedValue(corrections.at(span), value));

        day = day.addDays(1);
        if (isCancelled())
            return result;
    }
    return result;
}

QVector<double> DataManager::correctionByMonths(CorrectionCache &cache,
                                                DataBaseConnector::CounterType counterType,
                                                const QString &objectId,
                                                const QVector<double> &data,
                                                const QDateTime &dateFrom,
                                                const QDateTime &dateTo)
{
    QVector<double> result;
    if (!dateFrom.isValid() || !dateTo.isValid())
        return result;
    result.reserve(data.size());
    // Without corrections no day loses anything: the counts need not be read.
    const bool corrected = !cache.corrections(objectId).isEmpty();

    const QDateTime end = DataBaseConnector::wallClock(dateTo);
    QDate month(dateFrom.date().year(), dateFrom.date().month(), 1);
    for (int position = 0;
         DataBaseConnector::wallClock(startOfDay(month)) <= end && position < data.size();
         ++position) {
        const QDate lastDay = month.addMonths(1).addDays(-1);
        double monthReduction = 0;
        if (corrected) {
            const QVector<double> daily =
                cache.values(counterType, DataBaseConnector::Day, objectId, month, lastDay);
            const QVector<double> correctedDaily =
                correctionByDays(cache, objectId, daily, startOfDay(month), startOfDay(lastDay));
            if (!correctedDaily.isEmpty()) {
                if (isCancelled())
                    return result;
                monthReduction = reduction(daily, correctedDaily);
            }
        }
        result.append(data.at(position) - monthReduction);

        month = month.addMonths(1);
        if (isCancelled())
            return result;
    }
    return result;
}

QVector<double> DataManager::correctionByYears(CorrectionCache &cache,
                                               DataBaseConnector::CounterType counterType,
                                               const QString &objectId,
                                               const QVector<double> &data,
                                               const QDateTime &dateFrom,
                                               const QDateTime &dateTo)
{
    QVector<double> result;
    if (!dateFrom.isValid() || !dateTo.isValid())
        return result;
    result.reserve(data.size());
    const bool corrected = !cache.corrections(objectId).isEmpty();

    const int lastYear = dateTo.date().year();
    int year = dateFrom.date().year();
    for (int position = 0; year <= lastYear && position < data.size(); ++position, ++year) {
        const QDate firstDay(year, 1, 1);
        const QDate lastDay(year, 12, 31);
        double yearReduction = 0;
        if (corrected) {
            const QVector<double> monthly =
                cache.values(counterType, DataBaseConnector::Month, objectId, firstDay, lastDay);
            const QVector<double> correctedMonthly =
                correctionByMonths(cache, counterType, objectId, monthly, startOfDay(firstDay),
                                   startOfDay(lastDay));
            if (!correctedMonthly.isEmpty()) {
                if (isCancelled())
                    return result;
                yearReduction = reduction(monthly, correctedMonthly);
            }
        }
        result.append(data.at(position) - yearReduction);

        if (isCancelled())
            return result;
    }
    return result;
}

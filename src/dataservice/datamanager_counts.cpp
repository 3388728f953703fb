// Counts for the views: an entity becomes the list of its unlocked counters, the connector sums
// them per period, and at the day, month and year periods every object at or below the entity
// has its employee correction applied to those sums.

#include "datamanager.h"

#include "correctioncache.h"

namespace {

CorrectionCache makeCache(DataBaseConnector *connector, DataBaseConnector::DateFormat format,
                          const QDateTime &from, const QDateTime &to)
{
    QDate first;
    QDate last;
    CorrectionCache::spanFor(format, from, to, &first, &last);
    return CorrectionCache(connector, first, last);
}

} // namespace

QVector<double> DataManager::counterData(DataBaseConnector::EntityType type, QString id,
                                         DataBaseConnector::DateFormat dateFormat,
                                         DataBaseConnector::CounterType counterType,
                                         QDateTime dateFrom, QDateTime dateTo,
                                         bool zeroForMissing)
{
    DataBaseConnector *db = m_dataBaseConnector;
    const QStringList counters = db->deviceIds(type, id);
    QVector<double> values =
        db->counterValues(counterType, dateFormat, counters, dateFrom, dateTo, zeroForMissing);
    if (values.isEmpty() || !isCorrected(dateFormat, counterType))
        return values;

    // Each object's correction acts on the sums of the whole entity, one after the other.
    const QStringList objects = db->mainObjectIds(type, id);
    CorrectionCache cache = makeCache(db, dateFormat, dateFrom, dateTo);
    for (const QString &object : objects) {
        values = correctEmployee(cache, object, values, dateFrom, dateTo, dateFormat, counterType);
        if (isCancelled())
            break;
    }
    return values;
}

QVector<CounterSeries> DataManager::inputOutputData(DataBaseConnector::EntityType type,
                                                    QString id,
                                                    DataBaseConnector::DateFormat dateFormat,
                                                    DataBaseConnector::CounterType counterType,
                                                    QDateTime dateFrom, QDateTime dateTo)
{
    DataBaseConnector *db = m_dataBaseConnector;
    const QStringList counters = db->deviceIds(type, id);
    QVector<CounterSeries> runs =
        db->counterSeries(counterType, dateFormat, counters, dateFrom, dateTo);
    if (runs.isEmpty() || !isCorrected(dateFormat, counterType))
        return runs;

    const QStringList objects = db->mainObjectIds(type, id);
    if (objects.isEmpty())
        return runs;
    CorrectionCache cache = makeCache(db, dateFormat, dateFrom, dateTo);
    const int runCount = runs.size();
    for (int r = 0; r < runCount; ++r) {
        CounterSeries &run = runs[r];
        QVector<double> values = run.values();
        const QVector<double> periods = run.periods();
        if (values.isEmpty() || periods.isEmpty())
            continue;

        // The run's dates count from dateFrom itself, not from the start of its period.
        const QDateTime first =
            DataBaseConnector::addPeriod(dateFormat, dateFrom, static_cast<int>(periods.first()));
        const QDateTime last = periods.size() == 1
            ? first
            : DataBaseConnector::addPeriod(dateFormat, dateFrom, static_cast<int>(periods.last()));
        for (const QString &object : objects) {
            values = correctEmployee(cache, object, values, first, last, dateFormat, counterType);
            if (isCancelled())
                return runs;
        }
        run.setValues(values);
        if (isCancelled())
            return runs;
    }
    return runs;
}

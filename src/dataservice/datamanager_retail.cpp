// Retail figures for the order table: the employees, floor area, cash, sum of checks and
// marketing spend entered per object, summed over the objects at or below an entity.

#include "datamanager.h"

#include <QTimeZone>

double DataManager::employeeCount(DataBaseConnector::EntityType type, QString id)
{
    const QStringList objects = m_dataBaseConnector->mainObjectIds(type, id);
    return static_cast<double>(m_dataBaseConnector->employeeSum(objects));
}

double DataManager::square(DataBaseConnector::EntityType type, QString id)
{
    const QStringList objects = m_dataBaseConnector->mainObjectIds(type, id);
    return m_dataBaseConnector->squareSum(objects);
}

QVector<double> DataManager::marketingSum(int kind, DataBaseConnector::EntityType type,
                                          QString id, int modeEnter,
                                          DataBaseConnector::DateFormat dateFormat,
                                          QDateTime dateFrom, QDateTime dateTo)
{
    QVector<double> figures;
    // A period that does not move the date, or an invalid date, would never reach the end.
    if (!DataBaseConnector::isValidDateFormat(dateFormat) || !dateFrom.isValid()
        || !dateTo.isValid())
        return figures;

    DataBaseConnector *db = m_dataBaseConnector;
    const QStringList objects = db->mainObjectIds(type, id);
    const QDateTime start = DataBaseConnector::periodStart(dateFrom, dateFormat);
    // The periods of the range as the count queries walk them, so that the figures line up
    // with the counts of the same request.
    const int periods = DataBaseConnector::periodCount(dateFormat, dateFrom, dateTo);
    // Another kind has 0 for each period (only the first once cancelled).
    if (kind < 0 || kind > 2)
        return QVector<double>(isCancelled() ? qMin(periods, 1) : qMax(periods, 0), 0);

    const QString key = QString::number(int(dateFormat)) + QLatin1Char(' ')
        + start.toString(Qt::ISODateWithMs) + QLatin1Char(' ') + QString::number(int(start.timeSpec()))
        + QLatin1Char(' ') + QString::number(start.offsetFromUtc()) + QLatin1Char(' ')
        + QString::fromLatin1(start.timeSpec() == Qt::TimeZone ? start.timeZone().id() : QByteArray())
        + QLatin1Char(' ') + QString::number(periods);
    if (m_retailPeriods.key != key) {
        QVector<QDateTime> dates;
        dates.reserve(periods);
        for (int k = 0; k < periods; ++k)
            dates.append(DataBaseConnector::addPeriod(dateFormat, start, k));
        m_retailPeriods.key = key;
        m_retailPeriods.dates = dates;
    }
    const QVector<QDateTime> dates = m_retailPeriods.dates;
    // One statement for the whole range; the walk still ends after the current period once
    // cancelled.
    figures = db->retailSums(kind, objects, dates, modeEnter, dateFormat,
                             [this] { return isCancelled(); });
    return figures;
}

/*
 * Builds period tables for a list of entities on a worker thread. extractData() stores the request
 * and starts the thread. run() copies that request, then queries for each entity the visitor
 * counts and, depending on the level and period, area, comments, employees and money figures
 * through a DataManager of its own, and turns them into one OrderEntityInfo row per period with
 * buildRows(). Progress is reported step by step, and the rows of each entity are emitted as soon
 * as they are ready. stop() may be called from another thread. It sets an atomic flag that every
 * step checks, and cancels the running manager, whose pointer is shared under m_managerMutex.
 */
#include "dataextractor.h"

#include "datamanager.h"
#include "settings.h"

#include <QMutexLocker>

#include <memory>

namespace {

// Cell text for any value that is missing or cannot be derived.
const QString kMissing = QStringLiteral("---");

// Entry i of a vector of counts, or false when it is beyond the end or the missing mark -1.
bool countAt(const QVector<double> &values, int i, double *value)
{
    if (i < 0 || i >= values.size() || values.at(i) == -1.0)
        return false;
    *value = values.at(i);
    return true;
}

// Entry i of a vector of money figures, or false when it is beyond the end or negative.
bool figureAt(const QVector<double> &values, int i, double *value)
{
    if (i < 0 || i >= values.size() || values.at(i) < 0.0)
        return false;
    *value = values.at(i);
    return true;
}

QString whole(double value)
{
    return QString::number(value, 'f', 0);
}

QString money(double value)
{
    return QString::number(value, 'f', 2);
}

// The count and change cells of one series at row i. The first present value of the series
// shows the change "0"; a later one the difference to the previous period, or "---" when the
// previous period has no count (a difference to the missing mark would mean nothing).
void countCells(const QVector<double> &values, int i, bool *firstPending, QString *count,
                QString *change)
{
    double value = 0.0;
    if (!countAt(values, i, &value)) {
        *count = kMissing;
        *change = kMissing;
        return;
    }
    *count = whole(value);
    if (*firstPending) {
        *firstPending = false;
        *change = DataExtractor::tr("0");
        return;
    }
    double previous = 0.0;
    *change = countAt(values, i - 1, &previous) ? whole(value - previous) : kMissing;
}

// Quotient of two cell texts as 2-decimal text, "---" when an operand is missing or the divisor
// reads as 0.
QString cellRatio(const QString &numerator, const QString &divisor)
{
    // Operands are compared as cell texts, so a divisor cell "0" or "0.00" reads as 0 and gives
    // "---" instead of a division by zero.
    if (numerator == kMissing || divisor == kMissing)
        return kMissing;
    const double d = divisor.toDouble();
    if (d == 0.0)
        return kMissing;
    return money(numerator.toDouble() / d);
}

} // namespace

DataExtractor::DataExtractor(QObject *parent)
    : QThread(parent)
{
}

DataExtractor::~DataExtractor()
{
    // Waiting for run() to end keeps the thread from using members after destruction.
    stop();
    wait();
}

bool DataExtractor::isTablePeriod(int format)
{
    return DataBaseConnector::hasPeriodTable(format);
}

// Must equal the number of step() calls that run() makes per entity. Example for a company by day:
// three counter series, area, comments, employees, cash and checks, plus the row building, gives
// 9. Month and year add the marketing query, which gives 10.
int DataExtractor::stepsPerEntity(DataBaseConnector::EntityType entity,
                                  DataBaseConnector::DateFormat dateFormat)
{
    // Subobjects have no figures, but comments of their own by day, month and year.
    if (entity == DataBaseConnector::Object)
        return dateFormat == DataBaseConnector::TenMinutes || dateFormat == DataBaseConnector::Hour ? 4 : 5;
    if (entity == DataBaseConnector::Device)
        return 4;
    switch (dateFormat) {
    case DataBaseConnector::TenMinutes:
    case DataBaseConnector::Hour:
        return 5;
    case DataBaseConnector::Day:
        return 9;
    default:
        return 10;
    }
}

void DataExtractor::stop()
{
    m_stopRequested.store(true, std::memory_order_release);
    QMutexLocker locker(&m_managerMutex);
    if (m_passManager)
        m_passManager->cancelOperation();
}

void DataExtractor::extractData(DataBaseConnector::EntityType entity, QList<EntityInfo> list,
                                DataBaseConnector::DateFormat dateFormat, QDateTime dateFrom,
                                QDateTime dateTo)
{
    // Formats without a period table are dropped without starting the thread. run() copies the
    // members stored here when it begins.
    if (!isTablePeriod(dateFormat))
        return;
    m_dateFormat = dateFormat;
    m_dateFrom = dateFrom;
    m_dateTo = dateTo;
    m_entities = list;
    m_entityType = entity;
    m_stopRequested.store(false, std::memory_order_release);
    start();
}

void DataExtractor::run()
{
    const DataBaseConnector::EntityType level = m_entityType;
    const DataBaseConnector::DateFormat period = m_dateFormat;
    const QDateTime from = m_dateFrom;
    const QDateTime to = m_dateTo;
    const bool lowerLevel = level == DataBaseConnector::Object || level == DataBaseConnector::Device;
    const bool shortPeriod = period == DataBaseConnector::TenMinutes || period == DataBaseConnector::Hour;
    const bool marketingPeriod = period == DataBaseConnector::Month || period == DataBaseConnector::Year;

    const QList<EntityInfo> entities = m_entities;
    // The progress maximum is fixed before any query. A stop therefore leaves the bar short of it.
    emit initProgressBar(0, entities.size() * stepsPerEntity(level, period));

    std::unique_ptr<DataManager> manager(new DataManager);
    {
        QMutexLocker locker(&m_managerMutex);
        // Published under the mutex so that stop() can cancel the queries of this manager.
        m_passManager = manager.get();
    }
    // A stop raised before the manager was published still reaches its queries.
    if (isStopRequested())
        manager->cancelOperation();

    // Declared once for the whole run. A query the level never makes leaves its empty or zero
    // value, so sensors and subobjects get "---" in every money cell.
    QVector<double> in, out, average, cash, checks, marketing;
    QMap<QString, QString> comments;
    double square = 0.0;
    int employees = 0;
    int counter = 0;
    QList<OrderEntityInfo> rows;

    auto step = [&]() {
        // The counter runs across all entities and does not restart per entity.
        ++counter;
        emit currentProgress(counter);
    };

    for (const EntityInfo &entity : entities) {
        const QString id = entity.id();
        if (isStopRequested())
            break;
        in = manager->counterData(level, id, period, DataBaseConnector::Input, from, to, false);
        step();
        if (isStopRequested())
            break;
        out = manager->counterData(level, id, period, DataBaseConnector::Output, from, to, false);
        step();
        if (isStopRequested())
            break;
        average = manager->counterData(level, id, period, DataBaseConnector::Average, from, to, false);
        step();

        if (level == DataBaseConnector::Object && !shortPeriod) {
            if (isStopRequested())
                break;
            comments = manager->dataBaseConnector()->comments(level, period, id, from, to);
            step();
        }

        if (!lowerLevel) {
            if (isStopRequested())
                break;
            square = manager->square(level, id);
            step();
            if (!shortPeriod) {
                if (isStopRequested())
                    break;
                comments = manager->dataBaseConnector()->comments(level, period, id, from, to);
                step();
                if (isStopRequested())
                    break;
                employees = static_cast<int>(manager->employeeCount(level, id));
                step();
                if (isStopRequested())
                    break;
                cash = manager->marketingSum(0, level, id, Settings::instance()->modeEnter(),
                                             period, from, to);
                step();
                if (isStopRequested())
                    break;
                checks = manager->marketingSum(1, level, id, Settings::instance()->modeEnter(),
                                               period, from, to);
                step();
                if (marketingPeriod) {
                    if (isStopRequested())
                        break;
                    marketing = manager->marketingSum(2, level, id, Settings::instance()->modeEnter(),
                                                      period, from, to);
                    step();
                }
            }
        }

        if (isStopRequested())
            break;
        rows = buildRows(entity.isEnabled(), id, entity.name(), QColor(entity.color()), from, to,
                         period, in, out, average, comments, cash, checks, marketing, square,
                         employees);
        step();
        emit newDataReady(rows);
    }

    {
        // The pointer is cleared before the manager is destroyed, so stop() never reaches a
        // deleted manager.
        QMutexLocker locker(&m_managerMutex);
        m_passManager = nullptr;
    }
    manager.reset();
    emit hideProgressBar();
}

QList<OrderEntityInfo> DataExtractor::buildRows(bool shown, QString id, QString name, QColor color,
                                                QDateTime dateFrom, QDateTime dateTo,
                                                DataBaseConnector::DateFormat format,
                                                QVector<double> input, QVector<double> output,
                                                QVector<double> average,
                                                QMap<QString, QString> comments,
                                                QVector<double> cash, QVector<double> sumCheck,
                                                QVector<double> marketing, double square,
                                                int employees) const
{
    // Delegates to the static form with a stop check bound to this extractor.
    return buildRows(shown, id, name, color, dateFrom, dateTo, format, input, output, average,
                     comments, cash, sumCheck, marketing, square, employees,
                     [this]() { return isStopRequested(); });
}

QList<OrderEntityInfo> DataExtractor::buildRows(bool shown, const QString &id, const QString &name,
                                                const QColor &color, const QDateTime &dateFrom,
                                                const QDateTime &dateTo,
                                                DataBaseConnector::DateFormat format,
                                                const QVector<double> &input,
                                                const QVector<double> &output,
                                                const QVector<double> &average,
                                                const QMap<QString, QString> &comments,
                                                const QVector<double> &cash,
                                                const QVector<double> &sumCheck,
                                                const QVector<double> &marketing, double square,
                                                int employees, const StopCheck &stopRequested)
{
    // On a stop, the rows finished so far are returned and the row being built is dropped.
    QList<OrderEntityInfo> result;
    // Only periods with a forward step can be walked; any other would never end.
    if (!isTablePeriod(format) || !dateFrom.isValid() || !dateTo.isValid())
        return result;

    const QDateTime start = DataBaseConnector::periodStart(dateFrom, format);
    const QDateTime end = DataBaseConnector::periodStart(dateTo, format);
    // Periods are compared on wall-clock values and every period is stepped from the start, so
    // a day that begins in a clock change neither repeats nor drifts the following periods.
    const QDateTime endWall = DataBaseConnector::wallClock(end);

    bool firstIn = true;
    bool firstOut = true;
    bool firstAvg = true;
    // An empty StopCheck is allowed and never stops.
    auto stopped = [&stopRequested]() { return stopRequested && stopRequested(); };

    for (int i = 0;; ++i) {
        // Each period is computed from the start with offset i, and vector entry i belongs to
        // period i. With start and end three periods apart, rows 0 to 3 are built.
        const QDateTime current = i == 0 ? start : DataBaseConnector::addPeriod(format, start, i);
        if (DataBaseConnector::wallClock(current) > endWall)
            break;

        OrderEntityInfo row;
        row.setId(id);
        row.setName(name);
        row.setColor(color);
        row.setDateTime(current);
        row.setShown(shown);

        QString count, change;
        countCells(input, i, &firstIn, &count, &change);
        row.setInput(count);
        row.setInputChange(change);
        if (stopped())
            return result;
        countCells(output, i, &firstOut, &count, &change);
        row.setOutput(count);
        row.setOutputChange(change);
        if (stopped())
            return result;
        countCells(average, i, &firstAvg, &count, &change);
        row.setAvg(count);
        row.setAvgChange(change);
        if (stopped())
            return result;

        row.setComment(comments.value(DataBaseConnector::commentKey(format, current)));

        double inValue = 0.0;
        const bool hasIn = countAt(input, i, &inValue);
        double cashValue = 0.0;
        const bool hasCash = figureAt(cash, i, &cashValue);
        row.setCash(hasCash ? money(cashValue) : kMissing);
        if (stopped())
            return result;

        double checksValue = 0.0;
        const bool hasChecks = figureAt(sumCheck, i, &checksValue);
        row.setSumCheck(hasChecks ? whole(checksValue) : kMissing);
        if (stopped())
            return result;

        // Integer division of the texts. For example, checks 250 and 4 employees give "62". No
        // employees gives "---".
        row.setBe(row.sumCheck() == kMissing || employees <= 0
                      ? kMissing
                      : QString::number(row.sumCheck().toLongLong() / employees));
        if (stopped())
            return result;
        row.setVe(row.input() == kMissing || employees <= 0
                      ? kMissing
                      : QString::number(row.input().toLongLong() / employees));
        if (stopped())
            return result;

        double marketingValue = 0.0;
        row.setMarketing(figureAt(marketing, i, &marketingValue) ? money(marketingValue) : kMissing);
        if (stopped())
            return result;

        // Example: cash 1000.00 over 40 checks gives "25.00". A checks cell that reads "0" gives
        // "---".
        row.setAvgCheck(row.cash() == kMissing || row.sumCheck() == kMissing
                                || row.sumCheck().toLongLong() == 0
                            ? kMissing
                            : money(cashValue / checksValue));
        if (stopped())
            return result;
        // Checks as a percentage of visitors. For example, 40 checks and 200 visitors give
        // "20.00". An input of "0" gives "---" so that the division is never reached.
        row.setPercentBuyers(row.input() == kMissing || row.sumCheck() == kMissing
                                     || row.input() == QLatin1String("0")
                                 ? kMissing
                                 : money(checksValue / inValue * 100.0));
        if (stopped())
            return result;
        // Visitors per unit of area. A missing input or a zero area gives "---".
        row.setSsf(!hasIn || square == 0.0 ? kMissing : money(inValue / square));
        if (stopped())
            return result;
        // Marketing spend per check, per unit of cash and per visitor, each computed from the cell
        // texts.
        row.setMBuyers(cellRatio(row.marketing(), row.sumCheck()));
        if (stopped())
            return result;
        row.setEffectMarketing(cellRatio(row.marketing(), row.cash()));
        if (stopped())
            return result;
        row.setMVisitors(cellRatio(row.marketing(), row.input()));
        if (stopped())
            return result;

        result.append(row);
        if (stopped())
            return result;
    }
    return result;
}

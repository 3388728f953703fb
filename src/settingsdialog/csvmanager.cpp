#include "csvmanager.h"

#include "csvfield.h"
#include "savefile.h"
#include "settings.h"
#include "textcodec.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <QTimer>

#include <limits>

namespace {

constexpr int kLevelCount = 6;
// Every period of a file ends at 23:59:00 of its start's day; the database query then yields
// the day's slots, or the month or year that holds that day.
constexpr int kPeriodEndSeconds = 86340;
constexpr int kCounterTypes = 5;

// One file covers one day (codes 1, 2, 3), one month (6) or one year (7).
QDateTime stepFile(int dateFormat, const QDateTime &date, int n)
{
    switch (dateFormat) {
    case DataBaseConnector::TenMinutes:
    case DataBaseConnector::Hour:
    case DataBaseConnector::Day:
        return date.addDays(n);
    case DataBaseConnector::Month:
        return date.addMonths(n);
    case DataBaseConnector::Year:
        return date.addYears(n);
    default:
        return QDateTime();
    }
}

QString fileDateText(int dateFormat)
{
    switch (dateFormat) {
    case DataBaseConnector::Month: return QStringLiteral("yyyy-MM");
    case DataBaseConnector::Year: return QStringLiteral("yyyy");
    default: return QStringLiteral("yyyy-MM-dd");
    }
}

QString fileSuffix(int dateFormat)
{
    switch (dateFormat) {
    case DataBaseConnector::TenMinutes: return QStringLiteral("_min");
    case DataBaseConnector::Hour: return QStringLiteral("_hour");
    default: return QString();
    }
}

// Date text of one row of a file.
QString rowDateText(int dateFormat, const QDateTime &slot)
{
    switch (dateFormat) {
    case DataBaseConnector::TenMinutes: return slot.toString(QStringLiteral("yyyy-MM-dd_hh:mm"));
    case DataBaseConnector::Hour: return slot.toString(QStringLiteral("yyyy-MM-dd_hh:00"));
    case DataBaseConnector::Day: return slot.toString(QStringLiteral("yyyy-MM-dd"));
    case DataBaseConnector::Month: return slot.toString(QStringLiteral("yyyy-MM"));
    case DataBaseConnector::Year: return slot.toString(QStringLiteral("yyyy"));
    default: return QStringLiteral("invalid Data");
    }
}

QString countText(const QVector<double> &series, int index)
{
    if (index < series.size())
        return QString::number(series.at(index), 'f', 0);
    return QStringLiteral("---");
}

bool hasEvent(const QVector<double> &series, int index)
{
    return index < series.size() && series.at(index) == 1.0;
}

// The path joined with one separator, whether or not it already ends with one.
QString joinPath(const QString &path, const QString &name)
{
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path + name;
    return path + QDir::separator() + name;
}

// Names of a row from level 0 down to the deepest level it carries.
QStringList rowNames(const CsvExportRow &row)
{
    const QString names[kLevelCount] = {row.companyName(), row.countryName(), row.regionName(),
                                        row.cityName(), row.objectName(), row.subobjectName()};
    int deepest = -1;
    for (int level = 0; level < kLevelCount; ++level) {
        if (!names[level].isEmpty() || !CSVManager::levelEntityId(level, row).isEmpty())
            deepest = level;
    }
    QStringList result;
    for (int level = 0; level <= deepest; ++level)
        result << names[level];
    return result;
}

} // namespace

CSVManager::CSVManager(Settings *settings, QObject *parent)
    : QThread(parent)
    , settings(settings)
{
    dataManager = nullptr;
    // Messages reach the main window queued.
    qRegisterMetaType<DataManager::ViewMessage>("DataManager::ViewMessage");
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &CSVManager::startExport);

    levelNames << tr("Компания") << tr("Страна") << tr("Регион") << tr("Город") << tr("Объект")
               << tr("Подобъект");
    columnNames << tr("Вход") << tr("Выход") << tr("Среднее") << tr("Блокировка");

    stopRequested = false;
    running = false;
    manualRequested = false;
    resetTimer();
}

CSVManager::~CSVManager()
{
    // A run still under way would outlive its object; it stops at its next step.
    stopExport();
    wait();
}

void CSVManager::setClock(Clock value)
{
    clock = std::move(value);
}

QDateTime CSVManager::now() const
{
    return clock ? clock() : QDateTime::currentDateTime();
}

int CSVManager::intervalMs(int minutes)
{
    // A hand-edited store can hold 0, a negative number or more minutes than a timer holds.
    const qint64 ms = qint64(qMax(1, minutes)) * 60000;
    return int(qMin<qint64>(ms, std::numeric_limits<int>::max()));
}

int CSVManager::timerInterval() const
{
    return timer->interval();
}

bool CSVManager::isTimerActive() const
{
    return timer->isActive();
}

bool CSVManager::isExportFormat(int dateFormat)
{
    return DataBaseConnector::hasPeriodTable(dateFormat);
}

// ---- Slots (GUI thread) ----------------------------------------------------------------------

void CSVManager::startExport()
{
    if (running)
        return;
    stopRequested = false;
    start(QThread::InheritPriority);
}

void CSVManager::startManualExport()
{
    manualRequested = true;
    startExport();
}

void CSVManager::stopExport()
{
    stopRequested = true;
}

void CSVManager::resetTimer()
{
    if (settings->exportEnable())
        timer->start(intervalMs(settings->exportUploadInterval()));
    else
        timer->stop();
}

// ---- Directories -----------------------------------------------------------------------------

bool CSVManager::levelEnabled(int level) const
{
    switch (level) {
    case 0: return settings->exportOrganizationEnable();
    case 1: return settings->exportCountryEnable();
    case 2: return settings->exportRegionEnable();
    case 3: return settings->exportCityEnable();
    case 4: return settings->exportObjectEnable();
    case 5: return settings->exportSubobjectEnable();
    default: return false;
    }
}

bool CSVManager::makeLevelDirectories()
{
    bool result = false;
    for (int level = 0; level < kLevelCount; ++level) {
        if (!levelEnabled(level))
            continue;
        if (!makeDirectory(levelDirName(level)))
            return false;
        result = true;
    }
    return result;
}

bool CSVManager::makeDirectory(const QString &name)
{
    const QString path = QDir::toNativeSeparators(joinPath(settings->exportPath(), name));
    if (dataManager && dataManager->createDirectories(path) && QFileInfo(path).isDir())
        return true;
    ++failedWriteCount;
    emit serviceMessage(tr("Невозможно создать каталог ") + path, DataManager::ErrorMessage);
    return false;
}

QString CSVManager::levelDirName(int level)
{
    switch (level) {
    case 0: return QStringLiteral("Company");
    case 1: return QStringLiteral("Country");
    case 2: return QStringLiteral("Region");
    case 3: return QStringLiteral("City");
    case 4: return QStringLiteral("Object");
    case 5: return QStringLiteral("Subobject");
    default: return QString();
    }
}

QString CSVManager::levelEntityId(int level, const CsvExportRow &row)
{
    switch (level) {
    case 0: return row.companyId();
    case 1: return row.countryId();
    case 2: return row.regionId();
    case 3: return row.cityId();
    case 4: return row.objectId();
    case 5: return row.subobjectId();
    default: return QString();
    }
}

// ---- Rows and lines --------------------------------------------------------------------------

QList<CsvExportRow> CSVManager::buildRows(const CsvExportRow &hierarchyRow, const QDateTime &from,
                                          const QDateTime &to, int dateFormat,
                                          const QVector<double> &input,
                                          const QVector<double> &output,
                                          const QVector<double> &average,
                                          const QVector<double> &blockOff,
                                          const QVector<double> &blockOn) const
{
    QList<CsvExportRow> result;
    const auto format = static_cast<DataBaseConnector::DateFormat>(dateFormat);
    QDateTime slot = DataBaseConnector::periodStart(from, format);
    const QDateTime last = DataBaseConnector::periodStart(to, format);
    if (!slot.isValid() || !last.isValid())
        return result;
    // A code whose period does not advance would never reach the last slot.
    if (DataBaseConnector::addPeriod(format, slot, 1) <= slot)
        return result;

    const QString on = tr("Вкл.");
    const QString off = tr("Выкл.");
    for (int i = 0; slot <= last; ++i) {
        CsvExportRow row;
        row = hierarchyRow;
        row.setDate(rowDateText(dateFormat, slot));
        row.setInput(countText(input, i));
        row.setOutput(countText(output, i));
        row.setAverage(countText(average, i));
        const bool switchedOn = hasEvent(blockOn, i);
        const bool switchedOff = hasEvent(blockOff, i);
        if (switchedOn && switchedOff)
            row.setLock(on + QLatin1Char('/') + off);
        else if (switchedOn)
            row.setLock(on);
        else if (switchedOff)
            row.setLock(off);
        else
            row.setLock(QStringLiteral("---"));
        result.append(row);
        slot = DataBaseConnector::addPeriod(format, slot, 1);
    }
    return result;
}

QString CSVManager::headerLine(int level) const
{
    if (level < 0 || level >= kLevelCount || levelNames.size() < kLevelCount)
        return QString();
    QString line;
    for (int k = 0; k <= level; ++k)
        line += CsvField::escape(levelNames.at(k)) + QLatin1Char(';');
    line += CsvField::escape(tr("Дата")) + QLatin1Char(';');
    for (const QString &title : columnNames)
        line += CsvField::escape(title) + QLatin1Char(';');
    line += QLatin1Char('\n');
    return line;
}

QString CSVManager::formatLine(int index) const
{
    if (index < 0 || index >= rows.size())
        return QString();
    const CsvExportRow &row = rows.at(index);
    QString line;
    // Every level the row carries has its field, an empty name included, so that each value
    // stays under its title.
    for (const QString &name : rowNames(row))
        line += CsvField::escape(name, CsvField::Kind::FreeText) + QLatin1Char(';');
    line += CsvField::escape(row.date()) + QLatin1Char(';');
    // columnNames: in, out, average, blocking.
    const QString values[] = {row.input(), row.output(), row.average(), row.lock()};
    for (const QString &value : values)
        line += CsvField::escape(value) + QLatin1Char(';');
    line += QLatin1Char('\n');
    return line;
}

bool CSVManager::writeFile(const QString &fileName, int level)
{
    // Written aside and put in place only when complete: a failure leaves an earlier file as
    // it was and no partial one.
    QSaveFile file(fileName);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        QTextStream stream(&file);
        stream.setCodec(TextCodec::cp1251());
        stream << headerLine(level);
        for (int i = 0; i < rows.size(); ++i)
            stream << formatLine(i);
        stream.flush();
        if (stream.status() == QTextStream::Ok) {
            ok = SaveFile::commitWhole(file);
        } else {
            ok = false;
            file.cancelWriting();
        }
    }
    if (!ok) {
        ++failedWriteCount;
        emit serviceMessage(tr("Невозможно сохранить файл ") + fileName, DataManager::ErrorMessage);
    }
    return ok;
}

// ---- One level -------------------------------------------------------------------------------

void CSVManager::exportLevel(int level)
{
    if (!dataManager)
        return;
    const QList<CsvExportRow> entities = dataManager->dataBaseConnector()->hierarchyRows(level);
    if (entities.isEmpty())
        return;

    const int code = settings->exportDateFormat();
    if (!isExportFormat(code))
        return;

    // Periods are cut on the wall clock, so that a change to or from summer time neither
    // drops nor repeats a day.
    dateTo = DataBaseConnector::wallClock(now());
    dateFrom = stepFile(code, dateTo, -1);
    if (manualRequested) {
        dateFrom = DataBaseConnector::wallClock(settings->csvDateFrom());
        dateTo = DataBaseConnector::wallClock(settings->csvDateTo());
    }
    const QString dateText = fileDateText(code);
    const QString suffix = fileSuffix(code);

    const QDateTime first = dateFrom.isValid()
        ? QDateTime(dateFrom.date(), QTime(0, 0), Qt::UTC)
        : QDateTime();
    computeProgressRange(first, dateTo, code);
    if (!first.isValid() || !dateTo.isValid())
        return;

    // A level switched on while the run was under way has no directory of this run yet.
    const QString directory = joinPath(settings->exportPath(), levelDirName(level));
    if (!QFileInfo(QDir::toNativeSeparators(directory)).isDir() && !makeDirectory(levelDirName(level)))
        return;
    const auto entityType = static_cast<DataBaseConnector::EntityType>(level);
    const auto format = static_cast<DataBaseConnector::DateFormat>(code);

    for (QDateTime start = first; start <= dateTo; start = stepFile(code, start, 1)) {
        const QDateTime end = start.addSecs(kPeriodEndSeconds);
        for (const CsvExportRow &entity : entities) {
            QVector<double> series[kCounterTypes];
            const QString id = levelEntityId(level, entity);
            for (int type = 1; type <= kCounterTypes; ++type) {
                if (!stopRequested) {
                    series[type - 1] = dataManager->counterData(
                        entityType, id, format, static_cast<DataBaseConnector::CounterType>(type),
                        start, end, true);
                }
                ++progressValue;
                emit currentProgress(progressValue);
            }
            if (stopRequested) {
                rows.clear();
                return;
            }
            rows += buildRows(entity, start, end, code, series[0], series[1], series[2],
                              series[3], series[4]);
        }
        if (!stopRequested) {
            const QString name = joinPath(directory, start.toString(dateText) + suffix
                                                          + QStringLiteral(".csv"));
            writeFile(QDir::toNativeSeparators(name), level);
        }
        rows.clear();
    }
}

void CSVManager::computeProgressRange(QDateTime from, QDateTime to, int dateFormat)
{
    qint64 periods = 0;
    if (isExportFormat(dateFormat) && from.isValid() && to.isValid()) {
        for (QDateTime start = from; start <= to; start = stepFile(dateFormat, start, 1))
            ++periods;
    }
    qint64 total = 0;
    if (periods > 0 && dataManager) {
        for (int level = 0; level < kLevelCount; ++level) {
            if (levelEnabled(level))
                total += qint64(dataManager->dataBaseConnector()->hierarchyRows(level).size())
                         * kCounterTypes * periods;
        }
    }
    emit rangeProgressBar(0, int(qMin<qint64>(total, std::numeric_limits<int>::max())));
}

// ---- The run (worker thread) -----------------------------------------------------------------

void CSVManager::run()
{
    dataManager = new DataManager(nullptr);
    failedWriteCount = 0;

    if (!makeLevelDirectories()) {
        // Nothing to export, but the export ends all the same: a pending manual request is
        // dropped and the export page goes back to idle.
        manualRequested = false;
        emit finishExport();
        delete dataManager;
        dataManager = nullptr;
        return;
    }

    progressValue = 0;
    running = true;
    emit currentProgress(0);

    for (int level = 0; level < kLevelCount; ++level) {
        // The switches are read level by level: a level switched on meanwhile is exported.
        if (levelEnabled(level) && !stopRequested)
            exportLevel(level);
    }

    running = false;
    // The window shows one message at a time: a completion notice after a file that could not
    // be written would replace its error, so an export with failures ends on its errors.
    if (manualRequested.exchange(false) && failedWriteCount == 0)
        emit finishExportManual();
    emit finishExport();

    delete dataManager;
    dataManager = nullptr;
}

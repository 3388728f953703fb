#pragma once

#include "csvexportrow.h"
#include "datamanager.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <atomic>
#include <functional>

class QTimer;
class Settings;

// The CSV export thread: writes the counts of the switched-on hierarchy levels into one
// ";"-separated file per period under the export path (one directory per level).
//
// It runs by itself every Settings::exportUploadInterval() minutes while automatic export is
// enabled (the last and the current day, month or year) and once on request for the range the
// export page stored (Settings::csvDateFrom / csvDateTo). One run at a time; the worker has no
// event loop and polls the stop flag between steps. Every signal is emitted in the worker
// thread and reaches GUI receivers queued.
//
// Files are written in windows-1251 through a temporary file that replaces the old one only
// when everything was written, so a failed write never damages an existing file.
class CSVManager : public QThread
{
    Q_OBJECT

public:
    // Source of "now" for the automatic range; the system clock unless replaced.
    using Clock = std::function<QDateTime()>;

    CSVManager(Settings *settings, QObject *parent = nullptr);
    // Asks a run still under way to stop and waits for it.
    ~CSVManager() override;

    void setClock(Clock clock);

    // Interval the automatic timer runs with, in ms (from the stored minutes, clamped to one
    // minute at least and to what a timer can hold), and whether it runs.
    int timerInterval() const;
    bool isTimerActive() const;
    // The interval for a stored number of minutes.
    static int intervalMs(int minutes);

    // True while a run exports its levels.
    bool isExporting() const { return running.load(); }
    bool isManualRequested() const { return manualRequested.load(); }
    bool isStopRequested() const { return stopRequested.load(); }

    // ---- The steps of a run (worker thread) ----------------------------------------------

    // Creates the directory of every switched-on level; false when none is on or one cannot be
    // made (then one message names it and later levels are not tried).
    bool makeLevelDirectories();
    bool makeDirectory(const QString &name);
    // "Company", "Country", "Region", "City", "Object", "Subobject"; empty outside 0..5.
    static QString levelDirName(int level);
    // The row's id of that level; empty outside 0..5.
    static QString levelEntityId(int level, const CsvExportRow &row);
    // One row per period slot of `dateFormat` from the slot of `from` to the slot of `to`, with
    // date, counts ("---" where a series ends) and lock text. Empty for a code whose period does
    // not advance.
    QList<CsvExportRow> buildRows(const CsvExportRow &hierarchyRow, const QDateTime &from,
                                  const QDateTime &to, int dateFormat,
                                  const QVector<double> &input, const QVector<double> &output,
                                  const QVector<double> &average,
                                  const QVector<double> &blockOff,
                                  const QVector<double> &blockOn) const;
    // Header of a file of `level` (titles of levels 0..level, date, four value columns), line
    // feed included; empty outside 0..5.
    QString headerLine(int level) const;
    // Line of row `index` of the file being written, line feed included; empty outside rows.
    QString formatLine(int index) const;
    // Writes the header of `level` and every row to `fileName`; false (with one message) when
    // the file could not be written, which then keeps its earlier content.
    bool writeFile(const QString &fileName, int level);
    // Exports one level for the automatic or the manual range, one file per period.
    void exportLevel(int level);
    // Announces 5 x periods x entities of all switched-on levels as the progress range.
    void computeProgressRange(QDateTime from, QDateTime to, int dateFormat);

    // The rows of the file being written.
    QList<CsvExportRow> currentRows() const { return rows; }
    void setCurrentRows(const QList<CsvExportRow> &value) { rows = value; }
    // The data service of the run in progress (null between runs); tests may lend one.
    void setDataManager(DataManager *manager) { dataManager = manager; }

    // Whether a period code is one the export knows: 1 ten minutes, 2 hours, 3 days (one file
    // per day), 6 months, 7 years. Any other code exports nothing.
    static bool isExportFormat(int dateFormat);

public slots:
    void startExport();
    void startManualExport();
    void stopExport();
    void resetTimer();

signals:
    void serviceMessage(QString message, DataManager::ViewMessage viewMessage);
    void rangeProgressBar(int min, int max);
    void currentProgress(int value);
    void finishExport();
    // A manual export wrote every file it was asked for; one that could not ends with its
    // error messages and finishExport() alone.
    void finishExportManual();

protected:
    void run() override;

private:
    bool levelEnabled(int level) const;
    QDateTime now() const;

    DataManager *dataManager = nullptr;
    Settings *settings = nullptr;
    QStringList levelNames;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> manualRequested{false};
    std::atomic<bool> running{false};
    QTimer *timer = nullptr;
    QList<CsvExportRow> rows;
    QDateTime dateFrom;
    QDateTime dateTo;
    int progressValue = 0;
    // Directories and files of the current run that could not be written.
    int failedWriteCount = 0;
    QStringList columnNames;
    Clock clock;
};

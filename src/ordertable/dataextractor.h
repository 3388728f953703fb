#pragma once

#include "databaseconnector.h"
#include "entityinfo.h"
#include "orderentityinfo.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QThread>
#include <QVector>

#include <atomic>
#include <functional>

class DataManager;

// The table worker: computes the rows of the order table away from the GUI thread.
//
// One pass per table request: for every entity of the request it fetches the counts and the
// money, comment, floor-area and employee figures through a data manager of its own (made in
// the worker thread and deleted at the end of the pass), builds the entity's rows and sends
// them at once with newDataReady(). stop() ends a pass between two queries.
class DataExtractor : public QThread
{
    Q_OBJECT

public:
    // Called with no arguments between the cells of a row; true ends the row computation.
    using StopCheck = std::function<bool()>;

    explicit DataExtractor(QObject *parent = nullptr);
    ~DataExtractor() override;

    // Raises the stop flag and cancels the running pass's data manager. Returns at once; the
    // caller waits for the thread.
    void stop();

    // Whether a period can be walked by a pass (ten minutes, hour, day, month, year).
    static bool isTablePeriod(int format);

    // Steps of one entity in a pass (one per query, one for the rows) at a level and period.
    static int stepsPerEntity(DataBaseConnector::EntityType entity,
                              DataBaseConnector::DateFormat dateFormat);

    // The rows of one entity over the range, one per period, every cell as display text
    // ("---" where a value is missing or cannot be computed). Reads the stop flag between the
    // cells; a stop returns the rows finished so far.
    QList<OrderEntityInfo> buildRows(bool shown, QString id, QString name, QColor color,
                                     QDateTime dateFrom, QDateTime dateTo,
                                     DataBaseConnector::DateFormat format, QVector<double> input,
                                     QVector<double> output, QVector<double> average,
                                     QMap<QString, QString> comments, QVector<double> cash,
                                     QVector<double> sumCheck, QVector<double> marketing,
                                     double square, int employees) const;

    // The same computation with its own stop check (the member above passes the stop flag).
    static QList<OrderEntityInfo> buildRows(bool shown, const QString &id, const QString &name,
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
                                            int employees, const StopCheck &stopRequested);

signals:
    // One entity's rows.
    void newDataReady(QList<OrderEntityInfo> entityInfoList);
    // Steps done so far in this pass (1, 2, 3 ...).
    void currentProgress(int value);
    // The end of every pass, finished or stopped.
    void hideProgressBar();
    // Once at the start of a pass: 0 and entities times steps per entity.
    void initProgressBar(int min, int max);

public slots:
    // Stores the request and starts a pass. A period the table cannot walk (days, week or any
    // value other than 1, 2, 3, 6, 7) is dropped: nothing is stored and nothing is emitted.
    // The caller stops and waits for a running pass first.
    void extractData(DataBaseConnector::EntityType entity, QList<EntityInfo> list,
                     DataBaseConnector::DateFormat dateFormat, QDateTime dateFrom,
                     QDateTime dateTo);

protected:
    void run() override;

private:
    bool isStopRequested() const { return m_stopRequested.load(std::memory_order_acquire); }

    QList<EntityInfo> m_entities;
    QDateTime m_dateFrom;
    QDateTime m_dateTo;
    QMutex m_managerMutex;                      // guards m_passManager against stop()
    DataManager *m_passManager = nullptr;       // the running pass's data manager
    std::atomic<bool> m_stopRequested{false};
    DataBaseConnector::EntityType m_entityType = DataBaseConnector::Organization;
    DataBaseConnector::DateFormat m_dateFormat = DataBaseConnector::Day;
};

#pragma once

#include "databaseconnector.h"
#include "entityinfo.h"
#include "orderentityinfo.h"

#include <QDateTime>
#include <QList>
#include <QThread>

#include <atomic>

// The order table's worker thread: one pass per table request.
// Minimal form: stores the request and runs an empty pass.
class DataExtractor : public QThread
{
    Q_OBJECT
public:
    explicit DataExtractor(QObject *parent = nullptr);
    ~DataExtractor() override;

    void stop();
    bool isStopRequested() const { return m_stop.load(); }

public slots:
    void extractData(DataBaseConnector::EntityType type, const QList<EntityInfo> &list,
                     DataBaseConnector::DateFormat format, const QDateTime &from,
                     const QDateTime &to);

signals:
    void initProgressBar(int minimum, int maximum);
    void currentProgress(int value);
    void hideProgressBar();
    void newDataReady(const QList<OrderEntityInfo> &rows);

protected:
    void run() override;

private:
    std::atomic<bool> m_stop{false};
};

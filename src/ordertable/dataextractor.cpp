#include "dataextractor.h"

DataExtractor::DataExtractor(QObject *parent)
    : QThread(parent)
{
}

DataExtractor::~DataExtractor()
{
    stop();
    wait();
}

void DataExtractor::stop()
{
    m_stop = true;
}

void DataExtractor::extractData(DataBaseConnector::EntityType, const QList<EntityInfo> &,
                                DataBaseConnector::DateFormat format, const QDateTime &,
                                const QDateTime &)
{
    if (format == DataBaseConnector::Days || format == DataBaseConnector::Week || isRunning())
        return;
    m_stop = false;
    start();
}

void DataExtractor::run()
{
    emit hideProgressBar();
}

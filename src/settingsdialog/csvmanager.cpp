#include "csvmanager.h"

#include "settings.h"

#include <QTimer>

CSVManager::CSVManager(Settings *settings, QObject *parent)
    : QThread(parent)
    , m_settings(settings)
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &CSVManager::startExport);
    resetTimer();
}

CSVManager::~CSVManager()
{
    stopExport();
    wait();
}

void CSVManager::resetTimer()
{
    if (m_settings->exportEnable())
        m_timer->start(qMax(1, m_settings->exportUploadInterval()) * 60000);
    else
        m_timer->stop();
}

void CSVManager::startExport()
{
    if (isRunning())
        return;
    m_stop = false;
    start();
}

void CSVManager::startManualExport()
{
    m_manual = true;
    startExport();
}

void CSVManager::stopExport()
{
    m_stop = true;
}

void CSVManager::run()
{
    emit finishExport();
    if (m_manual.exchange(false))
        emit finishExportManual();
}

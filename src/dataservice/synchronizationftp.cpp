#include "synchronizationftp.h"

#include "datamanager.h"
#include "metatypes.h"
#include "settings.h"
#include "viewimagedownloader.h"

#include <QMutexLocker>
#include <QTimer>

#include <limits>

namespace {

constexpr qint64 kMsPerMinute = 60000;

qint64 periodMs(int periodMinutes)
{
    return static_cast<qint64>(periodMinutes) * kMsPerMinute;
}

} // namespace

SynchronizationFTP::SynchronizationFTP(QObject *parent)
    : QThread(parent)
{
    // The run's signals cross to the owner's thread queued.
    registerCoreMetaTypes();
    qRegisterMetaType<DataBaseConnector::EntityType>("DataBaseConnector::EntityType");

    m_settings = Settings::instance();
    m_settings->load();
    m_lastSynchronization = m_settings->lastSynchroDateTime();

    m_timer = new QTimer(this);
    m_timer->setSingleShot(false);
    connect(m_timer, &QTimer::timeout, this, &SynchronizationFTP::startSynchronization);
    connect(this, &SynchronizationFTP::synchroIsFinished, this, &SynchronizationFTP::startTimer);

    if (!m_settings->ftpUse())
        return;

    const QDateTime now = QDateTime::currentDateTime();
    const int period = m_settings->timeSynchronization();
    if (isDue(m_lastSynchronization, now, period)) {
        // From the event loop: the owner connects the signals right after construction.
        QMetaObject::invokeMethod(this, &SynchronizationFTP::startSynchronization, Qt::QueuedConnection);
    } else {
        startTimerWithInterval(intervalToNextRun(m_lastSynchronization, now, period));
    }
}

SynchronizationFTP::~SynchronizationFTP()
{
    stop();
    wait();
}

QDateTime SynchronizationFTP::lastSynchronization() const
{
    QMutexLocker locker(&m_lock);
    return m_lastSynchronization;
}

bool SynchronizationFTP::isDue(const QDateTime &last, const QDateTime &now, int periodMinutes)
{
    const QDate lastDay = last.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    if (!last.isValid() || lastDay < today)
        return true;
    if (lastDay > today || last >= now)
        return false;
    return last.msecsTo(now) > periodMs(periodMinutes);
}

int SynchronizationFTP::intervalToNextRun(const QDateTime &last, const QDateTime &now, int periodMinutes)
{
    const qint64 elapsed = last.isValid() ? last.msecsTo(now) : 0;
    const qint64 interval = periodMs(periodMinutes) - elapsed;
    return static_cast<int>(qBound<qint64>(0, interval, std::numeric_limits<int>::max()));
}

void SynchronizationFTP::start(QThread::Priority priority)
{
    if (isRunning())
        return;
    m_ready.store(false, std::memory_order_release);
    m_stopRequested.store(false, std::memory_order_release);
    QThread::start(priority);
}

void SynchronizationFTP::stop()
{
    m_stopRequested.store(true, std::memory_order_release);
    {
        QMutexLocker locker(&m_lock);
        if (m_dataManager)
            m_dataManager->cancelOperation();
        if (m_imageDownloader)
            m_imageDownloader->abortAll();
    }
    if (m_timer->isActive())
        m_timer->stop();
}

void SynchronizationFTP::startSynchronization()
{
    if (!m_settings->ftpUse() || !isReady())
        return;
    if (m_timer->isActive())
        m_timer->stop();
    start();
}

void SynchronizationFTP::startTimer()
{
    if (!isReady() || isStopRequested())
        return;
    startTimerWithInterval(static_cast<int>(qBound<qint64>(
        0, periodMs(m_settings->timeSynchronization()), std::numeric_limits<int>::max())));
}

void SynchronizationFTP::restartTimer()
{
    QDateTime last = m_settings->lastSynchroDateTime();
    {
        QMutexLocker locker(&m_lock);
        m_lastSynchronization = last;
    }
    if (!m_settings->ftpUse())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const int period = m_settings->timeSynchronization();
    if (isDue(last, now, period)) {
        startSynchronization();
        return;
    }
    if (isReady() && !isStopRequested())
        startTimerWithInterval(intervalToNextRun(last, now, period));
}

void SynchronizationFTP::setSettings()
{
    // Only the image mirror of a run under way takes settings changes; every other part of
    // a run reads the settings when it is created. The reload itself happens in the run's
    // thread, at the mirror's next wait.
    QMutexLocker locker(&m_lock);
    if (m_imageDownloader)
        m_imageDownloader->setParameters();
}

void SynchronizationFTP::startTimerWithInterval(int ms)
{
    if (m_timer->isActive())
        m_timer->stop();
    m_timer->start(ms);
}

void SynchronizationFTP::storeOutcome(bool success)
{
    m_settings->setSyncStatus(success);
    emit newStateFTP(success ? 5 : 4);
}

bool SynchronizationFTP::imagePartEnabled() const
{
    return m_settings->viewImageEnable() || m_settings->configFilesEnable();
}

bool SynchronizationFTP::downloadImages()
{
    auto *downloader = new ViewImageDownloader();
    downloader->setParameters();
    connect(downloader, &ViewImageDownloader::sendPath, this, &SynchronizationFTP::sendPath, Qt::DirectConnection);
    connect(downloader, &ViewImageDownloader::stateFTP, this, &SynchronizationFTP::newStateFTP, Qt::DirectConnection);
    {
        QMutexLocker locker(&m_lock);
        m_imageDownloader = downloader;
        // A stop that came before the mirror existed.
        if (isStopRequested())
            downloader->abortAll();
    }

    // What failed in the last mirror waits for the end of the tree in this one.
    downloader->setPlacesToRetry(m_imagePlacesToRetry);
    const bool result = downloader->downloadStructures(QStringList());
    m_imagePlacesToRetry = downloader->placesToRetry();
    if (!downloader->reachedWholeTree() && !isStopRequested())
        qWarning("Image mirror: the walk ended before it reached the whole tree");
    if (downloader->recordFailures() > 0)
        qWarning("Image mirror: the settings file could not be written; the folders whose owners it was to "
                 "record were left as they were, for the next run");

    {
        QMutexLocker locker(&m_lock);
        m_imageDownloader = nullptr;
    }
    delete downloader;
    return result;
}

void SynchronizationFTP::run()
{
    // The flags were lowered by start(); a stop asked for since then must stay in force.
    m_ready.store(false, std::memory_order_release);

    // The run stores into the database it starts on until it has ended, also when the user
    // switches to another file meanwhile: the new file is written only by the next run.
    auto *manager = new DataManager(nullptr, DataManager::KeepStartFile);
    connect(manager, &DataManager::stateFTP, this, &SynchronizationFTP::newStateFTP, Qt::DirectConnection);
    connect(manager, &DataManager::newEntityAdd, this, &SynchronizationFTP::newEntityAdd, Qt::DirectConnection);
    {
        QMutexLocker locker(&m_lock);
        m_dataManager = manager;
        // A stop that came before the manager existed.
        if (isStopRequested())
            manager->cancelOperation();
    }

    // What failed in the last run waits for the end of the tree in this one.
    manager->setPlacesToRetry(m_dataPlacesToRetry);
    const bool dataResult = manager->downloadFiles();
    m_dataPlacesToRetry = manager->placesToRetry();
    if (!manager->reachedWholeTree() && !manager->isCancelled())
        qWarning("Synchronisation: %s", qPrintable(manager->runStatus()));
    const bool withImages = imagePartEnabled();

    {
        QMutexLocker locker(&m_lock);
        m_dataManager = nullptr;
    }
    delete manager;

    bool imagesResult = true;
    if (withImages && !isStopRequested())
        imagesResult = downloadImages();

    const QDateTime now = QDateTime::currentDateTime();
    {
        QMutexLocker locker(&m_lock);
        m_lastSynchronization = now;
    }
    m_settings->setLastSynchroDateTime(now);

    // The outcome is decided once, when every part is over: a run counts as successful only
    // when its parts succeeded and no stop was asked for. It is stored and shown once, so the
    // lamp and the stored status never show a stopped run as a success, not even for a moment.
    const bool stopped = isStopRequested();
    storeOutcome(dataResult && (!withImages || imagesResult) && !stopped);

    m_ready.store(true, std::memory_order_release);
    if (!stopped)
        emit synchroIsFinished();
}

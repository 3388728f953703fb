/*
 * Passes downloaded day logs from the thread that calls add() to a worker thread, which imports
 * them into the database through a connector of its own. add() starts the worker on first use and
 * blocks while kMaxWaiting jobs wait. run() takes jobs in order and flags m_importing while one is
 * being imported. One mutex and one condition variable serve every wait: room for add(), work for
 * run(), and the drain in waitUntilImported().
 */
#include "logimportqueue.h"

#include "databaseconnector.h"

LogImportQueue::LogImportQueue(DataBaseConnector *owner, std::function<bool()> stopped,
                               std::function<void(DataBaseConnector *)> announce)
    : m_owner(owner), m_stopped(std::move(stopped)), m_announce(std::move(announce))
{
}

LogImportQueue::~LogImportQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock so the worker's wait predicate cannot miss it; run() still imports
        // any jobs left before it returns.
        m_done = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void LogImportQueue::add(const QString &deviceId, const QString &day, const QByteArray &log)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Only the first add() starts the worker, and the lock keeps two callers from both starting
    // it.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    // The download keeps only a little ahead of the import.
    m_changed.wait(lock, [this] { return m_jobs.size() < kMaxWaiting; });
    m_jobs.push_back({ deviceId, day, log });
    // All waits share m_changed, so notify_all is needed to reach the worker as well as any
    // waiter.
    m_changed.notify_all();
}

void LogImportQueue::waitUntilImported()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Checking m_importing as well keeps this from returning while the last job taken is still
    // being imported.
    m_changed.wait(lock, [this] { return m_jobs.empty() && !m_importing; });
}

int LogImportQueue::takeFailures()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int failures = m_failures;
    m_failures = 0;
    return failures;
}

void LogImportQueue::run()
{
    DataBaseConnector connector;
    connector.setDatabaseName(m_owner->databaseName());
    connector.setKeepsDatabaseFile(m_owner->keepsDatabaseFile());
    connector.setImportConnection(true);
    // The owner's progress signal keeps telling the progress of the line parsing.
    QObject::connect(&connector, &DataBaseConnector::currentProgressFile, m_owner,
                     &DataBaseConnector::currentProgressFile, Qt::DirectConnection);
    // A stop reaches the import under way, which then writes nothing of its file.
    m_announce(&connector);
    // Withdraw is declared after connector, so it is destroyed first. On every return,
    // announce(nullptr) therefore runs while the connector still exists.
    struct Withdraw {
        const std::function<void(DataBaseConnector *)> &announce;
        ~Withdraw() { announce(nullptr); }
    } withdraw { m_announce };
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_done || !m_jobs.empty(); });
            // An empty queue here means m_done was set, so the thread ends only after every queued
            // job is taken.
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_importing = true;
        }
        // Frees a slot for an add() blocked on a full queue.
        m_changed.notify_all();
        // A stop that came during the import made it write nothing on purpose.
        const bool failed = !m_stopped()
            && !connector.importLogFile(job.deviceId, job.day, job.log) && !m_stopped();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_importing = false;
            if (failed)
                ++m_failures;
        }
        m_changed.notify_all();
    }
}

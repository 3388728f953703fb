#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class DataBaseConnector;

// Imports downloaded day logs in a thread of its own, one after the other in the order they
// were handed over, each in its own transaction, while the next file is being downloaded. The
// thread starts with the first file and keeps one connection to the database, with its
// statements prepared once, until the queue is destroyed. Before each file it asks whether the
// run was stopped, and then imports nothing more. waitUntilImported() waits until every file
// handed over is imported or dropped, so a step that hands files over ends as it did when it
// imported each file itself. A file that the database does not take is counted, so that the
// run can tell whether it stored everything it fetched.
class LogImportQueue
{
public:
    // `announce` is called in the import thread with its connector when the thread starts and
    // with null before that connector ends. The connector's line progress is passed on to
    // `owner`'s currentProgressFile.
    LogImportQueue(DataBaseConnector *owner, std::function<bool()> stopped,
                   std::function<void(DataBaseConnector *)> announce);
    // Imports what was handed over (unless stopped) and ends the thread.
    ~LogImportQueue();

    LogImportQueue(const LogImportQueue &) = delete;
    LogImportQueue &operator=(const LogImportQueue &) = delete;

    // Hands a log over; waits while the queue is full.
    void add(const QString &deviceId, const QString &day, const QByteArray &log);
    // Waits until every log handed over is imported or dropped.
    void waitUntilImported();
    // Logs whose import failed (the database refused it) since the last call; a log without
    // records, which stores nothing, is no failure, nor is a log dropped or broken off by a
    // stop. Resets the count.
    int takeFailures();

    // Logs that may wait for the import at most.
    static constexpr size_t kMaxWaiting = 16;

private:
    struct Job { QString deviceId; QString day; QByteArray log; };

    void run();

    DataBaseConnector *m_owner;
    std::function<bool()> m_stopped;
    std::function<void(DataBaseConnector *)> m_announce;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    bool m_importing = false;
    int m_failures = 0;
    bool m_done = false;
    std::thread m_thread;
};

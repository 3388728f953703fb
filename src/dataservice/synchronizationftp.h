#pragma once

#include "databaseconnector.h"
#include "entityinfo.h"

#include <QDateTime>
#include <QMutex>
#include <QStringList>
#include <QThread>

#include <atomic>

class DataManager;
class QTimer;
class Settings;
class ViewImageDownloader;

// The background FTP synchronisation: a period timer, the rule that decides whether a run is
// due, and one run at a time in a thread of its own.
//
// A run creates a DataManager inside the thread, lets it walk the server (downloadFiles()),
// then, when camera images or log files are enabled, mirrors them (ViewImageDownloader). It
// stores the outcome and the time in the settings and reports through newStateFTP(): 0/1 for each FTP
// command of the data run (2/3 for the image mirror), 4 for a failed or stopped run, 5 for a
// successful one. A run whose port setting lies outside 1-65535 connects nowhere, the image
// mirror included, and fails.
//
// A run stores into the database file that the settings named when it started, and nowhere
// else, until it has ended: a switch to another file reaches the next run, never the one under
// way, however late the owner stops it.
//
// The object lives in the thread that created it (the GUI thread); only run() executes in the
// thread. stop() may be called at any time and never waits: the owner waits (QThread::wait)
// before it changes the database or the FTP settings. Destroying the object stops a run under
// way and waits for it.
class SynchronizationFTP : public QThread
{
    Q_OBJECT

public:
    explicit SynchronizationFTP(QObject *parent = nullptr);
    ~SynchronizationFTP() override;

    // True while no run is under way.
    bool isReady() const { return m_ready.load(std::memory_order_acquire); }
    // True from stop() until the next run starts.
    bool isStopRequested() const { return m_stopRequested.load(std::memory_order_acquire); }

    // Asks a run under way to stop and stops the timer; returns at once.
    void stop();

    // Starts the thread unless it is running: lowers the ready and stop flags first, so that
    // a stop() made between this call and the start of run() reaches the run. Hides
    // QThread::start so that a direct start by the owner is handled the same way.
    void start(QThread::Priority priority = QThread::InheritPriority);

    // The period timer (repeating; its timeout starts a run).
    QTimer *periodTimer() const { return m_timer; }
    QDateTime lastSynchronization() const;

    // A run is due when the last synchronisation lies on an earlier calendar day than `now`,
    // or on the same day, before `now`, more than one period (in minutes) ago.
    static bool isDue(const QDateTime &last, const QDateTime &now, int periodMinutes);
    // Milliseconds from `now` to one period after `last`, clamped to 0 .. INT_MAX.
    static int intervalToNextRun(const QDateTime &last, const QDateTime &now, int periodMinutes);

public slots:
    // Starts a run when FTP use is on and no run is under way; otherwise does nothing.
    void startSynchronization();
    // Restarts the timer with the full period, unless a run is under way or a stop was asked.
    void startTimer();
    // Re-reads the last synchronisation time; starts a run when one is due, otherwise times
    // the next run from the last one.
    void restartTimer();
    // Passes changed settings on to the image mirror of a run under way.
    void setSettings();

signals:
    void newStateFTP(int state);
    void newEntityAdd(QString parentId, EntityInfo info, DataBaseConnector::EntityType entityType);
    void sendPath(QString path);
    // A run ended without a stop request.
    void synchroIsFinished();

protected:
    void run() override;

private:
    // The camera image mirror of a run; false when it is not part of the run.
    bool imagePartEnabled() const;
    // Runs the image mirror; true when it walked everything.
    bool downloadImages();
    void startTimerWithInterval(int ms);
    void storeOutcome(bool success);

    Settings *m_settings = nullptr;
    std::atomic<bool> m_ready{true};
    std::atomic<bool> m_stopRequested{false};
    // Guards m_dataManager (and the image mirror once it exists) and m_lastSynchronization.
    mutable QMutex m_lock;
    DataManager *m_dataManager = nullptr;
    // The image mirror of a run under way (guarded by m_lock like m_dataManager).
    ViewImageDownloader *m_imageDownloader = nullptr;
    QTimer *m_timer = nullptr;
    QDateTime m_lastSynchronization;
    // The places of the server that failed in the last run, which the next one tries after
    // the rest of the tree, of the counter walk and of the image mirror; touched only by run().
    QStringList m_dataPlacesToRetry;
    QStringList m_imagePlacesToRetry;
};

#pragma once

#include "datamanager.h"

#include <QString>
#include <QThread>

#include <atomic>

class QTimer;
class Settings;

// The CSV export thread.
// Minimal form: timer, manual start and stop flag; a run exports nothing.
class CSVManager : public QThread
{
    Q_OBJECT
public:
    CSVManager(Settings *settings, QObject *parent = nullptr);
    ~CSVManager() override;

    bool isStopRequested() const { return m_stop.load(); }
    QTimer *exportTimer() const { return m_timer; }

public slots:
    void resetTimer();
    void startExport();
    void startManualExport();
    void stopExport();

signals:
    void rangeProgressBar(int minimum, int maximum);
    void currentProgress(int value);
    void finishExport();
    void finishExportManual();
    void serviceMessage(const QString &message, DataManager::ViewMessage viewMessage);

protected:
    void run() override;

private:
    Settings *m_settings = nullptr;
    QTimer *m_timer = nullptr;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_manual{false};
};

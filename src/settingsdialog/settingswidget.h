#pragma once

#include <QDialog>
#include <QString>

class CSVManagerWidget;

// The settings dialog.
// Minimal form: the change signals the main window wires and the export page.
class SettingsWidget : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsWidget(QWidget *parent = nullptr);

    CSVManagerWidget *csvManagerWidget() const { return m_csvManagerWidget; }

signals:
    void databaseNameChange();
    void startManualExport();
    void stopExport();
    void testFtpConnection(const QString &host, const QString &port, const QString &login,
                           const QString &password);
    void noticeDeviceChanged(bool enabled);
    void displayDataChanged();
    void sendPath(const QString &path);
    void settingsIsChanged();
    void synchroTimeRangeIsChanged();
    void clearAll();
    void ftpUseChange();
    void modeEnterChange();
    void needUpdateBackgroundColor();

private:
    CSVManagerWidget *m_csvManagerWidget = nullptr;
};

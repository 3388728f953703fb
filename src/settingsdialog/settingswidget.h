#pragma once

#include <QColor>
#include <QDialog>
#include <QMap>
#include <QString>

class CSVManagerWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class Settings;
class ViewImageRestore;

// The program's settings dialog "Настройки": the pages "База данных" (database file, FTP
// connection, synchronisation, image download), "Сервис" (display, updates, autorun, colour,
// notices) and "Экспорт" (CSVManagerWidget), with Save and Cancel.
//
// The dialog is built once and only hidden between openings. Save moves the fields into the
// settings record, announces each change by its signal, stores the record and hides the
// dialog. Cancel puts back the values the dialog showed when it was built or last saved or
// cancelled (it does not re-read the store, so what other parts of the program hold unsaved in
// the record survives). Escape and the title bar's close button only hide it.
class SettingsWidget : public QDialog
{
    Q_OBJECT

public:
    explicit SettingsWidget(QWidget *parent = nullptr);

    CSVManagerWidget *csvManagerWidget();

    // The colour that Save stores, and whether an image directory was chosen and not yet saved
    // or discarded.
    QColor pendingColor() const { return pendingBackgroundColor; }
    bool isViewImageDirChanged() const { return viewImageDirChanged; }

    // The text a combo box shows for N days: N followed by " день", " дня" or " дней".
    static QString dayCountText(int days);

signals:
    void databaseNameChange();
    void modeEnterChange();
    void ftpUseChange();
    void needUpdateBackgroundColor();
    void startManualExport();
    void stopExport();
    void testFtpConnection(QString host, QString port, QString login, QString password);
    void noticeDeviceChanged(bool enabled);
    void displayDataChanged();
    void sendPath(QString path);
    void settingsIsChanged();
    void synchroTimeRangeIsChanged();
    void clearAll();

public slots:
    void slotPathBtnClick();

private slots:
    void on_testFtpButton_clicked();
    void on_buttonBox_rejected();
    void on_buttonBox_accepted();
    void on_backgroundPushButton_clicked();
    void on_defaultPushButton_clicked();
    void on_viewImageBrowseButton_clicked();
    void deselect();

private:
    // The record values the dialog shows; Cancel puts them back.
    struct Shown
    {
        bool viewImageEnable = false;
        bool configFilesEnable = false;
        QString viewImageDir;
        bool ftpUse = false;
        QString databaseName;
        QString ftpHost;
        QString ftpPort;
        QString ftpLogin;
        QString ftpPassword;
        bool noticeDevice = false;
        int modeEnter = 0;
        int timeSynchronization = 0;
        int downloadRange = 0;
        int displayDataFor = 0;
        bool checkVersion = false;
        bool showBlock = false;
        bool autorun = false;
        int amountLostDay = 0;
        QString backgroundColor;
    };

    void takeSnapshot();
    void fillFields();
    void buildDatabasePage(QWidget *page);
    void buildServicePage(QWidget *page);
    static void selectCode(QComboBox *combo, const QMap<QString, int> &map, int code);
    // The code of the combo's entry, or `stored` when it has no current entry.
    static int codeOf(const QComboBox *combo, const QMap<QString, int> &map, int stored);

    QMap<QString, int> downloadRangeMap;
    QMap<QString, int> displayDataForMap;
    QMap<QString, int> timeSynchronizationMap;
    bool viewImageDirChanged = false;
    Settings *settings = nullptr;
    QColor pendingBackgroundColor;
    QComboBox *downloadRangeCombo = nullptr;
    QComboBox *timeSynchronizationCombo = nullptr;
    QComboBox *displayDataForCombo = nullptr;
    QGroupBox *ftpUseGroup = nullptr;
    QGroupBox *databaseNameGroup = nullptr;
    QGroupBox *displayDataForGroup = nullptr;
    QGroupBox *modeEnterGroup = nullptr;
    QGroupBox *showBlockGroup = nullptr;
    QGroupBox *checkVersionGroup = nullptr;
    QGroupBox *autorunGroup = nullptr;
    QGroupBox *backgroundColorGroup = nullptr;
    QGroupBox *serviceNoticeGroup = nullptr;
    QLineEdit *databaseNameEdit = nullptr;
    QLineEdit *ftpHostEdit = nullptr;
    QLineEdit *ftpLoginEdit = nullptr;
    QLineEdit *ftpPasswordEdit = nullptr;
    QSpinBox *ftpPortSpin = nullptr;
    QPushButton *testFtpButton = nullptr;
    QPushButton *defaultPushButton = nullptr;
    QPushButton *backgroundPushButton = nullptr;
    QPushButton *databasePathButton = nullptr;
    QRadioButton *modeEnterMonthlyRadio = nullptr;
    QRadioButton *modeEnterDailyRadio = nullptr;
    QRadioButton *showBlockOnRadio = nullptr;
    QRadioButton *showBlockOffRadio = nullptr;
    QRadioButton *checkVersionOnRadio = nullptr;
    QRadioButton *checkVersionOffRadio = nullptr;
    QCheckBox *autorunCheck = nullptr;
    QCheckBox *noticeDeviceCheck = nullptr;
    CSVManagerWidget *csvManagerPage = nullptr;
    QLineEdit *amountLostDayEdit = nullptr;
    ViewImageRestore *viewImageRestore = nullptr;
    QCheckBox *viewImageEnableCheck = nullptr;
    QCheckBox *configFilesEnableCheck = nullptr;
    QGroupBox *viewImageDirGroup = nullptr;
    QLineEdit *viewImageDirEdit = nullptr;
    QPushButton *viewImageBrowseButton = nullptr;

    Shown shown;
    // The default-colour button wrote its colour into the record (and announced it) since the
    // last Save or Cancel.
    bool defaultColorWritten = false;
};

#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class MonthDateEdit;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class Settings;

// The "Экспорт" page of the settings dialog: automatic CSV export on or off, its interval,
// period, directory and levels, a manual export over a chosen range, and the progress of the
// running export.
//
// The page only edits the export fields of the settings record (saveSettings / loadSettings);
// the export thread is reached through its signals, which the main window connects.
class CSVManagerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CSVManagerWidget(QWidget *parent = nullptr);

    // Writes the export fields into the record (not the store) and emits settingsSaved().
    void saveSettings();
    // Sets the widgets from the record; the range edits and the progress stay as they are.
    void loadSettings();

    // Period codes and intervals in the order of their entries.
    static int dateFormatCode(int index);
    static int dateFormatIndex(int code);
    static int uploadInterval(int index);
    static int uploadIntervalIndex(int minutes);

signals:
    void stopExport();
    void startManualExport();
    void settingsSaved();

public slots:
    void setProgressBarRange(int min, int max);
    void setProgressBarCurrentProgress(int value);
    void initProgressBar();

protected slots:
    void updateDateTimeEdit(int index);
    void slotPathBtnClick();
    void slotStartManualExport();

private slots:
    void deselect();

private:
    Settings *settings = nullptr;
    QPushButton *exportPathButton = nullptr;
    QPushButton *startManualExportButton = nullptr;
    QPushButton *stopExportButton = nullptr;
    QLineEdit *exportPathEdit = nullptr;
    QComboBox *exportDateFormatCombo = nullptr;
    QComboBox *exportUploadIntervalCombo = nullptr;
    MonthDateEdit *csvDateFromEdit = nullptr;
    MonthDateEdit *csvDateToEdit = nullptr;
    QProgressBar *exportProgressBar = nullptr;
    QCheckBox *exportOrganizationEnableCheck = nullptr;
    QCheckBox *exportCountryEnableCheck = nullptr;
    QCheckBox *exportRegionEnableCheck = nullptr;
    QCheckBox *exportCityEnableCheck = nullptr;
    QCheckBox *exportObjectEnableCheck = nullptr;
    QCheckBox *exportSubobjectEnableCheck = nullptr;
    QGroupBox *exportEnableGroup = nullptr;
    QGroupBox *exportLevelsGroup = nullptr;
    QGroupBox *manualExportGroup = nullptr;
};

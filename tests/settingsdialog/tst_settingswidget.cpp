/*
 * Tests SettingsWidget, the modal settings dialog whose third tab is the CSVManagerWidget export
 * page. init runs before each test and writes a known baseline into the Settings singleton and its
 * store file, so every test starts from the same record. Each test builds a dialog, which loads
 * that record, and edits widgets found by object name. It then clicks Save or Cancel and checks
 * the record, the store file, the widgets, and the signal order captured by recordSignals.
 * ScriptedDialogs answers the file, folder, colour and message dialogs from queues that the tests
 * fill in advance.
 */
#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>

#include <unistd.h>

#include "../dataservice/imagetreefixture.h"
#include "csvmanagerwidget.h"
#include "language.h"
#include "scripteddialogs.h"
#include "settings.h"
#include "settingswidget.h"
#include "testenv.h"

namespace {

// Same lookup as on the export page: qFatal stops the run when no descendant carries the object
// name.
template<typename T>
T *child(QWidget &parent, const char *name)
{
    T *widget = parent.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

// Baseline time of the last synchronization. Saves that change the connection settings move it
// back one day (kLastSynchro.addDays(-1)); other saves leave it as it is.
const QDateTime kLastSynchro(QDate(2016, 9, 21), QTime(10, 0));

// A known record, also written to the store.
void storeBaseline()
{
    // save writes the record to the store file, so tests that read the file with QSettings see
    // these same values. The colour #6389ae is the QColor(99, 137, 174) that the tests compare
    // pendingColor against. Mode 1 loads as the monthly radio, and export period code 3 loads at
    // combo index 2.
    Settings *s = Settings::instance();
    s->setFtpHost(QStringLiteral("ftp.example"));
    s->setFtpPort(QStringLiteral("21"));
    s->setFtpLogin(QStringLiteral("user"));
    s->setFtpPassword(QStringLiteral("secret"));
    s->setFtpUse(true);
    s->setTimeSynchronization(60);
    s->setDownloadRange(5);
    s->setDisplayDataFor(7);
    s->setDatabaseName(QStringLiteral("/data/base.vsdb"));
    s->setViewImageEnable(true);
    s->setConfigFilesEnable(false);
    s->setViewImageDir(QStringLiteral("/data/images/"));
    s->setNoticeDevice(true);
    s->setModeEnter(1);
    s->setCheckVersion(true);
    s->setShowBlock(false);
    s->setAutorun(false);
    s->setAmountLostDay(5);
    s->setBackgroundColor(QStringLiteral("#6389ae"));
    s->setLastSynchroDateTime(kLastSynchro);
    s->setExportEnable(false);
    s->setExportDateFormat(3);
    s->setExportUploadInterval(60);
    s->setExportPath(QStringLiteral("/data/export/"));
    s->setLastDir(QString());
    s->save();
}

// Every signal of the dialog and the export page's settingsSaved(), by name in emission order.
QStringList *recordSignals(SettingsWidget &dialog, QObject *context)
{
    // The list lives on the heap and is deleted when context is destroyed. Tests keep context on
    // the stack, so the list lasts exactly as long as the test. Because the connections use
    // context as their receiver, they are dropped with it too.
    auto *names = new QStringList;
    QObject::connect(context, &QObject::destroyed, [names]() { delete names; });
    // Each signal gets a slot that appends its name and ignores the arguments. name points at a
    // string literal, which outlives every connection. Because the slots run as the signals fire,
    // the list holds the names in emission order.
    const auto add = [names](const char *name) { return [names, name]() { *names << QLatin1String(name); }; };
    QObject::connect(&dialog, &SettingsWidget::databaseNameChange, context, add("databaseNameChange"));
    QObject::connect(&dialog, &SettingsWidget::modeEnterChange, context, add("modeEnterChange"));
    QObject::connect(&dialog, &SettingsWidget::ftpUseChange, context, add("ftpUseChange"));
    QObject::connect(&dialog, &SettingsWidget::needUpdateBackgroundColor, context, add("needUpdateBackgroundColor"));
    QObject::connect(&dialog, &SettingsWidget::startManualExport, context, add("startManualExport"));
    QObject::connect(&dialog, &SettingsWidget::stopExport, context, add("stopExport"));
    QObject::connect(&dialog, &SettingsWidget::testFtpConnection, context, add("testFtpConnection"));
    QObject::connect(&dialog, &SettingsWidget::noticeDeviceChanged, context, add("noticeDeviceChanged"));
    QObject::connect(&dialog, &SettingsWidget::displayDataChanged, context, add("displayDataChanged"));
    QObject::connect(&dialog, &SettingsWidget::sendPath, context, add("sendPath"));
    QObject::connect(&dialog, &SettingsWidget::settingsIsChanged, context, add("settingsIsChanged"));
    QObject::connect(&dialog, &SettingsWidget::synchroTimeRangeIsChanged, context, add("synchroTimeRangeIsChanged"));
    QObject::connect(&dialog, &SettingsWidget::clearAll, context, add("clearAll"));
    // settingsSaved comes from the export page, not the dialog. A Save of the dialog saves the
    // page too, so it shows up in almost every expected list.
    QObject::connect(dialog.csvManagerWidget(), &CSVManagerWidget::settingsSaved, context, add("settingsSaved"));
    return names;
}

void save(SettingsWidget &dialog)
{
    QTest::mouseClick(child<QPushButton>(dialog, "saveButton"), Qt::LeftButton);
}

void cancel(SettingsWidget &dialog)
{
    QTest::mouseClick(child<QPushButton>(dialog, "cancelButton"), Qt::LeftButton);
}

// Selects an entry by its visible text. When the text is missing, findText gives -1, the combo
// loses its selection and the check fails. QVERIFY only returns from this helper, but the failure
// is still recorded against the running test.
void selectText(SettingsWidget &dialog, const char *combo, const QString &text)
{
    auto *box = child<QComboBox>(dialog, combo);
    box->setCurrentIndex(box->findText(text));
    QVERIFY(box->currentIndex() >= 0);
}

} // namespace

class tst_SettingsWidget : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before every test slot, so each one starts from the same baseline record.
    void init();

    void dialogFrame();
    void comboLists();
    void comboSelection_data();
    void comboSelection();
    void dayTexts();
    void fieldsFromRecord_data();
    void fieldsFromRecord();
    void ftpGroupDisablesItsChildren();

    void saveNothingChanged();
    void savePeriodOnly();
    void savePeriodAndServer();
    void saveDatabaseOnly();
    void saveStoresColourNameInLowerCase();
    void saveDaysWithoutData_data();
    void saveDaysWithoutData();
    void saveKeepsCodesWithoutEntry();
    void saveServiceFields();
    void saveImageDirectory();
    void saveThatCannotBeStored();

    void cancelAfterEditsOnEveryPage();
    void cancelTakesBackDefaultColour();
    void cancelKeepsOtherUnsavedValues();
    void escapeKeepsEdits();

    void colourChooser();
    void defaultColour();
    void ftpTestArguments();
    void databaseFileChooser();
    void imageDirectoryChooser();
    void exportPageRelays();
    void autorunLabelNamesTheStart_data();
    void autorunLabelNamesTheStart();

    void screenshots();
};

void tst_SettingsWidget::init()
{
    storeBaseline();
}

void tst_SettingsWidget::dialogFrame()
{
    SettingsWidget dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Настройки"));
    QVERIFY(dialog.isModal());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);
    auto *tabs = child<QTabWidget>(dialog, "tabs");
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QStringLiteral("База данных"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Сервис"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("Экспорт"));
    QCOMPARE(tabs->widget(2), dialog.csvManagerWidget());
    QCOMPARE(tabs->currentIndex(), 0);
    auto *test = child<QPushButton>(dialog, "testFtpButton");
    // The test button is as wide as its size hint, and never narrower than 200 pixels.
    QCOMPARE(test->width(), qMax(200, test->sizeHint().width()));
    QVERIFY(!dialog.isViewImageDirChanged());
    QCOMPARE(dialog.pendingColor(), QColor(99, 137, 174));
}

void tst_SettingsWidget::comboLists()
{
    SettingsWidget dialog;
    const auto items = [&dialog](const char *name) {
        QStringList texts;
        auto *box = child<QComboBox>(dialog, name);
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    };
    // Twelve range entries and eight period entries, checked in order. The day combo holds 60
    // entries built from counts 1 to 60.
    QCOMPARE(items("downloadRangeCombo"),
             QStringList({"Все", "3 дня", "1 неделя", "2 недели", "1 месяц", "3 месяца", "6 месяцев",
                          "1 год", "2 года", "3 года", "4 года", "5 лет"}));
    QCOMPARE(items("timeSynchronizationCombo"),
             QStringList({"15 минут", "30 минут", "45 минут", "60 минут", "90 минут", "2 часа",
                          "3 часа", "4 часа"}));
    const QStringList days = items("displayDataForCombo");
    QCOMPARE(days.size(), 60);
    QCOMPARE(days.first(), QStringLiteral("1 день"));
    QCOMPARE(days.last(), QStringLiteral("60 дней"));
}

// Download range codes are not list positions: 13 shows the first entry (All), 2 shows three days
// and 12 shows five years. The period is stored in minutes, and the day count is stored as the
// number itself. An empty shown text means the code has no entry and the combo has no selection at
// all, whereas the export page falls back to index 0.
void tst_SettingsWidget::comboSelection_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("shown");   // empty: no current entry

    QTest::newRow("range all") << "downloadRangeCombo" << 13 << "Все";
    QTest::newRow("range 3 days") << "downloadRangeCombo" << 2 << "3 дня";
    QTest::newRow("range 5 years") << "downloadRangeCombo" << 12 << "5 лет";
    QTest::newRow("range 1") << "downloadRangeCombo" << 1 << "";
    QTest::newRow("range 14") << "downloadRangeCombo" << 14 << "";
    QTest::newRow("period 120") << "timeSynchronizationCombo" << 120 << "2 часа";
    QTest::newRow("period 20") << "timeSynchronizationCombo" << 20 << "";
    QTest::newRow("days 7") << "displayDataForCombo" << 7 << "7 дней";
    QTest::newRow("days 0") << "displayDataForCombo" << 0 << "";
    QTest::newRow("days 61") << "displayDataForCombo" << 61 << "";
}

void tst_SettingsWidget::comboSelection()
{
    QFETCH(QString, combo);
    QFETCH(int, code);
    QFETCH(QString, shown);

    Settings *s = Settings::instance();
    if (combo == QLatin1String("downloadRangeCombo"))
        s->setDownloadRange(code);
    else if (combo == QLatin1String("timeSynchronizationCombo"))
        s->setTimeSynchronization(code);
    else
        s->setDisplayDataFor(code);
    SettingsWidget dialog;
    auto *box = child<QComboBox>(dialog, combo.toLatin1().constData());
    QCOMPARE(box->currentText(), shown);
    QCOMPARE(box->currentIndex() < 0, shown.isEmpty());
}

void tst_SettingsWidget::dayTexts()
{
    // Counts chosen to cover each ending of the noun: 1 and 21 take день, 2 and 22 take дня, and
    // 5, 11, 25 and 60 take дней.
    const QList<int> days{1, 2, 5, 11, 21, 22, 25, 60};
    QStringList texts;
    for (int n : days)
        texts << SettingsWidget::dayCountText(n);
    QCOMPARE(texts, QStringList({"1 день", "2 дня", "5 дней", "11 дней", "21 день", "22 дня",
                                 "25 дней", "60 дней"}));
}

// The expected string packs the monthly radio, the daily radio, the port spin value and the days
// edit text. Mode 2 checks neither radio. The port text abc loads as 0 and 70000 loads as 65535.
// The lost-days value 123 is cut to its first two characters, 12.
void tst_SettingsWidget::fieldsFromRecord_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("lostDays");
    QTest::addColumn<QString>("expected");   // monthly daily port lostDaysText

    QTest::newRow("monthly, 21, 7") << 1 << "21" << 7 << "1 0 21 7";
    QTest::newRow("daily, no number, 123") << 0 << "abc" << 123 << "0 1 0 12";
    QTest::newRow("mode 2, 70000") << 2 << "70000" << 5 << "0 0 65535 5";
}

void tst_SettingsWidget::fieldsFromRecord()
{
    QFETCH(int, mode);
    QFETCH(QString, port);
    QFETCH(int, lostDays);
    QFETCH(QString, expected);

    Settings *s = Settings::instance();
    s->setModeEnter(mode);
    s->setFtpPort(port);
    s->setAmountLostDay(lostDays);
    SettingsWidget dialog;
    QCOMPARE(QStringLiteral("%1 %2 %3 %4")
                 .arg(int(child<QRadioButton>(dialog, "modeEnterMonthlyRadio")->isChecked()))
                 .arg(int(child<QRadioButton>(dialog, "modeEnterDailyRadio")->isChecked()))
                 .arg(child<QSpinBox>(dialog, "ftpPortSpin")->value())
                 .arg(child<QLineEdit>(dialog, "amountLostDayEdit")->text()),
             expected);

    // The rest of the baseline.
    QCOMPARE(child<QLineEdit>(dialog, "ftpHostEdit")->text(), QStringLiteral("ftp.example"));
    QCOMPARE(child<QLineEdit>(dialog, "ftpLoginEdit")->text(), QStringLiteral("user"));
    QCOMPARE(child<QLineEdit>(dialog, "ftpPasswordEdit")->text(), QStringLiteral("secret"));
    QCOMPARE(child<QLineEdit>(dialog, "ftpPasswordEdit")->echoMode(), QLineEdit::PasswordEchoOnEdit);
    QCOMPARE(child<QLineEdit>(dialog, "databaseNameEdit")->text(),
             QDir::toNativeSeparators(QStringLiteral("/data/base.vsdb")));
    QCOMPARE(child<QLineEdit>(dialog, "viewImageDirEdit")->text(),
             QDir::toNativeSeparators(QStringLiteral("/data/images/")));
    QVERIFY(child<QLineEdit>(dialog, "databaseNameEdit")->isReadOnly());
    QCOMPARE(child<QLineEdit>(dialog, "viewImageDirEdit")->focusPolicy(), Qt::NoFocus);
    QVERIFY(child<QRadioButton>(dialog, "showBlockOffRadio")->isChecked());
    QVERIFY(!child<QRadioButton>(dialog, "showBlockOnRadio")->isChecked());
    QVERIFY(child<QRadioButton>(dialog, "checkVersionOnRadio")->isChecked());
    QVERIFY(child<QCheckBox>(dialog, "noticeDeviceCheck")->isChecked());
    QVERIFY(!child<QCheckBox>(dialog, "autorunCheck")->isChecked());
    QVERIFY(child<QCheckBox>(dialog, "viewImageEnableCheck")->isChecked());
    QVERIFY(!child<QCheckBox>(dialog, "configFilesEnableCheck")->isChecked());

    // The days edit takes digits, "/" and "," only, two at most.
    auto *edit = child<QLineEdit>(dialog, "amountLostDayEdit");
    edit->clear();
    // The letters are rejected, 9 and the comma are taken, and 7 is refused because the
    // two-character limit is already reached.
    QTest::keyClicks(edit, QStringLiteral("a9x,7"));
    QCOMPARE(edit->text(), QStringLiteral("9,"));
}

// Turning FTP use off disables every widget inside its group, including the image and config boxes
// and the test button. The image folder group and its browse button sit outside the group and stay
// enabled.
void tst_SettingsWidget::ftpGroupDisablesItsChildren()
{
    Settings::instance()->setFtpUse(false);
    SettingsWidget dialog;
    QVERIFY(!child<QGroupBox>(dialog, "ftpUseGroup")->isChecked());
    for (const char *name : {"ftpHostEdit", "ftpPortSpin", "ftpLoginEdit", "ftpPasswordEdit",
                             "timeSynchronizationCombo", "downloadRangeCombo",
                             "viewImageEnableCheck", "configFilesEnableCheck", "testFtpButton"})
        QVERIFY2(!child<QWidget>(dialog, name)->isEnabled(), name);
    QVERIFY(child<QGroupBox>(dialog, "viewImageDirGroup")->isEnabled());
    QVERIFY(child<QWidget>(dialog, "viewImageBrowseButton")->isEnabled());
    child<QGroupBox>(dialog, "ftpUseGroup")->setChecked(true);
    QVERIFY(child<QWidget>(dialog, "testFtpButton")->isEnabled());
}

void tst_SettingsWidget::saveNothingChanged()
{
    SettingsWidget dialog;
    dialog.show();
    QObject context;
    QStringList *names = recordSignals(dialog, &context);
    save(dialog);
    // Even an unchanged Save closes the dialog and emits these two signals. It leaves the last
    // synchronization time and the password as they were.
    QCOMPARE(*names, QStringList({"settingsSaved", "displayDataChanged"}));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(Settings::instance()->lastSynchroDateTime(), kLastSynchro);
    QCOMPARE(Settings::instance()->ftpPassword(), QStringLiteral("secret"));
}

// Changing only the period emits synchroTimeRangeIsChanged before the page saves, and it does not
// move the last synchronization time back.
void tst_SettingsWidget::savePeriodOnly()
{
    SettingsWidget dialog;
    QObject context;
    QStringList *names = recordSignals(dialog, &context);
    selectText(dialog, "timeSynchronizationCombo", QStringLiteral("2 часа"));
    save(dialog);
    QCOMPARE(*names, QStringList({"synchroTimeRangeIsChanged", "settingsSaved", "displayDataChanged"}));
    QCOMPARE(Settings::instance()->timeSynchronization(), 120);
    QCOMPARE(Settings::instance()->lastSynchroDateTime(), kLastSynchro);
}

// Once the host changes as well, settingsIsChanged takes the place of synchroTimeRangeIsChanged,
// and the last synchronization time moves back one day.
void tst_SettingsWidget::savePeriodAndServer()
{
    SettingsWidget dialog;
    QObject context;
    QStringList *names = recordSignals(dialog, &context);
    selectText(dialog, "timeSynchronizationCombo", QStringLiteral("15 минут"));
    child<QLineEdit>(dialog, "ftpHostEdit")->setText(QStringLiteral("other.example"));
    child<QGroupBox>(dialog, "ftpUseGroup")->setChecked(false);
    save(dialog);
    // The FTP use is announced after the store is written, the connection before.
    QCOMPARE(*names, QStringList({"settingsIsChanged", "settingsSaved", "ftpUseChange", "displayDataChanged"}));
    Settings *s = Settings::instance();
    QCOMPARE(s->ftpHost(), QStringLiteral("other.example"));
    QCOMPARE(s->timeSynchronization(), 15);
    QVERIFY(!s->ftpUse());
    QCOMPARE(s->lastSynchroDateTime(), kLastSynchro.addDays(-1));

    // Saved in the store, not only in the record.
    QSettings store(s->storeFileName(), QSettings::IniFormat);
    QCOMPARE(store.value(QStringLiteral("FTP/timeSynchronization")).toInt(), 15);
}

void tst_SettingsWidget::saveDatabaseOnly()
{
    SettingsWidget dialog;
    QObject context;
    QStringList *names = recordSignals(dialog, &context);
    Settings *s = Settings::instance();
    bool periodWrittenYet = true;
    // Connected after recordSignals, so it runs after the name is appended. It captures whether
    // the record already held both the new database name and the moved-back synchronization time
    // when databaseNameChange fired.
    connect(&dialog, &SettingsWidget::databaseNameChange, &context, [&]() {
        // The connection is written before the general fields.
        periodWrittenYet = s->databaseName() == QStringLiteral("/data/new.vsdb")
                           && s->lastSynchroDateTime() == kLastSynchro.addDays(-1);
    });
    ScriptedDialogs dialogs;
    dialogs.paths << QStringLiteral("/data/new.vsdb");
    // The chooser takes the next path from the queue. The edit, and later the record, hold it in
    // native separators.
    QTest::mouseClick(child<QPushButton>(dialog, "databasePathButton"), Qt::LeftButton);
    save(dialog);
    QVERIFY(periodWrittenYet);
    QCOMPARE(*names, QStringList({"databaseNameChange", "settingsIsChanged", "settingsSaved", "displayDataChanged"}));
    QCOMPARE(s->databaseName(), QDir::toNativeSeparators(QStringLiteral("/data/new.vsdb")));
    QCOMPARE(s->lastSynchroDateTime(), kLastSynchro.addDays(-1));

    // The same file with the other separator is no change.
    s->setDatabaseName(QStringLiteral("\\data\\new.vsdb"));
    SettingsWidget again;
    QObject context2;
    QStringList *names2 = recordSignals(again, &context2);
    child<QLineEdit>(again, "databaseNameEdit")->setText(QStringLiteral("/data/new.vsdb"));
    save(again);
    QCOMPARE(*names2, QStringList({"settingsSaved", "displayDataChanged"}));
    QCOMPARE(s->databaseName(), QStringLiteral("\\data\\new.vsdb"));
}

// The stored name in upper case differs from the lower-case name the dialog writes. An otherwise
// unchanged Save therefore still emits needUpdateBackgroundColor and rewrites the name.
void tst_SettingsWidget::saveStoresColourNameInLowerCase()
{
    Settings::instance()->setBackgroundColor(QStringLiteral("#6389AE"));
    SettingsWidget dialog;
    QObject context;
    QStringList *names = recordSignals(dialog, &context);
    save(dialog);
    QCOMPARE(*names, QStringList({"needUpdateBackgroundColor", "settingsSaved", "displayDataChanged"}));
    QCOMPARE(Settings::instance()->backgroundColor(), QStringLiteral("#6389ae"));

    // A name that names no colour is kept, not replaced by black.
    Settings::instance()->setBackgroundColor(QStringLiteral("no colour"));
    SettingsWidget other;
    save(other);
    QCOMPARE(Settings::instance()->backgroundColor(), QStringLiteral("no colour"));
}

// The baseline stores 5. The inputs 0, empty and 1, all leave it at 5, while 07 saves 7. After the
// save the edit shows the stored number, so 07 is displayed as 7.
void tst_SettingsWidget::saveDaysWithoutData_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("0") << "0" << 5;
    QTest::newRow("empty") << "" << 5;
    QTest::newRow("1,") << "1," << 5;
    QTest::newRow("07") << "07" << 7;
    QTest::newRow("12") << "12" << 12;
}

void tst_SettingsWidget::saveDaysWithoutData()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    SettingsWidget dialog;
    child<QLineEdit>(dialog, "amountLostDayEdit")->setText(typed);
    save(dialog);
    QCOMPARE(Settings::instance()->amountLostDay(), stored);
    QCOMPARE(child<QLineEdit>(dialog, "amountLostDayEdit")->text(), QString::number(stored));
}

// Codes with no combo entry (period 20, range 1, days 0) survive a Save unchanged and raise no
// change signals.
void tst_SettingsWidget::saveKeepsCodesWithoutEntry()
{
    Settings *s = Settings::instance();
    s->setTimeSynchronization(20);
    s->setDownloadRange(1);
    s->setDisplayDataFor(0);
    SettingsWidget dialog;
    QObject context;
    QStringList *names = recordSignals(dialog, &context);
    save(dialog);
    QCOMPARE(*names, QStringList({"settingsSaved", "displayDataChanged"}));
    QCOMPARE(s->timeSynchronization(), 20);
    QCOMPARE(s->downloadRange(), 1);
    QCOMPARE(s->displayDataFor(), 0);
}

void tst_SettingsWidget::saveServiceFields()
{
    SettingsWidget dialog;
    QObject context;
    QStringList *names = recordSignals(dialog, &context);
    QSignalSpy notice(&dialog, &SettingsWidget::noticeDeviceChanged);
    child<QRadioButton>(dialog, "modeEnterDailyRadio")->setChecked(true);
    child<QRadioButton>(dialog, "showBlockOnRadio")->setChecked(true);
    child<QRadioButton>(dialog, "checkVersionOffRadio")->setChecked(true);
    child<QCheckBox>(dialog, "noticeDeviceCheck")->setChecked(false);
    child<QCheckBox>(dialog, "autorunCheck")->setChecked(true);
    child<QCheckBox>(dialog, "configFilesEnableCheck")->setChecked(true);
    selectText(dialog, "downloadRangeCombo", QStringLiteral("Все"));
    selectText(dialog, "displayDataForCombo", QStringLiteral("21 день"));
    save(dialog);
    // Only the mode and notice changes have signals of their own. The show-block, version,
    // autorun, config, range and day changes are written without one. The notice signal carries
    // the new value, false.
    QCOMPARE(*names, QStringList({"modeEnterChange", "noticeDeviceChanged", "settingsSaved", "displayDataChanged"}));
    QCOMPARE(notice.at(0).at(0).toBool(), false);
    Settings *s = Settings::instance();
    QCOMPARE(s->modeEnter(), 0);
    QVERIFY(s->showBlock());
    QVERIFY(!s->checkVersion());
    QVERIFY(!s->noticeDevice());
    QVERIFY(s->autorun());
    QVERIFY(s->configFilesEnable());
    // All is stored as range code 13, and 21 days is stored as 21.
    QCOMPARE(s->downloadRange(), 13);
    QCOMPARE(s->displayDataFor(), 21);
    // The autorun box writes the log-on entry at once.
    const QString entry = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                          + QStringLiteral("/autostart/") + QCoreApplication::applicationName()
                          + QStringLiteral(".desktop");
    QVERIFY(QFile::exists(entry));
    s->setAutorun(false);
    QVERIFY(!QFile::exists(entry));
}

void tst_SettingsWidget::saveImageDirectory()
{
    // One camera directory below the new image root: organization down to subject, each with
    // its level name file, a devices file that lists a camera, and one picture.
    QTemporaryDir images;
    const QString root = images.path() + QLatin1Char('/');
    // writeChain builds six nested folders, each with its level name file, and returns the path of
    // the deepest one relative to root. An empty result means the tree could not be written.
    const QString subject = ImageTreeTest::writeChain(
        root, {"org", "cty", "reg", "town", "obj", "subj"}, {"O", "C", "R", "T", "B", "S"});
    QVERIFY(!subject.isEmpty());
    QVERIFY(ImageTreeTest::writeRaw(root + subject + "/devices", ImageTreeTest::signedFile("0101 cam\n")));
    QVERIFY(ImageTreeTest::writeRaw(root + subject + "/DN_01_160922_1200.jpg", "jpeg"));

    Settings *s = Settings::instance();
    // Register entries of the old tree; the save must drop them.
    s->setDirList({QStringLiteral("/old/a")});
    s->setPathList({QStringLiteral("a")});
    s->setLastDir(QStringLiteral("/old/a"));
    // Owners of mirrored folders as the version before wrote them, by absolute paths below the
    // old root, beside one written relative and one outside the root.
    s->setViewImageDir(QStringLiteral("/old/images/"));
    const QString hex = QStringLiteral("c3e0ebe5f0e5ff");
    // Each owner entry is an owner, a tab, then a folder. Only the absolute path under the old
    // root is rewritten relative to the root. The relative entry and the path outside the root are
    // kept as they are.
    s->setFolderOwners({hex + QStringLiteral("\t/old/images/") + QString::fromUtf8("Галерея/cty"),
                        hex + QStringLiteral("\tkept"), hex + QStringLiteral("\t/elsewhere/x")});
    SettingsWidget dialog;
    QObject context;
    QStringList *names = recordSignals(dialog, &context);
    QSignalSpy paths(&dialog, &SettingsWidget::sendPath);
    ScriptedDialogs dialogs;
    dialogs.paths << images.path();
    QTest::mouseClick(child<QPushButton>(dialog, "viewImageBrowseButton"), Qt::LeftButton);
    QVERIFY(dialog.isViewImageDirChanged());
    save(dialog);
    // The image folder save clears everything first and then sends the one camera path found. The
    // same path becomes the only register entry.
    QCOMPARE(names->mid(0, 2), QStringList({"clearAll", "sendPath"}));
    QCOMPARE(paths.count(), 1);
    QVERIFY(!dialog.isViewImageDirChanged());
    // The new root is stored in native separators with a trailing separator, and the
    // pending-change flag is cleared.
    QCOMPARE(s->viewImageDir(), QDir::toNativeSeparators(images.path()) + QDir::separator());
    // The register holds the new tree only.
    QVERIFY(!s->dirList().contains(QStringLiteral("/old/a")));
    QCOMPARE(s->pathList().size(), 1);
    QCOMPARE(s->pathList().first(), paths.at(0).at(0).toString());
    // The owners go with the folders: relative to the root wherever it is now.
    QCOMPARE(s->folderOwners(),
             QStringList({hex + QStringLiteral("\t") + QString::fromUtf8("Галерея/cty"),
                          hex + QStringLiteral("\tkept"), hex + QStringLiteral("\t/elsewhere/x")}));
}

// A store in a read-only folder: Save still puts the change in force and closes the dialog
// as usual, the old file stays whole, and the user is told that the settings did not reach it.
void tst_SettingsWidget::saveThatCannotBeStored()
{
    Settings *s = Settings::instance();
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString folder = scratch.filePath(QStringLiteral("config"));
    bool mounted = false;
    // A root process ignores directory permissions, so the store folder is put on a tmpfs mount
    // that can later be remounted read-only. Other users get a plain folder whose write permission
    // is removed.
    if (geteuid() == 0) {
        // Permissions do not stop root: a read-only mount does.
        if (!TestEnv::mountTmpfs(folder, QStringLiteral("128k")))
            QSKIP("mounting a tmpfs was refused");
        mounted = true;
    } else {
        QVERIFY(QDir().mkpath(folder));
    }
    const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    // The store location follows XDG_CONFIG_HOME, so storeFileName is read only after the variable
    // points into the scratch folder. The check further down confirms the file lands there.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
    const QString store = s->storeFileName();
    const QString storeFolder = QFileInfo(store).absolutePath();
    // Declared after scratch, so it runs before the temporary folder is removed: local objects are
    // destroyed in reverse order. It also runs when a failed check returns early. It gives back
    // write permission or unmounts, then restores or unsets the variable.
    const auto restore = qScopeGuard([&]() {
        if (mounted)
            TestEnv::unmount(folder);
        else
            QFile::setPermissions(storeFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (hadConfig)
            qputenv("XDG_CONFIG_HOME", config);
        else
            qunsetenv("XDG_CONFIG_HOME");
    });
    QVERIFY(QDir::cleanPath(store).startsWith(folder + QLatin1Char('/')));

    ScriptedDialogs dialogs;
    SettingsWidget dialog;
    // A store that takes the settings: nothing to tell.
    dialog.show();
    // A first Save against the writable folder shows no message and gives the baseline file whose
    // bytes are compared at the end.
    save(dialog);
    QVERIFY(dialogs.messages.isEmpty());
    QFile file(store);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    QVERIFY(!before.isEmpty());

    if (mounted)
        QVERIFY(TestEnv::remountReadOnly(folder));
    else
        QVERIFY(QFile::setPermissions(storeFolder, QFile::ReadOwner | QFile::ExeOwner));
    dialog.show();
    QObject context;
    QStringList *names = recordSignals(dialog, &context);
    selectText(dialog, "timeSynchronizationCombo", QStringLiteral("2 часа"));
    save(dialog);

    // ScriptedDialogs records each message box as one string. The expected text names the store
    // path cleaned by QDir::cleanPath and says the changes are in force but may be lost after a
    // restart.
    QCOMPARE(dialogs.messages,
             QStringList{QStringLiteral("3|Ошибка|Невозможно сохранить настройки в файл %1.\n"
                                        "Изменения действуют, но после перезапуска программы "
                                        "могут быть потеряны.")
                             .arg(QDir::cleanPath(store))});
    QVERIFY(!dialog.isVisible());
    // The failed write changes nothing else: the same signals fire, the dialog closes, and the
    // record and the combo hold 120 minutes.
    QCOMPARE(*names, QStringList({"synchroTimeRangeIsChanged", "settingsSaved", "displayDataChanged"}));
    QCOMPARE(s->timeSynchronization(), 120);
    QCOMPARE(child<QComboBox>(dialog, "timeSynchronizationCombo")->currentText(), QStringLiteral("2 часа"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void tst_SettingsWidget::cancelAfterEditsOnEveryPage()
{
    SettingsWidget dialog;
    dialog.show();
    QObject context;
    QStringList *names = recordSignals(dialog, &context);
    ScriptedDialogs dialogs;
    // One queued path each for the database, image and export choosers, in the order of the clicks
    // below, plus one colour for the colour chooser.
    dialogs.paths << QStringLiteral("/elsewhere/base.vsdb") << QStringLiteral("/elsewhere/images")
                  << QStringLiteral("/elsewhere/export");
    dialogs.colors << QColor(Qt::red);
    QTest::mouseClick(child<QPushButton>(dialog, "databasePathButton"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(dialog, "viewImageBrowseButton"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(dialog, "exportPathButton"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(dialog, "backgroundPushButton"), Qt::LeftButton);
    child<QLineEdit>(dialog, "ftpHostEdit")->setText(QStringLiteral("x"));
    child<QSpinBox>(dialog, "ftpPortSpin")->setValue(2121);
    child<QLineEdit>(dialog, "ftpLoginEdit")->setText(QStringLiteral("y"));
    child<QLineEdit>(dialog, "ftpPasswordEdit")->setText(QStringLiteral("z"));
    child<QGroupBox>(dialog, "ftpUseGroup")->setChecked(false);
    child<QCheckBox>(dialog, "viewImageEnableCheck")->setChecked(false);
    selectText(dialog, "timeSynchronizationCombo", QStringLiteral("4 часа"));
    selectText(dialog, "downloadRangeCombo", QStringLiteral("5 лет"));
    selectText(dialog, "displayDataForCombo", QStringLiteral("2 дня"));
    child<QRadioButton>(dialog, "modeEnterDailyRadio")->setChecked(true);
    child<QRadioButton>(dialog, "showBlockOnRadio")->setChecked(true);
    child<QRadioButton>(dialog, "checkVersionOffRadio")->setChecked(true);
    child<QCheckBox>(dialog, "autorunCheck")->setChecked(true);
    child<QCheckBox>(dialog, "noticeDeviceCheck")->setChecked(false);
    child<QLineEdit>(dialog, "amountLostDayEdit")->setText(QStringLiteral("9"));
    child<QGroupBox>(dialog, "exportEnableGroup")->setChecked(true);
    child<QComboBox>(dialog, "exportDateFormatCombo")->setCurrentIndex(4);
    child<QCheckBox>(dialog, "exportCityEnableCheck")->setChecked(true);
    const QDateTime chosenFrom(QDate(2015, 5, 5), QTime(0, 0));
    child<QDateTimeEdit>(dialog, "csvDateFromEdit")->setDateTime(chosenFrom);

    cancel(dialog);
    QVERIFY(!dialog.isVisible());
    // Cancel emits nothing and puts every widget back to the record. The pending colour and the
    // image folder flag are reset as well.
    QVERIFY(names->isEmpty());
    QVERIFY(!dialog.isViewImageDirChanged());
    QCOMPARE(dialog.pendingColor(), QColor(99, 137, 174));
    QCOMPARE(child<QLineEdit>(dialog, "databaseNameEdit")->text(), QDir::toNativeSeparators(QStringLiteral("/data/base.vsdb")));
    QCOMPARE(child<QLineEdit>(dialog, "viewImageDirEdit")->text(), QDir::toNativeSeparators(QStringLiteral("/data/images/")));
    QCOMPARE(child<QLineEdit>(dialog, "ftpHostEdit")->text(), QStringLiteral("ftp.example"));
    QCOMPARE(child<QSpinBox>(dialog, "ftpPortSpin")->value(), 21);
    QCOMPARE(child<QLineEdit>(dialog, "ftpLoginEdit")->text(), QStringLiteral("user"));
    QCOMPARE(child<QLineEdit>(dialog, "ftpPasswordEdit")->text(), QStringLiteral("secret"));
    QVERIFY(child<QGroupBox>(dialog, "ftpUseGroup")->isChecked());
    QVERIFY(child<QCheckBox>(dialog, "viewImageEnableCheck")->isChecked());
    // Baseline values as the combos show them: period 60 is 60 minutes, range code 5 is 1 month,
    // day count 7 is 7 days, and export code 3 is index 2.
    QCOMPARE(child<QComboBox>(dialog, "timeSynchronizationCombo")->currentText(), QStringLiteral("60 минут"));
    QCOMPARE(child<QComboBox>(dialog, "downloadRangeCombo")->currentText(), QStringLiteral("1 месяц"));
    QCOMPARE(child<QComboBox>(dialog, "displayDataForCombo")->currentText(), QStringLiteral("7 дней"));
    QVERIFY(child<QRadioButton>(dialog, "modeEnterMonthlyRadio")->isChecked());
    QVERIFY(child<QRadioButton>(dialog, "showBlockOffRadio")->isChecked());
    QVERIFY(child<QRadioButton>(dialog, "checkVersionOnRadio")->isChecked());
    QVERIFY(!child<QCheckBox>(dialog, "autorunCheck")->isChecked());
    QVERIFY(child<QCheckBox>(dialog, "noticeDeviceCheck")->isChecked());
    QCOMPARE(child<QLineEdit>(dialog, "amountLostDayEdit")->text(), QStringLiteral("5"));
    QVERIFY(!child<QGroupBox>(dialog, "exportEnableGroup")->isChecked());
    QCOMPARE(child<QComboBox>(dialog, "exportDateFormatCombo")->currentIndex(), 2);
    QVERIFY(!child<QCheckBox>(dialog, "exportCityEnableCheck")->isChecked());
    QCOMPARE(child<QLineEdit>(dialog, "exportPathEdit")->text(), QStringLiteral("/data/export/"));
    // The date range is not part of the record that Cancel restores, so the chosen start date
    // stays in the edit.
    QCOMPARE(child<QDateTimeEdit>(dialog, "csvDateFromEdit")->dateTime(), chosenFrom);

    // Nothing reached the record; a Save now changes nothing.
    Settings *s = Settings::instance();
    QCOMPARE(s->ftpHost(), QStringLiteral("ftp.example"));
    QCOMPARE(s->backgroundColor(), QStringLiteral("#6389ae"));
    save(dialog);
    QCOMPARE(*names, QStringList({"settingsSaved", "displayDataChanged"}));
}

void tst_SettingsWidget::cancelTakesBackDefaultColour()
{
    Settings::instance()->setBackgroundColor(QStringLiteral("#102030"));
    SettingsWidget dialog;
    QObject context;
    QStringList *names = recordSignals(dialog, &context);
    // The Default button writes the default colour into the record at once and emits
    // needUpdateBackgroundColor.
    QTest::mouseClick(child<QPushButton>(dialog, "defaultPushButton"), Qt::LeftButton);
    QCOMPARE(Settings::instance()->backgroundColor(), QStringLiteral("#6389ae"));
    // Cancel writes back the colour the record held when the dialog opened and emits the signal a
    // second time. The pending colour follows it back.
    cancel(dialog);
    QCOMPARE(*names, QStringList({"needUpdateBackgroundColor", "needUpdateBackgroundColor"}));
    QCOMPARE(Settings::instance()->backgroundColor(), QStringLiteral("#102030"));
    QCOMPARE(dialog.pendingColor(), QColor(QStringLiteral("#102030")));

    // After Save the default colour stays, and a later Cancel has nothing to take back.
    QTest::mouseClick(child<QPushButton>(dialog, "defaultPushButton"), Qt::LeftButton);
    // Save makes the default the baseline for Cancel, which then finds nothing to take back and
    // emits nothing.
    save(dialog);
    names->clear();
    cancel(dialog);
    QVERIFY(names->isEmpty());
    QCOMPARE(Settings::instance()->backgroundColor(), QStringLiteral("#6389ae"));
}

void tst_SettingsWidget::cancelKeepsOtherUnsavedValues()
{
    SettingsWidget dialog;
    // The image viewer keeps its last directory in the record until the program saves it.
    Settings::instance()->setLastDir(QStringLiteral("/images/cam1"));
    child<QLineEdit>(dialog, "ftpHostEdit")->setText(QStringLiteral("x"));
    cancel(dialog);
    // Cancel restores only the dialog's own fields. A value another part of the program put in the
    // record after the dialog opened survives, which a Cancel that reread the whole store file
    // would lose.
    QCOMPARE(Settings::instance()->lastDir(), QStringLiteral("/images/cam1"));
    QCOMPARE(child<QLineEdit>(dialog, "ftpHostEdit")->text(), QStringLiteral("ftp.example"));
}

void tst_SettingsWidget::escapeKeepsEdits()
{
    SettingsWidget dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QObject context;
    QStringList *names = recordSignals(dialog, &context);
    ScriptedDialogs dialogs;
    dialogs.paths << QStringLiteral("/elsewhere/images");
    QTest::mouseClick(child<QPushButton>(dialog, "viewImageBrowseButton"), Qt::LeftButton);
    child<QLineEdit>(dialog, "ftpHostEdit")->setText(QStringLiteral("typed.example"));
    // Escape hides the dialog without the Cancel path: nothing is emitted and nothing is restored.
    // When the dialog is shown again it still has the typed host and the pending image folder
    // flag.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QVERIFY(names->isEmpty());
    QCOMPARE(Settings::instance()->ftpHost(), QStringLiteral("ftp.example"));
    dialog.show();
    QCOMPARE(child<QLineEdit>(dialog, "ftpHostEdit")->text(), QStringLiteral("typed.example"));
    QVERIFY(dialog.isViewImageDirChanged());
}

void tst_SettingsWidget::colourChooser()
{
    SettingsWidget dialog;
    ScriptedDialogs dialogs;
    QObject context;
    QStringList *names = recordSignals(dialog, &context);
    auto *button = child<QPushButton>(dialog, "backgroundPushButton");

    // The colour queue is empty here, which counts as a cancelled chooser, so the pending colour
    // keeps the stored one.
    QTest::mouseClick(button, Qt::LeftButton);   // cancelled
    QCOMPARE(dialog.pendingColor(), QColor(99, 137, 174));
    dialogs.colors << QColor(Qt::red) << QColor(Qt::green);
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    // The second choice replaces the first. Choices stay pending and reach the record only through
    // Save.
    QCOMPARE(dialog.pendingColor(), QColor(Qt::green));
    // Every chooser starts from the stored colour.
    QCOMPARE(dialogs.colorStarts, QList<QColor>({QColor(99, 137, 174), QColor(99, 137, 174), QColor(99, 137, 174)}));
    QVERIFY(names->isEmpty());
    QCOMPARE(Settings::instance()->backgroundColor(), QStringLiteral("#6389ae"));

    save(dialog);
    QCOMPARE(names->first(), QStringLiteral("needUpdateBackgroundColor"));
    QCOMPARE(Settings::instance()->backgroundColor(), QStringLiteral("#00ff00"));
}

// Default changes the record at once and leaves the dialog open. The next colour chooser then
// starts from the default colour, not from the colour stored before.
void tst_SettingsWidget::defaultColour()
{
    Settings::instance()->setBackgroundColor(QStringLiteral("#102030"));
    SettingsWidget dialog;
    dialog.show();
    ScriptedDialogs dialogs;
    QSignalSpy update(&dialog, &SettingsWidget::needUpdateBackgroundColor);
    QTest::mouseClick(child<QPushButton>(dialog, "defaultPushButton"), Qt::LeftButton);
    QCOMPARE(update.count(), 1);
    QCOMPARE(Settings::instance()->backgroundColor(), QStringLiteral("#6389ae"));
    QCOMPARE(dialog.pendingColor(), QColor(99, 137, 174));
    QVERIFY(dialog.isVisible());
    QTest::mouseClick(child<QPushButton>(dialog, "backgroundPushButton"), Qt::LeftButton);
    QCOMPARE(dialogs.colorStarts, QList<QColor>{QColor(99, 137, 174)});
}

void tst_SettingsWidget::ftpTestArguments()
{
    SettingsWidget dialog;
    QSignalSpy test(&dialog, &SettingsWidget::testFtpConnection);
    child<QLineEdit>(dialog, "ftpHostEdit")->clear();
    child<QSpinBox>(dialog, "ftpPortSpin")->setValue(0);
    child<QLineEdit>(dialog, "ftpPasswordEdit")->setText(QStringLiteral(" typed pass "));
    QTest::mouseClick(child<QPushButton>(dialog, "testFtpButton"), Qt::LeftButton);
    QCOMPARE(test.count(), 1);
    // The signal carries the widget values, not the record. An empty host is sent as a null
    // QString, port 0 as the text 0, and the password with its spaces untrimmed. The stored port
    // stays 21.
    QCOMPARE(test.at(0), QList<QVariant>({QString(), QStringLiteral("0"), QStringLiteral("user"),
                                          QStringLiteral(" typed pass ")}));
    QCOMPARE(Settings::instance()->ftpPort(), QStringLiteral("21"));
}

void tst_SettingsWidget::databaseFileChooser()
{
    SettingsWidget dialog;
    ScriptedDialogs dialogs;
    auto *edit = child<QLineEdit>(dialog, "databaseNameEdit");
    auto *button = child<QPushButton>(dialog, "databasePathButton");
    QTest::mouseClick(button, Qt::LeftButton);   // cancelled
    QCOMPARE(edit->text(), QDir::toNativeSeparators(QStringLiteral("/data/base.vsdb")));
    dialogs.paths << QStringLiteral("/srv/other.vsdb");
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(edit->text(), QDir::toNativeSeparators(QStringLiteral("/srv/other.vsdb")));
    // The chooser opens at the current file in native separators and offers only files with the
    // .vsdb extension. The record keeps its value until Save.
    QCOMPARE(dialogs.starts.first(), QDir::toNativeSeparators(QStringLiteral("/data/base.vsdb")));
    QCOMPARE(dialogs.filters.first(), QStringLiteral("Файл базы данных (*.vsdb)"));
    QCOMPARE(Settings::instance()->databaseName(), QStringLiteral("/data/base.vsdb"));
}

void tst_SettingsWidget::imageDirectoryChooser()
{
    Settings::instance()->setViewImageDir(QStringLiteral("/data/images"));
    SettingsWidget dialog;
    ScriptedDialogs dialogs;
    auto *edit = child<QLineEdit>(dialog, "viewImageDirEdit");
    auto *button = child<QPushButton>(dialog, "viewImageBrowseButton");
    QTest::mouseClick(button, Qt::LeftButton);   // cancelled: nothing changes
    QCOMPARE(edit->text(), QDir::toNativeSeparators(QStringLiteral("/data/images")));
    QVERIFY(!dialog.isViewImageDirChanged());

    // A chosen folder gains a trailing slash, but the root / stays a single slash. A cancelled
    // chooser after a change keeps the pending flag set, and the record is unchanged.
    dialogs.paths << QStringLiteral("/video") << QStringLiteral("/");
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(edit->text(), QDir::toNativeSeparators(QStringLiteral("/video/")));
    QVERIFY(dialog.isViewImageDirChanged());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(edit->text(), QDir::toNativeSeparators(QStringLiteral("/")));
    QTest::mouseClick(button, Qt::LeftButton);   // cancelled: the flag stays
    QVERIFY(dialog.isViewImageDirChanged());
    QCOMPARE(Settings::instance()->viewImageDir(), QStringLiteral("/data/images"));
}

void tst_SettingsWidget::exportPageRelays()
{
    Settings::instance()->setExportEnable(true);
    SettingsWidget dialog;
    QObject context;
    QStringList *names = recordSignals(dialog, &context);
    // The dialog relays the page's startManualExport and stopExport as its own signals. The page
    // saves first, so settingsSaved comes before the start. The bar range is set so the stop
    // button is enabled for the click.
    QTest::mouseClick(child<QPushButton>(dialog, "startManualExportButton"), Qt::LeftButton);
    dialog.csvManagerWidget()->setProgressBarRange(0, 5);
    QTest::mouseClick(child<QPushButton>(dialog, "stopExportButton"), Qt::LeftButton);
    QCOMPARE(*names, QStringList({"settingsSaved", "startManualExport", "stopExport"}));
    Settings::instance()->setExportEnable(false);
}

void tst_SettingsWidget::autorunLabelNamesTheStart_data()
{
    // The label names the start the platform uses; language 0 is English and 1 is Russian.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("label");
#ifdef Q_OS_WIN
    QTest::newRow("English") << 0 << QStringLiteral("Run at Windows startup");
    QTest::newRow("Russian") << 1 << QStringLiteral("Загружать программу при старте Windows");
#else
    // Here the box writes an autostart entry of the desktop, which runs at log-on.
    QTest::newRow("English") << 0 << QStringLiteral("Run at log-on");
    QTest::newRow("Russian") << 1 << QStringLiteral("Загружать программу при входе в систему");
#endif
}

// The autorun box names the start the platform gives it.
void tst_SettingsWidget::autorunLabelNamesTheStart()
{
    QFETCH(int, language);
    QFETCH(QString, label);
    // LanguageScope installs the language for the lifetime of the row, before the dialog builds
    // its texts.
    const TestEnv::LanguageScope installed(language);
    SettingsWidget dialog;
    QCOMPARE(child<QCheckBox>(dialog, "autorunCheck")->text(), label);
    QCOMPARE(child<QGroupBox>(dialog, "autorunGroup")->title(),
             language ? QStringLiteral("Автозапуск") : QStringLiteral("Autorun"));
}

void tst_SettingsWidget::screenshots()
{
    // The folder comes from a build-defined macro naming the test binary directory.
    const QString dir = QStringLiteral(VISTRELLA_TEST_BINARY_DIR) + QStringLiteral("/screenshots");
    QVERIFY(QDir().mkpath(dir));
    Settings::instance()->setExportEnable(true);
    // The program's own font, as start-up sets it.
    const QFont font = QApplication::font();
    // The application font is swapped for the shot and restored after the loop.
    QApplication::setFont(QFont(QStringLiteral("Verdana"), 8));
    // Russian comes first, then English. A new Language instance is created for each pass and
    // destroyed at the end of it.
    for (int language : {1, 0}) {
        Language::createInstance();
        Language::instance()->setLanguage(language);
        {
            SettingsWidget dialog;
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto *tabs = child<QTabWidget>(dialog, "tabs");
            const char *names[] = {"database", "service", "export"};
            for (int page = 0; page < 3; ++page) {
                tabs->setCurrentIndex(page);
                // processEvents lets the newly selected tab lay out and paint before grab takes
                // the picture.
                QApplication::processEvents();
                // Files are named settings_<ru|en>_<page>.png, with the page being database,
                // service or export.
                const QString file = QStringLiteral("%1/settings_%2_%3.png")
                                         .arg(dir, QLatin1String(language ? "ru" : "en"), QLatin1String(names[page]));
                QVERIFY(dialog.grab().save(file));
            }
            if (language == 0)
                QCOMPARE(tabs->tabText(2), QStringLiteral("Export"));
            else
                QCOMPARE(tabs->tabText(2), QStringLiteral("Экспорт"));
        }
        Language::destroyInstance();
    }
    QApplication::setFont(font);
    Settings::instance()->setExportEnable(false);
}

QTEST_MAIN(tst_SettingsWidget)
#include "tst_settingswidget.moc"

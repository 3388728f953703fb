/*
 * Tests CSVManagerWidget, the CSV export settings page, by finding its child widgets by object
 * name. Each test first writes the export fields into the shared Settings singleton with
 * storeExportFields, then builds a fresh page, which loads those fields when it is constructed. It
 * then reads or edits the widgets and checks what saveSettings writes back and which signals the
 * page emits. The last tests drive the progress slots directly, or wire the page to a real
 * CSVManager the way the main window does. The export run's signals then move the progress bar and
 * switch the buttons.
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "csvmanager.h"
#include "csvmanagerwidget.h"
#include "exporttestdb.h"
#include "scripteddialogs.h"
#include "settings.h"
#include "testenv.h"

namespace {

// Looks the widget up by object name among all descendants of the page. qFatal ends the whole run
// when a name is missing, so a renamed widget stops the suite at once instead of leaving a null
// pointer for the next call.
template<typename T>
T *child(QWidget &page, const char *name)
{
    T *widget = page.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

// Object names of the six level check boxes. They are indexed by the same level number 0..5 that
// ExportTestDb::setLevel takes, so level i in the record pairs with kLevelBoxes[i] on the page.
const char *const kLevelBoxes[] = {"exportOrganizationEnableCheck", "exportCountryEnableCheck",
                                   "exportRegionEnableCheck", "exportCityEnableCheck",
                                   "exportObjectEnableCheck", "exportSubobjectEnableCheck"};

// Writes only the record fields the page reads when it is constructed: the period code, the upload
// interval in minutes, the enable flag and the path. It must run before the page is built, because
// a page that already exists does not see the change until loadSettings.
void storeExportFields(int code, int interval, bool enabled, const QString &path)
{
    Settings *s = Settings::instance();
    s->setExportDateFormat(code);
    s->setExportUploadInterval(interval);
    s->setExportEnable(enabled);
    s->setExportPath(path);
}

} // namespace

class tst_CsvManagerWidget : public QObject
{
    Q_OBJECT

private slots:
    void showsRecord_data();
    void showsRecord();
    void unknownCodesSaveTheShownEntry();
    void periodChangesDisplayFormat();
    void rangeFieldsNameTheMonth_data();
    void rangeFieldsNameTheMonth();
    void saveWritesEveryField();
    void pathChooser();
    void disabledGroupDisablesEverything();
    void manualStart();
    void progressStates();
    void exportThreadDrivesThePage();
};

// Each row pairs stored codes with the texts the combos show. Period codes 7, 6, 1 and 3 map to
// year, month, the ten-minute day entry and day. Intervals 720, 60, 10 and 360 minutes map to
// every 12 hours, every hour, every 10 minutes and every 6 hours. Both date edits take the display
// format of the period.
void tst_CsvManagerWidget::showsRecord_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("every");
    QTest::addColumn<QString>("format");

    QTest::newRow("year, 12 hours") << 7 << 720 << "год" << "каждые 12 часов" << "yyyy";
    QTest::newRow("month, hour") << 6 << 60 << "месяц" << "каждый час" << "MMMM yyyy";
    // Code 1 and 10 minutes are the entries at index 0 of the two combos;
    // unknownCodesSaveTheShownEntry relies on this when it falls back to them.
    QTest::newRow("ten minutes, first entries") << 1 << 10 << "день: 10 минут" << "каждые 10 минут"
                                                << "dd MMMM yyyy";
    // Code 1 and code 3 both show days, so they share the dd MMMM yyyy format even though they are
    // different entries.
    QTest::newRow("day") << 3 << 360 << "день" << "каждые 6 часов" << "dd MMMM yyyy";
}

void tst_CsvManagerWidget::showsRecord()
{
    QFETCH(int, code);
    QFETCH(int, interval);
    QFETCH(QString, period);
    QFETCH(QString, every);
    QFETCH(QString, format);

    storeExportFields(code, interval, true, QStringLiteral("/data/export/"));
    // Even levels are stored checked and odd levels unchecked, so a page that checked all boxes or
    // none would fail the comparison below.
    for (int level = 0; level < 6; ++level)
        ExportTestDb::setLevel(level, level % 2 == 0);
    CSVManagerWidget page;
    QCOMPARE(child<QComboBox>(page, "exportDateFormatCombo")->currentText(), period);
    QCOMPARE(child<QComboBox>(page, "exportUploadIntervalCombo")->currentText(), every);
    QCOMPARE(child<QDateTimeEdit>(page, "csvDateFromEdit")->displayFormat(), format);
    QCOMPARE(child<QDateTimeEdit>(page, "csvDateToEdit")->displayFormat(), format);
    QVERIFY(child<QGroupBox>(page, "exportEnableGroup")->isChecked());
    QCOMPARE(child<QLineEdit>(page, "exportPathEdit")->text(), QStringLiteral("/data/export/"));
    for (int level = 0; level < 6; ++level)
        QCOMPARE(child<QCheckBox>(page, kLevelBoxes[level])->isChecked(), level % 2 == 0);
    // Five period entries: indexes 0..4 hold codes 1, 2, 3, 6 and 7. Codes 4 and 5 have no entry.
    QCOMPARE(child<QComboBox>(page, "exportDateFormatCombo")->count(), 5);
    QCOMPARE(child<QComboBox>(page, "exportUploadIntervalCombo")->count(), 6);
}

// Codes 4 and 15 have no combo entry, so the page shows index 0 of each combo. A save then writes
// what is shown (1 and 10), not the unknown values that were stored.
void tst_CsvManagerWidget::unknownCodesSaveTheShownEntry()
{
    storeExportFields(4, 15, false, QStringLiteral("/x/"));
    CSVManagerWidget page;
    QCOMPARE(child<QComboBox>(page, "exportDateFormatCombo")->currentText(), QStringLiteral("день: 10 минут"));
    QCOMPARE(child<QComboBox>(page, "exportUploadIntervalCombo")->currentText(), QStringLiteral("каждые 10 минут"));
    page.saveSettings();
    QCOMPARE(Settings::instance()->exportDateFormat(), 1);
    QCOMPARE(Settings::instance()->exportUploadInterval(), 10);

    // Loading another unknown code keeps the entry in view.
    child<QComboBox>(page, "exportDateFormatCombo")->setCurrentIndex(4);
    // When the record holds another unknown code, loadSettings leaves index 4 as it was instead of
    // falling back to index 0.
    Settings::instance()->setExportDateFormat(5);
    page.loadSettings();
    QCOMPARE(child<QComboBox>(page, "exportDateFormatCombo")->currentIndex(), 4);
}

// Index 3 is the month entry (code 6). Choosing it switches both date edits to MMMM yyyy at once,
// before anything is saved.
void tst_CsvManagerWidget::periodChangesDisplayFormat()
{
    storeExportFields(3, 60, true, QStringLiteral("/x/"));
    CSVManagerWidget page;
    auto *combo = child<QComboBox>(page, "exportDateFormatCombo");
    combo->setCurrentIndex(3);
    QCOMPARE(child<QDateTimeEdit>(page, "csvDateFromEdit")->displayFormat(), QStringLiteral("MMMM yyyy"));
    QCOMPARE(child<QDateTimeEdit>(page, "csvDateToEdit")->displayFormat(), QStringLiteral("MMMM yyyy"));
    QCOMPARE(Settings::instance()->exportDateFormat(), 3);   // nothing saved yet
}

void tst_CsvManagerWidget::rangeFieldsNameTheMonth_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // The month name as the start field shows it after one Up key on the month section, where May
    // becomes June.
    QTest::addColumn<QString>("stepped"); // the start after Up on its month
    QTest::addColumn<QString>("screenshot");

    // LanguageScope below takes 1 for the Russian rows and 0 for the others. The Russian rows
    // expect the month name alone in the month format and its genitive form after a day number, as
    // in май and мая.
    const QByteArray russian("ru_RU.UTF-8");
    const QByteArray english("C.UTF-8");
    QTest::newRow("Russian, month") << russian << 6 << "май 2026" << "ноябрь 2026" << "июнь 2026"
                                    << "csvmanagerwidget_month_ru.png";
    QTest::newRow("Russian, day") << russian << 3 << "01 мая 2026" << "01 ноября 2026" << "01 июня 2026" << QString();
    QTest::newRow("English, month") << english << 6 << "May 2026" << "November 2026" << "June 2026"
                                    << "csvmanagerwidget_month_en.png";
    QTest::newRow("English, day") << english << 3 << "01 May 2026" << "01 November 2026" << "01 June 2026"
                                  << QString();
}

void tst_CsvManagerWidget::rangeFieldsNameTheMonth()
{
    QFETCH(QByteArray, locale);
    QFETCH(int, code);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, stepped);
    QFETCH(QString, screenshot);
    // A row whose locale TestEnv::runsUnderLocale refuses returns here without checking anything.
    if (!TestEnv::runsUnderLocale(locale))
        return;
    const TestEnv::LanguageScope installed(locale.startsWith("ru") ? 1 : 0);

    storeExportFields(code, 60, true, QStringLiteral("/x/"));
    CSVManagerWidget page;
    auto *fromEdit = child<QDateTimeEdit>(page, "csvDateFromEdit");
    auto *toEdit = child<QDateTimeEdit>(page, "csvDateToEdit");
    // The 08:00 time is not in either display format, but it stays in the edit's value; the check
    // after the key press shows that stepping the month keeps it.
    fromEdit->setDateTime(QDateTime(QDate(2026, 5, 1), QTime(8, 0)));
    toEdit->setDateTime(QDateTime(QDate(2026, 11, 1), QTime(8, 0)));
    page.show();
    // The window must be exposed before the edits can take focus and handle the key press below.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(fromEdit->text(), from);
    QCOMPARE(toEdit->text(), to);

    fromEdit->setFocus();
    // With the month section selected, Key_Up adds one month and keeps the day and the time: 1 May
    // 08:00 becomes 1 June 08:00.
    fromEdit->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(fromEdit, Qt::Key_Up);
    QCOMPARE(fromEdit->text(), stepped);
    QCOMPARE(fromEdit->dateTime(), QDateTime(QDate(2026, 6, 1), QTime(8, 0)));

    // Only the month rows name a screenshot. It is saved under the screenshots folder of the test
    // binary directory, which mkpath creates when it does not exist.
    if (!screenshot.isEmpty()) {
        const QString dir = TestEnv::binaryDir() + QStringLiteral("/screenshots");
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(page.grab().save(dir + QLatin1Char('/') + screenshot));
    }
}

void tst_CsvManagerWidget::saveWritesEveryField()
{
    storeExportFields(3, 60, true, QStringLiteral("/x/"));
    // Every level is stored unchecked, so only the city box that is checked below can turn on in
    // the record.
    for (int level = 0; level < 6; ++level)
        ExportTestDb::setLevel(level, false);
    CSVManagerWidget page;
    QSignalSpy saved(&page, &CSVManagerWidget::settingsSaved);

    page.saveSettings();   // nothing changed: still announced
    QCOMPARE(saved.count(), 1);

    // Index 4 saves period code 7 and interval index 5 saves 720 minutes. The object level stays
    // off and the path stays /x/, showing that unedited fields are written back unchanged.
    child<QGroupBox>(page, "exportEnableGroup")->setChecked(false);
    child<QComboBox>(page, "exportDateFormatCombo")->setCurrentIndex(4);
    child<QComboBox>(page, "exportUploadIntervalCombo")->setCurrentIndex(5);
    child<QCheckBox>(page, "exportCityEnableCheck")->setChecked(true);
    page.saveSettings();
    Settings *s = Settings::instance();
    QCOMPARE(saved.count(), 2);
    QVERIFY(!s->exportEnable());
    QCOMPARE(s->exportDateFormat(), 7);
    QCOMPARE(s->exportUploadInterval(), 720);
    QVERIFY(s->exportCityEnable());
    QVERIFY(!s->exportObjectEnable());
    QCOMPARE(s->exportPath(), QStringLiteral("/x/"));
}

// ScriptedDialogs answers each directory chooser from its paths queue, where an empty string acts
// as Cancel. It records in starts the directory each chooser opened at, which is the path
// currently in the edit.
void tst_CsvManagerWidget::pathChooser()
{
    storeExportFields(3, 60, true, QStringLiteral("/old/export/"));
    CSVManagerWidget page;
    ScriptedDialogs dialogs;
    auto *edit = child<QLineEdit>(page, "exportPathEdit");
    auto *button = child<QPushButton>(page, "exportPathButton");

    dialogs.paths << QString();                   // cancelled
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(edit->text(), QStringLiteral("/old/export/"));
    QCOMPARE(dialogs.starts, QStringList{QStringLiteral("/old/export/")});

    // A chosen folder without a trailing slash gets one added; /data/other/ already ends with one
    // and does not get a second. Both go through native separators.
    dialogs.paths << QStringLiteral("/data/csv");
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(edit->text(), QDir::toNativeSeparators(QStringLiteral("/data/csv/")));
    dialogs.paths << QStringLiteral("/data/other/");
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(edit->text(), QDir::toNativeSeparators(QStringLiteral("/data/other/")));
    QCOMPARE(Settings::instance()->exportPath(), QStringLiteral("/old/export/"));   // until saved
    page.saveSettings();
    QCOMPARE(Settings::instance()->exportPath(), QDir::toNativeSeparators(QStringLiteral("/data/other/")));
}

// With export stored off, the buttons, the bar and the level boxes start disabled. Checking the
// group is enough to enable the start button.
void tst_CsvManagerWidget::disabledGroupDisablesEverything()
{
    storeExportFields(3, 60, false, QStringLiteral("/x/"));
    CSVManagerWidget page;
    QVERIFY(!child<QPushButton>(page, "startManualExportButton")->isEnabled());
    QVERIFY(!child<QPushButton>(page, "stopExportButton")->isEnabled());
    QVERIFY(!child<QProgressBar>(page, "exportProgressBar")->isEnabled());
    QVERIFY(!child<QCheckBox>(page, "exportObjectEnableCheck")->isEnabled());
    child<QGroupBox>(page, "exportEnableGroup")->setChecked(true);
    QVERIFY(child<QPushButton>(page, "startManualExportButton")->isEnabled());
}

// The start button saves the page before it asks for the export. Index 1 is period code 2, which
// the start handler below already finds in the record.
void tst_CsvManagerWidget::manualStart()
{
    storeExportFields(3, 60, true, QStringLiteral("/x/"));
    CSVManagerWidget page;
    const QDateTime from(QDate(2016, 9, 21), QTime(9, 30));
    const QDateTime to(QDate(2016, 9, 23), QTime(18, 15));
    child<QDateTimeEdit>(page, "csvDateFromEdit")->setDateTime(from);
    child<QDateTimeEdit>(page, "csvDateToEdit")->setDateTime(to);
    // Choosing index 1 here also changes the display format, and the saved range keeps only whole
    // days.
    child<QComboBox>(page, "exportDateFormatCombo")->setCurrentIndex(1);

    QStringList order;
    connect(&page, &CSVManagerWidget::settingsSaved, this, [&order]() { order << "saved"; });
    connect(&page, &CSVManagerWidget::startManualExport, this, [&order]() {
        order << "start";
        // The range and the settings are in the record when the start is asked for.
        QCOMPARE(Settings::instance()->exportDateFormat(), 2);
    });
    QTest::mouseClick(child<QPushButton>(page, "startManualExportButton"),
                      Qt::LeftButton);
    QCOMPARE(order, QStringList({"saved", "start"}));
    // The edits show and hold whole days (the display format has no time of day); an export
    // reads whole days anyway.
    QCOMPARE(Settings::instance()->csvDateFrom().date(), from.date());
    QCOMPARE(Settings::instance()->csvDateTo().date(), to.date());
    auto *bar = child<QProgressBar>(page, "exportProgressBar");
    QCOMPARE(bar->minimum(), 0);
    // After a manual start the bar shows range 0..0, the busy indicator, until the export reports
    // a real range.
    QCOMPARE(bar->maximum(), 0);   // busy

    QSignalSpy stop(&page, &CSVManagerWidget::stopExport);
    // The stop button is enabled only in the running state, so a real range must be reported
    // before the click can emit stopExport.
    page.setProgressBarRange(0, 10);
    QTest::mouseClick(child<QPushButton>(page, "stopExportButton"), Qt::LeftButton);
    QCOMPARE(stop.count(), 1);
}

void tst_CsvManagerWidget::progressStates()
{
    storeExportFields(3, 60, true, QStringLiteral("/x/"));
    CSVManagerWidget page;
    auto *bar = child<QProgressBar>(page, "exportProgressBar");
    auto *upload = child<QPushButton>(page, "startManualExportButton");
    auto *stop = child<QPushButton>(page, "stopExportButton");
    // Packs the bar range and the enabled state of each button into one string, so each step
    // compares the whole state at once.
    const auto state = [&]() {
        return QStringLiteral("%1..%2 %3 %4").arg(bar->minimum()).arg(bar->maximum())
            .arg(upload->isEnabled() ? "upload" : "-").arg(stop->isEnabled() ? "stop" : "-");
    };
    QCOMPARE(state(), QStringLiteral("0..1 upload -"));           // idle

    // A reported range makes the page running: only Stop is enabled, and the tooltip says data is
    // being uploaded.
    page.setProgressBarRange(0, 170);                            // running
    QCOMPARE(state(), QStringLiteral("0..170 - stop"));
    QCOMPARE(bar->toolTip(), QStringLiteral("Идет выгрузка данных"));
    page.setProgressBarCurrentProgress(100);                     // only moves the bar
    QCOMPARE(bar->value(), 100);
    QCOMPARE(state(), QStringLiteral("0..170 - stop"));
    // A value equal to the maximum counts as done: Upload comes back, Stop goes off, and the
    // tooltip states when the last upload finished.
    page.setProgressBarCurrentProgress(170);                     // done
    QCOMPARE(state(), QStringLiteral("0..170 upload -"));
    QVERIFY(bar->toolTip().startsWith(QStringLiteral("Последняя выгрузка была выполнена ")));
    QVERIFY(bar->toolTip().contains(QStringLiteral(" в ")));

    page.setProgressBarRange(0, 10);
    // initProgressBar returns to the idle state 0..1 with Upload enabled. It puts back the same
    // tooltip text the running state shows.
    page.initProgressBar();                                      // stopped: idle again
    QCOMPARE(state(), QStringLiteral("0..1 upload -"));
    QCOMPARE(bar->toolTip(), QStringLiteral("Идет выгрузка данных"));

    // A run that finds nothing to export reports 0 of 0 on the busy bar: completion.
    bar->setRange(0, 0);
    // Here 0 of 0 meets the done rule, because the value equals the maximum of 0.
    page.setProgressBarRange(0, 0);
    page.setProgressBarCurrentProgress(0);
    QCOMPARE(state(), QStringLiteral("0..0 upload -"));
    QVERIFY(bar->toolTip().startsWith(QStringLiteral("Последняя выгрузка была выполнена ")));
}

void tst_CsvManagerWidget::exportThreadDrivesThePage()
{
    // The connections the main window makes between the export thread and the page.
    ExportTestDb t;
    const QString org = t.add(DataBaseConnector::Organization, QStringLiteral("Org"));
    QVERIFY(!org.isEmpty());
    storeExportFields(3, 60, true, t.exportDir() + QLatin1Char('/'));
    for (int level = 0; level < 6; ++level)
        ExportTestDb::setLevel(level, level == 0);

    CSVManagerWidget page;
    // The manager reads the same Settings singleton, so what the page saves is what the export run
    // uses.
    CSVManager manager(Settings::instance());
    connect(&page, &CSVManagerWidget::startManualExport, &manager, &CSVManager::startManualExport);
    connect(&page, &CSVManagerWidget::stopExport, &manager, &CSVManager::stopExport);
    connect(&page, &CSVManagerWidget::settingsSaved, &manager, &CSVManager::resetTimer);
    connect(&manager, &CSVManager::rangeProgressBar, &page, &CSVManagerWidget::setProgressBarRange);
    connect(&manager, &CSVManager::currentProgress, &page, &CSVManagerWidget::setProgressBarCurrentProgress);
    connect(&manager, &CSVManager::finishExport, &page, &CSVManagerWidget::initProgressBar);
    QSignalSpy manual(&manager, &CSVManager::finishExportManual);

    child<QDateTimeEdit>(page, "csvDateFromEdit")->setDateTime(QDateTime(QDate(2016, 9, 21), QTime(8, 0)));
    child<QDateTimeEdit>(page, "csvDateToEdit")->setDateTime(QDateTime(QDate(2016, 9, 22), QTime(8, 0)));
    // Interval index 1 is 30 minutes. Clicking start emits settingsSaved, which reaches
    // resetTimer, so the timer is already 30 × 60000 = 1,800,000 ms when the click returns.
    child<QComboBox>(page, "exportUploadIntervalCombo")->setCurrentIndex(1);
    QTest::mouseClick(child<QPushButton>(page, "startManualExportButton"), Qt::LeftButton);
    QCOMPARE(manager.timerInterval(), 30 * 60000);   // the manual start saved and reset the timer
    // wait blocks until the export run returns. The page slots fire through the event loop, so the
    // QTRY checks below keep processing events until the bar shows the idle range 0..1.
    manager.wait();
    QTRY_VERIFY(child<QPushButton>(page, "startManualExportButton")->isEnabled());
    auto *bar = child<QProgressBar>(page, "exportProgressBar");
    QTRY_COMPARE(bar->maximum(), 1);
    QVERIFY(bar->toolTip().startsWith(QStringLiteral("Последняя выгрузка была выполнена ")));
    QCOMPARE(manual.count(), 1);
    // The export writes one file per day under a Company folder; the expected name is for the last
    // day of the range, 2016-09-22.
    QVERIFY(QFileInfo::exists(t.exportDir() + QStringLiteral("/Company/2016-09-22.csv")));
    // Export is turned back off in the shared record at the end of the test.
    Settings::instance()->setExportEnable(false);
}

// QTEST_MAIN creates the application object and runs the private slots in the order they are
// declared.
QTEST_MAIN(tst_CsvManagerWidget)
#include "tst_csvmanagerwidget.moc"

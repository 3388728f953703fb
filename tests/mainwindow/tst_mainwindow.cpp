/*
 * Drives the main window through its public accessors and signals under Qt Test. Each test adjusts
 * the Settings singleton and then builds a fresh window through makeWindow, because the
 * constructor reads those settings. initTestCase installs two recording doubles as the dialog and
 * restart instances, so no browser, about box, file chooser or restart reaches the desktop. init
 * resets every relevant setting, saves it, and gives each test its own temporary directory holding
 * the database file. The anonymous-namespace helpers read window state (tab titles, menu texts,
 * lamp colour) and open SQLite files on their own connections to count and check what runs stored;
 * FTP tests use a local FtpTestServer.
 */
#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSettings>
#include <QTabBar>
#include <QStandardPaths>
#include <QTranslator>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

#include <unistd.h>

#include "../dataservice/synctestutil.h"
#include "controlpanel.h"
#include "csvmanager.h"
#include "csvmanagerwidget.h"
#include "dataextractor.h"
#include "devicemonitordialog.h"
#include "devicetablemodel.h"
#include "objecttable.h"
#include "objecttablemodel.h"
#include "daymonthanalyticmodel.h"
#include "ftptestserver.h"
#include "mainwindow.h"
#include "plotanalytics.h"
#include "heatmapplot.h"
#include "plotvisitors.h"
#include "programrestart.h"
#include "resourceinit.h"
#include "viewimagemanager.h"
#include "schemadb.h"
#include "settings.h"
#include "settingsplatform.h"
#include "settingswidget.h"
#include "synchronizationftp.h"
#include "tabwidget.h"
#include "testenv.h"
#include "timescaledraw.h"
#include "toolbox.h"
#include "userdialogs.h"
#include "viewimagecontrolpanel.h"
#include "viewimagetab.h"

namespace {

// Lists the labels in tab-bar index order, position 0 first, so tests can compare the order
// produced by the tab settings or by drags.
QStringList tabTitles(const MainWindow &window)
{
    QStringList titles;
    for (int i = 0; i < window.tabWidget()->count(); ++i)
        titles << window.tabWidget()->tabText(i);
    return titles;
}

// Flattens a menu into one list in which each separator becomes "|", so one comparison checks both
// the texts and where separators sit. A submenu entry contributes only its own action text.
QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

// A value as the settings store holds it.
QVariant storedValue(const QString &key)
{
    // A fresh QSettings on the store file reads what is on disk, not what the Settings singleton
    // holds in memory. The path is built from the organization and application names set in
    // initTestCase, so those must be set before this runs.
    const QSettings store(SettingsPlatform::storeFilePath(QCoreApplication::organizationName(),
                                                          QCoreApplication::applicationName()),
                          QSettings::IniFormat);
    return store.value(key);
}

QColor lampColor(const MainWindow &window)
{
    // The lamp shows its state through the active Base colour; tests compare its name(), which is
    // lower-case "#rrggbb".
    return window.ftpLamp()->palette().color(QPalette::Active, QPalette::Base);
}

QStringList comboItems(const ControlPanel *panel)
{
    QStringList items;
    // Takes the first combo box among the panel's descendants. If there is none, box is null, the
    // loop condition fails at once and the list comes back empty.
    const QComboBox *box = panel->findChild<QComboBox *>();
    for (int i = 0; box && i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Whether the panel's button with this text would be shown with the panel.
bool buttonShown(const ControlPanel *panel, const QString &text)
{
    // The first button whose text matches decides. isHidden rather than isVisible keeps the answer
    // independent of whether the panel itself is on screen. No matching button gives false, so an
    // absent button counts as not shown.
    for (const QPushButton *button : panel->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return !button->isHidden();
    }
    return false;
}

// Answers and records the browser and about calls.
class RecordingDialogs : public UserDialogs
{
public:
    // Records the address and reports success, so help and update links never open a real browser.
    bool openUrl(const QUrl &url) override
    {
        urls << url;
        return true;
    }
    void about(QWidget *, const QString &title, const QString &text) override
    {
        // Only the last call is kept; each about call overwrites both fields.
        aboutTitle = title;
        aboutText = text;
    }
    // The database file chosen in the settings dialog, one answer per opening.
    QString getSaveFileNameNoOverwritePrompt(QWidget *, const QString &, const QString &,
                                             const QString &) override
    {
        // Takes answers from the front of the queue, one per opening. Once the queue is empty the
        // chooser gets an empty string.
        return savePaths.isEmpty() ? QString() : savePaths.takeFirst();
    }
    QList<QUrl> urls;
    QStringList savePaths;
    QString aboutTitle;
    QString aboutText;
};

class RecordingRestart : public ProgramRestart
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        // Each call is stored as one list, the program followed by its arguments, so a test can
        // compare the whole command at once. It returns true so the caller sees a successful
        // launch.
        calls << (QStringList() << program << arguments);
        return true;
    }
    QList<QStringList> calls;
};

// Records every colour the lamp takes, in order.
class LampWatcher : public QObject
{
public:
    explicit LampWatcher(QRadioButton *lamp)
        : m_lamp(lamp)
    {
        // The filter sits on the lamp alone and is installed after the window is built, so states
        // shown during construction are missed. EarlyLampWatcher covers those.
        lamp->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // PaletteChange arrives after the new palette is applied, so the colour read here is the
        // one just set. Returning false lets the lamp handle the event as usual.
        if (watched == m_lamp && event->type() == QEvent::PaletteChange)
            colours << m_lamp->palette().color(QPalette::Active, QPalette::Base).name();
        return false;
    }
    QStringList colours;

private:
    QRadioButton *m_lamp;
};

// Records the colours of every radio button from before a window exists, for states that can
// reach the lamp while the window is still being built (its first query lets events run).
class EarlyLampWatcher : public QObject
{
public:
    // An application-wide filter sees events of every object, including widgets created later
    // inside the window's constructor. The destructor removes it so later tests are not slowed or
    // recorded.
    EarlyLampWatcher() { qApp->installEventFilter(this); }
    ~EarlyLampWatcher() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange) {
            // Only radio buttons are kept. Entries are keyed by widget pointer, so colours() can
            // pick out one lamp's history in the order the changes arrived.
            if (auto *button = qobject_cast<QRadioButton *>(watched))
                m_seen.append({button, button->palette().color(QPalette::Active, QPalette::Base).name()});
        }
        return false;
    }
    QStringList colours(const QRadioButton *lamp) const
    {
        QStringList result;
        for (const auto &entry : m_seen)
            if (entry.first == lamp)
                result << entry.second;
        return result;
    }

private:
    QList<QPair<const QRadioButton *, QString>> m_seen;
};

// Polls the condition while letting queued events and worker threads move on. Each round processes
// events for up to 20 ms and then sleeps 5 ms. The condition is checked once more after the
// deadline, so one that became true at the last moment still passes. The default limit is 20 s.
bool waitUntil(const std::function<bool()> &condition, int ms = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if (condition())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return condition();
}

// Order of the window's toStop() and pressed() emissions.
struct SignalOrder
{
    explicit SignalOrder(MainWindow *window)
    {
        // Both connections use the window as their context object, so they go away with the
        // window. The names list grows in the order the signals fire.
        QObject::connect(window, &MainWindow::toStop, window, [this] { names << "toStop"; });
        QObject::connect(window, &MainWindow::pressed, window, [this] { names << "pressed"; });
    }
    QStringList names;
};

// FTP use on, and the last run failed a moment ago: the window starts a run at once, though
// the next one is not yet due.
void lastRunFailedJustNow(Settings *s)
{
    s->setFtpUse(true);
    s->setSyncStatus(false);
    s->setTimeSynchronization(600);
    // With the last time set to now, the interval alone would not start a run. Any run that starts
    // at once therefore comes from the failed status.
    s->setLastSynchroDateTime(QDateTime::currentDateTime());
}

// A sensor's day log with all 144 ten-minute records, each counting `in` and `out`.
QByteArray fullDayLog(int in, int out)
{
    QByteArray log;
    // There are 144 slots of ten minutes. Slot 0 gives "00:00 00001 00002" for in 1 and out 2, and
    // slot 143 gives 143/6 = 23 and 143%6*10 = 50, so "23:50". The counts are zero-padded to five
    // digits.
    for (int slot = 0; slot < 144; ++slot)
        log += QStringLiteral("%1:%2 %3 %4\n")
                   .arg(slot / 6, 2, 10, QLatin1Char('0'))
                   .arg(slot % 6 * 10, 2, 10, QLatin1Char('0'))
                   .arg(in, 5, 10, QLatin1Char('0'))
                   .arg(out, 5, 10, QLatin1Char('0'))
                   .toLatin1();
    // The marker follows the last newline directly, with no newline after it.
    return log + "EOF";
}

// One organization > country > region > city > object on the server with `subobjects`
// subobjects of `sensors` sensors each, every sensor with a full day log (144 records) of each
// of the `days` days before today. Returns the number of records the tree holds.
qint64 writeCountingTree(FtpTestServer &server, int subobjects, int sensors, int days)
{
    // The five levels nest as t0/ to t4/, and each holds a signed file named after its level. The
    // object's directory ends up in path for the subobjects below it.
    const char *const levels[] = { "organization", "country", "region", "city", "object" };
    QString path;
    for (int level = 0; level < 5; ++level) {
        path += QStringLiteral("t%1/").arg(level);
        if (!server.writeFile(path + QLatin1String(levels[level]),
                              SyncTest::signedFile(QByteArray("Tree ") + levels[level])))
            return -1;
    }
    // One signed day log is reused for every sensor and day; each holds 144 records of 1 in and 2
    // out.
    const QByteArray dayLog = SyncTest::signedFile(fullDayLog(1, 2));
    const QDate today = QDate::currentDate();
    qint64 records = 0;
    for (int s = 0; s < subobjects; ++s) {
        const QString dir = path + QStringLiteral("s%1/").arg(s);
        QByteArray devices;
        for (int n = 0; n < sensors; ++n) {
            // Addresses are unique across the tree and start at 100. For example, subobject 1,
            // sensor 2 with 5 sensors per subobject gives 100 + 5 + 2 = 107.
            const int address = 100 + s * sensors + n;
            devices += QByteArray::number(address) + " Door " + QByteArray::number(address) + '\n';
            for (int d = 1; d <= days; ++d) {
                // Day files are named "<address>_<ISO date>" for the days from yesterday back to
                // `days` days ago; today is never written.
                const QString name = QStringLiteral("%1_%2").arg(address).arg(today.addDays(-d).toString(Qt::ISODate));
                if (!server.writeFile(dir + name, dayLog))
                    return -1;
                // The returned total is subobjects × sensors × days × 144. For 4, 5 and 40 that is
                // 20 × 40 × 144 = 115200. Any failed write returns -1 instead.
                records += 144;
            }
        }
        if (!server.writeFile(dir + "subject", SyncTest::signedFile("Subobject " + QByteArray::number(s)))
            || !server.writeFile(dir + "devices", SyncTest::signedFile(devices)))
            return -1;
    }
    return records;
}

// Reads a database file through a connection of the test's own and hands the query over;
// the connection goes when `read` returns.
template<typename Read>
auto readDatabase(const QString &file, Read read)
{
    // The serial makes each connection name unique, so repeated reads never reuse a name still
    // registered.
    static int serial = 0;
    const QString name = QStringLiteral("mainwindow_read_%1").arg(++serial);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    // The result of open is not checked. If it fails, the queries fail and the callers turn that
    // into -1 or a reported problem.
    db.open();
    // Locals are destroyed in reverse order, so the query goes first and this guard runs after it.
    // The guard closes the handle and drops the last copy before removeDatabase. The value of read
    // is computed before either is destroyed.
    auto cleanup = qScopeGuard([&db, name] {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    });
    QSqlQuery query(db);
    return read(query);
}

qint64 recordCount(const QString &file)
{
    return readDatabase(file, [](QSqlQuery &q) {
        // Any failed query, such as a missing logs table, gives -1 rather than 0.
        return q.exec(QStringLiteral("SELECT COUNT(*) FROM logs")) && q.next() ? q.value(0).toLongLong() : -1;
    });
}

// Rows of each level of the hierarchy, the sensors, the records and the day totals.
QList<qint64> contentCounts(const QString &file)
{
    // The list indexes follow the table list below: 0 organization through 5 object, 6 device, 7
    // logs, 8 allDay. databaseSwitchDuringRun relies on indexes 6 and 7.
    return readDatabase(file, [](QSqlQuery &q) {
        QList<qint64> counts;
        for (const char *table : { "organization", "country", "region", "city", "mainObject", "object",
                                   "device", "logs", "allDay" })
            counts << (q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))) && q.next()
                           ? q.value(0).toLongLong() : -1);
        return counts;
    });
}

// What is wrong with a database file: a failed integrity check, rows whose parent, sensor or
// object is missing, or a sensor's day stored only in part.
QStringList inconsistencies(const QString &file)
{
    return readDatabase(file, [](QSqlQuery &q) {
        QStringList found;
        if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next()
            || q.value(0).toString() != QLatin1String("ok"))
            found << QStringLiteral("integrity check failed");
        // Each row of foreign_key_check names the child table, its rowid and the parent table that
        // lacks the row. These are columns 0, 1 and 2 below.
        if (!q.exec(QStringLiteral("PRAGMA foreign_key_check")))
            found << QStringLiteral("foreign key check failed");
        while (q.next())
            found << QStringLiteral("%1 row %2 refers to a missing %3")
                         .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        // Groups the records per sensor and per date (the first ten characters of dateAndTime). A
        // whole day has 144 records, so any other count marks a day stored only in part.
        if (!q.exec(QStringLiteral("SELECT id_device, substr(dateAndTime, 1, 10), COUNT(*) FROM logs "
                                   "GROUP BY 1, 2 HAVING COUNT(*) <> 144")))
            found << QStringLiteral("day check failed");
        while (q.next())
            found << QStringLiteral("sensor %1 has %2 records of %3")
                         .arg(q.value(0).toString(), q.value(2).toString(), q.value(1).toString());
        return found;
    });
}

} // namespace

// QTest runs the private slots in declaration order and calls init before and cleanup after each
// one, with the _data slot feeding its rows.
class tst_MainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tabOrder_data();
    void tabOrder();
    void panelConfiguration();
    void menusAndActions_data();
    void menusAndActions();
    void closeHidesOrMinimises_data();
    void closeHidesOrMinimises();
    void tabSwitchShowsPanelAndBar();
    void lampStates();
    void lampAtStart_data();
    void lampAtStart();
    void messageBoxesAndBalloons();
    void unusableDatabaseFolder_data();
    void unusableDatabaseFolder();
    void exportEndBothWays();
    void manualExportEndsOnItsErrors_data();
    void manualExportEndsOnItsErrors();
    void successWhileHiddenQueriesGraphAndWarns();
    void balloonClicks();
    void dueRunReachesLamp();
    void failedLastRunStartsAtOnce();
    void ftpSwitchedOffMidRunAndManualStart();
    void exitStoresSelectionsAndTabs_data();
    void exitStoresSelectionsAndTabs();
    void loadAllLastDataInTabOrder();
    void databaseChange();
    void databaseSwitchDuringRun_data();
    void databaseSwitchDuringRun();
    void languageSwitchRestartsAfterExit();
    void englishTexts();
    void startUpEffects_data();
    void startUpEffects();
    void childEventsReachTheViewer();
    void ftpConnectionTestShowsWaitBarUntilItsMessage();
    void newEntityReachesToolBoxesAndMonitor();
    void deletionReachesEveryToolBox();
    void colourReachesEveryToolBox();
    void backgroundAndDeviceNotice();
    void countSeries();
    void grabWindow();

private:
    // The single place that builds windows. Each test gets its own window and destroys it at scope
    // exit, after any settings it needs are in place.
    std::unique_ptr<MainWindow> makeWindow();
    // A database with one organization, country, region, city, object, subobject and a
    // wired sensor without counts (a sensor that needs diagnostics).
    void fillHierarchy(const QString &path);
    // Ids of the hierarchy that fillHierarchy made, organization first, the sensor last.
    QStringList m_ids;

    // Replaced in init and reset in cleanup, so each test's database and exports go away with it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // These live for the whole run because initTestCase registers their addresses as the global
    // dialog and restart instances.
    RecordingDialogs m_dialogs;
    RecordingRestart m_restart;
};

void tst_MainWindow::initTestCase()
{
    // The names come before the load because the store file path is derived from them, as
    // storedValue shows.
    QCoreApplication::setApplicationName(QStringLiteral("VISTRELLA Statistics"));
    QCoreApplication::setOrganizationName(QStringLiteral("VISTRELLA"));
    Settings::instance()->load();
    UserDialogs::setInstance(&m_dialogs);
    ProgramRestart::setInstance(&m_restart);
    MainWindow::setTrayMode(MainWindow::TrayMode::Available);
}

void tst_MainWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    Settings *s = Settings::instance();
    s->setDatabaseName(m_dir->filePath(QStringLiteral("database.vsdb")));
    s->setFtpUse(false);
    s->setCheckVersion(false);
    s->setAutorun(false);
    s->setLanguage(0);
    s->setLastDir(QString());
    s->setViewImageEnable(false);
    s->setNoticeDevice(true);
    s->setBackgroundColor(QStringLiteral("#6389AE"));
    // The setters run in this order with 0..6: graph, histogram, table, analytics, spectrogram,
    // pie chart, viewer. This matches the "defaults" row of tabOrder.
    const QList<void (Settings::*)(int)> tabSetters = {
        &Settings::setTabGraph, &Settings::setTabHistogram, &Settings::setTabTable,
        &Settings::setTabAnalytics, &Settings::setTabSpectogram, &Settings::setTabPieChart,
        &Settings::setTabViewImage};
    for (int i = 0; i < tabSetters.size(); ++i)
        (s->*tabSetters[i])(i);
    const QList<void (Settings::*)(const QString &)> selectionSetters = {
        &Settings::setOrganization,
        &Settings::setCountry,
        &Settings::setRegion,
        &Settings::setCity,
        &Settings::setObject,
        &Settings::setSubobject,
        &Settings::setOrganizationTable,
        &Settings::setCountryTable,
        &Settings::setRegionTable,
        &Settings::setCityTable,
        &Settings::setObjectTable,
        &Settings::setSubobjectTable,
        &Settings::setOrganizationHistogram,
        &Settings::setCountryHistogram,
        &Settings::setRegionHistogram,
        &Settings::setCityHistogram,
        &Settings::setObjectHistogram,
        &Settings::setSubobjectHistogram,
        &Settings::setOrganizationAnalytics,
        &Settings::setCountryAnalytics,
        &Settings::setRegionAnalytics,
        &Settings::setCityAnalytics,
        &Settings::setObjectAnalytics,
        &Settings::setSubobjectAnalytics,
        &Settings::setOrganizationSpectogram,
        &Settings::setCountrySpectogram,
        &Settings::setRegionSpectogram,
        &Settings::setCitySpectogram,
        &Settings::setObjectSpectogram,
        &Settings::setSubobjectSpectogram,
        &Settings::setOrganizationPieChart,
        &Settings::setCountryPieChart,
        &Settings::setRegionPieChart,
        &Settings::setCityPieChart,
        &Settings::setObjectPieChart,
        &Settings::setSubobjectPieChart};
    // There are 36 setters, six hierarchy levels for each of six views, and each is emptied so no
    // test inherits a selection.
    for (auto setter : selectionSetters)
        (s->*setter)(QString());
    // Saved to disk, so both new windows and storedValue start from the same baseline.
    s->save();
    m_dialogs.urls.clear();
    m_restart.calls.clear();
    // Tests that switch the tray off do not leak that into the next test.
    MainWindow::setTrayMode(MainWindow::TrayMode::Available);
}

void tst_MainWindow::cleanup()
{
    // Removes the temporary directory together with the database and export files made inside it.
    m_dir.reset();
}

std::unique_ptr<MainWindow> tst_MainWindow::makeWindow()
{
    return std::make_unique<MainWindow>();
}

void tst_MainWindow::fillHierarchy(const QString &path)
{
    // Each entity is added with the id of the one above it as parent, so the six levels form one
    // chain.
    auto db = SchemaDb::connector(path, QStringLiteral("mainwindow_fill"));
    QVERIFY(db->createTables());
    const QString org = SchemaDb::addEntity(*db, DataBaseConnector::Organization, QStringLiteral("Org"));
    const QString country = SchemaDb::addEntity(*db, DataBaseConnector::Country, QStringLiteral("Land"), org);
    const QString region = SchemaDb::addEntity(*db, DataBaseConnector::Region, QStringLiteral("Region"), country);
    const QString city = SchemaDb::addEntity(*db, DataBaseConnector::City, QStringLiteral("Town"), region);
    const QString object = SchemaDb::addEntity(*db, DataBaseConnector::MainObject, QStringLiteral("Shop"), city);
    const QString subobject = SchemaDb::addEntity(*db, DataBaseConnector::Object, QStringLiteral("Door"), object);
    QVERIFY(!subobject.isEmpty());
    // The sensor gets address "12" and no counts, which makes it a sensor that needs diagnostics.
    const QString sensor = SchemaDb::addSensor(*db, subobject, QStringLiteral("12"), QStringLiteral("Sensor"));
    QVERIFY(!sensor.isEmpty());
    // Index 5 is the subobject and index 6 the sensor; later tests use both.
    m_ids = QStringList{org, country, region, city, object, subobject, sensor};
}

void tst_MainWindow::tabOrder_data()
{
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("defaults") << QList<int>{0, 1, 2, 3, 4, 5, 6}
                              << QStringList{"Графики", "Гистограммы", "Таблицы", "Аналитика",
                                             "Плотность", "Круговые", "Videoanalytics"};
    QTest::newRow("reversed") << QList<int>{6, 5, 4, 3, 2, 1, 0}
                              << QStringList{"Videoanalytics", "Круговые", "Плотность", "Аналитика",
                                             "Таблицы", "Гистограммы", "Графики"};
    // Positions 7 and -1 fall outside 0..6, and those pages (histogram and spectrogram) get no tab
    // at all.
    QTest::newRow("7 and -1 left out") << QList<int>{0, 7, 2, 3, -1, 5, 6}
                                       << QStringList{"Графики", "Таблицы", "Аналитика", "Круговые",
                                                      "Videoanalytics"};
    // Both at index 0, the later in front; the next pages go in before the graph.
    QTest::newRow("duplicates") << QList<int>{0, 0, 1, 2, 3, 4, 5}
                                << QStringList{"Гистограммы", "Таблицы", "Аналитика", "Плотность",
                                               "Круговые", "Videoanalytics", "Графики"};
}

void tst_MainWindow::tabOrder()
{
    QFETCH(QList<int>, positions);
    QFETCH(QStringList, titles);
    Settings *s = Settings::instance();
    // Set before makeWindow because the window places its tabs while it is built.
    s->setTabGraph(positions[0]);
    s->setTabHistogram(positions[1]);
    s->setTabTable(positions[2]);
    s->setTabAnalytics(positions[3]);
    s->setTabSpectogram(positions[4]);
    s->setTabPieChart(positions[5]);
    s->setTabViewImage(positions[6]);

    auto window = makeWindow();
    QCOMPARE(tabTitles(*window), titles);
    for (int i = 0; i < window->tabWidget()->count(); ++i)
        QCOMPARE(window->tabWidget()->tabTextColor(i), QColor("#000000"));
    QVERIFY(window->tabWidget()->isMovable());

    // The first tab's panel alone is shown; the viewer's panel only on the viewer tab.
    QWidget *first = window->tabWidget()->widget(0);
    // Only the "reversed" row puts the viewer first. Then no control panel is shown and the viewer
    // panel is.
    const bool viewerFirst = first == window->viewImageTab();
    QCOMPARE(window->viewImageControlPanel()->isHidden(), !viewerFirst);
    int shown = 0;
    for (ControlPanel *panel : window->controlPanels())
        shown += panel->isHidden() ? 0 : 1;
    QCOMPARE(shown, viewerFirst ? 0 : 1);
}

void tst_MainWindow::panelConfiguration()
{
    auto window = makeWindow();
    const QList<ControlPanel *> panels = window->controlPanels();
    // Panels come in a fixed order (graph, histogram, table, analytics, spectrogram, pie). The
    // index-based lists below rely on that order.
    QCOMPARE(panels.size(), 6);
    QCOMPARE(panels, (QList<ControlPanel *>{window->graphPanel(), window->histogramPanel(),
                                            window->tablePanel(), window->analyticsPanel(),
                                            window->spectogramPanel(), window->pieChartPanel()}));

    const QString day = "День", days = "Дни", week = "Неделя", month = "Месяц", year = "Год";
    QCOMPARE(comboItems(window->graphPanel()), (QStringList{day, month, year}));
    QCOMPARE(comboItems(window->histogramPanel()), (QStringList{day, month, year}));
    QCOMPARE(comboItems(window->tablePanel()),
             (QStringList{"День:10 мин", "День:час", day, month, year}));
    QCOMPARE(comboItems(window->analyticsPanel()), (QStringList{day, week, year}));
    QCOMPARE(comboItems(window->spectogramPanel()), (QStringList{day, days, week, year}));
    QCOMPARE(comboItems(window->pieChartPanel()), (QStringList{day, month, year}));
    // The spectrogram starts on its multi-day period and the analytics on its first entry, not on
    // the first item of every list.
    QCOMPARE(window->spectogramPanel()->findChild<QComboBox *>()->currentText(), days);
    QCOMPARE(window->analyticsPanel()->findChild<QComboBox *>()->currentText(), day);

    // Tool boxes: check-all, single check column.
    const QList<bool> checkAll = {true, true, false, false, false, true};
    const QList<bool> single = {false, true, false, false, false, true};
    for (int i = 0; i < panels.size(); ++i) {
        // Index i in both lists is the panel at index i in the order above.
        QCOMPARE(panels[i]->toolBox()->checkAllEntities(), checkAll[i]);
        QCOMPARE(panels[i]->toolBox()->isSingleCheckBoxType(), single[i]);
    }

    // Optional buttons per panel: graph, histogram, table, analytics, spectrogram, pie chart.
    struct Row
    {
        QString text;
        QList<bool> shown;
    };
    // Each row pairs a button text with six flags in panel order; an absent button must read as
    // not shown.
    const QList<Row> rows = {
        {"Вход", {true, true, false, false, false, true}},
        {"Все", {true, false, false, false, false, false}},
        {"Параметры отображения", {false, false, true, true, true, false}},
        {"Экспорт данных", {false, false, true, false, false, false}},
    };
    for (const Row &row : rows) {
        for (int i = 0; i < panels.size(); ++i)
            QVERIFY2(buttonShown(panels[i], row.text) == row.shown[i],
                     qPrintable(QStringLiteral("%1 on panel %2").arg(row.text).arg(i)));
    }

    // The two lists over the analytics and spectrogram plots.
    QCOMPARE(window->dayMonthTableAnalytics()->parentWidget(), window->plotAnalytics()->canvas());
    QCOMPARE(window->dayMonthTableSpectogram()->parentWidget(), window->plotSpectogram()->canvas());
    QCOMPARE(window->dayMonthTableAnalytics()->model(), window->dayMonthModelAnalytics());
    QVERIFY(window->dayMonthModelAnalytics()->isColorEnabled());
    QVERIFY(!window->dayMonthModelSpectogram()->isColorEnabled());
    // Filled at start: the weekdays are shown, the months and the current year stored.
    QCOMPARE(window->dayMonthModelAnalytics()->rowCount(), 7);
    QCOMPARE(window->dayMonthModelSpectogram()->list(DataBaseConnector::Week).size(), 12);
}

void tst_MainWindow::menusAndActions_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("ftpUse");
    QTest::newRow("English, no FTP") << 0 << false;
    QTest::newRow("Russian, FTP") << 1 << true;
}

// No translator is installed here, so both rows expect the source texts; language only decides
// which language action is enabled.
void tst_MainWindow::menusAndActions()
{
    QFETCH(int, language);
    QFETCH(bool, ftpUse);
    Settings::instance()->setLanguage(language);
    Settings::instance()->setFtpUse(ftpUse);
    // A successful run just now, with an interval of 60, keeps a run from starting while the menus
    // are checked.
    Settings::instance()->setSyncStatus(true);
    Settings::instance()->setLastSynchroDateTime(QDateTime::currentDateTime());
    Settings::instance()->setTimeSynchronization(60);
    auto window = makeWindow();

    QCOMPARE(window->menuBar()->actions().size(), 1);
    QCOMPARE(window->mainMenu()->title(), QStringLiteral("Меню"));
    QCOMPARE(actionTexts(window->mainMenu()),
             (QStringList{"Синхронизация", "Мониторинг", "Настройки", "Справка", "О программе",
                          "Language", "Выход"}));
    QCOMPARE(actionTexts(window->trayMenu()), (QStringList{"Восстановить", "|", "Выход"}));
    QCOMPARE(actionTexts(window->languageAction()->menu()), (QStringList{"English", "Русский"}));
    // The action for the language already in use is disabled; language 0 leaves only the Russian
    // action enabled.
    QCOMPARE(window->russianAction()->isEnabled(), language == 0);
    QCOMPARE(window->englishAction()->isEnabled(), language != 0);
    QVERIFY(window->russianAction()->isCheckable() && window->englishAction()->isCheckable());
    QCOMPARE(window->synchronizationAction()->isEnabled(), ftpUse);
    QCOMPARE(window->synchronizationAction()->statusTip(), QStringLiteral("Загрузить данные c FTP сервера"));
    // The exit action uses the platform's standard Quit bindings, not a fixed key.
    QCOMPARE(window->exitAction()->shortcuts(), QKeySequence::keyBindings(QKeySequence::Quit));
    QCOMPARE(window->trayIcon()->contextMenu(), window->trayMenu());
    QCOMPARE(window->trayIcon()->toolTip(), QStringLiteral("VISTRELLA  Статистика"));
    QVERIFY(!window->trayIcon()->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("VISTRELLA Статистика"));
    QCOMPARE(window->size(), QSize(950, 500));
    QCOMPARE(window->ftpLamp()->isHidden(), !ftpUse);
    QVERIFY(!window->ftpLamp()->isCheckable());

    // Help and about go through the dialog seam.
    window->helpAction()->trigger();
    // The help page goes through the dialog double and is recorded, not opened.
    QCOMPARE(m_dialogs.urls, QList<QUrl>{QUrl(MainWindow::helpPageAddress())});
    window->aboutAction()->trigger();
    QCOMPARE(m_dialogs.aboutTitle, QStringLiteral("О программе"));
    QVERIFY(m_dialogs.aboutText.contains(QStringLiteral("3.4.2969")));
    QVERIFY(m_dialogs.aboutText.contains(MainWindow::siteAddress()));
}

void tst_MainWindow::closeHidesOrMinimises_data()
{
    QTest::addColumn<bool>("tray");
    QTest::newRow("with tray") << true;
    QTest::newRow("without tray") << false;
}

void tst_MainWindow::closeHidesOrMinimises()
{
    QFETCH(bool, tray);
    // Set before makeWindow because the window reads the tray mode while it is built.
    MainWindow::setTrayMode(tray ? MainWindow::TrayMode::Available : MainWindow::TrayMode::Unavailable);
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    SignalOrder order(window.get());

    QVERIFY(!window->close());          // the event is ignored: the program goes on
    // Only the first two emissions are compared; toStop must come before pressed.
    QCOMPARE(order.names.mid(0, 2), (QStringList{"toStop", "pressed"}));
    // QTRY because hiding or minimising can finish through later events.
    QTRY_VERIFY(tray ? !window->isVisible() : window->isMinimized());
    QCOMPARE(window->trayIcon()->isVisible(), tray);
    QVERIFY(!window->plotGraph()->isWindowShown());
    QVERIFY(!window->plotHistogram()->isWindowShown());

    // Restore brings it back and hides the icon.
    window->restoreAction()->trigger();
    QTRY_VERIFY(window->isVisible() && !window->isMinimized());
    QVERIFY(!window->trayIcon()->isVisible());
    QVERIFY(window->plotGraph()->isWindowShown());
}

void tst_MainWindow::tabSwitchShowsPanelAndBar()
{
    auto window = makeWindow();
    window->show();
    TabWidget *tabs = window->tabWidget();
    // Bars follow the page order: index 0 is the graph's, 2 the table's and 4 the spectrogram's.
    QProgressBar *graphBar = window->progressBars().at(0);
    QProgressBar *tableBar = window->progressBars().at(2);

    // A graph fill running while the table tab is current: its bar stays hidden there.
    tabs->setCurrentWidget(window->tablePage());
    QVERIFY(!window->tablePanel()->isHidden());
    graphBar->setRange(0, 10);
    graphBar->setValue(1);
    // A bar with work is shown only when its own page is current; with the table current, the
    // graph bar stays hidden.
    window->showCurrentProgressBar(graphBar);
    QVERIFY(graphBar->isHidden());

    // Chart page: its own bar appears, the other panels go.
    tabs->setCurrentWidget(window->graphPage());
    // Switching back to the graph page shows its bar again while it has a value, and hides every
    // panel but the graph's.
    QVERIFY(!graphBar->isHidden());
    QVERIFY(!window->graphPanel()->isHidden());
    for (ControlPanel *panel : window->controlPanels())
        QCOMPARE(panel->isHidden(), panel != window->graphPanel());
    QVERIFY(window->viewImageControlPanel()->isHidden());

    // Table page: an idle view hides every other bar and shows none.
    tabs->setCurrentWidget(window->tablePage());
    QVERIFY(graphBar->isHidden());
    QVERIFY(tableBar->isHidden());
    QVERIFY(!window->tablePanel()->isHidden());

    // Viewer page: the six panels go, the viewer panel comes, the bars stay as they were.
    tabs->setCurrentWidget(window->graphPage());
    QVERIFY(!graphBar->isHidden());
    tabs->setCurrentWidget(window->viewImageTab());
    for (ControlPanel *panel : window->controlPanels())
        QVERIFY(panel->isHidden());
    QVERIFY(!window->viewImageControlPanel()->isHidden());
    QVERIFY(!graphBar->isHidden());

    // The reset makes the bar idle again.
    window->resetProgressBar(graphBar);
    // The reset both hides the bar and clears it to value 0 and maximum 0.
    QVERIFY(graphBar->isHidden());
    QCOMPARE(graphBar->value(), 0);
    QCOMPARE(graphBar->maximum(), 0);

    // An index without a page changes nothing.
    window->hideButton(42);
    QVERIFY(!window->viewImageControlPanel()->isHidden());
}

void tst_MainWindow::lampStates()
{
    Settings::instance()->setFtpUse(true);
    Settings::instance()->setSyncStatus(true);
    Settings::instance()->setLastSynchroDateTime(QDateTime::currentDateTime());
    // A successful run just now keeps the lamp from being driven by a real run while states are
    // set by hand.
    Settings::instance()->setTimeSynchronization(600);
    auto window = makeWindow();
    window->show();

    // The colour index equals the state number, so state 0 shows "#ffff33" and state 5 "#99ff99".
    const QStringList colours = {"#ffff33", "#469df4", "#ff00ff", "#ffffff", "#f7590a", "#99ff99"};
    for (int state = 0; state <= 5; ++state) {
        // Taken before each call so the date check below uses the same day as the tooltip.
        const QDateTime before = QDateTime::currentDateTime();
        window->showStateFTP(state);
        QCOMPARE(lampColor(*window).name(), colours[state]);
        QCOMPARE(window->ftpLamp()->palette().color(QPalette::Inactive, QPalette::Text).name(), colours[state]);
        const QString tip = window->ftpLamp()->toolTip();
        // States 0 and 1 share one tooltip, 2 and 3 another; states 4 and 5 show the last time
        // with a result text that differs between them.
        if (state < 2)
            QCOMPARE(tip, QStringLiteral("Идет синхронизация базы данных с сервером FTP"));
        else if (state < 4)
            QCOMPARE(tip, QStringLiteral("Synchronization of videoanalytics data from the FTP server"));
        else {
            QVERIFY(tip.startsWith(QStringLiteral("Время последней синхронизации ")));
            QVERIFY(tip.contains(before.toString(QStringLiteral("dd-MM-yyyy"))));
            QVERIFY(tip.endsWith(state == 4 ? QStringLiteral(".\nРезультат: неуспешно")
                                            : QStringLiteral(".\nРезультат: успешно")));
        }
    }
    // Outside 0..5 nothing changes.
    const QString tip = window->ftpLamp()->toolTip();
    for (int state : {-1, 6}) {
        window->showStateFTP(state);
        // After -1 and 6 the lamp still shows state 5's colour, the last valid state.
        QCOMPARE(lampColor(*window).name(), colours[5]);
        QCOMPARE(window->ftpLamp()->toolTip(), tip);
    }
    // The lamp's own style fills its indicator with the Base colour.
    QCOMPARE(window->ftpLamp()->style()->objectName().toLower(), QStringLiteral("fusion"));
}

void tst_MainWindow::lampAtStart_data()
{
    QTest::addColumn<bool>("ftpUse");
    QTest::addColumn<bool>("success");
    QTest::newRow("FTP off") << false << true;
    QTest::newRow("last run succeeded") << true << true;
}

void tst_MainWindow::lampAtStart()
{
    QFETCH(bool, ftpUse);
    QFETCH(bool, success);
    // Last run a minute ago with an interval of 600, so no run is due and none starts.
    const QDateTime last = QDateTime::currentDateTime().addSecs(-60);
    Settings *s = Settings::instance();
    s->setFtpUse(ftpUse);
    s->setSyncStatus(success);
    s->setLastSynchroDateTime(last);
    s->setTimeSynchronization(600);
    // Seven days including today, so the first graph query starts at today minus 6.
    s->setDisplayDataFor(7);

    // The first graph query goes out while the window is built; the panel keeps its period
    // and dates.
    auto window = makeWindow();
    QCOMPARE(window->ftpLamp()->isHidden(), !ftpUse);
    QVERIFY(!window->synchronizationFTP()->isRunning());
    if (!ftpUse) {
        // With FTP off the lamp has no tooltip, and the graph panel keeps NoFormat, meaning no
        // first graph query went out.
        QVERIFY(window->ftpLamp()->toolTip().isEmpty());
        QCOMPARE(window->graphPanel()->dateFormat(), DataBaseConnector::NoFormat);
        return;
    }
    QCOMPARE(lampColor(*window).name(), QStringLiteral("#99ff99"));
    QCOMPARE(window->ftpLamp()->toolTip(),
             QStringLiteral("Время последней синхронизации ") + last.toString("dd-MM-yyyy hh:mm:ss")
                 + QStringLiteral(".\nРезультат: успешно"));
    // The first graph query: period 3 over the last seven days ending now.
    QCOMPARE(window->graphPanel()->dateFormat(), DataBaseConnector::Day);
    QCOMPARE(window->graphPanel()->dateFrom().date(), QDate::currentDate().addDays(-6));
    QCOMPARE(window->graphPanel()->dateTo().date(), QDate::currentDate());
}

void tst_MainWindow::messageBoxesAndBalloons()
{
    auto window = makeWindow();
    window->show();
    QMessageBox *box = window->messageBox();
    QVERIFY(box->isModal());

    // Shown first so each message can prove that it hides the wait bar.
    window->waitProgressBar()->show();
    struct Case
    {
        DataManager::ViewMessage kind;
        QString title;
        QMessageBox::Icon icon;
    };
    // Each kind maps to its own title and icon; every box offers only Ok.
    const QList<Case> cases = {{DataManager::InformationMessage, "Сообщение", QMessageBox::Information},
                               {DataManager::WarningMessage, "Внимание", QMessageBox::Warning},
                               {DataManager::ErrorMessage, "Ошибка", QMessageBox::Critical}};
    for (const Case &c : cases) {
        const QString text = QStringLiteral("text %1").arg(int(c.kind));
        window->slotMessenger(text, c.kind);
        QVERIFY(window->waitProgressBar()->isHidden());
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowTitle(), c.title);
        QCOMPARE(box->icon(), c.icon);
        QCOMPARE(box->text(), text);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    // Another kind keeps the title and icon, takes the text.
    window->slotMessenger(QStringLiteral("other"), DataManager::ViewMessage(1));
    QCOMPARE(box->windowTitle(), QStringLiteral("Ошибка"));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->text(), QStringLiteral("other"));
    // While the window is shown a message sets no balloon; -1 is the kind before any balloon.
    QCOMPARE(window->trayBalloonKind(), -1);
    box->hide();

    // A tool box's message arrives the same way.
    emit window->tablePanel()->toolBox()->message(QStringLiteral("from a tool box"), DataManager::InformationMessage);
    QCOMPARE(box->text(), QStringLiteral("from a tool box"));
    box->hide();

    // Hidden to the tray: a kind 1 balloon and no box.
    window->hide();
    window->slotMessenger(QStringLiteral("hidden"), DataManager::ErrorMessage);
    QVERIFY(!box->isVisible());
    QCOMPARE(window->trayBalloonKind(), 1);

    // The update notice comes only from the main data manager.
    window->showStateFTP(4);
    window->slotShowTrayMessage(QStringLiteral("h"), QStringLiteral("m"));   // no sender
    QCOMPARE(window->trayBalloonKind(), 1);
}

void tst_MainWindow::unusableDatabaseFolder_data()
{
    QTest::addColumn<bool>("ftpUse");
    QTest::addColumn<bool>("lastRunSucceeded");
    QTest::newRow("FTP off") << false << true;
    // The first graph query lets events run once more while the window is built.
    QTest::newRow("FTP on, last run succeeded") << true << true;
    // A run starts at once, on the same database path.
    QTest::newRow("FTP on, last run failed") << true << false;
}

void tst_MainWindow::unusableDatabaseFolder()
{
    QFETCH(bool, ftpUse);
    QFETCH(bool, lastRunSucceeded);
    // A drive that is not plugged in: a plain file stands where a folder of the path should
    // be, so no folder can be made there, not even by root.
    QFile drive(m_dir->filePath(QStringLiteral("drive")));
    QVERIFY(drive.open(QIODevice::WriteOnly));
    drive.close();
    const QString folder = m_dir->filePath(QStringLiteral("drive/statistics"));

    FtpTestServer server;
    QVERIFY(server.writeFile("org0/organization", QByteArray("Org")));
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Settings *s = Settings::instance();
    // The database path lies inside the blocked folder, so every open attempt must fail to create
    // it.
    s->setDatabaseName(folder + QStringLiteral("/database.vsdb"));
    s->setFtpHost(server.host());
    s->setFtpPort(server.portText());
    s->setFtpLogin(FtpTestServer::readOnlyUser());
    s->setFtpPassword(FtpTestServer::password());
    s->setFtpUse(ftpUse);
    s->setSyncStatus(lastRunSucceeded);
    s->setTimeSynchronization(600);
    s->setLastSynchroDateTime(QDateTime::currentDateTime());
    s->setDisplayDataFor(7);

    auto window = makeWindow();
    // Nothing could show the message while the window was being built: it waits, and no
    // balloon of the hidden tray icon swallows it.
    QVERIFY(!window->messageBox()->isVisible());
    QCOMPARE(window->trayBalloonKind(), -1);
    // The constructor left the folder alone; it could not be made.
    QVERIFY(!QFileInfo::exists(folder));

    window->show();
    // Loading the data now, with the window shown, is what brings the error into the box.
    window->loadAllLastData();
    QTRY_VERIFY(window->messageBox()->isVisible());
    QCOMPARE(window->messageBox()->windowTitle(), QStringLiteral("Ошибка"));
    QCOMPARE(window->messageBox()->icon(), QMessageBox::Critical);
    QCOMPARE(window->messageBox()->text(),
             QStringLiteral("Невозможно создать каталог '") + QDir::toNativeSeparators(folder) + QLatin1Char('\''));
    if (ftpUse && !lastRunSucceeded) {
        // In the failed-run row a run started at once on the same path; waiting for it to end
        // keeps it away from the database switch below.
        QVERIFY(waitUntil([&] {
            return window->synchronizationFTP()->isFinished() && window->synchronizationFTP()->isReady();
        }));
    }
    // The user can reach every tab and the settings, and choose another database there.
    for (int i = 0; i < window->tabWidget()->count(); ++i)
        window->tabWidget()->setCurrentIndex(i);
    window->settingsAction()->trigger();
    QVERIFY(window->settingsWidget()->isVisible());
    window->settingsWidget()->hide();
    const QString usable = m_dir->filePath(QStringLiteral("usable.vsdb"));
    s->setDatabaseName(usable);
    // Emitting the dialog's signal runs the same switch as saving a new path, and the new file
    // must get the schema.
    emit window->settingsWidget()->databaseNameChange();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check_usable"));
        db.setDatabaseName(usable);
        QVERIFY(db.open());
        QVERIFY(db.tables().contains(QStringLiteral("organization")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check_usable"));
}

void tst_MainWindow::exportEndBothWays()
{
    auto window = makeWindow();
    window->show();
    // A manual finish shows the box and also records balloon kind 2.
    emit window->csvManager()->finishExportManual();
    QVERIFY(window->messageBox()->isVisible());
    QCOMPARE(window->messageBox()->windowTitle(), QStringLiteral("Сообщение"));
    QCOMPARE(window->messageBox()->text(), QStringLiteral("Выгрузка завершена"));
    QCOMPARE(window->trayBalloonKind(), 2);
    window->messageBox()->hide();

    window->hide();
    // Hidden, the same end gives only the balloon; the box stays closed.
    window->showMessageExportToTray();
    QVERIFY(!window->messageBox()->isVisible());
    QCOMPARE(window->trayBalloonKind(), 2);
}

// A manual export started on the export page: one that wrote every file says so; one whose
// files could not be written (a full disk, a read-only folder) leaves its last error in the
// window's box instead, and the earlier exports it could not replace stay whole.
void tst_MainWindow::manualExportEndsOnItsErrors_data()
{
    QTest::addColumn<QString>("disk");
    QTest::newRow("every file written") << QString();
    QTest::newRow("full disk") << QStringLiteral("full");
    QTest::newRow("read-only folder") << QStringLiteral("read-only");
}

void tst_MainWindow::manualExportEndsOnItsErrors()
{
    QFETCH(QString, disk);
    fillHierarchy(Settings::instance()->databaseName());
    const QString folder = m_dir->filePath(QStringLiteral("export"));
    const QString company = folder + QStringLiteral("/Company/");
    bool mounted = false;
    // Root ignores permissions, so root uses a small tmpfs, filled up or remounted read-only.
    // Without root, a read-only folder uses permissions and a full disk is skipped.
    if (!disk.isEmpty() && geteuid() == 0) {
        // Permissions do not stop root: a full or read-only mount does.
        if (!TestEnv::mountTmpfs(folder, QStringLiteral("128k")))
            QSKIP("mounting a tmpfs was refused");
        mounted = true;
    } else if (disk == QLatin1String("full")) {
        QSKIP("a small full file system needs a tmpfs, which only root may mount");
    }
    // The guard gives write permission back or unmounts, so the temporary directory can be
    // deleted, and turns export off so later windows do not export.
    const auto restore = qScopeGuard([&]() {
        if (mounted)
            TestEnv::unmount(folder);
        else
            QFile::setPermissions(company, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Settings::instance()->setExportEnable(false);
    });

    const QByteArray earlier("an earlier export\n");
    QVERIFY(QDir().mkpath(company));
    // Two earlier files fall inside the range chosen below, so the run has to replace them.
    for (const char *name : {"2024-03-01.csv", "2024-03-02.csv"}) {
        QFile file(company + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(earlier), qint64(earlier.size()));
    }
    if (disk == QLatin1String("full"))
        TestEnv::fillUp(folder + QStringLiteral("/filler"));
    else if (mounted)
        QVERIFY(TestEnv::remountReadOnly(folder));
    else if (!disk.isEmpty())
        QVERIFY(QFile::setPermissions(company, QFile::ReadOwner | QFile::ExeOwner));

    Settings *s = Settings::instance();
    s->setExportEnable(true);
    s->setExportUploadInterval(720);
    // The trailing slash matters because company folders are joined directly to this path.
    s->setExportPath(folder + QLatin1Char('/'));
    s->setExportDateFormat(DataBaseConnector::Day);
    s->setExportOrganizationEnable(true);
    s->setExportCountryEnable(false);
    s->setExportRegionEnable(false);
    s->setExportCityEnable(false);
    s->setExportObjectEnable(false);
    s->setExportSubobjectEnable(false);

    auto window = makeWindow();
    window->show();
    CSVManagerWidget *page = window->settingsWidget()->csvManagerWidget();
    window->settingsWidget()->show();
    // A range over three days: on success the days of both earlier files plus one new file.
    page->findChild<QDateTimeEdit *>(QStringLiteral("csvDateFromEdit"))->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    page->findChild<QDateTimeEdit *>(QStringLiteral("csvDateToEdit"))->setDateTime(QDateTime(QDate(2024, 3, 3), QTime(0, 0)));
    QSignalSpy finished(window->csvManager(), &CSVManager::finishExport);
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("startManualExportButton")), Qt::LeftButton);
    // Up to 60 s for the worker thread; the wait then makes sure the thread has ended.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    QVERIFY(window->csvManager()->wait(60000));
    // Everything the run sent is delivered.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    QMessageBox *box = window->messageBox();
    QVERIFY(box->isVisible());
    QDir place(company);
    place.setSorting(QDir::Name);
    // Hidden files are listed too, so any leftover temporary file of a failed write would show up
    // here.
    const QStringList files = place.entryList(QDir::Files | QDir::Hidden);
    if (disk.isEmpty()) {
        QCOMPARE(box->windowTitle(), QStringLiteral("Сообщение"));
        QCOMPARE(box->text(), QStringLiteral("Выгрузка завершена"));
        QCOMPARE(window->trayBalloonKind(), 2);
        QCOMPARE(files, QStringList({"2024-03-01.csv", "2024-03-02.csv", "2024-03-03.csv"}));
        QFile replaced(company + QStringLiteral("2024-03-02.csv"));
        QVERIFY(replaced.open(QIODevice::ReadOnly));
        // The middle day was rewritten with new content.
        QVERIFY(replaced.readAll() != earlier);
    } else {
        QCOMPARE(box->windowTitle(), QStringLiteral("Ошибка"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        // The box holds the error for the third day's file, the last one attempted, and no success
        // balloon is set.
        QCOMPARE(box->text(), QStringLiteral("Невозможно сохранить файл ") + company + QStringLiteral("2024-03-03.csv"));
        QCOMPARE(window->trayBalloonKind(), -1);
        QCOMPARE(files, QStringList({"2024-03-01.csv", "2024-03-02.csv"}));
        for (const QString &name : files) {
            QFile kept(company + name);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            // Each earlier file still holds exactly what was written before the run.
            QCOMPARE(kept.readAll(), earlier);
        }
    }
}

void tst_MainWindow::successWhileHiddenQueriesGraphAndWarns()
{
    fillHierarchy(Settings::instance()->databaseName());
    // Three days including today, so a repeated graph query starts at today minus 2.
    Settings::instance()->setDisplayDataFor(3);
    auto window = makeWindow();
    // Argument 2 of each emission is the period and argument 3 the start date.
    QSignalSpy graphRequests(window->graphPanel(), &ControlPanel::showButtonClicked);
    QList<int> kinds;

    // Shown: no graph query; the balloon kind is stored, then the diagnostics one replaces it.
    window->show();
    // State 5 is a successful run. The hierarchy's sensor without counts brings the diagnostics
    // balloon, kind 3.
    window->showStateFTP(5);
    QCOMPARE(graphRequests.count(), 0);
    QCOMPARE(window->trayBalloonKind(), 3);

    // Hidden: the graph tab asks again for the last days, period 3.
    window->hide();
    window->showStateFTP(5);
    QCOMPARE(graphRequests.count(), 1);
    QCOMPARE(graphRequests.at(0).at(2).value<DataBaseConnector::DateFormat>(), DataBaseConnector::Day);
    QCOMPARE(graphRequests.at(0).at(3).toDateTime().date(), QDate::currentDate().addDays(-2));
    QCOMPARE(window->trayBalloonKind(), 3);

    // Notices off: the success balloon stays.
    Settings::instance()->setNoticeDevice(false);
    window->showStateFTP(5);
    // With notices off, the success balloon's kind 0 is left in place.
    QCOMPARE(window->trayBalloonKind(), 0);
    Settings::instance()->setNoticeDevice(true);

    // The device's own notices off: no diagnostics either.
    QVERIFY(window->mainDataManager()->setDeviceMonitoring(QString(), false));
    window->showStateFTP(5);
    QCOMPARE(window->trayBalloonKind(), 0);
}

void tst_MainWindow::balloonClicks()
{
    auto window = makeWindow();
    window->show();
    // QTRY because hiding finishes through events.
    window->hideToTray();
    QTRY_VERIFY(!window->isVisible());

    // Kind 1: the window comes back and the update page opens.
    window->slotMessenger(QStringLiteral("update"), DataManager::InformationMessage);
    emit window->trayIcon()->messageClicked();
    QVERIFY(window->isVisible());
    QCOMPARE(m_dialogs.urls, QList<QUrl>{QUrl(MainWindow::updatePageAddress())});

    // Kind 3: the window comes back with the monitoring window.
    window->showHide();
    QVERIFY(!window->isVisible());
    window->showTrayBalloon(QString(), QStringLiteral("x"), 3);
    emit window->trayIcon()->messageClicked();
    QVERIFY(window->isVisible());
    QTRY_VERIFY(window->deviceMonitorDialog()->isVisible());
    window->deviceMonitorDialog()->hide();

    // Kind 2 only brings the window back; an unknown kind does nothing.
    window->showHide();
    window->showTrayBalloon(QString(), QStringLiteral("x"), 2);
    emit window->trayIcon()->messageClicked();
    QVERIFY(window->isVisible());
    window->showTrayBalloon(QString(), QStringLiteral("x"), 7);
    emit window->trayIcon()->messageClicked();
    QVERIFY(window->isVisible());
    // Only the kind 1 click opened a page; kinds 2, 3 and 7 added no address.
    QCOMPARE(m_dialogs.urls.size(), 1);

    // A single click on the icon toggles; a double click does nothing.
    window->iconTrigger(QSystemTrayIcon::DoubleClick);
    QVERIFY(window->isVisible());
    window->iconTrigger(QSystemTrayIcon::Trigger);
    QVERIFY(!window->isVisible());
    // After the toggle hides the window, the tray icon is left showing.
    QVERIFY(window->trayIcon()->isVisible());
}

void tst_MainWindow::dueRunReachesLamp()
{
    FtpTestServer server;
    QVERIFY(server.writeFile("org0/organization", QByteArray("Org")));
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Settings *s = Settings::instance();
    s->setFtpHost(server.host());
    s->setFtpPort(server.portText());
    s->setFtpLogin(FtpTestServer::readOnlyUser());
    s->setFtpPassword(FtpTestServer::password());
    s->setFtpUse(true);
    s->setSyncStatus(true);
    // Last run a day ago with an interval of 60, so a run is due at once.
    s->setTimeSynchronization(60);
    s->setLastSynchroDateTime(QDateTime::currentDateTime().addDays(-1));

    // The run begins inside the constructor, and the window's first query lets events run, so
    // the first states can reach the lamp before the constructor returns.
    EarlyLampWatcher lamp;
    auto window = makeWindow();
    // Waits until the thread has ended and the run reports ready.
    QVERIFY(waitUntil([&] { return window->synchronizationFTP()->isFinished() && window->synchronizationFTP()->isReady(); }));
    // Either end state is accepted: "#99ff99" is state 5, "#f7590a" state 4.
    QTRY_VERIFY(!lamp.colours(window->ftpLamp()).isEmpty()
                && (lamp.colours(window->ftpLamp()).last() == "#99ff99"
                    || lamp.colours(window->ftpLamp()).last() == "#f7590a"));
    const QStringList colours = lamp.colours(window->ftpLamp());
    // The state 0 colour in the history shows the run's first state reached the lamp.
    QVERIFY2(colours.contains(QStringLiteral("#ffff33")), qPrintable(colours.join(QLatin1Char(' '))));
    QVERIFY(window->lampState() == 4 || window->lampState() == 5);
}

void tst_MainWindow::failedLastRunStartsAtOnce()
{
    // A port with no listener, so the run fails at connection.
    const quint16 port = TestEnv::closedPort();
    Settings *s = Settings::instance();
    s->setFtpHost(QStringLiteral("127.0.0.1"));
    s->setFtpPort(QString::number(port));
    s->setFtpUse(true);
    s->setSyncStatus(false);
    s->setTimeSynchronization(600);
    s->setLastSynchroDateTime(QDateTime::currentDateTime());   // not due

    auto window = makeWindow();
    LampWatcher lamp(window->ftpLamp());
    QVERIFY(!window->synchronizationFTP()->isReady());        // started at once
    // Right after construction the lamp still shows the stored failure (state 4) before the new
    // run's state arrives.
    QCOMPARE(lampColor(*window).name(), QStringLiteral("#f7590a"));
    QVERIFY(window->ftpLamp()->toolTip().endsWith(QStringLiteral("Результат: неуспешно")));
    QTRY_VERIFY(lamp.colours.contains(QStringLiteral("#ffff33")));
}

void tst_MainWindow::ftpSwitchedOffMidRunAndManualStart()
{
    // A server that has gone: each connection attempt fails and the run pauses between them.
    FtpTestServer server;
    // Started and stopped only to obtain a port that no longer has a listener.
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const QString port = server.portText();
    server.stop();
    Settings *s = Settings::instance();
    s->setFtpHost(QStringLiteral("127.0.0.1"));
    s->setFtpPort(port);
    lastRunFailedJustNow(s);

    auto window = makeWindow();
    SynchronizationFTP *sync = window->synchronizationFTP();
    QSignalSpy finished(sync, &QThread::finished);
    LampWatcher lamp(window->ftpLamp());
    // The run started at once because of the failed status set above.
    QVERIFY(!sync->isReady());
    QTRY_VERIFY(lamp.colours.contains(QStringLiteral("#ffff33")));

    // "Синхронизация" during the run: no second run.
    window->synchronizationAction()->trigger();
    QVERIFY(!sync->isReady());
    QCOMPARE(finished.count(), 0);

    // FTP use switched off in the settings: the run stops and is waited for.
    s->setFtpUse(false);
    emit window->settingsWidget()->ftpUseChange();
    // Checked without waiting: the handler has already stopped the thread and waited for it.
    QVERIFY(sync->isFinished());
    QVERIFY(sync->isReady());
    QVERIFY(window->ftpLamp()->isHidden());
    QVERIFY(!window->synchronizationAction()->isEnabled());
    // Gives queued events a chance; none may start the run again.
    QTest::qWait(50);
    QVERIFY(!sync->isRunning());

    // The action is disabled, and even a direct call starts nothing without FTP use.
    window->customSynchronization();
    QVERIFY(!sync->isRunning());
}

void tst_MainWindow::exitStoresSelectionsAndTabs_data()
{
    QTest::addColumn<bool>("viewImageEnable");
    QTest::newRow("viewer off") << false;
    QTest::newRow("viewer on") << true;
}

void tst_MainWindow::exitStoresSelectionsAndTabs()
{
    QFETCH(bool, viewImageEnable);
    fillHierarchy(Settings::instance()->databaseName());
    Settings *s = Settings::instance();
    s->setViewImageEnable(viewImageEnable);
    // The viewer tab sits last, position 6, before the drags.
    s->setTabViewImage(6);
    s->setOrganizationTable(QStringLiteral("Org"));
    s->setCountryTable(QStringLiteral("Land"));
    s->save();

    auto window = makeWindow();
    QCOMPARE(window->tablePanel()->toolBox()->currentCountryName(), QStringLiteral("Land"));
    QCOMPARE(window->graphPanel()->toolBox()->currentCountryName(), QString());
    // Tabs dragged: the table first, the viewer second.
    window->tabWidget()->tabBar()->moveTab(2, 0);
    window->tabWidget()->tabBar()->moveTab(6, 1);
    // Select a country in the graph tool box as the replay does.
    window->graphPanel()->toolBox()->selectPath(QStringLiteral("Org"), QStringLiteral("Land"), QString(),
                                               QString(), QString(), QString());

    window->show();
    window->exit();
    // Exit cancels the main, analytics, spectrogram and pie managers but not the graph manager,
    // and asks the export to stop.
    QVERIFY(window->stopFlagsRaised());
    QVERIFY(window->mainDataManager()->isCancelled());
    QVERIFY(window->analyticsDataManager()->isCancelled());
    QVERIFY(window->spectogramDataManager()->isCancelled());
    QVERIFY(window->pieChartDataManager()->isCancelled());
    QVERIFY(!window->graphDataManager()->isCancelled());
    QVERIFY(!window->dataExtractor()->isRunning());
    QVERIFY(window->csvManager()->isStopRequested());
    QVERIFY(window->synchronizationFTP()->isFinished() || !window->synchronizationFTP()->isRunning());
    QVERIFY(!window->isVisible());
    QVERIFY(!window->trayIcon()->isVisible());

    // The store holds what exit saved.
    // Now Таблицы, Videoanalytics, Графики, Гистограммы, Аналитика, Плотность, Круговые.
    QCOMPARE(storedValue("/System/tabTable").toInt(), 0);
    QCOMPARE(storedValue("/System/tabGraph").toInt(), 2);
    QCOMPARE(storedValue("/System/tabHistogram").toInt(), 3);
    QCOMPARE(storedValue("/System/tabAnalytics").toInt(), 4);
    QCOMPARE(storedValue("/System/tabPieChart").toInt(), 6);
    // With the viewer off its stored position stays 6, not the dragged 1.
    QCOMPARE(storedValue("/System/tabViewImage").toInt(), viewImageEnable ? 1 : 6);
    QCOMPARE(storedValue("/Data/organization").toString(), QStringLiteral("Org"));
    QCOMPARE(storedValue("/Data/country").toString(), QStringLiteral("Land"));
    QCOMPARE(storedValue("/Data/region").toString(), QString());
    QCOMPARE(storedValue("/Data/countryTable").toString(), QStringLiteral("Land"));
    QCOMPARE(storedValue("/Data/countryHistogram").toString(), QString());
}

void tst_MainWindow::loadAllLastDataInTabOrder()
{
    Settings *s = Settings::instance();
    // Table 0, graph 1, histogram 2, the rest keep positions 3..6 from init.
    s->setTabTable(0);
    s->setTabGraph(1);
    s->setTabHistogram(2);
    auto window = makeWindow();
    QStringList order;
    const QStringList names = {"graph", "histogram", "table", "analytics", "spectrogram", "pie"};
    // Index i of names matches panel i of controlPanels, so each emission records which panel
    // asked.
    for (int i = 0; i < 6; ++i) {
        connect(window->controlPanels().at(i), &ControlPanel::showButtonClicked, window.get(),
                [&order, &names, i] { order << names[i]; });
    }
    window->loadAllLastData();
    // Queries go out in tab order, not in panel order.
    QCOMPARE(order, (QStringList{"table", "graph", "histogram", "analytics", "spectrogram", "pie"}));
}

void tst_MainWindow::databaseChange()
{
    fillHierarchy(Settings::instance()->databaseName());
    Settings::instance()->setOrganization(QStringLiteral("Org"));
    Settings::instance()->setCountry(QStringLiteral("Land"));
    auto window = makeWindow();
    QCOMPARE(window->graphPanel()->toolBox()->currentCountryName(), QStringLiteral("Land"));
    // The tool box holds more than the single entry it has when the database is empty.
    QVERIFY(window->graphPanel()->toolBox()->count() > 1);

    const QString newFile = m_dir->filePath(QStringLiteral("other.vsdb"));
    Settings::instance()->setDatabaseName(newFile);
    emit window->settingsWidget()->databaseNameChange();

    // The switch leaves no extraction running on the old file.
    QVERIFY(!window->dataExtractor()->isRunning());
    for (ControlPanel *panel : window->controlPanels()) {
        // Every tool box drops back to one entry with no company selected, as for an empty
        // database.
        QCOMPARE(panel->toolBox()->count(), 1);
        QCOMPARE(panel->toolBox()->currentCompanyName(), QString());
    }
    // The new file holds the schema.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check_new"));
        db.setDatabaseName(newFile);
        QVERIFY(db.open());
        const QStringList tables = db.tables();
        QVERIFY(tables.contains(QStringLiteral("organization")));
        // Both a hierarchy table and the options table exist, so the switch made the full schema.
        QVERIFY(tables.contains(QStringLiteral("displayOptions")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check_new"));
}

void tst_MainWindow::databaseSwitchDuringRun_data()
{
    QTest::addColumn<bool>("held");
    QTest::newRow("at once") << false;
    // Held where it learns of the new file, as a slow stop of the table worker holds it.
    QTest::newRow("window held before it stops the run") << true;
}

// The user switches to another database of their own while a synchronisation imports, and in
// the same Save to a port where no server listens. The run under way is stopped and reported
// so; the file it started on keeps what it stored, whole; the file chosen gets nothing of that
// run, however late the window stops it, and the next run fills it from the server.
void tst_MainWindow::databaseSwitchDuringRun()
{
    QFETCH(bool, held);
    Settings *s = Settings::instance();
    const QString first = s->databaseName();
    const QString other = m_dir->filePath(QStringLiteral("other.vsdb"));
    fillHierarchy(other);
    {
        auto db = SchemaDb::connector(other, QStringLiteral("mainwindow_other"));
        // One whole day on an earlier date in the other file, which gives 144 log rows to compare
        // against.
        QVERIFY(db->importLogFile(m_ids.last(), QStringLiteral("2016-09-22"), fullDayLog(3, 4)));
    }
    // Points the settings back at the first file so the run starts there.
    s->setDatabaseName(first);
    const QList<qint64> otherBefore = contentCounts(other);
    QCOMPARE(otherBefore.at(7), qint64(144));

    FtpTestServer server;
    // 4 subobjects × 5 sensors × 40 days, so 115200 records, far more than the run can import
    // before the switch.
    const qint64 treeRecords = writeCountingTree(server, 4, 5, 40);
    QVERIFY(treeRecords > 0);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    SyncTest::useServer(server.portText(), FtpTestServer::readOnlyUser(), FtpTestServer::password());
    s->setDownloadRange(0);
    lastRunFailedJustNow(s);

    auto window = makeWindow();
    SynchronizationFTP *sync = window->synchronizationFTP();
    QVERIFY(!sync->isReady());
    // Waits until at least one sensor day is stored in the first file, so the run is under way
    // when the switch comes.
    QVERIFY(waitUntil([&] { return recordCount(first) >= 144; }));
    QVERIFY2(!sync->isReady(), "the tree was imported before the switch");

    SettingsWidget *dialog = window->settingsWidget();
    bool heldUntilWritten = false;
    qint64 firstWhenHeld = 0;
    // The direct slot is replaced by a lambda that blocks the GUI thread, without running events,
    // until the other file changes or the first grows by three days (432 records) past the count
    // at the hold. It gives up after 30 s, then calls the real slot.
    if (held) {
        // The window learns of the new file only once the run has stored more: in the file
        // it started on, or in the one just chosen. Its thread lets no event run meanwhile.
        QVERIFY(disconnect(dialog, &SettingsWidget::databaseNameChange, window.get(),
                           &MainWindow::changeDatabaseName));
        connect(dialog, &SettingsWidget::databaseNameChange, window.get(), [&] {
            firstWhenHeld = recordCount(first);
            QElapsedTimer clock;
            clock.start();
            while (!heldUntilWritten && clock.elapsed() < 30000) {
                QThread::msleep(10);
                heldUntilWritten = recordCount(other) != otherBefore.at(7)
                    || recordCount(first) >= firstWhenHeld + 3 * 144;
            }
            window->changeDatabaseName();
        });
    }

    QSignalSpy states(sync, &SynchronizationFTP::newStateFTP);
    // One answer for the file chooser; the click on the path button takes it.
    m_dialogs.savePaths = QStringList{other};
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("databasePathButton")), Qt::LeftButton);
    // A closed port, so the run the Save starts cannot connect.
    dialog->findChild<QSpinBox *>(QStringLiteral("ftpPortSpin"))->setValue(TestEnv::closedPort());
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("saveButton")), Qt::LeftButton);
    // The stored name uses native separators.
    QCOMPARE(s->databaseName(), QDir::toNativeSeparators(other));
    QVERIFY(!held || heldUntilWritten);

    // The next run, started by the Save, finds no server; it is stopped too.
    sync->stop();
    sync->wait();
    QList<int> outcomes;
    for (const QList<QVariant> &args : states)
        if (args.at(0).toInt() >= 4)
            outcomes << args.at(0).toInt();
    // Two failure outcomes and no success: the stopped run and the next one, which found no
    // server.
    QCOMPARE(outcomes, (QList<int>{4, 4}));
    QVERIFY(!s->syncStatus());

    // Every table count in the other file matches its state before the switch, so nothing of the
    // first run went there.
    QCOMPARE(contentCounts(other), otherBefore);
    QStringList problems = inconsistencies(other);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    const qint64 firstRecords = recordCount(first);
    // The first file keeps a partial import: at least one day and less than the whole tree.
    QVERIFY(firstRecords >= 144 && firstRecords < treeRecords);
    QVERIFY(!held || firstRecords >= firstWhenHeld + 3 * 144);
    problems = inconsistencies(first);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));

    // With the server's port back the next run fills the chosen file.
    dialog->findChild<QSpinBox *>(QStringLiteral("ftpPortSpin"))->setValue(server.port());
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("saveButton")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return sync->isReady() && window->lampState() == 5; }, 60000));
    QVERIFY(s->syncStatus());
    const QList<qint64> otherAfter = contentCounts(other);
    // Twenty new sensors (4 × 5) and every record of the tree reach the chosen file on the next
    // run.
    QCOMPARE(otherAfter.at(6), otherBefore.at(6) + 20);
    QCOMPARE(otherAfter.at(7), otherBefore.at(7) + treeRecords);
    problems = inconsistencies(other);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    // The first file is no longer written to after the switch.
    QCOMPARE(recordCount(first), firstRecords);
}

void tst_MainWindow::languageSwitchRestartsAfterExit()
{
    Settings::instance()->setLanguage(0);
    auto window = makeWindow();
    QVERIFY(window->russianAction()->isEnabled());
    window->russianAction()->trigger();
    // The switch saves the language, stops the workers and flags a restart, without calling the
    // restart double.
    QVERIFY(window->restartRequested());
    // Nothing restarts from inside the window: the entry point does it after the lock is gone.
    QVERIFY(m_restart.calls.isEmpty());
    QVERIFY(!window->dataExtractor()->isRunning());
    QVERIFY(window->csvManager()->isStopRequested());
    QCOMPARE(storedValue("/System/language").toInt(), 1);

    // The static entry point passes program and arguments through the double unchanged.
    QVERIFY(MainWindow::restartProgram(QStringLiteral("/opt/prog"), QStringList{"-x"}));
    QCOMPARE(m_restart.calls, (QList<QStringList>{QStringList{"/opt/prog", "-x"}}));
    // Saved back to 0 because the switch wrote 1 to the store.
    Settings::instance()->setLanguage(0);
    Settings::instance()->save();
}

void tst_MainWindow::grabWindow()
{
    Settings::instance()->setFtpUse(true);
    Settings::instance()->setSyncStatus(true);
    Settings::instance()->setLastSynchroDateTime(QDateTime::currentDateTime());
    Settings::instance()->setTimeSynchronization(600);
    fillHierarchy(Settings::instance()->databaseName());
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The images go to a screenshots folder beside the binary; the saves must succeed.
    const QString dir = TestEnv::binaryDir() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    window->tabWidget()->setCurrentWidget(window->graphPage());
    QTest::qWait(50);
    QVERIFY(window->grab().save(dir + QStringLiteral("/mainwindow_graph.png")));
    window->tabWidget()->setCurrentWidget(window->spectogramPage());
    // The spectrogram bar at 4 of 10, shown because its page is current.
    window->progressBars().at(4)->setRange(0, 10);
    window->progressBars().at(4)->setValue(4);
    window->showCurrentProgressBar(window->progressBars().at(4));
    QTest::qWait(50);
    QVERIFY(window->grab().save(dir + QStringLiteral("/mainwindow_spectrogram.png")));
}

void tst_MainWindow::englishTexts()
{
    initVistrellaResources();
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/qt_en.qm")));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    auto window = makeWindow();
    // Removed right after construction: the texts checked below were fixed while the window was
    // built.
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(window->windowTitle(), QStringLiteral("VISTRELLA Statistics"));
    QCOMPARE(tabTitles(*window), (QStringList{"Graphs", "Bar charts", "Tables", "Analytics", "Heat map",
                                              "Pie Charts", "Videoanalytics"}));
    QCOMPARE(actionTexts(window->mainMenu()),
             (QStringList{"Synchronization", "Monitoring", "Settings", "Help", "About", "Language", "Exit"}));
    QCOMPARE(actionTexts(window->trayMenu()), (QStringList{"Restore", "|", "Exit"}));
    QCOMPARE(window->trayIcon()->toolTip(), QStringLiteral("VISTRELLA Statistics"));
    QCOMPARE(window->synchronizationAction()->statusTip(), QStringLiteral("Upload data from FTP"));
}

void tst_MainWindow::startUpEffects_data()
{
    QTest::addColumn<bool>("autorun");
    QTest::addColumn<QString>("lastDir");
    QTest::newRow("autorun, no directory") << true << QString();
    QTest::newRow("no autorun, a directory") << false << QStringLiteral("images");
}

void tst_MainWindow::startUpEffects()
{
    QFETCH(bool, autorun);
    QFETCH(QString, lastDir);
    // The per-user autostart entry under the generic config location, named after the application.
    const QString entry = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                          + QStringLiteral("/autostart/VISTRELLA Statistics.desktop");
    // A stored directory holding one camera image.
    QString dir;
    if (!lastDir.isEmpty()) {
        dir = m_dir->filePath(lastDir);
        QVERIFY(QDir().mkpath(dir));
        QFile image(dir + QStringLiteral("/DN_01_150310_1200.jpg"));
        QVERIFY(image.open(QIODevice::WriteOnly));
        QVERIFY(image.write("jpeg") == 4);   // an empty file counts as an unfinished transfer
    }
    Settings::instance()->setAutorun(autorun);
    Settings::instance()->setLastDir(dir);
    Settings::instance()->save();
    // The disk says the opposite; every start writes or removes the entry as the store says.
    QVERIFY(SettingsPlatform::setAutorunEntry(QCoreApplication::applicationName(),
                                              QCoreApplication::applicationFilePath(), !autorun));
    QCOMPARE(QFile::exists(entry), !autorun);

    auto window = makeWindow();
    QCOMPARE(QFile::exists(entry), autorun);
    // The last viewed image directory is loaded only when one is stored.
    QCOMPARE(window->viewImageManager()->fileList().size(), lastDir.isEmpty() ? 0 : 1);
    // Reset only in memory; init saves the baseline before the next test.
    Settings::instance()->setAutorun(false);
    Settings::instance()->setLastDir(QString());
}

void tst_MainWindow::childEventsReachTheViewer()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    SignalOrder order(window.get());

    // A press on a direct child (the status bar) closes the directory list only.
    QTest::mousePress(window->statusBar(), Qt::LeftButton);
    // A press on the status bar emits pressed alone, without toStop.
    QCOMPARE(order.names, QStringList{"pressed"});

    // A child deactivated (the window loses activation): the slide show stops too.
    order.names.clear();
    QEvent deactivate(QEvent::WindowDeactivate);
    // A deactivation sent to a child emits toStop before pressed, the same order as closing.
    QCoreApplication::sendEvent(window->menuBar(), &deactivate);
    QCOMPARE(order.names, (QStringList{"toStop", "pressed"}));

    // A move of the window.
    order.names.clear();
    window->move(window->pos() + QPoint(5, 5));
    // QTRY because the move event is delivered later.
    QTRY_VERIFY(order.names.contains("pressed"));
}

void tst_MainWindow::ftpConnectionTestShowsWaitBarUntilItsMessage()
{
    FtpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    bool barShownDuringTest = false;
    QSize barSize;
    // A 1 ms timer samples the bar. It can fire only if the connection test runs events while it
    // works, since the emit returns only when the test is done.
    QTimer probe;
    connect(&probe, &QTimer::timeout, [&] {
        if (window->waitProgressBar()->isVisible()) {
            barShownDuringTest = true;
            barSize = window->waitProgressBar()->size();
        }
    });
    probe.start(1);
    emit window->settingsWidget()->testFtpConnection(server.host(), server.portText(), FtpTestServer::fullUser(),
                                                     FtpTestServer::password());
    probe.stop();
    QVERIFY(barShownDuringTest);
    // The bar has a fixed size while shown.
    QCOMPARE(barSize, QSize(200, 15));
    // Once the emit returns the bar is hidden and the result is in the box.
    QVERIFY(window->waitProgressBar()->isHidden());
    QVERIFY(window->messageBox()->isVisible());
    QCOMPARE(window->messageBox()->windowTitle(), QStringLiteral("Сообщение"));
    QCOMPARE(window->messageBox()->text(), QStringLiteral("Успешное подключение"));
}

void tst_MainWindow::newEntityReachesToolBoxesAndMonitor()
{
    fillHierarchy(Settings::instance()->databaseName());
    Settings *s = Settings::instance();
    // The graph tool box opens the path down to the sensors, the pie tool box to the cities.
    s->setOrganization("Org"); s->setCountry("Land"); s->setRegion("Region"); s->setCity("Town");
    s->setObject("Shop"); s->setSubobject("Door");
    s->setOrganizationPieChart("Org"); s->setCountryPieChart("Land"); s->setRegionPieChart("Region");
    auto window = makeWindow();
    ObjectTable *graphSensors = window->graphPanel()->toolBox()->tableByEntityType(DataBaseConnector::Device);
    QVERIFY(graphSensors);
    QCOMPARE(graphSensors->model()->rowCount(), 1);

    // A new organization reaches all six tool boxes.
    auto db = SchemaDb::connector(s->databaseName(), QStringLiteral("mainwindow_new"));
    const QString org2 = SchemaDb::addEntity(*db, DataBaseConnector::Organization, QStringLiteral("Org 2"));
    EntityInfo organization;
    organization.setId(org2);
    organization.setName(QStringLiteral("Org 2"));
    organization.setColor(QStringLiteral("#123456"));
    // An empty parent id for a top-level organization; QTRY because delivery can be queued.
    emit window->synchronizationFTP()->newEntityAdd(QString(), organization, DataBaseConnector::Organization);
    QTRY_COMPARE(window->pieChartPanel()->toolBox()->tableByEntityType(DataBaseConnector::Organization)->model()->rowCount(), 2);
    for (ControlPanel *panel : window->controlPanels())
        QCOMPARE(panel->toolBox()->tableByEntityType(DataBaseConnector::Organization)->model()->rowCount(), 2);

    // A new sensor while the monitoring window is open: the graph tool box (its parent is
    // open there) and the wired table of the monitoring window.
    window->showMonitoringDevices();
    QTRY_VERIFY(window->deviceMonitorDialog()->isVisible());
    const int wired = window->deviceMonitorDialog()->wiredModel()->rowCount();
    // Address "34" belongs in the wired list of the monitoring window.
    const QString sensorId = SchemaDb::addSensor(*db, m_ids[5], QStringLiteral("34"), QStringLiteral("New"));
    EntityInfo sensor;
    sensor.setId(sensorId);
    sensor.setName(QStringLiteral("New"));
    sensor.setAddress(QStringLiteral("34"));
    emit window->synchronizationFTP()->newEntityAdd(m_ids[5], sensor, DataBaseConnector::Device);
    QTRY_COMPARE(graphSensors->model()->rowCount(), 2);
    QCOMPARE(window->deviceMonitorDialog()->wiredModel()->rowCount(), wired + 1);

    // With the monitoring window closed only the tool boxes change.
    window->deviceMonitorDialog()->hide();
    const QString wireless = SchemaDb::addSensor(*db, m_ids[5], QStringLiteral("123456789"), QStringLiteral("Radio"));
    sensor.setId(wireless);
    sensor.setAddress(QStringLiteral("123456789"));
    // Called directly while the monitoring window is hidden, so its wireless model stays empty.
    window->addnewEntity(m_ids[5], sensor, DataBaseConnector::Device);
    QCOMPARE(graphSensors->model()->rowCount(), 3);
    QCOMPARE(window->deviceMonitorDialog()->wirelessModel()->rowCount(), 0);
}

void tst_MainWindow::deletionReachesEveryToolBox()
{
    fillHierarchy(Settings::instance()->databaseName());
    auto window = makeWindow();
    for (ControlPanel *panel : window->controlPanels())
        QCOMPARE(panel->toolBox()->tableByEntityType(DataBaseConnector::Organization)->model()->rowCount(), 1);
    // The table tab's tool box deleted the organization (from the database, then this signal).
    emit window->tablePanel()->toolBox()->entityDeleted(DataBaseConnector::Organization, 0, m_ids[0]);
    for (ControlPanel *panel : window->controlPanels())
        QCOMPARE(panel->toolBox()->tableByEntityType(DataBaseConnector::Organization)->model()->rowCount(), 0);
}

void tst_MainWindow::colourReachesEveryToolBox()
{
    fillHierarchy(Settings::instance()->databaseName());
    auto window = makeWindow();
    // Emitted by the histogram's tool box; every tool box's row 0 must take the colour.
    emit window->histogramPanel()->toolBox()->changeColor(DataBaseConnector::Organization, 0, m_ids[0],
                                                           QColor("#ff0000"));
    for (ControlPanel *panel : window->controlPanels()) {
        const EntityInfo row = panel->toolBox()->tableByEntityType(DataBaseConnector::Organization)->model()->object(0);
        QCOMPARE(QColor(row.color()).name(), QStringLiteral("#ff0000"));
    }
    // A row that holds another entity keeps its colour.
    window->slotChangeColor(DataBaseConnector::Organization, 0, QStringLiteral("999"), QColor("#00ff00"));
    QCOMPARE(QColor(window->pieChartPanel()->toolBox()->tableByEntityType(DataBaseConnector::Organization)
                        ->model()->object(0).color()).name(),
             QStringLiteral("#ff0000"));
}

void tst_MainWindow::backgroundAndDeviceNotice()
{
    fillHierarchy(Settings::instance()->databaseName());
    auto window = makeWindow();
    Settings::instance()->setBackgroundColor(QStringLiteral("#102030"));
    emit window->settingsWidget()->needUpdateBackgroundColor();
    QCOMPARE(window->plotGraph()->backgroundColor().name(), QStringLiteral("#102030"));
    QCOMPARE(window->plotHistogram()->backgroundColor().name(), QStringLiteral("#102030"));
    // An unreadable colour gives the default.
    Settings::instance()->setBackgroundColor(QStringLiteral("no colour"));
    emit window->settingsWidget()->needUpdateBackgroundColor();
    // "#6389ae" is the colour init sets as the baseline.
    QCOMPARE(window->plotGraph()->backgroundColor().name(), QStringLiteral("#6389ae"));

    // Device notices off: every counter's flag, also one set in the monitoring window.
    QVERIFY(window->mainDataManager()->setDeviceMonitoring(m_ids[6], true));
    emit window->settingsWidget()->noticeDeviceChanged(false);
    const QList<DeviceInfo> wired = window->mainDataManager()->monitorDevices(1);
    QCOMPARE(wired.size(), 1);
    QVERIFY(!wired.first().isNotify());
    emit window->settingsWidget()->noticeDeviceChanged(true);
    QVERIFY(window->mainDataManager()->monitorDevices(1).first().isNotify());
}

void tst_MainWindow::countSeries()
{
    EntityInfo a;
    a.setInCheck(1);
    a.setAverageCheck(2);
    EntityInfo b;
    // An empty list gives 0; without the flag, one series per entity.
    QCOMPARE(MainWindow::countSeries({}, true), 0);
    QCOMPARE(MainWindow::countSeries({a, b}, false), 2);
    QCOMPARE(MainWindow::countSeries({a, b}, true), 6);
}

// QTEST_MAIN supplies main, which creates the application object and runs the slots above.
QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"

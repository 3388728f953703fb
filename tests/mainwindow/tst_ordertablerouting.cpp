/*
 * Drives the table tab of a real MainWindow against a database built by CountsFixture, and checks
 * what the table and its reports show after each request. init fills the fixture with counts,
 * turns every column setting on, saves the settings and builds the window. It also spies on the
 * extractor's hideProgressBar signal. A test opens a tool-box level with openLevel and then calls
 * request, which counts the pass in m_passesStarted and waits until passHandled sees the pass
 * ended and absorbed. The test then checks hidden columns, model state, rows, rows stored in
 * SQLite, report text, column widths or screenshots. cleanup destroys the spy, the window and the
 * fixture in that order, because each depends on the next.
 */
#include <QtTest>

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <memory>

#include "../dataservice/countsfixture.h"
#include "controlpanel.h"
#include "dataextractor.h"
#include "mainwindow.h"
#include "objecttable.h"
#include "objecttablemodel.h"
#include "ordertable.h"
#include "ordertablemodel.h"
#include "reportsaver.h"
#include "resourceinit.h"
#include "selecttablecolumnwidget.h"
#include "settings.h"
#include "sortfilterproxymodel.h"
#include "tabwidget.h"
#include "testenv.h"
#include "textcodec.h"
#include "toolbox.h"

namespace {

// Base day for every count the fixture adds. kLast is 39 days later, 9 April 2015, so a month
// request from kFirst to kLast covers March and April, and the month test expects two rows of A.
const QDate kFirst(2015, 3, 1);
// Object A has counts on the first and the 40th day: a day table of A has 40 rows.
const QDate kLast = kFirst.addDays(39);

// Builds a local date-time on a whole hour. The default gives midnight, and tests pass 23 to end a
// range on the last hour of its final day.
QDateTime at(const QDate &day, int hour = 0)
{
    return QDateTime(day, QTime(hour, 0));
}

// Switches all 19 column settings, the name column's included, with one value. Each setter is
// called through a pointer to member on the singleton, so init can start every test with every
// column allowed.
void setAllColumnSettings(bool on)
{
    Settings *s = Settings::instance();
    // The list is in column order from 1 to 19. Only the dated column 0 has no setting here.
    for (auto setter : {&Settings::setNameColumnCheck, &Settings::setInputColumnCheck,
                        &Settings::setOutputColumnCheck, &Settings::setAvgColumnCheck,
                        &Settings::setInputChangeColumnCheck, &Settings::setOutputChangeColumnCheck,
                        &Settings::setAvgChangeColumnCheck, &Settings::setCashColumnCheck,
                        &Settings::setSumCheckColumnCheck, &Settings::setAvgCheckColumnCheck,
                        &Settings::setPercentBuyersColumnCheck, &Settings::setSsfColumnCheck,
                        &Settings::setVeColumnCheck, &Settings::setBeColumnCheck,
                        &Settings::setMarketingColumnCheck, &Settings::setMVisitorsColumnCheck,
                        &Settings::setMBuyersColumnCheck, &Settings::setEffectMarketingColumnCheck,
                        &Settings::setCommentColumnCheck})
        (s->*setter)(on);
}

// Setting of the optional columns 2 to 19, by column.
void setColumnSetting(int column, bool on)
{
    // Index is column minus 2, so the valid range is 2 to 19. For example, column 12 maps to index
    // 10, setSsfColumnCheck, and column 17 maps to index 15, setMBuyersColumnCheck, matching the
    // data rows that name those columns.
    const QList<void (Settings::*)(bool)> setters = {
        &Settings::setInputColumnCheck, &Settings::setOutputColumnCheck,
        &Settings::setAvgColumnCheck, &Settings::setInputChangeColumnCheck,
        &Settings::setOutputChangeColumnCheck, &Settings::setAvgChangeColumnCheck,
        &Settings::setCashColumnCheck, &Settings::setSumCheckColumnCheck,
        &Settings::setAvgCheckColumnCheck, &Settings::setPercentBuyersColumnCheck,
        &Settings::setSsfColumnCheck, &Settings::setVeColumnCheck, &Settings::setBeColumnCheck,
        &Settings::setMarketingColumnCheck, &Settings::setMVisitorsColumnCheck,
        &Settings::setMBuyersColumnCheck, &Settings::setEffectMarketingColumnCheck,
        &Settings::setCommentColumnCheck};
    (Settings::instance()->*setters.at(column - 2))(on);
}

// Inclusive on both ends: range(8, 11) gives {8, 9, 10, 11}, and the list is empty when first is
// greater than last.
QList<int> range(int first, int last)
{
    QList<int> columns;
    for (int c = first; c <= last; ++c)
        columns << c;
    return columns;
}

} // namespace

// The table tab of the real main window on a database filled by the log import: requests handed
// to the table worker, the columns of each request, rows shown and hidden by entity, figures
// typed into the table, the column widths after a pass.
class tst_OrderTableRouting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // QtTest runs init and cleanup around every test function and every data row, so each gets a
    // fresh database, settings and window.
    void init();
    void cleanup();

    // Each *_data slot adds the named rows that its test function of the same stem runs with,
    // fetched there through QFETCH.
    void columnsOfRequest_data();
    void columnsOfRequest();
    void columnDialogAppliesSettings();
    void queuedRowsOfAStoppedPassAreDropped();
    void newRequestWhilePassRuns();
    void entityRowsHiddenAndShownByName();
    void legendColoursOfAColourReport();
    void entriesStoredUnderPeriodKeys_data();
    void entriesStoredUnderPeriodKeys();
    void subobjectCommentShownAgainAndReported_data();
    void subobjectCommentShownAgainAndReported();
    void widths_data();
    void widths();
    void nameColumnFitsWideLetters_data();
    void nameColumnFitsWideLetters();
    void grabFilledTable();

private:
    // Opens the table panel's tool box at a level: 3 city, 4 object, 5 subobject, 6 sensor.
    void openLevel(int level);
    // Runs a request of the table panel and waits for the end of its pass.
    bool request(DataBaseConnector::DateFormat format, const QDateTime &from, const QDateTime &to);
    // Whether the pass that the last request started has ended and been handled.
    bool passHandled();
    // One name per source-model row, in model order, so counting a name gives the number of rows
    // that entity has in the table.
    QStringList namesOfRows() const;
    // The view's row of an entity and a date, -1 when there is none.
    int viewRowOf(const QString &name, const QDate &date) const;

    // The fixture owns the database the window reads, so it is released last in cleanup.
    std::unique_ptr<CountsFixture> m_counts;
    std::unique_ptr<MainWindow> m_window;
    // Records every hideProgressBar of the current window's extractor, one per ended pass. It is
    // rebuilt whenever the window is rebuilt, because it points into that window.
    std::unique_ptr<QSignalSpy> m_passEnds;
    // Passes started on the current window. passHandled waits for the spy count to reach it, so it
    // must be raised before a pass is triggered.
    int m_passesStarted = 0;
};

void tst_OrderTableRouting::initTestCase()
{
    // Application and organisation names are fixed once, before Settings::load, so every test
    // reads and saves settings under the same identity.
    QCoreApplication::setApplicationName(QStringLiteral("VISTRELLA Statistics"));
    QCoreApplication::setOrganizationName(QStringLiteral("VISTRELLA"));
    Settings::instance()->load();
    // Set before init builds any MainWindow.
    MainWindow::setTrayMode(MainWindow::TrayMode::Unavailable);
}

void tst_OrderTableRouting::init()
{
    // A new fixture per test means data added by one test, such as the extra objects, never leaks
    // into the next.
    m_counts = std::make_unique<CountsFixture>();
    QVERIFY(m_counts->isValid());
    // Counts on four days: under a1 on kFirst and kLast, under c1 one day later, and under b1 two
    // days later. A range from kFirst to kFirst + 2 therefore touches every entity.
    QVERIFY(m_counts->addDay(m_counts->a1, kFirst, 30, 20));
    QVERIFY(m_counts->addDay(m_counts->a1, kLast, 12, 10));
    QVERIFY(m_counts->addDay(m_counts->b1, kFirst.addDays(2), 10, 5));
    QVERIFY(m_counts->addDay(m_counts->c1, kFirst.addDays(1), 20, 5));
    // These settings are saved before the window is constructed. Tests that change a setting later
    // do it on the singleton, before the request that reads it.
    Settings *s = Settings::instance();
    s->setFtpUse(false);
    s->setCheckVersion(false);
    s->setAutorun(false);
    s->setModeEnter(1);
    setAllColumnSettings(true);
    s->save();
    m_window = std::make_unique<MainWindow>();
    m_window->resize(1200, 600);
    m_window->tabWidget()->setCurrentWidget(m_window->tablePage());
    // Created after the window so that it watches this window's extractor.
    m_passEnds = std::make_unique<QSignalSpy>(m_window->dataExtractor(), &DataExtractor::hideProgressBar);
    m_passesStarted = 0;
}

void tst_OrderTableRouting::cleanup()
{
    // Reverse order of dependence: the spy refers to the window's extractor, and the window works
    // on the fixture's database.
    m_passEnds.reset();
    m_window.reset();
    m_counts.reset();
}

// The path keeps the names above the level and pads with empty strings to six. Level 4 gives Org,
// Country, Region, City, "", "", and level 5 also names A. The final comparison ties the level
// numbers to the current table's entityType values.
void tst_OrderTableRouting::openLevel(int level)
{
    ToolBox *box = m_window->tablePanel()->toolBox();
    // With every entity checked, each entity of the level takes part in the request.
    box->setCheckAllEntities(true);
    const QStringList path{"Org", "Country", "Region", "City", "A", "A1"};
    QStringList names = path.mid(0, level);
    while (names.size() < 6)
        names << QString();
    box->selectPath(names[0], names[1], names[2], names[3], names[4], names[5]);
    QVERIFY(box->currentTable());
    QCOMPARE(int(box->currentTable()->entityType()), level);
}

bool tst_OrderTableRouting::passHandled()
{
    // The worker has ended its pass and the window has taken in what the pass sent: the bar
    // is reset by the end of the pass only.
    return m_passEnds->count() >= m_passesStarted && !m_window->dataExtractor()->isRunning()
        && m_window->progressBars().at(2)->maximum() == 0;
}

// Returns false after 20 seconds without a handled pass, which the callers' QVERIFY turns into a
// failure.
bool tst_OrderTableRouting::request(DataBaseConnector::DateFormat format, const QDateTime &from,
                                    const QDateTime &to)
{
    // Raised before the slot runs, so the end of an earlier pass cannot satisfy passHandled for
    // this one.
    ++m_passesStarted;
    m_window->tablePanel()->slotDataQuery(format, from, to);
    // qWaitFor keeps processing events while it polls, which lets the rows the worker queued reach
    // the window.
    return QTest::qWaitFor([this]() { return passHandled(); }, 20000);
}

QStringList tst_OrderTableRouting::namesOfRows() const
{
    QStringList names;
    const OrderTableModel *model = m_window->orderTable()->orderModel();
    for (const OrderEntityInfo &row : model->objects())
        names << row.name();
    return names;
}

// The source model is searched, and the first match is mapped through the proxy, because sorting
// or filtering can move the row. A filtered-out source row maps to an invalid index, whose row is
// -1.
int tst_OrderTableRouting::viewRowOf(const QString &name, const QDate &date) const
{
    const OrderTableModel *model = m_window->orderTable()->orderModel();
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->object(r).name() == name && model->object(r).dateTime().date() == date)
            return m_window->orderTable()->proxyModel()->mapFromSource(model->index(r, 0)).row();
    }
    return -1;
}

void tst_OrderTableRouting::columnsOfRequest_data()
{
    // level uses the tool-box numbering: 3 city, 4 object, 5 subobject, 6 sensor. The period
    // numbers follow the row names: 1 ten minutes, 2 hour, 3 day, 6 month, 7 year. hidden must
    // list columns in ascending order, because the test collects them that way.
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("modeEnter");
    QTest::addColumn<int>("settingOff");  // column whose setting is false, 0 for none
    QTest::addColumn<QList<int>>("hidden");

    // Rows whose table shows every column expect an empty list.
    const QList<int> none;
    // Compared with the daily-entry row below, monthly entry on an object day table also hides 8
    // to 11, 13 and 14. Column 12 stays shown in both.
    QTest::newRow("object day, monthly entry") << 4 << 3 << 1 << 0
                                               << (range(8, 11) + range(13, 18));
    QTest::newRow("object day, daily entry") << 4 << 3 << 0 << 0 << range(15, 18);
    QTest::newRow("city hour") << 3 << 2 << 1 << 0 << (range(8, 11) + range(13, 19));
    QTest::newRow("city ten minutes, daily entry") << 3 << 1 << 0 << 0
                                                   << (range(8, 11) + range(13, 19));
    // A city hour table already hides 8 to 11 and 13 to 19. Switching off column 12, the one left,
    // makes the hidden set the whole run from 8 to 19.
    QTest::newRow("city hour, SSF off") << 3 << 2 << 1 << 12 << range(8, 19);
    QTest::newRow("sensor day") << 6 << 3 << 0 << 0 << range(8, 19);
    QTest::newRow("sensor month") << 6 << 6 << 1 << 0 << range(8, 19);
    QTest::newRow("subobject year") << 5 << 7 << 0 << 0 << range(8, 18);
    // Column 3 is the output column under setColumnSetting. It joins the 8 to 18 that a subobject
    // year table hides, and 19 stays shown.
    QTest::newRow("subobject year, out off") << 5 << 7 << 0 << 3 << (QList<int>{3} + range(8, 18));
    QTest::newRow("subobject day, comment off") << 5 << 3 << 1 << 19 << range(8, 19);
    QTest::newRow("subobject hour") << 5 << 2 << 0 << 0 << range(8, 19);
    QTest::newRow("object month") << 4 << 6 << 1 << 0 << none;
    QTest::newRow("city year") << 3 << 7 << 0 << 0 << none;
    QTest::newRow("object month, M/B off") << 4 << 6 << 1 << 17 << QList<int>{17};
    // settingOff 1 goes through setNameColumnCheck, since setColumnSetting starts at column 2.
    QTest::newRow("object month, name off") << 4 << 6 << 1 << 1 << QList<int>{1};
    QTest::newRow("object day, daily entry, cash off") << 4 << 3 << 0 << 8
                                                       << (QList<int>{8} + range(15, 18));
    QTest::newRow("object day, daily entry, comment off") << 4 << 3 << 0 << 19
                                                          << (range(15, 19));
}

void tst_OrderTableRouting::columnsOfRequest()
{
    QFETCH(int, level);
    QFETCH(int, period);
    QFETCH(int, modeEnter);
    QFETCH(int, settingOff);
    QFETCH(QList<int>, hidden);

    // Changed on the singleton after the window was built, so the request must read the current
    // value rather than a copy taken at start-up.
    Settings::instance()->setModeEnter(modeEnter);
    if (settingOff == 1)
        Settings::instance()->setNameColumnCheck(false);
    else if (settingOff > 1)
        setColumnSetting(settingOff, false);
    openLevel(level);
    OrderTable *table = m_window->orderTable();
    // A request before leaves columns in another state.
    for (int column = 0; column < 20; ++column)
        hidden.contains(column) ? table->showColumn(column) : table->hideColumn(column);

    // Range from kFirst 00:00 to kFirst + 2 at 23:00, the same three days for every data row.
    QVERIFY(request(DataBaseConnector::DateFormat(period), at(kFirst), at(kFirst.addDays(2), 23)));
    QList<int> actual;
    // Collected in ascending order, so the comparison depends on hidden being ascending as well.
    for (int column = 0; column < 20; ++column) {
        if (table->isColumnHidden(column))
            actual << column;
    }
    QCOMPARE(actual, hidden);

    // The model holds the request: level, period, entry mode and the names above the level.
    const OrderTableModel *model = table->orderModel();
    QCOMPARE(int(model->entityType()), level);
    QCOMPARE(int(model->dateFormat()), period);
    QCOMPARE(model->cashMode(), modeEnter);
    // Example: level 3 expects Org, Country, Region, the names of the levels above a city.
    QCOMPARE(model->upperLevelNames(),
             (QStringList{"Org", "Country", "Region", "City", "A", "A1"}.mid(0, level)));
    QVERIFY(model->rowCount() > 0);
}

void tst_OrderTableRouting::columnDialogAppliesSettings()
{
    openLevel(4);
    QVERIFY(request(DataBaseConnector::Month, at(kFirst), at(kLast)));
    OrderTable *table = m_window->orderTable();
    // Column 16 is the one setMVisitorsColumnCheck governs, by the setter order in
    // setColumnSetting.
    QVERIFY(!table->isColumnHidden(16));
    // A column switched off elsewhere; the dialog, cancelled, still applies the stored choice
    // and lays the table out again.
    Settings::instance()->setMVisitorsColumnCheck(false);
    // A width of 1 makes it visible whether the dialog lays the table out again.
    table->setColumnWidth(2, 1);
    SelectTableColumnWidget *dialog = m_window->selectTableColumnWidget();
    // Queued with zero delay, so the dialog opened by the signal below is rejected as soon as
    // events are processed, with no user needed.
    QTimer::singleShot(0, dialog, &SelectTableColumnWidget::reject);
    emit m_window->tablePanel()->displayOptionsButtonClick();
    // The dialog carries the level and period of the last request.
    QCOMPARE(int(dialog->entityType()), 4);
    QCOMPARE(int(dialog->dateFormat()), int(DataBaseConnector::Month));
    QVERIFY(table->isColumnHidden(16));
    QVERIFY(!table->isColumnHidden(15));
    // Six widths of an "X" label, the same value the widths test expects for column 2: four
    // letters plus two.
    QCOMPARE(table->columnWidth(2), 6 * QLabel(QStringLiteral("X")).sizeHint().width());
}

void tst_OrderTableRouting::queuedRowsOfAStoppedPassAreDropped()
{
    openLevel(4);
    OrderTable *table = m_window->orderTable();
    // The object table's entities are used to call the window's range slot directly, without
    // request's waiting.
    const QList<EntityInfo> objects = m_window->tablePanel()->toolBox()->currentTable()->model()->objects();
    // The first pass runs to its end while the window takes in nothing: its rows, steps and
    // end all wait in the queue when the second request comes.
    ++m_passesStarted;
    // A monthly range over 2014 and 2015, started without running the event loop.
    m_window->slotTableRange(DataBaseConnector::MainObject, objects, DataBaseConnector::Month,
                             at(QDate(2014, 1, 1)), at(QDate(2015, 12, 31)));
    // wait blocks without processing events. The spy sees the end at once because QSignalSpy
    // connects directly, while the window's queued slots have not yet run, so the model is still
    // empty.
    QVERIFY(m_window->dataExtractor()->wait(20000));
    QCOMPARE(m_passEnds->count(), 1);
    QCOMPARE(table->orderModel()->rowCount(), 0);

    // This request runs the event loop, which delivers the first pass's queued rows, steps and end
    // after the new request has started.
    QVERIFY(request(DataBaseConnector::Day, at(kFirst), at(kFirst.addDays(2), 23)));
    // A little extra time so any queued event still pending from the first pass has arrived before
    // the checks.
    QTest::qWait(200);
    // Only day rows of the second request.
    const QList<OrderEntityInfo> rows = table->orderModel()->objects();
    QVERIFY(!rows.isEmpty());
    for (const OrderEntityInfo &row : rows) {
        // Any month row of 2014 or 2015 outside the three requested days would fail here.
        QVERIFY(row.dateTime().date() >= kFirst);
        QVERIFY(row.dateTime().date() <= kFirst.addDays(2));
    }
    // The bar ends hidden although the first pass's end arrived late.
    QVERIFY(m_window->progressBars().at(2)->isHidden());
    QCOMPARE(int(table->orderModel()->dateFormat()), int(DataBaseConnector::Day));

    // The same request on its own gives the same rows.
    const QStringList names = namesOfRows();
    // Three rows of A for the three days requested.
    QCOMPARE(names.count("A"), 3);
    QVERIFY(request(DataBaseConnector::Day, at(kFirst), at(kFirst.addDays(2), 23)));
    // A second, undisturbed run must give the same names in the same order.
    QCOMPARE(namesOfRows(), names);
}

void tst_OrderTableRouting::newRequestWhilePassRuns()
{
    // Many objects over a long ten-minute range: the first pass is still sending rows when the
    // second request stops it.
    for (int i = 0; i < 40; ++i)
        QVERIFY(!m_counts->add(DataBaseConnector::MainObject, QStringLiteral("Extra %1").arg(i),
                               m_counts->city).isEmpty());
    openLevel(4);
    const QList<EntityInfo> all = m_window->tablePanel()->toolBox()->currentTable()->model()->objects();
    QCOMPARE(all.size(), 43);
    // Watches newDataReady, so the test knows the first pass has begun sending rows.
    QSignalSpy firstRows(m_window->dataExtractor(), &DataExtractor::newDataReady);
    ++m_passesStarted;
    // Ten-minute rows for 43 objects over 40 days, long enough that the pass is still running when
    // the next request arrives.
    m_window->slotTableRange(DataBaseConnector::MainObject, all, DataBaseConnector::TenMinutes,
                             at(kFirst), at(kLast, 23));
    // Some rows of the first pass have been sent (and wait in the queue).
    QVERIFY(firstRows.wait(20000));

    // A month request from kFirst to kLast. Every row must fall on the first of a month at
    // midnight, and A has one row each for March and April.
    QVERIFY(request(DataBaseConnector::Month, at(kFirst), at(kLast)));
    QTest::qWait(200);
    const QList<OrderEntityInfo> rows = m_window->orderTable()->orderModel()->objects();
    // A month table over March and April.
    QVERIFY(!rows.isEmpty());
    for (const OrderEntityInfo &row : rows) {
        QCOMPARE(row.dateTime().time(), QTime(0, 0));
        QCOMPARE(row.dateTime().date().day(), 1);
    }
    QCOMPARE(namesOfRows().count("A"), 2);
    QCOMPARE(int(m_window->orderTable()->orderModel()->dateFormat()), int(DataBaseConnector::Month));
}

void tst_OrderTableRouting::entityRowsHiddenAndShownByName()
{
    openLevel(4);
    // A day table from kFirst to kLast 23:00 has 40 rows of A.
    QVERIFY(request(DataBaseConnector::Day, at(kFirst), at(kLast, 23)));
    OrderTable *table = m_window->orderTable();
    SortFilterProxyModel *proxy = table->proxyModel();
    QCOMPARE(namesOfRows().count("A"), 40);
    // The report takes every column offered.
    ReportSaver *saver = m_window->reportSaver();
    // Opens the report dialog, fills it and returns how many CSV data lines carry the name.
    // slotA2r is looked up by name at run time, so renaming it breaks this call rather than the
    // build.
    auto reportRowsOf = [&](const QString &name) {
        m_window->slotCreateReport();
        QMetaObject::invokeMethod(saver, "slotA2r");
        saver->chosenColumns();
        const QString csv = saver->csvDocument();
        saver->hide();
        int count = 0;
        // Data lines start with a digit, which skips titles and headers. The second ';' field
        // holds the entity name, so a line with ;A; in that place counts for A.
        for (const QString &line : csv.split(QLatin1Char('\n'))) {
            if (!line.isEmpty() && line.at(0).isDigit() && line.section(QLatin1Char(';'), 1, 1) == name)
                ++count;
        }
        return count;
    };
    QCOMPARE(reportRowsOf("A"), 40);
    const int rowsOfB = reportRowsOf("B");
    QVERIFY(rowsOfB > 0);

    // Sorted by name descending, so that A's rows are not the first ones.
    table->sortByColumn(OrderTableModel::NameColumn, Qt::DescendingOrder);
    // Returns the number of the name's rows hidden in the view. It returns -1 at the first hidden
    // row of any other name, so hiding a wrong row fails the comparison. Proxy column 1 holds the
    // name.
    auto hiddenRowsOf = [&](const QString &name) {
        int hidden = 0;
        for (int r = 0; r < proxy->rowCount(); ++r) {
            const bool isName = proxy->index(r, 1).data().toString() == name;
            if (isName && table->isRowHidden(r))
                ++hidden;
            if (!isName && table->isRowHidden(r))
                return -1;
        }
        return hidden;
    };

    // Unticking A in the tool box must hide all 40 of its rows in the sorted view and drop them
    // from the report. B's report lines stay as counted before.
    emit m_window->tablePanel()->toolBox()->changeTableColumnIsEnableState(QStringLiteral("A"), 0, false);
    QCOMPARE(hiddenRowsOf("A"), 40);
    QCOMPARE(reportRowsOf("A"), 0);
    QCOMPARE(reportRowsOf("B"), rowsOfB);

    // Ticking A again brings back every row and every report line.
    emit m_window->tablePanel()->toolBox()->changeTableColumnIsEnableState(QStringLiteral("A"), 0, true);
    QCOMPARE(hiddenRowsOf("A"), 0);
    QCOMPARE(reportRowsOf("A"), 40);
}

// The colour report of an object table where A and C have colours picked by the user and B,
// as a synchronisation leaves it, none: each legend cell looks like its entity's name cells, and
// a dark colour gets light text.
void tst_OrderTableRouting::legendColoursOfAColourReport()
{
    // Expected look of one entity: the bgcolor of its legend and name cells, and whether white
    // font tags wrap its name.
    struct Case {
        QString name;
        QString colour;   // empty: none chosen
        bool lightText;
    };
    // B has no colour. Its captured bgcolor is the empty string, which QString compares equal to
    // the null colour.
    const Case cases[] = {{"B", QString(), false}, {"A", "#1a237e", true}, {"C", "#ffe082", false}};
    // Stored before openLevel, so the tool box and the request see these colours.
    QVERIFY(m_counts->db->setEntityColor(DataBaseConnector::MainObject, m_counts->objectA, cases[1].colour));
    QVERIFY(m_counts->db->setEntityColor(DataBaseConnector::MainObject, m_counts->objectC, cases[2].colour));
    openLevel(4);
    QVERIFY(request(DataBaseConnector::Day, at(kFirst), at(kFirst.addDays(2), 23)));

    ReportSaver *saver = m_window->reportSaver();
    m_window->slotCreateReport();
    // Colour HTML is the report format the dialog offers first for this table.
    QVERIFY(saver->colorHtmlRadio()->isChecked());
    QMetaObject::invokeMethod(saver, "slotA2r");
    const QString html = saver->htmlDocument();
    saver->hide();

    // %1 is the escaped name, with optional white-font tags on both sides. In the legend pattern,
    // group 1 is bgcolor and group 2 the opening font tag. In the name-cell pattern, the groups
    // are the same, so a group 2 length above 0 means light text.
    const QString text = QStringLiteral("(<font color=\"#ffffff\">)?%1(</font>)?");
    for (const Case &c : cases) {
        const QString name = QRegularExpression::escape(c.name);
        const QRegularExpression legend(QStringLiteral("<td +bgcolor=\"([^\"]*)\"> ?&nbsp") + text.arg(name)
                                        + QStringLiteral("&nbsp</td> </tr>"));
        const QRegularExpression nameCell(QStringLiteral("<td align=\"center\" bgcolor=\"([^\"]*)\">")
                                          + text.arg(name) + QStringLiteral("</td>"));
        const QRegularExpressionMatch entry = legend.match(html);
        QVERIFY2(entry.hasMatch(), qPrintable(c.name));
        QCOMPARE(entry.captured(1), c.colour);
        QCOMPARE(entry.capturedLength(2) > 0, c.lightText);
        int rows = 0;
        // Every name cell of the entity must match, and there must be three of them, one per
        // requested day.
        for (auto it = nameCell.globalMatch(html); it.hasNext(); ++rows) {
            const QRegularExpressionMatch cell = it.next();
            QCOMPARE(cell.captured(1), c.colour);
            QCOMPARE(cell.capturedLength(2) > 0, c.lightText);
        }
        QCOMPARE(rows, 3);
    }
}

void tst_OrderTableRouting::entriesStoredUnderPeriodKeys_data()
{
    QTest::addColumn<int>("modeEnter");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("cashTable");
    QTest::addColumn<QString>("checksTable");
    QTest::addColumn<QString>("key");

    // The month key has year and month only, the day key a full ISO date, each stored in its own
    // cash and check-sum tables.
    QTest::newRow("monthly entry, month table") << 1 << 6 << "cashmonth" << "sumcheckmonth" << "2015-03";
    QTest::newRow("daily entry, day table") << 0 << 3 << "cashday" << "sumcheckday" << "2015-03-05";
}

void tst_OrderTableRouting::entriesStoredUnderPeriodKeys()
{
    QFETCH(int, modeEnter);
    QFETCH(int, period);
    QFETCH(QString, cashTable);
    QFETCH(QString, checksTable);
    QFETCH(QString, key);

    Settings::instance()->setModeEnter(modeEnter);
    openLevel(4);
    // From 1 January 2015 to kLast, so the table holds March 2015 as a month or 5 March as a day.
    QVERIFY(request(DataBaseConnector::DateFormat(period), at(QDate(2015, 1, 1)), at(kLast, 23)));
    OrderTableModel *model = m_window->orderTable()->orderModel();
    const QDate target = period == DataBaseConnector::Month ? QDate(2015, 3, 1) : QDate(2015, 3, 5);
    int row = -1;
    // Keeps the last row of A on the target date. The test fails if there is none.
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->object(r).name() == QLatin1String("A") && model->object(r).dateTime().date() == target)
            row = r;
    }
    QVERIFY(row >= 0);

    // The cells as the editors commit them.
    QVERIFY(model->setData(model->index(row, OrderTableModel::CashColumn), QStringLiteral("1250.50")));
    QVERIFY(model->setData(model->index(row, OrderTableModel::SumCheckColumn), QStringLiteral("48")));
    // The comment text holds '=', ';' and a newline, and must come back unchanged from comments().
    QVERIFY(model->setData(model->index(row, OrderTableModel::CommentColumn), QStringLiteral("=1;2\nsale")));
    if (period == DataBaseConnector::Month)
        QVERIFY(model->setData(model->index(row, OrderTableModel::MarketingColumn), QStringLiteral("300")));

    // A separate named connection reads the SQLite file the settings point to, independent of the
    // application's own connection.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("entries"));
    db.setDatabaseName(Settings::instance()->databaseName());
    QVERIFY(db.open());
    {
        auto stored = [&](const QString &table, const QString &valueColumn) {
            QSqlQuery query(db);
            // Each result becomes "dateAndTime=value", for example "2015-03=300" for the marketing
            // row.
            const bool ok = query.exec(QStringLiteral("SELECT dateAndTime, %1 FROM %2 WHERE id_mainobject = %3")
                                           .arg(valueColumn, table, m_counts->objectA));
            QStringList result;
            while (ok && query.next())
                result << query.value(0).toString() + QLatin1Char('=') + query.value(1).toString();
            return result;
        };
        QCOMPARE(stored(cashTable, "cash"), QStringList{key + "=1250.5"});
        QCOMPARE(stored(checksTable, "sum"), QStringList{key + "=48"});
        if (period == DataBaseConnector::Month)
            QCOMPARE(stored("marketingmonth", "cash"), QStringList{"2015-03=300"});
        else
            QCOMPARE(stored("marketingmonth", "cash"), QStringList());
    }
    // The inner block has already destroyed the queries. The handle is closed and dropped before
    // removeDatabase, as Qt requires that no object still uses the connection when it is removed.
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("entries"));

    // The comment of the table's level and period.
    const QMap<QString, QString> comments = m_counts->db->comments(
        DataBaseConnector::MainObject, DataBaseConnector::DateFormat(period), m_counts->objectA,
        at(target), at(target));
    QCOMPARE(comments.size(), 1);
    QCOMPARE(comments.first(), QStringLiteral("=1;2\nsale"));
}

void tst_OrderTableRouting::subobjectCommentShownAgainAndReported_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<QDate>("target");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");

    // type is the text stored in the comment's type field, one per period.
    QTest::newRow("day") << 3 << QDate(2015, 3, 5) << "day" << "note on A1 by day";
    QTest::newRow("month") << 6 << QDate(2015, 3, 1) << "month" << "note on A1 by month";
}

// A comment typed on a subobject row, as a user types it, is stored for the subobject, shown
// again by the next Show and written into the HTML and CSV reports of the table.
void tst_OrderTableRouting::subobjectCommentShownAgainAndReported()
{
    QFETCH(int, period);
    QFETCH(QDate, target);
    QFETCH(QString, type);
    QFETCH(QString, text);

    openLevel(5);
    // Shown and exposed so the mouse events reach a visible viewport at real coordinates.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(request(DataBaseConnector::DateFormat(period), at(QDate(2015, 1, 1)), at(kLast, 23)));
    OrderTable *table = m_window->orderTable();
    QVERIFY(!table->isColumnHidden(OrderTableModel::CommentColumn));

    int row = viewRowOf(QStringLiteral("A1"), target);
    QVERIFY(row >= 0);
    const QModelIndex cell = table->proxyModel()->index(row, OrderTableModel::CommentColumn);
    // Scrolled first, so the cell's visual rectangle lies inside the viewport.
    table->scrollTo(cell);
    const QPoint centre = table->visualRect(cell).center();
    // The click selects the cell, and the double click is what opens the QLineEdit found below.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QLineEdit *editor = table->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QTest::keyClicks(editor, text);
    // Return commits the typed text, and processEvents lets the commit reach the model.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(cell.data().toString(), text);

    // Stored for the subobject under the row's day and the table's period.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("comments"));
        db.setDatabaseName(Settings::instance()->databaseName());
        QVERIFY(db.open());
        QSqlQuery query(db);
        // The whole table is read, so exactly one row may exist: the subobject id, the ISO day,
        // the period type and the text.
        QVERIFY(query.exec(QStringLiteral("SELECT id_object, dateAndTime, type, comments FROM commentsObject")));
        QStringList stored;
        while (query.next()) {
            stored << QStringList{query.value(0).toString(), query.value(1).toString(),
                                  query.value(2).toString(), query.value(3).toString()}
                          .join(QLatin1Char('|'));
        }
        QCOMPARE(stored, (QStringList{QStringList{m_counts->subA, target.toString(Qt::ISODate), type, text}
                                          .join(QLatin1Char('|'))}));
    }
    // The database and query objects went out of scope with the block, so the connection can be
    // removed.
    QSqlDatabase::removeDatabase(QStringLiteral("comments"));

    // Show again, with the panel's own button.
    auto *show = m_window->tablePanel()->findChild<QPushButton *>(QStringLiteral("showButton"));
    QVERIFY(show);
    // Counted before the click, so passHandled waits for the pass this click starts.
    ++m_passesStarted;
    QTest::mouseClick(show, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([this]() { return passHandled(); }, 20000));
    QVERIFY(!table->isColumnHidden(OrderTableModel::CommentColumn));
    row = viewRowOf(QStringLiteral("A1"), target);
    QVERIFY(row >= 0);
    QCOMPARE(table->proxyModel()->index(row, OrderTableModel::CommentColumn).data().toString(), text);
    // Only that period has the comment.
    const OrderTableModel *model = table->orderModel();
    // Only the row just edited may carry a comment after the reload.
    int commented = 0;
    for (const OrderEntityInfo &info : model->objects())
        commented += info.comment().isEmpty() ? 0 : 1;
    QCOMPARE(commented, 1);

    // The reports of the table, every offered column chosen.
    emit m_window->tablePanel()->orderButtonClck();
    ReportSaver *saver = m_window->reportSaver();
    QVERIFY(saver->availableTitles().contains(
        model->headerData(OrderTableModel::CommentColumn, Qt::Horizontal, Qt::DisplayRole).toString()));
    QMetaObject::invokeMethod(saver, "slotA2r");
    // The temporary directory and both files are removed when dir goes out of scope.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    saver->saveHtml(dir.filePath(QStringLiteral("report.html")));
    saver->saveCsv(dir.filePath(QStringLiteral("report.csv")));
    saver->hide();
    auto read = [&](const QString &name) {
        QFile file(dir.filePath(name));
        // The saved files are decoded as CP1251 through TextCodec. A file that cannot be opened
        // reads as empty.
        return file.open(QIODevice::ReadOnly) ? TextCodec::fromCp1251(file.readAll()) : QString();
    };
    // The date exactly as the view shows it, used to recognise the row's line in both reports.
    const QString dateText = table->proxyModel()->index(row, OrderTableModel::DateColumn).data().toString();
    QVERIFY(!dateText.isEmpty());

    // The CSV line of that row ends in the comment; no other line has one.
    const QString csv = read(QStringLiteral("report.csv"));
    QStringList commentedLines;
    for (const QString &line : csv.split(QLatin1Char('\n'))) {
        if (line.contains(text))
            commentedLines << line;
    }
    QCOMPARE(commentedLines.size(), 1);
    // The line begins with the date and ";A1;" and ends with ";" + text + ";", so the comment is
    // the last field before the closing separator.
    QVERIFY2(commentedLines.first().startsWith(dateText + QStringLiteral(";A1;"))
                 && commentedLines.first().endsWith(QLatin1Char(';') + text + QLatin1Char(';')),
             qPrintable(commentedLines.first()));

    // The HTML row of that date holds the comment in its last cell.
    const QString html = read(QStringLiteral("report.html"));
    QStringList commentedRows;
    for (const QString &line : html.split(QLatin1Char('\n'))) {
        // Each HTML table row is on its own line beginning with <tr>.
        if (line.startsWith(QLatin1String("<tr>")) && line.contains(text))
            commentedRows << line;
    }
    QCOMPARE(commentedRows.size(), 1);
    QVERIFY2(commentedRows.first().contains(QLatin1Char('>') + dateText + QLatin1Char('<'))
                 && commentedRows.first().endsWith(QLatin1Char('>') + text + QStringLiteral("</td></tr>")),
             qPrintable(commentedRows.first()));
}

void tst_OrderTableRouting::widths_data()
{
    QTest::addColumn<int>("period");
    // dateChars is the expected date-column width in widths of an "X" label for each period.
    QTest::addColumn<int>("dateChars");

    QTest::newRow("day") << 3 << 15;
    QTest::newRow("month") << 6 << 11;
    QTest::newRow("ten minutes") << 1 << 21;
}

void tst_OrderTableRouting::widths()
{
    QFETCH(int, period);
    QFETCH(int, dateChars);

    // "Twelve chars" is the longest object name in the table, so it sets the name column: 12
    // letters plus 2 gives 14.
    QVERIFY(!m_counts->add(DataBaseConnector::MainObject, QStringLiteral("Twelve chars"), m_counts->city).isEmpty());
    openLevel(4);
    // One day, kFirst from 00:00 to 23:00.
    QVERIFY(request(DataBaseConnector::DateFormat(period), at(kFirst), at(kFirst, 23)));
    // Every expected width is a whole multiple of this X width, not a measure of the cells' text.
    const int x = QLabel(QStringLiteral("X")).sizeHint().width();
    QVERIFY(x > 0);
    OrderTable *table = m_window->orderTable();
    QCOMPARE(table->columnWidth(0), dateChars * x);
    QCOMPARE(table->columnWidth(1), 14 * x);          // "Twelve chars", 12 + 2
    QCOMPARE(table->columnWidth(2), 6 * x);           // "Вход", 4 + 2
    QCOMPARE(table->columnWidth(3), 7 * x);           // "Выход", 5 + 2
    // The widths stay what the window set: the figure columns are not fitted to their cells.
    QCOMPARE(table->horizontalHeader()->sectionResizeMode(2), QHeaderView::Interactive);
    QCOMPARE(table->horizontalHeader()->sectionResizeMode(18), QHeaderView::Interactive);
}

void tst_OrderTableRouting::nameColumnFitsWideLetters_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("Russian") << "ru";
}

// A name in Cyrillic capitals, each wider than "X": the name column holds it on one line as the
// view's font measures it, with the cell margins and the grid line, in either language; the
// CTest entry with QT_FONT_DPI=120 runs this at 125 % scaling too.
void tst_OrderTableRouting::nameColumnFitsWideLetters()
{
    QFETCH(QString, language);
    const QString wide = QStringLiteral("ЖЕМЧУЖИНА ШОКОЛАДНИЦА");
    QVERIFY(!m_counts->add(DataBaseConnector::MainObject, wide, m_counts->city).isEmpty());

    // The window is built in the language, as at start-up.
    m_passEnds.reset();
    m_window.reset();
    // Loads the resources that hold the qt_*.qm files read below.
    initVistrellaResources();
    QTranslator translator;
    // Fails the test when the translation file for the language is missing from the resources.
    QVERIFY(translator.load(QStringLiteral(":/qt_%1.qm").arg(language)));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Built after the translator is installed, so its texts are translated from construction on.
    m_window = std::make_unique<MainWindow>();
    m_window->resize(1200, 600);
    m_window->tabWidget()->setCurrentWidget(m_window->tablePage());
    m_passEnds = std::make_unique<QSignalSpy>(m_window->dataExtractor(), &DataExtractor::hideProgressBar);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    openLevel(4);
    QVERIFY(request(DataBaseConnector::Day, at(kFirst), at(kFirst.addDays(1), 23)));
    OrderTable *table = m_window->orderTable();
    const QAbstractItemModel *model = table->model();
    const int room = table->columnWidth(OrderTableModel::NameColumn) - 1; // the grid line
    // The style's focus-frame margin plus one pixel is allowed on each side of the text.
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    const QFontMetrics cell(table->font());
    int wideRow = -1;
    int otherRow = -1;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString name = model->index(row, OrderTableModel::NameColumn).data().toString();
        // The failure message names the name, the full column width and the horizontal logical dpi
        // it failed at.
        QVERIFY2(cell.horizontalAdvance(name) + 2 * margin <= room,
                 qPrintable(QStringLiteral("%1 in %2 px at %3 dpi").arg(name).arg(room + 1)
                                .arg(table->logicalDpiX())));
        (name == wide ? wideRow : otherRow) = row;
    }
    QVERIFY(wideRow >= 0 && otherRow >= 0);
    // On one line: the row is no taller than that of a short name.
    QCOMPARE(table->rowHeight(wideRow), table->rowHeight(otherRow));
    const QString title = model->headerData(OrderTableModel::NameColumn, Qt::Horizontal).toString();
    const int headerMargin = table->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, table->horizontalHeader());
    // The translated header title, with the header margin on both sides, must fit the same room.
    QVERIFY(QFontMetrics(table->horizontalHeader()->font()).horizontalAdvance(title) + 2 * headerMargin <= room);

    const QString dir = TestEnv::binaryDir() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    // The file name carries the language and the dpi, so each run of the CTest entry keeps its own
    // screenshot.
    QVERIFY(m_window->grab().save(dir + QStringLiteral("/ordertable_wide_name_%1_%2dpi.png")
                                            .arg(language).arg(table->logicalDpiX())));
    // Removed from the application before the local translator is destroyed at the end of the
    // function.
    QCoreApplication::removeTranslator(&translator);
}

void tst_OrderTableRouting::grabFilledTable()
{
    openLevel(4);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Five days from kFirst, then C is unticked, so the screenshot shows a filled table with C's
    // rows hidden.
    QVERIFY(request(DataBaseConnector::Day, at(kFirst), at(kFirst.addDays(4), 23)));
    emit m_window->tablePanel()->toolBox()->changeTableColumnIsEnableState(QStringLiteral("C"), 0, false);
    // A short wait lets the hidden rows repaint before the grab.
    QTest::qWait(50);
    const QString dir = TestEnv::binaryDir() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    QVERIFY(m_window->grab().save(dir + QStringLiteral("/ordertable_tab.png")));
}

// Builds the application object and runs the private slots in declaration order, each *_data slot
// feeding the test it belongs to.
QTEST_MAIN(tst_OrderTableRouting)
#include "tst_ordertablerouting.moc"

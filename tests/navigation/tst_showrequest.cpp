/*
 * Tests how ControlPanel builds the show request it sends through showButtonClicked as five
 * arguments: level, entities, period, from and to. The tests cover how the period box and the two
 * date fields turn into that request, the display formats each period gets, the automatic show
 * after navigating the ToolBox pages, blocking a click made during delivery, the check-mark
 * signal, and start days whose midnight does not exist in the active zone. Each test starts from a
 * fresh HierarchyTestDb and a shown ControlPanel built by init. configure may give the panel its
 * table or graph entries, the widgets are then driven, and the emitted request is read back with
 * requestAt.
 */
#include <QtTest>

#include <QCalendarWidget>
#include <QComboBox>
#include <QPushButton>
#include <QWheelEvent>

#include "controlpanel.h"
#include "dateedit.h"
#include "hierarchytestdb.h"
#include "objecttablemodel.h"
#include "testenv.h"
#include "toolbox.h"

namespace {

// Builds a local date and time in December 2023 so the data rows stay short; for example at(3, 23,
// 50) is 3 December 2023, 23:50, and at(5) is 5 December at midnight.
QDateTime at(int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2023, 12, day), QTime(hour, minute));
}

// Holds one showButtonClicked emission, with fields in the same order as the signal's arguments so
// that requestAt can fill it by position.
struct Request
{
    DataBaseConnector::EntityType level;
    QList<EntityInfo> entities;
    DataBaseConnector::DateFormat period;
    QDateTime from;
    QDateTime to;
};

// Unpacks emission i of the spy by argument index 0 to 4. The spy must hold at least i + 1
// emissions, since QList::at does not check the range in release builds.
Request requestAt(const QSignalSpy &spy, int i)
{
    const QList<QVariant> args = spy.at(i);
    return {args.at(0).value<DataBaseConnector::EntityType>(), args.at(1).value<QList<EntityInfo>>(),
            args.at(2).value<DataBaseConnector::DateFormat>(), args.at(3).toDateTime(),
            args.at(4).toDateTime()};
}

// Reduces entities to their names, so two lists can be compared in order without comparing whole
// EntityInfo values.
QStringList names(const QList<EntityInfo> &entities)
{
    QStringList out;
    for (const EntityInfo &e : entities)
        out << e.name();
    return out;
}

} // namespace

// The panels as the main window configures them for the two kinds of request rules.
enum PanelKind { TablePanel, GraphPanel };
// Registers PanelKind with the meta-type system, which QTest::addColumn<PanelKind> and QFETCH need
// to carry it in data rows.
Q_DECLARE_METATYPE(PanelKind)

class TestShowRequest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void prepareDataQuery_data();
    void prepareDataQuery();
    void displayFormat_data();
    void displayFormat();
    void pickingAnEntryChangesOnlyTheDisplay();
    void requestCarriesTheCurrentPage();
    void automaticShowAfterNavigation();
    void autoShowRepeatsTheLastRequestUnchecked();
    void showButtonIsBlockedWhileTheRequestIsDelivered();
    void displayOptionsDisabledForDays();
    void checkMarkChangeCarriesThePanelState();
    void wholeDayWithoutMidnight();
    void pickedDayWithoutMidnight_data();
    void pickedDayWithoutMidnight();
    void enteredDayWithoutMidnight_data();
    void enteredDayWithoutMidnight();

private:
    void configure(PanelKind kind);
    // The date fields and the show button are found by object name, so renaming them in
    // ControlPanel breaks these lookups.
    DateEdit *fromEdit() const { return m_panel->findChild<DateEdit *>(QStringLiteral("dateFromEdit")); }
    DateEdit *toEdit() const { return m_panel->findChild<DateEdit *>(QStringLiteral("dateToEdit")); }
    // Takes the first QComboBox found under the panel; the tests treat it as the period box.
    QComboBox *box() const { return m_panel->findChild<QComboBox *>(); }
    QPushButton *showButton() const { return m_panel->findChild<QPushButton *>(QStringLiteral("showButton")); }

    // The database is created before the panel in init and destroyed after it in cleanup, so the
    // panel never outlives the data it read.
    std::unique_ptr<HierarchyTestDb> m_db;
    std::unique_ptr<ControlPanel> m_panel;
};

void TestShowRequest::init()
{
    m_db.reset(new HierarchyTestDb);
    QVERIFY(m_db->isValid());
    Settings::instance()->setDisplayDataFor(7);
    m_panel.reset(new ControlPanel);
    // Uses the panel's own fixed width so that the layout, and with it the cell positions clicked
    // later, matches the real window.
    m_panel->resize(ControlPanel::PanelWidth, 700);
    m_panel->show();
    // Mouse clicks and visualRect depend on real geometry, so every test waits until the window is
    // actually exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
}

void TestShowRequest::cleanup()
{
    // The panel is reset first, while the database still exists.
    m_panel.reset();
    m_db.reset();
}

void TestShowRequest::configure(PanelKind kind)
{
    // Table panel: entries 1, 2, 3, 6 and 7 (10 minutes, hours, day, month, year), so box index 0
    // means 10 minutes and index 2 means day. Both kinds pass 3 as the second argument, and a
    // request made without picking an entry comes out as Day.
    if (kind == TablePanel) {
        m_panel->setDateFormats({1, 2, 3, 6, 7}, 3);
    } else {
        // Graph panel: only day, month and year are in the box, so index 0 is day. Times are shown
        // in the fields and whole days are not forced on the range.
        m_panel->setDateFormats({3, 6, 7}, 3);
        m_panel->setShowTimeInDateFormat(true);
        m_panel->setAutoDayRange(false);
    }
}

void TestShowRequest::prepareDataQuery_data()
{
    QTest::addColumn<PanelKind>("kind");
    QTest::addColumn<int>("previousPeriod"); // 0: no request before
    QTest::addColumn<QDateTime>("previousFrom");
    QTest::addColumn<QDateTime>("previousTo");
    // -1 leaves the box with no current entry.
    QTest::addColumn<int>("boxIndex");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<int>("period");
    QTest::addColumn<QDateTime>("expectedFrom");
    QTest::addColumn<QDateTime>("expectedTo");

    // Table panel: entries 10 min, hour, day, month, year; times of whole days for 1 and 2.
    QTest::newRow("reversed range")
        << TablePanel << 0 << QDateTime() << QDateTime() << 2 << at(10, 8, 15) << at(5)
        << 3 << at(5, 8, 15) << at(5);
    // By 10 minutes (index 0, period 1) the range widens to whole days: 1 Dec 09:30 to 3 Dec 12:00
    // becomes 1 Dec 00:00 to 3 Dec 23:50, the start of the last 10-minute slot. The row above
    // shows that a start after the end is moved to the end's date but keeps its own time: 10 Dec
    // 08:15 and 5 Dec become 5 Dec 08:15 and 5 Dec.
    QTest::newRow("10 minutes cover whole days")
        << TablePanel << 0 << QDateTime() << QDateTime() << 0 << at(1, 9, 30) << at(3, 12)
        << 1 << at(1) << at(3, 23, 50);
    QTest::newRow("hours cover whole days")
        << TablePanel << 0 << QDateTime() << QDateTime() << 1 << at(1, 9, 30) << at(3, 12)
        << 2 << at(1) << at(3, 23, 50);
    // A reversed start, 4 Dec 10:00 against 3 Dec 05:00, first drops to 3 Dec and then widens to
    // the whole day, 3 Dec 00:00 to 23:50.
    QTest::newRow("reversed 10 minutes")
        << TablePanel << 0 << QDateTime() << QDateTime() << 0 << at(4, 10) << at(3, 5)
        << 1 << at(3) << at(3, 23, 50);
    // After a 10-minute request, switching to day keeps the whole-day times already in the fields
    // instead of resetting them.
    QTest::newRow("day keeps the times")
        << TablePanel << 1 << at(1) << at(3, 23, 50) << 2 << at(1) << at(3, 23, 50)
        << 3 << at(1) << at(3, 23, 50);
    QTest::newRow("month after 10 minutes of one day")
        << TablePanel << 1 << at(3) << at(3, 23, 50) << 3 << at(3) << at(3, 23, 50)
        << 6 << at(3) << at(3, 23, 50);

    // Graph panel: entries day, month, year; 10 minutes and hours come from the plot.
    QTest::newRow("10 minutes of one day repeated")
        << GraphPanel << 1 << at(13, 10) << at(13, 12) << 0 << at(13, 10) << at(13, 12)
        << 1 << at(13, 10) << at(13, 12);
    // A previous request by 10 minutes or hours is repeated when the fields still hold that single
    // day; here box index 1 would otherwise mean month.
    QTest::newRow("hours of one day repeated")
        << GraphPanel << 2 << at(13, 0) << at(13, 23) << 1 << at(13, 0) << at(13, 23)
        << 2 << at(13, 0) << at(13, 23);
    // Once the start moves to 12 Dec the range is no longer the previous one-day range, so the box
    // entry, day (3), decides, and the 10:00 start stays.
    QTest::newRow("another start day takes the box")
        << GraphPanel << 1 << at(13, 10) << at(13, 12) << 0 << at(12, 10) << at(13, 12)
        << 3 << at(12, 10) << at(13, 12);
    // The start of 14 Dec 10:00 falls back to the end's date, 13 Dec, which makes the range equal
    // to the previous one again, so period 1 is repeated.
    QTest::newRow("reversed into one day repeats 10 minutes")
        << GraphPanel << 1 << at(13, 10) << at(13, 12) << 0 << at(14, 10) << at(13, 12)
        << 1 << at(13, 10) << at(13, 12);
    // The repeat covers only the 10-minute and hour periods: a previous day request over one day
    // still gives way to the box entry, month (6).
    QTest::newRow("day request of one day takes the box")
        << GraphPanel << 3 << at(13) << at(13) << 1 << at(13) << at(13)
        << 6 << at(13) << at(13);
    // Without an earlier request nothing is repeated, so box index 2, year (7), is taken even
    // though the range lies within one day.
    QTest::newRow("first request of one day")
        << GraphPanel << 0 << QDateTime() << QDateTime() << 2 << at(13, 7) << at(13, 9)
        << 7 << at(13, 7) << at(13, 9);
    // With the automatic day range off, day (3) keeps 09:30 and 12:00 where the table panel would
    // widen them.
    QTest::newRow("graph times are never forced")
        << GraphPanel << 0 << QDateTime() << QDateTime() << 0 << at(1, 9, 30) << at(3, 12)
        << 3 << at(1, 9, 30) << at(3, 12);

    // An out-of-range kind skips configure and index -1 clears the box, so the period comes out as
    // 0 and the dates pass through unchanged.
    QTest::newRow("no period box")
        << PanelKind(-1) << 0 << QDateTime() << QDateTime() << -1 << at(1) << at(2)
        << 0 << at(1) << at(2);
}

void TestShowRequest::prepareDataQuery()
{
    QFETCH(PanelKind, kind);
    QFETCH(int, previousPeriod);
    QFETCH(QDateTime, previousFrom);
    QFETCH(QDateTime, previousTo);
    QFETCH(int, boxIndex);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(int, period);
    QFETCH(QDateTime, expectedFrom);
    QFETCH(QDateTime, expectedTo);

    // Only the two real kinds are configured; the "no period box" row keeps the panel as it was
    // constructed.
    if (kind == TablePanel || kind == GraphPanel)
        configure(kind);
    // Records an earlier delivered request, which some rows expect the click to repeat.
    if (previousPeriod)
        m_panel->slotDataQuery(DataBaseConnector::DateFormat(previousPeriod), previousFrom, previousTo);
    box()->setCurrentIndex(boxIndex);
    fromEdit()->setDateTime(from);
    toEdit()->setDateTime(to);

    // The spy is attached only after setup, so the count covers the click alone.
    QSignalSpy requests(m_panel.get(), &ControlPanel::showButtonClicked);
    QTest::mouseClick(showButton(), Qt::LeftButton);

    QCOMPARE(requests.count(), 1);
    const Request r = requestAt(requests, 0);
    QCOMPARE(int(r.period), period);
    QCOMPARE(r.from, expectedFrom);
    QCOMPARE(r.to, expectedTo);
    // The panel shows what was requested.
    QCOMPARE(m_panel->dateFrom(), expectedFrom);
    QCOMPARE(m_panel->dateTo(), expectedTo);
    QCOMPARE(int(m_panel->dateFormat()), period);
}

void TestShowRequest::displayFormat_data()
{
    QTest::addColumn<bool>("showTime");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("fromFormat");
    QTest::addColumn<QString>("toFormat");

    const QString day = QStringLiteral("dd MMMM yyyy");
    const QString month = QStringLiteral("MMMM yyyy");
    QTest::newRow("10 minutes with time") << true << 1 << day + " 09:05" << day + " 23:50";
    QTest::newRow("hours with time") << true << 2 << day + " 09:05" << day + " 23:50";
    QTest::newRow("10 minutes without time") << false << 1 << day << day;
    QTest::newRow("hours without time") << false << 2 << day << day;
    // From day onward the showTime flag no longer matters: day and days show the date, week and
    // month show month and year, and year shows the year with its suffix.
    QTest::newRow("day") << true << 3 << day << day;
    QTest::newRow("days") << false << 4 << day << day;
    QTest::newRow("week") << false << 5 << month << month;
    QTest::newRow("month") << true << 6 << month << month;
    QTest::newRow("year") << false << 7 << QStringLiteral("yyyy год") << QStringLiteral("yyyy год");
    // Periods without a format of their own, 0 and 12, fall back to the day format.
    QTest::newRow("none") << false << 0 << day << day;
    QTest::newRow("unknown") << true << 12 << day << day;
}

void TestShowRequest::displayFormat()
{
    QFETCH(bool, showTime);
    QFETCH(int, period);
    QFETCH(QString, fromFormat);
    QFETCH(QString, toFormat);

    m_panel->setShowTimeInDateFormat(showTime);
    // slotDataQuery applies the period's display format and sets both fields to the given range in
    // one call.
    m_panel->slotDataQuery(DataBaseConnector::DateFormat(period), at(2, 9, 5), at(4, 23, 50));
    QCOMPARE(fromEdit()->displayFormat(), fromFormat);
    QCOMPARE(toEdit()->displayFormat(), toFormat);
    // The fields keep their times of day, also under formats without time sections.
    QCOMPARE(m_panel->dateFrom(), at(2, 9, 5));
    QCOMPARE(m_panel->dateTo(), at(4, 23, 50));

    // The same through the slot alone.
    m_panel->setDateDisplayFormat(DataBaseConnector::Day);
    // Setting Day first puts a different format in place before the period's own format is
    // applied, so the checks below do not pass just because the first call's format stayed.
    m_panel->setDateDisplayFormat(DataBaseConnector::DateFormat(period));
    QCOMPARE(fromEdit()->displayFormat(), fromFormat);
    QCOMPARE(m_panel->dateFrom(), at(2, 9, 5));
    QCOMPARE(m_panel->dateTo(), at(4, 23, 50));
}

void TestShowRequest::pickingAnEntryChangesOnlyTheDisplay()
{
    configure(TablePanel);
    QSignalSpy requests(m_panel.get(), &ControlPanel::showButtonClicked);
    const QDateTime from = m_panel->dateFrom();

    // setCurrentIndex does not emit activated, which only user interaction raises, so the pick is
    // simulated by emitting it directly.
    box()->setCurrentIndex(4);
    emit box()->activated(4); // "Год", as a pick by the user
    QCOMPARE(fromEdit()->displayFormat(), QStringLiteral("yyyy год"));
    QCOMPARE(toEdit()->displayFormat(), QStringLiteral("yyyy год"));
    QCOMPARE(requests.count(), 0);
    // The panel's own period stays NoFormat: picking an entry changes only the fields' format, and
    // the period is set only through a request.
    QCOMPARE(m_panel->dateFormat(), DataBaseConnector::NoFormat);
    QCOMPARE(m_panel->dateFrom(), from);

    // The request made next takes its period from the picked entry.
    showButton()->click();
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requestAt(requests, 0).period, DataBaseConnector::Year);
}

void TestShowRequest::requestCarriesTheCurrentPage()
{
    configure(TablePanel);
    ToolBox *toolBox = m_panel->toolBox();
    toolBox->createContextMenus(true, true);
    const QStringList path = HierarchyTestDb::fullPath();
    // Opens the full hierarchy down to the sensor page, whose entity type is Device.
    toolBox->selectPath(path.at(0), path.at(1), path.at(2), path.at(3), path.at(4), path.at(5));
    QSignalSpy requests(m_panel.get(), &ControlPanel::showButtonClicked);

    fromEdit()->setDateTime(at(1));
    toEdit()->setDateTime(at(3));
    showButton()->click();
    QCOMPARE(requests.count(), 1);
    Request r = requestAt(requests, 0);
    QCOMPARE(r.level, DataBaseConnector::Device);
    // The whole page, unchecked rows included, in the model's order.
    QCOMPARE(names(r.entities), names(toolBox->currentTable()->model()->objects()));
    // The page holds two sensors. By default only the first row carries the in mark, and the
    // request still lists the unchecked second row.
    QCOMPARE(r.entities.size(), 2);
    QCOMPARE(r.entities.at(0).inCheck(), 1);
    QCOMPARE(r.entities.at(1).inCheck(), 0);
    QVERIFY(!r.entities.at(0).address().isEmpty());
    // No entry was picked, so the default from setDateFormats applies, and with whole days given
    // the dates pass unchanged.
    QCOMPARE(r.period, DataBaseConnector::Day);
    QCOMPARE(r.from, at(1));
    QCOMPARE(r.to, at(3));

    // After going back up to the companies, the request follows the current page.
    toolBox->setCurrentIndex(0);
    showButton()->click();
    r = requestAt(requests, 1);
    QCOMPARE(r.level, DataBaseConnector::Organization);
    QCOMPARE(r.entities.size(), 3);
}

void TestShowRequest::automaticShowAfterNavigation()
{
    configure(TablePanel);
    ToolBox *toolBox = m_panel->toolBox();
    toolBox->createContextMenus(true, true);
    // Opens Alpha's countries page so that there are names to step through.
    toolBox->selectPath(QStringLiteral("Alpha"), {}, {}, {}, {}, {});
    // This request's period and range are what the automatic show will repeat.
    m_panel->slotDataQuery(DataBaseConnector::Month, at(1), at(20));
    QSignalSpy requests(m_panel.get(), &ControlPanel::showButtonClicked);

    // Two quick steps down: one request, for the page reached last.
    ObjectTable *countries = toolBox->currentTable();
    // Each double-click restarts the ToolBox timer, so both steps produce no request yet.
    emit countries->doubleClicked(countries->model()->indexOfName(QStringLiteral("Land")));
    ObjectTable *regions = toolBox->currentTable();
    emit regions->doubleClicked(regions->model()->index(0, ObjectTableModel::NameColumn));
    QCOMPARE(requests.count(), 0);

    // The timer runs out only after the last step. The 200 ms that follow make sure no second
    // request arrives from the first step.
    QVERIFY(requests.wait(3000));
    QTest::qWait(200);
    QCOMPARE(requests.count(), 1);
    const Request r = requestAt(requests, 0);
    QCOMPARE(r.level, DataBaseConnector::City);
    QCOMPARE(names(r.entities), QStringList{QStringLiteral("Town")});
    // The period and range come from the last request, not from the period box.
    QCOMPARE(r.period, DataBaseConnector::Month);
    QCOMPARE(r.from, at(1));
    QCOMPARE(r.to, at(20));
}

void TestShowRequest::autoShowRepeatsTheLastRequestUnchecked()
{
    configure(TablePanel);
    // Empty names reset the toolbox to the company page.
    m_panel->toolBox()->selectPath({}, {}, {}, {}, {}, {});
    // The last request is by 10 minutes over the whole of 5 Dec.
    m_panel->slotDataQuery(DataBaseConnector::TenMinutes, at(5), at(5, 23, 50));
    QSignalSpy requests(m_panel.get(), &ControlPanel::showButtonClicked);

    // The user reverses the dates and picks another entry, then the timer runs out.
    fromEdit()->setDateTime(at(9, 10));
    toEdit()->setDateTime(at(2, 11));
    box()->setCurrentIndex(4);
    // Emitting the timeout directly avoids waiting for the timer.
    emit m_panel->toolBox()->timerTimeout();

    QCOMPARE(requests.count(), 1);
    const Request r = requestAt(requests, 0);
    // Unlike the show button, the automatic show keeps the last period and sends the fields
    // exactly as they are: the range stays reversed and is not widened, and the box entry picked
    // in between is ignored.
    QCOMPARE(r.period, DataBaseConnector::TenMinutes);
    QCOMPARE(r.from, at(9, 10));
    QCOMPARE(r.to, at(2, 11));
    QCOMPARE(r.level, DataBaseConnector::Organization);
    QCOMPARE(r.entities.size(), 3);
}

void TestShowRequest::showButtonIsBlockedWhileTheRequestIsDelivered()
{
    configure(GraphPanel);
    int requests = 0;
    bool blockedDuringDelivery = false;
    // The receiver records whether the button's signals were blocked at delivery. On the first
    // request it clicks again, as a user could while events are being processed.
    connect(m_panel.get(), &ControlPanel::showButtonClicked, this, [&] {
        ++requests;
        blockedDuringDelivery = showButton()->signalsBlocked();
        // A click that arrives while the receiver lets events run starts no second request.
        if (requests == 1)
            QTest::mouseClick(showButton(), Qt::LeftButton);
    });

    QTest::mouseClick(showButton(), Qt::LeftButton);
    // The nested click hit a button with blocked signals, so it produced no second request, and
    // the block is lifted once delivery ends.
    QCOMPARE(requests, 1);
    QVERIFY(blockedDuringDelivery);
    QVERIFY(!showButton()->signalsBlocked());

    QTest::mouseClick(showButton(), Qt::LeftButton);
    QCOMPARE(requests, 2);

    // Return in a date field is not blocked.
    fromEdit()->setFocus();
    // Return in a date field goes past the button's block and still emits the request.
    QTest::keyClick(fromEdit(), Qt::Key_Return);
    QCOMPARE(requests, 3);
}

void TestShowRequest::displayOptionsDisabledForDays()
{
    QPushButton *options = m_panel->findChild<QPushButton *>(QStringLiteral("displayOptionsButton"));
    // false makes the options button available, so its enabled state can be checked.
    m_panel->hideDisplayOptionsButton(false);
    // Days disables the options, and the Week request right after enables them again.
    m_panel->slotDataQuery(DataBaseConnector::Days, at(1), at(7));
    QVERIFY(!options->isEnabled());
    m_panel->slotDataQuery(DataBaseConnector::Week, at(1), at(7));
    QVERIFY(options->isEnabled());
}

void TestShowRequest::checkMarkChangeCarriesThePanelState()
{
    configure(GraphPanel);
    ToolBox *toolBox = m_panel->toolBox();
    toolBox->createContextMenus(true, true);
    toolBox->selectPath(QStringLiteral("Alpha"), {}, {}, {}, {}, {});
    m_panel->slotDataQuery(DataBaseConnector::Month, at(1), at(20));
    // The start field is changed after the request, so the signal below can show that it carries
    // the field's value rather than the last request's.
    fromEdit()->setDateTime(at(4, 6));
    QSignalSpy changes(m_panel.get(), &ControlPanel::clickedCheckBox);

    ObjectTable *countries = toolBox->currentTable();
    // Clicking row 1's out cell toggles that single mark.
    const QRect cell = countries->visualRect(countries->model()->index(1, ObjectTableModel::OutColumn));
    QTest::mouseClick(countries->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());

    QCOMPARE(changes.count(), 1);
    const QList<QVariant> args = changes.at(0);
    // The signal carries the page level, only the changed row with its new out mark, the last
    // request's period, and the current field values (4 Dec 06:00 to 20 Dec).
    QCOMPARE(args.at(0).value<DataBaseConnector::EntityType>(), DataBaseConnector::Country);
    const QList<EntityInfo> masks = args.at(1).value<QList<EntityInfo>>();
    QCOMPARE(masks.size(), 1);
    QCOMPARE(masks.at(0).id(), countries->model()->object(1).id());
    QCOMPARE(masks.at(0).outCheck(), 1);
    QCOMPARE(args.at(2).value<DataBaseConnector::DateFormat>(), DataBaseConnector::Month);
    QCOMPARE(args.at(3).toDateTime(), at(4, 6));
    QCOMPARE(args.at(4).toDateTime(), at(20));
    QCOMPARE(args.at(5).toBool(), true);
}

// A request by 10 minutes for a day whose clocks skip midnight starts at that day's 00:00 on
// the wall clock (the keys of its first hour count too), not at the earliest date the field
// knows nor an hour late.
void TestShowRequest::wholeDayWithoutMidnight()
{
    // Runs under the zone named by zoneWithoutMidnight, where 1 October 2017 begins after a
    // skipped midnight.
    TestEnv::ZoneGuard zone(TestEnv::zoneWithoutMidnight());
    configure(TablePanel);
    // Index 0 is 10 minutes on the table panel, so the whole-day rule applies.
    box()->setCurrentIndex(0);
    const QDate day(2017, 10, 1);
    fromEdit()->setDateTime(QDateTime(day, QTime(12, 0)));
    toEdit()->setDateTime(QDateTime(day, QTime(12, 0)));

    QSignalSpy requests(m_panel.get(), &ControlPanel::showButtonClicked);
    QTest::mouseClick(showButton(), Qt::LeftButton);
    QCOMPARE(requests.count(), 1);
    const Request r = requestAt(requests, 0);
    QCOMPARE(r.period, DataBaseConnector::TenMinutes);
    QCOMPARE(r.from.date(), day);
    QCOMPARE(DataBaseConnector::wallClockReading(r.from), QDateTime(day, QTime(0, 0), Qt::UTC));
    QCOMPARE(r.to, QDateTime(day, QTime(23, 50)));
    // 144 is 24 hours × 6 slots on the wall clock, 00:00 through 23:50, counting the skipped first
    // hour.
    QCOMPARE(DataBaseConnector::periodCount(DataBaseConnector::TenMinutes, r.from, r.to), 144);
}

void TestShowRequest::pickedDayWithoutMidnight_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<PanelKind>("kind");
    QTest::addColumn<int>("boxIndex");
    // Each zone is run with both panels. The box index selects day on each: index 2 on the table
    // panel and index 0 on the graph panel.
    for (const QByteArray &zone : {QByteArray("UTC"), TestEnv::zoneWithoutMidnight()}) {
        QTest::addRow("%s, table panel by days", zone.constData()) << zone << TablePanel << 2;
        QTest::addRow("%s, graph panel by days", zone.constData()) << zone << GraphPanel << 0;
    }
}

// A day picked in the calendar stays that day, also where its midnight does not exist, and the
// request starts at its first moment; the next day picked starts at its midnight again.
void TestShowRequest::pickedDayWithoutMidnight()
{
    QFETCH(QByteArray, zone);
    QFETCH(PanelKind, kind);
    QFETCH(int, boxIndex);
    TestEnv::ZoneGuard guard(zone);
    configure(kind);
    box()->setCurrentIndex(boxIndex);
    const QDate day(2017, 10, 1);
    // The start begins on 25 September, so picking 1 October is a real change of day.
    fromEdit()->setDateTime(QDate(2017, 9, 25).startOfDay());
    toEdit()->setDateTime(QDate(2017, 10, 3).startOfDay());

    // Selecting a date in the field's calendar stands in for a pick made by the user.
    fromEdit()->calendarWidget()->setSelectedDate(day);
    QCOMPARE(fromEdit()->date(), day);
    QSignalSpy requests(m_panel.get(), &ControlPanel::showButtonClicked);
    QTest::mouseClick(showButton(), Qt::LeftButton);
    QCOMPARE(requests.count(), 1);
    const Request r = requestAt(requests, 0);
    QCOMPARE(r.period, DataBaseConnector::Day);
    // startOfDay gives the first moment that exists on the day, which is later than 00:00 where
    // midnight is skipped.
    QCOMPARE(r.from, day.startOfDay());
    QCOMPARE(r.from.date(), day);
    QCOMPARE(r.to.date(), QDate(2017, 10, 3));
    // Three days, 1 to 3 October, both ends included.
    QCOMPARE(DataBaseConnector::periodCount(DataBaseConnector::Day, r.from, r.to), 3);
    QCOMPARE(fromEdit()->date(), day);
    QCOMPARE(toEdit()->date(), QDate(2017, 10, 3));

    fromEdit()->calendarWidget()->setSelectedDate(day.addDays(1));
    QCOMPARE(fromEdit()->dateTime(), QDateTime(day.addDays(1), QTime(0, 0), Qt::UTC));
}

void TestShowRequest::enteredDayWithoutMidnight_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<PanelKind>("kind");
    QTest::addColumn<QString>("way");
    // Two zones × two ways × two panels make eight rows.
    for (const QByteArray &zone : {QByteArray("UTC"), TestEnv::zoneWithoutMidnight()}) {
        for (const char *way : {"keys", "wheel"}) {
            QTest::addRow("%s, table panel, %s", zone.constData(), way) << zone << TablePanel << QString(way);
            QTest::addRow("%s, graph panel, %s", zone.constData(), way) << zone << GraphPanel << QString(way);
        }
    }
}

// 1 October 2017 typed or stepped into the start field by keys or by the mouse wheel, where
// that day has no 00:00: the field holds that day and the request starts on it.
void TestShowRequest::enteredDayWithoutMidnight()
{
    QFETCH(QByteArray, zone);
    QFETCH(PanelKind, kind);
    QFETCH(QString, way);
    TestEnv::ZoneGuard guard(zone);
    configure(kind);
    const QDate day(2017, 10, 1);
    DateEdit *edit = fromEdit();
    toEdit()->setDateTime(QDate(2017, 10, 3).startOfDay());
    edit->setFocus();
    if (way == QLatin1String("keys")) {
        // The month stepped to October with the arrow key, then the day typed.
        edit->setDateTime(QDate(2017, 9, 25).startOfDay());
        edit->setSelectedSection(QDateTimeEdit::MonthSection);
        QTest::keyClick(edit, Qt::Key_Up);
        edit->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(edit, QStringLiteral("01"));
    } else {
        // One notch of the wheel over the month, from 1 September.
        edit->setDateTime(QDate(2017, 9, 1).startOfDay());
        edit->setSelectedSection(QDateTimeEdit::MonthSection);
        const QPoint pos(edit->width() / 2, edit->height() / 2);
        QWheelEvent wheel(pos, edit->mapToGlobal(pos), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(edit, &wheel);
    }
    // Both panels show the start field in the day format here, so the text must read 1 October
    // 2017 and not a neighbouring day.
    QCOMPARE(edit->text(), edit->locale().toString(day, QStringLiteral("dd MMMM yyyy")));
    QCOMPARE(edit->date(), day);

    QSignalSpy requests(m_panel.get(), &ControlPanel::showButtonClicked);
    // Return in the field sends the request without the show button.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(requests.count(), 1);
    const Request r = requestAt(requests, 0);
    QCOMPARE(r.period, DataBaseConnector::Day);
    QCOMPARE(r.from.date(), day);
    // The start must exist even though 00:00 does not, and the panel's own start must equal what
    // it sent.
    QVERIFY(r.from.isValid());
    QCOMPARE(r.to.date(), QDate(2017, 10, 3));
    QCOMPARE(DataBaseConnector::periodCount(DataBaseConnector::Day, r.from, r.to), 3);
    QCOMPARE(edit->date(), day);
    QCOMPARE(m_panel->dateFrom(), r.from);
}

QTEST_MAIN(TestShowRequest)
#include "tst_showrequest.moc"

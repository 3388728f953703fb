/*
 * Tests the ControlPanel widget by driving its public slots, its hide operations and its child
 * widgets, which are found by object name. It checks dates, labels, emitted signals and the check
 * marks in the tool box's tables. Before each test, init builds a fresh HierarchyTestDb and a
 * ControlPanel, and cleanup destroys them. The helpers in the anonymous namespace read table
 * marks, build expected rows, and send wheel and key events. The locale-bound tests return early,
 * counting as passed, when the process does not run under that locale. Some tests also save
 * screenshots under the binary directory.
 */
#include <QtTest>

#include <QComboBox>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTranslator>
#include <QVBoxLayout>
#include <functional>

#include "checkboxdelegate.h"
#include "controlpanel.h"
#include "dateedit.h"
#include "hierarchytestdb.h"
#include "objecttablemodel.h"
#include "resourceinit.h"
#include "testenv.h"
#include "toolbox.h"

namespace {

// Collects one triple per object, in model order, holding its in, out and average marks. This lets
// a test compare whole columns of a table in one comparison.
QList<QList<int>> checks(const ObjectTable *table)
{
    QList<QList<int>> out;
    for (const EntityInfo &e : table->model()->objects())
        out << QList<int>{e.inCheck(), e.outCheck(), e.averageCheck()};
    return out;
}

// Builds the expected result for a table whose rows all carry the same marks. A count of zero
// gives an empty list.
QList<QList<int>> rowsOf(int count, const QList<int> &row)
{
    QList<QList<int>> out;
    for (int i = 0; i < count; ++i)
        out << row;
    return out;
}

// Turns the wheel of the mouse over a widget by one notch, up or down.
void turnWheel(QWidget *widget, int notches)
{
    // The wheel's vertical angle delta is 120 times the notches, so 1 gives one notch up and -1
    // one notch down. The pixel delta is left empty, so the receiver goes by the angle alone.
    const QPoint at = widget->rect().center();
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

// Types text into a widget key by key, also letters beyond ASCII.
void typeText(QWidget *widget, const QString &text)
{
    // Each key carries only its text and Key_unknown, so the widget inserts the character from the
    // text. This way letters with no key code, such as Cyrillic ones, can be typed too.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Returns the combo box's item texts in order, including empty ones, for direct comparison with
// the expected labels.
QStringList boxTexts(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

// Each slot runs between init and cleanup, so it works on a newly built panel unless it builds its
// own local one.
class TestControlPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void freshPanel();
    void rangeOfNoDaysStartsTomorrowUntilTheFirstRequest();
    void setDateFormats_data();
    void setDateFormats();
    void selectDateFormatKeepsAnOfferedSelectionOnly();
    void graphTypeButtonFlips();
    void hideOperations_data();
    void hideOperations();
    void togglesSetWholeColumns();
    void togglesInSingleColumnMode();
    void allToggle();
    void enterInADateFieldIssuesARequestOnly_data();
    void enterInADateFieldIssuesARequestOnly();
    void englishTexts();
    void dateFieldsNameTheMonth_data();
    void dateFieldsNameTheMonth();
    void monthFieldIsEditedAsBefore_data();
    void monthFieldIsEditedAsBefore();
    void screenshotWithTheSensorPage();

private:
    // Searches the whole tree below m_panel for an object with that name and returns null if there
    // is none. It must only be called while m_panel is set.
    template<typename T>
    T *child(const char *name) const
    {
        return m_panel->findChild<T *>(QLatin1String(name));
    }
    QPushButton *button(const char *name) const { return child<QPushButton>(name); }

    // Created before the panel in init and destroyed after it in cleanup.
    std::unique_ptr<HierarchyTestDb> m_db;
    std::unique_ptr<ControlPanel> m_panel;
};

void TestControlPanel::initTestCase()
{
    // Registering CheckBoxType lets QSignalSpy store arguments of that type, which the tests read
    // back with value<ObjectTable::CheckBoxType>().
    initVistrellaResources();
    qRegisterMetaType<ObjectTable::CheckBoxType>("ObjectTable::CheckBoxType");
}

void TestControlPanel::init()
{
    m_db.reset(new HierarchyTestDb);
    QVERIFY(m_db->isValid());
    // Set before the panel is built so that the panel's starting range follows it, as freshPanel
    // and the zero-day test rely on.
    Settings::instance()->setDisplayDataFor(7);
    m_panel.reset(new ControlPanel);
    // The width is fixed at PanelWidth, which freshPanel checks as width, minimum and maximum.
    m_panel->resize(ControlPanel::PanelWidth, 700);
}

void TestControlPanel::cleanup()
{
    // The panel is reset before the database, in reverse order of creation.
    m_panel.reset();
    m_db.reset();
}

void TestControlPanel::freshPanel()
{
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));

    // With seven days and today being the 10th, dateFrom is the 4th and dateTo the 10th, both at
    // midnight, so both ends count toward the seven days.
    const QDate today = QDate::currentDate();
    const int days = Settings::instance()->displayDataFor();
    QCOMPARE(m_panel->dateTo(), QDateTime(today, QTime(0, 0)));
    QCOMPARE(m_panel->dateFrom(), QDateTime(today.addDays(1 - days), QTime(0, 0)));
    // No formats have been offered yet, so the combo box is empty and no format is chosen.
    QCOMPARE(m_panel->dateFormat(), DataBaseConnector::NoFormat);

    for (const char *name : {"dateFromEdit", "dateToEdit"}) {
        DateEdit *edit = child<DateEdit>(name);
        QVERIFY(edit);
        QVERIFY(edit->calendarPopup());
        QCOMPARE(edit->displayFormat(), QStringLiteral("dd MMMM yyyy"));
    }
    QCOMPARE(child<QComboBox>("dateFormatBox")->count(), 0);

    // Only the show button is visible at the start, and every optional button stays hidden until
    // its hide operation is called with false.
    QVERIFY(button("showButton")->isVisible());
    QCOMPARE(button("showButton")->text(), QStringLiteral("Показать"));
    for (const char *name : {"graphTypeButton", "inButton", "outButton", "averageButton",
                             "allButton", "displayOptionsButton", "exportButton"})
        QVERIFY2(button(name)->isHidden(), name);
    QCOMPARE(button("graphTypeButton")->text(), QStringLiteral("Линеаризация"));
    // The button's start text matches the interpolated style, which is what a click switches away
    // from.
    QCOMPARE(m_panel->graphType(), Settings::InterpolatedGraph);
    QVERIFY(m_panel->isInChecked());
    QVERIFY(!m_panel->isOutChecked() && !m_panel->isAverageChecked() && !m_panel->isAllChecked());

    // The two date fields start at the same place.
    QCOMPARE(child<DateEdit>("dateFromEdit")->mapTo(m_panel.get(), QPoint()).x(),
             child<DateEdit>("dateToEdit")->mapTo(m_panel.get(), QPoint()).x());

    QCOMPARE(m_panel->width(), ControlPanel::PanelWidth);
    QCOMPARE(m_panel->minimumWidth(), ControlPanel::PanelWidth);
    QCOMPARE(m_panel->maximumWidth(), ControlPanel::PanelWidth);
    QCOMPARE(m_panel->toolBox()->parentWidget() != nullptr, true);
    QVERIFY(m_panel->isAncestorOf(m_panel->toolBox()));
}

// The same formula, today + 1 - days, with days set to 0 gives tomorrow. The start then lies after
// the end, until the first request moves it to today.
void TestControlPanel::rangeOfNoDaysStartsTomorrowUntilTheFirstRequest()
{
    Settings::instance()->setDisplayDataFor(0);
    // A local panel, because the one from init was built while seven days were set.
    ControlPanel panel;
    const QDate today = QDate::currentDate();
    QCOMPARE(panel.dateFrom().date(), today.addDays(1));
    QCOMPARE(panel.dateTo().date(), today);

    QSignalSpy requests(&panel, &ControlPanel::showButtonClicked);
    panel.slotPrepareDataQuery();
    QCOMPARE(requests.count(), 1);
    // The signal's fourth argument carries the range's start.
    QCOMPARE(requests.at(0).at(3).toDateTime().date(), today);
    QCOMPARE(panel.dateFrom().date(), today);
}

void TestControlPanel::setDateFormats_data()
{
    // Each row gives the offered values, the current value, the expected labels in order and the
    // expected index: the position of the current value among the offered ones, or -1 if it isn't
    // offered.
    QTest::addColumn<QList<int>>("formats");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("currentIndex");

    QTest::newRow("graphs") << QList<int>{3, 6, 7} << 3
                            << QStringList{QStringLiteral("День"), QStringLiteral("Месяц"), QStringLiteral("Год")}
                            << 0;
    QTest::newRow("tables") << QList<int>{1, 2, 3, 6, 7} << 3
                            << QStringList{QStringLiteral("День:10 мин"), QStringLiteral("День:час"),
                                           QStringLiteral("День"), QStringLiteral("Месяц"),
                                           QStringLiteral("Год")}
                            << 2;
    QTest::newRow("density") << QList<int>{3, 4, 5, 7} << 4
                             << QStringList{QStringLiteral("День"), QStringLiteral("Дни"),
                                            QStringLiteral("Неделя"), QStringLiteral("Год")}
                             << 1;
    QTest::newRow("current not offered") << QList<int>{3, 6, 7} << 1
                                         << QStringList{QStringLiteral("День"), QStringLiteral("Месяц"), QStringLiteral("Год")}
                                         << -1;
    // An offered value with no label still gets an item, with an empty text.
    QTest::newRow("value without label") << QList<int>{3, 9} << 3
                                         << QStringList{QStringLiteral("День"), QString()} << 0;
}

void TestControlPanel::setDateFormats()
{
    QFETCH(QList<int>, formats);
    QFETCH(int, current);
    QFETCH(QStringList, texts);
    QFETCH(int, currentIndex);

    m_panel->setDateFormats(formats, current);
    QComboBox *box = child<QComboBox>("dateFormatBox");
    QCOMPARE(boxTexts(box), texts);
    QCOMPARE(box->currentIndex(), currentIndex);
    // Filling the box leaves the panel's own format unset, whatever index the box shows.
    QCOMPARE(m_panel->dateFormat(), DataBaseConnector::NoFormat);
}

void TestControlPanel::selectDateFormatKeepsAnOfferedSelectionOnly()
{
    m_panel->setDateFormats({3, 6, 7}, 6);
    QComboBox *box = child<QComboBox>("dateFormatBox");
    // The spy shows that choosing by program never emits activated, so nothing reacts as if the
    // user had picked.
    QSignalSpy activated(box, QOverload<int>::of(&QComboBox::activated));

    m_panel->selectDateFormat(DataBaseConnector::TenMinutes);
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(m_panel->dateFormat(), DataBaseConnector::TenMinutes);

    m_panel->selectDateFormat(DataBaseConnector::Year);
    QCOMPARE(box->currentIndex(), 2);
    QCOMPARE(m_panel->dateFormat(), DataBaseConnector::Year);
    QCOMPARE(activated.count(), 0);
}

void TestControlPanel::graphTypeButtonFlips()
{
    // The button starts hidden and must be shown for clicks to reach it.
    m_panel->hideGraphTypeButton(false);
    QList<Settings::GraphType> changed;
    connect(m_panel.get(), &ControlPanel::chageTypeGraph, this,
            [&changed](Settings::GraphType type) { changed << type; });

    // Each click emits chageTypeGraph with the new style and flips the text, so two clicks return
    // to the start state.
    button("graphTypeButton")->click();
    QCOMPARE(button("graphTypeButton")->text(), QStringLiteral("Интерполяция"));
    button("graphTypeButton")->click();
    QCOMPARE(button("graphTypeButton")->text(), QStringLiteral("Линеаризация"));
    QCOMPARE(changed, (QList<Settings::GraphType>{Settings::LinearGraph, Settings::InterpolatedGraph}));

    // The stored style decides the text: it names the style a click switches to.
    m_panel->setGraphTypeText(Settings::LinearGraph);
    QCOMPARE(button("graphTypeButton")->text(), QStringLiteral("Интерполяция"));
    // After setGraphTypeText(LinearGraph), a click emits InterpolatedGraph, so the click goes by
    // the style stored there and not by the earlier clicks.
    button("graphTypeButton")->click();
    QCOMPARE(changed.size(), 3);
    QCOMPARE(changed.last(), Settings::InterpolatedGraph);
}

void TestControlPanel::hideOperations_data()
{
    // Each row names a hide operation and the buttons it shows when called with false.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("widgets");

    QTest::newRow("graph type") << "hideGraphTypeButton" << QStringList{"graphTypeButton"};
    QTest::newRow("toggles") << "hideStatisticButtons"
                             << QStringList{"inButton", "outButton", "averageButton", "allButton"};
    QTest::newRow("all") << "hideAllButton" << QStringList{"allButton"};
    QTest::newRow("display options") << "hideDisplayOptionsButton" << QStringList{"displayOptionsButton"};
    QTest::newRow("export") << "hideExportButton" << QStringList{"exportButton"};
}

void TestControlPanel::hideOperations()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, widgets);

    // Maps the data rows' operation names to calls, so every name used in a row needs an entry
    // here.
    QHash<QString, std::function<void(bool)>> operations = {
        {"hideGraphTypeButton", [this](bool h) { m_panel->hideGraphTypeButton(h); }},
        {"hideStatisticButtons", [this](bool h) { m_panel->hideStatisticButtons(h); }},
        {"hideAllButton", [this](bool h) { m_panel->hideAllButton(h); }},
        {"hideDisplayOptionsButton", [this](bool h) { m_panel->hideDisplayOptionsButton(h); }},
        {"hideExportButton", [this](bool h) { m_panel->hideExportButton(h); }},
    };
    const QStringList all = {"graphTypeButton", "inButton", "outButton", "averageButton",
                             "allButton", "displayOptionsButton", "exportButton"};

    // Showing with false reveals exactly the listed buttons and leaves all the others hidden from
    // construction. Hiding with true then hides every one of them.
    operations.value(operation)(false);
    for (const QString &name : all)
        QCOMPARE(button(qPrintable(name))->isHidden(), !widgets.contains(name));
    operations.value(operation)(true);
    for (const QString &name : all)
        QVERIFY(button(qPrintable(name))->isHidden());

    // The statistic columns live in the tool box's tables.
    m_panel->hideStatisticColumns(true);
    // Checked on the device table's out column only.
    QVERIFY(m_panel->toolBox()->tableByEntityType(DataBaseConnector::Device)
                ->isColumnHidden(ObjectTableModel::OutColumn));
    m_panel->hideStatisticColumns(false);
    QVERIFY(!m_panel->toolBox()->tableByEntityType(DataBaseConnector::Device)
                 ->isColumnHidden(ObjectTableModel::OutColumn));
}

void TestControlPanel::togglesSetWholeColumns()
{
    m_panel->hideStatisticButtons(false);
    // Empty path parts leave the tool box on its top table, the companies, which hold three rows
    // in the test database.
    m_panel->toolBox()->selectPath({}, {}, {}, {}, {}, {});
    ObjectTable *companies = m_panel->toolBox()->currentTable();
    QSignalSpy statistic(m_panel.get(), &ControlPanel::statisticSButtonClick);
    QSignalSpy clicked(m_panel.get(), &ControlPanel::clickedCheckBox);

    // In the default multi-column mode, each toggle sets its mark in every row. Clicking in twice
    // clears and then restores the in column.
    button("inButton")->click();
    QVERIFY(!m_panel->isInChecked());
    QCOMPARE(checks(companies), rowsOf(3, {0, 0, 0}));
    button("inButton")->click();
    QVERIFY(m_panel->isInChecked());
    QCOMPARE(checks(companies), rowsOf(3, {1, 0, 0}));

    button("averageButton")->click();
    QVERIFY(m_panel->isAverageChecked());
    QCOMPARE(checks(companies), rowsOf(3, {1, 0, 1}));
    // The tool box's type ends at 3 after the average toggle. In single-column mode, out gives 2
    // and in gives 1.
    QCOMPARE(m_panel->toolBox()->checkBoxType(), 3);

    // Multi-column clicks never emit statisticSButtonClick, only clickedCheckBox.
    QCOMPARE(statistic.count(), 0);
    // Every change reaches the view with the panel's level.
    QCOMPARE(clicked.count(), 3);
    QCOMPARE(clicked.last().at(0).value<DataBaseConnector::EntityType>(), DataBaseConnector::Organization);
    QCOMPARE(clicked.last().at(1).value<QList<EntityInfo>>().size(), 3);
    // The signal's second argument holds all three company rows, and its sixth is true here.
    QCOMPARE(clicked.last().at(5).toBool(), true);
}

void TestControlPanel::togglesInSingleColumnMode()
{
    m_panel->hideStatisticButtons(false);
    // Single-column mode is set before the path is chosen, so the company table is built in that
    // mode.
    m_panel->toolBox()->setSingleCheckBoxType(true);
    m_panel->toolBox()->selectPath({}, {}, {}, {}, {}, {});
    ObjectTable *companies = m_panel->toolBox()->currentTable();
    const QList<QList<int>> initial = checks(companies);
    QSignalSpy statistic(m_panel.get(), &ControlPanel::statisticSButtonClick);

    // The first click on another type only moves the column.
    button("outButton")->click();
    QVERIFY(!m_panel->isOutChecked());
    QCOMPARE(m_panel->toolBox()->checkBoxType(), 2);
    QCOMPARE(checks(companies), initial);
    QCOMPARE(statistic.count(), 1);
    QCOMPARE(statistic.at(0).at(0).value<ObjectTable::CheckBoxType>(), ObjectTable::OutCheckBox);

    // The next one flips the toggle and the marks, and tells nobody.
    button("outButton")->click();
    QVERIFY(m_panel->isOutChecked());
    // Only the out column changes, to 1 in every row. The in marks keep their earlier values.
    QCOMPARE(checks(companies), (QList<QList<int>>{{1, 1, 0}, {0, 1, 0}, {0, 1, 0}}));
    QCOMPARE(statistic.count(), 1);

    // Back to "in": its state (true) is kept and its column enabled alone.
    button("inButton")->click();
    QVERIFY(m_panel->isInChecked());
    QCOMPARE(m_panel->toolBox()->checkBoxType(), 1);
    QCOMPARE(statistic.count(), 2);
    QCOMPARE(statistic.last().at(0).value<ObjectTable::CheckBoxType>(), ObjectTable::InCheckBox);
    QVERIFY(companies->checkBoxDelegate(ObjectTableModel::InColumn)->isEnabled());
    QVERIFY(!companies->checkBoxDelegate(ObjectTableModel::OutColumn)->isEnabled());
}

void TestControlPanel::allToggle()
{
    m_panel->hideStatisticButtons(false);
    m_panel->toolBox()->selectPath({}, {}, {}, {}, {}, {});
    ObjectTable *companies = m_panel->toolBox()->currentTable();
    QSignalSpy statistic(m_panel.get(), &ControlPanel::statisticSButtonClick);

    // All sets all three toggles and every mark, emits statisticSButtonClick once with
    // AllCheckBoxes, and returns the tool box to type 1. A second click clears them all and emits
    // again.
    button("allButton")->click();
    QVERIFY(m_panel->isAllChecked() && m_panel->isInChecked() && m_panel->isOutChecked()
            && m_panel->isAverageChecked());
    QCOMPARE(checks(companies), rowsOf(3, {1, 1, 1}));
    QCOMPARE(m_panel->toolBox()->checkBoxType(), 1);
    QCOMPARE(statistic.count(), 1);
    QCOMPARE(statistic.at(0).at(0).value<ObjectTable::CheckBoxType>(), ObjectTable::AllCheckBoxes);

    button("allButton")->click();
    QVERIFY(!m_panel->isAllChecked() && !m_panel->isInChecked() && !m_panel->isOutChecked()
            && !m_panel->isAverageChecked());
    QCOMPARE(checks(companies), rowsOf(3, {0, 0, 0}));
    QCOMPARE(statistic.count(), 2);
}

void TestControlPanel::enterInADateFieldIssuesARequestOnly_data()
{
    // Covers both date fields, with both the main Return key and the keypad Enter key.
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::newRow("return in start") << "dateFromEdit" << int(Qt::Key_Return);
    QTest::newRow("enter in start") << "dateFromEdit" << int(Qt::Key_Enter);
    QTest::newRow("return in end") << "dateToEdit" << int(Qt::Key_Return);
    QTest::newRow("enter in end") << "dateToEdit" << int(Qt::Key_Enter);
}

void TestControlPanel::enterInADateFieldIssuesARequestOnly()
{
    QFETCH(QString, field);
    QFETCH(int, key);

    // In a dialog, Return would otherwise press its default button.
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    // The dialog's layout becomes the panel's owner, so the stack-held dialog destroys it when the
    // test ends. Releasing it leaves m_panel null, so cleanup's reset then has nothing to delete.
    ControlPanel *panel = m_panel.release();
    layout->addWidget(panel);
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    layout->addWidget(ok);
    QSignalSpy okClicked(ok, &QPushButton::clicked);
    QSignalSpy requests(panel, &ControlPanel::showButtonClicked);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    DateEdit *edit = panel->findChild<DateEdit *>(field);
    const QDateTime before = edit->dateTime();
    edit->setFocus();
    // The keypad's Enter arrives with KeypadModifier, as it would from a real keyboard.
    QTest::keyClick(edit, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

    QCOMPARE(requests.count(), 1);
    QCOMPARE(okClicked.count(), 0);
    QVERIFY(dialog.isVisible());
    // A result of 0 means the dialog was not accepted. Together with the unchanged date, this
    // shows that the key only issued the request.
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(edit->dateTime(), before);

    // Other keys keep their usual meaning.
    QTest::keyClick(edit, Qt::Key_Up);
    // Up still steps the date and issues no request.
    QVERIFY(edit->dateTime() != before);
    QCOMPARE(requests.count(), 1);
}

void TestControlPanel::englishTexts()
{
    QTranslator translator;
    // The translator is installed before the local panel is built so that its texts come from it.
    // It is removed at the end so that later tests see the Russian texts again.
    QVERIFY(translator.load(QStringLiteral(":/qt_en.qm")));
    QCoreApplication::installTranslator(&translator);
    ControlPanel panel;
    panel.setDateFormats({1, 2, 3, 4, 5, 6, 7}, 3);
    panel.hideStatisticButtons(false);
    panel.hideGraphTypeButton(false);
    panel.hideDisplayOptionsButton(false);
    panel.hideExportButton(false);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    // All seven values offered, one to seven, give these labels in this order.
    QCOMPARE(boxTexts(panel.findChild<QComboBox *>()),
             (QStringList{"Day: 10 minutes", "Day:hour", "Day", "Days", "Week", "Month", "Year"}));
    QCOMPARE(panel.findChild<QPushButton *>("showButton")->text(), QStringLiteral("Show"));
    QCOMPARE(panel.findChild<QPushButton *>("allButton")->text(), QStringLiteral("All"));
    QCOMPARE(panel.findChild<QPushButton *>("graphTypeButton")->text(), QStringLiteral("Linearization"));
    QCOMPARE(panel.toolBox()->itemText(0), QStringLiteral("Company"));
    QCOMPARE(panel.width(), ControlPanel::PanelWidth);

    // The year format's word is shown as text, none of its letters taken for a section.
    panel.slotDataQuery(DataBaseConnector::Year, QDateTime(QDate(2023, 12, 1), QTime(0, 0)),
                        QDateTime(QDate(2023, 12, 3), QTime(0, 0)));
    QCOMPARE(panel.findChild<DateEdit *>("dateFromEdit")->text(), QStringLiteral("2023 year"));
    // The field shows only the year, while the panel's start still keeps the full date that was
    // passed in.
    QCOMPARE(panel.dateFrom(), QDateTime(QDate(2023, 12, 1), QTime(0, 0)));
    QCoreApplication::removeTranslator(&translator);
}

void TestControlPanel::dateFieldsNameTheMonth_data()
{
    // The locale, the period, the range's first and last dates, the expected field texts, and a
    // screenshot file name, or empty for none.
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<int>("period");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("screenshot");

    const QByteArray russian("ru_RU.UTF-8");
    // The C locale gives the English month names.
    const QByteArray english("C.UTF-8");
    const QDate may(2026, 5, 1);
    const QDate december(2026, 12, 1);
    const int month = DataBaseConnector::Month;
    const int week = DataBaseConnector::Week;
    const int day = DataBaseConnector::Day;
    QTest::newRow("Russian, month") << russian << month << may << december << "май 2026" << "декабрь 2026"
                                    << "controlpanel_month_ru.png";
    QTest::newRow("Russian, week") << russian << week << may << december << "май 2026" << "декабрь 2026" << QString();
    // Names that are shorter than the locale's own form.
    QTest::newRow("Russian, March to August") << russian << month << QDate(2026, 3, 1) << QDate(2026, 8, 1)
                                              << "март 2026" << "август 2026" << QString();
    QTest::newRow("Russian, day") << russian << day << may << december << "01 мая 2026" << "01 декабря 2026"
                                  << "controlpanel_day_ru.png";
    // 1 October 2017 has no 00:00 in a zone whose clocks jump at midnight.
    const QDate noMidnight(2017, 10, 1);
    QTest::newRow("Russian, month from a day without midnight") << russian << month << noMidnight << december
                                                                << "октябрь 2017" << "декабрь 2026" << QString();
    QTest::newRow("Russian, day without midnight") << russian << day << noMidnight << noMidnight
                                                   << "01 октября 2017" << "01 октября 2017" << QString();
    QTest::newRow("English, month") << english << month << may << december << "May 2026" << "December 2026"
                                    << "controlpanel_month_en.png";
    QTest::newRow("English, week") << english << week << may << december << "May 2026" << "December 2026" << QString();
    QTest::newRow("English, day") << english << day << may << december << "01 May 2026" << "01 December 2026"
                                  << QString();
}

void TestControlPanel::dateFieldsNameTheMonth()
{
    QFETCH(QByteArray, locale);
    QFETCH(int, period);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, screenshot);
    // Returns, counting as passed, when the process does not run under this row's locale.
    if (!TestEnv::runsUnderLocale(locale))
        return;
    // The scope's value is picked by whether the locale name starts with "ru", and it stays
    // installed until the test returns.
    const TestEnv::LanguageScope installed(locale.startsWith("ru") ? 1 : 0);

    ControlPanel panel;
    panel.setDateFormats({3, 5, 6, 7}, 3);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The period column holds a DateFormat stored as an int, cast back here.
    panel.slotDataQuery(DataBaseConnector::DateFormat(period), first.startOfDay(), last.startOfDay());
    DateEdit *fromEdit = panel.findChild<DateEdit *>(QStringLiteral("dateFromEdit"));
    DateEdit *toEdit = panel.findChild<DateEdit *>(QStringLiteral("dateToEdit"));
    QCOMPARE(fromEdit->text(), from);
    QCOMPARE(toEdit->text(), to);
    // The shown texts read back as the dates they name, from their first moment.
    QCOMPARE(panel.dateFrom(), first.startOfDay());
    // A range whose start moved past a skipped midnight (to 01:00) ends at that time of day too.
    QCOMPARE(panel.dateTo(), QDateTime(last, qMax(first.startOfDay().time(), last.startOfDay().time())));
    fromEdit->setFocus();
    // Tab leaves the field, which commits its text. The date and the text must survive that round
    // trip unchanged.
    QTest::keyClick(fromEdit, Qt::Key_Tab);
    QCOMPARE(fromEdit->date(), first);
    QCOMPARE(fromEdit->text(), from);

    // Only rows that name a file save an image.
    if (!screenshot.isEmpty()) {
        const QString dir = TestEnv::binaryDir() + QStringLiteral("/screenshots");
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(panel.grab().save(dir + QLatin1Char('/') + screenshot));
    }
}

void TestControlPanel::monthFieldIsEditedAsBefore_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("typed");
    // The name typed into the month section, and the field's text expected after each of the nine
    // steps.
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("Russian") << QByteArray("ru_RU.UTF-8") << "август"
                             << QStringList{"июнь 2026", "июнь 2027", "май 2027", "май 2028", "март 2024",
                                            "март 2023", "февраль 2023", "август 2023", "июль 2023"};
    QTest::newRow("English") << QByteArray("C.UTF-8") << "August"
                             << QStringList{"June 2026", "June 2027", "May 2027", "May 2028", "March 2024",
                                            "March 2023", "February 2023", "August 2023", "July 2023"};
}

void TestControlPanel::monthFieldIsEditedAsBefore()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, typed);
    QFETCH(QStringList, texts);
    if (!TestEnv::runsUnderLocale(locale))
        return;

    m_panel->setDateFormats({3, 6, 7}, 6);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    // The field starts at May 2026, so the first Up on the month section gives June 2026.
    m_panel->slotDataQuery(DataBaseConnector::Month, QDateTime(QDate(2026, 5, 1), QTime(0, 0)),
                           QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    DateEdit *edit = child<DateEdit>("dateFromEdit");
    QLineEdit *line = edit->findChild<QLineEdit *>();
    edit->setFocus();

    // Each step, the date it leaves and the section it leaves selected.
    const QList<QDate> dates{{2026, 6, 1}, {2027, 6, 1}, {2027, 5, 1}, {2028, 5, 1}, {2024, 3, 15},
                             {2023, 3, 15}, {2023, 2, 15}, {2023, 8, 15}, {2023, 7, 15}};
    const QList<std::function<void()>> steps{
        [&] { edit->setSelectedSection(QDateTimeEdit::MonthSection); QTest::keyClick(edit, Qt::Key_Up); },
        [&] { edit->setSelectedSection(QDateTimeEdit::YearSection); QTest::keyClick(edit, Qt::Key_Up); },
        [&] { edit->setSelectedSection(QDateTimeEdit::MonthSection); turnWheel(edit, -1); },
        [&] { edit->setSelectedSection(QDateTimeEdit::YearSection); turnWheel(edit, 1); },
        [&] {
            // A day picked in the calendar and taken with Return.
            QCalendarWidget *calendar = edit->calendarWidget();
            calendar->setSelectedDate(QDate(2024, 3, 15));
            QTest::keyClick(calendar->findChild<QTableView *>(), Qt::Key_Return);
        },
        [&] { edit->setSelectedSection(QDateTimeEdit::YearSection); QTest::keyClick(edit, Qt::Key_Down); },
        [&] { edit->setSelectedSection(QDateTimeEdit::MonthSection); QTest::keyClick(edit, Qt::Key_Down); },
        [&] {
            edit->setSelectedSection(QDateTimeEdit::MonthSection);
            typeText(edit, typed);
            // Tab commits the typed name and moves to the year section. This is why the last step
            // goes back with Shift+Tab before stepping the month.
            QTest::keyClick(edit, Qt::Key_Tab);
        },
        [&] { QTest::keyClick(edit, Qt::Key_Tab, Qt::ShiftModifier); QTest::keyClick(edit, Qt::Key_Down); },
    };
    // The section expected to be selected after each step. An empty entry means the selection
    // isn't checked after that step.
    const QStringList selected{"month", "year", "month", "year", "", "year", "month", "", "month"};
    for (int i = 0; i < steps.size(); ++i) {
        steps.at(i)();
        QCOMPARE(edit->date(), dates.at(i));
        QCOMPARE(edit->text(), texts.at(i));
        // The keys go on working on whole sections, also after a name of another length.
        const QString section = selected.at(i);
        if (section == QLatin1String("month"))
            QCOMPARE(line->selectedText(), texts.at(i).section(QLatin1Char(' '), 0, 0));
        else if (section == QLatin1String("year"))
            QCOMPARE(line->selectedText(), texts.at(i).section(QLatin1Char(' '), 1, 1));
    }
    // The day picked in the calendar, the 15th, is kept through all later steps, even though the
    // field shows only the month and year.
    QCOMPARE(m_panel->dateFrom(), QDateTime(QDate(2023, 7, 15), QTime(0, 0)));
}

void TestControlPanel::screenshotWithTheSensorPage()
{
    // The program's own font.
    const QFont oldFont = QApplication::font();
    // The font is set before the panel is rebuilt so the new panel lays out with it. It is
    // restored after the image is saved.
    QApplication::setFont(QFont(QStringLiteral("Verdana"), 8));
    // Replaces the panel from init so that it picks up the new font.
    m_panel.reset(new ControlPanel);
    m_panel->resize(ControlPanel::PanelWidth, 700);

    // Configured as the line graph's panel.
    m_panel->setDateFormats({3, 6, 7}, 3);
    m_panel->setShowTimeInDateFormat(true);
    m_panel->setAutoDayRange(false);
    m_panel->hideStatisticButtons(false);
    m_panel->hideGraphTypeButton(false);
    m_panel->toolBox()->createContextMenus(true, true);
    const QStringList path = HierarchyTestDb::fullPath();
    // The full path selects the deepest page of the tool box, which the check below expects at
    // index 6.
    m_panel->toolBox()->selectPath(path.at(0), path.at(1), path.at(2), path.at(3), path.at(4),
                                   path.at(5));
    m_panel->slotDataQuery(DataBaseConnector::TenMinutes,
                           QDateTime(QDate(2023, 12, 13), QTime(10, 0)),
                           QDateTime(QDate(2023, 12, 13), QTime(12, 0)));
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    QCOMPARE(m_panel->toolBox()->currentIndex(), 6);

    const QImage image = m_panel->grab().toImage();
    // grab renders at the device pixel ratio, so the image's width is the panel's fixed width
    // times that ratio, truncated to an integer.
    QCOMPARE(image.width(), ControlPanel::PanelWidth * int(image.devicePixelRatio()));
    const QString dir = TestEnv::binaryDir() + QStringLiteral("/screenshots");
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(image.save(dir + QStringLiteral("/controlpanel_sensors.png")));
    QApplication::setFont(oldFont);
}

QTEST_MAIN(TestControlPanel)
#include "tst_controlpanel.moc"

/*
 * Tests ToolBox, a stack of seven ObjectTable pages from companies (level 0) to sensors (level 6)
 * fed from HierarchyTestDb. The tests cover page headers, walking down by double-clicking names
 * and back up by making a higher page current, replaying a path with selectPath, the auto-show
 * timer started by navigation, the check-box column modes, the blink signal, and settings that
 * must reach all seven tables. Each test gets a fresh database and a shown 290×600 ToolBox from
 * init. The helpers read names, check triples and headers straight from the models and the
 * toolbox.
 */
#include <QtTest>

#include <QHeaderView>

#include "checkboxdelegate.h"
#include "hierarchytestdb.h"
#include "objecttable.h"
#include "objecttablemodel.h"
#include "toolbox.h"

namespace {

// Returns the names in the model's row order, which the database decides.
QStringList names(const ObjectTable *table)
{
    QStringList out;
    for (const EntityInfo &e : table->model()->objects())
        out << e.name();
    return out;
}

// The database decides the order of the rows.
QStringList sortedNames(const ObjectTable *table)
{
    QStringList out = names(table);
    out.sort();
    return out;
}

// Check states of every row as "in out average" triples.
QList<QList<int>> checks(const ObjectTable *table)
{
    QList<QList<int>> out;
    for (const EntityInfo &e : table->model()->objects())
        out << QList<int>{e.inCheck(), e.outCheck(), e.averageCheck()};
    return out;
}

// Collects the header text of every page, from the company page down.
QStringList itemTexts(const QToolBox &box)
{
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << box.itemText(i);
    return out;
}

// Returns the six names selected from company to subobject; levels not opened give empty strings.
QStringList selectedNames(const ToolBox &box)
{
    return {box.currentCompanyName(), box.currentCountryName(), box.currentRegionName(),
            box.currentCityName(), box.currentObjectName(), box.currentSubobjectName()};
}

// Builds count copies of value, for expected lists such as seven equal delegate rows.
template<typename T>
QList<T> repeated(int count, const T &value)
{
    QList<T> out;
    for (int i = 0; i < count; ++i)
        out << value;
    return out;
}

QStringList empties(int count)
{
    return repeated(count, QString());
}

// Maps a level number to its entity type; tableByEntityType returns null outside 0 to 6.
ObjectTable *table(const ToolBox &box, int level)
{
    return box.tableByEntityType(DataBaseConnector::EntityType(level));
}

// Opens the level below as the user does: a click on the row's name, then a double-click.
void doubleClickName(ObjectTable *table, int row)
{
    // The single click first makes the row current. A failed QVERIFY here returns only from this
    // helper, so the calling test continues.
    const QRect rect =
        table->visualRect(table->model()->index(row, ObjectTableModel::NameColumn));
    QVERIFY(rect.isValid());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

} // namespace

class TestToolBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newToolBoxShowsOnlyTheEmptyCompanyPage();
    void walkingDownAndBackUp();
    void doubleClickOutsideTheNameOpensNothing();
    void openingAPageWithoutChildren();
    void automaticShowComesOnceAfterTheLastStep();
    void selectPath_data();
    void selectPath();
    void selectPathWithEmptyNamesResetsToTheCompanyPage();
    void initialCheckStates_data();
    void initialCheckStates();
    void singleColumnMode();
    void changeAllCheckBoxOutsideSingleColumnMode();
    void blinkOnlyForNameAndAddressCells();
    void tableSettingsReachEveryTable();

private:
    std::unique_ptr<HierarchyTestDb> m_db;
    std::unique_ptr<ToolBox> m_box;
};

void TestToolBox::init()
{
    m_db.reset(new HierarchyTestDb);
    QVERIFY(m_db->isValid());
    m_box.reset(new ToolBox);
    m_box->resize(290, 600);
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
}

void TestToolBox::cleanup()
{
    // The toolbox goes before the database it was loaded from.
    m_box.reset();
    m_db.reset();
}

void TestToolBox::newToolBoxShowsOnlyTheEmptyCompanyPage()
{
    QCOMPARE(itemTexts(*m_box), QStringList{QStringLiteral("Компания")});
    QCOMPARE(m_box->currentTable(), table(*m_box, 0));
    QCOMPARE(m_box->currentTable()->model()->rowCount(), 0);
    QVERIFY(!m_box->isAutoShowPending());
    // Before any mode change, the check-box type is 1, the in column, and single-column mode is
    // off.
    QCOMPARE(m_box->checkBoxType(), 1);
    QVERIFY(!m_box->isSingleCheckBoxType());
    QCOMPARE(selectedNames(*m_box), empties(6));
    // Levels outside 0 to 6 have no table.
    QVERIFY(!m_box->tableByEntityType(DataBaseConnector::EntityType(7)));
    QVERIFY(!m_box->tableByEntityType(DataBaseConnector::EntityType(-1)));

    // Only the sensor page shows addresses, and it numbers no rows.
    for (int level = 0; level < 7; ++level) {
        ObjectTable *t = table(*m_box, level);
        QCOMPARE(t->isColumnHidden(ObjectTableModel::AddressColumn), level != 6);
        QCOMPARE(t->verticalHeader()->isHidden(), level == 6);
        QCOMPARE(t->model()->showRowNumbers(), level != 6);
    }
}

void TestToolBox::walkingDownAndBackUp()
{
    // Empty names load the company page from the database.
    m_box->selectPath({}, {}, {}, {}, {}, {});
    QCOMPARE(sortedNames(m_box->currentTable()),
             (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}));

    // The children expected at each level along fullPath, sorted because the database picks the
    // order.
    const QStringList expectedRows[] = {
        {QStringLiteral("Isle"), QStringLiteral("Land")},
        {QStringLiteral("North")},
        {QStringLiteral("Town")},
        {QStringLiteral("Mall"), QStringLiteral("Shop")},
        {QStringLiteral("Entrance A"), QStringLiteral("Entrance B")},
        {QStringLiteral("Door 1"), QStringLiteral("Door 2")},
    };
    const QStringList titles = {QStringLiteral("Компания"), QStringLiteral("Страна"),
                                QStringLiteral("Регион"), QStringLiteral("Город"),
                                QStringLiteral("Объект"), QStringLiteral("Подобъект"),
                                QStringLiteral("Сенсор")};
    // An opened page's header becomes its title, a colon, and the name that was opened.
    const QStringList prefixes = {QStringLiteral("Компания: "), QStringLiteral("Страна: "),
                                  QStringLiteral("Регион: "), QStringLiteral("Город: "),
                                  QStringLiteral("Объект: "), QStringLiteral("Подобъект: ")};
    const QStringList path = HierarchyTestDb::fullPath();

    // Down: each double-click on a name opens the next page with that entity's children.
    for (int level = 1; level <= 6; ++level) {
        ObjectTable *above = m_box->currentTable();
        // The row is looked up by name, since its position depends on the database.
        const int row = names(above).indexOf(path.at(level - 1));
        QVERIFY(row >= 0);
        doubleClickName(above, row);

        // Each step adds exactly one page and makes it current with its first row selected. The
        // page above keeps the opened row current and gets the prefixed header, and the auto-show
        // timer is pending.
        QCOMPARE(m_box->count(), level + 1);
        QCOMPARE(m_box->currentIndex(), level);
        QCOMPARE(m_box->currentTable(), table(*m_box, level));
        QCOMPARE(sortedNames(m_box->currentTable()), expectedRows[level - 1]);
        QCOMPARE(m_box->currentTable()->currentIndex().row(), 0);
        QCOMPARE(above->currentIndex().row(), row);
        QCOMPARE(m_box->itemText(level - 1), prefixes.at(level - 1) + path.at(level - 1));
        QCOMPARE(m_box->itemText(level), titles.at(level));
        QVERIFY(m_box->isAutoShowPending());
    }
    QCOMPARE(selectedNames(*m_box), path);
    QStringList addresses;
    for (const EntityInfo &e : table(*m_box, 6)->model()->objects())
        addresses << e.address();
    addresses.sort();
    QCOMPARE(addresses, (QStringList{QStringLiteral("001"), QStringLiteral("002")}));

    // Up: making a higher page current drops the pages below it and forgets their names.
    m_box->setCurrentIndex(4);
    // Pages 0 to 4 stay. Page 4's header falls back to its plain title, and the names below level
    // 3 are cleared.
    QCOMPARE(m_box->count(), 5);
    QCOMPARE(m_box->itemText(4), QStringLiteral("Объект"));
    QCOMPARE(selectedNames(*m_box), path.mid(0, 4) + empties(2));
    QCOMPARE(m_box->currentTable()->currentIndex().row(), 0);

    m_box->setCurrentIndex(1);
    QCOMPARE(itemTexts(*m_box),
             (QStringList{QStringLiteral("Компания: Alpha"), QStringLiteral("Страна")}));
    QCOMPARE(selectedNames(*m_box), QStringList{QStringLiteral("Alpha")} + empties(5));
    QCOMPARE(m_box->currentTable()->currentIndex().row(), 0);
    // The timer started by the last step is still pending after going up.
    QVERIFY(m_box->isAutoShowPending());

    // And down again from there: the other country has nothing below it.
    doubleClickName(m_box->currentTable(), names(m_box->currentTable()).indexOf(QStringLiteral("Isle")));
    QCOMPARE(itemTexts(*m_box),
             (QStringList{QStringLiteral("Компания: Alpha"), QStringLiteral("Страна: Isle"),
                          QStringLiteral("Регион")}));
    QCOMPARE(m_box->currentTable()->model()->rowCount(), 0);

    // Going back to the company page clears every selected name.
    m_box->setCurrentIndex(0);
    QCOMPARE(itemTexts(*m_box), QStringList{QStringLiteral("Компания")});
    QCOMPARE(selectedNames(*m_box), empties(6));
}

void TestToolBox::doubleClickOutsideTheNameOpensNothing()
{
    m_box->selectPath({}, {}, {}, {}, {}, {});
    ObjectTable *companies = m_box->currentTable();
    // selectPath leaves no automatic show pending.
    QVERIFY(!m_box->isAutoShowPending());

    // A real double-click on a check box toggles it twice and opens nothing.
    const QRect inCell = companies->visualRect(companies->model()->index(0, ObjectTableModel::InColumn));
    // A real click and double-click on the in cell toggle the mark twice, so it ends as it began,
    // and no page opens.
    QTest::mouseClick(companies->viewport(), Qt::LeftButton, Qt::NoModifier, inCell.center());
    QTest::mouseDClick(companies->viewport(), Qt::LeftButton, Qt::NoModifier, inCell.center());

    // Double-clicks the view reports on other columns or no row open nothing either.
    for (const QModelIndex &index : {companies->model()->index(0, ObjectTableModel::InColumn),
                                     companies->model()->index(0, ObjectTableModel::AddressColumn),
                                     companies->model()->index(0, ObjectTableModel::AverageColumn),
                                     QModelIndex()})
        emit companies->doubleClicked(index);

    QCOMPARE(m_box->count(), 1);
    QCOMPARE(m_box->currentCompanyName(), QString());
    QVERIFY(!m_box->isAutoShowPending());
}

void TestToolBox::openingAPageWithoutChildren()
{
    m_box->selectPath({}, {}, {}, {}, {}, {});
    QSignalSpy timeouts(m_box.get(), &ToolBox::timerTimeout);
    // Beta has no countries.
    doubleClickName(m_box->currentTable(), names(m_box->currentTable()).indexOf(QStringLiteral("Beta")));

    QCOMPARE(itemTexts(*m_box),
             (QStringList{QStringLiteral("Компания: Beta"), QStringLiteral("Страна")}));
    QCOMPARE(m_box->currentTable()->model()->rowCount(), 0);
    // The empty page has no current row, yet the timer still runs out once.
    QVERIFY(!m_box->currentTable()->currentIndex().isValid());
    QVERIFY(timeouts.wait(3000));
    QCOMPARE(timeouts.count(), 1);
}

void TestToolBox::automaticShowComesOnceAfterTheLastStep()
{
    m_box->selectPath({}, {}, {}, {}, {}, {});
    QSignalSpy timeouts(m_box.get(), &ToolBox::timerTimeout);
    // The toolbox's first QTimer child, used here to read the remaining time.
    auto *timer = m_box->findChild<QTimer *>();
    QVERIFY(timer);

    doubleClickName(m_box->currentTable(), 0);
    // After 1 s the timer has not run out yet.
    QTest::qWait(1000);
    QCOMPARE(timeouts.count(), 0);
    // A second step restarts the timer instead of adding another run-out.
    doubleClickName(m_box->currentTable(), 0);
    // Restarted: the first step's run-out, due within 500 ms, is postponed.
    QVERIFY2(timer->remainingTime() > 1000, qPrintable(QString::number(timer->remainingTime())));

    // Exactly one timeout follows, the pending flag clears, and 200 ms later no second timeout has
    // arrived.
    QVERIFY(timeouts.wait(3000));
    QVERIFY(!m_box->isAutoShowPending());
    QTest::qWait(200);
    QCOMPARE(timeouts.count(), 1);
}

void TestToolBox::selectPath_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("currentRows");

    const QStringList full = HierarchyTestDb::fullPath();
    QTest::newRow("whole path")
        << full
        << QStringList{QStringLiteral("Компания: Alpha"), QStringLiteral("Страна: Land"),
                       QStringLiteral("Регион: North"), QStringLiteral("Город: Town"),
                       QStringLiteral("Объект: Mall"), QStringLiteral("Подобъект: Entrance A"),
                       QStringLiteral("Сенсор")}
        << QStringList{QStringLiteral("Door 1"), QStringLiteral("Door 2")};
    // The replay stops at the first name not found: Nowhere is not a country of Alpha, so the
    // countries page stays open.
    QTest::newRow("missing country")
        << QStringList{QStringLiteral("Alpha"), QStringLiteral("Nowhere"), QStringLiteral("North"),
                       QStringLiteral("Town"), QStringLiteral("Mall"), QStringLiteral("Entrance A")}
        << QStringList{QStringLiteral("Компания: Alpha"), QStringLiteral("Страна")}
        << QStringList{QStringLiteral("Isle"), QStringLiteral("Land")};
    // alpha does not match Alpha, so nothing is opened below the companies.
    QTest::newRow("names compared with case")
        << QStringList{QStringLiteral("alpha"), QStringLiteral("Land"), {}, {}, {}, {}}
        << QStringList{QStringLiteral("Компания")}
        << QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")};
    // Empty names after the city stop the replay there, with the objects page open.
    QTest::newRow("path ending at the city")
        << (full.mid(0, 4) + empties(2))
        << QStringList{QStringLiteral("Компания: Alpha"), QStringLiteral("Страна: Land"),
                       QStringLiteral("Регион: North"), QStringLiteral("Город: Town"),
                       QStringLiteral("Объект")}
        << QStringList{QStringLiteral("Mall"), QStringLiteral("Shop")};
}

void TestToolBox::selectPath()
{
    QFETCH(QStringList, path);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, currentRows);

    QSignalSpy timeouts(m_box.get(), &ToolBox::timerTimeout);
    m_box->selectPath(path.at(0), path.at(1), path.at(2), path.at(3), path.at(4), path.at(5));

    QCOMPARE(itemTexts(*m_box), headers);
    QCOMPARE(m_box->currentIndex(), headers.size() - 1);
    QCOMPARE(sortedNames(m_box->currentTable()), currentRows);
    // The number of pages above the current one, which is also the number of names taken from the
    // path.
    const int opened = headers.size() - 1;
    QCOMPARE(selectedNames(*m_box), path.mid(0, opened) + empties(6 - opened));
    // The opened entities stay the current rows of the pages above.
    for (int level = 0; level < opened; ++level)
        QCOMPARE(table(*m_box, level)->currentIndex().data().toString(), path.at(level));

    // A replay never leads to an automatic show: the timer is stopped at its end.
    QVERIFY(!m_box->isAutoShowPending());
    // Any queued timeout would be delivered here, so a count of 0 shows none was scheduled.
    QCoreApplication::processEvents();
    QCOMPARE(timeouts.count(), 0);
}

void TestToolBox::selectPathWithEmptyNamesResetsToTheCompanyPage()
{
    const QStringList full = HierarchyTestDb::fullPath();
    m_box->selectPath(full.at(0), full.at(1), full.at(2), full.at(3), full.at(4), full.at(5));
    // The whole path opens all seven pages.
    QCOMPARE(m_box->count(), 7);
    // Meanwhile an organization was added: the reset reloads the page from the database.
    m_db->add(DataBaseConnector::Organization, QStringLiteral("Delta"));

    // Resetting drops the six lower pages and reloads companies, so the new Delta appears.
    m_box->selectPath({}, {}, {}, {}, {}, {});
    QCOMPARE(itemTexts(*m_box), QStringList{QStringLiteral("Компания")});
    QCOMPARE(sortedNames(m_box->currentTable()),
             (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Delta"),
                          QStringLiteral("Gamma")}));
    QCOMPARE(m_box->currentTable()->currentIndex().row(), 0);
    QCOMPARE(selectedNames(*m_box), empties(6));
    QVERIFY(!m_box->isAutoShowPending());
}

void TestToolBox::initialCheckStates_data()
{
    QTest::addColumn<bool>("checkAll");
    QTest::addColumn<QList<QList<int>>>("expected");
    // By default only the first row gets the in mark; with checkAll every row gets it.
    QTest::newRow("first row only") << false
                                    << QList<QList<int>>{{1, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    QTest::newRow("every row") << true << QList<QList<int>>{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
}

void TestToolBox::initialCheckStates()
{
    QFETCH(bool, checkAll);
    QFETCH(QList<QList<int>>, expected);

    m_box->setCheckAllEntities(checkAll);
    m_box->selectPath({}, {}, {}, {}, {}, {});
    QCOMPARE(checks(m_box->currentTable()), expected);

    // The same for a page opened below (two countries).
    doubleClickName(m_box->currentTable(), 0);
    // Alpha has two countries, so the first two triples apply to the page opened below it.
    QCOMPARE(checks(m_box->currentTable()), expected.mid(0, 2));
}

void TestToolBox::singleColumnMode()
{
    m_box->selectPath(QStringLiteral("Alpha"), {}, {}, {}, {}, {});
    QCOMPARE(m_box->setSingleCheckBoxType(true), true); // the in column was enabled
    QVERIFY(m_box->isSingleCheckBoxType());

    // For every level, reads whether the delegates of the in, out and average columns are enabled.
    auto delegateStates = [this] {
        QList<QList<bool>> out;
        for (int level = 0; level < 7; ++level) {
            QList<bool> row;
            for (int column = ObjectTableModel::InColumn; column <= ObjectTableModel::AverageColumn; ++column)
                row << table(*m_box, level)->checkBoxDelegate(column)->isEnabled();
            out << row;
        }
        return out;
    };
    QCOMPARE(delegateStates(), repeated(7, QList<bool>{true, false, false}));

    QSignalSpy clicked(m_box.get(), &ToolBox::clickedCheckBox);
    const QList<QList<int>> before = checks(m_box->currentTable());

    // Moving to another column only enables that column.
    m_box->changeAllCheckBox(ObjectTable::OutCheckBox, true);
    QCOMPARE(m_box->checkBoxType(), 2);
    QCOMPARE(delegateStates(), repeated(7, QList<bool>{false, true, false}));
    QCOMPARE(checks(m_box->currentTable()), before);
    QCOMPARE(clicked.count(), 0);

    // The same command again sets the column of every row of the current page.
    m_box->changeAllCheckBox(ObjectTable::OutCheckBox, true);
    QCOMPARE(checks(m_box->currentTable()), (QList<QList<int>>{{1, 1, 0}, {0, 1, 0}}));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).value<QList<EntityInfo>>().size(), 2);
    QCOMPARE(clicked.at(0).at(1).toBool(), true);
    // The company page above keeps its marks.
    QCOMPARE(checks(table(*m_box, 0)), (QList<QList<int>>{{1, 0, 0}, {0, 0, 0}, {0, 0, 0}}));

    // "All" counts as the in column.
    m_box->changeAllCheckBox(ObjectTable::AllCheckBoxes, false);
    QCOMPARE(m_box->checkBoxType(), 1);
    QCOMPARE(delegateStates(), repeated(7, QList<bool>{true, false, false}));

    // Leaving single-column mode enables every column again.
    QCOMPARE(m_box->setSingleCheckBoxType(false), true);
    QCOMPARE(delegateStates(), repeated(7, QList<bool>{true, true, true}));
}

void TestToolBox::changeAllCheckBoxOutsideSingleColumnMode()
{
    m_box->selectPath({}, {}, {}, {}, {}, {});
    QSignalSpy clicked(m_box.get(), &ToolBox::clickedCheckBox);

    // Outside single-column mode the command sets the average mark on all three rows at once and
    // makes average, type 3, the current type.
    m_box->changeAllCheckBox(ObjectTable::AverageCheckBox, true);
    QCOMPARE(m_box->checkBoxType(), 3);
    QCOMPARE(checks(m_box->currentTable()),
             (QList<QList<int>>{{1, 0, 1}, {0, 0, 1}, {0, 0, 1}}));

    // AllCheckBoxes with true sets all three marks on every row, which together with the command
    // above makes two signals.
    m_box->changeAllCheckBox(ObjectTable::AllCheckBoxes, true);
    QCOMPARE(m_box->checkBoxType(), 1);
    QCOMPARE(checks(m_box->currentTable()), repeated(3, QList<int>{1, 1, 1}));
    QCOMPARE(clicked.count(), 2);
}

void TestToolBox::blinkOnlyForNameAndAddressCells()
{
    const QStringList full = HierarchyTestDb::fullPath();
    m_box->selectPath(full.at(0), full.at(1), full.at(2), full.at(3), full.at(4), full.at(5));
    ObjectTable *sensors = m_box->currentTable();
    QList<EntityInfo> blinks;
    // The slot takes EntityInfo by non-const reference to match blinkEntity's signature and stores
    // a copy of each entity.
    connect(m_box.get(), &ToolBox::blinkEntity, this, [&blinks](EntityInfo &e) { blinks << e; });

    auto press = [sensors](int row, int column) {
        const QRect rect = sensors->visualRect(sensors->model()->index(row, column));
        QTest::mousePress(sensors->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseRelease(sensors->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    };

    // Presses on check-box cells do not blink.
    press(1, ObjectTableModel::InColumn);
    press(1, ObjectTableModel::AverageColumn);
    QCOMPARE(blinks.count(), 0);

    // Presses on the name and address cells blink, carrying the entity of the pressed row.
    press(1, ObjectTableModel::NameColumn);
    press(0, ObjectTableModel::AddressColumn);
    QCOMPARE(blinks.count(), 2);
    QCOMPARE(blinks.at(0).name(), sensors->model()->object(1).name());
    QCOMPARE(blinks.at(0).id(), sensors->model()->object(1).id());
    QCOMPARE(blinks.at(1).address(), sensors->model()->object(0).address());
}

void TestToolBox::tableSettingsReachEveryTable()
{
    // These settings are applied before any page is opened; the checks below require them on all
    // seven tables.
    m_box->setShowColor(false);
    m_box->setTablesMode(1);
    m_box->createContextMenus(true, false);
    m_box->showCheckColumns();
    m_box->setStatisticColumnsHidden(true);
    for (int level = 0; level < 7; ++level) {
        ObjectTable *t = table(*m_box, level);
        QVERIFY(!t->model()->showColor());
        QCOMPARE(t->mode(), 1);
        QCOMPARE(int(t->entityType()), level);
        QVERIFY(t->contextMenu());
        // showCheckColumns leaves the enabled column visible, while hiding the statistic columns
        // hides in, out and average.
        QVERIFY(!t->isColumnHidden(ObjectTableModel::EnabledColumn));
        for (int column = ObjectTableModel::InColumn; column <= ObjectTableModel::AverageColumn; ++column)
            QVERIFY(t->isColumnHidden(column));
    }
    // Showing the statistics again brings back the out column on a page that was never opened.
    m_box->setStatisticColumnsHidden(false);
    QVERIFY(!table(*m_box, 3)->isColumnHidden(ObjectTableModel::OutColumn));
}

QTEST_MAIN(TestToolBox)
#include "tst_toolbox.moc"

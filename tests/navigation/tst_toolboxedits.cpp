/*
 * Drives a ToolBox against a fresh HierarchyTestDb through its context-menu actions and table
 * signals, then checks both the database and the table models after each edit. FakeDialogs
 * replaces the blocking dialogs. It is installed as the UserDialogs instance before each ToolBox
 * is built and removed after the box is destroyed, so answers are preset and the questions asked
 * are recorded. Most tests first select the fixture's full path so that each level's table has a
 * current row. Deletion and colour tests select an empty path and work on the organization table.
 * Some tests build a second ToolBox to check that mirrored deletions and new entities apply to any
 * box, not only the one that made the edit.
 */
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <memory>

#include "correctionemployeedialog.h"
#include "correctionemployeemodel.h"
#include "hierarchytestdb.h"
#include "objecttable.h"
#include "objecttablemodel.h"
#include "toolbox.h"
#include "userdialogs.h"

namespace {

// Answers every blocking dialog at once and remembers how it was asked.
class FakeDialogs : public UserDialogs
{
public:
    // Returns the preset colour whatever colour, parent or title is passed, and records nothing.
    QColor getColor(const QColor &, QWidget *, const QString &) override { return color; }

    // Answers Ok without recording anything, so any notice or confirmation raised by the tool box
    // goes on as if accepted.
    QMessageBox::StandardButton showMessage(QWidget *, QMessageBox::Icon, const QString &,
                                            const QString &, QMessageBox::StandardButtons,
                                            QMessageBox::StandardButton) override
    {
        return QMessageBox::Ok;
    }

    // Records the title, the initial value and the bounds as a pair of doubles, then writes
    // intAnswer into result only when accept is set, so a refused answer leaves the caller's
    // variable as it was.
    bool getInt(QWidget *, const QString &title, const QString &, int value, int minimum,
                int maximum, int, int *result) override
    {
        asked << title;
        initial = value;
        range = {double(minimum), double(maximum)};
        if (accept)
            *result = intAnswer;
        return accept;
    }

    // Works like getInt but also keeps the requested number of decimals, which floorArea checks is
    // 1.
    bool getDouble(QWidget *, const QString &title, const QString &, double value,
                   double minimum, double maximum, int decimals, double *result) override
    {
        asked << title;
        initial = value;
        range = {minimum, maximum};
        this->decimals = decimals;
        if (accept)
            *result = doubleAnswer;
        return accept;
    }

    // Preset answers read by the dialog methods; init resets them all by assigning a fresh
    // FakeDialogs before each test.
    QColor color;
    bool accept = true;
    int intAnswer = 0;
    double doubleAnswer = 0;
    // What the calls saw: asked gathers every title in order, while initial, range and decimals
    // keep only the last call's values; decimals stays -1 until getDouble runs.
    QStringList asked;
    QVariant initial;
    QPair<double, double> range;
    int decimals = -1;
};

// Table the tool box shows for the given hierarchy level.
ObjectTable *table(const ToolBox &box, DataBaseConnector::EntityType level)
{
    return box.tableByEntityType(level);
}

// Row of the named entity in that level's table, found through the model's name lookup.
int rowOf(const ToolBox &box, DataBaseConnector::EntityType level, const QString &name)
{
    return table(box, level)->model()->indexOfName(name).row();
}

// First context-menu action whose text matches exactly, or nullptr; actions are looked up by their
// visible text, so renaming a menu entry breaks these tests.
QAction *menuAction(ObjectTable *table, const QString &text)
{
    for (QAction *action : table->contextMenu()->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Whether the current row of that level's table is marked counted, the flag a sensor lock clears
// on the rows above the sensor.
bool currentRowCounted(const ToolBox &box, DataBaseConnector::EntityType level)
{
    ObjectTable *t = table(box, level);
    return t->model()->object(t->currentIndex().row()).isCounted();
}

// Builds an EntityInfo with only id and name set, in the form addNewEntity receives in
// newEntities.
EntityInfo entity(const QString &id, const QString &name)
{
    EntityInfo e;
    e.setId(id);
    e.setName(name);
    return e;
}

} // namespace

// One test per kind of edit; init and cleanup give each test its own database, fake dialogs and
// tool box.
class tst_ToolBoxEdits : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lockAndUnlockSensor();
    void unlockWithAnotherSensorLocked();
    void numberOfEmployees();
    void floorArea();
    void correctionDialogForCurrentObject();
    void colourChange();
    void deletionAndItsMirror();
    void refusedDeletion();
    void colourMirror();
    void newEntities();

private:
    // Selects the fixture's full path down to the given subobject and fails the test unless that
    // subobject became current.
    void openPath(ToolBox &box, const QString &subobject = QStringLiteral("Entrance A"));
    QString mallId() const;
    void execSql(const QString &statement);

    // Owns the per-test database; cleanup resets it after the tool box, so the box is gone before
    // its database.
    std::unique_ptr<HierarchyTestDb> m_db;
    std::unique_ptr<ToolBox> m_box;
    // Held as a member rather than allocated, so the pointer given to UserDialogs::setInstance
    // stays valid for the whole life of the test object.
    FakeDialogs m_dialogs;
};

void tst_ToolBoxEdits::init()
{
    m_db.reset(new HierarchyTestDb);
    QVERIFY(m_db->isValid());
    // The fake is reset and installed before the ToolBox is built, so the box talks to the fake
    // from its first call.
    m_dialogs = FakeDialogs();
    UserDialogs::setInstance(&m_dialogs);
    m_box.reset(new ToolBox);
    // Context menus must exist before menuAction can find any entry in them.
    m_box->createContextMenus(true, true);
}

void tst_ToolBoxEdits::cleanup()
{
    // Tears down in the reverse order of init: box, then dialog instance, then database.
    m_box.reset();
    UserDialogs::setInstance(nullptr);
    m_db.reset();
}

void tst_ToolBoxEdits::openPath(ToolBox &box, const QString &subobject)
{
    const QStringList path = HierarchyTestDb::fullPath();
    box.selectPath(path.at(0), path.at(1), path.at(2), path.at(3), path.at(4), subobject);
    QCOMPARE(box.currentSubobjectName(), subobject);
}

QString tst_ToolBoxEdits::mallId() const
{
    ObjectTable *objects = table(*m_box, DataBaseConnector::MainObject);
    return objects->model()->object(objects->currentIndex().row()).id();
}

void tst_ToolBoxEdits::execSql(const QString &statement)
{
    {
        // Opens a separate named SQLite connection to the same file, so the raw statement does not
        // go through the connector under test.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QStringLiteral("toolBoxEditsRaw"));
        db.setDatabaseName(m_db->path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
    }
    // The inner scope destroys db and query before removeDatabase; Qt warns about a connection
    // that still has live handles when it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("toolBoxEditsRaw"));
}

void tst_ToolBoxEdits::lockAndUnlockSensor()
{
    openPath(*m_box);
    ObjectTable *sensors = table(*m_box, DataBaseConnector::Device);
    const QString sensorId = sensors->model()->object(sensors->currentIndex().row()).id();
    QVERIFY(!sensorId.isEmpty());
    // Levels whose current row a sensor lock marks uncounted: the sensor itself, its subobject and
    // the main object above it.
    const QList<DataBaseConnector::EntityType> marked = {
        DataBaseConnector::Device, DataBaseConnector::Object, DataBaseConnector::MainObject};
    // No message is expected from either toggle.
    QSignalSpy messages(m_box.get(), &ToolBox::message);

    // The same menu action both locks and unlocks; each trigger toggles the current sensor.
    QAction *lock = menuAction(sensors, QStringLiteral("Отключить от подсчета"));
    QVERIFY(lock);
    lock->trigger();
    QVERIFY(m_db->connector->isDeviceLocked(sensorId));
    for (DataBaseConnector::EntityType level : marked)
        QVERIFY2(!currentRowCounted(*m_box, level), qPrintable(QString::number(level)));
    // Cities and above are never marked.
    QVERIFY(currentRowCounted(*m_box, DataBaseConnector::City));
    // A locked sensor's name cell is drawn bold through the model's FontRole.
    QVERIFY(table(*m_box, DataBaseConnector::Device)->model()
                ->index(sensors->currentIndex().row(), ObjectTableModel::NameColumn)
                .data(Qt::FontRole).value<QFont>().bold());

    lock->trigger();
    QVERIFY(!m_db->connector->isDeviceLocked(sensorId));
    for (DataBaseConnector::EntityType level : marked)
        QVERIFY(currentRowCounted(*m_box, level));
    QCOMPARE(messages.count(), 0);
}

void tst_ToolBoxEdits::unlockWithAnotherSensorLocked()
{
    openPath(*m_box);
    ObjectTable *sensors = table(*m_box, DataBaseConnector::Device);
    // The fixture gives Entrance A exactly two sensors, so rows 0 and 1 cover all of them.
    QCOMPARE(sensors->model()->rowCount(), 2);
    // Locks row 1 and then row 0, leaving row 0 current, so the next click toggles row 0.
    for (int row : {1, 0}) {
        sensors->setCurrentIndex(sensors->model()->index(row, ObjectTableModel::NameColumn));
        emit sensors->lockDeviceClick();
    }
    emit sensors->lockDeviceClick(); // unlocks row 0 only
    QVERIFY(currentRowCounted(*m_box, DataBaseConnector::Device));
    // The other sensor is still locked: the rows above stay uncounted, as a reload shows them.
    QVERIFY(!currentRowCounted(*m_box, DataBaseConnector::Object));
    QVERIFY(!currentRowCounted(*m_box, DataBaseConnector::MainObject));
    // Row 1 was never unlocked and stays uncounted.
    QVERIFY(!sensors->model()->object(1).isCounted());

    // Selecting the path again reloads the tables from the database, and the reloaded marks must
    // agree with the in-memory ones.
    openPath(*m_box);
    QVERIFY(!currentRowCounted(*m_box, DataBaseConnector::Object));
    QVERIFY(!currentRowCounted(*m_box, DataBaseConnector::MainObject));

    // With the last lock gone, both rows above count again.
    sensors = table(*m_box, DataBaseConnector::Device);
    // The table pointer is fetched again after the reload before row 1 is made current and
    // unlocked.
    sensors->setCurrentIndex(sensors->model()->index(1, ObjectTableModel::NameColumn));
    emit sensors->lockDeviceClick();
    QVERIFY(currentRowCounted(*m_box, DataBaseConnector::Object));
    QVERIFY(currentRowCounted(*m_box, DataBaseConnector::MainObject));
}

void tst_ToolBoxEdits::numberOfEmployees()
{
    openPath(*m_box);
    ObjectTable *objects = table(*m_box, DataBaseConnector::MainObject);
    const QString mall = mallId();

    m_dialogs.intAnswer = 12;
    emit objects->addCountEmployeeClick();
    QCOMPARE(m_dialogs.asked, QStringList{QStringLiteral("Количество сотрудников ")});
    // A main object with no stored count opens the dialog at 0, bounded by 0 and 2147483647, the
    // int maximum.
    QCOMPARE(m_dialogs.initial, QVariant(0));
    QCOMPARE(m_dialogs.range, qMakePair(0.0, 2147483647.0));
    QCOMPARE(m_db->connector->employeeSum({mall}), 12);

    // The refused dialog still opens at the stored 12 and stores nothing, so the sum stays 12
    // although intAnswer is now 30.
    m_dialogs.accept = false;
    m_dialogs.intAnswer = 30;
    emit objects->addCountEmployeeClick();
    QCOMPARE(m_dialogs.initial, QVariant(12));
    QCOMPARE(m_db->connector->employeeSum({mall}), 12);
}

void tst_ToolBoxEdits::floorArea()
{
    openPath(*m_box);
    ObjectTable *objects = table(*m_box, DataBaseConnector::MainObject);
    const QString mall = mallId();
    // Stores 85.25 first so that the dialog's initial value can be seen to come from the database.
    QVERIFY(m_db->connector->setSquare(mall, 85.25));

    m_dialogs.doubleAnswer = 120.5;
    menuAction(objects, QStringLiteral("Площадь"))->trigger();
    QCOMPARE(m_dialogs.asked, QStringList{QStringLiteral("Площадь объекта")});
    QCOMPARE(m_dialogs.initial.toDouble(), 85.25);
    // The dialog asks for one decimal and a minimum of 0; the upper bound is not checked.
    QCOMPARE(m_dialogs.decimals, 1);
    QCOMPARE(m_dialogs.range.first, 0.0);
    QCOMPARE(m_db->connector->squareSum({mall}), 120.5);

    // Refusing leaves 120.5 stored even though doubleAnswer is now 1.
    m_dialogs.accept = false;
    m_dialogs.doubleAnswer = 1;
    menuAction(objects, QStringLiteral("Площадь"))->trigger();
    QCOMPARE(m_db->connector->squareSum({mall}), 120.5);
}

void tst_ToolBoxEdits::correctionDialogForCurrentObject()
{
    openPath(*m_box);
    const QString mall = mallId();
    // Two corrections for the current main object, so the dialog's model must show 2 rows.
    QVERIFY(m_db->connector->insertCorrectionEmployee(mall, 3, QDate(2024, 1, 1), false));
    QVERIFY(m_db->connector->insertCorrectionEmployee(mall, 10, QDate(2024, 2, 1), true));

    QString shownFor;
    int shownRows = -1;
    bool parentless = false;
    // Queued before the emit: the dialog runs modally and blocks the emit, so this zero-delay
    // timer fires inside the dialog's event loop, reads what it shows and closes it.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<CorrectionEmployeeDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shownFor = dialog->mainObjectId();
        shownRows = dialog->model()->rowCount();
        parentless = !dialog->parent();
        dialog->close();
    });
    // Returns only after the timer has closed the dialog.
    emit table(*m_box, DataBaseConnector::MainObject)->addCorrectionClick();

    QCOMPARE(shownFor, mall);
    QCOMPARE(shownRows, 2);
    QVERIFY(parentless);
    // Deleted when it returned.
    const QWidgetList windows = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(windows.cbegin(), windows.cend(), [](QWidget *w) {
        return qobject_cast<CorrectionEmployeeDialog *>(w) != nullptr;
    }));
}

void tst_ToolBoxEdits::colourChange()
{
    openPath(*m_box);
    ObjectTable *countries = table(*m_box, DataBaseConnector::Country);
    const int row = rowOf(*m_box, DataBaseConnector::Country, QStringLiteral("Land"));
    countries->setCurrentIndex(countries->model()->index(row, ObjectTableModel::NameColumn));
    const QString landId = countries->model()->object(row).id();
    // String-based connection with the full signature; each emission records level, row, id and
    // colour in that order.
    QSignalSpy changes(m_box.get(),
                       SIGNAL(changeColor(DataBaseConnector::EntityType,int,QString,QColor)));

    // The fake answers in upper case, while the model, the signal and the database all hold the
    // lower-case name #12ab34.
    m_dialogs.color = QColor(QStringLiteral("#12AB34"));
    countries->changeColor();

    QCOMPARE(countries->model()->object(row).color(), QStringLiteral("#12ab34"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).value<DataBaseConnector::EntityType>(), DataBaseConnector::Country);
    QCOMPARE(changes.at(0).at(1).toInt(), row);
    QCOMPARE(changes.at(0).at(2).toString(), landId);
    QCOMPARE(changes.at(0).at(3).value<QColor>(), QColor(QStringLiteral("#12ab34")));
    bool stored = false;
    // Reads the countries back from the database to show that the colour was stored, not only
    // shown.
    for (const EntityInfo &e : m_db->connector->countries(m_db->alpha))
        stored |= e.id() == landId && e.color() == QStringLiteral("#12ab34");
    QVERIFY(stored);
}

void tst_ToolBoxEdits::deletionAndItsMirror()
{
    // A second tool box that never performs the deletion and only receives the mirror call.
    ToolBox other;
    // An empty path still fills the organization table, which holds three rows in the fixture,
    // Gamma among them.
    m_box->selectPath({}, {}, {}, {}, {}, {});
    other.selectPath({}, {}, {}, {}, {}, {});
    ObjectTable *companies = table(*m_box, DataBaseConnector::Organization);
    const int row = rowOf(*m_box, DataBaseConnector::Organization, QStringLiteral("Gamma"));
    const QString gamma = companies->model()->object(row).id();
    companies->setCurrentIndex(companies->model()->index(row, ObjectTableModel::NameColumn));

    QStringList order;
    QString deletedId;
    int deletedRow = -1;
    // Records the order of the two signals: the deletion signal must come before the success
    // message.
    connect(m_box.get(), &ToolBox::entityDeleted, this,
            [&](DataBaseConnector::EntityType level, int r, const QString &id) {
                order << QStringLiteral("deleted %1").arg(level);
                deletedRow = r;
                deletedId = id;
            });
    connect(m_box.get(), &ToolBox::message, this,
            [&](const QString &text, DataManager::ViewMessage kind) {
                order << QStringLiteral("message %1").arg(kind);
                QVERIFY(text.startsWith(QStringLiteral("Удаление записи прошло успешно.\n ")));
            });
    menuAction(companies, QStringLiteral("Удалить из базы данных"))->trigger();

    // In the recorded strings the Organization level arrives as 0 and the message kind as 3.
    QCOMPARE(order, (QStringList{QStringLiteral("deleted 0"), QStringLiteral("message 3")}));
    QCOMPARE(deletedRow, row);
    QCOMPARE(deletedId, gamma);
    QVERIFY(m_db->connector->entityId(DataBaseConnector::Organization, QStringLiteral("Gamma"),
                                      QString()).isEmpty());
    // The row goes only through the mirror.
    QCOMPARE(companies->model()->rowCount(), 3);

    // A mirror naming another id, or a row that does not exist, changes nothing.
    const QString other0 = companies->model()->object((row + 1) % 3).id();
    // Each box, whether or not it performed the deletion, ignores a mirror with a mismatched id,
    // with row 3 (one past the last) or with level 9. It removes Gamma only when level, row and id
    // all match.
    for (ToolBox *box : {m_box.get(), &other}) {
        box->deleteDataFromObjectTable(DataBaseConnector::Organization, row, other0);
        box->deleteDataFromObjectTable(DataBaseConnector::Organization, 3, gamma);
        box->deleteDataFromObjectTable(DataBaseConnector::EntityType(9), row, gamma);
        QCOMPARE(table(*box, DataBaseConnector::Organization)->model()->rowCount(), 3);
        box->deleteDataFromObjectTable(DataBaseConnector::Organization, row, gamma);
        QCOMPARE(table(*box, DataBaseConnector::Organization)->model()->rowCount(), 2);
        QVERIFY(!table(*box, DataBaseConnector::Organization)->model()->indexOfName(
                    QStringLiteral("Gamma")).isValid());
    }
}

void tst_ToolBoxEdits::refusedDeletion()
{
    // A SQLite trigger that aborts every delete on organization makes the deletion fail inside the
    // database.
    execSql(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON organization "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    m_box->selectPath({}, {}, {}, {}, {}, {});
    ObjectTable *companies = table(*m_box, DataBaseConnector::Organization);
    companies->setCurrentIndex(companies->model()->index(0, ObjectTableModel::NameColumn));
    QSignalSpy deleted(m_box.get(), &ToolBox::entityDeleted);
    QSignalSpy messages(m_box.get(), &ToolBox::message);

    // Called directly rather than through the menu, on row 0.
    companies->deleteData();

    // A failed delete emits no deletion signal and exactly one error message, and leaves three
    // rows in both the model and the database.
    QCOMPARE(deleted.count(), 0);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Невозможно удалить запись"));
    QCOMPARE(messages.at(0).at(1).value<DataManager::ViewMessage>(), DataManager::ErrorMessage);
    QCOMPARE(companies->model()->rowCount(), 3);
    QCOMPARE(m_db->connector->organizations().size(), 3);
}

void tst_ToolBoxEdits::colourMirror()
{
    m_box->selectPath({}, {}, {}, {}, {}, {});
    ObjectTableModel *model = table(*m_box, DataBaseConnector::Organization)->model();
    const QString id = model->object(1).id();
    const QString before = model->object(1).color();
    const QString beforeFirst = model->object(0).color();
    const QColor red(Qt::red);

    // Row 1's id is tried with row 3 (past the end), row 0 (another id) and level 7. Each call
    // must return false and leave the colours of rows 0 and 1 unchanged.
    QVERIFY(!m_box->slotChangeColor(DataBaseConnector::Organization, 3, id, red));
    QVERIFY(!m_box->slotChangeColor(DataBaseConnector::Organization, 0, id, red));
    QVERIFY(!m_box->slotChangeColor(DataBaseConnector::EntityType(7), 1, id, red));
    QCOMPARE(model->object(1).color(), before);
    QCOMPARE(model->object(0).color(), beforeFirst);

    // Only a matching level, row and id apply the colour, which the model keeps as the lower-case
    // name.
    QVERIFY(m_box->slotChangeColor(DataBaseConnector::Organization, 1, id, red));
    QCOMPARE(model->object(1).color(), QStringLiteral("#ff0000"));
}

void tst_ToolBoxEdits::newEntities()
{
    ToolBox other;
    // Entrance B is chosen because it has no sensors, so new sensors start at row 0.
    openPath(*m_box, QStringLiteral("Entrance B"));
    other.selectPath({}, {}, {}, {}, {}, {});
    ObjectTable *subobjects = table(*m_box, DataBaseConnector::Object);
    const QString entranceB =
        subobjects->model()->object(subobjects->currentIndex().row()).id();
    ObjectTable *sensors = table(*m_box, DataBaseConnector::Device);
    QCOMPARE(sensors->model()->rowCount(), 0);

    // A sensor of a subobject that is not the current row is not added.
    EntityInfo stray = entity(QStringLiteral("900"), QStringLiteral("Stray"));
    m_box->addNewEntity(m_db->entranceA, stray, DataBaseConnector::Device);
    QCOMPARE(sensors->model()->rowCount(), 0);

    EntityInfo first = entity(QStringLiteral("901"), QStringLiteral("First"));
    m_box->addNewEntity(entranceB, first, DataBaseConnector::Device);
    EntityInfo second = entity(QStringLiteral("902"), QStringLiteral("Second"));
    m_box->addNewEntity(entranceB, second, DataBaseConnector::Device);
    QCOMPARE(sensors->model()->rowCount(), 2);
    // The first sensor added to the empty table becomes current and is checked; the next one is
    // appended unchecked.
    QCOMPARE(sensors->model()->object(0).inCheck(), 1);
    QCOMPARE(sensors->model()->object(1).inCheck(), 0);
    QCOMPARE(sensors->currentIndex().row(), 0);

    // With check-all set, the third sensor is added checked even though it is not the first.
    m_box->setCheckAllEntities(true);
    EntityInfo third = entity(QStringLiteral("903"), QStringLiteral("Third"));
    m_box->addNewEntity(entranceB, third, DataBaseConnector::Device);
    QCOMPARE(sensors->model()->object(2).inCheck(), 1);

    // A new organization reaches every tool box.
    for (ToolBox *box : {m_box.get(), &other}) {
        // Delta goes in with an empty parent id and is appended after the three existing rows, at
        // row 3.
        EntityInfo company = entity(QStringLiteral("950"), QStringLiteral("Delta"));
        box->addNewEntity(QString(), company, DataBaseConnector::Organization);
        ObjectTableModel *companies = table(*box, DataBaseConnector::Organization)->model();
        QCOMPARE(companies->rowCount(), 4);
        QCOMPARE(companies->object(3).name(), QStringLiteral("Delta"));
    }
    // A level outside the hierarchy is ignored.
    EntityInfo odd = entity(QStringLiteral("960"), QStringLiteral("Odd"));
    // Passes as long as nothing fails; no state is checked afterwards.
    other.addNewEntity(QString(), odd, DataBaseConnector::EntityType(7));
}

QTEST_MAIN(tst_ToolBoxEdits)
#include "tst_toolboxedits.moc"

/*
 * Exercises the correction add dialog on its own and the correction list dialog against a
 * hierarchy test database. init installs a FakeDialogs object as the UserDialogs instance, so
 * every message box returns a chosen button at once and is recorded for checking. cleanup
 * uninstalls it, drops the refuse_delete trigger and deletes every correction stored for the mall,
 * so each test starts from an empty table. initTestCase builds a country, region, city and main
 * object chain, and keeps the main object's id in m_mall for every insert, read and delete.
 * runAddDialog drives the nested add dialog from a zero-delay timer, because showAddDialog does
 * not return while the add dialog is open.
 */
#include <QtTest>

#include <QComboBox>
#include <QDateEdit>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>

#include <functional>

#include "correctionemployeeadddialog.h"
#include "correctionemployeedialog.h"
#include "correctionemployeemodel.h"
#include "datamanager.h"
#include "hierarchytestdb.h"
#include "testenv.h"
#include "userdialogs.h"

namespace {

// One recorded showMessage call: the icon, title and text are kept, while the buttons offered and
// the default button are dropped.
struct Message
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

// Message boxes answered at once with a chosen button, and remembered.
class FakeDialogs : public UserDialogs
{
public:
    // Records the message and returns answer without showing anything, so each test decides
    // whether a question counts as confirmed or cancelled.
    QMessageBox::StandardButton showMessage(QWidget *, QMessageBox::Icon icon, const QString &title,
                                            const QString &text, QMessageBox::StandardButtons,
                                            QMessageBox::StandardButton) override
    {
        messages << Message{icon, title, text};
        return answer;
    }

    QList<Message> messages;
    // Reset to Ok by init before every test; deleteAsksAndRemoves sets Cancel to turn down a
    // deletion.
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

// A fixed date used by loaded, inserted and expected rows, so the comparisons do not depend on the
// current day.
const QDate Day(2024, 3, 1);

} // namespace

class tst_CorrectionEmployeeDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all tests and builds the shared database state.
    void initTestCase();
    // Runs before each test function, and before each data row of a data-driven test.
    void init();
    // Runs after each test, so one test's rows, trigger or installed dialogs never reach the next.
    void cleanup();

    // The add dialog alone.
    void addDialogUnitFollowsTheComma();
    void addDialogAcceptsOnlyItsCharacters();
    void addDialogRange_data();
    void addDialogRange();
    void valueText_data();
    void valueText();

    // The list dialog over a real database.
    void listDialogLayout();
    void addStoresAndAppends_data();
    void addStoresAndAppends();
    void duplicateDateRefused();
    void cancelStoresNothing();
    void refusedInsertKeepsTable();
    void deleteAsksAndRemoves();
    void refusedDeleteKeepsRow();
    void screenshot();

private:
    // Runs showAddDialog, filling in the add dialog once it is open.
    void runAddDialog(CorrectionEmployeeDialog &dialog,
                      const std::function<void(CorrectionEmployeeAddDialog *)> &fill);
    // Reads back the mall's rows through the connector, which shows what actually reached the
    // database as opposed to what the model holds.
    QList<CorrectionEmployeeData> stored() const;
    void execSql(const QString &statement);

    // Created once in initTestCase and shared by every test; the connector and the path used by
    // execSql both come from it.
    std::unique_ptr<HierarchyTestDb> m_db;
    std::unique_ptr<DataManager> m_dataManager;
    QString m_mall;
    // Lives as long as the test object, so the pointer handed to setInstance stays valid until
    // cleanup clears it.
    FakeDialogs m_dialogs;
};

void tst_CorrectionEmployeeDialogs::initTestCase()
{
    m_db.reset(new HierarchyTestDb);
    QVERIFY(m_db->isValid());
    DataBaseConnector *c = m_db->connector.get();
    // Each entityId call takes the id of the level above as its parent: the alpha organization,
    // then Land, North and Town, with the main object at the bottom.
    const QString land = c->entityId(DataBaseConnector::Country, QStringLiteral("Land"), m_db->alpha);
    const QString north = c->entityId(DataBaseConnector::Region, QStringLiteral("North"), land);
    const QString town = c->entityId(DataBaseConnector::City, QStringLiteral("Town"), north);
    m_mall = c->entityId(DataBaseConnector::MainObject, QStringLiteral("Mall"), town);
    // Every later insert, read and delete is keyed by this id, so an empty one stops the run here.
    QVERIFY(!m_mall.isEmpty());
    m_dataManager.reset(new DataManager);
}

void tst_CorrectionEmployeeDialogs::init()
{
    // Installed anew before each test because cleanup clears it; messages and answer are reset so
    // counts never include earlier tests.
    UserDialogs::setInstance(&m_dialogs);
    m_dialogs.messages.clear();
    m_dialogs.answer = QMessageBox::Ok;
}

void tst_CorrectionEmployeeDialogs::cleanup()
{
    UserDialogs::setInstance(nullptr);
    // Only refusedDeleteKeepsRow creates this trigger. It must be dropped before the deletions
    // below, or the trigger would abort them and rows would leak into the next test.
    execSql(QStringLiteral("DROP TRIGGER IF EXISTS refuse_delete"));
    // Deletes every remaining row one date at a time, so tests such as cancelStoresNothing can
    // expect an empty table.
    for (const CorrectionEmployeeData &c : stored())
        m_db->connector->deleteCorrectionEmployee(m_mall, c.date());
}

QList<CorrectionEmployeeData> tst_CorrectionEmployeeDialogs::stored() const
{
    return m_db->connector->correctionEmployees(m_mall);
}

void tst_CorrectionEmployeeDialogs::execSql(const QString &statement)
{
    {
        // A separately named connection to the same database file, for statements the connector
        // does not offer. The inner block ends db and query before removeDatabase runs, so Qt does
        // not report the connection as still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QStringLiteral("correctionTestRaw"));
        db.setDatabaseName(m_db->path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // On failure the SQLite error text becomes the test's failure message.
        QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("correctionTestRaw"));
}

void tst_CorrectionEmployeeDialogs::runAddDialog(
    CorrectionEmployeeDialog &dialog, const std::function<void(CorrectionEmployeeAddDialog *)> &fill)
{
    // Becomes true only if the timer found an open add dialog; if it fired with none, fill is
    // skipped and the check below fails.
    bool filled = false;
    // A zero-delay timer fires only once showAddDialog runs its event loop, that is, after the add
    // dialog exists. Using dialog as the context object drops the call if dialog is destroyed
    // first.
    QTimer::singleShot(0, &dialog, [&] {
        CorrectionEmployeeAddDialog *add = dialog.addDialog();
        if (!add)
            return;
        filled = true;
        fill(add);
    });
    // Returns only after fill has ended the add dialog by accept, reject or close.
    dialog.showAddDialog();
    QVERIFY(filled);
    // After returning, the list dialog no longer exposes the add dialog, so no stale pointer
    // carries over into a second run.
    QVERIFY(!dialog.addDialog());
}

// The unit box starts on persons, the date on today and the dialog not accepted. The unit then
// follows the text: typing without a comma resets it to persons, a comma forces percent and
// disables the box, and removing the comma undoes both.
void tst_CorrectionEmployeeDialogs::addDialogUnitFollowsTheComma()
{
    CorrectionEmployeeAddDialog dialog;
    QComboBox *unit = dialog.unitBox();
    QCOMPARE(unit->currentIndex(), 0);
    QCOMPARE(unit->itemText(0), QStringLiteral("человек"));
    QCOMPARE(unit->itemText(1), QStringLiteral("процент"));
    QCOMPARE(dialog.dateEdit()->date(), QDate::currentDate());
    QVERIFY(!dialog.isAccepted());

    // Percent chosen first, then a value typed: the edit resets the unit to persons.
    unit->setCurrentIndex(1);
    QTest::keyClicks(dialog.valueEdit(), QStringLiteral("5"));
    QCOMPARE(unit->currentIndex(), 0);
    QVERIFY(unit->isEnabled());

    // A comma forces and locks the percentage.
    QTest::keyClicks(dialog.valueEdit(), QStringLiteral(",5"));
    QCOMPARE(unit->currentIndex(), 1);
    QVERIFY(!unit->isEnabled());
    QVERIFY(dialog.usePercent());

    // The two backspaces remove the trailing "5" and the comma, leaving "5"; with no comma, the
    // box is enabled again and back on persons.
    QTest::keyClick(dialog.valueEdit(), Qt::Key_Backspace);
    QTest::keyClick(dialog.valueEdit(), Qt::Key_Backspace);
    QCOMPARE(dialog.valueEdit()->text(), QStringLiteral("5"));
    QCOMPARE(unit->currentIndex(), 0);
    QVERIFY(unit->isEnabled());
}

void tst_CorrectionEmployeeDialogs::addDialogAcceptsOnlyItsCharacters()
{
    // Tracing "1a.2/3,4567": 1 is kept, a and the point are dropped, then 2, /, 3 and the comma
    // are kept; that makes five characters, so the remaining digits are cut, leaving "12/3,".
    CorrectionEmployeeAddDialog dialog;
    // Points and letters are refused; at most five characters.
    QTest::keyClicks(dialog.valueEdit(), QStringLiteral("1a.2/3,4567"));
    QCOMPARE(dialog.valueEdit()->text(), QStringLiteral("12/3,"));
    // The value field is capped at 90 pixels wide.
    QVERIFY(dialog.valueEdit()->maximumWidth() <= 90);
}

void tst_CorrectionEmployeeDialogs::addDialogRange_data()
{
    // Each row gives the text typed, the unit index chosen afterwards (0 persons, 1 percent),
    // whether accept closes the dialog as accepted, and the count read back.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("count");

    QTest::newRow("persons") << "5" << 0 << true << 5.0;
    // With persons, any text is accepted: empty text and the unparsable "1/2" both give a count of
    // 0.
    QTest::newRow("empty persons") << "" << 0 << true << 0.0;
    QTest::newRow("slash persons") << "1/2" << 0 << true << 0.0;
    QTest::newRow("100 percent") << "100" << 1 << true << 100.0;
    QTest::newRow("smallest percent") << "0,001" << 1 << true << 0.001;
    QTest::newRow("comma percent") << "0,5" << 1 << true << 0.5;
    // Percent must lie between 0.001 and 100: "100,5" and "0" are refused, and so is "1/2" because
    // it reads as 0.
    QTest::newRow("above 100") << "100,5" << 1 << false << 100.5;
    QTest::newRow("zero percent") << "0" << 1 << false << 0.0;
    QTest::newRow("slash percent") << "1/2" << 1 << false << 0.0;
}

void tst_CorrectionEmployeeDialogs::addDialogRange()
{
    QFETCH(QString, text);
    QFETCH(int, unit);
    QFETCH(bool, accepted);
    QFETCH(double, count);

    CorrectionEmployeeAddDialog dialog;
    QTest::keyClicks(dialog.valueEdit(), text);
    // The unit is set after typing, since typing resets the unit to persons or forces percent when
    // a comma appears.
    dialog.unitBox()->setCurrentIndex(unit);
    // accept validates first; a refused value leaves the result Rejected and shows one warning
    // instead of closing the dialog as accepted.
    dialog.accept();

    QCOMPARE(dialog.isAccepted(), accepted);
    QCOMPARE(dialog.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // The count is read even when the value is refused: "100,5" gives 100.5 although the dialog
    // rejects it.
    QCOMPARE(dialog.count(), count);
    // For "0,5" and "0,001" the comma had already forced percent, so setting index 1 changes
    // nothing.
    QCOMPARE(dialog.usePercent(), unit == 1);
    if (accepted) {
        QVERIFY(m_dialogs.messages.isEmpty());
    } else {
        QCOMPARE(m_dialogs.messages.size(), 1);
        QCOMPARE(m_dialogs.messages.at(0).icon, QMessageBox::Warning);
        QCOMPARE(m_dialogs.messages.at(0).title, QStringLiteral("Внимание"));
        QCOMPARE(m_dialogs.messages.at(0).text,
                 QStringLiteral("Вы ввели некорректное значение в процентах.\n"
                                "Введите значение от 0,001 до 100"));
    }
}

void tst_CorrectionEmployeeDialogs::valueText_data()
{
    // Rows pair a text and a locale with the number toNumber should give.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");

    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QLocale c(QLocale::C);
    QTest::newRow("ru comma") << "0,5" << russian << 0.5;
    QTest::newRow("ru integer") << "12" << russian << 12.0;
    QTest::newRow("C integer") << "12" << c << 12.0;
    // The C rules know no decimal comma: the comma still means the decimal point.
    QTest::newRow("C comma") << "0,5" << c << 0.5;
    QTest::newRow("C grouping-like") << "1,000" << c << 1.0;
    QTest::newRow("two commas") << "1,2,3" << c << 0.0;
    QTest::newRow("slash") << "1/2" << russian << 0.0;
    QTest::newRow("empty") << "" << c << 0.0;
}

void tst_CorrectionEmployeeDialogs::valueText()
{
    QFETCH(QString, text);
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QCOMPARE(CorrectionEmployeeAddDialog::toNumber(text, locale), value);
}

// The list dialog has a fixed 275 by 250 size, is modal and has no help button. Its delete button
// is off until a row is chosen, its column headers cannot be clicked and it shows no row numbers.
void tst_CorrectionEmployeeDialogs::listDialogLayout()
{
    CorrectionEmployeeDialog dialog(m_dataManager.get(), m_mall);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Поправка на сотрудников"));
    QCOMPARE(dialog.size(), QSize(275, 250));
    QVERIFY(dialog.isModal());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.addButton()->text(), QStringLiteral("Добавить"));
    QCOMPARE(dialog.deleteButton()->text(), QStringLiteral("Удалить"));
    QCOMPARE(dialog.closeButton()->text(), QStringLiteral("Закрыть"));
    QVERIFY(!dialog.deleteButton()->isEnabled());
    QVERIFY(!dialog.table()->horizontalHeader()->sectionsClickable());
    QVERIFY(dialog.table()->verticalHeader()->isHidden());

    CorrectionEmployeeData loaded;
    loaded.setDate(Day);
    loaded.setCount(3);
    // The second call replaces the list rather than adding to it, so one row remains, not three.
    dialog.setCorrectionEmployeeData({loaded, loaded});
    dialog.setCorrectionEmployeeData({loaded});
    QCOMPARE(dialog.model()->rowCount(), 1);

    // A click on a row enables deletion; an invalid index does not.
    dialog.buttonEnabled(QModelIndex());
    QVERIFY(!dialog.deleteButton()->isEnabled());
    dialog.buttonEnabled(dialog.model()->index(0, 0));
    QVERIFY(dialog.deleteButton()->isEnabled());
}

void tst_CorrectionEmployeeDialogs::addStoresAndAppends_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("count");
    QTest::addColumn<bool>("percent");

    QTest::newRow("persons") << "5" << 0 << 5.0 << false;
    QTest::newRow("percent chosen after typing") << "5" << 1 << 5.0 << true;
    // Unit -1 leaves the box untouched, so this row relies on the comma alone to force percent;
    // the row above shows that choosing percent after typing "5" is kept.
    QTest::newRow("comma percent") << "0,5" << -1 << 0.5 << true;
}

void tst_CorrectionEmployeeDialogs::addStoresAndAppends()
{
    QFETCH(QString, text);
    QFETCH(int, unit);
    QFETCH(double, count);
    QFETCH(bool, percent);

    CorrectionEmployeeData earlier;
    earlier.setIdMainObject(m_mall);
    // The preloaded row is two months after Day, so the added row is the earlier one. stored()
    // lists it first, while the model appends it as the last row.
    earlier.setDate(Day.addMonths(2));
    earlier.setCount(1);
    // The arguments are the main object, the count, the date and the percent flag: one person, two
    // months after Day.
    QVERIFY(m_db->connector->insertCorrectionEmployee(m_mall, 1, earlier.date(), false));

    CorrectionEmployeeDialog dialog(m_dataManager.get(), m_mall);
    // The model starts with the single preloaded row, so the new row lands at index 1.
    dialog.setCorrectionEmployeeData(stored());
    runAddDialog(dialog, [&](CorrectionEmployeeAddDialog *add) {
        add->dateEdit()->setDate(Day);
        QTest::keyClicks(add->valueEdit(), text);
        if (unit >= 0)
            add->unitBox()->setCurrentIndex(unit);
        add->accept();
    });

    // No message appears: the value is valid and the date is new.
    QVERIFY(m_dialogs.messages.isEmpty());
    const QList<CorrectionEmployeeData> inDb = stored();
    // Both rows are now in the database, the added one first because its date is earlier.
    QCOMPARE(inDb.size(), 2);
    QCOMPARE(inDb.at(0).date(), Day);
    QCOMPARE(inDb.at(0).count(), count);
    QCOMPARE(inDb.at(0).usePercent(), percent);

    // Appended after the loaded row although its date is earlier.
    CorrectionEmployeeModel *model = dialog.model();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(1, 0).data().toDate(), Day);
    QCOMPARE(model->index(1, 1).data().toDouble(), count);
    QCOMPARE(model->index(1, 2).data().toString(),
             percent ? QStringLiteral("процент") : QStringLiteral("человек"));
    // The appended model row carries m_mall as its main object and an empty correction id.
    QCOMPARE(model->correctionAt(1).idMainObject(), m_mall);
    QVERIFY(model->correctionAt(1).idCorrection().isEmpty());
    // Additions do not enable deletion.
    QVERIFY(!dialog.deleteButton()->isEnabled());
}

// The model already holds a row dated Day, so adding another for that date gives one information
// message. The model keeps one row, and the database keeps count 4 instead of 0.5.
void tst_CorrectionEmployeeDialogs::duplicateDateRefused()
{
    QVERIFY(m_db->connector->insertCorrectionEmployee(m_mall, 4, Day, false));
    CorrectionEmployeeDialog dialog(m_dataManager.get(), m_mall);
    dialog.setCorrectionEmployeeData(stored());

    runAddDialog(dialog, [](CorrectionEmployeeAddDialog *add) {
        add->dateEdit()->setDate(Day);
        QTest::keyClicks(add->valueEdit(), QStringLiteral("0,5"));
        add->accept();
    });

    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(m_dialogs.messages.at(0).icon, QMessageBox::Information);
    QCOMPARE(m_dialogs.messages.at(0).title, QStringLiteral("Сообщение"));
    QCOMPARE(m_dialogs.messages.at(0).text, QStringLiteral("Поправка уже существует"));
    QCOMPARE(dialog.model()->rowCount(), 1);
    QCOMPARE(stored().size(), 1);
    QCOMPARE(stored().at(0).count(), 4.0);
}

// Neither reject nor closing the window stores anything. The second run also shows that
// showAddDialog can be opened again once the previous add dialog is gone.
void tst_CorrectionEmployeeDialogs::cancelStoresNothing()
{
    CorrectionEmployeeDialog dialog(m_dataManager.get(), m_mall);
    runAddDialog(dialog, [](CorrectionEmployeeAddDialog *add) {
        QTest::keyClicks(add->valueEdit(), QStringLiteral("7"));
        add->reject();
    });
    runAddDialog(dialog, [](CorrectionEmployeeAddDialog *add) {
        QTest::keyClicks(add->valueEdit(), QStringLiteral("7"));
        add->close();
    });
    QVERIFY(m_dialogs.messages.isEmpty());
    QCOMPARE(dialog.model()->rowCount(), 0);
    QVERIFY(stored().isEmpty());
}

void tst_CorrectionEmployeeDialogs::refusedInsertKeepsTable()
{
    // Stored meanwhile by someone else: the dialog does not know it, the database refuses it.
    CorrectionEmployeeDialog dialog(m_dataManager.get(), m_mall);
    // The row goes in after the dialog was built and without loading its model. The dialog's
    // duplicate check therefore passes, and only the database insert fails.
    QVERIFY(m_db->connector->insertCorrectionEmployee(m_mall, 2, Day, false));
    runAddDialog(dialog, [](CorrectionEmployeeAddDialog *add) {
        add->dateEdit()->setDate(Day);
        QTest::keyClicks(add->valueEdit(), QStringLiteral("9"));
        add->accept();
    });
    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(m_dialogs.messages.at(0).icon, QMessageBox::Warning);
    QCOMPARE(m_dialogs.messages.at(0).text, QStringLiteral("Ошибка добавления записи"));
    // After the failed insert the model stays empty instead of getting the row appended.
    QCOMPARE(dialog.model()->rowCount(), 0);
    QCOMPARE(stored().at(0).count(), 2.0);
}

// Each deletion first asks a question. Cancel keeps both rows; Ok removes the selected row from
// both the model and the database. Deleting row 1, the Day + 1 row, leaves the Day row. The delete
// button stays on while rows remain and turns off when none do, and three questions are asked in
// all.
void tst_CorrectionEmployeeDialogs::deleteAsksAndRemoves()
{
    QVERIFY(m_db->connector->insertCorrectionEmployee(m_mall, 1, Day, false));
    QVERIFY(m_db->connector->insertCorrectionEmployee(m_mall, 2, Day.addDays(1), true));
    CorrectionEmployeeDialog dialog(m_dataManager.get(), m_mall);
    dialog.setCorrectionEmployeeData(stored());
    dialog.table()->setCurrentIndex(dialog.model()->index(1, 0));
    // Called as a row click would be, which enables deletion for the chosen row.
    dialog.buttonEnabled(dialog.table()->currentIndex());

    m_dialogs.answer = QMessageBox::Cancel;
    dialog.deleteCorrectionEmployee();
    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(m_dialogs.messages.at(0).icon, QMessageBox::Question);
    QCOMPARE(m_dialogs.messages.at(0).text, QStringLiteral("Удалить поправку?"));
    QCOMPARE(dialog.model()->rowCount(), 2);
    QCOMPARE(stored().size(), 2);

    m_dialogs.answer = QMessageBox::Ok;
    dialog.deleteCorrectionEmployee();
    QCOMPARE(dialog.model()->rowCount(), 1);
    QCOMPARE(stored().size(), 1);
    QCOMPARE(stored().at(0).date(), Day);
    // One row is left, so deletion stays enabled.
    QVERIFY(dialog.deleteButton()->isEnabled());

    dialog.table()->setCurrentIndex(dialog.model()->index(0, 0));
    dialog.deleteCorrectionEmployee();
    QVERIFY(dialog.model()->isEmpty());
    QVERIFY(stored().isEmpty());
    QVERIFY(!dialog.deleteButton()->isEnabled());
    QCOMPARE(m_dialogs.messages.size(), 3);
}

// The trigger aborts every DELETE on correctionEmployee, so the deletion fails after the question
// was answered with Ok. The user sees the question and then a warning, and the row stays in both
// the model and the database.
void tst_CorrectionEmployeeDialogs::refusedDeleteKeepsRow()
{
    QVERIFY(m_db->connector->insertCorrectionEmployee(m_mall, 1, Day, false));
    execSql(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON correctionEmployee "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    CorrectionEmployeeDialog dialog(m_dataManager.get(), m_mall);
    dialog.setCorrectionEmployeeData(stored());
    dialog.table()->setCurrentIndex(dialog.model()->index(0, 0));

    dialog.deleteCorrectionEmployee();
    // Message 0 is the question; message 1 is the failure report.
    QCOMPARE(m_dialogs.messages.size(), 2);
    QCOMPARE(m_dialogs.messages.at(1).icon, QMessageBox::Warning);
    QCOMPARE(m_dialogs.messages.at(1).text, QStringLiteral("Ошибка удаления записи"));
    QCOMPARE(dialog.model()->rowCount(), 1);
    QCOMPARE(stored().size(), 1);
}

// Saves images of the list dialog, holding one persons row and one percent row, and of the add
// dialog, holding "0,5". They go to the screenshots folder under the binary directory.
void tst_CorrectionEmployeeDialogs::screenshot()
{
    // The program runs with an 8-point application font.
    const QFont previousFont = QApplication::font();
    QFont font(QStringLiteral("Verdana"), 8);
    QApplication::setFont(font);
    CorrectionEmployeeDialog dialog(m_dataManager.get(), m_mall);
    CorrectionEmployeeData a;
    a.setDate(Day);
    a.setCount(5);
    CorrectionEmployeeData b;
    b.setDate(Day.addMonths(1));
    b.setCount(0.5);
    b.setUsePercent(true);
    dialog.setCorrectionEmployeeData({a, b});
    dialog.show();
    // grab is called only after the window is exposed, so the image shows a laid-out dialog.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    CorrectionEmployeeAddDialog add;
    QTest::keyClicks(add.valueEdit(), QStringLiteral("0,5"));
    add.show();
    QVERIFY(QTest::qWaitForWindowExposed(&add));

    const QString dir = TestEnv::binaryDir() + QStringLiteral("/screenshots");
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(dialog.grab().save(dir + QStringLiteral("/correctionemployeedialog.png")));
    QVERIFY(add.grab().save(dir + QStringLiteral("/correctionemployeeadddialog.png")));
    // Puts back the font captured at the start of the test.
    QApplication::setFont(previousFont);
}

QTEST_MAIN(tst_CorrectionEmployeeDialogs)
#include "tst_correctionemployeedialogs.moc"

/*
 * Exercises the table widget that lists entities with an enable check, an address, a name and
 * three check columns (in, out, average), driving it with real mouse, key and context-menu events
 * on a shown window. init installs FakeDialogs through UserDialogs::setInstance so colour pickers
 * and confirmation boxes answer at once and record what they were asked; cleanup unsets it before
 * deleting it and deletes every table made. makeTable fills and shows a table, while clickBox and
 * openMenu act at a cell's centre as a user would. The tests cover column setup, tooltips, menu
 * entries per entity level and the signals they emit, colour change and deletion while rows shift
 * under an open dialog, and how check clicks become clickedCheckBox masks in modes 0 and 1.
 */
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <functional>

#include "checkboxdelegate.h"
#include "objecttable.h"
#include "objecttablemodel.h"
#include "shownasplaintext.h"
#include "testenv.h"
#include "userdialogs.h"

namespace {

using Checks = QList<int>; // in, out, average

// Id and address are derived from the name so signals and tooltips can be matched to the entity;
// missing check entries become 0 through value().
EntityInfo entity(const QString &name, const QString &color = QString(),
                  const Checks &checks = {0, 0, 0})
{
    EntityInfo e;
    e.setId(QStringLiteral("id-") + name);
    e.setName(name);
    e.setColor(color);
    e.setAddress(QStringLiteral("addr-") + name);
    e.setInCheck(checks.value(0));
    e.setOutCheck(checks.value(1));
    e.setAverageCheck(checks.value(2));
    return e;
}

// Reads checks back in column order in, out, average, matching the Checks lists in the test data.
Checks checksOf(const EntityInfo &e)
{
    return {e.inCheck(), e.outCheck(), e.averageCheck()};
}

QList<Checks> tableChecks(const ObjectTable &table)
{
    QList<Checks> rows;
    for (const EntityInfo &e : table.model()->objects())
        rows << checksOf(e);
    return rows;
}

// Answers the blocking dialogs without showing them and records what was asked.
class FakeDialogs : public UserDialogs
{
public:
    // Records every argument, then runs whileOpen before answering so a test can change the table
    // while the "dialog" is up.
    QColor getColor(const QColor &initial, QWidget *parent, const QString &title) override
    {
        ++colorCalls;
        colorInitial = initial;
        colorParent = parent;
        colorTitle = title;
        if (whileOpen)
            whileOpen();
        // The default answer is an invalid colour, which the table treats as a cancelled choice
        // (see colourChange).
        return colorAnswer;
    }

    QMessageBox::StandardButton showMessage(QWidget *parent, QMessageBox::Icon icon,
                                            const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton) override
    {
        ++messageCalls;
        messageParent = parent;
        messageIcon = icon;
        messageTitle = title;
        messageText = text;
        messageButtons = buttons;
        messageDefault = defaultButton;
        if (whileOpen)
            whileOpen();
        return messageAnswer;
    }

    QColor colorAnswer;
    int colorCalls = 0;
    QColor colorInitial;
    QWidget *colorParent = nullptr;
    QString colorTitle;

    // Cancel by default, so an unexpected confirmation box declines rather than deletes.
    QMessageBox::StandardButton messageAnswer = QMessageBox::Cancel;
    int messageCalls = 0;
    QWidget *messageParent = nullptr;
    QMessageBox::Icon messageIcon = QMessageBox::NoIcon;
    QString messageTitle;
    QString messageText;
    QMessageBox::StandardButtons messageButtons;
    QMessageBox::StandardButton messageDefault = QMessageBox::NoButton;

    // Runs while a dialog is "open", as the real dialogs' event loops would let other code run.
    std::function<void()> whileOpen;
};

struct MenuResult
{
    // Stays false when no popup appears; texts lists every action text in menu order.
    bool opened = false;
    QStringList texts;
};

} // namespace

class tst_ObjectTable : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void setup();
    void toolTips();
    void contextMenuEntries_data();
    void contextMenuEntries();
    void lockEntryFollowsCountedFlag();
    void menuEntrySignals_data();
    void menuEntrySignals();
    void colourChange();
    void deletion();
    void deletionBoxAsked();
    void enabledColumn();
    void modeZeroClicks();
    void modeOneClicks();
    void changeAllCheckBox_data();
    void changeAllCheckBox();
    void screenshot();

private:
    ObjectTable *makeTable(const QList<EntityInfo> &entities);
    void clickBox(ObjectTable *table, int row, int column);
    MenuResult openMenu(ObjectTable *table, const QModelIndex &index,
                        const QString &activate = QString());

    FakeDialogs *m_dialogs = nullptr;
    QList<ObjectTable *> m_tables;
};

void tst_ObjectTable::init()
{
    // A fresh fake per test keeps call counts at zero at the start of each test.
    m_dialogs = new FakeDialogs;
    UserDialogs::setInstance(m_dialogs);
}

void tst_ObjectTable::cleanup()
{
    // Cleared before the delete so the table never reaches a deleted dialog object.
    UserDialogs::setInstance(nullptr);
    delete m_dialogs;
    m_dialogs = nullptr;
    // Tables have no parent, so they are deleted here after each test.
    qDeleteAll(m_tables);
    m_tables.clear();
}

ObjectTable *tst_ObjectTable::makeTable(const QList<EntityInfo> &entities)
{
    // A top-level window is shown and activated so synthetic input reaches it and popups can
    // become the active popup widget.
    auto *table = new ObjectTable;
    m_tables << table;
    table->resize(360, 220);
    table->addDeviceList(entities);
    table->show();
    table->activateWindow();
    return table;
}

void tst_ObjectTable::clickBox(ObjectTable *table, int row, int column)
{
    // Clicks the centre of the cell in viewport coordinates, which is where the delegates read
    // their clicks.
    const QPoint pos = table->visualRect(table->model()->index(row, column)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
}

// Right-clicks the cell as a user would and reports the menu that opened, if any; when
// `activate` names an entry, that entry is chosen with the keyboard, otherwise the menu closes.
MenuResult tst_ObjectTable::openMenu(ObjectTable *table, const QModelIndex &index,
                                     const QString &activate)
{
    MenuResult result;
    const QPoint pos = table->visualRect(index).center();
    // Pressing and releasing first makes this cell's row current, which the menu actions act on.
    QTest::mousePress(table->viewport(), Qt::RightButton, Qt::NoModifier, pos);
    QTest::mouseRelease(table->viewport(), Qt::RightButton, Qt::NoModifier, pos);

    // Queued before the event because showing the menu can block in the menu's own event loop; the
    // timer then fires inside that loop and finds the active popup, or fires in processEvents
    // below and finds none.
    QTimer::singleShot(0, table, [&result, activate]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        result.opened = true;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            result.texts << action->text();
            if (action->text() == activate)
                chosen = action;
        }
        if (chosen) {
            menu->setActiveAction(chosen);
            // Return on the active action triggers it as a user choice would, then the menu
            // closes.
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
    // Synthetic mouse clicks raise no context-menu event, so one is sent explicitly at the same
    // point.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, table->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(table->viewport(), &event);
    // Runs the queued lambda when no menu blocked, so result is filled before it is returned.
    QCoreApplication::processEvents();
    return result;
}

void tst_ObjectTable::setup()
{
    ObjectTable *table = makeTable({entity("a"), entity("b")});
    // A new table starts in mode 0 and owns its model.
    QCOMPARE(table->mode(), 0);
    QCOMPARE(table->model()->parent(), table);

    QStringList visible;
    // Of the six columns, the enable check (0) and address (1) start hidden, leaving name and the
    // three checks.
    for (int column = 0; column < 6; ++column) {
        if (!table->isColumnHidden(column))
            visible << table->model()->headerData(column, Qt::Horizontal).toString();
    }
    QCOMPARE(visible, (QStringList{"Имя", "Вх", "Вых", "Ср"}));
    QVERIFY(!table->horizontalHeader()->sectionsClickable());
    QCOMPARE(table->horizontalHeader()->sectionResizeMode(2), QHeaderView::Stretch);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);

    // Check-box delegates sit on the enable and the three check columns, none on address or name,
    // and are parented to the table.
    for (int column : {0, 3, 4, 5}) {
        QVERIFY(table->checkBoxDelegate(column));
        QVERIFY(table->checkBoxDelegate(column)->isEnabled());
    }
    QVERIFY(!table->checkBoxDelegate(1));
    QVERIFY(!table->checkBoxDelegate(2));
    QCOMPARE(table->checkBoxDelegate(3)->parent(), table);

    // A click on a name selects the whole row; a double click edits nothing.
    const QPoint name = table->visualRect(table->model()->index(1, 2)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, name);
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    // The whole row is selected, so all six indexes count, the two hidden ones included.
    QCOMPARE(table->selectionModel()->selectedIndexes().size(), 6);
    QCOMPARE(table->object(table->currentIndex()).name(), QStringLiteral("b"));
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, name);
    // NoEditTriggers means a double click opens no line editor.
    QVERIFY(!table->findChild<QLineEdit *>());
    // An invalid index yields an entity with an empty name rather than a stale row.
    QVERIFY(table->object(QModelIndex()).name().isEmpty());

    // A delegate switched off by the tool box swallows clicks once the table is refreshed.
    QSignalSpy repaint(table->model(), &QAbstractItemModel::dataChanged);
    // refresh emits a single dataChanged so the view redraws with the delegate's new state.
    table->checkBoxDelegate(3)->setEnabled(false);
    table->refresh();
    QCOMPARE(repaint.count(), 1);
    QSignalSpy clicked(table, &ObjectTable::clickedCheckBox);
    clickBox(table, 0, 3);
    QCOMPARE(clicked.count(), 0);
    // The disabled delegate swallows the click: no signal and the in check stays 0.
    QCOMPARE(table->model()->object(0).inCheck(), 0);

    // Page refill.
    table->clear();
    // clear empties the model, and the next list fills it from row 0.
    QCOMPARE(table->model()->rowCount(), 0);
    table->addDeviceList({entity("c")});
    QCOMPARE(table->model()->object(0).name(), QStringLiteral("c"));
}

void tst_ObjectTable::toolTips()
{
    ObjectTable *table = makeTable({entity("First shop"), entity("Second shop")});
    // Shown so the address tooltip can be hovered.
    table->showColumn(1);
    // Sends a plain mouse move and reads the table's tooltip, which follows the hovered cell.
    auto hover = [table](const QPoint &pos) {
        QMouseEvent move(QEvent::MouseMove, pos, table->viewport()->mapToGlobal(pos), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &move);
        return table->toolTip();
    };
    auto centre = [table](int row, int column) {
        return table->visualRect(table->model()->index(row, column)).center();
    };

    QCOMPARE(hover(centre(1, 2)), QStringLiteral("Second shop"));
    QCOMPARE(hover(centre(0, 1)), QStringLiteral("addr-First shop"));
    // Check columns carry no tooltip, and a point below the last row clears it.
    QCOMPARE(hover(centre(0, 4)), QString());
    QCOMPARE(hover(centre(0, 2)), QStringLiteral("First shop"));
    QCOMPARE(hover(QPoint(5, table->viewport()->height() - 3)), QString());

    // A name that looks like markup reads as written.
    table->model()->setData(table->model()->index(1, 2), markupLikeName(), Qt::DisplayRole);
    QCOMPARE(table->model()->index(1, 2).data().toString(), markupLikeName());
    QCOMPARE(shownText(hover(centre(1, 2))), markupLikeName());

    // Dragging with the button held does not move the selection.
    table->setCurrentIndex(table->model()->index(0, 2));
    // A move with the left button held must not move the current index to the row under the
    // cursor.
    QMouseEvent drag(QEvent::MouseMove, centre(1, 2), table->viewport()->mapToGlobal(centre(1, 2)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &drag);
    QCOMPARE(table->currentIndex().row(), 0);
}

void tst_ObjectTable::contextMenuEntries_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("withColor");
    QTest::addColumn<bool>("withFigures");
    QTest::addColumn<QStringList>("entries");

    const QString colour = QStringLiteral("Изменить цвет");
    const QString remove = QStringLiteral("Удалить из базы данных");
    const QString lock = QStringLiteral("Отключить от подсчета");
    const QString correction = QStringLiteral("Поправка на сотрудников");
    const QString area = QStringLiteral("Площадь");
    const QString employees = QStringLiteral("Количество сотрудников");

    // Change colour appears only with colour, area and employee count only for level 4 with
    // figures, staff correction always at level 4, the counting toggle only at level 6, and
    // removal always last.
    QTest::newRow("organization") << 0 << true << true << QStringList{colour, remove};
    QTest::newRow("country") << 1 << true << false << QStringList{colour, remove};
    QTest::newRow("region, no colour") << 2 << false << true << QStringList{remove};
    QTest::newRow("city") << 3 << true << true << QStringList{colour, remove};
    QTest::newRow("object, all") << 4 << true << true
                                 << QStringList{colour, area, employees, correction, remove};
    QTest::newRow("object, colour only") << 4 << true << false
                                         << QStringList{colour, correction, remove};
    QTest::newRow("object, plain") << 4 << false << false << QStringList{correction, remove};
    QTest::newRow("subobject") << 5 << true << true << QStringList{colour, remove};
    QTest::newRow("sensor") << 6 << true << true << QStringList{colour, lock, remove};
    QTest::newRow("sensor, no colour") << 6 << false << false << QStringList{lock, remove};
}

void tst_ObjectTable::contextMenuEntries()
{
    QFETCH(int, level);
    QFETCH(bool, withColor);
    QFETCH(bool, withFigures);
    QFETCH(QStringList, entries);

    ObjectTable *table = makeTable({entity("a"), entity("b")});
    // Before createContextMenu no menu opens at all.
    QVERIFY(!openMenu(table, table->model()->index(0, 2)).opened);

    table->createContextMenu(DataBaseConnector::EntityType(level), withColor, withFigures);
    QCOMPARE(int(table->entityType()), level);

    const MenuResult onName = openMenu(table, table->model()->index(1, 2));
    QVERIFY(onName.opened);
    QCOMPARE(onName.texts, entries);

    // Check columns open no menu; the name and the address column do.
    for (int column : {3, 4, 5})
        QVERIFY(!openMenu(table, table->model()->index(1, column)).opened);

    table->showColumn(1);
    QVERIFY(openMenu(table, table->model()->index(0, 1)).opened);
}

void tst_ObjectTable::lockEntryFollowsCountedFlag()
{
    EntityInfo locked = entity("locked");
    locked.setCounted(false);
    ObjectTable *table = makeTable({entity("free"), locked});
    table->createContextMenu(DataBaseConnector::Device, false, false);
    QSignalSpy lockClicks(table, &ObjectTable::lockDeviceClick);

    const QString disable = QStringLiteral("Отключить от подсчета");
    const QString enable = QStringLiteral("Включить в подсчет");
    // The first entry reads "disable" for a counted entity and "enable" for one set uncounted.
    QCOMPARE(openMenu(table, table->model()->index(0, 2)).texts.value(0), disable);
    QCOMPARE(openMenu(table, table->model()->index(1, 2)).texts.value(0), enable);

    // Re-read at every opening: the tool box flips the flag through the model.
    table->model()->setData(table->model()->index(0, 2), false, Qt::FontRole);
    // Choosing the entry emits lockDeviceClick once.
    QCOMPARE(openMenu(table, table->model()->index(0, 2), enable).texts.value(0), enable);
    QCOMPARE(lockClicks.count(), 1);
    table->model()->setData(table->model()->index(0, 2), true, Qt::FontRole);
    QCOMPARE(openMenu(table, table->model()->index(0, 2)).texts.value(0), disable);
}

void tst_ObjectTable::menuEntrySignals_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("signal");
    QTest::newRow("area") << QStringLiteral("Площадь") << QByteArray(SIGNAL(addSquareClick()));
    QTest::newRow("employees") << QStringLiteral("Количество сотрудников")
                               << QByteArray(SIGNAL(addCountEmployeeClick()));
    QTest::newRow("correction") << QStringLiteral("Поправка на сотрудников")
                                << QByteArray(SIGNAL(addCorrectionClick()));
}

void tst_ObjectTable::menuEntrySignals()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, signal);

    ObjectTable *table = makeTable({entity("a"), entity("b")});
    table->createContextMenu(DataBaseConnector::MainObject, true, true);
    // One spy per menu signal proves that only the chosen entry's signal fires.
    const QList<QByteArray> all{SIGNAL(addSquareClick()), SIGNAL(addCountEmployeeClick()),
                                SIGNAL(addCorrectionClick()), SIGNAL(lockDeviceClick()),
                                SIGNAL(needDeleteData(QString,int)),
                                SIGNAL(newColor(QString,QColor))};
    QList<QSharedPointer<QSignalSpy>> spies;
    for (const QByteArray &s : all)
        spies << QSharedPointer<QSignalSpy>::create(table, s.constData());

    QVERIFY(openMenu(table, table->model()->index(1, 2), entry).opened);
    for (int i = 0; i < all.size(); ++i)
        QCOMPARE(spies.at(i)->count(), all.at(i) == signal ? 1 : 0);
    // None of these entries opens a dialog.
    QCOMPARE(m_dialogs->colorCalls + m_dialogs->messageCalls, 0);
}

void tst_ObjectTable::colourChange()
{
    ObjectTable *table = makeTable({entity("a", "#102030"), entity("b", "#405060")});
    table->createContextMenu(DataBaseConnector::City, true, false);
    QSignalSpy newColor(table, &ObjectTable::newColor);

    // No current row: no dialog.
    table->changeColor();
    QCOMPARE(m_dialogs->colorCalls, 0);

    m_dialogs->colorAnswer = QColor(Qt::red);
    openMenu(table, table->model()->index(1, 2), QStringLiteral("Изменить цвет"));
    QCOMPARE(m_dialogs->colorCalls, 1);
    QCOMPARE(m_dialogs->colorInitial, QColor("#405060"));
    QCOMPARE(m_dialogs->colorParent, table);
    QCOMPARE(m_dialogs->colorTitle, QStringLiteral("Выберите цвет"));
    // The chosen colour is stored as its lowercase #rrggbb name and only on the row the menu
    // opened on; newColor carries that entity's id and colour.
    QCOMPARE(table->model()->object(1).color(), QStringLiteral("#ff0000"));
    QCOMPARE(table->model()->object(0).color(), QStringLiteral("#102030"));
    QCOMPARE(newColor.count(), 1);
    QCOMPARE(newColor.at(0).at(0).toString(), QStringLiteral("id-b"));
    QCOMPARE(newColor.at(0).at(1).value<QColor>(), QColor(Qt::red));

    // Cancel.
    m_dialogs->colorAnswer = QColor();
    table->changeColor();
    QCOMPARE(m_dialogs->colorCalls, 2);
    QCOMPARE(table->model()->object(1).color(), QStringLiteral("#ff0000"));
    QCOMPARE(newColor.count(), 1);

    // Without swatches the dialog starts from no colour.
    table->model()->setShowColor(false);
    table->changeColor();
    QVERIFY(!m_dialogs->colorInitial.isValid());

    // A row removed above the current one while the dialog is open: the chosen colour still
    // goes to the entity the user picked it for.
    table->model()->setShowColor(true);
    m_dialogs->colorAnswer = QColor(Qt::blue);
    // Row 0 (a) is deleted while the picker is open, so b moves to row 0 and still receives blue
    // with id-b in the signal.
    m_dialogs->whileOpen = [table]() { table->deleteNote(0); };
    table->changeColor();
    QCOMPARE(table->model()->rowCount(), 1);
    QCOMPARE(table->model()->object(0).color(), QStringLiteral("#0000ff"));
    QCOMPARE(newColor.count(), 2);
    QCOMPARE(newColor.at(1).at(0).toString(), QStringLiteral("id-b"));

    // Its own row removed meanwhile: nothing to colour.
    m_dialogs->whileOpen = [table]() { table->deleteNote(0); };
    table->changeColor();
    QCOMPARE(newColor.count(), 2);
}

void tst_ObjectTable::deletion()
{
    ObjectTable *table = makeTable({entity("a"), entity("b"), entity("c")});
    table->createContextMenu(DataBaseConnector::Region, true, true);
    QSignalSpy needDelete(table, &ObjectTable::needDeleteData);

    // With no current row deleteData shows no box.
    table->deleteData();
    QCOMPARE(m_dialogs->messageCalls, 0);

    m_dialogs->messageAnswer = QMessageBox::Cancel;
    openMenu(table, table->model()->index(1, 2), QStringLiteral("Удалить из базы данных"));
    QCOMPARE(m_dialogs->messageCalls, 1);
    QCOMPARE(needDelete.count(), 0);

    m_dialogs->messageAnswer = QMessageBox::Ok;
    openMenu(table, table->model()->index(1, 2), QStringLiteral("Удалить из базы данных"));
    QCOMPARE(needDelete.count(), 1);
    // needDeleteData carries the current entity's id and row; the table leaves the row in place.
    QCOMPARE(needDelete.at(0), (QVariantList{QStringLiteral("id-b"), 1}));
    // The table waits for the tool box to delete the entity.
    QCOMPARE(table->model()->rowCount(), 3);

    QCOMPARE(m_dialogs->messageParent, table);
    QCOMPARE(m_dialogs->messageIcon, QMessageBox::Information);
    QCOMPARE(m_dialogs->messageTitle, QStringLiteral("Внимание!"));
    QCOMPARE(m_dialogs->messageText,
             QStringLiteral("Выбранное Вами действие приведет к удалению текущей записи и всех "
                            "данных, связанных с ней.\nВы действительно хотите удалить запись?"));
    QCOMPARE(m_dialogs->messageButtons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(m_dialogs->messageDefault, QMessageBox::Cancel);

    // Rows outside 0..rowCount-1 are ignored; a valid row is removed and later rows shift up.
    table->deleteNote(3);
    table->deleteNote(-1);
    QCOMPARE(table->model()->rowCount(), 3);
    table->deleteNote(1);
    QCOMPARE(table->model()->object(1).name(), QStringLiteral("c"));

    // Rows change while the box is open (another panel deletes an entity). The deletion goes
    // to the entity the user confirmed, at its new row, and to no other.
    table->addDeviceList({entity("d")}); // rows: a, c, d
    table->setCurrentIndex(table->model()->index(1, 2));
    m_dialogs->whileOpen = [table]() { table->deleteNote(0); };
    table->deleteData();
    QCOMPARE(needDelete.count(), 2);
    // a was removed during the box, so c is confirmed at its new row 0.
    QCOMPARE(needDelete.at(1), (QVariantList{QStringLiteral("id-c"), 0}));

    // Deleting c itself during the box cancels the request, and the current row falls on d.
    m_dialogs->whileOpen = [table]() { table->deleteNote(0); }; // "c" itself goes
    table->deleteData();
    QCOMPARE(table->model()->object(table->currentIndex().row()).name(), QStringLiteral("d"));
    QCOMPARE(needDelete.count(), 2);
}

void tst_ObjectTable::deletionBoxAsked()
{
    // The real message box: OK confirms, Cancel is the default and declines.
    UserDialogs::setInstance(nullptr);
    ObjectTable *table = makeTable({entity("a")});

    struct Seen
    {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool cancelIsDefault = false;
    } seen;
    auto answerWith = [&seen](QMessageBox::StandardButton button) {
        // Queued before confirmMessage blocks; fires inside the box's event loop, records what it
        // shows and clicks the given button.
        QTimer::singleShot(0, [&seen, button]() {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            seen.cancelIsDefault = box->defaultButton() == box->button(QMessageBox::Cancel);
            box->button(button)->click();
        });
    };

    answerWith(QMessageBox::Ok);
    QVERIFY(table->confirmMessage());
    QCOMPARE(seen.title, QStringLiteral("Внимание!"));
    QVERIFY(seen.text.startsWith(QStringLiteral("Выбранное Вами действие")));
    QCOMPARE(seen.icon, QMessageBox::Information);
    QVERIFY(seen.cancelIsDefault);

    answerWith(QMessageBox::Cancel);
    QVERIFY(!table->confirmMessage());
    // The box does not linger as a child after answering.
    QVERIFY(!table->findChild<QMessageBox *>());
}

void tst_ObjectTable::enabledColumn()
{
    ObjectTable *table = makeTable({entity("a"), entity("b")});
    table->showColumn(0);
    QSignalSpy enabled(table, &ObjectTable::changeColumnIsEnableState);
    QSignalSpy checks(table, &ObjectTable::clickedCheckBox);

    clickBox(table, 1, 0);
    QCOMPARE(enabled.count(), 1);
    // Clicking the enable check emits the entity's name, its row and the new state, and flips the
    // flag in the model; a second click turns it back.
    QCOMPARE(enabled.at(0), (QVariantList{QStringLiteral("b"), 1, false}));
    QVERIFY(!table->model()->object(1).isEnabled());
    clickBox(table, 1, 0);
    QCOMPARE(enabled.at(1).at(2).toBool(), true);
    // The enable column never emits clickedCheckBox.
    QCOMPARE(checks.count(), 0);
}

void tst_ObjectTable::modeZeroClicks()
{
    ObjectTable *table = makeTable({entity("a", "", {0, 1, 0}), entity("b"), entity("c")});
    QSignalSpy clicked(table, &ObjectTable::clickedCheckBox);

    clickBox(table, 2, 3);
    QCOMPARE(clicked.count(), 1);
    // The first argument is a list of entities whose check fields hold a mask rather than the new
    // states.
    auto masks = clicked.at(0).at(0).value<QList<EntityInfo>>();
    QCOMPARE(masks.size(), 1);
    QCOMPARE(masks.at(0).id(), QStringLiteral("id-c"));
    // Checking in mode 0 gives 1 only for the box that turned on; the other rows are not touched.
    QCOMPARE(checksOf(masks.at(0)), (Checks{1, 0, 0}));
    QCOMPARE(clicked.at(0).at(1).toBool(), true);
    QCOMPARE(tableChecks(*table), (QList<Checks>{{0, 1, 0}, {0, 0, 0}, {1, 0, 0}}));

    clickBox(table, 2, 3);
    masks = clicked.at(1).at(0).value<QList<EntityInfo>>();
    // Unchecking gives 0 for the box that turned off and 1 for the others.
    QCOMPARE(checksOf(masks.at(0)), (Checks{0, 1, 1}));
    QCOMPARE(clicked.at(1).at(1).toBool(), false);
    QCOMPARE(tableChecks(*table), (QList<Checks>{{0, 1, 0}, {0, 0, 0}, {0, 0, 0}}));

    // Space on the current check cell works like a click.
    table->setFocus();
    // Space on the current check cell toggles it like a click.
    table->setCurrentIndex(table->model()->index(1, 5));
    QTest::keyClick(table, Qt::Key_Space);
    QCOMPARE(clicked.count(), 3);
    masks = clicked.at(2).at(0).value<QList<EntityInfo>>();
    QCOMPARE(masks.at(0).id(), QStringLiteral("id-b"));
    QCOMPARE(checksOf(masks.at(0)), (Checks{0, 0, 1}));
    QCOMPARE(tableChecks(*table), (QList<Checks>{{0, 1, 0}, {0, 0, 1}, {0, 0, 0}}));
}

void tst_ObjectTable::modeOneClicks()
{
    ObjectTable *table =
        makeTable({entity("a", "", {1, 1, 0}), entity("b", "", {1, 0, 1}), entity("c", "", {0, 0, 1})});
    // In mode 1 at most one box in the whole table stays checked.
    table->setMode(1);
    QSignalSpy clicked(table, &ObjectTable::clickedCheckBox);

    clickBox(table, 1, 4);
    // Checking b's out clears every other check, b's own in and average included, while the mask
    // shows only the box that turned on.
    QCOMPARE(tableChecks(*table), (QList<Checks>{{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}));
    QCOMPARE(clicked.count(), 1);
    auto masks = clicked.at(0).at(0).value<QList<EntityInfo>>();
    QCOMPARE(masks.size(), 1);
    QCOMPARE(masks.at(0).id(), QStringLiteral("id-b"));
    QCOMPARE(checksOf(masks.at(0)), (Checks{0, 1, 0}));
    QCOMPARE(clicked.at(0).at(1).toBool(), true);

    clickBox(table, 1, 4);
    QCOMPARE(tableChecks(*table), (QList<Checks>{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
    masks = clicked.at(1).at(0).value<QList<EntityInfo>>();
    // Unchecking in mode 1 sends all ones.
    QCOMPARE(checksOf(masks.at(0)), (Checks{1, 1, 1}));
    QCOMPARE(clicked.at(1).at(1).toBool(), false);

    // Checking another box moves the single check there.
    clickBox(table, 0, 5);
    clickBox(table, 2, 3);
    QCOMPARE(tableChecks(*table), (QList<Checks>{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}));
}

void tst_ObjectTable::changeAllCheckBox_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<Checks>>("before");
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QList<Checks>>("after");
    QTest::addColumn<QList<Checks>>("masks");

    // Mode 0 masks: when checking, 1 for each box that turns on (row 0's in was already on, so 0
    // there); when unchecking, 0 for each box that turns off and 1 elsewhere.
    QTest::newRow("all on")
        << 0 << QList<Checks>{{1, 0, 0}, {0, 0, 0}} << int(ObjectTable::AllCheckBoxes) << true
        << QList<Checks>{{1, 1, 1}, {1, 1, 1}} << QList<Checks>{{0, 1, 1}, {1, 1, 1}};
    QTest::newRow("in off, none set")
        << 0 << QList<Checks>{{0, 1, 0}, {0, 0, 1}} << int(ObjectTable::InCheckBox) << false
        << QList<Checks>{{0, 1, 0}, {0, 0, 1}} << QList<Checks>{{1, 1, 1}, {1, 1, 1}};
    QTest::newRow("out on")
        << 0 << QList<Checks>{{0, 1, 0}, {1, 0, 0}, {0, 0, 0}} << int(ObjectTable::OutCheckBox) << true
        << QList<Checks>{{0, 1, 0}, {1, 1, 0}, {0, 1, 0}}
        << QList<Checks>{{0, 0, 0}, {0, 1, 0}, {0, 1, 0}};
    QTest::newRow("average off")
        << 0 << QList<Checks>{{1, 1, 1}, {0, 0, 0}} << int(ObjectTable::AverageCheckBox) << false
        << QList<Checks>{{1, 1, 0}, {0, 0, 0}} << QList<Checks>{{1, 1, 0}, {1, 1, 1}};
    QTest::newRow("all off")
        << 0 << QList<Checks>{{1, 0, 1}} << int(ObjectTable::AllCheckBoxes) << false
        << QList<Checks>{{0, 0, 0}} << QList<Checks>{{0, 1, 0}};
    // Mode 1 does not apply its single-check rule here: every row gets its in check.
    QTest::newRow("single-check mode ignores its rule")
        << 1 << QList<Checks>{{0, 0, 0}, {0, 0, 0}} << int(ObjectTable::InCheckBox) << true
        << QList<Checks>{{1, 0, 0}, {1, 0, 0}} << QList<Checks>{{1, 0, 0}, {1, 0, 0}};
    // An empty table still emits one signal, with an empty list.
    QTest::newRow("empty table")
        << 0 << QList<Checks>{} << int(ObjectTable::AllCheckBoxes) << true
        << QList<Checks>{} << QList<Checks>{};
}

void tst_ObjectTable::changeAllCheckBox()
{
    QFETCH(int, mode);
    QFETCH(QList<Checks>, before);
    QFETCH(int, line);
    QFETCH(bool, checked);
    QFETCH(QList<Checks>, after);
    QFETCH(QList<Checks>, masks);

    QList<EntityInfo> entities;
    for (int row = 0; row < before.size(); ++row)
        entities << entity(QString::number(row), QString(), before.at(row));
    ObjectTable *table = makeTable(entities);
    table->setMode(mode);
    QSignalSpy clicked(table, &ObjectTable::clickedCheckBox);

    table->changeAllCheckBox(ObjectTable::CheckBoxType(line), checked);
    QCOMPARE(tableChecks(*table), after);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(1).toBool(), checked);
    const auto sent = clicked.at(0).at(0).value<QList<EntityInfo>>();
    QList<Checks> sentMasks;
    for (int row = 0; row < sent.size(); ++row) {
        // Masks arrive in row order, matched to the entities by id.
        QCOMPARE(sent.at(row).id(), entities.at(row).id());
        sentMasks << checksOf(sent.at(row));
    }
    QCOMPARE(sentMasks, masks);
}

void tst_ObjectTable::screenshot()
{
    EntityInfo locked = entity("Sensor 3 (locked)", "#2e7d32", {0, 0, 1});
    locked.setCounted(false);
    const QList<EntityInfo> entities{entity("Sensor 1", "#d32f2f", {1, 0, 0}),
                                     entity("Sensor 2", "#1976d2", {1, 1, 0}), locked,
                                     entity("Sensor 4 with a rather long name", "#fbc02d")};
    // Filled while hidden and narrow, as tool-box pages are; shown wider afterwards.
    auto *table = new ObjectTable;
    m_tables << table;
    table->resize(120, 100);
    table->addDeviceList(entities);
    table->resize(340, 170);
    table->show();
    // Row 1 is selected, so its swatch is left out of the colour check below.
    table->selectRow(1);
    // Lets layout and painting settle before the grab.
    QCoreApplication::processEvents();

    // The grab covers the whole widget, header included, and is saved under the build directory.
    const QImage image = table->grab().toImage();
    const QString dir = TestEnv::binaryDir() + QStringLiteral("/screenshots");
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(image.save(dir + QStringLiteral("/objecttable.png")));

    // One text line per row, and every row in view.
    const int lineHeight = table->fontMetrics().height();
    for (int row = 0; row < entities.size(); ++row) {
        // Shorter than two text lines means even the long name does not wrap.
        QVERIFY(table->rowHeight(row) < 2 * lineHeight);
        QVERIFY(table->rowViewportPosition(row) + table->rowHeight(row)
                <= table->viewport()->height());
    }

    // The colour swatch of every row not selected is drawn in the entity's colour.
    for (int row : {0, 2, 3}) {
        // visualRect is in viewport coordinates; shifting by the viewport's offset inside the
        // table maps it onto the grabbed image.
        const QRect cell = table->visualRect(table->model()->index(row, 2))
                               .translated(table->viewport()->mapTo(table, QPoint()));
        const QRgb wanted = QColor(entities.at(row).color()).rgb();
        bool found = false;
        // Scans the name cell for a pixel exactly in the entity's colour.
        for (int y = cell.top(); y <= cell.bottom() && !found; ++y) {
            for (int x = cell.left(); x <= cell.right() && !found; ++x)
                found = image.pixel(x, y) == wanted;
        }
        QVERIFY2(found, qPrintable(entities.at(row).name()));
    }
}

QTEST_MAIN(tst_ObjectTable)
#include "tst_objecttable.moc"

/*
 * Checks DeviceMonitorDialog, a non-modal window with wired, wireless and video tables, each seen
 * through a sort proxy in a movable tab widget. Setting or adding devices updates the models at
 * once, but the tabs are rebuilt only on show. They follow a fixed order (wired, wireless, video)
 * and skip empty lists. Clicks on the notify column are mapped through the proxy to the device
 * shown and reported by its id, and one test follows that report through DataManager into the
 * database. Other tests cover column widths measured in letterWidth units, the English translation
 * and a screenshot.
 */
#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include "datamanager.h"
#include "devicemonitordialog.h"
#include "devicetablemodel.h"
#include "hierarchytestdb.h"
#include "resourceinit.h"
#include "testenv.h"

#include <QTranslator>

namespace {

// Fills in the id, address, name, status and monitoring message; every device sits at organization
// Alpha, object Mall.
DeviceInfo device(const QString &id, const QString &address, const QString &name,
                  const QString &status = QString(), const QString &notice = QString())
{
    DeviceInfo d;
    d.setDeviceId(id);
    d.setAddress(address);
    d.setName(name);
    d.setStatus(status);
    d.setMonitoringMessage(notice);
    DeviceLocation p;
    p.organization = QStringLiteral("Alpha");
    p.object = QStringLiteral("Mall");
    d.setPath(p);
    return d;
}

// Ids and names are numbered from 1 to count; all the devices share one address.
QList<DeviceInfo> devices(int count, const QString &address)
{
    QList<DeviceInfo> out;
    for (int i = 0; i < count; ++i)
        out << device(QString::number(i + 1), address, QStringLiteral("Device %1").arg(i + 1));
    return out;
}

QStringList tabTitles(const DeviceMonitorDialog &dialog)
{
    QStringList out;
    for (int i = 0; i < dialog.tabWidget()->count(); ++i)
        out << dialog.tabWidget()->tabText(i);
    return out;
}

// Clicks the notify check box of a displayed row as the user does.
void clickNotify(QTableView *table, int row)
{
    // The rectangle comes from the proxy index, so the row clicked is the row displayed. It is
    // invalid if the row is not laid out, for instance when its tab is not shown.
    const QRect cell = table->visualRect(table->model()->index(row, DeviceTableModel::NotifyColumn));
    QVERIFY(cell.isValid());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// The tab titles expected under the default texts.
const QString Wired = QStringLiteral("Проводные");
const QString Wireless = QStringLiteral("Беспроводные");
const QString Video = QStringLiteral("Видеосчетчики");

} // namespace

class tst_DeviceMonitorDialog : public QObject
{
    Q_OBJECT
private slots:
    void windowAndTables();
    void tabsFollowTheLists_data();
    void tabsFollowTheLists();
    void draggedTabsRestored();
    void addedDeviceWaitsForShow();
    void columnWidths();
    void statusColumnWidth();
    void clickOnSortedTableNamesDisplayedDevice();
    void noClickReportWithoutId();
    void notifyClickReachesDatabase();
    void englishTexts();
    void screenshot();
};

void tst_DeviceMonitorDialog::windowAndTables()
{
    DeviceMonitorDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Мониторинг счетчиков"));
    QVERIFY(dialog.isWindow());
    QVERIFY(!dialog.isModal());
    QCOMPARE(dialog.size(), QSize(1024, 250));
    QVERIFY(dialog.tabWidget()->isMovable());
    QCOMPARE(dialog.tabWidget()->count(), 0);

    // Columns 9 to 12 are hidden on the wired and video tables but shown on the wireless one;
    // column 13, the last, stretches.
    const QList<int> measurements = {9, 10, 11, 12};
    for (QTableView *table : {dialog.wiredTable(), dialog.videoTable(), dialog.wirelessTable()}) {
        QVERIFY(table->isSortingEnabled());
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(table->horizontalHeader()->sectionResizeMode(13), QHeaderView::Stretch);
        QVERIFY(qobject_cast<QSortFilterProxyModel *>(table->model()));
        for (int column = 0; column < 14; ++column) {
            const bool hidden = table != dialog.wirelessTable() && measurements.contains(column);
            QCOMPARE(table->isColumnHidden(column), hidden);
        }
    }
}

void tst_DeviceMonitorDialog::tabsFollowTheLists_data()
{
    QTest::addColumn<int>("wired");
    QTest::addColumn<int>("wireless");
    QTest::addColumn<int>("video");
    QTest::addColumn<QStringList>("tabs");

    // Each row gives the device counts per list and the tab titles expected after the second show.
    QTest::newRow("all") << 1 << 2 << 1 << QStringList{Wired, Wireless, Video};
    QTest::newRow("no wireless") << 2 << 0 << 1 << QStringList{Wired, Video};
    QTest::newRow("wireless only") << 0 << 3 << 0 << QStringList{Wireless};
    QTest::newRow("none") << 0 << 0 << 0 << QStringList{};
}

void tst_DeviceMonitorDialog::tabsFollowTheLists()
{
    QFETCH(int, wired);
    QFETCH(int, wireless);
    QFETCH(int, video);
    QFETCH(QStringList, tabs);

    DeviceMonitorDialog dialog;
    // A first showing with every list filled; the second one follows the new lists.
    dialog.setWiredDevices(devices(1, QStringLiteral("001")));
    dialog.setWirelessDevices(devices(1, QStringLiteral("123456789")));
    dialog.setVideoDevices(devices(1, QStringLiteral("0042")));
    dialog.show();
    QCOMPARE(dialog.tabWidget()->count(), 3);

    dialog.setWiredDevices(devices(wired, QStringLiteral("001")));
    dialog.setWirelessDevices(devices(wireless, QStringLiteral("123456789")));
    dialog.setVideoDevices(devices(video, QStringLiteral("0042")));
    // Between two showings the tab set stays.
    QCOMPARE(dialog.tabWidget()->count(), 3);
    dialog.show();

    QVERIFY(dialog.isVisible());
    QCOMPARE(tabTitles(dialog), tabs);
    QCOMPARE(dialog.wiredModel()->rowCount(), wired);
    QCOMPARE(dialog.wirelessModel()->rowCount(), wireless);
    QCOMPARE(dialog.videoModel()->rowCount(), video);
}

// A dragged tab order lasts only until the next show, which rebuilds the tabs in the fixed order.
// The page at index 1 again holds the wireless table, so pages move with their titles.
void tst_DeviceMonitorDialog::draggedTabsRestored()
{
    DeviceMonitorDialog dialog;
    dialog.setWiredDevices(devices(1, QStringLiteral("001")));
    dialog.setWirelessDevices(devices(1, QStringLiteral("123456789")));
    dialog.setVideoDevices(devices(1, QStringLiteral("0042")));
    dialog.show();
    dialog.tabWidget()->tabBar()->moveTab(2, 0);
    QCOMPARE(tabTitles(dialog), (QStringList{Video, Wired, Wireless}));

    dialog.show();
    QCOMPARE(tabTitles(dialog), (QStringList{Wired, Wireless, Video}));
    QCOMPARE(dialog.tabWidget()->widget(1)->findChild<QTableView *>(), dialog.wirelessTable());
}

// The added devices appear in the models immediately, but the wireless tab comes only with the
// next show.
void tst_DeviceMonitorDialog::addedDeviceWaitsForShow()
{
    DeviceMonitorDialog dialog;
    dialog.setWiredDevices(devices(1, QStringLiteral("001")));
    dialog.show();
    QCOMPARE(tabTitles(dialog), QStringList{Wired});

    dialog.addWirelessDevice(device(QStringLiteral("9"), QStringLiteral("123456789"),
                                    QStringLiteral("New")));
    dialog.addWiredDevice(device(QStringLiteral("8"), QStringLiteral("002"), QStringLiteral("Two")));
    QCOMPARE(dialog.wirelessModel()->rowCount(), 1);
    QCOMPARE(dialog.wiredModel()->rowCount(), 2);
    QCOMPARE(dialog.wiredModel()->device(1).deviceId(), QStringLiteral("8"));
    QCOMPARE(tabTitles(dialog), QStringList{Wired});

    dialog.show();
    QCOMPARE(tabTitles(dialog), (QStringList{Wired, Wireless}));
}

void tst_DeviceMonitorDialog::columnWidths()
{
    DeviceMonitorDialog dialog;
    const int w = DeviceMonitorDialog::letterWidth();
    QVERIFY(w > 0);
    // Each width is two letters more than the larger of the letters asked and the header's length,
    // with the address column at least 9. For example, 5 asked against "Страна", 6 letters, gives
    // 8; 20 asked gives 22.
    dialog.setColumnWidths(20, 5, 5, 5, 5, 5, 5);

    for (QTableView *table : {dialog.wiredTable(), dialog.wirelessTable(), dialog.videoTable()}) {
        QCOMPARE(table->columnWidth(0), 11 * w);  // "Адрес", at least 9 letters
        QCOMPARE(table->columnWidth(2), 22 * w);  // 20 letters asked
        QCOMPARE(table->columnWidth(3), 8 * w);   // "Страна" is longer than 5
        QCOMPARE(table->columnWidth(7), 11 * w);  // "Подобъект"
        QCOMPARE(table->columnWidth(8), 7 * w);   // 5 letters asked, "Имя" shorter
    }
    // Hidden on the wired table, measured on the wireless one: header length alone.
    QCOMPARE(dialog.wirelessTable()->columnWidth(9), 5 * w);   // "T°C"
    QCOMPARE(dialog.wirelessTable()->columnWidth(12), 11 * w); // "Версия ПО"
}

void tst_DeviceMonitorDialog::statusColumnWidth()
{
    DeviceMonitorDialog dialog;
    // Status column width for each table.
    const int w = DeviceMonitorDialog::letterWidth();
    // The sum is taken per device: 5 + 21 beats 17 + 0.
    dialog.setWirelessDevices(
        {device(QStringLiteral("1"), QStringLiteral("123456789"), QStringLiteral("a"),
                QStringLiteral("OK_22.09.16_12:30")),
         device(QStringLiteral("2"), QStringLiteral("123456788"), QStringLiteral("b"),
                QStringLiteral("TIME_"), QStringLiteral("Низкий уровень заряда")),});
    // The larger sum, 26, becomes 36 letters.
    QCOMPARE(dialog.wirelessTable()->columnWidth(13), 36 * w);

    dialog.setVideoDevices({});
    // With no devices, the column is 10 letters wide.
    QCOMPARE(dialog.videoTable()->columnWidth(13), 10 * w);
}

// Sorted by name in descending order, displayed row 0 is Charlie: id 12, source row 1. A click
// emits that id with the new notify state and changes only source row 1. Devices start with notify
// set, so the first click reports false and the second true.
void tst_DeviceMonitorDialog::clickOnSortedTableNamesDisplayedDevice()
{
    DeviceMonitorDialog dialog;
    dialog.setWirelessDevices(
        {device(QStringLiteral("11"), QStringLiteral("123456781"), QStringLiteral("Alpha")),
         device(QStringLiteral("12"), QStringLiteral("123456782"), QStringLiteral("Charlie")),
         device(QStringLiteral("13"), QStringLiteral("123456783"), QStringLiteral("Bravo"))});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableView *table = dialog.wirelessTable();
    table->sortByColumn(DeviceTableModel::NameColumn, Qt::DescendingOrder);
    QCOMPARE(table->model()->index(0, DeviceTableModel::NameColumn).data().toString(),
             QStringLiteral("Charlie"));

    QSignalSpy clicks(&dialog, &DeviceMonitorDialog::clickedErrorMessageColumn);
    clickNotify(table, 0);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toString(), QStringLiteral("12"));
    QCOMPARE(clicks.at(0).at(1).toBool(), false);
    QVERIFY(!dialog.wirelessModel()->device(1).isNotify());
    QVERIFY(dialog.wirelessModel()->device(0).isNotify());
    QCOMPARE(table->model()->index(0, DeviceTableModel::NotifyColumn).data(Qt::EditRole),
             QVariant(false));

    clickNotify(table, 0);
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(clicks.at(1).at(0).toString(), QStringLiteral("12"));
    QCOMPARE(clicks.at(1).at(1).toBool(), true);
}

void tst_DeviceMonitorDialog::noClickReportWithoutId()
{
    DeviceMonitorDialog dialog;
    // The only video device has an empty id.
    dialog.setVideoDevices({device(QString(), QStringLiteral("0042"), QStringLiteral("Cam"))});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Video is the only tab, so index 0 shows its table.
    dialog.tabWidget()->setCurrentIndex(0);
    QSignalSpy clicks(&dialog, &DeviceMonitorDialog::clickedErrorMessageColumn);
    clickNotify(dialog.videoTable(), 0);
    // An empty id would switch the notifications of every device.
    QCOMPARE(clicks.count(), 0);
    QVERIFY(!dialog.videoModel()->device(0).isNotify());
}

// The hierarchy test database has two wired devices from monitorDevices(1), and both are first
// switched to notify. Sorting by address in descending order shows "002" first. A click there
// switches off only that device in the database, which shows both the proxy row mapping and the
// connection to setDeviceMonitoring.
void tst_DeviceMonitorDialog::notifyClickReachesDatabase()
{
    HierarchyTestDb db;
    QVERIFY(db.isValid());
    DataManager dataManager;
    DeviceMonitorDialog dialog;
    connect(&dialog, &DeviceMonitorDialog::clickedErrorMessageColumn, &dataManager,
            &DataManager::setDeviceMonitoring);

    const QList<DeviceInfo> wired = dataManager.monitorDevices(1);
    QCOMPARE(wired.size(), 2);
    DataBaseConnector *connector = db.connector.get();
    for (const DeviceInfo &d : wired)
        QVERIFY(connector->setDeviceMonitoring(true, d.deviceId()));
    // Reloaded after the updates, so the dialog starts with notify on for both devices.
    dialog.setWiredDevices(dataManager.monitorDevices(1));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QTableView *table = dialog.wiredTable();
    table->sortByColumn(DeviceTableModel::AddressColumn, Qt::DescendingOrder);
    const QString shownFirst =
        table->model()->index(0, DeviceTableModel::AddressColumn).data().toString();
    QCOMPARE(shownFirst, QStringLiteral("002"));
    clickNotify(table, 0);

    for (const DeviceInfo &d : wired) {
        const bool isSecond = d.address() == QStringLiteral("002");
        QCOMPARE(connector->deviceInfo(d.deviceId()).isNotify(), !isSecond);
    }
}

void tst_DeviceMonitorDialog::englishTexts()
{
    initVistrellaResources();
    QTranslator translator;
    // The translation file is read from the resources registered by the call above.
    QVERIFY(translator.load(QStringLiteral(":/qt_en.qm")));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    DeviceMonitorDialog dialog;
    dialog.setWiredDevices({device(QStringLiteral("1"), QStringLiteral("001"), QString(),
                                   QStringLiteral("OK_22.09.16_12:30"))});
    dialog.show();

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Sensors monitoring"));
    QCOMPARE(tabTitles(dialog), QStringList{QStringLiteral("Wired")});
    const QAbstractItemModel *model = dialog.wiredModel();
    QCOMPARE(model->headerData(11, Qt::Horizontal).toString(), QStringLiteral("Signal dBm"));
    // Column 3 is a path field left unset by the device helper.
    QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("Is not set"));
    // The status text "OK_22.09.16_12:30" is shown as a sentence naming its date and time.
    QCOMPARE(model->index(0, 13).data().toString(), QStringLiteral("Synchronized 22.09.16 at 12:30"));
    // Removing the translator keeps later dialogs on the default texts.
    QCoreApplication::removeTranslator(&translator);
}

// Saves an image of the wireless tab, holding a failing low-battery device and a device with
// notify off, next to a two-device wired list. The application font is set for the capture and
// restored at the end.
void tst_DeviceMonitorDialog::screenshot()
{
    // The program runs with an 8-point application font.
    const QFont previousFont = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("Verdana"), 8));
    DeviceMonitorDialog dialog;
    DeviceInfo low = device(QStringLiteral("1"), QStringLiteral("123456789"),
                            QStringLiteral("Gate"), QStringLiteral("SETTINGS_"),
                            QStringLiteral("Низкий уровень заряда"));
    low.setOk(false);
    low.setBatteryCode(20);
    low.setTemperatureRaw(-80);
    low.setRadioPowerIndex(5);
    low.setSoftwareVersion(0x21);
    DeviceInfo fine = device(QStringLiteral("2"), QStringLiteral("123456788"),
                             QStringLiteral("Door"), QStringLiteral("OK_22.09.16_12:30"));
    fine.setBatteryCode(31);
    fine.setTemperatureRaw(-84);
    fine.setRadioPowerIndex(7);
    fine.setSoftwareVersion(0x21);
    fine.setNotify(false);
    dialog.setColumnWidths(8, 8, 8, 8, 8, 8, 4);
    dialog.setWiredDevices(devices(2, QStringLiteral("001")));
    dialog.setWirelessDevices({low, fine});
    dialog.show();
    // The wireless table's parent widget is its tab page, so this selects the wireless tab.
    dialog.tabWidget()->setCurrentWidget(dialog.wirelessTable()->parentWidget());
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    const QString dir = TestEnv::binaryDir() + QStringLiteral("/screenshots");
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(dialog.grab().save(dir + QStringLiteral("/devicemonitordialog.png")));
    QApplication::setFont(previousFont);
}

QTEST_MAIN(tst_DeviceMonitorDialog)
#include "tst_devicemonitordialog.moc"

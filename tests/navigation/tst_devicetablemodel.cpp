/*
 * Checks the model that lists counters as rows of fourteen columns by filling it with addDevice or
 * addDeviceList and reading cells back through index().data() under different roles. The helpers
 * build three devices: a wired one with a full place and a status, a wireless one with battery,
 * temperature, radio and software values, and a video one with only an id and an address.
 * Data-driven cases pin how place names, measurements and status codes become cell text. Signal
 * spies pin which model signals addDevice, setData and clear emit, and how many.
 */
#include <QtTest>

#include <QColor>
#include <QSignalSpy>

#include "devicetablemodel.h"
#include "shownasplaintext.h"

namespace {

// Fills every level of the place with a distinct word so each of columns 2 to 7 (organization,
// country, region, city, object, subobject) can be told apart in cellTexts.
DeviceLocation place()
{
    DeviceLocation p;
    p.organization = QStringLiteral("Alpha");
    p.country = QStringLiteral("Land");
    p.region = QStringLiteral("North");
    p.city = QStringLiteral("Town");
    p.object = QStringLiteral("Mall");
    p.subobject = QStringLiteral("Entrance A");
    p.device = QStringLiteral("99");
    return p;
}

// A wired counter: nothing measured.
DeviceInfo wired()
{
    DeviceInfo d;
    d.setDeviceId(QStringLiteral("1"));
    d.setAddress(QStringLiteral("001"));
    d.setName(QStringLiteral("Door 1"));
    d.setPath(place());
    d.setStatus(QStringLiteral("OK_22.09.16_12:30"));
    return d;
}

// A wireless counter with every measurement.
DeviceInfo wireless()
{
    DeviceInfo d;
    d.setDeviceId(QStringLiteral("2"));
    d.setAddress(QStringLiteral("123456789"));
    d.setName(QStringLiteral("Gate"));
    d.setPath(place());
    d.setBatteryCode(31);
    d.setTemperatureRaw(10);
    d.setRadioPowerIndex(7);
    d.setSoftwareVersion(0x12);
    d.setStatus(QStringLiteral("SETTINGS_1"));
    return d;
}

// A video counter whose place has no names.
DeviceInfo video()
{
    DeviceInfo d;
    d.setDeviceId(QStringLiteral("3"));
    d.setAddress(QStringLiteral("0042"));
    return d;
}

// Reads one cell as a string; a role with no value gives an invalid variant, which compares here
// as an empty string.
QString text(const DeviceTableModel &model, int row, int column, int role = Qt::DisplayRole)
{
    return model.index(row, column).data(role).toString();
}

} // namespace

class tst_DeviceTableModel : public QObject
{
    Q_OBJECT
private slots:
    void shapeAndHeaders();
    void cellTexts_data();
    void cellTexts();
    void markupNamesInToolTips();
    void measurements_data();
    void measurements();
    void statusText_data();
    void statusText();
    void attentionBackgroundAndAlignment();
    void notifyFlagThroughSetData();
    void addAnnouncesEachCell();
    void clearAndEmptyList();
};

void tst_DeviceTableModel::shapeAndHeaders()
{
    DeviceTableModel model;
    // An empty model already reports all fourteen columns, so header and column checks do not
    // depend on rows.
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 14);
    model.addDevice(wired());
    // A cell index passed as parent still yields fourteen columns and the one row, so the counts
    // ignore the parent.
    QCOMPARE(model.columnCount(model.index(0, 0)), 14);
    QCOMPARE(model.rowCount(model.index(0, 0)), 1);

    // Columns in order: address, notify check, the six place levels, name, temperature, battery,
    // signal, software version, status.
    const QStringList headers = {
        QStringLiteral("Адрес"), QStringLiteral("Уведомлять"), QStringLiteral("Компания"),
        QStringLiteral("Страна"), QStringLiteral("Регион"), QStringLiteral("Город"),
        QStringLiteral("Объект"), QStringLiteral("Подобъект"), QStringLiteral("Имя"),
        QStringLiteral("T°C"), QStringLiteral("Заряд %|V"),
        QStringLiteral("C") + QStringLiteral("игнал dBm"), // Latin C
        QStringLiteral("Версия ПО"), QStringLiteral("Статус")};
    for (int section = 0; section < headers.size(); ++section)
        QCOMPARE(model.headerData(section, Qt::Horizontal).toString(), headers.at(section));
    // Section 11 begins with a Latin C followed by Cyrillic letters; checking the first character
    // on its own makes sure that mix is kept.
    QCOMPARE(model.headerData(11, Qt::Horizontal).toString().at(0), QLatin1Char('C'));
    // Sections outside 0..13 and roles other than display give an invalid variant, so the view
    // draws nothing for them.
    QVERIFY(!model.headerData(14, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(-1, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    // Vertical headers number rows from one: section 0 shows 1 and section 4 shows 5.
    QCOMPARE(model.headerData(0, Qt::Vertical), QVariant(1));
    QCOMPARE(model.headerData(4, Qt::Vertical), QVariant(5));
}

void tst_DeviceTableModel::cellTexts_data()
{
    QTest::addColumn<DeviceInfo>("device");
    QTest::addColumn<QStringList>("texts"); // columns 0 and 2..8

    // Placeholder shown for each empty place level; the video row has no path, so columns 2 to 7
    // all show it, while its empty name stays empty.
    const QString unset = QStringLiteral("Не задан");
    QTest::newRow("wired") << wired()
                           << QStringList{"001", "Alpha", "Land", "North", "Town", "Mall",
                                          "Entrance A", "Door 1"};
    QTest::newRow("video without place")
        << video() << QStringList{"0042", unset, unset, unset, unset, unset, unset, ""};
    // Only the country is cleared, so only column 3 falls back to the placeholder and the other
    // levels keep their text.
    DeviceInfo noCountry = wireless();
    DeviceLocation p = place();
    p.country.clear();
    noCountry.setPath(p);
    QTest::newRow("no country") << noCountry
                                << QStringList{"123456789", "Alpha", unset, "North", "Town",
                                               "Mall", "Entrance A", "Gate"};
}

void tst_DeviceTableModel::cellTexts()
{
    QFETCH(DeviceInfo, device);
    QFETCH(QStringList, texts);

    DeviceTableModel model;
    model.addDevice(device);
    const QList<int> columns = {0, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < columns.size(); ++i) {
        QCOMPARE(text(model, 0, columns.at(i)), texts.at(i));
        // For these columns the tooltip repeats the display text exactly.
        QCOMPARE(text(model, 0, columns.at(i), Qt::ToolTipRole), texts.at(i));
    }
    // The check column: a boolean for display and edit, no tool tip.
    QCOMPARE(model.index(0, 1).data().userType(), int(QMetaType::Bool));
    QCOMPARE(model.index(0, 1).data(Qt::EditRole), QVariant(true));
    QVERIFY(!model.index(0, 1).data(Qt::ToolTipRole).isValid());
    // The address column offers nothing under the edit role; only the notify column is editable
    // data.
    QVERIFY(!model.index(0, 0).data(Qt::EditRole).isValid());
    // No cell outside the list.
    QVERIFY(!model.index(0, 0).sibling(1, 0).data().isValid());
}

// Names of places and sensors read in their tooltips exactly as written.
void tst_DeviceTableModel::markupNamesInToolTips()
{
    // Names containing tags and entities must come back unchanged in the display role, and the
    // tooltip, passed through shownText, must read as the same raw characters.
    DeviceInfo device = wired();
    DeviceLocation p = place();
    p.organization = markupLikeName();
    p.subobject = QStringLiteral("<i>Вход</i> &amp; выход");
    device.setPath(p);
    device.setName(QStringLiteral("<u>Door</u>"));
    DeviceTableModel model;
    model.addDevice(device);
    const QList<QPair<int, QString>> cells = {{2, markupLikeName()},
                                              {7, QStringLiteral("<i>Вход</i> &amp; выход")},
                                              {8, QStringLiteral("<u>Door</u>")}};
    for (const auto &cell : cells) {
        QCOMPARE(text(model, 0, cell.first), cell.second);
        QCOMPARE(shownText(text(model, 0, cell.first, Qt::ToolTipRole)), cell.second);
    }
}

void tst_DeviceTableModel::measurements_data()
{
    QTest::addColumn<int>("battery");
    QTest::addColumn<int>("temperature");
    QTest::addColumn<int>("radio");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QVariant>("temperatureCell");
    QTest::addColumn<QString>("batteryCell");
    QTest::addColumn<QString>("radioCell");
    QTest::addColumn<QString>("firmwareCell");

    // Sentinel inputs: -1 battery, -273 temperature, -1 radio and firmware 0 mean nothing was
    // reported, shown as a single space or, for firmware, as empty text.
    QTest::newRow("nothing reported") << -1 << -273 << -1 << 0 << QVariant(QStringLiteral(" "))
                                      << " " << " " << "";
    // Full readings: raw temperature 10 shows the double 69.0, battery code 31 shows "100|3.25V",
    // radio index 7 shows "20", and firmware 0x12 shows its two hex digits as "1.2".
    QTest::newRow("full") << 31 << 10 << 7 << 0x12 << QVariant(69.0) << "100|3.25V" << "20"
                          << "1.2";
    QTest::newRow("low") << 20 << 0 << 0 << 0x30 << QVariant(64.0) << "8|2.7V" << "1" << "3.0";
    // Battery code 19 already reads 0 percent, and radio index 8 is treated like an unreported one
    // and shows a space.
    QTest::newRow("empty") << 19 << -2 << 8 << 0 << QVariant(63.0) << "0|2.65V" << " " << "";
}

void tst_DeviceTableModel::measurements()
{
    QFETCH(int, battery);
    QFETCH(int, temperature);
    QFETCH(int, radio);
    QFETCH(int, firmware);
    QFETCH(QVariant, temperatureCell);
    QFETCH(QString, batteryCell);
    QFETCH(QString, radioCell);
    QFETCH(QString, firmwareCell);

    DeviceInfo d = wireless();
    d.setBatteryCode(battery);
    d.setTemperatureRaw(temperature);
    d.setRadioPowerIndex(radio);
    d.setSoftwareVersion(quint8(firmware));
    DeviceTableModel model;
    model.addDevice(d);

    const QVariant cell = model.index(0, DeviceTableModel::TemperatureColumn).data();
    // The type is compared on its own to pin that a measured temperature is a double while a
    // missing one is the text " ".
    QCOMPARE(cell.userType(), temperatureCell.userType());
    QCOMPARE(cell, temperatureCell);
    QCOMPARE(text(model, 0, DeviceTableModel::BatteryColumn), batteryCell);
    QCOMPARE(text(model, 0, DeviceTableModel::RadioPowerColumn), radioCell);
    QCOMPARE(text(model, 0, DeviceTableModel::SoftwareVersionColumn), firmwareCell);
}

void tst_DeviceTableModel::statusText_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("shown");

    const QString low = QStringLiteral("Низкий уровень заряда");
    // A status of the form OK_<date>_<time> shows as the synchronised text with the two parts
    // placed around the word for "at".
    QTest::newRow("synchronised") << "OK_22.09.16_12:30" << ""
                                  << "Синхронизирован 22.09.16 в 12:30";
    // OK with no parts still builds the sentence, leaving both slots empty and hence a double
    // space and a trailing space.
    QTest::newRow("OK alone") << "OK" << "" << "Синхронизирован  в ";
    // Parts after the second are dropped.
    QTest::newRow("extra parts") << "OK_1_2_3" << "" << "Синхронизирован 1 в 2";
    QTest::newRow("settings") << "SETTINGS_x" << "" << "Параметры работы не установлены";
    QTest::newRow("time") << "TIME" << "" << "Дата и время имеют не верный формат";
    // The prefixes match only in upper case; any other status is shown as written.
    QTest::newRow("lower case unchanged") << "ok_1_2" << "" << "ok_1_2";
    // A monitoring notice is appended after " | " when a status text exists.
    QTest::newRow("with notice") << "OK_22.09.16_12:30" << low
                                 << "Синхронизирован 22.09.16 в 12:30 | " + low;
    // With no status the notice stands alone, without the separator.
    QTest::newRow("notice alone") << "" << low << low;
    QTest::newRow("nothing") << "" << "" << "";
}

void tst_DeviceTableModel::statusText()
{
    QFETCH(QString, status);
    QFETCH(QString, notice);
    QFETCH(QString, shown);

    DeviceInfo d = wired();
    d.setStatus(status);
    d.setMonitoringMessage(notice);
    DeviceTableModel model;
    model.addDevice(d);
    QCOMPARE(text(model, 0, DeviceTableModel::StatusColumn), shown);
    QCOMPARE(text(model, 0, DeviceTableModel::StatusColumn, Qt::ToolTipRole), shown);
}

void tst_DeviceTableModel::attentionBackgroundAndAlignment()
{
    DeviceInfo bad = wireless();
    // A device marked not ok gets the attention colour on every cell of its row.
    bad.setOk(false);
    DeviceTableModel model;
    model.addDeviceList({wired(), bad});

    for (int column = 0; column < model.columnCount(); ++column) {
        // Rows that are ok return no background at all, not a white one, so the view keeps its own
        // palette.
        QVERIFY(!model.index(0, column).data(Qt::BackgroundRole).isValid());
        QCOMPARE(model.index(1, column).data(Qt::BackgroundRole).value<QColor>(),
                 QColor(QStringLiteral("#FFCC66")));
        for (int row : {0, 1}) {
            for (int role : {int(Qt::ForegroundRole), int(Qt::FontRole),
                             int(Qt::DecorationRole), int(Qt::StatusTipRole)})
                QVERIFY(!model.index(row, column).data(role).isValid());
        }
        const int alignment = model.index(1, column).data(Qt::TextAlignmentRole).toInt();
        // Only the status column is left-aligned; every other column is centred horizontally, all
        // vertically centred.
        QCOMPARE(alignment, column == DeviceTableModel::StatusColumn
                                ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                : int(Qt::AlignHCenter | Qt::AlignVCenter));
    }
}

void tst_DeviceTableModel::notifyFlagThroughSetData()
{
    DeviceTableModel model;
    model.addDeviceList({wired(), wireless(), video()});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    const QModelIndex check = model.index(1, DeviceTableModel::NotifyColumn);
    // Writing 0 to the notify cell under the edit role clears the flag of that device only,
    // returns true and emits one dataChanged whose top-left is that cell.
    QVERIFY(model.setData(check, 0, Qt::EditRole));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), check);
    QVERIFY(!model.device(1).isNotify());
    QVERIFY(model.device(0).isNotify());
    QVERIFY(model.device(2).isNotify());
    QCOMPARE(check.data(), QVariant(false));

    // Other columns and roles change nothing but are still announced.
    QVERIFY(model.setData(model.index(0, 0), QStringLiteral("999"), Qt::EditRole));
    QVERIFY(model.setData(model.index(0, 1), 0, Qt::DisplayRole));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(model.device(0).address(), QStringLiteral("001"));
    QVERIFY(model.device(0).isNotify());
}

void tst_DeviceTableModel::addAnnouncesEachCell()
{
    DeviceTableModel model;
    model.addDeviceList({wired(), wireless(), video()});
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // addDevice returns the new row's index; with three rows already present that is 3.
    QCOMPARE(model.addDevice(wired()), 3);
    QCOMPARE(inserted.count(), 1);
    // rowsInserted carries parent, first and last; a single appended row gives first and last both
    // 3.
    QCOMPARE(inserted.at(0).at(1).toInt(), 3);
    QCOMPARE(inserted.at(0).at(2).toInt(), 3);
    // After the insertion each of the fourteen cells is announced in its own dataChanged, one
    // single-cell range per column in column order.
    QCOMPARE(changed.count(), 14);
    for (int column = 0; column < 14; ++column) {
        QCOMPARE(changed.at(column).at(0).toModelIndex(), model.index(3, column));
        QCOMPARE(changed.at(column).at(1).toModelIndex(), model.index(3, column));
    }
    // Existing rows keep their order; the new device goes to the end.
    QCOMPARE(model.device(2).deviceId(), QStringLiteral("3"));
}

void tst_DeviceTableModel::clearAndEmptyList()
{
    DeviceTableModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // An empty list inserts nothing and emits no rowsInserted.
    model.addDeviceList({});
    QCOMPARE(inserted.count(), 0);
    // clear resets the model even when it is already empty, so each call counts as one modelReset.
    model.clear();
    QCOMPARE(reset.count(), 1);
    model.addDeviceList({wired(), video()});
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(reset.count(), 2);
}

QTEST_MAIN(tst_DeviceTableModel)
#include "tst_devicetablemodel.moc"

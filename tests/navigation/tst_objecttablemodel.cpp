/*
 * Exercises ObjectTableModel, a six-column table model over a list of EntityInfo rows, through
 * data-driven QtTest slots. Each slot builds its own model and fills it with addObject or
 * addDeviceList. It then reads the results back through index().data(), headerData(), object() and
 * objects(), and watches the change signals with QSignalSpy. The helpers in the anonymous
 * namespace make rows whose id is derived from the name, so lookups can check both. The header
 * test installs a translator loaded from the resources registered by initVistrellaResources, and
 * removes it before returning.
 */
#include <QtTest>

#include <QColor>
#include <QFont>
#include <QTranslator>

#include "entityinfo.h"
#include "objecttablemodel.h"
#include "resourceinit.h"

namespace {

// Builds a row whose id is "id-" plus the name, so entity("Mall") gets id "id-Mall". An omitted
// colour stays an empty QString, which colourSwatch relies on for a row without a colour.
EntityInfo entity(const QString &name, const QString &color = QString())
{
    EntityInfo e;
    e.setId(QStringLiteral("id-") + name);
    e.setName(name);
    e.setColor(color);
    return e;
}

// One row with every field set to something other than its default.
EntityInfo sampleEntity()
{
    EntityInfo e = entity(QStringLiteral("Sensor A"), QStringLiteral("#123456"));
    e.setAddress(QStringLiteral("A17"));
    e.setEnabled(false);
    // These check values, 1, 0 and 2, are what cellValues expects from columns 3, 4 and 5 under
    // EditRole.
    e.setInCheck(1);
    e.setOutCheck(0);
    e.setAverageCheck(2);
    return e;
}

} // namespace

// QtTest runs every private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name.
class tst_ObjectTableModel : public QObject
{
    Q_OBJECT
private slots:
    void headers_data();
    void headers();
    void rowNumbers();
    void cellValues_data();
    void cellValues();
    void colourSwatch();
    void boldWhenNotCounted();
    void setDataWrites_data();
    void setDataWrites();
    void setDataOutsideRows();
    void rowRolesWrite();
    void lookups();
    void listSignals();
    void refreshSignals();
};

// The first row has an empty qmFile, so no translator is installed and the model's untranslated
// texts must equal the Russian file's output. Section 0 is a single space in every language.
void tst_ObjectTableModel::headers_data()
{
    QTest::addColumn<QString>("qmFile");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("source texts") << QString()
        << QStringList{" ", "Адрес", "Имя", "Вх", "Вых", "Ср"};
    QTest::newRow("english") << QStringLiteral(":/qt_en.qm")
        << QStringList{" ", "Address", "Name", "In", "Out", "Avr"};
    QTest::newRow("russian") << QStringLiteral(":/qt_ru.qm")
        << QStringList{" ", "Адрес", "Имя", "Вх", "Вых", "Ср"};
}

void tst_ObjectTableModel::headers()
{
    QFETCH(QString, qmFile);
    QFETCH(QStringList, expected);
    // The resources must be registered before translator.load can open a ":/" path.
    initVistrellaResources();
    QTranslator translator;
    if (!qmFile.isEmpty()) {
        QVERIFY(translator.load(qmFile));
        QCoreApplication::installTranslator(&translator);
    }

    ObjectTableModel model;
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 6);
    // The column count does not depend on the parent argument; on an empty model index(0, 0) has
    // no row behind it, yet 6 is still returned.
    QCOMPARE(model.columnCount(model.index(0, 0)), 6);
    QStringList headers;
    for (int section = 0; section < model.columnCount(); ++section)
        headers << model.headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(headers, expected);
    // Only sections 0 to 5 with DisplayRole give header text; section 6 and the tooltip role give
    // an invalid QVariant.
    QVERIFY(!model.headerData(6, Qt::Horizontal, Qt::DisplayRole).isValid());
    QVERIFY(!model.headerData(2, Qt::Horizontal, Qt::ToolTipRole).isValid());

    // Removed so that the next data row and later slots start without this translator.
    QCoreApplication::removeTranslator(&translator);
}

void tst_ObjectTableModel::rowNumbers()
{
    ObjectTableModel model;
    // Vertical headers are one-based row numbers and are answered even for rows that do not exist:
    // the model is empty, yet section 4 gives 5.
    QCOMPARE(model.headerData(0, Qt::Vertical, Qt::DisplayRole), QVariant(1));
    QCOMPARE(model.headerData(4, Qt::Vertical, Qt::DisplayRole), QVariant(5));
    QSignalSpy changed(&model, &QAbstractItemModel::headerDataChanged);
    model.setShowRowNumbers(false);
    QVERIFY(!model.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
    // Turning row numbers off hides them without emitting headerDataChanged.
    QCOMPARE(changed.count(), 0);
}

void tst_ObjectTableModel::cellValues_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    // An invalid QVariant as expected value means the model must answer nothing. Columns 0 and 3
    // to 5 answer EditRole, columns 1 and 2 answer DisplayRole, and each answers nothing for the
    // other role.
    const QVariant none;
    QTest::newRow("enabled edit") << 0 << int(Qt::EditRole) << QVariant(false);
    QTest::newRow("enabled display") << 0 << int(Qt::DisplayRole) << none;
    QTest::newRow("address display") << 1 << int(Qt::DisplayRole) << QVariant("A17");
    QTest::newRow("address edit") << 1 << int(Qt::EditRole) << none;
    QTest::newRow("name display") << 2 << int(Qt::DisplayRole) << QVariant("Sensor A");
    QTest::newRow("name edit") << 2 << int(Qt::EditRole) << none;
    QTest::newRow("in edit") << 3 << int(Qt::EditRole) << QVariant(1);
    QTest::newRow("out edit") << 4 << int(Qt::EditRole) << QVariant(0);
    QTest::newRow("average edit") << 5 << int(Qt::EditRole) << QVariant(2);
    QTest::newRow("in display") << 3 << int(Qt::DisplayRole) << none;
    QTest::newRow("address decoration") << 1 << int(Qt::DecorationRole) << none;
    QTest::newRow("in decoration") << 3 << int(Qt::DecorationRole) << none;
    QTest::newRow("name tooltip") << 2 << int(Qt::ToolTipRole) << none;
    QTest::newRow("name alignment") << 2 << int(Qt::TextAlignmentRole) << none;
    QTest::newRow("name background") << 2 << int(Qt::BackgroundRole) << none;
    QTest::newRow("name foreground") << 2 << int(Qt::ForegroundRole) << none;
    QTest::newRow("counted row font") << 2 << int(Qt::FontRole) << none;
}

void tst_ObjectTableModel::cellValues()
{
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, expected);

    ObjectTableModel model;
    model.addObject(sampleEntity());
    const QVariant value = model.index(0, column).data(role);
    // Validity is compared first so that a missing value and an expected one are told apart before
    // the values themselves are compared.
    QCOMPARE(value.isValid(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(value, expected);
        // The type check makes, for example, column 0 return a bool and the check columns return
        // an int, not merely equal-comparing values.
        QCOMPARE(value.userType(), expected.userType());
    }
    // A row outside the list answers nothing for any role.
    QVERIFY(!model.data(model.index(1, column), role).isValid());
}

void tst_ObjectTableModel::colourSwatch()
{
    ObjectTableModel model;
    // "#12zz" is not a valid colour name, and "none" has no colour at all.
    model.addDeviceList({entity("red", "#ff0000"), entity("none"), entity("bad", "#12zz")});

    const QVariant red = model.index(0, 2).data(Qt::DecorationRole);
    QCOMPARE(red.userType(), int(QMetaType::QColor));
    QCOMPARE(red.value<QColor>(), QColor(Qt::red));
    // Rows without a valid colour still return a QColor variant, only an invalid one, rather than
    // an empty QVariant.
    for (int row : {1, 2}) {
        const QVariant swatch = model.index(row, 2).data(Qt::DecorationRole);
        QCOMPARE(swatch.userType(), int(QMetaType::QColor));
        QVERIFY(!swatch.value<QColor>().isValid());
    }

    // With the colour switched off, the decoration disappears entirely, even for the row with a
    // valid colour.
    model.setShowColor(false);
    QVERIFY(!model.index(0, 2).data(Qt::DecorationRole).isValid());
}

void tst_ObjectTableModel::boldWhenNotCounted()
{
    ObjectTableModel model;
    EntityInfo locked = entity("locked");
    locked.setCounted(false);
    model.addDeviceList({entity("counted"), locked});

    // The font applies to every column of an uncounted row and to no column of a counted one.
    for (int column = 0; column < 6; ++column) {
        QVERIFY(!model.index(0, column).data(Qt::FontRole).isValid());
        const QVariant font = model.index(1, column).data(Qt::FontRole);
        QCOMPARE(font.userType(), int(QMetaType::QFont));
        const QFont f = font.value<QFont>();
        // The expected font is Arial at 8 points with weight 75, not italic.
        QCOMPARE(f.family(), QStringLiteral("Arial"));
        QCOMPARE(f.pointSize(), 8);
        QCOMPARE(f.weight(), 75);
        QVERIFY(!f.italic());
    }
}

void tst_ObjectTableModel::setDataWrites_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("field");      // the field expected to change, empty for none
    QTest::addColumn<QVariant>("expected");  // its new value

    // Rows with an empty field name write through a role the column does not accept, so no field
    // may change.
    QTest::newRow("enabled") << 0 << int(Qt::EditRole) << QVariant(true) << "enabled" << QVariant(true);
    QTest::newRow("address") << 1 << int(Qt::DisplayRole) << QVariant("B2") << "address" << QVariant("B2");
    QTest::newRow("name") << 2 << int(Qt::DisplayRole) << QVariant("New") << "name" << QVariant("New");
    QTest::newRow("in") << 3 << int(Qt::EditRole) << QVariant(0) << "in" << QVariant(0);
    // A bool written to the out column is stored as the int 1.
    QTest::newRow("out from bool") << 4 << int(Qt::EditRole) << QVariant(true) << "out" << QVariant(1);
    QTest::newRow("average") << 5 << int(Qt::EditRole) << QVariant(0) << "average" << QVariant(0);
    QTest::newRow("display on check column") << 3 << int(Qt::DisplayRole) << QVariant(5) << "" << QVariant();
    QTest::newRow("display on enabled column") << 0 << int(Qt::DisplayRole) << QVariant("x") << "" << QVariant();
    QTest::newRow("edit on address") << 1 << int(Qt::EditRole) << QVariant("B2") << "" << QVariant();
    QTest::newRow("edit on name") << 2 << int(Qt::EditRole) << QVariant("New") << "" << QVariant();
    QTest::newRow("tooltip role") << 2 << int(Qt::ToolTipRole) << QVariant("tip") << "" << QVariant();
}

void tst_ObjectTableModel::setDataWrites()
{
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, value);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);

    ObjectTableModel model;
    const EntityInfo before = sampleEntity();
    model.addObject(before);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    const QModelIndex cell = model.index(0, column);
    // For every data row, including those that change nothing, setData reports success and signals
    // exactly the written cell as both ends of the range.
    QVERIFY(model.setData(cell, value, role));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), cell);
    QCOMPARE(changed.at(0).at(1).toModelIndex(), cell);

    const EntityInfo after = model.object(0);
    // Pairs of before and after values for every field. The field named by the data row must equal
    // expected; every other field must be unchanged, and its key is printed on failure.
    const QMap<QString, QPair<QVariant, QVariant>> fields{
        {"enabled", {before.isEnabled(), after.isEnabled()}},
        {"address", {before.address(), after.address()}},
        {"name", {before.name(), after.name()}},
        {"in", {before.inCheck(), after.inCheck()}},
        {"out", {before.outCheck(), after.outCheck()}},
        {"average", {before.averageCheck(), after.averageCheck()}},
        {"color", {before.color(), after.color()}},
        {"counted", {before.isCounted(), after.isCounted()}},
        {"id", {before.id(), after.id()}},
    };
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (it.key() == field)
            QCOMPARE(it.value().second, expected);
        else
            QVERIFY2(it.value().first == it.value().second, qPrintable(it.key()));
    }
}

void tst_ObjectTableModel::setDataOutsideRows()
{
    ObjectTableModel model;
    model.addObject(sampleEntity());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // An out-of-range row and an invalid index both return false without a signal, and inCheck
    // keeps the 1 from sampleEntity.
    QVERIFY(!model.setData(model.index(1, 3), 1, Qt::EditRole));
    QVERIFY(!model.setData(QModelIndex(), 1, Qt::EditRole));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(model.object(0).inCheck(), 1);
}

void tst_ObjectTableModel::rowRolesWrite()
{
    ObjectTableModel model;
    model.addObject(entity("a", "#000000"));

    // The colour and the counted flag belong to the row: any column writes them.
    QVERIFY(model.setData(model.index(0, 4), QColor(Qt::red), Qt::DecorationRole));
    // A QColor is stored as its lowercase "#rrggbb" name; a string is stored as given.
    QCOMPARE(model.object(0).color(), QStringLiteral("#ff0000"));
    QVERIFY(model.setData(model.index(0, 2), QStringLiteral("#00ff00"), Qt::DecorationRole));
    QCOMPARE(model.object(0).color(), QStringLiteral("#00ff00"));

    // Writing false through FontRole clears the counted flag, so the bold font shows in any
    // column; writing true restores it and the font goes away.
    QVERIFY(model.setData(model.index(0, 0), false, Qt::FontRole));
    QVERIFY(!model.object(0).isCounted());
    QVERIFY(model.index(0, 3).data(Qt::FontRole).isValid());
    QVERIFY(model.setData(model.index(0, 5), true, Qt::FontRole));
    QVERIFY(model.object(0).isCounted());
    QVERIFY(!model.index(0, 3).data(Qt::FontRole).isValid());
}

void tst_ObjectTableModel::lookups()
{
    ObjectTableModel model;
    // "Shop" appears twice, at rows 0 and 2.
    model.addDeviceList({entity("Shop"), entity("Mall"), entity("Shop")});

    // indexOfName returns the first exact, case-sensitive match, with no prefix matching, and
    // points at column 2.
    const QModelIndex found = model.indexOfName(QStringLiteral("Shop"));
    QCOMPARE(found.row(), 0);
    QCOMPARE(found.column(), 2);
    QCOMPARE(model.indexOfName(QStringLiteral("Mall")).row(), 1);
    QVERIFY(!model.indexOfName(QStringLiteral("shop")).isValid());
    QVERIFY(!model.indexOfName(QStringLiteral("Mal")).isValid());

    // An out-of-range row, on either side, yields a default EntityInfo: empty strings, counted and
    // enabled true, and all checks zero.
    for (int row : {-1, 3}) {
        const EntityInfo e = model.object(row);
        QVERIFY(e.id().isEmpty() && e.name().isEmpty() && e.color().isEmpty());
        QVERIFY(e.isCounted() && e.isEnabled());
        QCOMPARE(e.inCheck() + e.outCheck() + e.averageCheck(), 0);
    }
    QCOMPARE(model.object(1).id(), QStringLiteral("id-Mall"));

    // objects() is a copy: changing it leaves the model alone.
    QList<EntityInfo> copy = model.objects();
    QCOMPARE(copy.size(), 3);
    QCOMPARE(copy.at(2).name(), QStringLiteral("Shop"));
    copy[0].setName(QStringLiteral("Changed"));
    QCOMPARE(model.object(0).name(), QStringLiteral("Shop"));
}

void tst_ObjectTableModel::listSignals()
{
    ObjectTableModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy aboutToReset(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // addDeviceList inserts rows one at a time. That gives three rowsInserted signals of one row
    // each, and after each insert one dataChanged per cell: 3 × 6 = 18 in row-major order, so
    // signal 7 is row 1, column 1.
    model.addDeviceList({entity("a"), entity("b"), entity("c")});
    QCOMPARE(inserted.count(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(inserted.at(i).at(1).toInt(), i);
        QCOMPARE(inserted.at(i).at(2).toInt(), i);
    }
    QCOMPARE(changed.count(), 18);
    for (int i = 0; i < 18; ++i) {
        const QModelIndex from = changed.at(i).at(0).toModelIndex();
        QCOMPARE(from, changed.at(i).at(1).toModelIndex());
        QCOMPARE(from.row(), i / 6);
        QCOMPARE(from.column(), i % 6);
    }

    // Removing rows 3 and -1 is ignored without a signal.
    model.removeDevice(3);
    model.removeDevice(-1);
    QCOMPARE(removed.count(), 0);
    model.removeDevice(1);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 1);
    // After row 1 of a, b and c is removed, c moves up to row 1.
    QCOMPARE(model.object(1).name(), QStringLiteral("c"));

    // clear resets the model even when it is already empty; each call emits both reset signals.
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    model.clear();
    QCOMPARE(aboutToReset.count(), 2);
    QCOMPARE(reset.count(), 2);

    // Refilling a page from its own entity list keeps every row.
    model.addDeviceList({entity("x"), entity("y")});
    // The model's own list is appended: 2 + 2 = 4 rows, with the second "y" last.
    model.addDeviceList(model.objects());
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.object(3).name(), QStringLiteral("y"));
}

void tst_ObjectTableModel::refreshSignals()
{
    ObjectTableModel model;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // refresh on an empty model emits nothing.
    model.refresh();
    QCOMPARE(changed.count(), 0);

    model.addDeviceList({entity("a"), entity("b"), entity("c")});
    changed.clear();
    // With rows present, refresh emits one dataChanged spanning (0, 0) to the last row and column
    // 5, here (2, 5).
    model.refresh();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0, 0));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(2, 5));

    changed.clear();
    // refreshRow emits one signal per column, six for the row.
    model.refreshRow(1);
    QCOMPARE(changed.count(), 6);
    for (int column = 0; column < 6; ++column)
        QCOMPARE(changed.at(column).at(0).toModelIndex(), model.index(1, column));
}

// QTEST_MAIN supplies main and the application object; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_ObjectTableModel)
#include "tst_objecttablemodel.moc"

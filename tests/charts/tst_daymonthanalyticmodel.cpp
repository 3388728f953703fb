/*
 * Tests DayMonthAnalyticModel, a two-column list model whose shown rows come from one of three
 * stored lists, chosen by setDateFormat. Column 0 shows the entity name and column 1 its check
 * state, and both columns carry the entity colour unless colours are disabled. Check and colour
 * edits made on the shown rows survive a switch of format, and an unknown format is ignored.
 * Indexes that are invalid or out of range are rejected and emit no dataChanged.
 */
#include <QtTest>

#include "daymonthanalyticmodel.h"

namespace {

// Gives ids and name suffixes 1..count. The colour repeats the two-digit number 10 + i, so i = 2
// gives "#121212". Every entry gets the same check state.
QList<EntityInfo> rows(const QString &prefix, int count, int checked = 1)
{
    QList<EntityInfo> list;
    for (int i = 0; i < count; ++i) {
        EntityInfo e;
        e.setId(QString::number(i + 1));
        e.setName(prefix + QString::number(i + 1));
        e.setColor(QStringLiteral("#%1%1%1").arg(10 + i, 2, 10, QLatin1Char('0')));
        e.setInCheck(checked);
        list.append(e);
    }
    return list;
}

// The display text of column 0 for every shown row, in row order.
QStringList names(const DayMonthAnalyticModel &model)
{
    QStringList result;
    for (int r = 0; r < model.rowCount(); ++r)
        result << model.data(model.index(r, 0)).toString();
    return result;
}

} // namespace

class TestDayMonthAnalyticModel : public QObject
{
    Q_OBJECT

private slots:
    void newModel();
    void dataByRole();
    void listsSwapWithTheirStates();
    void yearListReplaced();
    void setDataRoles();
    void outOfRangeIndexes();
    void colourFlagCleared();
};

void TestDayMonthAnalyticModel::newModel()
{
    DayMonthAnalyticModel model;
    // Format 3 is the default, and it shows the list headed "Дни".
    QCOMPARE(model.dateFormat(), 3);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Дни"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral(" "));
    // Vertical headers, roles other than display, and columns past 1 all give an invalid QVariant.
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    QVERIFY(!model.headerData(2, Qt::Horizontal).isValid());
    QVERIFY(model.isColorEnabled());
}

void TestDayMonthAnalyticModel::dataByRole()
{
    DayMonthAnalyticModel model;
    QList<EntityInfo> days = rows(QStringLiteral("day"), 7);
    days[2].setInCheck(0);
    model.setLists(days, rows(QStringLiteral("month"), 12), rows(QStringLiteral("20"), 3));
    const QModelIndex name = model.index(2, 0);
    const QModelIndex check = model.index(2, 1);
    QCOMPARE(model.data(name, Qt::DisplayRole).toString(), QStringLiteral("day3"));
    // The check column displays the entity's inCheck value, 0 here because days[2] was unchecked.
    QCOMPARE(model.data(check, Qt::DisplayRole).toInt(), 0);
    QCOMPARE(model.data(name, Qt::DecorationRole).value<QColor>(), QColor(QStringLiteral("#121212")));
    // Both columns are decorated with the row's entity colour.
    QCOMPARE(model.data(check, Qt::DecorationRole).value<QColor>(), QColor(QStringLiteral("#121212")));
    // EditRole gives the check state: 0 for the unchecked row 2 and 1 for the checked row 1.
    QCOMPARE(model.data(name, Qt::EditRole).toInt(), 0);
    QCOMPARE(model.data(model.index(1, 1), Qt::EditRole).toInt(), 1);
    QCOMPARE(model.data(name, Qt::TextAlignmentRole).toInt(), int(Qt::AlignVCenter));
    QVERIFY(!model.data(name, Qt::ToolTipRole).isValid());
}

void TestDayMonthAnalyticModel::listsSwapWithTheirStates()
{
    DayMonthAnalyticModel model;
    model.setLists(rows(QStringLiteral("day"), 7), rows(QStringLiteral("month"), 12),
                   rows(QStringLiteral("20"), 3));
    QCOMPARE(model.rowCount(), 7);
    // The check box of Wednesday and the colour of Friday are changed while days are shown.
    QVERIFY(model.setData(model.index(2, 1), 0, Qt::EditRole));
    QVERIFY(model.setData(model.index(4, 0), QColor(Qt::red), Qt::DecorationRole));

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // Format 5 swaps in the 12-row list through a model reset, and the spy sees one rowsInserted
    // per row.
    model.setDateFormat(5);
    QCOMPARE(model.dateFormat(), 5);
    QCOMPARE(model.rowCount(), 12);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Месяцы"));
    QCOMPARE(reset.count(), 1);
    QCOMPARE(inserted.count(), 12);

    // A period the list does not know changes nothing.
    model.setDateFormat(4);
    // The unknown format 4 leaves both the format and the rows unchanged.
    QCOMPARE(model.dateFormat(), 5);
    QCOMPARE(model.rowCount(), 12);

    model.setDateFormat(3);
    QCOMPARE(model.rowCount(), 7);
    // Edits made while the day list was shown are still there after the round trip through months.
    QCOMPARE(model.entityAt(2).inCheck(), 0);
    QCOMPARE(model.entityAt(3).inCheck(), 1);
    QCOMPARE(model.entityAt(4).color(), QStringLiteral("#ff0000"));

    model.setDateFormat(7);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Года"));
    // The year names are the prefix "20" plus 1..3.
    QCOMPARE(names(model), QStringList({"201", "202", "203"}));
}

void TestDayMonthAnalyticModel::yearListReplaced()
{
    DayMonthAnalyticModel model;
    model.setLists(rows(QStringLiteral("day"), 7), rows(QStringLiteral("month"), 12),
                   rows(QStringLiteral("20"), 3));
    QCOMPARE(model.yearList().size(), 3);
    model.setDateFormat(7);
    QVERIFY(model.setData(model.index(0, 1), 0, Qt::EditRole));
    // A check edit on a shown year row is written through to yearList().
    QCOMPARE(model.yearList().first().inCheck(), 0); // the shown rows while years are shown

    QList<EntityInfo> next = rows(QStringLiteral("y"), 2);
    model.setYearList(next);
    // setYearList replaces the stored list but not the rows already shown, until the format is set
    // again.
    QCOMPARE(model.rowCount(), 3); // the shown rows are not touched
    // Setting format 7 again reloads the rows even though it is already the current format.
    model.setDateFormat(7);
    QCOMPARE(names(model), QStringList({"y1", "y2"}));
    QCOMPARE(model.yearList().size(), 2);

    // Years keep their rows across a change of view.
    model.setDateFormat(3);
    QCOMPARE(model.yearList().size(), 2);
    QCOMPARE(model.list(7).size(), 2);
    // list(format) reads the stored list, so it works whichever view is current.
    QCOMPARE(model.list(5).size(), 12);
}

void TestDayMonthAnalyticModel::setDataRoles()
{
    DayMonthAnalyticModel model;
    model.setLists(rows(QStringLiteral("day"), 7), {}, {});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QModelIndex cell = model.index(1, 0);
    QVERIFY(model.setData(cell, QColor(10, 20, 30), Qt::DecorationRole));
    // Colours are stored as lower-case #rrggbb, so (10, 20, 30) becomes "#0a141e".
    QCOMPARE(model.entityAt(1).color(), QStringLiteral("#0a141e"));
    QVERIFY(model.setData(cell, 1, Qt::EditRole));
    QVERIFY(model.setData(model.index(1, 1), 0, Qt::EditRole));
    QCOMPARE(model.entityAt(1).inCheck(), 0);
    // Another role stores nothing, yet reports a change.
    QVERIFY(model.setData(cell, QStringLiteral("tip"), Qt::ToolTipRole));
    QCOMPARE(model.entityAt(1).color(), QStringLiteral("#0a141e"));
    QCOMPARE(model.entityAt(1).name(), QStringLiteral("day2"));
    // One dataChanged for each of the four accepted setData calls, the tooltip call included.
    QCOMPARE(changed.count(), 4);
    QCOMPARE(changed.last().at(0).toModelIndex(), cell);
}

void TestDayMonthAnalyticModel::outOfRangeIndexes()
{
    DayMonthAnalyticModel model;
    model.setLists(rows(QStringLiteral("day"), 7), {}, {});
    DayMonthAnalyticModel other;
    other.setLists(rows(QStringLiteral("x"), 9), {}, {});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // A default index, and indexes taken from another model at rows 8 and 7, which are past this
    // model's last row 6.
    const QList<QModelIndex> bad{QModelIndex(), other.index(8, 0), other.index(7, 1)};
    for (const QModelIndex &index : bad) {
        QVERIFY(!model.data(index).isValid());
        QVERIFY(!model.setData(index, 0, Qt::EditRole));
    }
    QCOMPARE(changed.count(), 0);
    // Out-of-range positions return a default entity with an empty name and inCheck 0.
    QCOMPARE(model.entityAt(-1).name(), QString());
    QCOMPARE(model.entityAt(7).name(), QString());
    QCOMPARE(model.entityAt(7).inCheck(), 0);
    QCOMPARE(model.entityAt(6).name(), QStringLiteral("day7"));
}

void TestDayMonthAnalyticModel::colourFlagCleared()
{
    DayMonthAnalyticModel model;
    // Disabling colours before the lists are set removes the decoration from both columns but
    // leaves the names as they are.
    model.setColorEnabled(false);
    model.setLists(rows(QStringLiteral("day"), 7), {}, {});
    for (int r = 0; r < model.rowCount(); ++r) {
        QVERIFY(!model.data(model.index(r, 0), Qt::DecorationRole).isValid());
        QVERIFY(!model.data(model.index(r, 1), Qt::DecorationRole).isValid());
    }
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("day1"));
}

QTEST_GUILESS_MAIN(TestDayMonthAnalyticModel)
#include "tst_daymonthanalyticmodel.moc"

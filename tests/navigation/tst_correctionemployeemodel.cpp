/*
 * Checks CorrectionEmployeeModel on its own, with no database. The model has three columns with
 * headers and answers only the display role. Its date and count cells keep their QDate and double
 * types, and the unit column shows a word. New rows always go at the end, unsorted; one addition
 * emits one rowsInserted and then one dataChanged per cell. Out-of-range removals are ignored, and
 * clear emits a model reset.
 */
#include <QtTest>

#include <QSignalSpy>

#include "correctionemployeemodel.h"

namespace {

// Every built correction belongs to main object "7"; only the date, count and percent flag vary.
CorrectionEmployeeData correction(const QDate &date, double count, bool percent)
{
    CorrectionEmployeeData c;
    c.setIdMainObject(QStringLiteral("7"));
    c.setDate(date);
    c.setCount(count);
    c.setUsePercent(percent);
    return c;
}

} // namespace

class tst_CorrectionEmployeeModel : public QObject
{
    Q_OBJECT
private slots:
    void headers();
    void cellsAndRoles();
    void addAppendsInOrderAndAnnouncesEachCell();
    void removeAndClear();
};

// Only horizontal display headers exist, for columns 0 to 2.
void tst_CorrectionEmployeeModel::headers()
{
    CorrectionEmployeeModel model;
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Дата"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Поправка"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Ед. изм."));
    // No row numbers, no other sections or roles.
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(3, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

void tst_CorrectionEmployeeModel::cellsAndRoles()
{
    CorrectionEmployeeModel model;
    model.addCorrection(correction(QDate(2024, 3, 1), 5, false));
    model.addCorrection(correction(QDate(2024, 4, 1), 0.5, true));

    // The date and count cells keep their QDate and double types rather than formatted text.
    const QVariant date = model.index(0, 0).data();
    QCOMPARE(date.userType(), int(QMetaType::QDate));
    QCOMPARE(date.toDate(), QDate(2024, 3, 1));
    QCOMPARE(model.index(0, 1).data().userType(), int(QMetaType::Double));
    QCOMPARE(model.index(0, 1).data().toDouble(), 5.0);
    QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("человек"));
    QCOMPARE(model.index(1, 1).data().toDouble(), 0.5);
    QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("процент"));

    // Only the display role gets an answer; the invalid edit role matches the missing editable
    // flag.
    for (int role : {int(Qt::EditRole), int(Qt::ToolTipRole), int(Qt::TextAlignmentRole)})
        QVERIFY(!model.index(0, 1).data(role).isValid());
    QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));

    // containsDate matches an exact date: the next day is not found.
    QVERIFY(model.containsDate(QDate(2024, 4, 1)));
    QVERIFY(!model.containsDate(QDate(2024, 4, 2)));
    QCOMPARE(model.correctionAt(1).count(), 0.5);
    QVERIFY(model.correctionAt(1).usePercent());
}

void tst_CorrectionEmployeeModel::addAppendsInOrderAndAnnouncesEachCell()
{
    CorrectionEmployeeModel model;
    // These rows are loaded before the spies exist, so only the single addCorrection below is
    // counted.
    model.addCorrections({correction(QDate(2024, 5, 1), 1, false),
                          correction(QDate(2024, 1, 1), 2, false)});
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // An earlier date still goes to the end: the table is not sorted.
    model.addCorrection(correction(QDate(2023, 1, 1), 3, true));

    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.correctionAt(0).date(), QDate(2024, 5, 1));
    QCOMPARE(model.correctionAt(2).date(), QDate(2023, 1, 1));
    QCOMPARE(inserted.count(), 1);
    // Argument 1 of rowsInserted is the first new row: index 2, after the two loaded rows.
    QCOMPARE(inserted.at(0).at(1).toInt(), 2);
    QCOMPARE(changed.count(), 3);
    for (int column = 0; column < 3; ++column) {
        // Each dataChanged covers one cell of the new row, with the same index as its top-left and
        // bottom-right.
        QCOMPARE(changed.at(column).at(0).toModelIndex(), model.index(2, column));
        QCOMPARE(changed.at(column).at(1).toModelIndex(), model.index(2, column));
    }
}

void tst_CorrectionEmployeeModel::removeAndClear()
{
    CorrectionEmployeeModel model;
    QVERIFY(model.isEmpty());
    model.addCorrections({correction(QDate(2024, 1, 1), 1, false),
                          correction(QDate(2024, 2, 1), 2, false)});
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    // Index 2 is one past the last row and -1 is before the first; both are ignored without any
    // signal.
    model.removeCorrection(2);
    model.removeCorrection(-1);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(model.rowCount(), 2);

    model.removeCorrection(0);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(model.correctionAt(0).date(), QDate(2024, 2, 1));

    // clear empties the model through one model reset instead of row removals.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.clear();
    QCOMPARE(reset.count(), 1);
    QVERIFY(model.isEmpty());
}

QTEST_MAIN(tst_CorrectionEmployeeModel)
#include "tst_correctionemployeemodel.moc"

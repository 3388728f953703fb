/*
 * Tests the order table view by building an OrderTable, filling its order model with rows from
 * figureRow or DataExtractor::buildRows, and driving it with key presses and releases, mouse moves
 * and inline editors. The helpers in the anonymous namespace read cells back through view.model(),
 * which is the proxy, so every check sees the rows in the order the view shows them. Tests that
 * type into an editor first call makeEditable, show the window and wait until it is exposed, and
 * after Return they call processEvents because the delegate commits by a queued call. Row heights
 * are checked against a plain QTableView that plainViewHeights sets up over the same model.
 * Several tests also save grabs into a screenshots folder under the binary directory, to be looked
 * at by eye.
 */
#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTranslator>

#include "dataextractor.h"
#include "editdelegate.h"
#include "ordertable.h"
#include "ordertablemodel.h"
#include "resourceinit.h"
#include "sortfilterproxymodel.h"
#include "resourceinit.h"
#include "shownasplaintext.h"
#include "testenv.h"
#include "settings.h"

// The table view with its proxy and editors, driven by keys and mouse events offscreen.

namespace {

// Builds one row whose name is "Shop " plus the id, dated at midnight, with the four figures given
// as text; the "9" set as Be is the value the ratio tests expect in column 14 in every case.
OrderEntityInfo figureRow(const QString &id, const QString &input, const QString &cash,
                          const QString &checks, const QString &marketing,
                          const QDate &date = QDate(2024, 3, 4))
{
    OrderEntityInfo r;
    r.setId(id);
    r.setName(QStringLiteral("Shop ") + id);
    r.setDateTime(QDateTime(date, QTime(0, 0)));
    r.setInput(input);
    r.setCash(cash);
    r.setSumCheck(checks);
    r.setMarketing(marketing);
    r.setBe(QStringLiteral("9"));
    return r;
}

QString text(const OrderTable &view, int row, int column)
{
    // Goes through the proxy, so row is a view row after sorting and hiding, not a row of the
    // order model.
    return view.model()->index(row, column).data().toString();
}

QStringList ratios(const OrderTable &view, int row)
{
    // Collects the six derived columns in the order the returnRecomputes expectations list them; a
    // cell that was never computed reads "-1" there.
    QStringList out;
    for (int column : {10, 11, 14, 16, 17, 18})
        out << text(view, row, column);
    return out;
}

// An object table by month with cash entered per month: cash, checks and marketing editable.
void makeEditable(OrderTable &view)
{
    view.orderModel()->setEntityType(DataBaseConnector::MainObject);
    view.orderModel()->setDateFormat(DataBaseConnector::Month);
    // widthsFitCells and screenshot call this and then switch to the day format and cash mode 0,
    // so only the entity type stays as set here.
    view.orderModel()->setCashMode(1);
}

QLineEdit *openEditor(OrderTable &view, int row, int column)
{
    // The index is made current first so the editor opens on the view's current cell; findChild
    // gives null when no editor opened, which every caller checks with QVERIFY.
    const QModelIndex index = view.model()->index(row, column);
    view.setCurrentIndex(index);
    view.edit(index);
    return view.viewport()->findChild<QLineEdit *>();
}

// The default delegate, counting the cells it measures.
class MeasuringDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Counts each call and then measures exactly as the default delegate does, so heights stay
    // comparable with a plain view.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++measured;
        return QStyledItemDelegate::sizeHint(option, index);
    }
    // Mutable because sizeHint is const; the test resets it to zero after filling the table.
    mutable int measured = 0;
};

// The row height QTableView itself computes, through a plain view of the same rows set up as
// the order table is.
QList<int> plainViewHeights(const OrderTable &view)
{
    // The reference view gets the same font, wrapping, grid and per-column editors as the order
    // table, so any difference in heights comes from how the order table itself measures.
    QTableView plain;
    plain.setModel(view.model());
    plain.setFont(view.font());
    plain.setWordWrap(view.wordWrap());
    plain.setShowGrid(view.showGrid());
    // Whole-number editor for checks and decimal editors for cash and marketing, the same kinds
    // construction finds on columns 9, 8 and 15.
    plain.setItemDelegateForColumn(OrderTableModel::SumCheckColumn,
                                   new EditDelegate(EditDelegate::WholeNumber, &plain));
    plain.setItemDelegateForColumn(OrderTableModel::CashColumn,
                                   new EditDelegate(EditDelegate::DecimalNumber, &plain));
    plain.setItemDelegateForColumn(OrderTableModel::MarketingColumn,
                                   new EditDelegate(EditDelegate::DecimalNumber, &plain));
    // Sizes, widths and hidden columns are copied because wrapped text grows with a narrower
    // column and a hidden cell must not count toward a row's height.
    plain.resize(view.size());
    for (int c = 0; c < OrderTableModel::ColumnCount; ++c) {
        plain.setColumnWidth(c, view.columnWidth(c));
        plain.setColumnHidden(c, view.isColumnHidden(c));
    }
    QList<int> heights;
    for (int r = 0; r < plain.model()->rowCount(); ++r)
        heights << static_cast<const QAbstractItemView &>(plain).sizeHintForRow(r);
    return heights;
}

QList<int> heightsOf(const OrderTable &view)
{
    QList<int> heights;
    for (int r = 0; r < view.model()->rowCount(); ++r)
        heights << static_cast<const QAbstractItemView &>(view).sizeHintForRow(r);
    return heights;
}

} // namespace

class tst_OrderTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The defaults of a fresh settings store (the tests run in a scratch home).
        Settings::instance()->load();
    }

    void construction()
    {
        OrderTable view;
        // The view shows the proxy and the proxy wraps the order model; with dynamicSortFilter
        // off, edits do not move rows until sortByColumn is called again.
        QCOMPARE(view.model(), static_cast<QAbstractItemModel *>(view.proxyModel()));
        QCOMPARE(view.proxyModel()->sourceModel(), static_cast<QAbstractItemModel *>(view.orderModel()));
        QVERIFY(!view.proxyModel()->dynamicSortFilter());
        QVERIFY(view.isSortingEnabled());
        QVERIFY(view.verticalHeader()->isHidden());
        QCOMPARE(view.horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        // Column 0 keeps a fixed width and the last column, 19, stretches to fill the rest of the
        // view.
        QCOMPARE(view.horizontalHeader()->sectionResizeMode(19), QHeaderView::Stretch);
        auto *checks = qobject_cast<EditDelegate *>(view.itemDelegateForColumn(9));
        auto *cash = qobject_cast<EditDelegate *>(view.itemDelegateForColumn(8));
        auto *marketing = qobject_cast<EditDelegate *>(view.itemDelegateForColumn(15));
        QVERIFY(checks && cash && marketing);
        // Type 0 is the whole-number editor and 1 the decimal one, matching the kinds storedTexts
        // passes as 0 and 1.
        QCOMPARE(checks->type(), 0);
        QCOMPARE(cash->type(), 1);
        QCOMPARE(marketing->type(), 1);
        // The comment column is edited with no number editor.
        QVERIFY(!qobject_cast<EditDelegate *>(view.itemDelegateForColumn(19)));
    }

    // Typed entries as the editors commit them.
    void decimalEntries_data()
    {
        // before is set as both cash and marketing of the row, so either column 8 (cash) or 15
        // (marketing) starts from it.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // A comma is taken as the decimal separator: "12,5" is stored as "12.50", the same as
        // "12.5".
        QTest::newRow("comma") << 8 << "5.00" << "12,5" << "12.50";
        QTest::newRow("point") << 8 << "5.00" << "12.5" << "12.50";
        QTest::newRow("trailing separator") << 15 << "5.00" << "12," << "12.00";
        // Qt 5's delegates commit no text that the validator leaves incomplete: an empty
        // entry keeps the cell as it was (the writer below would store it as 0.00).
        QTest::newRow("missing value opens empty, empty entry") << 15 << "---" << "" << "---";
        // Only the digit survives: "-a3b" becomes "3" in the editor and is stored as "3.00".
        QTest::newRow("letters and minus cannot be typed") << 8 << "---" << "-a3b" << "3.00";
        // The second point is refused, so "1.2.3" leaves "1.23" in the editor.
        QTest::newRow("no second separator") << 8 << "---" << "1.2.3" << "1.23";
        // The leading point is refused, leaving "5", stored as "5.00".
        QTest::newRow("no leading separator") << 8 << "---" << ".5" << "5.00";
        // Amounts keep their cents: no more than 13 digits before the separator.
        QTest::newRow("cash, 14th whole digit cannot be typed") << 8 << "5.00" << "12345678901234,5"
                                                                << "1234567890123.50";
        // Fourteen nines are typed, the last is refused, and thirteen nines are stored with ".00".
        QTest::newRow("marketing, 14th whole digit cannot be typed") << 15 << "5.00" << "99999999999999"
                                                                     << "9999999999999.00";
        // The three zeros are accepted without counting toward the 13 whole digits, so all
        // thirteen nines and ".5" get in and the zeros vanish from the stored amount.
        QTest::newRow("leading zeros are not digits of the amount") << 8 << "5.00" << "0009999999999999.5"
                                                                    << "9999999999999.50";
    }

    void decimalEntries()
    {
        QFETCH(int, column);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        OrderTable view;
        makeEditable(view);
        view.addEntityInfo({figureRow("1", "200", before, "40", before)});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QLineEdit *editor = openEditor(view, 0, column);
        QVERIFY(editor);
        // "---" opens empty; a figure opens as it stands.
        QCOMPARE(editor->text(), before == QLatin1String("---") ? QString() : before);
        editor->clear();
        QTest::keyClicks(editor, typed);
        // The spies start after typing, so they record only what the Return commit sends.
        QSignalSpy cash(&view, &OrderTable::newCash);
        QSignalSpy marketing(&view, &OrderTable::newMarketing);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits by a queued call
        QCOMPARE(text(view, 0, column), stored);
        // An empty entry commits nothing: the cell keeps "---" and neither signal fires.
        if (stored == QLatin1String("---")) {
            QCOMPARE(cash.size() + marketing.size(), 0);
            return;
        }
        QCOMPARE(cash.size() + marketing.size(), 1);
        // Column 8 reports through newCash and column 15 through newMarketing; argument 0 is the
        // row's id and argument 2 the amount as a number.
        const QList<QVariant> sent = column == 8 ? cash.at(0) : marketing.at(0);
        QCOMPARE(sent.at(0).toString(), QStringLiteral("1"));
        QCOMPARE(sent.at(2).toDouble(), stored.toDouble());
    }

    void wholeNumberEntries_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // The number newSumCheck carries as its third argument, not the cell text.
        QTest::addColumn<int>("sent"); // -1: nothing sent
        QTest::newRow("plain") << "25" << "25" << 25;
        // The cell keeps "007" as typed, while the signal carries the value 7.
        QTest::newRow("leading zeros stay as typed") << "007" << "007" << 7;
        // Minus, comma and point are all refused, leaving only the digits 1, 2 and 3.
        QTest::newRow("no separators or minus") << "-1,2.3" << "123" << 123;
        QTest::newRow("empty keeps the cell") << "" << "40" << -1;
        // A digit that would take the number past what can be stored cannot be typed.
        QTest::newRow("overflow cannot be typed") << "99999999999" << "999999999" << 999999999;
        // The tenth digit would make 3000000000, over the largest int, so nine digits remain.
        QTest::newRow("three billion") << "3000000000" << "300000000" << 300000000;
        // The final 8 would make 2147483648, one past the largest int, so it is refused and
        // 214748364 is stored.
        QTest::newRow("one past the largest int") << "2147483648" << "214748364" << 214748364;
        QTest::newRow("largest int") << "2147483647" << "2147483647" << 2147483647;
    }

    void wholeNumberEntries()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(int, sent);
        OrderTable view;
        makeEditable(view);
        view.addEntityInfo({figureRow("1", "200", "1000.00", "40", "---")});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Column 9 holds the checks, the column with the whole-number editor.
        QLineEdit *editor = openEditor(view, 0, 9);
        QVERIFY(editor);
        editor->clear();
        QTest::keyClicks(editor, typed);
        QSignalSpy checks(&view, &OrderTable::newSumCheck);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits by a queued call
        QCOMPARE(text(view, 0, 9), stored);
        // An empty entry commits nothing, so no signal is expected when sent is -1.
        QCOMPARE(checks.size(), sent < 0 ? 0 : 1);
        if (sent >= 0)
            QCOMPARE(checks.at(0).at(2).toInt(), sent);
    }

    void storedTexts()
    {
        // A decimal entry that is empty is stored as "0.00", which is why decimalEntries relies on
        // no commit happening for an empty editor.
        QCOMPARE(EditDelegate::storedText(1, QString()), QStringLiteral("0.00"));
        // The comma is read as a separator and the amount is rounded to two places: 0,125 gives
        // "0.13".
        QCOMPARE(EditDelegate::storedText(1, QStringLiteral("0,125")), QStringLiteral("0.13"));
        QCOMPARE(EditDelegate::storedText(0, QString()), QString());
        // A whole number past the largest int yields an empty text rather than a wrapped value.
        QCOMPARE(EditDelegate::storedText(0, QStringLiteral("2147483648")), QString());
    }

    void editorLengthLimit()
    {
        OrderTable view;
        makeEditable(view);
        view.addEntityInfo({figureRow("1", "200", "---", "---", "---")});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QLineEdit *editor = openEditor(view, 0, 8);
        QVERIFY(editor);
        // "1." and 99 ones make 101 characters; the editor keeps only 100, so the last one is
        // dropped.
        QTest::keyClicks(editor, QStringLiteral("1.") + QString(99, QLatin1Char('1')));
        QCOMPARE(editor->text().length(), 100);
    }

    void sorting_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("ascending");
        // Numeric order, not text order: as text "120" would come before "15" and "7"; "---"
        // counts as the lowest value.
        QTest::newRow("in, missing lowest") << 2 << QStringList{"15", "---", "120", "7"}
                                            << QStringList{"---", "7", "15", "120"};
        QTest::newRow("change, negative below 0") << 5 << QStringList{"3", "-40", "0", "---"}
                                                  << QStringList{"---", "-40", "0", "3"};
        // Negative values below minus one billion still sort by their value, and "---" stays below
        // them.
        QTest::newRow("change of minus billions above missing")
            << 5 << QStringList{"3", "-1500000000", "---", "-1000000000"}
            << QStringList{"---", "-1500000000", "-1000000000", "3"};
        // 3000000000 is larger than any int and still sorts above 2147483647.
        QTest::newRow("in past the largest int") << 2 << QStringList{"3000000000", "2147483647", "---"}
                                                 << QStringList{"---", "2147483647", "3000000000"};
        QTest::newRow("M/B by number") << 17 << QStringList{"10.00", "9.50", "---", "100.00"}
                                       << QStringList{"---", "9.50", "10.00", "100.00"};
        QTest::newRow("efficiency by number") << 18 << QStringList{"0.30", "0.04", "1.10", "---"}
                                              << QStringList{"---", "0.04", "0.30", "1.10"};
        // Names compare as text with capitals first: "B" comes before "a".
        QTest::newRow("name as text") << 1 << QStringList{"b", "B", "a", "c"}
                                      << QStringList{"B", "a", "b", "c"};
    }

    void sorting()
    {
        QFETCH(int, column);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, ascending);
        OrderTable view;
        for (int i = 0; i < texts.size(); ++i) {
            // Every row starts from the same figures and then gets its test text written straight
            // into the order model with DisplayRole.
            view.orderModel()->addObject(figureRow(QString::number(i), "1", "1", "1", "1"));
            view.orderModel()->setData(view.orderModel()->index(i, column), texts.at(i), Qt::DisplayRole);
        }
        view.sortByColumn(column, Qt::AscendingOrder);
        QStringList got;
        for (int r = 0; r < texts.size(); ++r)
            got << text(view, r, column);
        QCOMPARE(got, ascending);
        // Descending must be the exact reverse of ascending, so "---" ends up last.
        view.sortByColumn(column, Qt::DescendingOrder);
        got.clear();
        for (int r = 0; r < texts.size(); ++r)
            got << text(view, r, column);
        std::reverse(ascending.begin(), ascending.end());
        QCOMPARE(got, ascending);
    }

    // The date column sorts by the date itself, across months and years.
    void sortingByDate()
    {
        OrderTable view;
        // In the day format the date cell starts with dd.MM.yy, the eight characters compared
        // below.
        view.orderModel()->setDateFormat(DataBaseConnector::Day);
        const QList<QDate> days{QDate(2024, 1, 30), QDate(2024, 2, 2), QDate(2023, 12, 31),
                                QDate(2024, 1, 31), QDate(2024, 2, 1)};
        for (const QDate &d : days)
            view.orderModel()->addObject(figureRow("1", "1", "1", "1", "1", d));
        view.sortByColumn(0, Qt::AscendingOrder);
        QStringList got;
        for (int r = 0; r < days.size(); ++r)
            got << text(view, r, 0).left(8);
        // Compared as text, "01.02.24" would come first; the expected order shows the dates
        // themselves are compared.
        QCOMPARE(got, (QStringList{"31.12.23", "30.01.24", "31.01.24", "01.02.24", "02.02.24"}));
    }

    // Releasing Return or Enter recomputes the ratios of the current row, then moves down.
    void returnRecomputes_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("row");       // input, cash, checks, marketing
        QTest::addColumn<QStringList>("expected");  // columns 10, 11, 14, 16, 17, 18
        // The expected figures match 1000/40 = 25.00, 40/200×100 = 20.00, 300/200 = 1.50, 300/40 =
        // 7.50 and 300/1000 = 0.30, with column 14 holding the Be of 9.
        QTest::newRow("all present") << 8 << QStringList{"200", "1000.00", "40", "300.00"}
                                     << QStringList{"25.00", "20.00", "9", "1.50", "7.50", "0.30"};
        // With no input count the two columns that divide by it, 11 and 16, show "---", and the
        // rest are computed as before.
        QTest::newRow("no counts") << 15 << QStringList{"---", "1000.00", "40", "300.00"}
                                   << QStringList{"25.00", "---", "9", "---", "7.50", "0.30"};
        // Zero checks leaves "---" in columns 10 and 17, which divide by the checks, while column
        // 11 becomes 0/200 = 0.00.
        QTest::newRow("checks 0") << 9 << QStringList{"200", "1000.00", "0", "300.00"}
                                  << QStringList{"---", "0.00", "9", "1.50", "---", "0.30"};
        // Column 3 is not one of the figure columns, so the release only moves down and every
        // ratio keeps the "-1" of a cell never computed.
        QTest::newRow("other column: nothing") << 3 << QStringList{"200", "1000.00", "40", "300.00"}
                                               << QStringList{"-1", "-1", "9", "-1", "-1", "-1"};
    }

    void returnRecomputes()
    {
        QFETCH(int, column);
        QFETCH(QStringList, row);
        QFETCH(QStringList, expected);
        OrderTable view;
        // A second row is added so there is a row below to move to.
        view.addEntityInfo({figureRow("1", row.at(0), row.at(1), row.at(2), row.at(3)),
                            figureRow("1", "1", "1", "1", "1")});
        QSignalSpy cash(&view, &OrderTable::newCash);
        view.setCurrentIndex(view.model()->index(0, column));
        // Only a release is sent, with no editor open, so nothing is typed or committed.
        QTest::keyRelease(&view, Qt::Key_Return);
        QCOMPARE(ratios(view, 0), expected);
        QCOMPARE(view.currentIndex().row(), 1);
        QCOMPARE(view.currentIndex().column(), column);
        QCOMPARE(cash.size(), 0); // shown only, nothing stored
    }

    void enterOnLastRowStays()
    {
        OrderTable view;
        // Row 0 is never recalculated here, so it still reads "-1" for the last check below.
        view.addEntityInfo({figureRow("1", "1", "1", "1", "1"), figureRow("1", "200", "1000.00", "40", "300.00")});
        view.setCurrentIndex(view.model()->index(1, 9));
        QTest::keyRelease(&view, Qt::Key_Enter);
        QCOMPARE(view.currentIndex().row(), 1);
        // The last row is recomputed, giving 40/200×100 = 20.00, but the current cell stays put
        // because no row lies below it.
        QCOMPARE(text(view, 1, 11), QStringLiteral("20.00"));
        // With no current cell nothing happens.
        view.setCurrentIndex(QModelIndex());
        QTest::keyRelease(&view, Qt::Key_Return);
        QVERIFY(!view.currentIndex().isValid());
        // Outside the rows or another model's index: nothing.
        view.recalculateRow(view.orderModel()->index(0, 8));
        QCOMPARE(text(view, 0, 11), QStringLiteral("-1"));
    }

    // An entry committed by Return is stored first, then the ratios follow on the release.
    void typedEntryThenRelease()
    {
        OrderTable view;
        makeEditable(view);
        // Checks start at 5 so the change to 0 shows in the ratios.
        view.addEntityInfo({figureRow("1", "200", "1000.00", "5", "300.00"), figureRow("1", "1", "1", "1", "1")});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QLineEdit *editor = openEditor(view, 0, 9);
        QVERIFY(editor);
        editor->clear();
        QTest::keyClicks(editor, QStringLiteral("0"));
        // As from a keyboard: the press commits (by a queued call), the release comes later.
        QTest::keyPress(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QTest::keyRelease(&view, Qt::Key_Return);
        // The release sees the stored 0, giving the same ratios as the "checks 0" row of
        // returnRecomputes.
        QCOMPARE(ratios(view, 0), (QStringList{"---", "0.00", "9", "1.50", "---", "0.30"}));
        QCOMPARE(view.currentIndex().row(), 1);
    }

    void hiddenEntity()
    {
        OrderTable view;
        view.addEntityInfo({figureRow("a", "1", "1", "1", "1"), figureRow("a", "2", "1", "1", "1")});
        OrderEntityInfo hidden1 = figureRow("b", "3", "1", "1", "1");
        OrderEntityInfo hidden2 = figureRow("b", "4", "1", "1", "1");
        hidden1.setShown(false);
        hidden2.setShown(false);
        view.addEntityInfo({hidden1, hidden2});
        // An empty list adds no rows, so the order model ends with 2 + 2 + 0 + 1 = 5 rows.
        view.addEntityInfo({});
        view.addEntityInfo({figureRow("c", "5", "1", "1", "1")});
        QCOMPARE(view.orderModel()->rowCount(), 5);
        QList<bool> hiddenRows;
        for (int r = 0; r < 5; ++r)
            hiddenRows << view.isRowHidden(r);
        // Only the two rows of entity "b", set not shown, are hidden; they stay in the model.
        QCOMPARE(hiddenRows, (QList<bool>{false, false, true, true, false}));
        view.clear();
        QCOMPARE(view.orderModel()->rowCount(), 0);
    }

    void tooltipFollowsMouse()
    {
        OrderTable view;
        view.addEntityInfo({figureRow("1", "123", "1", "1", "1")});
        view.resize(600, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QRect cell = view.visualRect(view.model()->index(0, 2));
        // The move goes to the viewport, where the view tracks the mouse, and the tooltip is set
        // on the view itself.
        QMouseEvent over(QEvent::MouseMove, cell.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &over);
        QCOMPARE(view.toolTip(), QStringLiteral("123"));
        // A point below the only row hits no cell, so the tooltip is cleared.
        QMouseEvent below(QEvent::MouseMove, QPoint(cell.center().x(), 280), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &below);
        QCOMPARE(view.toolTip(), QString());
    }

    // Names and comments in a cell's tooltip read exactly as written, never as markup.
    void tooltipShowsTextLiterally_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("name") << 1 << markupLikeName();
        QTest::newRow("comment over lines") << 19 << QStringLiteral("<b>sale</b> &amp;\n<i>rain</i>");
        QTest::newRow("figure") << 2 << QStringLiteral("26481");
    }

    void tooltipShowsTextLiterally()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        OrderTable view;
        view.orderModel()->setDateFormat(DataBaseConnector::Day);
        // The input of 26481 is the text the "figure" row expects in column 2.
        OrderEntityInfo row = figureRow("1", "26481", "1", "1", "1");
        row.setName(markupLikeName());
        row.setComment(QStringLiteral("<b>sale</b> &amp;\n<i>rain</i>"));
        view.addEntityInfo({row});
        view.resize(900, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QRect cell = view.visualRect(view.model()->index(0, column));
        QVERIFY(cell.isValid());
        QMouseEvent over(QEvent::MouseMove, cell.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &over);
        // shownText turns the tooltip back into the text a reader sees, so markup in the name or
        // comment has to come back unchanged.
        QCOMPARE(shownText(view.toolTip()), text);
    }

    void signalsAreRelayed()
    {
        OrderTable view;
        view.addEntityInfo({figureRow("9", "1", "1", "1", "1")});
        QSignalSpy comment(&view, &OrderTable::newComment);
        // Writing the comment column of the order model is reported by the view's newComment with
        // the row's id, "9".
        view.orderModel()->setData(view.orderModel()->index(0, 19), QStringLiteral("note"));
        QCOMPARE(comment.size(), 1);
        QCOMPARE(comment.at(0).at(0).toString(), QStringLiteral("9"));
        view.setObjectColor(QStringLiteral("9"), QColor(Qt::blue));
        // The colour is stored with an alpha of 180, as the comparison shows.
        QCOMPARE(view.orderModel()->object(0).color(), QColor(0, 0, 255, 180));
        QCOMPARE(view.cellText(view.orderModel()->index(0, 19)), QStringLiteral("note"));
    }

    void columnWidths_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("longestName");
        // Widths in character units; names of 12 and 30 characters give columns of 14 and 32, and
        // a name of 3 gives 10, while column 2 stays 6 in every format.
        QTest::addColumn<QList<int>>("characters"); // of columns 0, 1, 2
        QTest::newRow("day") << 3 << 12 << QList<int>{15, 14, 6};
        QTest::newRow("month") << 6 << 3 << QList<int>{11, 10, 6};
        QTest::newRow("ten minutes") << 1 << 30 << QList<int>{21, 32, 6};
    }

    void columnWidths()
    {
        QFETCH(int, format);
        QFETCH(int, longestName);
        QFETCH(QList<int>, characters);
        OrderTable view;
        // The int is cast to the format enum; the row names give 3 as the day, 6 as the month and
        // 1 as the ten-minute format.
        view.orderModel()->setDateFormat(DataBaseConnector::DateFormat(format));
        view.setColumnWidths(longestName);
        // Widths must be exact multiples of this character width.
        const int x = OrderTable::characterWidth();
        QVERIFY(x > 0);
        for (int c = 0; c < 3; ++c)
            QCOMPARE(view.columnWidth(c), characters.at(c) * x);
    }

    // Names on a dark and on a light entity colour, in both languages, saved as pictures to look
    // at: white text on the dark colour, black on the light one.
    void darkEntityColour_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("Russian") << "ru";
        QTest::newRow("English") << "en";
    }

    void darkEntityColour()
    {
        QFETCH(QString, language);
        initVistrellaResources();
        QTranslator translator;
        // The translation is loaded from the resources registered by the call above, installed
        // before the view is built, and removed at the end so later tests run without it.
        QVERIFY(translator.load(QStringLiteral(":/qt_%1.qm").arg(language)));
        QVERIFY(QCoreApplication::installTranslator(&translator));
        OrderTable view;
        view.orderModel()->setEntityType(DataBaseConnector::MainObject);
        view.orderModel()->setDateFormat(DataBaseConnector::Day);
        const QDateTime from(QDate(2024, 3, 4), QTime(0, 0));
        const QDateTime to(QDate(2024, 3, 6), QTime(0, 0));
        const struct {
            const char *id;
            QString name;
            QColor colour;
        } entities[] = {{"1", QStringLiteral("ТЦ Полночь"), QColor("#1a237e")},
                        {"2", QStringLiteral("Outlet Dawn"), QColor("#ffe082")}};
        for (const auto &e : entities) {
            view.addEntityInfo(DataExtractor::buildRows(
                true, e.id, e.name, e.colour, from, to, DataBaseConnector::Day, {120, 150, 170},
                {110, 140, 160}, {115, 145, 165}, {}, {12000, 15500, 9000}, {30, 41, 25}, {}, 85, 4, {}));
        }
        // Colours are applied after both entities' rows exist.
        view.orderModel()->updateColors();
        view.setColumnWidths(19);
        view.resizeRowsToContents();
        view.resize(1200, 260);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QModelIndex dark = view.model()->index(0, OrderTableModel::NameColumn);
        // With three days per entity, the second entity's first row is row 3.
        const QModelIndex light = view.model()->index(3, OrderTableModel::NameColumn);
        // Text on the dark colour must be white and on the light one black.
        QCOMPARE(dark.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
        QCOMPARE(light.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        const QString dir = TestEnv::binaryDir() + QStringLiteral("/screenshots");
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(view.grab().save(dir + QStringLiteral("/ordertable_dark_%1.png").arg(language)));
        QCoreApplication::removeTranslator(&translator);
    }

    // A day table with five-digit counts and a name in Cyrillic capitals: every cell text and
    // title fits its column, with the short English titles as with the Russian ones, also at
    // 120 dpi (the CTest entry with QT_FONT_DPI=120). Saved as pictures to look at.
    void widthsFitCells_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Russian") << "ru";
    }

    void widthsFitCells()
    {
        QFETCH(QString, language);
        initVistrellaResources();
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/qt_%1.qm").arg(language)));
        QVERIFY(QCoreApplication::installTranslator(&translator));
        OrderTable view;
        makeEditable(view);
        view.orderModel()->setDateFormat(DataBaseConnector::Day);
        // makeEditable set cash mode 1 and the month format; this test needs the day format and
        // cash mode 0.
        view.orderModel()->setCashMode(0);
        const QDateTime from(QDate(2024, 3, 4), QTime(0, 0));
        const QDateTime to(QDate(2024, 3, 8), QTime(0, 0));
        view.addEntityInfo(DataExtractor::buildRows(
            true, "1", QStringLiteral("Mall West"), QColor("#4caf50"), from, to, DataBaseConnector::Day,
            {26481, 31207, 18814, 47733, 52019}, {25990, 30815, 18522, 46980, 51644},
            {26236, 31011, 18668, 47357, 51832}, {}, {1845210.50, 2210334.00, 1290003.25, 3480771.75, 3999120.00},
            {10233, 12877, 7841, 19022, 21408}, {}, 1250, 12, {}));
        view.addEntityInfo(DataExtractor::buildRows(
            true, "2", QStringLiteral("Outlet Nord"), QColor("#2196f3"), from, to, DataBaseConnector::Day,
            {9120, -1, 10333, 88310, 12004}, {9005, -1, 10210, 87112, 11873}, {9063, -1, 10272, 87711, 11939},
            {}, {-1, 310220.00, 402117.40, -1, 388005.10}, {-1, 2210, 2874, -1, 2731}, {}, 640, 5, {}));
        // Capitals wider than "X": the longest name of the level, by its characters.
        const QString wide = QStringLiteral("ЖЕМЧУЖИНА ШОКОЛАДНИЦА");
        view.addEntityInfo(DataExtractor::buildRows(
            true, "3", wide, QColor("#ffe082"), from, to, DataBaseConnector::Day,
            {310, 295, 402, 388, 350}, {300, 290, 399, 380, 342}, {305, 292, 400, 384, 346}, {},
            {12000.50, 9800.00, 15200.25, 14100.00, 11900.75}, {95, 81, 120, 111, 98}, {}, 85, 3, {}));
        view.orderModel()->updateColors();
        // The longest name's character count is what sizes the name column.
        view.setColumnWidths(wide.length()); // as the database tells it
        view.resizeRowsToContents();
        view.resize(1900, 420);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // The margin the common style keeps on each side of an item's text; the header keeps its
        // own margin on each side of a title.
        const int textMargin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
        const int headerMargin = view.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view.horizontalHeader());
        // Column 0, the date, is not checked, nor any column after EffectMarketingColumn.
        for (int column = 1; column <= OrderTableModel::EffectMarketingColumn; ++column) {
            // One pixel of each column goes to the grid line, so text must fit in the rest.
            const int room = view.columnWidth(column) - 1; // the grid line
            const QString title = view.model()->headerData(column, Qt::Horizontal).toString();
            const QVariant titleFont = view.model()->headerData(column, Qt::Horizontal, Qt::FontRole);
            // A font given by the model's FontRole is used when present, otherwise the header's
            // own font.
            const QFontMetrics header(titleFont.isValid() ? titleFont.value<QFont>() : view.horizontalHeader()->font());
            QVERIFY2(header.horizontalAdvance(title) + 2 * headerMargin <= room,
                     qPrintable(QStringLiteral("title %1 of column %2").arg(title).arg(column)));
            for (int row = 0; row < view.model()->rowCount(); ++row) {
                const QModelIndex index = view.model()->index(row, column);
                const QVariant font = index.data(Qt::FontRole);
                // A cell may carry its own font, bold for example, which is wider than the view's
                // font.
                const QFontMetrics cell(font.isValid() ? font.value<QFont>() : view.font());
                const QString shown = index.data().toString();
                QVERIFY2(cell.horizontalAdvance(shown) + 2 * textMargin <= room,
                         qPrintable(QStringLiteral("%1 in column %2 (%3)").arg(shown).arg(column).arg(title)));
            }
        }
        const QString dir = TestEnv::binaryDir() + QStringLiteral("/screenshots");
        QVERIFY(QDir().mkpath(dir));
        // The logical dpi is part of the file name, so runs at different dpi keep separate
        // pictures.
        QVERIFY(view.grab().save(dir + QStringLiteral("/ordertable_widths_%1_%2dpi.png")
                                         .arg(language).arg(view.logicalDpiX())));
        QCoreApplication::removeTranslator(&translator);
    }

    // Row heights: every row as tall as the view's own measure of its cells, whether the text
    // wraps, runs over several lines, is bold or sits in a hidden column; again after a
    // column's width or a cell's text changed.
    void rowHeights_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<int>("nameWidth");
        QTest::addColumn<bool>("hideComment");
        QTest::addColumn<bool>("boldFigures");
        QTest::newRow("one line") << "Shop" << "" << 120 << false << false;
        QTest::newRow("bold figures") << "Shop" << "" << 120 << false << true;
        QTest::newRow("comment of three lines") << "Shop" << "one\ntwo\nthree" << 120 << false << false;
        QTest::newRow("hidden comment of three lines") << "Shop" << "one\ntwo\nthree" << 120 << true << false;
        QTest::newRow("name wrapped in a narrow column")
            << "Магазин на Тверской улице, второй этаж" << "" << 60 << false << false;
        QTest::newRow("name on one line in a wide column")
            << "Магазин на Тверской улице, второй этаж" << "" << 500 << false << false;
    }

    void rowHeights()
    {
        QFETCH(QString, name);
        QFETCH(QString, comment);
        QFETCH(int, nameWidth);
        QFETCH(bool, hideComment);
        QFETCH(bool, boldFigures);
        OrderTable view;
        if (boldFigures) {
            // Only this row of the data calls makeEditable; the row's name ties that mode to bold
            // figures.
            makeEditable(view);
        }
        for (int i = 0; i < 6; ++i) {
            // Six rows alternate ids and cash, each with its own date; only row 3 takes the test
            // name and only row 4 the comment, so those are the rows whose heights can change.
            OrderEntityInfo r = figureRow(QString::number(i % 2), QString::number(100 + i % 3),
                                          i % 2 ? QStringLiteral("---") : QStringLiteral("12.50"),
                                          QStringLiteral("4"), QStringLiteral("---"),
                                          QDate(2024, 3, 4).addDays(i));
            r.setName(i == 3 ? name : QStringLiteral("Shop"));
            r.setComment(i == 4 ? comment : QString());
            view.orderModel()->addObject(r);
        }
        // Size and widths are set before measuring because wrapped text depends on them.
        view.resize(900, 400);
        view.setColumnWidth(OrderTableModel::NameColumn, nameWidth);
        view.setColumnHidden(OrderTableModel::CommentColumn, hideComment);
        QCOMPARE(heightsOf(view), plainViewHeights(view));

        // Narrow, and a new text: measured anew.
        view.setColumnWidth(OrderTableModel::NameColumn, 60);
        // Written through the proxy: the new two-line text and the narrower column must both lead
        // to a new measure rather than a stored one.
        view.model()->setData(view.model()->index(0, OrderTableModel::NameColumn),
                              QStringLiteral("Second shop\nby the station"), Qt::DisplayRole);
        QCOMPARE(heightsOf(view), plainViewHeights(view));
    }

    // A long table repeats its texts: each distinct cell is measured once, not once per row.
    void rowHeightsMeasureEachTextOnce()
    {
        OrderTable view;
        // Installed for the whole view; the per-column editors on cash, checks and marketing take
        // precedence, so the counter sees only the other columns.
        auto *delegate = new MeasuringDelegate(&view);
        view.setItemDelegate(delegate);
        // 300 rows repeat only five counts and seven dates, and every other cell holds the same
        // text in each row.
        for (int i = 0; i < 300; ++i)
            view.orderModel()->addObject(figureRow(QStringLiteral("1"), QString::number(i % 5),
                                                   QStringLiteral("---"), QStringLiteral("---"),
                                                   QStringLiteral("---"), QDate(2024, 3, 4).addDays(i % 7)));
        view.resize(900, 400);
        // Reset after filling, so only the measuring done by heightsOf is counted.
        delegate->measured = 0;
        const QList<int> heights = heightsOf(view);
        QCOMPARE(heights, plainViewHeights(view));
        // 17 columns with the default delegate, at most 7 dates and 5 counts among them.
        QVERIFY2(delegate->measured <= 17 + 7 + 5, qPrintable(QString::number(delegate->measured)));
    }

    // A coloured table of two objects over a week, saved as a picture to look at.
    void screenshot()
    {
        OrderTable view;
        makeEditable(view);
        view.orderModel()->setDateFormat(DataBaseConnector::Day);
        view.orderModel()->setCashMode(0);
        const QDateTime from(QDate(2024, 3, 4), QTime(0, 0));
        const QDateTime to(QDate(2024, 3, 10), QTime(0, 0));
        // A week of figures per object; -1 marks a day with no figure, and the one comment is
        // keyed by its date text.
        view.addEntityInfo(DataExtractor::buildRows(
            true, "1", QStringLiteral("Магазин на Тверской"), QColor("#4caf50"), from, to,
            DataBaseConnector::Day, {120, 150, 170, 130, 210, 320, 290}, {110, 140, 160, 125, 200, 300, 280},
            {115, 145, 165, 128, 205, 310, 285}, {{"2024-03-09", "распродажа"}},
            {12000, 15500, -1, 13000, 21000, 33000, 30500}, {30, 41, -1, 35, 52, 80, 71}, {}, 85, 4, {}));
        view.addEntityInfo(DataExtractor::buildRows(
            true, "2", QStringLiteral("Outlet Nord"), QColor("#2196f3"), from, to,
            DataBaseConnector::Day, {60, -1, 75, 80, 95, 140, 130}, {58, -1, 70, 79, 90, 135, 128},
            {59, -1, 73, 80, 93, 138, 129}, {}, {5000, -1, 6100, 6400, 7000, 9900, 9100},
            {15, -1, 18, 19, 22, 31, 29}, {}, 40, 2, {}));
        // Colours are applied after both objects' rows exist, then widths and row heights are set
        // before the grab.
        view.orderModel()->updateColors();
        view.setColumnWidths(19);
        view.resizeRowsToContents();
        view.resize(1500, 380);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QString dir = TestEnv::binaryDir() + QStringLiteral("/screenshots");
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(view.grab().save(dir + QStringLiteral("/ordertable_week.png")));
    }
};

// Creates the application object the widgets need and runs each private slot in turn, every _data
// slot feeding the test of the same name.
QTEST_MAIN(tst_OrderTable)
#include "tst_ordertable.moc"

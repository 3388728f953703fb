/*
 * Exercises CheckBoxDelegate, which shows an int cell as a check box and toggles it from mouse and
 * keyboard events. Fixture builds a two-column QStandardItemModel, with labels in column 0 and
 * ints in column 1, installs the delegate on column 1 only and shows the view. Tests can then send
 * real mouse events to the viewport at a cell's box. Other tests call paint, checkBoxRect,
 * createEditor and editorEvent directly with a hand-made QStyleOptionViewItem, to see what the
 * delegate returns for events the view would not deliver. In these tests 2 draws as checked and -1
 * as unchecked, while a click writes 0 from 1, 2 or -1, and 1 only from 0.
 */
#include <QtTest>

#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>

#include "checkboxdelegate.h"

namespace {

// A model that ignores every write, to show what the delegate reports then.
class ReadOnlyModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;
    // Every write is refused, so the cell keeps its old value after a click.
    bool setData(const QModelIndex &, const QVariant &, int) override { return false; }
};

// A table of one column of int cells, shown offscreen with room around each check box.
struct Fixture
{
    // view is declared before model, so it is already built when used as the default model's
    // parent.
    explicit Fixture(const QList<int> &values, QStandardItemModel *customModel = nullptr)
        : model(customModel ? customModel : new QStandardItemModel(&view))
    {
        // A passed-in model is reparented to the view too, so the view deletes it either way.
        model->setParent(&view);
        model->setColumnCount(2);
        for (int row = 0; row < values.size(); ++row) {
            model->setItem(row, 0, new QStandardItem(QStringLiteral("row %1").arg(row)));
            auto *item = new QStandardItem;
            // Stored as an int in the edit role, the role the delegate reads and writes.
            item->setData(values.at(row), Qt::EditRole);
            model->setItem(row, 1, item);
        }
        view.setModel(model);
        // Parented to the view; the raw pointers are only borrowed, and the view's destruction
        // frees both.
        delegate = new CheckBoxDelegate(&view);
        view.setItemDelegateForColumn(1, delegate);
        // The 80-wide column and 36-high rows leave room around the box, so a click near the cell
        // edge misses it.
        view.setColumnWidth(1, 80);
        view.verticalHeader()->setDefaultSectionSize(36);
        view.resize(300, 200);
        // Shown so that visualRect returns real geometry for the clicks.
        view.show();
    }

    QPoint boxCentre(int row) const
    {
        // The cell centre is the box centre, as boxIsCentred checks.
        return view.visualRect(model->index(row, 1)).center();
    }
    int value(int row) const { return model->index(row, 1).data(Qt::EditRole).toInt(); }

    void sendMouse(QEvent::Type type, Qt::MouseButton button, const QPoint &pos)
    {
        // A press carries its button in the held buttons, a release carries none, matching a real
        // mouse.
        QMouseEvent event(type, pos, view.viewport()->mapToGlobal(pos), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                          Qt::NoModifier);
        // Delivered synchronously, so the model is updated when sendMouse returns.
        QApplication::sendEvent(view.viewport(), &event);
    }
    void click(Qt::MouseButton button, const QPoint &pos)
    {
        sendMouse(QEvent::MouseButtonPress, button, pos);
        sendMouse(QEvent::MouseButtonRelease, button, pos);
    }

    QTableView view;
    QStandardItemModel *model;
    CheckBoxDelegate *delegate = nullptr;
};

// The delegate's drawing of one cell on a white background.
QImage paintCell(CheckBoxDelegate &delegate, const QModelIndex &index)
{
    // A fixed-size white image and the enabled state make two paintings comparable pixel by pixel.
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.state = QStyle::State_Enabled;
    option.palette = QApplication::palette();
    delegate.paint(&painter, option, index);
    painter.end();
    return image;
}

} // namespace

class tst_CheckBoxDelegate : public QObject
{
    Q_OBJECT
private slots:
    void boxIsCentred();
    void drawsStateOnly();
    void clickToggles_data();
    void clickToggles();
    void doubleClickTogglesOnce();
    void ignoredMouseEvents();
    void keyboard();
    void disabledDelegateSwallows();
    void disabledItemNeverToggles();
    void refusedWriteStillReported();
};

void tst_CheckBoxDelegate::boxIsCentred()
{
    QStyleOptionViewItem option;
    // Odd sizes such as 41 x 31 and a cell only 16 x 16 test the centring where the spare pixels
    // cannot split evenly.
    for (const QRect &cell : {QRect(10, 20, 41, 31), QRect(0, 0, 80, 36), QRect(5, 5, 16, 16)}) {
        const QRect box = CheckBoxDelegate::checkBoxRect(option, cell);
        QVERIFY(box.width() > 0 && box.height() > 0);
        // QRect right() and bottom() are inclusive, so these gaps count the free pixels on each
        // side.
        const int leftGap = box.left() - cell.left();
        const int rightGap = cell.right() - box.right();
        const int topGap = box.top() - cell.top();
        const int bottomGap = cell.bottom() - box.bottom();
        // An odd spare pixel may land on either side, hence the tolerance of 1.
        QVERIFY2(leftGap >= 0 && qAbs(leftGap - rightGap) <= 1, qPrintable(QString::number(leftGap)));
        QVERIFY(topGap >= 0 && qAbs(topGap - bottomGap) <= 1);
    }
}

void tst_CheckBoxDelegate::drawsStateOnly()
{
    QStandardItemModel model(4, 1);
    const QList<int> values{0, 1, 2, -1};
    for (int row = 0; row < values.size(); ++row)
        model.setData(model.index(row, 0), values.at(row), Qt::EditRole);

    CheckBoxDelegate delegate;
    const QImage unchecked = paintCell(delegate, model.index(0, 0));
    const QImage checked = paintCell(delegate, model.index(1, 0));
    QVERIFY(unchecked != checked);
    // Only the state is drawn: 2 looks like 1, and -1 looks like 0.
    QCOMPARE(paintCell(delegate, model.index(2, 0)), checked);
    QCOMPARE(paintCell(delegate, model.index(3, 0)), unchecked);

    // A disabled delegate draws a third look, unlike both enabled states.
    delegate.setEnabled(false);
    QVERIFY(!delegate.isEnabled());
    const QImage greyed = paintCell(delegate, model.index(1, 0));
    QVERIFY(greyed != checked);
    QVERIFY(greyed != unchecked);
}

void tst_CheckBoxDelegate::clickToggles_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("state");
    QTest::newRow("0 to 1") << 0 << 1 << true;
    QTest::newRow("1 to 0") << 1 << 0 << false;
    QTest::newRow("2 to 0") << 2 << 0 << false;
    QTest::newRow("-1 to 0") << -1 << 0 << false;
}

void tst_CheckBoxDelegate::clickToggles()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(bool, state);

    // Row 0 holds 0 as a control that the click on row 1 must not change.
    Fixture f({0, before});
    QSignalSpy clicked(f.delegate, &CheckBoxDelegate::clicked);
    f.click(Qt::LeftButton, f.boxCentre(1));
    QCOMPARE(f.value(1), after);
    // The written value stays an int, not a bool.
    QCOMPARE(f.model->index(1, 1).data(Qt::EditRole).userType(), int(QMetaType::Int));
    QCOMPARE(clicked.count(), 1);
    // The clicked signal carries the row, the column and the new checked state.
    QCOMPARE(clicked.at(0), (QVariantList{1, 1, state}));
    QCOMPARE(f.value(0), 0);
    // The press still makes the cell current, as in any other column.
    QCOMPARE(f.view.currentIndex(), f.model->index(1, 1));
}

void tst_CheckBoxDelegate::doubleClickTogglesOnce()
{
    Fixture f({0});
    // With every trigger on, the view would open an editor on a double click if the delegate made
    // one.
    f.view.setEditTriggers(QAbstractItemView::AllEditTriggers);
    QSignalSpy clicked(f.delegate, &CheckBoxDelegate::clicked);
    const QPoint pos = f.boxCentre(0);

    // A real double click: press, release, double click, release. The first release toggles;
    // the double click is consumed without change, and the item view does not hand the
    // release that ends a double click to the delegate.
    f.click(Qt::LeftButton, pos);
    f.sendMouse(QEvent::MouseButtonDblClick, Qt::LeftButton, pos);
    f.sendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, pos);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(f.value(0), 1);

    QStyleOptionViewItem option;
    option.rect = f.view.visualRect(f.model->index(0, 1));
    option.state = QStyle::State_Enabled;
    QMouseEvent dblClick(QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
    // Delivered directly, the double click is consumed (true) yet changes nothing and emits
    // nothing.
    QVERIFY(f.delegate->editorEvent(&dblClick, f.model, option, f.model->index(0, 1)));
    QCOMPARE(f.value(0), 1);
    QCOMPARE(clicked.count(), 1);

    // Never an editor, even where the view would open one.
    QVERIFY(!f.view.findChild<QSpinBox *>());
    QVERIFY(!f.view.findChild<QLineEdit *>());
    // No editor is made even when asked directly.
    QVERIFY(!f.delegate->createEditor(&f.view, QStyleOptionViewItem(), f.model->index(0, 1)));
}

void tst_CheckBoxDelegate::ignoredMouseEvents()
{
    Fixture f({0});
    QSignalSpy clicked(f.delegate, &CheckBoxDelegate::clicked);
    const QRect cell = f.view.visualRect(f.model->index(0, 1));
    const QRect box = CheckBoxDelegate::checkBoxRect(QStyleOptionViewItem(), cell);
    // The point 2 pixels inside the cell's left edge lies in the cell but left of the box.
    QVERIFY(cell.left() + 2 < box.left());

    f.click(Qt::LeftButton, QPoint(cell.left() + 2, cell.center().y()));
    // Only the left button toggles; the right and middle buttons on the box centre do nothing.
    f.click(Qt::RightButton, box.center());
    f.click(Qt::MiddleButton, box.center());
    QCOMPARE(f.value(0), 0);
    QCOMPARE(clicked.count(), 0);

    // Edges belong to the box.
    f.click(Qt::LeftButton, box.topLeft());
    f.click(Qt::LeftButton, box.bottomRight());
    QCOMPARE(clicked.count(), 2);

    // Events the delegate leaves to the view: not consumed, nothing written.
    QStyleOptionViewItem option;
    option.rect = cell;
    option.state = QStyle::State_Enabled;
    const QModelIndex index = f.model->index(0, 1);
    // The press is not consumed; toggling happens on release, as the clicks above show.
    QMouseEvent press(QEvent::MouseButtonPress, box.center(), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent outside(QEvent::MouseButtonRelease, QPoint(cell.left() + 1, cell.top() + 1),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, box.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    for (QEvent *event : std::initializer_list<QEvent *>{&press, &outside, &move})
        QVERIFY(!f.delegate->editorEvent(event, f.model, option, index));
    // A null event or a null model is declined without any write.
    QVERIFY(!f.delegate->editorEvent(nullptr, f.model, option, index));
    QVERIFY(!f.delegate->editorEvent(&press, nullptr, option, index));
    QCOMPARE(clicked.count(), 2);
}

void tst_CheckBoxDelegate::keyboard()
{
    Fixture f({0, 1});
    QSignalSpy clicked(f.delegate, &CheckBoxDelegate::clicked);
    f.view.setFocus();
    // Row 1 starts at 1, so the space below unchecks it.
    f.view.setCurrentIndex(f.model->index(1, 1));

    QTest::keyClick(&f.view, Qt::Key_Space);
    QCOMPARE(f.value(1), 0);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0), (QVariantList{1, 1, false}));

    // The Select key toggles like space, here back to 1.
    QKeyEvent select(QEvent::KeyPress, Qt::Key_Select, Qt::NoModifier);
    QApplication::sendEvent(&f.view, &select);
    QCOMPARE(f.value(1), 1);
    QCOMPARE(clicked.count(), 2);

    // Return, Enter and any other key leave the value alone.
    QTest::keyClick(&f.view, Qt::Key_Return);
    QTest::keyClick(&f.view, Qt::Key_Enter);
    QTest::keyClick(&f.view, Qt::Key_X);
    QCOMPARE(f.value(1), 1);
    QCOMPARE(clicked.count(), 2);

    // Key releases are left alone too.
    QStyleOptionViewItem option;
    option.state = QStyle::State_Enabled;
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    QVERIFY(!f.delegate->editorEvent(&release, f.model, option, f.model->index(1, 1)));
    QCOMPARE(f.value(1), 1);
}

void tst_CheckBoxDelegate::disabledDelegateSwallows()
{
    Fixture f({0});
    // A disabled delegate ignores mouse and keyboard alike.
    f.delegate->setEnabled(false);
    QSignalSpy clicked(f.delegate, &CheckBoxDelegate::clicked);
    const QModelIndex index = f.model->index(0, 1);

    f.click(Qt::LeftButton, f.boxCentre(0));
    f.view.setFocus();
    f.view.setCurrentIndex(index);
    QTest::keyClick(&f.view, Qt::Key_Space);
    QCOMPARE(f.value(0), 0);
    QCOMPARE(clicked.count(), 0);

    QStyleOptionViewItem option;
    option.rect = f.view.visualRect(index);
    option.state = QStyle::State_Enabled;
    QMouseEvent release(QEvent::MouseButtonRelease, option.rect.center(), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // The release is still consumed while the view is enabled, so the view does not act on it.
    QVERIFY(f.delegate->editorEvent(&release, f.model, option, index));
    // A view that is itself disabled keeps its events.
    option.state = QStyle::State_None;
    QVERIFY(!f.delegate->editorEvent(&release, f.model, option, index));
    QCOMPARE(clicked.count(), 0);
}

void tst_CheckBoxDelegate::disabledItemNeverToggles()
{
    Fixture f({0});
    // Only this item is disabled; the delegate stays enabled.
    f.model->item(0, 1)->setEnabled(false);
    QSignalSpy clicked(f.delegate, &CheckBoxDelegate::clicked);
    const QModelIndex index = f.model->index(0, 1);

    QStyleOptionViewItem option;
    option.rect = f.view.visualRect(index);
    option.state = QStyle::State_Enabled;
    QMouseEvent release(QEvent::MouseButtonRelease, option.rect.center(), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    // Neither event is consumed for a disabled item, and nothing is written.
    QVERIFY(!f.delegate->editorEvent(&release, f.model, option, index));
    QVERIFY(!f.delegate->editorEvent(&space, f.model, option, index));
    QCOMPARE(f.value(0), 0);
    QCOMPARE(clicked.count(), 0);
}

void tst_CheckBoxDelegate::refusedWriteStillReported()
{
    // The model refuses the write, so the value stays 1.
    Fixture f({1}, new ReadOnlyModel);
    QSignalSpy clicked(f.delegate, &CheckBoxDelegate::clicked);
    f.click(Qt::LeftButton, f.boxCentre(0));
    QCOMPARE(f.value(0), 1);
    QCOMPARE(clicked.count(), 1);
    // The signal still reports the state the click asked for, true, even though the model kept the
    // old value.
    QCOMPARE(clicked.at(0).at(2).toBool(), true);
}

QTEST_MAIN(tst_CheckBoxDelegate)
#include "tst_checkboxdelegate.moc"

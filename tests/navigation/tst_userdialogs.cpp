/*
 * Tests the UserDialogs instance holder, then the default instance's real Qt dialogs. An installed
 * replacement must be returned until it is cleared or destroyed. The default dialogs must open
 * with the title, text, value and bounds they are given and return what was chosen. Each dialog
 * test queues an answer with whenOpen before making the blocking call. The answer runs from the
 * dialog's own event loop, inspects the dialog, then accepts, rejects or clicks it.
 */
#include <QtTest>

#include <QApplication>
#include <QColorDialog>
#include <QInputDialog>
#include <QPushButton>
#include <functional>

#include "userdialogs.h"

namespace {

// Runs `answer` on the modal dialog of type T as soon as it is open.
template<typename T>
void whenOpen(std::function<void(T *)> answer)
{
    // A zero-delay timer fires only once control reaches an event loop, which here is the modal
    // dialog's own; if no modal dialog of type T is active by then, the answer is skipped.
    QTimer::singleShot(0, [answer]() {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget()))
            answer(dialog);
    });
}

class Recorder : public UserDialogs
{
public:
    // Returns green for any request, so a green result proves the call reached this instance and
    // not a real dialog.
    QColor getColor(const QColor &, QWidget *, const QString &) override { return Qt::green; }
};

} // namespace

class tst_UserDialogs : public QObject
{
    Q_OBJECT
private slots:
    void replaceable();
    void colour();
    void message();
    void integer();
    void decimal();
};

void tst_UserDialogs::replaceable()
{
    UserDialogs *real = UserDialogs::instance();
    QVERIFY(real);
    {
        Recorder recorder;
        UserDialogs::setInstance(&recorder);
        QCOMPARE(UserDialogs::instance(), &recorder);
        QCOMPARE(UserDialogs::instance()->getColor(Qt::red, nullptr, QString()), QColor(Qt::green));
    }
    // A replacement that goes away takes itself out.
    QCOMPARE(UserDialogs::instance(), real);

    // Setting nullptr after installing another instance also restores the default instance.
    Recorder other;
    UserDialogs::setInstance(&other);
    UserDialogs::setInstance(nullptr);
    QCOMPARE(UserDialogs::instance(), real);
}

void tst_UserDialogs::colour()
{
    QWidget parent;
    QString title;
    QColor initial;
    // Captures the title and starting colour, then accepts with blue, so the return value must be
    // blue and not the initial #405060.
    whenOpen<QColorDialog>([&](QColorDialog *dialog) {
        title = dialog->windowTitle();
        initial = dialog->currentColor();
        dialog->setCurrentColor(Qt::blue);
        dialog->accept();
    });
    QCOMPARE(UserDialogs::instance()->getColor(QColor("#405060"), &parent, "Pick"),
             QColor(Qt::blue));
    QCOMPARE(title, QStringLiteral("Pick"));
    QCOMPARE(initial, QColor("#405060"));

    // Rejecting returns an invalid QColor.
    whenOpen<QColorDialog>([](QColorDialog *dialog) { dialog->reject(); });
    QVERIFY(!UserDialogs::instance()->getColor(Qt::red, &parent, "Pick").isValid());
}

void tst_UserDialogs::message()
{
    QWidget parent;
    const auto ask = [&parent]() {
        return UserDialogs::instance()->showMessage(&parent, QMessageBox::Warning, "Title", "Text",
                                                    QMessageBox::Ok | QMessageBox::Cancel,
                                                    QMessageBox::Cancel);
    };

    // Answer first and compare afterwards, so that a failed comparison leaves no box open.
    QStringList seen;
    bool cancelIsDefault = false;
    whenOpen<QMessageBox>([&](QMessageBox *box) {
        seen << box->windowTitle() << box->text();
        // Default button and icon are checked together in one flag.
        cancelIsDefault = box->defaultButton() == box->button(QMessageBox::Cancel)
            && box->icon() == QMessageBox::Warning;
        box->button(QMessageBox::Ok)->click();
    });
    QCOMPARE(ask(), QMessageBox::Ok);
    QCOMPARE(seen, (QStringList{"Title", "Text"}));
    QVERIFY(cancelIsDefault);

    // Escape on a box whose buttons include Cancel yields Cancel, and afterwards no QMessageBox is
    // left as a child of the parent.
    whenOpen<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
    QCOMPARE(ask(), QMessageBox::Cancel);
    QVERIFY(!parent.findChild<QMessageBox *>());
}

void tst_UserDialogs::integer()
{
    QWidget parent;
    QVariantList seen;
    // Records title, label, initial value and bounds before setting 12 and accepting.
    whenOpen<QInputDialog>([&seen](QInputDialog *dialog) {
        seen << dialog->windowTitle() << dialog->labelText() << dialog->intValue()
             << dialog->intMinimum() << dialog->intMaximum();
        dialog->setIntValue(12);
        dialog->accept();
    });
    int result = -1;
    QVERIFY(UserDialogs::instance()->getInt(&parent, "Count", "Enter", 7, 0, 2147483647, 1, &result));
    QCOMPARE(seen, (QVariantList{"Count", "Enter", 7, 0, 2147483647}));
    QCOMPARE(result, 12);

    // Sets 40 and then rejects: the call returns false and result keeps the earlier 12.
    whenOpen<QInputDialog>([](QInputDialog *dialog) {
        dialog->setIntValue(40);
        dialog->reject();
    });
    QVERIFY(!UserDialogs::instance()->getInt(&parent, "Count", "Enter", 7, 0, 100, 1, &result));
    QCOMPARE(result, 12);
}

void tst_UserDialogs::decimal()
{
    QWidget parent;
    QVariantList seen;
    whenOpen<QInputDialog>([&seen](QInputDialog *dialog) {
        // Decimals and minimum are passed through as 1 and 0.
        seen << dialog->doubleDecimals() << dialog->doubleMinimum();
        dialog->setDoubleValue(-5); // below the minimum: held at 0
        dialog->accept();
    });
    double result = -1;
    QVERIFY(UserDialogs::instance()->getDouble(&parent, "Area", "Enter", 85.25, 0, 2147483647, 1,
                                               &result));
    QCOMPARE(result, 0.0);
    QCOMPARE(seen, (QVariantList{1, 0.0}));

    // Rejection returns false and keeps the 0.0 from the accepted call.
    whenOpen<QInputDialog>([](QInputDialog *dialog) { dialog->reject(); });
    QVERIFY(!UserDialogs::instance()->getDouble(&parent, "Area", "Enter", 1.5, 0, 10, 1, &result));
    QCOMPARE(result, 0.0);
}

QTEST_MAIN(tst_UserDialogs)
#include "tst_userdialogs.moc"

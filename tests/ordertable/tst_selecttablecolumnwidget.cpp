/*
 * Tests the column-choice dialog by running it modally: a zero-delay timer fires inside exec()'s
 * event loop, looks at the shown check boxes, then accepts or rejects the dialog. One test checks
 * the title, flags, modality, the eighteen box texts and the defaults. A data-driven test sets the
 * settings' enter mode, entity type and date format and compares which boxes are visible. Another
 * checks what Ok and Cancel do to the stored settings, and the last saves a screenshot. Settings
 * are loaded once, and tests that change a setting set it back.
 */
#include <QtTest>

#include <QCheckBox>
#include <QDir>
#include <QTimer>

#include <functional>

#include "selecttablecolumnwidget.h"
#include "settings.h"
#include "testenv.h"

namespace {

// Runs the dialog; while it is open, `inside` looks at it and then the dialog is accepted or
// rejected.
int runDialog(SelectTableColumnWidget &dialog, const std::function<void()> &inside, bool accept)
{
    // Posted with zero delay, the timer fires only after exec() below has started its event loop,
    // so `inside` runs while the dialog is shown; accepting or rejecting then ends exec().
    QTimer::singleShot(0, &dialog, [&dialog, inside, accept]() {
        inside();
        if (accept)
            dialog.accept();
        else
            dialog.reject();
    });
    // Gives QDialog::Accepted or Rejected according to `accept`, which acceptAndReject compares.
    return dialog.exec();
}

// Numbers (1 to 18) of the boxes shown while the dialog is open.
QList<int> visibleBoxes(const SelectTableColumnWidget &dialog)
{
    QList<int> out;
    const QList<QCheckBox *> boxes = dialog.checkBoxes();
    for (int i = 0; i < boxes.size(); ++i) {
        // isVisible is true only while the dialog itself is shown, so this must be called from
        // inside runDialog.
        if (boxes.at(i)->isVisible())
            out << i + 1;
    }
    return out;
}

// Inclusive list: range(1, 6) gives 1, 2, 3, 4, 5, 6, and first > last gives an empty list.
QList<int> range(int first, int last)
{
    QList<int> out;
    for (int i = first; i <= last; ++i)
        out << i;
    return out;
}

} // namespace

class tst_SelectTableColumnWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Settings::instance()->load(); }

    void construction()
    {
        SelectTableColumnWidget dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Параметры"));
        // The title bar must have no context-help button.
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        QVERIFY(dialog.isModal());
        QStringList texts;
        for (QCheckBox *box : dialog.checkBoxes()) {
            texts << box->text();
            QVERIFY(box->isChecked()); // no stored settings: every box ticked
        }
        // The order matters: box i is number i+1 in visibleBoxes, and index 13 in acceptAndReject
        // is the fourteenth box, "Маркетинг".
        QCOMPARE(texts, (QStringList{"Вход", "Выход", "Среднее", "Вх. изм.", "Вых. изм", "Ср. изм.",
                                     "Выручка", "Сумма чеков", "Средний чек", "Покупатели", "SSF", "V/E",
                                     "B/E", "Маркетинг", "М/V", "M/B", "Эффек. Маркетинга", "Комментарий"}));
        // Defaults before any setter is called: organization level and daily format.
        QCOMPARE(dialog.entityType(), DataBaseConnector::Organization);
        QCOMPARE(dialog.dateFormat(), DataBaseConnector::Day);
    }

    void visibility_data()
    {
        // level and format are cast to DataBaseConnector::EntityType and DateFormat, mode goes to
        // setModeEnter, and visible holds 1-based box numbers.
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("visible");
        QTest::newRow("subobject by month") << 5 << 6 << 0 << range(1, 6) + QList<int>{18};
        QTest::newRow("subobject by day") << 5 << 3 << 0 << range(1, 6) + QList<int>{18};
        QTest::newRow("subobject by hour") << 5 << 2 << 0 << range(1, 6);
        QTest::newRow("sensor by day") << 6 << 3 << 0 << range(1, 6);
        QTest::newRow("sensor by hour") << 6 << 2 << 0 << range(1, 6);
        QTest::newRow("object by hour") << 4 << 2 << 0 << range(1, 6) + QList<int>{11};
        QTest::newRow("object by ten minutes") << 4 << 1 << 1 << range(1, 6) + QList<int>{11};
        // The two "city by day" rows differ only in mode: 1 shows boxes 1 to 6 and 18, while 0
        // shows 1 to 13 and 18, so the enter mode alone changes the result.
        QTest::newRow("city by day, monthly cash") << 3 << 3 << 1 << range(1, 6) + QList<int>{18};
        QTest::newRow("city by day, daily cash") << 3 << 3 << 0 << range(1, 13) + QList<int>{18};
        QTest::newRow("object by month") << 4 << 6 << 1 << range(1, 18);
        QTest::newRow("organization by year") << 0 << 7 << 0 << range(1, 18);
        QTest::newRow("object by week") << 4 << 5 << 0 << range(1, 18);
    }

    void visibility()
    {
        QFETCH(int, level);
        QFETCH(int, format);
        QFETCH(int, mode);
        QFETCH(QList<int>, visible);
        // Set before the dialog is built; it is put back to 1 at the end of the test.
        Settings::instance()->setModeEnter(mode);
        SelectTableColumnWidget dialog;
        // A different table before: each opening decides anew.
        dialog.setEntityType(DataBaseConnector::Device);
        // This first run is rejected, so nothing it shows is stored.
        runDialog(dialog, [] {}, false);
        dialog.setEntityType(DataBaseConnector::EntityType(level));
        dialog.setDateFormat(DataBaseConnector::DateFormat(format));
        QList<int> seen;
        // Visibility is read during the run, since every box reads as hidden once the dialog
        // closes.
        runDialog(dialog, [&] { seen = visibleBoxes(dialog); }, false);
        QCOMPARE(seen, visible);
        Settings::instance()->setModeEnter(1);
    }

    // Ok stores every box, hidden ones unchanged; Cancel restores the stored states.
    void acceptAndReject()
    {
        SelectTableColumnWidget dialog;
        dialog.setEntityType(DataBaseConnector::MainObject);
        dialog.setDateFormat(DataBaseConnector::Month);
        // Unticks the fourteenth box and presses Ok; the marketing setting must follow.
        QCOMPARE(runDialog(dialog, [&] { dialog.checkBoxes().at(13)->setChecked(false); }, true),
                 int(QDialog::Accepted));
        QVERIFY(!Settings::instance()->marketingColumnCheck());

        dialog.setDateFormat(DataBaseConnector::Hour);
        // By hour the marketing box is hidden; Ok must keep its stored false rather than reset it.
        runDialog(dialog, [&] { QVERIFY(!dialog.checkBoxes().at(13)->isVisible()); }, true);
        QVERIFY(!Settings::instance()->marketingColumnCheck());

        // Cancel after unticking the first box: its setting stays true and the box is ticked
        // again, while the hidden box keeps its earlier stored state.
        QCOMPARE(runDialog(dialog, [&] { dialog.checkBoxes().at(0)->setChecked(false); }, false),
                 int(QDialog::Rejected));
        QVERIFY(Settings::instance()->inputColumnCheck());
        QVERIFY(dialog.checkBoxes().at(0)->isChecked());
        QVERIFY(!dialog.checkBoxes().at(13)->isChecked());
        // Restores the default so that later runs again start with every box ticked.
        Settings::instance()->setMarketingColumnCheck(true);
    }

    void screenshot()
    {
        SelectTableColumnWidget dialog;
        dialog.setEntityType(DataBaseConnector::MainObject);
        dialog.setDateFormat(DataBaseConnector::Month);
        // The picture goes into a screenshots folder under the build directory; mkpath also
        // succeeds if the folder already exists.
        const QString dir = TestEnv::binaryDir() + QStringLiteral("/screenshots");
        QVERIFY(QDir().mkpath(dir));
        bool saved = false;
        // grab() renders the dialog while it is open; the result of save is checked after the run.
        runDialog(dialog, [&] { saved = dialog.grab().save(dir + QStringLiteral("/column_dialog.png")); }, false);
        QVERIFY(saved);
    }
};

QTEST_MAIN(tst_SelectTableColumnWidget)
#include "tst_selecttablecolumnwidget.moc"

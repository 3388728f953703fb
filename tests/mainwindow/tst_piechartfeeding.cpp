/*
 * Drives the main window's pie chart tab through its request slots and panel signals, then checks
 * which entity sectors PlotPieChart holds. Each test gets a fresh CountsFixture with counts on one
 * day for three objects, and a fresh MainWindow built after the settings are saved with FTP,
 * version checking and autorun switched off. Several tests queue a zero-delay single-shot timer
 * before a request, so the queued call runs while the first fill pass lets events run. They then
 * check which request's sectors remain. The tool box's type decides which entities count as
 * ticked, so C, ticked only on out, is the usual sign that the type was honoured.
 */
#include <QtTest>

#include <QSet>
#include <QTimer>

#include <memory>

#include "../dataservice/countsfixture.h"
#include "controlpanel.h"
#include "mainwindow.h"
#include "piemarker.h"
#include "plotpiechart.h"
#include "settings.h"
#include "testenv.h"
#include "tabwidget.h"
#include "toolbox.h"

namespace {

// The only day init() stores counts for; ranges on other days find no records and so draw nothing.
const QDate kDay(2015, 3, 10);

// Every entity gets the same colour; in and out are the two check values the tool box's type
// chooses between, with out left at 0 unless given.
EntityInfo entity(const QString &id, const QString &name, int in, int out = 0, const QString &address = QString())
{
    EntityInfo e;
    e.setId(id);
    e.setName(name);
    e.setColor(QStringLiteral("#336699"));
    e.setAddress(address);
    e.setInCheck(in);
    e.setOutCheck(out);
    return e;
}

// A whole hour on the day: at(kDay) is midnight and at(kDay, 23) the last hour, so the pair spans
// the stored day.
QDateTime at(const QDate &day, int hour = 0)
{
    return QDateTime(day, QTime(hour, 0));
}


// Shows the tab and saves the window as a picture under the build folder.
void grabTab(MainWindow *window, QWidget *page, const char *name)
{
    window->show();
    window->tabWidget()->setCurrentWidget(page);
    // Lets the shown window lay out and paint before it is grabbed, otherwise the picture can be
    // blank.
    QTest::qWait(100);
    const QString dir = TestEnv::binaryDir() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    QVERIFY(window->grab().save(dir + QStringLiteral("/feeding_%1.png").arg(QLatin1String(name))));
}

} // namespace

// The pie chart tab's requests: sectors per entity from the pie's own data manager.
class tst_PieChartFeeding : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs slots in declaration order, so this fill and screenshot comes first, after
    // initTestCase.
    void grabAfterFill();
    void initTestCase();
    void init();
    void cleanup();

    void showRequestDrawsTickedEntities();
    void periodsWithoutPieDrawNothing_data();
    void periodsWithoutPieDrawNothing();
    void checkBoxesAddAndRemove();
    void newerRequestInsideAPassLeavesOnlyItsOwn();
    void checkBoxAdditionInsideAPassKeepsBoth();
    void exitStopsTheFill();
    void counterButtonRedrawsAtOnce();
    void titles();
    void blinkEndsOpaque();

private:
    QList<EntityInfo> objects() const
    {
        // A and B are ticked on in, C only on out; with the in type only A and B may get sectors.
        return {entity(m_counts->objectA, "A", 1), entity(m_counts->objectB, "B", 1),
                entity(m_counts->objectC, "C", 0, 1)};
    }

    // Made in init and dropped in cleanup, so each test starts from the same stored counts and a
    // new window.
    std::unique_ptr<CountsFixture> m_counts;
    std::unique_ptr<MainWindow> m_window;
};

void tst_PieChartFeeding::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("VISTRELLA Statistics"));
    QCoreApplication::setOrganizationName(QStringLiteral("VISTRELLA"));
    Settings::instance()->load();
    // Set before any MainWindow is made, since init builds one per test.
    MainWindow::setTrayMode(MainWindow::TrayMode::Unavailable);
}

void tst_PieChartFeeding::init()
{
    m_counts = std::make_unique<CountsFixture>();
    QVERIFY(m_counts->isValid());
    QVERIFY(m_counts->addDay(m_counts->a1, kDay, 30, 5));
    QVERIFY(m_counts->addDay(m_counts->b1, kDay, 10, 5));
    QVERIFY(m_counts->addDay(m_counts->c1, kDay, 20, 5));
    Settings *s = Settings::instance();
    s->setFtpUse(false);
    s->setCheckVersion(false);
    s->setAutorun(false);
    s->save();
    // Built only after the settings are saved, so the window starts with them.
    m_window = std::make_unique<MainWindow>();
}

void tst_PieChartFeeding::cleanup()
{
    // The window goes first, the reverse of creation, so it never outlives the data it was built
    // over.
    m_window.reset();
    m_counts.reset();
}

void tst_PieChartFeeding::showRequestDrawsTickedEntities()
{
    PlotPieChart *pie = m_window->plotPieChart();
    // The tool box's type is "in": C, ticked only on "out", has no sector.
    QCOMPARE(m_window->pieChartPanel()->toolBox()->checkBoxType(), 1);
    m_window->slotPieChartRange(DataBaseConnector::MainObject, objects(), DataBaseConnector::Day,
                                at(kDay), at(kDay, 23));
    QVERIFY(pie->containsPie(m_counts->objectA));
    QVERIFY(pie->containsPie(m_counts->objectB));
    QVERIFY(!pie->containsPie(m_counts->objectC));
    // The progress bar at this index is the one the pie fill uses; after a finished fill it is
    // hidden and back at 0.
    QVERIFY(m_window->progressBars().at(5)->isHidden());
    QCOMPARE(m_window->progressBars().at(5)->value(), 0);

    // A second request replaces the sectors.
    m_window->slotPieChartRange(DataBaseConnector::MainObject, objects().mid(1), DataBaseConnector::Day,
                                at(kDay), at(kDay, 23));
    QVERIFY(!pie->containsPie(m_counts->objectA));
    QVERIFY(pie->containsPie(m_counts->objectB));

    // A range without records: average 0, and no sector while the total is 0.
    m_window->slotPieChartRange(DataBaseConnector::MainObject, objects(), DataBaseConnector::Day,
                                at(kDay.addDays(5)), at(kDay.addDays(6)));
    QVERIFY(!pie->containsPie(m_counts->objectA));
    QVERIFY(!pie->containsPie(m_counts->objectB));
}

void tst_PieChartFeeding::periodsWithoutPieDrawNothing_data()
{
    QTest::addColumn<int>("format");
    // Each int is cast to DateFormat in the test; none of these formats may draw a pie, while Day
    // does.
    for (int format : {1, 2, 4, 5})
        QTest::newRow(qPrintable(QString::number(format))) << format;
}

void tst_PieChartFeeding::periodsWithoutPieDrawNothing()
{
    QFETCH(int, format);
    PlotPieChart *pie = m_window->plotPieChart();
    m_window->slotPieChartRange(DataBaseConnector::MainObject, objects(), DataBaseConnector::Day,
                                at(kDay), at(kDay));
    QVERIFY(pie->containsPie(m_counts->objectA));
    QProgressBar *bar = m_window->progressBars().at(5);
    // Puts a recognisable state on the bar, so the checks below can tell that the request left it
    // alone.
    bar->setRange(0, 9);
    bar->setValue(4);
    m_window->slotPieChartRange(DataBaseConnector::MainObject, objects(),
                                DataBaseConnector::DateFormat(format), at(kDay), at(kDay, 23));
    // The earlier sector is gone even though nothing new is drawn, so the request still clears the
    // chart.
    QVERIFY(!pie->containsPie(m_counts->objectA));
    QCOMPARE(bar->maximum(), 9);
    QCOMPARE(bar->value(), 4);
}

void tst_PieChartFeeding::checkBoxesAddAndRemove()
{
    PlotPieChart *pie = m_window->plotPieChart();
    const QList<EntityInfo> list = objects();
    m_window->slotPieChartRange(DataBaseConnector::MainObject, {list[0]}, DataBaseConnector::Month,
                                at(kDay), at(kDay));
    QVERIFY(pie->containsPie(m_counts->objectA));
    // The check box signal with true adds B to the chart without a full request; with false below
    // it removes A only.
    emit m_window->pieChartPanel()->clickedCheckBox(DataBaseConnector::MainObject, {list[1]},
                                                    DataBaseConnector::Month, at(kDay), at(kDay), true);
    QVERIFY(pie->containsPie(m_counts->objectB));
    emit m_window->pieChartPanel()->clickedCheckBox(DataBaseConnector::MainObject, {list[0]},
                                                    DataBaseConnector::Month, at(kDay), at(kDay), false);
    QVERIFY(!pie->containsPie(m_counts->objectA));
    QVERIFY(pie->containsPie(m_counts->objectB));
}

void tst_PieChartFeeding::newerRequestInsideAPassLeavesOnlyItsOwn()
{
    PlotPieChart *pie = m_window->plotPieChart();
    const QList<EntityInfo> list = objects();
    // The newer request starts while the first pass lets events run.
    QTimer::singleShot(0, m_window.get(), [&] {
        m_window->slotPieChartRange(DataBaseConnector::MainObject, {list[1]}, DataBaseConnector::Day,
                                    at(kDay), at(kDay));
    });
    m_window->slotPieChartRange(DataBaseConnector::MainObject, {list[0]}, DataBaseConnector::Day,
                                at(kDay), at(kDay));
    // Only the newer request's sector survives; the interrupted pass must not add A afterwards.
    QVERIFY(pie->containsPie(m_counts->objectB));
    QVERIFY(!pie->containsPie(m_counts->objectA));
}

void tst_PieChartFeeding::checkBoxAdditionInsideAPassKeepsBoth()
{
    PlotPieChart *pie = m_window->plotPieChart();
    const QList<EntityInfo> list = objects();
    QTimer::singleShot(0, m_window.get(), [&] {
        // Unlike a range request, a show call with true adds to the running fill, so A and B both
        // end up drawn.
        m_window->slotShowHidePieChart(DataBaseConnector::MainObject, {list[1]}, DataBaseConnector::Day,
                                       at(kDay), at(kDay), true);
    });
    m_window->slotPieChartRange(DataBaseConnector::MainObject, {list[0]}, DataBaseConnector::Day,
                                at(kDay), at(kDay));
    QVERIFY(pie->containsPie(m_counts->objectA));
    QVERIFY(pie->containsPie(m_counts->objectB));
}

void tst_PieChartFeeding::exitStopsTheFill()
{
    PlotPieChart *pie = m_window->plotPieChart();
    // Exit is called from within the fill's event processing; the pass must see the raised stop
    // flags and draw nothing.
    QTimer::singleShot(0, m_window.get(), [&] { m_window->exit(); });
    m_window->slotPieChartRange(DataBaseConnector::MainObject, objects(), DataBaseConnector::Day,
                                at(kDay), at(kDay));
    QVERIFY(m_window->stopFlagsRaised());
    QVERIFY(!pie->containsPie(m_counts->objectA));
}

void tst_PieChartFeeding::counterButtonRedrawsAtOnce()
{
    // The pie panel's "Выход" button re-runs the panel's request with the type "out".
    ControlPanel *panel = m_window->pieChartPanel();
    // The spy counts the panel's request signal, which the window answers by redrawing.
    QSignalSpy requests(panel, &ControlPanel::showButtonClicked);
    emit panel->statisticSButtonClick(ObjectTable::OutCheckBox);
    QCOMPARE(requests.count(), 1);
}

void tst_PieChartFeeding::titles()
{
    // Without an address the bracket shows the second argument plus one (1 gives [2]), not the id
    // 7; with an address, "004" is shown as given.
    QCOMPARE(MainWindow::entityTitle(entity("7", "Town", 1), 1), QStringLiteral("[2] Town"));
    QCOMPARE(MainWindow::entityTitle(entity("8", "Door sensor", 1, 0, "004"), 0),
             QStringLiteral("[004] Door sensor"));
}

void tst_PieChartFeeding::blinkEndsOpaque()
{
    EntityInfo a = entity(m_counts->objectA, "A", 1);
    m_window->slotPieChartRange(DataBaseConnector::MainObject, {a}, DataBaseConnector::Day, at(kDay), at(kDay));
    PieMarker *sector = m_window->plotPieChart()->pie(m_counts->objectA);
    QVERIFY(sector);
    QSet<int> alphas;
    QTimer probe;
    // Samples the sector's alpha every 20 ms while the blink runs.
    connect(&probe, &QTimer::timeout, [&] { alphas << sector->color().alpha(); });
    probe.start(20);
    // The emit returns only after the blink has finished, so the probe's samples are taken inside
    // it.
    emit m_window->pieChartPanel()->toolBox()->blinkEntity(a);
    probe.stop();
    // The blink must pass through alphas 64 and 192, never go fully transparent, and end at 255.
    QVERIFY(alphas.contains(64) && alphas.contains(192));
    QVERIFY(!alphas.contains(0));
    QCOMPARE(sector->color().alpha(), 255);
}

void tst_PieChartFeeding::grabAfterFill()
{
    // Fills with all three objects, so the screenshot shows the A and B sectors drawn with the in
    // type.
    m_window->slotPieChartRange(DataBaseConnector::MainObject, objects(), DataBaseConnector::Day, at(kDay), at(kDay));
    grabTab(m_window.get(), m_window->pieChartPage(), "pie");
}

QTEST_MAIN(tst_PieChartFeeding)
#include "tst_piechartfeeding.moc"

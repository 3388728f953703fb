#include <QtTest>

#include <QPushButton>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QWheelEvent>
#include <QDateTimeEdit>

#include <memory>

#include <qwt_plot_marker.h>

#include "../dataservice/countsfixture.h"
#include "plotpanner.h"
#include "controlpanel.h"
#include "graph.h"
#include "settingswidget.h"
#include "histogram.h"
#include "mainwindow.h"
#include "plotvisitors.h"
#include "settings.h"
#include "testenv.h"
#include "tabwidget.h"
#include "toolbox.h"

namespace {

const QDate kStart(2015, 3, 2);

EntityInfo entity(const QString &id, const QString &name, int in, int out = 0, int average = 0)
{
    EntityInfo e;
    e.setId(id);
    e.setName(name);
    e.setColor(QStringLiteral("#336699"));
    e.setInCheck(in);
    e.setOutCheck(out);
    e.setAverageCheck(average);
    return e;
}

QDateTime at(const QDate &day, int hour = 0)
{
    return QDateTime(day, QTime(hour, 0));
}

// "name/line" of every curve, in plot order.
QStringList curveKeys(const PlotVisitors *plot)
{
    QStringList keys;
    for (const Graph *g : plot->graphs())
        keys << QStringLiteral("%1/%2").arg(g->name()).arg(int(g->style()));
    return keys;
}


// Shows the tab and saves the window as a picture under the build folder.
void grabTab(MainWindow *window, QWidget *page, const char *name)
{
    window->show();
    window->tabWidget()->setCurrentWidget(page);
    QTest::qWait(100);
    const QString dir = TestEnv::binaryDir() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    QVERIFY(window->grab().save(dir + QStringLiteral("/feeding_%1.png").arg(QLatin1String(name))));
}

// Notes how many curves the plot holds whenever its canvas is painted.
class PaintProbe : public QObject
{
public:
    explicit PaintProbe(PlotVisitors *plot) : m_plot(plot) { plot->canvas()->installEventFilter(this); }
    QList<int> curvesAtPaint;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_plot->canvas() && event->type() == QEvent::Paint)
            curvesAtPaint << m_plot->graphs().size();
        return false;
    }

private:
    PlotVisitors *m_plot;
};

} // namespace

// The line graph and histogram tabs' requests.
class tst_LineGraphFeeding : public QObject
{
    Q_OBJECT
private slots:
    void grabAfterFill();
    void initTestCase();
    void init();
    void cleanup();

    void showRequestDrawsEveryTickedSeries();
    void checkBoxesAddAndRemoveOneLine();
    void typeSwitchKeepsDotsOnEveryStretch();
    void newerRequestInsideAPassLeavesOnlyItsOwn();
    void checkBoxAdditionInsideAPassKeepsBoth();
    void exitStopsTheFill();
    void histogramShowsTheChosenCounter();
    void blinks();
    void blockMarkersHiddenWithoutSeries();
    void deviceNoticeSetsEveryCounter();
    void dayLabelOfADayWithoutMidnight_data();
    void dayLabelOfADayWithoutMidnight();
    void enteredStartDayWithoutMidnight_data();
    void enteredStartDayWithoutMidnight();
    void firstQueryRange_data();
    void firstQueryRange();
    void histogramRequestedBehindAnotherTab_data();
    void histogramRequestedBehindAnotherTab();
    void blinkKeepsTheLineOfBars();
    void fillPaintsThePlotOnceAtTheEnd_data();
    void fillPaintsThePlotOnceAtTheEnd();

private:
    std::unique_ptr<CountsFixture> m_counts;
    std::unique_ptr<MainWindow> m_window;
};

void tst_LineGraphFeeding::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("VISTRELLA Statistics"));
    QCoreApplication::setOrganizationName(QStringLiteral("VISTRELLA"));
    Settings::instance()->load();
    MainWindow::setTrayMode(MainWindow::TrayMode::Unavailable);
}

void tst_LineGraphFeeding::init()
{
    m_counts = std::make_unique<CountsFixture>();
    QVERIFY(m_counts->isValid());
    // Two stretches of three days each for A and B, a day without records between them.
    for (int d : {0, 1, 2, 4, 5, 6}) {
        QVERIFY(m_counts->addDay(m_counts->a1, kStart.addDays(d), 30 + d, 20));
        QVERIFY(m_counts->addDay(m_counts->b1, kStart.addDays(d), 10 + d, 5));
    }
    Settings *s = Settings::instance();
    s->setFtpUse(false);
    s->setCheckVersion(false);
    s->setAutorun(false);
    s->setShowBlock(false);
    s->setTypeOfGraph(Settings::LinearGraph);
    s->save();
    m_window = std::make_unique<MainWindow>();
}

void tst_LineGraphFeeding::cleanup()
{
    m_window.reset();
    m_counts.reset();
}

void tst_LineGraphFeeding::showRequestDrawsEveryTickedSeries()
{
    PlotVisitors *plot = m_window->plotGraph();
    const QList<EntityInfo> list = {entity(m_counts->objectA, "A", 1, 1, 1), entity(m_counts->objectB, "B", 1)};
    m_window->slotCustomRange(DataBaseConnector::MainObject, list, DataBaseConnector::Day, at(kStart),
                              at(kStart.addDays(6)));
    // Each series in two stretches.
    QCOMPARE(curveKeys(plot),
             (QStringList{"%1/1", "%1/1", "%1/2", "%1/2", "%1/3", "%1/3", "%2/1", "%2/1"}
                  .replaceInStrings("%1", m_counts->objectA)
                  .replaceInStrings("%2", m_counts->objectB)));
    QCOMPARE(plot->graphs().first()->title(), QStringLiteral("[1] A"));
    QCOMPARE(plot->graphs().last()->title(), QStringLiteral("[2] B"));
    QCOMPARE(plot->graphs().first()->xData(), (QVector<double>{0, 1, 2}));
    QCOMPARE(plot->graphs().first()->yData(), (QVector<double>{30, 31, 32}));
    QVERIFY(m_window->progressBars().at(0)->isHidden());

    // An empty list clears and sets the axis.
    m_window->slotCustomRange(DataBaseConnector::MainObject, {}, DataBaseConnector::Day, at(kStart),
                              at(kStart.addDays(2)));
    QVERIFY(plot->graphs().isEmpty());
    QCOMPARE(plot->xMax(), 2.1);
}

void tst_LineGraphFeeding::checkBoxesAddAndRemoveOneLine()
{
    PlotVisitors *plot = m_window->plotGraph();
    m_window->slotCustomRange(DataBaseConnector::MainObject, {entity(m_counts->objectB, "B", 1)},
                              DataBaseConnector::Day, at(kStart), at(kStart.addDays(6)));
    QCOMPARE(plot->graphs().size(), 2);
    // Ticking "out": only that box's state is set.
    emit m_window->graphPanel()->clickedCheckBox(DataBaseConnector::MainObject,
                                                 {entity(m_counts->objectB, "B", 0, 1)},
                                                 DataBaseConnector::Day, at(kStart), at(kStart.addDays(6)),
                                                 true);
    QCOMPARE(plot->graphs().size(), 4);
    QVERIFY(plot->graph(m_counts->objectB, Qt::DashLine));
    // Clearing it: only that box's state is zero.
    emit m_window->graphPanel()->clickedCheckBox(DataBaseConnector::MainObject,
                                                 {entity(m_counts->objectB, "B", 1, 0)},
                                                 DataBaseConnector::Day, at(kStart), at(kStart.addDays(6)),
                                                 false);
    QCOMPARE(plot->graphs().size(), 2);
    QVERIFY(!plot->graph(m_counts->objectB, Qt::DashLine));
    QVERIFY(plot->graph(m_counts->objectB, Qt::SolidLine));
}

void tst_LineGraphFeeding::typeSwitchKeepsDotsOnEveryStretch()
{
    PlotVisitors *plot = m_window->plotGraph();
    m_window->slotCustomRange(DataBaseConnector::MainObject, {entity(m_counts->objectA, "A", 1, 1)},
                              DataBaseConnector::Day, at(kStart), at(kStart.addDays(6)));
    const QStringList keys = curveKeys(plot);
    QCOMPARE(keys.size(), 4);
    ControlPanel *panel = m_window->graphPanel();
    // The panel's graph-type button: straight -> smoothed -> straight -> smoothed.
    for (int round = 0; round < 3; ++round) {
        const Settings::GraphType type = round % 2 == 0 ? Settings::InterpolatedGraph : Settings::LinearGraph;
        emit panel->chageTypeGraph(type);
        QCOMPARE(Settings::instance()->typeOfGraph(), type);
        QCOMPARE(curveKeys(plot), keys);
        for (const Graph *g : plot->graphs())
            QCOMPARE(g->color().name(), QStringLiteral("#336699"));
        if (type == Settings::InterpolatedGraph) {
            // Four stretches of three values: a dot on every value of every stretch, one dot
            // curve per stretch.
            QCOMPARE(plot->pointCurves().size(), 4);
            for (const Graph *dots : plot->pointCurves())
                QCOMPARE(int(dots->dataSize()), 3);
        }
    }
    emit panel->chageTypeGraph(Settings::LinearGraph);
    QCOMPARE(Settings::instance()->typeOfGraph(), Settings::LinearGraph);
}

void tst_LineGraphFeeding::newerRequestInsideAPassLeavesOnlyItsOwn()
{
    PlotVisitors *plot = m_window->plotGraph();
    QTimer::singleShot(0, m_window.get(), [&] {
        m_window->slotCustomRange(DataBaseConnector::MainObject, {entity(m_counts->objectB, "B", 1)},
                                  DataBaseConnector::Day, at(kStart), at(kStart.addDays(6)));
    });
    m_window->slotCustomRange(DataBaseConnector::MainObject, {entity(m_counts->objectA, "A", 1)},
                              DataBaseConnector::Day, at(kStart), at(kStart.addDays(6)));
    QVERIFY(plot->graph(m_counts->objectB, Qt::SolidLine));
    QVERIFY(!plot->graph(m_counts->objectA, Qt::SolidLine));
}

void tst_LineGraphFeeding::checkBoxAdditionInsideAPassKeepsBoth()
{
    PlotVisitors *plot = m_window->plotGraph();
    QTimer::singleShot(0, m_window.get(), [&] {
        m_window->slotShowHideGraph(DataBaseConnector::MainObject, {entity(m_counts->objectB, "B", 1)},
                                    DataBaseConnector::Day, at(kStart), at(kStart.addDays(6)), true);
    });
    m_window->slotCustomRange(DataBaseConnector::MainObject, {entity(m_counts->objectA, "A", 1)},
                              DataBaseConnector::Day, at(kStart), at(kStart.addDays(6)));
    QVERIFY(plot->graph(m_counts->objectA, Qt::SolidLine));
    QVERIFY(plot->graph(m_counts->objectB, Qt::SolidLine));
}

void tst_LineGraphFeeding::exitStopsTheFill()
{
    QTimer::singleShot(0, m_window.get(), [&] { m_window->exit(); });
    m_window->slotCustomRange(DataBaseConnector::MainObject, {entity(m_counts->objectA, "A", 1)},
                              DataBaseConnector::Day, at(kStart), at(kStart.addDays(6)));
    QVERIFY(m_window->stopFlagsRaised());
    QVERIFY(m_window->plotGraph()->graphs().isEmpty());
}

void tst_LineGraphFeeding::histogramShowsTheChosenCounter()
{
    PlotVisitors *plot = m_window->plotHistogram();
    ControlPanel *panel = m_window->histogramPanel();
    const QList<EntityInfo> list = {entity(m_counts->objectA, "A", 1, 1), entity(m_counts->objectB, "B", 1)};
    m_window->slotHistogramRange(DataBaseConnector::MainObject, list, DataBaseConnector::Day, at(kStart),
                                 at(kStart.addDays(6)));
    QCOMPARE(plot->histograms().size(), 2);
    QVERIFY(plot->histogram(m_counts->objectA, Qt::SolidLine));

    // "Выход" on the panel: its tool box's type becomes "out" and the panel's request runs
    // again (the histogram is cleared and rebuilt).
    QSignalSpy requests(panel, &ControlPanel::showButtonClicked);
    QPushButton *outButton = nullptr;
    for (QPushButton *button : panel->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("Выход"))
            outButton = button;
    }
    QVERIFY(outButton);
    outButton->click();
    QCOMPARE(panel->toolBox()->checkBoxType(), 2);
    QCOMPARE(requests.count(), 1);
    // The same list now: only A has "out" ticked, so only its dashed bars.
    m_window->slotHistogramRange(DataBaseConnector::MainObject, list, DataBaseConnector::Day, at(kStart),
                                 at(kStart.addDays(6)));
    QCOMPARE(plot->histograms().size(), 1);
    QVERIFY(plot->histogram(m_counts->objectA, Qt::DashLine));
}

void tst_LineGraphFeeding::blinks()
{
    PlotVisitors *plot = m_window->plotGraph();
    EntityInfo a = entity(m_counts->objectA, "A", 1);
    m_window->slotCustomRange(DataBaseConnector::MainObject, {a}, DataBaseConnector::Day, at(kStart),
                              at(kStart.addDays(6)));
    m_window->tabWidget()->setCurrentWidget(m_window->graphPage());
    Graph *curve = plot->graphs().first();

    // The curves run through the alphas and end opaque.
    QSet<int> alphas;
    QTimer probe;
    connect(&probe, &QTimer::timeout, [&] { alphas << curve->color().alpha(); });
    probe.start(20);
    emit m_window->graphPanel()->toolBox()->blinkEntity(a);
    probe.stop();
    QVERIFY(alphas.contains(0) && alphas.contains(128));
    QCOMPARE(curve->color().alpha(), 255);

    // A request during the blink replaces the curves: the new ones are never touched.
    QList<int> newAlphas;
    QTimer::singleShot(200, m_window.get(), [&] {
        m_window->slotCustomRange(DataBaseConnector::MainObject, {a}, DataBaseConnector::Day, at(kStart),
                                  at(kStart.addDays(6)));
    });
    QTimer newProbe;
    connect(&newProbe, &QTimer::timeout, [&] {
        if (!plot->graphs().isEmpty() && plot->graphs().first() != curve)
            newAlphas << plot->graphs().first()->color().alpha();
    });
    newProbe.start(20);
    m_window->flickerGraph(a);
    newProbe.stop();
    QVERIFY(!newAlphas.isEmpty());
    for (int alpha : newAlphas)
        QCOMPARE(alpha, 255);

    // Not on the graph tab: nothing happens.
    curve = plot->graphs().first();
    curve->setColor(QColor(1, 2, 3, 100));
    m_window->tabWidget()->setCurrentWidget(m_window->tablePage());
    m_window->flickerGraph(a);
    QCOMPARE(curve->color().alpha(), 100);

    // The histogram's bars end at their own transparency.
    m_window->slotHistogramRange(DataBaseConnector::MainObject, {a}, DataBaseConnector::Day, at(kStart),
                                 at(kStart.addDays(6)));
    m_window->tabWidget()->setCurrentWidget(m_window->histogramPage());
    emit m_window->histogramPanel()->toolBox()->blinkEntity(a);
    QCOMPARE(m_window->plotHistogram()->histograms().first()->color().alpha(), 180);
}

void tst_LineGraphFeeding::grabAfterFill()
{
    m_window->slotCustomRange(DataBaseConnector::MainObject, {entity(m_counts->objectA, "A", 1, 1), entity(m_counts->objectB, "B", 1)},
                              DataBaseConnector::Day, at(kStart), at(kStart.addDays(6)));
    m_window->slotHistogramRange(DataBaseConnector::MainObject, {entity(m_counts->objectA, "A", 1), entity(m_counts->objectB, "B", 1)},
                                 DataBaseConnector::Day, at(kStart), at(kStart.addDays(6)));
    grabTab(m_window.get(), m_window->graphPage(), "graph");
    grabTab(m_window.get(), m_window->histogramPage(), "histogram");
}


void tst_LineGraphFeeding::fillPaintsThePlotOnceAtTheEnd_data()
{
    QTest::addColumn<int>("graphType");
    QTest::addColumn<bool>("blocks");
    QTest::newRow("linear") << int(Settings::LinearGraph) << false;
    QTest::newRow("smoothed") << int(Settings::InterpolatedGraph) << false;
    QTest::newRow("smoothed, block markers") << int(Settings::InterpolatedGraph) << true;
}

// A fill used to replot after every curve, so whatever painted the window while it ran (the
// progress bar's repaints, any event) painted all curves added so far once more: the fill grew
// with the square of its curves. The plot is now painted with the cleared axes at the start and
// with all curves at the end, never in between, however often the window paints meanwhile.
void tst_LineGraphFeeding::fillPaintsThePlotOnceAtTheEnd()
{
    QFETCH(int, graphType);
    QFETCH(bool, blocks);
    Settings::instance()->setTypeOfGraph(Settings::GraphType(graphType));
    Settings::instance()->setShowBlock(blocks);
    m_window->show();
    m_window->tabWidget()->setCurrentWidget(m_window->graphPage());
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    PlotVisitors *plot = m_window->plotGraph();
    // Here the window gets its events at every progress step of the queries.
    connect(m_window->graphDataManager()->dataBaseConnector(), &DataBaseConnector::currentDataProgress,
            this, [] { QCoreApplication::processEvents(); });
    PaintProbe probe(plot);
    m_window->slotCustomRange(DataBaseConnector::MainObject,
                              {entity(m_counts->objectA, "A", 1, 1, 1), entity(m_counts->objectB, "B", 1, 1, 1)},
                              DataBaseConnector::Day, at(kStart), at(kStart.addDays(6)));
    disconnect(m_window->graphDataManager()->dataBaseConnector(), nullptr, this, nullptr);
    const int curves = plot->graphs().size();
    QCOMPARE(curves, 12);
    QVERIFY(!probe.curvesAtPaint.isEmpty());
    QCOMPARE(probe.curvesAtPaint.last(), curves);
    for (int seen : qAsConst(probe.curvesAtPaint))
        QVERIFY2(seen == 0 || seen == curves, qPrintable(QStringLiteral("painted with %1 of %2 curves").arg(seen).arg(curves)));
}

void tst_LineGraphFeeding::blockMarkersHiddenWithoutSeries()
{
    // Block events on the first day of A and B: a blocked and an unblocked mark each.
    const QByteArray log = "@10:00\n#11:00\n12:00 00030 00020\nEOF";
    QVERIFY(m_counts->db->importLogFile(m_counts->a1, kStart.toString(Qt::ISODate), log));
    QVERIFY(m_counts->db->importLogFile(m_counts->b1, kStart.toString(Qt::ISODate), log));
    Settings::instance()->setShowBlock(true);
    PlotVisitors *plot = m_window->plotGraph();
    // A with "in" ticked keeps its markers; B without a series gets them hidden at once.
    m_window->slotCustomRange(DataBaseConnector::MainObject,
                              {entity(m_counts->objectA, "A", 1), entity(m_counts->objectB, "B", 0)},
                              DataBaseConnector::Day, at(kStart), at(kStart.addDays(6)));
    QStringList shown, hidden;
    for (const QwtPlotMarker *marker : plot->blockMarkers())
        (marker->isVisible() ? shown : hidden) << marker->title().text();
    QVERIFY(!shown.isEmpty());
    QVERIFY(!hidden.isEmpty());
    QCOMPARE(QSet<QString>(shown.begin(), shown.end()), QSet<QString>{m_counts->objectA});
    QCOMPARE(QSet<QString>(hidden.begin(), hidden.end()), QSet<QString>{m_counts->objectB});
    QVERIFY(!plot->graph(m_counts->objectB, Qt::SolidLine));

    // Clearing A's last series hides its markers too.
    emit m_window->graphPanel()->clickedCheckBox(DataBaseConnector::MainObject,
                                                 {entity(m_counts->objectA, "A", 0)}, DataBaseConnector::Day,
                                                 at(kStart), at(kStart.addDays(6)), false);
    QVERIFY(plot->graphs().isEmpty());
    QVERIFY(!plot->blockMarkers().isEmpty());
    for (const QwtPlotMarker *marker : plot->blockMarkers())
        QVERIFY2(!marker->isVisible(), qPrintable(marker->title().text()));
    Settings::instance()->setShowBlock(false);
}

void tst_LineGraphFeeding::deviceNoticeSetsEveryCounter()
{
    const QString connection = QStringLiteral("notice_check");
    auto flags = [&] {
        QList<int> values;
        QSqlDatabase db = QSqlDatabase::database(connection);
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT monitoring FROM %1 ORDER BY id_device").arg(m_counts->db->deviceTableName())))
            while (q.next())
                values << q.value(0).toInt();
        return values;
    };
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(m_counts->db->databaseName());
        QVERIFY(db.open());
    }
    // One counter switched on alone, then the settings page switches all off and on again.
    QVERIFY(m_counts->db->setDeviceMonitoring(false, QString()));
    QVERIFY(m_counts->db->setDeviceMonitoring(true, m_counts->b1));
    QCOMPARE(flags(), (QList<int>{0, 0, 1, 0}));
    emit m_window->settingsWidget()->noticeDeviceChanged(false);
    QCOMPARE(flags(), (QList<int>{0, 0, 0, 0}));
    emit m_window->settingsWidget()->noticeDeviceChanged(true);
    QCOMPARE(flags(), (QList<int>{1, 1, 1, 1}));
    m_window->setDeviceNotice(false);
    QCOMPARE(flags(), (QList<int>{0, 0, 0, 0}));
    QSqlDatabase::removeDatabase(connection);
}

void tst_LineGraphFeeding::dayLabelOfADayWithoutMidnight_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addRow("UTC") << QByteArray("UTC");
    QTest::addRow("midnight skipped") << TestEnv::zoneWithoutMidnight();
}

namespace {

// Sum of the values of every curve on the plot, and their number.
double curveSum(const PlotVisitors *plot, int *count = nullptr)
{
    double sum = 0;
    int n = 0;
    for (const Graph *g : plot->graphs()) {
        for (double v : g->yData())
            sum += v;
        n += g->yData().size();
    }
    if (count)
        *count = n;
    return sum;
}

// Zooms are requests of the graph panel; the curves are those of A over the requested range.
QList<QVariant> zoomAndFill(MainWindow *window, const EntityInfo &entity, double label)
{
    PlotVisitors *plot = window->plotGraph();
    QSignalSpy requests(window->graphPanel(), &ControlPanel::showButtonClicked);
    plot->slotIntervalChanged(QwtPlot::xBottom, label);
    if (requests.count() != 1)
        return {};
    const QList<QVariant> r = requests.first();
    window->slotCustomRange(DataBaseConnector::MainObject, {entity}, r.at(2).value<DataBaseConnector::DateFormat>(),
                            r.at(3).toDateTime(), r.at(4).toDateTime());
    return r;
}

QDateTime wall(const QDate &day, int hour, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute), Qt::UTC);
}

} // namespace

// A click on the label of 1 October 2017 (no 00:00 where the clocks jump at midnight) zooms to
// every hour of that day from its 00:00 on the wall clock, so that the hours add up to the
// day's point; its first hour and the last hour of the day before zoom to their own ten
// minutes only.
void tst_LineGraphFeeding::dayLabelOfADayWithoutMidnight()
{
    QFETCH(QByteArray, zone);
    TestEnv::ZoneGuard guard(zone);
    const QDate first(2017, 9, 29);
    const QDate day(2017, 10, 1);
    // Ten visitors in each hour of 1 October; five in the last hour of 30 September.
    QByteArray log;
    for (int hour = 0; hour < 24; ++hour)
        log += QByteArray::number(hour).rightJustified(2, '0') + ":30 00010 00000\n";
    QVERIFY(m_counts->db->importLogFile(m_counts->a1, day.toString(Qt::ISODate), log + "EOF"));
    QVERIFY(m_counts->db->importLogFile(m_counts->a1, day.addDays(-1).toString(Qt::ISODate), QByteArray("23:30 00005 00000\nEOF")));
    PlotVisitors *plot = m_window->plotGraph();
    const EntityInfo a = entity(m_counts->objectA, "A", 1);
    m_window->slotCustomRange(DataBaseConnector::MainObject, {a}, DataBaseConnector::Day, first.startOfDay(),
                              first.addDays(4).startOfDay());
    QCOMPARE(plot->graphs().size(), 1);
    QCOMPARE(plot->graphs().first()->yData(), (QVector<double>{5, 240}));

    // The day: its 24 hours, 00:00 to 23:00 on the wall clock.
    QList<QVariant> r = zoomAndFill(m_window.get(), a, 2.0);
    QCOMPARE(r.size(), 5);
    QCOMPARE(r.at(2).value<DataBaseConnector::DateFormat>(), DataBaseConnector::Hour);
    QCOMPARE(DataBaseConnector::wallClockReading(r.at(3).toDateTime()), wall(day, 0));
    QCOMPARE(DataBaseConnector::wallClockReading(r.at(4).toDateTime()), wall(day, 23));
    ControlPanel *panel = m_window->graphPanel();
    QCOMPARE(DataBaseConnector::wallClockReading(panel->dateFrom()), wall(day, 0));
    QCOMPARE(DataBaseConnector::wallClockReading(panel->dateTo()), wall(day, 23));
    int count = 0;
    QCOMPARE(curveSum(plot, &count), 240.0);
    QCOMPARE(count, 24);
    QCOMPARE(plot->graphs().first()->xData().first(), 0.0);
    const QByteArray picture = "graph_hours_2017-10-01_" + QByteArray(zone).replace('/', '_');
    grabTab(m_window.get(), m_window->graphPage(), picture.constData());

    // Its first hour: 00:10 to 01:00.
    r = zoomAndFill(m_window.get(), a, 0.0);
    QCOMPARE(r.size(), 5);
    QCOMPARE(r.at(2).value<DataBaseConnector::DateFormat>(), DataBaseConnector::TenMinutes);
    QCOMPARE(DataBaseConnector::wallClockReading(r.at(3).toDateTime()), wall(day, 0, 10));
    QCOMPARE(DataBaseConnector::wallClockReading(r.at(4).toDateTime()), wall(day, 1));
    QCOMPARE(curveSum(plot, &count), 10.0);
    QCOMPARE(count, 1);

    // The last hour of the day before: 23:10 to 00:00, without the keys of 1 October.
    panel->slotDataQuery(DataBaseConnector::Hour, day.addDays(-1).startOfDay(), QDateTime(day.addDays(-1), QTime(23, 0)));
    r = zoomAndFill(m_window.get(), a, 23.0);
    QCOMPARE(r.size(), 5);
    QCOMPARE(DataBaseConnector::wallClockReading(r.at(3).toDateTime()), wall(day.addDays(-1), 23, 10));
    QCOMPARE(DataBaseConnector::wallClockReading(r.at(4).toDateTime()), wall(day, 0));
    QCOMPARE(curveSum(plot, &count), 5.0);
    QCOMPARE(count, 1);
}

void tst_LineGraphFeeding::enteredStartDayWithoutMidnight_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<bool>("wheel");
    for (const QByteArray &zone : {QByteArray("UTC"), TestEnv::zoneWithoutMidnight()}) {
        QTest::addRow("%s, keys", zone.constData()) << zone << false;
        QTest::addRow("%s, wheel", zone.constData()) << zone << true;
    }
}

// 1 October 2017 entered into the graph panel's start field by keys or the mouse wheel, where
// that day has no 00:00: Return asks for 1 to 3 October and the graph shows those three days.
void tst_LineGraphFeeding::enteredStartDayWithoutMidnight()
{
    QFETCH(QByteArray, zone);
    QFETCH(bool, wheel);
    TestEnv::ZoneGuard guard(zone);
    const QDate first(2017, 9, 29);
    const QDate day(2017, 10, 1);
    for (int i = 0; i < 5; ++i)
        QVERIFY(m_counts->addDay(m_counts->a1, first.addDays(i), 10 + i));
    m_window->show();
    m_window->tabWidget()->setCurrentWidget(m_window->graphPage());
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    ControlPanel *panel = m_window->graphPanel();
    auto *fromEdit = panel->findChild<QDateTimeEdit *>(QStringLiteral("dateFromEdit"));
    auto *toEdit = panel->findChild<QDateTimeEdit *>(QStringLiteral("dateToEdit"));
    QVERIFY(fromEdit && toEdit);
    panel->slotDataQuery(DataBaseConnector::Day, QDate(2017, 9, wheel ? 1 : 25).startOfDay(),
                         QDate(2017, 10, 3).startOfDay());
    fromEdit->setFocus();
    if (!wheel) {
        // The month stepped to October with the arrow key, then the day typed.
        fromEdit->setSelectedSection(QDateTimeEdit::MonthSection);
        QTest::keyClick(fromEdit, Qt::Key_Up);
        fromEdit->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(fromEdit, QStringLiteral("01"));
    } else {
        // One notch of the wheel over the month, from 1 September.
        fromEdit->setSelectedSection(QDateTimeEdit::MonthSection);
        const QPoint pos(fromEdit->width() / 2, fromEdit->height() / 2);
        QWheelEvent notch(pos, fromEdit->mapToGlobal(pos), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(fromEdit, &notch);
    }
    QCOMPARE(fromEdit->text(), fromEdit->locale().toString(day, QStringLiteral("dd MMMM yyyy")));

    QSignalSpy requests(panel, &ControlPanel::showButtonClicked);
    QTest::keyClick(fromEdit, Qt::Key_Return);
    QCOMPARE(requests.count(), 1);
    const QDateTime from = requests.first().at(3).toDateTime();
    const QDateTime to = requests.first().at(4).toDateTime();
    QCOMPARE(from.date(), day);
    QCOMPARE(to.date(), QDate(2017, 10, 3));
    QCOMPARE(fromEdit->date(), day);
    m_window->slotCustomRange(DataBaseConnector::MainObject, {entity(m_counts->objectA, "A", 1)},
                              requests.first().at(2).value<DataBaseConnector::DateFormat>(), from, to);
    QCOMPARE(m_window->plotGraph()->graphs().size(), 1);
    QCOMPARE(m_window->plotGraph()->graphs().first()->yData(), (QVector<double>{12, 13, 14}));
    QCOMPARE(m_window->plotGraph()->graphs().first()->xData(), (QVector<double>{0, 1, 2}));
}

void tst_LineGraphFeeding::firstQueryRange_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("period");
    QTest::addColumn<QTime>("fromTime");   // null: the day's first moment
    QTest::addColumn<QDateTime>("to");
    for (const QByteArray &zone : {QByteArray("UTC"), TestEnv::zoneWithoutMidnight()}) {
        // 14:37 on 1 October 2017, a day without 00:00 where the clocks jump at midnight.
        const QDate day(2017, 10, 1);
        QTest::addRow("%s, ten minutes", zone.constData())
            << zone << 1 << 1 << QTime(14, 0) << QDateTime(day, QTime(14, 59));
        QTest::addRow("%s, hours", zone.constData()) << zone << 2 << 2 << QTime() << QDateTime(day, QTime(23, 59));
    }
}

// The first query of the graph tab asks for the current hour or today; today starts at its
// first moment also where midnight does not exist.
void tst_LineGraphFeeding::firstQueryRange()
{
    QFETCH(QByteArray, zone);
    QFETCH(int, axis);
    QFETCH(int, period);
    QFETCH(QTime, fromTime);
    QFETCH(QDateTime, to);
    TestEnv::ZoneGuard guard(zone);
    const QDate day(2017, 10, 1);
    DataBaseConnector::DateFormat format = DataBaseConnector::NoFormat;
    QDateTime from;
    QDateTime end;
    MainWindow::firstGraphRange(axis, QDateTime(day, QTime(14, 37)), 7, format, from, end);
    QCOMPARE(int(format), period);
    QVERIFY(from.isValid());
    QCOMPARE(from, fromTime.isValid() ? QDateTime(day, fromTime) : day.startOfDay());
    QCOMPARE(from.date(), day);
    QCOMPARE(end, QDateTime(to.date(), to.time()));
}

void tst_LineGraphFeeding::histogramRequestedBehindAnotherTab_data()
{
    QTest::addColumn<int>("days");
    QTest::newRow("a week") << 7;
    QTest::newRow("two weeks") << 14;
}

// Bars requested while another tab is in front are fitted again when their tab is shown: the
// axis covers what the same request made on the shown tab covers, and no arrow of the first
// fit is left blinking.
void tst_LineGraphFeeding::histogramRequestedBehindAnotherTab()
{
    QFETCH(int, days);
    PlotVisitors *plot = m_window->plotHistogram();
    const QList<EntityInfo> list = {entity(m_counts->objectA, "A", 1), entity(m_counts->objectB, "B", 1)};
    m_window->resize(1100, 700);
    m_window->show();
    m_window->tabWidget()->setCurrentWidget(m_window->graphPage());
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    m_window->slotHistogramRange(DataBaseConnector::MainObject, list, DataBaseConnector::Day, at(kStart),
                                 at(kStart.addDays(days - 1)));
    grabTab(m_window.get(), m_window->histogramPage(),
            days == 7 ? "histogram_behind_tab_week" : "histogram_behind_tab_two_weeks");
    const double behind = plot->axisScaleDiv(QwtPlot::xBottom).upperBound();
    const bool pannedBehind = plot->panner()->isEnabled();
    const bool blinkingBehind = plot->arrowTimer()->isActive();

    m_window->slotHistogramRange(DataBaseConnector::MainObject, list, DataBaseConnector::Day, at(kStart),
                                 at(kStart.addDays(days - 1)));
    QCOMPARE(behind, plot->axisScaleDiv(QwtPlot::xBottom).upperBound());
    QCOMPARE(pannedBehind, plot->panner()->isEnabled());
    QCOMPARE(blinkingBehind, plot->arrowTimer()->isActive());
    // At this size every bar of the range fits.
    QCOMPARE(behind, plot->xMax());
}

// A blink changes the bars' colour only: out bars stay dashed, are found as out bars and say so.
void tst_LineGraphFeeding::blinkKeepsTheLineOfBars()
{
    PlotVisitors *plot = m_window->plotHistogram();
    ControlPanel *panel = m_window->histogramPanel();
    for (QPushButton *button : panel->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("Выход"))
            button->click();
    }
    QCOMPARE(panel->toolBox()->checkBoxType(), 2);
    EntityInfo a = entity(m_counts->objectA, "A", 0, 1);
    m_window->slotHistogramRange(DataBaseConnector::MainObject, {a}, DataBaseConnector::Day, at(kStart),
                                 at(kStart.addDays(6)));
    QVERIFY(plot->histogram(m_counts->objectA, Qt::DashLine));
    m_window->tabWidget()->setCurrentWidget(m_window->histogramPage());
    emit panel->toolBox()->blinkEntity(a);

    Histogram *bars = plot->histogram(m_counts->objectA, Qt::DashLine);
    QVERIFY(bars);
    QCOMPARE(bars->pen().style(), Qt::DashLine);
    QCOMPARE(bars->pen().width(), 3);
    QCOMPARE(bars->color().alpha(), 180);
    QString title;
    QVERIFY(plot->generateTitleMsgString(&title, nullptr, 0, bars));
    QCOMPARE(title, QStringLiteral("[1] A. Выход. 20"));
}

QTEST_MAIN(tst_LineGraphFeeding)
#include "tst_linegraphfeeding.moc"

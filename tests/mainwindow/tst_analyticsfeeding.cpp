#include <QtTest>

#include <QTableView>
#include <QTimer>

#include <memory>
#include <numeric>

#include "../dataservice/countsfixture.h"
#include "controlpanel.h"
#include "daymonthanalyticmodel.h"
#include "graph.h"
#include "mainwindow.h"
#include "objecttable.h"
#include "objecttablemodel.h"
#include "plotanalytics.h"
#include "settings.h"
#include "testenv.h"
#include "tabwidget.h"
#include "toolbox.h"
#include "userdialogs.h"

namespace {

QDateTime at(const QDate &day)
{
    return QDateTime(day, QTime(0, 0));
}

QStringList curveNames(const PlotAnalytics *plot)
{
    QStringList names;
    for (const Graph *g : plot->graphs())
        names << g->name();
    return names;
}

class ColourAnswer : public UserDialogs
{
public:
    QColor getColor(const QColor &, QWidget *, const QString &) override { return answer; }
    QColor answer;
};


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
    explicit PaintProbe(PlotAnalytics *plot) : m_plot(plot) { plot->canvas()->installEventFilter(this); }
    QList<int> curvesAtPaint;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_plot->canvas() && event->type() == QEvent::Paint)
            curvesAtPaint << m_plot->graphs().size();
        return false;
    }

private:
    PlotAnalytics *m_plot;
};

} // namespace

// The analytics tab: one curve per day, week or year of the range for the selected entity.
class tst_AnalyticsFeeding : public QObject
{
    Q_OBJECT
private slots:
    void grabAfterFill();
    void initTestCase();
    void init();
    void cleanup();

    void dayView();
    void weekViewCutsWeeksAtSundaysAndMonthEnds();
    void yearViewBuildsTheYearList();
    void hiddenRowsShownWithoutAQuery();
    void newerRequestInsideAPassLeavesOnlyItsOwn();
    void listButtonAndColour();
    void periodEnds_data();
    void periodEnds();
    void dayWithoutMidnight_data();
    void dayWithoutMidnight();
    void passPaintsThePlotOnceAtTheEnd();

private:
    void request(DataBaseConnector::DateFormat format, const QDate &from, const QDate &to)
    {
        emit m_window->analyticsPanel()->showButtonClicked(DataBaseConnector::Organization, {}, format,
                                                           at(from), at(to));
    }

    std::unique_ptr<CountsFixture> m_counts;
    std::unique_ptr<MainWindow> m_window;
    ColourAnswer m_dialogs;
};

void tst_AnalyticsFeeding::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("VISTRELLA Statistics"));
    QCoreApplication::setOrganizationName(QStringLiteral("VISTRELLA"));
    Settings::instance()->load();
    MainWindow::setTrayMode(MainWindow::TrayMode::Unavailable);
    UserDialogs::setInstance(&m_dialogs);
}

void tst_AnalyticsFeeding::init()
{
    m_counts = std::make_unique<CountsFixture>();
    QVERIFY(m_counts->isValid());
    // Tuesday 10 and Thursday 12 March 2015, and one day in 2016.
    QVERIFY(m_counts->addDay(m_counts->a1, QDate(2015, 3, 10), 30, 10));
    QVERIFY(m_counts->addDay(m_counts->a1, QDate(2015, 3, 12), 20, 10));
    QVERIFY(m_counts->addDay(m_counts->a1, QDate(2016, 2, 3), 7, 1));
    Settings *s = Settings::instance();
    s->setFtpUse(false);
    s->setCheckVersion(false);
    s->setAutorun(false);
    s->save();
    m_window = std::make_unique<MainWindow>();
    // The organization is the current row of the analytics tool box, with "in" ticked.
    ObjectTable *table = m_window->analyticsPanel()->toolBox()->currentTable();
    QVERIFY(table);
    QVERIFY(table->currentIndex().isValid());
    QVERIFY(table->model()->object(table->currentIndex().row()).inCheck());
}

void tst_AnalyticsFeeding::cleanup()
{
    m_window.reset();
    m_counts.reset();
}

void tst_AnalyticsFeeding::dayView()
{
    PlotAnalytics *plot = m_window->plotAnalytics();
    request(DataBaseConnector::Day, QDate(2015, 3, 10), QDate(2015, 3, 12));
    // One curve per day, named and coloured by its weekday row; Wednesday has no counts.
    const DayMonthAnalyticModel *model = m_window->dayMonthModelAnalytics();
    QCOMPARE(model->dateFormat(), 3);
    QCOMPARE(curveNames(plot), (QStringList{model->entityAt(1).name(), model->entityAt(2).name(),
                                            model->entityAt(3).name()}));
    const QList<Graph *> curves = plot->graphs();
    QCOMPARE(curves[0]->color().name(), QColor(model->entityAt(1).color()).name());
    QCOMPARE(curves[0]->width(), 1);
    double sum = 0;
    for (double v : curves[0]->yData())
        sum += v;
    QCOMPARE(sum, 30.0);
    QVERIFY(curves[1]->yData().isEmpty());
    QVERIFY(curves[0]->plot() == plot);
    QVERIFY(!curves[1]->plot());          // an empty curve is not attached
    QCOMPARE(m_window->dayMonthTableAnalytics()->size(), QSize(156, 170));
    QVERIFY(m_window->progressBars().at(3)->isHidden());
}

void tst_AnalyticsFeeding::weekViewCutsWeeksAtSundaysAndMonthEnds()
{
    PlotAnalytics *plot = m_window->plotAnalytics();
    request(DataBaseConnector::Week, QDate(2015, 3, 10), QDate(2015, 3, 20));
    // From Sunday 1 March: 1 (alone), 2-8, 9-15, 16-20.
    const QList<Graph *> curves = plot->graphs();
    QCOMPARE(curves.size(), 4);
    QCOMPARE(curves[0]->index(), 6);
    QCOMPARE(curves[1]->index(), 0);
    QCOMPARE(curves[2]->dateTime().date(), QDate(2015, 3, 9));
    QCOMPARE(curves[2]->yData(), (QVector<double>{0, 30, 0, 20}));
    QCOMPARE(curves[2]->width(), 2);
    QCOMPARE(curves[0]->name(), m_window->dayMonthModelAnalytics()->entityAt(2).name());
    QCOMPARE(m_window->dayMonthTableAnalytics()->size(), QSize(135, 275));
}

void tst_AnalyticsFeeding::yearViewBuildsTheYearList()
{
    PlotAnalytics *plot = m_window->plotAnalytics();
    request(DataBaseConnector::Year, QDate(2014, 6, 1), QDate(2016, 5, 1));
    const DayMonthAnalyticModel *model = m_window->dayMonthModelAnalytics();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->entityAt(0).name(), QStringLiteral("2014"));
    QCOMPARE(model->entityAt(2).name(), QStringLiteral("2016"));
    QCOMPARE(m_window->dayMonthTableAnalytics()->size(), QSize(135, 3 * 21 + 23));
    QCOMPARE(curveNames(plot), (QStringList{"2014", "2015", "2016"}));
    QCOMPARE(plot->graphs()[1]->yData().value(2), 50.0);   // March 2015

    // A second request keeps the years' check states and stored colours.
    const QString colour2015 = model->entityAt(1).color();
    QTableView *view = m_window->dayMonthTableAnalytics();
    QVERIFY(view->model()->setData(view->model()->index(1, 1), 0, Qt::EditRole));
    request(DataBaseConnector::Year, QDate(2015, 1, 1), QDate(2016, 1, 1));
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->entityAt(0).name(), QStringLiteral("2015"));
    QCOMPARE(model->entityAt(0).inCheck(), 0);
    QCOMPARE(model->entityAt(0).color(), colour2015);
}

void tst_AnalyticsFeeding::hiddenRowsShownWithoutAQuery()
{
    PlotAnalytics *plot = m_window->plotAnalytics();
    request(DataBaseConnector::Day, QDate(2015, 3, 10), QDate(2015, 3, 10));
    QTableView *view = m_window->dayMonthTableAnalytics();
    // Tuesday unticked: its curve stays made but hidden.
    QVERIFY(view->model()->setData(view->model()->index(1, 1), 0, Qt::EditRole));
    request(DataBaseConnector::Day, QDate(2015, 3, 10), QDate(2015, 3, 10));
    QCOMPARE(plot->graphs().size(), 1);
    QVERIFY(!plot->graphs().first()->plot());
    // Ticking the row attaches it.
    QVERIFY(view->model()->setData(view->model()->index(1, 1), 1, Qt::EditRole));
    m_window->showHideGraphAnalytics(1, 1, true);
    QCOMPARE(plot->graphs().size(), 1);
    QVERIFY(plot->graphs().first()->plot() == plot);
    m_window->showHideGraphAnalytics(1, 1, false);
    QVERIFY(!plot->graphs().first()->plot());
}

void tst_AnalyticsFeeding::newerRequestInsideAPassLeavesOnlyItsOwn()
{
    PlotAnalytics *plot = m_window->plotAnalytics();
    QTimer::singleShot(0, m_window.get(), [&] {
        request(DataBaseConnector::Day, QDate(2015, 3, 12), QDate(2015, 3, 12));
    });
    request(DataBaseConnector::Day, QDate(2015, 3, 9), QDate(2015, 3, 11));
    QCOMPARE(plot->graphs().size(), 1);
    QCOMPARE(plot->graphs().first()->dateTime().date(), QDate(2015, 3, 12));
}

void tst_AnalyticsFeeding::listButtonAndColour()
{
    QTableView *view = m_window->dayMonthTableAnalytics();
    ControlPanel *panel = m_window->analyticsPanel();
    QVERIFY(!view->isHidden());
    emit panel->displayOptionsButtonClick();
    QVERIFY(view->isHidden());
    emit panel->displayOptionsButtonClick();
    QVERIFY(!view->isHidden());

    // A double click on a weekday picks a new colour for it, its curves and the palette.
    request(DataBaseConnector::Day, QDate(2015, 3, 10), QDate(2015, 3, 10));
    m_dialogs.answer = QColor("#123456");
    emit view->doubleClicked(view->model()->index(1, 0));
    QCOMPARE(m_window->plotAnalytics()->graphs().first()->color().name(), QStringLiteral("#123456"));
    const QList<EntityInfo> days = m_window->mainDataManager()->dataBaseConnector()->displayOptions(
        DataBaseConnector::Day, QDateTime(), QDateTime());
    QCOMPARE(days.value(1).color(), QStringLiteral("#123456"));
    // Cancelled: nothing changes.
    m_dialogs.answer = QColor();
    emit view->doubleClicked(view->model()->index(1, 0));
    QCOMPARE(m_window->plotAnalytics()->graphs().first()->color().name(), QStringLiteral("#123456"));
}

void tst_AnalyticsFeeding::periodEnds_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<int>("format");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("rangeEnd");
    QTest::addColumn<QDateTime>("end");
    for (const QByteArray &zone : {QByteArray("UTC"), QByteArray("America/Asuncion")}) {
        // 4 October 2015: the clocks in Asuncion jump from 00:00 to 01:00.
        QTest::newRow((zone + " day with a jump").constData())
            << zone << 3 << QDate(2015, 10, 4) << QDate(2015, 10, 10) << QDateTime(QDate(2015, 10, 4), QTime(23, 0));
        QTest::newRow((zone + " week to Sunday").constData())
            << zone << 5 << QDate(2015, 10, 1) << QDate(2015, 10, 30) << QDateTime(QDate(2015, 10, 4), QTime(0, 0));
        QTest::newRow((zone + " week to month end").constData())
            << zone << 5 << QDate(2015, 9, 28) << QDate(2015, 10, 30) << QDateTime(QDate(2015, 9, 30), QTime(0, 0));
        QTest::newRow((zone + " week to range end").constData())
            << zone << 5 << QDate(2015, 10, 5) << QDate(2015, 10, 7) << QDateTime(QDate(2015, 10, 7), QTime(0, 0));
        QTest::newRow((zone + " year").constData())
            << zone << 7 << QDate(2015, 1, 1) << QDate(2016, 1, 1) << QDateTime(QDate(2015, 12, 1), QTime(0, 0));
    }
}

void tst_AnalyticsFeeding::periodEnds()
{
    QFETCH(QByteArray, zone);
    QFETCH(int, format);
    QFETCH(QDate, start);
    QFETCH(QDate, rangeEnd);
    QFETCH(QDateTime, end);
    TestEnv::ZoneGuard guard(zone);
    QString name;
    QColor colour;
    bool shown = false;
    QDateTime periodEnd;
    const QDateTime periodStart = QDateTime(start, QTime(0, 0));
    MainWindow::prepareAnalyticRange(DataBaseConnector::DateFormat(format),
                                     m_window->dayMonthModelAnalytics(), name, colour, shown,
                                     periodStart, QDateTime(rangeEnd, QTime(0, 0)), periodEnd);
    // An end that falls on the skipped midnight of the jump is that day's first moment.
    const QDateTime expected(end.date(), format == 3 ? QTime(23, 0) : periodStart.time());
    QVERIFY(periodEnd.isValid());
    QCOMPARE(periodEnd, expected.isValid() ? expected : end.date().startOfDay());
    QCOMPARE(periodEnd.date(), end.date());
}

void tst_AnalyticsFeeding::dayWithoutMidnight_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addRow("UTC") << QByteArray("UTC");
    QTest::addRow("midnight skipped") << TestEnv::zoneWithoutMidnight();
}

// 1 October 2017 (a Sunday) has no 00:00 where the clocks jump at midnight: its curves hold all
// its 24 hours and its counts, in the day and the week view alike.
void tst_AnalyticsFeeding::dayWithoutMidnight()
{
    QFETCH(QByteArray, zone);
    TestEnv::ZoneGuard guard(zone);
    // Each day: 1 in the first ten minutes, 10 times the day of the month at noon, 2 at 23:50.
    for (int day = 29; day <= 33; ++day) {
        const QDate date = QDate(2017, 9, 29).addDays(day - 29);
        const QByteArray log =
            QStringLiteral("00:10 00001 00000\n12:00 %1 00000\n23:50 00002 00000\nEOF").arg(10 * date.day(), 5, 10, QLatin1Char('0')).toLatin1();
        QVERIFY(m_counts->db->importLogFile(m_counts->a1, date.toString(Qt::ISODate), log));
    }
    PlotAnalytics *plot = m_window->plotAnalytics();
    const QDate first(2017, 9, 30);
    const QDate last(2017, 10, 2);
    emit m_window->analyticsPanel()->showButtonClicked(DataBaseConnector::Organization, {}, DataBaseConnector::Day,
                                                       first.startOfDay(), last.startOfDay());
    QList<Graph *> curves = plot->graphs();
    QCOMPARE(curves.size(), 3);
    const QList<double> sums = {1 + 300 + 2, 1 + 10 + 2, 1 + 20 + 2};
    for (int i = 0; i < 3; ++i) {
        const QVector<double> y = curves[i]->yData();
        QCOMPARE(y.size(), 24);
        QCOMPARE(y.first(), 1.0);
        QCOMPARE(std::accumulate(y.begin(), y.end(), 0.0), sums[i]);
        QCOMPARE(curves[i]->dateTime().date(), first.addDays(i));
        QVERIFY(curves[i]->dateTime().isValid());
    }
    const QByteArray picture = "analytics_2017-10-01_" + QByteArray(zone).replace('/', '_');
    grabTab(m_window.get(), m_window->analyticsPage(), picture.constData());

    // The week view: Sunday 1 October alone (the month's first week), then Monday and Tuesday.
    emit m_window->analyticsPanel()->showButtonClicked(DataBaseConnector::Organization, {}, DataBaseConnector::Week,
                                                       QDate(2017, 10, 1).startOfDay(), last.startOfDay());
    curves = plot->graphs();
    QCOMPARE(curves.size(), 2);
    QCOMPARE(curves[0]->index(), 6);
    QCOMPARE(curves[0]->yData(), (QVector<double>{13}));
    QCOMPARE(curves[0]->dateTime().date(), QDate(2017, 10, 1));
    QCOMPARE(curves[1]->index(), 0);
    QCOMPARE(curves[1]->yData(), (QVector<double>{23}));
}

// The pass lets events run between its periods; it used to replot after every curve, so with
// the tab in front each period painted all curves so far once more (a year's day view grew with
// the square of its days). The plot is painted with the cleared axes and then once with all
// its curves.
void tst_AnalyticsFeeding::passPaintsThePlotOnceAtTheEnd()
{
    m_window->show();
    m_window->tabWidget()->setCurrentWidget(m_window->analyticsPage());
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    PlotAnalytics *plot = m_window->plotAnalytics();
    // The first request shows the day list beside the plot and so lays the tab out anew.
    request(DataBaseConnector::Day, QDate(2015, 3, 9), QDate(2015, 3, 13));
    QTest::qWait(50);
    PaintProbe probe(plot);
    request(DataBaseConnector::Day, QDate(2015, 3, 9), QDate(2015, 3, 13));
    QCOMPARE(plot->graphs().size(), 5);
    QVERIFY(!probe.curvesAtPaint.isEmpty());
    QCOMPARE(probe.curvesAtPaint.last(), 5);
    for (int seen : qAsConst(probe.curvesAtPaint))
        QVERIFY2(seen == 0 || seen == 5, qPrintable(QStringLiteral("painted with %1 of 5 curves").arg(seen)));
}

void tst_AnalyticsFeeding::grabAfterFill()
{
    request(DataBaseConnector::Week, QDate(2015, 3, 1), QDate(2015, 3, 31));
    grabTab(m_window.get(), m_window->analyticsPage(), "analytics");
}

QTEST_MAIN(tst_AnalyticsFeeding)
#include "tst_analyticsfeeding.moc"

#include <QtTest>

#include <QTableView>
#include <QTimer>

#include <memory>

#include "../dataservice/countsfixture.h"
#include "controlpanel.h"
#include "daymonthanalyticmodel.h"
#include "mainwindow.h"
#include "objecttable.h"
#include "heatmapplot.h"
#include "settings.h"
#include "testenv.h"
#include "tabwidget.h"
#include "toolbox.h"

namespace {

QDateTime at(const QDate &day)
{
    return QDateTime(day, QTime(0, 0));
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

} // namespace

// The spectrogram tab: the mean profile of the selected entity's periods.
class tst_SpectrogramFeeding : public QObject
{
    Q_OBJECT
private slots:
    void grabAfterFill();
    void initTestCase();
    void init();
    void cleanup();

    void daysViewShowsEachDay();
    void dayProfileDividesByTheSeriesWithData();
    void weekProfileCutsWeeks();
    void untickedMonthAddsNothing();
    void newerRequestInsideAPassLeavesOnlyItsOwn();
    void dayWithoutMidnight_data();
    void dayWithoutMidnight();

private:
    void request(DataBaseConnector::DateFormat format, const QDate &from, const QDate &to)
    {
        // Through the panel, which keeps the period and dates for a later list click.
        m_window->spectogramPanel()->slotDataQuery(format, at(from), at(to));
    }

    std::unique_ptr<CountsFixture> m_counts;
    std::unique_ptr<MainWindow> m_window;
};

void tst_SpectrogramFeeding::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("VISTRELLA Statistics"));
    QCoreApplication::setOrganizationName(QStringLiteral("VISTRELLA"));
    Settings::instance()->load();
    MainWindow::setTrayMode(MainWindow::TrayMode::Unavailable);
}

void tst_SpectrogramFeeding::init()
{
    m_counts = std::make_unique<CountsFixture>();
    QVERIFY(m_counts->isValid());
    // 1 to 20 March 2015, the in count is the day of the month; 21 March has none.
    for (int day = 1; day <= 20; ++day)
        QVERIFY(m_counts->addDay(m_counts->a1, QDate(2015, 3, day), day, 0));
    Settings *s = Settings::instance();
    s->setFtpUse(false);
    s->setCheckVersion(false);
    s->setAutorun(false);
    s->save();
    m_window = std::make_unique<MainWindow>();
    ObjectTable *table = m_window->spectogramPanel()->toolBox()->currentTable();
    QVERIFY(table && table->currentIndex().isValid());
}

void tst_SpectrogramFeeding::cleanup()
{
    m_window.reset();
    m_counts.reset();
}

void tst_SpectrogramFeeding::daysViewShowsEachDay()
{
    request(DataBaseConnector::Days, QDate(2015, 3, 10), QDate(2015, 3, 12));
    PlotSpectogram *plot = m_window->plotSpectogram();
    QCOMPARE(plot->binSums(), (QVector<double>{10, 11, 12}));
    QCOMPARE(plot->divisor(), 1);
    QVERIFY(m_window->dayMonthTableSpectogram()->isHidden());
    QVERIFY(m_window->progressBars().at(4)->isHidden());
}

void tst_SpectrogramFeeding::dayProfileDividesByTheSeriesWithData()
{
    // 19 to 22 March: two days with counts, two without (empty series add nothing).
    request(DataBaseConnector::Day, QDate(2015, 3, 19), QDate(2015, 3, 22));
    PlotSpectogram *plot = m_window->plotSpectogram();
    QCOMPARE(plot->binSums().size(), 24);
    double sum = 0;
    for (double v : plot->binSums())
        sum += v;
    QCOMPARE(sum, 39.0);
    QCOMPARE(plot->divisor(), 2);
    QVERIFY(!m_window->dayMonthTableSpectogram()->isHidden());
}

void tst_SpectrogramFeeding::weekProfileCutsWeeks()
{
    // From Sunday 1 March: 1 (bin 6 only), 2-8, 9-15, 16-20 (bins 0 to 4).
    request(DataBaseConnector::Week, QDate(2015, 3, 15), QDate(2015, 3, 20));
    PlotSpectogram *plot = m_window->plotSpectogram();
    QCOMPARE(plot->divisor(), 4);
    QCOMPARE(plot->binSums(), (QVector<double>{2 + 9 + 16, 3 + 10 + 17, 4 + 11 + 18, 5 + 12 + 19,
                                               6 + 13 + 20, 7 + 14, 1 + 8 + 15}));
}

void tst_SpectrogramFeeding::untickedMonthAddsNothing()
{
    request(DataBaseConnector::Week, QDate(2015, 3, 15), QDate(2015, 3, 20));
    QTableView *view = m_window->dayMonthTableSpectogram();
    // March unticked in the list: the click re-runs the panel's request.
    QVERIFY(view->model()->setData(view->model()->index(2, 1), 0, Qt::EditRole));
    m_window->slotShowSpectogram();
    PlotSpectogram *plot = m_window->plotSpectogram();
    QCOMPARE(plot->divisor(), 0);
    for (double sum : plot->binSums())
        QCOMPARE(sum, 0.0);
}

void tst_SpectrogramFeeding::newerRequestInsideAPassLeavesOnlyItsOwn()
{
    QTimer::singleShot(0, m_window.get(), [&] {
        request(DataBaseConnector::Days, QDate(2015, 3, 1), QDate(2015, 3, 2));
    });
    request(DataBaseConnector::Day, QDate(2015, 3, 1), QDate(2015, 3, 20));
    PlotSpectogram *plot = m_window->plotSpectogram();
    QCOMPARE(plot->binSums(), (QVector<double>{1, 2}));
    QCOMPARE(plot->divisor(), 1);
}

void tst_SpectrogramFeeding::dayWithoutMidnight_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addRow("UTC") << QByteArray("UTC");
    QTest::addRow("midnight skipped") << TestEnv::zoneWithoutMidnight();
}

// 1 October 2017 (a Sunday) has no 00:00 where the clocks jump at midnight: the day profile
// still counts it with all its hours, and the week profile and the days view show it.
void tst_SpectrogramFeeding::dayWithoutMidnight()
{
    QFETCH(QByteArray, zone);
    TestEnv::ZoneGuard guard(zone);
    // 29 September to 3 October: 1 in the first ten minutes and 10 at noon of each day.
    const QDate first(2017, 9, 29);
    for (int i = 0; i < 5; ++i) {
        QVERIFY(m_counts->db->importLogFile(m_counts->a1, first.addDays(i).toString(Qt::ISODate),
                                            "00:10 00001 00000\n12:00 00010 00000\nEOF"));
    }
    PlotSpectogram *plot = m_window->plotSpectogram();
    ControlPanel *panel = m_window->spectogramPanel();
    const QDate last = first.addDays(4);

    panel->slotDataQuery(DataBaseConnector::Day, first.startOfDay(), last.startOfDay());
    QCOMPARE(plot->divisor(), 5);
    QVector<double> hours(24, 0.0);
    hours[0] = 5;
    hours[11] = 50;
    QCOMPARE(plot->binSums(), hours);
    const QByteArray picture = "spectrogram_2017-10-01_" + QByteArray(zone).replace('/', '_');
    grabTab(m_window.get(), m_window->spectogramPage(), picture.constData());

    // From Sunday 1 October: that Sunday alone (bin 6), then Monday and Tuesday (bins 0 and 1).
    panel->slotDataQuery(DataBaseConnector::Week, QDate(2017, 10, 1).startOfDay(), last.startOfDay());
    QCOMPARE(plot->divisor(), 2);
    QCOMPARE(plot->binSums(), (QVector<double>{11, 11, 0, 0, 0, 0, 11}));

    panel->slotDataQuery(DataBaseConnector::Days, QDate(2017, 10, 1).startOfDay(), last.startOfDay());
    QCOMPARE(plot->binSums(), (QVector<double>{11, 11, 11}));
}

void tst_SpectrogramFeeding::grabAfterFill()
{
    request(DataBaseConnector::Week, QDate(2015, 3, 1), QDate(2015, 3, 20));
    grabTab(m_window.get(), m_window->spectogramPage(), "spectrogram");
}

QTEST_MAIN(tst_SpectrogramFeeding)
#include "tst_heatmapfeeding.moc"

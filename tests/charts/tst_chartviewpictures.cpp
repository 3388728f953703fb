/*
 * Builds three chart views from made-up data, shows each one, waits until it is exposed, and saves
 * a grab of it as a PNG in the pictures folder under the build tree. The week view puts a
 * DayMonthAnalyticModel in a table inside the plot canvas and adds an in graph and an out graph
 * for each week cut. The heat map adds five rows of 24 hourly values and pins every bin. The pie
 * adds five sectors and pins their labels. Each test also checks how many tips are pinned or fixed
 * before it saves.
 */
#include <QtTest>

#include <QHeaderView>
#include <QTableView>

#include "daymonthanalyticmodel.h"
#include "graph.h"
#include "piemarker.h"
#include "plotanalytics.h"
#include "plotpiechart.h"
#include "heatmapplot.h"
#include "plottipwidget.h"
#include "testenv.h"
#include "timescaledraw.h"

// Pictures of the analytics, heat map and pie chart views for a person to look at, written
// under the build tree: a week view with its month list, a day profile with every bin labelled
// and a five-sector pie with its labels.
class TestChartViewPictures : public QObject
{
    Q_OBJECT

private slots:
    void analyticsWeekView();
    void heatMapDayProfile();
    void pieWithLabels();

private:
    // Builds the output path and creates the pictures folder first, so that QImage::save does not
    // fail on a missing directory.
    static QString picture(const QString &name)
    {
        QDir().mkpath(TestEnv::binaryDir() + QStringLiteral("/pictures"));
        return TestEnv::binaryDir() + QStringLiteral("/pictures/") + name;
    }
};

void TestChartViewPictures::analyticsWeekView()
{
    const QStringList monthNames{"Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль",
                                 "Август", "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    const QStringList colours{"#e6194b", "#3cb44b", "#4363d8", "#f58231", "#911eb4", "#46f0f0",
                              "#f032e6", "#bcf60c", "#fabebe", "#008080", "#e6beff", "#9a6324"};
    QList<EntityInfo> months;
    for (int m = 0; m < 12; ++m) {
        EntityInfo e;
        e.setId(QString::number(m + 1));
        e.setName(monthNames[m]);
        e.setColor(colours[m]);
        // Only February (m == 1) is unchecked, so its weeks are added as hidden graphs between the
        // shown March and April weeks.
        e.setInCheck(m == 1 ? 0 : 1);
        months << e;
    }
    PlotAnalytics plot;
    plot.resize(1000, 520);
    // The model has the plot as its Qt parent, so it is deleted with the plot.
    auto *model = new DayMonthAnalyticModel(&plot);
    // Only the month list is given. The loop below looks up each week's month as
    // model->list(Week)[month - 1], so it relies on the Week view returning these 12 entries.
    model->setLists({}, months, {});
    model->setDateFormat(DataBaseConnector::Week);
    // The table's parent is the canvas, so it is drawn over the plot and appears in the grab.
    auto *view = new QTableView(plot.canvas());
    view->setModel(model);
    view->verticalHeader()->hide();
    view->setColumnWidth(0, 90);
    view->setColumnWidth(1, 22);
    view->setGeometry(4, 4, 135, 220);

    // 1 Jan 2001 is a Monday, so the one-week axis starts on a Monday.
    const QDateTime base(QDate(2001, 1, 1), QTime(0, 0));
    plot.timeScaleDraw()->setDateFormat(DataBaseConnector::Week);
    plot.timeScaleDraw()->setTimeRange(base, base.addDays(7));
    plot.setDateRange(base, base.addDays(7));

    // Weeks of February to April 2016, cut at Sundays and at the ends of the months.
    QDate day(2016, 2, 1);
    while (day <= QDate(2016, 4, 30)) {
        // The Sunday on or after day. For Monday 1 Feb 2016 (dayOfWeek 1) this gives 7 Feb.
        QDate end = day.addDays(7 - day.dayOfWeek());
        // A cut that crosses a month end stops at the month's last day. For Monday 29 Feb 2016 the
        // Sunday is 6 Mar, so that cut is one day long.
        if (end.month() != day.month())
            end = QDate(day.year(), day.month(), day.daysInMonth());
        QVector<double> in;
        QVector<double> out;
        for (QDate d = day; d <= end; d = d.addDays(1)) {
            // 60 points, plus 25 on weekends, plus 10 per month after February, plus 3 × (day %
            // 5). For Saturday 6 Feb: 60 + 25 + 0 + 3 = 88. The out value is 80 % of this and is
            // drawn dashed.
            const double base = 60 + 25 * (d.dayOfWeek() >= 6) + 10 * (d.month() - 2) + (d.day() % 5) * 3;
            in << base;
            out << base * 0.8;
        }
        const EntityInfo entry = model->list(DataBaseConnector::Week)[day.month() - 1];
        const bool visible = entry.inCheck() != 0;
        plot.addGraph(visible, entry.name(), QColor(entry.color()), in, Qt::SolidLine,
                      QDateTime(day, QTime(0, 0)), DataBaseConnector::Week, day.dayOfWeek() - 1, 2);
        plot.addGraph(visible, entry.name(), QColor(entry.color()), out, Qt::DashLine,
                      QDateTime(day, QTime(0, 0)), DataBaseConnector::Week, day.dayOfWeek() - 1, 2);
        // Each cut starts the day after the previous one ends, so the 15 cuts from 1 Feb to 30 Apr
        // leave no gaps and do not overlap. This adds 30 graphs.
        day = end.addDays(1);
    }
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    plot.replot();
    // A hover line on Saturday and a pinned tip on one week's Wednesday.
    plot.slotShowLineInterval(QwtPlot::xBottom, 5.1, QPoint(0, 0));
    // Index 10 only needs 11 graphs; the loop adds 30.
    Graph *week = plot.graphs().at(10);
    const QwtScaleMap xMap = plot.canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = plot.canvasMap(QwtPlot::yLeft);
    // The middle sample, mapped through the canvas scale maps, is the pixel where the tip is
    // pinned.
    const int idx = int(week->dataSize()) / 2;
    const QPoint at(int(xMap.transform(week->sample(idx).x())), int(yMap.transform(week->sample(idx).y())));
    plot.slotFixatedTip(at, idx, week);
    QCOMPARE(plot.fixedTips().size(), 1);
    QTest::qWait(50);
    QVERIFY(plot.grab().toImage().save(picture(QStringLiteral("analytics-week.png"))));
}

void TestChartViewPictures::heatMapDayProfile()
{
    PlotSpectogram plot;
    plot.resize(1000, 420);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    // The 24 matches the 24 hourly values in each row and the 24 pinned tips checked below.
    plot.clear(24);
    QDateTime base(QDate(2001, 1, 1), QTime(0, 0));
    plot.timeScaleDraw()->setTimeRange(base, base);
    plot.timeScaleDraw()->setDateFormat(DataBaseConnector::Hour);
    plot.setDateRange(base, base);
    for (int day = 0; day < 5; ++day) {
        QVector<double> hours;
        for (int h = 0; h < 24; ++h) {
            // The morning bump peaks at hour 9 with height 90, and the evening bump peaks at hour
            // 18 with height 130. For h = 9 and day 0: 90 + about 0.0003 + 15 = 105 after
            // rounding.
            const double morning = std::exp(-std::pow((h - 9.0) / 2.0, 2)) * 90;
            const double evening = std::exp(-std::pow((h - 18.0) / 2.5, 2)) * 130;
            hours << std::round(morning + evening + (h >= 8 && h <= 21 ? 15 : 0) + day * 3);
        }
        plot.addData(hours, DataBaseConnector::Day, 0, 0);
    }
    plot.spectHideShowAllValues();
    // Showing all values pins one tip per hour bin.
    QCOMPARE(plot.pinnedTips().size(), 24);
    QTest::qWait(50);
    QVERIFY(plot.grab().toImage().save(picture(QStringLiteral("heatmap-day.png"))));
}

void TestChartViewPictures::pieWithLabels()
{
    PlotPieChart chart;
    chart.resize(700, 520);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const QList<double> averages{120, 45, 200, 80, 30};
    const QStringList names{"Entrance", "Gate", "Mall", "Street", "Yard"};
    const QList<QColor> colours{QColor("#e6194b"), QColor("#3cb44b"), QColor("#4363d8"),
                                QColor("#f58231"), QColor("#911eb4")};
    for (int i = 0; i < 5; ++i)
        chart.addPie(QString::number(i + 1), QStringLiteral("[%1] %2").arg(i + 1).arg(names[i]), colours[i],
                     {averages[i]}, 1, false, 3);
    chart.pieHideShowAllValues();
    // One fixed label tip for each of the five sectors.
    QCOMPARE(chart.fixedTips().size(), 5);
    // The hover tip of the largest sector.
    PieMarker *largest = chart.pies().last();
    QPoint anchor;
    // labelPoint must succeed, otherwise the anchor stays a default point.
    QVERIFY(largest->labelPoint(&anchor));
    // The hover tip is placed 40 pixels below the sector's label point.
    chart.slotShowTip(anchor + QPoint(0, 40), 0, largest, true);
    QTest::qWait(50);
    QVERIFY(chart.grab().toImage().save(picture(QStringLiteral("pie-five.png"))));
}

QTEST_MAIN(TestChartViewPictures)
#include "tst_chartviewpictures.moc"

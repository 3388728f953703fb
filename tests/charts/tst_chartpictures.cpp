#include <QtTest>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

#include "histogram.h"
#include "piemarker.h"
#include "plottipwidget.h"
#include "testenv.h"
#include "timescaledraw.h"

// Pictures of the chart parts for a person to look at: a two-week day axis with three bar
// series and a pinned tip, a year's month axis the same way in Russian and in English, and a
// pie of three sectors. Written under the build tree.
class TestChartPictures : public QObject
{
    Q_OBJECT

private slots:
    void barsOnDayAxis();
    void barsOnMonthAxis_data();
    void barsOnMonthAxis();
    void pie();

private:
    // Draws three bar series over `periods` periods of `format` from `base`, with a pinned tip
    // on the second series' bar of period 3, and saves the plot as the picture `name`.
    static void saveBars(DataBaseConnector::DateFormat format, const QDate &base, int periods,
                         const QString &name);
    static QString picture(const QString &name)
    {
        QDir().mkpath(TestEnv::binaryDir() + QStringLiteral("/pictures"));
        return TestEnv::binaryDir() + QStringLiteral("/pictures/") + name;
    }
};

void TestChartPictures::saveBars(DataBaseConnector::DateFormat format, const QDate &base, int periods,
                                 const QString &name)
{
    QwtPlot plot;
    plot.resize(900, 500);
    plot.setCanvasBackground(QColor(QStringLiteral("#6389AE")));
    auto *timeDraw = new TimeScaleDraw(QDateTime(base, QTime(0, 0)));
    timeDraw->setDateFormat(format);
    timeDraw->setLabelRotation(-60);
    timeDraw->setLabelAlignment(Qt::AlignLeft | Qt::AlignBottom);
    plot.setAxisScaleDraw(QwtPlot::xBottom, timeDraw);
    plot.setAxisScaleDraw(QwtPlot::yLeft, new YLeftScaleDraw);
    plot.setAxisScale(QwtPlot::xBottom, 0, periods, 1);
    plot.setAxisScale(QwtPlot::yLeft, 0, 120);

    histogramCount = 4;
    const QList<QColor> colours{QColor(220, 60, 60, 180), QColor(60, 200, 80, 180), QColor(240, 200, 40, 180)};
    QList<Histogram *> series;
    for (int k = 0; k < 3; ++k) {
        auto *h = new Histogram(k);
        h->attach(&plot);
        h->setName(QString::number(k + 1));
        h->setTitle(QStringLiteral("[%1] Shop %1").arg(k + 1));
        h->QwtPlotItem::setTitle(h->name());
        h->setColor(colours[k]);
        h->setPenStyle(Qt::SolidLine);
        QVector<double> values;
        for (int i = 0; i < periods; ++i)
            values.append(20 + (i * (k + 3) * 7) % 80);
        h->setValues(values);
        series.append(h);
    }
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    timeDraw->resetLabelCache();
    timeDraw->clearCache();
    plot.replot();

    auto *tip = new PlotTipWidget(plot.canvas());
    const QwtScaleMap xMap = plot.canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = plot.canvasMap(QwtPlot::yLeft);
    const QPoint anchor(int(xMap.transform(3 + 1.0 / 4 + 1.0 / 8)), int(yMap.transform(series[1]->sample(3).value)));
    tip->showTip(timeDraw->dateText(3), series[1]->title() + QStringLiteral(". 42"), anchor,
                 plot.canvas()->rect(), Qt::black, QColor(60, 200, 80));
    tip->setFixTip(true, series[1], 3);
    QTest::qWait(50);

    QVERIFY(plot.grab().toImage().save(picture(name)));
    histogramCount = 1;
}

void TestChartPictures::barsOnDayAxis()
{
    saveBars(DataBaseConnector::Day, QDate(2016, 9, 1), 14, QStringLiteral("bars-day-axis.png"));
    // Saturdays and Sundays are red on the axis; the bins are 40 pixels or more wide.
    QVERIFY(histogramColumnWidth > 40);
    TimeScaleDraw timeDraw(QDateTime(QDate(2016, 9, 1), QTime(0, 0)));
    timeDraw.setDateFormat(DataBaseConnector::Day);
    QCOMPARE(timeDraw.label(2).color(), QColor(QStringLiteral("#FF0033")));
}

// Month names on the axis and in the tip read as a person of the language reads them.
void TestChartPictures::barsOnMonthAxis_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<int>("language");
    QTest::newRow("ru") << QByteArray("ru_RU.UTF-8") << 1;
    QTest::newRow("en") << QByteArray("C.UTF-8") << 0;
}

void TestChartPictures::barsOnMonthAxis()
{
    QFETCH(QByteArray, locale);
    QFETCH(int, language);
    if (!TestEnv::runsUnderLocale(locale))
        return;
    const TestEnv::LanguageScope installed(language);
    saveBars(DataBaseConnector::Month, QDate(2016, 1, 1), 12,
             QStringLiteral("bars-month-axis-%1.png").arg(QString::fromUtf8(QTest::currentDataTag())));
}

void TestChartPictures::pie()
{
    QwtPlot plot;
    plot.resize(600, 500);
    plot.setCanvasBackground(QColor(QStringLiteral("#6389AE")));
    plot.setAxisScale(QwtPlot::yLeft, 0, 20);
    plot.setAxisScale(QwtPlot::xBottom, 0, 20);
    plot.enableAxis(QwtPlot::xBottom, false);
    const QList<double> values{3.6, 1.2, 2.0};
    const QList<QColor> colours{QColor(220, 60, 60, 200), QColor(60, 200, 80, 200), QColor(60, 80, 220, 200)};
    int start = 4320;
    QList<PieMarker *> sectors;
    for (int i = 0; i < 3; ++i) {
        auto *s = new PieMarker;
        s->setPercent(values[i] / 6.8 * 100);
        s->setColor(colours[i]);
        s->setStartAngle(start);
        s->attach(&plot);
        start = s->endAngle();
        sectors.append(s);
    }
    sectors.last()->setLast(true);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    plot.replot();
    for (PieMarker *s : sectors) {
        QPoint p;
        QVERIFY(s->labelPoint(&p));
        auto *tip = new PlotTipWidget(plot.canvas());
        tip->showTip(QString(), QString::number(s->percent(), 'f', 1) + QStringLiteral(" %"), p,
                     plot.canvas()->rect(), Qt::black, Qt::black, 0, true);
    }
    QTest::qWait(50);
    QVERIFY(plot.grab().toImage().save(picture(QStringLiteral("pie.png"))));
}

QTEST_MAIN(TestChartPictures)
#include "tst_chartpictures.moc"

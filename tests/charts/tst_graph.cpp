/*
 * Tests Graph, a curve that keeps its own name, title, data, date, line and index fields next to
 * its pen settings. The pen setters rebuild the curve pen from the stored width, style and colour,
 * and the last test draws a dense dashed line to check that the dashes show on screen.
 */
#include <QtTest>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_symbol.h>

#include "graph.h"

class TestGraph : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void accessors();
    void penSetters();
    void densePatternedLine();
};

void TestGraph::construction()
{
    Graph g;
    QVERIFY(g.name().isEmpty());
    QVERIFY(g.title().isEmpty());
    QVERIFY(g.QwtPlotItem::title().isEmpty());
    // The stored width is 3, while the curve's own pen still has another width, as the existing
    // comment below notes.
    QCOMPARE(g.width(), 3);
    QCOMPARE(g.style(), Qt::SolidLine);
    QCOMPARE(g.color(), QColor(Qt::black));
    QCOMPARE(g.line(), 3);
    QCOMPARE(g.index(), 0);
    QVERIFY(g.isShown());
    QVERIFY(g.dateTime().isNull());
    QVERIFY(g.testRenderHint(QwtPlotItem::RenderAntialiased));
    QVERIFY(g.testPaintAttribute(QwtPlotCurve::ClipPolygons));
    QCOMPARE(g.rtti(), int(QwtPlotItem::Rtti_PlotCurve));
    // The kept pen reaches the curve only through a pen setter.
    QVERIFY(g.pen().width() != 3);
}

void TestGraph::accessors()
{
    Graph g;
    g.setName(QStringLiteral("17"));
    g.setTitle(QStringLiteral("[1] Shop"));
    g.setXData({0, 1, 2});
    g.setYData({5, 7, 9});
    const QDateTime when(QDate(2016, 9, 1), QTime(0, 0));
    g.setDateTime(when);
    g.setLine(5);
    g.setIndex(2);
    g.setShown(false);
    QCOMPARE(g.name(), QStringLiteral("17"));
    QCOMPARE(g.title(), QStringLiteral("[1] Shop"));
    // Graph::setTitle does not change the QwtPlotItem title, which stays empty.
    QVERIFY(g.QwtPlotItem::title().isEmpty());
    QCOMPARE(g.xData(), QVector<double>({0, 1, 2}));
    QCOMPARE(g.yData(), QVector<double>({5, 7, 9}));
    QCOMPARE(g.dateTime(), when);
    QCOMPARE(g.line(), 5);
    QCOMPARE(g.index(), 2);
    QVERIFY(!g.isShown());
}

void TestGraph::penSetters()
{
    Graph g;
    g.setStyle(Qt::DashLine);
    QCOMPARE(g.pen().style(), Qt::DashLine);
    // The style setter builds the pen from the stored width 3, with round caps.
    QCOMPARE(g.pen().width(), 3);
    QCOMPARE(g.pen().capStyle(), Qt::RoundCap);
    g.setColor(QColor(200, 10, 10));
    QCOMPARE(g.pen().color(), QColor(200, 10, 10));
    // Changing the colour keeps the dash style chosen before.
    QCOMPARE(g.pen().style(), Qt::DashLine);
    g.setWidth(1);
    QCOMPARE(g.pen().width(), 1);
    QCOMPARE(g.width(), 1);
    QCOMPARE(g.color(), QColor(200, 10, 10));
}

void TestGraph::densePatternedLine()
{
    // A dashed line sampled every 1/64 period keeps its dashes: the row through it alternates
    // between line and background many times.
    QwtPlot plot;
    plot.resize(600, 300);
    plot.setCanvasBackground(Qt::white);
    plot.setAxisScale(QwtPlot::xBottom, 0, 10);
    plot.setAxisScale(QwtPlot::yLeft, 0, 100);
    auto *g = new Graph;
    g->setStyle(Qt::DashLine);
    g->setColor(Qt::red);
    QVector<double> x, y;
    // 641 samples from x 0 to x 10 in steps of 1/64 along y = 50.
    for (int i = 0; i <= 640; ++i) {
        x.append(i / 64.0);
        y.append(50);
    }
    g->setSamples(x, y);
    g->attach(&plot);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    plot.replot();
    const QImage image = plot.canvas()->grab().toImage();
    // The canvas pixel row of y = 50, where the line is drawn.
    const int row = qRound(plot.canvasMap(QwtPlot::yLeft).transform(50));
    int changes = 0;
    bool wasRed = false;
    int red = 0;
    // Five pixels at each edge are skipped, away from the canvas border.
    for (int col = 5; col < image.width() - 5; ++col) {
        const QColor c = image.pixelColor(col, row);
        // A pixel counts as line when it is strongly red with little green, which allows for
        // antialiased edges on white.
        const bool isRed = c.red() > 200 && c.green() < 120;
        red += isRed;
        // Counts every switch between line and background along the row.
        changes += isRed != wasRed;
        wasRed = isRed;
    }
    QVERIFY2(changes > 20, qPrintable(QString::number(changes)));
    // The dashes must also cover more than a third of the width, so that a mostly blank row does
    // not pass.
    QVERIFY(red > image.width() / 3);
}

QTEST_MAIN(TestGraph)
#include "tst_graph.moc"

/*
 * Drives CanvasPicker, ScalePicker and PlotPanner with synthetic mouse events on a real QwtPlot
 * and checks their signals with QSignalSpy. Before every test, init builds a fresh shown plot with
 * x from 0 to 10 and y from 0 to 100, and pixel() converts plot coordinates to canvas pixels
 * through it. cleanup deletes the plot and resets the histogram globals that barRadius changes.
 * CanvasPicker::fixated is overloaded per item type, so the FixCurve, FixHist and FixItem
 * member-pointer types select one overload for each spy. The metatypes are registered so spies can
 * carry item pointers as QVariants.
 */
#include <QtTest>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

#include "canvaspicker.h"
#include "graph.h"
#include "histogram.h"
#include "piemarker.h"
#include "plotpanner.h"
#include "scalepicker.h"

Q_DECLARE_METATYPE(QwtPlotCurve *)
Q_DECLARE_METATYPE(Histogram *)

namespace {

// Builds a mouse event in widget coordinates and delivers it at once. For moves and releases the
// held-buttons state is empty; for presses and double clicks it holds the given button, as a real
// mouse reports.
void send(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButton button = Qt::NoButton)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                         ? Qt::MouseButtons() : Qt::MouseButtons(button);
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void move(QWidget *w, const QPoint &pos) { send(w, QEvent::MouseMove, pos); }
void press(QWidget *w, const QPoint &pos, Qt::MouseButton b = Qt::LeftButton) { send(w, QEvent::MouseButtonPress, pos, b); }

using FixCurve = void (CanvasPicker::*)(QPoint, int, QwtPlotCurve *);
using FixHist = void (CanvasPicker::*)(QPoint, int, Histogram *);
using FixItem = void (CanvasPicker::*)(QPoint, int, QwtPlotItem *);

} // namespace

class TestPickers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyPlot();
    void curveHover();
    void hiddenCurveNeverHit();
    void clickPinsCurve();
    void barRadius();
    void pieSectors();
    void scaleZones();
    void scaleValuesAndBack();
    void pannerDisabled();
    void pannerEnabled();

private:
    // Rounds each axis transform to a whole canvas pixel; it reads the maps laid out by the replot
    // in init or in the test.
    QPoint pixel(double x, double y) const
    {
        return QPoint(qRound(m_plot->transform(QwtPlot::xBottom, x)),
                      qRound(m_plot->transform(QwtPlot::yLeft, y)));
    }
    QWidget *canvas() const { return m_plot->canvas(); }

    QwtPlot *m_plot = nullptr;
};

void TestPickers::initTestCase()
{
    qRegisterMetaType<QwtPlotCurve *>();
    qRegisterMetaType<Histogram *>();
    qRegisterMetaType<QwtPlotItem *>();
}

void TestPickers::init()
{
    m_plot = new QwtPlot;
    m_plot->resize(900, 500);
    m_plot->setAxisScale(QwtPlot::xBottom, 0, 10);
    m_plot->setAxisScale(QwtPlot::yLeft, 0, 100);
    m_plot->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_plot));
    // The replot after exposure fixes the canvas maps that pixel() and the tests read.
    m_plot->replot();
}

void TestPickers::cleanup()
{
    // Deleting the plot also deletes the items still attached to it, so tests never free their
    // Graph, Histogram or PieMarker objects.
    delete m_plot;
    m_plot = nullptr;
    histogramCount = 1;
    histogramColumnWidth = 0;
}

void TestPickers::emptyPlot()
{
    CanvasPicker picker(m_plot);
    QSignalSpy selected(&picker, &CanvasPicker::selected);
    QSignalSpy fixated(&picker, static_cast<FixCurve>(&CanvasPicker::fixated));
    QSignalSpy dbl(&picker, &CanvasPicker::mouseDblClicked);
    // Constructing the picker gives the canvas strong focus and an item focus indicator.
    QCOMPARE(canvas()->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(qobject_cast<QwtPlotCanvas *>(canvas())->focusIndicator(), QwtPlotCanvas::ItemFocusIndicator);

    move(canvas(), QPoint(50, 50));
    press(canvas(), QPoint(50, 50));
    // Only the left double click emits mouseDblClicked; the right one is ignored, hence a count of
    // 1.
    send(canvas(), QEvent::MouseButtonDblClick, QPoint(50, 50), Qt::LeftButton);
    send(canvas(), QEvent::MouseButtonDblClick, QPoint(50, 50), Qt::RightButton);
    QCOMPARE(selected.count(), 0);
    QCOMPARE(fixated.count(), 0);
    QCOMPARE(dbl.count(), 1);
}

void TestPickers::curveHover()
{
    auto *curve = new Graph;
    curve->setSamples(QVector<double>{2, 4, 6}, QVector<double>{20, 50, 30});
    curve->attach(m_plot);
    m_plot->replot();
    CanvasPicker picker(m_plot);
    QSignalSpy selected(&picker, &CanvasPicker::selected);

    const QPoint p = pixel(4, 50);
    // 4 pixels right of point 1 is within reach, so the hover reports index 1, this curve and
    // true.
    move(canvas(), p + QPoint(4, 0));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.last().at(1).toInt(), 1);
    QCOMPARE(selected.last().at(2).value<QwtPlotCurve *>(), static_cast<QwtPlotCurve *>(curve));
    QCOMPARE(selected.last().at(3).toBool(), true);
    // Still within reach, or on another point: nothing more while hovering.
    move(canvas(), p + QPoint(0, 3));
    move(canvas(), pixel(6, 30));
    QCOMPARE(selected.count(), 1);
    // Moving 40 pixels away ends the hover with one false; moving farther sends nothing more.
    move(canvas(), p + QPoint(0, 40));
    QCOMPARE(selected.count(), 2);
    QCOMPARE(selected.last().at(3).toBool(), false);
    move(canvas(), p + QPoint(0, 60));
    QCOMPARE(selected.count(), 2);
    // Exactly 5 pixels away is out of reach.
    move(canvas(), p + QPoint(5, 0));
    QCOMPARE(selected.count(), 2);
}

void TestPickers::hiddenCurveNeverHit()
{
    auto *curve = new Graph;
    curve->setSamples(QVector<double>{2, 4, 6}, QVector<double>{20, 50, 30});
    curve->attach(m_plot);
    curve->hide();
    m_plot->replot();
    CanvasPicker picker(m_plot);
    QSignalSpy selected(&picker, &CanvasPicker::selected);
    QSignalSpy fixated(&picker, static_cast<FixCurve>(&CanvasPicker::fixated));
    move(canvas(), pixel(4, 50));
    press(canvas(), pixel(4, 50));
    QCOMPARE(selected.count(), 0);
    QCOMPARE(fixated.count(), 0);
}

void TestPickers::clickPinsCurve()
{
    auto *far = new Graph;
    far->setSamples(QVector<double>{1}, QVector<double>{90});
    far->attach(m_plot);
    auto *curve = new Graph;
    curve->setSamples(QVector<double>{2, 4, 6}, QVector<double>{20, 50, 30});
    curve->attach(m_plot);
    m_plot->replot();
    CanvasPicker picker(m_plot);
    QSignalSpy fixated(&picker, static_cast<FixCurve>(&CanvasPicker::fixated));
    // A right-button press 1 and 2 pixels off point 2 still pins it, on the curve near the press
    // rather than the one at (1, 90).
    press(canvas(), pixel(6, 30) + QPoint(1, 2), Qt::RightButton);
    QCOMPARE(fixated.count(), 1);
    QCOMPARE(fixated.first().at(1).toInt(), 2);
    QCOMPARE(fixated.first().at(2).value<QwtPlotCurve *>(), static_cast<QwtPlotCurve *>(curve));
    // (5, 90) is far from every point of both curves, so nothing is pinned.
    press(canvas(), pixel(5, 90));
    QCOMPARE(fixated.count(), 1);
}

void TestPickers::barRadius()
{
    // A canvas 800 pixels wide over 20 bins: exactly 40 pixels per bin. Three series:
    // histogramCount 4, hit radius 40 / 8 = 5.
    m_plot->setAxisScale(QwtPlot::xBottom, 0, 20);
    for (int i = 0; i < 5; ++i) {
        const QwtScaleMap x = m_plot->canvasMap(QwtPlot::xBottom);
        // Adjusts the widget width by the gap between the canvas width and 800. Repeated passes
        // with event processing let the layout settle on exactly 800.
        m_plot->resize(m_plot->width() + 800 - int(x.p2() - x.p1()), m_plot->height());
        QCoreApplication::processEvents();
        m_plot->replot();
    }
    const QwtScaleMap x = m_plot->canvasMap(QwtPlot::xBottom);
    QCOMPARE(x.p2() - x.p1(), 800.0);

    histogramCount = 4;
    QList<Histogram *> series;
    for (int k = 0; k < 3; ++k) {
        auto *h = new Histogram(k);
        h->setColor(Qt::green);
        // Slot 1 of bin 1 has a zero bar: its top lies on the baseline, a whole pixel.
        h->setValues({20, k == 1 ? 0.0 : 60.0 + k, 40});
        h->attach(m_plot);
        series.append(h);
    }
    m_plot->replot();
    // grab() paints the plot, which runs columnRect and stores the 40 pixel bin width that the
    // radius is derived from.
    m_plot->grab();
    QCOMPARE(histogramColumnWidth, 40);
    QCOMPARE(CanvasPicker::histogramRadius(), 5.0);

    CanvasPicker picker(m_plot);
    QSignalSpy hover(&picker, &CanvasPicker::selectedHistogram);
    QSignalSpy fixated(&picker, static_cast<FixHist>(&CanvasPicker::fixated));
    // x 1.375 is the centre of slot 1 in bin 1, since the bin spans 1 to 2 and the slot covers
    // 1.25 to 1.5. y 0 is the baseline where the zero bar's top lies. The next line checks that
    // truncating the x pixel loses nothing.
    const QPoint top(int(x.transform(1.375)), int(m_plot->canvasMap(QwtPlot::yLeft).transform(0)));
    QCOMPARE(double(top.x()), x.transform(1.375));

    // Exactly 5 pixels above the top centre of the slot misses; 4 hits.
    double d = 0;
    QCOMPARE(series[1]->closestPoint(top - QPoint(0, 5), &d), 1);
    // closestPoint alone finds index 1 at a distance of exactly 5. The picker rejects that press,
    // so a hit must lie strictly inside the radius.
    QCOMPARE(d, 5.0);
    press(canvas(), top - QPoint(0, 5));
    QCOMPARE(fixated.count(), 0);
    press(canvas(), top - QPoint(0, 4));
    QCOMPARE(fixated.count(), 1);
    QCOMPARE(fixated.first().at(1).toInt(), 1);
    QCOMPARE(fixated.first().at(2).value<Histogram *>(), series[1]);

    // 3 pixels above the top reports true; 30 pixels above ends the hover with false.
    move(canvas(), top - QPoint(0, 3));
    QCOMPARE(hover.count(), 1);
    QCOMPARE(hover.last().at(3).toBool(), true);
    move(canvas(), top - QPoint(0, 30));
    QCOMPARE(hover.count(), 2);
    QCOMPARE(hover.last().at(3).toBool(), false);

    // A hidden series is never hit.
    series[1]->hide();
    press(canvas(), top - QPoint(0, 2));
    QCOMPARE(fixated.count(), 1);
}

void TestPickers::pieSectors()
{
    m_plot->setAxisScale(QwtPlot::yLeft, 0, 20);
    QList<PieMarker *> sectors;
    // Each sector starts at the previous sector's endAngle, so the three chain into one circle
    // split 50, 25 and 25 percent, and the last one is marked with setLast.
    int start = 4320;
    for (double p : {50.0, 25.0, 25.0}) {
        auto *s = new PieMarker;
        s->setPercent(p);
        s->setStartAngle(start);
        s->attach(m_plot);
        start = s->endAngle();
        sectors.append(s);
    }
    sectors.last()->setLast(true);
    m_plot->replot();
    CanvasPicker picker(m_plot);
    QSignalSpy hover(&picker, &CanvasPicker::selectedPlotItem);
    QSignalSpy fixated(&picker, static_cast<FixItem>(&CanvasPicker::fixated));
    // Taken as the canvas centre; the probe points are offsets from it.
    const QPoint c((canvas()->width() - 4) / 2, (canvas()->height() - 4) / 2);
    // Right of the centre lies in the first (half) sector; left of it in the third.
    move(canvas(), c + QPoint(40, 5));
    QCOMPARE(hover.count(), 1);
    QCOMPARE(hover.last().at(2).value<QwtPlotItem *>(), static_cast<QwtPlotItem *>(sectors[0]));
    QCOMPARE(hover.last().at(3).toBool(), true);
    // Pie signals have no memory: the same move sends again.
    move(canvas(), c + QPoint(40, 5));
    QCOMPARE(hover.count(), 2);
    // Outside the circle every sector says so.
    hover.clear();
    // The corner lies outside the circle, so each of the three sectors emits a hover with false.
    move(canvas(), QPoint(2, 2));
    QCOMPARE(hover.count(), 3);
    for (const auto &args : hover)
        QCOMPARE(args.at(3).toBool(), false);
    // Left of the centre falls in the third sector, which the press pins.
    press(canvas(), c + QPoint(-40, -5));
    QCOMPARE(fixated.count(), 1);
    QCOMPARE(fixated.first().at(2).value<QwtPlotItem *>(), static_cast<QwtPlotItem *>(sectors[2]));
}

void TestPickers::scaleZones()
{
    ScalePicker picker(m_plot);
    QSignalSpy clicked(&picker, &ScalePicker::clicked);
    QSignalSpy fixated(&picker, &ScalePicker::mouseFixated);
    QSignalSpy moved(&picker, &ScalePicker::mouseMove);
    QwtScaleWidget *axis = m_plot->axisWidget(QwtPlot::xBottom);
    QVERIFY(axis->testAttribute(Qt::WA_MouseTracking));
    // scaleRect starts at the axis margin vertically and at the start border distance
    // horizontally.
    const QRect band = ScalePicker::scaleRect(axis);
    QCOMPARE(band.top(), axis->margin());
    QCOMPARE(band.left(), axis->startBorderDist());

    // 100 pixels below the tick band: outside the click zone, inside the move zone.
    const QPoint below(band.center().x(), band.bottom() + 100);
    press(axis, below);
    QCOMPARE(clicked.count(), 0);
    move(axis, below);
    QCOMPARE(moved.count(), 1);
    // 151 pixels below the band is also past the move zone, so no further mouseMove is sent.
    move(axis, QPoint(band.center().x(), band.bottom() + 151));
    QCOMPARE(moved.count(), 1);

    const QPoint on(band.center().x(), band.bottom() + 70);
    press(axis, on);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(fixated.count(), 1);
    QCOMPARE(clicked.first().at(0).toInt(), int(QwtPlot::xBottom));
    // One press reports the same scale value through clicked and mouseFixated.
    QCOMPARE(clicked.first().at(1).toDouble(), fixated.first().at(1).toDouble());
    // A right-button press does not click.
    press(axis, on, Qt::RightButton);
    QCOMPARE(clicked.count(), 1);
}

void TestPickers::scaleValuesAndBack()
{
    ScalePicker picker(m_plot);
    QSignalSpy moved(&picker, &ScalePicker::mouseMove);
    QSignalSpy back(&picker, &ScalePicker::back);
    QSignalSpy left(&picker, &ScalePicker::mouseLeave);
    QwtScaleWidget *bottom = m_plot->axisWidget(QwtPlot::xBottom);
    const QwtScaleMap map = bottom->scaleDraw()->scaleMap();

    // x maps back to about 5 on the scale; y 5 keeps the point inside the axis widget.
    move(bottom, QPoint(qRound(map.transform(5)), 5));
    QCOMPARE(moved.count(), 1);
    QVERIFY(std::fabs(moved.last().at(1).toDouble() - 5) < 0.05);
    // Past the end of the axis the value runs past the scale's maximum.
    move(bottom, QPoint(qRound(map.transform(10)) + 30, 5));
    QVERIFY(moved.last().at(1).toDouble() > 10);

    QwtScaleWidget *yAxis = m_plot->axisWidget(QwtPlot::yLeft);
    const QwtScaleMap yMap = yAxis->scaleDraw()->scaleMap();
    // Near the inner edge of the left axis the reported value is the y scale value, 25 within half
    // a unit.
    move(yAxis, QPoint(yAxis->width() - 3, qRound(yMap.transform(25))));
    QCOMPARE(moved.last().at(0).toInt(), int(QwtPlot::yLeft));
    QVERIFY(std::fabs(moved.last().at(1).toDouble() - 25) < 0.5);

    // A right-button release anywhere on either axis emits back; the left release does not, so the
    // count is 2.
    send(bottom, QEvent::MouseButtonRelease, QPoint(bottom->width() - 1, bottom->height() - 1), Qt::RightButton);
    send(yAxis, QEvent::MouseButtonRelease, QPoint(0, 0), Qt::RightButton);
    send(yAxis, QEvent::MouseButtonRelease, QPoint(0, 0), Qt::LeftButton);
    QCOMPARE(back.count(), 2);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bottom, &leave);
    QCOMPARE(left.count(), 1);
}

void TestPickers::pannerDisabled()
{
    auto *panner = new PlotPanner(canvas());
    panner->setEnabled(false);
    QSignalSpy panned(panner, &QwtPanner::panned);
    // Press, then drag with the left button held, then release: the sequence a pan needs.
    send(canvas(), QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    QMouseEvent drag(QEvent::MouseMove, QPoint(150, 100), canvas()->mapToGlobal(QPoint(150, 100)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &drag);
    // A disabled panner stays invisible during the drag and emits nothing on release.
    QVERIFY(!panner->isVisible());
    send(canvas(), QEvent::MouseButtonRelease, QPoint(150, 100), Qt::LeftButton);
    QCOMPARE(panned.count(), 0);
}

void TestPickers::pannerEnabled()
{
    auto *panner = new PlotPanner(canvas());
    QCOMPARE(panner->canvas(), qobject_cast<QwtPlotCanvas *>(canvas()));
    // Only horizontal panning is enabled.
    QCOMPARE(panner->orientations(), Qt::Orientations(Qt::Horizontal));
    panner->setEnabled(true);
    QSignalSpy panned(panner, &QwtPanner::panned);
    const QwtScaleDiv xBefore = m_plot->axisScaleDiv(QwtPlot::xBottom);
    const QwtScaleDiv yBefore = m_plot->axisScaleDiv(QwtPlot::yLeft);

    send(canvas(), QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    QMouseEvent drag(QEvent::MouseMove, QPoint(150, 100), canvas()->mapToGlobal(QPoint(150, 100)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &drag);
    QVERIFY(panner->isVisible());
    send(canvas(), QEvent::MouseButtonRelease, QPoint(150, 100), Qt::LeftButton);
    QVERIFY(!panner->isVisible());
    QCOMPARE(panned.count(), 1);
    // The 50 pixel horizontal drag is reported as dx 50 and dy 0.
    QCOMPARE(panned.first().at(0).toInt(), 50);
    QCOMPARE(panned.first().at(1).toInt(), 0);
    m_plot->replot();
    // After the pan and a replot, both axes keep their scale divisions, so the panned signal alone
    // does not rescale the plot.
    QCOMPARE(m_plot->axisScaleDiv(QwtPlot::xBottom), xBefore);
    QCOMPARE(m_plot->axisScaleDiv(QwtPlot::yLeft), yBefore);

    // A vertical drag moves nothing.
    send(canvas(), QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    QMouseEvent up(QEvent::MouseMove, QPoint(100, 40), canvas()->mapToGlobal(QPoint(100, 40)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &up);
    send(canvas(), QEvent::MouseButtonRelease, QPoint(100, 40), Qt::LeftButton);
    // The purely vertical drag emits no further panned.
    QCOMPARE(panned.count(), 1);
}

QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"

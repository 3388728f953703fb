/*
 * Checks PlotTipWidget, a child popup with a bold title label and a message label. showTip fills
 * and sizes the popup and places it next to a point inside a bounding rectangle, flipping it left
 * or above near the edges. An optional delay starts a hide timer. setFixTip records a pinned state
 * with an index and item pointers. A mouse release on a pinned tip hides it, emits hideTip with
 * the pinned marker and clears that state.
 */
#include <QtTest>
#include <QLabel>
#include <QLayout>

#include <qwt_plot_marker.h>

#include "plottipwidget.h"
#include "shownasplaintext.h"

// Declared here and registered in initTestCase, so QSignalSpy can store and return the marker
// pointer carried by hideTip.
Q_DECLARE_METATYPE(QwtPlotMarker *)

class TestPlotTipWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void placement_data();
    void placement();
    void namesShownLiterally();
    void emptyTexts();
    void earlierTimerStillHides();
    void unpinOnRelease();
    void pinnedState();

private:
    QWidget *m_parent = nullptr;
};

void TestPlotTipWidget::initTestCase()
{
    qRegisterMetaType<QwtPlotMarker *>();
}

void TestPlotTipWidget::init()
{
    // Every test function gets its own shown 600 by 400 parent. The tips are stack objects,
    // destroyed before cleanup deletes the parent.
    m_parent = new QWidget;
    m_parent->resize(600, 400);
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent));
}

void TestPlotTipWidget::cleanup()
{
    delete m_parent;
    m_parent = nullptr;
}

// A series' or sector's name in a tip reads as written, never as markup.
void TestPlotTipWidget::namesShownLiterally()
{
    PlotTipWidget tip(m_parent);
    const QString title = markupLikeName() + QStringLiteral(". Вход. 12");
    const QString msg = QStringLiteral("<i>Юг</i> &amp; 7");
    tip.showTip(title, msg, QPoint(50, 50), QRect(0, 0, 400, 300));
    // shownText renders the label text according to its text format; matching the input proves
    // that tags and entities are not interpreted.
    QCOMPARE(shownText(tip.titleLabel()->text(), tip.titleLabel()->textFormat()), title);
    QCOMPARE(shownText(tip.msgLabel()->text(), tip.msgLabel()->textFormat()), msg);
}

void TestPlotTipWidget::placement_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<bool>("above");
    QTest::addColumn<bool>("left");

    const QRect r(0, 0, 400, 300);
    QTest::newRow("room below and right") << QPoint(100, 100) << false << false << false;
    // Near the bottom or right edge the tip flips; in the centred rows it is centred on pos.
    QTest::newRow("5 px above the bottom") << QPoint(100, r.bottom() - 5) << false << true << false;
    QTest::newRow("at the right edge") << QPoint(r.right() - 5, 100) << false << false << true;
    QTest::newRow("bottom right corner") << QPoint(r.right() - 5, r.bottom() - 5) << false << true << true;
    QTest::newRow("centred") << QPoint(200, 150) << true << false << false;
    QTest::newRow("centred at the bottom") << QPoint(200, r.bottom() - 2) << true << true << false;
}

void TestPlotTipWidget::placement()
{
    QFETCH(QPoint, pos);
    QFETCH(bool, centred);
    QFETCH(bool, above);
    QFETCH(bool, left);

    PlotTipWidget tip(m_parent);
    tip.showTip(QStringLiteral("[1] Shop. Вход"), QStringLiteral("12"), pos, QRect(0, 0, 400, 300),
                Qt::red, Qt::blue, 0, centred);
    QVERIFY(tip.isVisible());
    const QSize s = tip.sizeHint();
    QCOMPARE(tip.size(), s);
    // Expected position: 10 pixels right of and below pos, or 1 pixel left of or above it when
    // flipped. A centred tip uses no offset and is then moved back by half its size. For example,
    // (100, 100) without centring gives (110, 110).
    const int off = centred ? 0 : 10;
    int x = left ? pos.x() - s.width() - 1 : pos.x() + off;
    int y = above ? pos.y() - s.height() - 1 : pos.y() + off;
    if (centred) {
        x -= s.width() / 2;
        y -= s.height() / 2;
    }
    QCOMPARE(tip.pos(), QPoint(x, y));
    if (above && !centred)
        QCOMPARE(tip.geometry().bottom(), pos.y() - 2);
    QCOMPARE(tip.titleLabel()->text(), QStringLiteral("[1] Shop. Вход"));
    QCOMPARE(tip.titleLabel()->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(tip.titleLabel()->palette().color(QPalette::Inactive, QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(tip.msgLabel()->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::blue));
    QVERIFY(tip.titleLabel()->font().bold());
}

void TestPlotTipWidget::emptyTexts()
{
    PlotTipWidget tip(m_parent);
    QVERIFY(!tip.isVisible());
    tip.showTip(QString(), QString(), QPoint(50, 50), QRect(0, 0, 400, 300));
    // Empty texts still show the tip but hide both labels, so the width is only the layout
    // margins.
    QVERIFY(tip.isVisible());
    QVERIFY(tip.titleLabel()->isHidden());
    QVERIFY(tip.msgLabel()->isHidden());
    const QMargins m = tip.layout()->contentsMargins();
    QCOMPARE(tip.width(), m.left() + m.right());
    tip.showTip(QStringLiteral("t"), QString(), QPoint(50, 50), QRect(0, 0, 400, 300));
    QVERIFY(!tip.titleLabel()->isHidden());
    QVERIFY(tip.msgLabel()->isHidden());
}

void TestPlotTipWidget::earlierTimerStillHides()
{
    PlotTipWidget tip(m_parent);
    // A delay of 1500 ms starts the hide timer.
    tip.showTip(QStringLiteral("a"), QStringLiteral("1"), QPoint(10, 10), QRect(0, 0, 400, 300),
                Qt::black, Qt::black, 1500);
    QVERIFY(tip.hideTimer()->isActive());
    // A showing without a delay neither starts nor stops the timer.
    tip.showTip(QStringLiteral("b"), QStringLiteral("2"), QPoint(10, 10), QRect(0, 0, 400, 300));
    QVERIFY(tip.isVisible());
    QVERIFY(tip.hideTimer()->isActive());
    // The timer started by the first call still fires and hides the second text.
    QTRY_VERIFY_WITH_TIMEOUT(!tip.isVisible(), 10000);
}

void TestPlotTipWidget::unpinOnRelease()
{
    PlotTipWidget tip(m_parent);
    QwtPlotMarker marker;
    QSignalSpy hidden(&tip, &PlotTipWidget::hideTip);
    tip.showTip(QStringLiteral("a"), QStringLiteral("1"), QPoint(10, 10), QRect(0, 0, 400, 300));

    // Not pinned: a release changes nothing.
    QTest::mouseRelease(&tip, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QVERIFY(tip.isVisible());
    QCOMPARE(hidden.count(), 0);

    // Pinned with index 4 and the marker.
    tip.setFixTip(true, 4, &marker);
    QVERIFY(tip.isFixTip());
    // A right-button release unpins, just as the left one does in pinnedState: the tip hides,
    // hideTip carries the marker, the index goes back to -1 and the marker pointer is cleared.
    QTest::mouseRelease(&tip, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
    QVERIFY(!tip.isVisible());
    QCOMPARE(hidden.count(), 1);
    QCOMPARE(hidden.first().first().value<QwtPlotMarker *>(), &marker);
    QVERIFY(!tip.isFixTip());
    QCOMPARE(tip.fixIndex(), -1);
    QVERIFY(!tip.fixMarkerPtr());

    // Once unpinned, a further release emits nothing.
    tip.show();
    QTest::mouseRelease(&tip, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QCOMPARE(hidden.count(), 1);
}

void TestPlotTipWidget::pinnedState()
{
    PlotTipWidget tip(m_parent);
    QCOMPARE(tip.fixIndex(), -1);
    // Made-up addresses that are only stored and compared, never dereferenced.
    auto *curve = reinterpret_cast<QwtPlotCurve *>(0x10);
    auto *pie = reinterpret_cast<QwtPlotItem *>(0x20);
    tip.setFixTip(true, curve, 7);
    tip.setFixTip(true, pie);
    // Each form sets only its own fields.
    QCOMPARE(tip.fixCurvePtr(), curve);
    QCOMPARE(tip.fixIndex(), 7);
    QCOMPARE(tip.fixPiePtr(), pie);
    // The index-only form with false unpins and sets the index, leaving the curve pointer as it
    // was.
    tip.setFixTip(false, 3);
    QVERIFY(!tip.isFixTip());
    QCOMPARE(tip.fixCurvePtr(), curve);
    QCOMPARE(tip.fixIndex(), 3);
    // Hiding keeps the pinned state; only a release on the tip unpins.
    tip.setFixTip(true, 3);
    tip.hide();
    QVERIFY(tip.isFixTip());
    tip.show();
    // A release clears all three item pointers.
    QTest::mouseRelease(&tip, Qt::LeftButton);
    QVERIFY(!tip.fixCurvePtr());
    QVERIFY(!tip.fixPiePtr());
    QVERIFY(!tip.fixHistogramPtr());
}

QTEST_MAIN(TestPlotTipWidget)
#include "tst_plottipwidget.moc"
